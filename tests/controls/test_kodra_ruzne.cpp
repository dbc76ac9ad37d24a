#include "controls/kodra_ruzne.h"
#include "platform/formats/ConvertError.h"
#include "tests/support/MessageRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QtTest>

class TestKodraRuzne : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { nastav_klic_hesla(QString::fromLatin1(vychozi_klic_hesla)); }

    void textNaHex_data();
    void textNaHex();
    void hexNaText_data();
    void hexNaText();
    void hexNaTextError_data();
    void hexNaTextError();
    void kruhovyIndex_data();
    void kruhovyIndex();
    void kruhovyIndexRejectsEmptyRange();
    void sifrujLength_data();
    void sifrujLength();
    void sifrujIsItsOwnInverse();
    void sifrujRejectsEmptyKey();
    void zasifrujKnownTexts_data();
    void zasifrujKnownTexts();
    void roundTrip_data();
    void roundTrip();
    void zasifrujDrawsOffsets();
    void zasifrujRejectsOffsetOutOfRange();
    void desifruj_data();
    void desifruj();
    void desifrujError_data();
    void desifrujError();
    void otherKey();
    void emptyKeyRefused();
    void hesloLzeUlozit_data();
    void hesloLzeUlozit();
    void charAboveFfDoesNotSurvive();
    void noveIdFormat();
    void noveIdReplacesOldValue();
    void idZGuid();
    void dotazAnswers_data();
    void dotazAnswers();
    void dotazEnterAnswersNo();
};

void TestKodraRuzne::textNaHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("abc") << "abc" << "616263";
    QTest::newRow("code 0 keeps two digits") << QString(QChar(0)) << "00";
    QTest::newRow("code below 16") << QString(QChar(0x0F)) << "0f";
    QTest::newRow("code 255") << QString(QChar(0xFF)) << "ff";
    QTest::newRow("c with caron: three digits") << QStringLiteral("č") << "10d";
    QTest::newRow("four digits") << QString(QChar(0xFFFF)) << "ffff";
    QTest::newRow("empty") << "" << "";
}

void TestKodraRuzne::textNaHex()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QCOMPARE(text_na_hex(text), hex);
}

void TestKodraRuzne::hexNaText_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("text");
    QTest::newRow("abc") << "616263" << "abc";
    QTest::newRow("odd last digit ignored") << "6162636" << "abc";
    QTest::newRow("mixed case pair") << "4a4A" << "JJ";
    QTest::newRow("upper-case letters") << "C1FF" << QStringLiteral("Áÿ");
    QTest::newRow("code 0") << "0041" << QString(QChar(0)) + "A";
    QTest::newRow("single digit") << "6" << "";
    QTest::newRow("empty") << "" << "";
}

void TestKodraRuzne::hexNaText()
{
    QFETCH(QString, hex);
    QFETCH(QString, text);
    QCOMPARE(hex_na_text(hex), text);
}

void TestKodraRuzne::hexNaTextError_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters out of range") << "61zz" << "'$zz' is not a valid integer value";
    QTest::newRow("blank in pair") << "6 41" << "'$6 ' is not a valid integer value";
    QTest::newRow("prefix") << "0x41" << "'$0x' is not a valid integer value";
    QTest::newRow("sign") << "-1" << "'$-1' is not a valid integer value";
    QTest::newRow("first bad pair reported") << "41g1zz" << "'$g1' is not a valid integer value";
    QTest::newRow("non-ASCII digit") << QStringLiteral("4١") << QStringLiteral("'$4١' is not a valid integer value");
}

void TestKodraRuzne::hexNaTextError()
{
    QFETCH(QString, hex);
    QFETCH(QString, message);
    try {
        hex_na_text(hex);
        QFAIL("no error");
    } catch (const fmt::ConvertError& e) {
        QCOMPARE(e.message(), message);
    }
}

void TestKodraRuzne::kruhovyIndex_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("result");
    QTest::newRow("1 of 32") << 1 << 32 << 1;
    QTest::newRow("32 of 32") << 32 << 32 << 32;
    QTest::newRow("33 wraps") << 33 << 32 << 1;
    QTest::newRow("highest offset plus 32") << 4127 << 32 << 31;
    QTest::newRow("N 1") << 7 << 1 << 1;
}

void TestKodraRuzne::kruhovyIndex()
{
    QFETCH(int, i);
    QFETCH(int, n);
    QFETCH(int, result);
    QCOMPARE(kruhovy_index(i, n), result);
}

void TestKodraRuzne::kruhovyIndexRejectsEmptyRange()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, kruhovy_index(1, 0));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, kruhovy_index(1, -3));
}

void TestKodraRuzne::sifrujLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");
    QTest::newRow("count smaller than text") << "heslo" << 2 << 5;
    QTest::newRow("count negative") << "heslo" << -1 << 5;
    QTest::newRow("count larger repeats text") << "ab" << 5 << 5;
    QTest::newRow("empty text, count 0") << "" << 0 << 0;
    QTest::newRow("empty text, count 3") << "" << 3 << 0;
}

void TestKodraRuzne::sifrujLength()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(int, length);
    QCOMPARE(sifruj(text, klic_hesla(), 7, count).size(), length);
}

void TestKodraRuzne::sifrujIsItsOwnInverse()
{
    const QString text = QStringLiteral("Pokus ÁÉ 123 ý");
    const QString key = klic_hesla();
    for (int offset : { 0, 1, 31, 32, 33, 4095 }) {
        const QString once = sifruj(text, key, offset, int(text.size()));
        QVERIFY(once != text);
        QCOMPARE(sifruj(once, key, offset, int(once.size())), text);
    }
    // A count above the length takes the text again from its first character.
    QCOMPARE(sifruj("ab", key, 0, 4), sifruj("abab", key, 0, 4));
    // Offsets that the system never makes still stay inside the key.
    QCOMPARE(sifruj("A", key, -1, 1), sifruj("A", key, 31, 1));
}

void TestKodraRuzne::sifrujRejectsEmptyKey()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, sifruj("abc", QString(), 0, 3));
}

void TestKodraRuzne::zasifrujKnownTexts_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("stored");
    QTest::newRow("offset 0") << "A" << 0 << "00076";
    QTest::newRow("offset 31: last key character") << "A" << 31 << "01F77";
    QTest::newRow("offset 32: key from the start") << "A" << 32 << "02076";
    QTest::newRow("offset 4095") << "A" << 4095 << "FFF77";
    QTest::newRow("key wraps inside the password") << "heslo" << 31 << "01F5e52365c2c";
    QTest::newRow("acute accents") << QStringLiteral("áéíóúý") << 32 << "020d6acddb0c9bc";
    QTest::newRow("character equal to key character") << "7" << 0 << "00000";
    QTest::newRow("empty password") << "" << 10 << "00A";
}

void TestKodraRuzne::zasifrujKnownTexts()
{
    QFETCH(QString, password);
    QFETCH(int, offset);
    QFETCH(QString, stored);
    QCOMPARE(zasifruj_heslo(password, offset), stored);
    QCOMPARE(desifruj_heslo(stored), password);
}

void TestKodraRuzne::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("offset");
    QTest::newRow("0") << QStringLiteral("áéíóúý ÁÉÍÓÚÝ") << 0;
    QTest::newRow("31") << QStringLiteral("Dobrý den") << 31;
    QTest::newRow("32") << QStringLiteral("heslo123") << 32;
    QTest::newRow("4095") << QStringLiteral("áéíóúý") << 4095;
    QTest::newRow("longer than the key") << QString(40, QChar('x')) + QStringLiteral("ý") << 20;
    QTest::newRow("control and high Latin-1 codes") << QString(QChar(1)) + QChar(0xFF) + QChar(0x80) << 100;
}

void TestKodraRuzne::roundTrip()
{
    QFETCH(QString, password);
    QFETCH(int, offset);
    const QString stored = zasifruj_heslo(password, offset);
    QCOMPARE(stored.size(), 3 + 2 * password.size());
    QCOMPARE(desifruj_heslo(stored), password);
    QCOMPARE(desifruj_heslo(stored.left(3).toLower() + stored.mid(3).toUpper()), password);
}

void TestKodraRuzne::zasifrujDrawsOffsets()
{
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{3}([0-9a-f]{2}){5}$"));
    QSet<QString> offsets;
    for (int k = 0; k < 20; ++k) {
        const QString stored = zasifruj_heslo(QStringLiteral("heslo"));
        QVERIFY2(form.match(stored).hasMatch(), qPrintable(stored));
        QCOMPARE(desifruj_heslo(stored), QStringLiteral("heslo"));
        offsets.insert(stored.left(3));
    }
    // 20 draws from 4096 offsets: all alike only if the offset were not drawn at all.
    QVERIFY(offsets.size() > 1);
}

void TestKodraRuzne::zasifrujRejectsOffsetOutOfRange()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, zasifruj_heslo("a", -1));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, zasifruj_heslo("a", 4096));
}

void TestKodraRuzne::desifruj_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    QTest::newRow("three digits") << "7C1" << "";
    QTest::newRow("three lower-case digits") << "abc" << "";
    QTest::newRow("single digit") << "A" << "";
    QTest::newRow("two digits") << "0f" << "";
    QTest::newRow("offset in lower case") << "fff77" << "A";
    QTest::newRow("odd payload digit ignored") << "000767" << "A";
    QTest::newRow("payload in upper case") << "01F5E52365C2C" << "heslo";
}

void TestKodraRuzne::desifruj()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QCOMPARE(desifruj_heslo(stored), password);
}

void TestKodraRuzne::desifrujError_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "'$' is not a valid integer value";
    QTest::newRow("offset not hex") << "G0076" << "'$G00' is not a valid integer value";
    QTest::newRow("short offset not hex") << "x" << "'$x' is not a valid integer value";
    QTest::newRow("blank in offset") << " 0076" << "'$ 00' is not a valid integer value";
    QTest::newRow("payload pair not hex") << "00076zz" << "'$zz' is not a valid integer value";
}

void TestKodraRuzne::desifrujError()
{
    QFETCH(QString, stored);
    QFETCH(QString, message);
    try {
        desifruj_heslo(stored);
        QFAIL("no error");
    } catch (const fmt::ConvertError& e) {
        QCOMPARE(e.message(), message);
    }
}

void TestKodraRuzne::otherKey()
{
    QCOMPARE(klic_hesla(), QStringLiteral("7E0C3A91B58D26F4C0A7E31B9D58F2A6"));
    const QString withDefault = zasifruj_heslo("heslo", 5);
    nastav_klic_hesla(QStringLiteral("jiný klíč"));
    QCOMPARE(klic_hesla(), QStringLiteral("jiný klíč"));
    const QString withOther = zasifruj_heslo("heslo", 5);
    QVERIFY(withOther != withDefault);
    QCOMPARE(desifruj_heslo(withOther), QStringLiteral("heslo"));
}

void TestKodraRuzne::emptyKeyRefused()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, nastav_klic_hesla(QString()));
    QCOMPARE(klic_hesla(), QString::fromLatin1(vychozi_klic_hesla));
}

void TestKodraRuzne::hesloLzeUlozit_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("storable");
    QTest::newRow("plain") << "heslo" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("acute accents") << QStringLiteral("áéíóúýÁÉÍÓÚÝ") << true;
    QTest::newRow("y with diaeresis U+00FF") << QStringLiteral("ÿ") << true;
    QTest::newRow("c with caron") << QStringLiteral("heslič") << false;
    QTest::newRow("u with ring") << QStringLiteral("ů") << false;
    QTest::newRow("euro sign") << QStringLiteral("€") << false;
}

void TestKodraRuzne::hesloLzeUlozit()
{
    QFETCH(QString, password);
    QFETCH(bool, storable);
    QCOMPARE(heslo_lze_ulozit(password), storable);
}

// Why callers must refuse such passwords: the cipher keeps the low byte only.
void TestKodraRuzne::charAboveFfDoesNotSurvive()
{
    const QString stored = zasifruj_heslo(QStringLiteral("č"), 0);
    QCOMPARE(desifruj_heslo(stored), QString(QChar(0x0D)));
}

void TestKodraRuzne::noveIdFormat()
{
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{32}$"));
    QSet<QString> ids;
    for (int k = 0; k < 100; ++k) {
        const QString id = nove_id();
        QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
        ids.insert(id);
    }
    QCOMPARE(ids.size(), 100);
}

void TestKodraRuzne::noveIdReplacesOldValue()
{
    QString id = QStringLiteral("ABC");
    nove_id(id);
    QCOMPARE(id.size(), 32);
    const QString first = id;
    nove_id(id);
    QVERIFY(id != first);
}

void TestKodraRuzne::idZGuid()
{
    QCOMPARE(id_z_guid(QUuid(QStringLiteral("{12345678-9abc-def0-1234-56789abcdef0}"))),
        QStringLiteral("123456789ABCDEF0123456789ABCDEF0"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, id_z_guid(QUuid()));
}

void TestKodraRuzne::dotazAnswers_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestKodraRuzne::dotazAnswers()
{
    QFETCH(bool, yes);
    MessageRecorder recorder;
    recorder.answerNext(yes);
    QCOMPARE(dotaz(QStringLiteral("Smazat záznam?"), QStringLiteral("Smazání záznamu.")), yes);
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages[0].kind, ui::MessageKind::Question);
    QCOMPARE(recorder.messages[0].text, QStringLiteral("Smazat záznam?"));
    QCOMPARE(recorder.messages[0].caption, QStringLiteral("Smazání záznamu."));
}

// The real box: Enter pressed at once takes the default button.
void TestKodraRuzne::dotazEnterAnswersNo()
{
    const ui::MessageHandler previous = ui::setMessageHandler({});
    QString shownText;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shownText = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    timer.start();
    const bool answer = dotaz(QStringLiteral("Opravdu?"), QStringLiteral("Otázka"));
    timer.stop();
    ui::setMessageHandler(previous);
    QCOMPARE(answer, false);
    QCOMPARE(shownText, QStringLiteral("Opravdu?"));
}

QTEST_MAIN(TestKodraRuzne)
#include "test_kodra_ruzne.moc"
