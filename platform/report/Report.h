#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/PageModel.h"
#include "platform/report/Template.h"

#include <QHash>
#include <memory>
#include <optional>

namespace report {

// A report: a template, the datasets it reads by name, and the building of the page
// model. A template is data, never code: its texts know fields, page numbers and the
// date, and nothing else is evaluated.
class Report
{
public:
    // Empties the report and reads the template file. A missing file leaves the report
    // empty and returns false; a file that cannot be read as a template throws
    // TemplateError, leaving the report empty too.
    bool loadFromFile(const QString& fileName);
    void loadFromXml(const QByteArray& xml); // throws TemplateError
    void clear();

    bool isEmpty() const { return m_template.pages.isEmpty(); }
    QString fileName() const { return m_fileName; }
    const Template& reportTemplate() const { return m_template; }

    // Dataset names match without regard to letter case; the report does not own the data.
    void setDataSource(const QString& name, std::shared_ptr<const DataSource> source);

    // The paper chosen in the preview's page setup; it replaces every page's own.
    void setPageSetup(const std::optional<PageSetup>& setup) { m_pageSetup = setup; }
    std::optional<PageSetup> pageSetupOverride() const { return m_pageSetup; }
    // The paper of the first page as it will print.
    PageSetup pageSetup() const;

    // Builds the page model in two passes: the first lays out every text once and breaks
    // the pages, the second fills in the page numbers, knowing their count.
    PreparedReport prepare() const;

private:
    friend class Builder;
    Template m_template;
    QString m_fileName;
    QHash<QString, std::shared_ptr<const DataSource>> m_sources; // lower-case names
    std::optional<PageSetup> m_pageSetup;
};

// The text of a template text with its fields read from the given rows and the page
// numbers filled in (page 0 leaves [Page#] and [TotalPages#] as they are).
QString expandText(const QString& text, const QHash<QString, std::shared_ptr<const DataSource>>& sources,
    const QHash<QString, int>& rows, int page, int totalPages);

// "Šablonu sestavy „file“ nelze načíst: reason", the message of a file that exists but is
// no template.
QString templateLoadMessage(const QString& fileName, const QString& reason);

// True for a text that names the page number or the page count.
bool refersToPages(const QString& text);

} // namespace report
