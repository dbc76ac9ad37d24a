#include "MessageRecorder.h"
#include "RezervaceTestKit.h"
#include "app/data/DetailDialog.h"
#include "app/data/Udm.h"
#include "app/records/URezVozDet.h"
#include "controls/kodraEdit.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/formats/Clock.h"
#include "platform/formats/FormatSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace rezervacetest;

namespace {

// The box the dialog shows for its problems.
QString box(const QStringList& lines)
{
    return lines.join(u'\n') + QStringLiteral("\n\nOpravte chyby a zkuste údaje uložit znovu.\n");
}

QStringList notQuestions(const MessageRecorder& m)
{
    QStringList out;
    for (const ui::Message& x : m.messages)
        if (x.kind != ui::MessageKind::Question)
            out << (x.kind == ui::MessageKind::Error ? QStringLiteral("!") : QString()) + x.text;
    return out;
}

} // namespace

// The reservation detail: its checks in their order, the overlap count against a real
// database, and the proposals on entering the end date and time.
class TestURezVozDet : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<logintest::DmOnDatabase> m_dm;
    QString m_vuz;
    QString m_upravovana; // 5.3.2025 7:00-10:00
    std::unique_ptr<TFRezVozDet> m_d;

    void fill(const QStringList& texts)
    {
        TkdEdit* pole[] = { m_d->scDatumOd, m_d->scCasOd, m_d->scDatumDo, m_d->scCasDo, m_d->scDuvod, m_d->scMisto };
        for (int i = 0; i < 6; ++i)
            pole[i]->setText(texts.value(i));
    }

private Q_SLOTS:
    void initTestCase()
    {
        fmt::fixProgramFormats();
        fmt::Clock::setNow(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
        m_db = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded);
        m_dm = std::make_unique<logintest::DmOnDatabase>(*m_db);
        fb::Connection& c = m_db->connection;
        const QString uziv = logintest::addUser(c, "12", "Novák Jan", QString(), 2);
        m_vuz = addResource(c, "Škoda Octavia", "clRed");
        const QString jiny = addResource(c, "Ford Transit", "clBlue");
        m_upravovana = addReservation(c, m_vuz, uziv, "5.3.2025 7:00", "5.3.2025 10:00");
        addReservation(c, m_vuz, uziv, "6.3.2025 7:00", "6.3.2025 10:00");
        addReservation(c, jiny, uziv, "5.3.2025 0:00", "5.3.2025 23:59");
    }

    void cleanupTestCase()
    {
        m_d.reset();
        m_dm.reset();
        m_db.reset();
        delete dm;
        dm = nullptr;
        fmt::Clock::reset();
        fb::ClientLibrary::shutdownAll();
    }

    void init()
    {
        m_d = std::make_unique<TFRezVozDet>();
        m_d->show();
        QVERIFY(QTest::qWaitForWindowActive(m_d.get()));
    }

    void cleanup() { m_d.reset(); }

    void captionAndResource()
    {
        m_d->hide();
        m_d->nastav_prostredek(m_vuz, "Škoda Octavia", QString());
        m_d->show();
        QCOMPARE(m_d->windowTitle(), QString("Rezervace vozidla"));
        QCOMPARE(m_d->scVozidlo->text(), QString("Škoda Octavia"));
        QCOMPARE(m_d->focusWidget(), m_d->scDatumOd);
        QCOMPARE(m_d->size(), QSize(568, 308));
        QVERIFY(m_d->scUzivatel->isReadOnly());

        // A name is shown as it was typed, never read as markup.
        const QString nazev = "Dodávka <b>Ford</b> & <i>Transit</i>";
        m_d->hide();
        m_d->nastav_prostredek(m_vuz, nazev, QString());
        m_d->show();
        QCOMPARE(m_d->scVozidlo->text(), nazev);
        QVERIFY(m_d->scVozidlo->textFormat() == Qt::PlainText || !Qt::mightBeRichText(nazev));
    }

    void checks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("texts"); // from date, time, to date, time, reason
        QTest::addColumn<QStringList>("shown"); // "OK", the listed problems, or "!" and an error box

        const QString konec = "Datum do musí být vyplněn.";
        const QString duvod = "Důvod musí být vyplněn.";
        const QString rok = "Rezervace musí být zapsána v jednom roce.";
        auto kryje = [](int n) { return text_kryti(n); };
        const QStringList ok { "OK" };

        QTest::newRow("OK at once after adding") << 0 << QStringList { "10.3.2025", "7:00" } << QStringList { konec, duvod };
        QTest::newRow("all three required empty, in their order")
            << 0 << QStringList { "", "7:00" } << QStringList { "Datum od musí být vyplněn.", konec, duvod };
        QTest::newRow("no count without both dates, so a bad time passes")
            << 0 << QStringList { "5.3.2025", "25:00", "", "", "x" } << QStringList { konec };
        QTest::newRow("starts as the other ends") << 0 << QStringList { "5.3.2025", "10:00", "5.3.2025", "12:00", "x" } << ok;
        QTest::newRow("ends as the other starts") << 0 << QStringList { "5.3.2025", "5:00", "5.3.2025", "7:00", "x" } << ok;
        QTest::newRow("shares an hour") << 0 << QStringList { "5.3.2025", "9:00", "5.3.2025", "12:00", "x" }
                                        << QStringList { kryje(1) };
        QTest::newRow("shares a minute") << 0 << QStringList { "5.3.2025", "6:00", "5.3.2025", "7:01", "x" }
                                         << QStringList { kryje(1) };
        QTest::newRow("covers two") << 0 << QStringList { "4.3.2025", "8:00", "7.3.2025", "8:00", "x" }
                                    << QStringList { kryje(2) };
        QTest::newRow("another resource's reservation does not count")
            << 0 << QStringList { "5.3.2025", "11:00", "5.3.2025", "23:00", "x" } << ok;
        QTest::newRow("an empty end time ends at the start of the end date")
            << 0 << QStringList { "4.3.2025", "8:00", "6.3.2025", "", "x" } << QStringList { kryje(1) };
        QTest::newRow("an empty end time is no problem") << 0 << QStringList { "7.3.2025", "8:00", "7.3.2025", "", "x" } << ok;
        QTest::newRow("the edited reservation never counts itself")
            << 2 << QStringList { "5.3.2025", "8:00", "5.3.2025", "9:00", "x" } << ok;
        QTest::newRow("an edit still meets the others")
            << 2 << QStringList { "6.3.2025", "9:00", "6.3.2025", "11:00", "x" } << QStringList { kryje(1) };
        QTest::newRow("over the new year") << 0 << QStringList { "30.12.2024", "8:00", "2.1.2025", "8:00", "x" }
                                           << QStringList { rok };
        QTest::newRow("overlap first, then the year, then required")
            << 0 << QStringList { "30.12.2024", "8:00", "6.3.2025", "8:00" } << QStringList { kryje(2), rok, duvod };
        QTest::newRow("end date before start date") << 0 << QStringList { "5.3.2025", "8:00", "4.3.2025", "9:00", "x" }
                                                    << QStringList { "Datum od nesmí být větší než Datum do." };
        QTest::newRow("end time before start time on one day")
            << 0 << QStringList { "7.3.2025", "15:00", "7.3.2025", "14:00", "x" } << ok;
        QTest::newRow("impossible end time") << 0 << QStringList { "5.3.2025", "8:00", "5.3.2025", "24:00", "x" }
                                             << QStringList { "!'5.3.2025 24:00' is not a valid date and time" };
        QTest::newRow("impossible start date") << 0 << QStringList { "31.2.2025", "7:00", "1.3.2025", "8:00", "x" }
                                               << QStringList { "!'31.2.2025 7:00' is not a valid date and time" };
    }

    void checks()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, shown);

        m_d->typ_editace = quint16(mode);
        m_d->nastav_prostredek(m_vuz, "Škoda Octavia", mode == 2 ? m_upravovana : QString());
        // F2 from the reason: the texts as typed, unchecked by leaving their fields.
        m_d->scDuvod->setFocus();
        fill(texts);
        MessageRecorder messages;
        messages.answerNext(true);
        m_d->acOK->trigger();

        QVERIFY(!dm->IBCTransaction1.active());
        if (shown == QStringList { "OK" }) {
            QCOMPARE(notQuestions(messages), QStringList());
            QCOMPARE(m_d->result(), int(QDialog::Accepted));
            QVERIFY(!m_d->isVisible());
            return;
        }
        QVERIFY(m_d->isVisible());
        QCOMPARE(m_d->result(), int(QDialog::Rejected));
        if (shown.first().startsWith(u'!')) {
            QCOMPARE(notQuestions(messages), shown);
        } else {
            QCOMPARE(notQuestions(messages), QStringList { box(shown) });
            QCOMPARE(m_d->focusWidget(), m_d->scDatumOd);
        }
        // Nothing typed is lost.
        QCOMPARE(m_d->scDatumOd->text(), texts.value(0));
        QCOMPARE(m_d->scCasDo->text(), texts.value(3));
        QCOMPARE(m_d->scDuvod->text(), texts.value(4));
    }

    void editAsksBeforeChecking()
    {
        m_d->typ_editace = 2;
        m_d->nastav_prostredek(m_vuz, "Škoda Octavia", m_upravovana);
        fill({ "", "7:00" });
        MessageRecorder messages;
        messages.answerNext(false);
        m_d->acOK->trigger();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Question);
        QCOMPARE(messages.messages[0].text, QString("Opravujete původní záznam. Chcete uložit změny?"));
        QCOMPARE(messages.messages[0].caption, QString("Oprava záznamu"));
        QVERIFY(m_d->isVisible());

        // Asked again on the next OK; Yes runs the checks.
        messages.clear();
        messages.answerNext(true);
        m_d->acOK->trigger();
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Question);
        QCOMPARE(messages.messages[1].text,
            box({ "Datum od musí být vyplněn.", "Datum do musí být vyplněn.", "Důvod musí být vyplněn." }));
    }

    void endTimeProposal_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("error");

        QTest::newRow("empty end") << "7:00" << "" << "10:00" << "";
        QTest::newRow("end 0:00") << "7:00" << "0:00" << "10:00" << "";
        QTest::newRow("half past six") << "6:30" << "" << "9:30" << "";
        QTest::newRow("latest start") << "20:59" << "" << "23:59" << "";
        QTest::newRow("an end of its own stays") << "7:00" << "11:15" << "11:15" << "";
        QTest::newRow("no start, no proposal") << "" << "" << "" << "";
        QTest::newRow("past midnight") << "21:00" << "" << "" << "Invalid argument to time encode";
        QTest::newRow("a start that is no time") << "25:00" << "0:00" << "0:00" << "'25:00' is not a valid time";
    }

    void endTimeProposal()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, proposed);
        QFETCH(QString, error);

        fill({ "10.3.2025", start, "10.3.2025", end });
        m_d->scDuvod->setFocus();
        MessageRecorder messages;
        m_d->scCasDo->setFocus();
        QCOMPARE(m_d->scCasDo->text(), proposed);
        QCOMPARE(notQuestions(messages), error.isEmpty() ? QStringList() : QStringList { "!" + error });
        QCOMPARE(QApplication::focusWidget(), m_d->scCasDo);
    }

    void endDateProposal_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("proposed");

        QTest::newRow("empty end takes the start") << "5.3.2025" << "" << "5.3.2025";
        QTest::newRow("a filled end stays") << "5.3.2025" << "7.3.2025" << "7.3.2025";
        QTest::newRow("no start, nothing") << "" << "" << "";
    }

    void endDateProposal()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, proposed);

        fill({ start, "7:00", end });
        m_d->scDuvod->setFocus();
        m_d->scDatumDo->setFocus();
        QCOMPARE(m_d->scDatumDo->text(), proposed);
    }

    void enterWalksThroughTheProposals()
    {
        // As adding fills the dialog.
        fill({ "10.3.2025", "7:00" });
        m_d->scDatumOd->setFocus();
        for (int i = 0; i < 6; ++i)
            logintest::press(Qt::Key_Return);
        QCOMPARE(logintest::focusName(), QString("btOk"));
        QCOMPARE(m_d->scDatumDo->text(), QString("10.3.2025"));
        QCOMPARE(m_d->scCasDo->text(), QString("10:00"));
    }
};

QTEST_MAIN(TestURezVozDet)
#include "test_urezvozdet.moc"
