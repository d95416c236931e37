/*
 * Drives the calculator popup through its slots, keypad keys, option menu and joystick, and checks
 * its layout, key pictures, arithmetic, degree mode, log tape, memory, overflow handling and what
 * it gives back to its caller. Press turns readable tokens into slot calls or keypad key codes.
 * ChooseMenuItem registers a handler for the modal option menu and then opens it with hard key
 * 0x300D. The handler picks an item by its shortcut digit. The fixture's answerer collects the
 * warning texts the popup shows, such as Division by zero, and the screen behind the popup records
 * the hard keys the popup hands on. Most cases build a new popup so no state carries over.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/editors/CJXCalculatorButton.h"
#include "frame/editors/CJXCalculatorPopup.h"
#include "frame/editors/CJXEditorPopupMenu.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/SkinFixture.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChar>
#include <QColor>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QRegion>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>

namespace {

// English texts for the ids the popup and its menu look up. The menu test checks these exact
// strings; for example, Angle in %1 is filled with deg or rad.
const QMap<int, QString> CALCULATOR_TEST_TEXTS = {
    { 1649, "Accept" },
    { 1650, "Take the result" },
    { 1653, "Cancel" },
    { 1654, "Leave without a result" },
    { 3164, "rad" },
    { 3165, "deg" },
    { 3166, "M+" },
    { 3167, "Add to memory" },
    { 3168, "MR" },
    { 3169, "Recall memory" },
    { 3170, "MC" },
    { 3171, "Clear memory" },
    { 3172, "Angle in %1" },
    { 3173, "Switch the angle unit" },
    { 3192, "Calculate with the keys" },
    { 3193, "Division by zero" },
    { 3199, "Invalid input" },
};

class CalculatorPopupTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        k4test::UseEnglishTexts(CALCULATOR_TEST_TEXTS);
        screen.show();
        QApplication::setActiveWindow(&screen);
        // Started before the test body so that any warning box the popup opens gets answered and
        // its text recorded.
        answerer.Start();
    }
    void TearDown() override
    {
        answerer.Stop();
        screen.hide();
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        SkinFixture::TearDown();
    }

    // Presses calculator keys: digits, "-" and "." type (with "neg" the
    // minus key); the other tokens name keys and menu functions.
    static void Press(CJXCalculatorPopup& popup, const QStringList& tokens)
    {
        // The map is built on each call and captures popup by reference; it lives only during this
        // call, so the references stay valid. C sends hard key 0x300E and neg sends 0x3019 through
        // OnNumericKey.
        const QMap<QString, std::function<void()>> keys = {
            { "+", [&] { popup.slotAdd(); } },
            { "sub", [&] { popup.slotSubstract(); } },
            { "x", [&] { popup.slotMultiply(); } },
            { "/", [&] { popup.slotDivide(); } },
            { "=", [&] { popup.slotEqual(); } },
            { "%", [&] { popup.slotPercent(); } },
            { "sqrt", [&] { popup.slotSqrt(); } },
            { "ln", [&] { popup.slotLn(); } },
            { "log", [&] { popup.slotLog(); } },
            { "sin", [&] { popup.slotSin(); } },
            { "cos", [&] { popup.slotCos(); } },
            { "tan", [&] { popup.slotTan(); } },
            { "pi", [&] { popup.slotPi(); } },
            { "AC", [&] { popup.slotAccumulatorClear(); } },
            { "M+", [&] { popup.slotMemoryAdd(); } },
            { "MR", [&] { popup.slotMemoryRecall(); } },
            { "MC", [&] { popup.slotMemoryClear(); } },
            { "C", [&] { popup.OnHardKey(0x300E); } },
            { "neg", [&] { popup.OnNumericKey(0x3019); } },
        };
        for (const QString& token : tokens) {
            // A token found in the map is one action. Any other token is typed as keypad keys.
            if (keys.contains(token)) {
                keys.value(token)();
                continue;
            }
            // KeypadKeys turns a token such as 123 into its key codes. Each code must be accepted,
            // and a refused code names its token in the failure message.
            for (int key : k4test::KeypadKeys(token))
                EXPECT_TRUE(popup.OnNumericKey(key)) << token.toStdString();
        }
    }

    // Chooses a menu item by its shortcut digit.
    void ChooseMenuItem(CJXCalculatorPopup& popup, int item)
    {
        // Registered before the menu opens. The handler runs once the menu's modal loop starts and
        // sends 0x300E plus the item number to the menu's list, so item 5 becomes 0x3013.
        k4test::WhenModalRuns<CJXEditorPopupMenu>(&screen, [item](CJXEditorPopupMenu* menu) {
            CJXWidgetInterface::SendKeyEvent(menu->GetList(), 0x300E + item, 1);
        });
        // 0x300D opens the menu. OnHardKey returns only after the modal menu has closed, so the
        // caller can check the chosen item's effect right away.
        EXPECT_TRUE(popup.OnHardKey(0x300D));
    }

    // Returns the message the status bar shows now.
    static QString StatusText() { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage(); }

    // Records only hard keys, which are compared with the keys the popup hands on when it closes.
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
    k4test::MessageBoxAnswerer answerer;
};

} // namespace

TEST_F(CalculatorPopupTest, FormLayout)
{
    CJXCalculatorPopup popup(&screen);
    EXPECT_EQ(popup.objectName(), "JXCalculatorPopup");
    // The popup has a fixed size of 218x194, and its frames and labels are checked at exact pixel
    // positions.
    EXPECT_EQ(popup.size(), QSize(218, 194));
    EXPECT_EQ(popup.m_pFKeyboardFrame->geometry(), QRect(20, 138, 184, 56));
    EXPECT_EQ(popup.m_pFInputFrame->geometry(), QRect(0, 92, 218, 53));
    EXPECT_EQ(popup.m_pFLogFrame->geometry(), QRect(20, 0, 184, 110));
    EXPECT_EQ(popup.m_pLNumber->geometry(), QRect(45, 20, 164, 20));
    EXPECT_EQ(popup.m_pLNumberLog->geometry(), QRect(35, 10, 138, 85));
    // Each key is listed with its rectangle in the keyboard frame and its row and column in the
    // grid that GetGridButton reads. Columns 3 and 6 start 9 pixels after the key before them ends
    // (73 to 82, 147 to 156), which leaves gaps between the groups.
    const struct {
        CJXCalculatorButton* button;
        QRect geometry;
        int row, column;
    } keys[] = {
        { popup.m_pPBLn, QRect(8, 8, 22, 22), 0, 0 },
        { popup.m_pPBSin, QRect(30, 8, 22, 22), 0, 1 },
        { popup.m_pPBCos, QRect(52, 8, 21, 22), 0, 2 },
        { popup.m_pPBSqrt, QRect(82, 8, 21, 22), 0, 3 },
        { popup.m_pPBSubstract, QRect(104, 8, 21, 22), 0, 4 },
        { popup.m_pPBAdd, QRect(126, 8, 21, 22), 0, 5 },
        { popup.m_pPBEqual, QRect(156, 8, 21, 22), 0, 6 },
        { popup.m_pPBLog, QRect(8, 30, 22, 22), 1, 0 },
        { popup.m_pPBTan, QRect(30, 30, 22, 22), 1, 1 },
        { popup.m_pPBPi, QRect(52, 30, 21, 22), 1, 2 },
        { popup.m_pPBPercent, QRect(82, 30, 21, 22), 1, 3 },
        { popup.m_pPBDivide, QRect(104, 30, 21, 22), 1, 4 },
        { popup.m_pPBMultiply, QRect(126, 30, 21, 22), 1, 5 },
        { popup.m_pPBAccumulatorClear, QRect(156, 30, 21, 22), 1, 6 },
    };
    for (const auto& key : keys) {
        ASSERT_NE(key.button, nullptr);
        EXPECT_EQ(key.button->parentWidget(), popup.m_pFKeyboardFrame);
        EXPECT_EQ(key.button->geometry(), key.geometry) << key.button->objectName().toStdString();
        EXPECT_EQ(popup.GetGridButton(key.row, key.column), key.button);
    }
    // Fresh: 0 shown, no operator, no memory, an empty tape that has room.
    EXPECT_EQ(popup.m_pLNumber->text(), "0");
    EXPECT_TRUE(popup.m_pLOperator->text().isEmpty());
    EXPECT_TRUE(popup.m_pLMemory->text().isEmpty());
    EXPECT_TRUE(popup.m_pLNumberLog->text().isEmpty());
    // The tape has room for at least five lines.
    EXPECT_GE(popup.GetLogLines(), 5);
}

TEST_F(CalculatorPopupTest, KeyPaintsItsFocusedPictureWhileFocused)
{
    const QColor normal(0, 0, 255);
    const QColor focused(255, 128, 0);
    // Writes solid-colour pictures for the popup to load under these ids. Each pair gives one key
    // its normal picture and then its focused picture.
    WritePicture(0x7001019, QSize(21, 22), normal); // +
    WritePicture(0x7001018, QSize(21, 22), focused);
    WritePicture(0x700100f, QSize(21, 22), normal); // -
    WritePicture(0x700100e, QSize(21, 22), focused);
    WritePicture(0x7001005, QSize(10, 10), normal); // = : smaller than its key
    WritePicture(0x7001004, QSize(40, 40), focused); // larger than its key
    CJXCalculatorPopup popup(&screen);
    popup.show();
    // Only what the key paints itself, over a transparent picture.
    const auto paint = [](CJXCalculatorButton* button) {
        QImage image(button->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Rendering with no flags draws neither the parent's background nor any children, so the
        // transparent fill stays wherever the key itself paints nothing.
        button->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const auto pixel = [&](CJXCalculatorButton* button, int x, int y) { return paint(button).pixelColor(x, y); };
    popup.m_pPBAdd->setFocus();
    // WaitFor polls until the focus arrives, because focus can need event processing.
    ASSERT_TRUE(k4test::WaitFor([&] { return popup.m_pPBAdd->hasFocus(); }));
    EXPECT_EQ(pixel(popup.m_pPBAdd, 10, 10), focused);
    EXPECT_EQ(pixel(popup.m_pPBSubstract, 10, 10), normal);
    // The 10x10 picture for = fills only the key's top left: 5,5 is painted and 15,15 stays
    // transparent, so a smaller picture is not stretched.
    EXPECT_EQ(pixel(popup.m_pPBEqual, 5, 5), normal);
    EXPECT_EQ(pixel(popup.m_pPBEqual, 15, 15).alpha(), 0);

    popup.m_pPBSubstract->setFocus();
    ASSERT_TRUE(popup.m_pPBSubstract->hasFocus());
    EXPECT_EQ(pixel(popup.m_pPBAdd, 10, 10), normal);
    EXPECT_EQ(pixel(popup.m_pPBSubstract, 10, 10), focused);
    popup.m_pPBEqual->setFocus();
    // The 40x40 focused picture is cut to the 21x22 key, and its colour reaches the last pixel at
    // 20,21.
    const QImage cut = paint(popup.m_pPBEqual);
    EXPECT_EQ(cut.size(), QSize(21, 22));
    EXPECT_EQ(cut.pixelColor(20, 21), focused);

    // A key whose pictures were never set paints nothing; no key uses keys.
    CJXCalculatorButton bare(&screen);
    bare.setGeometry(0, 0, 21, 22);
    bare.show();
    EXPECT_EQ(paint(&bare).pixelColor(10, 10).alpha(), 0);
    // For each of these codes, all four handlers of the bare key must return false.
    for (int key : { 0x3000, 0x3004, 0x3008, 0x300F })
        EXPECT_FALSE(bare.OnJoystick(key) || bare.OnJoystickLong(key) || bare.OnHardKey(key)
            || bare.OnNumericKey(key));
}

TEST_F(CalculatorPopupTest, Arithmetic)
{
    // Each case gives the tokens pressed, the expected display text, the accumulator (within 1e-9)
    // and the warnings in the order shown. With an operator pending, % treats the typed number as
    // a percentage. For example, 200 + 10 % is 200 + 20 = 220, 50 x 10 % is 5, and 50 / 10 % is 50
    // / 0.1 = 500. 50 / 0 % shows 0, keeps 50 and gives no warning. % with no operator pending
    // leaves 10 shown.
    struct Case {
        QStringList keys;
        QString shown;
        double accumulator;
        QStringList warnings;
    } cases[] = {
        // No precedence: each operator applies the pending one.
        { { "2", "+", "3", "x", "4", "=" }, "20", 20, {} },
        { { "200", "+", "10", "%" }, "220", 220, {} },
        { { "200", "sub", "10", "%" }, "180", 180, {} },
        { { "50", "x", "10", "%" }, "5", 5, {} },
        { { "50", "/", "10", "%" }, "500", 500, {} },
        { { "50", "/", "0", "%" }, "0", 50, {} },
        { { "10", "%" }, "10", 0, {} },
        { { "7", "/", "0", "=" }, "0", 7, { "Division by zero" } },
        { { "2", "+", "9", "sqrt" }, "3", 5, {} },
        { { "2", "+", "9", "sqrt", "=" }, "5", 5, {} },
        // A function value enters a running calculation with six digits.
        { { "5", "+", "2", "sqrt", "=" }, "6.41421", 6.41421, {} },
        { { "pi", "sin" }, "0", 0, {} },
        { { "4", "neg", "sqrt" }, "-4", 0, { "Invalid input" } },
        { { "1", "neg", "ln" }, "-1", 0, { "Invalid input" } },
        // Infinite function values are refused too.
        { { "0", "ln" }, "0", 0, { "Invalid input" } },
        { { "0", "log" }, "0", 0, { "Invalid input" } },
        // A number typed without an operator is the result.
        { { "5", "=" }, "5", 5, {} },
        { { "5", "+", "=" }, "5", 5, {} },
        { { "5", "+", "x", "3", "=" }, "15", 15, {} },
        { { "2", "=", "x", "4", "=" }, "8", 8, {} },
        { { "2", "=", "4", "=" }, "4", 4, {} },
        { { "123456789012", "+", "0.5", "=" }, " 1.23457e+11", 123456789012.5, {} },
        { { "1234567", "+", "0.5", "=" }, "1234567.5", 1234567.5, {} },
        { { "0.1", "+", "0.2", "=" }, "0.3", 0.1 + 0.2, {} },
        // Number entry.
        { { "1234567890123" }, "123456789012", 0, {} },
        { { "." }, "0.", 0, {} },
        { { ".", "5", "." }, "0.5", 0, {} },
        { { "05" }, "05", 0, {} },
        { { "5", "neg" }, "-5", 0, {} },
        { { "5", "neg", "neg" }, "5", 0, {} },
        { { "5", "=", "neg" }, "-", 5, {} },
        { { "123", "C" }, "12", 0, {} },
        { { "5", "=", "C" }, "5", 5, {} },
        // A lone sign is no number: the operator stops there.
        { { "neg", "+" }, "-", 0, {} },
        { { "3", "+", "4", "AC" }, "0", 0, {} },
    };
    // Each case gets a new popup. The display must never exceed NUMBER_LENGTH characters:
    // 123456789012 + 0.5 shows 1.23457e+11 after a leading space, 1234567 + 0.5 keeps all its
    // digits, and typing thirteen digits keeps the first twelve.
    for (const Case& c : cases) {
        const std::string name = c.keys.join(' ').toStdString();
        answerer.texts.clear();
        CJXCalculatorPopup popup(&screen);
        popup.show();
        Press(popup, c.keys);
        EXPECT_EQ(popup.m_pLNumber->text(), c.shown) << name;
        // EXPECT_NEAR lets 0.1 + 0.2 be compared with the double sum itself.
        EXPECT_NEAR(popup.GetAccumulator(), c.accumulator, 1e-9) << name;
        // An empty list means no warning box appeared.
        EXPECT_EQ(answerer.texts, c.warnings) << name;
        EXPECT_LE(popup.m_pLNumber->text().size(), CJXCalculatorPopup::NUMBER_LENGTH) << name;
    }
}

TEST_F(CalculatorPopupTest, AnglesInDegrees)
{
    // Each case switches the popup to degrees with menu item 5, types the argument and applies the
    // function.
    struct Case {
        QString function;
        QString argument;
        bool refused;
        double value;
    } cases[] = {
        { "tan", "90", true, 0 },
        { "tan", "270", true, 0 },
        { "tan", "-90", true, 0 },
        // Only the poles themselves have no tangent.
        { "tan", "89.5", false, 114.588650 },
        { "tan", "90.9", false, std::tan(90.9 * M_PI / 180) },
        { "tan", "89", false, std::tan(89 * M_PI / 180) },
        { "tan", "45", false, 1 },
        { "sin", "180", false, 0 },
        { "cos", "90", false, 0 },
        { "sin", "30", false, 0.5 },
    };
    for (const Case& c : cases) {
        const std::string name = (c.function + " " + c.argument).toStdString();
        answerer.texts.clear();
        CJXCalculatorPopup popup(&screen);
        popup.show();
        ChooseMenuItem(popup, 5);
        // A new popup starts in radians, and item 5 toggles the unit.
        ASSERT_EQ(popup.GetAngleUnit(), CJXCalculatorPopup::ANGLE_DEGREES);
        QStringList keys { c.argument };
        // A negative argument such as -90 is typed as 90 followed by neg.
        if (c.argument.startsWith('-'))
            keys = QStringList { c.argument.mid(1), "neg" };
        Press(popup, keys << c.function);
        // tan at 90, 270 and -90 warns Invalid input and leaves the accumulator at 0. tan at 89.5
        // gives about 114.588650.
        EXPECT_EQ(answerer.texts, c.refused ? QStringList { "Invalid input" } : QStringList {}) << name;
        EXPECT_NEAR(popup.GetAccumulator(), c.value, 1e-5) << name;
        if (!c.refused) {
            // An accepted function logs its name followed by a space, then =, and the first tape
            // number is the argument as typed.
            EXPECT_EQ(popup.GetOperatorLog(), QStringList({ c.function + " ", "=" })) << name;
            EXPECT_EQ(popup.GetNumberLog().first(), c.argument) << name;
        }
    }
}

TEST_F(CalculatorPopupTest, LogTape)
{
    CJXCalculatorPopup popup(&screen);
    Press(popup, { "2", "+", "3", "x", "4", "=" });
    EXPECT_EQ(popup.GetOperatorLog(), QStringList({ " ", "+", QString(QChar(0x00D7)), "=" }));
    EXPECT_EQ(popup.GetNumberLog(), QStringList({ "2", "3", "4", "20" }));
    EXPECT_EQ(popup.GetResultLines(), QList<int>({ 3 }));
    // The tape label puts a newline after each number.
    EXPECT_EQ(popup.m_pLNumberLog->text(), "2\n3\n4\n20\n");
    EXPECT_EQ(popup.m_pLOperator->text(), "=");

    // The next operator continues from the result, after a separator line.
    Press(popup, { "+", "2", "sqrt", "=" });
    // 20 + sqrt 2 = gives 21.41421, with the root entering as 1.41421.
    EXPECT_EQ(popup.m_pLNumber->text(), "21.41421");
    const QStringList operators = popup.GetOperatorLog();
    const QStringList numbers = popup.GetNumberLog();
    ASSERT_GE(operators.size(), 4);
    // After a result, the tape gets a separator line made of a NUL operator and an empty number.
    // The result 20 then starts the new calculation with a blank operator, and the root is logged
    // as U+221A followed by its argument.
    EXPECT_EQ(operators.mid(operators.size() - 4), QStringList({ QString(QChar(ushort(0))), " ", "+", "=" }));
    EXPECT_EQ(numbers.mid(numbers.size() - 4), QStringList({ "", "20", QString(QChar(0x221A)) + "2", "21.41421" }));
    // The separator line shows blank.
    EXPECT_TRUE(popup.m_pLOperatorLog->text().endsWith("\n \n+\n=\n"));
    // The NUL is shown as a space when the label text is built.
    EXPECT_FALSE(popup.m_pLOperatorLog->text().contains(QChar(ushort(0))));

    // The tape keeps the newest lines that fit; all clear keeps the tape.
    for (int i = 0; i < 10; ++i)
        Press(popup, { QString::number(i), "=" });
    // Ten more results overflow the tape, which is trimmed to GetLogLines entries with the newest
    // last.
    EXPECT_EQ(popup.GetNumberLog().size(), popup.GetLogLines());
    EXPECT_EQ(popup.GetNumberLog().last(), "9");
    const QStringList tape = popup.GetNumberLog();
    Press(popup, { "AC" });
    EXPECT_EQ(popup.GetNumberLog(), tape);
    EXPECT_EQ(popup.m_pLNumber->text(), "0");
}

TEST_F(CalculatorPopupTest, Memory)
{
    CJXCalculatorPopup popup(&screen);
    // Recall and clear do nothing on an empty memory.
    Press(popup, { "7", "MR", "MC" });
    EXPECT_EQ(popup.m_pLNumber->text(), "7");
    EXPECT_TRUE(popup.m_pLMemory->text().isEmpty());

    // Adding 2.5 twice gives 5, and the M mark appears once the memory holds a value.
    Press(popup, { "AC", "2.5", "M+", "M+" });
    EXPECT_EQ(popup.m_pLMemory->text(), "M");
    EXPECT_DOUBLE_EQ(popup.GetMemory(), 5.0);
    Press(popup, { "AC", "MR" });
    EXPECT_EQ(popup.m_pLNumber->text(), "5");
    Press(popup, { "1" });
    // Typing after MR appends to the recalled 5, giving 51.
    EXPECT_EQ(popup.m_pLNumber->text(), "51");
    Press(popup, { "AC", "MC" });
    EXPECT_TRUE(popup.m_pLMemory->text().isEmpty());
    EXPECT_FALSE(popup.IsMemoryUsed());
    Press(popup, { "MR" });
    // The display still shows the 0 from AC, because MR does nothing on an empty memory.
    EXPECT_EQ(popup.m_pLNumber->text(), "0");

    // All clear keeps the memory.
    Press(popup, { "3", "M+", "AC" });
    EXPECT_TRUE(popup.IsMemoryUsed());
    EXPECT_EQ(popup.m_pLMemory->text(), "M");
}

TEST_F(CalculatorPopupTest, OverflowingProducts)
{
    CJXCalculatorPopup popup(&screen);
    popup.show();
    // Each round multiplies by about 1e12, so the product passes the largest double well before
    // the thirtieth round.
    Press(popup, { "999999999999" });
    for (int i = 0; i < 30; ++i) {
        Press(popup, { "x", "999999999999", "=" });
        // The display must stay within NUMBER_LENGTH in every round, even as the value grows to
        // infinity.
        EXPECT_LE(popup.m_pLNumber->text().size(), CJXCalculatorPopup::NUMBER_LENGTH) << i;
    }
    EXPECT_TRUE(std::isinf(popup.GetAccumulator()));
    // Further operations on the infinite accumulator still keep the display within NUMBER_LENGTH.
    Press(popup, { "+", "1", "=", "sqrt", "M+", "MR", "%" });
    EXPECT_LE(popup.m_pLNumber->text().size(), CJXCalculatorPopup::NUMBER_LENGTH);
}

TEST_F(CalculatorPopupTest, WhatTheCallerGets)
{
    // Each case gives the tokens, how the popup is closed, whether GetNumber reports acceptance,
    // the value it gives and the hard keys handed to the screen. 0x3009 and menu item 1 accept,
    // and item 6 cancels. 0x300A, 0x300B, 0x300C and 0x302A close the popup without a value and
    // are handed on to the screen.
    struct Case {
        QStringList keys;
        int endKey; // or a menu item when below 10
        bool accepted;
        double value;
        QList<int> below;
    } cases[] = {
        { { "5", "=" }, 0x3009, true, 5, {} },
        { { "5" }, 0x3009, true, 5, {} },
        { { "5", "+" }, 0x3009, true, 5, {} },
        // The pending addition is not applied.
        { { "5", "+", "3" }, 0x3009, true, 5, {} },
        { { "5" }, 1, true, 5, {} },
        { { "2", "x", "4", "=" }, 1, true, 8, {} },
        { { "5" }, 6, false, 0, {} },
        { { "5" }, 0x300A, false, 0, { 0x300A } },
        { { "5" }, 0x300B, false, 0, { 0x300B } },
        { { "5" }, 0x300C, false, 0, { 0x300C } },
        { { "5" }, 0x302A, false, 0, { 0x302A } },
    };
    for (const Case& c : cases) {
        const std::string name = c.keys.join(' ').toStdString() + " " + std::to_string(c.endKey);
        screen.hardKeys.clear();
        CJXCalculatorPopup popup(&screen);
        // The handler runs once the popup is running, which happens inside GetNumber below, and
        // closes the popup from there.
        k4test::WhenRunning<CJXCalculatorPopup>(&popup, [&] {
            Press(popup, c.keys);
            if (c.endKey < 10)
                ChooseMenuItem(popup, c.endKey);
            else
                k4test::PostKeys(&popup, { c.endKey });
        });
        // Set before the popup runs. After it closes, this message must be back, even though the
        // popup showed its own hint in the meantime.
        CJXStatusBarWidget::ShowMessage("editor hint");
        // -1 marks a value that was not written, and a refused close must leave it that way.
        double value = -1;
        EXPECT_EQ(popup.GetNumber(value), c.accepted) << name;
        // Delivers posted events so that keys the popup handed on reach the screen before it is
        // checked.
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(value, c.accepted ? c.value : -1) << name;
        EXPECT_EQ(screen.hardKeys, c.below) << name;
        EXPECT_FALSE(popup.isVisible());
        // The editor behind the calculator shows its own hint again.
        EXPECT_EQ(StatusText(), "editor hint") << name;
    }
}

TEST_F(CalculatorPopupTest, JoystickMovesOverTheKeysAndEnterPressesOne)
{
    CJXCalculatorPopup popup(&screen);
    QStringList focusPath;
    QString status;
    // Returns the object name of whichever widget holds the focus afterwards, or none.
    const auto key = [](int code) {
        // The hardware posts to the focused key, which leaves it to the popup.
        QKeyEvent event(QEvent::KeyRelease, code, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("none");
    };
    k4test::WhenRunning<CJXCalculatorPopup>(&popup, [&] {
        // Read while the popup is running, when its hint has replaced the status message.
        status = StatusText();
        focusPath << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none");
        // Starting from m_pPBAdd, 0x3001 steps right and wraps within the row (to Equal, then Ln),
        // and 0x3000 steps left and wraps back to Equal. 0x3003 and 0x3002 switch rows in the same
        // column and wrap between the two rows. Seven presses of 0x3000 then walk row 1 backwards
        // from m_pPBAccumulatorClear and wrap from m_pPBLog to the end of the row.
        for (int code : { 0x3001, 0x3001, 0x3000, 0x3003, 0x3003, 0x3002, 0x3000, 0x3000, 0x3000, 0x3000,
                 0x3000, 0x3000, 0x3000 })
            focusPath << key(code);
        // 2, "+" (up, left, Enter), 3, "=" (right, Enter): 5.
        key(0x3002);
        key(0x3000);
        key(0x3010);
        key(0x3008);
        key(0x3011);
        key(0x3001);
        key(0x3008);
        // 0x3009 accepts and closes the popup with 5.
        key(0x3009);
    });
    double value = 0;
    EXPECT_TRUE(popup.GetNumber(value));
    EXPECT_EQ(status, "Calculate with the keys");
    EXPECT_EQ(focusPath,
        QStringList({ "m_pPBAdd", "m_pPBEqual", "m_pPBLn", "m_pPBEqual", "m_pPBAccumulatorClear", "m_pPBEqual",
            "m_pPBAccumulatorClear", "m_pPBMultiply", "m_pPBDivide", "m_pPBPercent", "m_pPBPi", "m_pPBTan",
            "m_pPBLog", "m_pPBAccumulatorClear" }));
    EXPECT_DOUBLE_EQ(value, 5);
    // Only the numbers are compared: 2, 3 and the result 5.
    EXPECT_EQ(popup.GetNumberLog(), QStringList({ "2", "3", "5" }));
}

TEST_F(CalculatorPopupTest, MenuItems)
{
    CJXCalculatorPopup popup(&screen);
    popup.show();
    QList<QStringList> shown;
    // Records each menu's items as id, text, hint and value in hex, then picks an item by its
    // shortcut digit.
    const auto choose = [&](int item) {
        k4test::WhenModalRuns<CJXEditorPopupMenu>(&screen, [&, item](CJXEditorPopupMenu* menu) {
            QStringList texts;
            for (const CJXOptionListItem& entry : menu->GetList()->GetContent().m_items)
                texts << QString("%1 %2 %3 %4")
                             .arg(entry.m_iId)
                             .arg(entry.m_strText, entry.m_strHint)
                             .arg(entry.m_lValue, 0, 16);
            shown << texts;
            CJXWidgetInterface::SendKeyEvent(menu->GetList(), 0x300E + item, 1);
        });
        EXPECT_TRUE(popup.OnHardKey(0x300D));
    };
    CJXStatusBarWidget::ShowMessage("before");
    // Item 5 switches the unit. When the menu closes, the popup's own hint is back in the status
    // bar rather than the earlier message.
    choose(5);
    EXPECT_EQ(popup.GetAngleUnit(), CJXCalculatorPopup::ANGLE_DEGREES);
    EXPECT_EQ(StatusText(), "Calculate with the keys");
    choose(5);
    EXPECT_EQ(popup.GetAngleUnit(), CJXCalculatorPopup::ANGLE_RADIANS);
    ASSERT_EQ(shown.size(), 2);
    // The six items appear in shortcut order. Item 5 names the unit it switches to: deg while in
    // radians and rad while in degrees.
    EXPECT_EQ(shown.at(0),
        QStringList({ "1 Accept Take the result 4003004", "2 M+ Add to memory 7002003",
            "3 MR Recall memory 7002005", "4 MC Clear memory 7002005",
            "5 Angle in deg Switch the angle unit 7002001", "6 Cancel Leave without a result 4003006" }));
    EXPECT_EQ(shown.at(1).at(4), "5 Angle in rad Switch the angle unit 7002002");

    // 4 is stored through item 2 and cleared from the display with AC. Item 3 then recalls 4, and
    // item 4 clears the memory.
    Press(popup, { "4" });
    choose(2);
    EXPECT_TRUE(popup.IsMemoryUsed());
    Press(popup, { "AC" });
    choose(3);
    EXPECT_EQ(popup.m_pLNumber->text(), "4");
    choose(4);
    EXPECT_FALSE(popup.IsMemoryUsed());

    // A screen key in the menu closes it without a choice.
    k4test::WhenModalRuns<CJXEditorPopupMenu>(
        &screen, [](CJXEditorPopupMenu* menu) { k4test::PostKeys(menu, { 0x300B }); });
    // OnHardKey still reports the key as handled, and the display is unchanged.
    EXPECT_TRUE(popup.OnHardKey(0x300D));
    EXPECT_EQ(popup.m_pLNumber->text(), "4");
}

TEST_F(CalculatorPopupTest, OptionMenuTellsTheKeyThatClosedIt)
{
    // Each case gives a key, whether it goes to the list or to the menu, what SelectOption returns
    // and the exit key the menu keeps. 0x3008 on the list picks the current item, 10, from start
    // index 0. A shortcut picks 30. 0x300B and 0x3009 on the menu return -1 and are kept as the
    // exit key.
    struct Case {
        int key;
        bool toList;
        int result;
        int exitKey;
    } cases[] = {
        { 0x3008, true, 10, 0 },
        { 0x3011, true, 30, 0 }, // shortcut 3
        { 0x300B, false, -1, 0x300B },
        { 0x3009, false, -1, 0x3009 },
    };
    for (const Case& c : cases) {
        CJXEditorPopupMenu menu(&screen);
        // The exit key is zero before the menu has run.
        EXPECT_EQ(menu.GetExitHardKey(), 0);
        CJXOptionList list;
        // The last argument matches the shortcut digits that the keys reach, so 0x3011 (0x300E +
        // 3) picks thirty.
        list.AddItem(10, "ten", QIcon(), nullptr, -1, 1);
        list.AddItem(20, "twenty", QIcon(), nullptr, -1, 2);
        list.AddItem(30, "thirty", QIcon(), nullptr, -1, 3);
        k4test::WhenRunning<CJXEditorPopupMenu>(&menu, [&] {
            k4test::PostKeys(c.toList ? static_cast<QWidget*>(menu.GetList()) : &menu, { c.key });
        });
        // SelectOption runs the menu over the list from index 0 and returns the chosen item's id,
        // or -1 when no item is chosen.
        EXPECT_EQ(menu.SelectOption(list, 0), c.result) << std::hex << c.key;
        EXPECT_EQ(menu.GetExitHardKey(), c.exitKey) << std::hex << c.key;
    }
}
