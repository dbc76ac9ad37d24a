#include "bench/References.h"

#include "bench/Clock.h"
#include "platform/fb/FbError.h"
#include "platform/fb/SqlParameters.h"

#include <QDate>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUuid>
#include <algorithm>

namespace bench {

namespace {

constexpr int patienceMs = 600000;
const QByteArray tagPrefix = "/*velsora-bench ";

QString literal(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDate:
        return QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return QStringLiteral("TIME '%1'").arg(v.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QDateTime:
        return QStringLiteral("TIMESTAMP '%1'").arg(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    default:
        return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

} // namespace

PositionalStatement positional(const Statement& statement)
{
    const fb::PositionalSql p = fb::toPositional(statement.sql.join(u'\n'));
    PositionalStatement out { p.text, {} };
    for (const QString& name : p.names) {
        const auto found = std::find_if(statement.params.begin(), statement.params.end(),
            [&](const auto& param) { return param.first.compare(name, Qt::CaseInsensitive) == 0; });
        out.values << (found == statement.params.end() ? QVariant() : found->second);
    }
    return out;
}

QString isqlText(const Statement& statement)
{
    const PositionalStatement p = positional(statement);
    QString text;
    qsizetype next = 0;
    for (const QChar c : p.text) {
        if (c == u'?' && next < p.values.size())
            text += literal(p.values[next++]);
        else
            text += c;
    }
    if (next != p.values.size() || p.text.count(u'?') != p.values.size())
        throw fb::Error(QStringLiteral("Příkaz pro isql nelze sestavit: %1").arg(statement.sql.value(0)));
    text = text.trimmed();
    if (text.endsWith(u';'))
        text.chop(1);
    return text.trimmed() + QStringLiteral(";\n");
}

qint64 median(QList<qint64> samples)
{
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const qsizetype mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

Isql::Isql(const fb::ConnectionParams& params, const QString& program)
    : m_params(params)
    , m_program(program)
{
}

// Each block: a tag, then its statement `times` times; a last tag closes the script.
QString Isql::script(const QList<Block>& blocks)
{
    QString text = QStringLiteral("SET ECHO ON;\n");
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        text += QStringLiteral("%1%2*/\n").arg(QString::fromLatin1(tagPrefix)).arg(b);
        const QString sql = isqlText(*blocks[b].statement);
        for (int i = 0; i < blocks[b].times; ++i)
            text += sql;
    }
    return text + QStringLiteral("%1end*/\nCOMMIT;\n").arg(QString::fromLatin1(tagPrefix));
}

QList<qint64> Isql::session(const QString& text) const
{
    QTemporaryFile script;
    if (!script.open())
        throw fb::Error(QStringLiteral("Skript pro isql nelze zapsat."));
    script.write(text.toUtf8());
    script.flush();

    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), m_params.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), m_params.password);
    isql.setProcessEnvironment(env);
    // isql flushes its output as it echoes a statement, before running it: one write per
    // statement, whose arrival marks the end of the statement before.
    isql.start(m_program, { QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-i"),
                              script.fileName(), fb::connectionString(m_params) });
    // Only the start of each line matters: the reader must be back waiting before isql has
    // finished a short statement, so it never walks the rows character by character.
    QList<qint64> arrivals;
    QByteArray lineStart;
    while (isql.waitForReadyRead(patienceMs) || isql.bytesAvailable() > 0) {
        const qint64 now = monotonicNs();
        const QByteArray chunk = isql.readAllStandardOutput();
        qsizetype at = 0;
        while (at < chunk.size()) {
            const qsizetype end = chunk.indexOf('\n', at);
            if (lineStart.size() < tagPrefix.size())
                lineStart += chunk.mid(at, std::min(tagPrefix.size() - lineStart.size(), (end < 0 ? chunk.size() : end) - at));
            if (end < 0)
                break;
            if (lineStart == tagPrefix)
                arrivals << now;
            lineStart.clear();
            at = end + 1;
        }
    }
    isql.waitForFinished(patienceMs);
    const QByteArray errors = isql.readAllStandardError();
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0 || !errors.trimmed().isEmpty())
        throw fb::Error(QStringLiteral("isql skončil chybou: %1").arg(QString::fromLocal8Bit(errors).trimmed()));
    return arrivals;
}

QList<qint64> Isql::medians(const QList<Statement>& statements, const QList<int>& repeats, int runs) const
{
    QList<Block> blocks;
    for (qsizetype s = 0; s < statements.size(); ++s) {
        blocks << Block { &statements[s], 1 }; // warm-up
        for (int r = 0; r < runs; ++r)
            blocks << Block { &statements[s], repeats.value(s, 1) };
    }
    const QList<qint64> arrivals = session(script(blocks));
    if (arrivals.size() != blocks.size() + 1)
        throw fb::Error(QStringLiteral("isql vypsal %1 značek místo %2.").arg(arrivals.size()).arg(blocks.size() + 1));
    QList<qint64> result;
    for (qsizetype s = 0; s < statements.size(); ++s) {
        QList<qint64> samples;
        for (qsizetype b = s * (runs + 1) + 1; b <= s * (runs + 1) + runs; ++b)
            samples << (arrivals[b + 1] - arrivals[b]) / blocks[b].times;
        result << median(samples);
    }
    return result;
}

void Isql::run(const QList<Statement>& statements) const
{
    QList<Block> blocks;
    for (const Statement& s : statements)
        blocks << Block { &s, 1 };
    session(script(blocks));
}

QtDriver::QtDriver(const fb::ConnectionParams& params)
    : m_name(QStringLiteral("velsora-bench-%1").arg(QUuid::createUuid().toString(QUuid::Id128)))
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE")))
        throw fb::Error(QStringLiteral("Chybí ovladač QIBASE (balíček libqt6sql6-ibase; scripts/install-deps.sh ho instaluje)."));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    if (params.protocol == fb::Protocol::Tcp) {
        db.setHostName(params.server);
        if (!params.port.isEmpty())
            db.setPort(params.port.toInt());
    }
    db.setDatabaseName(params.database);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open() || !db.transaction()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw fb::Error(QStringLiteral("Ovladač QIBASE databázi neotevřel: %1").arg(text));
    }
}

QtDriver::~QtDriver()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

void QtDriver::run(const Statement& statement) const
{
    const PositionalStatement p = positional(statement);
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    query.setForwardOnly(true);
    if (!query.prepare(p.text))
        throw fb::Error(query.lastError().text());
    for (const QVariant& v : p.values)
        query.addBindValue(v);
    if (!query.exec())
        throw fb::Error(query.lastError().text());
    const int columns = query.record().count();
    while (query.next())
        for (int i = 0; i < columns; ++i)
            query.value(i);
}

} // namespace bench
