// The four report kinds of the report screen and the predicates that decide
// which sections they carry.

#include "apps/shaft/reports/CSHReport.h"

#include "apps/shaft/reports/CSHReportFileInfo.h"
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
#include "apps/shaft/reports/CSHReportTrainTolerances.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseMeasurement.h"
#include "reports/CRReport.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBCouplingIterator.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBMachineIterator.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

namespace {

// Every predicate below reads the train of the document view.
CBTrain* ReportKindsTrain()
{
    return CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
}

// Sets the report's title, description and colour from the given text ids.
void ReportKindsHead(CRReport* report, int title, int description, const QColor& colour)
{
    report->SetTitle(CITranslator::Str(title));
    report->SetDescription(CITranslator::Str(description));
    report->SetColor(colour);
}

} // namespace

void CSHReport::BuildFullReport(CRReport* report, QFont font)
{
    if (!report)
        return;
    // Sections are constructed in this order with the report as their parent; the pointers are not
    // kept here.
    const QColor colour = m_colorFullReport;
    ReportKindsHead(report, 2527, 1565, colour);
    new CSHReportFileInfo(font, report, colour);
    new CSHReportTrainInfo(font, report, colour);
    new CSHReportTrainDimensions(font, report, colour);
    new CSHReportTrainDimensionsGr(font, report, colour);
    new CSHReportTrainResults(font, report, colour);
    // The results graph and the corrections need every used measurement to be complete and at
    // least one measurement in the train.
    if (!HasIncompleteCouplingMeasurement() && CSHTrainController::HasAnyMeasurement()) {
        new CSHReportTrainResultsGr(font, report, colour);
        new CSHReportTrainCorrections(font, report, colour);
    }
    new CSHReportTrainTargets(font, report, colour);
    new CSHReportTrainThermalGrowth(font, report, colour);
    new CSHReportTrainTolerances(font, report, colour);
    // The soft foot table and graph appear only when a qualifying machine has measured feet, and
    // pipe strain only when some coupling holds such measurements.
    if (HasMeasuredSoftFoot()) {
        new CSHReportTrainSoftFoot(font, report, colour);
        new CSHReportTrainSoftFootGr(font, report, colour);
    }
    if (HasPipeStrainMeasurements())
        new CSHReportPipeStrainMeasurements(font, report, colour);
}

void CSHReport::BuildGraphicReport(CRReport* report, QFont font)
{
    if (!report)
        return;
    const QColor colour = m_colorGraphicReport;
    // The same text id serves as both title and description.
    ReportKindsHead(report, 5259, 5259, colour);
    new CSHReportFileInfo(font, report, colour);
    new CSHReportTrainDimensionsGr(font, report, colour);
    // With an incomplete coupling measurement, the results table takes the place of the results
    // graph.
    if (!HasIncompleteCouplingMeasurement())
        new CSHReportTrainResultsGr(font, report, colour);
    else
        new CSHReportTrainResults(font, report, colour);
    new CSHReportTrainTargets(font, report, colour);
    new CSHReportTrainThermalGrowth(font, report, colour);
    new CSHReportTrainTolerances(font, report, colour);
    new CSHReportTrainSoftFootGr(font, report, colour);
    new CSHReportPipeStrainMeasurements(font, report, colour);
}

void CSHReport::BuildTextReport(CRReport* report, QFont font)
{
    if (!report)
        return;
    const QColor colour = m_colorTextReport;
    // Unlike the full report, the soft foot and pipe strain sections are added whether or not
    // anything was measured, and the corrections depend only on completeness.
    ReportKindsHead(report, 1564, 1565, colour);
    new CSHReportFileInfo(font, report, colour);
    new CSHReportTrainInfo(font, report, colour);
    new CSHReportTrainDimensions(font, report, colour);
    new CSHReportTrainResults(font, report, colour);
    if (!HasIncompleteCouplingMeasurement())
        new CSHReportTrainCorrections(font, report, colour);
    new CSHReportTrainTargets(font, report, colour);
    new CSHReportTrainThermalGrowth(font, report, colour);
    new CSHReportTrainTolerances(font, report, colour);
    new CSHReportTrainSoftFoot(font, report, colour);
    new CSHReportPipeStrainMeasurements(font, report, colour);
}

void CSHReport::BuildPipeStrainReport(CRReport* report, QFont font)
{
    if (!report)
        return;
    const QColor colour = m_colorPipeStrainReport;
    ReportKindsHead(report, 3176, 3211, colour);
    new CSHReportFileInfo(font, report, colour);
    new CSHReportPipeStrainMeasurements(font, report, colour);
}

// Only measurements that are used for averaging and are of Brixel type are judged; any other
// measurement never makes the coupling incomplete. With no train or a null coupling the result is
// false.
bool CSHReport::IsIncompleteCouplingMeasurement(CBCoupling* coupling)
{
    if (!ReportKindsTrain() || !coupling)
        return false;
    for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i) {
        CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (!measurement || !measurement->GetUsedToAverage())
            continue;
        if (measurement->GetMeasurementType() != CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL)
            continue;
        // Mode 0 counts as incomplete at once.
        if (measurement->GetMeasurementMode() == 0)
            return true;
        const auto* brixel = qobject_cast<const CBBrixelMeasurement*>(measurement);
        // Otherwise both conditions must hold: the ellipse has no measured points (or the
        // measurement is not a CBBrixelMeasurement), and either sensor distance is undefined. A
        // measurement with points but missing distances counts as complete.
        const bool noPoints = !brixel || brixel->GetEllipse().GetNumberOfMeasuredPoints(true) <= 0;
        const bool distancesMissing = !coupling->GetDistFromSensorToCoupling().IsDefined()
            || !coupling->GetDistFromSensorToLaser().IsDefined();
        if (noPoints && distancesMissing)
            return true;
    }
    return false;
}

// Returns true as soon as one coupling element of the train has an incomplete measurement;
// elements of other types are skipped.
bool CSHReport::HasIncompleteCouplingMeasurement()
{
    CBTrain* train = ReportKindsTrain();
    if (!train)
        return false;
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        if (train->GetElementType(i) != CBTrainElement::ELEMENT_TYPE_COUPLING)
            continue;
        if (IsIncompleteCouplingMeasurement(qobject_cast<CBCoupling*>(train->GetElementAt(i))))
            return true;
    }
    return false;
}

bool CSHReport::HasMeasuredSoftFoot()
{
    CBTrain* train = ReportKindsTrain();
    if (!train)
        return false;
    CBMachineIterator machines(*train);
    for (CBMachine* machine = machines.ToFirst(); machine; machine = ++machines) {
        // Machines without soft feet, static machines and machines without exactly two foot
        // fixations are skipped, whatever their soft foot state.
        if (machine->GetNumberOfSoftFeet() <= 0 || machine->IsStatic()
            || machine->GetNumberOfTypedFixations(CBFixation::FIXATION_TYPE_FOOT) != 2)
            continue;
        const CBSFFeetState* current = machine->GetCurrentSoftFoot();
        // The first remaining machine whose current soft foot state has at least one measured foot
        // decides true.
        if (current && current->GetMeasuredFeetCount() > 0)
            return true;
    }
    return false;
}

bool CSHReport::HasPipeStrainMeasurements()
{
    CBTrain* train = ReportKindsTrain();
    if (!train)
        return false;
    CBCouplingIterator couplings(*train);
    for (CBCoupling* coupling = couplings.ToFirst(); coupling; coupling = ++couplings) {
        // One pipe strain measurement on any coupling is enough.
        if (coupling->GetNumberOfPipeStrainMeasurements() > 0)
            return true;
    }
    return false;
}
