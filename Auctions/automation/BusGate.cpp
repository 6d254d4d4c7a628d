#include "BusGate.h"

#include "AppLog.h"
#include "BusReading.h"
#include "OrvBus.h"
#include "OrvError.h"

#include <QDBusContext>
#include <QDBusPendingCallWatcher>
#include <algorithm>
#include <new>
#include <utility>

BusGate::BusGate(QObject* parent) : QObject(parent)
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &BusGate::answerNext);
}

void BusGate::watch(const QDBusConnection& bus)
{
    if (m_watched.contains(bus.name()))
        return;
    m_watched << bus.name();
    // The one subscription: a watch per client would cost a round trip through Qt's bus thread per call.
    if (!QDBusConnection(bus).connect(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
            SLOT(nameOwnerChanged(QString, QString, QString))))
        qCWarning(lcApp) << "cannot learn when clients leave the bus" << bus.name();
}

bool BusGate::hold(QDBusContext& context, Kind kind, std::function<QVariantList()> answer,
                   std::function<bool()> ready)
{
    if (!context.calledFromDBus())
        return false;
    const QDBusMessage call = context.message();
    // A call of the program to itself is delivered within that call, and answered in it.
    if (call.service() == context.connection().baseService())
        return false;
    context.setDelayedReply(true);
    const QString client = call.service();
    // A call that reaches the program's thread after the news that its client left.
    const bool left = m_left.contains(client);
    if (left && !carriesOut(kind, call.isReplyRequired(), true))
        return true;
    const auto [entry, added] = m_clients.try_emplace(client);
    if (added)
        m_rotation.push_back(client);
    entry->second.left = entry->second.left || left;
    entry->second.calls.push_back({context.connection(), call, kind, std::move(answer), std::move(ready)});
    ++m_count;
    // Also when the gate was only going to look again shortly for held-back answers.
    if (m_open && (!m_turn.isActive() || m_turn.interval() > 0))
        schedule(0);
    return true;
}

void BusGate::open()
{
    m_open = true;
    if (m_count > 0)
        schedule(0);
}

bool BusGate::carriesOut(Kind kind, bool replyRequired, bool clientLeft)
{
    return kind == Command || !replyRequired || !clientLeft;
}

void BusGate::schedule(int ms)
{
    m_turn.setInterval(ms);
    m_turn.start();
}

void BusGate::answerNext()
{
    // Each client with calls is looked at once at most: one whose next answer is held back goes to the back
    // of the rotation, and the next client's call is answered in this turn.
    for (qsizetype looked = qsizetype(m_rotation.size()); looked > 0; --looked) {
        const QString name = std::move(m_rotation.front());
        m_rotation.pop_front();
        const auto found = m_clients.find(name);
        if (found == m_clients.end())
            continue;
        Client& client = found->second;
        if (client.calls.empty()) {
            m_clients.erase(found);
            continue;
        }
        Held& next = client.calls.front();
        // A large answer waits while the answers before it have not left: a client that never reads its
        // answers cannot pile them up in the program.
        if (next.kind == WholeListRead && next.call.isReplyRequired() && !client.left &&
            (client.unreadBytes > MaxUnreadBytesPerClient ||
             OrvBus::unsentBytes(next.bus) > MaxUnsentBytes)) {
            if (client.unreadBytes > MaxUnreadBytesPerClient && !client.pinged)
                ping(next.bus, name);
            m_rotation.push_back(name);
            continue;
        }
        bool ready = true;
        if (next.ready) {
            const std::function<bool()> prepare = next.ready;
            try {
                ready = prepare();
            } catch (const std::exception& error) {
                // Answered now: the answer meets the same error and says what failed.
                qCInfo(lcApp) << next.call.member() << "could not be prepared:" << error.what();
            }
        }
        // A client stays in the map (its node does not move) while its name is in the rotation.
        m_rotation.push_back(name);
        if (!ready) {
            schedule(0);
            return;
        }
        // Taken off first: an answer may open a window, whose event loop may deliver further calls.
        Held held = std::move(client.calls.front());
        client.calls.pop_front();
        const bool left = client.left;
        --m_count;
        if (m_count > 0)
            schedule(0);
        const qint64 sent = answer(held, left);
        // Looked up again: an answer that opens a window may have run turns of its own.
        if (const auto again = m_clients.find(name); again != m_clients.end() && held.kind == WholeListRead)
            again->second.unreadBytes += sent;
        return;
    }
    // Only large answers held back are waiting: look again shortly, without spinning.
    if (m_count > 0)
        schedule(UnsentPollMs);
}

qint64 BusGate::answer(Held& held, bool clientLeft)
{
    QVariantList arguments;
    QDBusMessage reply;
    try {
        arguments = held.answer();
        reply = held.call.createReply(arguments);
    } catch (const std::exception& error) {
        reply = errorReply(held.call, error);
    }
    if (held.call.isReplyRequired() && !clientLeft) {
        const qint64 before = OrvBus::unsentBytes(held.bus);
        QDBusConnection(held.bus).send(reply);
        // A whole list is one packed byte array in a map: its size is the answer's, near enough.
        qint64 size = 0;
        for (const QVariant& argument : std::as_const(arguments)) {
            for (const QVariant& value : argument.toMap())
                size += value.typeId() == QMetaType::QByteArray ? value.toByteArray().size() : 0;
        }
        return std::max<qint64>(size, OrvBus::unsentBytes(held.bus) - before);
    }
    if (reply.type() == QDBusMessage::ErrorMessage)
        qCInfo(lcApp) << held.call.interface() << held.call.member() << "of" << held.call.service()
                      << "failed, and nobody waits for the answer:" << reply.errorMessage();
    return 0;
}

void BusGate::ping(const QDBusConnection& bus, const QString& client)
{
    const auto found = m_clients.find(client);
    if (found == m_clients.end())
        return;
    found->second.pinged = true;
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        client, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    // Nothing waits for the answer: only this client's whole-list answers wait, the others go on.
    auto* pending = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(ping), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, client](QDBusPendingCallWatcher* watcher) {
                const bool answered = watcher->reply().type() == QDBusMessage::ReplyMessage;
                watcher->deleteLater();
                const auto found = m_clients.find(client);
                if (found == m_clients.end())
                    return;
                found->second.pinged = false;
                if (answered)
                    found->second.unreadBytes = 0;
                if (m_open && m_count > 0 && (!m_turn.isActive() || m_turn.interval() > 0))
                    schedule(0);
            });
}

void BusGate::nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner)
{
    // A client's own unique name given up: the client has left the bus.
    if (!newOwner.isEmpty() || name != oldOwner || !name.startsWith(QLatin1Char(':')))
        return;
    // A client's name is never given to another, so a late call of it is known for what it is; the
    // oldest departures are forgotten, as their calls are long delivered.
    m_left.insert(name);
    m_leftInOrder.push_back(name);
    if (m_leftInOrder.size() > RememberedDepartures) {
        m_left.remove(m_leftInOrder.front());
        m_leftInOrder.pop_front();
    }
    const auto found = m_clients.find(name);
    if (found != m_clients.end()) {
        Client& client = found->second;
        client.left = true;
        const auto dropped = std::erase_if(client.calls, [](const Held& held) {
            return !carriesOut(held.kind, held.call.isReplyRequired(), true);
        });
        m_count -= qsizetype(dropped);
        if (dropped > 0)
            qCInfo(lcApp) << dropped << "reads dropped: their client" << name << "left the bus";
    }
    Q_EMIT clientLeft(name);
}

QDBusMessage BusGate::errorReply(const QDBusMessage& call, const std::exception& error)
{
    qint32 number = 0;
    QString description;
    if (const auto* modelError = dynamic_cast<const OrvError*>(&error)) {
        number = modelError->number();
        description = modelError->description();
    } else {
        // Not the model's own answer: worth a trace beside the reply.
        qCWarning(lcApp) << call.interface() << call.member() << "failed:" << error.what();
        if (dynamic_cast<const std::bad_alloc*>(&error)) {
            number = OrvError::OutOfMemory;
            description = QStringLiteral("Out of memory");
        } else {
            description = QString::fromLocal8Bit(error.what());
        }
    }
    QDBusMessage reply = call.createErrorReply(
        number == OrvError::Refused ? OrvBus::errorRefused : OrvBus::errorFailed, description);
    reply << number;
    return reply;
}
