/*
 * Presents the application's categories on the bus as plain records. Reads such as Items go
 * through serveRead, while edits and the views go through serveChecked, which refuses an over-long
 * name at once. Every change in the model is pushed to clients with the whole list.
 */
#include "CategorysService.h"

#include "Categorys.h"
#include "CategorysAdaptor.h"
#include "cApp.h"

CategorysService::CategorysService(BusGate& gate, QObject* parent) : BusService(gate, parent)
{
    new CategorysAdaptor(this);
}

void CategorysService::attach(cApp& app)
{
    BusService::attach(app);
    // Each model update sends the complete list, not just what changed.
    connect(&app.Categorys(), &Categorys::Updated, this, [this] { Q_EMIT Updated(items()); });
}

QList<Bus::CategoryRecord> CategorysService::records() const
{
    QList<Bus::CategoryRecord> records;
    // Only the name, win limit and limited flag are copied into each record.
    for (const CategoryPtr& category : app().Categorys().Items())
        records << Bus::CategoryRecord{
            .Name = category->Name, .MaxWins = category->MaxWins, .Limited = category->Limited};
    return records;
}

QVariantList CategorysService::items() const
{
    QVariantList items;
    for (const Bus::CategoryRecord& record : records())
        items << record.toMap();
    return items;
}

QVariantList CategorysService::Items()
{
    // A read: it is dropped if its client leaves the bus before its turn.
    return serveRead([this] { return items(); });
}

void CategorysService::Remove(const QString& sName)
{
    // checkName runs first, so a name longer than MaxNameLength is refused before the call waits
    // behind others.
    serveChecked([sName] { checkName(sName); },
                 [this, sName] {
                     // An unknown name is said to be unknown, whatever else the model would refuse.
                     app().Categorys().Item(sName);
                     app().Categorys().Remove(sName);
                 });
}

void CategorysService::ViewAdd()
{
    serve([this] { app().Categorys().ViewAdd(); });
}

void CategorysService::ViewEdit(const QString& sName)
{
    serveChecked([sName] { checkName(sName); },
                 [this, sName] { app().Categorys().ViewEdit(app().Categorys().Item(sName)); });
}

void CategorysService::ViewRemove(const QString& sName)
{
    serveChecked([sName] { checkName(sName); },
                 [this, sName] { app().Categorys().ViewRemove(app().Categorys().Item(sName)); });
}
