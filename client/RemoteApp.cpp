/*
 * Keeps the client's replica of the main program's top-level state and hands each part of a
 * snapshot or report to the replica it belongs to. The backend drives it: a binding delivers a
 * snapshot, reports arrive by object and name, fetched auction lists reset the auctions, and a
 * lost binding clears everything. A categories report is held back until the next auction list
 * arrives, so that categories and auctions change together.
 */
#include "RemoteApp.h"

#include "RemoteAuctions.h"
#include "RemoteBackend.h"
#include "RemoteBidManager.h"
#include "RemoteCategorys.h"
#include "RemoteClock.h"
#include "RemoteLog.h"
#include "RemoteNetManager.h"
#include "RemoteSettings.h"
#include "RemoteUpdaters.h"

namespace Remote {

App::App(Backend& backend, QObject* parent)
    : QObject(parent), m_backend(backend), m_auctions(new Remote::Auctions(backend, this)),
      m_categorys(new Remote::Categorys(backend, this)), m_settings(new Remote::Settings(backend, this)),
      m_clock(new Remote::Clock(backend, this)), m_bidManager(new Remote::BidManager(backend, this)),
      m_updaters(new Remote::Updaters(backend, this)), m_netManager(new Remote::NetManager(this))
{
    connect(&backend, &Backend::bound, this, &App::takeSnapshot);
    connect(&backend, &Backend::received, this, &App::takeReport);
    connect(&backend, &Backend::auctionsFetched, this, &App::takeAuctions);
    // A failed fetch still applies any held-back categories, so they do not wait for a list that
    // will not come.
    connect(&backend, &Backend::auctionsFetchFailed, this, &App::takeDueCategorys);
    connect(&backend, &Backend::lost, this, &App::clear);
}

App::~App() = default;

void App::show()
{
    m_backend.call(OrvBus::App::show);
}

void App::ShowInfo(ViewInfoType eInfo)
{
    m_backend.call(OrvBus::App::ShowInfo, {qint32(eInfo)});
}

void App::Save()
{
    m_backend.call(OrvBus::App::Save);
}

// Blocks until the program answers; a refusal throws from the backend's call.
QString App::DataFolder()
{
    return m_backend.call(OrvBus::App::DataFolder).toString();
}

void App::takeSnapshot(const Bus::SnapshotRecord& snapshot)
{
    m_state = AppState(snapshot.AppState);
    m_status = snapshot.AppStatus;
    m_settings->reset(snapshot.Settings);
    m_clock->reset(snapshot.Clock);
    m_bidManager->takeState(snapshot.BidManagerState);
    m_updaters->takeState(snapshot.UpdatersState);
    m_categorys->reset(snapshot.Categorys);
    bool read = false;
    // The replica is reset with whatever unpackList gives, together with the snapshot's serial,
    // before the fallback fetch is started.
    m_auctions->reset(AuctionRecord::unpackList(snapshot.Auctions, &read), snapshot.Serial);
    if (!read) {
        // Refused: the list is asked for again on its own.
        qCWarning(lcClient) << "the auctions of the main program's snapshot do not read";
        m_backend.fetchAuctions();
    }
}

void App::takeReport(const QString& object, const QString& name, const QVariantList& args)
{
    // These helpers read the first argument as text or as a number. A missing argument reads as
    // empty text or as zero.
    const auto text = [&args] { return args.value(0).toString(); };
    const auto number = [&args] { return args.value(0).toInt(); };
    // A report is matched by both object and name, because several objects share names such as
    // Updated and StatusChange.
    const auto is = [&object, &name](const OrvBus::Signal& report) {
        return name == report.name && object == report.object;
    };
    if (is(OrvBus::Auctions::AuctionChanged)) {
        m_auctions->take(args.value(0).toMap(), args.value(1).toULongLong());
    } else if (is(OrvBus::Auctions::Updated)) {
        m_backend.fetchAuctions();
    } else if (is(OrvBus::Categorys::Updated)) {
        // Any list answered after this report holds the auctions as the change left them.
        m_dueCategorys = args.value(0).toList();
        m_backend.fetchAuctions();
    } else if (is(OrvBus::Settings::Updated)) {
        m_settings->reset(args.value(0).toMap());
    } else if (is(OrvBus::Clock::Updated)) {
        m_clock->reset(args.value(0).toMap());
    } else if (is(OrvBus::Clock::StatusChange)) {
        m_clock->takeStatus(text());
    } else if (is(OrvBus::Clock::StateChanged)) {
        m_clock->takeState(number());
    } else if (is(OrvBus::BidManager::StateChange)) {
        m_bidManager->takeState(number());
    } else if (is(OrvBus::BidManager::StatusChange)) {
        m_bidManager->takeStatus(text());
    } else if (is(OrvBus::Updaters::UpdaterChanged)) {
        // UpdaterChanged carries the state first and the item second.
        m_updaters->takeUpdater(number(), args.value(1).toString());
    } else if (is(OrvBus::Updaters::StateChanged)) {
        m_updaters->takeState(number());
    } else if (is(OrvBus::Updaters::StatusChange)) {
        m_updaters->takeStatus(text());
    } else if (is(OrvBus::NetManager::StatusChange)) {
        m_netManager->takeStatus(text());
    } else if (is(OrvBus::App::StateChange)) {
        m_state = AppState(number());
        Q_EMIT StateChange(number());
    } else if (is(OrvBus::App::StatusChange)) {
        m_status = text();
        Q_EMIT StatusChange(text());
    } else if (is(OrvBus::App::ErrorMessage)) {
        Q_EMIT ErrorMessage(text());
    }
}

void App::takeAuctions(const QList<AuctionRecord>& records, qulonglong serial)
{
    m_auctions->reset(records, serial);
    // Categories held back by a Categorys report are applied only after the auctions have been
    // reset.
    takeDueCategorys();
}

void App::takeDueCategorys()
{
    if (!m_dueCategorys)
        return;
    // The list is copied and cleared before the reset, so anything the reset sets off finds
    // nothing due.
    const QVariantList categorys = *m_dueCategorys;
    m_dueCategorys.reset();
    m_categorys->reset(categorys);
}

void App::clear()
{
    // Held categories are dropped, so that the list fetched after a new binding does not apply
    // stale ones.
    m_dueCategorys.reset();
    m_state = AppNoState;
    m_status.clear();
    m_categorys->reset(QList<CategoryRecord>());
    m_auctions->clear();
}

} // namespace Remote
