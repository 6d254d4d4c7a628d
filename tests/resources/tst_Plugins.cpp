/*
 * Checks a plugin list whose keys are compared without regard to letter case. Start calls each
 * plugin's Begin and Terminate calls each ShutDown, both in the order the plugins are held. An
 * exception from one Begin ends the walk. Updated fires only when an Add or Remove succeeds.
 * LoggingPlugin appends every call to a QStringList owned by the test, so whole call sequences can
 * be compared.
 */
#include "CaughtError.h"
#include "OrvError.h"
#include "Plugins.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Writes each call into a shared log; fails in Begin when told to.
class LoggingPlugin : public IPlugin
{
public:
    // The log is held by reference and must outlive the plugin, which is why each test declares it
    // before the Plugins list.
    LoggingPlugin(QString key, QStringList& log, bool failBegin = false)
        : m_key(std::move(key)), m_log(log), m_failBegin(failBegin)
    {
    }

    void Begin(QString& sCallingFile) override
    {
        // Logging comes before the throw, so a failing plugin still appears in the log.
        m_log << m_key + " begin " + sCallingFile;
        if (m_failBegin)
            throw OrvError(1001, m_key, "cannot start");
    }
    void ShutDown() override { m_log << m_key + " stop"; }
    QString Key() const override { return m_key; }

private:
    QString m_key;
    QStringList& m_log;
    bool m_failBegin;
};

} // namespace

class tst_Plugins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysIgnoreCase()
    {
        QStringList log;
        Plugins list;
        // Counts Updated emissions, which lets the test prove that a refused Add or a refused
        // Remove emits nothing.
        QSignalSpy updated(&list, &Plugins::Updated);
        auto first = std::make_shared<LoggingPlugin>("Alpha", log);
        list.Add(first);
        // A key that differs only in case counts as a duplicate: the list refuses it with error
        // 457 and keeps only the first plugin.
        QCOMPARE(errorOf([&] { list.Add(std::make_shared<LoggingPlugin>("ALPHA", log)); }), 457);
        QCOMPARE(list.Count(), 1);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(list.Item("alpha"), first);

        QCOMPARE(errorOf([&] { list.Item("beta"); }), OrvError::InvalidArgument);
        QCOMPARE(errorOf([&] { list.Remove("beta"); }), OrvError::InvalidArgument);
        QCOMPARE(updated.count(), 1);

        list.Remove("aLpHa");
        QCOMPARE(list.Count(), 0);
        QCOMPARE(updated.count(), 2);
    }

    void startAndTerminateInOrderAdded()
    {
        QStringList log;
        Plugins list;
        // Starting an empty list calls nothing and raises nothing.
        list.Start("/x");
        QCOMPARE(list.Count(), 0);
        QVERIFY(log.isEmpty());

        for (const char* key : {"c", "a", "b"})
            list.Add(std::make_shared<LoggingPlugin>(key, log));
        // Removing "a" and adding it again moves it to the end, so the expected order is c, b, a:
        // neither sorted nor first-insertion order.
        list.Remove("a");
        list.Add(std::make_shared<LoggingPlugin>("a", log));
        QCOMPARE(list.Items().first()->Key(), QString("c"));
        list.Start("/usr/bin/host");
        list.Terminate();
        QCOMPARE(log, (QStringList{"c begin /usr/bin/host", "b begin /usr/bin/host", "a begin /usr/bin/host",
                                   "c stop", "b stop", "a stop"}));
    }

    void failingBeginStopsTheWalk()
    {
        QStringList log;
        Plugins list;
        list.Add(std::make_shared<LoggingPlugin>("one", log));
        list.Add(std::make_shared<LoggingPlugin>("two", log, true));
        list.Add(std::make_shared<LoggingPlugin>("three", log));
        // Begin on "two" throws 1001, so "three" never begins and no ShutDown runs.
        QCOMPARE(errorOf([&] { list.Start("f"); }), 1001);
        QCOMPARE(log, (QStringList{"one begin f", "two begin f"}));
    }

    void baseComponentDoesNothing()
    {
        Plugins list;
        // A bare IPlugin has an empty Key, so the empty string finds it, and Start and Terminate
        // run on it without error.
        list.Add(std::make_shared<IPlugin>());
        QCOMPARE(list.Item("")->Key(), QString());
        list.Start("f");
        list.Terminate();
        QCOMPARE(list.Count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_Plugins)
#include "tst_Plugins.moc"
