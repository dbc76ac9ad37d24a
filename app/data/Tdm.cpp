#include "app/data/Konfigurace.h"
#include "app/data/ObrazkyNastroju.h"
#include "app/data/UBublina.h"
#include "app/data/Udm.h"
#include "platform/ui/TerminationSignals.h"

#include <QApplication>
#include <QImageReader>
#include <QScopeGuard>

static void registerDataResources()
{
    Q_INIT_RESOURCE(data);
}

Tdm* dm = nullptr;

Tdm::Tdm(QObject* parent)
    : QObject(parent)
    , IBCTransaction1(&IBCDatabase1)
    , IBCQuery1(&IBCDatabase1, &IBCTransaction1)
    , qSQL(&IBCDatabase1, &IBCTransaction1)
{
    registerDataResources();
    QImageReader reader(QStringLiteral(":/data/zahlavi.jpg"), "jpg");
    zahlavi = QPixmap::fromImageReader(&reader);
    ImageList1 = obrazky_nastroju();
    IBCDatabase1.beforeConnect = [this] { IBCDatabase1BeforeConnect(); };
    FormCreate();
}

Tdm::~Tdm()
{
    IBCDatabase1.close();
}

void Tdm::FormCreate()
{
    // The cipher's offsets come from QRandomGenerator, which seeds itself.
    AdresarProgramu = QCoreApplication::applicationDirPath();
    PrihlasenyPrava = 0;
    PrihlasenyJmeno.clear();
}

void Tdm::IBCDatabase1BeforeConnect()
{
    zobraz_bublinu(true);
}

void Tdm::otevri_databazi()
{
    IBCDatabase1.close();
    fb::ConnectionParams& p = IBCDatabase1.params;
    p.server = DatabasePath;
    p.database = DatabaseName;
    p.user = DatabaseUser;
    p.password = DatabasePassword;
    p.port = DatabasePort;
    p.clientLibrary = DatabaseFirebird;
    p.protocol = fb::isLocalServer(DatabasePath) ? fb::Protocol::Local : fb::Protocol::Tcp;
    // The client library takes SIGTERM and SIGINT for itself as it connects, a failed
    // connect included.
    const auto retake = qScopeGuard([] { ui::retakeTerminationSignals(); });
    IBCDatabase1.open();
}

void Tdm::nacti_nastaveni_database()
{
    ::nacti_nastaveni_database(AdresarProgramu);
}

void Tdm::zapis_nastaveni_database()
{
    ::zapis_nastaveni_database(AdresarProgramu);
}
