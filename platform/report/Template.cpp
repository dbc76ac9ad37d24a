#include "platform/report/Template.h"

#include "platform/formats/ColorText.h"

#include <QHash>
#include <QXmlStreamReader>
#include <cmath>

namespace report {

QSizeF PageSetup::orientedPaperMm() const
{
    const qreal shorter = qMin(paperMm.width(), paperMm.height());
    const qreal longer = qMax(paperMm.width(), paperMm.height());
    if (paperMm.width() == paperMm.height())
        return paperMm;
    return landscape ? QSizeF(longer, shorter) : QSizeF(shorter, longer);
}

QList<const Band*> TemplatePage::bandsOf(Band::Kind kind) const
{
    QList<const Band*> found;
    for (const Band& b : bands)
        if (b.kind == kind)
            found.append(&b);
    std::stable_sort(found.begin(), found.end(), [](const Band* a, const Band* b) { return a->top < b->top; });
    return found;
}

namespace {

using Attributes = QHash<QString, QString>;

// Attribute names compare without regard to case, as the form's property names do.
Attributes attributesOf(const QXmlStreamReader& xml)
{
    Attributes a;
    for (const QXmlStreamAttribute& attr : xml.attributes())
        a.insert(attr.name().toString().toLower(), attr.value().toString());
    return a;
}

class Reader
{
public:
    explicit Reader(const QByteArray& data)
        : m_xml(data)
    {
    }

    Template read(bool whole)
    {
        if (!m_xml.readNextStartElement())
            fail(QStringLiteral("soubor neobsahuje XML"));
        if (m_xml.name().compare(QLatin1String("TfrxReport"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("kořenový prvek „%1“ není sestava (TfrxReport)").arg(m_xml.name().toString()));
        while (m_xml.readNextStartElement()) {
            if (is("TfrxReportPage"))
                m_template.pages.append(readPage());
            else
                m_xml.skipCurrentElement(); // dictionary, variables, script, dialogue pages
        }
        checkXml();
        if (whole)
            readPastRoot();
        return m_template;
    }

private:
    bool is(const char* name) const { return m_xml.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

    [[noreturn]] void fail(const QString& reason) const
    {
        throw TemplateError(QStringLiteral("řádek %1: %2").arg(m_xml.lineNumber()).arg(reason));
    }

    void checkXml() const
    {
        if (m_xml.hasError())
            fail(QStringLiteral("chyba XML: %1").arg(m_xml.errorString()));
    }

    // Well-formed XML has only white space, comments and processing instructions after its
    // root element. The stream reader refuses the rest itself, except a document type.
    void readPastRoot()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid: // an error, reported below
                break;
            case QXmlStreamReader::Characters:
                if (m_xml.isWhitespace())
                    break;
                [[fallthrough]];
            default:
                fail(QStringLiteral(
                    "za koncem kořenového prvku smí být jen mezery, komentáře a instrukce pro zpracování"));
            }
        }
        checkXml();
    }

    // A number from -limit to limit.
    qreal number(const Attributes& a, const char* name, qreal fallback, qreal limit = maxLength) const
    {
        const QString text = a.value(QLatin1String(name).toString().toLower());
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const qreal v = QString(text).replace(u',', u'.').trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v))
            fail(QStringLiteral("hodnota „%1“ atributu %2 není číslo").arg(text, QLatin1String(name)));
        if (qAbs(v) > limit)
            fail(QStringLiteral("hodnota „%1“ atributu %2 je mimo povolené meze").arg(text, QLatin1String(name)));
        return v;
    }

    static bool boolean(const Attributes& a, const char* name, bool fallback)
    {
        const QString text = a.value(QLatin1String(name).toString().toLower()).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return false;
        return fallback;
    }

    // A set is written either as its number or as its names, such as "[fsBold,fsItalic]".
    static int setBits(const QString& text, const QStringList& names)
    {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (ok)
            return n;
        int bits = 0;
        QString inner = text;
        inner.remove(u'[').remove(u']');
        for (const QString& part : inner.split(u',', Qt::SkipEmptyParts))
            for (int k = 0; k < names.size(); ++k)
                if (names.at(k).compare(part.trimmed(), Qt::CaseInsensitive) == 0)
                    bits |= 1 << k;
        return bits;
    }

    // Colours are the platform's 00BBGGRR numbers (negative ones name system colours),
    // "$" and hex digits, or names such as clBlack; clNone gives no colour. A text that is
    // none of these is refused.
    QColor color(const Attributes& a, const char* name, const QColor& fallback) const
    {
        const QString text = a.value(QLatin1String(name).toString().toLower()).trimmed();
        if (text.isEmpty())
            return fallback;
        if (text.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0)
            return QColor();
        const auto bgr = fmt::colorFromText(text);
        if (!bgr)
            fail(QStringLiteral("hodnota „%1“ atributu %2 není barva").arg(text, QLatin1String(name)));
        if (*bgr == 0x1FFFFFFFu)
            return QColor();
        if ((*bgr & 0xFF000000u) == 0xFF000000u) {
            // Paper is not a screen: the window colour is white, the face of a button light
            // grey, every other system colour prints black.
            switch (*bgr & 0xFFu) {
            case 5:
                return Qt::white;
            case 15:
                return QColor(0xF0, 0xF0, 0xF0);
            default:
                return Qt::black;
            }
        }
        return QColor(int(*bgr & 0xFFu), int((*bgr >> 8) & 0xFFu), int((*bgr >> 16) & 0xFFu));
    }

    TemplatePage readPage()
    {
        const Attributes a = attributesOf(m_xml);
        TemplatePage page;
        page.setup.paperMm
            = QSizeF(number(a, "PaperWidth", 210, maxPaperMm), number(a, "PaperHeight", 297, maxPaperMm));
        page.setup.marginsMm
            = QMarginsF(number(a, "LeftMargin", 10, maxPaperMm), number(a, "TopMargin", 10, maxPaperMm),
                number(a, "RightMargin", 10, maxPaperMm), number(a, "BottomMargin", 10, maxPaperMm));
        page.setup.landscape
            = a.value(QStringLiteral("orientation")).compare(QLatin1String("poLandscape"), Qt::CaseInsensitive) == 0;
        page.titleBeforeHeader = boolean(a, "TitleBeforeHeader", true);
        if (page.setup.paperMm.width() <= 0 || page.setup.paperMm.height() <= 0)
            fail(QStringLiteral("rozměr papíru musí být kladný"));
        static const QHash<QString, Band::Kind> kinds {
            { QStringLiteral("tfrxreporttitle"), Band::Kind::ReportTitle },
            { QStringLiteral("tfrxpageheader"), Band::Kind::PageHeader },
            { QStringLiteral("tfrxmasterdata"), Band::Kind::MasterData },
            { QStringLiteral("tfrxpagefooter"), Band::Kind::PageFooter },
            { QStringLiteral("tfrxreportsummary"), Band::Kind::ReportSummary },
        };
        while (m_xml.readNextStartElement()) {
            const auto kind = kinds.constFind(m_xml.name().toString().toLower());
            if (kind == kinds.constEnd()) {
                ++m_template.skippedObjects;
                m_xml.skipCurrentElement();
                continue;
            }
            page.bands.append(readBand(*kind));
        }
        return page;
    }

    Band readBand(Band::Kind kind)
    {
        const Attributes a = attributesOf(m_xml);
        Band band;
        band.kind = kind;
        band.name = a.value(QStringLiteral("name"));
        band.top = number(a, "Top", 0);
        band.height = qMax<qreal>(0, number(a, "Height", 0));
        band.dataSetName = a.value(QStringLiteral("datasetname"));
        band.stretched = boolean(a, "Stretched", false);
        band.allowSplit = boolean(a, "AllowSplit", false);
        while (m_xml.readNextStartElement()) {
            if (is("TfrxMemoView"))
                band.objects.append(readText());
            else if (is("TfrxLineView"))
                band.objects.append(readLine());
            else {
                ++m_template.skippedObjects;
                m_xml.skipCurrentElement();
            }
        }
        return band;
    }

    void readGeometry(const Attributes& a, TemplateObject& o)
    {
        o.name = a.value(QStringLiteral("name"));
        o.rect = QRectF(number(a, "Left", 0), number(a, "Top", 0), number(a, "Width", 0), number(a, "Height", 0));
        o.frame.width = qMax<qreal>(0, number(a, "Frame.Width", 1));
        o.frame.color = color(a, "Frame.Color", Qt::black);
        m_xml.skipCurrentElement(); // highlights, formats and the like
    }

    TemplateObject readText()
    {
        const Attributes a = attributesOf(m_xml);
        TemplateObject o;
        o.kind = TemplateObject::Kind::Text;
        o.text = a.contains(QStringLiteral("text")) ? a.value(QStringLiteral("text"))
                                                    : a.value(QStringLiteral("memo.text"));
        o.dataSetName = a.value(QStringLiteral("datasetname"));
        o.dataField = a.value(QStringLiteral("datafield"));

        FontSpec& f = o.font;
        if (a.contains(QStringLiteral("font.name")))
            f.family = a.value(QStringLiteral("font.name"));
        // The form keeps the height in pixels (negative: the em without the leading);
        // a size in points is read when no height is given.
        if (a.contains(QStringLiteral("font.height")))
            f.pixelSize = qAbs(number(a, "Font.Height", -13, maxFontPixels));
        else if (a.contains(QStringLiteral("font.size")))
            f.pixelSize = number(a, "Font.Size", 10, maxFontPixels * 72.0 / pixelsPerInch) * pixelsPerInch / 72.0;
        if (f.pixelSize <= 0)
            f.pixelSize = 13;
        const int style = setBits(a.value(QStringLiteral("font.style")),
            { QStringLiteral("fsBold"), QStringLiteral("fsItalic"), QStringLiteral("fsUnderline") });
        f.bold = style & 1;
        f.italic = style & 2;
        f.underline = style & 4;
        f.color = color(a, "Font.Color", Qt::black);
        if (!f.color.isValid())
            f.color = Qt::black;

        static const QHash<QString, Qt::Alignment> h { { QStringLiteral("haleft"), Qt::AlignLeft },
            { QStringLiteral("haright"), Qt::AlignRight }, { QStringLiteral("hacenter"), Qt::AlignHCenter },
            { QStringLiteral("hablock"), Qt::AlignJustify } };
        static const QHash<QString, Qt::Alignment> v { { QStringLiteral("vatop"), Qt::AlignTop },
            { QStringLiteral("vabottom"), Qt::AlignBottom }, { QStringLiteral("vacenter"), Qt::AlignVCenter } };
        o.hAlign = h.value(a.value(QStringLiteral("halign")).toLower(), Qt::AlignLeft);
        o.vAlign = v.value(a.value(QStringLiteral("valign")).toLower(), Qt::AlignTop);
        o.wordWrap = boolean(a, "WordWrap", true);
        const QString stretch = a.value(QStringLiteral("stretchmode"));
        o.stretch = stretch.compare(QLatin1String("smActualHeight"), Qt::CaseInsensitive) == 0
            || stretch.compare(QLatin1String("smMaxHeight"), Qt::CaseInsensitive) == 0;
        o.gapX = qMax<qreal>(0, number(a, "GapX", 2));
        o.gapY = qMax<qreal>(0, number(a, "GapY", 1));
        o.lineSpacing = number(a, "LineSpacing", 2);
        o.frame.sides = setBits(a.value(QStringLiteral("frame.typ")),
                            { QStringLiteral("ftLeft"), QStringLiteral("ftRight"), QStringLiteral("ftTop"),
                                QStringLiteral("ftBottom") })
            & 15;
        o.fill = color(a, a.contains(QStringLiteral("fill.backcolor")) ? "Fill.BackColor" : "Color", QColor());
        readGeometry(a, o);
        return o;
    }

    TemplateObject readLine()
    {
        const Attributes a = attributesOf(m_xml);
        TemplateObject o;
        o.kind = TemplateObject::Kind::Line;
        readGeometry(a, o);
        if (!o.frame.color.isValid())
            o.frame.color = Qt::black;
        return o;
    }

    QXmlStreamReader m_xml;
    Template m_template;
};

} // namespace

Template parseTemplate(const QByteArray& xml)
{
    return Reader(xml).read(false);
}

Template parseWholeTemplate(const QByteArray& xml)
{
    return Reader(xml).read(true);
}

} // namespace report
