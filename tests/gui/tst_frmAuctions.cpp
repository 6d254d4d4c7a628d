/*
 * Drives the main auction window through cApp with fakes for dialogs, message boxes, time, the
 * data folder and the engine, and checks how it closes, its stored bounds in twips, the welcome
 * page, its menus and their error boxes, and the status bar. Most tests build a Program, bind the
 * window to the program with View, and then trigger menu entries looked up by object name. The
 * failing host and message sink make windows and questions throw, so each entry's error path ends
 * in a recorded box whose title, text and icon are compared. Saved state is read back from the
 * test data folder. The URL launcher is a global hook that cleanup resets after every test.
 */
#include "BidManager.h"
#include "Clock.h"
#include "FakeEngine.h"
#include "FakeSite.h"
#include "ListFixture.h"
#include "NetManager.h"
#include "OrvError.h"
#include "RecordingShellHost.h"
#include "TerminationWatcher.h"
#include "Twips.h"
#include "Unloader.h"
#include "UnwritableDataFolder.h"
#include "Updaters.h"
#include "VerManager.h"
#include "WidgetDialogHost.h"
#include "XMLManager.h"
#include "cGlobal.h"
#include "ctlAuctions.h"
#include "frmAuctions.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <csignal>

namespace {

// Windows that fail to open, for the menus' error boxes.
class FailingDialogHost : public RecordingShellHost
{
public:
    // Throws for the auction window, so the add and edit entries meet "The window failed." in
    // menuErrorTitles.
    void viewAuction(Auctions&, Categorys&, const AuctionPtr&) override { fail(); }
    // The same failure for the settings window, which the "Configurations Show Error" row expects.
    void viewSettings(Settings&) override { fail(); }

private:
    static void fail()
    {
        throw OrvError::refused(QStringLiteral("Test"), QStringLiteral("The window failed."));
    }
};

// A question that fails while it is asked.
class FailingQuestions : public RecordingMessageBoxSink
{
public:
    // Records every box before deciding anything, so a failed question still appears in the list
    // and the error box that follows it is the last entry.
    Answer show(Icon icon, const QString& title, const QString& text, Buttons buttons) override
    {
        RecordingMessageBoxSink::show(icon, title, text, buttons);
        // Only questions fail. Other boxes, such as the error box raised by that failure, return
        // the base sink's preset answer.
        if (icon == Question)
            throw OrvError::refused(QStringLiteral("Test"), QStringLiteral("The question failed."));
        return answer;
    }
};

// Members are built in declaration order, so the time source, data folder and fakes exist before
// app takes references to them. window is destroyed first, before the program it was bound to.
struct Program
{
    FakeTimeSource now{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
    TestDataFolder data;
    FailingDialogHost dialogs;
    FailingQuestions boxes;
    FakeEngine engine;
    cApp app{dialogs, boxes, engine.factories()};
    frmAuctions window;

    Program()
    {
        // Loads from the test data folder. ViewedWelcome is then set so View shows no welcome
        // page, except in welcomePageOnce, which clears it again.
        app.Load();
        app.Settings().ViewedWelcome = true;
    }
    // Reads the saved auction list straight from disk, so checks see what was written rather than
    // what is in memory.
    QByteArray saved() const { return data.read(QStringLiteral("auctions.xml")); }
};

// Finds a submenu entry by its data string, which for the move submenu is the category name, and
// returns nullptr when none matches. Callers trigger the result directly, so a missing entry would
// crash the test.
QAction* entryWithData(QMenu* menu, const QString& data)
{
    for (QAction* action : menu->actions()) {
        if (action->data().toString() == data)
            return action;
    }
    return nullptr;
}

} // namespace

// The main window: closing it, its bounds in twips, the welcome page, the menus and their error boxes,
// and the status bar.
class tst_frmAuctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // helpEntries installs a launcher that captures one of its own locals by reference, so the
    // hook is cleared after every test before it can outlive that local.
    void cleanup() { cGlobal::setLauncher({}); }

    // Each row sets whether the settings minimise on close and whether a tray exists, and says
    // when a client vetoes unloading. It then gives the expected program state, how many unload
    // questions were asked, and whether a refusal box appeared.
    void userClose_data()
    {
        QTest::addColumn<bool>("minOnClose");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("veto");
        QTest::addColumn<AppState>("state");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("refusalShown");
        // With a tray and MinOnClose set, closing only hides the program and asks nothing.
        QTest::newRow("to the tray") << true << true << "never" << AppHidden << 0 << false;
        QTest::newRow("settings say end: asked twice")
            << false << true << "never" << AppShuttingDown << 2 << false;
        QTest::newRow("a client holds the program: hidden")
            << false << true << "always" << AppHidden << 1 << false;
        // The veto arrives only at the second question, so the program ends up hidden but reports
        // the refusal.
        QTest::newRow("a client comes in between the questions: hidden")
            << false << true << "second" << AppHidden << 2 << true;
        QTest::newRow("no tray: the end") << true << false << "never" << AppShuttingDown << 1 << false;
        // Without a tray, a veto leaves the program started and the window visible, with a refusal
        // box.
        QTest::newRow("no tray, a client holds: stays open")
            << false << false << "always" << AppStarted << 1 << true;
    }
    void userClose()
    {
        QFETCH(bool, minOnClose);
        QFETCH(bool, tray);
        QFETCH(QString, veto);
        QFETCH(AppState, state);
        QFETCH(int, questions);
        QFETCH(bool, refusalShown);
        Program p;
        p.dialogs.tray.available = tray;
        p.app.Settings().MinOnClose = minOnClose;
        p.app.show();
        int asked = 0;
        // Unloading with now set is the forced path, which asks nothing, so only questions (now
        // false) are counted. A veto marks the unloader unavailable during that question.
        connect(&p.app.Unloader(), &Unloader::Unloading, &p.app, [&](bool now) {
            if (now)
                return;
            ++asked;
            if (veto == QLatin1String("always") || (veto == QLatin1String("second") && asked == 2))
                p.app.Unloader().setAvailable(false);
        });
        p.window.View(p.app);
        QVERIFY(p.window.isVisible());
        p.window.close();
        QCOMPARE(p.app.State(), state);
        QCOMPARE(asked, questions);
        QCOMPARE(p.window.isVisible(), state == AppStarted);
        QCOMPARE(!p.boxes.boxes.isEmpty(), refusalShown);
        if (refusalShown)
            QCOMPARE(p.boxes.boxes.last().title, QStringLiteral("Application Error"));
    }

    void programCloseAsksNothingAndKeepsTheWindowsState()
    {
        Program p;
        QSignalSpy questions(&p.app.Unloader(), &Unloader::Unloading);
        p.window.View(p.app);
        // Removing the state file first means its existence afterwards proves that closeByProgram
        // wrote it.
        QFile::remove(p.data.stateFile());
        p.window.closeByProgram();
        QVERIFY(!p.window.isVisible());
        QCOMPARE(questions.count(), 0);
        QVERIFY(QFile::exists(p.data.stateFile()));
    }

    // The expected rectangles assume fifteen twips per pixel, for example 1500 twips left is 100
    // px and 6000 twips wide is 400 px.
    void storedBounds_data()
    {
        QTest::addColumn<QList<int>>("stored"); // height, left, top, width in twips
        QTest::addColumn<QRect>("expected");    // a y of -1 is not looked at
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("all set") << QList<int>{4500, 1500, 750, 6000} << QRect(100, 50, 400, 300);
        QTest::newRow("top not set: the others apply")
            << QList<int>{4500, 1500, -1, 6000} << QRect(100, -1, 400, 300);
        QTest::newRow("zero counts as set, but never shrinks to nothing")
            << QList<int>{0, 0, 0, 0} << QRect(0, 0, 320, 200);
        // 150000 twips would put the window about 10000 px out, so it is pulled back until its
        // right and bottom edges meet the screen's (QRect right is x + width - 1, hence the 399
        // and 299).
        QTest::newRow("off every screen") << QList<int>{4500, 150000, 150000, 6000}
                                          << QRect(screen.right() - 399, screen.bottom() - 299, 400, 300);
        // 90000 twips is 6000 px each way, so the window is clamped to the whole available area.
        QTest::newRow("larger than the screen") << QList<int>{90000, 0, 0, 90000} << screen;
    }
    void storedBounds()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QRect, expected);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        Program p;
        Settings& settings = p.app.Settings();
        settings.WindowHeight = stored.at(0);
        settings.WindowLeft = stored.at(1);
        settings.WindowTop = stored.at(2);
        settings.WindowWidth = stored.at(3);
        // Taken before View, so a row whose top is not set can check that the window kept the y it
        // already had.
        const int topBefore = p.window.pos().y();
        p.window.View(p.app);
        const QRect shown(p.window.pos(), p.window.size());
        QCOMPARE(shown.size(), expected.size());
        QCOMPARE(shown.x(), expected.x());
        QCOMPARE(shown.y(), expected.y() == -1 ? topBefore : expected.y());
        // Whatever the stored values, the shown window must lie within the primary screen's
        // available area.
        QVERIFY(screen.contains(shown));
    }

    void boundsSurviveAReopenInTwips()
    {
        Program p;
        p.window.View(p.app);
        p.window.move(120, 80);
        p.window.resize(500, 350);
        p.window.closeByProgram();
        const Settings& settings = p.app.Settings();
        // 120, 80, 500 and 350 pixels become 1800, 1200, 7500 and 5250 twips at fifteen twips per
        // pixel.
        QCOMPARE(QList<int>(
                     {settings.WindowLeft, settings.WindowTop, settings.WindowWidth, settings.WindowHeight}),
                 QList<int>({1800, 1200, 7500, 5250}));

        RecordingShellHost dialogs;
        RecordingMessageBoxSink boxes;
        // A second program reads the same data folder, so the reopened window must come back at
        // the pixel bounds stored in twips.
        cApp again(dialogs, boxes, p.engine.factories());
        again.Load();
        frmAuctions reopened;
        reopened.View(again);
        QCOMPARE(QRect(reopened.pos(), reopened.size()), QRect(120, 80, 500, 350));

        // A minimised window leaves the stored bounds as they were.
        reopened.resize(600, 400);
        reopened.showMinimized();
        reopened.closeByProgram();
        // Had the minimised 600-pixel width been stored, it would read 9000. The width stays at
        // 7500.
        QCOMPARE(again.Settings().WindowWidth, 7500);
    }

    void welcomePageOnce()
    {
        Program p;
        p.app.Settings().ViewedWelcome = false;
        p.window.View(p.app);
        // Exactly one welcome page, recorded by the host as "info:0", is shown on the first View.
        QCOMPARE(p.dialogs.calls.filter(QStringLiteral("info:")), QStringList{"info:0"});
        QVERIFY(p.app.Settings().ViewedWelcome);
        p.window.closeByProgram();
        QVERIFY(p.saved().contains("<ViewedWelcome>True</ViewedWelcome>"));
        // Binding again after the flag was saved shows no second welcome page.
        p.window.View(p.app);
        QCOMPARE(p.dialogs.calls.filter(QStringLiteral("info:")).size(), 1);
    }

    void menuCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const char* rows[][2] = {
            {"mnuWindowConfigure", "&Configure Settings"},
            {"mnuWindowCheckUpdates", "Check for &Updates..."},
            {"mnuWindowOnTop", "&Always on Top"},
            {"mnuWindowPause", "&Pause Bid Watching"},
            {"mnuWindowMin", "&Minimize to Tray"},
            {"mnuWindowClose", "E&xit Auction Orv"},
            {"mnuAuctionsAdd", "&Add New Auction..."},
            {"mnuAuctionsEdit", "&Edit Selected Auction"},
            {"mnuAuctionsDelete", "&Delete Selected Auction(s)"},
            {"mnuAuctionsUpdateAll", "Update All Auctions"},
            {"mnuAuctionsUpdateSelected", "Update Selected Auction(s)"},
            {"mnuAuctionsNavigate", "&Visit Auction Website"},
            {"mnuAuctionsView", "View Columns..."},
            {"mnuAuctionsMove", "Move to Category..."},
            {"mnuCategorysAdd", "&Add New Category..."},
            {"mnuCategorysEdit", "&Edit Selected Category"},
            {"mnuCategorysDelete", "&Delete Selected Category"},
            {"mnuHelpHome", "Orv &Homepage"},
            {"mnuHelpInstructions", "Orv &Instructions"},
            {"mnuHelpAbout", "&About Program"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void menuCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        // Built without a program, which shows that the entries and menu titles exist as soon as
        // the window is constructed.
        frmAuctions window;
        QVERIFY(window.entry(name));
        QCOMPARE(window.entry(name)->text(), caption);
        QStringList menus;
        for (const char* menu : {"mnuWindow", "mnuAuctions", "mnuCategorys", "mnuHelp"})
            menus << window.menu(QString::fromLatin1(menu))->title();
        // The category menu's object name keeps the spelling "mnuCategorys", while its title reads
        // "&Categories".
        QCOMPARE(menus, QStringList({"&Program", "&Auctions", "&Categories", "&Help"}));
    }

    // Each entry that can meet an error shows it under its own title.
    void menuErrorTitles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString window = QStringLiteral("The window failed.");
        const QString question = QStringLiteral("The question failed.");
        QTest::newRow("add") << "mnuAuctionsAdd"
                             << "Auction Add Error" << window;
        QTest::newRow("edit") << "mnuAuctionsEdit"
                              << "Auction Edit Error" << window;
        QTest::newRow("delete") << "mnuAuctionsDelete"
                                << "Auction Delete Error" << question;
        // "move" and "column" are not entry names. They pick submenu entries, found in
        // menuErrorTitles, to trigger.
        QTest::newRow("move") << "move"
                              << "Auction Move Error" << question;
        QTest::newRow("navigate")
            << "mnuAuctionsNavigate"
            << "Auction Navigate Error"
            << "Cannot open the auction's page.  The item number \"bad item\" may hold only "
               "letters and digits.";
        QTest::newRow("column") << "column"
                                << "Column Toggle Error"
                                << "There is no column named Gone.";
        QTest::newRow("delete category") << "mnuCategorysDelete"
                                         << "Category Delete Error"
                                         << "You must have at least one Category.";
        QTest::newRow("settings") << "mnuWindowConfigure"
                                  << "Configurations Show Error" << window;
    }
    void menuErrorTitles()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Program p;
        // One auction in "Default", with both confirmations on, so delete and move ask a question
        // that FailingQuestions turns into an error. The second Load reads this file over the one
        // loaded by Program.
        p.data.write(QStringLiteral("auctions.xml"),
                     "<Root><Auctions><Auction><Item>bad item</Item><Category>Default</Category></Auction>"
                     "</Auctions><Settings><ConfirmDel>True</ConfirmDel><ConfirmMove>True</ConfirmMove>"
                     "<ViewedWelcome>True</ViewedWelcome></Settings></Root>");
        p.app.Load();
        // Confirmation is turned off so no question fails first, and the auction leaves "Default"
        // before the last category is deleted.
        if (name == QLatin1String("mnuCategorysDelete")) {
            p.app.Settings().ConfirmDel = false;
            p.app.Auctions().Items().first()->Category = QStringLiteral("Elsewhere");
        }
        p.window.View(p.app);
        ctlAuctions* list = p.window.AuctionsView();
        // Selects the first row as a whole row. Menu entries act on this selection.
        list->ListView()->selectionModel()->setCurrentIndex(
            list->model()->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The menu refreshes on aboutToShow, enabling entries and filling the move and column
        // submenus. auctionsMenuFollowsTheSelection shows that nothing is enabled before a
        // selection exists.
        Q_EMIT p.window.menu(QStringLiteral("mnuAuctions"))->aboutToShow();
        if (name == QLatin1String("move")) {
            entryWithData(p.window.menu(QStringLiteral("mnuAuctionsMoveItem")), QStringLiteral("Default"))
                ->trigger();
        } else if (name == QLatin1String("column")) {
            QAction* entry = p.window.menu(QStringLiteral("mnuAuctionsViewItem"))->actions().first();
            // Renames the first column entry's data to a column that does not exist, so toggling
            // it reaches the column error.
            entry->setData(QStringLiteral("Gone"));
            entry->trigger();
        } else {
            p.window.entry(name)->trigger();
        }
        QVERIFY(!p.boxes.boxes.isEmpty());
        const RecordingMessageBoxSink::Box& box = p.boxes.boxes.last();
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, MessageBoxSink::Exclamation);
    }

    void auctionsMenuFollowsTheSelection()
    {
        Program p;
        p.app.Categorys().Add(QStringLiteral("Books"), false, 1);
        p.app.Auctions().Add(QStringLiteral("1"), QStringLiteral("Default"));
        p.window.View(p.app);
        QMenu* auctions = p.window.menu(QStringLiteral("mnuAuctions"));
        const char* names[] = {"mnuAuctionsEdit",           "mnuAuctionsDelete",   "mnuAuctionsUpdateAll",
                               "mnuAuctionsUpdateSelected", "mnuAuctionsNavigate", "mnuAuctionsMove"};
        // With nothing selected, every listed entry is disabled, "Update All" included.
        Q_EMIT auctions->aboutToShow();
        for (const char* name : names)
            QVERIFY2(!p.window.entry(QString::fromLatin1(name))->isEnabled(), name);
        ctlAuctions* list = p.window.AuctionsView();
        list->ListView()->selectionModel()->setCurrentIndex(
            list->model()->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Q_EMIT auctions->aboutToShow();
        for (const char* name : names)
            QVERIFY2(p.window.entry(QString::fromLatin1(name))->isEnabled(), name);
        QMenu* move = p.window.menu(QStringLiteral("mnuAuctionsMoveItem"));
        // One entry per category, "Default" and "Books", with the selected auction's category
        // checked.
        QCOMPARE(move->actions().size(), 2);
        QVERIFY(entryWithData(move, QStringLiteral("Default"))->isChecked());
        QVERIFY(!entryWithData(move, QStringLiteral("Books"))->isChecked());
        QCOMPARE(p.window.menu(QStringLiteral("mnuAuctionsViewItem"))->actions().size(), 22);
    }

    void statusBarPanels()
    {
        Program p;
        // Auctions 1 to 3 go to "Default" and 4 to 10 to "Other", giving the "3 / 10" count.
        for (int i = 1; i <= 10; ++i)
            p.app.Auctions().Add(QString::number(i),
                                 i <= 3 ? QStringLiteral("Default") : QStringLiteral("Other"));
        p.window.View(p.app);
        QCOMPARE(p.window.countText(), QStringLiteral("3 / 10 Auctions"));
        p.app.setStatus(QStringLiteral("Clock synchronized."));
        QCOMPARE(p.window.statusText(), QStringLiteral("Clock synchronized."));
        // While the updaters are busy, their text replaces the program's status.
        p.app.Updaters().setState(sfBusy);
        QCOMPARE(p.window.statusText(), QStringLiteral("Downloading Auctions..."));
        // Bound twice, the window still shows one box per error.
        p.window.View(p.app);
        Q_EMIT p.app.ErrorMessage(QStringLiteral("Something went wrong."));
        QCOMPARE(p.boxes.boxes.size(), 1);
        QCOMPARE(p.boxes.boxes.at(0).title, QStringLiteral("Application Error"));
        QCOMPARE(p.boxes.boxes.at(0).icon, MessageBoxSink::Exclamation);
        QCOMPARE(p.boxes.boxes.at(0).text, QStringLiteral("Something went wrong."));
        // The updaters are set back to idle before the test ends.
        p.app.Updaters().setState(sfNotBusy);
    }

    // Whichever of the program's parts spoke last is what the status panel shows.
    void statusRelay_data()
    {
        QTest::addColumn<QString>("source");
        for (const char* source : {"BidManager", "Clock", "NetManager", "Updaters", "VerManager"})
            QTest::newRow(source) << source;
    }
    void statusRelay()
    {
        QFETCH(QString, source);
        Program p;
        p.window.View(p.app);
        // Each source gets its own text, so the comparison shows that the panel relays that
        // particular source.
        const QString text = source + QStringLiteral(" speaks");
        if (source == QLatin1String("BidManager"))
            p.app.BidManager().setStatus(text);
        else if (source == QLatin1String("Clock"))
            p.app.Clock().setStatus(text);
        else if (source == QLatin1String("NetManager"))
            p.app.NetManager().setStatus(text);
        else if (source == QLatin1String("Updaters"))
            p.app.Updaters().setStatus(text);
        else
            p.app.VersionManager().setStatus(text);
        QCOMPARE(p.window.statusText(), text);
    }

    // A save failure stands in the status panel until a save succeeds; then the panel shows what the
    // program's status was before the failure, unless a part of the program spoke since.
    void saveFailureLeavesThePanelOnceASaveSucceeds_data()
    {
        QTest::addColumn<bool>("listSpeaksAfter");
        QTest::newRow("the failure still shows") << false;
        QTest::newRow("the list spoke since") << true;
    }
    void saveFailureLeavesThePanelOnceASaveSucceeds()
    {
        QFETCH(bool, listSpeaksAfter);
        Program p;
        p.window.View(p.app);
        p.app.setStatus(QStringLiteral("Application Started."));
        p.app.BidManager().setStatus(QStringLiteral("Watching auction(s) with scheduled bids."));
        {
            // The data folder is unwritable only inside this block. Once the guard leaves scope,
            // the next Save can succeed.
            UnwritableDataFolder unwritable(p.data.filePath(QStringLiteral("plain")));
            QVERIFY(!p.app.Save());
        }
        QVERIFY2(p.window.statusText().startsWith(QStringLiteral("Could not save the auction list: ")),
                 qPrintable(p.window.statusText()));
        if (listSpeaksAfter)
            p.app.BidManager().setStatus(QStringLiteral("Bids Cancelled."));
        QVERIFY(p.app.Save());
        const QString expected =
            listSpeaksAfter ? QStringLiteral("Bids Cancelled.") : QStringLiteral("Application Started.");
        QCOMPARE(p.window.statusText(), expected);
        // A window bound again shows the program's status, which no longer is the failure.
        p.window.View(p.app);
        QCOMPARE(p.window.statusText(), QStringLiteral("Application Started."));
    }

    // "Check for Updates..." answers in the status bar also when there is nothing new.
    void checkForUpdatesAnswers_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("answer");
        QTest::newRow("no newer version")
            << QByteArray("<Root><Major>0</Major><Minor>1</Minor></Root>") << "No update needed";
        QTest::newRow("no version file") << QByteArray("<html><body>Hotel login</body></html>")
                                         << "Error checking version: The reply is not a version file.";
    }
    void checkForUpdatesAnswers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, answer);
        FakeSite site;
        QVERIFY(site.listen({SiteEndpoints::Maker}));
        // Exported before Program is built, so the program it creates looks for the version file
        // at the fake site.
        site.exportEnvironment();
        site.setHandler(SiteEndpoints::Maker, QStringLiteral("/version/info.php"),
                        [reply](const FakeSite::Request&) { return FakeSite::Response::page(reply); });
        Program p;
        p.window.View(p.app);
        p.window.entry(QStringLiteral("mnuWindowCheckUpdates"))->trigger();
        // The first text appears at once. The answer arrives later from the fake site, hence
        // QTRY_COMPARE.
        QCOMPARE(p.window.statusText(), QStringLiteral("Checking for latest version..."));
        QTRY_COMPARE(p.window.statusText(), answer);
        // No version window is opened: the answer appears only in the status bar.
        QVERIFY(p.dialogs.calls.filter(QStringLiteral("version")).isEmpty());
    }

    void alwaysOnTopAndPauseAreSavedAtOnce()
    {
        Program p;
        p.window.View(p.app);
        // Starting with no state file on disk, the checks that follow see only what each trigger
        // saved.
        QFile::remove(p.data.stateFile());
        p.window.entry(QStringLiteral("mnuWindowOnTop"))->trigger();
        QVERIFY(p.app.Settings().AlwaysOnTop);
        QVERIFY(p.window.entry(QStringLiteral("mnuWindowOnTop"))->isChecked());
        QVERIFY(p.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(p.saved().contains("<AlwaysOnTop>True</AlwaysOnTop>"));

        p.window.entry(QStringLiteral("mnuWindowPause"))->trigger();
        QVERIFY(p.app.BidManager().Paused());
        QVERIFY(p.saved().contains("<Paused>True</Paused>"));
        // The Pause entry's check mark is refreshed when the program menu is about to show.
        Q_EMIT p.window.menu(QStringLiteral("mnuWindow"))->aboutToShow();
        QVERIFY(p.window.entry(QStringLiteral("mnuWindowPause"))->isChecked());
        p.window.entry(QStringLiteral("mnuWindowPause"))->trigger();
        QVERIFY(!p.app.BidManager().Paused());
        QVERIFY(p.saved().contains("<Paused>False</Paused>"));
    }

    void minimizeToTray_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::newRow("to the tray") << true;
        QTest::newRow("no tray: minimised") << false;
    }
    void minimizeToTray()
    {
        QFETCH(bool, tray);
        Program p;
        p.dialogs.tray.available = tray;
        p.app.show();
        p.window.View(p.app);
        p.window.entry(QStringLiteral("mnuWindowMin"))->trigger();
        // With a tray the program hides and the window is not minimised. Without one the window is
        // minimised and the program stays started.
        QCOMPARE(p.app.State(), tray ? AppHidden : AppStarted);
        QCOMPARE(p.window.isMinimized(), !tray);
    }

    void helpEntries()
    {
        // Set before Program is built so the help links point at this address. It is unset right
        // after the triggers so later tests do not see it.
        qputenv("AUCTIONORV_MAKER_URL", "http://127.0.0.1:8/");
        Program p;
        QList<QUrl> opened;
        cGlobal::setLauncher([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        p.window.View(p.app);
        p.window.entry(QStringLiteral("mnuHelpHome"))->trigger();
        p.window.entry(QStringLiteral("mnuHelpInstructions"))->trigger();
        p.window.entry(QStringLiteral("mnuHelpAbout"))->trigger();
        qunsetenv("AUCTIONORV_MAKER_URL");
        // Three entries but two URLs. About opens the host's about window instead of a link.
        QCOMPARE(opened.size(), 2);
        // The home page is the maker's site itself.
        QCOMPARE(opened.at(0).authority(), QStringLiteral("127.0.0.1:8"));
        QVERIFY(opened.at(0).path().size() <= 1);
        QCOMPARE(opened.at(1), QUrl(QStringLiteral("http://127.0.0.1:8/instructions.html")));
        QVERIFY(p.dialogs.calls.contains(QStringLiteral("about")));
    }

    // The session's end (here a SIGTERM) keeps the window's layout as its close would: a column dragged
    // to the front and the window's size are in the file it writes.
    void sessionEndKeepsTheLayout()
    {
        FakeTimeSource now{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
        TestDataFolder data;
        // app.show() creates its own main window here, so no Program is used. A widget-based
        // dialog host stands in for the recording one.
        WidgetDialogHost dialogs;
        RecordingMessageBoxSink boxes;
        FakeEngine engine;
        cApp app{dialogs, boxes, engine.factories()};
        app.Load();
        app.Settings().ViewedWelcome = true;
        app.show();
        frmAuctions* window = nullptr;
        // The first top-level frmAuctions found is kept, and later widgets are ignored.
        for (QWidget* widget : QApplication::topLevelWidgets())
            window = window ? window : qobject_cast<frmAuctions*>(widget);
        QVERIFY(window);
        window->resize(900, 500);
        QHeaderView* header = window->AuctionsView()->ListView()->header();
        const int seller = window->AuctionsView()->model()->sectionOf(QStringLiteral("Seller"));
        // Moves the Seller column to visual position 1. The saved column list is then expected to
        // start with Seller.
        header->moveSection(header->visualIndex(seller), 1);

        TerminationWatcher termination;
        connect(&termination, &TerminationWatcher::terminationRequested, &app, &cApp::sessionEnd);
        ::raise(SIGTERM);
        // The signal is handed to the watcher and reaches sessionEnd later, so the test waits for
        // the shutdown state instead of checking at once.
        QTRY_COMPARE(app.State(), AppShuttingDown);

        XMLManager saved;
        saved.LoadFile(data.stateFile());
        const XmlElement columns = saved.Node().firstChildElement(QStringLiteral("Columns"));
        QCOMPARE(columns.firstChildElement(QStringLiteral("Column"))
                     .firstChildElement(QStringLiteral("Name"))
                     .text(),
                 QStringLiteral("Seller"));
        const XmlElement settings = saved.Node().firstChildElement(QStringLiteral("Settings"));
        // The saved size is stored in twips, converted from the 900 by 500 pixels set above.
        QCOMPARE(settings.firstChildElement(QStringLiteral("WindowWidth")).text(),
                 QString::number(Twips::fromPixels(900)));
        QCOMPARE(settings.firstChildElement(QStringLiteral("WindowHeight")).text(),
                 QString::number(Twips::fromPixels(500)));
    }
};

// Creates the application object that the widgets need and runs every slot above in order, with
// cleanup after each.
QTEST_MAIN(tst_frmAuctions)
#include "tst_frmAuctions.moc"
