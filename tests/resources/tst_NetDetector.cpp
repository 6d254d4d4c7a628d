/*
 * Tests NetDetector by pointing its three probe addresses, through the environment variables
 * SiteEndpoints names, at loopback servers that answer, refuse, hang or drop the connection.
 * pointProbesAt sets up servers and variables before each detector is built, and cleanup unsets
 * the variables and drops the servers, so each row starts from nothing. The tests expect the
 * addresses to be asked in order, the first HTTP answer of any status to end the walk, finished to
 * be emitted once with the verdict, and start() to return before any answer. Each server counts
 * its connections, which shows which addresses were asked.
 */
#include "NetDetector.h"
#include "SiteEndpoints.h"
#include "cGlobal.h"

#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {

// A loopback server that answers the first request of each connection with `response`, or, when
// `response` is empty, accepts and never says anything.
class ProbeServer : public QTcpServer
{
public:
    explicit ProbeServer(QByteArray response) : m_response(std::move(response))
    {
        // With no port given, listen picks a free one, which url() then reads back.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the loop takes
            // all of them.
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++connections;
                // "close" is a marker, not bytes to send: the connection is counted and dropped
                // without reading the request.
                if (m_response == "close") {
                    socket->disconnectFromHost();
                    continue;
                }
                // The reply goes out only after request bytes arrive; an empty m_response reads
                // and stays silent, which is the "hang" case.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (!m_response.isEmpty())
                        socket->write(m_response);
                });
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }

    // Counts every accepted connection, dropped ones included; the tests compare it per address.
    int connections = 0;

private:
    QByteArray m_response;
};

// An address where nothing listens: the connection is refused at once.
QUrl refusingUrl()
{
    // Listening gets a free loopback port, and closing the server leaves that port with no
    // listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    server.close();
    return url;
}

// Maps a row's kind to what the server sends; "refused" never reaches here because pointProbesAt
// gives it no server.
QByteArray responseFor(const QString& kind)
{
    if (kind == QLatin1String("200"))
        return "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    if (kind == QLatin1String("404"))
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    // The redirect points at a port with no listener, so following it could not succeed; the rows
    // still expect a detection from this address alone.
    if (kind == QLatin1String("302"))
        return "HTTP/1.1 302 Found\r\nLocation: " + refusingUrl().toEncoded() +
               "/\r\nContent-Length: 0\r\n\r\n";
    // The headers promise 100000 bytes that never come, so only the status line and headers can
    // count as the answer.
    if (kind == QLatin1String("headers only"))
        return "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    if (kind == QLatin1String("close"))
        return "close";
    return QByteArray(); // "hang"
}

// Index i of a row's kinds goes to probes[i], in this order.
const SiteEndpoints::Endpoint probes[] = {SiteEndpoints::NetTest1, SiteEndpoints::NetTest2,
                                          SiteEndpoints::NetTest3};

} // namespace

class tst_NetDetector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without a proxy, the detector's requests go straight to the loopback servers whatever the
    // machine's proxy settings are.
    void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    // Runs after every row, so the next pointProbesAt appends to an empty m_servers and its
    // indices match the probes again.
    void cleanup()
    {
        for (SiteEndpoints::Endpoint probe : probes)
            qunsetenv(SiteEndpoints::environmentVariable(probe).toLatin1().constData());
        m_servers.clear();
    }

    void firstAnswerEndsTheWalk_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<bool>("detected");
        // Per address; -1 where nothing listens, or where the network layer may retry a closed connection.
        QTest::addColumn<QList<int>>("connections");

        QTest::newRow("first answers") << QStringList{"200", "200", "200"} << true << QList<int>{1, 0, 0};
        QTest::newRow("not found is an answer")
            << QStringList{"404", "200", "200"} << true << QList<int>{1, 0, 0};
        QTest::newRow("redirect is an answer, not followed")
            << QStringList{"302", "200", "200"} << true << QList<int>{1, 0, 0};
        QTest::newRow("headers are enough")
            << QStringList{"headers only", "200", "200"} << true << QList<int>{1, 0, 0};
        // The refused address has no server to count, hence -1; the walk moves on and the second
        // address is asked once.
        QTest::newRow("refused, then answers")
            << QStringList{"refused", "200", "200"} << true << QList<int>{-1, 1, 0};
        QTest::newRow("hangs, closes, then answers")
            << QStringList{"hang", "close", "200"} << true << QList<int>{1, -1, 1};
        // Every address fails: one refuses, one hangs until its time-out, one drops the
        // connection, so the verdict is false.
        QTest::newRow("nothing answers")
            << QStringList{"refused", "hang", "close"} << false << QList<int>{-1, 1, -1};
    }
    void firstAnswerEndsTheWalk()
    {
        QFETCH(QStringList, kinds);
        QFETCH(bool, detected);
        QFETCH(QList<int>, connections);
        pointProbesAt(kinds);

        NetDetector detector;
        // A hanging address holds the walk for this long, which keeps the 10-second wait well
        // clear.
        detector.setTimeoutMs(1000);
        QSignalSpy finished(&detector, &NetDetector::finished);
        detector.start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.size(), 1);
        // The first argument of the only emission is the verdict.
        QCOMPARE(finished.constFirst().constFirst().toBool(), detected);
        QVERIFY(!detector.isRunning());
        for (int i = 0; i < 3; ++i) {
            // A negative count skips the check, which also keeps refused addresses, whose entry is
            // null, from being dereferenced.
            if (connections.at(i) >= 0)
                QCOMPARE(m_servers.at(i)->connections, connections.at(i));
        }
    }

    void heartbeatKeepsTickingWhileAProbeHangs()
    {
        pointProbesAt({"hang", "hang", "hang"});
        NetDetector detector;
        detector.setTimeoutMs(1000);
        QSignalSpy finished(&detector, &NetDetector::finished);

        // The heartbeat counts ticks only while the detector runs, which can happen only if
        // probing leaves the event loop free.
        QTimer heartbeat;
        heartbeat.setInterval(20);
        int ticksWhileProbing = 0;
        connect(&heartbeat, &QTimer::timeout, this, [&] {
            if (detector.isRunning())
                ++ticksWhileProbing;
        });
        heartbeat.start();
        detector.start();
        QVERIFY(detector.isRunning()); // start() came back before any answer
        // QTRY_VERIFY spins the event loop; three 20 ms ticks arrive long before the first 1000 ms
        // time-out.
        QTRY_VERIFY(ticksWhileProbing >= 3);
        QVERIFY(finished.isEmpty());

        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.constFirst().constFirst().toBool(), false);
        for (const auto& server : m_servers)
            QCOMPARE(server->connections, 1); // each hanging address was given up once, at its time-out
    }

    void aStartDuringAWalkJoinsIt()
    {
        pointProbesAt({"hang", "200", "200"});
        NetDetector detector;
        detector.setTimeoutMs(1000);
        QSignalSpy finished(&detector, &NetDetector::finished);
        detector.start();
        // The second call comes while the walk is running.
        detector.start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.size(), 1);
        // A second walk would have asked the first address again alongside the first walk.
        QCOMPARE(m_servers.at(0)->connections, 1);
        // The walk moves past the hanging first address and the second answers, once.
        QCOMPARE(m_servers.at(1)->connections, 1);

        // A new walk starts afresh from the first address.
        detector.start();
        QVERIFY(finished.wait(10000));
        // The third start asks the hanging address again, taking its count from 1 to 2.
        QCOMPARE(m_servers.at(0)->connections, 2);
    }

    void globalHelperHandsTheAnswerOn()
    {
        pointProbesAt({"refused", "200", "200"});
        QObject context;
        QList<bool> answers;
        // The answer reaches the callback through the event loop, tied to context.
        cGlobal::NetDetected(&context, [&](bool detected) { answers.append(detected); });
        // Nothing is answered inside the call itself.
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE(answers, QList<bool>{true});
        // The detector it made goes away once it has answered.
        QTRY_VERIFY(context.findChildren<NetDetector*>().isEmpty());
    }

private:
    // Starts one server per non-refused kind and points probe i at it, or at a refusing port with
    // a null placeholder, so m_servers.at(i) lines up with probe i.
    void pointProbesAt(const QStringList& kinds)
    {
        for (int i = 0; i < 3; ++i) {
            QUrl url;
            if (kinds.at(i) == QLatin1String("refused")) {
                m_servers.push_back(nullptr);
                url = refusingUrl();
            } else {
                m_servers.push_back(std::make_unique<ProbeServer>(responseFor(kinds.at(i))));
                url = m_servers.back()->url();
            }
            // The variable's value is the encoded URL, read by whatever looks up the probe
            // address.
            qputenv(SiteEndpoints::environmentVariable(probes[i]).toLatin1().constData(), url.toEncoded());
        }
    }

    // Owns the servers; destroying them stops listening and drops their sockets.
    std::vector<std::unique_ptr<ProbeServer>> m_servers;
};

QTEST_GUILESS_MAIN(tst_NetDetector)
#include "tst_NetDetector.moc"
