/*
 * Tests TkdEdit, a line edit whose EditType decides which keystrokes it accepts, how it rewrites
 * and checks its text when the user leaves it, and which keys move the focus. init resets the
 * global format settings, pins fmt::Clock to 15.3.2021 10:00, installs a MessageRecorder and shows
 * a fresh three-edit Form; cleanup tears these down in reverse order and releases the clock. The
 * table-driven tests set the middle field's kind, text and flags, enter it, feed input through the
 * kit helpers or raw Qt events, and then compare the text, caret, recorded messages and focused
 * widget. DialogForm tests check how clicks and shortcuts interact with a failing exit check. The
 * remaining tests cover handler order, window switching and hidden windows.
 */
#include "ControlTestKit.h"

#include "controls/kodraEdit.h"
#include "platform/formats/Clock.h"
#include "platform/formats/FormatSettings.h"
#include "platform/ui/ControlLook.h"
#include "tests/support/MessageRecorder.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

// Both enums are registered so that they can travel in QTest data columns.
Q_DECLARE_METATYPE(TkdEdit::TEditType)
Q_DECLARE_METATYPE(TkdEdit::TSwitchAmong)

namespace {

// A small window of three edits; the one in the middle is under test.
struct Form : QWidget
{
    Form()
    {
        auto* layout = new QVBoxLayout(this);
        // Widgets are created in this order, so the default tab chain runs before, ed, after,
        // which the Tab, Backtab, Enter and arrow tests rely on.
        for (TkdEdit** e : { &before, &ed, &after }) {
            *e = new TkdEdit(this);
            layout->addWidget(*e);
        }
        // Tests compare the focused widget's object name with these names.
        before->setObjectName(QStringLiteral("before"));
        ed->setObjectName(QStringLiteral("ed"));
        after->setObjectName(QStringLiteral("after"));
    }
    TkdEdit* before = nullptr;
    TkdEdit* ed = nullptr;
    TkdEdit* after = nullptr;
};

// Used as ColorEnter so that the tests can see when the entry colour is on.
const QColor yellow(0xFF, 0xFF, 0x80);

// A detail dialog in small: a field, OK, a check box with a mnemonic, F2 and Esc.
struct DialogForm : QWidget
{
    DialogForm()
    {
        auto* layout = new QVBoxLayout(this);
        ed = new TkdEdit(this);
        ed->setObjectName(QStringLiteral("ed"));
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("ok"));
        // The ampersand gives the check box the Alt+A mnemonic used in activationAfterTheCheck.
        box = new QCheckBox(QStringLiteral("&Aktivní"), this);
        box->setObjectName(QStringLiteral("box"));
        for (QWidget* w : std::initializer_list<QWidget*> { ed, ok, box })
            layout->addWidget(w);
        // F2 and Esc are window actions: each one only counts its triggers, into f2 or esc, and
        // never takes the focus from the field.
        for (const Qt::Key key : { Qt::Key_F2, Qt::Key_Escape }) {
            auto* a = new QAction(this);
            a->setShortcut(QKeySequence(key));
            connect(a, &QAction::triggered, this, [this, key] { ++(key == Qt::Key_F2 ? f2 : esc); });
            addAction(a);
        }
        // oks counts clicks that actually reach the OK button.
        connect(ok, &QPushButton::clicked, this, [this] { ++oks; });
    }
    TkdEdit* ed = nullptr;
    QPushButton* ok = nullptr;
    QCheckBox* box = nullptr;
    int oks = 0;
    int f2 = 0;
    int esc = 0;
};

} // namespace

class TestKodraEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaults();
    void typing_data();
    void typing();
    void leaving_data();
    void leaving();
    void focusKeys_data();
    void focusKeys();
    void pageKeys_data();
    void pageKeys();
    void pasteIsFiltered_data();
    void pasteIsFiltered();
    void inputMethodAndDropAreFiltered();
    void switchOnFinish_data();
    void switchOnFinish();
    void textWrittenByProgramDoesNotSwitch();
    void maxLengthBindsTheUserOnly();
    void wholeCharactersAtTheLimit_data();
    void wholeCharactersAtTheLimit();
    void parentTagOnChange();
    void entryColoursAndSelects();
    void enterHandlerRunsBeforeColourAndSelection();
    void exitHandlerRunsAfterTheChecks();
    void emptyIntegerCannotBeLeft();
    void activationAfterTheCheck_data();
    void activationAfterTheCheck();
    void clickAfterALostOneActs_data();
    void clickAfterALostOneActs();
    void messageBoxTakingTheFocusIsNoSecondExit();
    void switchingWindowsIsNoExit();
    void focusGivenElsewhereInHiddenWindow();
    void alignment();

private:
    // Enters a field as code would and asserts that it got the focus; a failure here returns from
    // this helper only, while the calling test goes on and is marked failed.
    void enter(TkdEdit* e);
    std::unique_ptr<Form> form;
    std::unique_ptr<MessageRecorder> messages;
};

void TestKodraEdit::init()
{
    // Restores default format settings so that a change made by one test cannot leak into the
    // next.
    fmt::formatSettings() = fmt::FormatSettings();
    // A fixed now: the "yesterday" rows expect 14.3.2021, and PageUp/PageDown on an empty or bad
    // time expect 11:00:00 and 9:00:00.
    fmt::Clock::setNow(QDateTime(QDate(2021, 3, 15), QTime(10, 0)));
    // The recorder is installed before the form exists, so that any message shown while the form
    // is built or used is captured.
    messages = std::make_unique<MessageRecorder>();
    form = std::make_unique<Form>();
    QVERIFY(kit::showActive(form.get()));
}

void TestKodraEdit::cleanup()
{
    // The form goes first, so that any message raised while its fields are destroyed still meets
    // the recorder.
    form.reset();
    messages.reset();
    fmt::Clock::reset();
}

void TestKodraEdit::enter(TkdEdit* e)
{
    e->setFocus(Qt::OtherFocusReason);
    QCOMPARE(kit::focused(), e);
}

void TestKodraEdit::defaults()
{
    TkdEdit e;
    QCOMPARE(e.Alignment(), TkdEdit::taLeftJustify);
    QCOMPARE(e.Negative(), false);
    QCOMPARE(e.ColorEnter(), e.Color());
    // The normal colour defaults to the application palette's Base colour.
    QCOMPARE(e.Color(), QApplication::palette().color(QPalette::Base));
    QCOMPARE(e.EditType(), TkdEdit::etString);
    QCOMPARE(e.SwitchAmong(), TkdEdit::saEnter);
    QCOMPARE(e.SwitchOnFinish(), false);
    QCOMPARE(e.ParentTagOnChange(), 0);
    // The Version property is pinned to this exact string.
    QCOMPARE(e.Version(), QStringLiteral("1.2"));
    QCOMPARE(e.MaxLength(), 0);
    QCOMPARE(e.AutoSelect(), true);
    // Pins the positions of the last edit type, the last switch mode and the centre alignment in
    // their enumerations.
    QCOMPARE(int(TkdEdit::etPeriod), 8);
    QCOMPARE(int(TkdEdit::saNone), 3);
    QCOMPARE(int(TkdEdit::taCenter), 2);
}

void TestKodraEdit::typing_data()
{
    QTest::addColumn<TkdEdit::TEditType>("kind");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("initial");
    // With -1 the test selects all the text before typing, so the input replaces it.
    QTest::addColumn<int>("caret"); // -1: the whole text selected
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret"); // -1: not checked

    using E = TkdEdit;
    // On a number field the letters of the Czech keyboard's top row become the digits on the same
    // keys: ě, š, č give 2, 3, 4.
    QTest::newRow("czech top row gives digits") << E::etInteger << false << "" << 0 << "ěšč"
                                                << "234" << 3;
    // The whole top row including + maps to 1 to 0; a bar code field takes the same mapping.
    QTest::newRow("whole czech top row") << E::etBarCode << false << "" << 0 << "+ěščřžýáíé"
                                         << "1234567890" << -1;
    QTest::newRow("czech letters stay in a string") << E::etString << false << "" << 0 << "ěšč"
                                                    << "ěšč" << -1;
    // Only the lower-case letters are mapped; upper-case ones are dropped and the digit 5 stays.
    QTest::newRow("upper-case czech letters dropped") << E::etInteger << false << "" << 0 << "ĚŠ5"
                                                      << "5" << -1;
    QTest::newRow("plus types 1") << E::etDate << false << "" << 0 << "+"
                                  << "1" << -1;
    QTest::newRow("backspace works in an integer") << E::etInteger << false << "123" << 3 << "\b"
                                                   << "12" << 2;
    QTest::newRow("letter dropped") << E::etInteger << false << "12" << 2 << "a"
                                    << "12" << 2;
    QTest::newRow("minus dropped without negative") << E::etInteger << false << "12" << 2 << "-"
                                                    << "12" << -1;
    // With Negative set, a minus always goes to the front whatever the caret position, and the
    // caret shifts one place right, from 2 to 3.
    QTest::newRow("minus goes in front") << E::etFloat << true << "12,5" << 2 << "-"
                                         << "-12,5" << 3;
    QTest::newRow("second minus changes nothing") << E::etFloat << true << "-12,5" << 3 << "-"
                                                  << "-12,5" << 3;
    // With the whole text selected, the minus replaces the selection: "12" becomes "-" and the
    // caret is at 1.
    QTest::newRow("minus replaces the selection") << E::etInteger << true << "12" << -1 << "-"
                                                  << "-" << 1;
    QTest::newRow("minus in a period") << E::etPeriod << true << "7:30" << 4 << "-"
                                       << "-7:30" << 5;
    // A second comma is not inserted; the caret jumps to just after the existing comma, position 3
    // in "12,5".
    QTest::newRow("second comma moves the caret") << E::etFloat << false << "12,5" << 4 << ","
                                                  << "12,5" << 3;
    QTest::newRow("first comma typed") << E::etCurrency << false << "12" << 2 << ",5"
                                       << "12,5" << 4;
    QTest::newRow("comma dropped in an integer") << E::etInteger << false << "12" << 2 << ","
                                                 << "12" << -1;
    // In date, time and period fields the comma is turned into that field's separator: a dot or a
    // colon.
    QTest::newRow("comma is a date separator") << E::etDate << false << "" << 0 << "1,2,2021"
                                               << "1.2.2021" << -1;
    QTest::newRow("comma is a time separator") << E::etTime << false << "" << 0 << "7,30"
                                               << "7:30" << -1;
    QTest::newRow("comma in a period") << E::etPeriod << false << "" << 0 << "7,5"
                                       << "7:5" << -1;
    QTest::newRow("date and time with space") << E::etDateTime << false << "" << 0 << "5.3.2021 7:30"
                                              << "5.3.2021 7:30" << -1;
    QTest::newRow("colon dropped in a date") << E::etDate << false << "" << 0 << "1:2"
                                             << "12" << -1;
    QTest::newRow("space dropped in a date") << E::etDate << false << "" << 0 << "1 2"
                                             << "12" << -1;
    QTest::newRow("bar code takes digits only") << E::etBarCode << false << "" << 0 << "12a.3"
                                                << "123" << -1;
    QTest::newRow("string takes anything") << E::etString << false << "" << 0 << "a-1,2."
                                           << "a-1,2." << -1;
    // Outside Negative sign use, a minus in a date steps it back one day: 1.3.2021 becomes
    // 28.2.2021, because 2021 is not a leap year.
    QTest::newRow("minus steps a date back") << E::etDate << false << "1.3.2021" << 8 << "-"
                                             << "28.2.2021" << -1;
    // An empty or unreadable date is replaced by the day before the pinned clock, 14.3.2021.
    QTest::newRow("minus in an empty date: yesterday") << E::etDate << false << "" << 0 << "-"
                                                       << "14.3.2021" << -1;
    QTest::newRow("minus in a bad date: yesterday") << E::etDate << false << "32" << 2 << "-"
                                                    << "14.3.2021" << -1;
    QTest::newRow("minus steps a date and time back") << E::etDateTime << false << "5.3.2021 7:30:00" << 0 << "-"
                                                      << "4.3.2021 7:30:00" << -1;
    // The test runs under Europe/Prague, where 28.3.2021 2:00 to 3:00 does not exist.
    QTest::newRow("minus onto the summer-time gap") << E::etDateTime << false << "29.3.2021 2:30:00" << 0 << "-"
                                                    << "28.3.2021 2:30:00" << -1;
    // A date-and-time field that cannot be read falls back to yesterday's date alone, with no time
    // part.
    QTest::newRow("minus in a bad date and time: yesterday") << E::etDateTime << false << "99" << 0 << "-"
                                                             << "14.3.2021" << -1;
    // In a time field minus steps back one hour and writes the result with seconds.
    QTest::newRow("minus steps a time back an hour") << E::etTime << false << "7:30" << 0 << "-"
                                                     << "6:30:00" << -1;
    // Negative does not turn the minus into a sign in a date; it still steps the day back.
    QTest::newRow("minus on a date with negative still steps") << E::etDate << true << "1.3.2021" << 0 << "-"
                                                               << "28.2.2021" << -1;
}

void TestKodraEdit::typing()
{
    QFETCH(TkdEdit::TEditType, kind);
    QFETCH(bool, negative);
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);

    TkdEdit* ed = form->ed;
    ed->setEditType(kind);
    ed->setNegative(negative);
    // The text is set before entering, and the caret or selection after, because entering with
    // AutoSelect on selects the whole text, which typing would then replace.
    ed->setText(initial);
    enter(ed);
    if (caret >= 0)
        ed->setCursorPosition(caret);
    else
        ed->selectAll();
    kit::type(typed);
    QCOMPARE(ed->text(), expected);
    if (expectedCaret >= 0) {
        QCOMPARE(ed->cursorPosition(), expectedCaret);
        // Rows that check the caret also require that nothing is left selected.
        QVERIFY(!ed->hasSelectedText());
    }
    // No keystroke in these rows may move the focus out of the field.
    QCOMPARE(kit::focused(), ed);
}

void TestKodraEdit::leaving_data()
{
    QTest::addColumn<TkdEdit::TEditType>("kind");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("focusBack");

    using E = TkdEdit;
    // Two clocks: 15 March, and 10 April for rows where April's 30 days decide validity.
    const QDate march(2021, 3, 15);
    const QDate april(2021, 4, 10);
    const QStringList none;
    const QStringList badTime { QStringLiteral("Není platný čas") };
    const QStringList badDateTime { QStringLiteral("Není platné datum nebo datum a čas") };

    // An empty date is allowed and stays empty.
    QTest::newRow("date empty") << E::etDate << march << ""
                                << "" << none << false;
    // A bare day takes the month and year of the pinned clock: "5" becomes 5.3.2021.
    QTest::newRow("date day") << E::etDate << march << "5"
                              << "5.3.2021" << none << false;
    QTest::newRow("date day and dot") << E::etDate << march << "5."
                                      << "5.3.2021" << none << false;
    QTest::newRow("date day and month") << E::etDate << march << "1.2"
                                        << "1.2.2021" << none << false;
    QTest::newRow("date day, month and dot") << E::etDate << march << "1.2."
                                             << "1.2.2021" << none << false;
    QTest::newRow("date leading zeros") << E::etDate << march << "01.02.2021"
                                        << "1.2.2021" << none << false;
    QTest::newRow("date short year") << E::etDate << march << "1.2.21"
                                     << "1.2.2021" << none << false;
    // Day 31 in April is rejected: the text is cleared, a message names the value, and the focus
    // goes back to the field.
    QTest::newRow("date 31 in april") << E::etDate << april << "31"
                                      << "" << QStringList { QStringLiteral("Hodnota 31 není platné datum") } << true;
    QTest::newRow("date 31. in april") << E::etDate << april << "31."
                                       << "" << QStringList { QStringLiteral("Hodnota 31 není platné datum") } << true;
    QTest::newRow("date 29.2.2021") << E::etDate << march << "29.2.2021"
                                    << "" << QStringList { QStringLiteral("Hodnota 29.2.2021 není platné datum") }
                                    << true;
    QTest::newRow("date day 0") << E::etDate << march << "0"
                                << "" << QStringList { QStringLiteral("Hodnota 0 není platné datum") } << true;
    // 65541 is 65536 + 5; a day kept in 16 bits would wrap to 5, a valid day, so the row shows
    // that it is rejected instead.
    QTest::newRow("date day past 16 bits does not wrap")
        << E::etDate << march << "65541"
        << "" << QStringList { QStringLiteral("Hodnota 65541 není platné datum") } << true;
    QTest::newRow("date and time empty") << E::etDateTime << march << ""
                                         << "" << none << false;
    QTest::newRow("date and time: day") << E::etDateTime << march << "5"
                                        << "5.3.2021" << none << false;
    QTest::newRow("date and time: full") << E::etDateTime << march << "5.3.2021 7:30"
                                         << "5.3.2021 7:30:00" << none << false;
    // A time falling in the spring gap, or in the repeated autumn hour, is kept as typed.
    QTest::newRow("date and time in the summer-time gap") << E::etDateTime << march << "28.3.2021 2:30"
                                                          << "28.3.2021 2:30:00" << none << false;
    QTest::newRow("date and time in the hour repeated in autumn") << E::etDateTime << march << "31.10.2021 2:30"
                                                                  << "31.10.2021 2:30:00" << none << false;
    // A midnight time is dropped and only the date is shown.
    QTest::newRow("date and time: midnight") << E::etDateTime << march << "5.3.2021 0:00"
                                             << "5.3.2021" << none << false;
    QTest::newRow("date and time: trailing dot") << E::etDateTime << march << "5.3.2021."
                                                 << "5.3.2021" << none << false;
    // A bad date-and-time keeps the text unchanged, unlike the date field, which clears it, and
    // shows one shared message.
    QTest::newRow("date and time: bad time") << E::etDateTime << march << "5.3.2021 25:00"
                                             << "5.3.2021 25:00" << badDateTime << true;
    // The trailing dot is still stripped from "31." even though the value is then rejected.
    QTest::newRow("date and time: bad day") << E::etDateTime << april << "31."
                                            << "31" << badDateTime << true;
    QTest::newRow("time empty") << E::etTime << march << ""
                                << "" << none << false;
    QTest::newRow("time hour") << E::etTime << march << "7"
                               << "7:00:00" << none << false;
    QTest::newRow("time hour and colon") << E::etTime << march << "7:"
                                         << "7:00:00" << none << false;
    QTest::newRow("time hours and minutes") << E::etTime << march << "7:30"
                                            << "7:30:00" << none << false;
    // Hour 24 is rejected; "25:" is completed to "25:00" before being rejected.
    QTest::newRow("time hour 24") << E::etTime << march << "24"
                                  << "24" << badTime << true;
    QTest::newRow("time 25:") << E::etTime << march << "25:"
                              << "25:00" << badTime << true;
    QTest::newRow("time minute 60") << E::etTime << march << "7:60"
                                    << "7:60" << badTime << true;
    // 65543 is 65536 + 7, which would wrap to the valid hour 7 if it were held in 16 bits.
    QTest::newRow("time hour past 16 bits does not wrap") << E::etTime << march << "65543"
                                                          << "65543" << badTime << true;
    // An empty period becomes 0:00 rather than being left empty or rejected.
    QTest::newRow("period empty") << E::etPeriod << march << ""
                                  << "0:00" << none << false;
    QTest::newRow("period hours") << E::etPeriod << march << "7"
                                  << "7:00" << none << false;
    QTest::newRow("period hours and colon") << E::etPeriod << march << "7:"
                                            << "7:00" << none << false;
    QTest::newRow("period minutes only") << E::etPeriod << march << ":5"
                                         << "0:05" << none << false;
    QTest::newRow("period colon alone") << E::etPeriod << march << ":"
                                        << "0:00" << none << false;
    QTest::newRow("period one-digit minutes") << E::etPeriod << march << "7:5"
                                              << "7:05" << none << false;
    QTest::newRow("period leading zero") << E::etPeriod << march << "07:05"
                                         << "7:05" << none << false;
    // Period hours are not limited to 24.
    QTest::newRow("period over a day") << E::etPeriod << march << "130"
                                       << "130:00" << none << false;
    // Minutes over 59 are reset to 00 with a message, yet the focus still moves on, unlike the
    // rejections.
    QTest::newRow("period minutes over 59")
        << E::etPeriod << march << "7:60"
        << "7:00" << QStringList { QStringLiteral("Maximální počet minut je 59") } << false;
    QTest::newRow("period two colons") << E::etPeriod << march << "1:2:3"
                                       << "1:2:3" << badTime << true;
    // 70000 hours are past 65535 and are rejected rather than wrapped.
    QTest::newRow("period hours past 16 bits") << E::etPeriod << march << "70000"
                                               << "70000" << badTime << true;
    // A minus in front is rejected here, where the period field is left with Negative off.
    QTest::newRow("period negative hours") << E::etPeriod << march << "-7:30"
                                           << "-7:30" << badTime << true;
    QTest::newRow("integer") << E::etInteger << march << "12"
                             << "12" << none << false;
    QTest::newRow("integer negative") << E::etInteger << march << "-12"
                                      << "-12" << none << false;
    // An empty integer is rejected, unlike an empty date or time.
    QTest::newRow("integer empty") << E::etInteger << march << ""
                                   << "" << QStringList { QStringLiteral("Není platné celé číslo") } << true;
    // 2147483648 is one past the largest 32-bit int.
    QTest::newRow("integer too large") << E::etInteger << march << "2147483648"
                                       << "2147483648" << QStringList { QStringLiteral("Není platné celé číslo") }
                                       << true;
    QTest::newRow("float kept as typed") << E::etFloat << march << "12,5"
                                         << "12,5" << none << false;
    QTest::newRow("float empty") << E::etFloat << march << ""
                                 << "" << QStringList { QStringLiteral("Není platné číslo") } << true;
    QTest::newRow("currency whole") << E::etCurrency << march << "12"
                                    << "12,00" << none << false;
    QTest::newRow("currency one decimal") << E::etCurrency << march << "12,5"
                                          << "12,50" << none << false;
    // These rows match the limits of a signed 64-bit count of ten-thousandths: the top is
    // 922337203685477,5807, so ,58 fits, and -922337203685477,5808 is the bottom, shown rounded to
    // two places; +,5808 is one unit past the top.
    QTest::newRow("currency at the top of its range") << E::etCurrency << march << "922337203685477,58"
                                                      << "922337203685477,58" << none << false;
    QTest::newRow("currency at the bottom of its range") << E::etCurrency << march << "-922337203685477,5808"
                                                         << "-922337203685477,58" << none << false;
    QTest::newRow("currency past its range") << E::etCurrency << march << "922337203685477,5808"
                                             << "922337203685477,5808"
                                             << QStringList { QStringLiteral("Není platné měna") } << true;
    QTest::newRow("currency lone comma") << E::etCurrency << march << ","
                                         << "," << QStringList { QStringLiteral("Není platné měna") } << true;
    // A string field keeps even leading and trailing spaces.
    QTest::newRow("string untouched") << E::etString << march << " a "
                                      << " a " << none << false;
    QTest::newRow("bar code empty") << E::etBarCode << march << ""
                                    << "" << none << false;
}

void TestKodraEdit::leaving()
{
    QFETCH(TkdEdit::TEditType, kind);
    QFETCH(QDate, today);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QStringList, shown);
    QFETCH(bool, focusBack);

    // Each row sets its own day, overriding the clock set by init.
    fmt::Clock::setNow(QDateTime(today, QTime(10, 0)));
    TkdEdit* ed = form->ed;
    ed->setEditType(kind);
    enter(ed);
    // The text is written after entering, so the exit check runs on exactly this text.
    ed->setText(text);
    // Tab leaves the field, which runs the exit check and normalisation.
    kit::click(Qt::Key_Tab);
    QCOMPARE(ed->text(), expected);
    QCOMPARE(messages->texts(), shown);
    // Every message shown on leaving is of the Plain kind.
    for (const ui::Message& m : messages->messages)
        QCOMPARE(m.kind, ui::MessageKind::Plain);
    QCOMPARE(kit::focused(), focusBack ? static_cast<QWidget*>(ed) : form->after);
}

void TestKodraEdit::focusKeys_data()
{
    QTest::addColumn<TkdEdit::TSwitchAmong>("switchAmong");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    using E = TkdEdit;
    QTest::newRow("enter: Enter moves on") << E::saEnter << int(Qt::Key_Return) << 0 << "after";
    QTest::newRow("enter: keypad Enter moves on") << E::saEnter << int(Qt::Key_Enter) << 0 << "after";
    // In an edit, unlike in the combo, Shift+Enter still moves on under saEnter.
    QTest::newRow("enter: Shift+Enter moves on too")
        << E::saEnter << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "after";
    QTest::newRow("enter: Up stays") << E::saEnter << int(Qt::Key_Up) << 0 << "ed";
    QTest::newRow("enter: Down stays") << E::saEnter << int(Qt::Key_Down) << 0 << "ed";
    QTest::newRow("updown: Up goes back") << E::saUpDown << int(Qt::Key_Up) << 0 << "before";
    QTest::newRow("updown: Down moves on") << E::saUpDown << int(Qt::Key_Down) << 0 << "after";
    QTest::newRow("updown: Ctrl+Down moves on")
        << E::saUpDown << int(Qt::Key_Down) << int(Qt::ControlModifier) << "after";
    QTest::newRow("updown: Enter stays") << E::saUpDown << int(Qt::Key_Return) << 0 << "ed";
    QTest::newRow("both: Enter") << E::saBoth << int(Qt::Key_Return) << 0 << "after";
    QTest::newRow("both: Up") << E::saBoth << int(Qt::Key_Up) << 0 << "before";
    QTest::newRow("none: Enter stays") << E::saNone << int(Qt::Key_Return) << 0 << "ed";
    QTest::newRow("none: Down stays") << E::saNone << int(Qt::Key_Down) << 0 << "ed";
}

void TestKodraEdit::focusKeys()
{
    QFETCH(TkdEdit::TSwitchAmong, switchAmong);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    form->ed->setSwitchAmong(switchAmong);
    form->ed->setText(QStringLiteral("ab"));
    enter(form->ed);
    kit::click(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(kit::focused()->objectName(), expected);
    // A focus key must not change the field's text.
    QCOMPARE(form->ed->text(), QStringLiteral("ab"));
}

void TestKodraEdit::pageKeys_data()
{
    QTest::addColumn<TkdEdit::TEditType>("kind");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    using E = TkdEdit;
    // PageUp and PageDown step a time by an hour and wrap around midnight: 23:30 goes to 0:30:00
    // and 0:30 to 23:30:00.
    QTest::newRow("PageUp past midnight") << E::etTime << "23:30" << int(Qt::Key_PageUp) << "0:30:00";
    QTest::newRow("PageDown") << E::etTime << "7:30" << int(Qt::Key_PageDown) << "6:30:00";
    QTest::newRow("PageDown before midnight wraps") << E::etTime << "0:30" << int(Qt::Key_PageDown) << "23:30:00";
    // An empty or unreadable time starts from the pinned now, 10:00: PageDown gives 9:00:00 and
    // PageUp gives 11:00:00.
    QTest::newRow("PageDown in an empty time: now less an hour")
        << E::etTime << "" << int(Qt::Key_PageDown) << "9:00:00";
    QTest::newRow("PageUp in a bad time: now plus an hour") << E::etTime << "25" << int(Qt::Key_PageUp) << "11:00:00";
    QTest::newRow("PageUp does nothing in a date") << E::etDate << "1.3.2021" << int(Qt::Key_PageUp) << "1.3.2021";
    QTest::newRow("PageDown does nothing in a string") << E::etString << "ab" << int(Qt::Key_PageDown) << "ab";
}

void TestKodraEdit::pageKeys()
{
    QFETCH(TkdEdit::TEditType, kind);
    QFETCH(QString, initial);
    QFETCH(int, key);
    QFETCH(QString, expected);

    form->ed->setEditType(kind);
    form->ed->setText(initial);
    enter(form->ed);
    // A raw key event is sent so that its accepted flag can be checked: the field takes PageUp and
    // PageDown even where the text does not change.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(form->ed, &e);
    QVERIFY(e.isAccepted());
    QCOMPARE(form->ed->text(), expected);
}

void TestKodraEdit::pasteIsFiltered_data()
{
    QTest::addColumn<TkdEdit::TEditType>("kind");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    using E = TkdEdit;
    const int ctrl = int(Qt::ControlModifier);
    const int shift = int(Qt::ShiftModifier);
    // Ctrl+V is ignored in a number field, while Shift+Insert pastes only what typing could have
    // produced.
    QTest::newRow("Ctrl+V does nothing in an integer") << E::etInteger << false << "1"
                                                       << "23" << int(Qt::Key_V) << ctrl << "1";
    // "1a2ě\n3" becomes "1223": a and the line break are dropped and ě maps to 2.
    QTest::newRow("Shift+Insert pastes what typing could") << E::etInteger << false << ""
                                                           << "1a2ě\n3" << int(Qt::Key_Insert) << shift << "1223";
    QTest::newRow("string paste loses line breaks") << E::etString << false << ""
                                                    << "ab\r\ncd" << int(Qt::Key_V) << ctrl << "abcd";
    // With one comma already present, the pasted commas are dropped: "1,5" plus ",7,8" gives
    // "1,578".
    QTest::newRow("no second comma") << E::etFloat << false << "1,5"
                                     << ",7,8" << int(Qt::Key_Insert) << shift << "1,578";
    // A pasted minus goes to the front when Negative is set: "5" plus "2-" gives "-52".
    QTest::newRow("minus goes in front") << E::etInteger << true << "5"
                                         << "2-" << int(Qt::Key_Insert) << shift << "-52";
    QTest::newRow("minus dropped without negative") << E::etInteger << false << "5"
                                                    << "-2" << int(Qt::Key_Insert) << shift << "52";
    // In a pasted date the minus is dropped rather than stepping the date, and the comma becomes a
    // dot.
    QTest::newRow("minus does not step a pasted date") << E::etDate << false << ""
                                                       << "1-2,2021" << int(Qt::Key_Insert) << shift << "12.2021";
}

void TestKodraEdit::pasteIsFiltered()
{
    QFETCH(TkdEdit::TEditType, kind);
    QFETCH(bool, negative);
    QFETCH(QString, initial);
    QFETCH(QString, clipboard);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    form->ed->setEditType(kind);
    form->ed->setNegative(negative);
    form->ed->setText(initial);
    enter(form->ed);
    // The caret goes to the end without selecting, undoing AutoSelect's selection so that the
    // paste appends.
    form->ed->end(false);
    QGuiApplication::clipboard()->setText(clipboard);
    kit::click(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form->ed->text(), expected);
}

void TestKodraEdit::inputMethodAndDropAreFiltered()
{
    TkdEdit* ed = form->ed;
    ed->setEditType(TkdEdit::etInteger);
    enter(ed);
    // A committed input-method string is filtered like typing: "1a2" leaves "12".
    QInputMethodEvent ime;
    ime.setCommitString(QStringLiteral("1a2"));
    QApplication::sendEvent(ed, &ime);
    QCOMPARE(ed->text(), QStringLiteral("12"));

    QMimeData mime;
    mime.setText(QStringLiteral("x3y"));
    // Dropping near the right edge puts the dragged text after the existing text.
    const QPointF at(ed->width() - 2, ed->height() / 2);
    // A drag enter comes first, as it would in a real drag, before the drop itself.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed, &drop);
    QCOMPARE(ed->text(), QStringLiteral("123"));
}

void TestKodraEdit::switchOnFinish_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");

    // With MaxLength 4, typing the fourth character moves the focus on only when the caret is at
    // the end.
    QTest::newRow("fourth character at the end") << "123" << 3 << "after";
    QTest::newRow("fourth character in the middle") << "123" << 1 << "ed";
    QTest::newRow("third character") << "12" << 2 << "ed";
}

void TestKodraEdit::switchOnFinish()
{
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QString, expected);

    form->ed->setSwitchOnFinish(true);
    form->ed->setMaxLength(4);
    form->ed->setText(initial);
    enter(form->ed);
    form->ed->setCursorPosition(caret);
    kit::type(QStringLiteral("9"));
    QCOMPARE(kit::focused()->objectName(), expected);
}

void TestKodraEdit::textWrittenByProgramDoesNotSwitch()
{
    form->ed->setSwitchOnFinish(true);
    form->ed->setMaxLength(4);
    enter(form->ed);
    // Filling the field to its limit from code does not switch the focus.
    form->ed->setText(QStringLiteral("1234"));
    QCOMPARE(kit::focused(), form->ed);
}

void TestKodraEdit::maxLengthBindsTheUserOnly()
{
    TkdEdit* ed = form->ed;
    ed->setEditType(TkdEdit::etPeriod);
    ed->setMaxLength(5);
    enter(ed);
    // Typing stops at five characters.
    kit::type(QStringLiteral("1234567"));
    QCOMPARE(ed->text(), QStringLiteral("12345"));
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    // Pasting into a full field adds nothing.
    kit::click(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(ed->text(), QStringLiteral("12345"));
    // Text set from code may exceed the limit, and normalisation may lengthen it further: "130"
    // becomes "130:00", six characters.
    ed->setText(QStringLiteral("130"));
    kit::click(Qt::Key_Tab);
    QCOMPARE(ed->text(), QStringLiteral("130:00"));

    // After the Tab the focus is on after, so the typing below goes to that field, and its own
    // limit of 3 keeps "abc".
    form->after->setMaxLength(3);
    kit::type(QStringLiteral("abcd"));
    QCOMPARE(form->after->text(), QStringLiteral("abc"));
}

void TestKodraEdit::wholeCharactersAtTheLimit_data()
{
    QTest::addColumn<QString>("how"); // "paste", "drop", "input method", "type"
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // The emoji is one character but two UTF-16 units, so it needs two free places.
    const QString smile = QStringLiteral("😀"); // two UTF-16 units
    const QString letters49(49, u'a');
    // 32766 units leave one free unit below QLineEdit's own default limit of 32767, which applies
    // when MaxLength is 0.
    const QString full(32766, u'a');
    // clang-format off
    QTest::newRow("paste: a pair across the limit is left out")
        << "paste" << 10 << "" << "QWERTYUIO" + smile << "QWERTYUIO";
    // 49 letters plus a two-unit character would need 51 units, one more than the limit, so the
    // character is left out whole.
    QTest::newRow("paste: 49 letters and a pair in 50") << "paste" << 50 << "" << letters49 + smile << letters49;
    QTest::newRow("paste: a pair that fits") << "paste" << 11 << "" << "QWERTYUIO" + smile << "QWERTYUIO" + smile;
    // Only one unit is left, so the pair is dropped, and the x after it is dropped too.
    QTest::newRow("paste: one unit left") << "paste" << 10 << "QWERTYUIO" << smile + "x" << "QWERTYUIO";
    QTest::newRow("paste without a limit, at the base edit's own")
        << "paste" << 0 << full << smile << full;
    QTest::newRow("drop: a pair across the limit") << "drop" << 10 << "QWERTYUI" << "O" + smile << "QWERTYUIO";
    QTest::newRow("input method: a pair across the limit")
        << "input method" << 10 << "" << "QWERTYUIO" + smile << "QWERTYUIO";
    QTest::newRow("typing a pair into one free unit") << "type" << 10 << "QWERTYUIO" << smile << "QWERTYUIO";
    // clang-format on
}

// Text brought in at the field's limit is cut before a character that does not fit
// whole, never between the halves of a surrogate pair.
void TestKodraEdit::wholeCharactersAtTheLimit()
{
    QFETCH(QString, how);
    QFETCH(int, maxLength);
    QFETCH(QString, initial);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    TkdEdit* ed = form->ed;
    ed->setMaxLength(maxLength);
    ed->setText(initial);
    enter(ed);
    ed->end(false);
    if (how == "paste") {
        QGuiApplication::clipboard()->setText(input);
        kit::click(Qt::Key_Insert, Qt::ShiftModifier);
    } else if (how == "drop") {
        QMimeData mime;
        mime.setText(input);
        const QPointF at(ed->width() - 2, ed->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed, &drop);
    } else if (how == "input method") {
        QInputMethodEvent ime;
        ime.setCommitString(input);
        QApplication::sendEvent(ed, &ime);
    } else {
        // Typing goes in as a key event that carries the text, since the emoji has no key code of
        // its own.
        kit::click(Qt::Key_unknown, Qt::NoModifier, input);
    }
    QCOMPARE(ed->text(), expected);
}

void TestKodraEdit::parentTagOnChange()
{
    form->ed->setParentTagOnChange(5);
    enter(form->ed);
    // A user's keystroke sets the window's tag to ParentTagOnChange.
    kit::type(QStringLiteral("a"));
    QCOMPARE(ui::tag(form.get()), 5);
    ui::setTag(form.get(), 0);
    // In an edit, unlike in the combo, text set from code also tags the window.
    form->ed->setText(QStringLiteral("by program"));
    QCOMPARE(ui::tag(form.get()), 5);

    ui::setTag(form.get(), 0);
    // With ParentTagOnChange at 0 no tag is written.
    form->after->setParentTagOnChange(0);
    form->after->setText(QStringLiteral("x"));
    QCOMPARE(ui::tag(form.get()), 0);
}

void TestKodraEdit::entryColoursAndSelects()
{
    TkdEdit* ed = form->ed;
    const QColor normal = ed->Color();
    ed->setColorEnter(yellow);
    ed->setText(QStringLiteral("abc"));
    enter(form->before);
    // Tab into the field applies the entry colour and, with AutoSelect on, selects the whole text.
    kit::click(Qt::Key_Tab);
    QCOMPARE(kit::focused(), ed);
    QCOMPARE(ed->Color(), yellow);
    QCOMPARE(ed->selectedText(), QStringLiteral("abc"));
    kit::click(Qt::Key_Tab);
    QCOMPARE(ed->Color(), normal);

    // Without AutoSelect the text is left alone.
    ed->setAutoSelect(false);
    // Entering again with AutoSelect off leaves the text unselected.
    ed->setFocus(Qt::OtherFocusReason);
    QVERIFY(!ed->hasSelectedText());
}

void TestKodraEdit::enterHandlerRunsBeforeColourAndSelection()
{
    TkdEdit* ed = form->ed;
    ed->setColorEnter(yellow);
    QColor colourInHandler;
    connect(ed, &TkdEdit::entered, this, [&] {
        // The handler runs before the entry colour is applied, and the text it writes is what then
        // gets selected.
        colourInHandler = ed->Color();
        if (ed->text().isEmpty())
            ed->setText(QStringLiteral("filled"));
    });
    enter(form->before);
    kit::click(Qt::Key_Return);
    QCOMPARE(kit::focused(), ed);
    QVERIFY(colourInHandler != yellow);
    QCOMPARE(ed->selectedText(), QStringLiteral("filled"));
}

void TestKodraEdit::exitHandlerRunsAfterTheChecks()
{
    TkdEdit* ed = form->ed;
    ed->setEditType(TkdEdit::etDate);
    QStringList seen;
    // exited is emitted after the check, so the handler sees the text as the check left it.
    connect(ed, &TkdEdit::exited, this, [&] { seen << ed->text(); });
    enter(ed);
    // "5" is normalised to 5.3.2021 before exited runs.
    ed->setText(QStringLiteral("5"));
    kit::click(Qt::Key_Tab);
    ed->setFocus(Qt::OtherFocusReason);
    // "32" is no valid day, so it has been cleared by the time exited runs, which yields the empty
    // string in the list.
    ed->setText(QStringLiteral("32"));
    kit::click(Qt::Key_Tab);
    QCOMPARE(seen, (QStringList { QStringLiteral("5.3.2021"), QString() }));
}

void TestKodraEdit::emptyIntegerCannotBeLeft()
{
    form->ed->setEditType(TkdEdit::etInteger);
    enter(form->ed);
    // Tab, Return and Backtab are each refused on an empty integer, one message each, and the
    // focus stays in the field.
    kit::click(Qt::Key_Tab);
    kit::click(Qt::Key_Return);
    kit::click(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(messages->texts(), QStringList(3, QStringLiteral("Není platné celé číslo")));
    QCOMPARE(kit::focused(), form->ed);
}

void TestKodraEdit::activationAfterTheCheck_data()
{
    QTest::addColumn<TkdEdit::TEditType>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("acts");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QString>("focus");

    using E = TkdEdit;
    const QString integer = QStringLiteral("Není platné celé číslo");
    const QString minutes = QStringLiteral("Maximální počet minut je 59");
    // clang-format off
    QTest::newRow("click OK, field wrong") << E::etInteger << "" << "click ok" << false << integer << "ed";
    QTest::newRow("click OK, date erased") << E::etDate << "32" << "click ok" << false
                                           << "Hodnota 32 není platné datum" << "ed";
    // A minutes correction shows a message and swallows the click, yet lets the focus move to the
    // button.
    QTest::newRow("click OK, minutes corrected") << E::etPeriod << "7:60" << "click ok" << false << minutes << "ok";
    // A silent normalisation, 7:5 to 7:05, lets the click act.
    QTest::newRow("click OK, normalised silently") << E::etPeriod << "7:5" << "click ok" << true << "" << "ok";
    QTest::newRow("click OK, field right") << E::etInteger << "5" << "click ok" << true << "" << "ok";
    QTest::newRow("click check box, field wrong") << E::etInteger << "" << "click box" << false << integer << "ed";
    QTest::newRow("click check box, field right") << E::etInteger << "5" << "click box" << true << "" << "box";
    QTest::newRow("mnemonic, field wrong") << E::etInteger << "" << "Alt+A" << false << integer << "ed";
    QTest::newRow("mnemonic, minutes corrected") << E::etPeriod << "7:60" << "Alt+A" << false << minutes << "box";
    QTest::newRow("mnemonic, field right") << E::etInteger << "5" << "Alt+A" << true << "" << "box";
    // F2 and Esc act even with a wrong field, because they never take the focus from it, so no
    // check runs.
    QTest::newRow("F2 stays, field wrong") << E::etInteger << "" << "F2" << true << "" << "ed";
    QTest::newRow("Esc stays, field wrong") << E::etInteger << "" << "Esc" << true << "" << "ed";
    // clang-format on
}

// A click or shortcut that takes the focus from a field whose check then shows a
// message is lost; one that leaves the focus where it is acts unchecked.
void TestKodraEdit::activationAfterTheCheck()
{
    QFETCH(TkdEdit::TEditType, kind);
    QFETCH(QString, text);
    QFETCH(QString, how);
    QFETCH(bool, acts);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    // The shared form is dropped so that the dialog is the only window under test.
    form.reset();
    DialogForm w;
    QVERIFY(kit::showActive(&w));
    w.ed->setEditType(kind);
    w.ed->setText(text);
    enter(w.ed);
    // The check box is clicked at x = 8, on its square; the keys are sent to the dialog or to the
    // focused field.
    if (how == "click ok")
        QTest::mouseClick(w.ok, Qt::LeftButton);
    else if (how == "click box")
        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(8, w.box->height() / 2)); // on its square
    else if (how == "Alt+A")
        QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
    else
        QTest::keyClick(kit::focused(), how == "F2" ? Qt::Key_F2 : Qt::Key_Escape);

    // A check box's mnemonic toggles it after a short animation: being pressed down is
    // its start.
    const int acted = w.oks + w.f2 + w.esc + (w.box->isChecked() || w.box->isDown() ? 1 : 0);
    QCOMPARE(acted, acts ? 1 : 0);
    QCOMPARE(messages->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(kit::focused()->objectName(), focus);
}

void TestKodraEdit::clickAfterALostOneActs_data()
{
    // With releaseSeen false only a press reaches the button, so the next click must act even
    // though its release never came.
    QTest::addColumn<bool>("releaseSeen"); // a real message box may swallow the release
    QTest::newRow("release of the lost click seen") << true;
    QTest::newRow("release of the lost click never came") << false;
}

void TestKodraEdit::clickAfterALostOneActs()
{
    QFETCH(bool, releaseSeen);
    form.reset();
    DialogForm w;
    QVERIFY(kit::showActive(&w));
    w.ed->setEditType(TkdEdit::etInteger);
    enter(w.ed);
    if (releaseSeen)
        QTest::mouseClick(w.ok, Qt::LeftButton);
    else
        QTest::mousePress(w.ok, Qt::LeftButton);
    // The first click was lost to the failed check and left the focus in the field.
    QCOMPARE(w.oks, 0);
    QCOMPARE(kit::focused(), static_cast<QWidget*>(w.ed));
    // With a valid value the second click acts exactly once, and only the first one produced a
    // message.
    kit::type(QStringLiteral("5"));
    QTest::mouseClick(w.ok, Qt::LeftButton);
    QCOMPARE(w.oks, 1);
    QCOMPARE(messages->texts(), QStringList { QStringLiteral("Není platné celé číslo") });
}

// The real message box becomes the active window and gives the activation back when
// it closes; neither move may count as an exit or an entry of any control.
void TestKodraEdit::messageBoxTakingTheFocusIsNoSecondExit()
{
    // The replacement handler shows a real dialog that takes the active window and focus, then
    // gives them back, and only then passes the message to the previous handler, the recorder, so
    // that it is still recorded.
    ui::MessageHandler recorder = ui::setMessageHandler([&](const ui::Message& m) {
        QDialog box(form.get());
        auto* ok = new QPushButton(QStringLiteral("OK"), &box);
        box.show();
        QApplication::setActiveWindow(&box);
        ok->setFocus();
        QTest::qWait(20);
        box.hide();
        QApplication::setActiveWindow(form.get());
        QTest::qWait(20);
        return recorder(m);
    });
    int afterEntered = 0;
    int afterExited = 0;
    connect(form->after, &TkdEdit::entered, this, [&] { ++afterEntered; });
    connect(form->after, &TkdEdit::exited, this, [&] { ++afterExited; });
    form->after->setEditType(TkdEdit::etInteger); // would complain if it were left
    const QColor afterColour = form->after->Color();
    form->after->setColorEnter(yellow);

    form->ed->setEditType(TkdEdit::etDate);
    form->ed->setColorEnter(yellow);
    enter(form->ed);
    form->ed->setText(QStringLiteral("32"));
    kit::click(Qt::Key_Tab);
    // The wait lets the deferred activation and focus events arrive before the checks.
    QTest::qWait(20);

    QCOMPARE(messages->texts(), QStringList { QStringLiteral("Hodnota 32 není platné datum") });
    QCOMPARE(kit::focused(), form->ed);
    QCOMPARE(form->ed->Color(), yellow);
    // The next field was never entered or left, and never took the entry colour.
    QCOMPARE(afterEntered, 0);
    QCOMPARE(afterExited, 0);
    QCOMPARE(form->after->Color(), afterColour);
    // Puts back the recorder handler that was replaced above.
    ui::setMessageHandler(std::move(recorder));
}

void TestKodraEdit::switchingWindowsIsNoExit()
{
    int entries = 0;
    connect(form->ed, &TkdEdit::entered, this, [&] { ++entries; });
    // An empty integer would raise a message if switching windows counted as leaving the field.
    form->ed->setEditType(TkdEdit::etInteger);
    enter(form->ed);
    QWidget other;
    QVERIFY(kit::showActive(&other));
    QVERIFY(kit::showActive(form.get()));
    QCOMPARE(kit::focused(), form->ed);
    QVERIFY(messages->texts().isEmpty());
    // Coming back to the window does not count as a second entry.
    QCOMPARE(entries, 1);
}

// A dialog is hidden with one field entered and shown again with the focus given to
// another: the first one gets its colour back without any check.
void TestKodraEdit::focusGivenElsewhereInHiddenWindow()
{
    const QColor normal = form->ed->Color();
    form->ed->setColorEnter(yellow);
    form->ed->setEditType(TkdEdit::etInteger);
    form->after->setColorEnter(yellow);
    enter(form->ed);
    form->hide();
    // Giving focus in a hidden window marks after as the widget to receive the focus when the
    // window is shown.
    form->after->setFocus();
    QVERIFY(kit::showActive(form.get()));
    QCOMPARE(kit::focused(), form->after);
    QCOMPARE(form->after->Color(), yellow);
    QCOMPARE(form->ed->Color(), normal);
    QVERIFY(messages->texts().isEmpty());
}

void TestKodraEdit::alignment()
{
    TkdEdit e;
    e.setAlignment(TkdEdit::taRightJustify);
    QCOMPARE(e.Alignment(), TkdEdit::taRightJustify);
    // The cast reads QLineEdit's own alignment, masked to its horizontal bits, to show that
    // taRightJustify becomes Qt::AlignRight.
    QCOMPARE(static_cast<QLineEdit&>(e).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    e.setAlignment(TkdEdit::taCenter);
    QCOMPARE(static_cast<QLineEdit&>(e).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Q_OBJECT in a .cpp file needs its moc output included here.
QTEST_MAIN(TestKodraEdit)
#include "test_kodraedit.moc"
