#pragma once

#include "platform/report/Template.h"

#include <QFont>
#include <QList>
#include <QTextLayout>
#include <memory>

class QPainter;

namespace report {

// The family that prints for a template's family: the family itself where it is
// installed, else its metric-compatible stand-in ("Arial" prints in Liberation Sans), so
// that lines break where the template's author saw them break.
QString printedFamily(const QString& family);
QFont printedFont(const FontSpec& font);

struct TextStyle
{
    FontSpec font;
    Qt::Alignment hAlign = Qt::AlignLeft;
    bool wordWrap = true;
    qreal gapX = 2;
    qreal gapY = 1;
    qreal lineSpacing = 2;
};

// A text laid out once into lines for the width of its object, in report pixels and with
// the font's design metrics, so that the preview, the printer and PDF break it alike.
// Pages show ranges of its lines; nothing lays it out again.
class TextBlock
{
public:
    TextBlock(const QString& text, const TextStyle& style, qreal objectWidth);
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    const QString& text() const { return m_text; } // line breaks as U+2028
    const TextStyle& style() const { return m_style; }
    qreal objectWidth() const { return m_objectWidth; }

    int lineCount() const { return int(m_tops.size()); }
    // The top of a line, the first at 0; lineTop(lineCount()) is the end of the last.
    qreal lineTop(int line) const { return line < lineCount() ? m_tops.at(line) : m_end; }
    // Height of lines [first, first + count), with the spacing after each.
    qreal linesHeight(int first, int count) const { return lineTop(first + count) - lineTop(first); }
    int lineStart(int line) const;
    int lineEnd(int line) const;
    // The last line that ends at or above `height` measured from line `first`; first - 1
    // when not even that one fits.
    int lastLineWithin(int first, qreal height) const;

    // Draws lines [first, first + count) with the top of the first at `origin`.
    void draw(QPainter& painter, const QPointF& origin, int first, int count) const;
    // Rectangles of the characters [start, start + length) on lines [first, first + count),
    // relative to the top of the first line.
    QList<QRectF> rangeRects(int start, int length, int first, int count) const;

private:
    QString m_text;
    TextStyle m_style;
    qreal m_objectWidth;
    QTextLayout m_layout;
    QList<qreal> m_tops;
    qreal m_end = 0;
};

using TextBlockPtr = std::shared_ptr<const TextBlock>;

// "\r\n", "\r" and "\n" as the line separator a text layout breaks at.
QString withLineSeparators(const QString& text);

} // namespace report
