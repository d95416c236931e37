#pragma once

class CJXMeasurementProgressWidget;
class QLabel;
class QVBoxLayout;
class QWidget;

// The measurement details popup's form: seven stacked lines in a panel, a
// title, the rotation dial and three single labels for serial number,
// sensor type and standard deviation.
class Ui_CSHMeasurementDetailsPopUp {
public:
    QWidget* m_pLabelPanel = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* m_pLName = nullptr;
    QLabel* m_pLDateTime = nullptr;
    QLabel* m_pLRange = nullptr;
    QLabel* m_pLPoints = nullptr;
    QLabel* m_pLWideroam = nullptr;
    QLabel* m_pLWideroamX = nullptr;
    QLabel* m_pLWideroamY = nullptr;
    QLabel* m_pLTitle = nullptr;
    CJXMeasurementProgressWidget* m_pMeasurementProgress = nullptr;
    QLabel* m_pLSerialNumber = nullptr;
    QLabel* m_pLSensorType = nullptr;
    QLabel* m_pLSDValue = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CSHMeasurementDetailsPopUp : public Ui_CSHMeasurementDetailsPopUp { };
} // namespace Ui
