#include "MessageRecorder.h"
#include "app/records/Unit4.h"
#include "controls/kodraEdit.h"
#include "controls/kodraMemo.h"
#include "platform/formats/Clock.h"
#include "platform/formats/FormatSettings.h"

#include <QApplication>
#include <QTest>

namespace {

const QString rsText = "Text dekurzu musí být vyplněn.";
const QString rsDatum = "Datum návštěvy musí být vyplněn.";
const QString rsCas = "Čas návštěvy musí být vyplněn.";
const QString rsDatumNeplatne = "Datum návštěvy není platné datum.";
const QString rsCasNeplatny = "Čas návštěvy není platný čas.";
const QString rsPristiDatumNeplatne = "Datum příští návštěvy není platné datum.";
const QString rsPristiCasNeplatny = "Čas příští návštěvy není platný čas.";

} // namespace

// The care-record dialog: its checks on OK, the values it stands for, and its keys.
class TestUnit4 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fmt::fixProgramFormats();
        fmt::Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    }
    void cleanupTestCase() { fmt::Clock::reset(); }

    void checks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("pristiDatum");
        QTest::addColumn<QString>("pristiCas");
        QTest::addColumn<QStringList>("chyby");
        QTest::newRow("a visit") << "TK 135/85"
                                 << "15.3.2024"
                                 << "8:30"
                                 << ""
                                 << "" << QStringList();
        QTest::newRow("with the next one") << "t"
                                           << "15.3.2024"
                                           << "8:30"
                                           << "22.3.2024"
                                           << "9:00" << QStringList();
        QTest::newRow("next date without time, and the reverse") << "t"
                                                                 << "1.1.1800"
                                                                 << "23:59"
                                                                 << "31.12.2100"
                                                                 << "" << QStringList();
        QTest::newRow("next time 0:00 is none") << "t"
                                                << "15.3.2024"
                                                << "8:30"
                                                << ""
                                                << "0:00" << QStringList();
        QTest::newRow("all empty, text first") << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "" << QStringList { rsText, rsDatum, rsCas };
        QTest::newRow("midnight is no visit time") << "t"
                                                   << "15.3.2024"
                                                   << "0:00"
                                                   << ""
                                                   << "" << QStringList { rsCas };
        QTest::newRow("midnight typed otherwise") << "t"
                                                  << "15.3.2024"
                                                  << "00:00"
                                                  << ""
                                                  << "" << QStringList { rsCas };
        QTest::newRow("a text of blanks is a text") << "  "
                                                    << "15.3.2024"
                                                    << "7:00"
                                                    << ""
                                                    << "" << QStringList();
        QTest::newRow("day and month of this year") << "t"
                                                    << "5.3"
                                                    << "7:05"
                                                    << ""
                                                    << "" << QStringList();
        QTest::newRow("29 February of a leap year") << "t"
                                                    << "29.2.2024"
                                                    << "7:00"
                                                    << ""
                                                    << "" << QStringList();
        QTest::newRow("29 February otherwise") << "t"
                                               << "29.2.2023"
                                               << "7:00"
                                               << ""
                                               << "" << QStringList { rsDatumNeplatne };
        QTest::newRow("31 April") << "t"
                                  << "31.4.2024"
                                  << "7:00"
                                  << ""
                                  << "" << QStringList { rsDatumNeplatne };
        QTest::newRow("a day alone") << "t"
                                     << "32"
                                     << "7:00"
                                     << ""
                                     << "" << QStringList { rsDatumNeplatne };
        QTest::newRow("year 10000") << "t"
                                    << "1.1.10000"
                                    << "7:00"
                                    << ""
                                    << "" << QStringList { rsDatumNeplatne };
        QTest::newRow("24:00") << "t"
                               << "15.3.2024"
                               << "24:00"
                               << ""
                               << "" << QStringList { rsCasNeplatny };
        QTest::newRow("130 hours") << "t"
                                   << "15.3.2024"
                                   << "130:00"
                                   << ""
                                   << "" << QStringList { rsCasNeplatny };
        QTest::newRow("60 minutes") << "t"
                                    << "15.3.2024"
                                    << "7:60"
                                    << ""
                                    << "" << QStringList { rsCasNeplatny };
        QTest::newRow("SQL for a time") << "t"
                                        << "15.3.2024"
                                        << "7:00'--"
                                        << ""
                                        << "" << QStringList { rsCasNeplatny };
        QTest::newRow("bad next date and time")
            << "t"
            << "15.3.2024"
            << "7:00"
            << "30.2.2024"
            << "25:00" << QStringList { rsPristiDatumNeplatne, rsPristiCasNeplatny };
        QTest::newRow("everything wrong, in order")
            << ""
            << "1.13.2024"
            << "24:00"
            << "x"
            << "1:2:3:4"
            << QStringList { rsText, rsDatumNeplatne, rsCasNeplatny, rsPristiDatumNeplatne, rsPristiCasNeplatny };
    }
    void checks()
    {
        QFETCH(QString, text);
        QFETCH(QString, datum);
        QFETCH(QString, cas);
        QFETCH(QString, pristiDatum);
        QFETCH(QString, pristiCas);
        QFETCH(QStringList, chyby);
        QCOMPARE(kontrola_dekurzu(text, datum, cas, pristiDatum, pristiCas), chyby);
        // What passes converts without an error.
        if (chyby.isEmpty()) {
            QVERIFY(!datum_dekurzu(datum).isNull());
            QVERIFY(!cas_dekurzu(cas).isNull());
            datum_dekurzu(pristiDatum);
            cas_dekurzu(pristiCas);
        }
    }

    // What the inputs stand for in the database: NULL for nothing given.
    void values_data()
    {
        QTest::addColumn<bool>("isDate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("no date") << true << "" << QVariant();
        QTest::newRow("a date") << true << "5.3.2024" << QVariant(QDate(2024, 3, 5));
        QTest::newRow("no time") << false << "" << QVariant();
        QTest::newRow("a time") << false << "7:05" << QVariant(QTime(7, 5));
        QTest::newRow("0:00 is no time") << false << "0:00" << QVariant();
    }
    void values()
    {
        QFETCH(bool, isDate);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QCOMPARE(isDate ? datum_dekurzu(text) : cas_dekurzu(text), value);
    }

    void shown_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("no date") << QVariant() << "";
        QTest::newRow("a date") << QVariant(QDate(2024, 3, 5)) << "5.3.2024";
        QTest::newRow("a date long ago") << QVariant(QDate(1950, 1, 1)) << "1.1.1950";
        QTest::newRow("no time") << QVariant() << "";
        QTest::newRow("a time") << QVariant(QTime(8, 30)) << "8:30";
        QTest::newRow("seconds are dropped") << QVariant(QTime(8, 30, 45)) << "8:30";
        QTest::newRow("midnight") << QVariant(QTime(0, 0)) << "0:00";
    }
    void shown()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(value.typeId() == QMetaType::QTime ? text_casu_dekurzu(value) : text_data_dekurzu(value), text);
    }

    // Enter types line breaks into the text and the focus stays; F2 saves from there.
    void keys()
    {
        TForm4 dialog;
        MessageRecorder messages;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("Dekurz"));
        QCOMPARE(QApplication::focusWidget(), dialog.scDatum);
        dialog.scDatum->setText("15.3.2024");
        QTest::keyClick(dialog.scDatum, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.scCas);
        QTest::keyClicks(dialog.scCas, "8:3");
        QTest::keyClick(dialog.scCas, Qt::Key_Return);
        QCOMPARE(dialog.scCas->text(), QString("8:03"));
        QCOMPARE(QApplication::focusWidget(), dialog.scText);
        QCOMPARE(dialog.scText->MaxLength(), 5000);
        QTest::keyClicks(dialog.scText, "radek");
        QTest::keyClick(dialog.scText, Qt::Key_Return);
        QTest::keyClicks(dialog.scText, "dalsi");
        QCOMPARE(QApplication::focusWidget(), dialog.scText);
        QCOMPARE(dialog.scText->toPlainText(), QString("radek\ndalsi"));
        QTest::keyClick(dialog.scText, Qt::Key_F2);
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void refusedKeepsTheDialogOpen()
    {
        TForm4 dialog;
        MessageRecorder messages;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.scText->setPlainText("text");
        dialog.scText->setFocus();
        dialog.scDatum->setText("15.3.2024");
        dialog.scCas->setText("24:00");
        QTest::keyClick(dialog.scText, Qt::Key_F2);
        QCOMPARE(messages.texts(), QStringList { rsCasNeplatny + "\n\nOpravte chyby a zkuste údaje uložit znovu.\n" });
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), dialog.scDatum);
        QCOMPARE(dialog.scText->toPlainText(), QString("text"));
    }
};

QTEST_MAIN(TestUnit4)
#include "test_unit4.moc"
