#include "ControlTestKit.h"
#include "controls/kodraEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using E = TkdEdit;

// The letter case a field forces on whatever it takes.
class TestKodraEditCharCase : public QObject
{
    Q_OBJECT

    QWidget* m_form = nullptr;
    TkdEdit* m_ed = nullptr;

private Q_SLOTS:
    void init()
    {
        m_form = new QWidget;
        auto* layout = new QVBoxLayout(m_form);
        m_ed = new TkdEdit(m_form);
        layout->addWidget(m_ed);
        layout->addWidget(new TkdEdit(m_form));
        QVERIFY(kit::showActive(m_form));
        m_ed->setFocus();
    }

    void cleanup()
    {
        delete m_form;
        m_form = nullptr;
    }

    void defaultIsNormal()
    {
        QCOMPARE(m_ed->CharCase(), E::ecNormal);
        kit::type("aB");
        QCOMPARE(m_ed->text(), QStringLiteral("aB"));
    }

    void convert_data()
    {
        QTest::addColumn<int>("charCase");
        QTest::addColumn<QString>("how"); // type, paste, program, before (set, then the case)
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("typed letters up") << int(E::ecUpperCase) << "type" << 0 << "1ab 2345" << "1AB 2345";
        QTest::newRow("Czech letters up") << int(E::ecUpperCase) << "type" << 0 << "ěščřžýáíéůúďťň" << "ĚŠČŘŽÝÁÍÉŮÚĎŤŇ";
        QTest::newRow("sharp s keeps its length") << int(E::ecUpperCase) << "type" << 0 << "ß" << "ß";
        QTest::newRow("pasted up") << int(E::ecUpperCase) << "paste" << 0 << "abc;--'x" << "ABC;--'X";
        QTest::newRow("pasted up within the limit") << int(E::ecUpperCase) << "paste" << 4 << "abcdef" << "ABCD";
        QTest::newRow("set by the program") << int(E::ecUpperCase) << "program" << 0 << "1ab" << "1AB";
        QTest::newRow("set before the case") << int(E::ecUpperCase) << "before" << 0 << "1ab" << "1AB";
        QTest::newRow("outside the BMP") << int(E::ecUpperCase) << "paste" << 0 << "𐐨x" << "𐐀X";
        QTest::newRow("lone surrogate kept") << int(E::ecUpperCase) << "program" << 0 << QString(QChar(0xD801)) + "a" << QString(QChar(0xD801)) + "A";
        QTest::newRow("typed letters down") << int(E::ecLowerCase) << "type" << 0 << "ABČ" << "abč";
        QTest::newRow("normal again") << int(E::ecNormal) << "before" << 0 << "aB" << "aB";
        // clang-format on
    }

    void convert()
    {
        QFETCH(int, charCase);
        QFETCH(QString, how);
        QFETCH(int, maxLength);
        QFETCH(QString, input);
        QFETCH(QString, result);
        m_ed->setMaxLength(maxLength);
        if (how == "before") {
            m_ed->setCharCase(E::ecLowerCase);
            m_ed->setText(input);
            m_ed->setCharCase(E::ecNormal);
            m_ed->setText(input);
            m_ed->setCharCase(E::TEditCharCase(charCase));
            QCOMPARE(m_ed->text(), result);
            return;
        }
        m_ed->setCharCase(E::TEditCharCase(charCase));
        QSignalSpy changes(m_ed, &TkdEdit::changed);
        if (how == "program") {
            m_ed->setText(input);
            QCOMPARE(changes.size(), 1); // one change, already in its case
        } else if (how == "paste") {
            QGuiApplication::clipboard()->setText(input);
            kit::click(Qt::Key_V, Qt::ControlModifier);
        } else {
            kit::type(input);
        }
        QCOMPARE(m_ed->text(), result);
    }

    // Typing in the middle leaves the caret behind the typed letter.
    void caretStays()
    {
        m_ed->setCharCase(E::ecUpperCase);
        m_ed->setText("AC");
        m_ed->setCursorPosition(1);
        kit::type("b");
        QCOMPARE(m_ed->text(), QStringLiteral("ABC"));
        QCOMPARE(m_ed->cursorPosition(), 2);
    }
};

QTEST_MAIN(TestKodraEditCharCase)
#include "test_kodraedit_charcase.moc"
