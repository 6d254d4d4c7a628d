/*
 * Tests a registry-like key and value store kept in a file under XDG_CONFIG_HOME, read and written
 * through Registry objects. init points XDG_CONFIG_HOME at a new temporary folder before each
 * test, so every test starts with no store and no test sees another's. The at helper fills a
 * Registry's root, key path, value name and type. Tests write through one object and read through
 * a fresh one, so the value read comes from the file. The tests cover type round trips and
 * conversions, defaults for missing data, error numbers and texts, case-insensitive names,
 * enumeration order, recovery from unreadable files, lock and leftover handling, and file type
 * associations.
 */
#include "OrvError.h"
#include "Registry.h"
#include "RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Backslashes separate key levels. Most tests write below this key.
const QString section = QStringLiteral("Software\\Auction Orv\\Test");

// Copies the four addressing fields into a default Registry. With the default REG_NONE the reader
// asks for no type, and after Value its ValueType reports the stored type, as
// valuesOfEveryTypeSurviveANewStore shows.
Registry at(ERegistryClassConstants root, const QString& path, const QString& name = QString(),
            ERegistryValueTypes type = REG_NONE)
{
    Registry registry;
    registry.ClassKey = root;
    registry.SectionKey = path;
    registry.ValueKey = name;
    registry.ValueType = type;
    return registry;
}

// An empty value name addresses the key's default value. The association test checks each key's
// text this way.
QString readText(ERegistryClassConstants root, const QString& path)
{
    return at(root, path).Value().toString();
}

} // namespace

class tst_Registry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once for the whole run, so %ORV_REGISTRY_TEST_DIR% in a stored string reads back as
    // /srv/orv.
    void initTestCase() { qputenv("ORV_REGISTRY_TEST_DIR", "/srv/orv"); }

    void init()
    {
        // Replacing the unique_ptr deletes the previous test's folder, and the store file inside
        // it goes too.
        m_config = std::make_unique<QTemporaryDir>();
        // defaultFilePath is asked after the variable changes, so it follows the new folder. The
        // check below fails the test if the store would sit outside it and be shared.
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        m_storeFile = RegistryStore::defaultFilePath();
        QVERIFY(m_storeFile.startsWith(m_config->path()));
    }

    void valuesOfEveryTypeSurviveANewStore_data()
    {
        QTest::addColumn<ERegistryValueTypes>("writeType");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<ERegistryValueTypes>("readType");
        QTest::addColumn<QVariant>("expected");

        // Each row writes value with writeType, then expects a fresh reader to report readType and
        // return expected.
        QTest::newRow("text") << REG_SZ << QVariant(QStringLiteral("Auction Orv")) << REG_SZ
                              << QVariant(QStringLiteral("Auction Orv"));
        QTest::newRow("non-ASCII text") << REG_SZ << QVariant(QStringLiteral("Zürich – 東京")) << REG_SZ
                                        << QVariant(QStringLiteral("Zürich – 東京"));
        QTest::newRow("empty text") << REG_SZ << QVariant(QString()) << REG_SZ << QVariant(QString());
        // A set %NAME% variable turns a REG_SZ write into REG_EXPAND_SZ, and reading expands it:
        // %ORV_REGISTRY_TEST_DIR%/bin becomes /srv/orv/bin.
        QTest::newRow("variable makes it expandable")
            << REG_SZ << QVariant(QStringLiteral("%ORV_REGISTRY_TEST_DIR%/bin")) << REG_EXPAND_SZ
            << QVariant(QStringLiteral("/srv/orv/bin"));
        QTest::newRow("one percent stays plain")
            << REG_SZ << QVariant(QStringLiteral("50% off")) << REG_SZ << QVariant(QStringLiteral("50% off"));
        // With nothing between them, two percent signs name no variable, so even an expandable
        // write reads back as plain REG_SZ with both signs kept.
        QTest::newRow("adjacent percents stay plain") << REG_EXPAND_SZ << QVariant(QStringLiteral("100%%"))
                                                      << REG_SZ << QVariant(QStringLiteral("100%%"));
        // An unset variable keeps the expandable type and reads back with its %…% text unchanged.
        QTest::newRow("unset variable is kept")
            << REG_EXPAND_SZ << QVariant(QStringLiteral("a%ORV_REGISTRY_UNSET%b")) << REG_EXPAND_SZ
            << QVariant(QStringLiteral("a%ORV_REGISTRY_UNSET%b"));
        QTest::newRow("bytes") << REG_BINARY << QVariant(QByteArray("\x00\x01\xff\x00", 4)) << REG_BINARY
                               << QVariant(QByteArray("\x00\x01\xff\x00", 4));
        QTest::newRow("dword") << REG_DWORD << QVariant(qint32(-5)) << REG_DWORD << QVariant(qint32(-5));
        // An unsigned 7 fits a signed 32-bit DWORD and reads back as qint32, so the QVariant
        // comparison matches.
        QTest::newRow("dword from a small unsigned")
            << REG_DWORD << QVariant(quint32(7)) << REG_DWORD << QVariant(qint32(7));
        // The big-endian type is accepted on write but stored as REG_DWORD, so 0x01020304 reads
        // back unchanged with the plain type.
        QTest::newRow("big-endian type is written little-endian")
            << REG_DWORD_BIG_ENDIAN << QVariant(qint32(0x01020304)) << REG_DWORD
            << QVariant(qint32(0x01020304));
    }
    void valuesOfEveryTypeSurviveANewStore()
    {
        QFETCH(ERegistryValueTypes, writeType);
        QFETCH(QVariant, value);
        QFETCH(ERegistryValueTypes, readType);
        QFETCH(QVariant, expected);

        // The temporary Registry writes and is gone before the reader below is built.
        at(HKEY_CURRENT_USER, section, QStringLiteral("Name"), writeType).setValue(value);

        // A new object reads the file afresh, as another process would.
        Registry reader = at(HKEY_CURRENT_USER, section, QStringLiteral("Name"));
        const QVariant read = reader.Value();
        // The reader asked for no type, so this is the type the store recorded.
        QCOMPARE(reader.ValueType, readType);
        QCOMPARE(read, expected);
    }

    void aDwordStoredBigEndianReadsReversed()
    {
        // Only a file written elsewhere can hold this type: the bytes are read most significant first.
        writeStoreFile(R"({"HKEY_CURRENT_USER": {"values": [], "keys": [
            {"name": "Software", "keys": [], "values": [{"name": "Big", "type": 5, "data": "AQIDBA=="}]}]}})");
        // The file is written raw by writeStoreFile, since a store write would record a plain
        // DWORD instead.
        Registry reader = at(HKEY_CURRENT_USER, QStringLiteral("Software"), QStringLiteral("Big"));
        QCOMPARE(reader.Value(), QVariant(qint32(0x01020304)));
        // Reading sets ValueType from the file even when the stored type is the big-endian one.
        QCOMPARE(reader.ValueType, REG_DWORD_BIG_ENDIAN);
    }

    void whatIsMissingReadsAsTheDefault_data()
    {
        QTest::addColumn<ERegistryClassConstants>("root");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Every row reads a place that holds nothing, while Name below section of
        // HKEY_CURRENT_USER holds a value. The other-root row shows that roots do not share keys,
        // and root 0 names no root at all.
        QTest::newRow("missing key") << HKEY_CURRENT_USER << QStringLiteral("Software\\Nowhere") << QString();
        QTest::newRow("missing value") << HKEY_CURRENT_USER << section << QStringLiteral("Other");
        QTest::newRow("missing default value") << HKEY_CURRENT_USER << section << QString();
        QTest::newRow("same path, other root") << HKEY_LOCAL_MACHINE << section << QStringLiteral("Name");
        QTest::newRow("no root key") << ERegistryClassConstants(0) << section << QStringLiteral("Name");
    }
    void whatIsMissingReadsAsTheDefault()
    {
        QFETCH(ERegistryClassConstants, root);
        QFETCH(QString, path);
        QFETCH(QString, name);
        at(HKEY_CURRENT_USER, section, QStringLiteral("Name"), REG_SZ).setValue(QStringLiteral("there"));

        // The requested REG_BINARY stays when nothing is found, and Default comes back as given
        // even though it is text.
        Registry reader = at(root, path, name, REG_BINARY);
        reader.Default = QStringLiteral("fallback");
        QCOMPARE(reader.Value(), QVariant(QStringLiteral("fallback")));
        QCOMPARE(reader.ValueType, REG_BINARY);
    }

    void refusedWritesRaiseAndWriteNothing_data()
    {
        QTest::addColumn<ERegistryClassConstants>("root");
        QTest::addColumn<ERegistryValueTypes>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("description");

        // %1 receives the refused value as text. The root appears as a number: HKEY_CURRENT_USER
        // rows print -2147483647 and the root-0 row prints 0.
        const QString setText = QStringLiteral("Failed to set registry value Key: '-2147483647',Section: "
                                               "'Software\\Auction Orv\\Test',Key: 'Name' "
                                               "to value: '%1'");
        const QString registrySource = QStringLiteral("tmresources.Registry");
        QTest::newRow("no type") << HKEY_CURRENT_USER << REG_NONE << QVariant(QStringLiteral("x"))
                                 << Registry::ErrSetValue << registrySource
                                 << setText.arg(QStringLiteral("x"));
        QTest::newRow("dword given text")
            << HKEY_CURRENT_USER << REG_DWORD << QVariant(QStringLiteral("12")) << Registry::ErrSetValue
            << registrySource << setText.arg(QStringLiteral("12"));
        // A fraction is refused rather than truncated; 12.5 appears unchanged in the text.
        QTest::newRow("dword given a fraction")
            << HKEY_CURRENT_USER << REG_DWORD << QVariant(12.5) << Registry::ErrSetValue << registrySource
            << setText.arg(QStringLiteral("12.5"));
        // 2^40 = 1099511627776 needs more than 32 bits, so it cannot become a DWORD.
        QTest::newRow("dword too large")
            << HKEY_CURRENT_USER << REG_DWORD << QVariant(qint64(1) << 40) << Registry::ErrSetValue
            << registrySource << setText.arg(QStringLiteral("1099511627776"));
        QTest::newRow("type the store cannot write")
            << HKEY_CURRENT_USER << REG_LINK << QVariant(QStringLiteral("x")) << Registry::ErrSetValue
            << registrySource << setText.arg(QStringLiteral("x"));
        // Unlike the other type mismatches, bytes given text fail with ErrRegistry, a different
        // source and a generic text, so this row sets all three.
        QTest::newRow("binary given text")
            << HKEY_CURRENT_USER << REG_BINARY << QVariant(QStringLiteral("x")) << Registry::ErrRegistry
            << QStringLiteral("tmresources") << QStringLiteral("Application-defined or object-defined error");
        // Having no root fails with ErrRegistry but keeps the registry source and the set-value
        // text, with Key '0'.
        QTest::newRow("no root key") << ERegistryClassConstants(0) << REG_SZ << QVariant(QStringLiteral("x"))
                                     << Registry::ErrRegistry << registrySource
                                     << QStringLiteral(
                                            "Failed to set registry value Key: '0',Section: "
                                            "'Software\\Auction Orv\\Test',Key: 'Name' to value: 'x'");
    }
    void refusedWritesRaiseAndWriteNothing()
    {
        QFETCH(ERegistryClassConstants, root);
        QFETCH(ERegistryValueTypes, type);
        QFETCH(QVariant, value);
        QFETCH(int, number);
        QFETCH(QString, source);
        QFETCH(QString, description);

        Registry writer = at(root, section, QStringLiteral("Name"), type);
        try {
            writer.setValue(value);
            QFAIL("the write was reported as done");
        } catch (const OrvError& error) {
            QCOMPARE(error.number(), number);
            QCOMPARE(error.source(), source);
            QCOMPARE(error.description(), description);
        }
        // This reader has no Default, so an invalid QVariant shows that the refused write stored
        // nothing, not even an empty value.
        Registry reader = at(root, section, QStringLiteral("Name"));
        QVERIFY(!reader.Value().isValid());
    }

    void keyPathsAndValueNamesIgnoreLetterCase()
    {
        at(HKEY_CURRENT_USER, QStringLiteral("Software\\Orv\\Sub"), QStringLiteral("Path"), REG_SZ)
            .setValue(QStringLiteral("first"));
        // Leading and trailing backslashes and a different letter case still reach the same key
        // and value, so this write overwrites "first".
        at(HKEY_CURRENT_USER, QStringLiteral("\\SOFTWARE\\orv\\SUB\\"), QStringLiteral("PATH"), REG_SZ)
            .setValue(QStringLiteral("second"));

        QCOMPARE(at(HKEY_CURRENT_USER, QStringLiteral("software\\ORV\\sub"), QStringLiteral("path")).Value(),
                 QVariant(QStringLiteral("second")));
        // One key and one value, still named as first created.
        QStringList names;
        qint32 count = -1;
        // Lists child key names, and the key keeps the spelling it had when first created.
        at(HKEY_CURRENT_USER, QStringLiteral("Software")).EnumerateSections(names, count);
        QCOMPARE(names, QStringList{QStringLiteral("Orv")});
        // names is replaced, not appended to, and count gives how many names were listed.
        at(HKEY_CURRENT_USER, QStringLiteral("Software\\Orv\\Sub")).EnumerateValues(names, count);
        QCOMPARE(names, QStringList{QStringLiteral("Path")});
        QCOMPARE(count, 1);
    }

    void enumerationListsNamesInCreationOrder()
    {
        // Values are made in the order Zeta, Alpha, Mid, and the listing below keeps that order
        // rather than sorting.
        for (const char* name : {"Zeta", "Alpha", "Mid"})
            at(HKEY_CURRENT_USER, section, QString::fromLatin1(name), REG_SZ).setValue(QStringLiteral("v"));
        for (const char* name : {"Keys", "Are", "Here"})
            QVERIFY(
                at(HKEY_CURRENT_USER, section + QLatin1Char('\\') + QString::fromLatin1(name)).CreateKey());

        // Starts non-empty with count at -1, so the checks show that both are overwritten.
        QStringList names{QStringLiteral("left over")};
        qint32 count = -1;
        QVERIFY(at(HKEY_CURRENT_USER, section).EnumerateValues(names, count));
        QCOMPARE(count, 3);
        QCOMPARE(names,
                 (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid")}));
        QVERIFY(at(HKEY_CURRENT_USER, section).EnumerateSections(names, count));
        QCOMPARE(count, 3);
        QCOMPARE(names, (QStringList{QStringLiteral("Keys"), QStringLiteral("Are"), QStringLiteral("Here")}));

        // A key that does not open lists nothing and still answers true.
        QVERIFY(at(HKEY_CURRENT_USER, QStringLiteral("Software\\Nowhere")).EnumerateValues(names, count));
        QCOMPARE(count, 0);
        QVERIFY(names.isEmpty());
        QVERIFY(at(HKEY_CURRENT_USER, QStringLiteral("Software\\Nowhere")).EnumerateSections(names, count));
        QCOMPARE(count, 0);
        QVERIFY(names.isEmpty());
    }

    void keysAndValuesAreCreatedAndDeleted()
    {
        Registry key = at(HKEY_CURRENT_USER, section + QStringLiteral("\\Empty"));
        QVERIFY(!key.KeyExists());
        QVERIFY(key.CreateKey());
        QVERIFY(key.KeyExists());
        QVERIFY(key.CreateKey()); // an existing key opens

        Registry value = at(HKEY_CURRENT_USER, section, QStringLiteral("Name"), REG_SZ);
        value.setValue(QStringLiteral("v"));
        // Deleting the value leaves its key in place, as the next two checks confirm.
        QVERIFY(value.DeleteValue());
        QVERIFY(!at(HKEY_CURRENT_USER, section, QStringLiteral("Name")).Value().isValid());
        QVERIFY(at(HKEY_CURRENT_USER, section).KeyExists());

        // The parent still has a subkey, so only the leaf goes.
        expectError(
            [&] { at(HKEY_CURRENT_USER, section).DeleteKey(); }, Registry::ErrRegistry,
            QStringLiteral(
                "Failed to delete registry Key: '-2147483647',Section: 'Software\\Auction Orv\\Test"));
        // The leaf has no subkeys, so it deletes.
        QVERIFY(key.DeleteKey());
        QVERIFY(!key.KeyExists());
        // With its one subkey gone and Name already deleted, the parent now deletes as well.
        QVERIFY(at(HKEY_CURRENT_USER, section).DeleteKey());
    }

    void failedKeyOperationsRaiseTheirTexts_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("description");
        QTest::newRow("delete a missing key")
            << QStringLiteral("DeleteKey")
            << QStringLiteral("Failed to delete registry Key: '-2147483647',Section: 'Software\\Nowhere");
        QTest::newRow("delete a value of a missing key")
            << QStringLiteral("DeleteValue")
            << QStringLiteral(
                   "Failed to open key '-2147483647',Section: 'Software\\Nowhere' for delete access");
        QTest::newRow("delete a missing value")
            << QStringLiteral("DeleteExistingKeyValue")
            << QStringLiteral("Failed to delete registry Key: '-2147483647',Section: 'Software\\Auction "
                              "Orv\\Test',Key: 'Gone");
        QTest::newRow("create below no root")
            << QStringLiteral("CreateKeyNoRoot")
            << QStringLiteral("Failed to create registry Key: 'Software\\Nowhere");
    }
    // Runs the operation the row names. section is created first, so the missing-value row fails
    // on the value rather than on the key.
    void failedKeyOperationsRaiseTheirTexts()
    {
        QFETCH(QString, operation);
        QFETCH(QString, description);
        at(HKEY_CURRENT_USER, section).CreateKey();
        const QString nowhere = QStringLiteral("Software\\Nowhere");
        expectError(
            [&] {
                if (operation == QLatin1String("DeleteKey"))
                    at(HKEY_CURRENT_USER, nowhere).DeleteKey();
                else if (operation == QLatin1String("DeleteValue"))
                    at(HKEY_CURRENT_USER, nowhere, QStringLiteral("Gone")).DeleteValue();
                else if (operation == QLatin1String("DeleteExistingKeyValue"))
                    at(HKEY_CURRENT_USER, section, QStringLiteral("Gone")).DeleteValue();
                else
                    at(ERegistryClassConstants(0), nowhere).CreateKey();
            },
            Registry::ErrRegistry, description);
    }

    void unreadableStoreFileIsKeptAsideAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Each row is file content the store cannot use: nothing, broken or non-object JSON, an
        // unknown root, or entries missing a type or a name, or with bad base64.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("{\"HKEY_CURRENT_USER\": {\"values\": [");
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
        QTest::newRow("unknown root") << QByteArray(R"({"HKEY_ELSEWHERE": {"values": [], "keys": []}})");
        QTest::newRow("value without a type")
            << QByteArray(R"({"HKEY_CURRENT_USER": {"values": [{"name": "x", "text": "y"}], "keys": []}})");
        QTest::newRow("bytes that are not base64") << QByteArray(
            R"({"HKEY_CURRENT_USER": {"values": [{"name": "x", "type": 3, "data": "@@"}], "keys": []}})");
        QTest::newRow("key without a name")
            << QByteArray(R"({"HKEY_CURRENT_USER": {"values": [], "keys": [{"values": [], "keys": []}]}})");
    }
    void unreadableStoreFileIsKeptAsideAndReplaced()
    {
        QFETCH(QByteArray, content);
        writeStoreFile(content);

        Registry reader = at(HKEY_CURRENT_USER, QStringLiteral("Software"), QStringLiteral("x"));
        reader.Default = QStringLiteral("fallback");
        // The unusable file acts as an empty store: Default comes back and no Software key exists.
        QCOMPARE(reader.Value(), QVariant(QStringLiteral("fallback")));
        QVERIFY(!at(HKEY_CURRENT_USER, QStringLiteral("Software")).KeyExists());

        // A write then starts a new store in the bad file's place.
        at(HKEY_CURRENT_USER, section, QStringLiteral("Name"), REG_SZ).setValue(QStringLiteral("fresh"));
        QCOMPARE(at(HKEY_CURRENT_USER, section, QStringLiteral("Name")).Value(),
                 QVariant(QStringLiteral("fresh")));

        const QFileInfo store(m_storeFile);
        // The bad content is kept beside the store under its name plus .unreadable- and a suffix.
        // Exactly one such file must exist, holding the original bytes.
        const QStringList kept =
            store.dir().entryList({store.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile aside(store.dir().filePath(kept.constFirst()));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);
    }

    void aStoreThatCannotBeWrittenRaises()
    {
        // The configuration folder's place is taken by a file, so the store's folder cannot be made.
        QFile blocker(QFileInfo(m_storeFile).absolutePath());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Both a value write and CreateKey fail with ErrRegistry, each with its own text.
        expectError(
            [] {
                at(HKEY_CURRENT_USER, section, QStringLiteral("Name"), REG_SZ).setValue(QStringLiteral("v"));
            },
            Registry::ErrRegistry,
            QStringLiteral("Failed to set registry value Key: '-2147483647',Section: "
                           "'Software\\Auction Orv\\Test',Key: 'Name' to value: 'v'"));
        expectError([] { at(HKEY_CURRENT_USER, section).CreateKey(); }, Registry::ErrRegistry,
                    QStringLiteral("Failed to create registry Key: 'Software\\Auction Orv\\Test"));
    }

    // A writer that died between making the store's lock file and filling in its process number leaves an
    // empty lock: it must not keep the next writer out. A live holder keeps everyone else out.
    void aLockLeftWithoutItsOwnerDoesNotBlockWriting()
    {
        // The store's folder must exist before the empty lock file can be made in it.
        QVERIFY(QDir().mkpath(QFileInfo(m_storeFile).absolutePath()));
        QFile ownerless(m_storeFile + QStringLiteral(".lock"));
        QVERIFY(ownerless.open(QIODevice::WriteOnly));
        ownerless.close();
        // This write succeeds even though the empty lock file is present.
        at(HKEY_CURRENT_USER, section, QStringLiteral("Name"), REG_SZ).setValue(QStringLiteral("after"));
        QCOMPARE(at(HKEY_CURRENT_USER, section, QStringLiteral("Name")).Value(),
                 QVariant(QStringLiteral("after")));

        // A QLockFile held by this process on the store's own lock path.
        QLockFile holder(m_storeFile + QStringLiteral(".lock"));
        QVERIFY(holder.tryLock(0));
        // While the lock is held, the write raises an OrvError. After unlock the earlier value is
        // still the one stored.
        QVERIFY_THROWS_EXCEPTION(
            OrvError,
            at(HKEY_CURRENT_USER, section, QStringLiteral("Name"), REG_SZ).setValue(QStringLiteral("held")));
        holder.unlock();
        QCOMPARE(at(HKEY_CURRENT_USER, section, QStringLiteral("Name")).Value(),
                 QVariant(QStringLiteral("after")));
    }

    // What a writer killed half-way left beside the store goes, and only that; never while another process
    // holds the store's lock, as its write in progress would lose its file.
    void theStoresOwnLeftoversGoUnderItsLock()
    {
        const QString folder = QFileInfo(m_storeFile).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        // Only the store's own name followed by .saving- counts as its leftover. The .bak name and
        // the unrelated file are different bases, and like the store itself they must stay.
        const QString leftover = m_storeFile + QStringLiteral(".saving-Ab12Cd");
        const QStringList others{m_storeFile + QStringLiteral(".bak.saving-Ab12Cd"),
                                 QDir(folder).filePath(QStringLiteral("notes.txt.saving-report"))};
        for (const QString& name : others + QStringList{leftover, m_storeFile}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{}");
        }
        RegistryStore store;
        {
            QLockFile holder(m_storeFile + QStringLiteral(".lock"));
            QVERIFY(holder.tryLock(0));
            // Another holder has the lock, so nothing is removed and the count is 0.
            QCOMPARE(store.removeTemporaryFiles(), 0);
            QVERIFY(QFile::exists(leftover));
        }
        // The holder's scope has ended and its lock is released, so exactly the one leftover is
        // removed.
        QCOMPARE(store.removeTemporaryFiles(), 1);
        QVERIFY(!QFile::exists(leftover));
        for (const QString& name : others + QStringList{m_storeFile})
            QVERIFY2(QFile::exists(name), qPrintable(name));
    }

    void aStoreFileThatCannotBeOpenedIsNeverOverwritten()
    {
        QVERIFY(QDir().mkpath(m_storeFile)); // exists, but cannot be read as a file
        // Creating a key needs the store, which cannot be opened as a file, so the call raises.
        QVERIFY_THROWS_EXCEPTION(OrvError, at(HKEY_CURRENT_USER, section).CreateKey());
        // The raise leaves the directory in place rather than writing a new file over it.
        QVERIFY(QFileInfo(m_storeFile).isDir());
    }

    void fileTypeIsRegisteredBelowBothRoots()
    {
        Registry registry;
        // The program path carries surrounding spaces, and every command checked below shows it
        // trimmed and quoted. The final 2 appears as the icon index.
        registry.CreateEXEAssociation(QStringLiteral("  /opt/orv/bin/orv "), QStringLiteral("Orv.Doc"),
                                      QStringLiteral("Orv document"), QStringLiteral("orv"), QString(), true,
                                      QString(), false, QStringLiteral("&New"), true, QString(), 2);
        // The same entries must exist under HKEY_CLASSES_ROOT and under SOFTWARE\Classes of
        // HKEY_LOCAL_MACHINE.
        for (const QString& prefix : {QString(), QStringLiteral("SOFTWARE\\Classes\\")}) {
            const ERegistryClassConstants root = prefix.isEmpty() ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE;
            // The extension key's default value names the class.
            QCOMPARE(readText(root, prefix + QStringLiteral(".orv")), QStringLiteral("Orv.Doc"));
            QCOMPARE(readText(root, prefix + QStringLiteral("Orv.Doc")), QStringLiteral("Orv document"));
            QCOMPARE(readText(root, prefix + QStringLiteral("Orv.Doc\\shell\\open")),
                     QStringLiteral("&Open"));
            QCOMPARE(readText(root, prefix + QStringLiteral("Orv.Doc\\shell\\open\\command")),
                     QStringLiteral("\"/opt/orv/bin/orv\" \"%1\""));
            QCOMPARE(readText(root, prefix + QStringLiteral("Orv.Doc\\shell\\print")),
                     QStringLiteral("&Print"));
            QCOMPARE(readText(root, prefix + QStringLiteral("Orv.Doc\\shell\\print\\command")),
                     QStringLiteral("\"/opt/orv/bin/orv\" /p \"%1\""));
            QCOMPARE(readText(root, prefix + QStringLiteral("Orv.Doc\\shell\\add")),
                     QStringLiteral("&Install orv"));
            QCOMPARE(readText(root, prefix + QStringLiteral("Orv.Doc\\shell\\add\\command")),
                     QStringLiteral("\"/opt/orv/bin/orv\" /a \"%1\""));
            // No new verb key is written, even though "&New" is passed.
            QVERIFY(!at(root, prefix + QStringLiteral("Orv.Doc\\shell\\new")).KeyExists());
            QCOMPARE(readText(root, prefix + QStringLiteral("Orv.Doc\\DefaultIcon")),
                     QStringLiteral("\"/opt/orv/bin/orv\",2"));
        }
    }

    void additionalVerbsNeedTriplesAndTheClass()
    {
        // An empty section; the association calls address everything by class name.
        Registry registry = at(HKEY_CLASSES_ROOT, QString());
        const QVariantList three{QStringLiteral("edit"), QStringLiteral("&Edit"), QStringLiteral("orv -e")};
        const QVariantList four = three + QVariantList{QStringLiteral("stray")};
        // Adding verbs before the class has been created raises ErrAssociationClass.
        expectError(
            [&] { registry.CreateAdditionalEXEAssociations(QStringLiteral("Orv.Doc"), three); },
            Registry::ErrAssociationClass,
            QStringLiteral("Error - attempt to create additional associations before class defined."));
        registry.CreateEXEAssociation(QStringLiteral("/opt/orv/bin/orv"), QStringLiteral("Orv.Doc"),
                                      QStringLiteral("Orv document"), QStringLiteral("orv"));
        // The fourth entry is incomplete, so the whole list is refused and not even the complete
        // first triple is written.
        expectError([&] { registry.CreateAdditionalEXEAssociations(QStringLiteral("Orv.Doc"), four); },
                    Registry::ErrAssociationList,
                    QStringLiteral("Invalid parameter list passed to CreateAdditionalEXEAssociations - "
                                   "expected Name/Text/Command"));
        QVERIFY(!at(HKEY_CLASSES_ROOT, QStringLiteral("Orv.Doc\\shell\\edit")).KeyExists());

        // Each triple gives a verb name, its menu text and its command. The command is stored
        // exactly as given, without the program quoting that CreateEXEAssociation adds.
        registry.CreateAdditionalEXEAssociations(QStringLiteral("Orv.Doc"), three);
        for (const QString& prefix : {QString(), QStringLiteral("SOFTWARE\\Classes\\")}) {
            const ERegistryClassConstants root = prefix.isEmpty() ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE;
            QCOMPARE(readText(root, prefix + QStringLiteral("Orv.Doc\\shell\\edit")),
                     QStringLiteral("&Edit"));
            QCOMPARE(readText(root, prefix + QStringLiteral("Orv.Doc\\shell\\edit\\command")),
                     QStringLiteral("orv -e"));
        }
    }

private:
    // Writes raw bytes as the store file, bypassing RegistryStore, to set up content the store
    // itself would not write.
    void writeStoreFile(const QByteArray& content)
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_storeFile).absolutePath()));
        QFile file(m_storeFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Requires the operation to raise an OrvError with the given number, Registry::Source as
    // source and this exact text. A normal return fails the test.
    template <typename Operation>
    void expectError(Operation operation, qint32 number, const QString& description)
    {
        try {
            operation();
            QFAIL("no error was raised");
        } catch (const OrvError& error) {
            QCOMPARE(error.number(), number);
            QCOMPARE(error.source(), Registry::Source);
            QCOMPARE(error.description(), description);
        }
    }

    // Recreated by init for each test; XDG_CONFIG_HOME points into it.
    std::unique_ptr<QTemporaryDir> m_config;
    // Where RegistryStore keeps its file inside m_config. The helpers build lock, leftover and
    // kept-aside names from it.
    QString m_storeFile;
};

QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_Registry.moc"
