/*
 * Tests OwnerOnlyFile's writer, copier, temporary-file sweep and folder maker, and DataFolder's
 * sweep at start, against real files in temporary folders. Each test sets up a hard case on disk,
 * such as a planted symbolic link, a size limit, a tiny full file system, loose permissions, a
 * writer killed mid-write or names that only look like leftovers. It then checks both the returned
 * text, empty on success and the system's message on failure, and exactly what files remain with
 * what modes. The helpers below read, write and stat paths directly so the checks do not rely on
 * the code under test.
 */
#include "DataFolder.h"
#include "FileSizeLimit.h"
#include "OwnerOnlyFile.h"
#include "TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as "<no file>", so a missing file never compares equal to an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// QVERIFY here returns only from this helper; the failure is still recorded for the test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// lstat looks at a link itself rather than its target, and the mask keeps only the permission
// bits, so 0600 compares directly; if lstat fails, the zeroed struct gives 0.
mode_t modeOf(const QString& path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

} // namespace

// The writer of every file that holds the user's data: whole or not at all, owner-only, never through a
// symbolic link, and a failure in the system's own words.
class tst_OwnerOnlyFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkIsRefusedNotFollowed_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file") << false;
        QTest::newRow("link to no file yet") << true;
    }
    void linkIsRefusedNotFollowed()
    {
        QFETCH(bool, dangling);
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim"));
        if (!dangling)
            writeAll(victim, "precious");
        const QString planted = dir.filePath(QStringLiteral("state.xml"));
        // The link stands at the very name the writer is asked to replace.
        QVERIFY(QFile::link(victim, planted));

        const QString failure = OwnerOnlyFile::write(planted, "<Root/>");
        QVERIFY(failure.contains(QStringLiteral("symbolic link")));
        // The target is untouched: still "precious", or still absent when the link dangled.
        QCOMPARE(readAll(victim), dangling ? QByteArray("<no file>") : QByteArray("precious"));
        QCOMPARE(QFileInfo(planted).symLinkTarget(), victim);
        // QDir::System is needed to list a dangling link; the count, the link alone or the link
        // plus the victim, also shows that no temporary file was left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), dangling ? 1 : 2);
    }

    void fileSizeLimitFailsWithItsReason()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.xml"));
        writeAll(path, "old");
        QString failure;
        {
            // The limit lasts only inside the braces, so it is gone before the checks below.
            FileSizeLimit limit(64);
            failure = OwnerOnlyFile::write(path, QByteArray(500, 'x'));
        }
        // "File too large" is the system's text for that error, passed through unchanged.
        QCOMPARE(failure, QStringLiteral("File too large"));
        QCOMPARE(readAll(path), QByteArray("old"));
        // The old file is kept and no temporary file remains beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    // A full disk on a small file system of its own, where the machine lets a test mount one.
    void fullDiskSaysSo()
    {
        QTemporaryDir dir;
        const QString mountPoint = dir.filePath(QStringLiteral("tiny"));
        QVERIFY(QDir().mkpath(mountPoint));
        // Mounting needs privileges; any non-zero exit skips the test rather than failing it.
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), mountPoint}) != 0)
            QSKIP("no small file system can be mounted here");
        const QString path = QDir(mountPoint).filePath(QStringLiteral("state.xml"));
        writeAll(path, "old");
        // 256 KiB cannot fit in a 64 KiB file system, so the write must run out of space partway.
        const QString failure = OwnerOnlyFile::write(path, QByteArray(256 * 1024, 'x'));
        // Both reads happen before unmounting, after which the mount point no longer shows the
        // tmpfs contents.
        const QByteArray kept = readAll(path);
        const QStringList left = QDir(mountPoint).entryList(QDir::Files);
        QProcess::execute(QStringLiteral("umount"), {mountPoint});
        QCOMPARE(failure, QStringLiteral("No space left on device"));
        QCOMPARE(kept, QByteArray("old"));
        QCOMPARE(left, QStringList{QStringLiteral("state.xml")});
    }

    void writtenFileIsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.xml"));
        writeAll(path, "old");
        // The old file is 0644; the check below shows the write does not carry those bits over.
        QFile::setPermissions(path,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QCOMPARE(OwnerOnlyFile::write(path, "new"), QString());
        QCOMPARE(readAll(path), QByteArray("new"));
        QCOMPARE(modeOf(path), mode_t(0600));
    }

    // The copy is the file as it was, owner-only, whatever stood at the copy's name before.
    void keepCopy_data()
    {
        QTest::addColumn<QString>("atCopy"); // "", "file" or "link"
        QTest::newRow("no copy yet") << QString();
        QTest::newRow("older copy") << QStringLiteral("file");
        QTest::newRow("planted link") << QStringLiteral("link");
    }
    void keepCopy()
    {
        QFETCH(QString, atCopy);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.xml"));
        const QString copy = path + QStringLiteral(".bak");
        const QString victim = dir.filePath(QStringLiteral("victim"));
        writeAll(victim, "precious");
        writeAll(path, "as loaded");
        // The source is 0604, so a copy that kept the source's mode would fail the 0600 check.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        if (atCopy == QLatin1String("file"))
            writeAll(copy, "older");
        else if (atCopy == QLatin1String("link"))
            QVERIFY(QFile::link(victim, copy));

        QCOMPARE(OwnerOnlyFile::keepCopy(path, copy), QString());
        // A planted link is replaced by a real file, not written through.
        QVERIFY(!QFileInfo(copy).isSymLink());
        QCOMPARE(readAll(copy), QByteArray("as loaded"));
        QCOMPARE(modeOf(copy), mode_t(0600));
        QCOMPARE(readAll(victim), QByteArray("precious"));
        // Replacing the file afterwards leaves the copy as it was.
        QCOMPARE(OwnerOnlyFile::write(path, "saved"), QString());
        // The copy is a file of its own, not a second name for the file that was just replaced.
        QCOMPARE(readAll(copy), QByteArray("as loaded"));
        // Nothing to keep is no failure.
        QCOMPARE(OwnerOnlyFile::keepCopy(dir.filePath(QStringLiteral("missing")), copy), QString());
    }

    // A writer killed at any moment leaves the file whole, old or new, and at most temporary files that
    // bear the writer's own name, which the next start removes.
    void killedWriterLeavesOnlyItsOwnTemporaryFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("auctions.xml"));
        const QByteArray oldContent = "<Root>old</Root>";
        // Eight MiB makes each write take long enough for the kill to land in the middle of one.
        const QByteArray newContent = "<Root>" + QByteArray(8 * 1024 * 1024, 'n') + "</Root>";
        writeAll(path, oldContent);
        // A fixed seed makes the kill times the same on every run.
        QRandomGenerator random(20261210);
        int leftBehind = 0;
        for (int round = 0; round < 20; ++round) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            // The child writes in a loop and never returns into the test; only SIGKILL ends it.
            if (child == 0) {
                for (;;)
                    (void)OwnerOnlyFile::write(path, newContent);
            }
            // Waits between 1000 and 60999 microseconds before the kill, so the kill lands at
            // varied points in a write.
            QThread::usleep(1000 + random.bounded(60000));
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            const QByteArray now = readAll(path);
            QVERIFY(now == oldContent || now == newContent);
            // Hidden is included so that temporary names starting with a dot would be seen too.
            const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            for (const QString& name : names) {
                if (name == QLatin1String("auctions.xml"))
                    continue;
                // temporaryTarget gives a non-empty result only for names shaped like the writer's
                // temporary files; the name is printed if not.
                QVERIFY2(!OwnerOnlyFile::temporaryTarget(name).isEmpty(), qPrintable(name));
                QCOMPARE(modeOf(dir.filePath(name)), mode_t(0600));
            }
            // Every entry but auctions.xml is a leftover; the largest number seen at once is
            // reported below.
            leftBehind = std::max(leftBehind, int(names.size()) - 1);
        }
        qInfo("at most %d temporary files were left at once", leftBehind);
        // The predicate accepts only auctions.xml as a file this caller writes, so only its
        // temporary files may go.
        OwnerOnlyFile::removeTemporaryFiles(dir.path(),
                                            [](const QString& target) { return target == "auctions.xml"; });
        // After the sweep only the written file remains.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"auctions.xml"});
    }

    // Only the writer's own leftovers go: no file of the user's that merely looks alike, nor one that stands
    // for a file the caller does not write, no link (nor what it points at), no folder.
    void onlyTheWritersOwnTemporaryFilesAreRemoved()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        writeAll(victim, "precious");
        // Each leftover is an accepted target, then ".saving-", then six letters or digits.
        const QStringList leftovers{"auctions.xml.saving-Ab12Cd", "auctions.xml.bak.saving-000000",
                                    "12345.html.saving-zzzzzz"};
        // Near misses that must stay: other suffixes, five or seven characters, a dash or a
        // non-ASCII letter, an empty target, and targets the predicate rejects.
        const QStringList kept{"auctions.xml",
                               "auctions.xml.bak",
                               "auctions.xml.lock",
                               "auctions.xml.unreadable-20261210-101500",
                               "auctions.xml.original-20261210-101500",
                               "auctions.xml.backup",
                               "auctions.xml.Ab12Cd",
                               "auctions.xml.saving-Ab12C",
                               "auctions.xml.saving-Ab12Cde",
                               "auctions.xml.saving-Ab-2Cd",
                               "auctions.xml.saving-Ab12C\u00e9",
                               ".saving-Ab12Cd",
                               "notes.txt.saving-report",
                               "auctions.xml.old.saving-Ab12Cd"};
        for (const QString& name : leftovers + kept)
            writeAll(dir.filePath(name), "<Root>");
        // The link has a leftover's shape; it must stay, and so must what it points at.
        QVERIFY(QFile::link(victim, dir.filePath(QStringLiteral("auctions.xml.saving-link00"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("auctions.xml.saving-folder")));

        const QStringList written{"auctions.xml", "auctions.xml.bak", "12345.html"};
        // The count returned equals the three leftovers removed, and nothing else.
        QCOMPARE(OwnerOnlyFile::removeTemporaryFiles(
                     dir.path(), [&written](const QString& target) { return written.contains(target); }),
                 int(leftovers.size()));
        QStringList expected = kept;
        expected << QStringLiteral("auctions.xml.saving-folder")
                 << QStringLiteral("auctions.xml.saving-link00");
        expected.sort();
        // System lists the link and the folder along with the plain files.
        QStringList present =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        present.sort();
        QCOMPARE(present, expected);
        QCOMPARE(readAll(victim), QByteArray("precious"));
    }

    // The sweep at start removes from the data folder and "Sent Snipes" the temporary files of what the
    // program writes there, and leaves every other file: a user's own file of the same shape is the
    // user's.
    void theStartsSweepTakesOnlyTheProgramsOwnNames_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        // An empty folder column stands for the data folder itself; any other value picks "Sent
        // Snipes".
        const QString data;
        const QString pages = QStringLiteral("Sent Snipes");
        QTest::newRow("state file") << data << "auctions.xml.saving-Ab12Cd" << true;
        QTest::newRow("state file, digits") << data << "auctions.xml.saving-012345" << true;
        QTest::newRow("copy before the first save") << data << "auctions.xml.bak.saving-aB3dE9" << true;
        QTest::newRow("copy of a partly read file")
            << data << "auctions.xml.original-20261210-101500.saving-Zz09aa" << true;
        QTest::newRow("second copy in one second")
            << data << "auctions.xml.original-20261210-101500-2.saving-Zz09aa" << true;
        QTest::newRow("page") << pages << "1234567890.html.saving-Ab12Cd" << true;
        QTest::newRow("page, letters in the item") << pages << "A1b2.html.saving-Ab12Cd" << true;
        QTest::newRow("user's notes") << data << "notes.txt.saving-report" << false;
        QTest::newRow("user's thesis") << data << "thesis.saving-2024v2" << false;
        QTest::newRow("user's notes among the pages") << pages << "notes.txt.saving-report" << false;
        QTest::newRow("user's thesis among the pages") << pages << "thesis.saving-2024v2" << false;
        // Matching is case-sensitive: only the program's own spelling of the name counts.
        QTest::newRow("state file's name in the letter case of another")
            << data << "Auctions.xml.saving-Ab12Cd" << false;
        QTest::newRow("another copy of the state file") << data << "auctions.xml.old.saving-Ab12Cd" << false;
        // The copy's name needs its full date and time; a shortened one belongs to the user.
        QTest::newRow("copy without its time") << data << "auctions.xml.original-2026.saving-Ab12Cd" << false;
        QTest::newRow("moved aside, never written")
            << data << "auctions.xml.unreadable-20261210-101500.saving-Ab12Cd" << false;
        QTest::newRow("page's name in the data folder") << data << "1234567890.html.saving-Ab12Cd" << false;
        QTest::newRow("state file's name among the pages") << pages << "auctions.xml.saving-Ab12Cd" << false;
        QTest::newRow("page of no item") << pages << ".html.saving-Ab12Cd" << false;
        // A dash in the item part breaks the pattern, so the file is kept.
        QTest::newRow("page of an item with a dash") << pages << "12-34.html.saving-Ab12Cd" << false;
        QTest::newRow("page of another kind") << pages << "1234567890.htm.saving-Ab12Cd" << false;
        QTest::newRow("settings store's name in the data folder")
            << data << "registry.json.saving-Ab12Cd" << false;
    }
    void theStartsSweepTakesOnlyTheProgramsOwnNames()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, removed);
        TestDataFolder data;
        // The pages folder must exist before a file can be planted in it.
        QVERIFY(QDir().mkpath(DataFolder::sentSnipesFolder()));
        const QString path =
            QDir(folder.isEmpty() ? DataFolder::path() : DataFolder::sentSnipesFolder()).filePath(name);
        writeAll(path, "<Root>");
        // The planted file is the only candidate, so the count is 1 when it is removed and 0 when
        // it is kept.
        QCOMPARE(DataFolder::removeLeftovers(), removed ? 1 : 0);
        QCOMPARE(QFile::exists(path), !removed);
    }

    void existingFolderIsMadeOwnerOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        // The folder starts as 0755.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
        // makeFolder tightens a folder that already exists, not only the ones it creates.
        QVERIFY(OwnerOnlyFile::makeFolder(folder));
        QCOMPARE(modeOf(folder), mode_t(0700));
        // A nested path is created in one call; only the innermost folder's mode is checked.
        QVERIFY(OwnerOnlyFile::makeFolder(dir.filePath(QStringLiteral("new/inner"))));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("new/inner"))), mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(tst_OwnerOnlyFile)
#include "tst_OwnerOnlyFile.moc"
