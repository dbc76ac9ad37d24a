#include "platform/report/PageModel.h"

#include "platform/report/FileOutput.h"

#include <QDataStream>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

int PageItem::shownStart() const
{
    return text && lineCount > 0 ? text->lineStart(firstLine) : 0;
}

QString PageItem::shownText() const
{
    if (!text || lineCount <= 0)
        return QString();
    const int start = shownStart();
    return text->text().mid(start, text->lineEnd(firstLine + lineCount - 1) - start);
}

namespace {

void paintFrame(QPainter& painter, const PageItem& item)
{
    if (item.frame.sides == 0 || item.frame.width <= 0)
        return;
    QPen pen(item.frame.color, item.frame.width);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const QRectF& r = item.rect;
    if (item.frame.sides & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frame.sides & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (item.frame.sides & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.frame.sides & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintItem(QPainter& painter, const PageItem& item)
{
    if (item.kind == PageItem::Kind::Line) {
        if (item.frame.width <= 0)
            return;
        QPen pen(item.frame.color, item.frame.width);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(item.line);
        return;
    }
    if (item.fill.isValid())
        painter.fillRect(item.rect, item.fill);
    if (item.text && item.lineCount > 0) {
        painter.setPen(item.text->style().font.color);
        if (item.clip) {
            painter.save();
            painter.setClipRect(item.rect, Qt::IntersectClip);
            item.text->draw(painter, item.textOrigin, item.firstLine, item.lineCount);
            painter.restore();
        } else {
            item.text->draw(painter, item.textOrigin, item.firstLine, item.lineCount);
        }
    }
    paintFrame(painter, item);
}

QPageLayout layoutFor(const Page& page)
{
    const QSizeF mm = page.size / pixelsPerMm;
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(
        size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

constexpr quint32 fileMagic = 0x56535354; // "VSST": Velsora, sestava
constexpr quint16 fileVersion = 1;

void writeItem(QDataStream& out, const PageItem& item)
{
    out << quint8(item.kind) << item.rect << item.fill << qint32(item.frame.sides) << double(item.frame.width)
        << item.frame.color;
    if (item.kind == PageItem::Kind::Line) {
        out << item.line;
        return;
    }
    const bool hasText = item.text && item.lineCount > 0;
    out << hasText;
    if (!hasText)
        return;
    const TextStyle& s = item.text->style();
    out << s.font.family << double(s.font.pixelSize) << s.font.bold << s.font.italic << s.font.underline << s.font.color
        << qint32(s.hAlign) << s.wordWrap << double(s.gapX) << double(s.gapY) << double(s.lineSpacing)
        << double(item.text->objectWidth()) << item.shownText() << item.textOrigin << item.clip;
}

// Within the bounds a template's numbers have; NaN is not.
bool isLength(qreal v)
{
    return v >= -maxLength && v <= maxLength;
}

bool isLength(const QPointF& p)
{
    return isLength(p.x()) && isLength(p.y());
}

bool isLength(const QRectF& r)
{
    return isLength(r.topLeft()) && isLength(r.width()) && isLength(r.height());
}

bool isLength(const QLineF& l)
{
    return isLength(l.p1()) && isLength(l.p2());
}

bool isPaperSide(qreal pixels)
{
    return pixels > 0 && pixels <= maxPaperMm * pixelsPerMm;
}

// A colour as QDataStream writes it: its kind, then alpha, red, green, blue and a pad in 16
// bits. The program writes its colours as RGB, and no colour where there is none; any
// other kind is refused from its byte, before a QColor is built, since QColor keeps the
// kind as an enum that a stray byte is no value of.
bool readColor(QDataStream& in, QColor& color, bool noneAllowed)
{
    qint8 kind = 0;
    quint16 alpha = 0, red = 0, green = 0, blue = 0, pad = 0;
    in >> kind >> alpha >> red >> green >> blue >> pad;
    if (in.status() != QDataStream::Ok)
        return false;
    if (kind == qint8(QColor::Invalid) && noneAllowed) {
        color = QColor();
        return true;
    }
    if (kind != qint8(QColor::Rgb))
        return false;
    color = QColor::fromRgba64(red, green, blue, alpha);
    return true;
}

bool readItem(QDataStream& in, PageItem& item)
{
    quint8 kind = 0;
    qint32 sides = 0;
    double frameWidth = 0;
    in >> kind >> item.rect;
    if (!readColor(in, item.fill, true))
        return false;
    in >> sides >> frameWidth;
    if (!readColor(in, item.frame.color, true))
        return false;
    if (kind > quint8(PageItem::Kind::Line) || !isLength(item.rect) || !isLength(frameWidth))
        return false;
    item.kind = PageItem::Kind(kind);
    item.frame.sides = sides;
    item.frame.width = frameWidth;
    if (item.kind == PageItem::Kind::Line) {
        in >> item.line;
        return in.status() == QDataStream::Ok && isLength(item.line);
    }
    bool hasText = false;
    in >> hasText;
    if (!hasText)
        return in.status() == QDataStream::Ok;
    TextStyle s;
    double pixelSize = 0, gapX = 0, gapY = 0, spacing = 0, width = 0;
    qint32 align = 0;
    QString shown;
    in >> s.font.family >> pixelSize >> s.font.bold >> s.font.italic >> s.font.underline;
    if (!readColor(in, s.font.color, false))
        return false;
    in >> align >> s.wordWrap >> gapX >> gapY >> spacing >> width >> shown >> item.textOrigin >> item.clip;
    if (in.status() != QDataStream::Ok || !(pixelSize > 0 && pixelSize <= maxFontPixels) || !isLength(gapX)
        || !isLength(gapY) || !isLength(spacing) || !(width >= 0 && width <= maxLength) || !isLength(item.textOrigin))
        return false;
    s.font.pixelSize = pixelSize;
    s.hAlign = Qt::Alignment(align);
    s.gapX = gapX;
    s.gapY = gapY;
    s.lineSpacing = spacing;
    auto block = std::make_shared<const TextBlock>(shown, s, width);
    item.text = block;
    item.firstLine = 0;
    item.lineCount = block->lineCount();
    return true;
}

} // namespace

void PreparedReport::paintPage(QPainter& painter, int page) const
{
    if (page < 0 || page >= pages.size())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PageItem& item : pages.at(page).items)
        paintItem(painter, item);
    painter.restore();
}

void PreparedReport::render(QPagedPaintDevice& device, int from, int to) const
{
    from = qMax(0, from);
    to = qMin(to, pageCount() - 1);
    if (from > to)
        return;
    device.setPageLayout(layoutFor(pages.at(from)));
    QPainter painter(&device);
    const qreal scale = device.logicalDpiX() / pixelsPerInch;
    for (int p = from; p <= to; ++p) {
        if (p > from) {
            device.setPageLayout(layoutFor(pages.at(p)));
            device.newPage();
        }
        painter.save();
        painter.scale(scale, device.logicalDpiY() / pixelsPerInch);
        paintPage(painter, p);
        painter.restore();
    }
}

void PreparedReport::print(QPrinter& printer) const
{
    printer.setFullPage(true);
    int from = 0;
    int to = pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = printer.toPage() > 0 ? printer.toPage() - 1 : to;
    }
    render(printer, from, to);
}

QString PreparedReport::writePdf(const QString& fileName, const QString& title) const
{
    if (isEmpty())
        return QStringLiteral("sestava nemá žádnou stránku");
    FileOutput file(fileName);
    if (!file.open())
        return file.failure();
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("IS Velsora"));
        pdf.setResolution(600);
        render(pdf, 0, pageCount() - 1);
    }
    if (!file.commit())
        return file.failure();
    return QString();
}

QString PreparedReport::save(const QString& fileName) const
{
    FileOutput file(fileName);
    if (!file.open())
        return file.failure();
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << fileMagic << fileVersion << quint32(pages.size());
    for (const Page& page : pages) {
        out << page.size << quint32(page.items.size());
        for (const PageItem& item : page.items)
            writeItem(out, item);
    }
    if (!file.commit())
        return file.failure();
    return QString();
}

std::optional<PreparedReport> PreparedReport::open(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, pageCount = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != fileMagic || version != fileVersion) {
        *error = QStringLiteral("soubor není uložená sestava");
        return std::nullopt;
    }
    in >> pageCount;
    PreparedReport report;
    const QString damaged = QStringLiteral("soubor sestavy je poškozený");
    for (quint32 p = 0; p < pageCount && in.status() == QDataStream::Ok; ++p) {
        Page page;
        quint32 items = 0;
        in >> page.size >> items;
        if (in.status() != QDataStream::Ok || !isPaperSide(page.size.width()) || !isPaperSide(page.size.height())
            || items > 1000000) {
            *error = damaged;
            return std::nullopt;
        }
        for (quint32 i = 0; i < items; ++i) {
            PageItem item;
            if (!readItem(in, item)) {
                *error = damaged;
                return std::nullopt;
            }
            page.items.append(item);
        }
        report.pages.append(page);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        *error = damaged;
        return std::nullopt;
    }
    return report;
}

Match PreparedReport::find(const QString& needle, const Match& after) const
{
    if (needle.isEmpty())
        return Match();
    int page = after.isValid() ? after.page : 0;
    int item = after.isValid() ? after.item : 0;
    int from = after.isValid() ? after.start + 1 : 0;
    for (; page < pages.size(); ++page, item = 0) {
        const QList<PageItem>& items = pages.at(page).items;
        for (; item < items.size(); ++item, from = 0) {
            const PageItem& it = items.at(item);
            if (!it.text || it.lineCount <= 0)
                continue;
            const int base = it.shownStart();
            const int at = it.shownText().indexOf(needle, qMax(0, from - base), Qt::CaseInsensitive);
            if (at >= 0)
                return Match { page, item, base + at, int(needle.size()) };
        }
    }
    return Match();
}

QList<QRectF> PreparedReport::matchRects(const Match& match) const
{
    if (!match.isValid() || match.page >= pages.size() || match.item >= pages.at(match.page).items.size())
        return {};
    const PageItem& it = pages.at(match.page).items.at(match.item);
    if (!it.text)
        return {};
    QList<QRectF> rects = it.text->rangeRects(match.start, match.length, it.firstLine, it.lineCount);
    for (QRectF& r : rects)
        r.translate(it.textOrigin);
    return rects;
}

QStringList PreparedReport::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pages.size())
        return texts;
    for (const PageItem& item : pages.at(page).items)
        if (item.kind == PageItem::Kind::Text && item.lineCount > 0)
            texts.append(item.shownText().replace(QChar::LineSeparator, u'\n'));
    return texts;
}

} // namespace report
