#include "platform/report/Report.h"

#include "platform/formats/Clock.h"
#include "platform/formats/DateTime.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace report {

using Sources = QHash<QString, std::shared_ptr<const DataSource>>;
using Rows = QHash<QString, int>;

namespace {

constexpr qreal eps = 0.01;

struct BandSlice
{
    qreal height = 0;
    QList<PageItem> items;
};

void moveItem(PageItem& item, const QPointF& by)
{
    item.rect.translate(by);
    item.textOrigin += by;
    item.line.translate(by);
}

// How many of a text item's lines end above `cut`.
int linesAbove(const PageItem& item, qreal cut)
{
    if (!item.text || item.lineCount <= 0)
        return 0;
    const int last = item.text->lastLineWithin(item.firstLine, cut - item.textOrigin.y());
    return qBound(0, last - item.firstLine + 1, item.lineCount);
}

// Shows as many lines as the rectangle holds and places them by the vertical alignment.
void fitText(PageItem& item, Qt::Alignment vAlign)
{
    const TextBlock& t = *item.text;
    const TextStyle& s = t.style();
    const qreal room = item.rect.height() - 2 * s.gapY;
    item.firstLine = 0;
    item.lineCount = t.lineCount();
    item.clip = !s.wordWrap;
    qreal offset = 0;
    const qreal needed = t.linesHeight(0, t.lineCount());
    if (needed > room + 0.5) {
        item.lineCount = qMax(0, t.lastLineWithin(0, room) + 1);
        item.clip = true;
    } else if (vAlign & Qt::AlignVCenter) {
        offset = (room - needed) / 2;
    } else if (vAlign & Qt::AlignBottom) {
        offset = room - needed;
    }
    item.textOrigin = item.rect.topLeft() + QPointF(s.gapX, s.gapY + offset);
}

// Whether any text of the slice still has lines to print.
bool showsText(const BandSlice& slice)
{
    return std::any_of(slice.items.cbegin(), slice.items.cend(),
        [](const PageItem& item) { return item.kind == PageItem::Kind::Text && item.text && item.lineCount > 0; });
}

// Splits a band where lines of its texts end, at `limit` or above it; the head is empty
// when not even the first line of a text that crosses the limit fits.
std::pair<BandSlice, BandSlice> splitSlice(const BandSlice& slice, qreal limit)
{
    qreal cut = limit;
    for (bool changed = true; changed && cut > eps;) {
        changed = false;
        for (const PageItem& item : slice.items) {
            if (item.kind != PageItem::Kind::Text || item.rect.top() >= cut - eps || item.rect.bottom() <= cut + eps)
                continue;
            if (!item.text || item.lineCount <= 0)
                continue;
            const int fit = linesAbove(item, cut);
            if (fit == item.lineCount)
                continue;
            const qreal newCut
                = fit == 0 ? item.rect.top() : item.textOrigin.y() + item.text->linesHeight(item.firstLine, fit);
            if (newCut < cut - eps) {
                cut = newCut;
                changed = true;
            }
        }
    }
    BandSlice head, tail;
    if (cut <= eps) {
        tail = slice;
        return { head, tail };
    }
    head.height = cut;
    tail.height = slice.height - cut;
    const QPointF up(0, -cut);
    for (const PageItem& item : slice.items) {
        if (item.kind == PageItem::Kind::Line) {
            const QLineF& l = item.line;
            if (qMax(l.y1(), l.y2()) <= cut + eps) {
                head.items.append(item);
            } else if (qMin(l.y1(), l.y2()) >= cut - eps) {
                tail.items.append(item);
                moveItem(tail.items.last(), up);
            } else {
                const QPointF at = l.pointAt((cut - l.y1()) / (l.y2() - l.y1()));
                const bool downwards = l.y1() < l.y2();
                PageItem h = item, t = item;
                h.line = downwards ? QLineF(l.p1(), at) : QLineF(at, l.p2());
                t.line = downwards ? QLineF(at, l.p2()) : QLineF(l.p1(), at);
                head.items.append(h);
                moveItem(t, up);
                tail.items.append(t);
            }
            continue;
        }
        if (item.rect.bottom() <= cut + eps) {
            head.items.append(item);
            continue;
        }
        if (item.rect.top() >= cut - eps) {
            tail.items.append(item);
            moveItem(tail.items.last(), up);
            continue;
        }
        // A text that goes on over the cut: its lines above stay, the rest moves on, the
        // frame stays open where the text goes on.
        const int fit = linesAbove(item, cut);
        PageItem h = item;
        h.rect.setBottom(cut);
        h.lineCount = fit;
        h.frame.sides &= ~FrameBottom;
        h.deferred.reset();
        head.items.append(h);
        PageItem t = item;
        t.rect.setTop(cut);
        t.firstLine = item.firstLine + fit;
        t.lineCount = item.lineCount - fit;
        if (item.text && fit > 0)
            t.textOrigin.setY(item.textOrigin.y() + item.text->linesHeight(item.firstLine, fit));
        t.textOrigin.setY(qMax(t.textOrigin.y(), cut));
        t.frame.sides &= ~FrameTop;
        t.deferred.reset();
        moveItem(t, up);
        tail.items.append(t);
    }
    return { head, tail };
}

} // namespace

QString templateLoadMessage(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Šablonu sestavy „%1“ nelze načíst: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

bool refersToPages(const QString& text)
{
    // Blanks inside the brackets are allowed, as expandText() allows them.
    return text.contains(QLatin1String("Page#"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("Pages#"), Qt::CaseInsensitive);
}

QString expandText(const QString& text, const Sources& sources, const Rows& rows, int page, int totalPages)
{
    if (!text.contains(u'['))
        return text;
    static const QRegularExpression token(QStringLiteral(R"re(\[([^\[\]]*)\])re"));
    static const QRegularExpression field(QStringLiteral(R"re(^\s*([^."]+?)\s*\.\s*"?([^"]*?)"?\s*$)re"));
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        const QString inner = m.captured(1).trimmed();
        if (inner.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0 && page > 0) {
            out += QString::number(page);
        } else if (inner.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0 && page > 0) {
            out += QString::number(totalPages);
        } else if (inner.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
            out += printedText(fmt::Clock::today());
        } else if (const QRegularExpressionMatch f = field.match(inner);
                   f.hasMatch() && sources.contains(f.captured(1).toLower())) {
            const QString name = f.captured(1).toLower();
            const DataSource& source = *sources.value(name);
            const int index = source.fieldIndex(f.captured(2));
            if (index >= 0)
                out += printedText(source.value(rows.value(name, 0), index));
        } else {
            out += m.captured(0);
        }
    }
    out += QStringView(text).mid(pos);
    return out;
}

// Lays the template's bands out on pages, row by row.
class Builder
{
public:
    explicit Builder(const Report& report)
        : m_report(report)
    {
    }

    PreparedReport build()
    {
        for (const TemplatePage& page : m_report.m_template.pages)
            buildPage(page);
        fillInPageNumbers();
        return std::move(m_out);
    }

private:
    void buildPage(const TemplatePage& page)
    {
        const PageSetup setup = m_report.m_pageSetup.value_or(page.setup);
        m_page = &page;
        m_paper = setup.orientedPaperMm() * pixelsPerMm;
        m_margins = setup.marginsMm * pixelsPerMm;
        m_firstOfTemplatePage = true;
        m_rows.clear();
        newPage();
        for (const Band* band : page.bandsOf(Band::Kind::MasterData)) {
            const QString name = band->dataSetName.toLower();
            const auto source = m_report.m_sources.value(name);
            const int rows = source ? source->rowCount() : 0;
            for (int row = 0; row < rows; ++row) {
                m_rows.insert(name, row);
                place(instantiate(*band), band->allowSplit);
            }
            m_rows.remove(name);
        }
        for (const Band* band : page.bandsOf(Band::Kind::ReportSummary))
            place(instantiate(*band), band->allowSplit);
        finishPage();
    }

    BandSlice instantiate(const Band& band) const
    {
        struct Placed
        {
            qreal designTop, designBottom, growth = 0, shift = 0;
            Qt::Alignment vAlign;
        };
        BandSlice slice;
        QList<Placed> placed;
        for (const TemplateObject& o : band.objects) {
            PageItem item;
            item.rect = o.rect;
            item.frame = o.frame;
            Placed p { o.rect.top(), o.rect.bottom(), 0, 0, o.vAlign };
            if (o.kind == TemplateObject::Kind::Line) {
                item.kind = PageItem::Kind::Line;
            } else {
                item.fill = o.fill;
                const QString source = o.dataField.isEmpty()
                    ? o.text
                    : QStringLiteral("[%1.\"%2\"]")
                          .arg(o.dataSetName.isEmpty() ? band.dataSetName : o.dataSetName, o.dataField);
                const TextStyle style { o.font, o.hAlign, o.wordWrap, o.gapX, o.gapY, o.lineSpacing };
                const int pageNo = int(m_out.pages.size());
                auto text = std::make_shared<const TextBlock>(
                    expandText(source, m_report.m_sources, m_rows, pageNo, pageNo), style, o.rect.width());
                if (refersToPages(source))
                    item.deferred = std::make_shared<const DeferredText>(DeferredText { source, m_rows, o.vAlign });
                if (o.stretch && text->lineCount() > 0) {
                    const qreal needed = text->linesHeight(0, text->lineCount()) + 2 * o.gapY;
                    p.growth = qMax<qreal>(0, needed - o.rect.height());
                    item.rect.setHeight(o.rect.height() + p.growth);
                }
                item.text = text;
            }
            slice.items.append(item);
            placed.append(p);
        }
        // What lies below a grown text moves down with it.
        QList<int> order(placed.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(
            order.begin(), order.end(), [&](int a, int b) { return placed.at(a).designTop < placed.at(b).designTop; });
        qreal grown = 0;
        for (int i : order) {
            Placed& p = placed[i];
            for (int j : order)
                if (j != i && placed.at(j).growth > 0 && placed.at(j).designBottom <= p.designTop + eps)
                    p.shift = qMax(p.shift, placed.at(j).shift + placed.at(j).growth);
            grown = qMax(grown, p.shift + p.growth);
        }
        slice.height = band.height + (band.stretched ? grown : 0);
        for (int i = 0; i < slice.items.size(); ++i) {
            PageItem& item = slice.items[i];
            item.rect.translate(0, placed.at(i).shift);
            if (item.rect.bottom() > slice.height + eps)
                item.rect.setBottom(qMax(item.rect.top(), slice.height));
            if (item.kind == PageItem::Kind::Line)
                item.line = QLineF(item.rect.topLeft(), item.rect.bottomRight());
            else
                fitText(item, placed.at(i).vAlign);
        }
        return slice;
    }

    BandSlice instantiateAll(Band::Kind kind) const
    {
        BandSlice all;
        for (const Band* band : m_page->bandsOf(kind)) {
            BandSlice one = instantiate(*band);
            for (PageItem& item : one.items) {
                moveItem(item, QPointF(0, all.height));
                all.items.append(item);
            }
            all.height += one.height;
        }
        return all;
    }

    void put(const BandSlice& slice)
    {
        const QPointF at(m_margins.left(), m_y);
        for (PageItem item : slice.items) {
            moveItem(item, at);
            m_out.pages.last().items.append(item);
        }
        m_y += slice.height;
    }

    void newPage()
    {
        if (!m_out.pages.isEmpty() && m_pageOpen)
            finishPage();
        m_out.pages.append(Page { m_paper, {} });
        m_pageOpen = true;
        m_y = m_margins.top();
        m_footer = instantiateAll(Band::Kind::PageFooter);
        m_bottomLimit = m_paper.height() - m_margins.bottom() - m_footer.height;
        const bool title = m_firstOfTemplatePage;
        m_firstOfTemplatePage = false;
        if (title && m_page->titleBeforeHeader)
            put(instantiateAll(Band::Kind::ReportTitle));
        put(instantiateAll(Band::Kind::PageHeader));
        if (title && !m_page->titleBeforeHeader)
            put(instantiateAll(Band::Kind::ReportTitle));
        m_bodyTop = m_y;
    }

    void finishPage()
    {
        m_y = m_paper.height() - m_margins.bottom() - m_footer.height;
        put(m_footer);
        m_pageOpen = false;
    }

    // A band that does not fit goes to the next page; one taller than a page, or one
    // allowed to split, breaks between lines of its texts.
    void place(BandSlice slice, bool allowSplit)
    {
        if (slice.items.isEmpty() && slice.height <= eps)
            return;
        for (;;) {
            const qreal room = m_bottomLimit - m_y;
            if (slice.height <= room + eps) {
                put(slice);
                return;
            }
            const bool fresh = m_y <= m_bodyTop + eps;
            const bool tallerThanPage = slice.height > m_bottomLimit - m_bodyTop + eps;
            // Only text goes on over a page break: a band whose texts have all been placed
            // is not cut into pages for its lines and empty space, however tall the
            // template made it.
            if ((allowSplit || tallerThanPage || fresh) && showsText(slice)) {
                auto [head, tail] = splitSlice(slice, room);
                if (!head.items.isEmpty()) {
                    put(head);
                    newPage();
                    slice = std::move(tail);
                    continue;
                }
            }
            if (!fresh) {
                newPage();
                continue;
            }
            // Not one line fits on an empty page: it prints cut off at the page's end.
            put(slice);
            return;
        }
    }

    void fillInPageNumbers()
    {
        const int total = m_out.pageCount();
        for (int p = 0; p < total; ++p) {
            for (PageItem& item : m_out.pages[p].items) {
                if (!item.deferred)
                    continue;
                const TextBlock& old = *item.text;
                item.text = std::make_shared<const TextBlock>(
                    expandText(item.deferred->text, m_report.m_sources, item.deferred->rows, p + 1, total), old.style(),
                    old.objectWidth());
                fitText(item, item.deferred->vAlign);
            }
        }
    }

    const Report& m_report;
    PreparedReport m_out;
    Rows m_rows;
    const TemplatePage* m_page = nullptr;
    QSizeF m_paper;
    QMarginsF m_margins;
    BandSlice m_footer;
    qreal m_y = 0;
    qreal m_bodyTop = 0;
    qreal m_bottomLimit = 0;
    bool m_firstOfTemplatePage = true;
    bool m_pageOpen = false;
};

bool Report::loadFromFile(const QString& fileName)
{
    clear();
    m_fileName = fileName;
    QFile file(fileName);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(file.errorString());
    loadFromXml(file.readAll());
    return true;
}

void Report::loadFromXml(const QByteArray& xml)
{
    m_template = Template();
    m_template = parseTemplate(xml);
}

void Report::clear()
{
    m_template = Template();
}

void Report::setDataSource(const QString& name, std::shared_ptr<const DataSource> source)
{
    m_sources.insert(name.toLower(), std::move(source));
}

PageSetup Report::pageSetup() const
{
    if (m_pageSetup)
        return *m_pageSetup;
    return m_template.pages.isEmpty() ? PageSetup() : m_template.pages.first().setup;
}

PreparedReport Report::prepare() const
{
    return Builder(*this).build();
}

} // namespace report
