#include "app/records/NeprKalendar.h"

QString prazdne_dny()
{
    return QString(dnuVRetezci, u'0');
}

QHash<QString, QString> sestav_dny(const QList<NeprTermin>& Terminy, int Rok, int Mesic)
{
    QHash<QString, QString> dny;
    const int posledni = QDate(Rok, Mesic, 1).daysInMonth();
    for (const NeprTermin& t : Terminy) {
        const bool odVMesici = t.DatumOd.year() == Rok && t.DatumOd.month() == Mesic;
        const bool doVMesici = t.DatumDo.year() == Rok && t.DatumDo.month() == Mesic;
        const int d1 = odVMesici ? t.DatumOd.day() : 1;
        const int d2 = doVMesici ? t.DatumDo.day() : posledni;
        QString& retezec = dny[t.Id_uziv];
        if (retezec.isEmpty())
            retezec = prazdne_dny();
        for (int d = d1; d <= d2; ++d)
            retezec[d - 1] = u'1';
    }
    return dny;
}

QString sloz_cas(QString& CasOd, QString& CasDo)
{
    if (CasOd.isEmpty())
        CasOd = QStringLiteral("0:00");
    if (CasDo.isEmpty())
        CasDo = QStringLiteral("23:59");
    return CasOd + u'-' + CasDo;
}

void rozdel_cas(const QString& Cas, QString& CasOd, QString& CasDo)
{
    const qsizetype pomlcka = Cas.indexOf(u'-');
    CasOd = pomlcka < 0 ? QString() : Cas.left(pomlcka);
    CasDo = pomlcka < 0 ? Cas : Cas.mid(pomlcka + 1);
}

bool smi_menit_nepritomnost(quint16 Prava, bool VlastniRadek)
{
    return Prava == 3 || Prava == 4 || (VlastniRadek && Prava == 2);
}
