#include "platform/formats/ColorText.h"

#include <QTest>

using namespace fmt;

class TestColorText : public QObject
{
    Q_OBJECT

private slots:
    void writes_data()
    {
        QTest::addColumn<quint32>("bgr");
        QTest::addColumn<QString>("text");
        QTest::newRow("white") << 0xFFFFFFu << "clWhite";
        QTest::newRow("pure red by name") << 0x0000FFu << "clRed";
        QTest::newRow("sky blue") << 0xF0CAA6u << "clSkyBlue";
        QTest::newRow("orange") << 0x0080FFu << "$000080FF";
        QTest::newRow("rgb 1,2,3") << 0x030201u << "$00030201";
        QTest::newRow("system colour") << 0xFF00000Fu << "$FF00000F";
    }
    void writes()
    {
        QFETCH(quint32, bgr);
        QFETCH(QString, text);
        QCOMPARE(colorToText(bgr), text);
        QCOMPARE(colorFromText(text), std::optional<quint32>(bgr));
    }

    void reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<quint32>("bgr");
        QTest::newRow("name") << "clMedGray" << true << 0xA4A0A0u;
        QTest::newRow("name in other case") << "CLSKYBLUE" << true << 0xF0CAA6u;
        QTest::newRow("hex") << "$0080C0FF" << true << 0x0080C0FFu;
        QTest::newRow("lower-case hex") << "$00ff00" << true << 0x00FF00u;
        QTest::newRow("decimal") << "255" << true << 0xFFu;
        QTest::newRow("negative decimal") << "-1" << true << 0xFFFFFFFFu;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("dollar alone") << "$" << false << 0u;
        QTest::newRow("past 32 bits") << "$FFFFFFFFFF" << false << 0u;
        QTest::newRow("decimal past 32 bits") << "4294967296" << false << 0u;
        QTest::newRow("word") << "modrá" << false << 0u;
        QTest::newRow("bad hex") << "$XYZ" << false << 0u;
        QTest::newRow("name with blank") << "clWhite " << false << 0u;
    }
    void reads()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(quint32, bgr);
        const std::optional<quint32> c = colorFromText(text);
        QCOMPARE(c.has_value(), readable);
        if (readable)
            QCOMPARE(*c, bgr);
        QCOMPARE(colorFromTextOr(text, clGreen), readable ? bgr : clGreen);
    }
};

QTEST_GUILESS_MAIN(TestColorText)
#include "test_colortext.moc"
