#pragma once

#include "common/CJXValueSet.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSXYViewBase.h"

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
class CMSXYViewGyrenta : public CMSXYViewBase {
    Q_OBJECT
public:
    enum : int { MENU_AVERAGING = 0, MENU_SENSOR = 1, MENU_ABSOLUTE_MODE = 2 };
    static constexpr long BACKGROUND_PICTURE = 0x800d001;
    // Automatic sensor events while the menu is up.
    static constexpr double MENU_EVENTS_TIMING = 4.0;

    CMSXYViewGyrenta(QWidget* parent, Qt::WindowFlags flags);
    ~CMSXYViewGyrenta() override;

    void OnLanguageChange() override;
    void OnMenu(int id) override;
    void OnSensor(long deviceId, long requestId, CJXValueSet values, bool done) override;
    void InitializeMenu(CJXMenu& menu) override;
    void ShowMenu(bool secondForm) override;

    void UpdateSensorAngle(double angle) override;
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override;
    void UpdatePointCoordinates(CMDSensorPointData point) override;

    void ShowMessage(const QString& text);
    void ShowStatusBarMessage() override;
    void UpdateBlendLine();
    void SelectAveraging() override;
    void SetAbsoluteMode(bool on) override;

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
    void ForgetBeginPositions() override;
    void PrepareController() override;
    void ShowOpening() override;
    void ClearValues() override;
    void ClearPositions() override;
    void ClearAngle() override;
    bool IsOtherFamily(int deviceType) const override;

    QPixmap m_BlendPixmap;
    bool m_bGeometricalApplication;
    double m_dBeginPositionX1;
    double m_dBeginPositionY1;
    double m_dBeginPositionX2;
    double m_dBeginPositionY2;

private:
    // One plane's labels, view and begin position.
    void ShowPlane(double x, double y, QLabel* xLabel, QLabel* yLabel, CJXVectorLaserPositionWidget* view,
        double& beginX, double& beginY);
    void EmptyPositionLabels();
    QString EmptyDistance() const;
    QString EmptyTemperature() const;
    QString EmptyAngle() const;
};
