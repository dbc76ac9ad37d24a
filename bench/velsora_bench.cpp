// The benchmark: times the program's operations on a heavy database (velsora-createdb
// --heavy), embedded and over TCP, against isql and Qt's own Firebird driver, and prints the
// tables with the ratios and, over TCP, the round trips.

#include "bench/Benchmark.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/FbError.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

void print(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The offscreen platform says what it cannot do (raise a window, pass size hints on) at
// every window the operations show; nothing else is held back.
QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    defaultHandler = qInstallMessageHandler(quietHandler);
    // The windows it drives need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Měří výkon IS Velsora na velké databázi proti isql a ovladači QIBASE.\n"
                                                    "Heslo uživatele databáze pro TCP čte z proměnné VELSORA_DB_PASSWORD."));
    parser.addHelpOption();
    const QCommandLineOption embedded(QStringLiteral("database"), QStringLiteral("Databáze pro vestavěný stroj (soubor)."), QStringLiteral("path"));
    const QCommandLineOption tcp(QStringLiteral("tcp-database"), QStringLiteral("Databáze na serveru (cesta na serveru)."), QStringLiteral("path"));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Server Firebird pro --tcp-database."), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port serveru."), QStringLiteral("port"), QStringLiteral("3050"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Uživatel databáze."), QStringLiteral("name"), QStringLiteral("SYSDBA"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Počet měřených běhů každé operace (medián)."), QStringLiteral("count"), QStringLiteral("7"));
    const QCommandLineOption month(QStringLiteral("month"), QStringLiteral("Měsíc rezervací a nepřítomností (m.rrrr)."), QStringLiteral("month"), QStringLiteral("6.2018"));
    const QCommandLineOption isql(QStringLiteral("isql"), QStringLiteral("Program isql."), QStringLiteral("path"), QStringLiteral("isql-fb"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"),
        QStringLiteral("Soubor s heslem administrátora číslo 1 do programu (generovaní uživatelé mají stejné)."), QStringLiteral("path"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Jen operace, jejichž název obsahuje text."), QStringLiteral("text"));
    parser.addOptions({ embedded, tcp, server, port, user, runs, month, isql, passwordFile, only });
    parser.process(app);

    bench::Settings settings;
    bool runsOk = false;
    settings.runs = parser.value(runs).toInt(&runsOk);
    const QDate first = QDate::fromString(QStringLiteral("1.") + parser.value(month), QStringLiteral("d.M.yyyy"));
    if ((!parser.isSet(embedded) && !parser.isSet(tcp)) || !parser.isSet(passwordFile) || !runsOk || settings.runs < 1
        || !first.isValid()) {
        std::fputs("velsora-bench: zadejte --database nebo --tcp-database a --password-file; --runs je kladné číslo, "
                   "--month m.rrrr.\n",
            stderr);
        return 2;
    }
    QFile secret(parser.value(passwordFile));
    if (!secret.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velsora-bench: soubor s heslem %s nelze číst.\n", qPrintable(secret.fileName()));
        return 2;
    }
    settings.password = QString::fromUtf8(secret.readLine()).trimmed();
    settings.year = first.year();
    settings.month = first.month();
    settings.isql = parser.value(isql);
    settings.programDir = QCoreApplication::applicationDirPath();

    int rc = 0;
    try {
        fb::ConnectionParams p;
        p.user = parser.value(user);
        // From the environment only: a password on the command line shows in the process list.
        p.password = qEnvironmentVariable("VELSORA_DB_PASSWORD");
        QList<bench::Operation> operations = bench::operations();
        if (parser.isSet(only))
            operations.removeIf([&](const bench::Operation& op) { return !op.name.contains(parser.value(only), Qt::CaseInsensitive); });
        print(QStringLiteral("Medián z %1 běhů po jednom zahřívacím; měsíc %2.%3.\n\n").arg(settings.runs).arg(settings.month).arg(settings.year));
        if (parser.isSet(embedded)) {
            p.protocol = fb::Protocol::Local;
            p.database = QFileInfo(parser.value(embedded)).absoluteFilePath();
            print(QStringLiteral("Vestavěný stroj, %1\n\n").arg(p.database));
            print(bench::table(bench::measure(p, operations, settings)) + u'\n');
        }
        if (parser.isSet(tcp)) {
            p.protocol = fb::Protocol::Tcp;
            p.server = parser.value(server);
            p.port = parser.value(port);
            p.database = parser.value(tcp);
            print(QStringLiteral("TCP, %1\n\n").arg(fb::connectionString(p)));
            print(bench::table(bench::measure(p, operations, settings)) + u'\n');
        }
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "velsora-bench: %s\n", e.message().toLocal8Bit().constData());
        rc = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velsora-bench: %s\n", e.what());
        rc = 1;
    }
    fb::ClientLibrary::shutdownAll();
    return rc;
}
