/*
 * Connects the client to the main program over the session bus. The constructor builds one proxy
 * per remote object, keyed by object name, and relays their signals as received() only while
 * bound. bind() sends an asynchronous Snapshot call; on a readable answer it switches to Bound and
 * emits bound(). call() routes blocking commands through the proxy map and turns bus errors into
 * Error exceptions. A service watcher ends the binding when the program's name leaves the bus, and
 * the hold wish kept in Private is acted on through an UnloaderClient only while bound.
 */
#include "RemoteBusBackend.h"

#include "AppProxy.h"
#include "AuctionsProxy.h"
#include "BidManagerProxy.h"
#include "BusMembers.h"
#include "BusReading.h"
#include "CategorysProxy.h"
#include "ClockProxy.h"
#include "NetManagerProxy.h"
#include "OrvBus.h"
#include "RemoteError.h"
#include "RemoteLog.h"
#include "RemotecApp.h"
#include "ResumeNext.h"
#include "SettingsProxy.h"
#include "UnloaderClient.h"
#include "UpdaterProxy.h"
#include "UpdatersProxy.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QHash>

namespace Remote {

namespace {

// A value as it came off the bus, with nested containers (which arrive still marshalled) opened into
// plain maps and lists.
QVariant plain(const QVariant& value)
{
    // A QDBusVariant is unwrapped and its content opened in turn, so nested variants collapse to
    // their inner value.
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    // Containers still in wire form are walked with the QDBusArgument reader, and each element is
    // recursed into because it may itself still be marshalled.
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        switch (argument.currentType()) {
        // Map entries become a QVariantMap keyed by the string key, with each value opened again;
        // for example, a dictionary holding "a" with a variant-wrapped 1 comes out as {"a": 1}.
        case QDBusArgument::MapType: {
            QVariantMap map;
            argument.beginMap();
            while (!argument.atEnd()) {
                argument.beginMapEntry();
                QString key;
                argument >> key;
                map.insert(key, plain(argument.asVariant()));
                argument.endMapEntry();
            }
            argument.endMap();
            return map;
        }
        // Array elements become a QVariantList in the order they were received.
        case QDBusArgument::ArrayType: {
            QVariantList list;
            argument.beginArray();
            while (!argument.atEnd())
                list << plain(argument.asVariant());
            argument.endArray();
            return list;
        }
        // Any other marshalled shape is returned as asVariant() gives it and is not opened
        // further.
        default:
            return argument.asVariant();
        }
    }
    // Maps and lists that were already demarshalled may still hold QDBusVariant or QDBusArgument
    // entries, so each entry is passed through again.
    if (value.userType() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto entry = map.begin(); entry != map.end(); ++entry)
            *entry = plain(*entry);
        return map;
    }
    if (value.userType() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant& entry : list)
            entry = plain(entry);
        return list;
    }
    // Plain scalars such as numbers and strings come back unchanged.
    return value;
}

// Binding may start the program, which then loads its state file before it answers.
constexpr int BindTimeoutMs = 60000;

} // namespace

// State kept behind the d-pointer. It holds the connection and service name that every proxy uses,
// the proxies by object name for call() and fetchAuctions(), the watcher for the name leaving, and
// the current hold client.
struct BusBackend::Private
{
    Private(const QDBusConnection& connection, const QString& name) : bus(connection), service(name) {}

    QDBusConnection bus;
    QString service;
    QHash<QString, QDBusAbstractInterface*> proxies;
    QDBusServiceWatcher watcher;
    std::unique_ptr<UnloaderClient> unloader;
    // held records what setHold() asked for and survives unbinding; unloader exists only after
    // takeHold(), which runs only while bound.
    bool held = false;
};

// Uses the program's fixed service name on the session bus.
BusBackend::BusBackend(QObject* parent)
    : BusBackend(QDBusConnection::sessionBus(), OrvBus::serviceName, parent)
{
}

BusBackend::BusBackend(const QDBusConnection& bus, const QString& service, QObject* parent)
    : Backend(parent), d(new Private(bus, service))
{
    // A whole list of a large program comes in one answer.
    OrvBus::keepReading(bus);
    // Each proxy is parented to this backend and lives as long as it does; the map below is how
    // call() and fetchAuctions() find them by object name.
    auto* app = new AppProxy(service, OrvBus::appPath, bus, this);
    auto* auctions = new AuctionsProxy(service, OrvBus::auctionsPath, bus, this);
    auto* categorys = new CategorysProxy(service, OrvBus::categorysPath, bus, this);
    auto* settings = new SettingsProxy(service, OrvBus::settingsPath, bus, this);
    auto* clock = new ClockProxy(service, OrvBus::clockPath, bus, this);
    auto* bidManager = new BidManagerProxy(service, OrvBus::bidManagerPath, bus, this);
    auto* updaters = new UpdatersProxy(service, OrvBus::updatersPath, bus, this);
    auto* netManager = new NetManagerProxy(service, OrvBus::netManagerPath, bus, this);
    auto* updater = new UpdaterProxy(service, OrvBus::updaterPath, bus, this);
    d->proxies = {{OrvBus::App::object, app},
                  {OrvBus::Auctions::object, auctions},
                  {OrvBus::Categorys::object, categorys},
                  {OrvBus::Settings::object, settings},
                  {OrvBus::Clock::object, clock},
                  {OrvBus::BidManager::object, bidManager},
                  {OrvBus::Updaters::object, updaters},
                  {OrvBus::NetManager::object, netManager},
                  {OrvBus::Updater::object, updater}};
    // Proxied calls wait CallTimeoutMs. The binding call goes directly on the connection with its
    // own longer BindTimeoutMs.
    for (QDBusAbstractInterface* proxy : std::as_const(d->proxies))
        proxy->setTimeout(CallTimeoutMs);

    // Reports count only while bound: those that arrive while binding are older than the snapshot.
    const auto relay = [this](const OrvBus::Signal& report) {
        // relay(signal) returns a slot that accepts any argument list. Each value is wrapped in a
        // QVariant, opened with plain(), and sent on as received(object, name, args); for example,
        // a bid manager StateChange(3) becomes received with the bid manager's object and signal
        // names and {3}.
        return [this, &report](auto... values) {
            if (bindState() == Remote::Bound)
                resumeNext(lcClient, [&] {
                    Q_EMIT received(report.object, report.name, {plain(QVariant::fromValue(values))...});
                });
        };
    };
    // Only these sixteen signals are relayed; a new signal on a proxy reaches received() only
    // after it gets its own connect line here.
    connect(app, &AppProxy::StateChange, this, relay(OrvBus::App::StateChange));
    connect(app, &AppProxy::StatusChange, this, relay(OrvBus::App::StatusChange));
    connect(app, &AppProxy::ErrorMessage, this, relay(OrvBus::App::ErrorMessage));
    connect(auctions, &AuctionsProxy::AuctionChanged, this, relay(OrvBus::Auctions::AuctionChanged));
    connect(auctions, &AuctionsProxy::Updated, this, relay(OrvBus::Auctions::Updated));
    connect(categorys, &CategorysProxy::Updated, this, relay(OrvBus::Categorys::Updated));
    connect(settings, &SettingsProxy::Updated, this, relay(OrvBus::Settings::Updated));
    connect(clock, &ClockProxy::Updated, this, relay(OrvBus::Clock::Updated));
    connect(clock, &ClockProxy::StatusChange, this, relay(OrvBus::Clock::StatusChange));
    connect(clock, &ClockProxy::StateChanged, this, relay(OrvBus::Clock::StateChanged));
    connect(bidManager, &BidManagerProxy::StateChange, this, relay(OrvBus::BidManager::StateChange));
    connect(bidManager, &BidManagerProxy::StatusChange, this, relay(OrvBus::BidManager::StatusChange));
    connect(updaters, &UpdatersProxy::UpdaterChanged, this, relay(OrvBus::Updaters::UpdaterChanged));
    connect(updaters, &UpdatersProxy::StateChanged, this, relay(OrvBus::Updaters::StateChanged));
    connect(updaters, &UpdatersProxy::StatusChange, this, relay(OrvBus::Updaters::StatusChange));
    connect(netManager, &NetManagerProxy::StatusChange, this, relay(OrvBus::NetManager::StatusChange));

    // Only the name's unregistration is watched. Binding again is started through bind(), which
    // call() invokes whenever it is refused for not being bound.
    d->watcher.setConnection(bus);
    d->watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    d->watcher.addWatchedService(service);
    connect(&d->watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // A departure seen while Unbound or Binding is ignored; a pending bind ends through its
        // own answer.
        if (bindState() != Remote::Bound)
            return;
        qCInfo(lcClient) << "the main program left the bus";
        setBindState(Unbound);
        // The hold client goes with the program, but held stays set, so the next successful bind
        // takes the hold again; holdChanged(false) is emitted only if a hold was wanted.
        d->unloader.reset();
        if (d->held)
            Q_EMIT holdChanged(false);
        Q_EMIT lost(Remote::cApp::endedText());
    });
}

BusBackend::~BusBackend() = default;

void BusBackend::bind()
{
    // Acts only from Unbound, so calling it again while a bind is pending or after binding does
    // nothing; this is why call() can invoke it on every refusal.
    if (bindState() != Unbound)
        return;
    setBindState(Binding);
    // A call to the program's name starts it (hidden) when it is not running; it answers once loaded.
    const QDBusMessage call = QDBusMessage::createMethodCall(
        d->service, OrvBus::appPath, OrvBus::interfaceOf(OrvBus::App::object), OrvBus::App::Snapshot.name);
    // The watcher belongs to this backend and is deleted after its answer arrives.
    auto* watcher = new QDBusPendingCallWatcher(d->bus.asyncCall(call, BindTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        // The answer is acted on only while the state is still Binding.
        if (bindState() != Binding)
            return;
        const QDBusMessage reply = answer->reply();
        // An error or timeout returns to Unbound so that a later bind() can retry, and lost()
        // carries the not-reached text.
        if (reply.type() != QDBusMessage::ReplyMessage) {
            qCWarning(lcClient) << "cannot bind to the main program:" << reply.errorMessage();
            setBindState(Unbound);
            Q_EMIT lost(Remote::cApp::notReachedText());
            return;
        }
        Bus::SnapshotRecord snapshot;
        // The state is already Bound when bound() fires, so receivers of the snapshot may issue
        // commands through call() straight away.
        const bool taken = resumeNext(lcClient, [&] {
            snapshot = Bus::SnapshotRecord::fromMap(plain(reply.arguments().value(0)).toMap());
            setBindState(Remote::Bound);
            Q_EMIT bound(snapshot);
        });
        if (!taken) {
            // As if the program had refused: the replicas are emptied, as for a program not reached.
            setBindState(Unbound);
            Q_EMIT lost(Remote::cApp::notReachedText());
            return;
        }
        // The hold is taken only after the snapshot has been delivered. A setHold(true) made
        // before or during binding waits for this point.
        if (d->held && bindState() == Remote::Bound)
            takeHold();
    });
}

// Sends a blocking command to a named remote object. If not bound, it starts a bind and throws
// NotRunning at once, and an unknown object name throws. A normal reply yields its first argument
// opened by plain(), or an empty QVariant when there is none.
QVariant BusBackend::call(const QString& object, const QString& method, const QVariantList& args)
{
    if (bindState() != Remote::Bound) {
        bind();
        throw Error(Error::NotRunning, Error::notRunningText());
    }
    QDBusAbstractInterface* proxy = d->proxies.value(object);
    if (!proxy)
        throw Error(5, QStringLiteral("The main program has no object ") + object + QLatin1Char('.'));
    // QDBus::Block waits without running the event loop, so relayed signals wait until the caller
    // returns to it.
    const QDBusMessage reply = proxy->callWithArgumentList(QDBus::Block, method, args);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        QVariant answer;
        // An answer that does not open is reported as a refusal with the unreadable text, not as
        // the program being gone.
        if (!resumeNext(lcClient, [&] { answer = plain(reply.arguments().value(0)); }))
            throw Error(Error::Refused, Error::unreadableText());
        return answer;
    }
    const QString name = reply.errorName();
    // The program's own errors carry their number as the second argument. When it is missing, a
    // refusal defaults to Refused and a failure to 0; for example, errorRefused without a number
    // throws Error(11, message).
    if (name == OrvBus::errorRefused || name == OrvBus::errorFailed) {
        const QVariant number = reply.arguments().value(1);
        throw Error(number.isValid() ? number.toInt() : (name == OrvBus::errorRefused ? Error::Refused : 0),
                    reply.errorMessage());
    }
    // The program did not answer: it ended, hangs, or never had this command.
    qCWarning(lcClient) << object << method << "failed on the bus:" << name << reply.errorMessage();
    // NoReply and Timeout mean the program is there but slow and get the no-answer text, while
    // other bus errors get the not-running text; both use the NotRunning number.
    const QDBusError::ErrorType error = QDBusError(reply).type();
    const bool late = error == QDBusError::NoReply || error == QDBusError::Timeout;
    throw Error(Error::NotRunning, late ? Error::noAnswerText() : Error::notRunningText());
}

// Reads the whole auction list asynchronously and does nothing unless bound. The result arrives as
// auctionsFetched(records, serial) or as auctionsFetchFailed().
void BusBackend::fetchAuctions()
{
    if (bindState() != Remote::Bound)
        return;
    auto* watcher = new QDBusPendingCallWatcher(
        d->proxies.value(OrvBus::Auctions::object)->asyncCall(OrvBus::Auctions::Items.name), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        const QDBusMessage reply = answer->reply();
        // A bus error is reported only while still bound; after unbinding, lost() has already told
        // listeners.
        if (reply.type() != QDBusMessage::ReplyMessage) {
            qCWarning(lcClient) << "cannot read the auctions:" << reply.errorMessage();
            if (bindState() == Remote::Bound)
                Q_EMIT auctionsFetchFailed();
            return;
        }
        // A good reply that arrives after the binding ended is dropped.
        if (bindState() != Remote::Bound)
            return;
        // read stays false unless unpackList sets it, so anything that stops the block before that
        // counts as a failed fetch.
        bool read = false;
        QList<AuctionRecord> records;
        qulonglong serial = 0;
        resumeNext(lcClient, [&] {
            const QVariantMap items = plain(reply.arguments().value(0)).toMap();
            // The items travel as one packed byte array under the Items key, with a Serial beside
            // it; a missing Serial reads as 0.
            records = AuctionRecord::unpackList(items.value(Bus::AuctionsKey::Items).toByteArray(), &read);
            serial = items.value(Bus::AuctionsKey::Serial).toULongLong();
        });
        if (!read) {
            qCWarning(lcClient) << "the main program's list of auctions does not read";
            Q_EMIT auctionsFetchFailed();
            return;
        }
        resumeNext(lcClient, [&] { Q_EMIT auctionsFetched(records, serial); });
    });
}

// Records the wish and acts on it. Clearing drops the hold client at once, and its destructor
// sends the release; setting takes the hold now if bound, or after the next bind otherwise.
void BusBackend::setHold(bool held)
{
    if (held == d->held)
        return;
    d->held = held;
    if (!held) {
        d->unloader.reset();
        return;
    }
    if (bindState() == Remote::Bound)
        takeHold();
}

bool BusBackend::isHeld() const
{
    return d->held;
}

// Each call makes a fresh UnloaderClient, replacing and so releasing any earlier one, and forwards
// its HoldChanged answer as holdChanged.
void BusBackend::takeHold()
{
    d->unloader = std::make_unique<UnloaderClient>(d->bus, d->service);
    connect(d->unloader.get(), &UnloaderClient::HoldChanged, this, &Backend::holdChanged);
    d->unloader->RegisterHold();
}

} // namespace Remote
