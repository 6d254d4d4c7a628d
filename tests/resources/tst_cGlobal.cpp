/*
 * Exercises the cGlobal helpers under Qt Test: file and folder checks, temporary files, file
 * reading, time-zone bias, registry-backed string settings, launching files and pages, window
 * stacking and error boxes. One temporary folder, m_dir, is filled once in initTestCase and read
 * by many tests, so its fixture files must stay in place. Tests replace process-wide hooks
 * (launcher, browser folders, message box sink, time source) and environment variables, and
 * cleanup puts the hooks back after every test function. Launching tests see external programs
 * only through shell scripts that write the arguments they were given to record files.
 */
#include "RecordingMessageBoxSink.h"
#include "Registry.h"
#include "TimeSource.h"
#include "cGlobal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Creates the parent folders first, so nested paths like "Sent Snipes/123.html" can be written
// into an empty folder; a failed open writes nothing and reports nothing.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A missing file and an empty one both give an empty array; tests call this only after waiting for
// the file to exist.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Both the native window's flags and the widget's own flags must carry the hint, so a change
// applied to only one side fails; a widget never shown has no windowHandle and reads as not on
// top.
bool onTop(QWidget& widget)
{
    return widget.windowHandle() && widget.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint) &&
           widget.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

// QTEST_MAIN creates one object, so m_dir and m_configHome live for the whole run while cleanup
// runs after each test slot.
class tst_cGlobal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The folder name contains a blank on purpose; the pattern, folder and launch tests depend on
    // these two files and the empty folder.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writeFile(m_dir.filePath(QStringLiteral("Sent Snipes/123.html")), "<html/>");
        writeFile(m_dir.filePath(QStringLiteral("Sent Snipes/notes.txt")), "notes");
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("empty folder")));
    }

    void cleanup()
    {
        // m_configHome was read when the object was built, before any test changed the variable;
        // if it was unset, it comes back set but empty rather than removed.
        qputenv("XDG_CONFIG_HOME", m_configHome);
        // The tests hand these hooks lambdas and objects that capture or are locals, so they are
        // cleared here instead of being left pointing at dead stack frames.
        cGlobal::setLauncher({});
        cGlobal::setBrowserFolders({});
        cGlobal::setMessageBoxSink(nullptr);
        TimeSource::install(nullptr);
    }

    // Sources are relative to m_dir; "*" and "?" must be matched against the folder contents
    // ("1?3.html" finds 123.html), and a folder counts as existing, not only a file.
    void fileExists_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("expected");
        QTest::newRow("pattern with a match") << QStringLiteral("Sent Snipes/*.html") << true;
        QTest::newRow("single-character pattern") << QStringLiteral("Sent Snipes/1?3.html") << true;
        QTest::newRow("pattern without a match") << QStringLiteral("empty folder/*.html") << false;
        QTest::newRow("pattern in a missing folder") << QStringLiteral("missing/*.html") << false;
        QTest::newRow("folder") << QStringLiteral("Sent Snipes") << true;
        QTest::newRow("file") << QStringLiteral("Sent Snipes/notes.txt") << true;
        QTest::newRow("missing file") << QStringLiteral("Sent Snipes/456.html") << false;
    }
    void fileExists()
    {
        QFETCH(QString, source);
        QFETCH(bool, expected);
        QCOMPARE(cGlobal::FileExists(m_dir.filePath(source)), expected);
        // Runs for every row: an empty name must read as missing rather than as the current
        // folder.
        QVERIFY(!cGlobal::FileExists(QString()));
    }

    // The third column is what FolderExists leaves in its reference argument: surrounding blanks
    // and exactly one trailing separator are removed, even when the result is false. "Sent
    // Snipes//" keeps one slash, "/" keeps its only separator, and " " trims to empty.
    void folderExists_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("writtenBack");
        const QString base = m_dir.path() + QLatin1Char('/');
        QTest::newRow("folder") << base + QStringLiteral("Sent Snipes") << true
                                << base + QStringLiteral("Sent Snipes");
        QTest::newRow("trailing separator")
            << base + QStringLiteral("Sent Snipes/") << true << base + QStringLiteral("Sent Snipes");
        QTest::newRow("blanks around") << QStringLiteral("  ") + base + QStringLiteral("Sent Snipes/ ")
                                       << true << base + QStringLiteral("Sent Snipes");
        QTest::newRow("only one separator goes")
            << base + QStringLiteral("Sent Snipes//") << true << base + QStringLiteral("Sent Snipes/");
        QTest::newRow("a file") << base + QStringLiteral("Sent Snipes/notes.txt") << false
                                << base + QStringLiteral("Sent Snipes/notes.txt");
        QTest::newRow("missing") << base + QStringLiteral("missing/") << false
                                 << base + QStringLiteral("missing");
        QTest::newRow("root") << QStringLiteral("/") << true << QStringLiteral("/");
        QTest::newRow("empty") << QStringLiteral(" ") << false << QString();
    }
    void folderExists()
    {
        QFETCH(QString, folder);
        QFETCH(bool, expected);
        QFETCH(QString, writtenBack);
        // The call rewrites folder through its reference, so the next comparison sees the cleaned
        // value.
        QCOMPARE(cGlobal::FolderExists(folder), expected);
        QCOMPARE(folder, writtenBack);
    }

    // Each call must create a distinct, empty file whose name starts with TMP in the folder TMPDIR
    // names, and the file must stay on disk after the call.
    void tempFilesAreNewEmptyAndKept()
    {
        QTemporaryDir temp;
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        const QString first = cGlobal::GetTempFile();
        const QString second = cGlobal::GetTempFile();
        // Restored before any check, because a failing QVERIFY returns at once and would leave
        // TMPDIR naming a folder deleted with temp.
        qputenv("TMPDIR", previous);

        QVERIFY(!first.isEmpty());
        QVERIFY(first != second);
        for (const QString& path : {first, second}) {
            const QFileInfo info(path);
            QVERIFY(info.isFile());
            QCOMPARE(info.size(), 0);
            QVERIFY(info.fileName().startsWith(QLatin1String("TMP")));
            // Both sides are made absolute so a differently written form of the same folder still
            // compares equal.
            QCOMPARE(info.absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
        }
    }

    void fileDataReadsTheWholeFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("data.txt"));
        // Written in the local 8-bit encoding; FileData must decode it back exactly, including the
        // non-ASCII letter and both newlines.
        writeFile(path, QStringLiteral("first line\nzweite Zeile ä\n").toLocal8Bit());
        QCOMPARE(cGlobal::FileData(path), QStringLiteral("first line\nzweite Zeile ä\n"));
        QCOMPARE(cGlobal::FileData(m_dir.filePath(QStringLiteral("missing.txt"))), QString());
        // Both a missing file and a folder must give an empty string instead of failing.
        QCOMPARE(cGlobal::FileData(m_dir.filePath(QStringLiteral("empty folder"))), QString());
    }

    // The bias is the minutes to add to local standard time to reach UTC, with daylight saving
    // left out: New York is UTC−5, so 5 × 60 = 300; Kolkata is UTC+5:30, so −330; St. John's is
    // UTC−3:30, so 210.
    void timeZoneBiasLeavesSummerTimeOut_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("bias");
        QTest::newRow("New York") << QByteArray("America/New_York") << 300;
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata") << -330;
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << -60;
        // Its data calls winter the shifted time; the standard bias is still 0.
        QTest::newRow("Dublin") << QByteArray("Europe/Dublin") << 0;
        QTest::newRow("St. John's, half an hour") << QByteArray("America/St_Johns") << 210;
        // Adelaide's summer falls in January, so taking the bias from early in the year would pick
        // up daylight time.
        QTest::newRow("Adelaide, southern summer") << QByteArray("Australia/Adelaide") << -570;
    }
    void timeZoneBiasLeavesSummerTimeOut()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, bias);
        const QTimeZone timeZone(zone);
        QVERIFY(timeZone.isValid());
        // The zone comes in through TimeSource, so the result does not depend on the machine's own
        // zone.
        const SystemTimeSource source(timeZone);
        TimeSource::install(&source);
        QCOMPARE(cGlobal::TimeZoneBias(), bias);
        // standardBiasMinutes must give the same value for an older and a recent year.
        for (int year : {2005, 2024})
            QCOMPARE(SystemTimeSource::standardBiasMinutes(timeZone, year), bias);
    }

    // With XDG_CONFIG_HOME on a temporary folder, settings land in a fresh store. Value names
    // match without regard to case ("browser" reads what "Browser" wrote), and Registry under
    // HKEY_CURRENT_USER with the same section reads the same value, so both share storage.
    void stringSettingsLiveInTheRegistry()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString section = QStringLiteral("Auction Orv\\Prefs");

        QCOMPARE(cGlobal::SFGetSetting(section, QStringLiteral("Browser"), QStringLiteral("none")),
                 QStringLiteral("none"));
        cGlobal::SFSetSetting(section, QStringLiteral("Browser"), QStringLiteral("orvbrowser"));
        QCOMPARE(cGlobal::SFGetSetting(section, QStringLiteral("browser")), QStringLiteral("orvbrowser"));

        Registry registry;
        registry.ClassKey = HKEY_CURRENT_USER;
        registry.SectionKey = section;
        registry.ValueKey = QStringLiteral("Browser");
        QCOMPARE(registry.Value(), QVariant(QStringLiteral("orvbrowser")));

        // An existing but empty value reads as the default.
        cGlobal::SFSetSetting(section, QStringLiteral("Browser"), QString());
        QCOMPARE(cGlobal::SFGetSetting(section, QStringLiteral("Browser"), QStringLiteral("none")),
                 QStringLiteral("none"));
        // The value still exists, so the empty string was stored rather than deleted; only
        // SFGetSetting maps it to the default.
        QVERIFY(registry.Value().isValid());
        // Other roots are other places.
        QCOMPARE(
            cGlobal::SFGetSetting(section, QStringLiteral("Browser"), QStringLiteral("none"), HKEY_USERS),
            QStringLiteral("none"));
    }

    void stringSettingFailuresAreSilent()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // A plain file sits where the settings folder would go, so writing fails; SFSetSetting
        // must return quietly and SFGetSetting then gives its default.
        writeFile(config.filePath(QStringLiteral("auction-orv")), "a file where the folder belongs");
        cGlobal::SFSetSetting(QStringLiteral("Prefs"), QStringLiteral("Key"), QStringLiteral("value"));
        QCOMPARE(
            cGlobal::SFGetSetting(QStringLiteral("Prefs"), QStringLiteral("Key"), QStringLiteral("default")),
            QStringLiteral("default"));
    }

    void launchFileOpensAddressesAndFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QUrl>("expected");
        // Web addresses pass through unchanged; local paths, with blanks or relative to the
        // current folder, become file URLs with absolute paths.
        QTest::newRow("web page") << QStringLiteral("http://cgi.example.com/ws/ViewItem?item=123")
                                  << QUrl(QStringLiteral("http://cgi.example.com/ws/ViewItem?item=123"));
        QTest::newRow("saved page") << m_dir.filePath(QStringLiteral("Sent Snipes/123.html"))
                                    << QUrl::fromLocalFile(
                                           m_dir.filePath(QStringLiteral("Sent Snipes/123.html")));
        QTest::newRow("folder with a blank")
            << m_dir.filePath(QStringLiteral("Sent Snipes"))
            << QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Sent Snipes")));
        QTest::newRow("relative to the current folder")
            << QStringLiteral("Sent Snipes/notes.txt")
            << QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Sent Snipes/notes.txt")));
    }
    void launchFileOpensAddressesAndFiles()
    {
        QFETCH(QString, file);
        QFETCH(QUrl, expected);
        QList<QUrl> opened;
        // The recording lambda replaces the desktop opener; returning true reports success.
        cGlobal::setLauncher([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        const QString previous = QDir::currentPath();
        // Relative rows resolve against m_dir; the folder is put back before QCOMPARE, which
        // returns early on failure.
        QDir::setCurrent(m_dir.path());
        cGlobal::LaunchFile(file);
        cGlobal::LaunchFile(QString());
        QDir::setCurrent(previous);
        // Exactly one URL: the empty name passed above must never reach the launcher.
        QCOMPARE(opened, QList<QUrl>{expected});
    }

    // The program's own browser is "orvbrowser" in the folders searched; a stand-in script writes the
    // arguments it was started with, one per line.
    void launchPageStartsTheOwnBrowserOnlyWhenForcedAndPresent_data()
    {
        // The page carries shell metacharacters and quotes, and one row looks like an option, so
        // the browser must receive it as one literal argument.
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("browserPresent");
        QTest::addColumn<QString>("page");
        const QString hostile = QStringLiteral("http://cgi.example.com/ws/eBayISAPI.dll?ViewItem&item=1;"
                                               "touch pwned $(id) `id` \"quoted\" 'single'");
        QTest::newRow("forced, browser present") << true << true << hostile;
        QTest::newRow("forced, address looks like an option") << true << true << QStringLiteral("--help");
        QTest::newRow("forced, no browser") << true << false << hostile;
        QTest::newRow("not forced, browser present") << false << true << hostile;
    }
    void launchPageStartsTheOwnBrowserOnlyWhenForcedAndPresent()
    {
        QFETCH(bool, force);
        QFETCH(bool, browserPresent);
        QFETCH(QString, page);
        QTemporaryDir folder;
        // The search covers only a fresh folder, so an orvbrowser installed on the machine cannot
        // answer in the row where it is absent.
        cGlobal::setBrowserFolders({folder.path()});
        const QString browser = folder.filePath(QStringLiteral("orvbrowser"));
        const QString record = m_dir.filePath(QStringLiteral("browser-arguments.txt"));
        QFile::remove(record);
        if (browserPresent) {
            // Writing to a .part file and renaming it means the polling test never reads a
            // half-written record.
            writeFile(browser, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$ORV_BROWSER_RECORD.part\"\n"
                               "mv \"$ORV_BROWSER_RECORD.part\" \"$ORV_BROWSER_RECORD\"\n");
            QVERIFY(QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QCOMPARE(cGlobal::BrowserProgram(), browser);
        }
        // The child inherits this variable and learns from it where to write.
        qputenv("ORV_BROWSER_RECORD", record.toLocal8Bit());
        QList<QUrl> opened;
        cGlobal::setLauncher([&](const QUrl& url) {
            opened.append(url);
            return true;
        });

        // True in every row, whether the own browser or the launcher took the page.
        QVERIFY(cGlobal::LaunchPage(page, force));
        if (force && browserPresent) {
            QTRY_VERIFY(QFile::exists(record));
            QFile file(record);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // One argument, the page as it stands, after the end of the options.
            QCOMPARE(QString::fromLocal8Bit(file.readAll()),
                     QStringLiteral("--\n") + page + QLatin1Char('\n'));
            QVERIFY(opened.isEmpty());
        } else {
            // Otherwise the page goes to the launcher as a tolerant-mode URL, and after 200 ms the
            // browser must still not have run.
            QCOMPARE(opened, QList<QUrl>{QUrl(page, QUrl::TolerantMode)});
            QTest::qWait(200);
            QVERIFY(!QFile::exists(record));
        }
        // An empty page fails whether or not force is set.
        QVERIFY(!cGlobal::LaunchPage(QString(), force));
    }

    // The desktop's opener is xdg-open on the search path: a stand-in that records what it was given and
    // answers as xdg-open does without a program for the address (its reason on standard error, status 3),
    // or with one. The program's own browser is a stand-in beside it, or one that cannot start.
    void launchPageWithoutADesktopHandler_data()
    {
        // Columns: xdg-open's behaviour ("none" prints its reason and exits 3, "opens" exits 0,
        // "missing" is absent), the own browser's state, force, which program gets the page (""
        // for neither), and parts the single warning box must contain. Without force the desktop
        // opener is tried first and the own browser follows when it fails; with force the own
        // browser is tried first and the desktop follows when it cannot start.
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("browser");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("box");
        const QString page = QStringLiteral("http://www.example.com/help.html");
        QTest::newRow("no handler: the own browser") << "none"
                                                     << "works" << false << "browser" << QStringList();
        QTest::newRow("no handler, no own browser")
            << "none"
            << "missing" << false << ""
            << QStringList{page, "no method available for opening", "orvbrowser is not installed"};
        QTest::newRow("no opener, no own browser")
            << "missing"
            << "missing" << false << ""
            << QStringList{page, "xdg-open could not be started", "orvbrowser is not installed"};
        QTest::newRow("no opener, own browser: the own browser")
            << "missing"
            << "works" << false << "browser" << QStringList();
        QTest::newRow("a handler: the desktop") << "opens"
                                                << "works" << false << "desktop" << QStringList();
        QTest::newRow("forced, own browser broken: the desktop")
            << "opens"
            << "broken" << true << "desktop" << QStringList();
        QTest::newRow("forced, own browser broken, no handler")
            << "none"
            << "broken" << true << ""
            << QStringList{page, "no method available for opening", "could not be started"};
    }
    void launchPageWithoutADesktopHandler()
    {
        QFETCH(QString, opener);
        QFETCH(QString, browser);
        QFETCH(bool, force);
        QFETCH(QString, opened);
        QFETCH(QStringList, box);
        const QString page = QStringLiteral("http://www.example.com/help.html");
        QTemporaryDir bin;
        QTemporaryDir beside;
        const QString openerRecord = bin.filePath(QStringLiteral("opener.txt"));
        const QString browserRecord = beside.filePath(QStringLiteral("browser.txt"));
        const auto script = [](const QString& path, const QByteArray& body) {
            writeFile(path, "#!/bin/sh\n" + body);
            return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        // printf '%s' joins arguments with no separator, so "--" and the page read back as "--"
        // plus the page; $0 gives each script its own .part file, and mv is called by full path
        // because PATH holds only bin.
        const QByteArray record = "printf '%s' \"$@\" > \"$0.part\" && /bin/mv \"$0.part\" ";
        if (opener != QLatin1String("missing")) {
            QVERIFY(script(bin.filePath(QStringLiteral("xdg-open")),
                           record + "\"" + openerRecord.toLocal8Bit() + "\"\n" +
                               (opener == QLatin1String("none")
                                    ? "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n"
                                    : "exit 0\n")));
        }
        if (browser == QLatin1String("works"))
            QVERIFY(script(beside.filePath(QStringLiteral("orvbrowser")),
                           record + "\"" + browserRecord.toLocal8Bit() + "\"\n"));
        if (browser == QLatin1String("broken")) {
            const QString path = beside.filePath(QStringLiteral("orvbrowser"));
            // A shebang naming an interpreter that does not exist leaves an executable file that
            // cannot be started, unlike the "missing" case where no file exists.
            writeFile(path, "#!/no/such/interpreter\n");
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        }
        cGlobal::setBrowserFolders({beside.path()});
        RecordingMessageBoxSink boxes;
        cGlobal::setMessageBoxSink(&boxes);
        const QByteArray path = qgetenv("PATH");
        // With PATH holding only bin, xdg-open is found only when this row wrote it; the scope
        // guard restores PATH even when a check returns early.
        qputenv("PATH", bin.path().toLocal8Bit());
        const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });

        QVERIFY(cGlobal::LaunchPage(page, force));
        if (opened == QLatin1String("browser")) {
            QTRY_VERIFY(QFile::exists(browserRecord));
            QCOMPARE(QString::fromLocal8Bit(fileBytes(browserRecord)), QStringLiteral("--") + page);
        } else if (opened == QLatin1String("desktop")) {
            QTRY_VERIFY(QFile::exists(openerRecord));
            QCOMPARE(QString::fromLocal8Bit(fileBytes(openerRecord)), page);
        } else {
            // The box may come after LaunchPage returns, so the count is polled; the sink records
            // icon, title and text instead of showing a dialog.
            QTRY_COMPARE(boxes.boxes.size(), 1);
            QCOMPARE(boxes.boxes.first().icon, MessageBoxSink::Exclamation);
            QCOMPARE(boxes.boxes.first().title, QStringLiteral("Could Not Open Page"));
            for (const QString& part : box)
                QVERIFY2(boxes.boxes.first().text.contains(part), qPrintable(boxes.boxes.first().text));
        }
        // Whatever opened the page, nothing else does, and no box follows.
        QTest::qWait(300);
        // When the browser opened the page or nothing did, an existing xdg-open had still been run
        // first and left its record.
        QCOMPARE(QFile::exists(browserRecord), opened == QLatin1String("browser"));
        if (opened == QLatin1String("browser") || opened.isEmpty())
            QCOMPARE(QFile::exists(openerRecord), opener != QLatin1String("missing"));
        QCOMPARE(boxes.boxes.size(), opened.isEmpty() ? 1 : 0);
    }

    // Changing window flags on a shown widget hides it in Qt, so visibility is checked after each
    // change; the child stands for its top-level window.
    void alwaysOnTopKeepsAShownWindowShown()
    {
        QWidget window;
        QWidget* child = new QWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        cGlobal::AlwaysOnTop(child, true); // any widget stands for its window
        QVERIFY(window.isVisible());
        QVERIFY(onTop(window));
        cGlobal::AlwaysOnTop(&window, false);
        QVERIFY(window.isVisible());
        // Turning the flag off must clear it on both the native window and the widget.
        QVERIFY(!window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // Setting the flag before the first show must not show the window, and the flag must reach the
    // native window created at show.
    void alwaysOnTopBeforeTheFirstShowHolds()
    {
        QWidget window;
        cGlobal::AlwaysOnTop(&window, true);
        QVERIFY(!window.isVisible());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(onTop(window));
    }

    void showWindowRestoresAMinimisedWindow()
    {
        QWidget window;
        window.showMinimized();
        // Minimising may take effect after the call returns, so it is polled.
        QTRY_VERIFY(window.isMinimized());
        cGlobal::fnShowWindow(&window);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
    }

    // ReportErr shows a modal box and blocks; the zero timer fires inside the box's event loop,
    // reads title, text and icon, and accepts it so ReportErr can return. The title joins the
    // number and the source as "Error 5: Orv.Test".
    void reportErrShowsItsOwnDescription()
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        cGlobal::ReportErr(5, QStringLiteral("Orv.Test"), QStringLiteral("Something went wrong."));
        QCOMPARE(title, QStringLiteral("Error 5: Orv.Test"));
        QCOMPARE(text, QStringLiteral("Something went wrong."));
        QCOMPARE(icon, QMessageBox::Warning);
    }

    void systemDirectoryHoldsTheSystemLibraries()
    {
        const QDir folder(cGlobal::GetSystemDirectory());
        QVERIFY(folder.exists());
        // The pattern "libc.so*" also matches versioned library names.
        QVERIFY(!folder.entryList({QStringLiteral("libc.so*")}, QDir::Files).isEmpty());
    }

private:
    QTemporaryDir m_dir;
    // Read once when the test object is built, before any test changes the variable, so cleanup
    // can restore it.
    const QByteArray m_configHome = qgetenv("XDG_CONFIG_HOME");
};

// QTEST_MAIN builds the application object that the widget and message box tests need; the moc
// include supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(tst_cGlobal)
#include "tst_cGlobal.moc"
