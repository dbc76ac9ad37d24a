#include "bench/Windows.h"

#include "app/data/Udm.h"
#include "app/main/ULogin.h"
#include "app/main/Unit1.h"
#include "app/records/URezVoz.h"
#include "app/records/URezVozDet.h"
#include "app/records/UNepr.h"
#include "app/records/UUziv.h"
#include "app/records/PlanRezervaci.h"
#include "app/records/Unit2.h"
#include "bench/Clock.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "platform/data/ClientDataSet.h"
#include "platform/fb/FbError.h"
#include "platform/formats/DateTime.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/DbCtrlGrid.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace bench {

namespace {

constexpr int patienceMs = 60000;
const QString administrator = QStringLiteral("1");

const SqlKatalog& katalog()
{
    static const SqlKatalog k;
    return k;
}

// What a window would have said in a message box: nothing may be said while it is measured.
QStringList& saidMessages()
{
    static QStringList said;
    return said;
}

void checkNothingSaid()
{
    if (saidMessages().isEmpty())
        return;
    const QString said = saidMessages().join(QStringLiteral(" | "));
    saidMessages().clear();
    throw fb::Error(QStringLiteral("Okno ukázalo zprávu: %1").arg(said));
}

// Waits until every widget given has painted since the watch was armed (made, or armed
// again where the user's step begins).
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* w : widgets) {
            m_widgets << w;
            w->installEventFilter(this);
        }
        arm();
    }
    ~PaintWatch() override
    {
        for (const QPointer<QWidget>& w : m_widgets)
            if (w)
                w->removeEventFilter(this);
    }

    void arm()
    {
        m_waiting.clear();
        for (const QPointer<QWidget>& w : m_widgets)
            m_waiting.insert(w.data());
    }

    // A paint is done once the event that brought it has been processed.
    void wait()
    {
        const QDeadlineTimer deadline(patienceMs);
        while (!m_waiting.isEmpty()) {
            if (deadline.hasExpired())
                throw fb::Error(QStringLiteral("Okno se do minuty nevykreslilo."));
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        checkNothingSaid();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_waiting.remove(watched);
        return false;
    }

private:
    QList<QPointer<QWidget>> m_widgets;
    QSet<QObject*> m_waiting;
};

// What a user does in a modal window once it stands on the screen: `step` runs inside the
// window's own loop as soon as the next window of the class has painted, and must close it.
class InModal : public QObject {
public:
    InModal(const char* className, std::function<void(QWidget*)> step)
        : m_className(className)
        , m_step(std::move(step))
    {
        qApp->installEventFilter(this);
        // A window the step never reached would otherwise wait for a user for ever.
        m_watchdog.setSingleShot(true);
        connect(&m_watchdog, &QTimer::timeout, this, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_error = QStringLiteral("Okno %1 zůstalo otevřené.").arg(QString::fromLatin1(m_className));
                dialog->reject();
            }
        });
        m_watchdog.start(patienceMs);
    }
    ~InModal() override { qApp->removeEventFilter(this); }

    // After the action that opened the window has returned.
    void check()
    {
        if (!m_error.isEmpty())
            throw fb::Error(m_error);
        if (!m_ran)
            throw fb::Error(QStringLiteral("Okno %1 se neukázalo.").arg(QString::fromLatin1(m_className)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_ran || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!window->inherits(m_className))
            return false;
        m_ran = true;
        // Once the whole window has painted: the paint of this one widget is part of it.
        QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(window)] {
            try {
                m_step(window);
            } catch (const fb::Error& e) {
                m_error = e.message();
            } catch (const std::exception& e) {
                m_error = QString::fromLocal8Bit(e.what());
            }
            if (window && window->isVisible())
                if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                    dialog->reject();
        });
        return false;
    }

private:
    const char* m_className;
    std::function<void(QWidget*)> m_step;
    bool m_ran = false;
    QString m_error;
    QTimer m_watchdog;
};

// A pick of the user's in a combo box: its item chosen, then its activation.
void pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

void showAndPaint(QWidget* window, std::initializer_list<QWidget*> painted)
{
    PaintWatch watch(painted);
    window->show();
    watch.wait();
}

// The program as it starts: the main window (never shown here), the data module connected
// with the session's parameters as Velsora.ini would give them, and a user logged in with
// the login window's own check.
void connectProgram(Session& s, const QString& number)
{
    if (!Form1) {
        Form1 = new TForm1;
        dm = new Tdm;
        ui::setMessageHandler([](const ui::Message& m) {
            saidMessages() << m.text;
            return false;
        });
    }
    DatabasePath = s.params.protocol == fb::Protocol::Local ? QStringLiteral("LOCAL") : s.params.server;
    DatabasePort = s.params.port;
    DatabaseName = s.params.database;
    DatabaseUser = s.params.user;
    DatabasePassword = s.params.password;
    DatabaseFirebird = s.params.clientLibrary;
    {
        SkryjBublinu skryj;
        dm->otevri_databazi();
    }
    const QString refused = prihlas_uzivatele(number, s.password);
    if (!refused.isEmpty())
        throw fb::Error(QStringLiteral("Uživatel %1 se nepřihlásil: %2").arg(number, refused));
    checkNothingSaid();
}

void disconnectProgram()
{
    dm->IBCDatabase1.close();
    saidMessages().clear();
}

template <typename Window>
void closeWindow(Window*& window)
{
    delete window;
    window = nullptr;
}

// The statements the windows send, for the references.

Statement userList()
{
    return { { QStringLiteral("SELECT Id, Cislo, CeleJmeno, Prava FROM UZIV ORDER BY CISLO") }, {} };
}

Statement userCount()
{
    return { katalog().sql_0001, {} };
}

Statement patients(bool attentionOnly)
{
    return { TForm2::prikaz_pacientu(attentionOnly), {} };
}

Statement careRecords(const QString& patient)
{
    return { TForm2::prikaz_dekurzu(0), { { QStringLiteral("ID_PACIENT"), patient } } };
}

Statement reservationsOfMonth(const Facts& f)
{
    return { katalog().sql_0019,
        { { QStringLiteral("rok"), f.year }, { QStringLiteral("mesic"), f.month },
            { QStringLiteral("Id_Voz"), f.resourceIds.value(0) } } };
}

Statement overlapCount(const Facts& f)
{
    return { katalog().sql_0025,
        { { QStringLiteral("Id_Voz"), f.resourceIds.value(0) }, { QStringLiteral("Od"), f.overlapFrom },
            { QStringLiteral("Do"), f.overlapTo } } };
}

Statement resourceLock(const Facts& f)
{
    return { { QStringLiteral("SELECT Id FROM Vozy WHERE Id = :Id WITH LOCK") },
        { { QStringLiteral("Id"), f.resourceIds.value(0) } } };
}

Statement absencesOfMonth(const Facts& f)
{
    return { katalog().sql_0017, { { QStringLiteral("rok"), f.year }, { QStringLiteral("mesic"), f.month } } };
}

int otherMonth(const Facts& f)
{
    return f.month == 12 ? 11 : f.month + 1;
}

int row(const ds::DataSet* data, const QString& id)
{
    const int field = data->fieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < data->recordCount(); ++r)
        if (data->valueAt(r, field).toString() == id)
            return r;
    throw fb::Error(QStringLiteral("Pacient %1 v seznamu není.").arg(id));
}

Operation usersWindow()
{
    return { .name = QStringLiteral("Okno uživatelů: otevření"),
        .statements = [](const Facts&) { return QList<Statement> { userList(), userCount() }; },
        .bulkFetch = true,
        .prepare = [](Session& s) { connectProgram(s, administrator); },
        .before = [](Session&) { closeWindow(FUziv); },
        .run =
            [](Session&) {
                FUziv = new TFUziv;
                showAndPaint(FUziv, { FUziv->grMaster->viewport() });
            },
        .finish =
            [](Session&) {
                closeWindow(FUziv);
                disconnectProgram();
            } };
}

// The patients window opened and, with `all`, showing every patient.
void openPatients(Session& s, bool all)
{
    connectProgram(s, s.facts.nurseNumber);
    Form2 = new TForm2;
    showAndPaint(Form2, { Form2->grPac->viewport() });
    if (all) {
        PaintWatch watch { Form2->grPac->viewport() };
        Form2->scPacPozornost->click();
        watch.wait();
    }
}

void closePatients()
{
    delete Form2; // it forgets itself
    disconnectProgram();
}

QString firstPatient()
{
    return Form2->qPac->valueAt(0, Form2->qPac->fieldIndex(QStringLiteral("ID"))).toString();
}

Operation patientsWindow()
{
    return { .name = QStringLiteral("Okno pacientů: otevření (s pozorností)"),
        .statements =
            [](const Facts& f) {
                return QList<Statement> { patients(true), careRecords(f.firstAttentionId) };
            },
        .bulkFetch = true,
        .prepare = [](Session& s) { connectProgram(s, s.facts.nurseNumber); },
        // Every run is the window's first opening after a login, as a user meets it: the
        // program makes the window once per session, and the first opening on a connection
        // also looks up the character sets of the columns.
        .before =
            [](Session& s) {
                delete Form2;
                disconnectProgram();
                connectProgram(s, s.facts.nurseNumber);
            },
        .run =
            [](Session&) {
                Form2 = new TForm2;
                showAndPaint(Form2, { Form2->grPac->viewport(), Form2->grDek->viewport() });
            },
        .finish =
            [](Session& s) {
                s.facts.firstAttentionId = firstPatient();
                closePatients();
            } };
}

Operation allPatients()
{
    return { .name = QStringLiteral("Pacienti: všichni (české řazení)"),
        .statements =
            [](const Facts& f) {
                return QList<Statement> { patients(false), careRecords(f.firstPatientId) };
            },
        .bulkFetch = true,
        .prepare = [](Session& s) { openPatients(s, false); },
        .before =
            [](Session&) {
                if (Form2->scPacPozornost->isChecked())
                    return;
                PaintWatch watch { Form2->grPac->viewport() };
                Form2->scPacPozornost->click();
                watch.wait();
            },
        .run =
            [](Session&) {
                PaintWatch watch { Form2->grPac->viewport(), Form2->grDek->viewport() };
                Form2->scPacPozornost->click();
                watch.wait();
            },
        .finish =
            [](Session& s) {
                s.facts.firstPatientId = firstPatient();
                closePatients();
            } };
}

// Where a click in the patient list lands: the grid's current cell, which moves the list.
void clickPatient(int patientRow)
{
    PaintWatch watch { Form2->grDek->viewport() };
    Form2->grPac->setCurrentIndex(Form2->grPac->model()->index(patientRow, 0));
    watch.wait();
    if (Form2->qPac->recNo() != patientRow + 1)
        throw fb::Error(QStringLiteral("Seznam pacientů nepřešel na vybraný řádek."));
}

struct PatientRows {
    int patient = 0;
    int neighbour = 0;
};

Operation moveToPatient()
{
    auto rows = std::make_shared<PatientRows>();
    return { .name = QStringLiteral("Pacienti: přechod na pacienta s 500 záznamy dekurzu"),
        .statements = [](const Facts& f) { return QList<Statement> { careRecords(f.patientId) }; },
        .bulkFetch = true,
        .prepare =
            [rows](Session& s) {
                openPatients(s, true);
                rows->patient = row(Form2->qPac, s.facts.patientId);
                rows->neighbour = rows->patient > 0 ? rows->patient - 1 : rows->patient + 1;
            },
        .before = [rows](Session&) { clickPatient(rows->neighbour); },
        .run =
            [rows](Session&) {
                clickPatient(rows->patient);
                if (Form2->qDek->recordCount() != 500)
                    throw fb::Error(QStringLiteral("Dekurz pacienta nemá 500 záznamů."));
            },
        .finish = [](Session&) { closePatients(); } };
}

struct PrintStage {
    std::unique_ptr<QTemporaryDir> dir;
    QString pdf;
};

Operation printCareRecords()
{
    auto stage = std::make_shared<PrintStage>();
    return { .name = QStringLiteral("Tisk dekurzu 500 záznamů: sestava a PDF"),
        .prepare =
            [stage](Session& s) {
                openPatients(s, true);
                clickPatient(row(Form2->qPac, s.facts.patientId));
                stage->dir = std::make_unique<QTemporaryDir>();
                stage->pdf = stage->dir->filePath(QStringLiteral("dekurz.pdf"));
            },
        .before = [stage](Session&) { QFile::remove(stage->pdf); },
        .run =
            [stage](Session& s) {
                // The preview's export once the file is named: the file dialog is the user's time.
                InModal preview("report::PreviewDialog", [&](QWidget* window) {
                    auto* dialog = static_cast<report::PreviewDialog*>(window);
                    const QString error = dialog->prepared().writePdf(stage->pdf, dialog->windowTitle());
                    s.stopClock();
                    if (!error.isEmpty())
                        throw fb::Error(error);
                });
                Form2->acTisk->trigger();
                preview.check();
                checkNothingSaid();
                if (QFileInfo(stage->pdf).size() == 0)
                    throw fb::Error(QStringLiteral("PDF dekurzu se nezapsalo."));
            },
        .finish =
            [stage](Session&) {
                stage->dir.reset();
                closePatients();
            } };
}

// The reservations window on the facts' year, month and first resource.
void openReservations(Session& s)
{
    connectProgram(s, administrator);
    FRezVoz = new TFRezVoz;
    showAndPaint(FRezVoz, { FRezVoz->Plan });
    PaintWatch watch { FRezVoz->Plan };
    pick(FRezVoz->cbRok, s.facts.year - FRezVoz->cbRok->itemText(0).toInt());
    pick(FRezVoz->cbMesic, s.facts.month - 1);
    watch.wait();
    if (FRezVoz->seznam_id_vozu.mid(0, 2) != s.facts.resourceIds.mid(0, 2))
        throw fb::Error(QStringLiteral("Okno rezervací řadí prostředky jinak než benchmark."));
}

void closeReservations()
{
    delete FRezVoz; // it forgets itself
    disconnectProgram();
}

// A pick that reloads the month plan, until the plan and the list have painted.
void pickInPlan(QComboBox* box, int index)
{
    PaintWatch watch { FRezVoz->Plan, FRezVoz->grRezVoz->viewport() };
    pick(box, index);
    watch.wait();
}

Operation planMonth()
{
    return { .name = QStringLiteral("Plán rezervací: jiný měsíc"),
        .statements = [](const Facts& f) { return QList<Statement> { reservationsOfMonth(f) }; },
        .bulkFetch = true,
        .prepare = openReservations,
        .before = [](Session& s) { pickInPlan(FRezVoz->cbMesic, otherMonth(s.facts) - 1); },
        .run = [](Session& s) { pickInPlan(FRezVoz->cbMesic, s.facts.month - 1); },
        .finish = [](Session&) { closeReservations(); } };
}

Operation planResource()
{
    return { .name = QStringLiteral("Plán rezervací: jiný prostředek"),
        .statements = [](const Facts& f) { return QList<Statement> { reservationsOfMonth(f) }; },
        .bulkFetch = true,
        .prepare = openReservations,
        .before = [](Session&) { pickInPlan(FRezVoz->cbVozy, 1); },
        .run = [](Session&) { pickInPlan(FRezVoz->cbVozy, 0); },
        .finish = [](Session&) { closeReservations(); } };
}

// The new reservation as a user types it into the detail: the facts' free hour.
void fillReservation(TFRezVozDet* d, const Facts& f)
{
    d->scDatumOd->setText(fmt::dateToStr(f.overlapFrom.date()));
    d->scCasOd->setText(hodiny_a_minuty(fmt::timeToStr(f.overlapFrom.time())));
    d->scDatumDo->setText(fmt::dateToStr(f.overlapTo.date()));
    d->scCasDo->setText(hodiny_a_minuty(fmt::timeToStr(f.overlapTo.time())));
    d->scDuvod->setText(QStringLiteral("Převoz pacienta na vyšetření"));
    d->scMisto->setText(QStringLiteral("Hradec Králové"));
}

// The reservation a save left in the free hour, gone again.
void removeSaved(Session& s)
{
    fb::Transaction t(&s.connection);
    fb::Query q(&s.connection, &t);
    q.setSql({ QStringLiteral("DELETE FROM RezVoz WHERE Id_Voz = :Id_Voz AND DatumOd = :DatumOd AND CasOd = :CasOd") });
    q.setParam(QStringLiteral("Id_Voz"), s.facts.resourceIds.value(0));
    q.setParam(QStringLiteral("DatumOd"), s.facts.overlapFrom.date());
    q.setParam(QStringLiteral("CasOd"), s.facts.overlapFrom.time());
    q.execute();
    t.commit();
}

Operation overlapCheck()
{
    return { .name = QStringLiteral("Rezervace: kontrola překryvu v dialogu (OK)"),
        .statements = [](const Facts& f) { return QList<Statement> { overlapCount(f) }; },
        .prepare =
            [](Session& s) {
                openReservations(s);
                if (!FRezVozDet)
                    FRezVozDet = new TFRezVozDet;
                FRezVozDet->typ_editace = 0;
                FRezVozDet->nastav_prostredek(FRezVoz->vybrany_vuz(), FRezVoz->cbVozy->currentText(), QString());
            },
        .before =
            [](Session& s) {
                fillReservation(FRezVozDet, s.facts);
                showAndPaint(FRezVozDet, { FRezVozDet });
            },
        .run =
            [](Session&) {
                FRezVozDet->acOK->trigger();
                checkNothingSaid();
                if (FRezVozDet->result() != QDialog::Accepted || FRezVozDet->isVisible())
                    throw fb::Error(QStringLiteral("Dialog rezervace neprošel kontrolou."));
            },
        .finish = [](Session&) { closeReservations(); } };
}

Operation saveReservation()
{
    return { .name = QStringLiteral("Rezervace: uložení (kontrola, zámek, nový počet, zápis, měsíc znovu)"),
        // Without the insert: isql would write the reservation again at every run.
        .statements =
            [](const Facts& f) {
                return QList<Statement> { overlapCount(f), resourceLock(f), overlapCount(f), reservationsOfMonth(f) };
            },
        .prepare = openReservations,
        .before = removeSaved,
        .run =
            [](Session& s) {
                PaintWatch watch { FRezVoz->Plan };
                InModal detail("TFRezVozDet", [&](QWidget*) {
                    fillReservation(FRezVozDet, s.facts);
                    s.startClock();
                    watch.arm();
                    FRezVozDet->acOK->trigger();
                });
                FRezVoz->acPridat->trigger();
                detail.check();
                watch.wait();
                const int field = FRezVoz->qRezVoz->fieldIndex(QStringLiteral("DatumOd"));
                bool saved = false;
                for (int r = 0; r < FRezVoz->qRezVoz->recordCount(); ++r)
                    saved = saved || FRezVoz->qRezVoz->valueAt(r, field).toDate() == s.facts.overlapFrom.date();
                if (!saved)
                    throw fb::Error(QStringLiteral("Uložená rezervace se v měsíci neukázala."));
            },
        .finish =
            [](Session& s) {
                removeSaved(s);
                closeReservations();
            } };
}

Operation calendarMonth()
{
    auto pickMonth = [](int month) {
        PaintWatch watch { FNepr->DBCtrlGrid1->viewport(), FNepr->grNepr->viewport() };
        pick(FNepr->cbMesic, month - 1);
        watch.wait();
    };
    return { .name = QStringLiteral("Plánovací kalendář: jiný měsíc"),
        .statements = [](const Facts& f) { return QList<Statement> { absencesOfMonth(f) }; },
        .bulkFetch = true,
        .prepare =
            [](Session& s) {
                connectProgram(s, administrator);
                FNepr = new TFNepr;
                showAndPaint(FNepr, { FNepr->DBCtrlGrid1->viewport() });
                PaintWatch watch { FNepr->DBCtrlGrid1->viewport() };
                pick(FNepr->cbRok, s.facts.year - FNepr->cbRok->itemText(0).toInt());
                watch.wait();
            },
        .before = [pickMonth](Session& s) { pickMonth(otherMonth(s.facts)); },
        .run = [pickMonth](Session& s) { pickMonth(s.facts.month); },
        .finish =
            [](Session&) {
                closeWindow(FNepr);
                disconnectProgram();
            } };
}

} // namespace

QList<Operation> windowOperations()
{
    return { usersWindow(), patientsWindow(), allPatients(), moveToPatient(), printCareRecords(), planMonth(),
        planResource(), overlapCheck(), saveReservation(), calendarMonth() };
}

} // namespace bench
