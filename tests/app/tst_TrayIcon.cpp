/*
 * Exercises the notification-area icon of a cApp through a fake tray backend that records each
 * call as a text line such as "add GREEN", "modify RED", "popup" or "delete", and lets a test
 * click the icon and choose menu entries. Before each test, init builds a fresh data folder, shell
 * host, message-box sink and cApp; after it, cleanup destroys them in reverse order. The icon
 * exists only while the application is hidden, so most tests call hide first. Outcomes that arrive
 * later, such as exit, deferred error boxes and mailbox shows, are awaited with the QTRY_ macros
 * rather than checked inside the call that causes them.
 */
#include "BidManager.h"
#include "FakeEngine.h"
#include "RecordingMessageBoxSink.h"
#include "RecordingShellHost.h"
#include "TestDataFolder.h"
#include "TrayIcon.h"
#include "Unloader.h"
#include "UnwritableDataFolder.h"
#include "cApp.h"
#include "frmTrayIcon.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Text of the exclamation box shown when an unloader listener refuses the exit. It is compared
// exactly, including the two spaces after the full stop.
const QString refusal = QStringLiteral("Other applications are using this program.  Please close all Auction "
                                       "Orv Browser plugins or applications before closing.");

} // namespace

// Each slot ending in _data supplies rows to the test slot of the same name without the suffix.
class tst_TrayIcon : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pictureFollowsTheBidManager_data();
    void pictureFollowsTheBidManager();
    void unknownStateKeepsThePicture();
    void iconExistsOnlyWhileHidden();
    void mouse_data();
    void mouse();
    void menuEntries();
    void showFromTheMenu();
    void testActivateIsLeftToTheStarter();
    void pauseEntry();
    void exitQuitsAMomentLater();
    void refusedExitIsShown();
    void oneBoxAtATime();
    void failedSaveWhileHiddenIsShown();
    void mailbox_data();
    void mailbox();

private:
    // The tray window exists only while the icon does, and is null once the main window is shown,
    // so callers must hide first.
    frmTrayIcon* trayWindow() const { return app->TrayIcon().window(); }
    bool showPending() const
    {
        // A mailbox Show request starts the tmrShow timer instead of showing at once, so an active
        // timer means a show is pending. This requires a tray window that has a child of that
        // name.
        return trayWindow()->findChild<QTimer*>(QStringLiteral("tmrShow"))->isActive();
    }

    // Recreated for each test by init; the unique_ptr members let cleanup destroy them in a chosen
    // order.
    std::unique_ptr<TestDataFolder> folder;
    std::unique_ptr<RecordingShellHost> dialogs;
    // One engine serves the whole test class; its factories are handed to every new cApp.
    FakeEngine engine;
    std::unique_ptr<RecordingMessageBoxSink> boxes;
    // Built last in init, from the other fakes, and reset first in cleanup.
    std::unique_ptr<cApp> app;
};

void tst_TrayIcon::init()
{
    folder = std::make_unique<TestDataFolder>();
    dialogs = std::make_unique<RecordingShellHost>();
    boxes = std::make_unique<RecordingMessageBoxSink>();
    // The application is created after the folder, shell host and sink it is given, so they
    // already exist when it starts.
    app = std::make_unique<cApp>(*dialogs, *boxes, engine.factories());
}

void tst_TrayIcon::cleanup()
{
    // The reset order reverses init, so the fakes the application was built from outlive it.
    app.reset();
    boxes.reset();
    dialogs.reset();
    folder.reset();
}

void tst_TrayIcon::pictureFollowsTheBidManager_data()
{
    // Each row pairs a bidder state with the picture key that the fake backend writes after add or
    // modify.
    QTest::addColumn<eBidderState>("state");
    QTest::addColumn<QString>("key");

    QTest::newRow("green") << eBidderGreen << "GREEN";
    QTest::newRow("yellow") << eBidderYellow << "YELLOW";
    QTest::newRow("red") << eBidderRed << "RED";
    // Bidding shows the flag picture and paused shows the grey one; the key is not the state's own
    // name.
    QTest::newRow("bidding") << eBidderBidding << "FLAG";
    QTest::newRow("paused") << eBidderPaused << "GREY";
}

void tst_TrayIcon::pictureFollowsTheBidManager()
{
    QFETCH(eBidderState, state);
    QFETCH(QString, key);
    BidManager& bidManager = app->BidManager();
    FakeTrayBackend& tray = dialogs->tray;

    // The icon comes up with the picture of the state at that moment.
    bidManager.setState(state);
    QVERIFY(tray.calls.isEmpty());
    // Hiding creates the icon, with the picture of the state already set while the main window was
    // shown.
    app->hide();
    QCOMPARE(tray.calls, QStringList{QStringLiteral("add ") + key});
    // The record also carries the tip text, the callback message number and the tray window as its
    // owner.
    QCOMPARE(tray.record.szTip, QStringLiteral("Auction Orv"));
    QCOMPARE(tray.record.uCallbackMessage, 1025);
    QCOMPARE(tray.record.hWnd.data(), trayWindow());

    // And follows every change while it is shown.
    const eBidderState other = state == eBidderBidding ? eBidderGreen : eBidderBidding;
    // other always differs from state, so both calls change it: it is green for the bidding row
    // and bidding otherwise. For the red row the calls become add RED, modify FLAG, modify RED.
    bidManager.setState(other);
    bidManager.setState(state);
    // mid(1) skips the initial add, so only the two modify calls are compared.
    QCOMPARE(tray.calls.mid(1),
             (QStringList{QStringLiteral("modify ") + (other == eBidderGreen ? "GREEN" : "FLAG"),
                          QStringLiteral("modify ") + key}));
}

void tst_TrayIcon::unknownStateKeepsThePicture()
{
    app->BidManager().setState(eBidderRed);
    app->hide();
    // The cast value is a state with no picture of its own; the icon is still modified, but it
    // keeps the last picture, RED.
    app->BidManager().setState(eBidderState(1));
    QCOMPARE(dialogs->tray.calls, (QStringList{"add RED", "modify RED"}));
}

void tst_TrayIcon::iconExistsOnlyWhileHidden()
{
    FakeTrayBackend& tray = dialogs->tray;
    app->hide();
    // Asking for visibility while the icon is already shown adds no second icon, so there is still
    // a single add.
    app->TrayIcon().setVisible(true);
    QCOMPARE(tray.calls, QStringList{"add GREEN"});
    // The QPointer tracks the window so that its later deletion can be observed.
    const QPointer<frmTrayIcon> window = trayWindow();
    QVERIFY(window);

    app->show();
    QCOMPARE(tray.calls, (QStringList{"add GREEN", "delete"}));
    QVERIFY(!trayWindow());
    // trayWindow already returns null, but the object may be deleted only once the event loop
    // runs, so this waits.
    QTRY_VERIFY(!window);

    // Nothing reaches the notification area while the main window is open.
    app->BidManager().setState(eBidderRed);
    QCOMPARE(tray.calls.size(), 2);
}

void tst_TrayIcon::mouse_data()
{
    // doubleClicks sets whether the fake backend reports double clicks; outcome is one of shown,
    // menu or nothing.
    QTest::addColumn<TrayBackend::MouseMessage>("message");
    QTest::addColumn<bool>("doubleClicks");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("double click") << TrayBackend::LeftDoubleClick << true << "shown";
    QTest::newRow("right button") << TrayBackend::RightButtonUp << true << "menu";
    // A single left click shows the window only when the backend reports no double clicks; when it
    // does report them, the double click shows it instead.
    QTest::newRow("single click, doubles reported") << TrayBackend::LeftButtonUp << true << "nothing";
    QTest::newRow("single click, no doubles") << TrayBackend::LeftButtonUp << false << "shown";
    QTest::newRow("middle button") << TrayBackend::MiddleButtonUp << false << "nothing";
}

void tst_TrayIcon::mouse()
{
    QFETCH(TrayBackend::MouseMessage, message);
    QFETCH(bool, doubleClicks);
    QFETCH(QString, outcome);
    FakeTrayBackend& tray = dialogs->tray;
    tray.doubleClicks = doubleClicks;
    app->hide();
    // Drops the shell host's records from hide, so only the click's effect is compared.
    dialogs->calls.clear();

    tray.click(message);
    if (outcome == QLatin1String("shown")) {
        QCOMPARE(dialogs->calls, QStringList{"main"});
        QCOMPARE(app->State(), AppStarted);
        // Showing the main window removes the icon, so the last tray call is delete.
        QCOMPARE(tray.calls.last(), QStringLiteral("delete"));
    } else {
        QVERIFY(dialogs->calls.isEmpty());
        QCOMPARE(app->State(), AppHidden);
        // For the menu and nothing rows, the last tray call is popup exactly when the row expects
        // the menu.
        QCOMPARE(tray.calls.last() == QLatin1String("popup"), outcome == QLatin1String("menu"));
    }
}

void tst_TrayIcon::menuEntries()
{
    app->hide();
    // The menu is built on the right click, so its entries are read from the fake backend after
    // the click.
    dialogs->tray.click(TrayBackend::RightButtonUp);
    QStringList shown;
    for (const TrayBackend::MenuEntry& entry : dialogs->tray.menu)
        shown
            << QStringLiteral("%1|%2|%3").arg(entry.name, entry.caption, entry.visible ? "shown" : "hidden");
    // Entries are listed in order, with name, mnemonic caption and visibility; Test Activate is in
    // the menu but hidden.
    QCOMPARE(shown, (QStringList{
                        "mnuPopupShow|&Show Auction Orv|shown",
                        "mnuPopupDash|-|shown",
                        "mnuPopupPause|&Pause Bid Watching|shown",
                        "mnuPopupDash2|-|shown",
                        "mnuPopupExit|E&xit|shown",
                        "mnuTestActivate|Test Activate|hidden",
                    }));
}

void tst_TrayIcon::showFromTheMenu()
{
    app->hide();
    dialogs->tray.click(TrayBackend::RightButtonUp);
    dialogs->calls.clear();
    // Choosing Show opens the main window through the shell host and removes the icon.
    dialogs->tray.choose(QStringLiteral("mnuPopupShow"));
    QCOMPARE(dialogs->calls, QStringList{"main"});
    QVERIFY(!app->TrayIcon().Visible());
}

void tst_TrayIcon::testActivateIsLeftToTheStarter()
{
    // The hand-over belongs to the start-up above the shell: the icon only says that it was asked for,
    // once per choice, also from a tray window made anew when the program hides again.
    QSignalSpy asked(&app->TrayIcon(), &TrayIcon::testActivateRequested);
    // Two rounds: show destroys the tray window, so the second hide works with a new one, whose
    // menu must still emit the signal.
    for (int hidden = 1; hidden <= 2; ++hidden) {
        app->hide();
        dialogs->tray.click(TrayBackend::RightButtonUp);
        dialogs->calls.clear();
        dialogs->tray.choose(QStringLiteral("mnuTestActivate"));
        // The count grows by exactly one per choice, so a signal lost with the old window, or
        // connected twice, would show here.
        QCOMPARE(asked.count(), hidden);
        QVERIFY(dialogs->calls.isEmpty());
        QCOMPARE(app->State(), AppHidden);
        app->show();
    }
}

void tst_TrayIcon::pauseEntry()
{
    BidManager& bidManager = app->BidManager();
    FakeTrayBackend& tray = dialogs->tray;
    // Right-clicks to rebuild the menu, then reads the check mark of its third entry, which is the
    // pause entry in menuEntries' order.
    auto pauseChecked = [&tray] {
        tray.click(TrayBackend::RightButtonUp);
        return tray.menu.at(2).checked;
    };
    app->hide();
    QVERIFY(!pauseChecked());

    tray.choose(QStringLiteral("mnuPopupPause"));
    QVERIFY(bidManager.Paused());
    QVERIFY(pauseChecked());
    tray.choose(QStringLiteral("mnuPopupPause"));
    QVERIFY(!bidManager.Paused());
    QVERIFY(!pauseChecked());

    // Paused elsewhere while hidden: the check mark tells the truth when the menu opens.
    bidManager.setPaused(true);
    // The check mark is read from the bid manager each time the menu opens, not kept from the last
    // choice.
    QVERIFY(pauseChecked());
}

void tst_TrayIcon::exitQuitsAMomentLater()
{
    app->hide();
    dialogs->tray.click(TrayBackend::RightButtonUp);
    // Exit does not quit inside the choice: the state is still hidden right after it and reaches
    // shutting down only once the event loop runs.
    dialogs->tray.choose(QStringLiteral("mnuPopupExit"));
    QCOMPARE(app->State(), AppHidden);
    QTRY_COMPARE(app->State(), AppShuttingDown);
    QCOMPARE(dialogs->tray.calls.last(), QStringLiteral("delete"));
    // With no listener refusing the unload, no box is shown.
    QVERIFY(boxes->boxes.isEmpty());
}

void tst_TrayIcon::refusedExitIsShown()
{
    QObject client;
    // A listener that vetoes every unload question, so the exit is refused. It is tied to client,
    // which lives for the whole test.
    connect(&app->Unloader(), &Unloader::Unloading, &client, [this] { app->Unloader().setAvailable(false); });
    app->hide();
    const QPointer<frmTrayIcon> window = trayWindow();
    dialogs->tray.click(TrayBackend::RightButtonUp);
    dialogs->tray.choose(QStringLiteral("mnuPopupExit"));

    // The refusal box comes from the event loop after the choice, so it is awaited.
    QTRY_COMPARE(boxes->boxes.size(), 1);
    QCOMPARE(boxes->boxes[0].icon, MessageBoxSink::Exclamation);
    QCOMPARE(boxes->boxes[0].title, QStringLiteral("Application Error"));
    QCOMPARE(boxes->boxes[0].text, refusal);
    QCOMPARE(app->State(), AppHidden);
    // A refused exit keeps the same tray window and icon; no delete or second add appears in the
    // calls.
    QCOMPARE(trayWindow(), window.data());
    QCOMPARE(dialogs->tray.calls, (QStringList{"add GREEN", "popup"}));
}

// A box's own event loop lets further refusals in (another Exit, a client's Quit): none opens a second
// box over the first.
void tst_TrayIcon::oneBoxAtATime()
{
    // While a box is open, this sink requests another quit and delivers posted events, as a modal
    // box's event loop would. texts records each box shown.
    class ReenteringSink : public MessageBoxSink
    {
    public:
        Answer show(Icon, const QString&, const QString& text, Buttons) override
        {
            texts << text;
            // Reentry stops once three texts are recorded, which also bounds the recursion if a
            // second box did open.
            if (texts.size() < 3 && app) {
                app->Quit();
                // What the box's own event loop would deliver while it is open.
                QCoreApplication::sendPostedEvents();
            }
            return AnswerOk;
        }
        QStringList texts;
        cApp* app = nullptr;
    };
    ReenteringSink sink;
    // Built on the reentering sink instead of the fixture's recording one.
    cApp shown(*dialogs, sink, engine.factories());
    sink.app = &shown;
    QObject client;
    connect(&shown.Unloader(), &Unloader::Unloading, &client,
            [&shown] { shown.Unloader().setAvailable(false); });
    shown.hide();

    shown.Quit();
    // Only one refusal despite the reentrant quits: a refusal arriving while a box is open is
    // dropped.
    QTRY_COMPARE(sink.texts, QStringList{refusal});
    QCoreApplication::sendPostedEvents();
    // Flushing posted events after the box has closed shows that the inner refusals were not
    // queued for later.
    QCOMPARE(sink.texts, QStringList{refusal});
    // Once it is closed, the next refusal is shown again.
    shown.Quit();
    // The second box also triggers a reentrant quit, which again adds nothing, so there are
    // exactly two texts.
    QTRY_COMPARE(sink.texts, (QStringList{refusal, refusal}));
    QCOMPARE(shown.State(), AppHidden);
}

void tst_TrayIcon::failedSaveWhileHiddenIsShown()
{
    // Loads first, so there is an auction list to save.
    app->Load();
    app->hide();
    // While unwritable is in scope, saving into the data folder fails with the system's Not a
    // directory error.
    UnwritableDataFolder unwritable(folder->filePath(QStringLiteral("plain")));
    QVERIFY(!app->Save());
    // Not inside the call: a client that asked for the save over the bus has its answer first.
    QVERIFY(boxes->boxes.isEmpty());
    // The box arrives from the event loop, and shows the same text that the status line holds.
    QTRY_COMPARE(boxes->boxes.size(), 1);
    QCOMPARE(boxes->boxes[0].icon, MessageBoxSink::Exclamation);
    QCOMPARE(boxes->boxes[0].title, QStringLiteral("Save Error"));
    QCOMPARE(boxes->boxes[0].text, app->Status());
    QVERIFY(app->Status().startsWith(QStringLiteral("Could not save the auction list: ")));
    QVERIFY(app->Status().endsWith(QStringLiteral("Not a directory")));

    // With the main window open, its status line tells it.
    app->show();
    // The same failure with the main window shown opens no second box.
    QVERIFY(!app->Save());
    // Delivers anything already posted, so a deferred box would have arrived before the count is
    // checked.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(boxes->boxes.size(), 1);
}

void tst_TrayIcon::mailbox_data()
{
    // Each row writes its texts in turn to the tray window's message field; shows says whether a
    // show ends up pending.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("shows");

    QTest::newRow("Show") << QStringList{"Show"} << true;
    // Only the exact text Show counts: case and trailing blanks are not ignored.
    QTest::newRow("lower case") << QStringList{"show"} << false;
    QTest::newRow("trailing blank") << QStringList{"Show "} << false;
    QTest::newRow("empty") << QStringList{""} << false;
    // Forty requests in a row still produce a single main-window call.
    QTest::newRow("a flood of requests") << QStringList(40, "Show") << true;
}

void tst_TrayIcon::mailbox()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, shows);
    app->hide();
    dialogs->calls.clear();

    for (const QString& text : texts) {
        // The field is emptied right after each write, so the next request is read as a new text.
        trayWindow()->setTxtMsg(text);
        QCOMPARE(trayWindow()->txtMsg(), QString());
    }
    // Never inside the request itself.
    QVERIFY(dialogs->calls.isEmpty());
    // A valid request only starts the tmrShow timer; the show itself happens when the timer fires.
    QCOMPARE(showPending(), shows);
    if (shows) {
        QTRY_COMPARE(app->State(), AppStarted);
        QCOMPARE(dialogs->calls, QStringList{"main"});
    }
}

QTEST_GUILESS_MAIN(tst_TrayIcon)
#include "tst_TrayIcon.moc"
