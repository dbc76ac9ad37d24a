#include "app/records/DekurzDataSet.h"

namespace {

const QString textCely = QStringLiteral("TEXT_CELY");

} // namespace

DekurzDataSet::DekurzDataSet(fb::Connection* connection, fb::Transaction* transaction, QObject* parent)
    : ds::QueryDataSet(connection, transaction, parent)
{
}

QStringList DekurzDataSet::sloupce_textu(const QString& sloupec, const QString& znakovaSada)
{
    const QString delka = QString::number(delkaTextu);
    // Bytes of a column without a character set stay as they are, for the client to read
    // as the workstations wrote them; made UTF8 they would be refused as malformed.
    const QString cil = znakovaSada == u"NONE" ? QStringLiteral("NONE") : QStringLiteral("UTF8");
    return { QStringLiteral("CAST(SUBSTRING(%1 FROM 1 FOR %2) AS VARCHAR(%2) CHARACTER SET %3) AS TEXT")
                 .arg(sloupec, delka, cil),
        QStringLiteral("IIF(CHAR_LENGTH(%1) > %2, %1, NULL) AS %3").arg(sloupec, delka, textCely) };
}

void DekurzDataSet::doOpen()
{
    ds::QueryDataSet::doOpen();
    const int text = fieldIndex(QStringLiteral("TEXT"));
    const int cely = fieldIndex(textCely);
    if (text < 0 || cely < 0)
        return;
    for (QVariantList& row : m_rows) {
        if (!row.at(cely).isNull())
            row[text] = row.at(cely);
        row.removeAt(cely);
    }
    QList<ds::FieldDef> defs = fieldDefs();
    defs.removeAt(cely);
    setStructure(defs);
}
