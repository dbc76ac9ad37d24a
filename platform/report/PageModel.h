#pragma once

#include "platform/report/TextBlock.h"

#include <QHash>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <optional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

// A text whose page numbers are filled in once the page count is known: the template's
// text and the rows its fields were read from.
struct DeferredText
{
    QString text;
    QHash<QString, int> rows; // dataset name in lower case -> row
    Qt::Alignment vAlign;
};

// One thing printed on a page, in report pixels from the paper's top left corner.
struct PageItem
{
    enum class Kind : quint8
    {
        Text,
        Line
    };
    Kind kind = Kind::Text;
    QRectF rect;
    QColor fill; // invalid: none
    Frame frame; // a text's frame; a line's pen
    QLineF line;
    // Lines [firstLine, firstLine + lineCount) of `text`, the first one's top left at
    // textOrigin. A text that does not fit its rectangle is cut at its edges.
    TextBlockPtr text;
    int firstLine = 0;
    int lineCount = 0;
    QPointF textOrigin;
    bool clip = false;
    std::shared_ptr<const DeferredText> deferred;

    // The characters shown, lines joined by U+2028.
    QString shownText() const;
    int shownStart() const; // where shownText() begins in text->text()
};

struct Page
{
    QSizeF size; // the paper as it lies, report pixels
    QList<PageItem> items;
};

// A place in a prepared report where a searched text was found.
struct Match
{
    int page = -1;
    int item = -1;
    int start = 0; // in the item's TextBlock
    int length = 0;
    bool isValid() const { return page >= 0; }
};

// A built report: the page model that the preview, the printer and PDF all paint.
class PreparedReport
{
public:
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }

    // Paints a page with the painter in report pixels.
    void paintPage(QPainter& painter, int page) const;
    // Pages [from, to] (0-based) onto a printer or PDF, each on paper of its own size.
    void render(QPagedPaintDevice& device, int from, int to) const;
    // Honours the page range chosen in the print dialog.
    void print(QPrinter& printer) const;
    // Returns an empty text or why the file could not be written. Both files are written
    // whole or not at all (FileOutput).
    QString writePdf(const QString& fileName, const QString& title = QString()) const;

    // The prepared report in a file of our own; the texts are laid out again on opening.
    // A file with numbers beyond the bounds a template's have, or with colours of a kind
    // other than the RGB (or none) that it writes, is refused as damaged.
    QString save(const QString& fileName) const;
    static std::optional<PreparedReport> open(const QString& fileName, QString* error);

    // The next occurrence after `after` (from the start when it is invalid), ignoring
    // letter case; an invalid match when there is none.
    Match find(const QString& needle, const Match& after = Match()) const;
    // Where a match lies on its page.
    QList<QRectF> matchRects(const Match& match) const;
    // The texts of a page in the order they were laid out, one item a line (line breaks
    // inside an item as "\n"); what tests and the search see of a page.
    QStringList pageTexts(int page) const;
};

} // namespace report
