// The four target values: limits, precision, fields, hints and the
// write-back into the coupling's target.

#include "TargetsFixture.h"

#include "apps/shaft/shell/CSHBusinessSettingsModel.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"
#include "frame/tests/EditorLanguageFolder.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXBDimensionsControl.h"
#include "frame/widgets/CJXBDimensionsEditorPopup.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <QSignalSpy>

#include <cmath>

namespace {

class CouplingTargetValuesTest : public TargetsTest {
protected:
    void SetUp() override
    {
        TargetsTest::SetUp();
        // Two machines; Coupling() is the coupling at index 1.
        BuildTrain(2);
    }
    CBCoupling* Coupling() { return CouplingAt(1); }
    CSHCouplingTargets* OpenTargets(CBBaseCoupling::ECouplingFormat format)
    {
        // The format is set before opening because it decides the fields: two for a one-value
        // format and four for a two-value one, as the tests below check.
        SetFormat(Coupling(), format);
        return Open<CSHCouplingTargets>(6);
    }
    // The value behind a field of the screen's field control.
    static CBValue* Field(CSHCouplingTargets* screen, int index)
    {
        QRect frame;
        QRect text;
        QString prefix;
        // The rectangles and prefix are thrown away; only the value is kept, and Enter treats a
        // null value as no such field.
        return screen->m_pTargetsDimensions->GetBoundingRects(index, frame, text, prefix);
    }
    // An entry as the field editor makes it: checked, taken, reported.
    static bool Enter(CSHCouplingTargets* screen, int index, double number, QString* message = nullptr)
    {
        CBValue* value = Field(screen, index);
        if (!value)
            return false;
        QString refusal;
        // As in the editor, a refused number copies the refusal text out and changes nothing.
        if (!value->Validate(refusal, number)) {
            if (message)
                *message = refusal;
            return false;
        }
        // The string is built with QString::number, so 0.1 is stored as "0.1".
        value->SetValueAndString(number, QString::number(number));
        // The write-back into the coupling's target comes after the value is set, through
        // OnDimensionEditing; the later checks of the target depend on this call.
        screen->m_pTargetsDimensions->OnDimensionEditing(index);
        return true;
    }
    static QString Check(CBValue& value, double number, double* lower = nullptr, double* upper = nullptr)
    {
        QString message;
        // Both limits start at 1234, so an accepted number proves that ValidateTargetValue left
        // them untouched; on refusal, the limits it wrote are handed to the caller.
        double low = 1234.0;
        double high = 1234.0;
        if (CSHCouplingTargets::ValidateTargetValue(&number, &value, message, low, high)) {
            EXPECT_EQ(low, 1234.0);
            EXPECT_EQ(high, 1234.0);
            return QString();
        }
        if (lower)
            *lower = low;
        if (upper)
            *upper = high;
        return message;
    }
};

TEST_F(CouplingTargetValuesTest, AnglesAreLimitedStrictlyToAQuarterRightAngleInMilliradians)
{
    CSHCouplingTargets* screen = OpenTargets(CBBaseCoupling::CF_ANGLE_OFFSET);
    ASSERT_NE(screen, nullptr);
    // In the angle-offset format, VERTICAL_FIRST holds an angle.
    CBValue& angle = screen->GetTargetValue(CSHCouplingTargets::VERTICAL_FIRST);
    ASSERT_EQ(angle.GetRepresenting(), CBBaseValue::REPRESENTATION_ANGLE);
    struct Case {
        double number;
        bool accepted;
    };
    // The bound is 250π, about 785.398 mrad. 785.39 passes and 785.40 fails, and 250π itself
    // fails, so the bound is strict.
    for (const Case& c : { Case { 785.39, true }, Case { -785.39, true }, Case { 0.0, true },
             Case { 785.40, false }, Case { -785.40, false }, Case { 250 * M_PI, false } }) {
        SCOPED_TRACE(c.number);
        double lower = 0.0;
        double upper = 0.0;
        const QString message = Check(angle, c.number, &lower, &upper);
        EXPECT_EQ(message.isEmpty(), c.accepted);
        if (!c.accepted) {
            // The message shows the bounds rounded to three decimals, while lower and upper
            // receive the exact ±250π.
            EXPECT_EQ(message, "text 282 -785.398 785.398");
            EXPECT_NEAR(lower, -250 * M_PI, 1e-9);
            EXPECT_NEAR(upper, 250 * M_PI, 1e-9);
        }
    }
}

TEST_F(CouplingTargetValuesTest, DistancesAreLimitedToHalfTheDiameterWithTheMessageOfTheirName)
{
    Coupling()->SetDiameter(100.0, "100");
    CSHCouplingTargets* screen = OpenTargets(CBBaseCoupling::CF_GAP_OFFSET);
    ASSERT_NE(screen, nullptr);
    // Opening the screen stores the coupling's diameter in the static, and half of it, 50, becomes
    // the distance bound.
    EXPECT_DOUBLE_EQ(CSHCouplingTargets::s_dTargetsCouplingDiameter, 100.0);
    CBValue& gap = screen->GetTargetValue(CSHCouplingTargets::HORIZONTAL_FIRST);
    CBValue& offset = screen->GetTargetValue(CSHCouplingTargets::HORIZONTAL_SECOND);
    // The object names choose the message: "g" gives text 286 and "o" gives text 291.
    EXPECT_EQ(gap.objectName(), "g");
    EXPECT_EQ(offset.objectName(), "o");
    EXPECT_TRUE(Check(gap, 49.99).isEmpty());
    EXPECT_TRUE(Check(gap, -49.99).isEmpty());
    double lower = 0.0;
    double upper = 0.0;
    // 50 itself is refused, strictly as with angles, and the limits come back as -50 and 50.
    EXPECT_EQ(Check(gap, 50.0, &lower, &upper), "text 286 -50 50");
    EXPECT_EQ(lower, -50.0);
    EXPECT_EQ(upper, 50.0);
    EXPECT_EQ(Check(gap, -50.0), "text 286 -50 50");
    EXPECT_EQ(Check(offset, 50.0), "text 291 -50 50");
    EXPECT_TRUE(Check(offset, -49.99).isEmpty());

    // Two offsets are both named "o"; two gaps both "g".
    SetFormat(Coupling(), CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
    // UpdateControl renames the same value objects, so HORIZONTAL_FIRST now gets the offset
    // message 291, and in the next format HORIZONTAL_SECOND gets the gap message 286.
    screen->UpdateControl();
    EXPECT_EQ(Check(gap, 50.0), "text 291 -50 50");
    SetFormat(Coupling(), CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT);
    screen->UpdateControl();
    EXPECT_EQ(Check(offset, 50.0), "text 286 -50 50");
}

TEST_F(CouplingTargetValuesTest, InchUnitsLimitDistancesInMilsWithTheDefaultDiameterWhenUndefined)
{
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_INCH_MILS);
    Coupling()->SetDiameter(4.0, "4"); // in the display unit, inches
    CSHCouplingTargets* screen = OpenTargets(CBBaseCoupling::CF_GAP_OFFSET);
    ASSERT_NE(screen, nullptr);
    CBValue& gap = screen->GetTargetValue(CSHCouplingTargets::VERTICAL_FIRST);
    EXPECT_NEAR(CSHCouplingTargets::s_dTargetsCouplingDiameter, 4.0, 1e-9);
    // The bound is half the 4-inch diameter, which is 2 inches or 2000 mils, so 1999 passes and
    // 2000 fails.
    EXPECT_TRUE(Check(gap, 1999.0).isEmpty());
    EXPECT_EQ(Check(gap, 2000.0), "text 286 -2000 2000");

    // The limit check keeps working without a diameter (the targets are not
    // read then, the default diameter of 10 inch stands in).
    Coupling()->GetDiameter().SetUndefined();
    // Reloading with an undefined diameter sets the static to 10, which moves the bound to 5000
    // mils.
    screen->LoadTargetValues(Coupling());
    EXPECT_NEAR(CSHCouplingTargets::s_dTargetsCouplingDiameter, 10.0, 1e-9);
    EXPECT_TRUE(Check(gap, 4999.0).isEmpty());
    EXPECT_EQ(Check(gap, -5000.0), "text 286 -5000 5000");
}

TEST_F(CouplingTargetValuesTest, WithDegreesAnglesAreCheckedAfterTheirConversionAndStoredInMilliradians)
{
    CSHBusinessSettingsModel::SetDegreesUnitsForAngleFormatInUse(true);
    CSHCouplingTargets* screen = OpenTargets(CBBaseCoupling::CF_ANGLE_OFFSET);
    ASSERT_NE(screen, nullptr);
    CBValue& angle = screen->GetTargetValue(CSHCouplingTargets::VERTICAL_FIRST);
    // With degrees the bound is 45, strict: 44.99 passes, and 45, 45.01 and 100 all give the same
    // message.
    EXPECT_TRUE(Check(angle, 44.99).isEmpty());
    EXPECT_TRUE(Check(angle, -44.99).isEmpty());
    EXPECT_EQ(Check(angle, 45.0), "text 282 -45 45");
    EXPECT_EQ(Check(angle, 45.01), "text 282 -45 45");
    EXPECT_EQ(Check(angle, 100.0), "text 282 -45 45");

    // 0.5° is stored as 0.5·π/180 ≈ 0.0087266 rad, which is 8.727 mrad.
    ASSERT_TRUE(Enter(screen, 0, 0.5));
    double angleRad = 0.0;
    ASSERT_TRUE(Coupling()->GetTarget().GetAngle(angleRad, DIRECTION_Y, CBTarget::SIDE_WHOLE));
    EXPECT_NEAR(angleRad * 1000.0, 8.727, 1e-3);
    // Shown again in degrees.
    EXPECT_NEAR(screen->GetTargetValue(CSHCouplingTargets::VERTICAL_FIRST).GetUnitValue(), 0.5, 1e-9);
}

TEST_F(CouplingTargetValuesTest, CheckWithoutCandidateOrSettingsFailsWithTheNoValueMessage)
{
    CSHCouplingTargets* screen = OpenTargets(CBBaseCoupling::CF_ANGLE_OFFSET);
    ASSERT_NE(screen, nullptr);
    QString message;
    double lower = 5.0;
    double upper = 5.0;
    // A null candidate is refused with message text 389, and both limits are set to 0 in place of
    // the 5 they held.
    EXPECT_FALSE(CSHCouplingTargets::ValidateTargetValue(
        nullptr, &screen->GetTargetValue(CSHCouplingTargets::VERTICAL_FIRST), message, lower, upper));
    EXPECT_EQ(message, "text 389");
    EXPECT_EQ(lower, 0.0);
    EXPECT_EQ(upper, 0.0);
    // Any other kind of value has the default limits of ±1000.
    CBValue plain;
    // A default CBValue uses the distance message 286 and the same strict bound: 999 passes and
    // 1000 fails.
    EXPECT_TRUE(Check(plain, 999.0).isEmpty());
    EXPECT_EQ(Check(plain, 1000.0), "text 286 -1000 1000");
}

TEST_F(CouplingTargetValuesTest, PrecisionFollowsUnitAndResolution)
{
    struct Case {
        bool degrees;
        int unit;
        bool high;
        int angle;
        int distance;
    };
    // Traced: millimetres at low resolution give angle 1 and distance 2; high resolution adds one
    // to each. Degrees add one more to the angle. Unit 2 keeps distance 2 at both resolutions.
    for (const Case& c :
        { Case { false, 1, false, 1, 2 }, Case { false, 1, true, 2, 3 }, Case { true, 1, false, 2, 2 },
            Case { true, 1, true, 3, 3 }, Case { false, 2, false, 1, 2 }, Case { false, 2, true, 2, 2 } }) {
        SCOPED_TRACE(testing::Message() << c.degrees << " " << c.unit << " " << c.high);
        CSHBusinessSettingsModel::SetDegreesUnitsForAngleFormatInUse(c.degrees);
        SetProfileInt("JX_CURRENT_LENGTH_UNIT", c.unit);
        // Coupling resolution 1 stands for the high case and 0 for the low one.
        Train()->GetTrainProperties().SetCouplingResolution(c.high ? 1 : 0);
        CSHCouplingTargets* screen = OpenTargets(CBBaseCoupling::CF_ANGLE_OFFSET);
        ASSERT_NE(screen, nullptr);
        CBValue& angle = screen->GetTargetValue(CSHCouplingTargets::VERTICAL_FIRST);
        CBValue& distance = screen->GetTargetValue(CSHCouplingTargets::VERTICAL_SECOND);
        EXPECT_EQ(screen->GetTargetValuePrecision(&angle), c.angle);
        EXPECT_EQ(screen->GetTargetValuePrecision(&distance), c.distance);
        // The values carry it (mils count one decimal fewer than millimetres).
        EXPECT_EQ(angle.GetPrecision(), c.angle);
        // For example, unit 2 at high resolution: GetTargetValuePrecision gives 2, and the
        // distance value itself carries 1.
        EXPECT_EQ(distance.GetPrecision(), c.unit == 1 ? c.distance : c.distance - 1);
    }
}

TEST_F(CouplingTargetValuesTest, EntryWritesAllFourValuesAndAnOutOfRangeEntryNothing)
{
    Coupling()->SetDiameter(100.0, "100");
    CSHCouplingTargets* screen = OpenTargets(CBBaseCoupling::CF_GAP_OFFSET);
    ASSERT_NE(screen, nullptr);
    // A two-value format shows four fields: 0 and 1 hold Y first and second, 2 and 3 hold X first
    // and second.
    ASSERT_EQ(screen->m_pTargetsDimensions->GetNumberOfElements(), 4);
    // The targets are disabled first, so that IsTargetEnabled afterwards shows the entries turned
    // them on.
    Coupling()->SetTargetsEnabled(false);
    QSignalSpy modified(&Coupling()->GetTarget(), &CBObject::signalModified);
    ASSERT_TRUE(Enter(screen, 0, 0.1));
    ASSERT_TRUE(Enter(screen, 1, 0.2));
    ASSERT_TRUE(Enter(screen, 2, -0.3));
    ASSERT_TRUE(Enter(screen, 3, 0.4));
    EXPECT_GT(modified.count(), 0);
    EXPECT_TRUE(Coupling()->IsTargetEnabled());
    double first = 0.0;
    double second = 0.0;
    CBTarget& target = Coupling()->GetTarget();
    ASSERT_TRUE(target.GetTargetInCurrentUnitsValues(DIRECTION_Y, first, second, target.GetSide()));
    EXPECT_NEAR(first, 0.1, 1e-9);
    EXPECT_NEAR(second, 0.2, 1e-9);
    ASSERT_TRUE(target.GetTargetInCurrentUnitsValues(DIRECTION_X, first, second, target.GetSide()));
    EXPECT_NEAR(first, -0.3, 1e-9);
    EXPECT_NEAR(second, 0.4, 1e-9);

    // Refused: the editor's message, nothing written.
    modified.clear();
    QString message;
    // 60 is above the ±50 bound, so Enter returns before setting anything: no signal is sent and X
    // first stays at -0.3.
    EXPECT_FALSE(Enter(screen, 2, 60.0, &message));
    EXPECT_EQ(message, "text 286 -50 50");
    EXPECT_EQ(modified.count(), 0);
    ASSERT_TRUE(target.GetTargetInCurrentUnitsValues(DIRECTION_X, first, second, target.GetSide()));
    EXPECT_NEAR(first, -0.3, 1e-9);
}

TEST_F(CouplingTargetValuesTest, TheFieldEditorTakesAnEntryAndRefusesOneOutsideTheLimits)
{
    // The editor's boxes take their texts from this folder; text 1595 is added because the refusal
    // box begins with it.
    k4test::EditorLanguageFolder language;
    QMap<int, QString> texts = TargetsTexts();
    texts.insert(1595, Text(1595));
    k4test::UseEnglishTexts(texts);
    Coupling()->SetDiameter(100.0, "100");
    SetFormat(Coupling(), CBBaseCoupling::CF_GAP_OFFSET);
    CBTarget& target = Coupling()->GetTarget();
    ASSERT_TRUE(target.SetValues(0.1, 0.2, DIRECTION_X, target.GetSide()));
    CSHCouplingTargets* screen = Open<CSHCouplingTargets>(6);
    ASSERT_NE(screen, nullptr);
    CJXBDimensionsControl* control = screen->m_pTargetsDimensions;
    Coupling()->SetTargetsEnabled(false);
    // Field 2, horizontal first, takes focus. The typed keys followed by 0x3008 are posted to the
    // editor popup once it is modal.
    const auto type = [control](const QString& typed) {
        control->SetFocusedElement(2);
        k4test::WhenModalRuns<CJXBDimensionsEditorPopup>(control, [typed](CJXBDimensionsEditorPopup* popup) {
            k4test::PostEditorKeys(popup, k4test::KeypadKeys(typed) << 0x3008);
        });
        // Key 0x3008 on the control starts the editor, and the handler registered above types into
        // it.
        control->OnHardKey(0x3008);
    };
    Answering([&] { type("60"); });
    // A refusal shows one box, text 1595 then a blank line then the limit message; the targets
    // stay disabled and X first stays at 0.1.
    EXPECT_EQ(boxes, QStringList { Text(1595) + "\n\n" + "text 286 -50 50" });
    EXPECT_FALSE(Coupling()->IsTargetEnabled());
    double first = 0.0;
    double second = 0.0;
    ASSERT_TRUE(target.GetTargetInCurrentUnitsValues(DIRECTION_X, first, second, target.GetSide()));
    EXPECT_NEAR(first, 0.1, 1e-9);

    Answering([&] { type("0.3"); });
    // 0.3 is accepted with no box: the targets are enabled, X first becomes 0.3 and the second
    // value keeps its 0.2.
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(Coupling()->IsTargetEnabled());
    ASSERT_TRUE(target.GetTargetInCurrentUnitsValues(DIRECTION_X, first, second, target.GetSide()));
    EXPECT_NEAR(first, 0.3, 1e-9);
    EXPECT_NEAR(second, 0.2, 1e-9);
}

TEST_F(CouplingTargetValuesTest, OneValueFormatsShowTwoFieldsAndWriteTheSecondValuesBackAsLoaded)
{
    for (CBBaseCoupling::ECouplingFormat format : { CBBaseCoupling::CF_ANGLE, CBBaseCoupling::CF_GAP }) {
        SCOPED_TRACE(format);
        CSHCouplingTargets* screen = OpenTargets(format);
        ASSERT_NE(screen, nullptr);
        // One-value formats show only VERTICAL_FIRST and HORIZONTAL_FIRST, as fields 0 and 1.
        ASSERT_EQ(screen->m_pTargetsDimensions->GetNumberOfElements(), 2);
        EXPECT_EQ(Field(screen, 0), &screen->GetTargetValue(CSHCouplingTargets::VERTICAL_FIRST));
        EXPECT_EQ(Field(screen, 1), &screen->GetTargetValue(CSHCouplingTargets::HORIZONTAL_FIRST));
        // HORIZONTAL_SECOND is read before the entry, so the check after it shows that the second
        // value was written back as loaded.
        const double secondBefore = screen->GetTargetValue(CSHCouplingTargets::HORIZONTAL_SECOND).GetValue();
        ASSERT_TRUE(Enter(screen, 1, 0.25));
        double first = 0.0;
        double second = 0.0;
        CBTarget& target = Coupling()->GetTarget();
        ASSERT_TRUE(target.GetTargetInCurrentUnitsValues(DIRECTION_X, first, second, target.GetSide()));
        EXPECT_NEAR(first, 0.25, 1e-9);
        EXPECT_EQ(screen->GetTargetValue(CSHCouplingTargets::HORIZONTAL_SECOND).GetValue(), secondBefore);
        // Back to the dimensions screen, so that the next opening starts afresh.
        Press(screen, 0x3009);
    }
}

TEST_F(CouplingTargetValuesTest, ADirectionWithoutValuesShowsDashesInBothFields)
{
    SetFormat(Coupling(), CBBaseCoupling::CF_ANGLE_OFFSET);
    CBTarget& target = Coupling()->GetTarget();
    // Y gets undefined values, so GetTargetInCurrentUnitsValues reports false for that direction.
    ASSERT_TRUE(
        target.SetValues(CJXUnit::UNDEFINED_VALUE, CJXUnit::UNDEFINED_VALUE, DIRECTION_Y, target.GetSide()));
    ASSERT_TRUE(target.SetValues(0.5, 0.1, DIRECTION_X, target.GetSide()));
    double first = 0.0;
    double second = 0.0;
    ASSERT_FALSE(target.GetTargetInCurrentUnitsValues(DIRECTION_Y, first, second, target.GetSide()));
    CSHCouplingTargets* screen = Open<CSHCouplingTargets>(6);
    ASSERT_NE(screen, nullptr);
    // Both Y fields show the empty string, while X first shows "0.5".
    EXPECT_EQ(screen->GetTargetValue(CSHCouplingTargets::VERTICAL_FIRST).GetString(true),
        CBBaseValue::EMPTY_STRING);
    EXPECT_EQ(screen->GetTargetValue(CSHCouplingTargets::VERTICAL_SECOND).GetString(true),
        CBBaseValue::EMPTY_STRING);
    EXPECT_EQ(screen->GetTargetValue(CSHCouplingTargets::HORIZONTAL_FIRST).GetString(true), "0.5");
    // The sign pictures of that direction are left as they were: none yet.
    EXPECT_EQ(PictureOf(screen->m_pLVAngleIcon), -1);
    // X first is 0.5, non-negative, so it gets sign picture 0x0800400D.
    EXPECT_EQ(PictureOf(screen->m_pLHAngleIcon), 0x0800400D);
}

TEST_F(CouplingTargetValuesTest, FieldHintsComeFromTheTablesOfFormatDirectionAndTrain)
{
    CSHCouplingTargets* screen = OpenTargets(CBBaseCoupling::CF_GAP_OFFSET);
    ASSERT_NE(screen, nullptr);
    CBTarget* target = &Coupling()->GetTarget();
    // Traced hint ids for gap-offset: (true, false) gives 2003 and editor hint 2017; (false, true)
    // gives 2002.
    EXPECT_EQ(screen->GetDimensionHintText(target, true, false), Text(2003));
    EXPECT_EQ(screen->GetDimensionEditorHintText(target, true, false), Text(2017));
    EXPECT_EQ(screen->GetDimensionHintText(target, false, true), Text(2002));
    // The hint methods are asked again without UpdateControl and follow the newly set one-value
    // format: (false, false) gives no hint.
    SetFormat(Coupling(), CBBaseCoupling::CF_ANGLE);
    EXPECT_EQ(screen->GetDimensionHintText(target, false, false), QString());
    EXPECT_EQ(screen->GetDimensionEditorHintText(target, true, true), Text(2023));
    // A vertical train.
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    // Only the train type changes; the same arguments now give 2281 and editor hint 2296.
    EXPECT_EQ(screen->GetDimensionHintText(target, false, true), Text(2281));
    EXPECT_EQ(screen->GetDimensionEditorHintText(target, true, true), Text(2296));
}

} // namespace
