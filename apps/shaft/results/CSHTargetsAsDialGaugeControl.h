#pragma once

#include "frame/widgets/CJXBDimensionsControl.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"

#include <Qt>

class QWidget;

// The drawing on which coupling targets are entered as the eight readings of
// a pair of dial gauges. The readings live in the control's measurement; the
// one of the newest control is cleared when a new document begins.
class CSHTargetsAsDialGaugeControl : public CJXBDimensionsControl {
    Q_OBJECT
public:
    CSHTargetsAsDialGaugeControl(QWidget* parent, Qt::WindowFlags flags);
    ~CSHTargetsAsDialGaugeControl() override;

    CBDialGaugeMeasurement* GetMeasurement() { return &m_Measurement; }
    // Makes the readings of the newest control undefined; nothing without one.
    static void ClearMeasurement();

    // The eight reading fields, clockwise from the top left; none without a
    // train.
    void UpdateControl();
    void CreateBackgroundPixmap() override;

private:
    CBDialGaugeMeasurement m_Measurement;

    static CBDialGaugeMeasurement* s_pMeasurement;
};
