#include "db/HeavyTexts.h"

#include <QStringList>

namespace db::heavy {

namespace {

struct Surname {
    const char* male;
    const char* female;
};

const Surname surnames[] = {
    { "Novák", "Nováková" },
    { "Svoboda", "Svobodová" },
    { "Novotný", "Novotná" },
    { "Dvořák", "Dvořáková" },
    { "Černý", "Černá" },
    { "Procházka", "Procházková" },
    { "Kučera", "Kučerová" },
    { "Veselý", "Veselá" },
    { "Horák", "Horáková" },
    { "Němec", "Němcová" },
    { "Pokorný", "Pokorná" },
    { "Marek", "Marková" },
    { "Pospíšil", "Pospíšilová" },
    { "Hájek", "Hájková" },
    { "Jelínek", "Jelínková" },
    { "Král", "Králová" },
    { "Růžička", "Růžičková" },
    { "Beneš", "Benešová" },
    { "Fiala", "Fialová" },
    { "Sedláček", "Sedláčková" },
    { "Doležal", "Doležalová" },
    { "Zeman", "Zemanová" },
    { "Kolář", "Kolářová" },
    { "Navrátil", "Navrátilová" },
    { "Čermák", "Čermáková" },
    { "Vaněk", "Vaňková" },
    { "Urban", "Urbanová" },
    { "Blažek", "Blažková" },
    { "Kříž", "Křížová" },
    { "Kovář", "Kovářová" },
    { "Kratochvíl", "Kratochvílová" },
    { "Bartoš", "Bartošová" },
    { "Vlček", "Vlčková" },
    { "Polák", "Poláková" },
    { "Musil", "Musilová" },
    { "Kopecký", "Kopecká" },
    { "Šimek", "Šimková" },
    { "Konečný", "Konečná" },
    { "Malý", "Malá" },
    { "Holub", "Holubová" },
    { "Štěpánek", "Štěpánková" },
    { "Čech", "Čechová" },
    { "Staněk", "Staňková" },
    { "Kadlec", "Kadlecová" },
    { "Dostál", "Dostálová" },
    { "Soukup", "Soukupová" },
    { "Šťastný", "Šťastná" },
    { "Mareš", "Marešová" },
    { "Moravec", "Moravcová" },
    { "Sýkora", "Sýkorová" },
    { "Tichý", "Tichá" },
    { "Valenta", "Valentová" },
    { "Vávra", "Vávrová" },
    { "Matoušek", "Matoušková" },
    { "Bláha", "Bláhová" },
    { "Říha", "Říhová" },
    { "Ševčík", "Ševčíková" },
    { "Bureš", "Burešová" },
    { "Hruška", "Hrušková" },
    { "Žák", "Žáková" },
    { "Mach", "Machová" },
    { "Pešek", "Pešková" },
    { "Hrubý", "Hrubá" },
    { "Šindelář", "Šindelářová" },
    { "Vondráček", "Vondráčková" },
    { "Řezníček", "Řezníčková" },
    { "Zedník", "Zedníková" },
    { "Ondráček", "Ondráčková" },
};

const char* const maleNames[] = { "Jan", "Jiří", "Petr", "Josef", "Pavel", "Martin", "Tomáš", "Jaroslav", "Miroslav",
    "Zdeněk", "Václav", "Michal", "František", "Karel", "Milan", "Lukáš", "Jakub", "Vladimír", "Ondřej", "Stanislav",
    "Ladislav", "Luboš", "Radek", "Bohumil", "Antonín", "Oldřich", "Vojtěch", "Matěj", "Dušan", "Kamil" };

const char* const femaleNames[] = { "Marie", "Jana", "Eva", "Hana", "Anna", "Lenka", "Kateřina", "Lucie", "Věra",
    "Alena", "Petra", "Jaroslava", "Veronika", "Ludmila", "Helena", "Jitka", "Zdeňka", "Ivana", "Božena", "Markéta",
    "Libuše", "Růžena", "Blažena", "Dagmar", "Vlasta", "Jiřina", "Šárka", "Irena", "Zuzana", "Miroslava" };

const char* const towns[] = { "Velsora", "Zelmora", "Horní Lhota", "Dolní Lhota", "Lipník", "Bystřice", "Kostelec",
    "Březová", "Ořechov", "Újezd", "Třebovice", "Želetice", "Dubňany", "Hradčovice", "Křenovice", "Šumice", "Částkov",
    "Vlčnov", "Nedachlebice", "Kněžpole", "Strání", "Bojkovice", "Pitín", "Rudice" };

const char* const streets[] = { "Lipová", "Zahradní", "Nádražní", "Školní", "Komenského", "Husova", "Palackého",
    "Masarykova", "Na Výsluní", "Polní", "Krátká", "Dlouhá", "Sadová", "U Kostela", "Náměstí Míru", "Tyršova",
    "Jiráskova", "Smetanova", "Květná", "Ke Hřišti", "Družstevní", "Za Humny", "Šafaříkova", "Žerotínova" };

const char* const vehicleTypes[] = { "Škoda Octavia Combi", "Škoda Fabia", "Škoda Superb", "Škoda Scala",
    "Škoda Kodiaq 4x4", "Škoda Karoq", "Volkswagen Caddy", "Volkswagen Transporter", "Dacia Duster 4x4",
    "Dacia Logan MCV", "Ford Transit Custom", "Renault Kangoo", "Citroën Berlingo", "Peugeot Partner",
    "Toyota Yaris Hybrid", "Hyundai i30 kombi", "Kia Ceed SW", "Opel Combo", "Fiat Doblò", "Škoda Enyaq iV" };

const quint32 vehicleColours[] = { 0xFFFFFF, 0x0000FF, 0xF0CAA6, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF00FF, 0xC0C0C0,
    0xC0DCC0, 0xF0FBFF, 0x0080C0FF, 0x00FFE0C0, 0x0060A0E0, 0x00C08040, 0x0080FF80, 0x004040C0 };

const char* const reservationReasons[] = { "Návštěvy pacientů", "Domácí péče", "Nákup zdravotního materiálu",
    "Školení", "Převoz vybavení", "Porada", "Odběry krve", "Rozvoz léků", "Servis vozidla", "Jednání na úřadě",
    "Převoz pomůcek k pacientovi", "Konzultace s praktickým lékařem", "Rehabilitace v domácnosti",
    "Kontrola zdravotnických prostředků", "Pochůzky pro klienty" };

const char* const absenceReasons[] = { "Dovolená", "Školení", "Lékař", "Nemoc", "Služební cesta", "Náhradní volno",
    "Konference", "Ošetřování člena rodiny", "Studijní volno", "Pracovní neschopnost" };

const char* const absenceTimes[] = { "7:00-15:30", "8:00-12:00", "12:30-15:30", "6:00-14:00", "9:00-11:30",
    "13:00-16:00" };

// Gender tokens: {ka} Pacient/Pacientka, {a} orientován/orientována and past tenses,
// {y} unavený/unavená, {ho} ho/ji. Number tokens stand for measured values.
const char* const openings[] = {
    "Pacient{ka} při vědomí, orientován{a} časem i místem, spolupracuje.",
    "Pacient{ka} klidn{y}, bez bolesti, dnes lépe naladěn{a}.",
    "Pacient{ka} unaven{y}, v noci špatně spal{a}, udává slabost.",
    "Při příchodu pacient{ka} leží na lůžku, kontaktní, komunikuje přiměřeně.",
    "Pacient{ka} sedí v křesle, dveře otevřel{a} bez pomoci, působí spokojeně.",
    "Rodina hlásí zhoršení stavu od včerejšího večera, pacient{ka} je zmaten{y}.",
    "Návštěva dle plánu, pacient{ka} očekáván{a}, připraven{a} k ošetření.",
    "Pacient{ka} si stěžuje na bolest zad, jinak bez obtíží.",
};

const char* const measurements[] = {
    "TK {tk}, P {p}/min, TT {tt} °C.",
    "TK {tk}, P {p}/min, SpO2 {sat} %.",
    "Glykémie nalačno {gl} mmol/l.",
    "Hmotnost {hm} kg, otoky dolních končetin bez progrese.",
    "Bolest dle VAS {bol}/10.",
    "TK {tk}, P {p}/min pravidelný, dech klidný.",
};

const char* const procedures[] = {
    "Převaz bércového vředu na {cast}, spodina se čistí, okolí bez zarudnutí.",
    "Převaz dekubitu v {cast2}, granulace přítomna, sekrece mírná.",
    "Aplikace inzulínu {jed} j. s.c. dle ordinace lékaře.",
    "Aplikován {lek} dle ordinace, bez nežádoucí reakce.",
    "Odběr krve na biochemii a krevní obraz, vzorky předány do laboratoře.",
    "Rehabilitace chůze s chodítkem, zvládá {m} m, poté odpočívá.",
    "Nácvik sebeobsluhy při hygieně, pacient{ka} zvládá s dopomocí.",
    "Kontrola a výměna permanentního močového katétru, moč čirá.",
    "Péče o stomii, okolí stomie klidné, sáček vyměněn.",
    "Příprava léků do dávkovače na {d} dní, kontrola užívání v pořádku.",
    "Ošetření kůže v oblasti kříže, promazání, polohování po dvou hodinách.",
    "Kompresivní bandáž obou dolních končetin, poučen{a} o správném nošení.",
    "Aplikace nízkomolekulárního heparinu s.c. do břicha, místo vpichu klidné.",
    "Odstranění stehů po operaci kyčle, jizva zhojená per primam.",
};

const char* const observations[] = {
    "Příjem tekutin nedostatečný, pitný režim rozepsán na celý den.",
    "Stolice pravidelná, močení bez obtíží.",
    "Chuť k jídlu snížená, sní asi polovinu porce.",
    "Dušnost při námaze, v klidu bez dušnosti.",
    "Spánek přerušovaný, budí se kvůli bolesti kolene.",
    "Kůže suchá, bez známek dekubitů.",
    "Nálada lepší než při minulé návštěvě, má zájem o okolí.",
    "Rodina spolupracuje, dcera zajišťuje nákupy a léky.",
    "Otoky kotníků přetrvávají, večer výraznější.",
    "Kašel s odkašláváním bělavého sputa, bez teploty.",
};

const char* const advice[] = {
    "Doporučen dostatečný pitný režim, alespoň {ml} ml denně.",
    "Poučen{a} o polohování a o prevenci pádů.",
    "Při zhoršení stavu kontaktovat praktického lékaře nebo linku 155.",
    "Domluvena kontrola u praktického lékaře do {d} dnů.",
    "Pacient{ka} poučen{a} o užívání léků, rozumí.",
    "Příbuzní informováni o stavu a o dalším postupu.",
    "Doporučena dieta s omezením soli a cukru.",
};

const char* const medications[] = { "Novalgin 1 amp. i.m.", "Clexane 0,4 ml", "Furosemid 20 mg i.v.",
    "Tramal 50 mg p.o.", "vitamin B12 1 amp. i.m.", "Fraxiparine 0,3 ml", "Algifen 20 kapek" };

const char* const bodyParts[] = { "levé dolní končetině", "pravé dolní končetině", "levém bérci", "pravém bérci",
    "levé patě", "pravé patě" };

const char* const bodyAreas[] = { "sakrální oblasti", "oblasti levého trochanteru", "oblasti pravého trochanteru",
    "oblasti kostrče", "oblasti pat" };

QString decimal(Random& random, int lowTenths, int highTenths)
{
    const int tenths = random.between(lowTenths, highTenths);
    return QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
}

QString token(Random& random, QStringView name, bool female)
{
    if (name == u"ka")
        return female ? QStringLiteral("ka") : QString();
    if (name == u"a")
        return female ? QStringLiteral("a") : QString();
    if (name == u"y")
        return female ? QStringLiteral("á") : QStringLiteral("ý");
    if (name == u"ho")
        return female ? QStringLiteral("ji") : QStringLiteral("ho");
    if (name == u"tk")
        return QStringLiteral("%1/%2").arg(random.between(21, 35) * 5).arg(random.between(12, 20) * 5);
    if (name == u"p")
        return QString::number(random.between(55, 110));
    if (name == u"tt")
        return decimal(random, 360, 384);
    if (name == u"gl")
        return decimal(random, 45, 149);
    if (name == u"sat")
        return QString::number(random.between(88, 99));
    if (name == u"hm")
        return QString::number(random.between(45, 120));
    if (name == u"bol")
        return QString::number(random.between(0, 8));
    if (name == u"m")
        return QString::number(random.between(1, 40) * 5);
    if (name == u"ml")
        return QString::number(random.between(4, 10) * 250);
    if (name == u"d")
        return QString::number(random.between(2, 14));
    if (name == u"jed")
        return QString::number(random.between(4, 30));
    if (name == u"lek")
        return QString::fromUtf8(random.pick(medications));
    if (name == u"cast")
        return QString::fromUtf8(random.pick(bodyParts));
    if (name == u"cast2")
        return QString::fromUtf8(random.pick(bodyAreas));
    return QString();
}

void appendPhrase(QString& out, Random& random, const char* phrase, bool female)
{
    const QString text = QString::fromUtf8(phrase);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'{') {
            const qsizetype end = text.indexOf(u'}', i);
            out += token(random, QStringView(text).mid(i + 1, end - i - 1), female);
            i = end;
            continue;
        }
        out += text[i];
    }
}

} // namespace

PersonName personName(Random& random)
{
    PersonName name;
    name.female = random.chance(0.55);
    const Surname& surname = random.pick(surnames);
    name.last = QString::fromUtf8(name.female ? surname.female : surname.male);
    name.first = QString::fromUtf8(name.female ? random.pick(femaleNames) : random.pick(maleNames));
    return name;
}

QString town(Random& random)
{
    return QString::fromUtf8(random.pick(towns));
}

QString address(Random& random)
{
    const QString place = town(random);
    if (random.chance(0.3))
        return QStringLiteral("%1 %2").arg(place).arg(random.between(1, 320));
    return QStringLiteral("%1, %2 %3").arg(place, QString::fromUtf8(random.pick(streets))).arg(random.between(1, 120));
}

QString plate(Random& random)
{
    static const char letters[] = "ABCEHJKLMPSTUZ";
    const int letterCount = int(sizeof letters) - 1;
    const auto letter = [&] { return QChar::fromLatin1(letters[random.below(letterCount)]); };
    const QChar third = random.chance(0.5) ? letter() : QChar(u'0' + random.below(10));
    return QStringLiteral("%1%2%3 %4")
        .arg(random.between(1, 9))
        .arg(letter())
        .arg(third)
        .arg(random.below(10000), 4, 10, QLatin1Char('0'));
}

QString vehicleType(Random& random)
{
    return QString::fromUtf8(random.pick(vehicleTypes));
}

quint32 vehicleColour(Random& random)
{
    return random.pick(vehicleColours);
}

QString reservationReason(Random& random)
{
    return QString::fromUtf8(random.pick(reservationReasons));
}

QString absenceReason(Random& random)
{
    return QString::fromUtf8(random.pick(absenceReasons));
}

QString absenceTime(Random& random)
{
    if (random.chance(0.6))
        return QStringLiteral("0:00-23:59");
    return QString::fromUtf8(random.pick(absenceTimes));
}

QString careText(Random& random, bool female)
{
    // Most records are a short visit note; a few are long reports of a bad week.
    const double kind = random.unit();
    const int length = kind < 0.03 ? random.between(1500, maxCareText)
        : kind < 0.15              ? random.between(600, 1500)
                                   : random.between(150, 600);
    QString text;
    text.reserve(length + 300);
    appendPhrase(text, random, random.pick(openings), female);
    text += u'\n';
    appendPhrase(text, random, random.pick(measurements), female);
    while (text.size() < length) {
        text += random.chance(0.35) ? u'\n' : u' ';
        const double what = random.unit();
        const char* phrase = what < 0.4 ? random.pick(procedures)
            : what < 0.7                ? random.pick(observations)
            : what < 0.85               ? random.pick(measurements)
                                        : random.pick(advice);
        appendPhrase(text, random, phrase, female);
    }
    text += u'\n';
    appendPhrase(text, random, random.pick(advice), female);
    if (text.size() > maxCareText) {
        // Cut after the last whole sentence that fits.
        const qsizetype end = text.lastIndexOf(u'.', maxCareText - 1);
        text.truncate(end > 0 ? end + 1 : maxCareText);
    }
    return text;
}

} // namespace db::heavy
