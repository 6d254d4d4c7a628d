#include "BusMembers.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QTest>

Q_DECLARE_METATYPE(const OrvBus::Member*)

// The names a client calls and hears (BusMembers.h) against the interfaces written down in bus/dbus/*.xml
// (those of the generated adaptors and proxies, and of the hand-written HandOver and Unloader): each
// constant names a member there, of its kind and with its types, and each member there has its constant.
class tst_Interfaces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyConstantIsDeclared_data();
    void everyConstantIsDeclared();
    void everyDeclaredMemberHasItsConstant();

private:
    struct Declared
    {
        OrvBus::Member::Kind kind;
        QString in;
        QString out;
    };
    // By "<interface>.<member>".
    QHash<QString, Declared> m_declared;
};

namespace {

QString keyOf(const QString& interface, const QString& member)
{
    return interface + QLatin1Char('.') + member;
}

// The types of the member's arguments in the given direction, in order. A method's arguments are "in"
// unless they say otherwise; a signal's all travel out of the program, whatever they say.
QString typesOf(const QDomElement& member, bool in)
{
    QString types;
    const bool isSignal = member.tagName() == QLatin1String("signal");
    for (QDomElement arg = member.firstChildElement(QStringLiteral("arg")); !arg.isNull();
         arg = arg.nextSiblingElement(QStringLiteral("arg"))) {
        const QString direction = arg.attribute(QStringLiteral("direction"), QStringLiteral("in"));
        if (isSignal || (direction == QLatin1String("in")) == in)
            types += arg.attribute(QStringLiteral("type"));
    }
    return types;
}

} // namespace

void tst_Interfaces::initTestCase()
{
    const QDir folder(QStringLiteral(ORV_BUS_INTERFACES));
    const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files);
    QVERIFY2(!files.isEmpty(), qPrintable(folder.path()));
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY2(document.setContent(&file), qPrintable(name));
        for (QDomElement interface =
                 document.documentElement().firstChildElement(QStringLiteral("interface"));
             !interface.isNull(); interface = interface.nextSiblingElement(QStringLiteral("interface"))) {
            const QString interfaceName = interface.attribute(QStringLiteral("name"));
            for (QDomElement member = interface.firstChildElement(); !member.isNull();
                 member = member.nextSiblingElement()) {
                const bool isMethod = member.tagName() == QLatin1String("method");
                if (!isMethod && member.tagName() != QLatin1String("signal"))
                    continue;
                m_declared.insert(keyOf(interfaceName, member.attribute(QStringLiteral("name"))),
                                  {isMethod ? OrvBus::Member::MethodMember : OrvBus::Member::SignalMember,
                                   typesOf(member, true), isMethod ? typesOf(member, false) : QString()});
            }
        }
    }
}

void tst_Interfaces::everyConstantIsDeclared_data()
{
    QTest::addColumn<const OrvBus::Member*>("member");

    for (const OrvBus::Member* member : OrvBus::Member::all())
        QTest::newRow(qPrintable(member->object + QLatin1Char('.') + member->name)) << member;
}

void tst_Interfaces::everyConstantIsDeclared()
{
    QFETCH(const OrvBus::Member*, member);

    const auto found = m_declared.constFind(keyOf(OrvBus::interfaceOf(member->object), member->name));
    QVERIFY2(found != m_declared.cend(), "no such member in bus/dbus/");
    QCOMPARE(member->kind, found->kind);
    QCOMPARE(member->in, found->in);
    QCOMPARE(member->out, found->out);
}

void tst_Interfaces::everyDeclaredMemberHasItsConstant()
{
    QStringList named;
    for (const OrvBus::Member* member : OrvBus::Member::all())
        named << keyOf(OrvBus::interfaceOf(member->object), member->name);
    QStringList declared = m_declared.keys();
    declared.sort();
    named.sort();
    QCOMPARE(named, declared);
}

QTEST_GUILESS_MAIN(tst_Interfaces)
#include "tst_Interfaces.moc"
