#pragma once

#include "frame/widgets/CJXWidget.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPainter;
class QRect;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The value panel's form, as the form compiler writes it.
class Ui_CMSXYViewControl {
public:
    QHBoxLayout* hboxLayout = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* m_pLXPositionName = nullptr;
    QLabel* m_pLYPositionName = nullptr;
    QLabel* m_pLAngleName = nullptr;
    QLabel* m_pLTemperatureName = nullptr;
    QLabel* m_pLSerialNumberName = nullptr;
    QLabel* m_pLCalibrationDateName = nullptr;
    QLabel* m_pLSoftwareVersionName = nullptr;
    QLabel* m_pLAveragingName = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_pLYPositionValue = nullptr;
    QLabel* m_pLAveragingValue = nullptr;
    QLabel* m_pLSoftwareVersionValue = nullptr;
    QLabel* m_pLXPositionUnit = nullptr;
    QLabel* m_pLCalibrationDateValue = nullptr;
    QLabel* m_pLYPositionUnit = nullptr;
    QLabel* m_pLTemperatureUnit = nullptr;
    QLabel* m_pLXPositionValue = nullptr;
    QLabel* m_pLSerialNumberValue = nullptr;
    QLabel* m_pLAngleUnit = nullptr;
    QLabel* m_pLAngleValue = nullptr;
    QLabel* m_pLTemperatureValue = nullptr;

    void setupUi(QWidget* CMSXYViewControl);
    void retranslateUi(QWidget* CMSXYViewControl);
};

namespace Ui {
class CMSXYViewControl : public Ui_CMSXYViewControl { };
} // namespace Ui

// The value panel of the XY view: eight rows of name, value and unit, each
// row shown or hidden by one bit of a mask. The screen sets the texts.
class CMSXYViewControl : public CJXWidget, public Ui::CMSXYViewControl {
    Q_OBJECT
public:
    // One bit per row.
    enum : unsigned long {
        ROW_X_POSITION = 1,
        ROW_Y_POSITION = 2,
        ROW_ANGLE = 4,
        ROW_TEMPERATURE = 8,
        ROW_SERIAL_NUMBER = 16,
        ROW_CALIBRATION_DATE = 32,
        ROW_SOFTWARE_VERSION = 64,
        ROW_AVERAGING = 128
    };

    explicit CMSXYViewControl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMSXYViewControl() override;

    void Init();
    // Empties the values; names and units stay.
    void ResetContent();
    void SetVisibilityMask(unsigned long mask);
    void PaintWidget(QPainter& painter, const QRect& rect) override;
};
