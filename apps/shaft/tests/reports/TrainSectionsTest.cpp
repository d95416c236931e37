// The train-level report sections: one child per machine or coupling in
// train order, their column captions, the corrections that depend on the
// results check, the pipe-strain captions and the tolerance sections.

#include "apps/shaft/tests/reports/ReportPicturesFixture.h"

#include "apps/shaft/reports/CSHReportCouplingPipeStrainMeasurements.h"
#include "apps/shaft/reports/CSHReportPipeStrainMeasurements.h"
#include "apps/shaft/reports/CSHReportTrainCorrections.h"
#include "apps/shaft/reports/CSHReportTrainDimensions.h"
#include "apps/shaft/reports/CSHReportTrainDimensionsGr.h"
#include "apps/shaft/reports/CSHReportTrainInfo.h"
#include "apps/shaft/reports/CSHReportTrainResults.h"
#include "apps/shaft/reports/CSHReportTrainResultsGr.h"
#include "apps/shaft/reports/CSHReportTrainSoftFoot.h"
#include "apps/shaft/reports/CSHReportTrainSoftFootGr.h"
#include "apps/shaft/reports/CSHReportTrainTargets.h"
#include "apps/shaft/reports/CSHReportTrainThermalGrowth.h"
#include "apps/shaft/reports/CSHReportTrainToleranceTable.h"
#include "apps/shaft/reports/CSHReportTrainTolerances.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/measurements/CBTolerance.h"

#include <QObjectList>

#include <functional>
#include <memory>

namespace {

using TrainSectionMaker = std::function<CRSection*(CRElement*)>;

// Returns a factory that builds a section of type T with a default font, the given parent and one
// fixed colour. Tests create sections through it with new and never delete them themselves.
template <class T> TrainSectionMaker TrainSectionOf()
{
    return [](CRElement* parent) -> CRSection* { return new T(QFont(), parent, QColor(255, 255, 127)); };
}

// The class names of an element's children, in order.
QStringList TrainSectionChildren(const QObject& element)
{
    // QObject::children() keeps insertion order, and className() names the most derived class
    // declaring Q_OBJECT, so the result checks both the concrete child types and their order.
    QStringList names;
    for (const QObject* child : element.children())
        names << QString::fromLatin1(child->metaObject()->className());
    return names;
}

// Same walk as TrainSectionChildren, but it collects objectName() so a test can check the names
// given to children.
QStringList TrainSectionObjectNames(const QObject& element)
{
    QStringList names;
    for (const QObject* child : element.children())
        names << child->objectName();
    return names;
}

// Two pipe-strain checks of a coupling.
void TrainSectionAddPipeStrain(CBCoupling* coupling, int count)
{
    // Each pass builds one check from two measurements with different modes and adds it, so count
    // checks are added in all. ASSERT_TRUE inside a void helper returns only from the helper, not
    // from the calling test.
    for (int i = 0; i < count; ++i) {
        CBBrixelMeasurement first;
        CBBrixelMeasurement second;
        first.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
        second.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
        CBPipeStrainMeasurement check;
        check.SetMeasurements(first, second);
        check.SetCoupling(coupling);
        ASSERT_TRUE(coupling->AddPipeStrainMeasurement(check));
    }
}

} // namespace

class TrainSectionsTest : public ReportPicturesTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that PictureTexts() already holds the shared texts before
        // this fixture's own texts are merged in.
        ReportPicturesTest::SetUp();
        QMap<int, QString> texts = PictureTexts();
        const QMap<int, QString> own { { 1243, "Train information" }, { 1244, "Train dimensions" },
            { 1245, "Train results" }, { 1247, "Column B" }, { 1248, "Column C" }, { 1249, "Column D" },
            { 1250, "Coupling column" }, { 1252, "Results unit" }, { 1346, "Train targets" },
            { 464, "Train thermal growth" }, { 465, "Train tolerances" }, { 1253, "Train soft foot" },
            { 1467, "Train corrections" }, { 1468, "No valid results." }, { 3176, "Pipe-strain report" },
            { 3455, "no pipe-strain measurement" }, { 5348, "Tolerance tables" }, { 1450, "No soft foot" },
            { 2219, "Along 0-6" }, { 2220, "Along 9-3" }, { 1409, "Vertical results" },
            { 1410, "Horizontal results" } };
        // QMap::insert replaces an existing key, so an id in both maps keeps this fixture's
        // English text.
        for (auto it = own.begin(); it != own.end(); ++it)
            texts.insert(it.key(), it.value());
        k4test::UseEnglishTexts(texts);
    }
};

// With three machines the train runs machine, coupling, machine, coupling, machine, so
// machine-only sections expect three children, coupling-only sections two, and mixed sections five
// in that alternation. The two picture sections expect a single child whatever the train size.
TEST_F(TrainSectionsTest, EverySectionMakesOneChildPerElementOfItsKindInTrainOrder)
{
    BuildMeasuredTrain(3);
    const QString M = "CSHReportMachine", C = "CSHReportCoupling";
    struct SCase {
        const char* name;
        TrainSectionMaker make;
        QStringList children;
    };
    const SCase cases[] = {
        { "info", TrainSectionOf<CSHReportTrainInfo>(),
            { M + "Description", C + "Description", M + "Description", C + "Description",
                M + "Description" } },
        { "dimensions", TrainSectionOf<CSHReportTrainDimensions>(),
            { M + "Dimensions", C + "Dimensions", M + "Dimensions", C + "Dimensions", M + "Dimensions" } },
        { "results", TrainSectionOf<CSHReportTrainResults>(), { C + "Results", C + "Results" } },
        { "targets", TrainSectionOf<CSHReportTrainTargets>(), { C + "Targets", C + "Targets" } },
        { "thermal growth", TrainSectionOf<CSHReportTrainThermalGrowth>(),
            { M + "ThermalGrowth", M + "ThermalGrowth", M + "ThermalGrowth" } },
        { "tolerances", TrainSectionOf<CSHReportTrainTolerances>(), { C + "Tolerances", C + "Tolerances" } },
        { "corrections", TrainSectionOf<CSHReportTrainCorrections>(),
            { M + "Corrections", M + "Corrections", M + "Corrections" } },
        { "soft foot", TrainSectionOf<CSHReportTrainSoftFoot>(),
            { M + "SoftFoot", M + "SoftFoot", M + "SoftFoot" } },
        { "pipe strain", TrainSectionOf<CSHReportPipeStrainMeasurements>(),
            { C + "PipeStrainMeasurements", C + "PipeStrainMeasurements" } },
        { "dimensions picture", TrainSectionOf<CSHReportTrainDimensionsGr>(), { "CSHMachineDimensionGr" } },
        { "results graphs", TrainSectionOf<CSHReportTrainResultsGr>(), { "CSHMachineResultsGr" } },
        { "soft-foot pictures", TrainSectionOf<CSHReportTrainSoftFootGr>(),
            { M + "SoftFootGr", M + "SoftFootGr", M + "SoftFootGr" } },
    };
    // Each case gets a fresh report, so children from an earlier section cannot leak into the
    // comparison.
    for (const SCase& c : cases) {
        CRReport report(nullptr, 15, 15);
        CRSection* section = c.make(&report);
        // Every call rebuilds the same set.
        for (int round = 0; round < 2; ++round) {
            // If GetData appended instead of rebuilding, round 1 would see ten children where five
            // are expected and the comparison would fail.
            EXPECT_TRUE(section->GetData()) << c.name;
            EXPECT_EQ(TrainSectionChildren(*section), c.children) << c.name << " round " << round;
        }
    }
}

TEST_F(TrainSectionsTest, ChildrenThatKeepANameCarryTheirClassName)
{
    // Two machines give one coupling, so one pipe-strain child and two soft-foot children are
    // expected.
    BuildMeasuredTrain(2);
    CRReport report(nullptr, 15, 15);
    auto* pipeStrain = new CSHReportPipeStrainMeasurements(QFont(), &report, Qt::white);
    auto* softFoot = new CSHReportTrainSoftFoot(QFont(), &report, Qt::white);
    for (CRElement* section : QList<CRElement*> { pipeStrain, softFoot })
        ASSERT_TRUE(section->GetData());
    EXPECT_EQ(TrainSectionObjectNames(*pipeStrain), QStringList { "pCouplingMeasurementPipeStrain" });
    EXPECT_EQ(TrainSectionObjectNames(*softFoot),
        QStringList({ "CSHReportMachineSoftFoot", "CSHReportMachineSoftFoot" }));
}

TEST_F(TrainSectionsTest, WithoutTrainEverySectionFailsEmptyAndATrainWithoutCouplingsHasNoCouplingChildren)
{
    // The same makers as the first test, plus the tolerance-table section, so every section kind
    // passes through both halves.
    const TrainSectionMaker makers[] = { TrainSectionOf<CSHReportTrainInfo>(),
        TrainSectionOf<CSHReportTrainDimensions>(), TrainSectionOf<CSHReportTrainResults>(),
        TrainSectionOf<CSHReportTrainTargets>(), TrainSectionOf<CSHReportTrainThermalGrowth>(),
        TrainSectionOf<CSHReportTrainTolerances>(), TrainSectionOf<CSHReportTrainCorrections>(),
        TrainSectionOf<CSHReportTrainSoftFoot>(), TrainSectionOf<CSHReportPipeStrainMeasurements>(),
        TrainSectionOf<CSHReportTrainDimensionsGr>(), TrainSectionOf<CSHReportTrainResultsGr>(),
        TrainSectionOf<CSHReportTrainSoftFootGr>(), TrainSectionOf<CSHReportTrainToleranceTable>() };

    // A train of one machine has no couplings. Sections must still succeed, but no child class
    // name may contain "Coupling".
    BuildMeasuredTrain(1);
    for (const TrainSectionMaker& make : makers) {
        CRReport report(nullptr, 15, 15);
        CRSection* section = make(&report);
        EXPECT_TRUE(section->GetData()) << section->metaObject()->className();
        for (QObject* child : section->children())
            EXPECT_FALSE(QString(child->metaObject()->className()).contains("Coupling"))
                << section->metaObject()->className();
    }

    // The second half depends on running after the first. With the controller singleton destroyed,
    // each section is expected to report failure and keep no children.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    for (const TrainSectionMaker& make : makers) {
        CRReport report(nullptr, 15, 15);
        CRSection* section = make(&report);
        EXPECT_FALSE(section->GetData()) << section->metaObject()->className();
        EXPECT_TRUE(section->children().isEmpty()) << section->metaObject()->className();
        // Printed anyway: the title bar alone, no crash.
        EXPECT_EQ(Print(report), 1);
    }
}

TEST_F(TrainSectionsTest, SoftFootPicturesLeaveTheLastMachineCurrent)
{
    BuildMeasuredTrain(3);
    // Index 1 is the first coupling. In a three-machine train the last machine sits at index 4, so
    // the checks show that the section moves the current element and leaves it there.
    Controller()->SetCurrentElementIndex(1);
    CRReport report(nullptr, 15, 15);
    auto* pictures = new CSHReportTrainSoftFootGr(QFont(), &report, Qt::white);
    ASSERT_TRUE(pictures->GetData());
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 4);
    EXPECT_EQ(CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT), MachineAt(4));
}

TEST_F(TrainSectionsTest, CaptionsFollowTheSectionAndTheTrainDirection)
{
    BuildMeasuredTrain(2);
    struct SCase {
        const char* name;
        TrainSectionMaker make;
        bool verticalTrain;
        QStringList captions;
        QStringList absent;
    };
    const SCase cases[] = {
        { "info", TrainSectionOf<CSHReportTrainInfo>(), false, { "Column B", "Column C", "Column D" }, {} },
        { "dimensions", TrainSectionOf<CSHReportTrainDimensions>(), false, { "Value", "Unit" }, {} },
        { "results", TrainSectionOf<CSHReportTrainResults>(), false,
            { "Coupling column", "Value", "Results unit" }, {} },
        { "targets", TrainSectionOf<CSHReportTrainTargets>(), false,
            { "Vertical results", "Horizontal results" }, { "Along 0-6" } },
        { "targets vertical", TrainSectionOf<CSHReportTrainTargets>(), true, { "Along 0-6", "Along 9-3" },
            { "Vertical results" } },
        { "thermal growth", TrainSectionOf<CSHReportTrainThermalGrowth>(), false,
            { "Vertical results", "Horizontal results", "Unit" }, { "Along 0-6" } },
        { "thermal growth vertical", TrainSectionOf<CSHReportTrainThermalGrowth>(), true,
            { "Along 0-6", "Along 9-3", "Unit" }, { "Vertical results" } },
    };
    for (const SCase& c : cases) {
        // The train type is set explicitly in every case because the same train is shared across
        // cases, so a vertical case must not carry over into the next one.
        Train()->SetTrainType(
            c.verticalTrain ? CBTrain::TRAIN_TYPE_VERTICAL : CBTrain::TRAIN_TYPE_HORIZONTAL);
        CRReport report(nullptr, 15, 15);
        c.make(&report);
        ASSERT_GE(Print(report), 1) << c.name;
        const QStringList rows = PageRows(1);
        // The captions stand on the line below the section's title.
        const int title = rows.indexOf(QRegularExpression("^Train .*"));
        ASSERT_GE(title, 0) << c.name << "\n" << rows.join("\n").toStdString();
        const QString line = rows.value(title + 1);
        for (const QString& caption : c.captions)
            EXPECT_TRUE(line.contains(caption)) << c.name << ": " << line.toStdString();
        // Absent captions are checked against the whole page, not only the caption line, so an
        // alternative caption printed anywhere also fails.
        for (const QString& caption : c.absent)
            EXPECT_FALSE(rows.join("\n").contains(caption)) << c.name;
    }
}

TEST_F(TrainSectionsTest, CorrectionsNeedTheResultsCheckAndSayWhenResultsAreNotValid)
{
    BuildMeasuredTrain(3);
    {
        // The block scope destroys the first report and its sections before the train is altered.
        CRReport report(nullptr, 15, 15);
        auto* corrections = new CSHReportTrainCorrections(QFont(), &report, Qt::white);
        ASSERT_GE(Print(report), 1);
        EXPECT_EQ(corrections->children().size(), 3);
        EXPECT_FALSE(PageRows(1).join("\n").contains("No valid results."));
    }
    // An undefined diameter together with the gap-offset format makes the results check fail, and
    // the ASSERT_FALSE below guards that premise before the report is built.
    CouplingAt(3)->GetDiameter().SetUndefined();
    CouplingAt(3)->SetCouplingFormat(CBBaseCoupling::CF_GAP_OFFSET);
    ASSERT_FALSE(CSHTrainController::CheckTrainBeforeResults());
    CRReport report(nullptr, 15, 15);
    auto* corrections = new CSHReportTrainCorrections(QFont(), &report, Qt::white);
    // Exactly one page is expected: the title followed by the single message line, with no
    // correction children.
    ASSERT_EQ(Print(report), 1);
    EXPECT_TRUE(corrections->children().isEmpty());
    const QStringList rows = PageRows(1);
    const int title = rows.indexOf("Train corrections");
    ASSERT_GE(title, 0) << rows.join("\n").toStdString();
    EXPECT_EQ(rows.value(title + 1), "No valid results.");
}

TEST_F(TrainSectionsTest, PipeStrainCaptionsNumberTheCouplingsAndSayWhenThereIsNoCheck)
{
    BuildMeasuredTrain(3);
    // CouplingAt(3) is the second coupling of the train; index 1 holds the first, which stays
    // without checks.
    TrainSectionAddPipeStrain(CouplingAt(3), 2);
    CRReport report(nullptr, 15, 15);
    auto* section = new CSHReportPipeStrainMeasurements(QFont(), &report, Qt::white);
    ASSERT_TRUE(section->GetData());
    const QObjectList couplings = section->children();
    ASSERT_EQ(couplings.size(), 2);
    auto* first = qobject_cast<CSHReportCouplingPipeStrainMeasurements*>(couplings.at(0));
    auto* second = qobject_cast<CSHReportCouplingPipeStrainMeasurements*>(couplings.at(1));
    ASSERT_TRUE(first && second);
    // Couplings are numbered from 1 among couplings only. A coupling with no check gets the "no
    // pipe-strain measurement" text appended to its caption and no table children.
    EXPECT_EQ(first->GetCaption(), "Coupling 1 no pipe-strain measurement");
    EXPECT_TRUE(first->children().isEmpty());
    EXPECT_EQ(second->GetCaption(), "Coupling 2");
    // One table per added check, each printed with zero spacing.
    ASSERT_EQ(second->children().size(), 2);
    for (const QObject* table : second->children())
        EXPECT_EQ(qobject_cast<const CRElement*>(table)->GetSpacing(), 0);

    const int pages = Print(report);
    ASSERT_GE(pages, 1);
    // Rows of every page are joined because the two tables may spill past page one.
    QString all;
    for (int page = 1; page <= pages; ++page)
        all += PageRows(page).join("\n") + "\n";
    EXPECT_TRUE(all.contains("Coupling 1 no pipe-strain measurement")) << all.toStdString();
    EXPECT_TRUE(all.contains("Pipe-strain measurement 1")) << all.toStdString();
    EXPECT_TRUE(all.contains("Pipe-strain measurement 2")) << all.toStdString();

    // A coupling outside any train is number 0; a null one gives nothing.
    CBCoupling loose;
    // The coupling belongs to no train; the expected caption gives it number 0 and still reports
    // no check.
    CSHReportCouplingPipeStrainMeasurements alone(&loose, nullptr, "alone");
    EXPECT_TRUE(alone.GetData());
    EXPECT_EQ(alone.GetCaption(), "Coupling 0 no pipe-strain measurement");
    CSHReportCouplingPipeStrainMeasurements none(nullptr, nullptr, "none");
    EXPECT_FALSE(none.GetData());
    EXPECT_TRUE(none.GetCaption().isEmpty());
}

TEST_F(TrainSectionsTest, ToleranceTableSectionTakesTheTableOnlyWhereATableIsInForce)
{
    BuildMeasuredTrain(4);
    // In a four-machine train the couplings are at indices 1, 3 and 5. Each gets a different
    // tolerance type, so only the first one should yield a table child; the other two get plain
    // tolerance children.
    CouplingAt(1)->SetToleranceType(CBTolerance::TOLERANCE_TABLE);
    CouplingAt(3)->SetToleranceType(CBTolerance::TOLERANCE_MAX_VALUE);
    CouplingAt(5)->SetToleranceType(CBTolerance::TOLERANCE_SLIDING_FRICTION);
    ASSERT_NE(CouplingAt(1)->GetTolerance(), nullptr);
    CRReport report(nullptr, 15, 15);
    auto* section = new CSHReportTrainToleranceTable(QFont(), &report, Qt::white);
    ASSERT_TRUE(section->GetData());
    EXPECT_EQ(TrainSectionChildren(*section),
        QStringList({ "CSHReportCouplingToleranceTable", "CSHReportCouplingTolerances",
            "CSHReportCouplingTolerances" }));
    ASSERT_GE(Print(report), 1);
    // QStringList::contains matches whole rows, so the section title must stand alone on its own
    // row.
    EXPECT_TRUE(PageRows(1).contains("Tolerance tables"));
}
