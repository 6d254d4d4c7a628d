/*
 * Mirrors the main program's settings. reset() replaces the kept record and emits Updated(), while
 * the flag setters write through the backend and then patch the local record.
 */
#include "RemoteSettings.h"

#include "RemoteBackend.h"

namespace Remote {

Settings::Settings(Backend& backend, QObject* parent) : QObject(parent), m_backend(backend) {}

void Settings::setViewedAuctionAdded(bool value)
{
    write(Bus::SettingsKey::ViewedAuctionAdded, value, &Bus::SettingsRecord::ViewedAuctionAdded);
}

void Settings::setViewedLookingAtAuction(bool value)
{
    write(Bus::SettingsKey::ViewedLookingAtAuction, value, &Bus::SettingsRecord::ViewedLookingAtAuction);
}

void Settings::View()
{
    m_backend.call(OrvBus::Settings::View);
}

void Settings::reset(const QVariantMap& fields)
{
    reset(Bus::SettingsRecord::fromMap(fields));
}

void Settings::reset(const Bus::SettingsRecord& record)
{
    m_record = record;
    Q_EMIT Updated();
}

void Settings::write(const QString& field, bool value, bool Bus::SettingsRecord::*flag)
{
    m_backend.call(OrvBus::Settings::SetFlag, {field, value});
    // The local copy changes only after the call returns, so a throwing call leaves it unchanged;
    // no Updated() is emitted here.
    m_record.*flag = value;
}

} // namespace Remote
