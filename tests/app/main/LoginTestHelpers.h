#pragma once

// Shared by the login and password-change tests: the data module on a test database,
// users written straight into it, and typing into the focused control.

#include "TestDatabase.h"
#include "app/data/UBublina.h"
#include "app/data/Udm.h"
#include "controls/kodra_ruzne.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace logintest {

// The data module attached to the test database for the scope; detached again at the end
// so that the database can be dropped.
class DmOnDatabase
{
public:
    explicit DmOnDatabase(const TestDatabase& db)
    {
        if (!dm)
            dm = new Tdm;
        dm->IBCDatabase1.close();
        dm->IBCDatabase1.params = db.params();
        dm->IBCDatabase1.open();
        zobraz_bublinu(false);
    }
    ~DmOnDatabase() { dm->IBCDatabase1.close(); }
    DmOnDatabase(const DmOnDatabase&) = delete;
    DmOnDatabase& operator=(const DmOnDatabase&) = delete;
};

// Runs one statement on the test's own connection in a transaction of its own.
inline QVariant run(fb::Connection& c, const QStringList& sql, const QList<QPair<QString, QVariant>>& params,
    const QString& field = QString())
{
    fb::Transaction t(&c);
    fb::Query q(&c, &t);
    t.start();
    q.setSql(sql);
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.execute();
    const QVariant result = field.isEmpty() || q.eof() ? QVariant() : q.field(field);
    q.close();
    t.commit();
    return result;
}

// Adds a user with the password stored as given (`stored`, the enciphered text); returns
// the new id.
inline QString addUser(fb::Connection& c, const QString& number, const QString& name, const QString& stored, int rights)
{
    const QString id = nove_id();
    run(c,
        { QStringLiteral("INSERT INTO Uziv (Id, Cislo, CeleJmeno, Heslo, Prava)"),
            QStringLiteral("VALUES (:Id, :Cislo, :CeleJmeno, :Heslo, :Prava)") },
        { { QStringLiteral("Id"), id }, { QStringLiteral("Cislo"), number }, { QStringLiteral("CeleJmeno"), name },
            { QStringLiteral("Heslo"), stored }, { QStringLiteral("Prava"), rights } });
    return id;
}

inline QString storedPassword(fb::Connection& c, const QString& id)
{
    return run(c, { QStringLiteral("SELECT Heslo FROM Uziv WHERE Id = :Id") }, { { QStringLiteral("Id"), id } },
        QStringLiteral("Heslo"))
        .toString();
}

inline void setStoredPassword(fb::Connection& c, const QString& id, const QString& stored)
{
    run(c, { QStringLiteral("UPDATE Uziv SET Heslo = :Heslo WHERE Id = :Id") },
        { { QStringLiteral("Heslo"), stored }, { QStringLiteral("Id"), id } });
}

inline void setLogin(const QString& id, const QString& name, quint16 rights)
{
    PrihlasenyId = id;
    PrihlasenyJmeno = name;
    PrihlasenyPrava = rights;
}

inline bool busyWindowVisible()
{
    return FBublina && FBublina->isVisible();
}

// Types into the focused control character by character, with the text of each key
// event, as a keyboard would (QTest::keyClicks refuses characters outside ASCII).
inline void type(const QString& text)
{
    for (const QChar c : text) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY2(w, "no control has the focus");
        const QChar upper = c.toUpper();
        const int key = upper.unicode() <= 0xFF ? upper.unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

inline void press(Qt::Key key)
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY2(w, "no control has the focus");
    QTest::keyClick(w, key);
}

inline QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

} // namespace logintest
