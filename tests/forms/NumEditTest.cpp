/*
 * Tests TNumEdit, a line edit for numbers, in a small window beside a plain edit that takes the
 * focus away. The fixture saves the process-wide format settings, sets "." as the decimal and ","
 * as the thousands separator, and restores them after each test, since switching them changes what
 * the edit shows. Keys are filtered while typing, and the value is read and written with a set
 * number of decimals. The text is shown grouped while the edit is not focused and plain while it
 * is, and leaving with a value outside the bounds keeps the focus. Beeps are counted from the
 * sounds ScriptedDialogs records.
 */
#include "forms/NumEdit.h"

#include "common/Excecoes.h"
#include "platform/env/FormatSettings.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sets both separators of the shared format settings; TearDown puts back the saved ones.
void setSeparators(QChar decimal, QChar thousand) {
    kapro::env::formatSettings().decimalSeparator = decimal;
    kapro::env::formatSettings().thousandSeparator = thousand;
}

// The numeric edit in a small window, with a second edit to move the focus to.
class NumEditTest : public testing::Test {
protected:
    // Waiting for the window to become active lets focus changes take effect. The focus ends on
    // the other edit, so entering the numeric edit is a real focus-in.
    void SetUp() override {
        saved = kapro::env::formatSettings();
        setSeparators('.', ',');
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new TNumEdit(window.get());
        edit->setObjectName("nedValor");
        other = new QLineEdit(window.get());
        other->setObjectName("edtOutro");
        layout->addWidget(edit);
        layout->addWidget(other);
        window->resize(240, 80);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        other->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(other->hasFocus());
    }
    // The window goes first, so the edit is destroyed before the settings it reads are restored.
    void TearDown() override {
        window.reset();
        kapro::env::formatSettings() = saved;
    }

    // Focuses the edit as Tab would, then processes events so the focus-in handling has run before
    // the test continues.
    void enter() {
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
    }
    // Typed characters; "\b" is Backspace, "\x03" Ctrl+C, "\x01" Ctrl+A.
    void type(const QString& keys) {
        for (const QChar c : keys) {
            if (c == '\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else if (c == '\x03')
                QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
            else if (c == '\x01')
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            else
                QTest::keyClick(edit, c.toLatin1());
        }
    }
    // Counts the "beep" entries among the recorded sounds.
    int beeps() const { return int(std::count(dialogs.sounds.begin(), dialogs.sounds.end(), "beep")); }
    // True only when the selection covers the whole, non-empty text.
    bool allSelected() const { return edit->hasSelectedText() && edit->selectedText() == edit->text(); }

    kapro::env::FormatSettings saved;
    kapro::ui::ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

struct KeyCase {
    const char* name;
    QChar decimal;        // the library's decimal separator; the thousands one is the other
    int decimals;
    QString text;         // the text while typing
    int caret;            // caret position; -1 = all text selected
    // Sent through type(), so "\b" and the control codes stand for keys.
    QString keys;
    QString expectText;
    int expectCaret;      // -1 = not checked
    // Each refused key beeps once, so two refused keys expect 2.
    int expectBeeps;
};

// Each case sets the separators, the decimals, the text and the caret, types its keys, and checks
// the text, the caret and the beeps. The focus stays in the edit all through.
TEST_F(NumEditTest, KeyFilter) {
    // With 3 decimals, "9" typed at caret 3 of "1.234" gives "1.2934", and the last decimal is
    // pushed out to leave "1.293"; at caret 5 there is nothing to push, so it beeps. A separator
    // typed at caret 1 of "12345" with 2 decimals gives "1.2345", cut to "1.23". Minus toggles the
    // sign from anywhere and moves the caret with it. It does nothing on zero and replaces a full
    // selection like any character.
    const std::vector<KeyCase> cases = {
        {"comma becomes the dot", '.', 2, "0.00", -1, "1,5", "1.5", 3, 0},
        {"dot becomes the comma", ',', 2, "0,00", -1, "1.5", "1,5", 3, 0},
        {"fourth decimal pushes the last out", '.', 3, "1.234", 3, "9", "1.293", 4, 0},
        {"fourth decimal at the end is refused", '.', 3, "1.234", 5, "9", "1.234", 5, 1},
        {"digit before the separator with full decimals", '.', 3, "1.234", 1, "5", "15.234", 2, 0},
        {"backspace among full decimals deletes one", '.', 3, "1.234", 3, "\b", "1.34", 2, 0},
        {"backspace at the end of full decimals", '.', 3, "1.234", 5, "\b", "1.23", 4, 0},
        {"copy among full decimals keeps them", '.', 3, "1.234", 3, "\x03", "1.234", 3, 0},
        {"minus on a positive", '.', 2, "12.00", 2, "-", "-12.00", 3, 0},
        {"minus on a negative", '.', 2, "-12.00", 3, "-", "12.00", 2, 0},
        {"minus on zero", '.', 2, "0.00", 2, "-", "0.00", 2, 0},
        {"minus twice", '.', 2, "7.50", 4, "--", "7.50", 4, 0},
        {"minus with all selected is typed", '.', 2, "12.00", -1, "-5", "-5", 2, 0},
        {"digit before the sign", '.', 2, "-12.00", 0, "5", "-12.00", 0, 1},
        {"separator before the sign", '.', 2, "-12.00", 0, ",", "-12.00", 0, 1},
        {"minus before the sign removes it", '.', 2, "-12.00", 0, "-", "12.00", 0, 0},
        {"digit after the sign", '.', 2, "-12.00", 1, "3", "-312.00", 2, 0},
        {"separator with no decimals", '.', 0, "12", 2, ",", "12", 2, 1},
        {"second separator moves the caret", '.', 2, "12.50", 1, ",", "12.50", 3, 0},
        {"second separator with the other key", ',', 2, "12,50", 0, ".", "12,50", 3, 0},
        {"separator cuts what would not fit", '.', 2, "12345", 1, ".", "1.23", 2, 0},
        {"separator where it fits", '.', 2, "12345", 3, ".", "123.45", 4, 0},
        {"separator replaces all", '.', 2, "12.50", -1, ".5", ".5", 2, 0},
        {"letter refused", '.', 2, "12.00", 2, "a", "12.00", 2, 1},
        {"space and plus refused", '.', 2, "12.00", 2, " +", "12.00", 2, 2},
        {"control character refused", '.', 2, "12.00", 2, "\x01", "12.00", 2, 1},
        {"digits typed over all", '.', 2, "12.00", -1, "60", "60", 2, 0},
    };
    // Entering once is enough: setText and the caret changes below do not move the focus.
    enter();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The thousands separator is whichever of "." and "," is not the decimal one.
        setSeparators(c.decimal, c.decimal == '.' ? ',' : '.');
        edit->setDecimals(c.decimals);
        edit->setText(c.text);
        if (c.caret < 0)
            edit->selectAll();
        else
            edit->setCursorPosition(c.caret);
        // Cleared so each case counts only its own beeps.
        dialogs.sounds.clear();
        type(c.keys);
        EXPECT_EQ(edit->text(), c.expectText);
        if (c.expectCaret >= 0) {
            EXPECT_EQ(edit->cursorPosition(), c.expectCaret);
        }
        EXPECT_EQ(beeps(), c.expectBeeps);
        EXPECT_TRUE(edit->hasFocus());
    }
}

// Left, Home, Delete, End and Tab behave as in a plain edit and never beep; Delete at the start
// removes the "1" of "12.50".
TEST_F(NumEditTest, NavigationKeysPass) {
    enter();
    edit->setText("12.50");
    edit->setCursorPosition(5);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(edit->cursorPosition(), 3);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "2.50");
    QTest::keyClick(edit, Qt::Key_End);
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_EQ(beeps(), 0);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
}

struct ReadCase {
    QString text;
    QChar decimal;
    double value;
};

// Reading keeps digits, the first decimal separator and a minus only at the very start. "12a3" is
// 123, thousands separators are dropped, "1.2.3" stops at 1.23, and "5-" and "x-5" give 5. Empty
// text, "-" and non-numbers give 0. With "," as decimal, "1.5" is 15 since "." is the thousands
// separator, and "-,5" is -0.5.
TEST_F(NumEditTest, ValueRead) {
    const std::vector<ReadCase> cases = {
        {"12a3", '.', 123},       {"-12.5", '.', -12.5},    {"1,234.5", '.', 1234.5},
        {"1.234,5", ',', 1234.5}, {"1.2.3", '.', 1.23},     {"5-", '.', 5},
        {"x-5", '.', 5},          {"", '.', 0},             {"-", '.', 0},
        {"-0.00", '.', 0},        {"nedValor", '.', 0},     {"1.5", ',', 15},
        {" 7 ", '.', 7},          {"-,5", ',', -0.5},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        setSeparators(c.decimal, c.decimal == '.' ? ',' : '.');
        edit->setText(c.text);
        EXPECT_DOUBLE_EQ(edit->Value(), c.value);
        // A zero is never returned as negative zero, "-0.00" included.
        EXPECT_FALSE(std::signbit(edit->Value()) && edit->Value() == 0);
    }
}

TEST_F(NumEditTest, ValueWriteAndFormattedPainting) {
    // setValue rounds to the decimals, 1234567.891 to "1234567.89", and keeps that as the text.
    // displayedText adds grouping only while setShowSeparator is on.
    edit->setValue(1234567.891);
    EXPECT_EQ(edit->text(), "1234567.89");
    EXPECT_EQ(edit->displayedText(), "1,234,567.89");
    EXPECT_DOUBLE_EQ(edit->Value(), 1234567.89);
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->displayedText(), "1234567.89");
    edit->setShowSeparator(true);

    // Changing the decimals reformats the number: 3 pads it to "1234567.890", 0 rounds it to
    // "1234568".
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), "1234567.890");
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), "1234568");
    EXPECT_EQ(edit->displayedText(), "1,234,568");

    edit->setDecimals(2);
    edit->setValue(-1234.5);
    EXPECT_EQ(edit->displayedText(), "-1,234.50");
    // -0.004 rounds to zero and loses its sign: "0.00".
    edit->setValue(-0.004);
    EXPECT_EQ(edit->text(), "0.00");

    // Entering shows the plain number, all selected, and so does writing while focused.
    edit->setValue(1234567.891);
    enter();
    EXPECT_EQ(edit->displayedText(), "1234567.89");
    EXPECT_TRUE(allSelected());
    edit->setValue(3);
    EXPECT_EQ(edit->text(), "3.00");
    EXPECT_TRUE(allSelected());
    // The caret is moved first, so the selection afterwards can only come from setDecimals.
    edit->setCursorPosition(0);
    edit->setDecimals(1);
    EXPECT_EQ(edit->text(), "3.0");
    EXPECT_TRUE(allSelected());
}

// The comma key types the decimal separator under either setting. Leaving pads to two decimals in
// the current separator: "1,5" becomes "1.50" or "1,50", with value 1.5.
TEST_F(NumEditTest, TypedNumberShownWithCurrentSeparatorsOnLeaving) {
    for (const QChar decimal : {QChar('.'), QChar(',')}) {
        SCOPED_TRACE(QString(decimal).toStdString());
        setSeparators(decimal, decimal == '.' ? ',' : '.');
        enter();
        type("1,5");
        other->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(other->hasFocus());
        EXPECT_EQ(edit->displayedText(), decimal == '.' ? "1.50" : "1,50");
        EXPECT_DOUBLE_EQ(edit->Value(), 1.5);
    }
    EXPECT_EQ(beeps(), 0);
}

// The value does not depend on the separators: switching them after setValue changes only the
// display, "1.234,50" to "1,234.50" and back.
TEST_F(NumEditTest, SeparatorSwitchKeepsTheNumber) {
    setSeparators(',', '.');
    edit->setValue(1234.5);
    EXPECT_EQ(edit->displayedText(), "1.234,50");
    // The station opens: the display follows, the number stays.
    setSeparators('.', ',');
    EXPECT_DOUBLE_EQ(edit->Value(), 1234.5);
    EXPECT_EQ(edit->displayedText(), "1,234.50");
    enter();
    // Focused, the plain text uses the current decimal separator.
    EXPECT_EQ(edit->text(), "1234.50");
    // Ctrl+C changes nothing. Then "," typed at caret 0 of "1234.50" does not insert a second
    // separator but moves the caret past the existing one, to 5.
    type("\x03");
    edit->setCursorPosition(0);
    type(",");
    EXPECT_EQ(edit->cursorPosition(), 5);
    other->setFocus();
    // The station closes again.
    setSeparators(',', '.');
    EXPECT_DOUBLE_EQ(edit->Value(), 1234.5);
    EXPECT_EQ(edit->displayedText(), "1.234,50");
}

enum class Leave { Tab, SetFocus, Click };

// The bounds are 0.1 to 50, so 60, "0,05" (0.05) and -5 are each out of range. Each of the three
// ways of leaving is tried with each value.
TEST_F(NumEditTest, OutOfRangeKeepsTheFocus) {
    edit->setMinValue(0.1);
    edit->setMaxValue(50);
    int otherEntered = 0;
    // Counts FocusIn events on the other edit and lets them through; a count of 0 shows the focus
    // never moved there, not even briefly.
    struct Spy : QObject {
        int* count;
        explicit Spy(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusIn) ++*count;
            return false;
        }
    } spy(&otherEntered);
    other->installEventFilter(&spy);

    for (const Leave how : {Leave::Tab, Leave::SetFocus, Leave::Click}) {
        SCOPED_TRACE(int(how));
        for (const char* typed : {"60", "0,05", "-5"}) {
            SCOPED_TRACE(typed);
            dialogs.sounds.clear();
            otherEntered = 0;
            enter();
            type(typed);
            if (how == Leave::Tab)
                QTest::keyClick(edit, Qt::Key_Tab);
            else if (how == Leave::SetFocus)
                other->setFocus(Qt::OtherFocusReason);
            else
                QTest::mouseClick(other, Qt::LeftButton);
            QApplication::processEvents();
            // A refused exit keeps the focus, selects all the text so it can be typed over, and
            // beeps once.
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(otherEntered, 0);
            EXPECT_TRUE(allSelected());
            EXPECT_EQ(beeps(), 1);
            // Typing over the selection replaces the rejected value. 50 is within bounds, so Tab
            // leaves without another beep and the text is shown with its decimals.
            type("50");
            QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_TRUE(other->hasFocus());
            EXPECT_EQ(edit->displayedText(), "50.00");
            EXPECT_EQ(beeps(), 1);
        }
    }
    // The bounds are inclusive.
    enter();
    type("0,1");
    other->setFocus();
    EXPECT_TRUE(other->hasFocus());
}

// A handler set with setOnOutOfRange is called instead of beeping. With the handler cleared the
// text is still "60", and a slot connected to outOfRange, here through QSignalSpy, also takes the
// place of the beep.
TEST_F(NumEditTest, OutOfRangeHandlerInsteadOfTheBeep) {
    edit->setMinValue(0.1);
    edit->setMaxValue(50);
    int called = 0;
    edit->setOnOutOfRange([&] { ++called; });
    enter();
    type("60");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(beeps(), 0);

    // A connected signal also replaces the beep.
    edit->setOnOutOfRange({});
    QSignalSpy signal(edit, &TNumEdit::outOfRange);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(signal.count(), 1);
    EXPECT_EQ(beeps(), 0);
}

// A handler that throws Abort still leaves the edit focused with all text selected. The test
// reaching its checks shows the throw does not escape the key click.
TEST_F(NumEditTest, OutOfRangeHandlerThatAbortsStillKeepsTheFocus) {
    edit->setMaxValue(50);
    edit->setOnOutOfRange([] { throw Abort(); });
    enter();
    type("60");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(allSelected());
}

// With no bounds set, any value leaves: -6000 is shown as "-6,000.00".
TEST_F(NumEditTest, NoBoundsNoCheck) {
    enter();
    type("-6000");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(edit->displayedText(), "-6,000.00");
    EXPECT_EQ(beeps(), 0);
}

// Losing the focus to another active window is not treated as leaving, so no check runs and the
// unformatted "60" is still there on return. Hiding the edit also lets the focus go without a
// check.
TEST_F(NumEditTest, HiddenOrOtherWindowLetsTheFocusGo) {
    edit->setMaxValue(50);
    enter();
    type("60");

    // Another window taking over is not leaving: no check, and the typing resumes as it was.
    QWidget popupLike;
    popupLike.resize(100, 40);
    popupLike.show();
    popupLike.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popupLike));
    EXPECT_EQ(beeps(), 0);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "60");

    edit->hide();
    QApplication::processEvents();
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(beeps(), 0);
}

// A click from outside focuses the edit and selects all; a second click near the right edge places
// the caret and clears the selection.
TEST_F(NumEditTest, ClickWhileUnfocusedSelectsAll) {
    edit->setValue(12.5);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "12.50");
    EXPECT_TRUE(allSelected());
    // Once focused, a click places the caret as usual.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText());
}

// The columns and rows of the pixels that differ from the edit's background.
QRect ink(const QImage& image) {
    const QRgb background = image.pixel(image.width() / 2, 3);
    QRect box;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
    return box;
}

// RGB32 gives every grabbed image the same pixel format for the comparisons.
QImage picture(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A right-aligned plain edit is the reference. The numeric edit's ink must match the grouped
// text's width and right edge within 2 pixels and be clearly wider than the ungrouped text.
TEST_F(NumEditTest, PaintsTheFormattedTextAligned) {
    QWidget box;
    auto* numeric = new TNumEdit(&box);
    auto* plain = new QLineEdit(&box);
    for (QWidget* w : {static_cast<QWidget*>(numeric), static_cast<QWidget*>(plain)}) w->resize(220, 30);
    numeric->setValue(1234567.891);
    plain->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The same pixels a plain edit shows for the formatted text, and not those of the plain text.
    plain->setText("1,234,567.89");
    const QRect formatted = ink(picture(plain));
    plain->setText("1234567.89");
    const QRect unformatted = ink(picture(plain));
    const QRect painted = ink(picture(numeric));
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_NEAR(painted.width(), formatted.width(), 2);
    EXPECT_GT(painted.width(), unformatted.width() + 4);
    EXPECT_NEAR(painted.right(), formatted.right(), 2);

    // Left alignment starts the ink near the left border; centred, the two margins differ by at
    // most 6 pixels.
    numeric->setAlignment(Qt::AlignLeft);
    const QRect left = ink(picture(numeric));
    EXPECT_LT(left.left(), 12);
    numeric->setAlignment(Qt::AlignHCenter);
    const QRect centre = ink(picture(numeric));
    EXPECT_NEAR(centre.left(), numeric->width() - 1 - centre.right(), 6);

    // Grey when disabled: lighter ink than enabled.
    const auto darkest = [](const QImage& image, const QRect& r) {
        int best = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) best = std::min(best, qGray(image.pixel(x, y)));
        return best;
    };
    const int enabledInk = darkest(picture(numeric), centre);
    numeric->setEnabled(false);
    const QImage disabled = picture(numeric);
    // The ink box is recomputed on the disabled picture, and its darkest pixel must be at least 40
    // grey levels lighter than when enabled.
    EXPECT_GT(darkest(disabled, ink(disabled)), enabledInk + 40);
}

} // namespace
