/*
 * Runs CJXBDimensionsEditorPopup modally over a screen that records what it receives. Each test
 * builds a popup over the fixture's screen, queues typing and keys with WhenRunning, and calls
 * EditValue on the shared CBValue. The screen notes every key together with the value's number at
 * that moment. That shows whether a key arrived before or after the entry was stored. A validator
 * refuses numbers over 5000, a MessageBoxAnswerer collects message box texts, and the status bar
 * singleton's message stack is checked for balance. SetUp must run before any popup exists,
 * because it wires, shows and activates the screen and starts the answerer.
 */
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/editors/CJXCalculatorPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/EditorLanguageFolder.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXBDimensionsEditorPopup.h"
#include "frame/widgets/CJXWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace {

// The screen behind the editor: records the keys that reach it together
// with the value's number at that moment.
class DimensionsEditorTestScreen : public CJXWidget {
public:
    DimensionsEditorTestScreen() { resize(320, 240); }
    void PaintWidget(QPainter&, const QRect&) override { }
    bool OnHardKey(int key) override
    {
        // The value is read here, not after EditValue returns, so the tests can tell whether the
        // entry had already been stored when the key arrived. With no value attached, 0.0 is
        // recorded.
        keys << qMakePair(key, value ? value->GetValue() : 0.0);
        return true;
    }
    bool OnJoystickLong(int key) override
    {
        // Long joystick presses go into the same list as hard keys, so one comparison covers both
        // kinds of key.
        keys << qMakePair(key, value ? value->GetValue() : 0.0);
        return true;
    }
    // Not owned: SetUp points it at the fixture's value, which lives as long as the screen.
    CBValue* value = nullptr;
    QList<QPair<int, double>> keys;
};

// Refuses numbers above 5000.
bool DimensionsEditorTestValidate(void* number, void*, QString& message)
{
    // Reads the candidate through the void pointer as a double. 5000 itself passes; anything above
    // it fails and fills in the message that the refusal box shows.
    if (*static_cast<double*>(number) <= 5000.0)
        return true;
    message = "at most 5000";
    return false;
}

class DimensionsEditorPopupTest : public SkinFixture {
protected:
    // Typing goes through the keypad map of the language folder.
    std::unique_ptr<k4test::EditorLanguageFolder> m_language;

    // The order matters. Skin and language folder come first, then the box texts. The value gets
    // its representation, 100 and the validator before the screen is pointed at it and shown.
    void SetUp() override
    {
        SkinFixture::SetUp();
        m_language = std::make_unique<k4test::EditorLanguageFolder>();
        // Text 1595 is the heading of the refusal box. The refused-entry test expects it joined to
        // the validator's message by a blank line.
        k4test::UseEnglishTexts({ { 1595, "Value refused" }, { 3050, "Answer %1" } });
        value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        value = 100.0;
        value.SetValidateMethod(&DimensionsEditorTestValidate, nullptr);
        screen.value = &value;
        screen.show();
        QApplication::setActiveWindow(&screen);
        // A known message at the bottom of the stack, so the tests can check that closing the
        // popup returns to it.
        CJXStatusBarWidget::ShowMessage("screen");
        boxes.Start();
    }
    void TearDown() override
    {
        // Undone in reverse. Destroying the status bar singleton gives the next test a fresh
        // message stack.
        boxes.Stop();
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        m_language.reset();
        SkinFixture::TearDown();
    }

    // Once the editor runs: types 250, then posts the keys.
    bool Edit(CJXBDimensionsEditorPopup& popup, const QList<int>& keys, const QString& typed = "250")
    {
        // typed and keys are copied into the lambda, and popup is taken by reference. The lambda
        // runs once the popup's loop is up, which is before Edit returns.
        k4test::WhenRunning<CJXEditorPopup>(&popup, [&popup, keys, typed] {
            popup.GetLineEditor()->setText(typed);
            // Keys 0x300F to 0x301A go to the line editor itself and all others to the popup. Only
            // 0x3004 to 0x3007 are sent with 1 as the third argument. So 0x3011 reaches the line
            // editor with 0, and 0x3006 reaches the popup with 1.
            for (int key : keys)
                CJXWidgetInterface::SendKeyEvent(
                    key >= 0x300F && key <= 0x301A ? static_cast<QWidget*>(popup.GetLineEditor()) : &popup,
                    key, key >= 0x3004 && key <= 0x3007 ? 1 : 0);
        });
        // Blocks until the popup's modal run ends, and returns what the tests compare with true or
        // false.
        return popup.EditValue(value, "dimension", false);
    }

    // Member order sets construction order: the value is built before the screen that points at
    // it. Destruction runs the other way.
    k4test::UnitSettings settings;
    CBValue value;
    DimensionsEditorTestScreen screen;
    k4test::MessageBoxAnswerer boxes;
};

} // namespace

TEST_F(DimensionsEditorPopupTest, FunctionKeyActsAtOnceAndTheEntryIsStoredAfterwards)
{
    // For each of the three keys, the typed 250 must end up stored while the key itself reaches
    // the screen with the old 100 recorded.
    for (int key : { 0x300A, 0x300B, 0x300C }) {
        value = 100.0;
        screen.keys.clear();
        CJXBDimensionsEditorPopup popup(&screen, false);
        EXPECT_TRUE(Edit(popup, { key })) << key;
        // The screen had the key while the value was still the old one.
        EXPECT_EQ(screen.keys, (QList<QPair<int, double>> { { key, 100.0 } })) << key;
        EXPECT_EQ(value.GetValue(), 250.0) << key;
        // Zero here, where the back test sees the key itself, marks an exit that kept the entry.
        EXPECT_EQ(popup.GetExitHardKey(), 0) << key;
        // Not posted a second time.
        QApplication::processEvents();
        EXPECT_EQ(screen.keys.size(), 1) << key;
    }
}

TEST_F(DimensionsEditorPopupTest, FunctionKeyWithARefusedEntryStoresNothing)
{
    CJXBDimensionsEditorPopup popup(&screen, false);
    // 6000 fails the validator, so EditValue returns false and one box shows the joined texts. The
    // value keeps 100, though the key has already reached the screen.
    EXPECT_FALSE(Edit(popup, { 0x300B }, "6000"));
    EXPECT_EQ(boxes.texts, QStringList { "Value refused\n\nat most 5000" });
    EXPECT_EQ(value.GetValue(), 100.0);
    EXPECT_EQ(screen.keys, (QList<QPair<int, double>> { { 0x300B, 100.0 } }));
}

TEST_F(DimensionsEditorPopupTest, BackAndLongUpOrDownGiveTheEntryUp)
{
    struct Case {
        int key;
        QList<QPair<int, double>> below;
    } cases[] = {
        // Back is consumed.
        { 0x3009, {} },
        // Long up and down go on to the screen.
        { 0x3006, { { 0x3006, 100.0 } } },
        { 0x3007, { { 0x3007, 100.0 } } },
    };
    for (const Case& c : cases) {
        screen.keys.clear();
        // Each case pushes its own message, so the count taken next includes it. RestoreMessage
        // then removes that message to get back to the screen's.
        CJXStatusBarWidget::AddMessage("dialog");
        const int stack = CJXStatusBarWidget::GetInstance()->GetMessageStackSize();
        CJXBDimensionsEditorPopup popup(&screen, false);
        EXPECT_FALSE(Edit(popup, { c.key })) << c.key;
        // Lets posted events run, so any key the popup handed on has reached the screen before it
        // is compared.
        QApplication::processEvents();
        EXPECT_EQ(value.GetValue(), 100.0) << c.key;
        EXPECT_EQ(popup.GetExitHardKey(), c.key) << c.key;
        EXPECT_EQ(screen.keys, c.below) << c.key;
        // Only the editor's own message left the stack.
        EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetMessageStackSize(), stack) << c.key;
        CJXStatusBarWidget::RestoreMessage();
        EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), "screen") << c.key;
    }
}

TEST_F(DimensionsEditorPopupTest, LongClearAndLongSidewaysDoNothing)
{
    CJXBDimensionsEditorPopup popup(&screen, false);
    // The first three keys leave the text at 250 and reach nothing. 0x3008 ends this edit with the
    // entry stored, as it ends the one in the calculator test.
    EXPECT_TRUE(Edit(popup, { 0x3027, 0x3004, 0x3005, 0x3008 }));
    EXPECT_EQ(popup.GetLineEditor()->text(), "250");
    EXPECT_EQ(value.GetValue(), 250.0);
    EXPECT_TRUE(screen.keys.isEmpty());

    // Enter, Clear and the keypad stay the value editor's.
    EXPECT_TRUE(Edit(popup, { 0x300E, 0x3011, 0x3008 }));
    EXPECT_EQ(value.GetValue(), 253.0);
}

TEST_F(DimensionsEditorPopupTest, ExternalEditorAnswersTheCalculatorEntry)
{
    struct Case {
        bool external;
        double answer;
        int requests;
        QString text;
    } cases[] = {
        { true, 42.0, 1, "42" },
        // Left undefined: the entry stays as typed.
        { true, CJXUnit::UNDEFINED_VALUE, 1, "250" },
        // Without the external editor nobody is asked: the calculator opens,
        // and left without a number the entry stays.
        { false, 42.0, 0, "250" },
    };
    for (const Case& c : cases) {
        value = 100.0;
        // A new popup each time, plus a line edit on the screen that the signal receiver focuses.
        // This checks that the focus comes back to the popup's editor.
        CJXBDimensionsEditorPopup popup(&screen, c.external);
        QLineEdit elsewhere(&screen);
        elsewhere.show();
        int requests = 0;
        double offered = 0.0;
        // Same-thread connection, so the handler runs inside GetNumberFromCalculator and can write
        // its answer back through the reference.
        QObject::connect(
            &popup, &CJXBDimensionsEditorPopup::signalExternalEditorRequested, [&](double& number) {
                ++requests;
                offered = number;
                // The receiver's own widgets take the focus meanwhile.
                elsewhere.setFocus(Qt::OtherFocusReason);
                number = c.answer;
            });
        QString text;
        bool focused = false;
        bool calculatorOpened = false;
        // A calculator is expected only without the external editor. It is closed at once with
        // ModalExit(1), giving no number.
        if (!c.external) {
            k4test::WhenModalRuns<CJXCalculatorPopup>(
                &popup, [&calculatorOpened](CJXCalculatorPopup* calculator) {
                    calculatorOpened = true;
                    calculator->ModalExit(1);
                });
        }
        k4test::WhenRunning<CJXEditorPopup>(&popup, [&] {
            popup.GetLineEditor()->setText("250");
            popup.GetNumberFromCalculator();
            text = popup.GetLineEditor()->text();
            focused = popup.GetLineEditor()->hasFocus();
            // Ends the edit so EditValue returns and the captured text and focus can be compared.
            CJXWidgetInterface::SendKeyEvent(&popup, 0x3008, 0);
        });
        EXPECT_TRUE(popup.EditValue(value, "dimension", false)) << c.external;
        EXPECT_EQ(requests, c.requests) << c.external;
        EXPECT_EQ(calculatorOpened, !c.external);
        // When the signal fired, it was offered the undefined value, and focus returned to the
        // line editor after the receiver took it.
        if (c.requests > 0) {
            EXPECT_EQ(offered, CJXUnit::UNDEFINED_VALUE);
            EXPECT_TRUE(focused) << c.answer;
        }
        EXPECT_EQ(text, c.text) << c.external;
        // The stored number follows the entry's final text: 42 for the answered case, 250
        // otherwise.
        EXPECT_EQ(value.GetValue(), c.text.toDouble()) << c.external;
    }
}
