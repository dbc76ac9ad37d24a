#include "ControlTestKit.h"

#include "controls/kodraEdit.h"
#include "controls/kodraMemo.h"
#include "platform/ui/ControlLook.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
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
    void lineBreaksCountAsStored_data();
    void lineBreaksCountAsStored();
    void longTextIsKeptAndOnlyShortened_data();
    void longTextIsKeptAndOnlyShortened();
    void storedText_data();
    void storedText();

private:
    void placeCaret(int line);
    // What the user does at the caret: "type", "enter", "shift+enter", "paste", "input
    // method", "drop" (at the end), "backspace"; `input` is what comes in.
    void act(const QString& how, const QString& input = QString());
    // The form's memo, of 10 characters at most, holding `initial` and focused.
    TkdMemo* memoOfTen(const QString& initial);
    std::unique_ptr<Form> form;
};

TkdMemo* TestKodraMemo::memoOfTen(const QString& initial)
{
    TkdMemo* memo = form->memo;
    memo->setSwitchAmong(TkdMemo::saNone);
    memo->setMaxLength(10);
    memo->setPlainText(initial);
    memo->setFocus();
    return memo;
}

void TestKodraMemo::act(const QString& how, const QString& input)
{
    TkdMemo* memo = form->memo;
    if (how == "type") {
        kit::type(input);
    } else if (how == "enter") {
        kit::click(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    } else if (how == "shift+enter") {
        kit::click(Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    } else if (how == "paste") {
        QGuiApplication::clipboard()->setText(input);
        memo->paste();
    } else if (how == "input method") {
        QInputMethodEvent ime;
        ime.setCommitString(input);
        QApplication::sendEvent(memo, &ime);
    } else if (how == "drop") {
        // Dropped below the last line: at the end of the text.
        QMimeData mime;
        mime.setText(input);
        const QPoint at(memo->viewport()->width() - 2, memo->viewport()->height() - 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &drop);
    } else if (how == "backspace") {
        kit::click(Qt::Key_Backspace);
    } else {
        QVERIFY2(how.isEmpty(), qPrintable(how));
    }
}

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
    QGuiApplication::clipboard()->setText(QStringLiteral("xy\nz"));
    form->memo->paste();
    QCOMPARE(form->memo->toPlainText(), QStringLiteral("axyde"));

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

    TkdMemo* memo = memoOfTen(initial);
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

void TestKodraMemo::lineBreaksCountAsStored_data()
{
    QTest::addColumn<QString>("initial"); // put in by the program
    QTest::addColumn<int>("selectFrom"); // with `selectTo`: replaced by the input; -1: the caret at the end
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("Enter into one free place is not typed") << "abcdefghi" << -1 << -1 << "enter" << "" << "abcdefghi";
    QTest::newRow("Enter into two free places") << "abcdefgh" << -1 << -1 << "enter" << "" << "abcdefgh\n";
    QTest::newRow("Shift+Enter into one free place is not typed")
        << "abcdefghi" << -1 << -1 << "shift+enter" << "" << "abcdefghi";
    QTest::newRow("a line break in the text takes two places")
        << "abc\ndefg" << -1 << -1 << "type" << "xy" << "abc\ndefgx";
    QTest::newRow("a line break of CR alone takes two places too")
        << "abc\rdefg" << -1 << -1 << "type" << "xy" << "abc\ndefgx";
    QTest::newRow("paste: cut before a line break that does not fit")
        << "abcdefg" << -1 << -1 << "paste" << "12\r\n34" << "abcdefg12";
    QTest::newRow("paste: line breaks of every kind take two places")
        << "" << -1 << -1 << "paste" << "a\r\nb\nc\rde" << "a\nb\nc\nd";
    QTest::newRow("paste over a selection that holds a line break")
        << "abcd\nefgh" << 3 << 6 << "paste" << "12345" << "abc1234fgh";
    QTest::newRow("input method: cut before a line break")
        << "abcdefgh" << -1 << -1 << "input method" << "x\ny" << "abcdefghx";
    QTest::newRow("drop: cut before a line break") << "abcdefg" << -1 << -1 << "drop" << "12\n34" << "abcdefg12";
    // clang-format on
}

// A memo of 10 characters at most, where a line break takes the two places it is stored
// in (CR LF), typed, pasted or committed by an input method.
void TestKodraMemo::lineBreaksCountAsStored()
{
    QFETCH(QString, initial);
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    TkdMemo* memo = memoOfTen(initial);
    QTextCursor c = memo->textCursor();
    if (selectFrom < 0) {
        c.movePosition(QTextCursor::End);
    } else {
        c.setPosition(selectFrom);
        c.setPosition(selectTo, QTextCursor::KeepAnchor);
    }
    memo->setTextCursor(c);
    act(how, input);
    QCOMPARE(memo->toPlainText(), expected);
}

void TestKodraMemo::longTextIsKeptAndOnlyShortened_data()
{
    QTest::addColumn<QString>("stored");

    QString crlf;
    for (int i = 1; crlf.size() < 5950; ++i)
        crlf += QStringLiteral("%1. řádek záznamu\r\n").arg(i);
    crlf += QStringLiteral("konec.");
    QTest::newRow("beyond the limit") << crlf;
    // 4,991 characters as stored, over 5,000 once its line ends are CR LF.
    QString lf = QString(QStringLiteral("%1\n")).arg(QString(98, u'x')).repeated(50);
    lf += QString(41, u'y');
    QTest::newRow("within the limit as LF, beyond it as CR LF") << lf;
}

// A text longer than the limit is shown and given back whole; the user can shorten it but
// not make it longer, until it fits.
void TestKodraMemo::longTextIsKeptAndOnlyShortened()
{
    QFETCH(QString, stored);

    TkdMemo* memo = form->memo;
    memo->setSwitchAmong(TkdMemo::saNone);
    memo->setMaxLength(5000);
    memo->setStoredText(stored);
    QCOMPARE(memo->storedText(), stored);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    for (const auto& [how, input] : { qMakePair(QStringLiteral("type"), QStringLiteral("z")),
             qMakePair(QStringLiteral("enter"), QString()), qMakePair(QStringLiteral("paste"), QStringLiteral("z")),
             qMakePair(QStringLiteral("input method"), QStringLiteral("z")) }) {
        act(how, input);
        QVERIFY2(memo->storedText() == stored, qPrintable(how));
    }

    act("backspace");
    QString shorter = QString(stored).chopped(1).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shorter.replace(u'\n', QStringLiteral("\r\n"));
    QCOMPARE(memo->storedText(), shorter);
    act("type", "z");
    QCOMPARE(memo->storedText(), shorter);

    // Once it fits, the rest of the limit can be typed.
    QTextCursor c = memo->textCursor();
    c.setPosition(0);
    c.setPosition(memo->document()->characterCount() - 1 - 4000, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
    act("backspace");
    const int room = 5000 - int(memo->storedText().size());
    QVERIFY(room > 0);
    memo->moveCursor(QTextCursor::End);
    act("paste", QString(room + 5, u'z'));
    QCOMPARE(memo->storedText().size(), 5000);
    QVERIFY(memo->storedText().endsWith(QString(room, u'z')));
}

void TestKodraMemo::storedText_data()
{
    QTest::addColumn<QString>("stored"); // put in by the program as a database holds it
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // what is stored again

    const QString nbsp = QStringLiteral("\u00a0");
    const QString ls = QStringLiteral("\u2028");
    const QString ps = QStringLiteral("\u2029");
    // clang-format off
    QTest::newRow("unchanged: CR LF") << "TK 135/85\r\nklid\r\n" << "" << "" << "TK 135/85\r\nklid\r\n";
    QTest::newRow("unchanged: LF") << "TK 135/85\nklid" << "" << "" << "TK 135/85\nklid";
    QTest::newRow("unchanged: CR alone") << "TK 135/85\rklid" << "" << "" << "TK 135/85\rklid";
    QTest::newRow("unchanged: mixed") << "a\r\nb\nc\rd\n\r" << "" << "" << "a\r\nb\nc\rd\n\r";
    QTest::newRow("unchanged: no-break spaces, U+2028, U+2029")
        << "5" + nbsp + "mg" + ls + "klid" + ps + "konec" << "" << ""
        << "5" + nbsp + "mg" + ls + "klid" + ps + "konec";
    QTest::newRow("unchanged: empty") << "" << "" << "" << "";
    QTest::newRow("changed: line ends as CR LF, every character kept")
        << "5" + nbsp + "mg\nklid" + ls + "dále\rkonec\r\n" << "type" << "ok"
        << "5" + nbsp + "mg\r\nklid" + ls + "dále\r\nkonec\r\nok";
    QTest::newRow("changed: U+2029 is a line end") << "a" + ps + "b" << "type" << "!" << "a\r\nb!";
    QTest::newRow("changed back: as stored") << "a\nb\rc" << "type" << "x" << "a\nb\rc"; // then Backspace
    QTest::newRow("Enter types CR LF") << "ab" << "enter" << "" << "ab\r\n";
    QTest::newRow("Shift+Enter types CR LF") << "ab" << "shift+enter" << "" << "ab\r\n";
    QTest::newRow("a typed no-break space is kept") << "ab" << "type" << nbsp << "ab" + nbsp;
    QTest::newRow("pasted line ends of every kind are CR LF")
        << "" << "paste" << "a\nb\rc" + ls + "d" + ps + "e\r\n" << "a\r\nb\r\nc\r\nd\r\ne\r\n";
    // clang-format on
}

// The text comes back as stored while the user leaves it as it was, and otherwise with
// its line breaks as CR LF and every other character as it is.
void TestKodraMemo::storedText()
{
    QFETCH(QString, stored);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    TkdMemo* memo = form->memo;
    memo->setSwitchAmong(TkdMemo::saNone);
    memo->setMaxLength(5000);
    memo->setStoredText(stored);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    act(how, input);
    if (QString(QTest::currentDataTag()).startsWith("changed back"))
        act("backspace");
    QCOMPARE(memo->storedText(), expected);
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
