/*
 * Tests the information, about and splash windows of the application. Each test gets a new cApp,
 * built from a recording shell host and a recording message box sink that init creates first and
 * cleanup destroys last. Windows the program opens are found among the visible top-level widgets.
 * The text they show is read from the labels in their visible numbered frames. The about and logo
 * tests change the application version, the launcher and an environment variable, and restore each
 * one before they compare anything.
 */
#include "FakeEngine.h"
#include "RecordingMessageBoxSink.h"
#include "RecordingShellHost.h"
#include "WidgetDialogHost.h"
#include "cApp.h"
#include "cGlobal.h"
#include "frmAbout.h"
#include "frmInfo.h"
#include "frmSplash.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Hidden windows are left out, so a window that has closed but is not yet deleted does not count.
template <typename Window> QList<Window*> openWindows()
{
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            found << window;
    }
    return found;
}

// Only frames named Frame_ and one digit match, and only their labels named "lbl" are read, in the
// order findChildren returns them.
QStringList shownLines(const QWidget& window)
{
    QStringList lines;
    for (const QFrame* frame :
         window.findChildren<QFrame*>(QRegularExpression(QStringLiteral("^Frame_\\d$")))) {
        // isVisibleTo checks visibility relative to the window, so a hidden frame is skipped even
        // if the window itself is not on screen.
        if (!frame->isVisibleTo(&window))
            continue;
        for (const QLabel* lbl : frame->findChildren<QLabel*>(QStringLiteral("lbl")))
            lines << lbl->text();
    }
    return lines;
}

} // namespace

// Swallows every sign of activation on the window it watches.
class ActivationEater : public QObject
{
public:
    // Returning true consumes activation and focus-in, so the splash has to close without ever
    // being activated.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::ActivationChange:
        case QEvent::FocusIn:
            return true;
        default:
            return false;
        }
    }
};

class tst_AboutInfoSplash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void infoPages_data();
    void infoPages();
    void infoViewAgainShowsTheSameWindow();
    void aboutShowsTheVersion();
    void logoOpensTheHomePage();
    void splashClosesByItself();

private:
    // Held through unique_ptr so init can build a fresh set for each test function. The member
    // order does not set the order of teardown, because cleanup does that explicitly.
    std::unique_ptr<RecordingShellHost> recording;
    FakeEngine engine;
    std::unique_ptr<RecordingMessageBoxSink> boxes;
    std::unique_ptr<cApp> app;
};

void tst_AboutInfoSplash::init()
{
    recording = std::make_unique<RecordingShellHost>();
    boxes = std::make_unique<RecordingMessageBoxSink>();
    app = std::make_unique<cApp>(*recording, *boxes, engine.factories());
}

void tst_AboutInfoSplash::cleanup()
{
    // The app goes first because it was constructed from the sink and the host.
    app.reset();
    boxes.reset();
    recording.reset();
}

void tst_AboutInfoSplash::infoPages_data()
{
    QTest::addColumn<ViewInfoType>("eInfo");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("welcome") << eViewInfoWelcome
                             << QStringList{"Easily track and watch auctions!", "Create and schedule bids!",
                                            "Integrates with Auction Orv Browser!"};
    QTest::newRow("auction added") << eViewInfoAuctionAdd
                                   << QStringList{"To create a bid for this auction, ",
                                                  "edit the bid properties and set the state",
                                                  "to BIDDING.",
                                                  "Once a bid is created, you may send it",
                                                  "right away, or you can schedule it to be",
                                                  "sent later."};
    QTest::newRow("bid created") << eViewInfoBidCreated
                                 << QStringList{"If you want the bid sent automatically,",
                                                "keep the program open or running", "in the system tray.",
                                                "Be sure to synchronize the clock."};
    QTest::newRow("looking at an auction")
        << eViewInfoLookingAtAuction
        << QStringList{"To add this auction, just press", "the button to the left in", "Auction Orv Browser!",
                       "Be sure to synchronize the clock."};
    // A page value with no page of its own is expected to leave every numbered frame hidden.
    QTest::newRow("no such page") << ViewInfoType(4) << QStringList{};
}

void tst_AboutInfoSplash::infoPages()
{
    QFETCH(ViewInfoType, eInfo);
    QFETCH(QStringList, lines);

    frmInfo info(*app);
    info.View(eInfo);
    QVERIFY(info.isVisible());
    QCOMPARE(info.windowTitle(), QStringLiteral("Information"));
    QCOMPARE(shownLines(info), lines);
}

void tst_AboutInfoSplash::infoViewAgainShowsTheSameWindow()
{
    WidgetDialogHost host;
    host.viewInfo(*app, eViewInfoBidCreated);
    QCOMPARE(openWindows<frmInfo>().size(), 1);
    frmInfo* first = openWindows<frmInfo>().constFirst();
    // A second request while the window is open must reuse that window and replace its lines with
    // the welcome text.
    host.viewInfo(*app, eViewInfoWelcome);
    QCOMPARE(openWindows<frmInfo>(), QList<frmInfo*>{first});
    QCOMPARE(shownLines(*first).constFirst(), QStringLiteral("Easily track and watch auctions!"));

    // OK unloads the window; the next View makes it afresh.
    const QPointer<frmInfo> closing = first;
    first->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // The QPointer turns null only once the window is destroyed, which can happen after event
    // processing, so the check retries until then.
    QTRY_VERIFY(!closing);
    host.viewInfo(*app, eViewInfoAuctionAdd);
    QCOMPARE(openWindows<frmInfo>().size(), 1);
}

void tst_AboutInfoSplash::aboutShowsTheVersion()
{
    // The previous version is restored right after the window opens, so the label must already
    // hold the text from the moment it was viewed.
    const QString previous = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.5"));
    WidgetDialogHost host;
    host.viewAbout(*app);
    QCoreApplication::setApplicationVersion(previous);

    QCOMPARE(openWindows<frmAbout>().size(), 1);
    frmAbout* about = openWindows<frmAbout>().constFirst();
    QCOMPARE(about->windowTitle(), QStringLiteral("About Auction Orv"));
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("version"))->text(), QStringLiteral("Version 2.1.5"));

    const QPointer<frmAbout> closing = about;
    auto* close = about->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    QCOMPARE(close->text(), QStringLiteral("Close Window"));
    close->click();
    QTRY_VERIFY(!closing);
}

void tst_AboutInfoSplash::logoOpensTheHomePage()
{
    // The launcher records URLs and reports success, so no real browser opens, and the test
    // expects exactly this URL to reach it.
    qputenv("AUCTIONORV_MAKER_URL", "http://127.0.0.1:9/home");
    QList<QUrl> opened;
    cGlobal::setLauncher([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    frmAbout about(*app);
    about.View();
    about.findChild<QToolButton*>(QStringLiteral("imgLogo"))->click();
    // Restored before QCOMPARE so that a failing comparison does not leave the launcher or the
    // variable set for later tests.
    cGlobal::setLauncher({});
    qunsetenv("AUCTIONORV_MAKER_URL");

    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/home"))});
}

void tst_AboutInfoSplash::splashClosesByItself()
{
    // A window manager that never activates the splash: it sees no activation at all.
    auto* splash = new frmSplash;
    ActivationEater eater;
    splash->installEventFilter(&eater);
    const QPointer<frmSplash> watched = splash;
    splash->View(*app);
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->windowTitle(), QStringLiteral("Form1"));
    // The splash is never deleted here, so it passes only if the window destroys itself.
    QTRY_VERIFY(!watched);
}

QTEST_MAIN(tst_AboutInfoSplash)
#include "tst_AboutInfoSplash.moc"
