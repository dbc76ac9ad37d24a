#include "MessageRecorder.h"
#include "app/data/DetailDialog.h"
#include "app/data/Udm.h"
#include "app/records/UNeprDet.h"
#include "controls/kodraEdit.h"
#include "platform/formats/BgrColor.h"

#include <QAction>
#include <QLabel>
#include <QTest>

namespace {

const QString jedenRok = QStringLiteral("Nepřítomnost musí být zapsána v jednom roce.");
const QString poradi = QStringLiteral("Datum od nesmí být větší než Datum do.");
const QString chybiOd = QStringLiteral("Datum od musí být vyplněn.");
const QString chybiDo = QStringLiteral("Datum do musí být vyplněn.");
const QString chybiDuvod = QStringLiteral("Důvod musí být vyplněn.");

} // namespace

class TestUNeprDet : public QObject
{
    Q_OBJECT

    TFNeprDet* dialog(quint16 mode, const QString& od, const QString& do_, const QString& duvod)
    {
        // A new window each time: on the offscreen platform a hidden window shown again is
        // not made the application's active window, and its controls would get no focus.
        delete FNeprDet;
        FNeprDet = new TFNeprDet;
        FNeprDet->typ_editace = mode;
        FNeprDet->scDatumOd->setText(od);
        FNeprDet->scDatumDo->setText(do_);
        FNeprDet->scDuvod->setText(duvod);
        FNeprDet->show();
        FNeprDet->activateWindow();
        if (!QTest::qWaitForWindowActive(FNeprDet))
            qWarning("the dialog did not become active");
        return FNeprDet;
    }

private Q_SLOTS:
    void cleanup()
    {
        if (FNeprDet)
            FNeprDet->hide();
    }

    void cleanupTestCase()
    {
        delete FNeprDet;
        FNeprDet = nullptr;
    }

    void checks_data()
    {
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("do_");
        QTest::addColumn<QString>("duvod");
        QTest::addColumn<QStringList>("problems");

        // clang-format off
        QTest::newRow("other year and earlier") << "5.1.2021" << "3.12.2020" << "x" << QStringList { jedenRok, poradi };
        QTest::newRow("over new year") << "31.12.2020" << "1.1.2021" << "x" << QStringList { jedenRok };
        QTest::newRow("end before start") << "10.6.2021" << "9.6.2021" << "x" << QStringList { poradi };
        QTest::newRow("all empty") << "" << "" << "" << QStringList { chybiOd, chybiDo, chybiDuvod };
        QTest::newRow("reason empty") << "1.6.2021" << "2.6.2021" << "" << QStringList { chybiDuvod };
        QTest::newRow("end missing, start unread") << "nic" << "" << "x" << QStringList { chybiDo };
        QTest::newRow("the same day") << "1.6.2021" << "1.6.2021" << "x" << QStringList();
        QTest::newRow("a blank is a reason") << "1.6.2021" << "30.6.2021" << " " << QStringList();
        // clang-format on
    }

    // The problems in the dialog's order, and how OK shows them: one plain box with the
    // closing lines, the focus on the first day, the dialog left open.
    void checks()
    {
        QFETCH(QString, od);
        QFETCH(QString, do_);
        QFETCH(QString, duvod);
        QFETCH(QStringList, problems);
        QCOMPARE(chyby_nepritomnosti(od, do_, duvod), problems);

        MessageRecorder messages;
        TFNeprDet* d = dialog(0, od, do_, duvod);
        // F2 inside the first day, so that its own check on leaving does not run.
        QTest::keyClick(d->scDatumOd, Qt::Key_F2);
        QCOMPARE(messages.texts(), problems.isEmpty() ? QStringList() : QStringList { text_chyb(problems) });
        QCOMPARE(d->isVisible(), !problems.isEmpty());
        QCOMPARE(d->result(), problems.isEmpty() ? int(QDialog::Accepted) : 0);
        if (!problems.isEmpty()) {
            QCOMPARE(messages.messages[0].kind, ui::MessageKind::Plain);
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->scDatumOd));
        }
    }

    void unreadableDate()
    {
        TFNeprDet* d = dialog(0, "1.6.2021", "31.6.2021", "x");
        MessageRecorder messages;
        d->acOK->trigger();
        QCOMPARE(messages.texts(), QStringList { "'31.6.2021' is not a valid date" });
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
        QVERIFY(d->isVisible());
    }

    // In edit mode the question comes before any check: No leaves the dialog open unchecked,
    // Yes checks, and the next OK asks again.
    void editQuestion()
    {
        TFNeprDet* d = dialog(2, "", "1.6.2021", "x");
        MessageRecorder messages;
        d->acOK->trigger();
        QCOMPARE(messages.texts(), QStringList { rsUlozitZmeny });
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Question);
        QCOMPARE(messages.messages[0].caption, "Oprava záznamu");
        QVERIFY(d->isVisible());

        messages.clear();
        messages.answerNext(true);
        d->acOK->trigger();
        QCOMPARE(messages.texts(), (QStringList { rsUlozitZmeny, text_chyb({ chybiOd }) }));
        QVERIFY(d->isVisible());

        messages.clear();
        messages.answerNext(true);
        d->scDatumOd->setText("1.6.2021");
        d->acOK->trigger();
        QCOMPARE(messages.texts(), QStringList { rsUlozitZmeny });
        QCOMPARE(d->result(), int(QDialog::Accepted));
    }

    void modeLabel_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("colour");
        QTest::newRow("add") << 0 << "Přidáváme nový záznam" << 0x000000u;
        QTest::newRow("copy") << 1 << "Kopírujeme existující záznam do nového záznamu" << 0xFF0000u;
        QTest::newRow("edit") << 2 << "Opravujeme existující záznam" << 0x0000FFu;
        QTest::newRow("other keeps the last") << 7 << "Opravujeme existující záznam" << 0x0000FFu;
    }

    void modeLabel()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(uint, colour);
        TFNeprDet* d = dialog(quint16(std::min(mode, 2)), "", "", "");
        if (mode > 2) {
            d->hide();
            d->typ_editace = quint16(mode);
            d->show();
        }
        QCOMPARE(d->windowTitle(), "Nepřítomnost uživatele");
        QCOMPARE(d->lbTypEditace->text(), text);
        QCOMPARE(d->lbTypEditace->palette().color(QPalette::WindowText), fmt::colorFromBgr(colour));
        QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->scDatumOd));
    }

    void lastDayProposed_data()
    {
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("do_");
        QTest::addColumn<QString>("after");
        QTest::newRow("empty takes the first day") << "3.6.2021" << "" << "3.6.2021";
        QTest::newRow("a filled one stays") << "3.6.2021" << "9.6.2021" << "9.6.2021";
        QTest::newRow("nothing to take") << "" << "" << "";
    }

    void lastDayProposed()
    {
        QFETCH(QString, od);
        QFETCH(QString, do_);
        QFETCH(QString, after);
        TFNeprDet* d = dialog(0, od, do_, "");
        QTest::keyClick(d->scDatumOd, Qt::Key_Return);
        QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->scDatumDo));
        QCOMPARE(d->scDatumDo->text(), after);
    }

    void escapeCancels()
    {
        TFNeprDet* d = dialog(2, "nic", "", "");
        MessageRecorder messages;
        QTest::keyClick(d->scDatumOd, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(messages.texts().isEmpty());
    }
};

QTEST_MAIN(TestUNeprDet)
#include "test_uneprdet.moc"
