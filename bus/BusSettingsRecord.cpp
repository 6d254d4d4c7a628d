/*
 * Converts a settings record to and from the map that travels on the bus. Both directions are
 * driven by one table of key and member pairs, so they cannot disagree on which members travel.
 */
#include "BusSettingsRecord.h"

#include "BusFieldTable.h"

#include <tuple>

namespace Bus {

namespace {

// A member left out of this table is neither written to the map nor read back from it.
constexpr std::tuple fieldTable{
    field(SettingsKey::ConfirmBid, &SettingsRecord::ConfirmBid),
    field(SettingsKey::ConfirmDel, &SettingsRecord::ConfirmDel),
    field(SettingsKey::ViewedAuctionAdded, &SettingsRecord::ViewedAuctionAdded),
    field(SettingsKey::ViewedLookingAtAuction, &SettingsRecord::ViewedLookingAtAuction),
    field(SettingsKey::ColorActive, &SettingsRecord::ColorActive),
    field(SettingsKey::ColorCaution, &SettingsRecord::ColorCaution),
    field(SettingsKey::ColorComplete, &SettingsRecord::ColorComplete),
    field(SettingsKey::ColorWarning, &SettingsRecord::ColorWarning),
};

} // namespace

QVariantMap SettingsRecord::toMap() const
{
    return FieldTable::toMap(*this, fieldTable);
}

SettingsRecord SettingsRecord::fromMap(const QVariantMap& map)
{
    return FieldTable::fromMap<SettingsRecord>(map, fieldTable);
}

} // namespace Bus
