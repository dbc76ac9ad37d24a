#include "PdfText.h"

#include <QProcess>
#include <QStandardPaths>

QString pdfText(const QString& file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QStringLiteral("<pdftotext chybí: spusťte scripts/install-deps.sh>");
    QProcess p;
    p.start(tool, { QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-") });
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
