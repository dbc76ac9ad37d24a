// IS Velsora: the program's entry.

#include "app/data/Udm.h"
#include "app/main/Unit1.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/TerminationSignals.h"

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("Velsora"));
    ui::Application::useCzech();
    ui::setApplicationTitle(QStringLiteral("IS Velsora"));
    ui::endOnTerminationSignals();

    // The main window first, so that it is the main window; its creation must not need
    // the data module.
    Form1 = new TForm1;
    dm = new Tdm;
    Form1->show();
    const int rc = app.exec();

    delete Form1;
    delete dm; // closes the connection, rolling back what was left open (after a signal too)
    fb::ClientLibrary::shutdownAll();
    return rc;
}
