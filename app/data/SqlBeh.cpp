#include "app/data/SqlBeh.h"

#include "platform/fb/FbError.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

namespace {

void nastav(fb::Query& q, const SqlParametry& parametry)
{
    for (const auto& [jmeno, hodnota] : parametry)
        q.setParam(jmeno, hodnota);
}

// Runs `krok`; on failure leaves nothing open behind.
template <typename F>
auto bezpecne(fb::Query& q, F krok)
{
    try {
        return krok();
    } catch (...) {
        q.close();
        if (q.transaction())
            q.transaction()->rollbackAfterFailure();
        throw;
    }
}

int pocet(const fb::Query& q)
{
    return q.field(QStringLiteral("Pocet")).toInt();
}

} // namespace

qint64 sql_zapis(fb::Query& q, const QStringList& prikaz, const SqlParametry& parametry)
{
    return bezpecne(q, [&] {
        q.transaction()->restart();
        sql_proved(q, prikaz, parametry);
        const qint64 zmeneno = q.rowsAffected();
        q.transaction()->commit();
        return zmeneno;
    });
}

int sql_pocet(fb::Query& q, const QStringList& prikaz)
{
    return bezpecne(q, [&] {
        q.transaction()->restart();
        q.setSql(prikaz);
        q.clearParams();
        q.execute();
        const int n = pocet(q);
        q.close();
        q.transaction()->commit();
        return n;
    });
}

int sql_kontrola(fb::Query& q, const QStringList& prikaz, const SqlParametry& parametry)
{
    return bezpecne(q, [&] {
        q.transaction()->restart();
        q.close();
        q.clearParams();
        q.setSql(prikaz);
        q.prepare();
        nastav(q, parametry);
        q.execute();
        const int n = pocet(q);
        q.close();
        q.transaction()->commit();
        return n;
    });
}

void sql_vyber(fb::Query& q, const QStringList& prikaz, const SqlParametry& parametry)
{
    bezpecne(q, [&] {
        q.close();
        q.clearParams();
        q.setSql(prikaz);
        nastav(q, parametry);
        q.open();
    });
}

void sql_cti(fb::Query& q, const QStringList& prikaz, const SqlParametry& parametry,
    const std::function<void(const fb::Query&)>& radek)
{
    bezpecne(q, [&] {
        q.close();
        if (q.transaction()->active())
            q.transaction()->commit();
        sql_vyber(q, prikaz, parametry);
        for (; !q.eof(); q.next())
            radek(q);
        q.close();
        q.transaction()->commit();
    });
}

bool sql_radek(fb::Query& q, const QStringList& prikaz, const QString& id,
    const std::function<void(const fb::Query&)>& radek)
{
    bool nalezen = false;
    sql_cti(q, prikaz, { { QStringLiteral("Id"), id } }, [&](const fb::Query& r) {
        if (!nalezen)
            radek(r);
        nalezen = true;
    });
    return nalezen;
}

void sql_proved(fb::Query& q, const QStringList& prikaz, const SqlParametry& parametry)
{
    q.close();
    q.setSql(prikaz);
    q.prepare();
    q.clearParams();
    nastav(q, parametry);
    q.execute();
}

void sql_opakuj_po_konfliktu(fb::Query& q, const std::function<void()>& pokus)
{
    for (int opakovani = 0;; ++opakovani) {
        try {
            bezpecne(q, pokus);
            return;
        } catch (const fb::Error& e) {
            if (opakovani == 0 && e.isLockConflict())
                continue;
            throw;
        }
    }
}

bool sql_zamkni(
    fb::Query& q, const QStringList& zamek, const QString& id, const std::function<void(const fb::Query&)>& radek)
{
    sql_proved(q, zamek, { { QStringLiteral("Id"), id } });
    const bool nalezen = !q.eof();
    if (nalezen && radek)
        radek(q);
    q.close();
    return nalezen;
}

ZapisRadku sql_zapis_radku(fb::Query& q, const QStringList& zamek, const QString& id,
    const std::function<bool(const fb::Query&)>& smi, const QStringList& prikaz, const SqlParametry& parametry)
{
    ZapisRadku z;
    sql_opakuj_po_konfliktu(q, [&] {
        fb::Transaction& t = *q.transaction();
        z = ZapisRadku();
        t.restart();
        const bool nalezen = sql_zamkni(q, zamek, id, [&](const fb::Query& r) { z.odmitnuto = !smi(r); });
        if (!nalezen || z.odmitnuto) {
            t.rollback();
            return;
        }
        sql_proved(q, prikaz, parametry);
        z.zmeneno = q.rowsAffected();
        t.commit();
    });
    return z;
}
