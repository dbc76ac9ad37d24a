#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <stdexcept>

// A report template as the report engine keeps it: the XML form of a report with pages,
// bands and objects, read as far as this program prints. Lengths of objects and bands are
// report pixels (96 to the inch), those of the paper millimetres, as the form stores them.
namespace report {

constexpr qreal pixelsPerInch = 96.0;
constexpr qreal pixelsPerMm = pixelsPerInch / 25.4;

// The bounds of every number read from a template or a saved report, in either of them:
// within them nothing that lays out or paints a report overflows. A length or position
// in report pixels (about 2.6 km; a text layout keeps its lengths in 32-bit fixed point,
// 1/64 of a pixel), a side or margin of the paper in millimetres (the largest page a PDF
// holds), the em of a font in pixels.
constexpr qreal maxLength = 1e7;
constexpr qreal maxPaperMm = 5000;
constexpr qreal maxFontPixels = 2000;

// A file that exists but cannot be read as a template; the reason is Czech.
class TemplateError : public std::runtime_error
{
public:
    explicit TemplateError(const QString& reason)
        : std::runtime_error(reason.toStdString())
        , m_reason(reason)
    {
    }
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

enum FrameSide
{
    FrameLeft = 1,
    FrameRight = 2,
    FrameTop = 4,
    FrameBottom = 8
};

struct Frame
{
    int sides = 0; // FrameSide bits
    qreal width = 1;
    QColor color = Qt::black;
};

struct FontSpec
{
    QString family = QStringLiteral("Arial");
    qreal pixelSize = 13; // the em, in report pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
};

struct TemplateObject
{
    enum class Kind
    {
        Text,
        Line // from the top left corner of rect to its bottom right one
    };
    Kind kind = Kind::Text;
    QString name;
    QRectF rect; // within its band
    // Text: the text with [dataset."FIELD"], [Page#], [TotalPages#] and [Date], or the
    // field named by dataSetName and dataField.
    QString text;
    QString dataSetName;
    QString dataField;
    FontSpec font;
    Qt::Alignment hAlign = Qt::AlignLeft;
    Qt::Alignment vAlign = Qt::AlignTop;
    bool wordWrap = true;
    bool stretch = false; // grows to its text
    qreal gapX = 2;
    qreal gapY = 1;
    qreal lineSpacing = 2;
    Frame frame; // a line's pen too
    QColor fill; // invalid: none
};

struct Band
{
    enum class Kind
    {
        ReportTitle,
        PageHeader,
        MasterData,
        PageFooter,
        ReportSummary
    };
    Kind kind = Kind::MasterData;
    QString name;
    qreal top = 0; // where the designer shows it; orders bands of one kind
    qreal height = 0;
    QString dataSetName; // master data
    bool stretched = false; // grows with its stretching objects
    bool allowSplit = false; // may split where the page ends instead of moving on
    QList<TemplateObject> objects;
};

struct PageSetup
{
    QSizeF paperMm { 210, 297 };
    QMarginsF marginsMm { 10, 10, 10, 10 };
    bool landscape = false;
    // The paper as it lies, in millimetres.
    QSizeF orientedPaperMm() const;
};

struct TemplatePage
{
    PageSetup setup;
    bool titleBeforeHeader = true;
    QList<Band> bands; // in the order of the form
    QList<const Band*> bandsOf(Band::Kind kind) const;
};

struct Template
{
    QList<TemplatePage> pages;
    // Elements of the form outside what this engine prints (pictures, scripts, other band
    // kinds); attributes outside it are not counted.
    int skippedObjects = 0;
};

// Reads the XML form; throws TemplateError for a text that is no template. Printing reads
// it: as far as the end of the root element and never what follows, so that a template
// that prints keeps printing.
Template parseTemplate(const QByteArray& xml);
// The same, and the whole text must be well-formed XML: after the root element only white
// space, comments and processing instructions. What the template editor saves.
Template parseWholeTemplate(const QByteArray& xml);

} // namespace report
