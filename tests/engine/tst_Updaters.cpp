/*
 * Tests the Updaters queue, which runs one Updater per auction against the fake site. init gives
 * items "1" to "10" the lamp fixture page, so a finished update sets Description to "Brass Lamp".
 * listen records StatusChange, StateChanged and UpdaterChanged in m_log as text, letting slots
 * compare the exact order of emissions. hangEveryPage holds item page requests open until release
 * answers them one by one. Every queue is a local of its slot, and cleanup checks afterwards that
 * no request is still pending at the site.
 */
#include "CaughtError.h"
#include "EnumName.h"
#include "FakeSite.h"
#include "OrvError.h"
#include "Settings.h"
#include "Updater.h"
#include "Updaters.h"

#include <QRegularExpression>
#include <QTest>

// The download queue against the fake site: how many run at once, in which order, and what a cancel
// or a failure leaves.
class tst_Updaters : public QObject
{
    Q_OBJECT

private:
    FakeSite m_site;
    // Fixture bytes whose parsed Description is "Brass Lamp", as the slots expect.
    QByteArray m_lamp;
    // Lines such as "updater sfRunning 2", in emission order.
    QStringList m_log;

    // Items are numbered from 1 to match the pages set in init; Description starts as "old" so a
    // slot can tell whether an update reached it.
    static QList<AuctionPtr> auctions(int count)
    {
        QList<AuctionPtr> list;
        for (int i = 1; i <= count; ++i) {
            auto a = AuctionPtr::create();
            a->Item = QString::number(i);
            a->Description = QStringLiteral("old");
            list << a;
        }
        return list;
    }
    void listen(Updaters& queue)
    {
        // Cleared so the log holds only this queue's emissions; the lambdas use this as context,
        // so they stay connected until the test object goes.
        m_log.clear();
        connect(&queue, &Updaters::StatusChange, this,
                [this](const QString& s) { m_log << QStringLiteral("status ") + s; });
        connect(&queue, &Updaters::StateChanged, this,
                [this](int s) { m_log << QStringLiteral("state ") + enumName<sfBusyState>(s); });
        connect(&queue, &Updaters::UpdaterChanged, this, [this](int s, Updater* u) {
            m_log << QStringLiteral("updater %1 %2").arg(enumName<sfRunState>(s), u->Auction->Item);
        });
    }
    QStringList logged(const QString& prefix) const
    {
        // The prefix is a regex anchored at the start, so an alternation such as "updater
        // (sfComplete|sfFailed)" works.
        return m_log.filter(QRegularExpression(QLatin1Char('^') + prefix));
    }
    void hangEveryPage()
    {
        m_site.setDefaultHandler(SiteEndpoints::ItemPage,
                                 [](const FakeSite::Request&) { return FakeSite::Response::hang(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_site.listen({SiteEndpoints::ItemPage}));
        m_site.exportEnvironment();
        m_lamp = FakeSite::fixture(QStringLiteral("item-lamp.html"));
    }
    void init()
    {
        m_site.clearRequests();
        // An empty handler removes the previous slot's hanging default.
        m_site.setDefaultHandler(SiteEndpoints::ItemPage, {});
        for (int i = 1; i <= 10; ++i)
            m_site.setItemPage(QString::number(i), FakeSite::Response::page(m_lamp));
    }
    void cleanup()
    {
        // Every queue of a test is gone by now and has cut off its requests: the client closes each one.
        QTRY_COMPARE(m_site.pendingCount(), 0);
    }
    void cleanupTestCase()
    {
        // The last replies cut off are deleted from the event loop, and the network thread lets them go
        // after that, on its own time; a program that ends before then leaks them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Runs the event loop for 200 ms so those deletions can finish.
        QTest::qWait(200);
    }

    void runsAtMostTheLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("atOnce");
        QTest::newRow("3 of 10") << 3 << 10 << 3;
        QTest::newRow("1 of 4") << 1 << 4 << 1;
        QTest::newRow("10 of 4") << 10 << 4 << 4;
        // A limit of 0 still lets one update run at a time.
        QTest::newRow("a limit of 0 runs one") << 0 << 3 << 1;
    }

    void runsAtMostTheLimit()
    {
        QFETCH(int, limit);
        QFETCH(int, count);
        QFETCH(int, atOnce);

        hangEveryPage();
        Settings settings;
        settings.MaxAucUpdates = limit;
        Updaters queue(settings);
        listen(queue);
        int mostAtOnce = 0;
        // On each new request, records the most requests the site has held at once.
        connect(&m_site, &FakeSite::requestReceived, &queue,
                [&] { mostAtOnce = qMax(mostAtOnce, m_site.pendingCount()); });
        const QList<AuctionPtr> batch = auctions(count);
        queue.DownloadItems(batch);
        // If the queue reread the setting, more than atOnce updates would start and the peak check
        // below would fail.
        settings.MaxAucUpdates = 100; // read once per request

        for (int done = 0; done < count; ++done) {
            // For "3 of 10" with done = 8, min(3, 2) gives 2 still running.
            const int running = qMin(atOnce, count - done);
            QTRY_COMPARE(m_site.hangingCount(), running);
            QCOMPARE(queue.Count2(sfRunning), running);
            QCOMPARE(queue.Count2(sfNotRunning), count - done - running);
            QCOMPARE(queue.State(), sfBusy);
            QVERIFY(m_site.release(FakeSite::Response::page(m_lamp)));
            // Waits for that update's sfComplete before the next round.
            QTRY_COMPARE(logged(QStringLiteral("updater sfComplete")).size(), done + 1);
        }
        QCOMPARE(mostAtOnce, atOnce);

        // Started in queue order, each as one ended.
        QStringList order;
        for (int i = 1; i <= count; ++i)
            order << QStringLiteral("updater sfRunning %1").arg(i);
        QCOMPARE(logged(QStringLiteral("updater sfRunning")), order);
        QCOMPARE(queue.State(), sfNotBusy);
        QCOMPARE(queue.Count(), 0);
        QCOMPARE(m_log.filter(QStringLiteral("status")).last(),
                 QStringLiteral("status Auction updates complete."));
        for (const AuctionPtr& a : batch)
            QCOMPARE(a->Description, QStringLiteral("Brass Lamp"));
    }

    void cancelDropsWaitingAndCancelsRunning()
    {
        hangEveryPage();
        Settings settings;
        settings.MaxAucUpdates = 3;
        Updaters queue(settings);
        listen(queue);
        const QList<AuctionPtr> batch = auctions(10);
        queue.DownloadItems(batch);
        QTRY_COMPARE(m_site.hangingCount(), 3);
        m_log.clear();

        // Cancel reports synchronously, so the log is compared without waiting. Only the three
        // running updates are reported; the last one's sfFailed follows "complete" and sfNotBusy.
        queue.Cancel();
        QCOMPARE(m_log,
                 QStringList({"status Auction 1 error: Update Cancelled", "updater sfFailed 1",
                              "status Auction 2 error: Update Cancelled", "updater sfFailed 2",
                              "status Auction 3 error: Update Cancelled", "status Auction updates complete.",
                              "state sfNotBusy", "updater sfFailed 3"}));
        QCOMPARE(queue.Count(), 0);
        QCOMPARE(queue.State(), sfNotBusy);

        // The requests in flight are given up, and nothing reaches the auctions.
        QTRY_COMPARE(m_site.hangingCount(), 0);
        // Only the three started requests ever reached the site; the seven waiting ones never ran.
        QCOMPARE(m_site.requests().size(), 3);
        for (const AuctionPtr& a : batch)
            QCOMPARE(a->Description, QStringLiteral("old"));
    }

    void aNewRequestCancelsTheBatch()
    {
        hangEveryPage();
        Settings settings;
        settings.MaxAucUpdates = 2;
        Updaters queue(settings);
        listen(queue);
        queue.DownloadItems(auctions(5));
        QTRY_COMPARE(m_site.hangingCount(), 2);
        m_log.clear();

        auto single = AuctionPtr::create();
        single->Item = QStringLiteral("9");
        // Starting a single item while busy first cancels the batch. Waiting items 3 to 5 produce
        // no events; only running 1 and 2 are reported as failed.
        queue.DownloadItem(single);
        QCOMPARE(m_log,
                 QStringList({"status Auction 1 error: Update Cancelled", "updater sfFailed 1",
                              "status Auction 2 error: Update Cancelled", "status Auction updates complete.",
                              "state sfNotBusy", "updater sfFailed 2", "status Updating Auction(s)...",
                              "state sfBusy", "updater sfRunning 9"}));
        QCOMPARE(queue.Count(), 1);
        // Item returns the updater holding the very auction pointer passed in.
        QCOMPARE(queue.Item(QStringLiteral("9"))->Auction, single);
        QTRY_COMPARE(m_site.hangingCount(), 1);
        QVERIFY(m_site.release(FakeSite::Response::page(m_lamp)));
        QTRY_COMPARE(queue.State(), sfNotBusy);
        QCOMPARE(single->Description, QStringLiteral("Brass Lamp"));
    }

    void aFailureIsShownAndTheBatchGoesOn()
    {
        // A page without auction data ends in the "not Found or is not Available" message; the 404
        // gives an HTTP error naming "Not Found".
        m_site.setItemPage(QStringLiteral("2"),
                           FakeSite::Response::page("<html><title>Sorry</title></html>"));
        m_site.setItemPage(QStringLiteral("3"), FakeSite::Response::error(404));
        Settings settings;
        settings.MaxAucUpdates = 1;
        Updaters queue(settings);
        listen(queue);
        const QList<AuctionPtr> batch = auctions(4);
        queue.DownloadItems(batch);
        QTRY_COMPARE(queue.State(), sfNotBusy);

        const QStringList statuses = logged(QStringLiteral("status"));
        // Start, two errors and complete: successful ends add no status line.
        QCOMPARE(statuses.size(), 4);
        QCOMPARE(statuses.at(0), QStringLiteral("status Updating Auction(s)..."));
        QCOMPARE(statuses.at(1),
                 QStringLiteral("status Auction 2 error: The Auction was not Found or is not Available."));
        QVERIFY2(statuses.at(2).startsWith(QLatin1String("status Auction 3 error: ")) &&
                     statuses.at(2).contains("Not Found"),
                 qPrintable(statuses.at(2)));
        QCOMPARE(statuses.at(3), QStringLiteral("status Auction updates complete."));
        QCOMPARE(logged(QStringLiteral("updater (sfComplete|sfFailed)")),
                 QStringList({"updater sfComplete 1", "updater sfFailed 2", "updater sfFailed 3",
                              "updater sfComplete 4"}));
        QCOMPARE(batch.at(0)->Description, QStringLiteral("Brass Lamp"));
        // A failed update leaves the auction's Description untouched.
        QCOMPARE(batch.at(1)->Description, QStringLiteral("old"));
        QCOMPARE(batch.at(3)->Description, QStringLiteral("Brass Lamp"));
    }

    // The last end reports "complete" and not busy before its own UpdaterChanged, and an updater started
    // by an end reports its start before the end is reported.
    void reportsInOrder()
    {
        Settings settings;
        settings.MaxAucUpdates = 1;
        Updaters queue(settings);
        listen(queue);
        queue.DownloadItems(auctions(2));
        QTRY_COMPARE(queue.State(), sfNotBusy);
        // With one slot, item 2 starts from item 1's end and its sfRunning is logged before item
        // 1's sfComplete.
        QCOMPARE(m_log, QStringList({"status Updating Auction(s)...", "state sfBusy", "updater sfRunning 1",
                                     "updater sfRunning 2", "updater sfComplete 1",
                                     "status Auction updates complete.", "state sfNotBusy",
                                     "updater sfComplete 2"}));
    }

    void anEmptyBatchEndsAtOnce()
    {
        Settings settings;
        settings.MaxAucUpdates = 3;
        Updaters queue(settings);
        listen(queue);
        // An empty batch still goes busy and back to not busy synchronously.
        queue.DownloadItems({});
        QCOMPARE(m_log, QStringList({"status Updating Auction(s)...", "state sfBusy",
                                     "status Auction updates complete.", "state sfNotBusy"}));
    }

    void aRepeatedItemIsQueuedOnce()
    {
        Settings settings;
        settings.MaxAucUpdates = 3;
        Updaters queue(settings);
        listen(queue);
        QList<AuctionPtr> batch = auctions(2);
        auto again = AuctionPtr::create();
        again->Item = QStringLiteral("1");
        // A second auction with Item "1" and a null pointer join the batch. The queue keeps the
        // first "1" and skips both extras, which the count of 2 confirms.
        batch.insert(1, again);
        batch << AuctionPtr();
        queue.DownloadItems(batch);
        QCOMPARE(queue.Count(), 2);
        QCOMPARE(queue.Item(QStringLiteral("1"))->Auction, batch.first());
        QTRY_COMPARE(queue.State(), sfNotBusy);
        // The duplicate was never updated, so its Description keeps its default empty value.
        QCOMPARE(again->Description, QString());
        QCOMPARE(batch.first()->Description, QStringLiteral("Brass Lamp"));
    }

    void itemLookupAndRemove()
    {
        hangEveryPage();
        Settings settings;
        settings.MaxAucUpdates = 1;
        Updaters queue(settings);
        listen(queue);
        queue.DownloadItems(auctions(3));
        QTRY_COMPARE(m_site.hangingCount(), 1);
        QCOMPARE(queue.Item(QStringLiteral("2"))->State(), sfNotRunning);
        // caughtError runs the lambda and returns what it threw; an absent item raises
        // InvalidArgument.
        const auto error = caughtError([&] { queue.Item(QStringLiteral("7")); });
        QVERIFY2(error, "an absent item was found");
        QCOMPARE(error->number(), OrvError::InvalidArgument);
        m_log.clear();
        // Removing an absent item raises nothing and logs nothing; removing waiting items logs
        // nothing either.
        queue.Remove(QStringLiteral("7"));
        queue.Remove(QStringLiteral("3"));
        queue.Remove(QStringLiteral("2"));
        QCOMPARE(queue.Count(), 1);
        QVERIFY(m_log.isEmpty());
        queue.Remove(QStringLiteral("1"));
        // Removing the last, running item ends the queue with complete and not busy, and no
        // UpdaterChanged for it.
        QCOMPARE(m_log, QStringList({"status Auction updates complete.", "state sfNotBusy"}));
    }
};

QTEST_GUILESS_MAIN(tst_Updaters)
#include "tst_Updaters.moc"
