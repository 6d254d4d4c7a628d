/*
 * Keeps the program's model (categories, auctions, settings and the site time) in memory and
 * answers the client backend's commands as the program would. call records each command as a
 * readable line. When unbound, it starts a bind and throws NotRunning. It throws any failure
 * registered for that command. Otherwise it hands the command to perform, which changes the model
 * and reports the change through reportAuction or reportAs. Each auction report and each
 * successful fetch takes the next value of one serial counter, and the snapshot carries its
 * current value.
 */
#include "FakeBackend.h"

#include "DateTimes.h"
#include "RemoteClock.h"
#include "RemoteError.h"
#include "RemotecApp.h"

#include <QStringList>

using namespace Remote;

// The site time lives in a shared pointer, so a clock given it by pinClock sees every later
// setSiteTime and advanceSiteTime.
FakeBackend::FakeBackend(QObject* parent)
    : Backend(parent),
      m_settings(Bus::SettingsRecord{true, true, false, false, 0, 128, 8421504, 255}.toMap()),
      m_siteNow(std::make_shared<QDateTime>(QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC)))
{
}

FakeBackend::~FakeBackend() = default;

// Names are not checked for duplicates; when bound, the whole category list is reported, not just
// the new entry.
void FakeBackend::addCategory(const QString& name, bool limited, qint32 maxWins)
{
    m_categories.append({name, maxWins, limited});
    if (isBound())
        reportAs(OrvBus::Categorys::Updated, {QVariant(categoryList())});
}

void FakeBackend::setCategories(const QList<CategoryRecord>& categories)
{
    m_categories = categories;
    if (isBound())
        reportAs(OrvBus::Categorys::Updated, {QVariant(categoryList())});
}

// The lookup ignores letter case, so putting "ABC" over "abc" replaces that record in place; the
// report takes the next serial.
void FakeBackend::putAuction(const AuctionRecord& auction)
{
    const qsizetype at = indexOf(auction.Item);
    if (at < 0)
        m_auctions.append(auction);
    else
        m_auctions[at] = auction;
    if (isBound())
        reportAuction(auction);
}

// An unknown item is ignored with no report; a removed record is reported with Deleted set after
// it has left the list.
void FakeBackend::removeAuction(const QString& item)
{
    const qsizetype at = indexOf(item);
    if (at < 0)
        return;
    AuctionRecord removed = m_auctions.takeAt(at);
    removed.Deleted = true;
    if (isBound())
        reportAuction(removed);
}

// The Updated report carries no records and takes no serial.
void FakeBackend::replaceAuctions(const QList<AuctionRecord>& auctions)
{
    m_auctions = auctions;
    if (isBound())
        reportAs(OrvBus::Auctions::Updated);
}

// Unlike indexOf, this match is exact and case-sensitive, and it neither reports nor advances the
// serial.
void FakeBackend::moveQuietly(const QString& from, const QString& to)
{
    for (AuctionRecord& auction : m_auctions) {
        if (auction.Category == from)
            auction.Category = to;
    }
}

// The whole settings map is reported, not just the changed field.
void FakeBackend::setSetting(const QString& field, const QVariant& value)
{
    m_settings.insert(field, value);
    if (isBound())
        reportAs(OrvBus::Settings::Updated, {m_settings});
}

void FakeBackend::pinClock(Remote::Clock& clock)
{
    // The lambda holds its own copy of the pointer, so the time it reads stays alive as long as
    // the clock keeps the source.
    std::shared_ptr<QDateTime> now = m_siteNow;
    // The fake's site time is its UTC time: the clock's reported offset is 0.
    clock.setUtcSource([now] { return *now; });
}

// The date and time are kept as written and relabelled UTC, not converted: 14:00 at +02:00 becomes
// 14:00 UTC.
void FakeBackend::setSiteTime(const QDateTime& siteNow)
{
    *m_siteNow = QDateTime(siteNow.date(), siteNow.time(), Qt::UTC);
}

void FakeBackend::advanceSiteTime(qint64 seconds)
{
    *m_siteNow = m_siteNow->addSecs(seconds);
}

void FakeBackend::report(const QString& object, const QString& name, const QVariantList& args)
{
    Q_EMIT received(object, name, args);
}

void FakeBackend::reportAs(const OrvBus::Signal& report, const QVariantList& args)
{
    Q_EMIT received(report.object, report.name, args);
}

// The hold is released before lost is emitted, so listeners see the hold drop first.
void FakeBackend::endProgram()
{
    if (!isBound())
        return;
    setBindState(Unbound);
    if (m_held)
        Q_EMIT holdChanged(false);
    Q_EMIT lost(Remote::cApp::endedText());
}

void FakeBackend::failCommand(const QString& command, qint32 number, const QString& description)
{
    m_failures.insert(command, {number, description});
}

// Only an Unbound backend binds. bindCount counts every attempt, including those that fail. The
// state always passes through Binding first.
void FakeBackend::bind()
{
    if (bindState() != Unbound)
        return;
    ++m_bindCount;
    setBindState(Binding);
    if (!m_reachable) {
        setBindState(Unbound);
        Q_EMIT lost(Remote::cApp::notReachedText());
        return;
    }
    setBindState(Bound);
    // The hold is announced after bound, so it lands on a fresh snapshot.
    Q_EMIT bound(Bus::SnapshotRecord::fromMap(snapshot()));
    if (m_held)
        Q_EMIT holdChanged(true);
}

// The line is recorded before any failure, so refused and unbound calls still show:
// Auctions.Remove("123").
QVariant FakeBackend::call(const QString& object, const QString& method, const QVariantList& args)
{
    QStringList shown;
    for (const QVariant& arg : args)
        shown << argumentText(arg);
    const QString command = object + QLatin1Char('.') + method;
    m_calls << command + QLatin1Char('(') + shown.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Even when the bind succeeds, this call is not performed; the caller must retry.
    if (!isBound()) {
        bind();
        throw Error(Error::NotRunning, Error::notRunningText());
    }
    // Failures are checked before perform, so a failed command leaves the model unchanged.
    const auto failure = m_failures.constFind(command);
    if (failure != m_failures.cend())
        throw Error(failure->first, failure->second);
    return perform(object, method, args);
}

void FakeBackend::fetchAuctions()
{
    // A failed fetch leaves the serial where it was.
    if (m_fetchFails) {
        Q_EMIT auctionsFetchFailed();
        return;
    }
    Q_EMIT auctionsFetched(m_auctions, ++m_serial);
}

void FakeBackend::setHold(bool held)
{
    // An unchanged value emits nothing. While unbound, the hold is only stored, and bind announces
    // it.
    if (held == m_held)
        return;
    m_held = held;
    if (isBound())
        Q_EMIT holdChanged(held);
}

// Strings are quoted without escaping, and lists recurse: {"a","b"} gives ["a", "b"]. Other types
// use toString, so 5 gives 5.
QString FakeBackend::argumentText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QStringList: {
        QStringList items;
        for (const QString& item : value.toStringList())
            items << argumentText(item);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    default:
        return value.toString();
    }
}

// The app, bid manager and updaters are always reported in fixed idle states.
QVariantMap FakeBackend::snapshot() const
{
    // The auctions travel packed, as the program sends them.
    QList<QByteArray> auctions;
    for (const AuctionRecord& auction : m_auctions)
        auctions << auction.packed();
    return {
        {Bus::SnapshotKey::App,
         QVariantMap{{Bus::SnapshotKey::State, qint32(AppHidden)}, {Bus::SnapshotKey::Status, QString()}}},
        {Bus::SnapshotKey::Auctions, AuctionRecord::packList(auctions)},
        {Bus::SnapshotKey::Serial, m_serial},
        {Bus::SnapshotKey::Categorys, categoryList()},
        {Bus::SnapshotKey::Settings, m_settings},
        {Bus::SnapshotKey::Clock, clockReport()},
        {Bus::SnapshotKey::BidManager, QVariantMap{{Bus::SnapshotKey::State, qint32(eBidderGreen)}}},
        {Bus::SnapshotKey::Updaters, QVariantMap{{Bus::SnapshotKey::State, qint32(sfNotBusy)}}},
    };
}

// Variance and offset are 0 because the fake's site time is its UTC time.
QVariantMap FakeBackend::clockReport() const
{
    return {{Bus::ClockKey::Variance, 0},
            {Bus::ClockKey::LastUpdated, DateTimes::toSeconds(*m_siteNow)},
            {Bus::ClockKey::State, qint32(sfNotRunning)},
            {Bus::ClockKey::Status, QString()},
            {Bus::ClockKey::UtcOffset, 0}};
}

QVariantList FakeBackend::categoryList() const
{
    QVariantList categories;
    for (const CategoryRecord& category : m_categories)
        categories << category.toMap();
    return categories;
}

// Returns the first match, ignoring case, or -1.
qsizetype FakeBackend::indexOf(const QString& item) const
{
    for (qsizetype i = 0; i < m_auctions.size(); ++i) {
        if (m_auctions.at(i).Item.compare(item, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The serial travels as a separate report argument but is put inside the returned map, so each
// change uses up one serial.
QVariantMap FakeBackend::reportAuction(const AuctionRecord& auction)
{
    QVariantMap record = auction.toMap();
    const qulonglong serial = ++m_serial;
    reportAs(OrvBus::Auctions::AuctionChanged, {record, serial});
    record.insert(Bus::AuctionsKey::Serial, serial);
    return record;
}

QVariant FakeBackend::perform(const QString& object, const QString& method, const QVariantList& args)
{
    // A missing first argument reads as an empty string.
    const QString first = args.value(0).toString();
    // Throws error 5 when no auction matches, so Remove, SetCategory and SetDescription never
    // touch a missing record.
    const auto existing = [this, &first]() -> AuctionRecord& {
        const qsizetype at = indexOf(first);
        if (at < 0)
            throw Error(5,
                        QStringLiteral("There is no auction with item number ") + first + QLatin1Char('.'));
        return m_auctions[at];
    };
    const auto is = [&object, &method](const OrvBus::Method& command) {
        return method == command.name && object == command.object;
    };
    if (is(OrvBus::App::DataFolder))
        return m_dataFolder;
    if (object == OrvBus::Auctions::object) {
        if (is(OrvBus::Auctions::Add)) {
            // The trimmed item is compared exactly, so " 123 " duplicates "123", but "abc" and
            // "ABC" can both be added. The new record otherwise keeps its default fields.
            const QString item = first.trimmed();
            for (const AuctionRecord& auction : std::as_const(m_auctions)) {
                if (auction.Item == item)
                    throw Error(Error::Refused, QStringLiteral("Cannot add auction.  Item ") + item +
                                                    QStringLiteral(" already exists in Category ") +
                                                    auction.Category + QLatin1Char('.'));
            }
            AuctionRecord added;
            added.Item = item;
            added.Category = args.value(1).toString();
            m_auctions.append(added);
            return reportAuction(added);
        }
        if (is(OrvBus::Auctions::Remove)) {
            // The copy is taken first because removeAt destroys the original; the index is found
            // again for the removal.
            AuctionRecord removed = existing();
            m_auctions.removeAt(indexOf(first));
            removed.Deleted = true;
            return reportAuction(removed);
        }
        if (is(OrvBus::Auctions::SetCategory)) {
            AuctionRecord& auction = existing();
            auction.Category = args.value(1).toString();
            return reportAuction(auction);
        }
        if (is(OrvBus::Auctions::SetDescription)) {
            AuctionRecord& auction = existing();
            auction.Description = args.value(1).toString();
            return reportAuction(auction);
        }
    } else if (is(OrvBus::Categorys::Remove)) {
        // The count is checked before the name is searched, so with one category even an unknown
        // name gets this refusal.
        if (m_categories.size() < 2)
            throw Error(Error::Refused, QStringLiteral("You must have at least one Category."));
        for (qsizetype i = 0; i < m_categories.size(); ++i) {
            if (m_categories.at(i).Name.compare(first, Qt::CaseInsensitive) == 0) {
                m_categories.removeAt(i);
                reportAs(OrvBus::Categorys::Updated, {QVariant(categoryList())});
                return QVariant();
            }
        }
        throw Error(5, QStringLiteral("There is no category named ") + first + QLatin1Char('.'));
    } else if (is(OrvBus::Settings::SetFlag)) {
        // The value is stored as a bool under whatever name the first argument gives.
        m_settings.insert(first, args.value(1).toBool());
        reportAs(OrvBus::Settings::Updated, {m_settings});
    }
    // Commands not handled above return an invalid QVariant and change nothing.
    return QVariant();
}
