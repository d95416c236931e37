// The dial-gauge set-up screen (window 7) and the targets entered as
// dial-gauge readings (window 8).

#include "TargetsFixture.h"

#include "apps/shaft/results/CSHTargetsAsDialGaugeControl.h"
#include "apps/shaft/results/CSHTargetsAsDialGaugeSetupControl.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXEnableDisableButton.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <QList>
#include <QPair>

namespace {

// The readings of issue 25's example, positions 0 to 3.
const double kDialGaugeAxial[4] = { 0.0, 0.02, 0.10, 0.08 };
// The loops in EnterReadings and ExpectReadings cast k from 0 to 3 to EReadingPosition and index
// these tables with it, so each table needs exactly four entries, one per position.
const double kDialGaugeRadial[4] = { 0.0, 0.30, 0.40, 0.10 };

// A set-up screen that records where it switches.
class DialGaugeRecordingSetup : public CSHTargetsAsDialGaugeSetup {
public:
    using CSHTargetsAsDialGaugeSetup::CSHTargetsAsDialGaugeSetup;
    // Records the target window id and parameter without calling the base switch, so no other
    // window opens during the test; it always returns true.
    bool SwitchTo(int id, QVariant parameter) override
    {
        switches << qMakePair(id, parameter);
        return true;
    }
    // One (window id, parameter) pair per switch, in call order.
    QList<QPair<int, QVariant>> switches;
};

// The static helpers all work on the train's own gauge set-up, so a change made by one helper is
// seen by the screens and by the helpers that follow.
class DialGaugeTargetsTest : public TargetsTest {
protected:
    void SetUp() override
    {
        TargetsTest::SetUp();
        // BuildTrain keeps adding machines until the train has 2 * 3 - 1 = 5 elements.
        BuildTrain(3);
        // Element 1 is current before any screen opens, so the readings screen's title shows
        // coupling 1 and its next-coupling entry moves on to element 3.
        Controller()->SetCurrentElementIndex(1);
    }
    // Returns a reference into the train's properties, so this fixture and the set-up screen
    // change the same object; the first test checks that GetSetup returns this address.
    static CBDialGaugeSetup& GaugeSetup() { return Train()->GetTrainProperties().GetGaugeSetup(); }
    // Rim-face type 1 with offset distance 100 and face radius 50 makes IsDialGaugeSetupDefined
    // hold; the Back test shows that the offset distance alone is not enough.
    static void DefineSetup()
    {
        GaugeSetup().SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
        GaugeSetup().SetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE, 100.0, "100");
        GaugeSetup().SetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS, 50.0, "50");
        ASSERT_TRUE(GaugeSetup().IsDialGaugeSetupDefined());
    }
    // Fills all four positions from the tables, except that leaveOutRadial or leaveOutAxial names
    // a position (0 to 3) whose reading is made undefined; -1 matches no k. For example,
    // leaveOutRadial 2 leaves radial position 2 undefined but still sets axial 0.10 there.
    static void EnterReadings(
        CBDialGaugeMeasurement& measurement, int leaveOutRadial = -1, int leaveOutAxial = -1)
    {
        for (int k = 0; k < 4; ++k) {
            const auto position = CBDialGaugeBase::EReadingPosition(k);
            if (k == leaveOutAxial)
                measurement.GetReadingAxial(position).SetUndefined();
            else
                measurement.SetReadingAxial(
                    position, kDialGaugeAxial[k], QString::number(kDialGaugeAxial[k]));
            if (k == leaveOutRadial)
                measurement.GetReadingRadial(position).SetUndefined();
            else
                measurement.SetReadingRadial(
                    position, kDialGaugeRadial[k], QString::number(kDialGaugeRadial[k]));
        }
    }
    // A measurement of the train's set-up without sags on the coupling.
    static void PrepareReference(CBDialGaugeMeasurement& reference, CBCoupling* coupling)
    {
        // A local set-up receives the train's set-up by assignment, and the sags are then cleared
        // on this local object only.
        CBDialGaugeSetup setup;
        setup = GaugeSetup();
        setup.GetSag(CBDialGaugeSetup::SAG_AXIAL) = CJXUnit::UNDEFINED_VALUE;
        setup.GetSag(CBDialGaugeSetup::SAG_RADIAL) = CJXUnit::UNDEFINED_VALUE;
        // The reference calculates with the targets' dimensions, so its angles, offsets and
        // readings can be compared with what window 8 stores or shows.
        reference.UseTargetsDimensionsForCalculations(true);
        reference.SetGaugeSetup(setup);
        reference.SetCoupling(coupling);
    }
    // Holds X angle, X offset, Y angle, Y offset of the whole target, in that order; tests compare
    // by index, so values[2] is the Y angle.
    struct SAnglesOffsets {
        double values[4];
    };
    static SAnglesOffsets Read(CBTarget& target)
    {
        // Zero-initialised, so any value a Get call leaves unwritten reads as 0.0; the Get calls'
        // return values are not checked.
        SAnglesOffsets read {};
        target.GetAngle(read.values[0], DIRECTION_X, CBTarget::SIDE_WHOLE);
        target.GetOffset(read.values[1], DIRECTION_X, CBTarget::SIDE_WHOLE);
        target.GetAngle(read.values[2], DIRECTION_Y, CBTarget::SIDE_WHOLE);
        target.GetOffset(read.values[3], DIRECTION_Y, CBTarget::SIDE_WHOLE);
        return read;
    }
    // Compares both R values at each of the four positions to within 1e-9; only actual's axial
    // readings must be defined, and nothing is checked about expected being defined.
    static void ExpectReadings(CBDialGaugeMeasurement& actual, CBDialGaugeMeasurement& expected)
    {
        for (int k = 0; k < 4; ++k) {
            const auto position = CBDialGaugeBase::EReadingPosition(k);
            EXPECT_NEAR(actual.GetRAxial(position), expected.GetRAxial(position), 1e-9) << "axial " << k;
            EXPECT_NEAR(actual.GetRRadial(position), expected.GetRRadial(position), 1e-9) << "radial " << k;
            EXPECT_TRUE(actual.GetReadingAxial(position).IsDefined()) << k;
        }
    }
    // With an empty parameter, window 8 computes its readings from the current coupling's target;
    // with QVariant(true) it keeps the readings it already holds.
    CSHTargetsAsDialGauge* OpenReadings(const QVariant& parameter = QVariant())
    {
        return Open<CSHTargetsAsDialGauge>(8, parameter);
    }
    static CBDialGaugeMeasurement& Readings(CSHTargetsAsDialGauge* screen)
    {
        // Returns the control's live measurement, so readings entered through it are the ones the
        // screen stores on Back.
        return *screen->m_pTargetsAsDialGaugeControl->GetMeasurement();
    }
    // Leaves window 8 with Back, answering the boxes it shows.
    void Back(CSHTargetsAsDialGauge* screen)
    {
        // The texts of any message boxes shown during the key press end up in boxes, which callers
        // check afterwards; a Back that succeeds lands on window 6.
        Answering([&] { Press(screen, 0x3009); });
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 6);
    }
};

// Starting from type 1, each click moves to the next type and wraps from 5 back to 1; the button's
// text follows as Text(2034 + type).
TEST_F(DialGaugeTargetsTest, TheSetupButtonStepsThroughTheFiveTypes)
{
    GaugeSetup().SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
    CSHTargetsAsDialGaugeSetup* screen = Open<CSHTargetsAsDialGaugeSetup>(7);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetSetup(), &GaugeSetup());
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(2034));
    EXPECT_EQ(screen->m_pPBEnableButton->text(), Text(2035));
    EXPECT_EQ(screen->m_pPBEnableButton->GetHintText(), Text(2033));
    // Pixel (2, 2) of the button must show the colour the fixture wrote for picture 0x800B002.
    EXPECT_EQ(PictureAt(screen->m_pPBEnableButton->grab().toImage(), 2, 2), 0x800B002);
    for (int type : { 2, 3, 4, 5, 1 }) {
        screen->m_pPBEnableButton->click();
        EXPECT_EQ(int(GaugeSetup().GetGaugeSetupType()), type);
        EXPECT_EQ(screen->m_pPBEnableButton->text(), Text(2034 + type));
        // Type 5 places dimension 2 where the others place dimension 1.
        EXPECT_EQ(screen->m_pTargetsAsDialGaugeSetupControl->GetNumberOfElements(), 2);
    }
    // The menu's entries set a type and mark the present one.
    screen->OnMenu(CSHTargetsAsDialGaugeSetup::MENU_FIRST_TYPE + 3);
    // MENU_FIRST_TYPE + 3 selects type 4, because menu offsets count from zero while types count
    // from 1.
    EXPECT_EQ(int(GaugeSetup().GetGaugeSetupType()), 4);
    EXPECT_EQ(screen->m_pPBEnableButton->text(), Text(2038));
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    // The MENU_SETUP entry holds the type list as sub-items, and index 3 (type 4) must be the only
    // checked one.
    const CJXOptionList* types
        = menu.GetOptions().ItemById(CSHTargetsAsDialGaugeSetup::MENU_SETUP)->GetSubItems();
    ASSERT_NE(types, nullptr);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(types->m_items.at(k).m_eCheckState, k == 3 ? Qt::Checked : Qt::Unchecked) << k;
}

// With only the offset distance set, the set-up is incomplete, so Back shows box Text(2188) and
// window 7 stays on top.
TEST_F(DialGaugeTargetsTest, BackWithAnIncompleteSetupOfTheTrainStaysWithInformation2188)
{
    GaugeSetup().SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
    GaugeSetup().SetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE, 100.0, "100");
    CSHTargetsAsDialGaugeSetup* screen = Open<CSHTargetsAsDialGaugeSetup>(7);
    ASSERT_NE(screen, nullptr);
    Answering([&] { Press(screen, 0x3009); });
    EXPECT_EQ(boxes, QStringList { Text(2188) });
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 7);

    // Completing it announces the set-up once per opening.
    screen->slotDimensionModified(0);
    // A modification while the set-up is still incomplete shows no hint.
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    GaugeSetup().SetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS, 50.0, "50");
    screen->slotDimensionModified(1);
    // The first modification after the face radius completes the set-up shows hint Text(2620);
    // once it is hidden, a further modification shows nothing.
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), Text(2620));
    CJXHintWidget::HideMessage();
    screen->slotDimensionModified(1);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget, nullptr);

    // Complete, Back opens the readings.
    Answering([&] { Press(screen, 0x3009); });
    // Once the set-up is complete, Back shows no box and goes on to window 8 instead of returning
    // to window 6.
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 8);
}

// After the controller singleton is destroyed there is no document train, so the screen uses a
// parentless set-up; Back still switches to window 8 with parameter true although that set-up is
// undefined.
TEST_F(DialGaugeTargetsTest, WithoutATrainTheSetupScreenKeepsASetupOfItsOwn)
{
    CJXSingleton<CSHTrainController>::DestroyInstance();
    ASSERT_EQ(CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT), nullptr);
    // The recording subclass is built directly, so the switch is captured rather than carried out.
    DialGaugeRecordingSetup screen;
    screen.WindowOpen();
    CBDialGaugeSetup* own = screen.GetSetup();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->parent(), nullptr);
    EXPECT_FALSE(own->IsDialGaugeSetupDefined());
    EXPECT_TRUE(screen.OnHardKey(0x3009));
    ASSERT_EQ(screen.switches.size(), 1);
    EXPECT_EQ(screen.switches.first().first, 8);
    EXPECT_EQ(screen.switches.first().second, QVariant(true));
    screen.WindowClose();
}

TEST_F(DialGaugeTargetsTest, OpeningWithParameterTrueKeepsTheReadingsAnEmptyOneLoadsTheTargets)
{
    DefineSetup();
    CSHTargetsAsDialGauge* screen = OpenReadings();
    ASSERT_NE(screen, nullptr);
    // With a defined set-up and a coupling, the control offers 8 elements; the test without a
    // coupling expects 0.
    EXPECT_EQ(screen->m_pTargetsAsDialGaugeControl->GetNumberOfElements(), 8);
    EnterReadings(Readings(screen));
    screen->OnMenu(CSHTargetsAsDialGauge::MENU_CANCEL);
    // Parameter true brings back the readings entered before the cancel, so radial position 1
    // still reads the table's 0.30.
    screen = OpenReadings(QVariant(true));
    EXPECT_NEAR(Readings(screen).GetRRadial(CBDialGaugeBase::READING_POSITION_1), 0.30, 1e-12);
    screen->OnMenu(CSHTargetsAsDialGauge::MENU_CANCEL);
    // Targets of zero give zero readings.
    CouplingAt(1)->GetTarget().ClearAnglesAndOffsets();
    ASSERT_TRUE(CouplingAt(1)->GetTarget().SetValues(0.0, 0.0, DIRECTION_X, CBTarget::SIDE_WHOLE));
    ASSERT_TRUE(CouplingAt(1)->GetTarget().SetValues(0.0, 0.0, DIRECTION_Y, CBTarget::SIDE_WHOLE));
    // Without a parameter, the readings are computed from the zeroed target, so the same position
    // now reads 0.0.
    screen = OpenReadings();
    EXPECT_NEAR(Readings(screen).GetRRadial(CBDialGaugeBase::READING_POSITION_1), 0.0, 1e-12);
}

// After Back, the target must equal one set from an independent reference measurement of the same
// readings, and reopening must turn that target back into the same readings.
TEST_F(DialGaugeTargetsTest, BackStoresTheTargetsOfTheReadingsAndTheyComeBackAsReadings)
{
    DefineSetup();
    CSHTargetsAsDialGauge* screen = OpenReadings();
    ASSERT_NE(screen, nullptr);
    // The fixture's text 2251 is "text 2251 %1", so the title names coupling 1.
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2251 1");
    EnterReadings(Readings(screen));
    Back(screen);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();

    CBDialGaugeMeasurement reference;
    PrepareReference(reference, CouplingAt(1));
    EnterReadings(reference);
    reference.StopMeasurement();
    // expected is built from the coupling's target and then set from the stopped reference, so
    // Read gives both results in the same angle/offset order.
    CBTarget expected(&CouplingAt(1)->GetTarget(), nullptr, nullptr);
    expected.SetAngleAndOffset(reference);
    const SAnglesOffsets stored = Read(CouplingAt(1)->GetTarget());
    const SAnglesOffsets wanted = Read(expected);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NE(stored.values[k], CJXUnit::UNDEFINED_VALUE) << k;
        EXPECT_DOUBLE_EQ(stored.values[k], wanted.values[k]) << k;
    }
    // A nonzero Y angle shows that the readings gave a real result, so the equality checks above
    // compare more than zeros.
    double angle = 0.0;
    ASSERT_TRUE(reference.GetAngle(angle, DIRECTION_Y));
    EXPECT_NE(angle, 0.0);

    // Opening again computes the same readings from the stored targets.
    Readings(screen).ClearMeasurementData();
    screen = OpenReadings();
    CBDialGaugeMeasurement entered;
    EnterReadings(entered);
    ExpectReadings(Readings(screen), entered);
}

// Cancel must leave every target value exactly as it was, and the cancelled state must not carry
// over into the next opening.
TEST_F(DialGaugeTargetsTest, CancelDropsTheReadingsForThisVisitOnly)
{
    DefineSetup();
    const SAnglesOffsets before = Read(CouplingAt(1)->GetTarget());
    CSHTargetsAsDialGauge* screen = OpenReadings();
    ASSERT_NE(screen, nullptr);
    EnterReadings(Readings(screen));
    Answering([&] { screen->OnMenu(CSHTargetsAsDialGauge::MENU_CANCEL); });
    EXPECT_TRUE(screen->IsCancelled());
    const SAnglesOffsets after = Read(CouplingAt(1)->GetTarget());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(after.values[k], before.values[k]) << k;

    // The next visit starts uncancelled: Back takes its readings over.
    screen = OpenReadings();
    EXPECT_FALSE(screen->IsCancelled());
    EnterReadings(Readings(screen));
    Back(screen);
    double angle = 0.0;
    // After Back, the Y angle is defined and differs from its value before the visit, so this
    // visit's readings were stored.
    ASSERT_TRUE(CouplingAt(1)->GetTarget().GetAngle(angle, DIRECTION_Y, CBTarget::SIDE_WHOLE));
    EXPECT_NE(angle, CJXUnit::UNDEFINED_VALUE);
    EXPECT_NE(angle, before.values[2]);
}

// Each case leaves out one reading, either radial position 2 or axial position 1; Back must then
// show only box Text(2249) and keep the values set here.
TEST_F(DialGaugeTargetsTest, AMissingReadingWarnsAndLeavesTheTargetUnchanged)
{
    DefineSetup();
    // Known values are set first, so a target overwritten from incomplete readings would differ
    // from before.
    ASSERT_TRUE(CouplingAt(1)->GetTarget().SetValues(0.1, 0.2, DIRECTION_Y, CBTarget::SIDE_WHOLE));
    ASSERT_TRUE(CouplingAt(1)->GetTarget().SetValues(0.1, 0.2, DIRECTION_X, CBTarget::SIDE_WHOLE));
    const SAnglesOffsets before = Read(CouplingAt(1)->GetTarget());
    struct Case {
        int radial;
        int axial;
    };
    for (const Case& c : { Case { 2, -1 }, Case { -1, 1 } }) {
        SCOPED_TRACE(testing::Message() << c.radial << " " << c.axial);
        CSHTargetsAsDialGauge* screen = OpenReadings();
        ASSERT_NE(screen, nullptr);
        EnterReadings(Readings(screen), c.radial, c.axial);
        Back(screen);
        EXPECT_EQ(boxes, QStringList { Text(2249) });
        const SAnglesOffsets after = Read(CouplingAt(1)->GetTarget());
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(after.values[k], before.values[k]) << k;
    }
}

// In angle format on a cardan coupling, the readings must match a reference built from the two
// angles with both offsets 0.0, although offsets of 0.3 and -0.3 are stored in the target.
TEST_F(DialGaugeTargetsTest, CardanReadingsAreComputedWithZeroOffsets)
{
    DefineSetup();
    SetFormat(CouplingAt(1), CBBaseCoupling::CF_ANGLE);
    CouplingAt(1)->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    CouplingAt(1)->SetCouplingLength(300.0, "300");
    CBTarget& target = CouplingAt(1)->GetTarget();
    // Offsets are passed as undefined because angle format takes angles only.
    ASSERT_TRUE(target.SetValues(0.4, CJXUnit::UNDEFINED_VALUE, DIRECTION_X, CBTarget::SIDE_WHOLE));
    ASSERT_TRUE(target.SetValues(-0.2, CJXUnit::UNDEFINED_VALUE, DIRECTION_Y, CBTarget::SIDE_WHOLE));
    // An offset left in the target from an earlier format does not count.
    target.SetOffset(0.3, DIRECTION_X);
    target.SetOffset(-0.3, DIRECTION_Y);
    double offset = 0.0;
    // Confirms that the 0.3 offset really is stored, so a match with zero offsets below cannot
    // come from an offset that was never set.
    ASSERT_TRUE(target.GetOffset(offset, DIRECTION_X, CBTarget::SIDE_WHOLE));
    ASSERT_EQ(offset, 0.3);
    CSHTargetsAsDialGauge* screen = OpenReadings();
    ASSERT_NE(screen, nullptr);

    CBDialGaugeMeasurement reference;
    PrepareReference(reference, CouplingAt(1));
    const SAnglesOffsets read = Read(target);
    // Arguments are X angle, Y angle, X offset and Y offset, with both offsets forced to 0.0.
    ASSERT_TRUE(reference.CalculateValuesFromCouplingResults(read.values[0], read.values[2], 0.0, 0.0));
    ExpectReadings(Readings(screen), reference);
}

// The target holds different values on sides 0 and 1; the screen's readings must match those
// computed from a copy whose side 0 is zeroed, and reading must leave the target itself unchanged.
TEST_F(DialGaugeTargetsTest, AShortFlexTargetOfOneSideIsReadWithoutTheOtherSide)
{
    DefineSetup();
    CBTarget& target = CouplingAt(1)->GetTarget();
    target.SetSide(CBTarget::SIDE_0);
    ASSERT_TRUE(target.SetValues(0.3, 0.1, DIRECTION_X, CBTarget::SIDE_0));
    ASSERT_TRUE(target.SetValues(0.2, -0.1, DIRECTION_Y, CBTarget::SIDE_0));
    target.SetSide(CBTarget::SIDE_1);
    ASSERT_TRUE(target.SetValues(-0.5, 0.05, DIRECTION_X, CBTarget::SIDE_1));
    ASSERT_TRUE(target.SetValues(0.4, 0.15, DIRECTION_Y, CBTarget::SIDE_1));

    // The copy keeps side 1's values and has side 0 set to zero; the assertion below shows its
    // whole result differs from the target's.
    CBTarget copy(&target, nullptr, nullptr);
    copy.SetValues(0.0, 0.0, DIRECTION_X, CBTarget::SIDE_0);
    copy.SetValues(0.0, 0.0, DIRECTION_Y, CBTarget::SIDE_0);
    const SAnglesOffsets alone = Read(copy);
    const SAnglesOffsets whole = Read(target);
    ASSERT_NE(alone.values[0], whole.values[0]);

    CSHTargetsAsDialGauge* screen = OpenReadings();
    ASSERT_NE(screen, nullptr);
    CBDialGaugeMeasurement reference;
    PrepareReference(reference, CouplingAt(1));
    // Arguments are X angle, Y angle, X offset and Y offset, all taken from the copy.
    ASSERT_TRUE(reference.CalculateValuesFromCouplingResults(
        alone.values[0], alone.values[2], alone.values[1], alone.values[3]));
    ExpectReadings(Readings(screen), reference);
    // The target itself is untouched by the reading.
    const SAnglesOffsets again = Read(target);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(again.values[k], whole.values[k]) << k;
}

// The readings screen's button shares its text with set-up type 1 but has its own hint, and its
// menu holds exactly ids 1 to 4.
TEST_F(DialGaugeTargetsTest, TitleMenuAndButtonOfTheReadingsScreen)
{
    DefineSetup();
    CSHTargetsAsDialGauge* screen = OpenReadings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_pPBEnableButton->text(), Text(2035));
    EXPECT_EQ(screen->m_pPBEnableButton->GetHintText(), Text(2040));
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    QList<int> ids;
    for (const CJXOptionListItem& item : menu.GetOptions().m_items)
        ids << item.m_iId;
    EXPECT_EQ(ids, (QList<int> { 1, 2, 3, 4 }));
    // Next coupling moves from element 1 to element 3, and the title now counts it as coupling 2.
    screen->OnMenu(CSHTargetsAsDialGauge::MENU_NEXT_COUPLING);
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2251 2");
    // The button opens the set-up.
    Answering([&] { screen->m_pPBEnableButton->click(); });
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 7);
}

// With a single machine there is no coupling: the title is Text(2131), the control has no
// elements, and accepting shows no box.
TEST_F(DialGaugeTargetsTest, WithoutACouplingNothingIsReadOrWritten)
{
    DefineSetup();
    // Removing all elements and adding a machine at 0 leaves a train of one machine.
    Train()->RemoveAllTrainElements();
    ASSERT_NE(Train()->AddMachineAt(0), nullptr);
    CSHTargetsAsDialGauge* screen = OpenReadings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(2131));
    EXPECT_EQ(screen->m_pTargetsAsDialGaugeControl->GetNumberOfElements(), 0);
    EnterReadings(Readings(screen));
    Answering([&] { screen->OnMenu(CSHTargetsAsDialGauge::MENU_ACCEPT); });
    EXPECT_TRUE(boxes.isEmpty());
}

} // namespace
