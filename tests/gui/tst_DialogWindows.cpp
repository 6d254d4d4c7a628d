#include "Auctions.h"
#include "Categorys.h"
#include "DialogWindow.h"
#include "FakeEngine.h"
#include "FakeSite.h"
#include "FakeTimeSource.h"
#include "RecordingMessageBoxSink.h"
#include "Settings.h"
#include "SiteEndpoints.h"
#include "TestDataFolder.h"
#include "WidgetDialogHost.h"
#include "cApp.h"
#include "cGlobal.h"
#include "frmAuctions.h"
#include "mMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

// The program with its real windows, on an empty data folder (the category "Default") and a user name.
struct Program
{
    FakeTimeSource now{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
    TestDataFolder data;
    WidgetDialogHost host;
    RecordingMessageBoxSink boxes;
    FakeEngine engine;
    cApp app{host, boxes, engine.factories()};
    AuctionPtr bidAuction;

    Program()
    {
        app.Load();
        app.Settings().ViewedWelcome = true;
        app.Settings().Username = QStringLiteral("bob");
        mMain::setApp(&app);
    }
    ~Program()
    {
        mMain::setApp(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmAuctions* mainWindow()
    {
        app.show();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<frmAuctions*>(widget))
                return window;
        }
        return nullptr;
    }

    // Opens the window of that caption as the program does and returns it.
    QWidget* open(const QString& caption)
    {
        if (caption == QLatin1String("Auction Editor"))
            host.viewAuction(app.Auctions(), app.Categorys(), AuctionPtr());
        else if (caption == QLatin1String("Auction Bid Details")) {
            if (!bidAuction)
                bidAuction = app.Auctions().Add(QStringLiteral("300"), QStringLiteral("Default"));
            host.viewAuctionBid(bidAuction, true);
        } else if (caption == QLatin1String("Configurations"))
            host.viewSettings(app.Settings());
        else if (caption == QLatin1String("Clock Settings"))
            host.viewClock(app.Clock());
        else if (caption == QLatin1String("Category Editor"))
            host.viewCategory(app.Categorys(), app.Auctions(), CategoryPtr());
        else if (caption == QLatin1String("Category Remover"))
            host.viewCategoryDelete(app.Auctions(), app.Categorys(), app.Categorys().Items().first());
        else if (caption == QLatin1String("New Version Available!"))
            host.viewVersion(app.VersionManager());
        else if (caption == QLatin1String("About Auction Orv"))
            host.viewAbout(app);
        else if (caption == QLatin1String("Information"))
            host.viewInfo(app, eViewInfoWelcome);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == caption)
                return widget;
        }
        return nullptr;
    }

    QStringList titles() const { return boxes.titles(); }
};

const QStringList captions{"Auction Editor",         "Auction Bid Details", "Configurations",
                           "Clock Settings",         "Category Editor",     "Category Remover",
                           "New Version Available!", "About Auction Orv",   "Information"};

// The clock and the new-version windows belong to no other window.
bool owned(const QString& caption)
{
    return caption != QLatin1String("Clock Settings") && caption != QLatin1String("New Version Available!");
}

QString shown(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QWindow* transientParentOf(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->transientParent() : nullptr;
}

// The widget a key goes to: the named child given the focus, or the window with no focus in it.
QWidget* keyTarget(QWidget& window, const QString& focus)
{
    if (focus.isEmpty()) {
        if (QWidget* focused = window.focusWidget())
            focused->clearFocus();
        return &window;
    }
    auto* child = window.findChild<QWidget*>(focus);
    if (child)
        child->setFocus();
    return child;
}

} // namespace

class tst_DialogWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_opened.clear();
        cGlobal::setLauncher([this](const QUrl& url) {
            m_opened << url;
            return true;
        });
    }
    void cleanup() { cGlobal::setLauncher({}); }

    // Escape closes each window as its close box does; Enter presses its default button, or the button
    // that has the focus, and a box that uses Enter keeps it.
    void escapeAndEnter_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("enterSays");
        QTest::addColumn<bool>("enterCloses");
        // The number box asks for the auction's details, in the window's status line and without a box.
        QTest::newRow("auction editor") << "Auction Editor"
                                        << "txtItem"
                                        << "Downloading auction 123 details..." << false;
        // Save, which refuses a bid without an amount.
        QTest::newRow("bid window") << "Auction Bid Details"
                                    << "txtMaxBid"
                                    << "Information Not Complete" << false;
        // No default button: nothing.
        QTest::newRow("settings") << "Configurations"
                                  << "txtUserName"
                                  << "" << false;
        QTest::newRow("clock") << "Clock Settings"
                               << ""
                               << "" << false;
        // "Save Category", which refuses an empty name.
        QTest::newRow("category editor") << "Category Editor"
                                         << "txtName"
                                         << "Information Not Complete" << false;
        // "Move Auctions", with no other category to move them to.
        QTest::newRow("category remover") << "Category Remover"
                                          << "cboCategory"
                                          << "Information Not Complete" << false;
        // The button that has the focus: "Visit Webpage" opens the page and closes the window.
        QTest::newRow("new version") << "New Version Available!"
                                     << "cmdVisit"
                                     << "" << true;
        QTest::newRow("about") << "About Auction Orv"
                               << "cmdClose"
                               << "" << true;
        QTest::newRow("information") << "Information"
                                     << "cmdOK"
                                     << "" << true;
    }
    void escapeAndEnter()
    {
        QFETCH(QString, caption);
        QFETCH(QString, focus);
        QFETCH(QString, enterSays);
        QFETCH(bool, enterCloses);
        FakeSite site;
        QVERIFY(site.listen({SiteEndpoints::ItemPage}));
        site.exportEnvironment();
        site.setItemPage(
            QStringLiteral("123"),
            FakeSite::Response::page(FakeSite::fixture(QStringLiteral("item-lamp.html"))).delayed(300));
        Program program;

        QPointer<QWidget> window = program.open(caption);
        QVERIFY(window);
        if (caption == QLatin1String("Auction Editor"))
            window->findChild<QLineEdit*>(QStringLiteral("txtItem"))->setText(QStringLiteral("123"));
        QWidget* target = keyTarget(*window, focus);
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key_Return);
        if (enterCloses) {
            QTRY_VERIFY(!window || !window->isVisible());
            if (caption == QLatin1String("New Version Available!"))
                QCOMPARE(m_opened.size(), 1);
        } else {
            QVERIFY(window && window->isVisible());
            const auto* status = window->findChild<QLabel*>(QStringLiteral("status"));
            const QString statusText = status ? status->text() : QString();
            const QStringList said = program.titles() << statusText;
            // What Enter says is a box's title, or else the status line's text and then no box at all.
            if (enterSays.isEmpty() || statusText == enterSays)
                QVERIFY2(program.boxes.boxes.isEmpty(), qPrintable(said.join(QLatin1Char(','))));
            if (!enterSays.isEmpty())
                QVERIFY2(said.contains(enterSays), qPrintable(said.join(QLatin1Char(','))));
        }

        // Escape, in a window opened afresh.
        window = program.open(caption);
        QVERIFY(window);
        target = keyTarget(*window, focus);
        QVERIFY(target);
        const int boxes = program.boxes.boxes.size();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!window || !window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        QCOMPARE(program.boxes.boxes.size(), boxes);
    }

    // A window opened while the main window is shown is transient for it and stays open when the main
    // window goes to the notification area, standing alone then; opened while it is hidden, it has no
    // owner. The clock and the new-version windows never have one.
    void owners_data()
    {
        QTest::addColumn<QString>("caption");
        for (const QString& caption : captions)
            QTest::newRow(qPrintable(caption)) << caption;
    }
    void owners()
    {
        QFETCH(QString, caption);
        Program program;
        frmAuctions* main = program.mainWindow();
        QVERIFY(main && main->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(main));

        QPointer<QWidget> window = program.open(caption);
        QVERIFY(window);
        QCOMPARE(transientParentOf(*window), owned(caption) ? main->windowHandle() : nullptr);
        QCOMPARE(DialogWindow::of(*window)->owner(), owned(caption) ? static_cast<QWidget*>(main) : nullptr);
        // The desktop keeps only a dialog over its owner.
        QCOMPARE(window->windowType(), owned(caption) ? Qt::Dialog : Qt::Window);
        const QPoint at = window->pos();

        program.app.hide();
        QVERIFY(!main->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window && window->isVisible());
        QCOMPARE(transientParentOf(*window), nullptr);
        QCOMPARE(window->windowType(), Qt::Window);
        QCOMPARE(window->pos(), at);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        window = program.open(caption);
        QVERIFY(window);
        QCOMPARE(transientParentOf(*window), nullptr);
    }

    // A window opens over its owner, centred on it, and wholly on the screen, also when its owner is
    // partly off the screen; without an owner it opens on the screen too.
    void opensOverItsOwnerOnTheScreen_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mainAt");
        QTest::newRow("over a main window in the middle") << "Category Editor"
                                                          << "middle";
        QTest::newRow("main window near the bottom right edge") << "Category Editor"
                                                                << "bottom right";
        QTest::newRow("main window near the top left edge") << "Auction Editor"
                                                            << "top left";
        QTest::newRow("clock, main window near an edge") << "Clock Settings"
                                                         << "bottom right";
    }
    void opensOverItsOwnerOnTheScreen()
    {
        QFETCH(QString, caption);
        QFETCH(QString, mainAt);
        Program program;
        frmAuctions* main = program.mainWindow();
        QVERIFY(main);
        const QRect available = main->screen()->availableGeometry();
        main->resize(400, 300);
        if (mainAt == QLatin1String("middle"))
            main->move(available.center() - QPoint(200, 150));
        else if (mainAt == QLatin1String("bottom right"))
            main->move(available.bottomRight() - QPoint(120, 60));
        else
            main->move(available.topLeft() - QPoint(300, 200));
        QVERIFY(QTest::qWaitForWindowExposed(main));

        QWidget* window = program.open(caption);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect frame = window->frameGeometry();
        QVERIFY2(available.contains(frame), qPrintable(shown(frame)));
        // As near its owner's middle as the screen lets it be; without an owner, in the screen's middle
        // (give or take the few pixels a window grows by as its labels are filled).
        const QPoint middle = owned(caption) ? main->frameGeometry().center() : available.center();
        if (mainAt == QLatin1String("middle") || !owned(caption))
            QVERIFY2((frame.center() - middle).manhattanLength() <= 8, qPrintable(shown(frame)));
        else if (mainAt == QLatin1String("bottom right"))
            QCOMPARE(frame.bottomRight(), available.bottomRight());
        else
            QCOMPARE(frame.topLeft(), available.topLeft());
    }

private:
    QList<QUrl> m_opened;
};

QTEST_MAIN(tst_DialogWindows)
#include "tst_DialogWindows.moc"
