#pragma once

// Shared by the users and resources window tests: a fixture database with the data module
// on it, rows read straight from the database, the list window's rows, typing and pasting
// into the focused control, and the pictures of the windows.

#include "../main/LoginTestHelpers.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "app/data/Prava.h"
#include "app/data/SeznamOkno.h"
#include "app/data/ZaznamDialog.h"
#include "app/main/Unit1.h"
#include "platform/ui/ActionToolBar.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/StatusBar.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <functional>
#include <memory>

namespace recordkit {

using namespace logintest;

// Every row of a statement, each as its values in column order.
inline QList<QVariantList> rows(
    fb::Connection& c, const QString& sql, const QList<QPair<QString, QVariant>>& params = {})
{
    fb::Transaction t(&c);
    fb::Query q(&c, &t);
    t.start();
    q.setSql({ sql });
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.open();
    QList<QVariantList> out;
    for (; !q.eof(); q.next()) {
        QVariantList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << q.value(i);
        out << row;
    }
    q.close();
    t.commit();
    return out;
}

inline int count(fb::Connection& c, const QString& table)
{
    return rows(c, QStringLiteral("SELECT COUNT(*) FROM ") + table).at(0).at(0).toInt();
}

inline void exec(fb::Connection& c, const QString& sql, const QList<QPair<QString, QVariant>>& params = {})
{
    run(c, { sql }, params);
}

// A reservation and an absence of a user or a resource, so that a delete can be seen
// taking them along.
inline void addReservation(fb::Connection& c, const QString& resourceId, const QString& userId)
{
    exec(c,
        QStringLiteral("INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv, DatumOd, DatumDo, CasOd, CasDo, Duvod, Misto) "
                       "VALUES (:Id, :Voz, :Uziv, '1.3.2024', '1.3.2024', '7:00', '10:00', 'jízda', 'Brno')"),
        { { "Id", nove_id() }, { "Voz", resourceId }, { "Uziv", userId } });
}

inline void addAbsence(fb::Connection& c, const QString& userId)
{
    exec(c,
        QStringLiteral("INSERT INTO Nepr (Id, Id_Uziv, DatumOd, DatumDo, Duvod, Misto, Cas) "
                       "VALUES (:Id, :Uziv, '4.3.2024', '5.3.2024', 'dovolená', '', '0:00-23:59')"),
        { { "Id", nove_id() }, { "Uziv", userId } });
}

inline QString addResource(fb::Connection& c, const QString& spz, const QString& name, const QString& colour)
{
    const QString id = nove_id();
    exec(c, QStringLiteral("INSERT INTO Vozy (Id, SPZ, Typ, Barva) VALUES (:Id, :SPZ, :Typ, :Barva)"),
        { { "Id", id }, { "SPZ", spz }, { "Typ", name }, { "Barva", colour } });
    return id;
}

// A field of every row the list window holds, in its order.
inline QStringList shown(TSeznamOkno* w, const QString& field)
{
    QStringList out;
    const int f = w->qMaster.fieldIndex(field);
    for (int r = 0; r < w->qMaster.recordCount(); ++r)
        out << w->qMaster.valueAt(r, f).toString();
    return out;
}

inline QString current(TSeznamOkno* w, const QString& field)
{
    return w->qMaster.value(field).toString();
}

// The toolbar as text: each button's caption ("|" for a separator), "+" after an enabled
// one and "*" after one with an image.
inline QString toolbar(TSeznamOkno* w)
{
    QStringList out;
    for (QAction* a : w->ActionToolBar1->actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("|");
            continue;
        }
        const QToolButton* b = w->ActionToolBar1->button(a);
        out << b->text() + (b->isEnabled() ? "+" : "") + (b->icon().isNull() ? "" : "*");
    }
    return out.join(u' ');
}

inline QString status(TSeznamOkno* w)
{
    return w->StatusBar1->panelText(0);
}

// Pastes as Shift+Insert does (the typed kinds take no Ctrl+V), into the focused control.
inline void paste(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
}

// A key to the list window's grid. The window is made active first: with no window
// manager nothing gives it back its activation when a dialog over it closes.
inline void key(TSeznamOkno* w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (!w->isActiveWindow()) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    QTest::keyClick(w->grMaster, k, mods);
}

// Selects the focused control's text and types or pastes over it.
inline void enter(const QString& how, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY2(edit, "the focused control is no edit");
    edit->selectAll();
    if (how == "paste")
        paste(text);
    else
        type(text);
}

// The modal window as the detail dialog it should be, once it is active; null otherwise.
template <typename Dialog> Dialog* detail(QWidget* w)
{
    auto* d = qobject_cast<Dialog*>(w);
    if (d && !QTest::qWaitForWindowActive(d))
        qWarning("the detail dialog did not become active");
    return d;
}

inline QColor labelColour(const QLabel* l)
{
    return l->palette().color(QPalette::WindowText);
}

// A key to the list window (k < 0: a double click on the current row); a detail dialog it
// opens is left by Esc. "dialog N" for a dialog opened in edit mode N, else empty.
inline QString pressInList(TSeznamOkno* w, int k, int modifiers)
{
    ModalDriver driver;
    QString seen;
    driver.then([&](QWidget* d) {
        if (const auto* dialog = qobject_cast<TZaznamDialog*>(d))
            seen = QStringLiteral("dialog %1").arg(dialog->typ_editace);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    if (k < 0) {
        const QRect row = w->grMaster->visualRect(w->grMaster->currentIndex());
        QTest::mouseDClick(w->grMaster->viewport(), Qt::LeftButton, {}, row.center());
    } else {
        key(w, Qt::Key(k), Qt::KeyboardModifiers(modifiers));
    }
    // A toolbar button pressed by its letter runs its action once the press has shown.
    if (modifiers & Qt::AltModifier)
        if (!QTest::qWaitFor([&] { return driver.done(); }))
            qWarning("the toolbar button did not run its action");
    return seen;
}

// Adds a record through the detail dialog: `prefill` puts valid values in, then `input`
// is typed or pasted over `field` and OK pressed (Esc when the dialog stays open).
// Returns what the field held at OK.
inline QString addWithInput(TSeznamOkno* w, const std::function<void()>& prefill, const QString& field,
    const QString& how, const QString& input)
{
    ModalDriver driver;
    QString held;
    driver.then([&](QWidget* d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        prefill();
        auto* edit = d->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->setFocus();
        enter(how, input);
        held = edit->text();
        press(Qt::Key_F2);
        if (d->isVisible())
            QTest::keyClick(d, Qt::Key_Escape);
    });
    key(w, Qt::Key_Insert);
    if (!driver.done())
        qWarning("the detail dialog did not open");
    return held;
}

inline bool noTransactionOpen(TSeznamOkno* w)
{
    return !w->trMaster.active() && !dm->IBCTransaction1.active();
}

// What both window tests share: one database for the test class with the data module on
// it, emptied before each test and with an administrator logged in, and the window under
// test made anew (shown, not modally, so that the test drives it).
template <typename Window, typename Dialog> class ListWindowFixture
{
public:
    ListWindowFixture(Window*& window, Dialog*& dialog)
        : m_window(window)
        , m_dialog(dialog)
    {
    }

    const QString adminName = QStringLiteral("Správce Systému");
    QString adminId;

    fb::Connection& db() { return m_db->connection; }

    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded);
        m_dm = std::make_unique<DmOnDatabase>(*m_db);
    }

    void cleanupTestCase()
    {
        closeWindows();
        m_dm.reset();
        m_db.reset();
    }

    void init()
    {
        closeWindows();
        attach(*m_db);
        for (const char* table : { "RezVoz", "Nepr", "Vozy", "Uziv" })
            exec(db(), QStringLiteral("DELETE FROM ") + table);
        adminId = addUser(db(), "1", adminName, zasifruj_heslo("admin"), 4);
        setLogin(adminId, adminName, 4);
    }

    // A test on a database of its own (over TCP too) with an administrator logged in;
    // the windows and the connection are let go when the returned guard ends.
    auto useOwnDatabase(TestDatabase& database)
    {
        attach(database);
        setLogin(addUser(database.connection, "1", adminName, zasifruj_heslo("admin"), 4), adminName, 4);
        return qScopeGuard([this] {
            closeWindows();
            dm->IBCDatabase1.close();
        });
    }

    void closeWindows()
    {
        delete m_window;
        m_window = nullptr;
        delete m_dialog;
        m_dialog = nullptr;
    }

    Window* open()
    {
        closeWindows();
        m_window = new Window;
        m_window->show();
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window))
            qWarning("the list window did not become active");
        return m_window;
    }

    void select(const QString& field, const QString& value)
    {
        QVERIFY(m_window->qMaster.locate(field, value));
        m_window->grMaster->setFocus();
    }

    // Only an administrator reaches the window from the main window (`open` runs the main
    // window's command), and every command that writes checks the rights again.
    void checkRights(
        int rights, const std::function<void(TForm1&)>& openFromMain, const QList<QAction * TSeznamOkno::*>& writing)
    {
        setLogin(adminId, adminName, quint16(rights));
        TForm1 main;
        MessageRecorder messages;
        ModalDriver driver(3000);
        bool opened = false;
        driver.then([&](QWidget* w) {
            opened = qobject_cast<Window*>(w) != nullptr;
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::keyClick(m_window->grMaster, Qt::Key_Escape);
        });
        openFromMain(main);
        QCOMPARE(opened, rights == 4);
        QCOMPARE(messages.texts(), rights == 4 ? QStringList() : QStringList { rsNemateOpravneni });
        if (rights == 4)
            return;
        Window* w = open();
        messages.clear();
        for (QAction* TSeznamOkno::*action : writing)
            (w->*action)->trigger();
        QCOMPARE(messages.texts(), QStringList(writing.size(), rsNemateOpravneni));
        QCOMPARE(driver.timeouts(), 0);
    }

private:
    static void attach(TestDatabase& database)
    {
        dm->IBCDatabase1.close();
        dm->IBCDatabase1.params = database.params();
        dm->IBCDatabase1.open();
    }

    Window*& m_window;
    Dialog*& m_dialog;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DmOnDatabase> m_dm;
};

inline QString screenshotDir()
{
    const QString out = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../screenshots");
    QDir().mkpath(out);
    return out;
}

} // namespace recordkit
