// The program's start and end around one connection, for the signal test: the signals
// taken as the program takes them, a connection made as the program makes it (after the
// client library has connected once before), an open transaction, and the program's way
// out. Prints "ready" once it waits in an event loop ("modal": in a modal window's) and,
// after the loop, "closed" when the connection still worked, its transaction rolled back
// and it closed; else the error.

#include "TestDatabase.h"
#include "app/data/UBublina.h"
#include "app/data/Udm.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/FbError.h"
#include "platform/ui/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>

namespace {

void ready()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::endOnTerminationSignals();
    const bool modal = argc > 1 && qstrcmp(argv[1], "modal") == 0;
    int rc = -1;
    {
        TestDatabase db(TestDatabase::Mode::Embedded, false);
        dm = new Tdm;
        DatabasePath = QStringLiteral("LOCAL");
        DatabaseName = db.params().database;
        DatabaseUser = db.params().user;
        dm->otevri_databazi();
        zobraz_bublinu(false);
        dm->IBCTransaction1.start();

        QDialog window;
        QTimer::singleShot(0, &window, [&] {
            if (!modal) {
                ready();
                return;
            }
            QTimer::singleShot(0, &window, ready);
            window.exec();
        });
        rc = app.exec();

        try {
            // The client's own handler would have shut the engine down under our feet.
            dm->IBCQuery1.setSql({ QStringLiteral("SELECT COUNT(*) AS Pocet FROM RDB$DATABASE") });
            dm->IBCQuery1.execute();
            dm->IBCQuery1.close();
            dm->IBCTransaction1.rollback();
            dm->IBCDatabase1.close();
            std::printf("closed\n");
        } catch (const fb::Error& e) {
            std::printf("%s\n", qPrintable(e.message()));
        }
        delete dm;
        dm = nullptr;
    }
    fb::ClientLibrary::shutdownAll();
    return rc;
}
