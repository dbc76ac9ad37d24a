#pragma once

#include "platform/report/PageModel.h"
#include "platform/report/Template.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace report {

class PreviewView;
class Report;

// The report preview: printing, opening and saving a prepared report, zoom and page
// navigation, search, page setup, the hand and zoom tools, editing the template as text
// and the quick export to PDF. Modal, like every window of the program but the main one.
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    // Builds `report` (not owned) and shows it; page setup and editing rebuild it. Without
    // a report the preview shows only reports opened from files. While a saved report is
    // shown, page setup is not offered: its pages are fixed.
    explicit PreviewDialog(Report* report, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    const PreparedReport& prepared() const { return m_prepared; }
    PreviewView* view() const { return m_view; }
    QString statusText() const;

    void printReport();
    void openReport();
    void saveReport();
    void exportPdf();
    // Save and export to the file chosen; a failure is shown and leaves no file behind.
    bool saveReportTo(const QString& file);
    bool exportPdfTo(const QString& file);
    void pageSetup();
    void editTemplate();
    void findNext();

    // Takes the paper of a page setup and builds the report again.
    void applyPageSetup(const PageSetup& setup);
    // Builds the report again from its template and data, in place of a saved report too.
    void rebuild();

private:
    QAction* addAction(const QString& objectName, const QString& text, const QKeySequence& key = QKeySequence());
    void showPrepared(PreparedReport prepared);
    // The report built from its template, the status naming the template.
    void showBuilt();
    void updateState();
    void goToTypedPage();

    Report* m_report;
    PreparedReport m_prepared;
    PreviewView* m_view;
    QSpinBox* m_page;
    QLabel* m_pageCount;
    QLineEdit* m_search;
    QLabel* m_status;
    QAction* m_pageSetup = nullptr;
    bool m_savedShown = false; // a saved report's pages, not the report's own
    QString m_source; // what the status line says the pages come from
    QList<QAction*> m_needPages;
};

// Asks for a file in the program's own file dialog, which tests can drive; empty when
// the user cancels.
QString chooseFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix, bool save);

} // namespace report
