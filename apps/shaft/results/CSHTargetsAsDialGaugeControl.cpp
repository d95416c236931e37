#include "apps/shaft/results/CSHTargetsAsDialGaugeControl.h"

#include "frame/widgets/CDSDisplayScheme.h"

CBDialGaugeMeasurement* CSHTargetsAsDialGaugeControl::s_pMeasurement = nullptr;

namespace {

// The display scheme's 9-point bold font.
const int kDialGaugeControlFont = 265;

} // namespace

CSHTargetsAsDialGaugeControl::CSHTargetsAsDialGaugeControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXBDimensionsControl(parent, flags)
{
    SetDefaultFont(CDSDisplayScheme::EFont(kDialGaugeControlFont));
    s_pMeasurement = &m_Measurement;
    m_Measurement.UseTargetsDimensionsForCalculations(true);
}

CSHTargetsAsDialGaugeControl::~CSHTargetsAsDialGaugeControl()
{
    // Whichever control it belongs to: a newer one is not tracked further.
    s_pMeasurement = nullptr;
}

void CSHTargetsAsDialGaugeControl::ClearMeasurement()
{
    if (s_pMeasurement)
        s_pMeasurement->ClearMeasurementData();
}
