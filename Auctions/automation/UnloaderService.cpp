/*
 * Counts, for each caller's bus name, how many holds it has registered, and watches each holding
 * name so that its holds vanish when it leaves the bus. While the gate holds commands, registering
 * and releasing wait in lambdas the gate keeps. When the unloader signals Unloading, any remaining
 * hold makes it unavailable before the signal is passed on.
 */
#include "UnloaderService.h"

#include "BusGate.h"
#include "Unloader.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

UnloaderService::UnloaderService(Unloader& unloader, const QDBusConnection& bus, QObject* parent)
    : UnloaderService(bus, nullptr, parent)
{
    attach(unloader);
}

UnloaderService::UnloaderService(const QDBusConnection& bus, BusGate* gate, QObject* parent)
    : QObject(parent), m_gate(gate), m_bus(bus)
{
    m_watcher.setConnection(m_bus);
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &UnloaderService::dropHolder);
}

void UnloaderService::attach(Unloader& unloader)
{
    m_unloader = &unloader;
    connect(&unloader, &Unloader::Unloading, this, &UnloaderService::onUnloading);
}

int UnloaderService::holdCount() const
{
    int count = 0;
    // The total across all names. One name holding twice counts as 2.
    for (int holds : m_holds)
        count += holds;
    return count;
}

void UnloaderService::RegisterHold()
{
    // The holder is the caller's unique bus name from the message, so a direct C++ call cannot
    // hold.
    if (!calledFromDBus())
        return;
    const QString holder = message().service();
    // A hold that starts the program is answered once the program has loaded, and holds it from then.
    if (m_gate && m_gate->hold(*this, BusGate::Command, [this, holder] {
            addHold(holder);
            return QVariantList();
        }))
        return;
    addHold(holder);
}

void UnloaderService::ReleaseHold()
{
    if (!calledFromDBus())
        return;
    const QString holder = message().service();
    if (m_gate && m_gate->hold(*this, BusGate::Command, [this, holder] {
            releaseHold(holder);
            return QVariantList();
        }))
        return;
    releaseHold(holder);
}

void UnloaderService::addHold(const QString& holder)
{
    // The post-increment tests the count from before this call. Only a name's first hold (0 to 1)
    // starts the watch and the ownership check; a second hold just makes the count 2.
    if (m_holds[holder]++ > 0)
        return;
    m_watcher.addWatchedService(holder);
    // The holder may have gone before the watch was in place: ask the bus once, after the watch.
    dropHolderIfGone(holder);
}

void UnloaderService::releaseHold(const QString& holder)
{
    const auto found = m_holds.find(holder);
    if (found == m_holds.end())
        return;
    // A count of 1 falls to 0 here and the name is forgotten with its watch. A release from a name
    // with no holds does nothing, because the name is absent.
    if (--found.value() <= 0)
        dropHolder(holder);
}

void UnloaderService::dropHolder(const QString& name)
{
    m_holds.remove(name);
    m_watcher.removeWatchedService(name);
}

void UnloaderService::dropHolderIfGone(const QString& name)
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                       QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"))
        << name;
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, name](QDBusPendingCallWatcher* watcher) {
                const QDBusMessage reply = watcher->reply();
                // Only a successful reply saying the name has no owner drops it. An error reply or
                // missing arguments leave the hold in place.
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                    !reply.arguments().constFirst().toBool())
                    dropHolder(name);
                // The watcher was created per call with this as parent. deleteLater frees it once
                // the slot returns.
                watcher->deleteLater();
            });
}

void UnloaderService::onUnloading(bool bValue)
{
    // A single hold by any name is enough to make the unloader unavailable.
    if (!m_holds.isEmpty() && m_unloader)
        m_unloader->setAvailable(false);
    Q_EMIT Unloading(bValue);
}
