// The four report kinds of the report screen: title, description, colour
// and the sections each carries for the document's data, and the
// predicates that decide it.

#include "apps/shaft/tests/reports/ReportPicturesFixture.h"

#include "apps/shaft/reports/CSHReport.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"

#include <functional>
#include <memory>

namespace {

// Expected section class names, compared with the class name each child of the report reports
// through its meta-object.
const char* const kKindsFile = "CSHReportFileInfo";
const char* const kKindsInfo = "CSHReportTrainInfo";
const char* const kKindsDimensions = "CSHReportTrainDimensions";
const char* const kKindsDimensionsGr = "CSHReportTrainDimensionsGr";
const char* const kKindsResults = "CSHReportTrainResults";
const char* const kKindsResultsGr = "CSHReportTrainResultsGr";
const char* const kKindsCorrections = "CSHReportTrainCorrections";
const char* const kKindsTargets = "CSHReportTrainTargets";
const char* const kKindsThermal = "CSHReportTrainThermalGrowth";
const char* const kKindsTolerances = "CSHReportTrainTolerances";
const char* const kKindsSoftFoot = "CSHReportTrainSoftFoot";
const char* const kKindsSoftFootGr = "CSHReportTrainSoftFootGr";
const char* const kKindsPipeStrain = "CSHReportPipeStrainMeasurements";

// Children are listed in the order they were added to the report, so every comparison below also
// checks the order of the sections.
QStringList KindsSections(const CRReport& report)
{
    QStringList names;
    for (const QObject* child : report.children())
        names << QString::fromLatin1(child->metaObject()->className());
    return names;
}

// A Brixel measurement of the coupling used to average, in that mode, with
// that many measured points.
CBBrixelMeasurement* KindsAddBrixel(CBCoupling* coupling, int mode, int points, bool used = true)
{
    // Adds a Brixel measurement through the coupling. A failed cast fails the test and returns
    // null.
    auto* brixel = qobject_cast<CBBrixelMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true));
    EXPECT_NE(brixel, nullptr);
    if (!brixel)
        return nullptr;
    brixel->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
    for (int i = 0; i < points; ++i)
        brixel->GetEllipse().AddMeasuredPoint(0.1 * i, 0.2, 0.3, 0.1 * i, 40.0 * i);
    // The used flag matters: the incomplete-measurement rule only looks at measurements used to
    // average.
    brixel->SetUsedToAverage(used);
    return brixel;
}

} // namespace

class ReportKindsTest : public ReportPicturesTest {
protected:
    void SetUp() override
    {
        ReportPicturesTest::SetUp();
        QMap<int, QString> texts = ShaftShellTest::Texts();
        // Texts for the kinds' titles and descriptions are added, so the report titles and
        // Text(number) read the same strings.
        for (int number : { 2527, 1565, 5259, 1564, 3176, 3211 })
            texts.insert(number, Text(number));
        k4test::UseEnglishTexts(texts);
        m_pScreen.reset(new CSHReport(nullptr));
    }
    void TearDown() override
    {
        // The screen is destroyed before the base TearDown runs.
        m_pScreen.reset();
        ReportPicturesTest::TearDown();
    }

    using Builder = void (CSHReport::*)(CRReport*, QFont);
    // Builds a kind into a local report and returns its section class names. The report and its
    // sections go away when the call returns.
    QStringList Build(Builder builder)
    {
        CRReport report(nullptr, 15, 15);
        (m_pScreen.get()->*builder)(&report, QFont());
        return KindsSections(report);
    }

    std::unique_ptr<CSHReport> m_pScreen;
};

TEST_F(ReportKindsTest, EachKindHasItsTitleDescriptionAndColour)
{
    BuildMeasuredTrain(2);
    struct SCase {
        Builder builder;
        int title;
        int description;
        QColor colour;
    };
    const SCase cases[] = {
        { &CSHReport::BuildFullReport, 2527, 1565, QColor(255, 255, 127) },
        { &CSHReport::BuildGraphicReport, 5259, 5259, QColor(255, 127, 127) },
        { &CSHReport::BuildTextReport, 1564, 1565, QColor(127, 255, 127) },
        { &CSHReport::BuildPipeStrainReport, 3176, 3211, QColor(127, 255, 255) },
    };
    for (const SCase& c : cases) {
        CRReport report(nullptr, 15, 15);
        (m_pScreen.get()->*c.builder)(&report, QFont());
        // The graphic kind uses text 5259 for both its title and its description.
        EXPECT_EQ(report.GetTitle(), Text(c.title));
        EXPECT_EQ(report.GetDescription(), Text(c.description));
        EXPECT_EQ(report.GetColor(), c.colour);
        // The colour must be fully opaque, alpha 255.
        EXPECT_EQ(report.GetColor().alpha(), 255);
        // Every section shows the report's colour in its title bar.
        for (QObject* child : report.children()) {
            // Only children that are CRSection are checked; other children are skipped.
            if (auto* section = qobject_cast<CRSection*>(child)) {
                EXPECT_EQ(section->GetHeaderBrush().color(), c.colour) << child->metaObject()->className();
            }
        }
        // A missing report is left alone.
        (m_pScreen.get()->*c.builder)(nullptr, QFont());
    }
}

// Measured and unmeasured trains differ only in the full report, where ResultsGr and Corrections
// appear only when measured. An incomplete Brixel measurement swaps ResultsGr for Results in the
// graphic kind and drops Corrections from the text kind. The pipe-strain kind never changes.
TEST_F(ReportKindsTest, SectionsFollowTheMeasurementsOfTheCouplings)
{
    struct SCase {
        const char* name;
        std::function<void()> prepare;
        QStringList full;
        QStringList graphic;
        QStringList text;
    };
    const SCase cases[] = {
        { "measured", [] { BuildMeasuredTrain(3); },
            { kKindsFile, kKindsInfo, kKindsDimensions, kKindsDimensionsGr, kKindsResults, kKindsResultsGr,
                kKindsCorrections, kKindsTargets, kKindsThermal, kKindsTolerances },
            { kKindsFile, kKindsDimensionsGr, kKindsResultsGr, kKindsTargets, kKindsThermal, kKindsTolerances,
                kKindsSoftFootGr, kKindsPipeStrain },
            { kKindsFile, kKindsInfo, kKindsDimensions, kKindsResults, kKindsCorrections, kKindsTargets,
                kKindsThermal, kKindsTolerances, kKindsSoftFoot, kKindsPipeStrain } },
        { "unmeasured", [] { BuildMeasuredTrain(3, false); },
            { kKindsFile, kKindsInfo, kKindsDimensions, kKindsDimensionsGr, kKindsResults, kKindsTargets,
                kKindsThermal, kKindsTolerances },
            { kKindsFile, kKindsDimensionsGr, kKindsResultsGr, kKindsTargets, kKindsThermal, kKindsTolerances,
                kKindsSoftFootGr, kKindsPipeStrain },
            { kKindsFile, kKindsInfo, kKindsDimensions, kKindsResults, kKindsCorrections, kKindsTargets,
                kKindsThermal, kKindsTolerances, kKindsSoftFoot, kKindsPipeStrain } },
        { "Brixel mode 0",
            [] {
                BuildMeasuredTrain(2, false);
                KindsAddBrixel(CouplingAt(1), 0, 8);
            },
            { kKindsFile, kKindsInfo, kKindsDimensions, kKindsDimensionsGr, kKindsResults, kKindsTargets,
                kKindsThermal, kKindsTolerances },
            { kKindsFile, kKindsDimensionsGr, kKindsResults, kKindsTargets, kKindsThermal, kKindsTolerances,
                kKindsSoftFootGr, kKindsPipeStrain },
            { kKindsFile, kKindsInfo, kKindsDimensions, kKindsResults, kKindsTargets, kKindsThermal,
                kKindsTolerances, kKindsSoftFoot, kKindsPipeStrain } },
    };
    for (const SCase& c : cases) {
        // Each case rebuilds the train, so nothing carries over from the case before.
        c.prepare();
        EXPECT_EQ(Build(&CSHReport::BuildFullReport), c.full) << c.name;
        EXPECT_EQ(Build(&CSHReport::BuildGraphicReport), c.graphic) << c.name;
        EXPECT_EQ(Build(&CSHReport::BuildTextReport), c.text) << c.name;
        EXPECT_EQ(Build(&CSHReport::BuildPipeStrainReport), QStringList({ kKindsFile, kKindsPipeStrain }))
            << c.name;
    }
}

// From the cases, a Brixel measurement used to average is incomplete in mode 0, or when it has no
// points and no distances. One not used to average, or a manual one, never is, and neither is a
// null coupling.
TEST_F(ReportKindsTest, IncompleteMeasurementsAreBrixelOnesInModeZeroOrWithoutPointsAndDistances)
{
    struct SCase {
        const char* name;
        int type;
        int mode;
        int points;
        bool used;
        bool distances;
        bool incomplete;
    };
    const SCase cases[] = {
        { "mode 0", CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, 0, 8, true, true, true },
        { "points, no distances", CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, 1, 8, true, false, false },
        { "no points, no distances", CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, 1, 0, true, false, true },
        { "no points, distances", CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, 1, 0, true, true, false },
        { "not averaged", CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, 0, 0, false, false, false },
        { "manual", CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, 0, 0, true, false, false },
    };
    for (const SCase& c : cases) {
        BuildMeasuredTrain(2, false);
        CBCoupling* coupling = CouplingAt(1);
        // Undefining the sensor-to-laser distance is what "no distances" means here.
        if (!c.distances)
            coupling->GetDistFromSensorToLaser().SetUndefined();
        if (c.type == CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL) {
            KindsAddBrixel(coupling, c.mode, c.points, c.used);
        } else {
            CBBaseMeasurement* measurement
                = coupling->AddMeasurement(CBBaseMeasurement::EMeasurementType(c.type), true);
            ASSERT_NE(measurement, nullptr);
            measurement->SetUsedToAverage(c.used);
        }
        EXPECT_EQ(CSHReport::IsIncompleteCouplingMeasurement(coupling), c.incomplete) << c.name;
        // HasIncompleteCouplingMeasurement scans every coupling of the train, so with one measured
        // coupling it agrees with the per-coupling check.
        EXPECT_EQ(CSHReport::HasIncompleteCouplingMeasurement(), c.incomplete) << c.name;
    }
    EXPECT_FALSE(CSHReport::IsIncompleteCouplingMeasurement(nullptr));
    // An earlier complete measurement does not hide a later incomplete one.
    BuildMeasuredTrain(3);
    KindsAddBrixel(CouplingAt(3), 0, 8);
    EXPECT_FALSE(CSHReport::IsIncompleteCouplingMeasurement(CouplingAt(1)));
    EXPECT_TRUE(CSHReport::HasIncompleteCouplingMeasurement());
    // Without a train nothing is incomplete.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    EXPECT_FALSE(CSHReport::HasIncompleteCouplingMeasurement());
    EXPECT_FALSE(CSHReport::HasMeasuredSoftFoot());
    EXPECT_FALSE(CSHReport::HasPipeStrainMeasurements());
}

// Soft foot joins the full report only for a movable machine with exactly two feet and measured
// values; a value of -1 counts as not measured.
TEST_F(ReportKindsTest, SoftFootJoinsTheFullReportOnlyForAMovableMachineOnTwoMeasuredFeet)
{
    struct SCase {
        const char* name;
        bool isStatic;
        int feet;
        bool measured;
        bool joins;
    };
    const SCase cases[] = {
        { "movable, two feet, measured", false, 2, true, true },
        { "static", true, 2, true, false },
        { "one foot", false, 1, true, false },
        { "three feet", false, 3, true, false },
        { "nothing measured", false, 2, false, false },
    };
    for (const SCase& c : cases) {
        BuildMeasuredTrain(2);
        CBMachine* machine = MachineAt(2);
        machine->RemoveAllFixations();
        for (int i = 0; i < c.feet; ++i)
            ASSERT_NE(machine->AddFixation(i, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
        machine->SetStatic(c.isStatic);
        // The other machine always takes the opposite flag, so the train always has one movable
        // machine.
        MachineAt(0)->SetStatic(!c.isStatic);
        AddSoftFoot(machine,
            c.measured ? std::initializer_list<double> { 0.1, 0.2, 0.3, 0.4 }
                       : std::initializer_list<double> { -1, -1, -1, -1 });
        EXPECT_EQ(CSHReport::HasMeasuredSoftFoot(), c.joins) << c.name;
        const QStringList full = Build(&CSHReport::BuildFullReport);
        EXPECT_EQ(full.contains(kKindsSoftFoot), c.joins) << c.name;
        EXPECT_EQ(full.contains(kKindsSoftFootGr), c.joins) << c.name;
        if (c.joins) {
            // When soft foot joins, the graphic soft-foot section comes right after the text one.
            EXPECT_EQ(full.indexOf(kKindsSoftFootGr), full.indexOf(kKindsSoftFoot) + 1);
        }
        // The other kinds carry their soft-foot section whatever was measured.
        EXPECT_TRUE(Build(&CSHReport::BuildTextReport).contains(kKindsSoftFoot)) << c.name;
        EXPECT_TRUE(Build(&CSHReport::BuildGraphicReport).contains(kKindsSoftFootGr)) << c.name;
    }
}

TEST_F(ReportKindsTest, PipeStrainChecksAddTheirSectionToTheFullReportAtItsEnd)
{
    BuildMeasuredTrain(3);
    EXPECT_FALSE(CSHReport::HasPipeStrainMeasurements());
    CBBrixelMeasurement first;
    CBBrixelMeasurement second;
    CBPipeStrainMeasurement check;
    // Empty measurements are enough; HasPipeStrainMeasurements only needs a check stored on a
    // coupling.
    check.SetMeasurements(first, second);
    check.SetCoupling(CouplingAt(3));
    ASSERT_TRUE(CouplingAt(3)->AddPipeStrainMeasurement(check));
    EXPECT_TRUE(CSHReport::HasPipeStrainMeasurements());
    const QStringList full = Build(&CSHReport::BuildFullReport);
    // The pipe-strain section is the last section of the full report, while the pipe-strain kind
    // keeps its two sections.
    EXPECT_EQ(full.last(), kKindsPipeStrain);
    EXPECT_EQ(Build(&CSHReport::BuildPipeStrainReport), QStringList({ kKindsFile, kKindsPipeStrain }));
}
