#include "app/records/TiskDekurzu.h"

#include "app/data/Udm.h"
#include "platform/data/DataSet.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBoxes.h"

#include <QDir>

QString sablona_dekurzu()
{
    return QDir(AdresarProgramu).filePath(QStringLiteral("dekurz.fr3"));
}

void tisk_dekurzu(ds::DataSet* dekurz, ds::DataSet* pacienti, QWidget* parent)
{
    const QString soubor = sablona_dekurzu();
    report::Report sestava;
    try {
        sestava.loadFromFile(soubor);
    } catch (const report::TemplateError& e) {
        ui::showError(report::templateLoadMessage(soubor, e.reason()));
        return;
    }
    sestava.setDataSource(
        QStringLiteral("dekurz"), std::make_shared<report::DataSetSource>(report::DataSetSource::allRows(dekurz)));
    // The rows are read by index: moving the patient list would reload the care records.
    const int pacient = pacienti ? pacienti->recNo() - 1 : -1;
    sestava.setDataSource(QStringLiteral("pacienti"),
        std::make_shared<report::DataSetSource>(report::DataSetSource::oneRow(pacienti, pacient)));
    report::PreviewDialog nahled(&sestava, parent);
    nahled.setWindowTitle(QStringLiteral("Dekurz – náhled tisku"));
    nahled.exec();
}
