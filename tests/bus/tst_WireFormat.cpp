#include "AuctionSample.h"
#include "BusSnapshotRecord.h"
#include "RecordPack.h"

#include <QFile>
#include <QIODevice>
#include <QTest>
#include <functional>

using namespace Bus;
using namespace OrvEnums;

// What travels between the program and its clients, held byte for byte in files written by an earlier
// version (tests/fixtures/bus/): a packed auction list and each record's map (a{sv}, kept as a Qt data
// stream of the QVariantMap, so that every key, value and value type counts). Both ends must go on
// writing these bytes and reading them as the same records, whatever the records' code becomes.
class tst_WireFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordsKeepTheirBytes_data();
    void recordsKeepTheirBytes();
};

namespace {

// Checks a fixture's bytes against what the code writes and reads now.
using Check = std::function<void(const QByteArray& fixture)>;

QByteArray streamed(const QVariantMap& map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(RecordPack::streamVersion);
    stream << map;
    return bytes;
}

QVariantMap unstreamed(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(RecordPack::streamVersion);
    QVariantMap map;
    stream >> map;
    return map;
}

AuctionRecord everyField()
{
    AuctionRecord record = auctionWithEveryField();
    // Texts whose encoding counts: letters outside Latin-1, a character beyond 16 bits, quotes, a line break.
    record.Item = QStringLiteral("110012345678");
    record.Description = QStringLiteral("Lamp & shade – 日本 \U0001F3FA, \"blue\"\nsecond line");
    record.Seller = QStringLiteral("Müßig");
    record.CurrencyTxt = QStringLiteral("€");
    return record;
}

QList<AuctionRecord> auctions()
{
    AuctionRecord extremes = everyField();
    extremes.Item = QStringLiteral("7");
    extremes.Description.clear();
    extremes.Price = 0.01;
    extremes.SnipeBid = 1e9;
    extremes.Quantity = std::numeric_limits<qint32>::max();
    extremes.Bids = std::numeric_limits<qint32>::min();
    extremes.EndTime = DateTimes::zero();
    extremes.Deleted = false;
    extremes.SnipeState = OR2Watching;
    extremes.LastTimeLeftLevel = OR2Active;
    extremes.TimeLeftLevel = OR2Complete;
    return {everyField(), AuctionRecord(), extremes};
}

QByteArray packedAuctions()
{
    QList<QByteArray> parts;
    for (const AuctionRecord& auction : auctions())
        parts << auction.packed();
    return AuctionRecord::packList(parts);
}

ClockRecord siteClock()
{
    return {.Variance = -3,
            .LastUpdated = QDateTime(QDate(2024, 10, 30), QTime(8, 15, 2), Qt::UTC),
            .State = 2,
            .Status = QStringLiteral("Synchronisiert – ±0 s"),
            .UtcOffset = -3'000'000'000LL,
            .NextChange = QDateTime(QDate(2024, 11, 3), QTime(9, 0), Qt::UTC),
            .NextUtcOffset = -8 * 3600};
}

SnapshotRecord snapshot()
{
    SnapshotRecord record;
    record.AppState = 4;
    record.AppStatus = QStringLiteral("Application Started.");
    record.Auctions = packedAuctions();
    record.Serial = (1ULL << 63) + 5;
    record.Categorys = {{QStringLiteral("Default"), 0, false}, {QStringLiteral("Bücher"), 2, true}};
    record.Settings = {true, false, true, false, 1, 128, 8421504, 255};
    record.Clock = siteClock();
    record.BidManagerState = 3;
    record.UpdatersState = 1;
    return record;
}

// The fixture reads as the record.
template <typename Record> Check readsAs(const Record& record)
{
    return [record](const QByteArray& fixture) { QCOMPARE(Record::fromMap(unstreamed(fixture)), record); };
}

} // namespace

Q_DECLARE_METATYPE(Check)

void tst_WireFormat::recordsKeepTheirBytes_data()
{
    QTest::addColumn<QString>("fixture");
    // What the code writes now.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<Check>("reads");

    QTest::newRow("packed auction list")
        << QStringLiteral("auctions.packed") << packedAuctions() << Check([](const QByteArray& fixture) {
               QCOMPARE(AuctionRecord::unpackList(fixture), auctions());
               QVariantList maps;
               for (const AuctionRecord& auction : auctions())
                   maps << auction.toMap();
               QCOMPARE(RecordPack::unpackList(fixture), maps);
           });
    const auto row = [](const char* name, const QString& fixture, const auto& record) {
        QTest::newRow(name) << fixture << streamed(record.toMap()) << readsAs(record);
    };
    row("auction", QStringLiteral("auction.map"), everyField());
    row("new auction", QStringLiteral("new-auction.map"), AuctionRecord());
    row("category", QStringLiteral("category.map"), CategoryRecord{QStringLiteral("Bücher"), 2, true});
    row("settings", QStringLiteral("settings.map"),
        SettingsRecord{true, false, true, false, 1, 128, 8421504, 255});
    row("clock", QStringLiteral("clock.map"), siteClock());
    ClockRecord noChange = siteClock();
    noChange.NextChange = QDateTime();
    noChange.NextUtcOffset = 0;
    row("clock without a next change", QStringLiteral("clock-no-change.map"), noChange);
    row("snapshot", QStringLiteral("snapshot.map"), snapshot());
}

void tst_WireFormat::recordsKeepTheirBytes()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, written);
    QFETCH(Check, reads);

    QFile file(QStringLiteral(ORV_BUS_FIXTURES "/") + fixture);
    // A change of what travels is made on purpose: ORV_WRITE_BUS_FIXTURES=1 writes the files anew.
    if (qEnvironmentVariableIsSet("ORV_WRITE_BUS_FIXTURES")) {
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.fileName()));
        file.write(written);
        QSKIP("written anew");
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();
    QCOMPARE(written, bytes);
    reads(bytes);
}

QTEST_GUILESS_MAIN(tst_WireFormat)
#include "tst_WireFormat.moc"
