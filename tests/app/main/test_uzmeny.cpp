#include "ModalDriver.h"
#include "app/main/UZmeny.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TestUZmeny : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase()
    {
        delete FZmeny;
        FZmeny = nullptr;
    }

    void history()
    {
        const QStringList lines = zmeny_v_programu().split(u'\n');
        QVERIFY(lines.first().startsWith(QStringLiteral("IS Velsora")));
        // The newest version first, down to the first one.
        qsizetype previous = -1;
        for (int n = 10; n >= 1; --n) {
            const qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("^verze %1 \\(.+\\)$").arg(n)));
            QVERIFY2(at > previous, qPrintable(QStringLiteral("verze %1").arg(n)));
            QVERIFY(lines.value(at + 1).startsWith(u'-'));
            QVERIFY(lines.value(at + 2).startsWith(QStringLiteral("- ")));
            previous = at;
        }
        QVERIFY(lines.contains(QStringLiteral("verze 10 (20. 12. 2020)")));
        QVERIFY(lines.contains(QStringLiteral("verze 1 (31. 8. 2009)")));
    }

    void opensAndCloses_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Esc") << true;
        QTest::newRow("Zpět") << false;
    }

    // Opened twice, as the kept window is: Zpět has the focus each time.
    void opensAndCloses()
    {
        QFETCH(bool, byEscape);
        if (!FZmeny)
            FZmeny = new TFZmeny;
        for (int opening = 0; opening < 2; ++opening) {
            ModalDriver driver;
            driver.then([&](QWidget* w) {
                QCOMPARE(w, static_cast<QWidget*>(FZmeny));
                QVERIFY(QTest::qWaitForWindowActive(w));
                QCOMPARE(FZmeny->windowTitle(), QStringLiteral("Změny v programu"));
                QVERIFY(FZmeny->Memo1->isReadOnly());
                QVERIFY(FZmeny->Memo1->toPlainText().startsWith(QStringLiteral("IS Velsora")));
                QVERIFY(FZmeny->Memo1->toPlainText().contains(QStringLiteral("verze 10")));
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FZmeny->Button1));
                FZmeny->Memo1->setFocus();
                if (byEscape)
                    QTest::keyClick(FZmeny->Memo1, Qt::Key_Escape);
                else
                    QTest::mouseClick(FZmeny->Button1, Qt::LeftButton);
            });
            QCOMPARE(FZmeny->exec(), int(QDialog::Rejected));
            QVERIFY(driver.done());
            QCOMPARE(driver.timeouts(), 0);
        }
    }
};

QTEST_MAIN(TestUZmeny)
#include "test_uzmeny.moc"
