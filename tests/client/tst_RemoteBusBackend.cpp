// The client's link on a private session bus, against a stand-in that holds the program's name and answers
// what the test tells it: an answer that does not read is refused, and the client goes on.
#include "BusAuctionRecord.h"
#include "CapturedLog.h"
#include "OrvBus.h"
#include "RemoteApp.h"
#include "RemoteAuctions.h"
#include "RemoteBusBackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDataStream>
#include <QIODevice>
#include <QSignalSpy>
#include <QTest>

using namespace Remote;

namespace {

// Owns the program's name on a connection of its own and answers each method by its name alone.
class StandIn : public QDBusVirtualObject
{
public:
    // A second session-bus connection under its own name, apart from QDBusConnection::sessionBus()
    // that the client uses, so the client's calls reach this object through the bus.
    StandIn() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in")))
    {
        m_bus.registerService(OrvBus::serviceName);
        // With SubPath, messages for "/" and every path below it reach handleMessage, whatever
        // object path the client calls.
        m_bus.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
    }
    // Drops the object, the name and the named connection, so the next row's StandIn can take the
    // service name again.
    ~StandIn() override
    {
        m_bus.unregisterObject(QStringLiteral("/"));
        m_bus.unregisterService(OrvBus::serviceName);
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
    }

    // Keyed by method name alone. The map becomes the reply's single argument.
    QHash<QString, QVariantMap> answers;

    void signal(const QString& path, const QString& object, const QString& name)
    {
        // Sends the signal as if from the program's object, on the interface OrvBus gives for that
        // object name.
        m_bus.send(QDBusMessage::createSignal(path, OrvBus::interfaceOf(object), name));
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Path and interface are ignored. A method with no entry gets an UnknownMethod error, any
        // other gets its map, and returning true marks the message handled either way.
        const auto answer = answers.constFind(message.member());
        connection.send(answer == answers.cend()
                            ? message.createErrorReply(QDBusError::UnknownMethod, message.member())
                            : message.createReply(QVariant(*answer)));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

private:
    QDBusConnection m_bus;
};

AuctionRecord auction(const QString& item)
{
    AuctionRecord record;
    record.Item = item;
    record.Category = QStringLiteral("Default");
    return record;
}

QByteArray listOf(const QList<AuctionRecord>& auctions)
{
    QList<QByteArray> parts;
    for (const AuctionRecord& each : auctions)
        parts << each.packed();
    return AuctionRecord::packList(parts);
}

// Writes the values one after another at QDataStream::Qt_6_0, to build a packed list by hand.
QByteArray written(const auto&... values)
{
    QByteArray list;
    QDataStream stream(&list, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    (stream << ... << values);
    return list;
}

QVariantMap snapshotWith(const QByteArray& auctions)
{
    return {{QStringLiteral("Auctions"), auctions}, {QStringLiteral("Serial"), qulonglong(1)}};
}

QVariantMap itemsWith(const QByteArray& auctions)
{
    return {{Bus::AuctionsKey::Items, auctions}, {Bus::AuctionsKey::Serial, qulonglong(2)}};
}

// The items of the auctions the client holds, in the order it keeps them.
QStringList items(const Remote::Auctions& auctions)
{
    QStringList list;
    for (const AuctionRecord& record : auctions.Items())
        list << record.Item;
    return list;
}

} // namespace

class tst_RemoteBusBackend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unreadableListsAreRefused_data();
    void unreadableListsAreRefused();
};

void tst_RemoteBusBackend::unreadableListsAreRefused_data()
{
    // Each row gives the list the snapshot answers with, whether Updated is sent, the list Items
    // answers with, whether the fetch must fail, and the items held afterwards.
    QTest::addColumn<QByteArray>("snapshotList");
    // Whether the program then says its list changed, so that the client reads it again.
    QTest::addColumn<bool>("updated");
    QTest::addColumn<QByteArray>("itemsList");
    QTest::addColumn<bool>("itemsRefused");
    QTest::addColumn<QStringList>("held");

    // No fields and 2^32-1 records: 16 bytes that once grew the client until it aborted.
    const QByteArray endless = written(QStringList(), QByteArray(""), quint32(0xFFFFFFFF), quint32(0));
    const QByteArray one = listOf({auction(QStringLiteral("100"))});
    const QByteArray two = listOf({auction(QStringLiteral("100")), auction(QStringLiteral("200"))});
    const QStringList both{QStringLiteral("100"), QStringLiteral("200")};
    // With no Updated sent, the client still calls Items once the snapshot's list is refused. A
    // second unreadable list fails the fetch and leaves nothing held.
    QTest::newRow("both lists endless") << endless << false << endless << true << QStringList();
    QTest::newRow("snapshot's list endless, asked for again") << endless << false << two << false << both;
    // Here the snapshot reads, so only Updated makes the client call Items. The refused answer
    // leaves the one record read from the snapshot.
    QTest::newRow("list read again with a byte left over keeps the replica")
        << one << true << two + '\0' << true << QStringList{QStringLiteral("100")};
    QTest::newRow("list read again cut short keeps the replica")
        << one << true << two.left(two.size() - 1) << true << QStringList{QStringLiteral("100")};
}

void tst_RemoteBusBackend::unreadableListsAreRefused()
{
    QFETCH(QByteArray, snapshotList);
    QFETCH(bool, updated);
    QFETCH(QByteArray, itemsList);
    QFETCH(bool, itemsRefused);
    QFETCH(QStringList, held);

    StandIn program;
    program.answers.insert(QStringLiteral("Snapshot"), snapshotWith(snapshotList));
    program.answers.insert(QStringLiteral("Items"), itemsWith(itemsList));
    CapturedLog log;
    BusBackend backend(QDBusConnection::sessionBus(), OrvBus::serviceName);
    Remote::App app(backend);
    QSignalSpy fetched(&backend, &Backend::auctionsFetched);
    QSignalSpy failed(&backend, &Backend::auctionsFetchFailed);

    backend.bind();
    QTRY_COMPARE(backend.bindState(), Remote::Bound);
    if (updated)
        program.signal(OrvBus::auctionsPath, QStringLiteral("Auctions"), QStringLiteral("Updated"));
    // QTRY_COMPARE runs the event loop until exactly one of auctionsFetched or auctionsFetchFailed
    // has arrived.
    QTRY_COMPARE(fetched.size() + failed.size(), 1);

    QCOMPARE(failed.size(), itemsRefused ? 1 : 0);
    QCOMPARE(items(app.Auctions()), held);
    // A refused list must leave the link bound, and every row must leave some message in the
    // orv.client log.
    QCOMPARE(backend.bindState(), Remote::Bound);
    QVERIFY(!log.of("orv.client").isEmpty());
}

QTEST_GUILESS_MAIN(tst_RemoteBusBackend)
#include "tst_RemoteBusBackend.moc"
