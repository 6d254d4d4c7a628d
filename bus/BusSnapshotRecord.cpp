/*
 * Converts the snapshot record to and from its bus map, with one table shared by both directions.
 */
#include "BusSnapshotRecord.h"

#include "BusFieldTable.h"

#include <tuple>

namespace Bus {

namespace {

// The state and status of App, and the states of BidManager and Updaters, are placed inside their
// object's key under the shared inner key State or Status. The other members sit at the top level.
constexpr std::tuple fieldTable{
    inside(SnapshotKey::App, field(SnapshotKey::State, &SnapshotRecord::AppState)),
    inside(SnapshotKey::App, field(SnapshotKey::Status, &SnapshotRecord::AppStatus)),
    field(SnapshotKey::Auctions, &SnapshotRecord::Auctions),
    field(SnapshotKey::Serial, &SnapshotRecord::Serial),
    field(SnapshotKey::Categorys, &SnapshotRecord::Categorys),
    field(SnapshotKey::Settings, &SnapshotRecord::Settings),
    field(SnapshotKey::Clock, &SnapshotRecord::Clock),
    inside(SnapshotKey::BidManager, field(SnapshotKey::State, &SnapshotRecord::BidManagerState)),
    inside(SnapshotKey::Updaters, field(SnapshotKey::State, &SnapshotRecord::UpdatersState)),
};

} // namespace

QVariantMap SnapshotRecord::toMap() const
{
    return FieldTable::toMap(*this, fieldTable);
}

SnapshotRecord SnapshotRecord::fromMap(const QVariantMap& map)
{
    return FieldTable::fromMap<SnapshotRecord>(map, fieldTable);
}

} // namespace Bus
