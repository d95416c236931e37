// The coupling tolerances control standalone on small trains: its fields by
// coupling type and symmetry, the tolerance type following the focus, the
// validation of entered maximum values and the store into the model.

#include "apps/shaft/results/CSHCouplingTolerancesControl.h"
#include "apps/shaft/results/CSHToleranceTable.h"
#include "apps/shaft/tests/results/FeetGraphFixture.h"
#include "basemodel/CBTranslator.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXBDimensionsEditorPopup.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/measurements/CBToleranceTable.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTimer>

#include <cmath>
#include <memory>
#include <string>

namespace {

// The control with its fields and labels readable.
class TolControlProbe : public CSHCouplingTolerancesControl {
public:
    using CSHCouplingTolerancesControl::CSHCouplingTolerancesControl;
    // Field, LabelText, LabelRect, LabelCount and LabelValue read the protected dimension and
    // label lists by index. Field(i) is the value that dimension i edits. In the tests, index 0 is
    // the speed and the tolerance fields follow it.
    CBValue* Field(int index) const { return m_Dimensions.at(index).GetBValue(); }
    QString LabelText(int index) const { return m_Labels.at(index).GetPrefix(); }
    QRect LabelRect(int index) const { return m_Labels.at(index).GetFocusRect(); }
    int LabelCount() const { return m_Labels.count(); }
    CBValue* LabelValue(int index) const { return m_Labels.at(index).GetBValue(); }
    // Index of the focused element as the control stores it. The tests themselves read focus
    // through the public GetFocusedElement.
    int FocusIndex() const { return m_iFocusedElement; }
    // The text the control writes into a field.
    QString FieldText(int index) const { return ComposeText(m_Dimensions.at(index), false, true); }
};

} // namespace

// Each test starts on a two-element measured train whose element 1 is the coupling under test,
// with a fresh probe control. The control shows whichever coupling the train controller reports as
// current.
class CouplingTolerancesControlTest : public FeetGraphTest {
protected:
    void SetUp() override
    {
        FeetGraphTest::SetUp();
        // Text ids are mapped to fixed templates so refusal messages can be compared literally.
        // For example, with the bound 0 to 785.398, "angle %1 to %2" becomes "angle 0 to 785.398".
        QMap<int, QString> texts = FeetTexts();
        texts.insert(282, "angle %1 to %2");
        texts.insert(286, "gap %1 to %2");
        texts.insert(291, "offset %1 to %2");
        texts.insert(2250, "refused: %1");
        texts.insert(261, "mm");
        texts.insert(262, "mrad");
        texts.insert(260, "mils");
        // The ids 177 to 181 all share one range template. That way a common-range refusal reads
        // "range 0 to 1000000" whichever of them the control picks.
        for (int number : { 177, 178, 179, 180, 181 })
            texts.insert(number, "range %1 to %2");
        k4test::UseEnglishTexts(texts);
        BuildMeasuredTrain(2, false);
        Controller()->SetCurrentElementIndex(1);
        // The control shows the current coupling, so this check makes sure the control and the
        // helpers below all work on the same object.
        ASSERT_EQ(CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT), Coupling());
        m_control.reset(new TolControlProbe);
        m_control->resize(320, 200);
        // Focus-in-loop is the normal state for these tests.
        // HasToleranceValuesLooksAtTheValuesOfTheType turns it off briefly to show that an
        // unfocused control always reports values.
        m_control->SetFocusInLoop(true);
    }
    void TearDown() override
    {
        // The control is destroyed before the base teardown, and any hint it raised is hidden, so
        // no widget outlives the train it points into.
        m_control.reset();
        CJXHintWidget::HideMessage();
        FeetGraphTest::TearDown();
    }

    static CBCoupling* Coupling() { return CouplingAt(1); }
    // Max-value tolerance of the coupling. It is cast from the generic tolerance slot; a failed
    // cast would give null, so this assumes the coupling holds that type.
    static CBToleranceMaxValue* MaxValue()
    {
        return qobject_cast<CBToleranceMaxValue*>(Coupling()->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE));
    }
    // Type and format are set in this order. The assertion confirms that the format was kept for
    // the new type and not replaced.
    static void UseCoupling(CBBaseCoupling::ECouplingType type, CBBaseCoupling::ECouplingFormat format)
    {
        Coupling()->SetCouplingType(type);
        Coupling()->SetCouplingFormat(format);
        ASSERT_EQ(Coupling()->GetCouplingFormat(), format);
    }
    // The profile stores the opposite flag: 0 means symmetric, with one pair for both directions,
    // and 1 means separate pairs per direction.
    void SetSymmetric(bool symmetric) { SetProfileInt("SH_USER_TOLERANCE_NONSYMMETRICAL", symmetric ? 0 : 1); }
    // First and Second call the static validators directly, with no control involved. A refusal
    // fills message with the model's range text.
    static bool First(double value, QString& message)
    {
        return CSHCouplingTolerancesControl::ValidateFirstValue(
            &value, static_cast<CBBaseCoupling*>(Coupling()), message);
    }
    static bool Second(double value, QString& message)
    {
        return CSHCouplingTolerancesControl::ValidateSecondValue(
            &value, static_cast<CBBaseCoupling*>(Coupling()), message);
    }

    std::unique_ptr<TolControlProbe> m_control;
};

// Expected element counts per coupling type, format and spacer format. "symmetric" is the count
// with one tolerance pair, "separate" the count with a pair per direction. For example, short flex
// angle/offset has 4 symmetric and 6 separate, so a second direction adds two fields.
TEST_F(CouplingTolerancesControlTest, FieldsFollowTheCouplingTypeAndTheSymmetry)
{
    struct Case {
        CBBaseCoupling::ECouplingType type;
        CBBaseCoupling::ECouplingFormat format;
        int spacerFormat;
        int symmetric;
        int separate;
    };
    const Case cases[] = {
        { CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_ANGLE_OFFSET, 0, 4, 6 },
        { CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CF_ANGLE, 0, 2, 3 },
        { CBBaseCoupling::CT_SINGLE_PLAIN, CBBaseCoupling::CF_GAP, 0, 2, 3 },
        { CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, 0, 3, 5 },
        { CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_GAP_OFFSET_LEFT, 2, 4, 6 },
    };
    // Each case is checked in both modes on the same control, so UpdateControl must rebuild the
    // field list every time and not only grow it.
    for (const Case& c : cases) {
        UseCoupling(c.type, c.format);
        // The spacer-format profile matters only for spacers. Format 2 with gap/offset-left gives
        // 4/6 fields, where the format-0 offset pair gives 3/5.
        SetProfileInt("SH_DETAILS_SPACER_FORMAT", c.spacerFormat);
        SetSymmetric(true);
        m_control->UpdateControl();
        EXPECT_EQ(m_control->GetNumberOfElements(), c.symmetric) << c.type << "/" << c.spacerFormat;
        SetSymmetric(false);
        m_control->UpdateControl();
        EXPECT_EQ(m_control->GetNumberOfElements(), c.separate) << c.type << "/" << c.spacerFormat;
    }
    // The speed field is the coupling's own value, the user fields are copies.
    EXPECT_EQ(m_control->Field(0), &Coupling()->GetRPM());
    // After the last case, a spacer with separate pairs, field 1 is still the coupling's own
    // diameter object.
    EXPECT_EQ(m_control->Field(1), &Coupling()->GetDiameter());
}

// The units label joins one bracketed unit per value. Angle/offset shows "[mrad][mm]". Gap/offset
// shows only "[mm]" because both values are lengths.
TEST_F(CouplingTolerancesControlTest, UnitsLabelNamesBothUnitsOrOnlyTheFirst)
{
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_ANGLE_OFFSET);
    m_control->UpdateControl();
    EXPECT_EQ(m_control->LabelText(0), "[mrad][mm]");
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET);
    m_control->UpdateControl();
    EXPECT_EQ(m_control->LabelText(0), "[mm]");
}

// Elements 0 and 1 (speed and diameter) form the table section, and elements from 2 on form the
// max-value section. The tolerance type changes only when focus crosses between the two.
TEST_F(CouplingTolerancesControlTest, FocusCrossingSectionsSwitchesTheToleranceType)
{
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET);
    Coupling()->SetToleranceEnabled(true, CBTolerance::TOLERANCE_TABLE);
    m_control->UpdateControl();
    QSignalSpy changed(m_control.get(), &CSHCouplingTolerancesControl::signalToleranceTypeChanged);
    // From element 0, the first 0x3001 stays inside the table section, the second reaches element
    // 2 and switches the type. A third stays in the max-value section, so the signal count holds
    // at 1.
    m_control->SetFocusedElement(0);
    m_control->OnJoystick(0x3001);
    EXPECT_EQ(changed.count(), 0) << "speed to diameter stays in the table section";
    EXPECT_EQ(Coupling()->GetToleranceType(), CBTolerance::TOLERANCE_TABLE);
    m_control->OnJoystick(0x3001);
    EXPECT_EQ(m_control->GetFocusedElement(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Coupling()->GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    m_control->OnJoystick(0x3001);
    EXPECT_EQ(changed.count(), 1);
    // Two presses of 0x3000 bring focus back from the max-value section to element 1. That
    // crossing emits the signal a second time and restores the table type.
    m_control->OnJoystick(0x3000);
    m_control->OnJoystick(0x3000);
    EXPECT_EQ(m_control->GetFocusedElement(), 1);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(Coupling()->GetToleranceType(), CBTolerance::TOLERANCE_TABLE);
    EXPECT_TRUE(m_control->HasToleranceValues()) << "a focused table field counts as a value";
}

// With separate pairs there are six fields. Switching to max values and painting leaves focus on
// element 5, the last one. Switching back to the table puts focus on element 0.
TEST_F(CouplingTolerancesControlTest, SetTableTolerancesAndFocusToleranceField)
{
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET);
    SetSymmetric(false);
    m_control->UpdateControl();
    m_control->SetTableTolerances(false);
    EXPECT_EQ(Coupling()->GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    // grab() forces a paint. The expectation of element 5 is checked only after it.
    m_control->grab();
    EXPECT_EQ(m_control->GetFocusedElement(), 5);
    m_control->SetTableTolerances(true);
    EXPECT_EQ(m_control->GetFocusedElement(), 0);
    EXPECT_EQ(Coupling()->GetToleranceType(), CBTolerance::TOLERANCE_TABLE);

    // A single-plane coupling on maximum values: the first user field.
    UseCoupling(CBBaseCoupling::CT_SINGLE_PLAIN, CBBaseCoupling::CF_GAP);
    // For a single-plane gap coupling, FocusToleranceField lands on element 1. Here the first
    // tolerance field directly follows the speed.
    CSHTrainController::SetToleranceType(Coupling(), CBTolerance::TOLERANCE_MAX_VALUE);
    m_control->UpdateControl();
    m_control->FocusToleranceField();
    EXPECT_EQ(m_control->GetFocusedElement(), 1);
}

// Two table rows keyed by speed: at 1000 the first limit is 0.07, at 3000 it is 0.04. A faster
// speed should therefore show a smaller first limit label.
TEST_F(CouplingTolerancesControlTest, NewSpeedRebuildsTheTableLimits)
{
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET);
    auto* table = qobject_cast<CBToleranceTable*>(Coupling()->GetTolerance(CBTolerance::TOLERANCE_TABLE));
    ASSERT_NE(table, nullptr);
    Q3ValueList<CBToleranceTable::STableRow> rows;
    rows.append({ 1000, 0.07, 0.05, 0.10, 0.09 });
    rows.append({ 3000, 0.04, 0.03, 0.06, 0.05 });
    ASSERT_TRUE(table->SetTableRows(rows));
    Coupling()->SetToleranceEnabled(true, CBTolerance::TOLERANCE_TABLE);
    // The speed is written into the model before UpdateControl, so the first label values come
    // from the 900 row lookup.
    Coupling()->SetRPM(900, "900");
    m_control->UpdateControl();
    // Labels: units, captions, then the first-value name and the two first limits.
    CBValue* firstLimit = m_control->LabelValue(6);
    ASSERT_NE(firstLimit, nullptr);
    const double slow = firstLimit->GetUnitValue();
    ASSERT_GT(slow, 0.0);

    m_control->SetFocusedElement(0);
    QSignalSpy modified(m_control.get(), &CJXBDimensionsControl::signalDimensionModified);
    // The model speed changes to 3500 first. OnDimensionEditing(0) then rebuilds the limits from
    // it, lowering label 6 below the 900 value.
    Coupling()->SetRPM(3500, "3500");
    m_control->OnDimensionEditing(0);
    EXPECT_LT(m_control->LabelValue(6)->GetUnitValue(), slow);
    // Finishing the speed moves focus on to the diameter. The modified signal carries index 0, the
    // field that was edited.
    EXPECT_EQ(m_control->GetFocusedElement(), 1) << "on to the diameter";
    ASSERT_EQ(modified.count(), 1);
    EXPECT_EQ(modified.at(0).at(0).toInt(), 0);

    // After the diameter the focus stays; after the last user field too.
    m_control->OnDimensionEditing(1);
    EXPECT_EQ(m_control->GetFocusedElement(), 1);
    m_control->SetFocusedElement(3);
    m_control->OnDimensionEditing(3);
    EXPECT_EQ(m_control->GetFocusedElement(), 3);
}

// With the view rotated, the edit key shows a hint and opens no editor. If an editor did open, the
// handler would record it and close it with 0x3009.
TEST_F(CouplingTolerancesControlTest, RotatedViewShowsTheHintAndOpensNoEditor)
{
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET);
    m_control->UpdateControl();
    m_control->SetFocusedElement(2);
    Controller()->SetViewRotated(true);
    m_control->UpdateControl();
    bool editorOpened = false;
    k4test::WhenModalRuns<CJXBDimensionsEditorPopup>(m_control.get(), [&](CJXBDimensionsEditorPopup* editor) {
        editorOpened = true;
        editor->OnHardKey(0x3009);
    });
    m_control->OnHardKey(0x3008);
    // Events are processed so that a deferred modal launch would have had its chance to run before
    // the flag is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(editorOpened);
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), "You cannot edit tolerances when the view is rotated.");
    // The hint text is fixed English, and its timeout value is 2.
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetTimeout(), 2);

    // Nothing reaches the model while rotated.
    CSHTrainController::SetToleranceType(Coupling(), CBTolerance::TOLERANCE_MAX_VALUE);
    m_control->Field(2)->SetValueAndString(0.05, QString());
    m_control->StoreTolerances();
    double first = 0, second = 0;
    MaxValue()->GetToleranceInCurrentUnitsValues(first, second, 0);
    EXPECT_NE(first, 0.05);
    // Rotation is reset so the shared controller does not carry it into later tests.
    Controller()->SetViewRotated(false);
}

TEST_F(CouplingTolerancesControlTest, ValidationBoundsByFormatAndUnit)
{
    struct Case {
        const char* what;
        CBBaseCoupling::ECouplingType type;
        CBBaseCoupling::ECouplingFormat format;
        double diameter;
        bool inch;
        bool degrees;
        bool firstValue;
        double value;
        bool accepted;
        QString message;
    };
    // Worked bounds: diameter 200 mm gives a gap bound of 100. 4 in (101.6 mm) gives half of 4 in,
    // which is 2000 mils. For 100 mm in mils, 100 / 25.4 × 1000 = 3937.01, so 3937 passes and
    // 3937.1 is refused. In degrees the bounds are 45 and 90.
    const Case cases[] = {
        { "zero", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_ANGLE_OFFSET, 200, false, false, true, 0.0,
            true, "" },
        { "zero second", CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT, 200, false, false,
            false, 0.0, true, "" },
        { "half right angle", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_ANGLE_OFFSET, 200, false, false,
            true, 785.3, true, "" },
        { "beyond half right angle", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_ANGLE_OFFSET, 200, false,
            false, true, 785.4, false, "angle 0 to 785.398" },
        { "cardan right angle", CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CF_ANGLE, 200, false, false, true,
            1570.79, true, "" },
        { "cardan beyond", CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CF_ANGLE, 200, false, false, true, 1570.8,
            false, "angle 0 to 1570.8" },
        { "negative angle", CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CF_ANGLE, 200, false, false, true, -1,
            false, "angle 0 to 1570.8" },
        { "half diameter", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET, 200, false, false, true,
            99.9, true, "" },
        { "beyond half diameter", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET, 200, false, false,
            true, 100, false, "gap 0 to 100" },
        { "offset below diameter", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET, 200, false,
            false, false, 199.9, true, "" },
        { "offset at diameter", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET, 200, false, false,
            false, 200, false, "offset 0 to 200" },
        { "cardan whole diameter", CBBaseCoupling::CT_SINGLE_PLAIN, CBBaseCoupling::CF_GAP, 200, false, false,
            true, 199.9, true, "" },
        { "inch half diameter", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET, 101.6, true, false,
            true, 1999.9, true, "" },
        { "inch beyond half diameter", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET, 101.6, true,
            false, true, 2000, false, "gap 0 to 2000" },
        { "format 6 second angle", CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT, 200,
            false, false, false, 1500, true, "" },
        { "format 6 second beyond", CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT, 200,
            false, false, false, 2000, false, "angle 0 to 1570.8" },
        { "format 4 metric", CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, 200, false,
            false, true, 99.9, true, "" },
        { "format 4 metric beyond", CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, 200,
            false, false, false, 100, false, "offset 0 to 100" },
        { "format 4 inch", CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, 200, true,
            false, true, 3937, true, "" },
        { "format 4 inch beyond", CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, 200,
            true, false, true, 3937.1, false, "offset 0 to 3937.01" },
        { "spacer second unbounded", CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_GAP_OFFSET_LEFT, 200, false,
            false, false, 5000, true, "" },
        { "degrees below 45", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_ANGLE_OFFSET, 200, false, true,
            true, 44.9, true, "" },
        { "degrees 45", CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_ANGLE_OFFSET, 200, false, true, true,
            45, false, "angle 0 to 45" },
        { "degrees 1000 cardan", CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CF_ANGLE, 200, false, true, true,
            1000, false, "angle 0 to 90" },
    };
    // The length unit and the angle-unit flag are set before the coupling. The diameter entry and
    // the bounds below are read in those units.
    for (const Case& c : cases) {
        SetProfileInt("JX_CURRENT_LENGTH_UNIT", c.inch ? CJXUnit::SYSTEM_INCH_MILS : CJXUnit::SYSTEM_METRIC);
        CSHBusinessSettingsModel::SetDegreesUnitsForAngleFormatInUse(c.degrees);
        UseCoupling(c.type, c.format);
        // Entered in the display unit: inches in the inch systems.
        Coupling()->SetDiameter(c.inch ? c.diameter / 25.4 : c.diameter, QString());
        ASSERT_NEAR(Coupling()->GetCouplingDiameter(), c.diameter, 1e-9) << c.what;
        QString message;
        const bool accepted = c.firstValue ? First(c.value, message) : Second(c.value, message);
        EXPECT_EQ(accepted, c.accepted) << c.what;
        // The message is checked only on refusal. An accepted value may leave it untouched.
        if (!c.accepted) {
            EXPECT_EQ(message, c.message) << c.what;
        }
    }
    // The angle-unit flag is a global setting, so it is put back to milliradians for the other
    // tests.
    CSHBusinessSettingsModel::SetDegreesUnitsForAngleFormatInUse(false);
}

// The spacer's second value (offset-left) has no diameter bound, so only the common range refuses
// −1 or 1e9. With the metric templates that range reads "range 0 to 1000000".
TEST_F(CouplingTolerancesControlTest, CommonRangeRefusesWhatNoBoundCatches)
{
    UseCoupling(CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_GAP_OFFSET_LEFT);
    QString message;
    EXPECT_FALSE(Second(-1, message));
    EXPECT_EQ(message, "range 0 to 1000000");
    message.clear();
    EXPECT_FALSE(Second(1e9, message));
    EXPECT_FALSE(message.isEmpty());

    // Inch units: a diameter above 1016 mm lets the gap bound pass 40,000 mils.
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_INCH_MILS);
    // With a 2000 mm diameter, 45000 mils is below the diameter in mils (2000 / 25.4 × 1000 ≈
    // 78740). The refusal is expected to carry the common range text, not a gap text.
    UseCoupling(CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CF_GAP);
    Coupling()->SetDiameter(2000 / 25.4, QString());
    message.clear();
    EXPECT_FALSE(First(45000, message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(message.startsWith("range")) << message.toStdString();
}

// In symmetric mode only fields 2 and 3 exist. The store writes that pair to both directions.
// Magnitudes are compared because the model may keep the limits signed.
TEST_F(CouplingTolerancesControlTest, SymmetricStoreWritesTheFirstPairForBothDirections)
{
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET);
    SetSymmetric(true);
    CSHTrainController::SetToleranceType(Coupling(), CBTolerance::TOLERANCE_MAX_VALUE);
    m_control->UpdateControl();
    m_control->Field(2)->SetValueAndString(0.06, QString());
    m_control->Field(3)->SetValueAndString(0.04, QString());
    m_control->StoreTolerances();
    double first = 0, second = 0;
    ASSERT_TRUE(MaxValue()->GetToleranceInCurrentUnitsValues(first, second, 0));
    EXPECT_NEAR(std::fabs(first), 0.06, 1e-9);
    EXPECT_NEAR(std::fabs(second), 0.04, 1e-9);
    ASSERT_TRUE(MaxValue()->GetYToleranceInCurrentUnitsValues(first, second, 0));
    EXPECT_NEAR(std::fabs(first), 0.06, 1e-9);
    EXPECT_NEAR(std::fabs(second), 0.04, 1e-9);
}

// In separate mode, fields 2 and 3 go to direction X and fields 4 and 5 to direction Y, read back
// through the Y getter.
TEST_F(CouplingTolerancesControlTest, SeparateStoreWritesTheSecondPairForDirectionOne)
{
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET);
    SetSymmetric(false);
    CSHTrainController::SetToleranceType(Coupling(), CBTolerance::TOLERANCE_MAX_VALUE);
    m_control->UpdateControl();
    m_control->Field(2)->SetValueAndString(0.06, QString());
    m_control->Field(3)->SetValueAndString(0.04, QString());
    m_control->Field(4)->SetValueAndString(0.08, QString());
    m_control->Field(5)->SetValueAndString(0.03, QString());
    m_control->StoreTolerances();
    double first = 0, second = 0;
    ASSERT_TRUE(MaxValue()->GetToleranceInCurrentUnitsValues(first, second, 0));
    EXPECT_NEAR(std::fabs(first), 0.06, 1e-9);
    EXPECT_NEAR(std::fabs(second), 0.04, 1e-9);
    ASSERT_TRUE(MaxValue()->GetYToleranceInCurrentUnitsValues(first, second, 0));
    EXPECT_NEAR(std::fabs(first), 0.08, 1e-9);
    EXPECT_NEAR(std::fabs(second), 0.03, 1e-9);

    // A rebuild loads the model's values back, negative limits as magnitudes.
    ASSERT_TRUE(MaxValue()->SetValues(-0.05, -0.02, DIRECTION_X));
    m_control->UpdateControl();
    EXPECT_NEAR(m_control->Field(2)->GetUnitValue(), 0.05, 1e-9);
    EXPECT_NEAR(m_control->Field(3)->GetUnitValue(), 0.02, 1e-9);
    EXPECT_NEAR(m_control->Field(4)->GetUnitValue(), 0.08, 1e-9);
    // An undefined model limit loads as an undefined field.
    ASSERT_TRUE(MaxValue()->SetValues(CJXUnit::UNDEFINED_VALUE, CJXUnit::UNDEFINED_VALUE, DIRECTION_Y));
    m_control->UpdateControl();
    EXPECT_FALSE(m_control->Field(4)->IsDefined());
    EXPECT_FALSE(m_control->Field(5)->IsDefined());
    EXPECT_TRUE(m_control->Field(2)->IsDefined());
}

// In degrees mode, 0.05 entered for the angle must reach the model converted. 0.05 × π / 180 ≈
// 0.000872665, and scaled by 1000 that is 0.8726646, the milliradian value of 0.05°.
TEST_F(CouplingTolerancesControlTest, DegreesReachTheModelAsMilliradians)
{
    CSHBusinessSettingsModel::SetDegreesUnitsForAngleFormatInUse(true);
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_ANGLE_OFFSET);
    SetSymmetric(true);
    CSHTrainController::SetToleranceType(Coupling(), CBTolerance::TOLERANCE_MAX_VALUE);
    m_control->UpdateControl();
    m_control->Field(2)->SetValueAndString(0.05, QString());
    m_control->Field(3)->SetValueAndString(0.04, QString());
    m_control->StoreTolerances();
    double angle = 0;
    ASSERT_TRUE(MaxValue()->GetAngle(angle, DIRECTION_X, 0));
    EXPECT_NEAR(std::fabs(angle) * 1000.0, 0.8726646, 1e-6);
    CSHBusinessSettingsModel::SetDegreesUnitsForAngleFormatInUse(false);
}

// Both directions start at 0.05/0.02 so that the control loads defined values. A negative manual
// diameter then makes the model refuse any gap, as the direct SetValues call confirms.
TEST_F(CouplingTolerancesControlTest, RefusedStoreWarnsOnceAndReloads)
{
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET);
    CSHTrainController::SetToleranceType(Coupling(), CBTolerance::TOLERANCE_MAX_VALUE);
    ASSERT_TRUE(MaxValue()->SetValues(0.05, 0.02, DIRECTION_X));
    ASSERT_TRUE(MaxValue()->SetValues(0.05, 0.02, DIRECTION_Y));
    m_control->UpdateControl();
    // With a diameter of no size the model cannot turn a gap into its angle.
    MaxValue()->SetManualCouplingDiameter(-5, QString());
    ASSERT_FALSE(MaxValue()->SetValues(0.07, 0.02, DIRECTION_X));
    // GetLastError(true) is called right after the refused direct SetValues, before the control's
    // own store.
    MaxValue()->GetLastError(true);
    m_control->Field(2)->SetValueAndString(0.07, QString());
    QStringList texts;
    // Every message box shown during the store is recorded and ended as timed out. The expected
    // count of 1 shows that the refusal warns once, not once per direction or field.
    k4test::WhenModalRuns<CJXMessageBox>(m_control.get(), [&texts](CJXMessageBox* box) {
        texts << box->GetText();
        EXPECT_TRUE(k4test::EndAsTimedOut(box));
    });
    m_control->StoreTolerances();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.at(0).startsWith("refused: ")) << texts.at(0).toStdString();
    // After the refusal the field is reloaded from the model, so the refused 0.07 no longer shows.
    EXPECT_NE(m_control->Field(2)->GetUnitValue(), 0.07) << "the refused entry is gone";
}

// The two rows of table limits are named by their levels, with the smiley
// and the word of the tolerance table screen's columns and in the order of
// those columns: each row holds the limits of the level it names.
TEST_F(CouplingTolerancesControlTest, TableRowsNameTheirLevelsInTheOrderOfTheTableScreen)
{
    // Level texts and two smiley pictures in known colours are registered. The pixel left of each
    // row can then be matched to the level that row names.
    QMap<int, QString> texts = FeetTexts();
    texts.insert(2513, "Tight level");
    texts.insert(2514, "Wide level");
    k4test::UseEnglishTexts(texts);
    const QColor wideSmiley(200, 200, 0);
    const QColor tightSmiley(0, 180, 0);
    WritePicture(0x08004067, QSize(24, 24), wideSmiley);
    WritePicture(0x08004004, QSize(24, 24), tightSmiley);
    // The table screen's heading, from left to right.
    CSHToleranceTable heading(nullptr);
    heading.InitHeaderRow();
    // Columns 1 and 2 give the two level names from left to right. Each smiley colour is chosen by
    // matching its name to "Wide level".
    const QString levels[2] = { heading.item(0, 1)->text(), heading.item(0, 2)->text() };
    const QColor smileys[2] = { levels[0] == "Wide level" ? wideSmiley : tightSmiley,
        levels[1] == "Wide level" ? wideSmiley : tightSmiley };

    auto* table = qobject_cast<CBToleranceTable*>(Coupling()->GetTolerance(CBTolerance::TOLERANCE_TABLE));
    ASSERT_NE(table, nullptr);
    Q3ValueList<CBToleranceTable::STableRow> rows;
    // One row at speed 3000. At the 1500 set below, the control's limits come from this single
    // row.
    rows.append({ 3000, 0.06, 0.08, 0.03, 0.04 });
    ASSERT_TRUE(table->SetTableRows(rows));
    struct Case {
        CBBaseCoupling::ECouplingType type;
        CBBaseCoupling::ECouplingFormat format;
    };
    // The same layout is checked for a two-value coupling (gap/offset) and a one-value coupling
    // (single-plane gap).
    for (const Case& c : { Case { CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET },
             Case { CBBaseCoupling::CT_SINGLE_PLAIN, CBBaseCoupling::CF_GAP } }) {
        UseCoupling(c.type, c.format);
        Coupling()->SetToleranceEnabled(true, CBTolerance::TOLERANCE_TABLE);
        Coupling()->SetRPM(1500, "1500");
        m_control->UpdateControl();
        // grab() paints the control so its background pixmap holds the drawn smileys before it is
        // read.
        m_control->grab();
        const QImage background = m_control->GetBackgroundPixmap().toImage();
        // Each level's row from top to bottom, and the first limit in it.
        QRect row[2];
        double limit[2] = { -1, -1 };
        // A row is located by the label whose prefix equals the level name. A null rect after the
        // loop means no label named that level.
        for (int i = 0; i < m_control->LabelCount(); ++i)
            for (int level = 0; level < 2; ++level)
                if (m_control->LabelText(i) == levels[level])
                    row[level] = m_control->LabelRect(i);
        ASSERT_FALSE(row[0].isNull()) << c.type;
        ASSERT_FALSE(row[1].isNull()) << c.type;
        // The first column's level must be drawn above the second. That is, the rows follow the
        // table screen's left-to-right order from top to bottom.
        EXPECT_LT(row[0].bottom(), row[1].top()) << c.type;
        for (int level = 0; level < 2; ++level) {
            for (int i = 0; i < m_control->LabelCount(); ++i) {
                CBValue* value = m_control->LabelValue(i);
                // The first limit of a row is the first label with a value whose top matches the
                // row's top. The −1 start marks "not found yet".
                if (value && m_control->LabelRect(i).top() == row[level].top() && limit[level] < 0)
                    limit[level] = value->GetUnitValue();
            }
            // The level's smiley at the row's left, before its word.
            const QPoint smiley(row[level].left() - 10, row[level].center().y());
            ASSERT_TRUE(background.rect().contains(smiley));
            EXPECT_TRUE(IsNear(background.pixelColor(smiley), smileys[level], 8))
                << c.type << " " << levels[level].toStdString() << " "
                << background.pixelColor(smiley).name().toStdString();
        }
        // Each row holds its level's limits: the tighter pair of the table
        // (level 0, excellent) and the wider one (level 1, acceptable).
        QString tight, tightSecond, wide, wideSecond;
        // The table gives its limits as strings in current units: the tight pair and the wide
        // pair. The tight first limit must be the smaller.
        ASSERT_TRUE(table->GetTableToleranceInCurrentUnits(tight, tightSecond, wide, wideSecond));
        ASSERT_LT(tight.toDouble(), wide.toDouble());
        // Each row's first limit must equal the first limit of the level the row names, tight or
        // wide.
        for (int level = 0; level < 2; ++level)
            EXPECT_DOUBLE_EQ(limit[level], (levels[level] == "Wide level" ? wide : tight).toDouble())
                << c.type << " " << levels[level].toStdString();
    }
}

TEST_F(CouplingTolerancesControlTest, WithoutCouplingTheControlStaysEmpty)
{
    // The train now holds only a machine, so the current element is no coupling and the control
    // builds no fields.
    Train()->RemoveAllTrainElements();
    ASSERT_NE(Train()->AddMachineAt(0), nullptr);
    Controller()->SetCurrentElementIndex(0);
    m_control->UpdateControl();
    EXPECT_EQ(m_control->GetNumberOfElements(), 0);
    QSignalSpy changed(m_control.get(), &CSHCouplingTolerancesControl::signalToleranceTypeChanged);
    // Without a coupling, switching to max values still emits the type signal once. The remaining
    // calls must simply return.
    m_control->SetTableTolerances(false);
    EXPECT_EQ(changed.count(), 1);
    m_control->FocusToleranceField();
    m_control->StoreTolerances();
    m_control->grab();
    // With no coupling present, the static query reports that no coupling tolerance is enabled.
    EXPECT_FALSE(CSHCouplingTolerancesControl::IsFirstCouplingToleranceEnabled());
}

TEST_F(CouplingTolerancesControlTest, HasToleranceValuesLooksAtTheValuesOfTheType)
{
    // For the cardan the first user field is element 1, for short flex element 2. The focused
    // field is cleared first to show that only the values of the current type count.
    SetSymmetric(true);
    for (auto type : { CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CT_SHORT_FLEX }) {
        UseCoupling(type, type == CBBaseCoupling::CT_CARDAN ? CBBaseCoupling::CF_ANGLE
                                                            : CBBaseCoupling::CF_ANGLE_OFFSET);
        m_control->UpdateControl();
        const int user = type == CBBaseCoupling::CT_CARDAN ? 1 : 2;
        m_control->SetFocusedElement(user);
        // The cardan's second value has no field but is loaded all the same.
        const_cast<CBValue*>(m_control->Field(user))->SetValueAndString(CJXUnit::UNDEFINED_VALUE, QString());
        // Short flex has a second value at element 3. A defined 0.02 there is enough to make
        // HasToleranceValues true while the cardan stays false.
        if (type == CBBaseCoupling::CT_SHORT_FLEX)
            m_control->Field(3)->SetValueAndString(0.02, QString());
        EXPECT_EQ(m_control->HasToleranceValues(), type == CBBaseCoupling::CT_SHORT_FLEX) << type;
        // Values of 1e-7 and 0 count as no tolerance, so HasToleranceValues is false for both
        // types.
        m_control->Field(user)->SetValueAndString(1e-7, QString());
        if (type == CBBaseCoupling::CT_SHORT_FLEX)
            m_control->Field(3)->SetValueAndString(0.0, QString());
        EXPECT_FALSE(m_control->HasToleranceValues()) << type;
        // With focus-in-loop off, HasToleranceValues is expected to return true even though the
        // values are empty.
        m_control->SetFocusInLoop(false);
        EXPECT_TRUE(m_control->HasToleranceValues()) << "an unfocused control";
        m_control->SetFocusInLoop(true);
    }
}

TEST_F(CouplingTolerancesControlTest, EditorEntryPassesTheValidatorAndReportsTheField)
{
    // Short flex angle/offset on max values: the first tolerance field is element 2, the angle,
    // bounded below 785.398 mrad.
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_ANGLE_OFFSET);
    CSHTrainController::SetToleranceType(Coupling(), CBTolerance::TOLERANCE_MAX_VALUE);
    m_control->UpdateControl();
    m_control->FocusToleranceField();
    ASSERT_EQ(m_control->GetFocusedElement(), 2);
    QSignalSpy modified(m_control.get(), &CJXBDimensionsControl::signalDimensionModified);
    // Every reported edit is stored at once, so an accepted entry reaches the model within the
    // same key press.
    QObject::connect(m_control.get(), &CJXBDimensionsControl::signalDimensionModified, m_control.get(),
        [this] { m_control->StoreTolerances(); });
    // The refusal box waits for its answer, which reaches it only on a
    // shown screen.
    m_control->show();
    // The box timeout step is raised so the refusal box stays open until the answerer handles it
    // and its text is captured.
    CJXMessageBox::s_iTimeoutStepMs = 1000;
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    // The handler types text and confirms in the popup editor. Pressing 0x3008 on the control
    // opens that editor on the focused field.
    const auto enter = [&](const QString& text) {
        k4test::WhenModalRuns<CJXBDimensionsEditorPopup>(m_control.get(), [text](CJXBDimensionsEditorPopup* editor) {
            editor->GetLineEditor()->setText(text);
            editor->OnHardKey(0x3008);
        });
        m_control->OnHardKey(0x3008);
    };
    // Refused by the validator: the model's message, nothing reported.
    enter("900");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.at(0).contains("angle 0 to 785.398")) << boxes.texts.at(0).toStdString();
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(m_control->GetFocusedElement(), 2);

    // 0.5 is accepted. The signal reports field 2, focus moves on to the second value (3), and the
    // store writes 0.5 as the first limit.
    enter("0.5");
    boxes.Stop();
    ASSERT_EQ(modified.count(), 1);
    EXPECT_EQ(modified.at(0).at(0).toInt(), 2);
    EXPECT_EQ(m_control->GetFocusedElement(), 3) << "on to the second value";
    double first = 0, second = 0;
    ASSERT_TRUE(MaxValue()->GetToleranceInCurrentUnitsValues(first, second, 0));
    EXPECT_NEAR(std::fabs(first), 0.5, 1e-9);
}

// Each typed string must show back exactly as typed, without reformatting or added digits, and
// reach the model as the same number. This is checked in both length units.
TEST_F(CouplingTolerancesControlTest, AnEnteredToleranceShowsAsTyped)
{
    UseCoupling(CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET);
    CSHTrainController::SetToleranceType(Coupling(), CBTolerance::TOLERANCE_MAX_VALUE);
    QObject::connect(m_control.get(), &CJXBDimensionsControl::signalDimensionModified, m_control.get(),
        [this] { m_control->StoreTolerances(); });
    // Millimetres, then inch units (mils).
    for (int unit : { 1, 2 }) {
        // Profile unit 1 is millimetres and unit 2 is inch units shown in mils. UpdateControl
        // rebuilds the fields in the new unit.
        SetProfileInt("JX_CURRENT_LENGTH_UNIT", unit);
        m_control->UpdateControl();
        for (const char* typed : { "0.5", "0.05", "1.25", "12.5" }) {
            SCOPED_TRACE(std::string(typed) + " in unit " + std::to_string(unit));
            // Focus is reset to the first tolerance field before each entry, because an accepted
            // entry moves it on to the next field.
            m_control->FocusToleranceField();
            ASSERT_EQ(m_control->GetFocusedElement(), 2);
            k4test::WhenModalRuns<CJXBDimensionsEditorPopup>(
                m_control.get(), [typed](CJXBDimensionsEditorPopup* editor) {
                    editor->GetLineEditor()->setText(typed);
                    editor->OnHardKey(0x3008);
                });
            m_control->OnHardKey(0x3008);
            // FieldText uses the same composition as the control's drawing. This checks what is
            // displayed, not only the stored number.
            EXPECT_EQ(m_control->FieldText(2), QString(typed));
            // What reaches the model is the number typed.
            double first = 0, second = 0;
            ASSERT_TRUE(MaxValue()->GetToleranceInCurrentUnitsValues(first, second, 0));
            EXPECT_NEAR(std::fabs(first), QString(typed).toDouble(), 1e-9);
        }
    }
}
