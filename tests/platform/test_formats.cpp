#include "platform/formats/Clock.h"
#include "platform/formats/ConvertError.h"
#include "platform/formats/DateTime.h"
#include "platform/formats/FormatSettings.h"
#include "platform/formats/Numbers.h"
#include "platform/formats/Text.h"

#include <QLocale>
#include <QScopeGuard>

#include <QTest>

using namespace fmt;

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        formatSettings() = FormatSettings();
        Clock::setNow(QDateTime(QDate(2021, 3, 15), QTime(10, 20, 30)));
    }
    void cleanup() { Clock::reset(); }

    void readsDates_data();
    void readsDates();
    void dateErrorsNameTheText();
    void readsTimes_data();
    void readsTimes();
    void readsDateTimes_data();
    void readsDateTimes();
    void writesDatesAndTimes();
    void formatsDateTimes_data();
    void formatsDateTimes();
    void readsIntegers_data();
    void readsIntegers();
    void readsFloats_data();
    void readsFloats();
    void writesFloats_data();
    void writesFloats();
    void formatsFixed_data();
    void formatsFixed();
    void currencyIsExact_data();
    void currencyIsExact();
    void separatorsFollowTheSettings();
    void clockCanBeStoppedAndResumed();
    void encodeRejectsImpossibleParts();
    void cutsWholeCharacters_data();
    void cutsWholeCharacters();
    void qtDefaultLocaleLeavesFormatsAlone_data();
    void qtDefaultLocaleLeavesFormatsAlone();
};

void TestFormats::readsDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: no date

    QTest::newRow("full") << "5.3.2021" << QDate(2021, 3, 5);
    QTest::newRow("leading zeros") << "01.02.2021" << QDate(2021, 2, 1);
    QTest::newRow("day and month: this year") << "1.2" << QDate(2021, 2, 1);
    QTest::newRow("trailing separator") << "1.2.2021." << QDate(2021, 2, 1);
    QTest::newRow("separator without a year") << "1.2." << QDate();
    QTest::newRow("blanks around") << " 1. 2. 2021 " << QDate(2021, 2, 1);
    QTest::newRow("two-digit year, this century") << "1.2.21" << QDate(2021, 2, 1);
    QTest::newRow("two-digit year 50 years back") << "1.2.71" << QDate(1971, 2, 1);
    QTest::newRow("two-digit year just ahead of the window") << "1.2.70" << QDate(2070, 2, 1);
    QTest::newRow("one-digit year") << "1.2.5" << QDate(2005, 2, 1);
    QTest::newRow("four digits keep the year") << "1.2.0021" << QDate(21, 2, 1);
    QTest::newRow("leap day") << "29.2.2020" << QDate(2020, 2, 29);
    QTest::newRow("no leap day") << "29.2.2021" << QDate();
    QTest::newRow("day 32") << "32.1.2021" << QDate();
    QTest::newRow("month 13") << "1.13.2021" << QDate();
    QTest::newRow("day alone") << "5" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("letters") << "abc" << QDate();
    QTest::newRow("text after") << "1.2.2021x" << QDate();
    QTest::newRow("wrong separator") << "1,2,2021" << QDate();
    QTest::newRow("year zero") << "1.1.0000" << QDate();
}

void TestFormats::readsDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QDate d;
    QCOMPARE(tryStrToDate(text, d), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(d, expected);
        QCOMPARE(strToDate(text), expected);
    } else {
        QVERIFY_THROWS_EXCEPTION(ConvertError, strToDate(text));
    }
}

void TestFormats::dateErrorsNameTheText()
{
    const auto message = [](auto f) {
        try {
            f();
        } catch (const ConvertError& e) {
            return e.message();
        }
        return QString();
    };
    QCOMPARE(message([] { strToDate(QStringLiteral("32")); }), QStringLiteral("'32' is not a valid date"));
    QCOMPARE(message([] { strToTime(QStringLiteral("25:00")); }), QStringLiteral("'25:00' is not a valid time"));
    QCOMPARE(message([] { strToDateTime(QStringLiteral("x")); }), QStringLiteral("'x' is not a valid date and time"));
    QCOMPARE(message([] { strToInt(QStringLiteral("abc")); }), QStringLiteral("'abc' is not a valid integer value"));
    QCOMPARE(message([] { strToFloat(QStringLiteral("1.5")); }),
        QStringLiteral("'1.5' is not a valid floating point value"));
}

void TestFormats::readsTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected");

    QTest::newRow("hour alone") << "7" << QTime(7, 0);
    QTest::newRow("hours and minutes") << "7:30" << QTime(7, 30);
    QTest::newRow("with seconds") << "7:30:15" << QTime(7, 30, 15);
    QTest::newRow("with milliseconds") << "7:30:15,250" << QTime(7, 30, 15, 250);
    QTest::newRow("leading zeros") << "07:05" << QTime(7, 5);
    QTest::newRow("last second of the day") << "23:59:59" << QTime(23, 59, 59);
    QTest::newRow("pm marker") << "7:30 PM" << QTime(19, 30);
    QTest::newRow("czech pm marker") << "odp. 7:30" << QTime(19, 30);
    QTest::newRow("12 am is midnight") << "12:00 AM" << QTime(0, 0);
    QTest::newRow("hour 24") << "24:00" << QTime();
    QTest::newRow("hour 25") << "25:00" << QTime();
    QTest::newRow("minute 60") << "7:60" << QTime();
    QTest::newRow("separator last") << "7:" << QTime();
    QTest::newRow("separator first") << ":30" << QTime();
    QTest::newRow("empty") << "" << QTime();
    QTest::newRow("letters") << "abc" << QTime();
    QTest::newRow("pm with hour 13") << "13:00 PM" << QTime();
}

void TestFormats::readsTimes()
{
    QFETCH(QString, text);
    QFETCH(QTime, expected);
    QTime t;
    QCOMPARE(tryStrToTime(text, t), expected.isValid());
    if (expected.isValid())
        QCOMPARE(t, expected);
    else
        QVERIFY_THROWS_EXCEPTION(ConvertError, strToTime(text));
}

void TestFormats::readsDateTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: no date and time
    QTest::addColumn<QTime>("time");

    QTest::newRow("date and time") << "5.3.2021 7:30" << QDate(2021, 3, 5) << QTime(7, 30);
    QTest::newRow("date alone") << "5.3.2021" << QDate(2021, 3, 5) << QTime(0, 0);
    QTest::newRow("day and month, time") << "5.3 7:30:10" << QDate(2021, 3, 5) << QTime(7, 30, 10);
    QTest::newRow("time alone, day zero") << "7:30" << QDate(1899, 12, 30) << QTime(7, 30);
    // The tests run under Europe/Prague: no local zone's rules may move a typed value.
    QTest::newRow("in the summer-time gap") << "28.3.2021 2:30" << QDate(2021, 3, 28) << QTime(2, 30);
    QTest::newRow("in the repeated autumn hour") << "31.10.2021 2:30" << QDate(2021, 10, 31) << QTime(2, 30);
    QTest::newRow("bad time") << "5.3.2021 25:00" << QDate() << QTime();
    QTest::newRow("text after the time") << "5.3.2021 7:30x" << QDate() << QTime();
    QTest::newRow("empty") << "" << QDate() << QTime();
}

void TestFormats::readsDateTimes()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QDateTime dt;
    QCOMPARE(tryStrToDateTime(text, dt), date.isValid());
    if (!date.isValid()) {
        QVERIFY_THROWS_EXCEPTION(ConvertError, strToDateTime(text));
        return;
    }
    QVERIFY(dt.isValid());
    QCOMPARE(dt.date(), date);
    QCOMPARE(dt.time(), time);
    QCOMPARE(dt, makeDateTime(date, time));
    // A day later and back again, as the stepping keys do, it stays where it was.
    const QDateTime next = makeDateTime(date.addDays(1), time);
    QCOMPARE(makeDateTime(next.date().addDays(-1), next.time()), dt);
    QCOMPARE(dt.secsTo(next), qint64(24 * 3600));
}

void TestFormats::writesDatesAndTimes()
{
    QCOMPARE(dateToStr(QDate(2021, 3, 5)), QStringLiteral("5.3.2021"));
    QCOMPARE(dateToStr(QDate(2021, 12, 31)), QStringLiteral("31.12.2021"));
    QCOMPARE(timeToStr(QTime(7, 5)), QStringLiteral("7:05:00"));
    QCOMPARE(timeToStr(QTime(0, 0)), QStringLiteral("0:00:00"));
    QCOMPARE(dateTimeToStr(QDateTime(QDate(2021, 3, 5), QTime(7, 30))), QStringLiteral("5.3.2021 7:30:00"));
    QCOMPARE(dateTimeToStr(QDateTime(QDate(2021, 3, 5), QTime(0, 0))), QStringLiteral("5.3.2021"));
    QCOMPARE(dateTimeToStr(makeDateTime(QDate(2021, 3, 28), QTime(2, 30))), QStringLiteral("28.3.2021 2:30:00"));
}

void TestFormats::formatsDateTimes_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // 5 March 2021 (a Friday), 7:05:09.042

    QTest::newRow("padded date") << "dd.mm.yyyy"
                                 << "05.03.2021";
    QTest::newRow("short year") << "d.m.yy"
                                << "5.3.21";
    QTest::newRow("minutes after hours") << "h:mm"
                                         << "7:05";
    QTest::newRow("nn minutes") << "hh:nn:ss"
                                << "07:05:09";
    QTest::newRow("names") << "dddd d. mmmm"
                           << "pátek 5. březen";
    QTest::newRow("short names") << "ddd mmm"
                                 << "pá bře";
    QTest::newRow("quoted text") << "yyyy'T'hh\"h\""
                                 << "2021T07h";
    QTest::newRow("separators from the settings") << "d/m h:n"
                                                  << "5.3 7:5";
    QTest::newRow("c") << "c"
                       << "5.3.2021 7:05:09";
    QTest::newRow("ddddd") << "ddddd"
                           << "5.3.2021";
    QTest::newRow("t and tt") << "t|tt"
                              << "7:05|7:05:09";
    QTest::newRow("milliseconds") << "zzz"
                                  << "042";
    QTest::newRow("am/pm") << "h am/pm"
                           << "7 am";
    QTest::newRow("letters in any case") << "D.M.YYYY"
                                         << "5.3.2021";
}

void TestFormats::formatsDateTimes()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(formatDateTime(format, QDateTime(QDate(2021, 3, 5), QTime(7, 5, 9, 42))), expected);
}

void TestFormats::readsIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain") << "12" << true << 12;
    QTest::newRow("negative") << "-12" << true << -12;
    QTest::newRow("plus sign") << "+5" << true << 5;
    QTest::newRow("leading blanks") << "  7" << true << 7;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("hex") << "$FF" << true << 255;
    QTest::newRow("hex lower case") << "$ff" << true << 255;
    QTest::newRow("hex 0x") << "0x10" << true << 16;
    QTest::newRow("hex wraps") << "$FFFFFFFF" << true << -1;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("too small") << "-2147483649" << false << 0;
    QTest::newRow("hex too large") << "$100000000" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("letters") << "12a" << false << 0;
    QTest::newRow("decimal comma") << "1,5" << false << 0;
}

void TestFormats::readsIntegers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, expected);
    int v = 0;
    QCOMPARE(tryStrToInt(text, v), valid);
    if (valid) {
        QCOMPARE(v, expected);
        QCOMPARE(strToInt(text), expected);
    } else {
        QVERIFY_THROWS_EXCEPTION(ConvertError, strToInt(text));
        QCOMPARE(strToIntDef(text, -7), -7);
    }
}

void TestFormats::readsFloats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");

    QTest::newRow("decimal comma") << "12,5" << true << 12.5;
    QTest::newRow("whole") << "12" << true << 12.0;
    QTest::newRow("no integer part") << ",5" << true << 0.5;
    QTest::newRow("no decimals") << "12," << true << 12.0;
    QTest::newRow("negative with exponent") << "-1,5E3" << true << -1500.0;
    QTest::newRow("small exponent") << "1e-2" << true << 0.01;
    QTest::newRow("blanks around") << " 3,5 " << true << 3.5;
    QTest::newRow("comma alone") << "," << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("point is no separator") << "1.5" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("exponent without digits") << "1E" << false << 0.0;
    QTest::newRow("infinity") << "INF" << false << 0.0;
    QTest::newRow("overflow") << "1E400" << false << 0.0;
}

void TestFormats::readsFloats()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    double v = 0;
    QCOMPARE(tryStrToFloat(text, v), valid);
    if (valid)
        QCOMPARE(v, expected);
    else
        QVERIFY_THROWS_EXCEPTION(ConvertError, strToFloat(text));
}

void TestFormats::writesFloats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("decimal") << 12.5 << "12,5";
    QTest::newRow("whole") << 12.0 << "12";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative") << -2.5 << "-2,5";
    QTest::newRow("tenth") << 0.1 << "0,1";
    QTest::newRow("third: 15 digits") << 1.0 / 3.0 << "0,333333333333333";
    QTest::newRow("smallest fixed") << 0.00001 << "0,00001";
    QTest::newRow("below fixed") << 0.000001 << "1E-6";
    QTest::newRow("15 integer digits") << 123456789012345.0 << "123456789012345";
    QTest::newRow("16 integer digits") << 1e15 << "1E15";
    QTest::newRow("large with decimals") << 1.5e20 << "1,5E20";
}

void TestFormats::writesFloats()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(floatToStr(value), expected);
}

void TestFormats::formatsFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole") << 12.0 << 2 << "12,00";
    QTest::newRow("one decimal") << 12.5 << 2 << "12,50";
    QTest::newRow("half rounds up") << 12.345 << 2 << "12,35";
    QTest::newRow("carry through nines") << 9.995 << 2 << "10,00";
    QTest::newRow("half away from zero") << -12.5 << 0 << "-13";
    QTest::newRow("tiny negative is zero") << -0.001 << 2 << "0,00";
    QTest::newRow("no thousands separators") << 1234567.891 << 2 << "1234567,89";
    QTest::newRow("small") << 0.005 << 2 << "0,01";
}

void TestFormats::formatsFixed()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(formatFixed(value, decimals), expected);
}

void TestFormats::currencyIsExact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fourDecimals"); // empty: not a currency amount
    QTest::addColumn<QString>("twoDecimals");

    // clang-format off
    QTest::newRow("whole") << "12" << "12,0000" << "12,00";
    QTest::newRow("one decimal") << "12,5" << "12,5000" << "12,50";
    QTest::newRow("rounded to four decimals") << "12,34567" << "12,3457" << "12,35";
    QTest::newRow("half of the fourth away from zero") << "0,00005" << "0,0001" << "0,00";
    QTest::newRow("negative half away from zero") << "-0,00005" << "-0,0001" << "0,00";
    QTest::newRow("half of the second away from zero") << "12,345" << "12,3450" << "12,35";
    QTest::newRow("negative half of the second") << "-12,345" << "-12,3450" << "-12,35";
    QTest::newRow("carry through nines") << "9,995" << "9,9950" << "10,00";
    QTest::newRow("tiny negative is zero") << "-0,001" << "-0,0010" << "0,00";
    QTest::newRow("sign and blanks") << " +5 " << "5,0000" << "5,00";
    QTest::newRow("exponent") << "1,5E3" << "1500,0000" << "1500,00";
    QTest::newRow("negative exponent") << "125E-2" << "1,2500" << "1,25";
    QTest::newRow("far below a ten-thousandth") << "5E-400" << "0,0000" << "0,00";
    QTest::newRow("leading zeros") << "000000000000000000000012,5" << "12,5000" << "12,50";
    QTest::newRow("top of the range") << "922337203685477,5807" << "922337203685477,5807" << "922337203685477,58";
    QTest::newRow("top, two decimals") << "922337203685477,58" << "922337203685477,5800" << "922337203685477,58";
    QTest::newRow("bottom of the range") << "-922337203685477,5808" << "-922337203685477,5808" << "-922337203685477,58";
    QTest::newRow("just past the top") << "922337203685477,5808" << "" << "";
    QTest::newRow("rounded past the top") << "922337203685477,58075" << "" << "";
    QTest::newRow("just past the bottom") << "-922337203685477,5809" << "" << "";
    QTest::newRow("far past the top") << "1E16" << "" << "";
    QTest::newRow("huge exponent") << "1E99999999999" << "" << "";
    QTest::newRow("lone comma") << "," << "" << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("two commas") << "1,2,3" << "" << "";
    // clang-format on
}

// Read and rounded as exact decimals: no binary floating point on the way.
void TestFormats::currencyIsExact()
{
    QFETCH(QString, text);
    QFETCH(QString, fourDecimals);
    QFETCH(QString, twoDecimals);
    Currency value;
    QCOMPARE(tryStrToCurrency(text, value), !fourDecimals.isEmpty());
    if (fourDecimals.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(ConvertError, strToCurrency(text));
        return;
    }
    QCOMPARE(formatCurrency(value, 4), fourDecimals);
    QCOMPARE(formatCurrency(value, 2), twoDecimals);
    QCOMPARE(formatCurrency(strToCurrency(text), 2), twoDecimals);
}

void TestFormats::separatorsFollowTheSettings()
{
    formatSettings().decimalSeparator = u'.';
    formatSettings().dateSeparator = u'/';
    formatSettings().shortDateFormat = QStringLiteral("m/d/yyyy");
    QCOMPARE(strToFloat(QStringLiteral("1.5")), 1.5);
    QCOMPARE(floatToStr(1.5), QStringLiteral("1.5"));
    QCOMPARE(strToDate(QStringLiteral("3/5/2021")), QDate(2021, 3, 5));
    QCOMPARE(dateToStr(QDate(2021, 3, 5)), QStringLiteral("3/5/2021"));
    fixProgramFormats();
    QCOMPARE(strToFloat(QStringLiteral("1,5")), 1.5);
    QCOMPARE(dateToStr(QDate(2021, 3, 5)), QStringLiteral("5.3.2021"));
}

void TestFormats::clockCanBeStoppedAndResumed()
{
    QCOMPARE(Clock::today(), QDate(2021, 3, 15));
    QCOMPARE(Clock::time(), QTime(10, 20, 30));
    QCOMPARE(strToDate(QStringLiteral("1.2")), QDate(2021, 2, 1));
    Clock::setNow(QDateTime(QDate(1999, 6, 1), QTime(8, 0)));
    QCOMPARE(strToDate(QStringLiteral("1.2")), QDate(1999, 2, 1));
    QCOMPARE(strToDate(QStringLiteral("1.2.48")), QDate(2048, 2, 1));
    QCOMPARE(strToDate(QStringLiteral("1.2.49")), QDate(1949, 2, 1));
    Clock::reset();
    const QDateTime local = QDateTime::currentDateTime();
    QVERIFY(qAbs(Clock::now().secsTo(makeDateTime(local.date(), local.time()))) < 5);
}

void TestFormats::encodeRejectsImpossibleParts()
{
    QCOMPARE(encodeDate(2020, 2, 29), QDate(2020, 2, 29));
    QVERIFY_THROWS_EXCEPTION(ConvertError, encodeDate(2021, 2, 29));
    QCOMPARE(encodeTime(23, 59), QTime(23, 59));
    QVERIFY_THROWS_EXCEPTION(ConvertError, encodeTime(24, 0));
}

void TestFormats::cutsWholeCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");

    const QString smile = QStringLiteral("😀"); // two UTF-16 units
    QTest::newRow("shorter than the limit") << "abc" << 5 << "abc";
    QTest::newRow("exactly the limit") << "abcde" << 5 << "abcde";
    QTest::newRow("plain letters cut") << "abcdef" << 4 << "abcd";
    QTest::newRow("pair cut in half is left out") << "QWERTYUIO" + smile << 10 << "QWERTYUIO";
    QTest::newRow("pair that fits whole") << "QWERTYUIO" + smile << 11 << "QWERTYUIO" + smile;
    QTest::newRow("cut right after a pair") << smile + "ab" << 2 << smile;
    QTest::newRow("pair alone, limit 1") << smile << 1 << "";
    QTest::newRow("pairs in a row") << smile + smile + smile << 5 << smile + smile;
    QTest::newRow("49 letters and a pair in 50") << QString(49, u'a') + smile << 50 << QString(49, u'a');
    QTest::newRow("a lone first half is kept") << QString(QChar(0xD83D)) + "ab" << 1 << QString(QChar(0xD83D));
    QTest::newRow("limit 0") << "abc" << 0 << "";
    QTest::newRow("Czech letters are single units") << "žluťoučký" << 4 << "žluť";
}

void TestFormats::cutsWholeCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QCOMPARE(cutToLength(text, length), expected);
}

void TestFormats::qtDefaultLocaleLeavesFormatsAlone_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Czech, as the program sets it") << QLocale(QLocale::Czech, QLocale::Czechia);
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

// The program fixes its own date and number formats; Qt's default locale is for Qt's
// own dialogs only.
void TestFormats::qtDefaultLocaleLeavesFormatsAlone()
{
    QFETCH(QLocale, locale);
    fixProgramFormats();
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QCOMPARE(dateToStr(QDate(2021, 3, 5)), QStringLiteral("5.3.2021"));
    QCOMPARE(timeToStr(QTime(7, 5, 9)), QStringLiteral("7:05:09"));
    QCOMPARE(floatToStr(1234.5), QStringLiteral("1234,5"));
    QCOMPARE(formatFixed(1234.5, 2), QStringLiteral("1234,50"));
    QCOMPARE(strToFloat(QStringLiteral("1,5")), 1.5);
    QCOMPARE(strToDate(QStringLiteral("1.2.2021")), QDate(2021, 2, 1));
    QCOMPARE(formatDateTime(QStringLiteral("d. mmmm yyyy"), QDate(2021, 3, 5)), QStringLiteral("5. březen 2021"));
}

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
