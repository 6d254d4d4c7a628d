/*
 * Takes a text handed over on the bus and passes it on as textChanged. A text longer than
 * MaxTextLength is refused. While the gate holds commands, the emit waits in a lambda the gate
 * keeps.
 */
#include "HandOverReceiver.h"

#include "BusGate.h"
#include "OrvError.h"

#include <QDBusConnection>

HandOverReceiver::HandOverReceiver(BusGate* gate, QObject* parent) : QObject(parent), m_gate(gate) {}

bool HandOverReceiver::SetText(const QString& text)
{
    // The mailbox takes a word; a text longer than any it knows is refused before it is kept.
    if (text.size() > MaxTextLength) {
        const OrvError refusal = OrvError::refused(
            QStringLiteral("HandOver"), QStringLiteral("The text is longer than ") +
                                            QString::number(MaxTextLength) + QStringLiteral(" characters."));
        if (!calledFromDBus())
            throw refusal;
        // Marking the reply as delayed keeps Qt from sending its own reply for the false returned
        // below, so the error sent here is the only answer.
        setDelayedReply(true);
        connection().send(BusGate::errorReply(message(), refusal));
        return false;
    }
    const auto take = [this, text] {
        Q_EMIT textChanged(text);
        return true;
    };
    // When the gate holds the call, the text is emitted only when the held lambda runs, and this
    // call returns false at once.
    if (m_gate && m_gate->hold(*this, BusGate::Command, [take] { return QVariantList{take()}; }))
        return false;
    return take();
}
