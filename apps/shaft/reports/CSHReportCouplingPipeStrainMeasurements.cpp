/*
 * Builds the report element for one coupling's pipe-strain checks. GetData sets the caption and
 * rebuilds one child element per measurement, and DrawBeforeChildren prints the caption above
 * those children. The caption is set only by GetData, so GetData has to run before drawing.
 */
#include "apps/shaft/reports/CSHReportCouplingPipeStrainMeasurements.h"

#include "apps/shaft/reports/CSHReportPipeStrainMeasurement.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>

CSHReportCouplingPipeStrainMeasurements::CSHReportCouplingPipeStrainMeasurements(
    CBCoupling* coupling, CRElement* parent, const char* name)
    : CRElement(parent, name, 10, 10)
    , m_pCoupling(coupling)
{
}

CSHReportCouplingPipeStrainMeasurements::~CSHReportCouplingPipeStrainMeasurements() = default;

bool CSHReportCouplingPipeStrainMeasurements::GetData()
{
    m_strCaption.clear();
    // Children from an earlier call are removed, so repeated GetData calls do not stack duplicate
    // measurements.
    DestroyChildren();
    if (!m_pCoupling)
        return false;
    CBTrain* train = m_pCoupling->GetTrain();
    // Couplings are numbered as in the description label, where position 1 gives 1; with no train
    // the number is 0.
    const long number = train ? train->GetPosition(m_pCoupling) / 2 + 1 : 0;
    const unsigned int count = m_pCoupling->GetNumberOfPipeStrainMeasurements();
    if (count == 0) {
        m_strCaption = CITranslator::Str(20057).arg(number) + QStringLiteral(" ") + CITranslator::Str(3455);
        return true;
    }
    m_strCaption = CITranslator::Str(20057).arg(number);
    for (unsigned int i = 0; i < count; ++i) {
        CBPipeStrainMeasurement* measurement = m_pCoupling->GetPipeStrainMeasurementAt(i);
        // A null measurement is skipped, but the next child still receives its own index i, so
        // indices keep their place in the coupling's list.
        if (!measurement)
            continue;
        auto* child = new CSHReportPipeStrainMeasurement(
            measurement, int(i), QApplication::font(), QColor(0, 0, 0, 255), this);
        child->SetSpacing(0);
    }
    return true;
}

bool CSHReportCouplingPipeStrainMeasurements::DrawBeforeChildren(CPSPainter& painter)
{
    return DrawText(painter, m_strCaption, 0x1481);
}
