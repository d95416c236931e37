/*
 * Google Test cases for CBCoupling cover its defaults and naming, RPM validation, how type and
 * format changes reset the target and the tolerance table, how the two diameters fill each other,
 * result checks, and the measurement list with its limits, averaging rules, selection, deletion
 * and copying. They also cover history labels, vibration readings and move point counts. The
 * fixture installs English message texts before each test, so error messages can be compared as
 * plain strings, and it holds a settings object whose limits one test raises. Each test builds its
 * own coupling and reads errors from the coupling's last error code and from entry 0 of the global
 * g_Translator history. Change notifications are counted with QSignalSpy on CBObject's signals,
 * and the helper Flags turns the measurement list into a short string for compact expectations.
 */
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/measurements/CBKantroMeasurement.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/measurements/CBMovePoint.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/EnglishTexts.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CouplingCB = CBBaseCoupling;
// Passing this value to a setter or constructor leaves the value undefined, as the RPM checks
// show, and getters of undefined values return it, so expectations compare against it.
const double kCouplingTestU = -999.666;

// A measurement of any type, standing in for the methods whose classes the
// coupling creates elsewhere (move measurements above all).
class CouplingTestMeasurement : public CBBaseMeasurement {
public:
    // Stores whatever type a test needs, including MEASUREMENT_TYPE_NONE, so the object can stand
    // in a coupling's list as any kind of measurement.
    explicit CouplingTestMeasurement(EMeasurementType type)
        : m_eType(type)
    {
    }
    // Used when a coupling duplicates one of these objects: CBBaseMeasurement's constructor copies
    // the base part, and the type is carried over so the copy reports the same type as its source.
    explicit CouplingTestMeasurement(const CouplingTestMeasurement* source)
        : CBBaseMeasurement(source)
        , m_eType(source->m_eType)
    {
    }
    EMeasurementType GetMeasurementType() const override { return m_eType; }
    // Check reports success unconditionally, so any check of this object passes.
    bool Check() override { return true; }

    // Public so a test can change the type after the coupling has created the object;
    // CopiesOfTheListAndOfTheCoupling sets it to MEASUREMENT_TYPE_NONE to make a later copy fail.
    EMeasurementType m_eType;
};

// Creates stand-ins for the move measurement (type 3).
class CouplingWithMoves : public CBCoupling {
protected:
    // Overrides the coupling's factory: this override builds move and none types as
    // CouplingTestMeasurement objects and hands every other type to CBCoupling's own factory.
    CBBaseMeasurement* CreateMeasurement(
        CBBaseMeasurement::EMeasurementType type, const CBBaseMeasurement* source) override
    {
        if (type != CBBaseMeasurement::MEASUREMENT_TYPE_MOVE
            && type != CBBaseMeasurement::MEASUREMENT_TYPE_NONE)
            return CBCoupling::CreateMeasurement(type, source);
        // With a source, the new object copies it; the static_cast requires a source of these two
        // types to be a CouplingTestMeasurement, which holds when this factory made it.
        if (source)
            return new CouplingTestMeasurement(static_cast<const CouplingTestMeasurement*>(source));
        return new CouplingTestMeasurement(type);
    }
};

// Four points of a circle: a Gyrenta measurement that the coupling accepts.
void CouplingTestAddPoints(CBGyrentaMeasurement& m, int count)
{
    // Adds count points whose values grow with i and whose last argument steps by 30. Five points
    // give a measurement the coupling accepts; two give reliability 1, which it refuses. ASSERT_NE
    // inside this void helper only leaves the helper on failure, and the calling test goes on.
    for (int i = 0; i < count; ++i)
        ASSERT_NE(m.AddMeasuredPoint(0, 0.1 * i, 0, 0.2 * i, 30.0 * i), nullptr);
}

} // namespace

class CouplingTest : public testing::Test {
protected:
    // The code under test fills in %1 and %2, so text 289 with a limit of 50 becomes "at most 50
    // measurements", the string the limit test compares.
    void SetUp() override
    {
        k4test::UseEnglishTexts({ { 289, "at most %1 measurements" }, { 290, "list full" },
            { 389, "no value" }, { 178, "outside %1 %2" }, { 179, "outside %1 %2" }, { 180, "outside %1 %2" },
            { 181, "outside %1 %2" }, { 283, "user label" } });
    }

    // The types of the coupling's measurements, "G" Gyrenta, "K" Kantro,
    // "M" move; lower case when not used to average.
    static std::string Flags(const CBCoupling& coupling)
    {
        std::string text;
        // Walks the list in order and appends one letter per measurement; any type other than move
        // or Kantro is shown as Gyrenta. Example: an unused Gyrenta, an averaged Gyrenta and an
        // unused Kantro give "gGk".
        for (long i = 0; i < coupling.GetNumberOfMeasurements(); ++i) {
            const CBBaseMeasurement* m = coupling.GetMeasurementAt(i);
            char c = m->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE ? 'M'
                : m->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO  ? 'K'
                                                                                         : 'G';
            // Adding the ASCII distance from 'A' to 'a' turns the letter to lower case for a
            // measurement not used to average.
            text += m->GetUsedToAverage() ? c : char(c + ('a' - 'A'));
        }
        return text;
    }

    // Held for the whole test; MeasurementLimitOfTheSettingsAndTheFixedBound raises limits[2]
    // through it.
    shafttest::ShaftSettings m_Settings;
};

TEST_F(CouplingTest, NewCouplingHasItsDefaultsAndANumberedName)
{
    CBCoupling first;
    // "Coupling" has eight characters, so mid(8) takes the number that follows; the next line
    // checks that the name is exactly that prefix plus the number.
    const int number = first.GetName().mid(8).toInt();
    EXPECT_EQ(first.GetName(), QString("Coupling%1").arg(number));
    EXPECT_EQ(first.GetClassID(), 307000);
    EXPECT_EQ(first.GetElementType(), CBTrainElement::ELEMENT_TYPE_COUPLING);
    EXPECT_FALSE(first.GetRPM().IsDefined());
    EXPECT_EQ(first.GetRPM().GetPrecision(), 0);
    EXPECT_FALSE(first.IsRpmMeasured());
    EXPECT_TRUE(first.IsToleranceEnabled());
    EXPECT_FALSE(first.IsTargetEnabled());
    EXPECT_EQ(first.GetMeasurementMode(), 1);
    EXPECT_EQ(first.GetSensorMeasurementData().GetMeasurementMode(), 0);
    EXPECT_EQ(first.GetSelectedMeasurement(), 0);
    EXPECT_EQ(first.GetNumberOfMeasurements(), 0);
    EXPECT_EQ(first.GetCouplingSensorType(), 0);
    EXPECT_EQ(first.GetCardanBracketType(), CBCoupling::CARDAN_BRACKET_NONE);
    EXPECT_FALSE(first.GetCardanLength().IsDefined());
    EXPECT_FALSE(first.GetCardanOffset().IsDefined());
    EXPECT_FALSE(first.GetCardanArticulationAngle().IsDefined());
    EXPECT_EQ(first.GetCardanArticulationAngle().GetRepresenting(), CBBaseValue::REPRESENTATION_ANGLE);
    // Comparing addresses shows that both getters return one shared value, so a change to either
    // distance is a change to the other.
    EXPECT_EQ(&first.GetDistanceFromSensorToSpacer(), &first.GetDistFromSensorToCoupling());
    // The target keeps a back-pointer to its coupling and follows its coupling type, so a copy
    // must point its target at itself, which is checked for the copy below.
    EXPECT_EQ(first.GetTarget().GetCoupling(), &first);
    EXPECT_EQ(first.GetTarget().GetCouplingType(), first.GetCouplingType());
    EXPECT_FALSE(first.IsModified());

    // A copy keeps its source's name, yet uses up a number.
    first.SetRPM(1500.0, "1500");
    first.SetTargetsEnabled(true);
    // The last argument chooses whether measurements are copied as well; false gives a copy
    // without them.
    CBCoupling copy(&first, nullptr, "", false);
    EXPECT_EQ(copy.GetName(), first.GetName());
    EXPECT_EQ(copy.GetRPM().GetValue(), 1500.0);
    EXPECT_TRUE(copy.IsTargetEnabled());
    EXPECT_EQ(copy.GetTarget().GetCoupling(), &copy);
    CBCoupling next;
    // Worked count: first took number, and copy took number + 1 even though it kept first's name,
    // so the next new coupling gets number + 2.
    EXPECT_EQ(next.GetName(), QString("Coupling%1").arg(number + 2));

    CBTrain train;
    // This constructor takes the RPM directly; kCouplingTestU yields an undefined RPM rather than
    // a stored value.
    CBCoupling undefinedSpeed(&train, kCouplingTestU, nullptr, nullptr);
    EXPECT_FALSE(undefinedSpeed.GetRPM().IsDefined());
    CBCoupling speed(&train, 2900.0, nullptr, nullptr);
    EXPECT_EQ(speed.GetRPM().GetValue(), 2900.0);
}

TEST_F(CouplingTest, SpeedBoundsAreExclusive)
{
    // Both ends are refused: 0, CBValidator::DIMENSION_MAX and negatives fail, while 1 and 99999
    // pass. ValidateRPM fills the message exactly when it refuses.
    const std::pair<double, bool> cases[] = { { 0.0, false }, { 1.0, true }, { 99999.0, true },
        { CBValidator::DIMENSION_MAX, false }, { -5.0, false } };
    for (auto c : cases) {
        double value = c.first;
        QString message;
        EXPECT_EQ(CBCoupling::ValidateRPM(&value, nullptr, message), c.second) << c.first;
        EXPECT_EQ(message.isEmpty(), c.second) << c.first;
    }
    QString message;
    // A null value pointer is refused with text 389, which SetUp installs as "no value".
    EXPECT_FALSE(CBCoupling::ValidateRPM(nullptr, nullptr, message));
    EXPECT_EQ(message, "no value");
}

TEST_F(CouplingTest, TypeChangeResetsTheTargetAndAnnouncesItself)
{
    CBCoupling coupling;
    QSignalSpy changes(&coupling, &CBObject::signalChangeHappen);
    // A new coupling is expected to emit no signalChangeHappen when it is set to CT_SHORT_FLEX, so
    // setting the type it already has announces nothing.
    coupling.SetCouplingType(CouplingCB::CT_SHORT_FLEX);
    EXPECT_EQ(changes.count(), 0);

    // A target angle is set first so that the reset on the type change shows: after the switch to
    // CT_SPACER it reads 0.
    coupling.GetTarget().SetAngle(0.002, DIRECTION_X);
    coupling.SetCouplingType(CouplingCB::CT_SPACER);
    EXPECT_EQ(coupling.GetCouplingFormat(), CouplingCB::CF_OFFSET_LEFT_OFFSET_RIGHT);
    EXPECT_EQ(coupling.GetTarget().GetCouplingType(), CouplingCB::CT_SPACER);
    double angle = 1.0;
    // The qualified call reaches the CBBaseCoupling version of GetAngle and bypasses any override;
    // angle starts at 1.0, so a missed write would show.
    coupling.GetTarget().CBBaseCoupling::GetAngle(angle, DIRECTION_X, 0);
    EXPECT_EQ(angle, 0.0);
    ASSERT_GE(changes.count(), 1);
    // The signal's first argument is the element ID and its second a change code: 0 for this type
    // change, 3 for a format change, and 4 and 6 in the sensor distance and cardan bracket tests.
    EXPECT_EQ(changes.last().at(0).toLongLong(), coupling.GetElementID());
    EXPECT_EQ(changes.last().at(1).toLongLong(), 0);

    // Formats: unchanged and refused give false, a new one code 3.
    changes.clear();
    EXPECT_FALSE(coupling.SetCouplingFormat(CouplingCB::CF_OFFSET_LEFT_OFFSET_RIGHT));
    // A spacer refuses CF_ANGLE_OFFSET, and neither the unchanged format nor the refused one emits
    // a signal.
    EXPECT_FALSE(coupling.SetCouplingFormat(CouplingCB::CF_ANGLE_OFFSET));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(coupling.SetCouplingFormat(CouplingCB::CF_GAP_OFFSET_LEFT));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(1).toLongLong(), 3);
    // Through the value set the coupling's own operation is reached.
    CBBaseCoupling& set = coupling;
    changes.clear();
    set.SetCouplingFormat(CouplingCB::CF_GAP_OFFSET_RIGHT);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(CouplingTest, LeftDiameterFollowsTheDiameterButOnASpacer)
{
    CBCoupling flex;
    // On a coupling that is not a spacer, every SetDiameter copies into the left diameter. Here it
    // overwrites 80 with 120, and a later kCouplingTestU makes the left diameter undefined as
    // well.
    flex.SetLeftDiameter(80.0, "80");
    flex.SetDiameter(120.0, "120");
    EXPECT_EQ(flex.GetCouplingLeftDiameter(), 120.0);
    flex.SetDiameter(kCouplingTestU, "");
    EXPECT_EQ(flex.GetCouplingLeftDiameter(), kCouplingTestU);
    // A left diameter fills no diameter but on a spacer.
    flex.SetLeftDiameter(90.0, "90");
    EXPECT_EQ(flex.GetCouplingDiameter(), kCouplingTestU);

    // On a spacer each value fills the other only while that other is undefined: diameter 120
    // fills the empty left diameter, but 140 leaves it at 120; likewise left 100 fills the empty
    // diameter and 70 does not.
    CBCoupling spacer;
    spacer.SetCouplingType(CouplingCB::CT_SPACER);
    // Both values are cleared first so that the first SetDiameter meets an undefined left
    // diameter.
    spacer.SetDiameter(kCouplingTestU, "");
    spacer.SetLeftDiameter(kCouplingTestU, "");
    spacer.SetDiameter(120.0, "120");
    EXPECT_EQ(spacer.GetCouplingLeftDiameter(), 120.0);
    spacer.SetDiameter(140.0, "140");
    EXPECT_EQ(spacer.GetCouplingLeftDiameter(), 120.0);
    spacer.SetDiameter(kCouplingTestU, "");
    spacer.SetLeftDiameter(100.0, "100");
    EXPECT_EQ(spacer.GetCouplingDiameter(), 100.0);
    spacer.SetLeftDiameter(70.0, "70");
    EXPECT_EQ(spacer.GetCouplingDiameter(), 100.0);
}

TEST_F(CouplingTest, CheckBeforeResultsByTypeAndFormat)
{
    // Each row sets the type, the format and which of diameter, left diameter and length are
    // defined, and gives the error code CheckBeforeResults must leave; 0 means the check returns
    // true.
    struct Case {
        CouplingCB::ECouplingType type;
        CouplingCB::ECouplingFormat format;
        bool diameter, leftDiameter, length;
        long error; // 0: passes
    };
    // Reading the rows: CT_CARDAN and CT_SPACER give 307008 when no length is set. Gap formats
    // give 307009 unless the diameter they need is defined: the plain one for CF_GAP,
    // CF_GAP_OFFSET and CF_GAP_OFFSET_RIGHT, the left one for CF_GAP_OFFSET_LEFT, and both for
    // CF_GAP_LEFT_GAP_RIGHT.
    const Case cases[] = {
        { CouplingCB::CT_SHORT_FLEX, CouplingCB::CF_ANGLE_OFFSET, false, false, false, 0 },
        { CouplingCB::CT_SHORT_FLEX, CouplingCB::CF_GAP_OFFSET, false, true, true, 307009 },
        { CouplingCB::CT_SHORT_FLEX, CouplingCB::CF_GAP_OFFSET, true, false, false, 0 },
        { CouplingCB::CT_SINGLE_PLAIN, CouplingCB::CF_GAP, false, true, true, 307009 },
        { CouplingCB::CT_SINGLE_PLAIN, CouplingCB::CF_ANGLE, false, false, false, 0 },
        { CouplingCB::CT_CARDAN, CouplingCB::CF_ANGLE, false, false, false, 307008 },
        { CouplingCB::CT_CARDAN, CouplingCB::CF_ANGLE, false, false, true, 0 },
        { CouplingCB::CT_CARDAN, CouplingCB::CF_GAP, false, true, true, 307009 },
        { CouplingCB::CT_CARDAN, CouplingCB::CF_GAP, true, false, true, 0 },
        { CouplingCB::CT_SPACER, CouplingCB::CF_OFFSET_LEFT_OFFSET_RIGHT, false, false, false, 307008 },
        { CouplingCB::CT_SPACER, CouplingCB::CF_OFFSET_LEFT_OFFSET_RIGHT, false, false, true, 0 },
        { CouplingCB::CT_SPACER, CouplingCB::CF_GAP_OFFSET_LEFT, false, true, true, 0 },
        { CouplingCB::CT_SPACER, CouplingCB::CF_GAP_OFFSET_LEFT, true, false, true, 307009 },
        { CouplingCB::CT_SPACER, CouplingCB::CF_GAP_OFFSET_RIGHT, true, false, true, 0 },
        { CouplingCB::CT_SPACER, CouplingCB::CF_GAP_OFFSET_RIGHT, false, true, true, 307009 },
        { CouplingCB::CT_SPACER, CouplingCB::CF_GAP_LEFT_GAP_RIGHT, true, false, true, 307009 },
        { CouplingCB::CT_SPACER, CouplingCB::CF_GAP_LEFT_GAP_RIGHT, true, true, true, 0 },
    };
    for (const Case& c : cases) {
        CBCoupling coupling;
        coupling.SetCouplingType(c.type);
        // SetCouplingFormat returns false when the format is already set, as with a spacer's own
        // CF_OFFSET_LEFT_OFFSET_RIGHT, so that case is accepted by reading the format back.
        ASSERT_TRUE(coupling.SetCouplingFormat(c.format) || coupling.GetCouplingFormat() == c.format);
        // The defined one first: each fills the other while it is undefined.
        if (c.diameter) {
            coupling.SetDiameter(100.0, "");
            coupling.SetLeftDiameter(c.leftDiameter ? 90.0 : kCouplingTestU, "");
        } else {
            coupling.SetLeftDiameter(c.leftDiameter ? 90.0 : kCouplingTestU, "");
            coupling.SetDiameter(kCouplingTestU, "");
        }
        coupling.SetCouplingLength(c.length ? 300.0 : kCouplingTestU, "");
        // Clearing first means GetLastError afterwards reflects only this check;
        // CheckBeforeResults reports the element ID through its out parameter whether it passes or
        // fails.
        coupling.ClearError(false);
        long element = 0;
        EXPECT_EQ(coupling.CheckBeforeResults(element), c.error == 0) << c.type << " " << c.format;
        EXPECT_EQ(element, coupling.GetElementID());
        EXPECT_EQ(coupling.GetLastError(true), c.error) << c.type << " " << c.format;
        // A failing check must also leave number 300006 and this method's name in entry 0 of the
        // translator history.
        if (c.error) {
            EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetNumber(), 300006);
            EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetMethodName(), "CheckBeforeResults");
        }
    }
}

TEST_F(CouplingTest, TotalLengthOnlyOfCardanAndSpacer)
{
    // GetTotalLength counts the coupling length only for CT_CARDAN and CT_SPACER, and the other
    // types give 0 even with 450 set. Under the fixture's settings the value in units equals the
    // plain value.
    const std::pair<CouplingCB::ECouplingType, double> cases[]
        = { { CouplingCB::CT_SHORT_FLEX, 0.0 }, { CouplingCB::CT_SINGLE_PLAIN, 0.0 },
              { CouplingCB::CT_CARDAN, 450.0 }, { CouplingCB::CT_SPACER, 450.0 } };
    for (auto c : cases) {
        CBCoupling coupling;
        coupling.SetCouplingType(c.first);
        coupling.SetCouplingLength(450.0, "450");
        EXPECT_EQ(coupling.GetTotalLength(), c.second) << c.first;
        EXPECT_EQ(coupling.GetTotalLengthInUnits(), c.second) << c.first;
    }
    CBCoupling undefined;
    undefined.SetCouplingType(CouplingCB::CT_SPACER);
    // A spacer without a length returns kCouplingTestU, not 0.
    EXPECT_EQ(undefined.GetTotalLength(), kCouplingTestU);
}

TEST_F(CouplingTest, CardanBracketChoosesTheMeasurementMode)
{
    struct Case {
        CouplingCB::ECouplingType type;
        int modeBefore;
        int bracket;
        int modeAfter;
    };
    // On a cardan, brackets 1 to 4 force modes 8, 7, 9 and 9 whatever the mode was before; bracket
    // 5 keeps mode 2 but turns mode 1 into 3. On a short flex the bracket is stored and the mode
    // stays 1.
    const Case cases[] = { { CouplingCB::CT_CARDAN, 1, 1, 8 }, { CouplingCB::CT_CARDAN, 1, 2, 7 },
        { CouplingCB::CT_CARDAN, 1, 3, 9 }, { CouplingCB::CT_CARDAN, 1, 4, 9 },
        { CouplingCB::CT_CARDAN, 2, 5, 2 }, { CouplingCB::CT_CARDAN, 1, 5, 3 },
        { CouplingCB::CT_SHORT_FLEX, 1, 5, 1 } };
    for (const Case& c : cases) {
        CBCoupling coupling;
        coupling.SetCouplingType(c.type);
        coupling.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(c.modeBefore));
        // The spy is created after SetMeasurementMode so that only the bracket change is counted:
        // exactly one signal with code 6, and setting the same bracket again emits nothing.
        QSignalSpy changes(&coupling, &CBObject::signalChangeHappen);
        coupling.SetCardanBracketType(CBCoupling::ECardanBracketType(c.bracket));
        EXPECT_EQ(coupling.GetCardanBracketType(), c.bracket);
        EXPECT_EQ(coupling.GetMeasurementMode(), c.modeAfter) << c.type << " " << c.bracket;
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.at(0).at(1).toLongLong(), 6);
        coupling.SetCardanBracketType(CBCoupling::ECardanBracketType(c.bracket));
        EXPECT_EQ(changes.count(), 1);
    }
}

TEST_F(CouplingTest, SensorDistancesReachOnlyMatchingMeasurementsWithoutOne)
{
    CBCoupling coupling;
    // The coupling's sensor type 1 goes to each measurement it creates, so all four start out
    // matching; the test then makes two of them differ.
    coupling.SetSensorType(CJXKorvathenSensor::ESensorType(1));
    auto* matching = static_cast<CBSensorBaseMeasurement*>(
        coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, true));
    auto* own = static_cast<CBSensorBaseMeasurement*>(
        coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true));
    auto* otherLaser = static_cast<CBSensorBaseMeasurement*>(
        coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true));
    auto* otherSensor = static_cast<CBSensorBaseMeasurement*>(
        coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true));
    ASSERT_TRUE(matching && own && otherLaser && otherSensor);
    // own gets distances of its own before the coupling-level distance is set.
    own->SetDistanceFromSensorToCoupling(50.0, "50");
    own->SetDistanceFromSensorToLaser(60.0, "60");
    otherLaser->SetLaserPosition(CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
    otherSensor->SetSensorType(CJXKorvathenSensor::ESensorType(4));

    QSignalSpy changes(&coupling, &CBObject::signalChangeHappen);
    // The coupling distance reaches only measurements of the coupling's sensor type, without
    // LASER_POSITION_REVERSED and without a distance of their own. matching takes 300, own keeps
    // 50, and the reversed-laser and type-4 measurements stay undefined; the last signal carries
    // code 4.
    coupling.SetDistFromSensorToCoupling(300.0, "300");
    EXPECT_EQ(matching->GetDistanceFromSensorToCoupling().GetValue(), 300.0);
    EXPECT_EQ(own->GetDistanceFromSensorToCoupling().GetValue(), 50.0);
    EXPECT_FALSE(otherLaser->GetDistanceFromSensorToCoupling().IsDefined());
    EXPECT_FALSE(otherSensor->GetDistanceFromSensorToCoupling().IsDefined());
    ASSERT_GE(changes.count(), 1);
    EXPECT_EQ(changes.last().at(1).toLongLong(), 4);

    // The laser distance goes to Kantro measurements only.
    own->SetDistanceFromSensorToLaser(kCouplingTestU, "");
    // own's laser distance was cleared just before, so it takes 120; the Gyrenta measurement and
    // the reversed-laser Kantro stay undefined.
    coupling.SetDistFromSensorToLaser(120.0, "120");
    EXPECT_FALSE(matching->GetDistanceFromSensorToLaser().IsDefined());
    EXPECT_EQ(own->GetDistanceFromSensorToLaser().GetValue(), 120.0);
    EXPECT_FALSE(otherLaser->GetDistanceFromSensorToLaser().IsDefined());
}

TEST_F(CouplingTest, ResolutionComesFromTheTrain)
{
    CBCoupling loose;
    // A coupling without a train gives RES_STANDARD.
    EXPECT_EQ(loose.GetResolution(), CouplingCB::RES_STANDARD);
    CBTrain train;
    CBCoupling coupling(&train, 1500.0, nullptr, nullptr);
    // The resolution is set on the train after the coupling exists and still shows through the
    // coupling, so the coupling reflects later changes to its train's properties.
    train.GetTrainProperties().SetCouplingResolution(CouplingCB::RES_HIGH);
    const CBBaseCoupling& set = coupling;
    EXPECT_EQ(set.GetResolution(), CouplingCB::RES_HIGH);
}

TEST_F(CouplingTest, MeasurementLimitOfTheSettingsAndTheFixedBound)
{
    CBCoupling coupling;
    // 49 measurements leave room for exactly one more under the limit of 50 that appears in the
    // message below.
    for (int i = 0; i < 49; ++i)
        ASSERT_NE(coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
    EXPECT_TRUE(coupling.CheckLimits());
    EXPECT_NE(coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
    // The 51st add is refused with 307000, text 289 is filled with 50, and the list stays at 50.
    EXPECT_EQ(coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
    EXPECT_EQ(coupling.GetLastError(true), 307000);
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetNumber(), 300004);
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetInfo(), "at most 50 measurements");
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetMethodName(), "CheckLimits");
    EXPECT_EQ(coupling.GetNumberOfMeasurements(), 50);

    // Raising the settings limit to 300 lets the list grow, but a fixed bound stops it at 200: the
    // 201st add fails with 307001 even though the setting would allow 300.
    m_Settings->limits[2] = 300;
    for (int i = 50; i < 200; ++i)
        ASSERT_NE(coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr) << i;
    EXPECT_EQ(coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
    EXPECT_EQ(coupling.GetLastError(true), 307001);
    EXPECT_EQ(coupling.GetNumberOfMeasurements(), 200);
}

TEST_F(CouplingTest, NewMeasurementsTakeTheSensorSetupAndBecomeTheAveragedOne)
{
    CBCoupling coupling;
    coupling.SetDistFromSensorToCoupling(250.0, "250");
    coupling.SetSensorType(CJXKorvathenSensor::ESensorType(4));
    // Distance 250 and sensor type 4 are set before the add, and the new measurement takes both;
    // its coupling is this one, but it has no QObject parent.
    CBBaseMeasurement* first = coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCoupling(), &coupling);
    EXPECT_EQ(first->parent(), nullptr);
    auto* sensor = static_cast<CBSensorBaseMeasurement*>(first);
    EXPECT_EQ(sensor->GetDistanceFromSensorToCoupling().GetValue(), 250.0);
    EXPECT_EQ(sensor->GetSensorType(), 4);

    // A copy carries the coupling's set-up, not its source's.
    CBGyrentaMeasurement source;
    CouplingTestAddPoints(source, 5);
    source.SetDistanceFromSensorToCoupling(90.0, "90");
    source.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    // Adding from a source makes a new measurement of the same type with the source's 5 points,
    // but with the coupling's distance 250 instead of the source's 90.
    CBBaseMeasurement* copy = coupling.AddMeasurement(source, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA);
    EXPECT_EQ(
        static_cast<CBSensorBaseMeasurement*>(copy)->GetDistanceFromSensorToCoupling().GetValue(), 250.0);
    EXPECT_EQ(static_cast<CBGyrentaMeasurement*>(copy)->GetNumberOfMeasuredPoints(true), 5);
    // The false argument makes the new measurement the only averaged one and the selected one:
    // "gG", selection 1, results available, and it becomes the last measurement.
    EXPECT_EQ(Flags(coupling), "gG");
    EXPECT_EQ(coupling.GetSelectedMeasurement(), 1);
    EXPECT_TRUE(coupling.AreResultsAvailable());
    EXPECT_EQ(coupling.GetLastMeasurement(), copy);

    // Appending only changes neither flags nor selection.
    ASSERT_NE(coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
    EXPECT_EQ(Flags(coupling), "gGk");
    EXPECT_EQ(coupling.GetSelectedMeasurement(), 1);

    // An unreliable measurement is refused and changes nothing.
    CBGyrentaMeasurement unreliable;
    CouplingTestAddPoints(unreliable, 2);
    // Two points give reliability 1, which AddMeasurement refuses with 307012 without touching the
    // list or the flags.
    ASSERT_EQ(unreliable.GetReliability(), 1);
    EXPECT_EQ(coupling.AddMeasurement(unreliable, false), nullptr);
    EXPECT_EQ(coupling.GetLastError(true), 307012);
    EXPECT_EQ(Flags(coupling), "gGk");

    // Types 0, 10 and -1 are each refused with 307006 and history number 300003; the count stays
    // at the three already added.
    for (int type : { 0, 10, -1 }) {
        EXPECT_EQ(coupling.AddMeasurement(CBBaseMeasurement::EMeasurementType(type), false), nullptr);
        EXPECT_EQ(coupling.GetLastError(true), 307006) << type;
        EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetNumber(), 300003);
    }
    EXPECT_EQ(coupling.GetNumberOfMeasurements(), 3);

    coupling.ClearAllMeasurementsUsedToAverage();
    // Once no measurement is averaged, results are no longer available.
    EXPECT_FALSE(coupling.AreResultsAvailable());
}

TEST_F(CouplingTest, AveragedMeasurementsLieBetweenTheSameMoves)
{
    // CouplingWithMoves makes the move entry a CouplingTestMeasurement, so the list can hold a
    // move without the real move class.
    CouplingWithMoves coupling;
    // A, B, M, C, D
    for (auto type : { CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA,
             CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, CBBaseMeasurement::MEASUREMENT_TYPE_MOVE,
             CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA })
        ASSERT_NE(coupling.AddMeasurement(type, true), nullptr);
    ASSERT_EQ(Flags(coupling), "ggmgg");
    // Which of A, B, M, C, D may be set, by what is used.
    const std::pair<std::vector<long>, std::string> cases[] = {
        { { 1 }, "yynnn" },
        { { 4 }, "nnnyy" },
        { { 3 }, "nnnyy" },
        { {}, "yyyyy" },
        { { 2 }, "nnnnn" },
        { { 0, 1 }, "yynnn" },
    };
    for (const auto& c : cases) {
        // Each case starts from a cleared list, so only the listed indices are averaged.
        coupling.ClearAllMeasurementsUsedToAverage();
        for (long i : c.first)
            coupling.GetMeasurementAt(i)->SetUsedToAverage(true);
        std::string allowed;
        for (long i = 0; i < 5; ++i)
            allowed += coupling.CheckMeasurementUsedToAverage(i, true) ? 'y' : 'n';
        EXPECT_EQ(allowed, c.second) << (c.first.empty() ? -1 : c.first[0]);
    }
    coupling.GetMeasurementAt(1)->SetUsedToAverage(true);
    // Clearing is always allowed; outside the list nothing is.
    for (long i = 0; i < 5; ++i)
        EXPECT_TRUE(coupling.CheckMeasurementUsedToAverage(i, false));
    // Indices -1 and 5 lie outside the five entries and are refused for setting and clearing
    // alike.
    for (long i : { -1L, 5L })
        for (bool set : { true, false })
            EXPECT_FALSE(coupling.CheckMeasurementUsedToAverage(i, set));
}

TEST_F(CouplingTest, DeletingAndSelecting)
{
    CBCoupling coupling;
    ASSERT_NE(coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, false), nullptr);
    // Deleting the only measurement empties the list and leaves selection 0; a second delete at 0
    // fails without setting an error.
    EXPECT_TRUE(coupling.DeleteMeasurementAt(0));
    EXPECT_EQ(coupling.GetNumberOfMeasurements(), 0);
    EXPECT_EQ(coupling.GetSelectedMeasurement(), 0);
    EXPECT_FALSE(coupling.DeleteMeasurementAt(0));
    EXPECT_EQ(coupling.GetLastError(false), 0);

    for (int i = 0; i < 3; ++i)
        ASSERT_NE(coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, false), nullptr);
    // Measurement 0 gets mode 4 while the coupling has mode 2, so the selection calls below show
    // which mode wins.
    coupling.GetMeasurementAt(0)->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(4));
    coupling.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
    // Index 5 is out of range for three entries and is ignored: both the selection and the mode
    // stay as they were.
    coupling.SetSelectedMeasurement(5);
    EXPECT_EQ(coupling.GetSelectedMeasurement(), 0);
    EXPECT_EQ(coupling.GetMeasurementMode(), 2);
    // With false the coupling keeps its own mode; the one-argument call copies the selected
    // measurement's mode 4 into the coupling.
    coupling.SetSelectedMeasurement(0, false);
    EXPECT_EQ(coupling.GetMeasurementMode(), 2);
    coupling.SetSelectedMeasurement(0);
    EXPECT_EQ(coupling.GetMeasurementMode(), 4);

    // A measurement of a user label stays.
    coupling.GetMeasurementAt(1)->AddHistoryLinkID(3, false);
    // A measurement linked to history label 3 cannot be deleted: error 307013, and the count is
    // unchanged.
    EXPECT_FALSE(coupling.DeleteMeasurementAt(1));
    EXPECT_EQ(coupling.GetLastError(true), 307013);
    EXPECT_EQ(coupling.GetNumberOfMeasurements(), 3);

    // The selection follows the end of the list.
    coupling.SetSelectedMeasurement(2);
    QPointer<CBBaseMeasurement> removed = coupling.GetMeasurementAt(2);
    // Deleting the selected last entry destroys the object, as the QPointer turning null shows,
    // and moves the selection to the new last index 1.
    EXPECT_TRUE(coupling.DeleteMeasurementAt(2));
    EXPECT_TRUE(removed.isNull());
    EXPECT_EQ(coupling.GetSelectedMeasurement(), 1);

    // RemoveAllMeasurements empties the list but leaves the selection at 1, and it clears the last
    // measurement, its modifier and its date.
    coupling.RemoveAllMeasurements();
    EXPECT_EQ(coupling.GetNumberOfMeasurements(), 0);
    EXPECT_EQ(coupling.GetSelectedMeasurement(), 1);
    EXPECT_EQ(coupling.GetLastMeasurement(), nullptr);
    EXPECT_TRUE(coupling.GetLastMeasurementModifier().isEmpty());
    EXPECT_TRUE(coupling.GetLastMeasurementDate().isNull());
}

TEST_F(CouplingTest, CopiesOfTheListAndOfTheCoupling)
{
    CouplingWithMoves source;
    // The distance of 100 is set before the adds, and the Kantro is then given 70 of its own so
    // that the copies can show which value they keep.
    source.SetDistFromSensorToCoupling(100.0, "100");
    ASSERT_NE(source.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, false), nullptr);
    ASSERT_NE(source.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
    static_cast<CBSensorBaseMeasurement*>(source.GetMeasurementAt(1))
        ->SetDistanceFromSensorToCoupling(70, "70");

    // With true the measurements are copied as new objects held by the copy: each reports the copy
    // as its coupling and its QObject parent, and the flags "Gk" carry over.
    CBCoupling copy(&source, nullptr, "", true);
    ASSERT_EQ(copy.GetNumberOfMeasurements(), 2);
    EXPECT_EQ(Flags(copy), "Gk");
    for (long i = 0; i < 2; ++i) {
        EXPECT_NE(copy.GetMeasurementAt(i), source.GetMeasurementAt(i));
        EXPECT_EQ(copy.GetMeasurementAt(i)->GetCoupling(), &copy);
        EXPECT_EQ(copy.GetMeasurementAt(i)->parent(), &copy);
    }
    // No sensor set-up applied to copies of a list.
    EXPECT_EQ(static_cast<CBSensorBaseMeasurement*>(copy.GetMeasurementAt(1))
                  ->GetDistanceFromSensorToCoupling()
                  .GetValue(),
        70.0);
    CBCoupling without(&source, nullptr, "", false);
    EXPECT_EQ(without.GetNumberOfMeasurements(), 0);

    // A measurement of no known type ends the copy where it stands.
    ASSERT_NE(source.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true), nullptr);
    // The move entry's type becomes NONE after creation. A plain CBCoupling cannot create that
    // type, so CopyListOfMeasurements keeps the first two and returns false, and the copy
    // constructor records 307007.
    static_cast<CouplingTestMeasurement*>(source.GetMeasurementAt(2))->m_eType
        = CBBaseMeasurement::MEASUREMENT_TYPE_NONE;
    CBCoupling partial;
    EXPECT_FALSE(partial.CopyListOfMeasurements(source));
    EXPECT_EQ(partial.GetNumberOfMeasurements(), 2);
    CBCoupling failed(&source, nullptr, "", true);
    EXPECT_EQ(failed.GetLastError(true), 307007);
}

TEST_F(CouplingTest, HistoryLabelsOfTheMeasurements)
{
    CBCoupling coupling;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
    // Measurement 1 gets the latest time, 2 the middle one and 0 the earliest; 0 and 2 are
    // averaged, and 1 already carries link 7.
    coupling.GetMeasurementAt(0)->SetTime(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    coupling.GetMeasurementAt(1)->SetTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    coupling.GetMeasurementAt(2)->SetTime(QDateTime(QDate(2024, 4, 1), QTime(10, 0)));
    coupling.GetMeasurementAt(0)->SetUsedToAverage(true);
    coupling.GetMeasurementAt(2)->SetUsedToAverage(true);
    coupling.GetMeasurementAt(1)->AddHistoryLinkID(7, false);

    // Storing label 7 links exactly the averaged measurements and takes the link from the others,
    // so measurement 1 loses it.
    coupling.StoreCurrentHistoryLabel(7, false);
    EXPECT_TRUE(coupling.GetMeasurementAt(0)->HasHistoryLinkID(7));
    EXPECT_FALSE(coupling.GetMeasurementAt(1)->HasHistoryLinkID(7));
    EXPECT_TRUE(coupling.GetMeasurementAt(2)->HasHistoryLinkID(7));
    // Label 7's last date is measurement 2's time, the later of the two linked, even though
    // measurement 1 is later still. The unused label 8 gives a null date, and the call without a
    // label also gives measurement 2's time.
    EXPECT_EQ(coupling.GetLastMeasurementDate(7), QDateTime(QDate(2024, 4, 1), QTime(10, 0)));
    EXPECT_TRUE(coupling.GetLastMeasurementDate(8).isNull());
    EXPECT_EQ(coupling.GetLastMeasurementDate(), QDateTime(QDate(2024, 4, 1), QTime(10, 0)));

    // Deleting the link clears it from every measurement.
    coupling.DeleteHistoryLink(7);
    for (long i = 0; i < 3; ++i)
        EXPECT_FALSE(coupling.GetMeasurementAt(i)->HasHistoryLinkID(7));
}

TEST_F(CouplingTest, TypeChangeKeepsOnlyATableTheUserChose)
{
    struct Case {
        CBTolerance::EToleranceType type;
        bool userChosen;
        bool tableKept;
    };
    // Only a table the user chose survives a type change; an automatic table, or a user-chosen
    // tolerance that is not a table, has its values reset, and in every case the type returns to
    // TOLERANCE_TABLE.
    const Case cases[] = { { CBTolerance::TOLERANCE_TABLE, false, false },
        { CBTolerance::TOLERANCE_TABLE, true, true }, { CBTolerance::TOLERANCE_MAX_VALUE, true, false },
        { CBTolerance::TOLERANCE_SLIDING_FRICTION, false, false } };
    for (const Case& c : cases) {
        CBCoupling coupling;
        EXPECT_EQ(coupling.GetToleranceType(), CBTolerance::TOLERANCE_TABLE);
        EXPECT_FALSE(coupling.IsUserChosenTolerance());
        EXPECT_EQ(coupling.GetToleranceTable().GetCoupling(), &coupling);
        coupling.SetToleranceType(c.type);
        coupling.SetUserChosenTolerance(c.userChosen);
        // The angle written into the tolerance table is read back after each type change to see
        // whether the table's values were reset.
        CBBaseCoupling& table = coupling.GetToleranceTable();
        table.SetAngle(0.5, DIRECTION_X);

        coupling.SetCouplingType(CouplingCB::CT_SHORT_FLEX);
        double angle = 0.0;
        table.CBBaseCoupling::GetAngle(angle, DIRECTION_X, 0);
        EXPECT_EQ(angle, 0.5) << "unchanged type";

        // Changing to CT_CARDAN is a real change, so the table resets unless the user chose it.
        coupling.SetCouplingType(CouplingCB::CT_CARDAN);
        table.CBBaseCoupling::GetAngle(angle, DIRECTION_X, 0);
        EXPECT_EQ(angle, c.tableKept ? 0.5 : 0.0) << c.type << " " << c.userChosen;
        EXPECT_EQ(coupling.GetToleranceType(), CBTolerance::TOLERANCE_TABLE);
    }

    // Switching tolerance and type together.
    CBCoupling coupling;
    QSignalSpy modified(&coupling, &CBObject::signalModified);
    // A new coupling already has tolerance on with a table, so this call changes nothing and emits
    // no signalModified.
    coupling.SetToleranceEnabled(true, CBTolerance::TOLERANCE_TABLE);
    EXPECT_EQ(modified.count(), 0);
    // Turning tolerance off still stores the given type, and a copy keeps that type while its
    // table points back at the copy.
    coupling.SetToleranceEnabled(false, CBTolerance::TOLERANCE_MAX_VALUE);
    EXPECT_FALSE(coupling.IsToleranceEnabled());
    EXPECT_EQ(coupling.GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    CBCoupling copy(&coupling, nullptr, "", false);
    EXPECT_EQ(copy.GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    EXPECT_EQ(copy.GetToleranceTable().GetCoupling(), &copy);
}

TEST_F(CouplingTest, VibrationReadingsAreCopiedAndLeaveWithTheMeasurements)
{
    CBCoupling coupling;
    CBVVibroMeasurement reading;
    reading.SetValue(2.5);
    coupling.SetEnvironmentVibrationMeasurement(reading);
    EXPECT_EQ(coupling.GetEnvironmentVibrationMeasurement().GetValue(), 2.5);

    QSignalSpy childModified(&coupling, &CBObject::signalChildModified);
    // Each add stores a new object holding the reading's value at that moment, so changing reading
    // to 4.0 afterwards leaves the first stored value at 2.5; an add emits signalChildModified.
    ASSERT_TRUE(coupling.AddVibrationMeasurement(reading));
    reading.SetValue(4.0);
    ASSERT_TRUE(coupling.AddVibrationMeasurement(reading));
    ASSERT_EQ(coupling.GetNumberOfVibrationMeasurements(), 2u);
    EXPECT_GE(childModified.count(), 1);
    CBVVibroMeasurement* first = coupling.GetVibrationMeasurementAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &reading);
    EXPECT_EQ(first->GetValue(), 2.5);
    // Index 2 lies past the two readings, so the getter returns null and the delete fails without
    // changing the count.
    EXPECT_EQ(coupling.GetVibrationMeasurementAt(2), nullptr);
    EXPECT_FALSE(coupling.DeleteVibrationMeasurementAt(2));
    EXPECT_EQ(coupling.GetNumberOfVibrationMeasurements(), 2u);

    // The copy constructor copies the readings, not the pointers.
    CBCoupling copy(&coupling, nullptr, "", true);
    ASSERT_EQ(copy.GetNumberOfVibrationMeasurements(), 2u);
    EXPECT_NE(copy.GetVibrationMeasurementAt(1), coupling.GetVibrationMeasurementAt(1));
    EXPECT_EQ(copy.GetVibrationMeasurementAt(1)->GetValue(), 4.0);
    EXPECT_EQ(copy.GetEnvironmentVibrationMeasurement().GetValue(), 2.5);

    QPointer<CBVVibroMeasurement> deleted(coupling.GetVibrationMeasurementAt(0));
    // Deleting reading 0 destroys it and shifts the 4.0 reading down to index 0.
    EXPECT_TRUE(coupling.DeleteVibrationMeasurementAt(0));
    EXPECT_TRUE(deleted.isNull());
    EXPECT_EQ(coupling.GetVibrationMeasurementAt(0)->GetValue(), 4.0);

    QPointer<CBVVibroMeasurement> remaining(coupling.GetVibrationMeasurementAt(0));
    // RemoveAllMeasurements also destroys the vibration readings and returns the environment
    // reading to -999.666, the same value as kCouplingTestU.
    coupling.RemoveAllMeasurements();
    EXPECT_EQ(coupling.GetNumberOfVibrationMeasurements(), 0u);
    EXPECT_TRUE(remaining.isNull());
    EXPECT_EQ(coupling.GetEnvironmentVibrationMeasurement().GetValue(), -999.666);
}

TEST_F(CouplingTest, NewAveragedMeasurementLeavesTheSelectedHistoryLabel)
{
    CBTrain train;
    // One machine goes at the front and another at the end, and the coupling is expected at
    // element index 1 between them.
    ASSERT_NE(train.AddMachineAt(0), nullptr);
    ASSERT_NE(train.AddMachineAt(train.GetNumberOfElements()), nullptr);
    auto* coupling = qobject_cast<CBCoupling*>(train.GetElementAt(1));
    ASSERT_NE(coupling, nullptr);
    // Three labels, each linked to the measurement averaged when it was made.
    for (int i = 0; i < 3; ++i) {
        // Each round adds a measurement, makes it the only averaged one and adds a label, so label
        // i + 1 links measurement i.
        ASSERT_NE(coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
        coupling->ClearAllMeasurementsUsedToAverage();
        coupling->GetMeasurementAt(i)->SetUsedToAverage(true);
        train.AddHistoryLabel(QString("label %1").arg(i));
    }
    // Four labels: one already at index 0 plus the three added, and index 0 stays selected while
    // they are added.
    ASSERT_EQ(train.GetNumberOfHistoryLabels(), 4);
    EXPECT_EQ(train.GetSelectedHistoryLabelIndex(), 0);

    // Selecting a label averages what it links.
    train.SetSelectedHistoryLabelIndex(2);
    EXPECT_EQ(train.GetSelectedHistoryLabelIndex(), 2);
    // Label 2 was added while measurement 1 was averaged, hence "kKk"; label 3 averages
    // measurement 2.
    EXPECT_EQ(Flags(*coupling), "kKk");
    train.SetSelectedHistoryLabelIndex(3);
    EXPECT_EQ(Flags(*coupling), "kkK");

    // Appending with true keeps label 3 selected. Adding with false makes the new measurement the
    // averaged one, which drops the selection back to label 0 and gives "kkkkK".
    ASSERT_NE(coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
    EXPECT_EQ(train.GetSelectedHistoryLabelIndex(), 3);
    ASSERT_NE(coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, false), nullptr);
    EXPECT_EQ(train.GetSelectedHistoryLabelIndex(), 0);
    EXPECT_EQ(Flags(*coupling), "kkkkK");
    // Leaving label 3 stored the averaging it had.
    EXPECT_TRUE(coupling->GetMeasurementAt(2)->HasHistoryLinkID(train.GetHistoryLabelItem(3)->GetID()));
}

TEST_F(CouplingTest, MovePointsCountedOverTheMoveMeasurements)
{
    CBCoupling coupling;
    // An empty coupling counts no move points.
    EXPECT_EQ(coupling.GetNumberOfSingleMoveMeasurements(), 0);
    auto* first = qobject_cast<CBMoveMeasurement*>(
        coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true));
    ASSERT_NE(first, nullptr);
    // The Kantro between the two move measurements adds nothing to the counts.
    ASSERT_NE(coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
    auto* second = qobject_cast<CBMoveMeasurement*>(
        coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true));
    ASSERT_NE(second, nullptr);
    for (int i = 0; i < 3; ++i)
        first->AddMovePoint();
    second->AddMovePoint();
    ASSERT_EQ(first->GetMovePoints().GetCount(), 3u);
    // New points start as STATUS_VALID. One point in each move measurement is set to another
    // status, so two of the four points count with errors and two without.
    ASSERT_EQ(first->GetMovePoints().GetAt(1u)->GetStatus(), CBMovePoint::STATUS_VALID);
    first->GetMovePoints().GetAt(1u)->SetStatus(CBMovePoint::STATUS_2);
    second->GetMovePoints().GetAt(0u)->SetStatus(CBMovePoint::STATUS_0);
    EXPECT_EQ(coupling.GetNumberOfSingleMoveMeasurements(), 4);
    EXPECT_EQ(coupling.GetNumberOfSingleMoveMeasurementsWithErrors(), 2);
    EXPECT_EQ(coupling.GetNumberOfSingleMoveMeasurementsWithoutErrors(), 2);
}
