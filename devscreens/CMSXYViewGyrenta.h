#pragma once

#include "common/CJXValueSet.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementView.h"
#include "devscreens/CMSXYViewController.h"
#include "frame/app/CJXWindow.h"

#include <QPixmap>
#include <QString>

class CJXLaserStatusWidget;
class CJXMenu;
class CJXVectorLaserPositionWidget;
class QLabel;
class QWidget;

// Window 40001: the live laser position on both detector planes of a
// Gyrenta-line sensor (Gyrenta and VeskGyr). The sensor averages itself, so
// the view shows positions as they come, unscaled and with Y reversed, and
// joins the two dots with a red blend line. A Brixel sensor hands over to
// window 40000.
class CMSXYViewGyrenta : public CJXWindow, public CMSMeasurementView {
    Q_OBJECT
public:
    enum : int { WINDOW_ID = 40001, BRIXEL_WINDOW_ID = 40000 };
    enum : int { MENU_AVERAGING = 0, MENU_SENSOR = 1, MENU_ABSOLUTE_MODE = 2 };
    static constexpr long BACKGROUND_PICTURE = 0x800d001;
    // Automatic sensor events while the menu is up.
    static constexpr double MENU_EVENTS_TIMING = 4.0;
    static constexpr double FIXED_AVERAGING = 0.05;

    CMSXYViewGyrenta(QWidget* parent, Qt::WindowFlags flags);
    ~CMSXYViewGyrenta() override;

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
    void ShowMenu(bool secondForm) override;

    void UpdateMeasurement(long what) override;
    void UpdateMeasurementStateControls(long previous, long current) override;
    void UpdateMeasurementData() override;
    void UpdateSensorAngle(double angle) override;
    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override;
    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override;
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override;
    void UpdatePointCoordinates(CMDSensorPointData point) override;
    void UpdateSensorChanged(QString name) override;
    void ChangeSensor(int id) override;
    CMSMeasurementController* GetCurrentController() override;

    void ShowMessage(const QString& text);
    void UpdateBlendLine();
    void SelectAveraging();
    void SetAbsoluteMode(bool on);

    bool IsAbsoluteMode() const { return m_bAbsoluteMode; }
    CMSXYViewController& GetController() { return m_Controller; }

signals:
    void signalValueChanged(double x, double y);

public:
    CJXLaserStatusWidget* m_pLaserStatus;
    CJXVectorLaserPositionWidget* m_pLaserPosition1;
    CJXVectorLaserPositionWidget* m_pLaserPosition2;
    QLabel* m_pLX1Name;
    QLabel* m_pLY1Name;
    QLabel* m_pLX2Name;
    QLabel* m_pLY2Name;
    QLabel* m_pLX1Value;
    QLabel* m_pLY1Value;
    QLabel* m_pLX2Value;
    QLabel* m_pLY2Value;
    QLabel* m_pLTemperature;
    QLabel* m_pLAngle;
    QLabel* m_pLBlendLine;

protected:
    QPixmap m_BlendPixmap;
    CMSXYViewController m_Controller;
    bool m_bGeometricalApplication;
    bool m_bAveragingShown;
    bool m_bAbsoluteMode;
    double m_dBeginPositionX1;
    double m_dBeginPositionY1;
    double m_dBeginPositionX2;
    double m_dBeginPositionY2;

private:
    void ShowStatusBarMessage();
    void ShowAveragingOnce();
    // One plane's labels, view and begin position.
    void ShowPlane(double x, double y, QLabel* xLabel, QLabel* yLabel, CJXVectorLaserPositionWidget* view,
        double& beginX, double& beginY);
    void ClearPositions();
    void ClearAllValues();
    QString EmptyDistance() const;
    QString EmptyTemperature() const;
    QString EmptyAngle() const;
};
