/*
 * Tests ds::ClientDataSet, an in-memory table with a current row, edit states, filters, an index
 * order and view notifications. Each test builds it from fields(), calls createDataSet, and drives
 * it through append, insert or edit followed by post or cancel. run turns short words into such
 * calls, and ids reads the shown rows back as one comma-joined string, so expectations are
 * compared as text. Record numbers count from 1, with 0 when no row is current, and the scrolled,
 * recordChanged, dataChange and dataSetChanged signals are counted with QSignalSpy.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/formats/ConvertError.h"

#include <QSignalSpy>
#include <QTest>

using ds::ClientDataSet;
using ds::FieldDef;
using ds::FieldType;

// The in-memory dataset as the absences calendar and the reservation plan use it.
class TestClientDataSet : public QObject
{
    Q_OBJECT

    static QList<FieldDef> fields()
    {
        // Duvod is only 8 wide so the width cases can cut it. Pocitadlo, Prava and DatumOd cover
        // integer, smallint and date fields.
        return {
            { "Id", FieldType::String, 32 },
            { "Id_uziv", FieldType::String, 32 },
            { "Duvod", FieldType::String, 8 },
            { "Pocitadlo", FieldType::Integer },
            { "Prava", FieldType::SmallInt },
            { "DatumOd", FieldType::Date },
        };
    }

    // "append A", "insert B" (with Id_uziv "u1"), "recno 2", "post", "cancel", "delete"
    static void run(ClientDataSet& d, const QStringList& steps)
    {
        for (const QString& step : steps) {
            // The verb is the first word and the argument the rest of the step.
            const QString verb = step.section(' ', 0, 0);
            const QString arg = step.section(' ', 1);
            // Both verbs fill Id with the argument and Id_uziv with u1 and leave the row unposted.
            // A following recno, append or insert then posts it implicitly, which the data rows
            // rely on.
            if (verb == "append" || verb == "insert") {
                verb == "append" ? d.append() : d.insert();
                d.fieldByName("Id").setValue(arg);
                d.fieldByName("Id_uziv").setValue("u1");
            } else if (verb == "recno") {
                d.setRecNo(arg.toInt());
            } else if (verb == "post") {
                d.post();
            } else if (verb == "cancel") {
                d.cancel();
            } else if (verb == "delete") {
                d.deleteRecord();
            } else {
                // QFAIL returns from run only, but the test is already marked failed.
                QFAIL(qPrintable("unknown step " + step));
            }
        }
    }

    static QString ids(ClientDataSet& d, const QString& field = "Id")
    {
        // Reads rows 0 to recordCount - 1 by index, not with the cursor, so the current row stays
        // where it is. With a filter on, only the shown rows are counted.
        QStringList out;
        const int f = d.fieldIndex(field);
        for (int row = 0; row < d.recordCount(); ++row)
            out << d.textAt(row, f);
        return out.join(',');
    }

    static void fill(ClientDataSet& d, const QStringList& rows)
    {
        // "id:user:duvod:pocitadlo"
        for (const QString& r : rows) {
            // Missing parts come back empty from value(). So "a:u1" leaves Duvod empty and
            // Pocitadlo NULL, as the empty-text case of fieldValues shows.
            const QStringList p = r.split(':');
            d.append();
            d.fieldByName("Id").setValue(p.value(0));
            d.fieldByName("Id_uziv").setValue(p.value(1));
            d.fieldByName("Duvod").setValue(p.value(2));
            d.fieldByName("Pocitadlo").setValue(p.value(3));
            d.post();
        }
        // Ends on the first row so that every test starts from the same position.
        d.first();
    }

private Q_SLOTS:
    void insertAndDelete_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("recNo");
        // Each row gives steps, the resulting order and recNo. The state must be Insert only when
        // the last step left an insert unposted and a row is current.
        QTest::newRow("insert into empty") << QStringList { "insert A", "post" } << "A" << 1;
        // The reservation plan inserts the rows of a descending statement one by one and so
        // lists them ascending, the last inserted current.
        QTest::newRow("each insert in front of the one before")
            << QStringList { "insert C", "post", "insert B", "post", "insert A", "post" } << "A,B,C" << 1;
        // X goes in front of the current B, at position 2, and becomes current.
        QTest::newRow("insert in front of the current row")
            << QStringList { "append A", "append B", "append C", "recno 2", "insert X", "post" } << "A,X,B,C" << 2;
        // Moving to recno 3 first posts X at the front, then goes to B, which is now third.
        QTest::newRow("insert posted by moving")
            << QStringList { "append A", "append B", "recno 1", "insert X", "recno 3" } << "X,A,B" << 3;
        // append puts C last even though row 1 is current.
        QTest::newRow("append goes to the end")
            << QStringList { "append A", "append B", "recno 1", "append C", "post" } << "A,B,C" << 3;
        // Cancel removes X and returns to B at position 2.
        QTest::newRow("cancelled insert leaves nothing")
            << QStringList { "append A", "append B", "recno 2", "insert X", "cancel" } << "A,B" << 2;
        QTest::newRow("delete makes the next row current")
            << QStringList { "append A", "append B", "append C", "recno 2", "delete" } << "A,C" << 2;
        QTest::newRow("delete of the last row makes the one before current")
            << QStringList { "append A", "append B", "append C", "delete" } << "A,B" << 2;
        // With no rows left recNo is 0 and the state is Browse.
        QTest::newRow("delete of the only row") << QStringList { "append A", "post", "delete" } << "" << 0;
    }
    void insertAndDelete()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, order);
        QFETCH(int, recNo);
        ClientDataSet d(fields());
        d.createDataSet();
        run(d, steps);
        QCOMPARE(ids(d), order);
        QCOMPARE(d.recNo(), recNo);
        QCOMPARE(d.state(),
            recNo && steps.last().startsWith("insert") ? ClientDataSet::State::Insert : ClientDataSet::State::Browse);
    }

    void fieldValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text within its width") << "Duvod" << QVariant("Dovolená") << QVariant("Dovolená");
        QTest::newRow("longer text cut to the width")
            << "Duvod" << QVariant("Dovolená ve Žďáru") << QVariant("Dovolená");
        // The width counts UTF-16 units. "Výlet! 😀" is 7 units plus a 2-unit emoji, 9 in all, so
        // the emoji that would be split at 8 is left out whole.
        QTest::newRow("character across the width left out whole")
            << "Duvod" << QVariant("Výlet! 😀") << QVariant("Výlet! ");
        // "Výlet 😀" is 6 units plus the 2-unit emoji, exactly 8, so only the "!" is cut.
        QTest::newRow("character just within the width kept")
            << "Duvod" << QVariant("Výlet 😀!") << QVariant("Výlet 😀");
        // 1234567890 becomes text first and is then cut to 8 characters.
        QTest::newRow("number into text") << "Duvod" << QVariant(1234567890) << QVariant("12345678");
        // Dates become d.M.yyyy text without leading zeros.
        QTest::newRow("date into text") << "Duvod" << QVariant(QDate(2021, 3, 5)) << QVariant("5.3.2021");
        // A leading space is accepted when text is parsed as a number.
        QTest::newRow("text into integer") << "Pocitadlo" << QVariant(" 42") << QVariant(42);
        QTest::newRow("empty text into integer is NULL") << "Pocitadlo" << QVariant("") << QVariant();
        QTest::newRow("text into date") << "DatumOd" << QVariant("5.3.2021") << QVariant(QDate(2021, 3, 5));
        // The time part is dropped.
        QTest::newRow("date and time into date")
            << "DatumOd" << QVariant(QDateTime(QDate(2021, 3, 5), QTime(7, 0))) << QVariant(QDate(2021, 3, 5));
        // 32767 is the largest smallint; badValuesThrow checks 32768.
        QTest::newRow("smallint at its limit") << "Prava" << QVariant(32767) << QVariant(32767);
    }
    void fieldValues()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        ClientDataSet d(fields());
        d.createDataSet();
        d.append();
        d.fieldByName(field).setValue(value);
        d.post();
        // value() is given the upper-cased name, so it must find fields regardless of letter case.
        QCOMPARE(d.value(field.toUpper()), stored);
    }

    void badValuesThrow()
    {
        ClientDataSet d(fields());
        d.createDataSet();
        // Setting a value while the dataset is not in append, insert or edit throws.
        QVERIFY_THROWS_EXCEPTION(ds::Error, d.fieldByName("Id").setValue("A")); // not editing
        d.append();
        // An out-of-range number throws ds::Error, while text that cannot be parsed throws
        // fmt::ConvertError.
        QVERIFY_THROWS_EXCEPTION(ds::Error, d.fieldByName("Prava").setValue(32768));
        QVERIFY_THROWS_EXCEPTION(fmt::ConvertError, d.fieldByName("Pocitadlo").setValue("12a"));
        // 31.2.2021 has the right form but is no valid date.
        QVERIFY_THROWS_EXCEPTION(fmt::ConvertError, d.fieldByName("DatumOd").setValue("31.2.2021"));
        // A try block is used here so that the exact message can be compared.
        try {
            d.fieldByName("Nic");
            QFAIL("no error for an unknown field");
        } catch (const ds::Error& e) {
            QCOMPARE(e.message(), QString("Field 'Nic' not found"));
        }
    }

    void filter_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one user's rows") << "u1" << false << "a,c";
        QTest::newRow("another user") << "u2" << false << "b";
        QTest::newRow("letter case counts") << "U1" << false << "";
        QTest::newRow("letter case ignored") << "U1" << true << "a,c";
        QTest::newRow("nobody") << "u9" << false << "";
    }
    void filter()
    {
        QFETCH(QString, user);
        QFETCH(bool, caseInsensitive);
        QFETCH(QString, shown);
        ClientDataSet d(fields());
        d.createDataSet();
        fill(d, { "a:u1", "b:u2", "c:u1" });
        // Starts on the last row, so the checks below show that enabling the filter moves to the
        // first shown row.
        d.last();

        d.setFilter(ds::fieldEquals("Id_uziv", user, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive));
        QCOMPARE(ids(d), "a,b,c"); // a filter that is off hides nothing
        d.setFiltered(true);
        QCOMPARE(ids(d), shown);
        // recordCount counts shown rows: "a,c" has one comma, so 2.
        QCOMPARE(d.recordCount(), shown.isEmpty() ? 0 : int(shown.count(',')) + 1);
        QCOMPARE(d.recNo(), shown.isEmpty() ? 0 : 1);
        QCOMPARE(d.value("Id").toString(), shown.section(',', 0, 0));

        d.setFiltered(false);
        QCOMPARE(ids(d), "a,b,c");
        // Switching the filter off goes back to row 1.
        QCOMPARE(d.recNo(), 1);
    }

    // A row changed under the filter stays shown until it is posted.
    void filteredRowLeavesOnPost()
    {
        ClientDataSet d(fields());
        d.createDataSet();
        fill(d, { "a:u1", "b:u2", "c:u1" });
        d.setFilter(ds::fieldEquals("Id_uziv", "u1"));
        d.setFiltered(true);
        // The insert goes in front of a, the first shown row, so x is listed first.
        d.insert();
        d.fieldByName("Id").setValue("x");
        QCOMPARE(ids(d), "x,a,c");
        d.fieldByName("Id_uziv").setValue("u2");
        QCOMPARE(ids(d), "x,a,c");
        d.post();
        QCOMPARE(ids(d), "a,c");
        // After the post x is hidden, and the first shown row, a, becomes current.
        QCOMPARE(d.value("Id").toString(), "a");
        d.setFiltered(false);
        // x was kept in the data and only hidden by the filter.
        QCOMPARE(ids(d), "x,a,b,c");
    }

    void locate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<int>("recNo"); // 0: not found
        QTest::newRow("same case") << "Id" << QVariant("9F3A") << false << 2;
        QTest::newRow("other case, case counts") << "Id" << QVariant("9f3a") << false << 0;
        // The field name ID matches Id regardless of case; the value comparison follows the case
        // flag alone.
        QTest::newRow("other case, case ignored") << "ID" << QVariant("9f3a") << true << 2;
        QTest::newRow("missing") << "Id" << QVariant("FFFF") << true << 0;
        QTest::newRow("empty text finds no row") << "Id" << QVariant("") << true << 0;
        QTest::newRow("integer field") << "Pocitadlo" << QVariant(3) << false << 3;
        // Text "3" is compared with the integer field as the number 3.
        QTest::newRow("integer field by text") << "Pocitadlo" << QVariant("3") << false << 3;
    }
    void locate()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, caseInsensitive);
        QFETCH(int, recNo);
        ClientDataSet d(fields());
        d.createDataSet();
        fill(d, { "1A2B:u1:x:1", "9F3A:u1:y:2", "7C7C:u2:z:3" });
        d.setRecNo(1);
        // The spy starts after setRecNo(1), so only locate's moves are counted. A miss stays on
        // row 1 and a hit on another row emits scrolled once.
        QSignalSpy scrolled(&d, &ds::DataSet::scrolled);
        QCOMPARE(d.locate(field, value, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive), recNo > 0);
        QCOMPARE(d.recNo(), recNo > 0 ? recNo : 1);
        QCOMPARE(scrolled.count(), recNo > 1 ? 1 : 0);
    }

    void navigation()
    {
        ClientDataSet d(fields());
        d.createDataSet();
        // An empty dataset is at both eof and bof, and next leaves it at eof.
        QVERIFY(d.eof() && d.bof());
        d.next();
        QVERIFY(d.eof());
        fill(d, { "a", "b", "c" });
        QStringList seen;
        for (d.first(); !d.eof(); d.next())
            seen << d.fieldByName("id").asString();
        QCOMPARE(seen.join(','), "a,b,c");
        // next past the last row sets eof but leaves row 3 current.
        QCOMPARE(d.recNo(), 3);
        seen.clear();
        for (d.last(); !d.bof(); d.prior())
            seen << d.fieldByName("id").asString();
        QCOMPARE(seen.join(','), "c,b,a");
        // close empties the data. Fields then read as an empty string and 0.
        d.close();
        QCOMPARE(d.recordCount(), 0);
        QCOMPARE(d.fieldByName("Id").asString(), QString());
        QCOMPARE(d.fieldByName("Pocitadlo").asInteger(), 0);
    }

    // The calendar's users are ordered by name, in Czech alphabetical order.
    void indexOrder()
    {
        ClientDataSet d(fields());
        // The index on Duvod is set before createDataSet and orders every row by that field.
        d.setIndexFieldNames("Duvod");
        d.createDataSet();
        fill(
            d, { "1::Šťastný", "2::Chalupa", "3::Čermák", "4::Hrubý", "5::Cibulka", "6::", "7::Dvořák", "8::Cibulka" });
        // Czech order: the empty name comes first, Č after C, Ch after H and Š after S.
        QCOMPARE(ids(d, "Duvod"), ",Cibulka,Cibulka,Čermák,Dvořák,Hrubý,Chalupa,Šťastný");
        QCOMPARE(ids(d), "6,5,8,3,7,4,2,1"); // equal names keep their order of arrival

        // An edited row moves to its place and stays current.
        QVERIFY(d.locate("Id", "4"));
        d.edit();
        d.fieldByName("Duvod").setValue("Adam");
        d.post();
        QCOMPARE(ids(d), "6,4,5,8,3,7,2,1");
        QCOMPARE(d.value("Id").toString(), "4");
        QCOMPARE(d.recNo(), 2);

        d.edit();
        d.fieldByName("Duvod").setValue("Zajíc");
        // cancel restores the posted value.
        d.cancel();
        QCOMPARE(d.value("Duvod").toString(), "Adam");
    }

    // A row posted again keeps its place when its key stayed the same; a changed key goes
    // behind the rows it now equals.
    void repostInIndexOrder_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("order");
        const QStringList three { "1::Novák", "2::Novák", "3::Novák" };
        // Only Pocitadlo changes, so the row keeps its place among its equals.
        QTest::newRow("other field, first of equals") << three << "1" << "Pocitadlo" << "5" << "1,2,3";
        QTest::newRow("other field, middle of equals") << three << "2" << "Pocitadlo" << "5" << "1,2,3";
        QTest::newRow("same key written again") << three << "1" << "Duvod" << "Novák" << "1,2,3";
        // Row 1's new key equals rows 2 and 3, so it goes behind both.
        QTest::newRow("changed key goes behind its new equals")
            << QStringList { "1::Adam", "2::Novák", "3::Novák" } << "1" << "Duvod" << "Novák" << "2,3,1";
        // The new key sorts before the others, so row 1 stays first.
        QTest::newRow("changed key leaves its old equals")
            << three << "1" << "Duvod" << "Adam" << "1,2,3";
        QTest::newRow("changed key among other equals")
            << QStringList { "1::Novák", "2::Novák", "3::Zima" } << "1" << "Duvod" << "Zima" << "2,3,1";
    }
    void repostInIndexOrder()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, edited);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, order);
        ClientDataSet d(fields());
        d.setIndexFieldNames("Duvod");
        d.createDataSet();
        fill(d, rows);
        QVERIFY(d.locate("Id", edited));
        d.edit();
        d.fieldByName(field).setValue(value);
        d.post();
        QCOMPARE(ids(d), order);
        QCOMPARE(d.value("Id").toString(), edited);
    }

    // Writing every row in turn ("edit, post, next"), as the calendar writes each user's
    // day string, reaches every row also where several share a name.
    void everyRowWrittenInTurn()
    {
        ClientDataSet d(fields());
        d.setIndexFieldNames("Duvod");
        d.createDataSet();
        fill(d, { "1::Novák", "2::Adam", "3::Novák", "4::Novák", "5::Zima" });
        QStringList visited;
        // Visits the rows in index order, 2,1,3,4,5. Each post with an unchanged key keeps its row
        // in place, so next steps onto the following row.
        for (d.first(); !d.eof(); d.next()) {
            visited << d.value("Id").toString();
            d.edit();
            d.fieldByName("Pocitadlo").setValue(visited.size());
            d.post();
        }
        QCOMPARE(visited.join(','), "2,1,3,4,5");
        // The numbers 1 to 5 in index order show that each row was written exactly once.
        QCOMPARE(ids(d, "Pocitadlo"), "1,2,3,4,5");
    }

    // While the display is switched off no view hears of anything; switching it on again
    // reports the final state once.
    void disableControls()
    {
        ClientDataSet d(fields());
        d.createDataSet();
        fill(d, { "a:u1", "b:u2" });
        QSignalSpy reset(&d, &ds::DataSet::dataSetChanged);
        QSignalSpy scrolled(&d, &ds::DataSet::scrolled);
        QSignalSpy record(&d, &ds::DataSet::recordChanged);
        QSignalSpy change(&d, &ds::DataSet::dataChange);

        // Disabled twice, so one enableControls is not enough: the calls nest.
        d.disableControls();
        d.disableControls();
        d.emptyDataSet();
        fill(d, { "c:u1", "d:u2", "e:u1" });
        d.setFilter(ds::fieldEquals("Id_uziv", "u1"));
        d.setFiltered(true);
        d.last();
        d.edit();
        d.fieldByName("Duvod").setValue("x");
        d.post();
        d.enableControls();
        QVERIFY(d.controlsDisabled());
        QCOMPARE(reset.count() + scrolled.count() + record.count() + change.count(), 0);

        d.enableControls();
        QVERIFY(!d.controlsDisabled());
        // A single dataSetChanged and a single dataChange stand for everything done while
        // disabled, with no scrolled or recordChanged.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(change.count(), 1);
        QCOMPARE(scrolled.count() + record.count(), 0);
        QCOMPARE(ids(d), "c,e");
        // The filter left c and e, with the edited e current at position 2.
        QCOMPARE(d.recNo(), 2);

        // Nothing changed, nothing to report.
        d.disableControls();
        d.enableControls();
        QCOMPARE(reset.count(), 1);

        // Once on, each change is reported as it happens.
        d.first();
        QCOMPARE(scrolled.count(), 1);
        QCOMPARE(change.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestClientDataSet)
#include "test_clientdataset.moc"
