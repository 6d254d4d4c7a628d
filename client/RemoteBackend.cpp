/*
 * Checks a named command's arguments against its interface types before passing it to the
 * transport.
 */
#include "RemoteBackend.h"

#include "RemoteError.h"
#include "RemoteLog.h"

#include <QDBusMetaType>

namespace Remote {

Backend::Backend(QObject* parent) : QObject(parent) {}

Backend::~Backend() = default;

QVariant Backend::call(const OrvBus::Method& method, const QVariantList& args)
{
    // Each argument's D-Bus signature is concatenated; for example, two QString arguments give
    // "ss" to compare with the method's in.
    QString types;
    for (const QVariant& arg : args)
        types += QString::fromLatin1(QDBusMetaType::typeToSignature(arg.metaType()));
    if (types != method.in) {
        qCWarning(lcClient).noquote() << method.object + QLatin1Char('.') + method.name << "takes"
                                      << method.in << "but was given" << types;
        throw Error(0, QStringLiteral("The main program has no command ") + method.object + QLatin1Char('.') +
                           method.name + QLatin1Char('(') + types + QStringLiteral(")."));
    }
    // The command passes to the transport's virtual call by object name and method name.
    return call(method.object, method.name, args);
}

void Backend::setBindState(BindState state)
{
    m_bindState = state;
}

} // namespace Remote
