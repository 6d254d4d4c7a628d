/*
 * Drives the settings dialog frmSettings through fakes: a FakeDialer or a NetworkManagerDialer for
 * the phone-entry list, scripted browser windows for the account test, a recording message-box
 * sink and a scripted colour dialog. Window wires these together and logs the settings' Updated
 * signal and each save callback in events, so tests can check that Save fires both, once and in
 * that order, and that refusals and cancels fire neither. Settings are filled through XMLManager
 * from XML fragments and compared as stored bytes, which catches any field the dialog alters. The
 * last tests run against a mocked NetworkManager on the session bus and against the shared window
 * that WidgetDialogHost shows.
 */
#include "Dialog.h"
#include "FakeDialer.h"
#include "FakeEngine.h"
#include "NetworkManagerDialer.h"
#include "RecordingMessageBoxSink.h"
#include "RecordingShellHost.h"
#include "ScriptedBrowser.h"
#include "ScriptedDialogBackend.h"
#include "Settings.h"
#include "WidgetDialogHost.h"
#include "XMLManager.h"
#include "XmlDocument.h"
#include "cApp.h"
#include "frmSettings.h"
#include "mMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

namespace {

// The sign-in page the account test expects its browser to open; its base matches the environment
// variable set in initTestCase.
const QString signInUrl = QStringLiteral("http://127.0.0.1:7001/ws/eBayISAPI.dll?SignIn");

// The settings as the state file holds them (the "Settings" element).
QByteArray stored(Settings& settings)
{
    // Writes every field into the manager's node, so two results compare as bytes and any changed
    // field shows.
    XMLManager manager;
    manager.Save(settings, manager.Node());
    return manager.toBytes();
}

// Settings with every default, but for the given elements of the state file's "Settings" element.
void load(Settings& settings, const QString& elements = QString())
{
    // The elements are wrapped in a Settings root and restored over the given settings; elements
    // not named keep their current values.
    XmlDocument document;
    // A failed QVERIFY here returns only from load; the calling test is marked failed but runs on.
    QVERIFY(document.setContent(QStringLiteral("<Settings>%1</Settings>").arg(elements).toUtf8()));
    XMLManager manager;
    manager.Restore(settings, document.documentElement());
}

// The settings dialog on its own settings, dialer, account-test windows, message boxes and colour
// dialog; `events` records the settings' Updated and each save of the state file, in order.
struct Window
{
    // Without a dialer given, the dialog uses this window's own FakeDialer.
    explicit Window(Dialer* useDialer = nullptr)
    {
        // Loaded before the signal is connected, so events starts empty whatever loading emits.
        load(settings);
        QObject::connect(&settings, &Settings::Updated, &settings,
                         [this] { events << QStringLiteral("updated"); });
        // The colour backend's ownership moves to the dialog; the raw colours pointer stays only
        // to script answers and read its runs.
        window = new frmSettings(
            useDialer ? useDialer : &dialer, browsers.factory(), [this] { events << QStringLiteral("save"); },
            boxes, std::unique_ptr<DialogBackend>(colours));
    }
    // delete on a cleared QPointer deletes nothing, so this also holds after the dialog deleted
    // itself.
    ~Window() { delete window; }

    template <typename T> T* child(const QString& name) const
    {
        // A missing control is logged by its name, so a renamed control shows which lookup failed.
        T* found = window->findChild<T*>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }
    QString caption(const QString& slider) const
    {
        // The caption label shares the slider's name after its three-letter prefix, so sldHotBids
        // pairs with lblHotBids.
        return child<QLabel>(QStringLiteral("lbl") + slider.mid(3))->text();
    }
    QString status() const { return child<QLabel>(QStringLiteral("status"))->text(); }
    // Moves a slider as the user does, by one action.
    void move(const QString& slider, QAbstractSlider::SliderAction action) const
    {
        // triggerAction goes through the slider's action signal as a drag or key would, unlike
        // setValue; valueOutsideItsSliderIsKeptUntilMoved depends on this difference.
        child<QSlider>(slider)->triggerAction(action);
    }
    void clickColor(int index) const
    {
        // The colour labels are on the second tab, which is switched to so the label can take the
        // click.
        child<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        QTest::mouseClick(child<QLabel>(QStringLiteral("lblColor_%1").arg(index)), Qt::LeftButton);
    }
    QColor shownColor(int index) const
    {
        // A colour label shows its colour as the Window role of its palette.
        return child<QLabel>(QStringLiteral("lblColor_%1").arg(index))->palette().color(QPalette::Window);
    }
    void save() const { child<QPushButton>(QStringLiteral("cmdSave"))->click(); }

    Settings settings;
    FakeDialer dialer;
    ScriptedBrowsers browsers;
    RecordingMessageBoxSink boxes;
    // Handed to the dialog in the constructor, which then owns it.
    ScriptedDialogBackend* colours = new ScriptedDialogBackend;
    QStringList events;
    // Clears itself when the dialog deletes itself after Save or close, which
    // QTRY_VERIFY(!w.window) waits for.
    QPointer<frmSettings> window;
};

} // namespace

class tst_frmSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Registers the nested map type that NetworkManager's AddConnection takes, so QDBusMessage
        // can marshal it.
        qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
        // The account test then expects its browser to open signInUrl, which is built on this
        // base.
        qputenv("AUCTIONORV_SIGNIN_URL", "http://127.0.0.1:7001");
    }

    void showsEverySetting();
    void sliders_data();
    void sliders();
    void savingUnchangedChangesNothing_data();
    void savingUnchangedChangesNothing();
    void saveStoresEveryControl();
    void valueOutsideItsSliderIsKeptUntilMoved();
    void colourChoice();
    void checkButtonNeedsNameAndPassword();
    void accountTestShowsItsStatusAndStoresNothing();
    void dialUpValidation_data();
    void dialUpValidation();
    void createNewListsTheNewEntry();
    void neitherSaveNorCloseTouchesADial();
    void phoneEntriesFromNetworkManager();
    void hostShowsOneSharedWindow();
};

void tst_frmSettings::showsEverySetting()
{
    Window w;
    // Loaded after the Window's defaults, so only these elements differ from them.
    load(w.settings, QStringLiteral("<Username>bob</Username><Password>s3cret</Password>"
                                    "<ConnectOnRed>True</ConnectOnRed><ConfirmBid>False</ConfirmBid>"
                                    "<ForceIE>True</ForceIE><MinOnClose>False</MinOnClose>"
                                    "<ColorActive>16711680</ColorActive>"));
    // View fills the controls from the settings and shows the dialog.
    w.window->View(w.settings);
    QVERIFY(w.window->isVisible());
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Configurations"));

    auto* tabs = w.child<QTabWidget>(QStringLiteral("SSTab1"));
    QStringList pages;
    for (int i = 0; i < tabs->count(); ++i)
        pages << tabs->tabText(i);
    QCOMPARE(pages, QStringList({"General", "Display", "Options", "Red Mode"}));

    // Each box's caption and state: the loaded elements set ForceIE and ConnectOnRed on and
    // MinOnClose and ConfirmBid off, and the rest keep their defaults.
    const QList<std::tuple<QString, QString, bool>> boxes{
        {"chkMinOnClose", "Minimize to Tray when Auction Window Closes", false},
        {"chkForceIE", "View Auctions only with Auction Orv Browser", true},
        {"chkConfirmMoving", "Confirm Auction Moving", true},
        {"chkConfirmBidding", "Confirm Manual Bidding", false},
        {"chkConfirmDelete", "Confirm Delete Requests", true},
        {"chkAutoDial", "Connect to Internet during \"Red Alert Mode\"", true},
        {"chkSynchClockRed", "Synchronize Clock when \"Red Mode\" begins.", true}};
    for (const auto& [name, caption, checked] : boxes) {
        QCOMPARE(w.child<QCheckBox>(name)->text(), caption);
        QCOMPARE(w.child<QCheckBox>(name)->isChecked(), checked);
    }
    // The stored name and password are shown as they are.
    QCOMPARE(w.child<QLineEdit>(QStringLiteral("txtUserName"))->text(), QStringLiteral("bob"));
    auto* password = w.child<QLineEdit>(QStringLiteral("txtPassword"));
    QCOMPARE(password->text(), QStringLiteral("s3cret"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // The password field shows masking characters, never the stored text.
    QVERIFY(!password->displayText().contains(QLatin1String("s3cret")));
    QCOMPARE(w.child<QPushButton>(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Check eBay Account"));
    QCOMPARE(w.child<QPushButton>(QStringLiteral("cmdSave"))->text(), QStringLiteral("Save Configurations"));
    QCOMPARE(w.child<QPushButton>(QStringLiteral("cmdCreateDialup"))->text(),
             QStringLiteral("Create New..."));

    // The colour labels show the settings' blue-green-red numbers.
    QCOMPARE(w.shownColor(0), QColor(128, 128, 128));
    QCOMPARE(w.shownColor(1), QColor(255, 0, 0));
    QCOMPARE(w.shownColor(2), QColor(128, 0, 0));
    // ColorActive 16711680 is 0xFF0000; read blue-green-red, its high byte is blue, so the label
    // shows pure blue.
    QCOMPARE(w.shownColor(3), QColor(0, 0, 255));
    // The list background keeps its default, shown as white.
    QCOMPARE(w.shownColor(4), QColor(255, 255, 255));
    QStringList titles;
    for (int i = 0; i < 5; ++i)
        titles << w.child<QLabel>(QStringLiteral("lblColorTitle_%1").arg(i))->text();
    QCOMPARE(titles, QStringList({"Auction Completed Color", "Auction Nearly Completed Color",
                                  "Auction Completed Today Color", "Standard Auction Color",
                                  "Auction List Background Color"}));
    // The status line stays empty until an account test or a create request writes to it.
    QCOMPARE(w.status(), QString());
}

void tst_frmSettings::sliders_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QList<int>>("range"); // minimum, maximum, tick interval, page step
    QTest::addColumn<int>("defaultValue");
    QTest::addColumn<QString>("defaultCaption");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("caption");

    // Each row gives a slider's limits, its default value and caption, then a new value and the
    // caption it must produce.
    QTest::newRow("snipe time") << "sldDefaultSnipeTime" << QList<int>{1, 120, 5, 5} << 20
                                << "Default Snipe Time: (20 Seconds)" << 1
                                << "Default Snipe Time: (1 Seconds)";
    QTest::newRow("hot bids") << "sldHotBids" << QList<int>{1, 100, 5, 5} << 10 << "Hot auctions have 10 bids"
                              << 100 << "Hot auctions have 100 bids";
    // The time zone is written as signed two-digit hours: -12 gives "-12:00", -5 gives "-05:00", 9
    // gives "09:00" and 0 gives "00:00".
    QTest::newRow("time zone 0") << "sldLocalTimeZone" << QList<int>{-12, 12, 1, 5} << 0
                                 << "Local Time Zone (GMT 00:00)" << -12 << "Local Time Zone (GMT -12:00)";
    QTest::newRow("time zone one digit")
        << "sldLocalTimeZone" << QList<int>{-12, 12, 1, 5} << 0 << "Local Time Zone (GMT 00:00)" << -5
        << "Local Time Zone (GMT -05:00)";
    QTest::newRow("time zone east") << "sldLocalTimeZone" << QList<int>{-12, 12, 1, 5} << 0
                                    << "Local Time Zone (GMT 00:00)" << 9 << "Local Time Zone (GMT 09:00)";
    QTest::newRow("updates") << "sldMaxUpdates" << QList<int>{1, 15, 1, 1} << 3
                             << "Max Simultaneous Updates: 3 Auctions" << 15
                             << "Max Simultaneous Updates: 15 Auctions";
    QTest::newRow("net check") << "sldNetCheckSecs" << QList<int>{5, 30, 1, 5} << 10
                               << "During \"Red Alert Mode\", check internet every 10 seconds." << 5
                               << "During \"Red Alert Mode\", check internet every 5 seconds.";
    QTest::newRow("red mode") << "sldRedModeMins" << QList<int>{1, 30, 1, 5} << 5
                              << "\"Red Alert Mode\" begins 5 minutes before Snipes are to be sent" << 30
                              << "\"Red Alert Mode\" begins 30 minutes before Snipes are to be sent";
    QTest::newRow("prepare") << "sldPrepareSecs" << QList<int>{30, 300, 15, 15} << 90
                             << "Prepare Auctions 90 Seconds Before Bid" << 300
                             << "Prepare Auctions 300 Seconds Before Bid";
    QTest::newRow("refresh") << "sldTimeLeftRefresh" << QList<int>{1, 30, 1, 5} << 5
                             << "Refresh TimeLeft Column every 5 seconds" << 1
                             << "Refresh TimeLeft Column every 1 seconds";
    // On the day sliders 0 means off, with its own wording instead of "every 0 days".
    QTest::newRow("clock days off") << "sldSynchClockDays" << QList<int>{0, 15, 1, 1} << 3
                                    << "Clock should be updated every 3 days" << 0
                                    << "Do not remind me to update clock";
    QTest::newRow("update days off") << "sldCheckUpdates" << QList<int>{0, 15, 1, 1} << 7
                                     << "Check for updates every 7 days" << 0 << "Do not check for updates";
    QTest::newRow("update days") << "sldCheckUpdates" << QList<int>{0, 15, 1, 1} << 7
                                 << "Check for updates every 7 days" << 1 << "Check for updates every 1 days";
}

void tst_frmSettings::sliders()
{
    QFETCH(QString, slider);
    QFETCH(QList<int>, range);
    QFETCH(int, defaultValue);
    QFETCH(QString, defaultCaption);
    QFETCH(int, value);
    QFETCH(QString, caption);

    Window w;
    w.window->View(w.settings);
    auto* control = w.child<QSlider>(slider);
    QCOMPARE(
        (QList<int>{control->minimum(), control->maximum(), control->tickInterval(), control->pageStep()}),
        range);
    // All sliders move by one on a single step, whatever their page step.
    QCOMPARE(control->singleStep(), 1);
    QCOMPARE(control->value(), defaultValue);
    QCOMPARE(w.caption(slider), defaultCaption);
    // The static sliderCaption produces the same text as the label, so the two cannot drift apart.
    QCOMPARE(frmSettings::sliderCaption(slider, defaultValue), defaultCaption);

    // Every change of the value rewrites the caption.
    control->setValue(value);
    QCOMPARE(w.caption(slider), caption);
}

void tst_frmSettings::savingUnchangedChangesNothing_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("defaults") << QString() << QStringList();
    // Modem is both stored and listed, so the Red Mode dial check passes and Save goes through.
    QTest::newRow("entry selected") << QStringLiteral("<PhoneEntry>Modem</PhoneEntry>"
                                                      "<ConnectOnRed>True</ConnectOnRed>")
                                    << QStringList{"Modem", "Office"};
    // Values that the controls cannot show, from an edited state file: all are kept.
    QTest::newRow("values out of range")
        << QStringLiteral("<LocalTimeZone>14</LocalTimeZone><PrepareSeconds>17</PrepareSeconds>"
                          "<HotBids>0</HotBids><DefaultSnipeTime>500</DefaultSnipeTime>"
                          "<CheckForUpdates>99</CheckForUpdates><AutoSyncDays>-3</AutoSyncDays>"
                          "<MaxAucUpdates>40</MaxAucUpdates><RedMinutes>0</RedMinutes>"
                          "<CheckNetSeconds>2</CheckNetSeconds><TimeLeftRefresh>31</TimeLeftRefresh>"
                          "<ColorComplete>-1</ColorComplete><ColorWarning>2147483647</ColorWarning>"
                          "<ColorCaution>-2147483643</ColorCaution><PhoneEntry>Gone</PhoneEntry>"
                          "<Username>  ann </Username><Password>p&amp;ss word</Password>")
        << QStringList{"Modem"};
    // One hour below the time-zone slider's minimum of -12.
    QTest::newRow("time zone -13") << QStringLiteral("<LocalTimeZone>-13</LocalTimeZone>") << QStringList();
}

void tst_frmSettings::savingUnchangedChangesNothing()
{
    QFETCH(QString, elements);
    QFETCH(QStringList, entries);
    Window w;
    // Set before View, so the phone list is built from these entries.
    w.dialer.entryList = entries;
    load(w.settings, elements);
    // Taken before View, so anything that showing the dialog writes back would show up below.
    const QByteArray before = stored(w.settings);
    w.window->View(w.settings);
    w.save();
    // Byte equality: no field changed, including the values the controls could not show.
    QCOMPARE(stored(w.settings), before);
    // Save emits Updated once and then calls the save callback once.
    QCOMPARE(w.events, QStringList({"updated", "save"}));
    // No message box means the Red Mode dial check passed.
    QVERIFY(w.boxes.boxes.isEmpty());
    // The dialog goes away after Save; QTRY_VERIFY processes events until the pointer clears.
    QTRY_VERIFY(!w.window);
}

void tst_frmSettings::saveStoresEveryControl()
{
    Window w;
    w.dialer.entryList = {QStringLiteral("Modem"), QStringLiteral("Office")};
    load(w.settings, QStringLiteral("<AlwaysOnTop>True</AlwaysOnTop><WindowTop>7</WindowTop>"
                                    "<ViewedWelcome>True</ViewedWelcome><LocalTimeZone>0</LocalTimeZone>"));
    w.window->View(w.settings);
    const QByteArray before = stored(w.settings);

    w.child<QLineEdit>(QStringLiteral("txtUserName"))->setText(QStringLiteral("carol"));
    w.child<QLineEdit>(QStringLiteral("txtPassword"))->setText(QStringLiteral("n3w pass"));
    // Each click flips a box from its default; the expected states below are therefore the
    // opposite of the defaults.
    for (const char* name : {"chkMinOnClose", "chkForceIE", "chkConfirmMoving", "chkConfirmBidding",
                             "chkConfirmDelete", "chkAutoDial", "chkSynchClockRed"})
        w.child<QCheckBox>(QString::fromLatin1(name))->click();
    // One action on each slider from its default: snipe time 20 plus a page of 5 is 25, hot bids
    // 10 plus 5 is 15, time zone 0 minus 1 is -1 and updates 3 plus 1 is 4.
    w.move(QStringLiteral("sldDefaultSnipeTime"), QAbstractSlider::SliderPageStepAdd);
    w.move(QStringLiteral("sldHotBids"), QAbstractSlider::SliderPageStepAdd);
    w.move(QStringLiteral("sldLocalTimeZone"), QAbstractSlider::SliderSingleStepSub);
    w.move(QStringLiteral("sldMaxUpdates"), QAbstractSlider::SliderSingleStepAdd);
    // Prepare 90 plus a page of 15 is 105, net check 10 plus 5 is 15, and Red Mode and refresh
    // each go from 5 to 6.
    w.move(QStringLiteral("sldPrepareSecs"), QAbstractSlider::SliderPageStepAdd);
    w.move(QStringLiteral("sldNetCheckSecs"), QAbstractSlider::SliderPageStepAdd);
    w.move(QStringLiteral("sldRedModeMins"), QAbstractSlider::SliderSingleStepAdd);
    w.move(QStringLiteral("sldTimeLeftRefresh"), QAbstractSlider::SliderSingleStepAdd);
    // The clock days go to their minimum 0 and the update days to their maximum 15, matching the
    // expected values below.
    w.move(QStringLiteral("sldSynchClockDays"), QAbstractSlider::SliderToMinimum);
    w.move(QStringLiteral("sldCheckUpdates"), QAbstractSlider::SliderToMaximum);
    auto* phone = w.child<QComboBox>(QStringLiteral("cboPhoneEntry"));
    // setCurrentIndex does not emit activated, so the user's pick is emitted by hand; index 2 is
    // Office, after the dedicated-internet item and Modem.
    phone->setCurrentIndex(2);
    Q_EMIT phone->activated(2);
    // Every colour dialog run picks 0x0A0B0C and is accepted.
    w.colours->colorAnswer = [](DialogBackend::ColorDialog& d) {
        d.color = 0x0A0B0C;
        return true;
    };
    for (int i = 0; i < 5; ++i)
        w.clickColor(i);
    // Nothing reaches the settings before Save.
    QCOMPARE(stored(w.settings), before);

    w.save();
    const Settings& s = w.settings;
    QCOMPARE(s.Username, QStringLiteral("carol"));
    QCOMPARE(s.Password, QStringLiteral("n3w pass"));
    QCOMPARE((QList<bool>{s.MinOnClose, s.ForceIE, s.ConfirmMove, s.ConfirmBid, s.ConfirmDel, s.ConnectOnRed,
                          s.SyncClockRed}),
             (QList<bool>{false, true, false, false, false, true, false}));
    // The numbers worked out for each slider action above, in the same order as the moves.
    QCOMPARE(
        (QList<int>{s.DefaultSnipeTime, s.HotBids, s.LocalTimeZone, s.MaxAucUpdates, s.PrepareSeconds,
                    s.CheckNetSeconds, s.RedMinutes, s.TimeLeftRefresh, s.AutoSyncDays, s.CheckForUpdates}),
        (QList<int>{25, 15, -1, 4, 105, 15, 6, 6, 0, 15}));
    QCOMPARE(s.PhoneEntry, QStringLiteral("Office"));
    QCOMPARE(
        (QList<int>{s.ColorComplete, s.ColorWarning, s.ColorCaution, s.ColorActive, s.AuctionListBackColor}),
        QList<int>(5, 0x0A0B0C));
    // What the dialog does not edit stays.
    QVERIFY(s.AlwaysOnTop);
    QCOMPARE(s.WindowTop, 7);
    QVERIFY(s.ViewedWelcome);
    QCOMPARE(w.events, QStringList({"updated", "save"}));
    QTRY_VERIFY(!w.window);
}

void tst_frmSettings::valueOutsideItsSliderIsKeptUntilMoved()
{
    {
        Window w;
        // 14 is above the time-zone slider's maximum of 12.
        load(w.settings, QStringLiteral("<LocalTimeZone>14</LocalTimeZone>"));
        w.window->View(w.settings);
        QCOMPARE(w.caption(QStringLiteral("sldLocalTimeZone")),
                 QStringLiteral("Local Time Zone (GMT 14:00)"));
        // The slider clamps to 12, while the caption above still shows the stored 14.
        QCOMPARE(w.child<QSlider>(QStringLiteral("sldLocalTimeZone"))->value(), 12);
        w.save();
        // Saving without touching the slider keeps the stored 14.
        QCOMPARE(w.settings.LocalTimeZone, 14);
    }
    {
        // Moved by the user: the slider's value counts from then on.
        Window w;
        load(w.settings, QStringLiteral("<LocalTimeZone>14</LocalTimeZone>"));
        w.window->View(w.settings);
        // One step down from the clamped 12 gives 11.
        w.move(QStringLiteral("sldLocalTimeZone"), QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(w.caption(QStringLiteral("sldLocalTimeZone")),
                 QStringLiteral("Local Time Zone (GMT 11:00)"));
        w.save();
        QCOMPARE(w.settings.LocalTimeZone, 11);
    }
    {
        // Pushed against its end, which does not change the value, still counts as a move.
        Window w;
        load(w.settings, QStringLiteral("<LocalTimeZone>13</LocalTimeZone>"));
        w.window->View(w.settings);
        // 13 is clamped to 12 and one more step stays at 12.
        w.move(QStringLiteral("sldLocalTimeZone"), QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(w.caption(QStringLiteral("sldLocalTimeZone")),
                 QStringLiteral("Local Time Zone (GMT 12:00)"));
        w.save();
        QCOMPARE(w.settings.LocalTimeZone, 12);
    }
}

void tst_frmSettings::colourChoice()
{
    Window w;
    w.window->View(w.settings);
    // The next colour dialog run picks pure green and is accepted.
    w.colours->colorAnswer = [](DialogBackend::ColorDialog& d) {
        d.color = 0x00FF00;
        return true;
    };
    w.clickColor(0);
    // The dialog starts from black, any colour allowed, owned by the window.
    QCOMPARE(w.colours->colorRuns.size(), 1);
    // The dialog starts from black, not from the label's current colour.
    QCOMPARE(w.colours->colorRuns.constFirst().color, 0);
    QVERIFY(w.colours->colorRuns.constFirst().flags & Dialog::CC_ANYCOLOR);
    QCOMPARE(w.colours->colorRuns.constFirst().owner, w.window.data());
    QCOMPARE(w.shownColor(0), QColor(0, 255, 0));
    // Picking a colour changes only the label; the settings keep their old value until Save.
    QCOMPARE(w.settings.ColorComplete, 8421504);

    // Cancelled: the label keeps its colour.
    w.colours->colorAnswer = {};
    w.clickColor(1);
    QCOMPARE(w.shownColor(1), QColor(255, 0, 0));
    w.save();
    QCOMPARE(w.settings.ColorComplete, 0x00FF00);
    // The cancelled second colour keeps its stored 255, which shows as red because the low byte is
    // red.
    QCOMPARE(w.settings.ColorWarning, 255);
}

void tst_frmSettings::checkButtonNeedsNameAndPassword()
{
    Window w;
    load(w.settings, QStringLiteral("<Username>bob</Username><Password>pw</Password>"));
    w.window->View(w.settings);
    auto* check = w.child<QPushButton>(QStringLiteral("cmdCheck"));
    auto* user = w.child<QLineEdit>(QStringLiteral("txtUserName"));
    auto* password = w.child<QLineEdit>(QStringLiteral("txtPassword"));
    // The check button needs both a name and a password; a single character of each is enough.
    QVERIFY(check->isEnabled());
    user->clear();
    QVERIFY(!check->isEnabled());
    user->setText(QStringLiteral("b"));
    QVERIFY(check->isEnabled());
    password->clear();
    // Clearing either field disables it again.
    QVERIFY(!check->isEnabled());

    // A window opened on settings without a password starts disabled.
    Window empty;
    empty.window->View(empty.settings);
    QVERIFY(!empty.child<QPushButton>(QStringLiteral("cmdCheck"))->isEnabled());
}

void tst_frmSettings::accountTestShowsItsStatusAndStoresNothing()
{
    Window w;
    load(w.settings, QStringLiteral("<Username>bob</Username><Password>old</Password>"));
    w.window->View(w.settings);
    // The test runs with the names as typed, not the stored ones.
    w.child<QLineEdit>(QStringLiteral("txtUserName"))->setText(QStringLiteral("ann"));
    w.child<QLineEdit>(QStringLiteral("txtPassword"))->setText(QStringLiteral("typed pw"));
    QStringList shown;
    auto* check = w.child<QPushButton>(QStringLiteral("cmdCheck"));
    // Each status text is read right after the step that sets it.
    check->click();
    shown << w.status();
    // The browser window the dialog made for this test.
    ScriptedBrowser* first = w.browsers.last();
    QVERIFY(first);
    QCOMPARE(first->navigations, QList<QUrl>{QUrl(signInUrl)});
    // A page load with this title, text and sign-in form; the dialog answers by filling the form.
    first->complete(
        signInUrl, QStringLiteral("Sign In"), QStringLiteral("eBay User ID"),
        {{QStringLiteral("SignInForm"),
          {QStringLiteral("userid"), QStringLiteral("pass"), QStringLiteral("keepMeSignInOption")}}});
    shown << w.status();
    // The browser log shows the typed password put into the form, not the stored one.
    QVERIFY(first->log.contains(QStringLiteral("set SignInForm.pass=typed pw")));
    // A second page load with another title ends the test as signed in.
    first->complete(signInUrl, QStringLiteral("My eBay"), QStringLiteral("Hello"));
    shown << w.status();
    QCOMPARE(shown, QStringList({"Logging out current user...", "Logging in user ann...",
                                 "ann successfully logged in."}));

    // A second test replaces the first, whose window goes.
    const QPointer<ScriptedBrowser> firstWindow = first;
    check->click();
    QCOMPARE(w.status(), QStringLiteral("Logging out current user..."));
    // The first test's browser window is deleted on its own, after the event loop runs.
    QTRY_VERIFY(!firstWindow);
    // Two browser windows were made in all, one per test.
    QCOMPARE(w.browsers.windows.size(), 2);

    // The test stored nothing; closing the window ends the test and its hidden window at once.
    QCOMPARE(w.settings.Username, QStringLiteral("bob"));
    QCOMPARE(w.settings.Password, QStringLiteral("old"));
    // No Updated and no save: the account test stores nothing.
    QVERIFY(w.events.isEmpty());
    const QPointer<ScriptedBrowser> second = w.browsers.last();
    w.window->close();
    QTRY_VERIFY(!w.window);
    // Closing the dialog also ended the second test's hidden browser window.
    QVERIFY(!second);
    QCOMPARE(w.settings.Username, QStringLiteral("bob"));
}

void tst_frmSettings::dialUpValidation_data()
{
    QTest::addColumn<QString>("phoneEntry");
    QTest::addColumn<int>("pick"); // the item the user picks; -1 for none
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("stored");
    QTest::newRow("nothing selected") << "" << -1 << true << "";
    QTest::newRow("entry gone") << "Gone" << -1 << true << "Gone";
    // Picking the dedicated-internet item stores "none" and counts as a choice.
    QTest::newRow("dedicated internet") << "" << 0 << false << "none";
    QTest::newRow("an entry") << "" << 1 << false << "Modem";
}

void tst_frmSettings::dialUpValidation()
{
    QFETCH(QString, phoneEntry);
    QFETCH(int, pick);
    QFETCH(bool, refused);
    QFETCH(QString, stored);

    Window w;
    w.dialer.entryList = {QStringLiteral("Modem")};
    w.settings.PhoneEntry = phoneEntry;
    w.window->View(w.settings);
    auto* phone = w.child<QComboBox>(QStringLiteral("cboPhoneEntry"));
    // The list starts with no selection when the stored entry is empty or not among the listed
    // entries.
    QCOMPARE(phone->currentIndex(), -1);
    if (pick >= 0) {
        phone->setCurrentIndex(pick);
        // Emitted by hand because setCurrentIndex does not emit activated.
        Q_EMIT phone->activated(pick);
    }
    // Turning on dialling in Red Mode is what requires an entry to be chosen.
    w.child<QCheckBox>(QStringLiteral("chkAutoDial"))->setChecked(true);
    // A changed name shows whether a refused Save stored anything else.
    w.child<QLineEdit>(QStringLiteral("txtUserName"))->setText(QStringLiteral("changed"));
    w.save();

    if (refused) {
        QCOMPARE(w.boxes.boxes.size(), 1);
        const RecordingMessageBoxSink::Box& box = w.boxes.boxes.constFirst();
        QCOMPARE(box.title, QStringLiteral("Validation Failed"));
        QCOMPARE(box.text,
                 QStringLiteral("You must select a dialup account if you want to connect to the internet "
                                "during Red Mode"));
        QCOMPARE(box.icon, MessageBoxSink::Information);
        QCOMPARE(box.buttons, MessageBoxSink::Ok);
        // Nothing stored, the window stays open.
        QVERIFY(!w.settings.ConnectOnRed);
        QCOMPARE(w.settings.Username, QString());
        QVERIFY(w.events.isEmpty());
        // The refused dialog stays open for another try.
        QVERIFY(w.window && w.window->isVisible());
    } else {
        QVERIFY(w.boxes.boxes.isEmpty());
        QVERIFY(w.settings.ConnectOnRed);
        QCOMPARE(w.events, QStringList({"updated", "save"}));
    }
    // A refused Save keeps the old entry, so "Gone" stays stored.
    QCOMPARE(w.settings.PhoneEntry, stored);
}

void tst_frmSettings::createNewListsTheNewEntry()
{
    Window w;
    w.dialer.entryList = {QStringLiteral("Modem")};
    w.settings.PhoneEntry = QStringLiteral("Modem");
    w.window->View(w.settings);
    auto* phone = w.child<QComboBox>(QStringLiteral("cboPhoneEntry"));
    w.child<QPushButton>(QStringLiteral("cmdCreateDialup"))->click();
    // The button asks the dialer once to open its editor.
    QCOMPARE(w.dialer.createRequests, 1);
    // The user saves a new entry in the system's editor; the list follows and keeps the selection.
    w.dialer.listEntries({QStringLiteral("Modem"), QStringLiteral("Mobile")});
    // The dedicated-internet item first, then the two entries.
    QCOMPARE(phone->count(), 3);
    QCOMPARE(phone->itemText(2), QStringLiteral("Mobile"));
    // The selection is kept by the item's data, not by its position.
    QCOMPARE(phone->currentData().toString(), QStringLiteral("Modem"));

    // Without an editor the status says so.
    Window none;
    // No dialer, an empty save callback and no colour backend.
    auto* noDialer = new frmSettings(nullptr, none.browsers.factory(), {}, none.boxes);
    noDialer->View(none.settings);
    noDialer->findChild<QPushButton*>(QStringLiteral("cmdCreateDialup"))->click();
    QCOMPARE(noDialer->findChild<QLabel*>(QStringLiteral("status"))->text(),
             QStringLiteral("No editor for dial-up connections is installed."));
    // Only the dedicated-internet item is listed.
    QCOMPARE(noDialer->findChild<QComboBox*>(QStringLiteral("cboPhoneEntry"))->count(), 1);
    // Deleted by hand, since no Window holds this dialog.
    delete noDialer;
}

void tst_frmSettings::neitherSaveNorCloseTouchesADial()
{
    // The connection watch is dialling when the user saves the settings, and again when he closes them.
    for (const bool saving : {true, false}) {
        Window w;
        w.dialer.entryList = {QStringLiteral("Modem"), QStringLiteral("Office")};
        w.settings.PhoneEntry = QStringLiteral("Modem");
        w.settings.ConnectOnRed = true;
        // A dial of Modem is under way before the dialog opens.
        w.dialer.setEntryName(QStringLiteral("Modem"));
        w.dialer.Dial();
        // Counts disconnect signals; neither Save nor close may end the dial.
        QSignalSpy ended(&w.dialer, &Dialer::OnDisconnect);
        w.window->View(w.settings);
        auto* phone = w.child<QComboBox>(QStringLiteral("cboPhoneEntry"));
        // Picks Office, so a save would change the stored entry while Modem is still dialling.
        phone->setCurrentIndex(2);
        Q_EMIT phone->activated(2);
        if (saving)
            w.save();
        else
            w.window->close();
        QTRY_VERIFY(!w.window);
        // The dial keeps going on Modem, with no new dial started and no entry renamed.
        QCOMPARE(w.dialer.ConnectionState(), Dialer::Dialling);
        QCOMPARE(w.dialer.dialled, QStringList{"Modem"});
        QCOMPARE(w.dialer.entryName, QStringLiteral("Modem"));
        QCOMPARE(ended.size(), 0);
        // Save stores the new pick; closing keeps the old one.
        QCOMPARE(w.settings.PhoneEntry, saving ? QStringLiteral("Office") : QStringLiteral("Modem"));
        // The dial still reports to whoever listens.
        w.dialer.reportConnected();
        QCOMPARE(w.dialer.ConnectionState(), Dialer::Connected);
    }
}

void tst_frmSettings::phoneEntriesFromNetworkManager()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = QStringLiteral("org.freedesktop.NetworkManager");
    QProcess mock;
    mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts python-dbusmock's NetworkManager template as a service on the session bus.
    mock.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                QStringLiteral("--template"), QStringLiteral("networkmanager")});
    QVERIFY2(mock.waitForStarted(), "python3-dbusmock is needed");
    // Waits up to 15 seconds for the mock to take NetworkManager's bus name.
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(service), 15000);
    // Adds a ppp connection profile with the given name; true only when the call gets a normal
    // reply, not an error.
    const auto addProfile = [&](const QString& name) {
        const QMap<QString, QVariantMap> settings{
            {QStringLiteral("connection"),
             QVariantMap{{QStringLiteral("id"), name}, {QStringLiteral("type"), QStringLiteral("ppp")}}}};
        QDBusMessage call = QDBusMessage::createMethodCall(
            service, QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
            QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("AddConnection"));
        call << QVariant::fromValue(settings);
        return bus.call(call).type() == QDBusMessage::ReplyMessage;
    };
    QVERIFY(addProfile(QStringLiteral("Modem")));
    QVERIFY(addProfile(QStringLiteral("Office VPN")));

    // The dialer reads its entries from the mock over the same bus.
    NetworkManagerDialer dialer(bus);
    Window w(&dialer);
    w.settings.PhoneEntry = QStringLiteral("Office VPN");
    // The entry list fills in after construction, so this waits for both profiles.
    QTRY_COMPARE(dialer.entries().size(), 2);
    w.window->View(w.settings);
    auto* phone = w.child<QComboBox>(QStringLiteral("cboPhoneEntry"));
    const auto items = [phone] {
        QStringList listed;
        for (int i = 0; i < phone->count(); ++i)
            listed << phone->itemText(i) + QLatin1Char('=') + phone->itemData(i).toString();
        return listed;
    };
    // Each item as its text and data: the dedicated-internet item comes first with data "none",
    // and each profile's data is its name.
    QCOMPARE(items(), QStringList({"Dedicated Internet=none", "Modem=Modem", "Office VPN=Office VPN"}));
    // The stored entry is selected when the dialog opens.
    QCOMPARE(phone->currentText(), QStringLiteral("Office VPN"));
    QVERIFY(!phone->itemIcon(0).isNull());
    QVERIFY(!phone->itemIcon(1).isNull());

    // A profile made while the window is open joins the list.
    QVERIFY(addProfile(QStringLiteral("Mobile")));
    // The list grows by itself, with no call from the test.
    QTRY_COMPARE(phone->count(), 4);
    QCOMPARE(items().constLast(), QStringLiteral("Mobile=Mobile"));
    // Adding a profile keeps the selection.
    QCOMPARE(phone->currentText(), QStringLiteral("Office VPN"));

    delete w.window;
    // The mock is stopped and reaped, so it does not outlive the test.
    mock.kill();
    mock.waitForFinished();
}

void tst_frmSettings::hostShowsOneSharedWindow()
{
    RecordingShellHost recording;
    RecordingMessageBoxSink boxes;
    FakeEngine engine;
    // An application on recording and fake parts, so nothing real is shown or started.
    cApp app(recording, boxes, engine.factories());
    // Registered globally so code that reaches the application through mMain finds this one.
    mMain::setApp(&app);
    {
        // The host lives in an inner block, so it is gone before the application is unregistered
        // below.
        WidgetDialogHost host;
        app.Settings().Username = QStringLiteral("first");
        host.viewSettings(app.Settings());
        app.Settings().Username = QStringLiteral("second");
        // Viewing the settings again, with a changed name, must reuse the first window.
        host.viewSettings(app.Settings());
        QList<frmSettings*> open;
        // Counts visible settings windows among all top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<frmSettings*>(widget); window && window->isVisible())
                open << window;
        }
        QCOMPARE(open.size(), 1);
        // View fills the one window afresh.
        QCOMPARE(open.constFirst()->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text(),
                 QStringLiteral("second"));
    }
    // Cleared because app is a local that is destroyed when the function ends.
    mMain::setApp(nullptr);
}

// Creates the QApplication that the widgets need and runs each private slot as a test.
QTEST_MAIN(tst_frmSettings)
#include "tst_frmSettings.moc"
