#include "platform/report/TextBlock.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QTextOption>

namespace report {

QString printedFamily(const QString& family)
{
    static const QHash<QString, QString> standIns {
        { QStringLiteral("arial"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("helvetica"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow") },
        { QStringLiteral("times new roman"), QStringLiteral("Liberation Serif") },
        { QStringLiteral("courier new"), QStringLiteral("Liberation Mono") },
    };
    // Asking the font database for every text of a long report would cost more than
    // laying the texts out.
    static QHash<QString, QString> known;
    const auto found = known.constFind(family);
    if (found != known.constEnd())
        return *found;
    const QString printed
        = QFontDatabase::hasFamily(family) ? family : standIns.value(family.trimmed().toLower(), family);
    known.insert(family, printed);
    return printed;
}

QFont printedFont(const FontSpec& font)
{
    QFont f;
    f.setFamilies({ printedFamily(font.family), QStringLiteral("Liberation Sans") });
    f.setPixelSize(qMax(1, qRound(font.pixelSize)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setKerning(true);
    return f;
}

QString withLineSeparators(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(u'\r', QChar::LineSeparator);
    t.replace(u'\n', QChar::LineSeparator);
    return t;
}

TextBlock::TextBlock(const QString& text, const TextStyle& style, qreal objectWidth)
    : m_text(withLineSeparators(text))
    , m_style(style)
    , m_objectWidth(objectWidth)
    , m_layout(m_text, printedFont(style.font))
{
    if (m_text.isEmpty())
        return;
    QTextOption option(style.hAlign);
    option.setWrapMode(style.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    const qreal width = qMax<qreal>(1, objectWidth - 2 * style.gapX);
    qreal y = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        m_tops.append(y);
        y += line.height() + style.lineSpacing;
    }
    m_layout.endLayout();
    m_end = y;
}

int TextBlock::lineStart(int line) const
{
    return m_layout.lineAt(line).textStart();
}

int TextBlock::lineEnd(int line) const
{
    const QTextLine l = m_layout.lineAt(line);
    return l.textStart() + l.textLength();
}

int TextBlock::lastLineWithin(int first, qreal height) const
{
    const qreal limit = lineTop(first) + height + 0.01;
    int last = first - 1;
    while (last + 1 < lineCount() && lineTop(last + 2) <= limit)
        ++last;
    return last;
}

void TextBlock::draw(QPainter& painter, const QPointF& origin, int first, int count) const
{
    const QPointF shift = origin - QPointF(0, lineTop(first));
    for (int i = first; i < first + count && i < lineCount(); ++i)
        m_layout.lineAt(i).draw(&painter, shift);
}

QList<QRectF> TextBlock::rangeRects(int start, int length, int first, int count) const
{
    QList<QRectF> rects;
    for (int i = first; i < first + count && i < lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const int s = qMax(start, line.textStart());
        const int e = qMin(start + length, line.textStart() + line.textLength());
        if (s >= e)
            continue;
        const qreal x1 = line.cursorToX(s);
        const qreal x2 = line.cursorToX(e);
        rects.append(QRectF(qMin(x1, x2), lineTop(i) - lineTop(first), qAbs(x2 - x1), line.height()));
    }
    return rects;
}

} // namespace report
