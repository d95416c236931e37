#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementView.h"
#include "devscreens/CMSXYViewController.h"
#include "frame/app/CJXWindow.h"

#include <QString>
#include <QVector>

class CBValue;
class CJXLaserStatusWidget;
class CJXMenu;
class CJXVectorLaserPositionWidget;
class CMDDeviceInterface;
class QWidget;

// What the live laser-position screens share: the window's life, the keys,
// the controller, the averaging shown once, the laser and device reports and
// the hand-over to the other sensor family's screen. A screen sets its
// widgets and its own rules in its constructor and fills in the hooks.
class CMSXYViewBase : public CJXWindow, public CMSMeasurementView {
    Q_OBJECT
public:
    // The averaging shown when the program does not let the user choose one.
    static constexpr double FIXED_AVERAGING = 0.05;

    // The screen's background, the window of the other sensor family and
    // the ids of the menu entries both screens have.
    struct Setup {
        long backgroundPicture;
        int otherWindowId;
        int menuAveraging;
        int menuSensor;
        int menuAbsoluteMode;
    };

    CMSXYViewBase(QWidget* parent, Qt::WindowFlags flags, const Setup& setup);
    ~CMSXYViewBase() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanOpen() override;
    bool CanClose() override;
    void OnSensor(long deviceId, long requestId, CJXValueSet values, bool done) override;

    void UpdateMeasurement(long what) override;
    void UpdateMeasurementStateControls(long previous, long current) override;
    void UpdateMeasurementData() override;
    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override;
    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override;
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override;
    void UpdateSensorChanged(QString name) override;
    void ChangeSensor(int id) override;
    CMSMeasurementController* GetCurrentController() override;

    virtual void ShowStatusBarMessage();
    virtual void SetAbsoluteMode(bool on) = 0;
    virtual void SelectAveraging() = 0;

    bool IsAbsoluteMode() const { return m_bAbsoluteMode; }
    CMSXYViewController& GetController() { return m_Controller; }

signals:
    void signalValueChanged(double x, double y);

protected:
    // Hooks of the opening: the screen's begin positions forgotten; the
    // controller readied before it is connected; the widgets shown waiting.
    virtual void ForgetBeginPositions() = 0;
    virtual void PrepareController() { }
    virtual void ShowOpening() = 0;
    // A screen that averages positions itself starts its averages again.
    virtual void ClearAverages() { }
    // The shown values emptied: all of them, the positions, the angle.
    virtual void ClearValues() = 0;
    virtual void ClearPositions() = 0;
    virtual void ClearAngle() = 0;
    // After a device report: the sensor's identity where the screen shows it.
    virtual void ShowSensorIdentity() { }
    // A sensor was chosen from the menu and is about to take over.
    virtual void ShowSensorChanging();
    // Another sensor of the same family was chosen.
    virtual void OnSensorReplaced() { }
    // Whether a device type is the other screen's.
    virtual bool IsOtherFamily(int deviceType) const = 0;

    // The soft keys and the menu entries both screens have; false for
    // any other entry.
    bool OnSharedMenu(int id);
    void AddMenuItem(CJXMenu& menu, int id, int text, int hint, long picture, int position);
    void AddAbsoluteModeItem(CJXMenu& menu, int id, int position);
    // The hint, and the lamp's averaging shown afresh.
    void AnnounceAveraging(int text, double value);
    void ShowAveragingOnce();
    void ResetLasers();
    void SetDisplayRange(CMDDeviceInterface* device, double scale);
    // A position pair in the results unit, one more decimal when the
    // program asks for the high results resolution in metric units.
    static void MakePositionValues(double x, double y, int unit, CBValue& valueX, CBValue& valueY);

    CMSXYViewController m_Controller;
    CJXLaserStatusWidget* m_pLaserLamp = nullptr;
    // The position views, the first one with the sensor's temperature warning.
    QVector<CJXVectorLaserPositionWidget*> m_PositionViews;
    CMDCommon::ELaserPosition m_eLaserPosition = CMDCommon::LASER_POSITION_NONE;
    bool m_bAveragingShown = false;
    bool m_bAbsoluteMode = false;
    const Setup m_Setup;

    // The rules a screen's own description sets apart.
    double m_dOpenRangeScale = 1.0;
    bool m_bConfirmAveragingOnOpen = false;
    bool m_bDisconnectOnClose = false;
    bool m_bPositionTextsRedraw = false;
    bool m_bBadAngleText = false;
    bool m_bRangeEndErrorsAsEnd = false;
    bool m_bDeviceOffKeepsValues = false;
};
