#include "db/SchemaScript.h"

#include <QFile>
#include <QRegularExpression>

#include "platform/fb/FbError.h"

// Resources of a static library register only when asked to, and only from outside any
// namespace.
static void registerSchemaResource()
{
    Q_INIT_RESOURCE(db);
}

namespace db {

namespace {

QString withoutComments(const QString& text)
{
    QString rest = text;
    rest.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    rest.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    return rest.trimmed();
}

bool onlyComments(const QString& text)
{
    return withoutComments(text).isEmpty();
}

// Commands that isql carries out itself and the server does not take: its settings, and the
// COMMIT that ends a script run as one transaction (the creation tool commits every
// statement itself). SET TERM is the splitter's own; SET GENERATOR, SET STATISTICS and the
// like are SQL and stay.
bool isqlCommand(const QString& statement)
{
    static const QRegularExpression command(
        QStringLiteral(
            "^(SET\\s+(AUTODDL|AUTO|BAIL|BLOBDISPLAY|BLOB|COUNT|ECHO|HEADING|LIST|NAMES|PLAN|PLANONLY|ROWCOUNT|"
            "SQL\\s+DIALECT|STATS|WARNINGS|WNG)\\b.*|COMMIT(\\s+WORK)?)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return command.match(withoutComments(statement)).hasMatch();
}

QString resourceScript(const QString& name)
{
    registerSchemaResource();
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Schéma databáze chybí v programu."));
    return QString::fromUtf8(f.readAll());
}

} // namespace

QStringList splitScript(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s+(\\S+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    for (const QString& line : script.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (const auto m = setTerm.match(trimmed); m.hasMatch() && onlyComments(current)) {
            terminator = m.captured(1);
            current.clear();
            continue;
        }
        if (trimmed.endsWith(terminator)) {
            current += line.left(line.lastIndexOf(terminator)) + u'\n';
            if (!onlyComments(current) && !isqlCommand(current))
                statements << current.trimmed();
            current.clear();
            continue;
        }
        current += line + u'\n';
    }
    if (!onlyComments(current) && !isqlCommand(current))
        statements << current.trimmed();
    return statements;
}

QString schemaScript()
{
    return resourceScript(QStringLiteral("schema.sql"));
}

QString indexesAndTriggersScript()
{
    return resourceScript(QStringLiteral("indexes-and-triggers.sql"));
}

} // namespace db
