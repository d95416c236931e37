/*
 * Tests the dimension list the train control builds on Refresh. The fixture builds a train of
 * machines and couplings through TrainControlTest and sets coupling type, sensor type, fixations
 * and profile values. Each test then reads control->Dimensions() and compares each entry's bound
 * CBValue, focus rect, centre point, translated hints, prefix and flags with expected rows.
 * Further tests cover which elements are shown, print mode, the red-mark flag 0x4000, refusing
 * sensor-to-laser entries of 0 or below, and the workflow assistant filling in values.
 */
#include "TrainControlFixture.h"

#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXBDimensionsEditorPopup.h"

#include <QLineEdit>

#include <QSignalSpy>

#include <vector>

namespace {

// One expected dimension entry. hint and editorHint are translator ids turned into text by
// DimText, and flags must match the item's flag word exactly.
struct SDimRow {
    CBValue* value;
    QRect rect;
    QPoint centre;
    int hint;
    int editorHint;
    QString prefix;
    int flags;
};

// Hints are compared as translated text, so each expected id must give the same string the control
// gets.
QString DimText(int n)
{
    return CITranslator::Str(n);
}

// Asserts the count first so that rows[i] stays in range. The label plus index in SCOPED_TRACE
// names the failing coupling case and entry.
void ExpectRows(const CTestTrainControl& control, const std::vector<SDimRow>& rows, const std::string& label)
{
    const QList<CJXBDimensionsListItem>& dims = control.Dimensions();
    ASSERT_EQ(dims.count(), int(rows.size())) << label;
    for (int i = 0; i < dims.count(); ++i) {
        const SDimRow& row = rows[size_t(i)];
        const CJXBDimensionsListItem& dim = dims[i];
        SCOPED_TRACE(label + " dimension " + std::to_string(i));
        EXPECT_EQ(dim.GetBValue(), row.value);
        EXPECT_EQ(dim.GetFocusRect(), row.rect);
        EXPECT_EQ(dim.GetCenterPoint(), row.centre);
        EXPECT_EQ(dim.GetHintText(), DimText(row.hint));
        EXPECT_EQ(dim.GetEditorHintText(), DimText(row.editorHint));
        EXPECT_EQ(dim.GetPrefix(), row.prefix);
        EXPECT_EQ(dim.GetDimensionFlags(), row.flags) << std::hex << dim.GetDimensionFlags();
        // Every entry has -999.666 as its default; the tests below use the same number to mean an
        // undefined value.
        EXPECT_EQ(dim.GetDefaultValue(), -999.666);
    }
}

// The single character U+00D8, the prefix expected on diameter entries.
const QString kDiameter = QString(QChar(0x00D8));

} // namespace

class MachineTrainDimensionsTest : public TrainControlTest {
protected:
    // Each test gets a new control sized 320 x 200, and the expected rects and points below are
    // given in pixels for that size.
    void SetUp() override
    {
        TrainControlTest::SetUp();
        control = std::make_unique<CTestTrainControl>();
        control->resize(320, 200);
    }
    void TearDown() override
    {
        // The control is destroyed before the base fixture tears down the train and controller it
        // reads.
        control.reset();
        TrainControlTest::TearDown();
    }
    // Two machines with two feet each, the coupling of the given kind.
    CBCoupling* PairWith(int couplingType, int sensorType)
    {
        Build(2);
        CBCoupling* coupling = CouplingAt(1);
        coupling->SetCouplingType(CBBaseCoupling::ECouplingType(couplingType));
        coupling->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(sensorType));
        SetFixations(MachineAt(0), 2);
        SetFixations(MachineAt(2), 2);
        return coupling;
    }
    std::unique_ptr<CTestTrainControl> control;
};

TEST_F(MachineTrainDimensionsTest, CouplingDimensionsFollowCouplingAndSensorType)
{
    struct SCase {
        int couplingType;
        int sensorType;
    };
    // Pairs of coupling type and sensor type; sensor types 1 and 6 appear with coupling types 0, 2
    // and 3.
    for (const SCase& c : { SCase { 0, 3 }, SCase { 0, 1 }, SCase { 0, 6 }, SCase { 1, 7 }, SCase { 2, 3 },
             SCase { 2, 6 }, SCase { 3, 3 }, SCase { 3, 1 } }) {
        // Drops the controller singleton so each case starts from a fresh controller before
        // PairWith builds the train again.
        CJXSingleton<CSHTrainController>::DestroyInstance();
        CBCoupling* cp = PairWith(c.couplingType, c.sensorType);
        control->Refresh();
        // With sensor type 1 or 6 only the sensor-to-coupling row is listed; the other types also
        // list sensor-to-laser first.
        const bool single = c.sensorType == 1 || c.sensorType == 6;
        std::vector<SDimRow> rows;
        CBValue* laser = &cp->GetDistFromSensorToLaser();
        CBValue* toCpl = &cp->GetDistFromSensorToCoupling();
        // Coupling type 2 ends its group with the length (no rect, flags 0xC8), type 3 with the
        // length inside a rect (flags 0xC0), and any other type with the diameter carrying the
        // U+00D8 prefix (flags 0x48).
        if (c.couplingType == 2) {
            if (single)
                rows.push_back({ toCpl, QRect(159, 16, 29, 0), QPoint(137, 15), 2462, 2461, QString(), 0x41 });
            else {
                rows.push_back({ laser, QRect(134, 23, 43, 0), QPoint(110, 21), 1738, 1739, QString(), 0x41 });
                rows.push_back({ toCpl, QRect(134, 60, 36, 0), QPoint(110, 50), 2462, 2461, QString(), 0x41 });
            }
            rows.push_back({ &cp->GetCouplingLength(), QRect(), QPoint(155, 147), 2464, 2463, QString(), 0xC8 });
        } else if (c.couplingType == 3) {
            if (single)
                rows.push_back({ toCpl, QRect(159, 13, 34, 0), QPoint(145, 13), 2428, 2429, QString(), 0x41 });
            else {
                rows.push_back({ laser, QRect(124, 23, 58, 0), QPoint(105, 21), 1738, 1739, QString(), 0x41 });
                rows.push_back({ toCpl, QRect(119, 60, 57, 0), QPoint(105, 47), 2428, 2429, QString(), 0x41 });
            }
            rows.push_back(
                { &cp->GetCouplingLength(), QRect(132, 123, 45, 0), QPoint(155, 140), 2430, 2431, QString(), 0xC0 });
        } else {
            if (single)
                rows.push_back({ toCpl, QRect(147, 13, 39, 0), QPoint(123, 13), 1740, 1741, QString(), 0x41 });
            else {
                rows.push_back({ laser, QRect(134, 23, 43, 0), QPoint(110, 21), 1738, 1739, QString(), 0x41 });
                rows.push_back({ toCpl, QRect(134, 60, 24, 0), QPoint(110, 50), 1740, 1741, QString(), 0x41 });
            }
            rows.push_back({ &cp->GetDiameter(), QRect(), QPoint(155, 140), 1742, 1743, kDiameter, 0x48 });
        }
        // Maps coupling type 3 to 0, type 2 to 1 and any other type to 2; the reference hints
        // further down are picked by this value.
        const int kind = c.couplingType == 3 ? 0 : c.couplingType == 2 ? 1 : 2;
        // For kinds 0 and 1, the left machine's right-reference rect grows by 14 and the right
        // machine's rect starts 14 later and is 14 narrower. For kind 0 that gives widths 78 and
        // 51, with the second rect at x 168.
        const int wideAdd = kind == 2 ? 0 : 14;
        CBMachine* left = MachineAt(0);
        CBMachine* right = MachineAt(2);
        // Four machine rows follow the coupling's rows in train order: left foot 1, left machine
        // to right reference, right machine to left reference, right foot 1.
        rows.push_back({ &left->GetFixationAt(1)->GetReferenceDistance(), QRect(32, 162, 64, 0), QPoint(61, 178),
            1746, 5299, QString(), 0xC0 });
        rows.push_back({ &left->GetDistanceToRightReference(), QRect(93, 162, 64 + wideAdd, 0), QPoint(121, 178),
            kind == 0 ? 5300 : kind == 1 ? 2467 : 5301, kind == 0 ? 5302 : kind == 1 ? 2468 : 5303, QString(),
            0xC0 });
        rows.push_back({ &right->GetDistanceToLeftReference(), QRect(154 + wideAdd, 162, 65 - wideAdd, 0),
            QPoint(186, 178), kind == 0 ? 5305 : kind == 1 ? 2469 : 5306,
            kind == 0 ? 5307 : kind == 1 ? 2470 : 5308, QString(), 0xC0 });
        rows.push_back({ &right->GetFixationAt(1)->GetReferenceDistance(), QRect(215, 162, 64, 0),
            QPoint(247, 178), 1750, 5309, QString(), 0xC0 });
        // The speed row always comes last, with no rect and with the translated text 1766 as its
        // prefix.
        rows.push_back({ &cp->GetRPM(), QRect(), QPoint(242, 36), 1764, 1765, DimText(1766), 0x42 });
        ExpectRows(*control, rows,
            "coupling type " + std::to_string(c.couplingType) + " sensor " + std::to_string(c.sensorType));
    }
}

TEST_F(MachineTrainDimensionsTest, SpacerDiameterOnlyForFormatsOneToThree)
{
    // A type 3 coupling with sensor type 3, so only the profile's spacer format decides whether a
    // diameter row exists.
    CBCoupling* cp = PairWith(3, 3);
    for (int format = 0; format <= 6; ++format) {
        SetProfileInt("SH_DETAILS_SPACER_FORMAT", format);
        control->Refresh();
        bool found = false;
        for (const CJXBDimensionsListItem& dim : control->Dimensions()) {
            if (dim.GetBValue() != &cp->GetDiameter())
                continue;
            found = true;
            EXPECT_EQ(dim.GetFocusRect(), QRect(160, 63, 18, 80));
            EXPECT_EQ(dim.GetCenterPoint(), QPoint(180, 130));
            EXPECT_EQ(dim.GetPrefix(), kDiameter);
            EXPECT_EQ(dim.GetDimensionFlags(), 0x804A);
        }
        // Formats 0, 4, 5 and 6 give no diameter row; formats 1 to 3 give exactly the entry
        // checked above.
        EXPECT_EQ(found, format >= 1 && format <= 3) << format;
    }
}

TEST_F(MachineTrainDimensionsTest, MachineDimensionsFollowFixations)
{
    // Left machine: what it adds after the coupling's three dimensions
    // (short flex, sensor type 3), right machine with two feet.
    struct SCase {
        int kind;
        int placement;
        int count;
        QRect rect;
        QPoint centre;
        int hint;
    };
    // kind -1 and kind 4 add no left-machine rows. kind 0 and kind 1 add one row, and for kind 1
    // the rect depends on placement. kind 2 and kind 3 add two rows.
    const std::vector<SCase> cases = {
        { -1, 0, 0, QRect(), QPoint(), 0 },
        { 4, 0, 0, QRect(), QPoint(), 0 },
        { 1, 0, 1, QRect(13, 162, 145, 0), QPoint(82, 178), 5295 },
        { 1, 1, 1, QRect(107, 162, 53, 0), QPoint(130, 178), 5298 },
        { 0, 0, 1, QRect(93, 162, 64, 0), QPoint(121, 178), 5301 },
        { 2, 0, 2, QRect(93, 162, 64, 0), QPoint(121, 178), 5301 },
        { 3, 0, 2, QRect(93, 162, 64, 0), QPoint(121, 178), 5301 },
    };
    // A type 0 coupling with sensor type 3 lists laser, coupling distance and diameter, so the
    // left machine's rows start at index 3.
    CBCoupling* cp = PairWith(0, 3);
    CBMachine* left = MachineAt(0);
    for (const SCase& c : cases) {
        SetFixations(left, c.kind, c.placement);
        control->Refresh();
        const QList<CJXBDimensionsListItem>& dims = control->Dimensions();
        // Three coupling rows, the left machine's rows, the right machine's two rows and the speed
        // row. For count 2 that is 3 + 2 + 2 + 1 = 8.
        ASSERT_EQ(dims.count(), 3 + c.count + 2 + 1) << c.kind;
        EXPECT_EQ(dims[2].GetBValue(), &cp->GetDiameter());
        if (c.count == 0)
            continue;
        // The left machine's last row is always its distance to the right reference.
        const CJXBDimensionsListItem& ref = dims[3 + c.count - 1];
        EXPECT_EQ(ref.GetBValue(), &left->GetDistanceToRightReference()) << c.kind;
        EXPECT_EQ(ref.GetFocusRect(), c.rect) << c.kind;
        EXPECT_EQ(ref.GetCenterPoint(), c.centre) << c.kind;
        EXPECT_EQ(ref.GetHintText(), DimText(c.hint)) << c.kind;
        if (c.count == 2) {
            // With two left rows, the first is the reference of foot kind - 1: foot 1 for kind 2
            // and foot 2 for kind 3.
            EXPECT_EQ(dims[3].GetBValue(), &left->GetFixationAt(c.kind - 1)->GetReferenceDistance()) << c.kind;
        }
    }
    // The right machine: a flange by placement, a static machine without
    // fixation nothing.
    SetFixations(left, 2);
    CBMachine* right = MachineAt(2);
    struct SRight {
        int kind;
        int placement;
        QRect rect;
        QPoint centre;
    };
    for (const SRight& r : { SRight { 1, 0, QRect(155, 162, 47, 0), QPoint(175, 178) },
             SRight { 1, 1, QRect(153, 162, 141, 0), QPoint(220, 178) } }) {
        SetFixations(right, r.kind, r.placement);
        control->Refresh();
        const QList<CJXBDimensionsListItem>& dims = control->Dimensions();
        // Three coupling rows, two left rows, the right machine's single row at index 5, and the
        // speed row.
        ASSERT_EQ(dims.count(), 3 + 2 + 1 + 1);
        EXPECT_EQ(dims[5].GetBValue(), &right->GetDistanceToLeftReference());
        EXPECT_EQ(dims[5].GetFocusRect(), r.rect);
        EXPECT_EQ(dims[5].GetCenterPoint(), r.centre);
        EXPECT_EQ(dims[5].GetHintText(), DimText(5304));
        EXPECT_EQ(dims[5].GetEditorHintText(), DimText(5297));
    }
    SetFixations(right, -1);
    control->Refresh();
    // Fixation kind -1 removes the right machine's only row, leaving 3 + 2 + 1 = 6.
    EXPECT_EQ(control->Dimensions().count(), 3 + 2 + 1);
}

TEST_F(MachineTrainDimensionsTest, SingleMachineGivesOnlyItsOwnDimensions)
{
    // One machine and no coupling, so no coupling or speed rows appear.
    Build(1);
    SetFixations(MachineAt(0), 2);
    control->Refresh();
    const QList<CJXBDimensionsListItem>& dims = control->Dimensions();
    ASSERT_EQ(dims.count(), 2);
    EXPECT_EQ(dims[0].GetBValue(), &MachineAt(0)->GetFixationAt(1)->GetReferenceDistance());
    EXPECT_EQ(dims[1].GetBValue(), &MachineAt(0)->GetDistanceToRightReference());
}

TEST_F(MachineTrainDimensionsTest, NoControllerOrTrainAddsNothing)
{
    // Without the controller singleton, Refresh lists nothing, grab leaves the background empty,
    // and the calls after it run without a train and leave no red sensor entries.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    control->Refresh();
    EXPECT_EQ(control->Dimensions().count(), 0);
    control->grab();
    EXPECT_TRUE(control->GetBackgroundPixmap().isNull());
    control->ShowCurrentElement();
    control->MarkSensorDistancesRed(true);
    EXPECT_TRUE(control->RedSensorToLaser().isEmpty());
}

TEST_F(MachineTrainDimensionsTest, ShownWindowFollowsCurrentElement)
{
    Build(4); // seven elements
    // Current indexes 5 and 6 both move the first shown element to 4 and read back as 5. The last
    // entry is then the speed of coupling 5.
    for (int current : { 5, 6 }) {
        control->m_nFirstShownElement = 0;
        Controller()->SetCurrentElementIndex(current);
        control->Refresh();
        EXPECT_EQ(control->m_nFirstShownElement, 4) << current;
        EXPECT_EQ(Controller()->GetCurrentElementIndex(0), 5) << current;
        EXPECT_EQ(control->Dimensions().last().GetBValue(), &CouplingAt(5)->GetRPM()) << current;
    }
    // ShowCurrentElement alone moves the shown window back so it starts at the current element 2.
    Controller()->SetCurrentElementIndex(2);
    control->ShowCurrentElement();
    EXPECT_EQ(control->m_nFirstShownElement, 2);
}

TEST_F(MachineTrainDimensionsTest, PrintModeHasNoSpeedAndNoRed)
{
    Build(2);
    SetFixations(MachineAt(2), 2);
    control->MarkSensorDistancesRed(true);
    // Print mode drops the speed row and every 0x4000 red flag, even though red marks were asked
    // for just before.
    control->m_bPrintMode = true;
    control->Refresh();
    for (const CJXBDimensionsListItem& dim : control->Dimensions()) {
        EXPECT_NE(dim.GetBValue(), &CouplingAt(1)->GetRPM());
        EXPECT_EQ(dim.GetDimensionFlags() & 0x4000, 0);
    }
    // Resets the public print flag so the mode does not stay on after the test.
    control->m_bPrintMode = false;
}

TEST_F(MachineTrainDimensionsTest, SensorRedMarksClearOnlyTheEnteredValue)
{
    // Build(3) gives couplings at elements 1 and 3; the initial Refresh shows coupling 1.
    Build(3);
    control->MarkSensorDistancesRed(true);
    control->Refresh();
    const auto flagsOf = [this](CBValue* value) {
        for (const CJXBDimensionsListItem& dim : control->Dimensions())
            if (dim.GetBValue() == value)
                return dim.GetDimensionFlags();
        return -1;
    };
    // A red mark adds 0x4000 to the normal sensor flags 0x41.
    EXPECT_EQ(flagsOf(&CouplingAt(1)->GetDistFromSensorToLaser()), 0x4041);
    EXPECT_EQ(flagsOf(&CouplingAt(1)->GetDistFromSensorToCoupling()), 0x4041);
    // Coupling 1's laser value is entered while it is shown, but its mark is checked only after
    // coupling 3's refresh and the switch back.
    CouplingAt(1)->GetDistFromSensorToLaser().SetValue(100.0);
    // A value of a coupling not shown removes no mark.
    CouplingAt(3)->GetDistFromSensorToLaser().SetValue(100.0);
    Controller()->SetCurrentElementIndex(3);
    control->Refresh();
    EXPECT_EQ(flagsOf(&CouplingAt(3)->GetDistFromSensorToLaser()), 0x4041);
    EXPECT_EQ(flagsOf(&CouplingAt(3)->GetDistFromSensorToCoupling()), 0x4041);
    Controller()->SetCurrentElementIndex(1);
    control->Refresh();
    // Only the entered sensor-to-laser value loses its mark; sensor-to-coupling stays red until
    // marking is turned off.
    EXPECT_EQ(flagsOf(&CouplingAt(1)->GetDistFromSensorToLaser()), 0x41);
    EXPECT_EQ(flagsOf(&CouplingAt(1)->GetDistFromSensorToCoupling()), 0x4041);
    control->MarkSensorDistancesRed(false);
    control->Refresh();
    EXPECT_EQ(flagsOf(&CouplingAt(1)->GetDistFromSensorToCoupling()), 0x41);
}

TEST_F(MachineTrainDimensionsTest, ReferenceRedMarksForCouplingsWithoutLength)
{
    Build(2);
    CouplingAt(1)->SetCouplingType(CBBaseCoupling::CT_SPACER);
    SetFixations(MachineAt(0), 2);
    SetFixations(MachineAt(2), 2);
    // Asks for red marks on machine references next to a spacer coupling, a type that has no
    // length row here.
    control->MarkMachineReferencesRed();
    control->Refresh();
    const QList<CJXBDimensionsListItem>& dims = control->Dimensions();
    int red = 0;
    for (const CJXBDimensionsListItem& dim : dims) {
        const bool isRef = dim.GetBValue() == &MachineAt(0)->GetDistanceToRightReference()
            || dim.GetBValue() == &MachineAt(2)->GetDistanceToLeftReference();
        EXPECT_EQ((dim.GetDimensionFlags() & 0x4000) != 0, isRef);
        red += isRef;
    }
    // Exactly the two references next to the coupling are red, and no other entry is.
    EXPECT_EQ(red, 2);
    // Giving the right machine's reference a value clears its mark on the next Refresh.
    MachineAt(2)->GetDistanceToLeftReference().SetValue(50.0);
    control->Refresh();
    for (const CJXBDimensionsListItem& dim : control->Dimensions())
        if (dim.GetBValue() == &MachineAt(2)->GetDistanceToLeftReference()) {
            EXPECT_EQ(dim.GetDimensionFlags() & 0x4000, 0);
        }
}

TEST_F(MachineTrainDimensionsTest, NonPositiveSensorToLaserIsRefused)
{
    Build(2);
    SetFixations(MachineAt(0), 2);
    control->Refresh();
    // Focuses an element before the loop; inside the loop it is set again, because a refusal moves
    // the last focused element to 0.
    control->SetFocusedElement(1);
    QSignalSpy modified(control.get(), &CJXBDimensionsControl::signalDimensionModified);
    for (double entered : { 0.0, -2.0 }) {
        CBValue& laser = CouplingAt(1)->GetDistFromSensorToLaser();
        laser.SetValue(entered);
        QString shown;
        // The hook records the box text and closes the box, so OnDimensionEditing can return.
        k4test::WhenModalRuns<CJXMessageBox>(control.get(), [&shown](CJXMessageBox* box) {
            shown = box->GetText();
            box->ModalExit(0);
        });
        control->SetFocusedElement(1);
        // Editing entry 0, the sensor-to-laser row, with 0 or -2 shows message 2371, makes the
        // value undefined, moves focus to 0 and sends no modified signal.
        control->OnDimensionEditing(0);
        EXPECT_FALSE(laser.IsDefined()) << entered;
        EXPECT_EQ(shown, DimText(2371)) << entered;
        EXPECT_EQ(control->GetLastFocusedElement(), 0) << entered;
        EXPECT_EQ(modified.count(), 0) << entered;
    }
    // A positive value of 20 passes the check and sends signalDimensionModified exactly once.
    CouplingAt(1)->GetDistFromSensorToLaser().SetValue(20.0);
    control->OnDimensionEditing(0);
    EXPECT_EQ(modified.count(), 1);
}

TEST_F(MachineTrainDimensionsTest, ARefusedSensorToLaserEntryKeepsTheValueItWouldHaveReplaced)
{
    Build(2);
    SetFixations(MachineAt(0), 2);
    control->Refresh();
    CBValue& laser = CouplingAt(1)->GetDistFromSensorToLaser();
    ASSERT_EQ(control->Dimensions().value(0).GetBValue(), &laser);
    // The editor takes keys on a shown screen only.
    control->show();
    struct SCase {
        double before; // undefined: -999.666
        const char* typed;
        bool refused;
        double after;
    };
    // Before value, typed text, whether the entry is refused, and the value expected afterwards.
    // Typing 0 over 200 keeps 200, typing 0 over an undefined value keeps it undefined, and typing
    // 150 replaces 200.
    for (const SCase& c : { SCase { 200.0, "0", true, 200.0 }, SCase { -999.666, "0", true, -999.666 }, SCase { 200.0, "150", false, 150.0 } }) {
        SCOPED_TRACE(std::string(c.typed) + " over " + std::to_string(c.before));
        if (c.before == -999.666)
            laser.SetUndefined();
        else
            laser.SetValue(c.before);
        control->SetFocusedElement(0);
        QString warned;
        // The editor hook types the text, then posts key 0x3008 so the popup takes the entry.
        k4test::WhenModalRuns<CJXBDimensionsEditorPopup>(control.get(), [&c](CJXBDimensionsEditorPopup* popup) {
            popup->GetLineEditor()->setText(c.typed);
            k4test::PostKeys(popup, { 0x3008 });
        });
        // The box hook is set only when a refusal is expected, so `warned` stays a null QString
        // when no box opens.
        if (c.refused)
            k4test::WhenModalRuns<CJXMessageBox>(control.get(), [&warned](CJXMessageBox* box) {
                warned = box->GetText();
                box->ModalExit(0);
            });
        // Key 0x3008 on the control opens the editor popup for the focused entry 0, and the hooks
        // above run while it is open.
        control->OnHardKey(0x3008);
        // The editor refuses a distance of 0 or below with its range message
        // (the control's own check is the test above): a box, no new value.
        EXPECT_EQ(!warned.isNull(), c.refused);
        if (c.after == -999.666) {
            EXPECT_FALSE(laser.IsDefined());
        } else {
            ASSERT_TRUE(laser.IsDefined());
            EXPECT_DOUBLE_EQ(laser.GetUnitValue(), c.after);
        }
    }
}

TEST_F(MachineTrainDimensionsTest, WorkflowAssistantFillsSensorToCoupling)
{
    Build(2);
    control->Refresh();
    struct SCase {
        int level;
        double laser;
        double expected; // -1: stays undefined
    };
    // Level, entered laser distance and expected sensor-to-coupling value. At level 1, a laser of
    // 1.5 gives 1.0 and 10 gives 5.0; at level 0 the value stays undefined.
    for (const SCase& c : { SCase { 1, 1.5, 1.0 }, SCase { 1, 10.0, 5.0 }, SCase { 0, 10.0, -1 } }) {
        SetProfileInt("SYS_WORKFLOWASSISTANT", c.level);
        // Cleared first, because an existing value is never overwritten, as the check at the end
        // of this test shows.
        CouplingAt(1)->GetDistFromSensorToCoupling().SetUndefined();
        CouplingAt(1)->GetDistFromSensorToLaser().SetValue(c.laser);
        control->OnDimensionEditing(0);
        const CBValue& toCoupling = CouplingAt(1)->GetDistFromSensorToCoupling();
        if (c.expected < 0)
            EXPECT_FALSE(toCoupling.IsDefined());
        else
            EXPECT_DOUBLE_EQ(toCoupling.GetUnitValue(), c.expected) << c.laser;
    }
    // A value already there stays.
    SetProfileInt("SYS_WORKFLOWASSISTANT", 1);
    CouplingAt(1)->GetDistFromSensorToCoupling().SetValue(33.0);
    control->OnDimensionEditing(0);
    EXPECT_DOUBLE_EQ(CouplingAt(1)->GetDistFromSensorToCoupling().GetUnitValue(), 33.0);
    // The entered diameter becomes the left diameter too.
    CouplingAt(1)->GetDiameter().SetValue(80.0);
    // Editing entry 2, the coupling diameter, copies the entered diameter into the left diameter
    // as well.
    control->OnDimensionEditing(2);
    EXPECT_EQ(CouplingAt(1)->GetLeftDiameter(), CouplingAt(1)->GetDiameter());
}
