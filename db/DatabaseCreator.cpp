#include "db/DatabaseCreator.h"

#include "controls/kodra_ruzne.h"
#include "db/SchemaScript.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

namespace db {

void applySchema(fb::Connection& connection)
{
    fb::Transaction transaction(&connection);
    fb::Query query(&connection, &transaction);
    // One transaction per statement, as isql does: later statements use what earlier ones
    // created.
    for (const QString& statement : splitScript(schemaScript()) + splitScript(indexesAndTriggersScript())) {
        transaction.start();
        query.setSql({ statement });
        query.execute();
        transaction.commit();
    }
}

void createDatabase(fb::Connection& connection)
{
    connection.createDatabase();
    try {
        applySchema(connection);
    } catch (...) {
        // No half-made database stays behind to be taken for a real one.
        try {
            connection.dropDatabase();
        } catch (...) {
        }
        throw;
    }
}

void addAdministrator(fb::Connection& connection, const Administrator& admin)
{
    fb::Transaction transaction(&connection);
    fb::Query query(&connection, &transaction);
    transaction.start();
    query.setSql({ QStringLiteral("INSERT INTO Uziv (Id, Cislo, CeleJmeno, Heslo, Prava)"),
        QStringLiteral("VALUES (:Id, :Cislo, :CeleJmeno, :Heslo, 4)") });
    query.setParam(QStringLiteral("Id"), nove_id());
    query.setParam(QStringLiteral("Cislo"), admin.number);
    query.setParam(QStringLiteral("CeleJmeno"), admin.name);
    query.setParam(QStringLiteral("Heslo"), zasifruj_heslo(admin.password));
    query.execute();
    transaction.commit();
}

} // namespace db
