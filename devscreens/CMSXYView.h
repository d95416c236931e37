#pragma once

#include "common/CJXValueSet.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementView.h"
#include "devscreens/CMSXYViewController.h"
#include "frame/app/CJXSlidingAverageCalculator.h"
#include "frame/app/CJXWindow.h"

#include <QString>

class CJXLaserStatusWidget;
class CMDDeviceInterface;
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
class CMSXYView : public CJXWindow, public Ui::CMSXYView, public CMSMeasurementView {
    Q_OBJECT
public:
    enum : int { WINDOW_ID = 40000, GYRENTA_WINDOW_ID = 40001, UPGRADE_WINDOW_ID = 40004, CHECK_WINDOW_ID = 40005 };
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
    // The averaging shown when the program does not let the user choose one.
    static constexpr double FIXED_AVERAGING = 0.05;
    static constexpr long BACKGROUND_PICTURE = 0x800d000;

    explicit CMSXYView(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMSXYView() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanOpen() override;
    bool CanClose() override;
    void OnLanguageChange() override;
    void OnMenu(int id) override;
    void OnSensor(long deviceId, long requestId, CJXValueSet values, bool done) override;
    void InitializeMenu(CJXMenu& menu) override;

    void UpdateMeasurement(long what) override;
    void UpdateMeasurementStateControls(long previous, long current) override;
    void UpdateMeasurementData() override;
    void UpdateSensorAngle(double angle) override;
    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override;
    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override;
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override;
    void UpdatePointCoordinates(CMDSensorPointData point) override;
    void UpdateSensorChanged(QString name) override;
    void UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
        const QString& laserSerialNumber, const QString& laserCalibrationDate) override;
    void ChangeSensor(int id) override;
    CMSMeasurementController* GetCurrentController() override;

    void SelectCurrentController();
    void ShowStatusBarMessage();
    void ShowLaserAdjustment();
    void SelectAveraging();
    void SetAbsoluteMode(bool on);

    bool IsAbsoluteMode() const { return m_bAbsoluteMode; }
    double GetBeginPositionX() const { return m_dBeginPositionX; }
    double GetBeginPositionY() const { return m_dBeginPositionY; }
    CMSXYViewController& GetController() { return m_Controller; }

signals:
    void signalValueChanged(double x, double y);

protected:
    void Init();

    CMSXYViewController m_Controller;
    CMDCommon::ELaserPosition m_eLaserPosition;
    bool m_bAveragingShown;
    bool m_bAbsoluteMode;
    double m_dBeginPositionX;
    double m_dBeginPositionY;
    CJXSlidingAverageCalculator m_PointAverage;
    CJXSlidingAverageCalculator m_AngleAverage;

private:
    // The application's averaging to the status bar, once.
    void ShowAveragingOnce();
    void ClearAverages();
    void SetDisplayRangeFrom(CMDDeviceInterface* device);
};
