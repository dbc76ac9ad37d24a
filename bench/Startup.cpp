#include "bench/Startup.h"

#include "app/data/Konfigurace.h"
#include "app/data/Udm.h"
#include "bench/Clock.h"
#include "platform/fb/FbError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

namespace bench {

namespace {

constexpr int patienceMs = 60000;

// The program reads Velsora.ini beside itself, so it runs from a folder of its own: a hard
// link (a copy where links cannot be made) keeps the real program untouched.
void placeProgram(const QString& from, const QString& to)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0 && !QFile::copy(from, to))
        throw fb::Error(QStringLiteral("Program %1 nelze připravit ke spuštění.").arg(from));
}

void writeSettings(const QString& dir, const fb::ConnectionParams& p)
{
    DatabasePath = p.protocol == fb::Protocol::Local ? QStringLiteral("LOCAL") : p.server;
    DatabasePort = p.port;
    DatabaseName = p.database;
    DatabaseUser = p.user;
    DatabasePassword = p.password;
    DatabaseFirebird = p.clientLibrary;
    zapis_nastaveni_database(dir);
}

} // namespace

qint64 startUpToLogin(const Launch& launch)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("velsora"));
    placeProgram(QDir(launch.programDir).filePath(QStringLiteral("velsora")), program);
    writeSettings(dir.path(), launch.params);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QDir(launch.programDir).filePath(QString::fromLatin1(probeLibrary)));
    process.setProcessEnvironment(env);
    process.setProgram(program);
    const qint64 started = monotonicNs();
    process.start();

    QByteArray said;
    while (process.waitForReadyRead(patienceMs) || process.bytesAvailable() > 0) {
        said += process.readAllStandardOutput();
        const qsizetype at = said.indexOf("velsora-bench-probe ");
        const qsizetype end = at < 0 ? -1 : said.indexOf('\n', at);
        if (end < 0)
            continue;
        const QList<QByteArray> words = said.mid(at, end - at).split(' ');
        process.waitForFinished(patienceMs);
        if (words.value(1) == "login")
            return words.value(2).toLongLong() - started;
        throw fb::Error(QStringLiteral("Program místo přihlašovacího okna ukázal zprávu: %1")
                            .arg(QString::fromUtf8(words.mid(2).join(' '))));
    }
    process.kill();
    process.waitForFinished();
    throw fb::Error(QStringLiteral("Program nedošel k přihlašovacímu oknu: %1")
                        .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
}

} // namespace bench
