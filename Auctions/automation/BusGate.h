#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <deque>
#include <exception>
#include <functional>
#include <unordered_map>

class QDBusContext;

// Every call of a client waits here and is answered on a later turn of the event loop, one call per turn
// and the clients in turn: however many calls arrive together, the heartbeat and the other clients come
// between two answers of one client. The bus objects are in place before the program's name is claimed,
// so that a call that comes with the name (a second start, a client that starts the program through the
// bus) finds its object; the calls that come before the program has loaded are answered once it has.
//
// A command is carried out even when its client has left the bus before its turn (a script that sends
// and exits, not waiting for the answer); only the reads of a client that has left are dropped, as nobody
// waits for their answers. The gate learns that a client left from the bus daemon's NameOwnerChanged,
// subscribed to once. The daemon sends it after the client's last call, but Qt does not always hand the
// two to the program's thread in that order: the clients that left lately are remembered, and a read of
// one of them that comes late is dropped as it comes.
class BusGate : public QObject
{
    Q_OBJECT
public:
    // What a call does, as the service that serves it says. A command changes something; a read only
    // answers; a whole-list read answers with what may be megabytes, and waits while the connection
    // holds more than MaxUnsentBytes not yet taken by the bus daemon.
    enum Kind
    {
        Command,
        Read,
        WholeListRead
    };
    Q_ENUM(Kind)

    // Above this, answers not yet taken by the bus daemon hold back the next whole-list answer: room for
    // a few answers of a large list on their way to clients that read them, far below what would weigh
    // on the program's memory.
    static constexpr qint64 MaxUnsentBytes = 32 * 1024 * 1024;
    // How soon the gate looks again when only held-back whole-list answers are waiting.
    static constexpr int UnsentPollMs = 5;
    // Whole-list answers sent to one client and not known to be taken by it: above this, its next one waits
    // until its bus library has answered a Ping sent after them (the daemon delivers in order, so by then
    // it has taken them all). Without it the daemon would queue up to its own limit (1 GB on a session
    // bus) for a client that reads nothing, and then stop taking anything from the program.
    static constexpr qint64 MaxUnreadBytesPerClient = 32 * 1024 * 1024;

    explicit BusGate(QObject* parent = nullptr);

    // Learns from now on which clients of `bus` leave it (one subscription, made once per connection).
    // Made before the bus brings calls: a client that leaves before it is in place is never known to have
    // left, and its reads are answered to nobody.
    void watch(const QDBusConnection& bus);

    bool isOpen() const { return m_open; }
    // For a call that came over the bus from another connection: holds the call that `context` is delivering
    // (its reply is delayed) and returns true; `answer` runs on its turn and gives the reply's arguments. For
    // a call that did not come over the bus, or one of the program to itself: returns false, and the caller
    // answers at once.
    // When `ready` is given, each turn of the call first runs it: a bounded piece of the work the answer
    // needs, true once the answer can be given in this turn; until then the call waits behind the others.
    bool hold(QDBusContext& context, Kind kind, std::function<QVariantList()> answer,
              std::function<bool()> ready = {});
    // From now on the held calls are answered one per turn, each client's in the order they came and the
    // clients in turn. An answer that throws gives an error reply.
    void open();
    // Calls waiting for their turn.
    qsizetype heldCount() const { return m_count; }

    // Whether a held call is carried out on its turn: everything but a read whose client waits for an
    // answer and has left.
    static bool carriesOut(Kind kind, bool replyRequired, bool clientLeft);

    // The error reply to `call` that carries the error's number and description. An error that is not the
    // model's keeps its text under number 0; running out of memory is the model's error 7.
    static QDBusMessage errorReply(const QDBusMessage& call, const std::exception& error);

Q_SIGNALS:
    // `client` has left the bus; its reads still waiting are dropped, its commands stay.
    void clientLeft(const QString& client);

private Q_SLOTS:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    struct Held
    {
        QDBusConnection bus;
        QDBusMessage call;
        Kind kind;
        std::function<QVariantList()> answer;
        std::function<bool()> ready;
    };
    struct Client
    {
        std::deque<Held> calls;
        bool left = false;
        // Whole-list answers sent since the client's bus library last answered a Ping, and whether one
        // is on its way.
        qint64 unreadBytes = 0;
        bool pinged = false;
    };

    void answerNext();
    // Sends the answer; its size when it was sent, else 0.
    qint64 answer(Held& held, bool clientLeft);
    void ping(const QDBusConnection& bus, const QString& client);
    void schedule(int ms);

    bool m_open = false;
    // Each client's calls in the order they came. A client is here exactly while its name is in
    // m_rotation, once, the next to answer first; an entry may stay empty until its turn comes.
    std::unordered_map<QString, Client> m_clients;
    std::deque<QString> m_rotation;
    qsizetype m_count = 0;
    QTimer m_turn;
    QStringList m_watched;
    static constexpr qsizetype RememberedDepartures = 4096;
    QSet<QString> m_left;
    std::deque<QString> m_leftInOrder;
};
