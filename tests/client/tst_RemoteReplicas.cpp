// The client's replicas of the main program's model and its link, on the in-process fake: what binding
// fills, how reports keep the replicas current (stale ones dropped), what a lost program leaves, and the
// link's state and status rules.
#include "AuctionSample.h"
#include "EnumName.h"
#include "FakeBackend.h"
#include "RemoteApp.h"
#include "RemoteAuctions.h"
#include "RemoteBidManager.h"
#include "RemoteCategorys.h"
#include "RemoteClock.h"
#include "RemoteError.h"
#include "RemoteNetManager.h"
#include "RemoteSettings.h"
#include "RemoteUpdaters.h"
#include "RemotecApp.h"

#include <QSignalSpy>
#include <QTest>

using namespace Remote;

// Registers the method-pointer type with Qt's meta-type system so a QTest data column can hold it;
// argumentsOfOtherTypesAreRefusedUnsent_data and its test need this to add and fetch that column.
Q_DECLARE_METATYPE(const OrvBus::Method*)

namespace {

// Builds a record with only Item, Category and Description set, leaving every other field as a new
// record has it; an empty description becomes "Item " plus the item, so auction("100", "Default")
// carries "Item 100".
AuctionRecord auction(const QString& item, const QString& category, const QString& description = {})
{
    AuctionRecord record;
    record.Item = item;
    record.Category = category;
    record.Description = description.isEmpty() ? QStringLiteral("Item ") + item : description;
    return record;
}

// Flattens the replica into "item/category" texts in the order Items() gives them, so a comparison
// checks membership, category and order at once, e.g. "100/Default".
QStringList items(const Remote::Auctions& auctions)
{
    QStringList list;
    for (const AuctionRecord& record : auctions.Items())
        list << record.Item + QLatin1Char('/') + record.Category;
    return list;
}

// A link on a fake holding Default and Books, and auctions 100 (Default) and 200 (Books).
struct BoundLink
{
    // The raw pointer is kept so the test can drive the fake, but ownership passes to the
    // unique_ptr handed to the link; once the link is reset this pointer dangles.
    FakeBackend* fake = new FakeBackend;
    std::unique_ptr<Remote::cApp> link;

    BoundLink()
    {
        // The fake is filled before the link exists, so what binding fetches in the link's
        // constructor already includes these categories and auctions.
        fake->addCategory(QStringLiteral("Default"));
        // bindingFillsTheReplicasAndHolds reads this category back as {"Books", 2, true}.
        fake->addCategory(QStringLiteral("Books"), true, 2);
        fake->putAuction(auction(QStringLiteral("100"), QStringLiteral("Default")));
        fake->putAuction(auction(QStringLiteral("200"), QStringLiteral("Books")));
        // Binding happens here, in the constructor; the tests check isBound() right after without
        // any further call.
        link = std::make_unique<Remote::cApp>(std::unique_ptr<Backend>(fake));
    }
    // Shorthand for the replica root; it is only valid while link is set.
    Remote::App& app() const { return link->App(); }
};

} // namespace

class tst_RemoteReplicas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bindingFillsTheReplicasAndHolds();
    void linkState_data();
    void linkState();
    void lookups_data();
    void lookups();
    void reportsKeepTheReplicaCurrent();
    void staleReportsAreDropped();
    void commandAnswersReachTheReplicaAtOnce();
    void wholeListIsFetchedAgainOnUpdated();
    void categoryChangesBringTheAuctionsTheyMoved_data();
    void categoryChangesBringTheAuctionsTheyMoved();
    void reportsReachTheirObjects_data();
    void reportsReachTheirObjects();
    void programEndingLeavesTheLinkSayingSo();
    void unreachableProgramLeavesTheReplicasEmpty();
    void commandsAreRecordedAndFailAsTold();
    void argumentsOfOtherTypesAreRefusedUnsent_data();
    void argumentsOfOtherTypesAreRefusedUnsent();
    void settingsWrittenReachTheProgram();
    void recordsTravelWhole();
    void siteTimeFollowsTheReportedOffset_data();
    void siteTimeFollowsTheReportedOffset();
};

// Checks what a fresh bind leaves: both replicas filled in the fake's order, the settings read,
// the hold taken, and the link's own state and status.
void tst_RemoteReplicas::bindingFillsTheReplicasAndHolds()
{
    BoundLink bound;
    QVERIFY(bound.link->isBound());
    QCOMPARE(items(bound.app().Auctions()), QStringList({"100/Default", "200/Books"}));
    const QList<CategoryRecord> categories = bound.app().Categorys().Items();
    QCOMPARE(categories.size(), 2);
    // at(1) relies on the categories keeping the order they were added in.
    QCOMPARE(categories.at(1), (CategoryRecord{QStringLiteral("Books"), 2, true}));
    QVERIFY(bound.app().Settings().ConfirmDel());
    // The settings replica holds values the test never set, so these two come from the fake as the
    // bind found them.
    QCOMPARE(bound.app().Settings().ColorComplete(), 8421504);
    // The program's own state replica and the link's state differ here: the App reports AppHidden
    // while the link says AppCreated.
    QCOMPARE(bound.app().State(), AppHidden);
    QVERIFY(bound.fake->isHeld());
    QCOMPARE(bound.link->State(), AppCreated);
    QCOMPARE(bound.link->Status(), QStringLiteral("Application Created"));

    // Dropping the link ends the hold.
    FakeBackend* fake = bound.fake;
    // The pointer is copied and the spy made before the reset, because the hold's end is signalled
    // while the link and fake are torn down.
    QSignalSpy held(fake, &Backend::holdChanged);
    bound.link.reset();
    // The fake went with the link; what it said on the way is what counts.
    QCOMPARE(held.size(), 1);
    // The single holdChanged argument is false, meaning the hold was released, not taken again.
    QCOMPARE(held.at(0).at(0).toBool(), false);
}

// Each row starts from a fresh link in AppCreated with "Application Created", sets the given
// state, and expects a final status and how many StatusChange and StateChange signals it causes.
void tst_RemoteReplicas::linkState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("statusChanges");
    QTest::addColumn<int>("stateChanges");

    // From AppCreated with "Application Created".
    QTest::newRow("same state") << int(AppCreated) << "Application Created" << 0 << 0;
    // States with a text of their own rewrite the status and announce both the status and the
    // state.
    QTest::newRow("loaded") << int(AppLoaded) << "Application Loaded." << 1 << 1;
    QTest::newRow("started") << int(AppStarted) << "Application Started." << 1 << 1;
    QTest::newRow("shutting down") << int(AppShuttingDown) << "Application Shutting Down..." << 1 << 1;
    // AppHidden, and 5, which no other row names, change the state and announce it but leave the
    // status text as it was.
    QTest::newRow("hidden keeps the status") << int(AppHidden) << "Application Created" << 0 << 1;
    QTest::newRow("5 keeps the status") << 5 << "Application Created" << 0 << 1;
}

void tst_RemoteReplicas::linkState()
{
    QFETCH(int, state);
    QFETCH(QString, status);
    QFETCH(int, statusChanges);
    QFETCH(int, stateChanges);

    BoundLink bound;
    // Both signals log into one list in arrival order; the state handler also records Status() as
    // it is at that moment, which shows whether the status was already written.
    QStringList events;
    connect(bound.link.get(), &Remote::cApp::StatusChange, this,
            [&](const QString& text) { events << QStringLiteral("status ") + text; });
    connect(bound.link.get(), &Remote::cApp::StateChange, this, [&](int value) {
        events << QStringLiteral("state ") + enumName<AppState>(value) + QStringLiteral(" status ") +
                      bound.link->Status();
    });
    // The int from the data row is cast straight to AppState, so values without a listed name pass
    // through too.
    bound.link->setState(AppState(state));

    QCOMPARE(int(bound.link->State()), state);
    QCOMPARE(bound.link->Status(), status);
    // The filter matches state entries as well, since they contain " status ", so state changes
    // are subtracted; for "loaded" the events are "status Application Loaded." and "state … status
    // Application Loaded.", giving 2 − 1 = 1.
    QCOMPARE(events.filter(QStringLiteral("status ")).size() - stateChanges, statusChanges);
    // The status is written before the state is announced.
    if (stateChanges)
        QCOMPARE(events.last(),
                 QStringLiteral("state ") + enumName<AppState>(state) + QStringLiteral(" status ") + status);
    else
        QVERIFY(events.isEmpty());

    // The status is announced every time, also unchanged.
    QSignalSpy statusSpy(bound.link.get(), &Remote::cApp::StatusChange);
    // Setting the status to its own current text still emits StatusChange once, so listeners are
    // told on every call.
    bound.link->setStatus(bound.link->Status());
    QCOMPARE(statusSpy.size(), 1);
}

// Columns: the key asked for, whether Item() finds the auction, and whether Exists() reports it.
void tst_RemoteReplicas::lookups_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("exists");

    QTest::newRow("exact") << "ab12" << true << true;
    // Item() matches regardless of letter case while Exists() does not: "AB12" is found by one and
    // denied by the other.
    QTest::newRow("other letter case") << "AB12" << true << false;
    // Neither lookup trims, so a leading blank finds nothing, unlike Add, which trims its item.
    QTest::newRow("blank around") << " ab12" << false << false;
    QTest::newRow("unknown") << "999" << false << false;
}

void tst_RemoteReplicas::lookups()
{
    QFETCH(QString, asked);
    QFETCH(bool, found);
    QFETCH(bool, exists);

    BoundLink bound;
    // This auction is added after binding, so it reaches the replica only through the fake's
    // report.
    bound.fake->putAuction(auction(QStringLiteral("ab12"), QStringLiteral("Books")));
    const std::optional<AuctionRecord> record = bound.app().Auctions().Item(asked);
    QCOMPARE(record.has_value(), found);
    if (found)
        QCOMPARE(record->Item, QStringLiteral("ab12"));
    QCOMPARE(bound.app().Auctions().Exists(asked), exists);
    // Categories are found by name whatever its letter case, as the program's collection does.
    QCOMPARE(bound.app().Categorys().Item(QStringLiteral("BOOKS"))->Name, QStringLiteral("Books"));
    // Category lookup needs the whole name; "Book" does not match "Books" as a prefix.
    QVERIFY(!bound.app().Categorys().Item(QStringLiteral("Book")).has_value());
}

// Follows one auction through change, repeat, addition and removal, checking both the
// AuctionChanged signals and the replica contents.
void tst_RemoteReplicas::reportsKeepTheReplicaCurrent()
{
    BoundLink bound;
    Remote::Auctions& auctions = bound.app().Auctions();
    // Every AuctionChanged is kept, so the count shows which reports produced a signal.
    QList<AuctionRecord> changes;
    connect(&auctions, &Remote::Auctions::AuctionChanged, this,
            [&](const AuctionRecord& record) { changes << record; });

    // Moves auction 100 to Books with a new description and snipe fields, so a whole-record change
    // has to arrive.
    AuctionRecord changed = auction(QStringLiteral("100"), QStringLiteral("Books"), QStringLiteral("Lamp"));
    changed.SnipeState = OR2BidSet;
    changed.SnipeBid = 12.5;
    // putAuction reports to the replica before it returns, as the checks right after it show.
    bound.fake->putAuction(changed);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0), changed);
    QCOMPARE(*auctions.Item(QStringLiteral("100")), changed);
    // A changed category keeps the auction's place: 100 stays first.
    QCOMPARE(items(auctions), QStringList({"100/Books", "200/Books"}));

    // The same record again changes nothing and says nothing.
    bound.fake->putAuction(changed);
    QCOMPARE(changes.size(), 1);

    // A new item is appended at the end of the replica's order.
    bound.fake->putAuction(auction(QStringLiteral("300"), QStringLiteral("Default")));
    QCOMPARE(items(auctions), QStringList({"100/Books", "200/Books", "300/Default"}));

    // A removed auction is reported with its last state and Deleted set, and leaves the replica.
    bound.fake->removeAuction(QStringLiteral("100"));
    QCOMPARE(changes.size(), 3);
    QVERIFY(changes.last().Deleted);
    QCOMPARE(changes.last().Description, QStringLiteral("Lamp"));
    QCOMPARE(items(auctions), QStringList({"200/Books", "300/Default"}));
    // Once removed, Item() gives no value.
    QVERIFY(!auctions.Item(QStringLiteral("100")));
    QCOMPARE(auctions.Item(QStringLiteral("300"))->Item, QStringLiteral("300"));
}

void tst_RemoteReplicas::staleReportsAreDropped()
{
    BoundLink bound;
    Remote::Auctions& auctions = bound.app().Auctions();
    // Raw reports name the object and signal; the second argument is a number the replica uses to
    // order reports, and one below what it already holds is ignored.
    const QString changed = QStringLiteral("AuctionChanged");
    const QString object = QStringLiteral("Auctions");
    AuctionRecord newer = auction(QStringLiteral("200"), QStringLiteral("Books"), QStringLiteral("newer"));
    AuctionRecord older = auction(QStringLiteral("200"), QStringLiteral("Books"), QStringLiteral("older"));
    QSignalSpy spy(&auctions, &Remote::Auctions::AuctionChanged);

    // 50 is applied and 40 is then dropped, so the description stays "newer".
    bound.fake->report(object, changed, {newer.toMap(), 50ull});
    bound.fake->report(object, changed, {older.toMap(), 40ull});
    QCOMPARE(auctions.Item(QStringLiteral("200"))->Description, QStringLiteral("newer"));

    // A removal, then a late report of the record before it: the auction stays removed.
    AuctionRecord removed = newer;
    removed.Deleted = true;
    // The removal at 60 is applied; the report at 55 would bring the auction back but is older, so
    // it stays gone.
    bound.fake->report(object, changed, {removed.toMap(), 60ull});
    bound.fake->report(object, changed, {older.toMap(), 55ull});
    QVERIFY(!auctions.Item(QStringLiteral("200")));
    // Two signals: the report at 50 and the removal at 60; the two stale reports emit nothing.
    QCOMPARE(spy.size(), 2);

    // Reports older than the snapshot that the replica was filled from are dropped too.
    bound.fake->replaceAuctions({auction(QStringLiteral("700"), QStringLiteral("Default"))});
    bound.fake->report(object, changed,
                       {auction(QStringLiteral("100"), QStringLiteral("Default")).toMap(), 1ull});
    QCOMPARE(items(auctions), QStringList({"700/Default"}));
}

void tst_RemoteReplicas::commandAnswersReachTheReplicaAtOnce()
{
    BoundLink bound;
    Remote::Auctions& auctions = bound.app().Auctions();
    // Add trims the item ("  555 " becomes "555") and applies the program's answer to the replica
    // before returning.
    const AuctionRecord added = auctions.Add(QStringLiteral("  555 "), QStringLiteral("Books"));
    QCOMPARE(added.Item, QStringLiteral("555"));
    QVERIFY(auctions.Exists(QStringLiteral("555")));

    // On the bus the report of an earlier removal of the same item can arrive after the answer; it is
    // older than the answer and dropped.
    AuctionRecord earlier = auction(QStringLiteral("555"), QStringLiteral("Default"));
    earlier.Deleted = true;
    // This removal report is numbered 1, older than the answer already applied, so the auction
    // stays.
    bound.fake->report(QStringLiteral("Auctions"), QStringLiteral("AuctionChanged"), {earlier.toMap(), 1ull});
    QVERIFY(auctions.Exists(QStringLiteral("555")));

    // A duplicate Add surfaces as Remote::Error with the program's number and text; the text names
    // Books, where 555 sits, not the Default asked for.
    try {
        auctions.Add(QStringLiteral("555"), QStringLiteral("Default"));
        QFAIL("a duplicate was added");
    } catch (const Remote::Error& error) {
        QCOMPARE(error.number(), 11);
        QCOMPARE(error.description(),
                 QStringLiteral("Cannot add auction.  Item 555 already exists in Category Books."));
    }
    // SetCategory and Remove also update the replica before they return, without waiting for a
    // report.
    auctions.SetCategory(QStringLiteral("555"), QStringLiteral("Default"));
    QCOMPARE(auctions.Item(QStringLiteral("555"))->Category, QStringLiteral("Default"));
    auctions.Remove(QStringLiteral("555"));
    QVERIFY(!auctions.Exists(QStringLiteral("555")));
}

void tst_RemoteReplicas::wholeListIsFetchedAgainOnUpdated()
{
    BoundLink bound;
    // One Updated signal per replacement, and the replica then holds only the new list: 100 and
    // 200 are gone.
    QSignalSpy updated(&bound.app().Auctions(), &Remote::Auctions::Updated);
    bound.fake->replaceAuctions({auction(QStringLiteral("900"), QStringLiteral("Books")),
                                 auction(QStringLiteral("901"), QStringLiteral("Default"))});
    QCOMPARE(updated.size(), 1);
    QCOMPARE(items(bound.app().Auctions()), QStringList({"900/Books", "901/Default"}));
}

// The program renames a category or removes one with its auctions moved without a report of each
// auction: when the new categories are heard, the auctions are already where the program has them.
void tst_RemoteReplicas::categoryChangesBringTheAuctionsTheyMoved_data()
{
    // Columns: whether Books is renamed to Novels or removed, whether fetching the whole auction
    // list fails, and the snapshots taken at each Categorys::Updated.
    QTest::addColumn<bool>("rename");
    QTest::addColumn<bool>("fetchFails");
    QTest::addColumn<QStringList>("heard");
    // Two updates: after Novels is added, 200 is still in Books; after the new list arrives, 200
    // already shows Novels although the move sent no report for it.
    QTest::newRow("rename") << true << false
                            << QStringList{"Default Books Novels: 100/Default 200/Books",
                                           "Default Novels: 100/Default 200/Novels"};
    // A single update, by which time 200 already shows Default.
    QTest::newRow("removed, its auctions moved")
        << false << false << QStringList{"Default: 100/Default 200/Default"};
    // The categories are not held back for good: the auctions stay as they were last heard.
    QTest::newRow("rename, the list cannot be fetched")
        << true << true
        << QStringList{"Default Books Novels: 100/Default 200/Books",
                       "Default Novels: 100/Default 200/Books"};
}

void tst_RemoteReplicas::categoryChangesBringTheAuctionsTheyMoved()
{
    QFETCH(bool, rename);
    QFETCH(bool, fetchFails);
    BoundLink bound;
    Remote::App& app = bound.app();
    QStringList heard;
    // Each Categorys::Updated snapshots the category names and the auction list together, proving
    // the auctions were refreshed before the categories were announced.
    connect(&app.Categorys(), &Remote::Categorys::Updated, this, [&] {
        QStringList names;
        for (const CategoryRecord& category : app.Categorys().Items())
            names << category.Name;
        heard << names.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                     items(app.Auctions()).join(QLatin1Char(' '));
    });
    // Makes the fake fail the whole-list fetch, so the categories must still update while the
    // auctions keep their last state.
    bound.fake->setFetchFails(fetchFails);
    const CategoryRecord defaults{QStringLiteral("Default"), 1, false};
    if (rename) {
        // As the category editor renames: the new name added, the auctions moved, the old name removed.
        bound.fake->addCategory(QStringLiteral("Novels"), true, 2);
        // Moves Books' auctions without reporting each one, so only a fetch of the whole list can
        // reveal the move.
        bound.fake->moveQuietly(QStringLiteral("Books"), QStringLiteral("Novels"));
        bound.fake->setCategories({defaults, {QStringLiteral("Novels"), 2, true}});
    } else {
        bound.fake->moveQuietly(QStringLiteral("Books"), QStringLiteral("Default"));
        bound.fake->setCategories({defaults});
    }
    QTEST(heard, "heard");
    // Reports after the change still count.
    bound.fake->putAuction(auction(QStringLiteral("300"), app.Categorys().Items().last().Name));
    QVERIFY(app.Auctions().Exists(QStringLiteral("300")));
}

// Columns: the object and signal the fake reports, its arguments, the single log line expected,
// and the bid manager's state afterwards.
void tst_RemoteReplicas::reportsReachTheirObjects_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("heard");
    QTest::addColumn<int>("bidderState");

    // The reported state becomes the bid manager's State().
    QTest::newRow("bid manager state") << "BidManager"
                                       << "StateChange" << QVariantList{4} << "BidManager.StateChange 4" << 4;
    // A state a later program knows and this client does not is kept as the number it is.
    QTest::newRow("bid manager state unknown here")
        << "BidManager"
        << "StateChange" << QVariantList{99} << "BidManager.StateChange 99" << 99;
    // Rows that are not bid manager state reports expect a state of 0 afterwards.
    QTest::newRow("bid manager status")
        << "BidManager"
        << "StatusChange" << QVariantList{"red"} << "BidManager.StatusChange red" << 0;
    QTest::newRow("updater") << "Updaters"
                             << "UpdaterChanged" << QVariantList{1, "123"} << "Updaters.UpdaterChanged 1 123"
                             << 0;
    QTest::newRow("queue state") << "Updaters"
                                 << "StateChanged" << QVariantList{1} << "Updaters.StateChanged 1" << 0;
    QTest::newRow("queue status") << "Updaters"
                                  << "StatusChange" << QVariantList{"done"} << "Updaters.StatusChange done"
                                  << 0;
    QTest::newRow("clock status") << "Clock"
                                  << "StatusChange" << QVariantList{"sync"} << "Clock.StatusChange sync" << 0;
    QTest::newRow("clock state") << "Clock"
                                 << "StateChanged" << QVariantList{2} << "Clock.StateChanged 2" << 0;
    QTest::newRow("net status") << "NetManager"
                                << "StatusChange" << QVariantList{"dial"} << "NetManager.StatusChange dial"
                                << 0;
    QTest::newRow("app status") << "App"
                                << "StatusChange" << QVariantList{"up"} << "App.StatusChange up" << 0;
    QTest::newRow("app error") << "App"
                               << "ErrorMessage" << QVariantList{"no"} << "App.ErrorMessage no" << 0;
    // Updated carries the whole list as one argument, a list of record maps, and replaces the
    // category replica, so its first item is Toys.
    QTest::newRow("categories") << "Categorys"
                                << "Updated"
                                << QVariantList{QVariantList{CategoryRecord{"Toys", 1, false}.toMap()}}
                                << "Categorys.Updated Toys" << 0;
}

void tst_RemoteReplicas::reportsReachTheirObjects()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    QFETCH(QVariantList, args);
    QFETCH(QString, heard);

    BoundLink bound;
    Remote::App& app = bound.app();
    QStringList log;
    // Makes one slot per label: a generic lambda that takes whatever the signal passes, turns each
    // value into text through QVariant, and logs them after the label, e.g. UpdaterChanged(1,
    // "123") gives "Updaters.UpdaterChanged 1 123".
    const auto text = [&log](const QString& what) {
        return [&log, what](auto... values) {
            QStringList parts{what};
            (parts << ... << QVariant(values).toString());
            log << parts.join(QLatin1Char(' '));
        };
    };
    connect(&app.BidManager(), &Remote::BidManager::StateChange, this, text("BidManager.StateChange"));
    connect(&app.BidManager(), &Remote::BidManager::StatusChange, this, text("BidManager.StatusChange"));
    connect(&app.Updaters(), &Remote::Updaters::UpdaterChanged, this, text("Updaters.UpdaterChanged"));
    connect(&app.Updaters(), &Remote::Updaters::StateChanged, this, text("Updaters.StateChanged"));
    connect(&app.Updaters(), &Remote::Updaters::StatusChange, this, text("Updaters.StatusChange"));
    connect(&app.Clock(), &Remote::Clock::StatusChange, this, text("Clock.StatusChange"));
    connect(&app.Clock(), &Remote::Clock::StateChanged, this, text("Clock.StateChanged"));
    connect(&app.NetManager(), &Remote::NetManager::StatusChange, this, text("NetManager.StatusChange"));
    connect(&app, &Remote::App::StatusChange, this, text("App.StatusChange"));
    connect(&app, &Remote::App::ErrorMessage, this, text("App.ErrorMessage"));
    // Updated has no arguments, so the first category's name is read from the replica; value(0)
    // gives a default record on an empty list.
    connect(&app.Categorys(), &Remote::Categorys::Updated, this,
            [&] { log << QStringLiteral("Categorys.Updated ") + app.Categorys().Items().value(0).Name; });

    // The log must hold exactly one line, so a report reaches only the object it names and no
    // other replica emits.
    bound.fake->report(object, name, args);
    QCOMPARE(log, QStringList{heard});
    QTEST(int(app.BidManager().State()), "bidderState");
}

void tst_RemoteReplicas::programEndingLeavesTheLinkSayingSo()
{
    BoundLink bound;
    QSignalSpy lost(bound.link.get(), &Remote::cApp::Lost);
    QSignalSpy updated(&bound.app().Auctions(), &Remote::Auctions::Updated);
    // Simulates the program going away while the link is bound.
    bound.fake->endProgram();

    QCOMPARE(lost.size(), 1);
    // Lost carries the link's ended text as its reason.
    QCOMPARE(lost.at(0).at(0).toString(), Remote::cApp::endedText());
    QVERIFY(!bound.link->isBound());
    // Both replicas are emptied, and Auctions announces that clearing with a single Updated.
    QCOMPARE(bound.app().Auctions().Count(), 0);
    QCOMPARE(bound.app().Categorys().Count(), 0);
    QCOMPARE(updated.size(), 1);

    // The next command binds again; it fails itself, saying why.
    QSignalSpy rebound(bound.link.get(), &Remote::cApp::Bound);
    // A command while unbound starts a new bind but still fails itself with NotRunning; afterwards
    // the fake has seen two binds, Bound fired once, the replicas are refilled and the hold is
    // back.
    try {
        bound.app().Auctions().Remove(QStringLiteral("100"));
        QFAIL("a command went through while unbound");
    } catch (const Remote::Error& error) {
        QCOMPARE(error.number(), Remote::Error::NotRunning);
        QCOMPARE(error.description(), Remote::Error::notRunningText());
    }
    QCOMPARE(bound.fake->bindCount(), 2);
    QCOMPARE(rebound.size(), 1);
    QVERIFY(bound.link->isBound());
    QCOMPARE(items(bound.app().Auctions()), QStringList({"100/Default", "200/Books"}));
    QVERIFY(bound.fake->isHeld());
    // After the rebind, the same command goes through and updates the replica.
    bound.app().Auctions().Remove(QStringLiteral("100"));
    QCOMPARE(items(bound.app().Auctions()), QStringList({"200/Books"}));
}

void tst_RemoteReplicas::unreachableProgramLeavesTheReplicasEmpty()
{
    auto* fake = new FakeBackend;
    fake->addCategory(QStringLiteral("Default"));
    fake->setReachable(false);
    // Building the link against an unreachable fake does not throw; it just stays unbound.
    Remote::cApp link{std::unique_ptr<Backend>(fake)};

    QVERIFY(!link.isBound());
    // The fake holds Default, yet the replica is empty, because nothing was fetched.
    QCOMPARE(link.App().Categorys().Count(), 0);
    QCOMPARE(link.State(), AppCreated);
    // Commands on an unbound link throw Remote::Error.
    QVERIFY_THROWS_EXCEPTION(Remote::Error, link.App().show());
}

void tst_RemoteReplicas::commandsAreRecordedAndFailAsTold()
{
    BoundLink bound;
    Remote::App& app = bound.app();
    // Each command is logged by the fake as Object.Method(args), with texts quoted, lists
    // bracketed and the enum sent as its number.
    app.show();
    app.ShowInfo(eViewInfoAuctionAdd);
    app.Save();
    app.Auctions().ViewAdd(QString(), QString());
    app.Auctions().ViewEditBid(QStringLiteral("200"));
    app.Categorys().ViewRemove(QStringLiteral("Books"));
    app.Updaters().DownloadItems({QStringLiteral("100"), QStringLiteral("200")});
    // Parse on Updaters is logged under the object name "Updater", not "Updaters".
    app.Updaters().Parse(QStringLiteral("200"), QStringLiteral("<TITLE>x</TITLE>"));
    app.BidManager().SendBid(QStringLiteral("200"));
    app.Clock().Download();
    QCOMPARE(bound.fake->calls(),
             QStringList({R"(App.show())", R"(App.ShowInfo(1))", R"(App.Save())",
                          R"(Auctions.ViewAdd("", ""))", R"(Auctions.ViewEditBid("200"))",
                          R"(Categorys.ViewRemove("Books"))", R"(Updaters.DownloadItems(["100", "200"]))",
                          R"(Updater.Parse("200", "<TITLE>x</TITLE>"))", R"(BidManager.SendBid("200"))",
                          R"(Clock.Download())"}));

    // From here the fake answers Updater.Parse with failure 11 and this text, which the caller
    // gets back unchanged in Remote::Error.
    bound.fake->failCommand(QStringLiteral("Updater.Parse"), 11, QStringLiteral("Not an item page."));
    try {
        app.Updaters().Parse(QStringLiteral("200"), QString());
        QFAIL("the failure was not raised");
    } catch (const Remote::Error& error) {
        QCOMPARE(error.number(), 11);
        QCOMPARE(error.description(), QStringLiteral("Not an item page."));
    }
    // The last category stays.
    app.Categorys().Remove(QStringLiteral("books"));
    QCOMPARE(app.Categorys().Count(), 1);
    QVERIFY_THROWS_EXCEPTION(Remote::Error, app.Categorys().Remove(QStringLiteral("Default")));
    QCOMPARE(app.Categorys().Count(), 1);
}

// Columns: the bus method to call directly, the arguments given, and the expected refusal text.
void tst_RemoteReplicas::argumentsOfOtherTypesAreRefusedUnsent_data()
{
    QTest::addColumn<const OrvBus::Method*>("method");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("description");

    // The refusal lists one letter per argument as given: i for a number, s for text, b for a
    // flag, so Remove(100) reads "(i)" and SetFlag with two texts "(ss)".
    QTest::newRow("number for text") << &OrvBus::Auctions::Remove << QVariantList{100}
                                     << "The main program has no command Auctions.Remove(i).";
    QTest::newRow("text for a flag") << &OrvBus::Settings::SetFlag
                                     << QVariantList{QStringLiteral("ViewedAuctionAdded"),
                                                     QStringLiteral("yes")}
                                     << "The main program has no command Settings.SetFlag(ss).";
    QTest::newRow("one argument short") << &OrvBus::Auctions::Add << QVariantList{QStringLiteral("100")}
                                        << "The main program has no command Auctions.Add(s).";
    QTest::newRow("an argument too many") << &OrvBus::BidManager::Cancel << QVariantList{true}
                                          << "The main program has no command BidManager.Cancel(b).";
}

void tst_RemoteReplicas::argumentsOfOtherTypesAreRefusedUnsent()
{
    QFETCH(const OrvBus::Method*, method);
    QFETCH(QVariantList, args);
    QFETCH(QString, description);

    BoundLink bound;
    try {
        // Calls the fake's bus entry point directly, bypassing the typed wrappers, so the
        // arguments can be deliberately wrong.
        bound.fake->call(*method, args);
        QFAIL("not refused");
    } catch (const Remote::Error& error) {
        // Refusals carry number 0, and the fake's call log stays empty because nothing was sent.
        QCOMPARE(error.number(), 0);
        QCOMPARE(error.description(), description);
    }
    QCOMPARE(bound.fake->calls(), QStringList());
}

void tst_RemoteReplicas::settingsWrittenReachTheProgram()
{
    BoundLink bound;
    Remote::Settings& settings = bound.app().Settings();
    QVERIFY(!settings.ViewedAuctionAdded());
    // Each setter sends Settings.SetFlag with the name and value and updates the replica before it
    // returns.
    settings.setViewedAuctionAdded(true);
    settings.setViewedLookingAtAuction(true);
    QVERIFY(settings.ViewedAuctionAdded());
    QVERIFY(settings.ViewedLookingAtAuction());
    // The fake's own settings store holds the written value too.
    QCOMPARE(bound.fake->settings().value(QStringLiteral("ViewedAuctionAdded")).toBool(), true);
    QCOMPARE(bound.fake->calls(), QStringList({R"(Settings.SetFlag("ViewedAuctionAdded", true))",
                                               R"(Settings.SetFlag("ViewedLookingAtAuction", true))"}));

    // A change made in the program reaches the replica.
    bound.fake->setSetting(QStringLiteral("ConfirmBid"), false);
    QVERIFY(!settings.ConfirmBid());
}

void tst_RemoteReplicas::recordsTravelWhole()
{
    // A record with every field set must come back equal after a trip through its map form.
    const AuctionRecord record = auctionWithEveryField();
    QCOMPARE(AuctionRecord::fromMap(record.toMap()), record);

    // Missing or unreadable fields keep a new record's values; states outside their list too.
    const AuctionRecord fresh;
    // An empty map gives a record equal to a new one.
    QCOMPARE(AuctionRecord::fromMap({}), fresh);
    // A text for Price, 42 for SnipeState, -1 for TimeLeftLevel and "soon" for EndTime are each
    // ignored, so the result equals a new record.
    const AuctionRecord odd = AuctionRecord::fromMap({{QStringLiteral("Price"), QStringLiteral("cheap")},
                                                      {QStringLiteral("SnipeState"), 42},
                                                      {QStringLiteral("TimeLeftLevel"), -1},
                                                      {QStringLiteral("EndTime"), QStringLiteral("soon")}});
    QCOMPARE(odd, fresh);
}

void tst_RemoteReplicas::siteTimeFollowsTheReportedOffset_data()
{
    QTest::addColumn<QDateTime>("utcNow");
    QTest::addColumn<QDateTime>("siteTime");

    // Reported: site time is UTC - 7 h until 2024-11-03 09:00 UTC, UTC - 8 h from then on.
    QTest::newRow("summer") << QDateTime(QDate(2024, 11, 3), QTime(8, 59, 59), Qt::UTC)
                            << QDateTime(QDate(2024, 11, 3), QTime(1, 59, 59), Qt::UTC);
    // At 09:00 UTC the next offset already applies: 09:00 − 8 h = 01:00, earlier than the 01:59:59
    // shown one second before.
    QTest::newRow("at the change") << QDateTime(QDate(2024, 11, 3), QTime(9, 0), Qt::UTC)
                                   << QDateTime(QDate(2024, 11, 3), QTime(1, 0), Qt::UTC);
    // Weeks after the change: 20:00 − 8 h = 12:00.
    QTest::newRow("winter") << QDateTime(QDate(2024, 12, 1), QTime(20, 0), Qt::UTC)
                            << QDateTime(QDate(2024, 12, 1), QTime(12, 0), Qt::UTC);
}

void tst_RemoteReplicas::siteTimeFollowsTheReportedOffset()
{
    QFETCH(QDateTime, utcNow);
    QFETCH(QDateTime, siteTime);

    // A clock on a bare backend with no link, fed directly from the map below.
    FakeBackend backend;
    Remote::Clock clock(backend);
    // Offsets are in seconds (−7 h = −25200), the change time is ISO text in UTC, and State and
    // Status are read as given.
    clock.reset({{QStringLiteral("UtcOffset"), -7 * 3600},
                 {QStringLiteral("NextChange"), QStringLiteral("2024-11-03T09:00:00Z")},
                 {QStringLiteral("NextUtcOffset"), -8 * 3600},
                 {QStringLiteral("State"), 2},
                 {QStringLiteral("Status"), QStringLiteral("synchronized")}});
    // Replaces the clock's source of the current UTC time, so each row sets "now".
    clock.setUtcSource([utcNow] { return utcNow; });
    // Time() returns the site's wall time shifted by the offset in force, still tagged UTC, which
    // is why its spec is checked next.
    QCOMPARE(clock.Time(), siteTime);
    QCOMPARE(clock.Time().timeSpec(), Qt::UTC);
    // A reported State of 2 reads back as sfComplete.
    QCOMPARE(clock.State(), sfComplete);
    QCOMPARE(clock.Status(), QStringLiteral("synchronized"));
}

// The test needs no GUI, so a guiless application runs the slots.
QTEST_GUILESS_MAIN(tst_RemoteReplicas)
#include "tst_RemoteReplicas.moc"
