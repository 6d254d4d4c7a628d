/*
 * Gives a category record its map form and reads it back from a three-row field table, handing the
 * record and the table to FieldTable for each direction.
 */
#include "BusCategoryRecord.h"

#include "BusFieldTable.h"

#include <tuple>

namespace Bus {

namespace {

constexpr std::tuple fieldTable{
    field(CategoryKey::Name, &CategoryRecord::Name),
    field(CategoryKey::MaxWins, &CategoryRecord::MaxWins),
    field(CategoryKey::Limited, &CategoryRecord::Limited),
};

} // namespace

QVariantMap CategoryRecord::toMap() const
{
    return FieldTable::toMap(*this, fieldTable);
}

CategoryRecord CategoryRecord::fromMap(const QVariantMap& map)
{
    return FieldTable::fromMap<CategoryRecord>(map, fieldTable);
}

} // namespace Bus
