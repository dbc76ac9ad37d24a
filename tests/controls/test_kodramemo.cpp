#include "ControlTestKit.h"

#include "controls/kodraEdit.h"
#include "controls/kodraMemo.h"
#include "platform/ui/ControlLook.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTextBlock>
#include <QVBoxLayout>
#include <memory>

Q_DECLARE_METATYPE(TkdMemo::TSwitchAmong)

namespace {

struct Form : QWidget
{
    Form()
    {
        auto* layout = new QVBoxLayout(this);
        before = new TkdEdit(this);
        memo = new TkdMemo(this);
        after = new TkdEdit(this);
        layout->addWidget(before);
        layout->addWidget(memo);
        layout->addWidget(after);
        before->setObjectName(QStringLiteral("before"));
        memo->setObjectName(QStringLiteral("memo"));
        after->setObjectName(QStringLiteral("after"));
        resize(300, 400);
    }
    TkdEdit* before = nullptr;
    TkdMemo* memo = nullptr;
    TkdEdit* after = nullptr;
};

const QColor yellow(0xFF, 0xFF, 0x80);

} // namespace

class TestKodraMemo : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        form = std::make_unique<Form>();
        QVERIFY(kit::showActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void defaults();
    void arrowKeys_data();
    void arrowKeys();
    void wrappedLinesCountAsLines();
    void downIntoTheMemoStaysThere();
    void enterWithNoneTypesALineBreak();
    void enterWithEnterTypesThenMovesOn();
    void enterFromTheControlBeforeDoesNotSkipTheMemo();
    void changeMarksTheWindow();
    void focusColourAndRadek();
    void maxLengthBindsTheUserOnly();
    void wholeCharactersAtTheLimit_data();
    void wholeCharactersAtTheLimit();

private:
    void placeCaret(int line);
    std::unique_ptr<Form> form;
};

void TestKodraMemo::placeCaret(int line)
{
    QTextCursor c(form->memo->document()->findBlockByNumber(line));
    form->memo->setTextCursor(c);
}

void TestKodraMemo::defaults()
{
    TkdMemo m;
    QCOMPARE(m.Radek, 0);
    QCOMPARE(m.ColorEnter(), m.Color());
    QCOMPARE(m.SwitchAmong(), TkdMemo::saEnter);
    QCOMPARE(m.ParentTagOnChange(), 0);
    QCOMPARE(int(TkdMemo::saBoth), 2);
}

void TestKodraMemo::arrowKeys_data()
{
    QTest::addColumn<TkdMemo::TSwitchAmong>("switchAmong");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");

    using M = TkdMemo;
    QTest::newRow("Down on line 1 moves the caret") << M::saUpDown << 0 << int(Qt::Key_Down) << 0 << "memo";
    QTest::newRow("Down on line 2 moves the caret") << M::saUpDown << 1 << int(Qt::Key_Down) << 0 << "memo";
    QTest::newRow("Down on the last line moves on") << M::saUpDown << 2 << int(Qt::Key_Down) << 0 << "after";
    QTest::newRow("Shift+Down on the last line stays")
        << M::saUpDown << 2 << int(Qt::Key_Down) << int(Qt::ShiftModifier) << "memo";
    QTest::newRow("Up on the first line goes back") << M::saUpDown << 0 << int(Qt::Key_Up) << 0 << "before";
    QTest::newRow("Up on line 2 moves the caret") << M::saUpDown << 1 << int(Qt::Key_Up) << 0 << "memo";
    QTest::newRow("both: Down on the last line") << M::saBoth << 2 << int(Qt::Key_Down) << 0 << "after";
    QTest::newRow("enter: arrows never move on") << M::saEnter << 2 << int(Qt::Key_Down) << 0 << "memo";
    QTest::newRow("none: arrows never move on") << M::saNone << 0 << int(Qt::Key_Up) << 0 << "memo";
}

void TestKodraMemo::arrowKeys()
{
    QFETCH(TkdMemo::TSwitchAmong, switchAmong);
    QFETCH(int, line);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);

    form->memo->setSwitchAmong(switchAmong);
    form->memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
    form->memo->setFocus();
    placeCaret(line);
    kit::click(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(kit::focused()->objectName(), focus);
    if (focus == QStringLiteral("memo") && modifiers == 0 && switchAmong != TkdMemo::saNone
        && switchAmong != TkdMemo::saEnter)
        QCOMPARE(form->memo->textCursor().blockNumber(), line + (key == Qt::Key_Down ? 1 : -1));
}

void TestKodraMemo::wrappedLinesCountAsLines()
{
    TkdMemo* m = form->memo;
    m->setSwitchAmong(TkdMemo::saUpDown);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m->setPlainText(QString(QStringLiteral("word ")).repeated(80));
    m->setFocus();
    placeCaret(0);
    kit::click(Qt::Key_Down);
    QCOMPARE(kit::focused(), m);
    QVERIFY(m->textCursor().position() > 0);
}

void TestKodraMemo::downIntoTheMemoStaysThere()
{
    form->before->setSwitchAmong(TkdEdit::saUpDown);
    form->memo->setSwitchAmong(TkdMemo::saUpDown);
    form->memo->setPlainText(QStringLiteral("one"));
    form->before->setFocus();
    kit::press(Qt::Key_Down);
    QCOMPARE(kit::focused(), form->memo);
    kit::release(Qt::Key_Down);
    QCOMPARE(kit::focused(), form->memo);
    QCOMPARE(form->memo->Radek, -1);
}

// Typing, Enter and pasting stop at MaxLength; what the program puts in is kept whole.
void TestKodraMemo::maxLengthBindsTheUserOnly()
{
    form->memo->setSwitchAmong(TkdMemo::saNone);
    form->memo->setMaxLength(5);
    form->memo->setFocus();
    QTest::keyClicks(form->memo, QStringLiteral("abcdefg"));
    QCOMPARE(form->memo->toPlainText(), QStringLiteral("abcde"));
    kit::click(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCOMPARE(form->memo->toPlainText(), QStringLiteral("abcde"));

    QTextCursor c = form->memo->textCursor();
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor); // "bc" is replaced
    form->memo->setTextCursor(c);
    QGuiApplication::clipboard()->setText(QStringLiteral("x\nyz"));
    form->memo->paste();
    QCOMPARE(form->memo->toPlainText(), QStringLiteral("ax\nde"));

    form->memo->setPlainText(QStringLiteral("0123456789"));
    QCOMPARE(form->memo->toPlainText(), QStringLiteral("0123456789"));
    form->memo->setMaxLength(0);
    QTest::keyClicks(form->memo, QStringLiteral("z"));
    QCOMPARE(form->memo->toPlainText().size(), 11);
}

void TestKodraMemo::wholeCharactersAtTheLimit_data()
{
    QTest::addColumn<QString>("how"); // "paste", "input method", "type"
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const QString smile = QStringLiteral("😀"); // two UTF-16 units
    // clang-format off
    QTest::newRow("paste: a pair across the limit is left out") << "paste" << "" << "QWERTYUIO" + smile << "QWERTYUIO";
    QTest::newRow("paste: a pair that fits") << "paste" << "QWERTYUI" << smile << "QWERTYUI" + smile;
    QTest::newRow("input method: a pair across the limit")
        << "input method" << "QWERTY" << "UIO" + smile << "QWERTYUIO";
    QTest::newRow("typing a pair into one free unit") << "type" << "QWERTYUIO" << smile << "QWERTYUIO";
    QTest::newRow("typing a pair into two free units") << "type" << "QWERTYUI" << smile << "QWERTYUI" + smile;
    // clang-format on
}

// A memo of 10 characters at most: what comes in is cut before a character that does
// not fit whole, and a typed one that does not fit is not typed.
void TestKodraMemo::wholeCharactersAtTheLimit()
{
    QFETCH(QString, how);
    QFETCH(QString, initial);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    TkdMemo* memo = form->memo;
    memo->setSwitchAmong(TkdMemo::saNone);
    memo->setMaxLength(10);
    memo->setPlainText(initial);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    if (how == "paste") {
        QGuiApplication::clipboard()->setText(input);
        memo->paste();
    } else if (how == "input method") {
        QInputMethodEvent ime;
        ime.setCommitString(input);
        QApplication::sendEvent(memo, &ime);
    } else {
        kit::click(Qt::Key_unknown, Qt::NoModifier, input);
    }
    QCOMPARE(memo->toPlainText(), expected);
}

void TestKodraMemo::enterWithNoneTypesALineBreak()
{
    form->memo->setSwitchAmong(TkdMemo::saNone);
    form->memo->setPlainText(QStringLiteral("ab"));
    form->memo->setFocus();
    form->memo->moveCursor(QTextCursor::End);
    kit::click(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCOMPARE(form->memo->toPlainText(), QStringLiteral("ab\n"));
    QCOMPARE(kit::focused(), form->memo);
}

void TestKodraMemo::enterWithEnterTypesThenMovesOn()
{
    form->memo->setSwitchAmong(TkdMemo::saEnter);
    form->memo->setPlainText(QStringLiteral("ab"));
    form->memo->setFocus();
    form->memo->moveCursor(QTextCursor::End);
    kit::press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCOMPARE(form->memo->toPlainText(), QStringLiteral("ab\n"));
    QCOMPARE(kit::focused(), form->memo);
    kit::release(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCOMPARE(kit::focused(), form->after);
}

// The release of the Enter that brought the focus into the memo is not the memo's own.
void TestKodraMemo::enterFromTheControlBeforeDoesNotSkipTheMemo()
{
    form->memo->setSwitchAmong(TkdMemo::saEnter);
    form->before->setFocus();
    kit::press(Qt::Key_Return);
    QCOMPARE(kit::focused(), form->memo);
    kit::release(Qt::Key_Return);
    QCOMPARE(kit::focused(), form->memo);
    QCOMPARE(form->memo->toPlainText(), QString());
}

void TestKodraMemo::changeMarksTheWindow()
{
    int tagInHandler = -1;
    connect(form->memo, &TkdMemo::changed, this, [&] { tagInHandler = ui::tag(form.get()); });
    form->memo->setParentTagOnChange(4);
    form->memo->setFocus();
    kit::type(QStringLiteral("x"));
    QCOMPARE(tagInHandler, 0);
    QCOMPARE(ui::tag(form.get()), 4);
    ui::setTag(form.get(), 0);
    form->memo->setPlainText(QStringLiteral("by program"));
    QCOMPARE(ui::tag(form.get()), 4);
}

void TestKodraMemo::focusColourAndRadek()
{
    TkdMemo* m = form->memo;
    const QColor normal = m->Color();
    m->setColorEnter(yellow);
    m->setSwitchAmong(TkdMemo::saNone);
    m->setPlainText(QStringLiteral("one\ntwo"));
    QColor onExit;
    connect(m, &TkdMemo::exited, this, [&] { onExit = m->Color(); });
    form->before->setFocus();
    kit::click(Qt::Key_Tab);
    QCOMPARE(kit::focused(), m);
    QCOMPARE(m->Color(), yellow);
    QCOMPARE(m->Radek, -1);
    QVERIFY(!m->textCursor().hasSelection());
    placeCaret(1);
    kit::click(Qt::Key_Up);
    QCOMPARE(m->Radek, 1);
    kit::click(Qt::Key_Tab);
    QCOMPARE(kit::focused(), form->after);
    QCOMPARE(onExit, yellow);
    QCOMPARE(m->Color(), normal);
    QCOMPARE(m->Radek, -1);
}

QTEST_MAIN(TestKodraMemo)
#include "test_kodramemo.moc"
