#include "TestDatabase.h"
#include "platform/fb/CharacterSets.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/FbError.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QTest>
#include <memory>

#include <ibase.h>

// Texts in databases made elsewhere: without a character set (NONE), holding the bytes of
// Czech Windows workstations, and in WIN1250; a column of UTF8 beside them in the NONE one.
namespace {

const QStringList createTable {
    "CREATE TABLE T (",
    "  ID INTEGER NOT NULL PRIMARY KEY,",
    "  V VARCHAR(255), C CHAR(10), B BLOB SUB_TYPE TEXT,",
    "  U VARCHAR(50) CHARACTER SET UTF8",
    ")",
};

// Each row in a database of the given character set, embedded and over TCP; `fill` adds
// the row's own columns.
template <typename Fill> void addRow(const char* name, const QString& characterSet, Fill fill)
{
    for (const auto mode : { TestDatabase::Mode::Embedded, TestDatabase::Mode::Tcp })
        fill(QTest::addRow(
                 "%s, %s, %s", qPrintable(characterSet), name, mode == TestDatabase::Mode::Tcp ? "tcp" : "embedded")
            << int(mode) << characterSet);
}

void addColumns()
{
    QTest::addColumn<int>("databaseMode");
    QTest::addColumn<QString>("characterSet");
}

QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 1; b < 256; ++b) // a NUL would end the text for other programs
        bytes.append(char(b));
    return bytes;
}

} // namespace

// Declares `var`, the fixture in a database of the row's mode and character set; skips,
// saying why, where the row's server is missing or cannot make it.
#define FIXTURE(var)                                                                                                   \
    QFETCH(int, databaseMode);                                                                                         \
    QFETCH(QString, characterSet);                                                                                     \
    if (TestDatabase::Mode(databaseMode) == TestDatabase::Mode::Tcp && !TestDatabase::tcpAvailable())                  \
        QSKIP("no Firebird server for TCP tests");                                                                     \
    std::unique_ptr<Fixture> var##Made;                                                                                \
    SKIP_WITHOUT_CHARACTER_SET(var##Made = std::make_unique<Fixture>(TestDatabase::Mode(databaseMode), characterSet)); \
    Fixture& var = *var##Made;

class TestFbCharsets : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        Fixture(TestDatabase::Mode mode, const QString& characterSet)
            : database(mode, false, characterSet)
            , transaction(&database.connection)
            , query(&database.connection, &transaction)
        {
            run(createTable);
        }
        void run(const QStringList& sql, const QList<QPair<QString, QVariant>>& params = {})
        {
            if (transaction.active())
                transaction.commit();
            query.setSql(sql);
            for (const auto& [name, value] : params)
                query.setParam(name, value);
            query.execute();
            transaction.commit();
        }
        // Stores exact bytes in a column, through a literal of hex digits.
        void store(const QString& column, const QByteArray& bytes)
        {
            run({ QStringLiteral("INSERT INTO T (ID, %1) VALUES (1, x'%2')")
                      .arg(column, QString::fromLatin1(bytes.toHex())) });
        }
        // Row 1 as a Czech workstation leaves it.
        void storeCzechRow()
        {
            run({ "INSERT INTO T (ID, V, C, B) VALUES (1, x'31418A2032333435', x'8A', x'4A69F8ED20D865686FF8')" });
        }
        QString storedRow()
        {
            return QStringList { stored("V").toHex(), stored("C").toHex(), stored("B").toHex() }.join(u' ');
        }
        QVariant read(const QString& column)
        {
            query.setSql({ QStringLiteral("SELECT %1 FROM T WHERE ID = 1").arg(column) });
            query.open();
            const QVariant v = query.value(0);
            query.close();
            transaction.commit();
            return v;
        }
        // The bytes a column holds, however it is typed.
        QByteArray stored(const QString& column)
        {
            return read(QStringLiteral("CAST(%1 AS VARCHAR(400) CHARACTER SET OCTETS)").arg(column)).toByteArray();
        }
        int rows(const QString& where = QStringLiteral("1 = 1"), const QList<QPair<QString, QVariant>>& params = {})
        {
            query.setSql({ "SELECT COUNT(*) FROM T WHERE " + where });
            for (const auto& [name, value] : params)
                query.setParam(name, value);
            query.execute();
            const int n = query.value(0).toInt();
            query.close();
            transaction.commit();
            return n;
        }
        TestDatabase database;
        fb::Transaction transaction;
        fb::Query query;
    };

private Q_SLOTS:
    void cleanupTestCase() { fb::ClientLibrary::shutdownAll(); }

    void stored_data()
    {
        addColumns();
        QTest::addColumn<QString>("column");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("changed"); // written over it
        QTest::addColumn<QByteArray>("changedBytes");
        const QByteArray plate = QByteArray::fromHex("31418A2032333435");
        const QByteArray name = QByteArray::fromHex("4A69F8ED20D865686FF8");
        const QString horse = QStringLiteral("Žluťoučký kůň – „úpěl“ € ×");
        const QByteArray horseBytes = QByteArray::fromHex("8E6C759D6F75E86BFD206BF9F220962084FA70EC6C93208020D7");
        const QString undefined = QStringLiteral("\u0081\u0083\u0088\u0090\u0098");
        const QByteArray undefinedBytes = QByteArray::fromHex("8183889098");
        const auto add
            = [](const char* name, const QString& characterSet, const QString& column, const QByteArray& bytes,
                  const QString& text, const QString& changed, const QByteArray& changedBytes) {
                  addRow(name, characterSet,
                      [&](QTestData& row) { row << column << bytes << text << changed << changedBytes; });
              };
        for (const QString& cs : { QStringLiteral("NONE"), QStringLiteral("WIN1250") }) {
            add("text", cs, "V", plate, "1AŠ 2345", horse, horseBytes);
            add("fixed width", cs, "C", plate, "1AŠ 2345", "ň", QByteArray::fromHex("F2202020202020202020"));
            add("text blob", cs, "B", name, "Jiří Řehoř", horse, horseBytes);
        }
        // Only NONE keeps the five bytes the code page leaves undefined, and any byte at all.
        add("undefined bytes", "NONE", "V", undefinedBytes, undefined, undefined + "Š", undefinedBytes + "\x8A");
        add("undefined bytes in a blob", "NONE", "B", undefinedBytes, undefined, "a" + undefined, "a" + undefinedBytes);
        add("every byte", "NONE", "V", allBytes(), QString(), "", QByteArray());
        add("every byte in a blob", "NONE", "B", allBytes(), QString(), "", QByteArray());
        const QByteArray jiri = QStringLiteral("Jiří").toUtf8();
        const QByteArray arrows = QStringLiteral("→ ✓").toUtf8();
        add("a UTF8 column beside", "NONE", "U", jiri, "Jiří", "→ ✓", arrows);
        add("UTF8 database", "UTF8", "V", QStringLiteral("Šárka").toUtf8(), "Šárka", "→ ✓", arrows);
    }

    void compared_data()
    {
        addColumns();
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("x");
        QTest::addColumn<int>("found");
        const auto add
            = [](const char* name, const QString& characterSet, const QString& where, const QString& x, int found) {
                  addRow(name, characterSet, [&](QTestData& row) { row << where << x << found; });
              };
        for (const QString& cs : { QStringLiteral("NONE"), QStringLiteral("WIN1250") }) {
            add("text", cs, "V = :X", "1AŠ 2345", 1);
            add("text without the accent", cs, "V = :X", "1AS 2345", 0);
            add("fixed width", cs, "C = :X", "Š", 1);
            add("beginning", cs, "V STARTING WITH :X", "1AŠ", 1);
        }
    }

    // A typed text finds the row a Czech workstation stored, as the duplicate checks and
    // the login look rows up.
    void compared()
    {
        QFETCH(QString, where);
        QFETCH(QString, x);
        QFETCH(int, found);
        FIXTURE(f);
        f.storeCzechRow();
        QCOMPARE(f.rows(where, { { "X", x } }), found);
    }

    // Read once per attachment: a column added meanwhile is known after the next open.
    // Read in the caller's transaction, which is left active for its next statement.
    void columnCharacterSets()
    {
        Fixture f(TestDatabase::Mode::Embedded, "NONE");
        fb::Connection& c = f.database.connection;
        fb::Transaction& t = f.transaction;
        QCOMPARE(c.columnCharacterSets(t).of("T", "V"), QString("NONE"));
        QVERIFY(t.active());
        QCOMPARE(c.columnCharacterSets(t).of("t", "b"), QString("NONE"));
        QCOMPARE(c.columnCharacterSets(t).of("T", "U"), QString("UTF8"));
        QCOMPARE(c.columnCharacterSets(t).of("T", "ID"), QString());
        QStringList all = c.columnCharacterSets(t).all();
        all.sort();
        QCOMPARE(all, QStringList({ "NONE", "UTF8" }));
        f.run({ "ALTER TABLE T ADD W VARCHAR(5) CHARACTER SET WIN1250" });
        QCOMPARE(c.columnCharacterSets(t).of("T", "W"), QString());
        c.close();
        c.open();
        QCOMPARE(c.columnCharacterSets(t).of("T", "W"), QString("WIN1250"));
    }

    // The character sets that name the refused characters are read in the refused
    // statement's transaction, without one of their own, however the server met the text.
    void refusalLooksUpInItsTransaction_data()
    {
        addColumns();
        QTest::addColumn<QString>("sql");
        addRow("write", "WIN1250", [](QTestData& row) { row << "UPDATE T SET V = :X WHERE ID = 1"; });
        addRow("comparison", "WIN1250", [](QTestData& row) { row << "SELECT COUNT(*) FROM T WHERE V = :X"; });
    }
    void refusalLooksUpInItsTransaction()
    {
        QFETCH(QString, sql);
        FIXTURE(f);
        f.storeCzechRow();
        f.query.setSql({ sql });
        f.query.setParam("X", QStringLiteral("Praha → Brno"));
        QVERIFY(!f.transaction.active());
        const quint64 before = f.database.connection.transactionsStarted();
        QString error;
        try {
            f.query.execute();
        } catch (const fb::Error& e) {
            error = e.message();
        }
        QCOMPARE(error, QStringLiteral("Text obsahuje znaky, které databáze nedokáže uložit: „→“."));
        QVERIFY(f.transaction.active());
        // The statement's own, and no other.
        QCOMPARE(f.database.connection.transactionsStarted(), before + 1);
    }

    void refused_data()
    {
        addColumns();
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("characters");
        const auto add = [](const char* name, const QString& characterSet, const QString& sql, const QString& x,
                             const QString& y, const QString& characters) {
            addRow(name, characterSet, [&](QTestData& row) { row << sql << x << y << characters; });
        };
        const QString arrows = QStringLiteral("Praha → Brno ✓");
        for (const QString& cs : { QStringLiteral("NONE"), QStringLiteral("WIN1250") }) {
            add("text", cs, "UPDATE T SET V = :X WHERE ID = 1", arrows, "", "→ ✓");
            add("fixed width", cs, "UPDATE T SET C = :X WHERE ID = 1", "→", "", "→");
            add("text blob", cs, "UPDATE T SET B = :X WHERE ID = 1", arrows, "", "→ ✓");
            add("two texts, each character once", cs, "UPDATE T SET V = :X, B = :Y WHERE ID = 1", "→ a →",
                "Šťáva ✓ 🚑 →", "→ ✓ 🚑");
            // As a duplicate check or the login compares: the server meets the text only as
            // it fetches the rows.
            add("comparison", cs, "SELECT COUNT(*) FROM T WHERE V = :X", "1A→ 2345", "", "→");
            add("rows compared", cs, "SELECT ID FROM T WHERE V STARTING WITH :X", "1A→", "", "→");
        }
        // Checked before the row could be refused for anything else.
        add("a row that would be refused anyway", "NONE", "INSERT INTO T (ID, B) VALUES (1, :X)", arrows, "", "→ ✓");
        add("a character the code page leaves undefined", "WIN1250", "UPDATE T SET V = :X WHERE ID = 1",
            QStringLiteral("Š\u0081"), "", QStringLiteral("\u0081"));
        add("text", "ISO8859_2", "UPDATE T SET V = :X WHERE ID = 1", "Řeka → Brno ✓", "", "→ ✓");
    }

    // A text the column cannot hold is refused with the characters concerned, and the row
    // stays as it was.
    void refused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, characters);
        FIXTURE(f);
        f.storeCzechRow();
        const QString before = f.storedRow();
        f.query.setSql({ sql });
        f.query.setParam("X", x);
        f.query.setParam("Y", y);
        QList<long> codes;
        const QString error = [&] {
            try {
                f.query.execute();
            } catch (const fb::Error& e) {
                codes = e.codes();
                return e.message();
            }
            return QString();
        }();
        f.transaction.rollback();
        QCOMPARE(error, QStringLiteral("Text obsahuje znaky, které databáze nedokáže uložit: „%1“.").arg(characters));
        QVERIFY(codes.contains(isc_transliteration_failed));
        QCOMPARE(f.storedRow(), before);
    }

    // Stored bytes read as their text; saved unchanged they stay as they were, and a
    // changed text is stored as a Czech workstation would store it.
    void stored()
    {
        QFETCH(QString, column);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, changed);
        QFETCH(QByteArray, changedBytes);
        FIXTURE(f);
        f.store(column, bytes);
        const QVariant read = f.read(column);
        if (!text.isNull())
            QCOMPARE(read.toString(), text);
        f.run({ QStringLiteral("UPDATE T SET %1 = :X WHERE ID = 1").arg(column) }, { { "X", read } });
        QCOMPARE(f.stored(column).toHex(), (column == u"C" ? bytes.leftJustified(10, ' ') : bytes).toHex());
        f.run({ QStringLiteral("UPDATE T SET %1 = :X WHERE ID = 1").arg(column) }, { { "X", changed } });
        QCOMPARE(f.stored(column).toHex(), changedBytes.toHex());
        QCOMPARE(f.read(column).toString(), changed);
    }
};

QTEST_GUILESS_MAIN(TestFbCharsets)
#include "test_fbcharsets.moc"
