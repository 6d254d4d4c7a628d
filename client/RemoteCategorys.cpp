/*
 * Mirrors the main program's category list. Commands go out as backend calls, and reset() replaces
 * the whole local list from bus maps or records and emits Updated().
 */
#include "RemoteCategorys.h"

#include "RemoteBackend.h"

namespace Remote {

Categorys::Categorys(Backend& backend, QObject* parent) : QObject(parent), m_backend(backend) {}

std::optional<CategoryRecord> Categorys::Item(const QString& sName) const
{
    // Names match regardless of case, and the first match in list order wins.
    for (const CategoryRecord& category : m_items) {
        if (category.Name.compare(sName, Qt::CaseInsensitive) == 0)
            return category;
    }
    return std::nullopt;
}

void Categorys::Remove(const QString& sName)
{
    m_backend.call(OrvBus::Categorys::Remove, {sName});
}

void Categorys::ViewAdd()
{
    m_backend.call(OrvBus::Categorys::ViewAdd);
}

void Categorys::ViewEdit(const QString& sName)
{
    m_backend.call(OrvBus::Categorys::ViewEdit, {sName});
}

void Categorys::ViewRemove(const QString& sName)
{
    m_backend.call(OrvBus::Categorys::ViewRemove, {sName});
}

// Each bus map becomes a record through CategoryRecord::fromMap, keeping the list order.
void Categorys::reset(const QVariantList& records)
{
    QList<CategoryRecord> items;
    items.reserve(records.size());
    for (const QVariant& record : records)
        items.append(CategoryRecord::fromMap(record.toMap()));
    reset(items);
}

void Categorys::reset(const QList<CategoryRecord>& records)
{
    m_items = records;
    Q_EMIT Updated();
}

} // namespace Remote
