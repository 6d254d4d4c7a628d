/*
 * Gives an auction record its two travelling forms, a map keyed by field name and a packed list,
 * both driven by the one field table below. Every method hands the record and that table to
 * FieldTable, so the table's order fixes both the names and type letters of a list's head and the
 * order of each record's bytes. unpackList reads a list straight when its head matches this table,
 * and otherwise reads each record by name through a map.
 */
#include "BusAuctionRecord.h"

#include "BusFieldTable.h"
#include "RecordPack.h"

#include <QIODevice>
#include <tuple>

namespace Bus {

using namespace OrvEnums;

namespace {

// Every field, in the order of the packed list.
constexpr std::tuple fieldTable{
    field(AuctionKey::Item, &AuctionRecord::Item),
    field(AuctionKey::Description, &AuctionRecord::Description),
    field(AuctionKey::EndTime, &AuctionRecord::EndTime),
    field(AuctionKey::StartTime, &AuctionRecord::StartTime),
    field(AuctionKey::Price, &AuctionRecord::Price),
    field(AuctionKey::Shipping, &AuctionRecord::Shipping),
    field(AuctionKey::Quantity, &AuctionRecord::Quantity),
    field(AuctionKey::Bids, &AuctionRecord::Bids),
    field(AuctionKey::HighBidder, &AuctionRecord::HighBidder),
    field(AuctionKey::Seller, &AuctionRecord::Seller),
    field(AuctionKey::LastUpdated, &AuctionRecord::LastUpdated),
    field(AuctionKey::Comments, &AuctionRecord::Comments),
    field(AuctionKey::Category, &AuctionRecord::Category),
    field(AuctionKey::CurrencyTxt, &AuctionRecord::CurrencyTxt),
    field(AuctionKey::SysComments, &AuctionRecord::SysComments),
    field(AuctionKey::Deleted, &AuctionRecord::Deleted),
    field(AuctionKey::SnipeBid, &AuctionRecord::SnipeBid),
    field(AuctionKey::SnipeSeconds, &AuctionRecord::SnipeSeconds),
    field(AuctionKey::SnipeQuantity, &AuctionRecord::SnipeQuantity),
    choice<OR2Watching, OR2BidCancelled>(AuctionKey::SnipeState, &AuctionRecord::SnipeState),
    choice<OR2Complete, OR2Active>(AuctionKey::LastTimeLeftLevel, &AuctionRecord::LastTimeLeftLevel),
    choice<OR2Complete, OR2Active>(AuctionKey::TimeLeftLevel, &AuctionRecord::TimeLeftLevel),
};

} // namespace

QVariantMap AuctionRecord::toMap() const
{
    return FieldTable::toMap(*this, fieldTable);
}

AuctionRecord AuctionRecord::fromMap(const QVariantMap& map)
{
    return FieldTable::fromMap<AuctionRecord>(map, fieldTable);
}

const QStringList& AuctionRecord::packedNames()
{
    // Built once on first use and then kept, because unpackList compares every incoming head
    // against it.
    static const QStringList names = FieldTable::packedNames(fieldTable);
    return names;
}

const QByteArray& AuctionRecord::packedTypes()
{
    static const QByteArray types = FieldTable::packedTypes(fieldTable);
    return types;
}

void AuctionRecord::writePacked(QDataStream& stream) const
{
    FieldTable::writePacked(stream, *this, fieldTable);
}

QByteArray AuctionRecord::packed() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // This is the same stream version that unpackList sets, so a part reads back exactly as it was
    // written.
    stream.setVersion(RecordPack::streamVersion);
    writePacked(stream);
    return bytes;
}

QByteArray AuctionRecord::packList(const QList<QByteArray>& parts)
{
    return RecordPack::packList(packedNames(), packedTypes(), parts);
}

AuctionRecord AuctionRecord::readPacked(QDataStream& stream)
{
    return FieldTable::readPacked<AuctionRecord>(stream, fieldTable);
}

QList<AuctionRecord> AuctionRecord::unpackList(const QByteArray& list, bool* ok)
{
    // Set to false first, so that every early return below reports failure.
    if (ok)
        *ok = false;
    QDataStream stream(list);
    stream.setVersion(RecordPack::streamVersion);
    QStringList names;
    QByteArray types;
    quint32 count = 0;
    if (!RecordPack::readHead(stream, names, types, count))
        return {};
    QList<AuctionRecord> records;
    // Both must match. A list with this table's 22 names but one different type letter is still
    // read by name, and any field that does not read keeps a new record's value.
    if (names != packedNames() || types != packedTypes()) {
        // Laid out by another version of the program.
        const QVariantList maps = RecordPack::unpackList(list, ok);
        records.reserve(maps.size());
        for (const QVariant& map : maps)
            records << fromMap(map.toMap());
        return records;
    }
    records.reserve(count);
    // A failed read stops the loop instead of going on to the count given in the head.
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i)
        records << readPacked(stream);
    // When this check fails, the records already read are dropped and the list comes back empty.
    if (!RecordPack::readWhole(stream))
        return {};
    if (ok)
        *ok = true;
    return records;
}

} // namespace Bus
