#include "BusClockRecord.h"

#include "BusFieldTable.h"

#include <tuple>

namespace Bus {

namespace {

// Every field but the next change and its offset, which travel together and only when a change is known.
constexpr std::tuple fieldTable{
    field(ClockKey::Variance, &ClockRecord::Variance),
    field(ClockKey::LastUpdated, &ClockRecord::LastUpdated),
    field(ClockKey::State, &ClockRecord::State),
    field(ClockKey::Status, &ClockRecord::Status),
    field(ClockKey::UtcOffset, &ClockRecord::UtcOffset),
};

} // namespace

QVariantMap ClockRecord::toMap() const
{
    QVariantMap map = FieldTable::toMap(*this, fieldTable);
    if (NextChange.isValid()) {
        map.insert(ClockKey::NextChange, NextChange.toString(Qt::ISODate));
        map.insert(ClockKey::NextUtcOffset, NextUtcOffset);
    }
    return map;
}

ClockRecord ClockRecord::fromMap(const QVariantMap& map)
{
    ClockRecord record = FieldTable::fromMap<ClockRecord>(map, fieldTable);
    record.NextChange = QDateTime::fromString(map.value(ClockKey::NextChange).toString(), Qt::ISODate);
    if (record.NextChange.isValid())
        Fields(map).number(ClockKey::NextUtcOffset, record.NextUtcOffset);
    return record;
}

} // namespace Bus
