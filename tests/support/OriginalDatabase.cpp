#include "OriginalDatabase.h"

#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QStringEncoder>

namespace {

void run(fb::Connection& c, const QString& sql, const QList<QPair<QString, QVariant>>& params = {})
{
    fb::Transaction t(&c);
    fb::Query q(&c, &t);
    q.setSql({ sql });
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.execute();
    q.close();
    t.commit();
}

} // namespace

OriginalDatabase::OriginalDatabase(
    TestDatabase::Mode mode, const QString& characterSet, CareText careText, const ColumnSets& columnSets)
    : database(mode, false, characterSet)
    , m_characterSet(characterSet)
    , m_columnSets(columnSets)
{
    const QString text
        = careText == CareText::Blob ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("VARCHAR(5000)");
    // Each column as its name and type; NOT NULL goes after a character set of its own.
    const QList<QPair<QString, QStringList>> tables {
        { "UZIV",
            { "ID VARCHAR(32) NOT NULL", "CISLO VARCHAR(15)", "CELEJMENO VARCHAR(50)", "HESLO VARCHAR(100)",
                "PRAVA SMALLINT" } },
        { "VOZY", { "ID VARCHAR(32) NOT NULL", "SPZ VARCHAR(10)", "TYP VARCHAR(50)", "BARVA VARCHAR(20)" } },
        { "NEPR",
            { "ID VARCHAR(32) NOT NULL", "ID_UZIV VARCHAR(32)", "DATUMOD DATE", "DATUMDO DATE", "DUVOD VARCHAR(100)",
                "MISTO VARCHAR(50)", "CAS VARCHAR(30)" } },
        { "REZVOZ",
            { "ID VARCHAR(32) NOT NULL", "ID_VOZ VARCHAR(32)", "ID_UZIV VARCHAR(32)", "DATUMOD DATE", "DATUMDO DATE",
                "CASOD TIME", "CASDO TIME", "DUVOD VARCHAR(100)", "MISTO VARCHAR(50)" } },
        { "PACIENTI",
            { "ID VARCHAR(32) NOT NULL", "JMENO VARCHAR(20)", "PRIJMENI VARCHAR(20)", "ROCNIK INTEGER",
                "ADRESA VARCHAR(100)", "POZORNOST INTEGER" } },
        { "DEKURZ",
            { "ID VARCHAR(32) NOT NULL", "ID_PACIENT VARCHAR(32)", "ID_UZIVATEL VARCHAR(32)", "DATUM DATE", "CAS TIME",
                "TEXT " + text, "PRISTI_DATUM DATE", "PRISTI_CAS TIME" } },
    };
    for (const auto& [table, columns] : tables) {
        QStringList declared;
        for (QString column : columns) {
            const QString own = columnSets.value(table + u'.' + column.section(u' ', 0, 0));
            if (!own.isEmpty()) {
                const bool notNull = column.endsWith(QLatin1String(" NOT NULL"));
                column.chop(notNull ? 9 : 0);
                column += QStringLiteral(" CHARACTER SET ") + own + (notNull ? QStringLiteral(" NOT NULL") : QString());
            }
            declared << column;
        }
        run(connection(), QStringLiteral("CREATE TABLE %1 (%2)").arg(table, declared.join(u", ")));
    }
}

void OriginalDatabase::insert(const QString& table, const QList<QPair<QString, QVariant>>& values)
{
    QStringList columns;
    QStringList places;
    QList<QPair<QString, QVariant>> params;
    for (const auto& [column, value] : values) {
        columns << column;
        if (value.typeId() == QMetaType::QString) {
            const QString set = m_columnSets.value(table.toUpper() + u'.' + column.toUpper(), m_characterSet);
            if (set == u"UTF8")
                places << QStringLiteral("_UTF8 x'%1'").arg(QString::fromLatin1(value.toString().toUtf8().toHex()));
            else
                places << QStringLiteral("x'%1'").arg(QString::fromLatin1(windows1250(value.toString()).toHex()));
        } else {
            places << u':' + column;
            params.append({ column, value });
        }
    }
    run(connection(),
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u", "), places.join(u", ")), params);
}

QByteArray OriginalDatabase::stored(const QString& table, const QString& column, const QString& id)
{
    fb::Transaction t(&connection());
    fb::Query q(&connection(), &t);
    q.setSql({ QStringLiteral("SELECT CAST(%1 AS VARCHAR(8000) CHARACTER SET OCTETS) FROM %2 WHERE ID = :ID")
                   .arg(column, table) });
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    const QByteArray bytes = q.eof() ? QByteArray() : q.value(0).toByteArray();
    q.close();
    t.commit();
    return bytes;
}

QByteArray OriginalDatabase::windows1250(const QString& text)
{
    QByteArray bytes;
    QStringEncoder icu("windows-1250");
    for (const QChar c : text) {
        if (QList<char16_t> { 0x81, 0x83, 0x88, 0x90, 0x98 }.contains(c.unicode()))
            bytes.append(char(c.unicode()));
        else
            bytes.append(icu(QString(c)));
    }
    return bytes;
}
