#pragma once

#include "OrvBus.h"

#include <QList>
#include <QString>

// The members of the program's interfaces as dbus/ declares them, for whoever calls a method or hears a
// signal by its name: each method with the D-Bus types of its arguments and of its answer, each signal
// with the types of its arguments. bus_tst_Interfaces reads every interface in dbus/ and checks that each
// member there has its constant here and each constant its member there, types included, so that a name
// misspelt here fails a test instead of a call against the real program.
namespace OrvBus {

class Member
{
public:
    enum Kind
    {
        MethodMember,
        SignalMember
    };

    Kind kind;
    // The object's name (OrvBus::interfaceOf gives its interface).
    QString object;
    QString name;
    // The types of the arguments a method takes or a signal carries, and of a method's answer.
    QString in;
    QString out;

    // Every member, as made.
    static const QList<const Member*>& all() { return registry(); }

protected:
    Member(Kind memberKind, const QString& objectName, const char* memberName, const char* inTypes,
           const char* outTypes)
        : kind(memberKind), object(objectName), name(QString::fromLatin1(memberName)),
          in(QString::fromLatin1(inTypes)), out(QString::fromLatin1(outTypes))
    {
        registry().append(this);
    }

private:
    static QList<const Member*>& registry()
    {
        static QList<const Member*> members;
        return members;
    }
};

class Method : public Member
{
public:
    Method(const QString& objectName, const char* memberName, const char* inTypes = "",
           const char* outTypes = "")
        : Member(MethodMember, objectName, memberName, inTypes, outTypes)
    {
    }
};

class Signal : public Member
{
public:
    Signal(const QString& objectName, const char* memberName, const char* types = "")
        : Member(SignalMember, objectName, memberName, types, "")
    {
    }
};

namespace App {
inline const QString object = QStringLiteral("App");
inline const Method Quit{object, "Quit"};
inline const Method show{object, "show"};
inline const Method ShowInfo{object, "ShowInfo", "i"};
inline const Method Save{object, "Save"};
inline const Method Snapshot{object, "Snapshot", "", "a{sv}"};
inline const Method DataFolder{object, "DataFolder", "", "s"};
inline const Signal StateChange{object, "StateChange", "i"};
inline const Signal StatusChange{object, "StatusChange", "s"};
inline const Signal ErrorMessage{object, "ErrorMessage", "s"};
} // namespace App

namespace Auctions {
inline const QString object = QStringLiteral("Auctions");
inline const Method Items{object, "Items", "", "a{sv}"};
inline const Method Exists{object, "Exists", "s", "b"};
inline const Method Add{object, "Add", "ss", "a{sv}"};
inline const Method Remove{object, "Remove", "s", "a{sv}"};
inline const Method SetCategory{object, "SetCategory", "ss", "a{sv}"};
inline const Method SetDescription{object, "SetDescription", "ss", "a{sv}"};
inline const Method ViewAdd{object, "ViewAdd", "ss"};
inline const Method ViewEdit{object, "ViewEdit", "s"};
inline const Method ViewEditBid{object, "ViewEditBid", "s"};
inline const Method ViewNewBid{object, "ViewNewBid", "s"};
inline const Signal AuctionChanged{object, "AuctionChanged", "a{sv}t"};
inline const Signal Updated{object, "Updated"};
} // namespace Auctions

namespace Categorys {
inline const QString object = QStringLiteral("Categorys");
inline const Method Items{object, "Items", "", "av"};
inline const Method Remove{object, "Remove", "s"};
inline const Method ViewAdd{object, "ViewAdd"};
inline const Method ViewEdit{object, "ViewEdit", "s"};
inline const Method ViewRemove{object, "ViewRemove", "s"};
inline const Signal Updated{object, "Updated", "av"};
} // namespace Categorys

namespace Settings {
inline const QString object = QStringLiteral("Settings");
inline const Method Get{object, "Get", "", "a{sv}"};
inline const Method SetFlag{object, "SetFlag", "sb"};
inline const Method View{object, "View"};
inline const Signal Updated{object, "Updated", "a{sv}"};
} // namespace Settings

namespace Clock {
inline const QString object = QStringLiteral("Clock");
inline const Method Get{object, "Get", "", "a{sv}"};
inline const Method show{object, "show"};
inline const Method Download{object, "Download"};
inline const Signal Updated{object, "Updated", "a{sv}"};
inline const Signal StatusChange{object, "StatusChange", "s"};
inline const Signal StateChanged{object, "StateChanged", "i"};
} // namespace Clock

namespace BidManager {
inline const QString object = QStringLiteral("BidManager");
inline const Method SendBid{object, "SendBid", "s"};
inline const Method Cancel{object, "Cancel"};
inline const Signal StateChange{object, "StateChange", "i"};
inline const Signal StatusChange{object, "StatusChange", "s"};
} // namespace BidManager

namespace Updaters {
inline const QString object = QStringLiteral("Updaters");
inline const Method DownloadItem{object, "DownloadItem", "s"};
inline const Method DownloadItems{object, "DownloadItems", "as"};
inline const Method Cancel{object, "Cancel"};
inline const Signal UpdaterChanged{object, "UpdaterChanged", "is"};
inline const Signal StateChanged{object, "StateChanged", "i"};
inline const Signal StatusChange{object, "StatusChange", "s"};
} // namespace Updaters

namespace NetManager {
inline const QString object = QStringLiteral("NetManager");
inline const Signal StatusChange{object, "StatusChange", "s"};
} // namespace NetManager

namespace Updater {
inline const QString object = QStringLiteral("Updater");
inline const Method Parse{object, "Parse", "ss"};
} // namespace Updater

// The two objects written by hand rather than generated: a second start's mailbox and the hold.
namespace HandOver {
inline const QString object = QStringLiteral("HandOver");
inline const Method SetText{object, "SetText", "s", "b"};
} // namespace HandOver

namespace Unloader {
inline const QString object = QStringLiteral("Unloader");
inline const Method RegisterHold{object, "RegisterHold"};
inline const Method ReleaseHold{object, "ReleaseHold"};
inline const Signal Unloading{object, "Unloading", "b"};
} // namespace Unloader

} // namespace OrvBus
