/*
 * Serves the program's settings on the bus. Get reads them, SetFlag writes one of two viewed
 * flags, and View opens the settings view. m_reported holds the record last given to clients and
 * stays empty until the first tell. reportChange emits Updated only after that, and only when the
 * current fields differ from it. It checks on each Settings::Updated, each application tick and
 * each flag written.
 */
#include "SettingsService.h"

#include "Settings.h"
#include "SettingsAdaptor.h"
#include "cApp.h"

SettingsService::SettingsService(BusGate& gate, QObject* parent) : BusService(gate, parent)
{
    new SettingsAdaptor(this);
}

void SettingsService::attach(cApp& app)
{
    BusService::attach(app);
    connect(&app.Settings(), &Settings::Updated, this, &SettingsService::reportChange);
    // The tick catches writes that never raised Settings::Updated. Calling reportChange every tick
    // is harmless, because it compares the fields themselves and emits nothing when they are
    // unchanged.
    connect(&app, &cApp::Ticked, this, &SettingsService::reportChange);
}

Bus::SettingsRecord SettingsService::fields() const
{
    const Settings& settings = app().Settings();
    return {.ConfirmBid = settings.ConfirmBid,
            .ConfirmDel = settings.ConfirmDel,
            .ViewedAuctionAdded = settings.ViewedAuctionAdded,
            .ViewedLookingAtAuction = settings.ViewedLookingAtAuction,
            .ColorActive = settings.ColorActive,
            .ColorCaution = settings.ColorCaution,
            .ColorComplete = settings.ColorComplete,
            .ColorWarning = settings.ColorWarning};
}

QVariantMap SettingsService::Get()
{
    return serveRead([this] { return tell().toMap(); });
}

Bus::SettingsRecord SettingsService::tell()
{
    // A change not yet reported goes to the clients told before; the first one is only told.
    if (!m_reported)
        m_reported = fields();
    else
        reportChange();
    return *m_reported;
}

void SettingsService::SetFlag(const QString& sName, bool bValue)
{
    serveChecked([sName] { checkLength(sName, MaxNameLength, QStringLiteral("The setting's name")); },
                 [this, sName, bValue] {
                     Settings& settings = app().Settings();
                     // Only the two viewed flags can be written here. Any other name throws
                     // InvalidArgument, including the names of the record's other fields, so
                     // nothing is changed or reported.
                     if (sName == Bus::SettingsKey::ViewedAuctionAdded)
                         settings.ViewedAuctionAdded = bValue;
                     else if (sName == Bus::SettingsKey::ViewedLookingAtAuction)
                         settings.ViewedLookingAtAuction = bValue;
                     else
                         throw OrvError(OrvError::InvalidArgument, QStringLiteral("Settings"),
                                        QStringLiteral("The setting ") + sName +
                                            QStringLiteral(" cannot be written here."));
                     reportChange();
                 });
}

void SettingsService::View()
{
    serve([this] { app().Settings().View(); });
}

void SettingsService::reportChange()
{
    // Before any client was told the settings, nothing told can be out of date: the first to ask is told
    // them as they are then.
    if (!m_reported)
        return;
    const Bus::SettingsRecord now = fields();
    // A tick with nothing changed stops here, so clients get one Updated per actual change.
    if (now == *m_reported)
        return;
    m_reported = now;
    Q_EMIT Updated(now.toMap());
}
