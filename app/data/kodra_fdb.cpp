#include "app/data/kodra_fdb.h"

#include "platform/data/DataSet.h"
#include "platform/fb/Transaction.h"
#include "platform/ui/DbGrid.h"

namespace {

// Leaves nothing half done behind a failed refresh; a second failure here (a lost
// connection) must not hide the first one.
void abandonRefresh(ds::DataSet* data, fb::Transaction* transaction)
{
    try {
        data->close();
    } catch (...) {
    }
    transaction->rollbackAfterFailure();
}

} // namespace

void obnov_tabulku(ui::DbGrid* Grid, fb::Transaction* Transaction)
{
    ds::DataSet* data = Grid->dataSet();
    const int line = Grid->currentLine();
    const QString id = data->isEmpty() ? QString() : data->fieldByName(QStringLiteral("Id")).asString();

    data->disableControls();
    try {
        data->close();
        Transaction->restart();
        data->open();
        if (!data->locate(QStringLiteral("ID"), id, Qt::CaseInsensitive))
            data->first();
        Grid->setCurrentLine(line);
    } catch (...) {
        abandonRefresh(data, Transaction);
        data->enableControls();
        throw;
    }
    data->enableControls();
}
