/*
 * Tests the Downloader against a local FakeSite. Each slot serves a canned response at a path
 * under the site's base URL, starts one download, and watches Complete and ErrOccured through
 * QSignalSpy. The cases cover decoding by charset, redirects that must not carry cookies, failure
 * reports, the 8 MB answer cap (with memory read from /proc), a proxy answer refreshed by time or
 * by network events, and aborting on delete. initTestCase must run first so that m_base holds the
 * site's address, and init clears the recorded requests so each slot sees only its own.
 */
#include "Downloader.h"
#include "FakeSite.h"
#include "FakeTimeSource.h"

#include <QFile>
#include <QNetworkInformation>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <memory>

namespace {

// A line of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when it cannot be read.
qint64 memoryKb(const char* field)
{
    // The file exists only on Linux; anywhere else the open fails and the function returns -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For a line such as "VmHWM:\t  2048 kB", mid drops the field name, trimmed strips the tab and
    // spaces, and the first space-separated token "2048" becomes 2048.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    // Reached when no line starts with the field name.
    return -1;
}

// Starts the peak resident size (VmHWM) afresh from the current one.
bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Anything but a one-byte write counts as failure, so the test stops instead of measuring
    // against a stale peak.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// AddressSanitizer holds freed blocks back in its quarantine, so there the peak says nothing about the
// program's own use.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool peakMemoryCounts = false;
#else
// Read at the memory check of cutsOffAnswersLargerThan8MB, which is skipped when this is false.
constexpr bool peakMemoryCounts = true;
#endif

} // namespace

class tst_Downloader : public QObject
{
    Q_OBJECT

private:
    // One site serves every slot; it starts listening in initTestCase.
    FakeSite m_site;
    // url() joins this string to a path by plain concatenation, so each path passed in starts with
    // "/".
    QString m_base;

    QString url(const QString& path) const { return m_base + path; }
    void serve(const QString& path, const FakeSite::Response& response)
    {
        // The lambda captures the response by value, so it outlives the caller's local and answers
        // every request to that path the same way.
        m_site.setHandler(SiteEndpoints::ItemPage, path,
                          [response](const FakeSite::Request&) { return response; });
    }

private Q_SLOTS:
    // A failed QVERIFY here aborts the whole test run, since no slot can work without the site.
    void initTestCase()
    {
        QVERIFY(m_site.listen({SiteEndpoints::ItemPage}));
        m_base = m_site.baseUrl(SiteEndpoints::ItemPage).toString();
    }
    // Runs before every data row of every slot, so request counts start from zero each time.
    void init() { m_site.clearRequests(); }

    // The rows expect a declared charset to govern decoding. Undeclared bytes that are valid UTF-8
    // are read as UTF-8 and the rest as Latin-1. An empty body still completes, with an empty
    // string.
    void completesWithTheBody_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        const QString accents = QStringLiteral("Caf\u00e9 \u20ac5");
        QTest::newRow("utf-8 declared")
            << QByteArray("text/html; charset=UTF-8") << accents.toUtf8() << accents;
        QTest::newRow("utf-8 undeclared") << QByteArray("text/html") << accents.toUtf8() << accents;
        QTest::newRow("windows-1252 declared")
            << QByteArray("text/html; charset=windows-1252") << QByteArray("US\xa0\x80 5 \x93q\x94")
            << QStringLiteral("US\u00a0\u20ac 5 \u201cq\u201d");
        QTest::newRow("latin-1 undeclared")
            << QByteArray("text/html") << QByteArray("Caf\xe9\xa0$") << QStringLiteral("Caf\u00e9\u00a0$");
        // The charset value is quoted here, and it must still be recognised.
        QTest::newRow("empty") << QByteArray("text/html; charset=\"utf-8\"") << QByteArray() << QString();
    }

    void completesWithTheBody()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);

        FakeSite::Response response = FakeSite::Response::page(body);
        response.contentType = contentType;
        serve(QStringLiteral("/page"), response);

        Downloader dler;
        // Both spies are attached before DownloadURL so that no emission can be missed.
        QSignalSpy complete(&dler, &Downloader::Complete);
        QSignalSpy failed(&dler, &Downloader::ErrOccured);
        dler.DownloadURL(url(QStringLiteral("/page")));
        // Complete is not emitted synchronously; the answer arrives only once wait runs the event
        // loop.
        QCOMPARE(complete.size(), 0);
        QVERIFY(complete.wait(10000));
        // The first emission's first argument carries the decoded text.
        QCOMPARE(complete.first().first().toString(), expected);
        QCOMPARE(dler.Data(), expected);
        QCOMPARE(failed.size(), 0);
    }

    // The redirect and its target each set a cookie. The second round uses a fresh Downloader, so
    // a cookie kept from round one would appear in a round-two request and fail the header check.
    void followsRedirectsWithoutCookies()
    {
        serve(QStringLiteral("/old"),
              FakeSite::Response::redirect(url(QStringLiteral("/new"))).withCookie("tracker=1; Path=/"));
        serve(QStringLiteral("/new"), FakeSite::Response::page("moved here").withCookie("session=2; Path=/"));

        for (int round = 0; round < 2; ++round) {
            Downloader dler;
            QSignalSpy complete(&dler, &Downloader::Complete);
            dler.DownloadURL(url(QStringLiteral("/old")));
            QVERIFY(complete.wait(10000));
            QCOMPARE(dler.Data(), QStringLiteral("moved here"));
        }
        // Qt 6.4 now and then dispatches a GET on two idle keep-alive connections at once and drops one
        // answer, so a path may be asked more than once; what matters is that both rounds went through the
        // redirect and that no request carried a cookie.
        int old = 0, moved = 0;
        for (const FakeSite::Request& request : m_site.requests()) {
            old += request.path == QStringLiteral("/old");
            moved += request.path == QStringLiteral("/new");
        }
        // The sum matching the total proves no path other than the two was requested.
        QVERIFY2(old >= 2 && moved >= 2 && old + moved == m_site.requests().size(),
                 qPrintable(QStringLiteral("/old %1, /new %2, all %3")
                                .arg(old)
                                .arg(moved)
                                .arg(m_site.requests().size())));
        for (const FakeSite::Request& request : m_site.requests()) {
            QCOMPARE(request.method, QByteArray("GET"));
            // On failure the offending cookie value becomes the message.
            QVERIFY2(request.header("cookie").isEmpty(), request.header("cookie").constData());
            QVERIFY(request.header("authorization").isEmpty());
        }
    }

    // Every failure ends in exactly one ErrOccured with a one-line message, never in Complete.
    void reportsEveryFailure_data()
    {
        // Each row gives what the fake site returns, the address to fetch, and a fragment the
        // one-line message must contain.
        QTest::addColumn<FakeSite::Response>("response");
        QTest::addColumn<QString>("address");  // empty: the fake site's "/fail"
        QTest::addColumn<QString>("expected"); // part of the message; empty: any text

        // Listening and then closing leaves a local port that was just free, so a connection to it
        // is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();

        const FakeSite::Response fine = FakeSite::Response::page("fine");
        QTest::newRow("404") << FakeSite::Response::error(404) << QString() << "Not Found";
        QTest::newRow("500 with a body")
            << FakeSite::Response::page("oops", 500) << QString() << "Internal Server Error";
        QTest::newRow("503") << FakeSite::Response::error(503) << QString() << "Service Unavailable";
        QTest::newRow("dropped connection") << FakeSite::Response::drop() << QString() << "closed";
        QTest::newRow("garbage") << FakeSite::Response::garbage() << QString() << QString();
        // The 0.3 in the message follows from setTimeoutMs(300) in the test body.
        QTest::newRow("never answers")
            << FakeSite::Response::hang() << QString() << "No answer within 0.3 seconds";
        QTest::newRow("connection refused") << fine << refused << "refused";
        // The .invalid top-level domain is reserved and never resolves; resolver wording differs,
        // so any text is accepted.
        QTest::newRow("unknown host") << fine << "http://nonexistent.invalid/" << QString();
        QTest::newRow("not a web address") << fine << "ftp://127.0.0.1/x"
                                           << "Invalid web address: ftp://127.0.0.1/x";
        // Three slashes leave the host empty.
        QTest::newRow("no host") << fine << "http:///ws"
                                 << "Invalid web address";
        // This address is empty but not null, so the test body passes it as is instead of
        // substituting the fake site's path.
        QTest::newRow("empty") << fine << ""
                               << "Invalid web address";
    }

    void reportsEveryFailure()
    {
        QFETCH(FakeSite::Response, response);
        QFETCH(QString, address);
        QFETCH(QString, expected);

        serve(QStringLiteral("/fail"), response);
        // Held by unique_ptr so the downloader is destroyed when the slot returns, even on an
        // early return from a failed check.
        auto dler = std::make_unique<Downloader>();
        // A 300 ms timeout keeps the hanging row short and fixes the seconds quoted in its
        // message.
        dler->setTimeoutMs(300);
        QSignalSpy complete(dler.get(), &Downloader::Complete);
        QSignalSpy failed(dler.get(), &Downloader::ErrOccured);
        dler->DownloadURL(address.isNull() ? url(QStringLiteral("/fail")) : address);
        // Proves that even an invalid address reports from the event loop and not during the call.
        QCOMPARE(failed.size(), 0); // never from inside DownloadURL
        QVERIFY(failed.wait(10000));

        const QString message = failed.first().first().toString();
        QVERIFY(!message.trimmed().isEmpty());
        QVERIFY(!message.contains(QLatin1Char('\n')));
        if (!expected.isEmpty())
            QVERIFY2(message.contains(expected, Qt::CaseInsensitive), qPrintable(message));
        // Confirms no second ErrOccured arrived while the checks above ran.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(complete.size(), 0);
        // release answers one held request per call and returns false once none is left; this
        // drains the hanging row's connection so it does not carry into the next row.
        while (m_site.release(FakeSite::Response::page("too late"))) {
        }
    }

    // An answer beyond 8 MB ends as a failure as soon as it is known to be one: from its declared length,
    // or when what has arrived passes the limit. Memory stays bounded by the limit, not by the answer.
    void cutsOffAnswersLargerThan8MB_data()
    {
        QTest::addColumn<qint64>("bytes");
        // True streams without a declared length, as the row names show.
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("cutOff");
        // The "8 MB whole" row completes at exactly this size and the next row fails one byte
        // above it, so the limit is the largest accepted body.
        const qint64 limit = Downloader::MaxBodyBytes;
        QTest::newRow("50 MB without a length") << 50 * 1024 * 1024LL << true << true;
        QTest::newRow("50 MB with its length") << 50 * 1024 * 1024LL << false << true;
        QTest::newRow("a byte over, without a length") << limit + 1 << true << true;
        QTest::newRow("8 MB whole") << limit << true << false;
    }
    void cutsOffAnswersLargerThan8MB()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, chunked);
        QFETCH(bool, cutOff);
        serve(QStringLiteral("/big"), FakeSite::Response::stream(bytes, chunked));
        // streamedBytes accumulates across slots, so only the difference is used.
        const qint64 streamedBefore = m_site.streamedBytes();
        // Resets the peak so VmHWM later reflects only this download.
        QVERIFY2(resetPeakMemory(), "cannot reset the peak memory reading");
        const qint64 residentBefore = memoryKb("VmRSS:");

        Downloader dler;
        QSignalSpy complete(&dler, &Downloader::Complete);
        QSignalSpy failed(&dler, &Downloader::ErrOccured);
        dler.DownloadURL(url(QStringLiteral("/big")));
        // Waits up to 30 s for whichever signal comes first.
        QTRY_COMPARE_WITH_TIMEOUT(complete.size() + failed.size(), 1, 30000);
        if (!cutOff) {
            QCOMPARE(dler.Data().size(), bytes);
            return;
        }
        QCOMPARE(failed.first().first().toString(),
                 QStringLiteral("The answer from %1 is larger than 8 MB; the download was cut off.")
                     .arg(url(QStringLiteral("/big"))));
        QVERIFY(dler.Data().isEmpty());
        // Peak minus the starting resident size. The 40 MB bound is below the 50 MB rows, so a
        // downloader that held the whole answer would exceed it.
        const qint64 grownKb = memoryKb("VmHWM:") - residentBefore;
        if (peakMemoryCounts)
            QVERIFY2(grownKb < 40 * 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(grownKb)));
        // The site stops sending once the connection is gone.
        QTRY_COMPARE(m_site.pendingCount(), 0);
        // A bound under half of the 50 MB rows shows that sending stopped early.
        const qint64 streamed = m_site.streamedBytes() - streamedBefore;
        QVERIFY2(streamed < 24 * 1024 * 1024, qPrintable(QStringLiteral("sent %1 bytes").arg(streamed)));
        QCOMPARE(complete.size(), 0);
        // Waits 50 ms so that a second ErrOccured from late data would be counted.
        QTest::qWait(50);
        QCOMPARE(failed.size(), 1);
    }

    // The proxy the system names for a host is asked once, and asked again when the network changes or
    // after a few minutes: a proxy of the network the computer left must not be used for ever.
    void asksForTheProxyAgainWhenTheNetworkChanges()
    {
        // Advancing this clock by five minutes below makes the kept proxy answer expire, as the
        // third fetch expects.
        FakeTimeSource clock;
        // Used as two proxies: each endpoint answers any request with a fixed page, so the body
        // tells which proxy carried the fetch.
        FakeSite proxies;
        QVERIFY(proxies.listen({SiteEndpoints::TimePage, SiteEndpoints::Maker}));
        proxies.setDefaultHandler(SiteEndpoints::TimePage,
                                  [](const FakeSite::Request&) { return FakeSite::Response::page("first"); });
        proxies.setDefaultHandler(SiteEndpoints::Maker, [](const FakeSite::Request&) {
            return FakeSite::Response::page("second");
        });
        const QByteArray first = proxies.baseUrl(SiteEndpoints::TimePage).toEncoded();
        const QByteArray second = proxies.baseUrl(SiteEndpoints::Maker).toEncoded();
        const QByteArray saved = qgetenv("http_proxy");
        // The guard restores http_proxy even after a failed check or QSKIP; isNull tells unset
        // apart from set to empty.
        const auto restore = qScopeGuard([&] {
            if (saved.isNull())
                qunsetenv("http_proxy");
            else
                qputenv("http_proxy", saved);
        });
        // Cleared so that no exclusion list lets the test host bypass the proxy.
        qunsetenv("no_proxy");
        qunsetenv("NO_PROXY");

        // Each call makes a new Downloader, so the kept proxy answer outlives single instances.
        const auto fetch = [&]() -> QString {
            Downloader dler;
            QSignalSpy complete(&dler, &Downloader::Complete);
            dler.DownloadURL(QStringLiteral("http://auction-orv-proxy-test.example/page"));
            return complete.wait(10000) ? dler.Data() : QStringLiteral("no answer");
        };
        qputenv("http_proxy", first);
        QCOMPARE(fetch(), QStringLiteral("first"));
        qputenv("http_proxy", second);
        QCOMPARE(fetch(), QStringLiteral("first")); // the answer is kept while nothing changes
        clock.advanceMs(5 * 60 * 1000);
        QCOMPARE(fetch(), QStringLiteral("second"));

        // Null when no network information backend is loaded.
        QNetworkInformation* network = QNetworkInformation::instance();
        if (!network)
            QSKIP("no network information backend: only the time limit applies");
        qputenv("http_proxy", first);
        // http_proxy changed, but nothing has invalidated the kept answer yet.
        QCOMPARE(fetch(), QStringLiteral("second"));
        // The signal is emitted directly on the instance to simulate a network change.
        Q_EMIT network->reachabilityChanged(QNetworkInformation::Reachability::Online);
        QCOMPARE(fetch(), QStringLiteral("first"));
        qputenv("http_proxy", second);
        Q_EMIT network->transportMediumChanged(QNetworkInformation::TransportMedium::WiFi);
        QCOMPARE(fetch(), QStringLiteral("second"));
    }

    void deletingEndsTheRequest()
    {
        serve(QStringLiteral("/slow"), FakeSite::Response::hang());
        int events = 0;
        // The connections hang off this stack object, so they are dropped when the slot returns.
        QObject context;
        auto* dler = new Downloader;
        connect(dler, &Downloader::Complete, &context, [&] { ++events; });
        connect(dler, &Downloader::ErrOccured, &context, [&] { ++events; });
        dler->DownloadURL(url(QStringLiteral("/slow")));
        // Waits until the request has reached the site and is being held open.
        QTRY_COMPARE(m_site.hangingCount(), 1);
        delete dler;
        // The request is aborted: the site sees its connection close.
        QTRY_COMPARE(m_site.hangingCount(), 0);
        // Destruction emits neither Complete nor ErrOccured.
        QCOMPARE(events, 0);
    }
};

// Builds a QCoreApplication-based main, so no GUI is needed.
QTEST_GUILESS_MAIN(tst_Downloader)
#include "tst_Downloader.moc"
