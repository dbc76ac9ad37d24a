#include "ChildProcess.h"
#include "platform/report/FileOutput.h"
#include "platform/ui/Application.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/resource.h>

// What the program's start-up gives: Qt's own dialogs, in an environment that names no
// locale (the tests run under C.UTF-8), Czech names and the workstation's dates and sizes;
// and a program that outlives a write past the size limit of files.
class TestApplication : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir(m_dir.path()).mkdir("slozka"));
        QFile pdf(m_dir.filePath("zprava.pdf"));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n" + QByteArray(5000, ' '));
        pdf.close();
        ui::Application::useCzech();
    }

    void defaultLocaleIsCzech() { QCOMPARE(QLocale().language(), QLocale::Czech); }

    void fileDialogEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("type");
        // clang-format off
        QTest::newRow("a folder") << "slozka" << "Složka";
        QTest::newRow("a PDF file") << "zprava.pdf" << "dokument PDF";
        // clang-format on
    }

    // The PDF export's dialog, as the preview opens it: Qt's own, in detail view.
    void fileDialogEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, type);
        QFileDialog dialog(nullptr, QStringLiteral("Export do PDF"), m_dir.path(), QStringLiteral("PDF (*.pdf)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model);
        const QModelIndex at = model->index(m_dir.filePath(entry));
        QVERIFY(at.isValid());
        QTRY_COMPARE(model->data(at.siblingAtColumn(2)).toString(), type);

        const QFileInfo info(m_dir.filePath(entry));
        const QLocale workstation = QLocale::system();
        if (info.isFile())
            QCOMPARE(model->data(at.siblingAtColumn(1)).toString(), workstation.formattedDataSize(info.size()));
        QCOMPARE(model->data(at.siblingAtColumn(3)).toString(),
            workstation.toString(info.lastModified(), QLocale::ShortFormat));
    }

    // Past the size limit of files (ulimit -f) a write fails as on a full disk, and the
    // program goes on to say so and to leave no file behind, instead of being ended there
    // by the system.
    void writePastTheFileSizeLimit()
    {
        const QString file = m_dir.filePath("velka.pdf");
        const std::optional<QByteArray> said = runInChild([&] {
            struct rlimit limit
            {
            };
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 4096;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return QByteArray("no limit set");
            report::FileOutput out(file);
            if (out.open()) {
                out.write(QByteArray(200000, 'x'));
                out.commit();
            }
            return out.failure().toUtf8();
        });
        QVERIFY2(said, "the program ended at the write");
        QCOMPARE(QString::fromUtf8(*said), report::writeErrorReason(EFBIG));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "zprava.pdf" });
    }
};

// The program's own application object, made as its start makes it.
int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_application.moc"
