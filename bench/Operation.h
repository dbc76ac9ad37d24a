#pragma once

#include "platform/fb/Connection.h"
#include "platform/fb/Transaction.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace bench {

// One statement as a window sends it: its lines and its bound values.
struct Statement {
    QStringList sql;
    QList<QPair<QString, QVariant>> params;
};

// What the operations look for in the data set, found once per database.
struct Facts {
    QString patientId;          // the patient with heavyPatientRecords care records
    QString firstAttentionId;   // the first patient of the list the patients window opens with
    QString firstPatientId;     // the first patient of the full list (both noted by the windows)
    QStringList resourceIds;    // as the reservations window lists them
    int year = 2018;
    int month = 6;
    QDateTime overlapFrom;      // a free hour of the first resource, which a new reservation takes
    QDateTime overlapTo;
    QString nurseNumber;        // a user who may open the patients window
};

// An open attachment for the operations that run in this process, with a started
// transaction, as a window has while it reads.
struct Session {
    explicit Session(const fb::ConnectionParams& params);
    ~Session();
    fb::ConnectionParams params;
    fb::Connection connection;
    fb::Transaction transaction;
    Facts facts;
    QString password; // the administrator's (number 1) and every generated user's

    // The timed span of one run: from its start, or from where the operation says the
    // user's own step begins (OK pressed in a modal dialog), to its end, or to where the
    // operation says the result stood on the screen (before it closed a modal window).
    qint64 runStarted = 0;
    std::optional<qint64> runEnded;
    void startClock();
    void stopClock();
};

// What a program started for an operation needs: where the database is.
struct Launch {
    fb::ConnectionParams params;
    QString programDir; // the benchmark's own folder: the program and the probe lie there
};

// One line of the table. Three kinds:
// - statements only: `statements` are run through our client layer, isql and (bulkFetch)
//   Qt's driver;
// - in this process: `run` is our code path (a window's), timed as a whole; `statements` are
//   what it sends, for isql's and Qt's times. `prepare` sets the stage once, untimed: it
//   connects the program's data module with `session.params` (the direct connection while
//   timing, the counting relay while round trips are counted), logs in and opens the window;
//   `finish` closes them again, so that isql and the program find the embedded database free;
//   `before` sets each run's starting point, untimed and uncounted (the month to switch from);
// - a program of its own: `launch` starts it and returns the nanoseconds it took.
struct Operation {
    QString name {};
    std::function<QList<Statement>(const Facts&)> statements {};
    bool bulkFetch = false;
    std::function<void(Session&)> prepare {}; // once before the timed runs, untimed
    std::function<void(Session&)> before {}; // before every run, untimed
    std::function<void(Session&)> run {};
    std::function<void(Session&)> finish {}; // once after the runs, untimed
    std::function<qint64(const Launch&)> launch {};
};

// Prepares, binds, executes and reads every value of every row, as a dataset filling
// itself would; the session's transaction stays open.
void runStatements(Session& session, const QList<Statement>& statements);

// The operations of the table, in its order.
QList<Operation> operations();

// Finds the facts; throws fb::Error when the data set lacks what the operations need.
Facts findFacts(Session& session, int year, int month);

} // namespace bench
