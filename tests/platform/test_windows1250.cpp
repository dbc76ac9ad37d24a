#include "platform/formats/Windows1250.h"

#include <QStringDecoder>
#include <QTest>

using namespace fmt;

class TestWindows1250 : public QObject
{
    Q_OBJECT

private slots:
    void everyByte_data()
    {
        QTest::addColumn<int>("byte");
        for (int b = 0; b < 256; ++b)
            QTest::addRow("%02X", b) << b;
    }

    // Each byte reads as the code page's character (ICU's mapping the witness; the five
    // bytes it leaves undefined as the character of the same number) and writes back as
    // itself.
    void everyByte()
    {
        QFETCH(int, byte);
        const QByteArray bytes(1, char(byte));
        const QString text = fromWindows1250(bytes);
        QCOMPARE(text.size(), 1);
        const bool undefined = QList<int> { 0x81, 0x83, 0x88, 0x90, 0x98 }.contains(byte);
        if (undefined) {
            QCOMPARE(text.at(0).unicode(), char16_t(byte));
        } else {
            QStringDecoder icu("windows-1250");
            QVERIFY(icu.isValid());
            QCOMPARE(text, QString(icu(bytes)));
        }
        QVERIFY(windows1250Holds(text.at(0).unicode()));
        QStringList missing;
        QCOMPARE(toWindows1250(text, &missing), bytes);
        QCOMPARE(missing, QStringList());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("missing");
        // clang-format off
        QTest::newRow("empty") << "" << QByteArray() << QStringList {};
        QTest::newRow("plain letters") << "1AB 2345" << QByteArray("1AB 2345") << QStringList {};
        QTest::newRow("Czech letters") << "Příliš žluťoučký kůň úpěl ďábelské ódy"
            << QByteArray::fromHex("50F8ED6C699A209E6C759D6F75E86BFD206BF9F220FA70EC6C20EFE162656C736BE920F36479") << QStringList {};
        QTest::newRow("signs") << "„€ – ×“" << QByteArray::fromHex("8480209620D793") << QStringList {};
        QTest::newRow("arrows") << "Praha → Brno ✓" << QByteArray("Praha ? Brno ?") << QStringList { "→", "✓" };
        QTest::newRow("each character once") << "→a→✓→" << QByteArray("?a???") << QStringList { "→", "✓" };
        QTest::newRow("outside the BMP as one character") << "🚑 🚑" << QByteArray("? ?") << QStringList { "🚑" };
        QTest::newRow("a control character the code page lacks") << "\u0080\u0081" << QByteArray("?\x81") << QStringList { "\u0080" };
        QTest::newRow("Cyrillic") << "Жš" << QByteArray("?\x9A") << QStringList { "Ж" };
        // clang-format on
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, missing);
        QStringList found;
        QCOMPARE(toWindows1250(text, &found).toHex(), bytes.toHex());
        QCOMPARE(found, missing);
        if (missing.isEmpty())
            QCOMPARE(fromWindows1250(bytes), text);
    }

    // Characters already listed (from an earlier text of the same statement) are not
    // listed again.
    void missingAcrossTexts()
    {
        QStringList found;
        toWindows1250(u"→ a", &found);
        toWindows1250(u"✓ →", &found);
        QCOMPARE(found, QStringList({ "→", "✓" }));
    }
};

QTEST_GUILESS_MAIN(TestWindows1250)
#include "test_windows1250.moc"
