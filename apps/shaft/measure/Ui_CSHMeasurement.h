#pragma once

class CJXLaserPositionWidget;
class CJXLaserStatusWidget;
class CJXMeasurementProgressWidget;
class QGridLayout;
class QWidget;

// The measurement screen's form: the laser status bar above the laser
// position view on the left, the progress dial over both rows on the right.
class Ui_CSHMeasurement {
public:
    QGridLayout* gridLayout = nullptr;
    CJXLaserStatusWidget* m_pLaserStatus = nullptr;
    CJXLaserPositionWidget* m_pLaserPosition = nullptr;
    CJXMeasurementProgressWidget* m_pMeasurementStatus = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CSHMeasurement : public Ui_CSHMeasurement { };
} // namespace Ui
