#pragma once

#include "frame/widgets/CJXBDimensionsControl.h"

#include <Qt>

class QResizeEvent;

class QWidget;

// The current machine with the thermal growth of its two feet in one
// direction at a time, edited in place; the value editor's calculator entry
// asks the owner for a computed growth.
class CSHMachineThermalGrowthControl : public CJXBDimensionsControl {
    Q_OBJECT
public:
    CSHMachineThermalGrowthControl(QWidget* parent, Qt::WindowFlags flags);
    ~CSHMachineThermalGrowthControl() override;

    // Rebuilds also when the direction stays.
    void SetVerticalDirection(bool vertical);
    void UpdateControl();

    bool OnJoystick(int key) override;
    void CreateBackgroundPixmap() override;
    void ExternalEditor(double& a_rValue) override;

    // True: the fixations' Y growth values; false: the X values.
    bool m_bVerticalDirection;

signals:
    void signalEditThermalGrowthInCalculator(double& a_rValue);

protected:
    // The values stand at the control's foot: a new height moves them.
    void resizeEvent(QResizeEvent* event) override;
};
