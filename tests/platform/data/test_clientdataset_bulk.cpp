#include "platform/data/ClientDataSet.h"
#include "platform/formats/ConvertError.h"

#include <QSignalSpy>
#include <QTest>

using ds::ClientDataSet;
using ds::FieldDef;
using ds::FieldType;

// Loading many rows at once must leave the dataset exactly as loading them one by one
// does, with a single notification.
class TestClientDataSetBulk : public QObject
{
    Q_OBJECT

    static QList<FieldDef> fields()
    {
        return {
            { "Id", FieldType::String, 32 },
            { "Duvod", FieldType::String, 8 },
            { "Prava", FieldType::SmallInt },
        };
    }

    // "id" or "id:prava"
    static QVariantList row(const QString& text)
    {
        const QStringList p = text.split(':');
        return { p.value(0), QVariant(), p.size() > 1 ? QVariant(p.at(1).toInt()) : QVariant() };
    }

    static void addOneByOne(ClientDataSet& d, const QStringList& rows, bool atEnd)
    {
        for (const QString& r : rows) {
            atEnd ? d.append() : d.insert();
            const QVariantList values = row(r);
            for (int f = 0; f < values.size(); ++f)
                if (!values.at(f).isNull())
                    d.field(f).setValue(values.at(f));
            d.post();
        }
    }

    static QString ids(const ClientDataSet& d)
    {
        QStringList out;
        for (int r = 0; r < d.recordCount(); ++r)
            out << d.textAt(r, 0);
        return out.join(',');
    }

private Q_SLOTS:
    void sameAsOneByOne_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<int>("currentBefore");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("order");

        QTest::newRow("insert into an empty dataset comes out reversed")
            << "" << QStringList {} << 0 << false << QStringList { "a", "b", "c" } << "c,b,a";
        QTest::newRow("insert in front of the current row")
            << "" << QStringList { "x", "y", "z" } << 2 << false << QStringList { "a", "b" } << "x,b,a,y,z";
        QTest::newRow("append keeps the order, at the end")
            << "" << QStringList { "x", "y" } << 1 << true << QStringList { "a", "b" } << "x,y,a,b";
        QTest::newRow("index: equal values keep their order of arrival")
            << "Prava" << QStringList { "x:2", "y:1" } << 1 << false << QStringList { "a:1", "b:2", "c:1", "d" }
            << "d,y,a,c,x,b";
        QTest::newRow("index: appended the same as inserted")
            << "Prava" << QStringList { "x:3" } << 1 << true << QStringList { "a:3", "b:0" } << "b,x,a";
        QTest::newRow("nothing added") << "" << QStringList { "x", "y" } << 2 << false << QStringList {} << "x,y";
    }

    void sameAsOneByOne()
    {
        QFETCH(QString, index);
        QFETCH(QStringList, held);
        QFETCH(int, currentBefore);
        QFETCH(bool, atEnd);
        QFETCH(QStringList, added);
        QFETCH(QString, order);

        ClientDataSet single(fields()), bulk(fields());
        for (ClientDataSet* d : { &single, &bulk }) {
            d->createDataSet();
            d->setIndexFieldNames(index);
            addOneByOne(*d, held, true);
            d->setRecNo(currentBefore);
        }
        addOneByOne(single, added, atEnd);

        QList<QVariantList> rows;
        for (const QString& r : added)
            rows << row(r);
        QSignalSpy changes(&bulk, &ClientDataSet::dataChange);
        atEnd ? bulk.appendRecords(rows) : bulk.insertRecords(rows);

        QCOMPARE(ids(bulk), order);
        QCOMPARE(ids(single), order);
        QCOMPARE(bulk.recNo(), single.recNo());
        QCOMPARE(bulk.state(), ClientDataSet::State::Browse);
        QCOMPARE(changes.count(), added.isEmpty() ? 0 : 1);
    }

    void valuesAreConvertedOrNothingIsAdded()
    {
        ClientDataSet d(fields());
        d.createDataSet();
        d.insertRecords({ { "a", "longer than eight", "7" } });
        QCOMPARE(d.fieldByName("Duvod").asString(), QString("longer t"));
        QCOMPARE(d.fieldByName("Prava").value(), QVariant(7));

        QVERIFY_THROWS_EXCEPTION(fmt::ConvertError, d.insertRecords({ { "b", "", "1" }, { "c", "", "seven" } }));
        QCOMPARE(ids(d), QString("a"));
    }

    void whileDisplayIsOffTheViewHearsOnce()
    {
        ClientDataSet d(fields());
        d.createDataSet();
        QSignalSpy changes(&d, &ClientDataSet::dataChange);
        d.disableControls();
        d.emptyDataSet();
        d.insertRecords({ row("a"), row("b") });
        d.first();
        QCOMPARE(changes.count(), 0);
        d.enableControls();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(ids(d), QString("b,a"));
        QCOMPARE(d.recNo(), 1);
    }
};

QTEST_GUILESS_MAIN(TestClientDataSetBulk)
#include "test_clientdataset_bulk.moc"
