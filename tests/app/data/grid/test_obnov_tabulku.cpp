#include "TestDatabase.h"
#include "app/data/kodra_fdb.h"
#include "platform/data/QueryDataSet.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/FbError.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/ui/DbGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

// The users list as its window holds it: qMaster in its own transaction trMaster, shown
// in a grid of exactly ten visible rows.
class TestObnovTabulku : public QObject
{
    Q_OBJECT

    static constexpr int rowHeight = 20;
    static constexpr int visibleRows = 10;

    struct Fixture
    {
        explicit Fixture(int users)
            : database(TestDatabase::Mode::Embedded)
            , trMaster(&database.connection)
            , qMaster(&database.connection, &trMaster)
        {
            addUsers(users);
            qMaster.setObjectName("qMaster");
            qMaster.query().setSql({ "SELECT * FROM UZIV ORDER BY CISLO" });
            grMaster.setColumns({ { "CISLO", "Číslo", 67 }, { "CELEJMENO", "Jméno", 150 } });
            grMaster.setDataSet(&qMaster);
            grMaster.setDefaultRowHeight(rowHeight);
            grMaster.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grMaster.resize(260,
                2 * grMaster.frameWidth() + grMaster.horizontalHeader()->sizeHint().height() + visibleRows * rowHeight);
            grMaster.show();
            qMaster.open();
        }

        void addUsers(int count)
        {
            if (count == 0)
                return;
            fb::Transaction t(&database.connection);
            fb::Query q(&database.connection, &t);
            q.setSql({ "INSERT INTO UZIV (ID, CISLO, CELEJMENO, PRAVA) VALUES (:ID, :CISLO, :CELEJMENO, 1)" });
            for (int i = 1; i <= count; ++i) {
                q.setParam("ID", QString("%1").arg(i * 0x1F, 32, 16, QChar('0')).toUpper());
                q.setParam("CISLO", QString("%1").arg(i, 2, 10, QChar('0')));
                q.setParam("CELEJMENO", QString("Uživatel %1").arg(i));
                q.execute();
            }
            t.commit();
        }

        // Another workstation: a connection of its own.
        void deleteElsewhere(const QString& where)
        {
            fb::Connection other;
            other.params = database.params();
            other.open();
            fb::Transaction t(&other);
            fb::Query q(&other, &t);
            q.setSql({ "DELETE FROM UZIV WHERE " + where });
            q.execute();
            t.commit();
            other.close();
        }

        QString current() { return qMaster.fieldByName("Cislo").asString(); }

        TestDatabase database;
        fb::Transaction trMaster;
        ds::QueryDataSet qMaster;
        ui::DbGrid grMaster;
    };

    static void refresh(Fixture& f)
    {
        try {
            obnov_tabulku(&f.grMaster, &f.trMaster);
        } catch (const fb::Error& e) {
            QFAIL(qPrintable(e.message()));
        }
    }

private Q_SLOTS:
    void cleanupTestCase() { fb::ClientLibrary::shutdownAll(); }

    // 30 users, the 15th current on the 4th visible line.
    void keepsRowAndLine_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("line");
        QTest::newRow("nothing changed") << ""
                                         << "15" << 3;
        QTest::newRow("all but two rows before it deleted") << "CISLO BETWEEN '03' AND '14'"
                                                            << "15" << 2;
        QTest::newRow("all rows after it deleted") << "CISLO > '15'"
                                                   << "15" << visibleRows - 1;
        QTest::newRow("rows on both sides deleted") << "CISLO < '13' OR CISLO > '17'"
                                                    << "15" << 2;
        QTest::newRow("the current row deleted") << "CISLO = '15'"
                                                 << "01" << 0;
    }
    void keepsRowAndLine()
    {
        QFETCH(QString, deleted);
        QFETCH(QString, current);
        QFETCH(int, line);
        Fixture f(30);
        QCOMPARE(f.grMaster.visibleRowCount(), visibleRows);
        f.qMaster.setRecNo(15);
        f.grMaster.setCurrentLine(3);
        QCOMPARE(f.grMaster.currentLine(), 3);
        if (!deleted.isEmpty())
            f.deleteElsewhere(deleted);

        QSignalSpy change(&f.qMaster, &ds::DataSet::dataChange);
        refresh(f);

        QCOMPARE(f.current(), current);
        QCOMPARE(f.grMaster.currentLine(), line);
        QCOMPARE(f.grMaster.currentIndex().row(), f.qMaster.recNo() - 1);
        QCOMPARE(f.grMaster.model()->rowCount(), f.qMaster.recordCount());
        QCOMPARE(change.count(), 1); // a window following the list reacts once
        QVERIFY(f.trMaster.active());
        QVERIFY(!f.qMaster.controlsDisabled());
    }

    void emptyList_data()
    {
        QTest::addColumn<int>("users");
        QTest::newRow("empty from the start") << 0;
        QTest::newRow("emptied elsewhere") << 5;
    }
    void emptyList()
    {
        QFETCH(int, users);
        Fixture f(users);
        f.deleteElsewhere("1 = 1");
        refresh(f);
        QVERIFY(f.qMaster.active());
        QVERIFY(f.qMaster.isEmpty());
        QCOMPARE(f.grMaster.model()->rowCount(), 0);
        QCOMPARE(f.grMaster.currentLine(), 0);
        refresh(f);
        QVERIFY(f.qMaster.isEmpty());
    }

    // A refresh that fails ends in the error box, but leaves the grid following its
    // dataset and no transaction hanging; the next refresh works again.
    void failedRefresh()
    {
        Fixture f(12);
        f.qMaster.setRecNo(5);
        f.qMaster.query().setSql({ "SELECT * FROM NEEXISTUJE" });
        QVERIFY_THROWS_EXCEPTION(fb::Error, obnov_tabulku(&f.grMaster, &f.trMaster));
        QVERIFY(!f.qMaster.controlsDisabled());
        QVERIFY(!f.trMaster.active());
        QVERIFY(!f.qMaster.active());
        QCOMPARE(f.grMaster.model()->rowCount(), 0);

        f.qMaster.query().setSql({ "SELECT * FROM UZIV ORDER BY CISLO" });
        refresh(f);
        QCOMPARE(f.qMaster.recordCount(), 12);
        QCOMPARE(f.current(), QString("01"));
        QCOMPARE(f.grMaster.model()->rowCount(), 12);
    }
};

QTEST_MAIN(TestObnovTabulku)
#include "test_obnov_tabulku.moc"
