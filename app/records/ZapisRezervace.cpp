#include "app/records/ZapisRezervace.h"

#include "app/data/SqlBeh.h"
#include "app/data/SqlKatalog.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/formats/DateTime.h"

const QString rsRezervacePreslaJinam = QStringLiteral("Rezervace mezitím přešla k jinému prostředku.");

namespace {

// Every save on one resource passes through its row, one at a time.
const QStringList sql_zamek_vozu {
    QStringLiteral("SELECT Id FROM Vozy WHERE Id = :Id WITH LOCK"),
};
// The reservation as stored, as far as the checks of a change or delete need it.
const QStringList sql_zamek_rezervace {
    QStringLiteral("SELECT Id_Voz, Id_Uziv FROM RezVoz WHERE Id = :Id WITH LOCK"),
};

// The reservation as stored, as the query stands on it: Zapsano when a change or delete
// of it for the resource `Id_Voz` may go on.
VysledekZapisu::Stav posud_ulozenou(const fb::Query& r, const QString& Id_Voz, const SmiMenitRezervaci& smi)
{
    if (!smi(r.field(QStringLiteral("Id_Uziv")).toString()))
        return VysledekZapisu::Neopravneno;
    if (r.field(QStringLiteral("Id_Voz")).toString() != Id_Voz)
        return VysledekZapisu::JinyProstredek;
    return VysledekZapisu::Zapsano;
}

VysledekZapisu pokus(
    fb::Query& q, const SqlKatalog& k, bool oprava, const ZapisovanaRezervace& r, const SmiMenitRezervaci& smi)
{
    fb::Transaction& t = *q.transaction();
    t.restart();

    if (!sql_zamkni(q, sql_zamek_vozu, r.Id_Voz)) {
        t.rollback();
        return { VysledekZapisu::Neexistuje, 0 };
    }
    if (oprava) {
        VysledekZapisu::Stav stav = VysledekZapisu::Neexistuje;
        sql_zamkni(q, sql_zamek_rezervace, r.Id,
            [&](const fb::Query& ulozena) { stav = posud_ulozenou(ulozena, r.Id_Voz, smi); });
        if (stav != VysledekZapisu::Zapsano) {
            t.rollback();
            return { stav, 0 };
        }
    }

    SqlParametry kryti;
    if (oprava)
        kryti << qMakePair(QStringLiteral("Id"), QVariant(r.Id));
    kryti << qMakePair(QStringLiteral("Id_Voz"), QVariant(r.Id_Voz))
          << qMakePair(QStringLiteral("Od"), QVariant(fmt::makeDateTime(r.DatumOd, r.CasOd)))
          << qMakePair(QStringLiteral("Do"), QVariant(fmt::makeDateTime(r.DatumDo, r.CasDo)));
    sql_proved(q, oprava ? k.sql_0026 : k.sql_0025, kryti);
    const int pocet = q.field(QStringLiteral("Pocet")).toInt();
    q.close();
    if (pocet > 0) {
        t.rollback();
        return { VysledekZapisu::Kryje, pocet };
    }

    // The dates go as the short date text of the parsed date, never as typed.
    SqlParametry p { { QStringLiteral("Id"), r.Id } };
    if (!oprava)
        p << qMakePair(QStringLiteral("Id_Voz"), QVariant(r.Id_Voz)) << qMakePair(QStringLiteral("Id_Uziv"), QVariant(r.Id_Uziv));
    p << qMakePair(QStringLiteral("DatumOd"), QVariant(fmt::dateToStr(r.DatumOd)))
      << qMakePair(QStringLiteral("DatumDo"), QVariant(fmt::dateToStr(r.DatumDo)))
      << qMakePair(QStringLiteral("CasOd"), QVariant(r.CasOd)) << qMakePair(QStringLiteral("CasDo"), QVariant(r.CasDo))
      << qMakePair(QStringLiteral("Duvod"), QVariant(r.Duvod)) << qMakePair(QStringLiteral("Misto"), QVariant(r.Misto));
    sql_proved(q, oprava ? k.sql_0023 : k.sql_0018, p);
    const qint64 zmeneno = q.rowsAffected();
    t.commit();
    return { zmeneno > 0 ? VysledekZapisu::Zapsano : VysledekZapisu::Neexistuje, 0 };
}

} // namespace

VysledekZapisu zapis_rezervace(
    fb::Query& q, const SqlKatalog& katalog, bool oprava, const ZapisovanaRezervace& r, const SmiMenitRezervaci& smi)
{
    VysledekZapisu v;
    sql_opakuj_po_konfliktu(q, [&] { v = pokus(q, katalog, oprava, r, smi); });
    return v;
}

VysledekZapisu smaz_rezervaci(
    fb::Query& q, const SqlKatalog& katalog, const QString& Id, const QString& Id_Voz, const SmiMenitRezervaci& smi)
{
    VysledekZapisu v;
    const ZapisRadku z = sql_zapis_radku(q, sql_zamek_rezervace, Id,
        [&](const fb::Query& ulozena) {
            v.stav = posud_ulozenou(ulozena, Id_Voz, smi);
            return v.stav == VysledekZapisu::Zapsano;
        },
        katalog.sql_0022, { { QStringLiteral("Id"), Id } });
    if (!z.odmitnuto && z.zmeneno == 0)
        v.stav = VysledekZapisu::Neexistuje;
    return v;
}
