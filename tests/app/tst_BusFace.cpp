#include "Auctions.h"
#include "AuctionsService.h"
#include "BusFace.h"
#include "BusGate.h"
#include "BusMembers.h"
#include "BusService.h"
#include "Category.h"
#include "Categorys.h"
#include "Clock.h"
#include "DateTimes.h"
#include "FakeEngine.h"
#include "FakeTimeSource.h"
#include "OrvBus.h"
#include "ProgramOnTheBus.h"
#include "RecordPack.h"
#include "RecordingMessageBoxSink.h"
#include "RecordingShellHost.h"
#include "Settings.h"
#include "TestDataFolder.h"
#include "TrayIcon.h"
#include "Unloader.h"
#include "UnwritableDataFolder.h"
#include "cApp.h"
#include "frmTrayIcon.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

QDBusMessage callOf(const QString& path, const QString& interface, const QString& method,
                    const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(OrvBus::serviceName, path, interface, method);
    call.setArguments(arguments);
    return call;
}

// The reply to a call of one of the program's objects by its name ("Auctions"), from `client`; the
// program's objects live on this thread, so the answer comes while the test waits in the event loop.
QDBusMessage replyTo(QDBusConnection& client, const QString& object, const QString& method,
                     const QVariantList& arguments)
{
    const QString path =
        object == QLatin1String("HandOver") ? OrvBus::handOverPath : QLatin1Char('/') + object;
    const QString interface =
        object == QLatin1String("HandOver") ? OrvBus::handOverInterface : OrvBus::interfaceOf(object);
    QDBusPendingCall call = client.asyncCall(callOf(path, interface, method, arguments));
    if (!QTest::qWaitFor([&] { return call.isFinished(); }, 20000))
        return QDBusMessage();
    return call.reply();
}

// What a refused call must leave as it was: every auction's item, category and description, and the
// categories.
QString modelText(cApp& app)
{
    QStringList lines;
    for (const AuctionPtr& auction : app.Auctions().Items())
        lines << auction->Item + QLatin1Char('|') + auction->Category + QLatin1Char('|') +
                     QString::number(auction->Description.size());
    for (const CategoryPtr& category : app.Categorys().Items())
        lines << category->Name;
    return lines.join(QLatin1Char('\n'));
}

// The methods, signals and properties of the interface `name` in introspection XML, one line each, sorted:
// a member's argument types, those that go in (a method's, unless they say otherwise) apart from those
// that come out (a method's answer, a signal's arguments), and a property's type and access. Names of
// arguments and annotations are left out: they do not travel.
QStringList membersOf(const QString& xml, const QString& name)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return {QStringLiteral("(unreadable XML)")};
    QStringList members;
    for (QDomElement interface = document.documentElement().firstChildElement(QStringLiteral("interface"));
         !interface.isNull(); interface = interface.nextSiblingElement(QStringLiteral("interface"))) {
        if (interface.attribute(QStringLiteral("name")) != name)
            continue;
        for (QDomElement member = interface.firstChildElement(); !member.isNull();
             member = member.nextSiblingElement()) {
            const QString kind = member.tagName();
            const QString memberName = member.attribute(QStringLiteral("name"));
            if (kind == QLatin1String("property")) {
                members << kind + QLatin1Char(' ') + memberName + QLatin1Char(' ') +
                               member.attribute(QStringLiteral("type")) + QLatin1Char(' ') +
                               member.attribute(QStringLiteral("access"));
                continue;
            }
            if (kind != QLatin1String("method") && kind != QLatin1String("signal"))
                continue;
            // In order within each direction; the bus keeps a method's arguments and its answer apart.
            QStringList in;
            QStringList out;
            for (QDomElement arg = member.firstChildElement(QStringLiteral("arg")); !arg.isNull();
                 arg = arg.nextSiblingElement(QStringLiteral("arg"))) {
                const bool isIn =
                    kind == QLatin1String("method") &&
                    arg.attribute(QStringLiteral("direction"), QStringLiteral("in")) == QLatin1String("in");
                (isIn ? in : out) << arg.attribute(QStringLiteral("type"));
            }
            members << kind + QLatin1Char(' ') + memberName + QLatin1Char('(') +
                           in.join(QStringLiteral(", ")) + QStringLiteral(") -> (") +
                           out.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
    }
    members.sort();
    return members;
}

} // namespace

// Takes a bus signal's map argument (the bus library connects signals to named slots only).
class SettingsListener : public QObject
{
    Q_OBJECT
public:
    explicit SettingsListener(std::function<void(const QVariantMap&)> take) : m_take(std::move(take)) {}

public Q_SLOTS:
    void take(const QVariantMap& fields) { m_take(fields); }

private:
    std::function<void(const QVariantMap&)> m_take;
};

// Takes a bus signal's text argument.
class TextListener : public QObject
{
    Q_OBJECT
public:
    explicit TextListener(QStringList& texts) : m_texts(texts) {}

public Q_SLOTS:
    void take(const QString& text) { m_texts << text; }

private:
    QStringList& m_texts;
};

// The program's face on the bus while it starts: its objects are there from the moment its name is
// claimed, and what they are asked before the state file is loaded is answered once it is, in order.
class tst_BusFace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsDuringTheStartAreAnsweredOnceLoaded()
    {
        TestDataFolder data;
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        // A second start and a client, each on a connection of its own.
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client");
        QVERIFY(client.isConnected());

        auto face = std::make_unique<BusFace>(bus);
        QVERIFY(face->claim());
        QVERIFY(BusFace::isStarting(client));
        QDBusPendingCall handOver = client.asyncCall(callOf(OrvBus::handOverPath, OrvBus::handOverInterface,
                                                            OrvBus::HandOver::SetText.name, {"Show"}));
        QDBusPendingCall hold = client.asyncCall(
            callOf(OrvBus::unloaderPath, OrvBus::unloaderInterface, OrvBus::Unloader::RegisterHold.name));
        QTest::qWait(300);
        QVERIFY(!handOver.isFinished());
        QVERIFY(!hold.isFinished());

        RecordingShellHost host;
        RecordingMessageBoxSink boxes;
        FakeEngine engine;
        cApp app(host, boxes, engine.factories());
        face->attach(app);
        app.Load();
        app.hide();
        face->open();
        QVERIFY(!BusFace::isStarting(client));

        // Answered on turns of this thread's event loop, where the objects live.
        QTRY_VERIFY(handOver.isFinished() && hold.isFinished());
        QVERIFY2(!handOver.isError(), qPrintable(handOver.error().message()));
        QCOMPARE(handOver.reply().arguments().value(0).toBool(), true);
        QVERIFY2(!hold.isError(), qPrintable(hold.error().message()));
        // The "Show" reached the mailbox of the program as it now is, and the hold holds it.
        QTRY_COMPARE(app.State(), AppStarted);
        QVERIFY(!app.Unloader().Available());

        // A second instance cannot claim the name; the first gives it back when it goes.
        BusFace second(client);
        QVERIFY(!second.claim());
        face.reset();
        QTRY_VERIFY(!client.interface()->isServiceRegistered(OrvBus::serviceName).value());
        QDBusConnection::disconnectFromBus("client");
    }

    // Each object exports at its path just what its interface in bus/dbus/ declares, no more and no less.
    // HandOver and Unloader are written by hand rather than generated from there, so this is what holds
    // them to their interface; the generated ones come along at no cost.
    void objectsExportWhatTheirInterfacesDeclare_data()
    {
        QTest::addColumn<QString>("object");

        const QDir folder(QStringLiteral(ORV_BUS_INTERFACES));
        const QString prefix = OrvBus::interfaceOf(QString());
        const QStringList files = folder.entryList({prefix + QStringLiteral("*.xml")}, QDir::Files);
        for (const QString& file : files) {
            const QString object = file.mid(prefix.size()).chopped(4);
            QTest::newRow(qPrintable(object)) << object;
        }
        // A folder that holds no interface would leave nothing to check: that row fails instead.
        if (files.isEmpty())
            QTest::newRow("no interface found") << QString();
    }

    void objectsExportWhatTheirInterfacesDeclare()
    {
        QFETCH(QString, object);

        QFile file(QDir(QStringLiteral(ORV_BUS_INTERFACES)).filePath(OrvBus::interfaceOf(object) + ".xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList declared =
            membersOf(QString::fromUtf8(file.readAll()), OrvBus::interfaceOf(object));
        QVERIFY2(!declared.isEmpty(), "the file declares no members of its interface");

        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "introspect");
        QVERIFY(client.isConnected());
        ProgramOnTheBus program;
        QVERIFY(program.start());
        QDBusPendingCall call = client.asyncCall(callOf(QLatin1Char('/') + object,
                                                        QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                        QStringLiteral("Introspect")));
        QVERIFY(QTest::qWaitFor([&] { return call.isFinished(); }, 20000));
        QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        const QStringList exported =
            membersOf(call.reply().arguments().value(0).toString(), OrvBus::interfaceOf(object));
        QStringList missing;
        QStringList extra;
        for (const QString& member : declared)
            if (!exported.contains(member))
                missing << member;
        for (const QString& member : exported)
            if (!declared.contains(member))
                extra << member;
        QVERIFY2(missing.isEmpty() && extra.isEmpty(),
                 qPrintable(QStringLiteral("declared, not exported: [%1]; exported, not declared: [%2]")
                                .arg(missing.join(QStringLiteral("; ")), extra.join(QStringLiteral("; ")))));
        QCOMPARE(exported, declared);
        QDBusConnection::disconnectFromBus("introspect");
    }

    // Texts longer than anything the program keeps, and names of categories that do not exist, are
    // refused with their number and a sentence, and the model stays as it was.
    void refusedCallsChangeNothing_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");

        const QString watch = QStringLiteral("110023456789");
        const QString longItem(BusService::MaxItemLength + 1, QLatin1Char('7'));
        const QString longName(BusService::MaxNameLength + 1, QLatin1Char('n'));
        const QString itemText = QStringLiteral("The item number is longer than 32 characters.");
        const QString nameText = QStringLiteral("The category name is longer than 255 characters.");
        const QString noToys = QStringLiteral("There is no category named Toys.");
        const struct
        {
            const char* row;
            const OrvBus::Method* method;
            QVariantList args;
            int number;
            QString text;
        } rows[] = {
            {"Exists, long item", &OrvBus::Auctions::Exists, {longItem}, 11, itemText},
            {"Add, long item", &OrvBus::Auctions::Add, {longItem, "Default"}, 11, itemText},
            {"Add, long category", &OrvBus::Auctions::Add, {"445566", longName}, 11, nameText},
            {"Add, unknown category", &OrvBus::Auctions::Add, {"445566", "Toys"}, 5, noToys},
            {"Remove, long item", &OrvBus::Auctions::Remove, {longItem}, 11, itemText},
            {"SetCategory, long item", &OrvBus::Auctions::SetCategory, {longItem, "Default"}, 11, itemText},
            {"SetCategory, long category", &OrvBus::Auctions::SetCategory, {watch, longName}, 11, nameText},
            {"SetCategory, unknown category", &OrvBus::Auctions::SetCategory, {watch, "Toys"}, 5, noToys},
            {"SetDescription, long item", &OrvBus::Auctions::SetDescription, {longItem, "x"}, 11, itemText},
            {"SetDescription, long description",
             &OrvBus::Auctions::SetDescription,
             {watch, QString(BusService::MaxTextLength + 1, QLatin1Char('d'))},
             11,
             QStringLiteral("The description is longer than 65536 characters.")},
            {"ViewAdd, long category", &OrvBus::Auctions::ViewAdd, {"445566", longName}, 11, nameText},
            {"ViewEdit, long item", &OrvBus::Auctions::ViewEdit, {longItem}, 11, itemText},
            {"ViewEditBid, long item", &OrvBus::Auctions::ViewEditBid, {longItem}, 11, itemText},
            {"ViewNewBid, long item", &OrvBus::Auctions::ViewNewBid, {longItem}, 11, itemText},
            {"Remove, long category", &OrvBus::Categorys::Remove, {longName}, 11, nameText},
            {"Remove, unknown category, the last one left", &OrvBus::Categorys::Remove, {"Toys"}, 5, noToys},
            {"ViewEdit, long category", &OrvBus::Categorys::ViewEdit, {longName}, 11, nameText},
            {"ViewRemove, long category", &OrvBus::Categorys::ViewRemove, {longName}, 11, nameText},
            {"SendBid, long item", &OrvBus::BidManager::SendBid, {longItem}, 11, itemText},
            {"DownloadItem, long item", &OrvBus::Updaters::DownloadItem, {longItem}, 11, itemText},
            {"DownloadItems, one long item",
             &OrvBus::Updaters::DownloadItems,
             {QStringList{watch, longItem}},
             11,
             itemText},
            {"Parse, long item", &OrvBus::Updater::Parse, {longItem, "<TITLE>t</TITLE>"}, 11, itemText},
            {"Parse, page over 8 MB",
             &OrvBus::Updater::Parse,
             {watch, QString(8 * 1024 * 1024 + 1, QLatin1Char('p'))},
             11,
             QStringLiteral("The page is too large to read.")},
            {"SetFlag, long name",
             &OrvBus::Settings::SetFlag,
             {longName, true},
             11,
             QStringLiteral("The setting's name is longer than 255 characters.")},
            {"SetText, long text",
             &OrvBus::HandOver::SetText,
             {longName},
             11,
             QStringLiteral("The text is longer than 255 characters.")},
        };
        for (const auto& row : rows)
            QTest::newRow(row.row) << row.method->object << row.method->name << row.args << row.number
                                   << row.text;
    }

    void refusedCallsChangeNothing()
    {
        QFETCH(QString, object);
        QFETCH(QString, method);
        QFETCH(QVariantList, args);
        QFETCH(int, number);
        QFETCH(QString, text);

        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "refused");
        QVERIFY(client.isConnected());
        ProgramOnTheBus program;
        QVERIFY(program.start());
        cApp& app = program.app;
        app.Auctions().Add(QStringLiteral("110023456789"), QStringLiteral("Default"));
        QCOMPARE(app.Categorys().Count(), 1);
        const QString before = modelText(app);

        const QDBusMessage reply = replyTo(client, object, method, args);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.arguments(), (QVariantList{text, number}));
        QCOMPARE(modelText(app), before);
        QVERIFY(client.interface()->isServiceRegistered(OrvBus::serviceName).value());
        QDBusConnection::disconnectFromBus("refused");
    }

    // At the limits the texts are taken; a category is found whatever its letter case, and an auction
    // moved or added there takes the category's own name.
    void textsAtTheirLimitsAreTaken()
    {
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "limits");
        ProgramOnTheBus program;
        QVERIFY(program.start());
        cApp& app = program.app;
        app.Categorys().Add(QStringLiteral("Books"), false, 1);

        const QString item(BusService::MaxItemLength, QLatin1Char('4'));
        QCOMPARE(replyTo(client, "Auctions", "Add", {item, "bOOKS"}).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(app.Auctions().Item(item)->Category, QStringLiteral("Books"));
        const QString description(BusService::MaxTextLength, QLatin1Char('d'));
        QCOMPARE(replyTo(client, "Auctions", "SetDescription", {item, description}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(app.Auctions().Item(item)->Description, description);
        QCOMPARE(replyTo(client, "Auctions", "SetCategory", {item, "default"}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(app.Auctions().Item(item)->Category, QStringLiteral("Default"));
        // A name at its limit is looked up: not there.
        const QDBusMessage unknown =
            replyTo(client, "Categorys", "Remove", {QString(BusService::MaxNameLength, QLatin1Char('n'))});
        QCOMPARE(unknown.arguments().value(1).toInt(), 5);
        QDBusConnection::disconnectFromBus("limits");
    }

    // The whole list, packed once per change, is always the list as the model holds it now: each record
    // as a report of it would carry it, after changes, removals, additions and a level that moved on with
    // the site clock.
    void theWholeListFollowsEveryChange()
    {
        FakeTimeSource pc;
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "reader");
        ProgramOnTheBus program;
        QVERIFY(program.start());
        cApp& app = program.app;
        const QDateTime siteNow = app.Clock().Time();
        for (int i = 0; i < 3; ++i) {
            const AuctionPtr auction =
                app.Auctions().Add(QString::number(5000 + i), QStringLiteral("Default"));
            auction->Description = QStringLiteral("Lot %1, \u00e9t\u00e9").arg(i);
            auction->EndTime = siteNow.addSecs(600 + 86400 * i);
            auction->Price = 1.25 * i;
            auction->Changed();
        }
        const auto read = [&] {
            const QDBusMessage reply = replyTo(client, "Auctions", "Items", {});
            const QDBusArgument argument = reply.arguments().value(0).value<QDBusArgument>();
            QVariantMap answer;
            argument >> answer;
            return RecordPack::unpackList(answer.value(QStringLiteral("Items")).toByteArray());
        };
        const auto expected = [&] {
            QVariantList records;
            for (const AuctionPtr& auction : app.Auctions().Items())
                records << AuctionsService::record(*auction);
            return records;
        };
        QCOMPARE(read(), expected());

        const AuctionPtr first = app.Auctions().Item(QStringLiteral("5000"));
        first->SysComments = QStringLiteral("Bid failed.");
        first->SnipeState = OR2BidFailed;
        first->Changed();
        app.Auctions().Remove(QStringLiteral("5001"));
        app.Auctions().Add(QStringLiteral("6000"), QStringLiteral("Default"));
        QCOMPARE(read(), expected());
        QCOMPARE(read().size(), 3);

        // Ten minutes from the end the first is in caution; six minutes on, in warning.
        QCOMPARE(read().value(0).toMap().value(QStringLiteral("TimeLeftLevel")).toInt(), int(OR2Caution));
        pc.advanceSeconds(360);
        QCOMPARE(read().value(0).toMap().value(QStringLiteral("TimeLeftLevel")).toInt(), int(OR2Warning));
        QCOMPARE(read(), expected());
        QDBusConnection::disconnectFromBus("reader");
    }

    // Ten clients ask for the list while a state file of 10,000 auctions loads, and one of them leaves
    // before it is answered: the others each get the whole list once it has loaded.
    void clientsAskingDuringALargeLoadGetTheWholeList()
    {
        TestDataFolder data;
        {
            QString xml = QStringLiteral("<Root><Auctions>");
            for (int i = 0; i < 10000; ++i)
                xml += QStringLiteral("<Auction><Item>%1</Item><Description>Lot %1</Description><EndTime>"
                                      "2099-03-04 18:30:00</EndTime><Category>Default</Category></Auction>")
                           .arg(110000000000LL + i);
            xml += QStringLiteral("</Auctions></Root>");
            QFile file(cApp::stateFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(xml.toUtf8());
        }
        BusFace face(QDBusConnection::sessionBus());
        QVERIFY(face.claim());
        QList<QDBusPendingCall> calls;
        for (int i = 0; i < 10; ++i) {
            QDBusConnection client =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("during%1").arg(i));
            calls << client.asyncCall(
                callOf(OrvBus::auctionsPath, OrvBus::interfaceOf("Auctions"), QStringLiteral("Items")));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("during9"));
        calls.removeLast();
        RecordingShellHost host;
        RecordingMessageBoxSink boxes;
        FakeEngine engine;
        cApp app(host, boxes, engine.factories());
        face.attach(app);
        app.Load();
        QCOMPARE(app.Auctions().Count(), 10000);
        app.hide();
        face.open();
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(calls.cbegin(), calls.cend(),
                                             [](const QDBusPendingCall& call) { return call.isFinished(); }),
                                 30000);
        for (const QDBusPendingCall& call : std::as_const(calls)) {
            QVERIFY2(!call.isError(), qPrintable(call.error().message()));
            QVariantMap answer;
            call.reply().arguments().value(0).value<QDBusArgument>() >> answer;
            const QVariantList records =
                RecordPack::unpackList(answer.value(QStringLiteral("Items")).toByteArray());
            QCOMPARE(records.size(), 10000);
            QCOMPARE(records.last().toMap().value(QStringLiteral("Item")).toString(),
                     QStringLiteral("110000009999"));
        }
        for (int i = 0; i < 9; ++i)
            QDBusConnection::disconnectFromBus(QStringLiteral("during%1").arg(i));
    }

    // The heartbeat reports the settings only when they differ from what the clients were told, the
    // snapshot included: a client that has just bound hears no report of what it already holds, and one
    // bound before hears of a change that a later client's snapshot carries.
    void settingsAreReportedAtTheHeartbeatOnlyWhenChanged()
    {
        TestDataFolder data;
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "listener");
        QVERIFY(client.isConnected());
        BusFace face(bus);
        QVERIFY(face.claim());
        RecordingShellHost host;
        RecordingMessageBoxSink boxes;
        FakeEngine engine;
        cApp app(host, boxes, engine.factories());
        face.attach(app);
        app.Load();
        app.hide();
        face.open();

        QList<QVariantMap> reports;
        SettingsListener listener([&reports](const QVariantMap& fields) { reports << fields; });
        QVERIFY(client.connect(OrvBus::serviceName, OrvBus::settingsPath, OrvBus::interfaceOf("Settings"),
                               QStringLiteral("Updated"), &listener, SLOT(take(QVariantMap))));
        // A round trip: what the program sent before its answer has arrived with it.
        const auto snapshot = [&] {
            QDBusPendingCall call = client.asyncCall(
                callOf(OrvBus::appPath, OrvBus::interfaceOf("App"), QStringLiteral("Snapshot")));
            QTRY_VERIFY(call.isFinished());
            QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        };
        const auto beat = [&] {
            Q_EMIT app.Ticked();
            snapshot();
        };
        // A beat before any client was told anything, as the heartbeat can give while a client binds.
        beat();
        beat();
        QVERIFY2(reports.isEmpty(), "a report of settings that had not changed");

        // A window that writes a setting without telling: the next beat reports it, once.
        app.Settings().ConfirmDel = !app.Settings().ConfirmDel;
        beat();
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports.at(0).value(QStringLiteral("ConfirmDel")).toBool(), app.Settings().ConfirmDel);
        beat();
        QCOMPARE(reports.size(), 1);

        // Written without telling, then a client binds before the next beat: the clients already bound
        // still hear of it.
        app.Settings().ConfirmDel = !app.Settings().ConfirmDel;
        snapshot();
        QTRY_COMPARE(reports.size(), 2);
        QCOMPARE(reports.at(1).value(QStringLiteral("ConfirmDel")).toBool(), app.Settings().ConfirmDel);
        beat();
        QCOMPARE(reports.size(), 2);
        client.disconnect(OrvBus::serviceName, OrvBus::settingsPath, OrvBus::interfaceOf("Settings"),
                          QStringLiteral("Updated"), &listener, SLOT(take(QVariantMap)));
        QDBusConnection::disconnectFromBus("listener");
    }
    // A client's status line is the program's: a save failure shows there, and a later successful save
    // takes it away again, back to the status it covered.
    void aClientsStatusFollowsASaveThatSucceedsAgain()
    {
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "status");
        QVERIFY(client.isConnected());
        ProgramOnTheBus program;
        QVERIFY(program.start());
        cApp& app = program.app;
        QStringList heard;
        TextListener listener(heard);
        QVERIFY(client.connect(OrvBus::serviceName, OrvBus::appPath, OrvBus::interfaceOf("App"),
                               QStringLiteral("StatusChange"), &listener, SLOT(take(QString))));
        app.setStatus(QStringLiteral("Watching auction(s) with scheduled bids."));
        {
            UnwritableDataFolder unwritable(program.data.filePath(QStringLiteral("plain")));
            QVERIFY(!app.Save());
        }
        QVERIFY(app.Save());
        // A round trip: what the program sent before its answer has arrived with it.
        QDBusMessage get = QDBusMessage::createMethodCall(OrvBus::serviceName, OrvBus::appPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get.setArguments({OrvBus::interfaceOf("App"), QStringLiteral("Status")});
        QDBusPendingCall status = client.asyncCall(get);
        QTRY_VERIFY(status.isFinished());
        QCOMPARE(status.reply().type(), QDBusMessage::ReplyMessage);
        QCOMPARE(status.reply().arguments().value(0).value<QDBusVariant>().variant().toString(),
                 QStringLiteral("Watching auction(s) with scheduled bids."));
        QTRY_COMPARE(heard.size(), 3);
        QCOMPARE(heard.at(0), QStringLiteral("Watching auction(s) with scheduled bids."));
        QVERIFY2(heard.at(1).startsWith(QStringLiteral("Could not save the auction list: ")),
                 qPrintable(heard.at(1)));
        QCOMPARE(heard.at(2), QStringLiteral("Watching auction(s) with scheduled bids."));
        client.disconnect(OrvBus::serviceName, OrvBus::appPath, OrvBus::interfaceOf("App"),
                          QStringLiteral("StatusChange"), &listener, SLOT(take(QString)));
        QDBusConnection::disconnectFromBus("status");
    }
};

QTEST_GUILESS_MAIN(tst_BusFace)
#include "tst_BusFace.moc"
