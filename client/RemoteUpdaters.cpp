/*
 * Mirrors the main program's updaters. Download and cancel commands go out as backend calls, and
 * state, status and per-item updater reports are emitted again, with the state also kept.
 */
#include "RemoteUpdaters.h"

#include "RemoteBackend.h"

namespace Remote {

Updaters::Updaters(Backend& backend, QObject* parent) : QObject(parent), m_backend(backend) {}

void Updaters::DownloadItem(const QString& sItem)
{
    m_backend.call(OrvBus::Updaters::DownloadItem, {sItem});
}

void Updaters::DownloadItems(const QStringList& items)
{
    m_backend.call(OrvBus::Updaters::DownloadItems, {items});
}

void Updaters::Cancel()
{
    m_backend.call(OrvBus::Updaters::Cancel);
}

void Updaters::Parse(const QString& sItem, const QString& sPage)
{
    // Parse is sent to the Updater object, not to Updaters.
    m_backend.call(OrvBus::Updater::Parse, {sItem, sPage});
}

void Updaters::takeState(int state)
{
    m_state = sfBusyState(state);
    Q_EMIT StateChanged(state);
}

void Updaters::takeStatus(const QString& text)
{
    Q_EMIT StatusChange(text);
}

void Updaters::takeUpdater(int state, const QString& item)
{
    Q_EMIT UpdaterChanged(state, item);
}

} // namespace Remote
