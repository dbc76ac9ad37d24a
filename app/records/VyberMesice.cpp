#include "app/records/VyberMesice.h"

#include <algorithm>

namespace {

constexpr int prvniRok = 2009;
constexpr int posledniRok = 2050;

} // namespace

QStringList roky_vyberu()
{
    QStringList roky;
    for (int rok = prvniRok; rok <= posledniRok; ++rok)
        roky << QString::number(rok);
    return roky;
}

const QStringList& mesice_vyberu()
{
    static const QStringList mesice { QStringLiteral("Leden"), QStringLiteral("Únor"), QStringLiteral("Březen"),
        QStringLiteral("Duben"), QStringLiteral("Květen"), QStringLiteral("Červen"), QStringLiteral("Červenec"),
        QStringLiteral("Srpen"), QStringLiteral("Září"), QStringLiteral("Říjen"), QStringLiteral("Listopad"),
        QStringLiteral("Prosinec") };
    return mesice;
}

int polozka_roku(int rok)
{
    return std::clamp(rok, prvniRok, posledniRok) - prvniRok;
}
