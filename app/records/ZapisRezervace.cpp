#include "app/records/ZapisRezervace.h"

#include "app/data/SqlKatalog.h"
#include "platform/fb/FbError.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/formats/DateTime.h"

namespace {

// Every save on one resource passes through its row, one at a time.
const QStringList sql_zamek_vozu {
    QStringLiteral("SELECT Id FROM Vozy WHERE Id = :Id WITH LOCK"),
};

void spust(fb::Query& q, const QStringList& prikaz, const QList<QPair<QString, QVariant>>& parametry)
{
    q.close();
    q.setSql(prikaz);
    q.prepare();
    q.clearParams();
    for (const auto& [jmeno, hodnota] : parametry)
        q.setParam(jmeno, hodnota);
    q.execute();
}

VysledekZapisu pokus(fb::Query& q, const SqlKatalog& k, bool oprava, const ZapisovanaRezervace& r)
{
    fb::Transaction& t = *q.transaction();
    t.restart();

    spust(q, sql_zamek_vozu, { { QStringLiteral("Id"), r.Id_Voz } });
    const bool vuz_existuje = !q.eof();
    q.close();
    if (!vuz_existuje) {
        t.rollback();
        return { VysledekZapisu::Neexistuje, 0 };
    }

    QList<QPair<QString, QVariant>> kryti;
    if (oprava)
        kryti << qMakePair(QStringLiteral("Id"), QVariant(r.Id));
    kryti << qMakePair(QStringLiteral("Id_Voz"), QVariant(r.Id_Voz))
          << qMakePair(QStringLiteral("Od"), QVariant(fmt::makeDateTime(r.DatumOd, r.CasOd)))
          << qMakePair(QStringLiteral("Do"), QVariant(fmt::makeDateTime(r.DatumDo, r.CasDo)));
    spust(q, oprava ? k.sql_0026 : k.sql_0025, kryti);
    const int pocet = q.field(QStringLiteral("Pocet")).toInt();
    q.close();
    if (pocet > 0) {
        t.rollback();
        return { VysledekZapisu::Kryje, pocet };
    }

    // The dates go as the short date text of the parsed date, never as typed.
    QList<QPair<QString, QVariant>> p { { QStringLiteral("Id"), r.Id } };
    if (!oprava)
        p << qMakePair(QStringLiteral("Id_Voz"), QVariant(r.Id_Voz)) << qMakePair(QStringLiteral("Id_Uziv"), QVariant(r.Id_Uziv));
    p << qMakePair(QStringLiteral("DatumOd"), QVariant(fmt::dateToStr(r.DatumOd)))
      << qMakePair(QStringLiteral("DatumDo"), QVariant(fmt::dateToStr(r.DatumDo)))
      << qMakePair(QStringLiteral("CasOd"), QVariant(r.CasOd)) << qMakePair(QStringLiteral("CasDo"), QVariant(r.CasDo))
      << qMakePair(QStringLiteral("Duvod"), QVariant(r.Duvod)) << qMakePair(QStringLiteral("Misto"), QVariant(r.Misto));
    spust(q, oprava ? k.sql_0023 : k.sql_0018, p);
    const qint64 zmeneno = q.rowsAffected();
    t.commit();
    return { zmeneno > 0 ? VysledekZapisu::Zapsano : VysledekZapisu::Neexistuje, 0 };
}

void ukonci_po_chybe(fb::Query& q)
{
    q.close();
    q.transaction()->rollbackAfterFailure();
}

} // namespace

VysledekZapisu zapis_rezervace(fb::Query& q, const SqlKatalog& katalog, bool oprava, const ZapisovanaRezervace& r)
{
    for (int opakovani = 0;; ++opakovani) {
        try {
            return pokus(q, katalog, oprava, r);
        } catch (const fb::Error& e) {
            ukonci_po_chybe(q);
            if (opakovani == 0 && e.isLockConflict())
                continue;
            throw;
        } catch (...) {
            ukonci_po_chybe(q);
            throw;
        }
    }
}
