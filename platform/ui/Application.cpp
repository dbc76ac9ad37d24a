#include "platform/ui/Application.h"

#include "platform/ui/MessageBoxes.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>

namespace ui {

namespace {

// Qt 6 asks for the names of folders, drives and links under a context of their own,
// while Qt's Czech catalogue still holds them under the file dialog's; without this the
// file dialog calls a folder "Folder".
class FileTypeTranslator : public QTranslator
{
public:
    FileTypeTranslator(const QTranslator* catalogue, QObject* parent)
        : QTranslator(parent)
        , m_catalogue(catalogue)
    {
    }

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        return m_catalogue->translate("QFileDialog", sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return false; }

private:
    const QTranslator* m_catalogue;
};

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // By default a write past the size limit of files (ulimit -f) ends the program without
    // a word; ignored, the write fails as on a full disk, and the file's writer says so and
    // keeps the file as it was.
    ::signal(SIGXFSZ, SIG_IGN);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showError(currentErrorText());
        return false;
    }
}

void Application::useCzech()
{
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    // The file dialog names file types from the MIME database in the default locale's
    // language.
    QLocale::setDefault(czech);
    auto* catalogue = new QTranslator(qApp);
    if (!catalogue->load(
            czech, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogue;
        return;
    }
    QCoreApplication::installTranslator(catalogue);
    QCoreApplication::installTranslator(new FileTypeTranslator(catalogue, qApp));
}

} // namespace ui
