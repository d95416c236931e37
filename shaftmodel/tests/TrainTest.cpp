/*
 * Tests CBTrain, the ordered list of machines and couplings that alternate as M C M C M. It covers
 * adding and deleting machines together with their couplings, element and machine limits, error
 * codes and recorded error texts, and the keyed list of vibration parameters. It also covers the
 * rule that one static machine clears the others, shim representation, modification signals,
 * recursive state and errors, copying, direction names and the angle check. A fixture holds one
 * train, and helpers read back its layout, element IDs and parameters for comparison. English
 * texts with short placeholders are installed so recorded messages can be compared exactly.
 */
#include "tests/support/EnglishTexts.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFoot.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TrainTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each message ID gets a short format with placeholders, so tests compare the filled-in
        // info text; the last four IDs share one format, so the angle test need not know which of
        // them is used.
        k4test::UseEnglishTexts({ { 312, "element bound" }, { 313, "at most %1 machines" },
            { 383, "no machine at %1" }, { 384, "cannot add at %1" }, { 385, "nothing at %1" },
            { 307, "at most %1 fixations" }, { 389, "no value" }, { 169, "horizontal" },
            { 170, "vertical X" }, { 171, "vertical" }, { 172, "vertical Y" }, { 178, "outside %1 %2" },
            { 179, "outside %1 %2" }, { 180, "outside %1 %2" }, { 181, "outside %1 %2" } });
    }

    // The train's elements as a text: "M" for a machine, "C" for a coupling.
    std::string Layout() const
    {
        std::string layout;
        for (long i = 0; i < m_Train.GetNumberOfElements(); ++i)
            layout += m_Train.GetElementType(i) == CBTrainElement::ELEMENT_TYPE_MACHINE ? 'M' : 'C';
        return layout;
    }
    std::vector<long> IDs() const
    {
        std::vector<long> ids;
        for (long i = 0; i < m_Train.GetNumberOfElements(); ++i)
            ids.push_back(m_Train.GetElementAt(i)->GetElementID());
        return ids;
    }
    void AddMachines(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_NE(m_Train.AddMachineAt(m_Train.GetNumberOfElements()), nullptr);
    }
    CBMachine* MachineAt(long position) { return qobject_cast<CBMachine*>(m_Train.GetElementAt(position)); }
    CBCoupling* CouplingAt(long position)
    {
        return qobject_cast<CBCoupling*>(m_Train.GetElementAt(position));
    }

    // The recorded error: kind, message ID and text.
    static const CJXError& LastRecorded() { return g_Translator.GetHistoryEntry(0); }

    // Allocates the parameter and appends it at the end of the train's list, which takes ownership
    // on success; the key comes from the machine's element position and the measurement kind. An
    // ASSERT_TRUE inside this void helper ends only the helper, not the calling test.
    void InsertParameter(long position, int kind, const QString& tag)
    {
        auto* parameter = new CBTrain::SVibroParameter;
        parameter->strText1 = tag;
        parameter->iKey = int(CBTrain::GetVibroParameterId(position, CBMachine::EMeasurements(kind)));
        ASSERT_TRUE(m_Train.InsertVibroParameter(m_Train.GetVibroParametersCount(), parameter));
    }
    // key -> tag of every vibration parameter, in list order.
    std::vector<std::pair<int, QString>> Parameters() const
    {
        std::vector<std::pair<int, QString>> parameters;
        for (unsigned int i = 0; i < m_Train.GetVibroParametersCount(); ++i)
            parameters.emplace_back(
                m_Train.GetVibroParameterAt(i)->iKey, m_Train.GetVibroParameterAt(i)->strText1);
        return parameters;
    }

    // Constructed before m_Train and destroyed after it by member order; tests change its limits
    // directly.
    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
};

TEST_F(TrainTest, NewTrainStartsEmptyWithItsDefaults)
{
    EXPECT_EQ(m_Train.GetNumberOfElements(), 0);
    EXPECT_EQ(m_Train.GetTrainType(), CBTrain::TRAIN_TYPE_HORIZONTAL);
    EXPECT_EQ(m_Train.GetShimRepresentation(), 0);
    EXPECT_EQ(m_Train.GetAngle().GetValue(), 0.0);
    // Both averaging values start undefined rather than at zero.
    EXPECT_EQ(m_Train.GetSoftFootAveraging(), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(m_Train.GetMoveAveraging(), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(m_Train.GetIsoGroup(), CBTrain::ISO_GROUP_1);
    EXPECT_TRUE(m_Train.GetMeasuringUnit().IsSensor());
    // A new train already counts as modified for autosave and is in the new state.
    EXPECT_TRUE(m_Train.GetIsModifiedForAutosaveFlag());
    EXPECT_TRUE(m_Train.IsNew());
    EXPECT_EQ(m_Train.GetElementAt(0), nullptr);
    // Queries outside the train, here on an empty train and at -1, give null or ELEMENT_TYPE_NONE
    // instead of failing.
    EXPECT_EQ(m_Train.GetElementType(0), CBTrainElement::ELEMENT_TYPE_NONE);
    EXPECT_EQ(m_Train.GetElementType(-1), CBTrainElement::ELEMENT_TYPE_NONE);
}

TEST_F(TrainTest, FirstMachinesGiveMachineCouplingMachine)
{
    QSignalSpy changes(&m_Train, &CBObject::signalChangeHappen);
    CBMachine* first = m_Train.AddMachineAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Layout(), "M");
    ASSERT_EQ(changes.count(), 1);
    // Adding the first machine emits one change signal that carries the new machine's ID and a
    // second argument of 2.
    EXPECT_EQ(changes.at(0).at(0).toLongLong(), first->GetElementID());
    EXPECT_EQ(changes.at(0).at(1).toLongLong(), 2);

    // Position 1 on a one-machine train is the end, so a coupling goes to 1 and the new machine to
    // 2.
    CBMachine* second = m_Train.AddMachineAt(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Layout(), "MCM");
    EXPECT_EQ(m_Train.GetElementAt(0), first);
    EXPECT_EQ(m_Train.GetElementAt(2), second);
    EXPECT_EQ(first->GetTrain(), &m_Train);
    ASSERT_NE(CouplingAt(1), nullptr);
    // The first coupling has no other coupling to copy, so it takes 1500 r/min and
    // SENSOR_TYPE_GYRENTA.
    EXPECT_EQ(CouplingAt(1)->GetRPM().GetValue(), 1500.0);
    EXPECT_EQ(CouplingAt(1)->GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    EXPECT_EQ(m_Train.GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE), 2);
    EXPECT_EQ(m_Train.GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING), 1);
    EXPECT_EQ(m_Train.GetNumberOfTypedMachines(CBMachine::MACHINE_TYPE_DEFAULT), 2);
}

TEST_F(TrainTest, TypedCouplingsAreCountedByTheirOwnType)
{
    // On an empty train every coupling type counts zero.
    for (int type = CBBaseCoupling::CT_SHORT_FLEX; type <= CBBaseCoupling::CT_SPACER; ++type)
        EXPECT_EQ(m_Train.GetNumberOfTypedCouplings(CBBaseCoupling::ECouplingType(type)), 0) << type;

    // Couplings at 1, 3, 5 and 7; the machines between them are never counted.
    AddMachines(5);
    const CBBaseCoupling::ECouplingType types[]
        = { CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CT_CARDAN,
              CBBaseCoupling::CT_SPACER };
    // Coupling i sits at element 2i+1, giving CARDAN at 1, SHORT_FLEX at 3, CARDAN at 5 and SPACER
    // at 7.
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(CouplingAt(2 * i + 1), nullptr);
        CouplingAt(2 * i + 1)->SetCouplingType(types[i]);
    }
    const struct {
        CBBaseCoupling::ECouplingType type;
        long count;
    } cases[] = {
        { CBBaseCoupling::CT_SHORT_FLEX, 1 },
        { CBBaseCoupling::CT_SINGLE_PLAIN, 0 },
        { CBBaseCoupling::CT_CARDAN, 2 },
        { CBBaseCoupling::CT_SPACER, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_Train.GetNumberOfTypedCouplings(c.type), c.count) << c.type;

    // The count follows the train: a deleted machine takes a coupling along.
    ASSERT_TRUE(m_Train.DeleteMachineAt(8));
    EXPECT_EQ(m_Train.GetNumberOfTypedCouplings(CBBaseCoupling::CT_SPACER), 0);
    EXPECT_EQ(m_Train.GetNumberOfTypedCouplings(CBBaseCoupling::CT_CARDAN), 2);
}

TEST_F(TrainTest, InsertedMachineBringsItsCouplingOnTheRightSide)
{
    AddMachines(2);
    const std::vector<long> before = IDs();

    // At the end: the coupling goes in front of the machine.
    CBMachine* last = m_Train.AddMachineAt(3);
    EXPECT_EQ(Layout(), "MCMCM");
    EXPECT_EQ(m_Train.GetPosition(last), 4);

    // At the front: the coupling goes behind it.
    CBMachine* front = m_Train.AddMachineAt(0);
    EXPECT_EQ(Layout(), "MCMCMCM");
    EXPECT_EQ(m_Train.GetPosition(front), 0);
    // The old first machine moved from 0 to 2, past the new machine and its coupling; each ID
    // stays with its element as it moves.
    EXPECT_EQ(m_Train.GetElementPosByID(before[0]), 2);

    // At an odd position inside: coupling at 3, machine at 4.
    const long oldThird = m_Train.GetElementAt(3)->GetElementID();
    CBMachine* inside = m_Train.AddMachineAt(3);
    EXPECT_EQ(Layout(), "MCMCMCMCM");
    EXPECT_EQ(m_Train.GetPosition(inside), 4);
    // The element that was at 3 is pushed two places, to 5.
    EXPECT_EQ(m_Train.GetElementPosByID(oldThird), 5);
    // An unknown ID and a null element both give -1.
    EXPECT_EQ(m_Train.GetElementPosByID(-5), -1);
    EXPECT_EQ(m_Train.GetPosition(nullptr), -1);
}

TEST_F(TrainTest, NewCouplingCopiesSpeedAndSensorOfItsNeighbour)
{
    AddMachines(2);
    // These values are what the couplings added below copy.
    CouplingAt(1)->SetRPM(2950.0, "2950");
    CouplingAt(1)->SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);

    // Appended: the coupling at position - 2 is the model.
    m_Train.AddMachineAt(3);
    EXPECT_EQ(CouplingAt(3)->GetRPM().GetValue(), 2950.0);
    EXPECT_EQ(CouplingAt(3)->GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_VESK);

    // At position 1 the old first coupling is at position 2 by then.
    m_Train.AddMachineAt(1);
    EXPECT_EQ(Layout(), "MCMCMCM");
    EXPECT_EQ(CouplingAt(1)->GetRPM().GetValue(), 2950.0);
    EXPECT_EQ(CouplingAt(1)->GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_VESK);
}

TEST_F(TrainTest, MachineLimitComesBeforeThePositionTest)
{
    AddMachines(14);
    // Position 100 is out of range too, but the machine limit is reported, because 14 machines
    // already fill the train.
    EXPECT_EQ(m_Train.AddMachineAt(100), nullptr);
    EXPECT_EQ(m_Train.GetLastError(false), 325006);
    // The recorded entry carries a number, an info text filled in from the 'at most %1 machines'
    // format, and the name of the refusing method.
    EXPECT_EQ(LastRecorded().GetNumber(), 300004);
    EXPECT_EQ(LastRecorded().GetInfo(), "at most 14 machines");
    EXPECT_EQ(LastRecorded().GetMethodName(), "AddMachineAt");
    // AddDefaultMachineAt is bound by the same limit, and neither call added anything: 14 machines
    // still make 27 elements.
    EXPECT_EQ(m_Train.AddDefaultMachineAt(0), nullptr);
    EXPECT_EQ(m_Train.GetNumberOfElements(), 27);
}

TEST_F(TrainTest, PositionOutsideTheTrainIsRefused)
{
    AddMachines(1);
    // One place before the first element and one past the append position of a one-element train
    // are both refused; position 1 would still be valid.
    for (long position : { -1L, 2L }) {
        EXPECT_EQ(m_Train.AddMachineAt(position), nullptr);
        EXPECT_EQ(m_Train.GetLastError(true), 325005);
        EXPECT_EQ(LastRecorded().GetNumber(), 300003);
        // Each refusal replaces history entry 0, since the info text follows the loop's current
        // position.
        EXPECT_EQ(LastRecorded().GetInfo(), QString("cannot add at %1").arg(position));
    }
    EXPECT_EQ(Layout(), "M");
}

TEST_F(TrainTest, FiftyElementsAreTheMost)
{
    // Raising the first settings limit to 30 lets 25 machines in, where the default stopped at 14,
    // so the cap of 50 elements becomes the binding one.
    m_Settings->limits[0] = 30;
    AddMachines(25);
    ASSERT_EQ(m_Train.GetNumberOfElements(), 49);
    // 25 machines give 49 elements, so one bare coupling still fits as the 50th.
    EXPECT_NE(m_Train.AddElementAt(CBTrainElement::ELEMENT_TYPE_COUPLING, 49), nullptr);
    EXPECT_EQ(m_Train.AddElementAt(CBTrainElement::ELEMENT_TYPE_MACHINE, 50), nullptr);
    EXPECT_EQ(m_Train.GetLastError(false), 325007);
    EXPECT_EQ(LastRecorded().GetNumber(), 300005);
    EXPECT_EQ(m_Train.GetNumberOfElements(), 50);
    // The coupling of a new machine cannot be added: the machine goes again.
    ASSERT_TRUE(m_Train.DeleteElementAt(49));
    // 49 elements plus a machine and its coupling would make 51, so the call fails and the count
    // is back at 49 afterwards.
    EXPECT_EQ(m_Train.AddMachineAt(49), nullptr);
    EXPECT_EQ(m_Train.GetNumberOfElements(), 49);
}

TEST_F(TrainTest, UnknownElementTypeIsRefused)
{
    // ELEMENT_TYPE_NONE is refused with its own error code, and nothing is added.
    EXPECT_EQ(m_Train.AddElementAt(CBTrainElement::ELEMENT_TYPE_NONE, 0), nullptr);
    EXPECT_EQ(m_Train.GetLastError(false), 325009);
    EXPECT_EQ(m_Train.GetNumberOfElements(), 0);
}

TEST_F(TrainTest, DeletingAMachineTakesOneNeighbouringCoupling)
{
    // Each case builds five elements or one; kept lists which earlier element IDs must remain, in
    // order. Deleting machine 2 of M C M C M keeps indexes 0, 1 and 4 and takes the coupling at 3
    // with it.
    const struct {
        int machines;
        long position;
        const char* layout;
        std::vector<int> kept; // indexes into the element IDs before
    } cases[] = {
        { 3, 4, "MCM", { 0, 1, 2 } }, // the last: the coupling in front
        { 3, 0, "MCM", { 2, 3, 4 } }, // the first: the coupling behind
        { 3, 2, "MCM", { 0, 1, 4 } }, // a middle one: the coupling behind
        { 1, 0, "", {} }, // the only machine
    };
    for (const auto& c : cases) {
        // A local train per case, so each case starts empty whatever the fixture's train holds.
        CBTrain train;
        for (int i = 0; i < c.machines; ++i)
            train.AddMachineAt(train.GetNumberOfElements());
        std::vector<long> before;
        for (long i = 0; i < train.GetNumberOfElements(); ++i)
            before.push_back(train.GetElementAt(i)->GetElementID());
        EXPECT_TRUE(train.DeleteMachineAt(c.position)) << c.position;
        std::string layout;
        std::vector<long> after;
        for (long i = 0; i < train.GetNumberOfElements(); ++i) {
            layout += train.GetElementType(i) == CBTrainElement::ELEMENT_TYPE_MACHINE ? 'M' : 'C';
            after.push_back(train.GetElementAt(i)->GetElementID());
        }
        EXPECT_EQ(layout, c.layout) << c.machines << " " << c.position;
        std::vector<long> expected;
        for (int index : c.kept)
            expected.push_back(before[size_t(index)]);
        EXPECT_EQ(after, expected) << c.machines << " " << c.position;
    }
}

TEST_F(TrainTest, DeletingRefusesWhatIsNoMachine)
{
    // On an empty train, deleting at 0 returns true.
    EXPECT_TRUE(m_Train.DeleteMachineAt(0));
    AddMachines(2);
    // Position 1 holds a coupling, so the call is refused with the 'no machine at' text.
    EXPECT_FALSE(m_Train.DeleteMachineAt(1));
    EXPECT_EQ(m_Train.GetLastError(true), 325011);
    EXPECT_EQ(LastRecorded().GetInfo(), "no machine at 1");
    // Position 3 is past the end of the three elements and gives a different code from a coupling
    // position.
    EXPECT_FALSE(m_Train.DeleteMachineAt(3));
    EXPECT_EQ(m_Train.GetLastError(true), 325004);
    EXPECT_EQ(LastRecorded().GetMethodName(), "DeleteMachineAt");
    EXPECT_FALSE(m_Train.DeleteElementAt(-1));
    EXPECT_EQ(m_Train.GetLastError(true), 325004);
    EXPECT_EQ(LastRecorded().GetNumber(), 300003);
    EXPECT_EQ(LastRecorded().GetInfo(), "nothing at -1");
    // DeleteElementAt refuses out-of-range positions as well, and none of the refused calls
    // changed the train.
    EXPECT_FALSE(m_Train.DeleteElementAt(3));
    EXPECT_EQ(Layout(), "MCM");
}

TEST_F(TrainTest, DeletingAMachineRekeysTheVibrationParametersBehindIt)
{
    AddMachines(3);
    // Five parameters for each machine at 0, 2 and 4, tagged position/kind so their origin stays
    // visible.
    for (long position : { 0L, 2L, 4L })
        for (int kind = 0; kind < 5; ++kind)
            InsertParameter(position, kind, QString("%1/%2").arg(position).arg(kind));

    // Deleting the middle machine drops its five parameters and moves the machine at 4 to 2.
    ASSERT_TRUE(m_Train.DeleteMachineAt(2));
    std::vector<std::pair<int, QString>> expected;
    // Keys are 0x100 times the element position plus the kind plus one: machine 0 keeps 0x001 to
    // 0x005, and the old machine at 4 goes from 0x401 onwards to 0x201 onwards.
    for (int kind = 0; kind < 5; ++kind)
        expected.emplace_back(kind + 1, QString("0/%1").arg(kind));
    for (int kind = 0; kind < 5; ++kind)
        expected.emplace_back(0x201 + kind, QString("4/%1").arg(kind));
    EXPECT_EQ(Parameters(), expected);
}

TEST_F(TrainTest, InsertingAMachineRekeysTheMachinesThatMove)
{
    AddMachines(2);
    InsertParameter(0, 0, "first");
    InsertParameter(2, 4, "second");
    // Inserting at the front moves machine 0 to 2 and machine 2 to 4, so 0x001 becomes 0x201 and
    // 0x205 becomes 0x405.
    m_Train.AddMachineAt(0);
    using Entry = std::pair<int, QString>;
    EXPECT_EQ(Parameters(), (std::vector<Entry> { { 0x201, "first" }, { 0x405, "second" } }));
    // Inserting at 3 puts a coupling at 3 and a machine at 4, so only the machine from 4 moves, to
    // 6, giving 0x605, while 0x201 stays.
    m_Train.AddMachineAt(3);
    EXPECT_EQ(Parameters(), (std::vector<Entry> { { 0x201, "first" }, { 0x605, "second" } }));
    EXPECT_EQ(CBTrain::GetVibroParameterId(2, CBMachine::VIBRO_POINT_4), 0x205);
}

TEST_F(TrainTest, VibrationParameterListTakesAndHandsBackOwnership)
{
    QSignalSpy modified(&m_Train, &CBObject::signalModified);
    // A null parameter is refused without a signal.
    EXPECT_FALSE(m_Train.InsertVibroParameter(0, nullptr));
    EXPECT_EQ(modified.count(), 0);
    InsertParameter(0, 0, "a");
    InsertParameter(0, 1, "b");
    EXPECT_EQ(modified.count(), 2);

    CBTrain::SVibroParameter same = *m_Train.GetVibroParameterAt(1);
    // Setting an equal value emits no modified signal; a changed iSetNumber does.
    m_Train.SetVibroParameter(1, same);
    EXPECT_EQ(modified.count(), 2);
    same.iSetNumber = 3;
    m_Train.SetVibroParameter(1, same);
    EXPECT_EQ(modified.count(), 3);
    EXPECT_EQ(m_Train.GetVibroParameterAt(1)->iSetNumber, 3);
    // Index 5 is beyond the two entries and is ignored without a signal.
    m_Train.SetVibroParameter(5, same);
    EXPECT_EQ(modified.count(), 3);

    // Take removes the entry and hands ownership to the caller, who deletes it.
    CBTrain::SVibroParameter* taken = m_Train.TakeVibroParameterAt(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->strText1, "a");
    delete taken;
    EXPECT_EQ(m_Train.GetVibroParametersCount(), 1u);
    // After the take only index 0 exists, so both calls at index 1 give null.
    EXPECT_EQ(m_Train.TakeVibroParameterAt(1), nullptr);
    EXPECT_EQ(m_Train.GetVibroParameterAt(1), nullptr);
}

TEST_F(TrainTest, StaticMachineExcludesOtherStaticMachinesAndFixedFeet)
{
    // Default machines, each on two feet, at positions 0, 2 and 4.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(m_Train.AddDefaultMachineAt(m_Train.GetNumberOfElements()), nullptr);
    CBMachine* first = MachineAt(0);
    CBMachine* second = MachineAt(2);
    CBMachine* third = MachineAt(4);
    ASSERT_EQ(first->GetNumberOfFixations(), 2);
    second->GetFixationAt(1)->SetFixed(true);
    third->GetFixationAt(0)->SetFixed(true);

    // Making a machine static clears the fixed flag of every fixation in the train.
    first->SetStatic(true);
    long position = -1;
    EXPECT_EQ(m_Train.GetMachineStatic(position), first);
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(second->GetFixationAt(1)->GetFixed());
    EXPECT_FALSE(third->GetFixationAt(0)->GetFixed());

    // The other machine loses its flag without a signal of its own.
    QSignalSpy firstModified(first, &CBObject::signalModified);
    second->SetStatic(true);
    EXPECT_FALSE(first->IsStatic());
    EXPECT_EQ(firstModified.count(), 0);
    // second is now the only static machine, found at element 2.
    EXPECT_EQ(m_Train.GetMachineStatic(position), second);
    EXPECT_EQ(position, 2);

    // Fixing a fixation anywhere ends every static flag.
    third->GetFixationAt(1)->SetFixed(true);
    EXPECT_FALSE(second->IsStatic());
    // With no static machine, GetMachineStatic gives null and sets the position to -1.
    EXPECT_EQ(m_Train.GetMachineStatic(position), nullptr);
    EXPECT_EQ(position, -1);
    EXPECT_TRUE(third->GetFixationAt(1)->GetFixed());
}

TEST_F(TrainTest, DefaultMachineStandsOnTwoFeet)
{
    CBMachine* machine = m_Train.AddDefaultMachineAt(0);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetNumberOfFixations(), 2);
    EXPECT_EQ(machine->GetNumberOfTypedFixations(CBFixation::FIXATION_TYPE_FOOT), 2);
    EXPECT_EQ(machine->GetFixationAt(0)->GetMachine(), machine);
    // A plain machine from AddMachineAt has no fixations, unlike one from AddDefaultMachineAt.
    EXPECT_EQ(m_Train.AddMachineAt(1)->GetNumberOfFixations(), 0);
}

TEST_F(TrainTest, ShimRepresentationSwitchesTheFeet)
{
    m_Train.AddDefaultMachineAt(0);
    // On a one-machine train position 1 appends, so the machines sit at 0 and 2.
    m_Train.AddDefaultMachineAt(1);
    QSignalSpy modified(&m_Train, &CBObject::signalModified);
    m_Train.SetShimRepresentation(CBTrain::SHIM_REPRESENTATION_INDIVIDUAL);
    EXPECT_EQ(modified.count(), 1);
    // The individual representation sets both keep-shims flags on the feet of each machine.
    for (long position : { 0L, 2L }) {
        auto* foot = qobject_cast<CBFoot*>(MachineAt(position)->GetFixationAt(1));
        ASSERT_NE(foot, nullptr);
        EXPECT_TRUE(foot->GetKeepShims(CBFoot::LOCATION_CLOSER));
        EXPECT_TRUE(foot->GetKeepShims(CBFoot::LOCATION_FARTHER));
    }
    // Repeating the same representation emits nothing.
    m_Train.SetShimRepresentation(CBTrain::SHIM_REPRESENTATION_INDIVIDUAL);
    EXPECT_EQ(modified.count(), 1);
    m_Train.SetShimRepresentation(CBTrain::SHIM_REPRESENTATION_TOTAL);
    EXPECT_FALSE(
        qobject_cast<CBFoot*>(MachineAt(2)->GetFixationAt(0))->GetKeepShims(CBFoot::LOCATION_FARTHER));
    // UNCHANGED leaves the flags as TOTAL cleared them instead of restoring them.
    m_Train.SetShimRepresentation(CBTrain::SHIM_REPRESENTATION_UNCHANGED);
    EXPECT_FALSE(
        qobject_cast<CBFoot*>(MachineAt(2)->GetFixationAt(0))->GetKeepShims(CBFoot::LOCATION_FARTHER));
}

TEST_F(TrainTest, SettersSignalOnlyRealChanges)
{
    QSignalSpy modified(&m_Train, &CBObject::signalModified);
    // Each value equals its default, so none of these calls signals.
    m_Train.SetSoftFootAveraging(CJXUnit::UNDEFINED_VALUE);
    m_Train.SetMoveAveraging(CJXUnit::UNDEFINED_VALUE);
    m_Train.SetTrainType(CBTrain::TRAIN_TYPE_HORIZONTAL);
    m_Train.SetIsoGroup(CBTrain::ISO_GROUP_1);
    m_Train.SetFoundationFlexible(false);
    EXPECT_EQ(modified.count(), 0);
    m_Train.SetSoftFootAveraging(3.0);
    m_Train.SetMoveAveraging(5.0);
    m_Train.SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    m_Train.SetIsoGroup(CBTrain::ISO_GROUP_3);
    m_Train.SetFoundationFlexible(true);
    // Five changed values, one signal each.
    EXPECT_EQ(modified.count(), 5);
    EXPECT_EQ(m_Train.GetSoftFootAveraging(), 3.0);
    EXPECT_EQ(m_Train.GetMoveAveraging(), 5.0);
}

TEST_F(TrainTest, AnyChangeInTheTreeMarksTheTrainForAutosave)
{
    AddMachines(2);
    // The flag and the state are cleared first, so the checks can only pass through the nested
    // change.
    m_Train.SetIsModifiedForAutosaveFlag(false);
    m_Train.ClearState(true);
    // A change one level down, on a machine, reaches the train's autosave flag and its modified
    // state.
    MachineAt(2)->SetName("Fan", true);
    EXPECT_TRUE(m_Train.GetIsModifiedForAutosaveFlag());
    EXPECT_TRUE(m_Train.IsModified());

    // As after saving: the next change is announced again.
    m_Train.SetIsModifiedForAutosaveFlag(false);
    m_Train.ClearState(true);
    // A change in the train properties counts too.
    m_Train.GetTrainProperties().SetHistoryView(true);
    EXPECT_TRUE(m_Train.GetIsModifiedForAutosaveFlag());
}

TEST_F(TrainTest, StateAndErrorsWalkPropertiesThenElements)
{
    AddMachines(2);
    // With true, the state reaches the properties, their gauge setup and every element.
    m_Train.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(m_Train.GetTrainProperties().IsLoaded());
    EXPECT_TRUE(m_Train.GetTrainProperties().GetGaugeSetup().IsLoaded());
    EXPECT_TRUE(MachineAt(2)->IsLoaded());
    EXPECT_TRUE(CouplingAt(1)->IsLoaded());
    m_Train.ClearState(true);
    EXPECT_TRUE(MachineAt(2)->IsNew());
    EXPECT_TRUE(m_Train.GetTrainProperties().IsNew());

    MachineAt(2)->SetLastError(312000);
    CouplingAt(1)->SetLastError(307000);
    // Without clearing, the first non-zero error in element order is returned: the coupling at 1
    // before the machine at 2.
    EXPECT_EQ(m_Train.GetRecursiveError(false), 307000);
    m_Train.GetTrainProperties().SetLastError(326000);
    // With clearing, each call returns and clears the next error, properties first and then
    // elements in order, and gives 0 once all are cleared.
    EXPECT_EQ(m_Train.GetRecursiveError(true), 326000);
    EXPECT_EQ(m_Train.GetRecursiveError(true), 307000);
    EXPECT_EQ(m_Train.GetRecursiveError(true), 312000);
    EXPECT_EQ(m_Train.GetRecursiveError(true), 0);

    MachineAt(0)->SetLastError(312001);
    // ClearError(false) clears only the train itself, so the machine keeps 312001;
    // ClearError(true) clears the whole tree.
    m_Train.ClearError(false);
    EXPECT_EQ(MachineAt(0)->GetLastError(false), 312001);
    m_Train.ClearError(true);
    EXPECT_EQ(m_Train.GetRecursiveError(false), 0);
}

TEST_F(TrainTest, CopyKeepsElementIDsAndItsOwnMeasuringUnit)
{
    AddMachines(3);
    CouplingAt(3)->SetRPM(1000.0, "1000");
    CouplingAt(3)->SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    CouplingAt(3)->SetDistFromSensorToCoupling(80.0, "80");
    m_Train.SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    m_Train.SetSoftFootAveraging(2.0);
    m_Train.SetFoundationFlexible(true);
    m_Train.GetTrainProperties().SetResultTypeOptions(4);
    InsertParameter(4, 2, "kept");
    m_Train.GetMeasuringUnit().RemoveSensor();
    m_Train.GetMeasuringUnit().AddLaser();

    // This copy gets new element objects with the same IDs, parented to the copy, and copies of
    // the settings and vibration parameters. It keeps its own measuring unit, sensor and no laser,
    // rather than taking the source's.
    CBTrain copy(&m_Train, nullptr, nullptr, true);
    EXPECT_EQ(copy.GetNumberOfElements(), 5);
    for (long i = 0; i < 5; ++i) {
        EXPECT_NE(copy.GetElementAt(i), m_Train.GetElementAt(i));
        EXPECT_EQ(copy.GetElementAt(i)->GetElementID(), m_Train.GetElementAt(i)->GetElementID());
        EXPECT_EQ(copy.GetElementType(i), m_Train.GetElementType(i));
        EXPECT_EQ(copy.GetElementAt(i)->parent(), &copy);
    }
    const CBCoupling* copiedCoupling = qobject_cast<CBCoupling*>(copy.GetElementAt(3));
    EXPECT_EQ(copiedCoupling->GetRPM().GetValue(), 1000.0);
    EXPECT_EQ(copiedCoupling->GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_VESK);
    EXPECT_EQ(copiedCoupling->GetDistFromSensorToCoupling().GetValue(), 80.0);
    EXPECT_EQ(copy.GetTrainType(), CBTrain::TRAIN_TYPE_VERTICAL);
    EXPECT_EQ(copy.GetSoftFootAveraging(), 2.0);
    EXPECT_TRUE(copy.IsFoundationFlexible());
    EXPECT_EQ(copy.GetTrainProperties().GetResultTypeOptions(), 4);
    ASSERT_EQ(copy.GetVibroParametersCount(), 1u);
    EXPECT_EQ(copy.GetVibroParameterAt(0)->strText1, "kept");
    // The vibration parameter is a separate object with the same content.
    EXPECT_NE(copy.GetVibroParameterAt(0), m_Train.GetVibroParameterAt(0));
    EXPECT_TRUE(copy.GetMeasuringUnit().IsSensor());
    EXPECT_FALSE(copy.GetMeasuringUnit().IsLaser());

    CBTrain assigned;
    assigned.AddMachineAt(0);
    // Assignment replaces the existing one-machine layout and, unlike the constructor above, takes
    // the source's laser measuring unit.
    assigned = m_Train;
    EXPECT_EQ(assigned.GetNumberOfElements(), 5);
    EXPECT_EQ(assigned.GetElementAt(4)->GetElementID(), m_Train.GetElementAt(4)->GetElementID());
    EXPECT_FALSE(assigned.GetMeasuringUnit().IsSensor());
    EXPECT_TRUE(assigned.GetMeasuringUnit().IsLaser());
    EXPECT_EQ(assigned.GetVibroParametersCount(), 1u);

    // The copies are independent of their source.
    m_Train.DeleteMachineAt(4);
    EXPECT_EQ(copy.GetNumberOfElements(), 5);
    EXPECT_EQ(assigned.GetNumberOfElements(), 5);
}

TEST_F(TrainTest, CopiedMachinesAnswerToTheCopysStaticRule)
{
    m_Train.AddDefaultMachineAt(0);
    m_Train.AddDefaultMachineAt(1);
    MachineAt(0)->SetStatic(true);
    // The copied machine keeps its static flag, and the copied feet point back to their copied
    // machine.
    CBTrain copy(&m_Train, nullptr, nullptr, false);
    auto* copyFirst = qobject_cast<CBMachine*>(copy.GetElementAt(0));
    auto* copySecond = qobject_cast<CBMachine*>(copy.GetElementAt(2));
    ASSERT_NE(copySecond, nullptr);
    EXPECT_TRUE(copyFirst->IsStatic());
    EXPECT_EQ(copySecond->GetNumberOfFixations(), 2);
    EXPECT_EQ(copySecond->GetFixationAt(0)->GetMachine(), copySecond);

    // The static rule acts within the copy only: the copy's first machine loses its flag while the
    // source's first machine keeps it.
    copySecond->SetStatic(true);
    EXPECT_FALSE(copyFirst->IsStatic());
    EXPECT_TRUE(MachineAt(0)->IsStatic());
    // The same rule holds in the copy: setting copyFirst's fixation fixed clears copySecond's
    // static flag.
    copyFirst->GetFixationAt(0)->SetFixed(true);
    EXPECT_FALSE(copySecond->IsStatic());
}

TEST_F(TrainTest, RemovingAllMeasurementsDropsTheVibrationParameters)
{
    AddMachines(2);
    InsertParameter(0, 0, "gone");
    // Vibration parameters go with the measurements, while the elements stay.
    m_Train.RemoveAllMeasurements();
    EXPECT_EQ(m_Train.GetVibroParametersCount(), 0u);
    EXPECT_EQ(Layout(), "MCM");
}

TEST_F(TrainTest, SensorTypeReachesEveryCoupling)
{
    AddMachines(3);
    QSignalSpy changes(CouplingAt(3), &CBObject::signalChangeHappen);
    // One change signal on the coupling at 3, carrying its ID and 1.
    m_Train.SetSensorTypeOnAllCouplings(CJXKorvathenSensor::SENSOR_TYPE_BRIXEL_VESK);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toLongLong(), CouplingAt(3)->GetElementID());
    EXPECT_EQ(changes.at(0).at(1).toLongLong(), 1);
    EXPECT_EQ(CouplingAt(1)->GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_BRIXEL_VESK);
    EXPECT_EQ(CouplingAt(3)->GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_BRIXEL_VESK);
}

TEST_F(TrainTest, SensorDistancesOfTheCouplingsCanBeDropped)
{
    AddMachines(3);
    CouplingAt(3)->SetDistFromSensorToCoupling(150.0, "150");
    QSignalSpy modified(&m_Train, &CBObject::signalModified);
    m_Train.RemoveCoupling2SensorDistances();
    // The distance becomes undefined and reads as UNDEFINED_VALUE.
    EXPECT_FALSE(CouplingAt(3)->GetDistFromSensorToCoupling().IsDefined());
    EXPECT_EQ(CouplingAt(3)->GetDistFromSensorToCoupling().GetValue(), CJXUnit::UNDEFINED_VALUE);
    EXPECT_EQ(modified.count(), 1);
    // A second removal finds nothing defined and emits no signal.
    m_Train.RemoveCoupling2SensorDistances();
    EXPECT_EQ(modified.count(), 1);
}

TEST_F(TrainTest, RemovingAllElementsEmptiesTheTrain)
{
    AddMachines(2);
    QSignalSpy modified(&m_Train, &CBObject::signalModified);
    m_Train.RemoveAllTrainElements();
    EXPECT_EQ(m_Train.GetNumberOfElements(), 0);
    EXPECT_GE(modified.count(), 1);
    // The emptied train accepts a new first machine.
    EXPECT_NE(m_Train.AddMachineAt(0), nullptr);
}

TEST_F(TrainTest, DirectionNamesAndAngleValidation)
{
    // A vertical train names both directions; a horizontal one names X horizontal and Y vertical,
    // all through the English texts set up above.
    EXPECT_EQ(CBTrain::GetTrainDirectionName(DIRECTION_X, CBTrain::TRAIN_TYPE_VERTICAL), "vertical X");
    EXPECT_EQ(CBTrain::GetTrainDirectionName(DIRECTION_Y, CBTrain::TRAIN_TYPE_VERTICAL), "vertical Y");
    EXPECT_EQ(CBTrain::GetTrainDirectionName(DIRECTION_X, CBTrain::TRAIN_TYPE_HORIZONTAL), "horizontal");
    EXPECT_EQ(CBTrain::GetTrainDirectionName(DIRECTION_Y, CBTrain::TRAIN_TYPE_HORIZONTAL), "vertical");

    int minimum = -1;
    int maximum = -1;
    // The limits come back through the out parameters: 0 to 90 degrees, with both ends included,
    // as the checks below show.
    CBTrain::GetTrainAngleLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 90);

    QString message;
    // A null value fails with the 'no value' text.
    EXPECT_FALSE(CBTrain::ValidateAngle(nullptr, nullptr, message));
    EXPECT_EQ(message, "no value");
    for (double angle : { 0.0, 45.0, 90.0 }) {
        message.clear();
        EXPECT_TRUE(CBTrain::ValidateAngle(&angle, nullptr, message)) << angle;
    }
    // Half a degree outside either end is refused with a non-empty message.
    for (double angle : { -0.5, 90.5 }) {
        message.clear();
        EXPECT_FALSE(CBTrain::ValidateAngle(&angle, nullptr, message)) << angle;
        EXPECT_FALSE(message.isEmpty());
    }
}

} // namespace
