/*
 * Drives TkdComboBox through QtTest with a fresh Form for each test: init builds and activates a
 * window holding an edit, a panel with the combo (items a, b, c, current index 1) and a second
 * edit, and cleanup destroys it. The table-driven keys test sets a SwitchAmong mode, sends one key
 * to the focused combo, then compares the focused widget's object name and, where the row gives
 * one, the new index. The other tests cover the drop-down list, that only a user's choice emits
 * changed and tags the top-level window, and when the entry colour is applied relative to the
 * entered and exited signals.
 */
#include "ControlTestKit.h"

#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "platform/ui/ControlLook.h"

#include <QAbstractItemView>
#include <QVBoxLayout>
#include <memory>

// Registers the enum with the meta-type system so that QTest::addColumn and QFETCH can carry it in
// keys_data and keys.
Q_DECLARE_METATYPE(TkdComboBox::TSwitchAmong)

namespace {

// The combo box sits in a panel of its own, so that the marking shows it reaches the
// top-level window and not the parent.
struct Form : QWidget
{
    Form()
    {
        auto* layout = new QVBoxLayout(this);
        before = new TkdEdit(this);
        auto* panel = new QWidget(this);
        auto* inner = new QVBoxLayout(panel);
        combo = new TkdComboBox(panel);
        combo->addItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        // Starting on the middle item gives both arrows somewhere to go: Down picks index 2 and Up
        // picks index 0, as the keys rows expect.
        combo->setCurrentIndex(1);
        inner->addWidget(combo);
        after = new TkdEdit(this);
        layout->addWidget(before);
        layout->addWidget(panel);
        layout->addWidget(after);
        // The keys test compares the focused widget's object name with these names.
        before->setObjectName(QStringLiteral("before"));
        combo->setObjectName(QStringLiteral("combo"));
        after->setObjectName(QStringLiteral("after"));
    }
    TkdEdit* before = nullptr;
    TkdComboBox* combo = nullptr;
    TkdEdit* after = nullptr;
};

// Set as ColorEnter so that the tests can tell when the entry colour is on.
const QColor yellow(0xFF, 0xFF, 0x80);

} // namespace

class TestKodraComboBox : public QObject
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
    void keys_data();
    void keys();
    void altDownOpensTheList();
    void downInTheOpenListMovesInTheList();
    void userChoiceMarksTheWindow();
    void choiceByProgramIsNoChange();
    void focusColourAndHandlerOrder();

private:
    std::unique_ptr<Form> form;
};

void TestKodraComboBox::defaults()
{
    // A standalone combo, outside Form, is enough for checking construction defaults.
    TkdComboBox c;
    // By default the entry colour equals the normal colour, so entering changes nothing visible
    // until ColorEnter is set.
    QCOMPARE(c.ColorEnter(), c.Color());
    QCOMPARE(c.SwitchAmong(), TkdComboBox::saEnter);
    QCOMPARE(c.ParentTagOnChange(), 0);
    // Pins saNone at position 3 of the enumeration.
    QCOMPARE(int(TkdComboBox::saNone), 3);
}

void TestKodraComboBox::keys_data()
{
    QTest::addColumn<TkdComboBox::TSwitchAmong>("switchAmong");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("index");

    using C = TkdComboBox;
    const int shift = int(Qt::ShiftModifier);
    // Under saBoth, Up and Down move the focus and leave the index at 1. With Shift held the focus
    // stays; the Shift+Down row passes -1, so its index is not checked.
    QTest::newRow("both: Down moves on") << C::saBoth << int(Qt::Key_Down) << 0 << "after" << 1;
    QTest::newRow("both: Up goes back") << C::saBoth << int(Qt::Key_Up) << 0 << "before" << 1;
    QTest::newRow("both: Enter moves on") << C::saBoth << int(Qt::Key_Return) << 0 << "after" << 1;
    QTest::newRow("both: Shift+Down stays") << C::saBoth << int(Qt::Key_Down) << shift << "combo" << -1;
    QTest::newRow("both: Shift+Enter stays") << C::saBoth << int(Qt::Key_Return) << shift << "combo" << 1;
    QTest::newRow("enter: Enter moves on") << C::saEnter << int(Qt::Key_Return) << 0 << "after" << 1;
    // Under saEnter the arrows change the selection instead of the focus: from index 1, Down gives
    // 2 and Up gives 0.
    QTest::newRow("enter: Down picks the next item") << C::saEnter << int(Qt::Key_Down) << 0 << "combo" << 2;
    QTest::newRow("enter: Up picks the item before") << C::saEnter << int(Qt::Key_Up) << 0 << "combo" << 0;
    QTest::newRow("updown: Enter stays") << C::saUpDown << int(Qt::Key_Return) << 0 << "combo" << 1;
    QTest::newRow("none: Down picks") << C::saNone << int(Qt::Key_Down) << 0 << "combo" << 2;
}

void TestKodraComboBox::keys()
{
    QFETCH(TkdComboBox::TSwitchAmong, switchAmong);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    QFETCH(int, index);

    form->combo->setSwitchAmong(switchAmong);
    form->combo->setFocus();
    // Modifiers are stored as int in the table and cast back here.
    kit::click(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(kit::focused()->objectName(), focus);
    // A negative index in the row means the index is not compared.
    if (index >= 0)
        QCOMPARE(form->combo->currentIndex(), index);
}

void TestKodraComboBox::altDownOpensTheList()
{
    form->combo->setSwitchAmong(TkdComboBox::saBoth);
    form->combo->setFocus();
    kit::press(Qt::Key_Down, Qt::AltModifier);
    // QTRY_VERIFY keeps polling, because the list may appear only after pending events are
    // processed.
    QTRY_VERIFY(form->combo->view()->isVisible());
    form->combo->hidePopup();
    // Closing the list returns the focus to the combo, even under saBoth.
    QTRY_COMPARE(kit::focused(), form->combo);
}

void TestKodraComboBox::downInTheOpenListMovesInTheList()
{
    form->combo->setSwitchAmong(TkdComboBox::saBoth);
    form->combo->setFocus();
    form->combo->showPopup();
    QTRY_VERIFY(form->combo->view()->isVisible());
    // Down sent straight to the list view moves its current row from 1 to 2 and leaves the list
    // open, so saBoth's focus switching does not act inside the open list.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(form->combo->view(), &down);
    QCOMPARE(form->combo->view()->currentIndex().row(), 2);
    QVERIFY(form->combo->view()->isVisible());
    form->combo->hidePopup();
    QTRY_COMPARE(kit::focused(), form->combo);
}

void TestKodraComboBox::userChoiceMarksTheWindow()
{
    int changes = 0;
    int tagInHandler = -1;
    // The handler reads the window's tag at the moment changed is emitted, which shows whether the
    // marking comes before or after the handlers.
    connect(form->combo, &TkdComboBox::changed, this, [&] {
        ++changes;
        tagInHandler = ui::tag(form.get());
    });
    form->combo->setParentTagOnChange(3);
    form->combo->setFocus();
    kit::click(Qt::Key_Down);
    QCOMPARE(changes, 1);
    QCOMPARE(tagInHandler, 0); // the window's handler runs before the marking
    QCOMPARE(ui::tag(form.get()), 3);
    // The panel is the combo's direct parent; its tag stays 0 while the top-level Form gets 3.
    QCOMPARE(ui::tag(form->combo->parentWidget()), 0);
}

void TestKodraComboBox::choiceByProgramIsNoChange()
{
    int changes = 0;
    connect(form->combo, &TkdComboBox::changed, this, [&] { ++changes; });
    form->combo->setParentTagOnChange(3);
    // A choice made from code emits no changed signal and sets no tag, even with ParentTagOnChange
    // set.
    form->combo->setCurrentIndex(0);
    QCOMPARE(changes, 0);
    QCOMPARE(ui::tag(form.get()), 0);
}

void TestKodraComboBox::focusColourAndHandlerOrder()
{
    TkdComboBox* c = form->combo;
    const QColor normal = c->Color();
    c->setColorEnter(yellow);
    QColor onEnter;
    QColor onExit;
    // Each handler records the colour that is current when its signal is emitted.
    connect(c, &TkdComboBox::entered, this, [&] { onEnter = c->Color(); });
    connect(c, &TkdComboBox::exited, this, [&] { onExit = c->Color(); });
    form->before->setFocus();
    // Return in the preceding edit, whose default mode is saEnter, moves the focus to the combo.
    kit::click(Qt::Key_Return);
    QCOMPARE(kit::focused(), c);
    QCOMPARE(c->Color(), yellow);
    // entered is emitted before the entry colour is applied, so the handler still sees the normal
    // colour.
    QCOMPARE(onEnter, normal);
    kit::click(Qt::Key_Return);
    QCOMPARE(kit::focused(), form->after);
    // exited is emitted while the entry colour is still on; the normal colour comes back only
    // after it.
    QCOMPARE(onExit, yellow);
    QCOMPARE(c->Color(), normal);
}

// Q_OBJECT in a .cpp file needs its moc output included here.
QTEST_MAIN(TestKodraComboBox)
#include "test_kodracombobox.moc"
