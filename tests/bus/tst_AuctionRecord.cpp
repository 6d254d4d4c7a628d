/*
 * Checks that an AuctionRecord comes back equal from both of its outward forms: the QVariantMap of
 * toMap and fromMap, and the packed bytes of packed, packList and unpackList. It also checks that
 * RecordPack::unpackList reads the same bytes into the same maps. QTest runs each slot once per
 * row of its _data slot and hands the row over through QFETCH. Rows cover round trips, maps with
 * fields fromMap cannot read, packed lists in a layout other than the one written now, and byte
 * arrays that must give no records with ok set false. A default-constructed AuctionRecord stands
 * for the values a new record holds.
 */
#include "AuctionSample.h"
#include "BusAuctionRecord.h"
#include "RecordPack.h"

#include <QIODevice>
#include <QTest>

using Bus::AuctionRecord;
using namespace OrvEnums;

class tst_AuctionRecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void travelsWhole_data();
    void travelsWhole();
    void unreadableFieldsKeepANewRecordsValues_data();
    void unreadableFieldsKeepANewRecordsValues();
    void packedListReadsAsTheMapDoes_data();
    void packedListReadsAsTheMapDoes();
    void unreadablePackedListGivesNoRecords_data();
    void unreadablePackedListGivesNoRecords();
};

namespace {

// The value's type as the packed form names it.
char packedTypeOf(const QVariant& value)
{
    // travelsWhole uses this to compare each map value's type with the letter packedTypes gives at
    // the same name's position. A type without a case here yields '?'.
    switch (value.typeId()) {
    case QMetaType::QString:
        return 's';
    case QMetaType::LongLong:
        return 'x';
    case QMetaType::Int:
        return 'i';
    case QMetaType::Double:
        return 'd';
    case QMetaType::Bool:
        return 'b';
    default:
        return '?';
    }
}

} // namespace

void tst_AuctionRecord::travelsWhole_data()
{
    // Each row is one record that must come back equal from the map, from a packed list of its
    // own, and from a list between other records.
    QTest::addColumn<AuctionRecord>("record");

    QTest::newRow("new record") << AuctionRecord();
    QTest::newRow("every field") << auctionWithEveryField();
    // Every date is set to DateTimes::zero() and Deleted to false, so values at or next to a
    // default must also come back equal.
    AuctionRecord zero = auctionWithEveryField();
    zero.EndTime = DateTimes::zero();
    zero.StartTime = DateTimes::zero();
    zero.LastUpdated = DateTimes::zero();
    zero.Deleted = false;
    QTest::newRow("zero dates, not deleted") << zero;
    AuctionRecord text = auctionWithEveryField();
    // Letters outside Latin-1, a character beyond 16 bits, quotes and a line break. Comments is a
    // null QString, which must still compare equal after the trip.
    text.Description = QStringLiteral("Vase – 日本 \U0001F3FA, \"blue\"\nsecond line");
    text.Seller = QStringLiteral("Müßig");
    text.CurrencyTxt = QStringLiteral("€");
    text.Comments = QString();
    QTest::newRow("unicode and empty text") << text;
    AuctionRecord extremes = auctionWithEveryField();
    extremes.Price = 0.01;
    extremes.SnipeBid = 1e9;
    // Quantity sits at the top of qint32, Bids and SnipeQuantity sit at zero, and the three state
    // fields each take a different value.
    extremes.Quantity = std::numeric_limits<qint32>::max();
    extremes.Bids = 0;
    extremes.SnipeQuantity = 0;
    extremes.SnipeSeconds = 3600;
    extremes.SnipeState = OR2Watching;
    extremes.LastTimeLeftLevel = OR2Active;
    extremes.TimeLeftLevel = OR2Complete;
    extremes.EndTime = QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::UTC);
    QTest::newRow("edges of the ranges") << extremes;
}

void tst_AuctionRecord::travelsWhole()
{
    QFETCH(AuctionRecord, record);

    // The map must give back an equal record. It is kept below to check the names and what
    // RecordPack reads.
    const QVariantMap map = record.toMap();
    QCOMPARE(AuctionRecord::fromMap(map), record);

    // One record packed alone, and between others in a list.
    QCOMPARE(AuctionRecord::unpackList(AuctionRecord::packList({record.packed()})),
             QList<AuctionRecord>{record});
    // The record sits between a full record and a new one, so the comparison fails if its bytes
    // run into the next record's or fall short of them.
    const QList<AuctionRecord> list{auctionWithEveryField(), record, AuctionRecord()};
    QList<QByteArray> parts;
    for (const AuctionRecord& each : list)
        parts << each.packed();
    QCOMPARE(AuctionRecord::unpackList(AuctionRecord::packList(parts)), list);

    // The two forms carry the same fields with the same types.
    const QStringList names = AuctionRecord::packedNames();
    // packedNames and packedTypes run in parallel, entry i of one belonging to entry i of the
    // other, so their sizes must match before the loop indexes both.
    QCOMPARE(names.size(), AuctionRecord::packedTypes().size());
    // Sorting both sides compares the sets of names whatever order the packed form keeps them in.
    QStringList keys = map.keys();
    QStringList sortedNames = names;
    keys.sort();
    sortedNames.sort();
    QCOMPARE(keys, sortedNames);
    // For example, a Price held as a double in the map must have 'd' at Price's position in
    // packedTypes.
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(packedTypeOf(map.value(names.at(i))), AuctionRecord::packedTypes().at(i));
    // RecordPack reads the list generically, by the names the list carries, and must give exactly
    // the map toMap gives.
    QCOMPARE(RecordPack::unpackList(AuctionRecord::packList({record.packed()})), QVariantList{map});
}

void tst_AuctionRecord::unreadableFieldsKeepANewRecordsValues_data()
{
    // fromMap leaves any field it cannot read at the value a new record holds, so several rows
    // expect a plain AuctionRecord().
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<AuctionRecord>("expected");

    QTest::newRow("empty") << QVariantMap() << AuctionRecord();
    // A string where a number or date belongs, a list, and an invalid QVariant all count as
    // unreadable.
    QTest::newRow("wrong types") << QVariantMap{{QStringLiteral("Price"), QStringLiteral("cheap")},
                                                {QStringLiteral("Quantity"), QVariantList{1}},
                                                {QStringLiteral("EndTime"), QStringLiteral("soon")},
                                                {QStringLiteral("LastUpdated"), QVariant()}}
                                 << AuctionRecord();
    QTest::newRow("states outside their lists") << QVariantMap{{QStringLiteral("SnipeState"), 42},
                                                               {QStringLiteral("LastTimeLeftLevel"), 4},
                                                               {QStringLiteral("TimeLeftLevel"), -1}}
                                                << AuctionRecord();
    // Doubles too large for their fields are refused rather than squeezed in.
    QTest::newRow("numbers beyond the field")
        << QVariantMap{{QStringLiteral("Bids"), 1e12}, {QStringLiteral("SnipeQuantity"), -3e10}}
        << AuctionRecord();
    AuctionRecord some;
    some.Item = QStringLiteral("77");
    some.Quantity = 4;
    some.SnipeState = OR2BidSet;
    // Fields are read one at a time. The string "4" becomes Quantity 4, and qint64 1 becomes
    // OR2BidSet. The unreadable Bids and the unknown key are skipped without spoiling the rest.
    QTest::newRow("readable beside unreadable")
        << QVariantMap{{QStringLiteral("Item"), QStringLiteral("77")},
                       {QStringLiteral("Quantity"), QStringLiteral("4")},
                       {QStringLiteral("SnipeState"), qint64(1)},
                       {QStringLiteral("Bids"), QStringLiteral("many")},
                       {QStringLiteral("Unknown"), 5}}
        << some;
}

void tst_AuctionRecord::unreadableFieldsKeepANewRecordsValues()
{
    QFETCH(QVariantMap, map);
    QFETCH(AuctionRecord, expected);

    QCOMPARE(AuctionRecord::fromMap(map), expected);
}

void tst_AuctionRecord::packedListReadsAsTheMapDoes_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QList<AuctionRecord>>("expected");

    // Out-of-range states packed into the bytes read back as fixed values: 42 as OR2Watching, and
    // 9 and -1 as OR2Complete. The second record shows that the first one does not shift what
    // follows it.
    AuctionRecord outside = auctionWithEveryField();
    outside.SnipeState = AucSnipeStates(42);
    outside.LastTimeLeftLevel = AucTimeLeftLevel(9);
    outside.TimeLeftLevel = AucTimeLeftLevel(-1);
    AuctionRecord outsideRead = auctionWithEveryField();
    outsideRead.SnipeState = OR2Watching;
    outsideRead.LastTimeLeftLevel = OR2Complete;
    outsideRead.TimeLeftLevel = OR2Complete;
    QTest::newRow("states outside their lists")
        << AuctionRecord::packList({outside.packed(), auctionWithEveryField().packed()})
        << QList<AuctionRecord>{outsideRead, auctionWithEveryField()};

    // Another version's layout: fields in another order, one unknown here, the rest missing.
    QByteArray other;
    // Written by hand in the packed layout: a name list, one type letter per name ("dsxi"), a
    // quint32 record count of 1, then the values in the names' order. The text field travels as a
    // QByteArray.
    QDataStream stream(&other, QIODevice::WriteOnly);
    // Must match RecordPack's version, since QDataStream encodings differ between versions.
    stream.setVersion(RecordPack::streamVersion);
    stream << QStringList{QStringLiteral("Price"), QStringLiteral("Item"), QStringLiteral("Watchers"),
                          QStringLiteral("SnipeState")}
           << QByteArray("dsxi") << quint32(1) << 41.5 << QByteArray("123") << qint64(7)
           << qint32(OR2BidPrepared);
    // Only the three known fields are set. The 7 under Watchers is dropped, and every field left
    // unnamed keeps its new-record value.
    AuctionRecord otherRead;
    otherRead.Price = 41.5;
    otherRead.Item = QStringLiteral("123");
    otherRead.SnipeState = OR2BidPrepared;
    QTest::newRow("another layout, read by name") << other << QList<AuctionRecord>{otherRead};
    // An empty list still carries its head, which must read back as no records with ok true.
    QTest::newRow("no records") << AuctionRecord::packList({}) << QList<AuctionRecord>();
}

void tst_AuctionRecord::packedListReadsAsTheMapDoes()
{
    QFETCH(QByteArray, list);
    QFETCH(QList<AuctionRecord>, expected);

    // ok starts false, so the check passes only if unpackList sets it true.
    bool ok = false;
    QCOMPARE(AuctionRecord::unpackList(list, &ok), expected);
    QVERIFY(ok);
    ok = false;
    QList<AuctionRecord> byName;
    // Reading through RecordPack and then fromMap must give the same records as unpackList.
    for (const QVariant& map : RecordPack::unpackList(list, &ok))
        byName << AuctionRecord::fromMap(map.toMap());
    QVERIFY(ok);
    QCOMPARE(byName, expected);
}

void tst_AuctionRecord::unreadablePackedListGivesNoRecords_data()
{
    QTest::addColumn<QByteArray>("list");

    // whole holds two records. Each row below damages it, or builds a list by hand, that must not
    // be read.
    const QByteArray whole =
        AuctionRecord::packList({auctionWithEveryField().packed(), AuctionRecord().packed()});
    QTest::newRow("cut short") << whole.left(whole.size() - 3);
    // Taking away both records' packed sizes leaves only the head, whose count still says two.
    QTest::newRow("head only, two records counted") << whole.left(
        whole.size() - auctionWithEveryField().packed().size() - AuctionRecord().packed().size());
    // One extra byte: the reader must use up the input exactly, not stop after the counted
    // records.
    QTest::newRow("a byte after the last record") << whole + '\0';
    // Writes the values in sequence at the packed form's stream version, to build lists packList
    // never makes.
    const auto written = [](const auto&... values) {
        QByteArray list;
        QDataStream stream(&list, QIODevice::WriteOnly);
        stream.setVersion(RecordPack::streamVersion);
        (stream << ... << values);
        return list;
    };
    const QStringList bids{QStringLiteral("Bids")};
    QTest::newRow("unknown type letter") << written(bids, QByteArray("q"), quint32(1), qint32(5));
    // Two names but one type letter.
    QTest::newRow("names and types differ") << written(
        QStringList{QStringLiteral("Bids"), QStringLiteral("Item")}, QByteArray("i"), quint32(1), qint32(5));
    // Nothing to read per record: without a bound the count alone would be allocated.
    QTest::newRow("no fields, 2^32-1 records")
        << written(QStringList(), QByteArray(""), quint32(0xFFFFFFFF), quint32(0));
    QTest::newRow("no fields, no records") << written(QStringList(), QByteArray(""), quint32(0));
    // The name list's own count claims 2^32-1 strings, and only eight bytes follow.
    QTest::newRow("2^32-1 names") << written(quint32(0xFFFFFFFF), quint32(0), quint32(0));
    // The count claims 2^32-1 records, but only two qint32 values follow.
    QTest::newRow("more records than the bytes hold, another layout")
        << written(bids, QByteArray("i"), quint32(0xFFFFFFFF), qint32(5), qint32(6));
    QTest::newRow("a byte after the last record, another layout")
        << written(bids, QByteArray("i"), quint32(1), qint32(5), '\0');
    const QByteArray head = AuctionRecord::packList({});
    // head without its last 4 bytes is the head without its record count. A count of 2^32-1 goes
    // in its place, followed by one new record.
    QTest::newRow("more records than the bytes hold")
        << head.left(head.size() - 4) + written(quint32(0xFFFFFFFF)) + AuctionRecord().packed();
    QTest::newRow("not a list") << QByteArray("auctions");
    QTest::newRow("empty") << QByteArray();
}

void tst_AuctionRecord::unreadablePackedListGivesNoRecords()
{
    QFETCH(QByteArray, list);

    // ok starts true, so each reader must itself set it false when it refuses the bytes.
    bool ok = true;
    QVERIFY(AuctionRecord::unpackList(list, &ok).isEmpty());
    QVERIFY(!ok);
    ok = true;
    QVERIFY(RecordPack::unpackList(list, &ok).isEmpty());
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(tst_AuctionRecord)
#include "tst_AuctionRecord.moc"
