#include "AuctionListModel.h"
#include "Auctions.h"
#include "BidManager.h"
#include "BidSender.h"
#include "BusFace.h"
#include "CaughtError.h"
#include "Clock.h"
#include "DateTimes.h"
#include "FakeBidSite.h"
#include "FakeEngine.h"
#include "OrvBus.h"
#include "RecordingMessageBoxSink.h"
#include "RecordingShellHost.h"
#include "Settings.h"
#include "TestDataFolder.h"
#include "WebEngineTest.h"
#include "cApp.h"
#include "ctlAuctions.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTest>
#include <QTreeView>

namespace {

const QString item = QStringLiteral("110023456789");
const QString keptPage = QStringLiteral("<html><body>You are the current high bidder (kept)</body></html>");
const QString endedText =
    QStringLiteral("This auction has already ended.  No bid can be sent for it any more, and its recorded "
                   "outcome is kept.");
const QString unknownEndText = QStringLiteral(
    "The end time of this auction is not known yet.  Update the auction before sending a bid.");

// The program with its own browser windows against the loopback site, its face on the test's bus, and
// the auction list bound to it: every way a user or a client sends a bid now.
struct SendNowFixture
{
    // False when the site could not listen or the bus name could not be claimed.
    bool start()
    {
        if (!site.start() || !face.claim())
            return false;
        face.attach(app);
        app.Load();
        face.open();
        app.Settings().Username = site.Username;
        app.Settings().Password = site.Password;
        app.Settings().ConfirmBid = false;
        return true;
    }
    ~SendNowFixture()
    {
        list.Clear();
        QDBusConnection::disconnectFromBus(QStringLiteral("sendnow"));
    }

    void select(const QString& shown)
    {
        AuctionListModel& model = *list.model();
        const QModelIndex index = model.index(model.rowOfItem(shown), 1);
        list.ListView()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                      QItemSelectionModel::Rows);
    }

    // Sends the bid of `item` now the way `way` names; what is refused comes back as its description,
    // as the engine raised it, the bus answered it or a window showed it.
    QString sendNow(const QString& way)
    {
        const AuctionPtr auction = app.Auctions().Item(item);
        if (way == QLatin1String("engine")) {
            const std::optional<OrvError> error = caughtError([&] { app.BidManager().SendBid(auction); });
            if (!error)
                return QString();
            return error->number() == OrvError::Refused ? error->description()
                                                        : QStringLiteral("error %1").arg(error->number());
        }
        if (way == QLatin1String("bus")) {
            QDBusConnection client =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("sendnow"));
            QDBusMessage call = QDBusMessage::createMethodCall(
                OrvBus::serviceName, OrvBus::bidManagerPath,
                OrvBus::interfaceOf(QStringLiteral("BidManager")), QStringLiteral("SendBid"));
            call.setArguments({item});
            QDBusPendingCall pending = client.asyncCall(call);
            if (!waitForEngine([&] { return pending.isFinished(); }, 20000))
                return QStringLiteral("(no answer)");
            const QDBusMessage reply = pending.reply();
            if (reply.type() != QDBusMessage::ErrorMessage)
                return QString();
            return reply.arguments().value(1).toInt() == OrvError::Refused
                       ? reply.arguments().value(0).toString()
                       : QStringLiteral("error %1").arg(reply.arguments().value(1).toInt());
        }
        select(item);
        const QString title = way == QLatin1String("toolbar") ? QStringLiteral("Execution Error")
                                                              : QStringLiteral("Send Bid Error");
        if (way == QLatin1String("toolbar")) {
            list.buttonClick(QStringLiteral("bid"));
        } else {
            list.showAuctionsMenu(QPoint(0, 0));
            QAction* entry = list.auctionsMenu()->findChild<QAction*>(QStringLiteral("mnuAuctionsBid"));
            // The entry stays offered for an auction with a bid, ended or not.
            if (!entry || !entry->isEnabled())
                return QStringLiteral("(no entry)");
            entry->trigger();
            list.auctionsMenu()->hide();
        }
        if (boxes.boxes.isEmpty())
            return QString();
        const RecordingMessageBoxSink::Box box = boxes.boxes.takeFirst();
        if (box.title != title || box.icon != MessageBoxSink::Exclamation)
            return QStringLiteral("(box \"%1\": %2)").arg(box.title, box.text);
        return box.text;
    }

    FakeBidSite site;
    TestDataFolder data;
    RecordingShellHost host;
    RecordingMessageBoxSink boxes;
    FakeEngine engine;
    BusFace face{QDBusConnection::sessionBus()};
    cApp app{host, boxes, engine.factoriesWithRealBrowsers()};
    ctlAuctions list;
};

QByteArray pageOf(const QString& shown)
{
    QFile file(BidSender::pageFilePath(shown));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no page)");
}

} // namespace

Q_DECLARE_METATYPE(AucSnipeStates)

// "Send now" from the engine, the bus, the list's toolbar and its pop-up menu: a running auction's bid goes
// to the site at once; an auction that has ended, or whose end is not known, is refused with the reason,
// and its outcome, its comments and the page kept of its bid stay as they were.
class tst_SendNow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendNow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<AucSnipeStates>("state");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<qint64>("endsIn"); // seconds from the site's now; 0: not known
        QTest::addColumn<QString>("refusal");
        for (const char* way : {"engine", "bus", "toolbar", "pop-up"}) {
            QTest::addRow("%s: ended an hour ago, won", way)
                << way << OR2BidSuccess << "Bid successfully sent and confirmed." << qint64(-3600)
                << endedText;
            QTest::addRow("%s: ended an hour ago, failed", way)
                << way << OR2BidFailed << "Auction ended while program was not running." << qint64(-3600)
                << endedText;
            QTest::addRow("%s: ended a second ago, cancelled", way)
                << way << OR2BidCancelled << "Bid cancelled by user." << qint64(-1) << endedText;
            QTest::addRow("%s: end not known", way) << way << OR2BidSet << "" << qint64(0) << unknownEndText;
            QTest::addRow("%s: running", way) << way << OR2BidSet << "" << qint64(3600) << QString();
        }
    }

    void sendNow()
    {
        QFETCH(QString, way);
        QFETCH(AucSnipeStates, state);
        QFETCH(QString, comments);
        QFETCH(qint64, endsIn);
        QFETCH(QString, refusal);
        SendNowFixture f;
        QVERIFY(f.start());
        const AuctionPtr auction = f.app.Auctions().Add(item, QStringLiteral("Default"));
        auction->EndTime = endsIn == 0 ? DateTimes::zero() : f.app.Clock().Time().addSecs(endsIn);
        auction->SnipeBid = 25.5;
        auction->SnipeSeconds = 10;
        auction->SnipeState = state;
        auction->SysComments = comments;
        auction->Changed();
        f.list.View(f.app);
        // The site answers an ended auction's bid as it does; a bid that reached it would overwrite both
        // the outcome and the page.
        if (!refusal.isEmpty())
            f.site.queue(FakeBidSite::BidPage, FakeBidSite::auctionEndedPage());
        QVERIFY(QDir().mkpath(QFileInfo(BidSender::pageFilePath(item)).path()));
        QFile page(BidSender::pageFilePath(item));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(keptPage.toUtf8());
        page.close();
        QVERIFY(f.app.Save());
        const QByteArray stateFile = f.data.read(QStringLiteral("auctions.xml"));
        QVERIFY(!stateFile.isEmpty());

        QCOMPARE(f.sendNow(way), refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(auction->SnipeState, state);
            QCOMPARE(auction->SysComments, comments);
            // Nothing asked of the site, and nothing asked later: no attempt was started.
            QTest::qWait(300);
            QCOMPARE(f.site.site().requests().size(), 0);
            QCOMPARE(auction->SnipeState, state);
            QCOMPARE(pageOf(item), keptPage.toUtf8());
            QCOMPARE(f.data.read(QStringLiteral("auctions.xml")), stateFile);
            QVERIFY(f.boxes.boxes.isEmpty());
            return;
        }
        // A running auction's bid goes at once, and its page is the site's answer.
        QVERIFY(waitForEngine([&] { return auction->SnipeState == OR2BidSuccess; }, 60000));
        QCOMPARE(f.site.requests(FakeBidSite::Confirmation).size(), 1);
        QCOMPARE(auction->SysComments, QStringLiteral("Bid successfully sent and confirmed."));
        QVERIFY(pageOf(item).contains("current high bidder"));
        QVERIFY(!pageOf(item).contains("(kept)"));
    }
};

int main(int argc, char* argv[])
{
    // The program's browser windows need shared OpenGL contexts, set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    tst_SendNow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SendNow.moc"
