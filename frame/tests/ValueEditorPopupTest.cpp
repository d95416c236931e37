/*
 * Drives the modal value editor popup over a key-recording screen and checks what it shows and
 * what it writes back into a CBValue. Each test builds a fresh value and popup, and Edit schedules
 * an action for the running editor before calling EditValue. That action posts keypad keys and
 * accepts, and EditValue's result tells whether the value was taken. SetUp loads the keypad map
 * and English texts and starts answering every message box, collecting the texts in boxes.texts.
 * TearDown undoes this in reverse order, including the status bar singleton that shows the
 * editor's hint.
 */
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/EditorLanguageFolder.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChar>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Refuses numbers above 5000, naming the bound.
bool ValueEditorTestValidate(void* number, void*, QString& message)
{
    // The number arrives as an untyped pointer and is read as a double. The bound is inclusive, so
    // 5000 passes and 5000.5 is refused, as the "bound" and "refused" cases expect.
    if (*static_cast<double*>(number) <= 5000.0)
        return true;
    // The box shows this message after the refusal text and a blank line, giving "Value
    // refused\n\nat most 5000".
    message = "at most 5000";
    return false;
}

// Passing UNDEFINED_VALUE skips the assignment, so the value stays undefined and the editor starts
// with an empty text, as UnchangedEntryCountsOnlyWhenAllowed expects.
std::unique_ptr<CBValue> ValueEditorTestValue(CBBaseValue::ERepresentation representation, double internal)
{
    auto value = std::make_unique<CBValue>();
    value->SetRepresenting(representation);
    if (internal != CJXUnit::UNDEFINED_VALUE)
        *value = internal;
    return value;
}

class ValueEditorPopupTest : public SkinFixture {
protected:
    // Typing goes through the keypad map of the language folder.
    std::unique_ptr<k4test::EditorLanguageFolder> m_language;

    void SetUp() override
    {
        SkinFixture::SetUp();
        m_language = std::make_unique<k4test::EditorLanguageFolder>();
        // Maps each text id to a fixed English string, so the compared box texts and unit labels
        // ("Not a number", "mrad", "deg") do not depend on the language folder's own strings.
        k4test::UseEnglishTexts({ { 2650, "Enter a value" }, { 1596, "Not a number" },
            { 1595, "Value refused" }, { 3050, "Answer %1" }, { 262, "mrad" }, { 257, "deg" } });
        screen.show();
        // Every message box is answered at once; its text is kept.
        boxes.Start();
    }
    void TearDown() override
    {
        // Steps run in the reverse order of SetUp, and the status bar singleton is destroyed here
        // so its last message does not reach the next test.
        boxes.Stop();
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        m_language.reset();
        SkinFixture::TearDown();
    }

    // Once the editor runs: acts, types the keys and accepts.
    bool Edit(CJXBValueEditorPopup& popup, CBValue& value, const QString& typed, bool allowClearing,
        const std::function<void()>& whileRunning = nullptr)
    {
        // The action is scheduled before EditValue is called and fires while the editor is open.
        // whileRunning goes first, so a test can read the start text or change the entry before
        // the typed keys arrive. The final key event accepts, which lets EditValue return. typed
        // and whileRunning are copied into the lambda, and popup is captured by reference, since
        // it outlives the call.
        k4test::WhenRunning<CJXBValueEditorPopup>(&popup, [&popup, typed, whileRunning] {
            if (whileRunning)
                whileRunning();
            k4test::PostEditorKeys(&popup, k4test::KeypadKeys(typed));
            CJXWidgetInterface::SendKeyEvent(&popup, 0x3008, 0);
        });
        // Returns false both for refused entries and for an unchanged start text accepted while
        // AllowTheNoTextChanging is off.
        return popup.EditValue(value, "hint", allowClearing);
    }

    // Members are built in declaration order and destroyed in reverse, so the unit settings
    // outlive the screen and the box answerer.
    k4test::UnitSettings settings;
    KeyRecordingScreen screen { 0 };
    k4test::MessageBoxAnswerer boxes;
};

} // namespace

// The keypad point is used twice for a fraction. For example, "3.1.2" reads as 3 and 1/2, shows as
// 3 followed by the one-half character and stores 3.5. Only halves, quarters and eighths are
// formed, so "2.4.8" becomes 2 and a half. "3.1.6" and "1.1.3" stay as typed, are refused and
// leave the value at 40.
TEST_F(ValueEditorPopupTest, TypedFractionsBecomeFractionCharacters)
{
    struct Case {
        const char* typed;
        QString shown;
        double stored; // UNDEFINED_VALUE: not taken
    } cases[] = {
        { "3.1.2", QString("3") + QChar(0x00BD), 3.5 },
        { "12.3.4", QString("12") + QChar(0x00BE), 12.75 },
        { ".1.4", QString(QChar(0x00BC)), 0.25 },
        { "1.2.8", QString("1") + QChar(0x00BC), 1.25 },
        { "2.4.8", QString("2") + QChar(0x00BD), 2.5 },
        { "5.6.8", QString("5") + QChar(0x00BE), 5.75 },
        { "1.1.8", QString("1") + QChar(0x215B), 1.125 },
        { ".3.8", QString(QChar(0x215C)), 0.375 },
        { "2.5.8", QString("2") + QChar(0x215D), 2.625 },
        { ".7.8", QString(QChar(0x215E)), 0.875 },
        // No sixteenths, and no thirds.
        { ".3.1.6", ".3.1.6", CJXUnit::UNDEFINED_VALUE },
        { "1.1.3", "1.1.3", CJXUnit::UNDEFINED_VALUE },
    };
    for (const Case& c : cases) {
        // Each case gets a new value and popup, so nothing from one case's entry carries into the
        // next.
        const std::unique_ptr<CBValue> value
            = ValueEditorTestValue(CBBaseValue::REPRESENTATION_DISTANCE, 40.0);
        CJXBValueEditorPopup popup(&screen);
        const bool stored = Edit(popup, *value, c.typed, false);
        EXPECT_EQ(popup.GetLineEditor()->text(), c.shown) << c.typed;
        if (c.stored != CJXUnit::UNDEFINED_VALUE) {
            EXPECT_TRUE(stored) << c.typed;
            EXPECT_DOUBLE_EQ(value->GetValue(), c.stored) << c.typed;
            // The entered string keeps the fraction character as shown, not the decimal form.
            EXPECT_EQ(value->GetEnteredString(), c.shown) << c.typed;
        } else {
            EXPECT_FALSE(stored) << c.typed;
            // A refused entry leaves the stored 40 untouched, while the line editor still shows
            // what was typed.
            EXPECT_EQ(value->GetValue(), 40.0) << c.typed;
        }
    }
}

// Accepting the start text unchanged counts as an entry only when AllowTheNoTextChanging is on.
// Even then, the value is neither modified nor signalled and no box appears. An undefined value
// starts with an empty text, and the long Clear turns that into "---", which is then accepted
// unchanged.
TEST_F(ValueEditorPopupTest, UnchangedEntryCountsOnlyWhenAllowed)
{
    struct Case {
        const char* name;
        double internal;
        bool allow;
        bool clearFirst; // long Clear: the entry becomes "---"
        bool result;
    } cases[] = {
        { "defined", 12.5, false, false, false },
        { "defined, allowed", 12.5, true, false, true },
        { "undefined ---", CJXUnit::UNDEFINED_VALUE, false, true, false },
        { "undefined ---, allowed", CJXUnit::UNDEFINED_VALUE, true, true, true },
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CBValue> value
            = ValueEditorTestValue(CBBaseValue::REPRESENTATION_DISTANCE, c.internal);
        const QString entered = value->GetEnteredString();
        // The spy is attached before editing, so any signalModified during the run is counted;
        // every case expects none.
        QSignalSpy modified(value.get(), &CBBaseValue::signalModified);
        CJXBValueEditorPopup popup(&screen);
        popup.AllowTheNoTextChanging(c.allow);
        QString start = "not run";
        // No keys are typed, so the entry is accepted as it started, or as "---" after the long
        // Clear.
        EXPECT_EQ(Edit(popup, *value, "", false,
                      [&] {
                          start = popup.GetLineEditor()->text();
                          if (c.clearFirst)
                              CJXWidgetInterface::SendKeyEvent(&popup, 0x3027, 0);
                      }),
            c.result)
            << c.name;
        // The start text is read inside the running editor. "not run" would remain if the action
        // never fired.
        EXPECT_EQ(start, c.internal == CJXUnit::UNDEFINED_VALUE ? "" : "12.5") << c.name;
        if (c.clearFirst) {
            EXPECT_EQ(popup.GetLineEditor()->text(), "---") << c.name;
        }
        EXPECT_EQ(modified.count(), 0) << c.name;
        EXPECT_EQ(value->GetEnteredString(), entered) << c.name;
        EXPECT_TRUE(boxes.texts.isEmpty()) << c.name;
    }
}

// With inch display, the stored 50.8 mm starts as "2" (50.8 / 25.4). Typing "1" stores 25.4 mm,
// while the entered string keeps the typed "1" in inches.
TEST_F(ValueEditorPopupTest, EntryIsTakenInTheDisplayUnit)
{
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    const std::unique_ptr<CBValue> value = ValueEditorTestValue(CBBaseValue::REPRESENTATION_DISTANCE, 50.8);
    CJXBValueEditorPopup popup(&screen);
    QString start;
    EXPECT_TRUE(Edit(popup, *value, "1", false, [&] { start = popup.GetLineEditor()->text(); }));
    EXPECT_EQ(start, "2");
    EXPECT_DOUBLE_EQ(value->GetValue(), 25.4);
    EXPECT_EQ(value->GetEnteredString(), "1");
    EXPECT_EQ(popup.GetUnitsLabel()->text(), "inch");
    EXPECT_EQ(popup.GetLineEditor()->GetLayout(), "digits_calc");
}

// The label follows the representation and the settings. A distance shows mm, and an angle shows
// mrad per the angle setting. An angle flagged by ShowAngleUnitsLabel shows deg, because coupling
// degrees are on. A value with no representation gets no label and the short digit layout.
// ShowUnitsLabel(false) empties the label but keeps the layout.
TEST_F(ValueEditorPopupTest, UnitsLabelAndLayoutFollowTheValue)
{
    struct Case {
        const char* name;
        CBBaseValue::ERepresentation representation;
        bool showUnits;
        bool angleUnits;
        QString label;
        QString layout;
    } cases[] = {
        { "mm", CBBaseValue::REPRESENTATION_DISTANCE, true, false, "mm", "digits_calc" },
        { "mrad", CBBaseValue::REPRESENTATION_ANGLE, true, false, "mrad", "digits_calc" },
        // Coupling angles are shown in degrees here.
        { "coupling", CBBaseValue::REPRESENTATION_ANGLE, true, true, "deg", "digits_calc" },
        { "no label", CBBaseValue::REPRESENTATION_DISTANCE, false, false, "", "digits_calc" },
        { "plain number", CBBaseValue::REPRESENTATION_NONE, true, false, "", "digits_short" },
    };
    settings->angle = CJXUnit::ANGLE_MRAD;
    // This switch is global; it is set back at the end of the test so later tests see mrad again.
    CJXUnit::SetCouplingDegreesThanMRad(true);
    for (const Case& c : cases) {
        const std::unique_ptr<CBValue> value = ValueEditorTestValue(c.representation, 1.0);
        CJXBValueEditorPopup popup(&screen);
        popup.ShowUnitsLabel(c.showUnits);
        popup.ShowAngleUnitsLabel(c.angleUnits);
        QString label;
        QString status;
        Edit(popup, *value, "", false, [&] {
            label = popup.GetUnitsLabel()->text();
            // The "hint" passed to EditValue by Edit is the status bar message while the editor
            // runs.
            status = CJXStatusBarWidget::GetInstance()->GetCurrentMessage();
        });
        EXPECT_EQ(label, c.label) << c.name;
        EXPECT_EQ(popup.GetLineEditor()->GetLayout(), c.layout) << c.name;
        EXPECT_EQ(status, "hint") << c.name;
    }
    CJXUnit::SetCouplingDegreesThanMRad(false);
}

// Empty text with a defined value brings a box asking for a value unless clearing is allowed. With
// clearing allowed, the value becomes undefined and its text empty, yet EditValue still returns
// false. Text that does not parse, or that the validator refuses, brings a box and keeps 10. An
// expression such as "2*3.5" stores 7 while the entered string keeps the expression.
TEST_F(ValueEditorPopupTest, EntriesAreJudgedBeforeTheyAreStored)
{
    struct Case {
        const char* name;
        double internal;
        QString entry; // set into the editor while it runs
        bool allowClearing;
        bool result;
        double after; // UNDEFINED_VALUE: undefined afterwards
        QString afterText; // entered text afterwards
        QStringList boxes;
    } cases[] = {
        { "empty, defined", 10.0, "", false, false, 10.0, "10", { "Enter a value" } },
        { "empty, clearing allowed", 10.0, "", true, false, CJXUnit::UNDEFINED_VALUE, "", {} },
        { "empty, undefined", CJXUnit::UNDEFINED_VALUE, "", true, false, CJXUnit::UNDEFINED_VALUE, "", {} },
        { "does not parse", 10.0, "2+", false, false, 10.0, "10", { "Not a number" } },
        { "operators only", 10.0, "+-*/", false, false, 10.0, "10", { "Not a number" } },
        { "refused", 10.0, "5000.5", false, false, 10.0, "10", { "Value refused\n\nat most 5000" } },
        { "100 digits refused", 10.0, QString(100, '9'), false, false, 10.0, "10",
            { "Value refused\n\nat most 5000" } },
        { "arithmetic", 10.0, "2*3.5", false, true, 7.0, "2*3.5", {} },
        { "bound", CJXUnit::UNDEFINED_VALUE, "5000", false, true, 5000.0, "5000", {} },
    };
    for (const Case& c : cases) {
        // The answerer keeps box texts across the loop, so they are cleared for each case.
        boxes.texts.clear();
        const std::unique_ptr<CBValue> value
            = ValueEditorTestValue(CBBaseValue::REPRESENTATION_DISTANCE, c.internal);
        // Every case runs through ValueEditorTestValidate. The 100-digit entry parses and is then
        // refused by it, not reported as "Not a number".
        value->SetValidateMethod(&ValueEditorTestValidate, nullptr);
        CJXBValueEditorPopup popup(&screen);
        // The entry is set straight into the line editor, bypassing the keypad map.
        EXPECT_EQ(Edit(popup, *value, "", c.allowClearing, [&] { popup.GetLineEditor()->setText(c.entry); }),
            c.result)
            << c.name;
        EXPECT_EQ(value->GetValue(), c.after) << c.name;
        EXPECT_EQ(value->GetEnteredString(), c.afterText) << c.name;
        EXPECT_EQ(boxes.texts, c.boxes) << c.name;
    }
}

// Clear on the preselected start text empties the entry. Since clearing is allowed, the value
// becomes undefined while EditValue returns false. After the long Clear, the posted key that
// follows replaces the selected "---", and 3 is stored.
TEST_F(ValueEditorPopupTest, ClearKeysEmptyOrResetTheEntry)
{
    const std::unique_ptr<CBValue> value = ValueEditorTestValue(CBBaseValue::REPRESENTATION_DISTANCE, 10.0);
    CJXBValueEditorPopup popup(&screen);
    // Clear on the selected start text empties it: clearing is allowed here.
    EXPECT_FALSE(Edit(popup, *value, "", true, [&] { CJXWidgetInterface::SendKeyEvent(&popup, 0x300E, 0); }));
    EXPECT_FALSE(value->IsDefined());

    // Long Clear puts "---" in, all selected: the next digit replaces it.
    *value = 10.0;
    EXPECT_TRUE(Edit(popup, *value, "", false, [&] {
        k4test::PostEditorKeys(&popup, { 0x3027, 0x3011 });
    }));
    EXPECT_EQ(value->GetValue(), 3.0);
}

// The popup starts in the numerical font and checks once whether the entry holds a character that
// font lacks. Digits and fraction characters keep the check pending. An ideograph switches the
// line editor to "unicode" at 14 points and ends the check. After that, an ideograph typed once
// the numerical font is put back changes nothing.
TEST_F(ValueEditorPopupTest, CharacterMissingFromTheNumericalFontSwitchesTheFontOnce)
{
    const std::unique_ptr<CBValue> value = ValueEditorTestValue(CBBaseValue::REPRESENTATION_NONE, 1.0);
    CJXBValueEditorPopup popup(&screen);
    QLineEdit* line = popup.GetLineEditor();
    // QFontInfo gives the family actually resolved on this machine, while font().family() below
    // gives the requested name.
    EXPECT_EQ(QFontInfo(line->font()).family(), "DejaVu Sans Condensed");
    EXPECT_TRUE(popup.IsFontCheckPending());

    // Fractions and digits are in the font.
    Edit(popup, *value, "1.1.2", false);
    EXPECT_TRUE(popup.IsFontCheckPending());
    EXPECT_EQ(line->font().family(), "numerical");

    // An ideograph is not, whatever fallback fonts the machine has.
    Edit(popup, *value, "", false, [&] { line->insert(QString(QChar(0x4E2D))); });
    EXPECT_FALSE(popup.IsFontCheckPending());
    EXPECT_EQ(line->font().family(), "unicode");
    EXPECT_EQ(line->font().pointSize(), 14);

    // At most once per popup.
    line->setFont(CDSDisplayScheme::GetNumericalFont());
    Edit(popup, *value, "", false, [&] { line->insert(QString(QChar(0x4E2D))); });
    EXPECT_EQ(line->font().family(), "numerical");
}
