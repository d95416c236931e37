#pragma once

#include "devcore/framework/CMDSensorPointData.h"
#include "devscreens/CMSXYViewBase.h"
#include "frame/app/CJXSlidingAverageCalculator.h"

#include <QString>

class CJXLaserStatusWidget;
class CJXMenu;
class CJXVectorLaserPositionWidget;
class CMSXYViewControl;
class QWidget;

// The screen's form, as the form compiler writes it.
class Ui_CMSXYView {
public:
    CJXVectorLaserPositionWidget* m_pLaserPosition = nullptr;
    CJXLaserStatusWidget* m_pLaserStatus = nullptr;
    CMSXYViewControl* m_pStatus = nullptr;

    void setupUi(QWidget* CMSXYView);
    void retranslateUi(QWidget* CMSXYView);
};

namespace Ui {
class CMSXYView : public Ui_CMSXYView { };
} // namespace Ui

// Window 40000: where the laser strikes the detector of the current
// sensor, live. Positions and the sensor angle are averaged over the
// application's averaging time; in absolute mode they are shown from the
// first averaged position after the mode was switched on. A sensor of the
// Gyrenta line hands over to window 40001.
class CMSXYView : public CMSXYViewBase, public Ui::CMSXYView {
    Q_OBJECT
public:
    enum : int {
        MENU_LASER_ADJUSTMENT = 1,
        MENU_AVERAGING = 2,
        MENU_SENSOR = 3,
        MENU_ABSOLUTE_MODE = 4,
        MENU_FIRMWARE_UPGRADE = 5,
        MENU_SENSOR_CHECK = 6
    };
    // The rows the panel shows: no temperature, no calibration date.
    static constexpr unsigned long VISIBLE_ROWS = 215;
    // A larger step between two points restarts the position average.
    static constexpr double JUMP_THRESHOLD = 0.5;
    static constexpr long BACKGROUND_PICTURE = 0x800d000;

    explicit CMSXYView(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMSXYView() override;

    void OnLanguageChange() override;
    void OnMenu(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    void UpdatePointCoordinates(CMDSensorPointData point) override;
    void UpdateSensorAngle(double angle) override;
    void UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
        const QString& laserSerialNumber, const QString& laserCalibrationDate) override;

    void SelectCurrentController();
    void ShowLaserAdjustment();
    void SelectAveraging() override;
    void SetAbsoluteMode(bool on) override;

    double GetBeginPositionX() const { return m_dBeginPositionX; }
    double GetBeginPositionY() const { return m_dBeginPositionY; }

protected:
    void Init();
    void ForgetBeginPositions() override;
    void PrepareController() override;
    void ShowOpening() override;
    void ClearAverages() override;
    void ClearValues() override;
    void ClearPositions() override;
    void ClearAngle() override;
    void ShowSensorIdentity() override;
    void ShowSensorChanging() override;
    void OnSensorReplaced() override;
    bool IsOtherFamily(int deviceType) const override;

    double m_dBeginPositionX;
    double m_dBeginPositionY;
    CJXSlidingAverageCalculator m_PointAverage;
    CJXSlidingAverageCalculator m_AngleAverage;
};
