#include "MessageRecorder.h"
#include "app/records/Unit3.h"
#include "controls/kodraEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>

// The patient dialog: its checks on OK, and its keys.
class TestUnit3 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checks_data()
    {
        QTest::addColumn<QString>("prijmeni");
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("rocnik");
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<QStringList>("chyby");
        const QString rok = "Ročník narození musí být vyplněn a být v rozmezí 1800 až 2100.";
        QTest::newRow("a new patient's year") << "Horáková"
                                              << "Marie"
                                              << "1900"
                                              << "Lipová 12" << QStringList();
        QTest::newRow("1800") << "H"
                              << "M"
                              << "1800"
                              << "A" << QStringList();
        QTest::newRow("2100") << "H"
                              << "M"
                              << "2100"
                              << "A" << QStringList();
        QTest::newRow("1799") << "H"
                              << "M"
                              << "1799"
                              << "A" << QStringList { rok };
        QTest::newRow("2101") << "H"
                              << "M"
                              << "2101"
                              << "A" << QStringList { rok };
        QTest::newRow("no year") << "H"
                                 << "M"
                                 << ""
                                 << "A" << QStringList { rok };
        QTest::newRow("a year that is no number") << "H"
                                                  << "M"
                                                  << "19a0"
                                                  << "A" << QStringList { rok };
        QTest::newRow("blanks are filled") << " "
                                           << "  "
                                           << "1950"
                                           << " " << QStringList();
        QTest::newRow("all empty, surname first") << ""
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << QStringList { "Příjmení musí být vyplněno.",
                                                         "Jméno musí být vyplněno.", rok, "Adresa musí být vyplněna." };
        QTest::newRow("first name and address")
            << "H"
            << ""
            << "1950"
            << "" << QStringList { "Jméno musí být vyplněno.", "Adresa musí být vyplněna." };
    }
    void checks()
    {
        QFETCH(QString, prijmeni);
        QFETCH(QString, jmeno);
        QFETCH(QString, rocnik);
        QFETCH(QString, adresa);
        QFETCH(QStringList, chyby);
        QCOMPARE(kontrola_pacienta(prijmeni, jmeno, rocnik, adresa), chyby);
    }

    // F2 in any field checks; refused values keep the dialog open with the focus in the
    // first name, accepted ones close it with OK.
    void saveByF2()
    {
        TForm3 dialog;
        MessageRecorder messages;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("pacient"));
        QCOMPARE(QApplication::focusWidget(), dialog.scJmeno);
        dialog.scJmeno->setText("Marie");
        dialog.scRocnik->setText("1799");
        dialog.scAdresa->setFocus();
        QTest::keyClick(dialog.scAdresa, Qt::Key_F2);
        QCOMPARE(messages.texts(),
            QStringList {
                "Příjmení musí být vyplněno.\nRočník narození musí být vyplněn a být v rozmezí 1800 až 2100.\n"
                "Adresa musí být vyplněna.\n\nOpravte chyby a zkuste údaje uložit znovu.\n" });
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), dialog.scJmeno);

        dialog.scPrijmeni->setText("Horáková");
        dialog.scRocnik->setText("1938");
        dialog.scAdresa->setText("Lipová 12");
        QTest::keyClick(dialog.scJmeno, Qt::Key_F2);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(messages.messages.size(), 1);
    }

    void escapeCancels()
    {
        TForm3 dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(dialog.scPrijmeni, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestUnit3)
#include "test_unit3.moc"
