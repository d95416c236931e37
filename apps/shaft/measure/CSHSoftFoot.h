/*
 * Declares the soft-foot screen, a window that is also a measurement view and reacts to window,
 * key, menu and sensor callbacks through its overrides. It owns a soft-foot controller and model
 * by value. Its state is held in flag fields, together with the last sensor point, two angles and
 * the time of the last required-angle popup. The getters hand out the controller, the model, three
 * widget pointers and several of these flags.
 */
#pragma once

#include "apps/shaft/measure/CSHSoftFootController.h"
#include "apps/shaft/measure/CSHSoftFootModel.h"
#include "apps/shaft/shell/CSHWindow.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementView.h"

#include <QObject>
#include <QString>

#include <ctime>

// Forward declarations are enough here because these types appear only as pointers, or as the
// return type of a function that is declared but not defined in this header.
class CBMeasuredPoint;
class CJXLaserStatusWidget;
class CJXMenu;
class CJXRequiredAnglePopup;
class CSHSoftFootControl;

// The soft-foot screen: the user selects a foot of the current machine,
// takes a reading with the bolt tight and one after loosening it, and the
// foot's soft-foot value is followed live between the two.
class CSHSoftFoot : public CSHWindow, public CMSMeasurementView {
    Q_OBJECT
public:
    // Unnamed enum with int as its underlying type, so each value passes to the int command
    // parameters without a cast. The ten values run from 1 to 10 with no gaps.
    enum : int {
        MENU_LASER_ADJUSTMENT = 1,
        MENU_DIMENSIONS = 2,
        MENU_START = 3,
        MENU_END = 4,
        MENU_AVERAGING = 5,
        MENU_SENSOR_SELECTION = 6,
        MENU_XY_VIEW = 7,
        MENU_CLEAR_ALL_FEET = 8,
        MENU_PIPE_STRAIN = 9,
        MENU_NEXT_MACHINE = 10
    };

    explicit CSHSoftFoot(QWidget* parent = nullptr);
    ~CSHSoftFoot() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanClose() override;
    void OnLanguageChange() override;
    void LimitWidgetSizes() override;
    void OnMenu(int command) override;
    void OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done) override;
    void InitializeMenu(CJXMenu& menu) override;
    void SwitchToNextElement() override;

    void UpdateMeasurement(long what) override;
    void UpdateMeasurementStateControls(long previous, long current) override;
    void UpdateMeasurementData() override;
    void UpdateSensorAngle(double angle) override;
    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override;
    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override;
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override;
    void UpdatePointCoordinates(CMDSensorPointData point) override;
    void UpdateSensorChanged(QString serialNumber) override;
    void OnMeasurementPoint(const CMDSensorPointData& point) override;
    void OnEllipseMeasurement(const CMDSensorEllipseData& ellipse) override;
    CMSMeasurementController* GetCurrentController() override;
    void ChangeSensor(int id) override;
    void UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
        const QString& laserSerialNumber, const QString& laserCalibrationDate) override;
    void ShowSensorSelection() override;

    void RestartMeasuringCycle(bool showAveraging);
    void PrepareMachine();
    void ShowRequiredAnglePopup();
    bool IsSensorAtRequiredAngle();
    void ShowStatusMessage(const QString& text);
    void UpdateFootSelectionHint();
    void ShowLaserAdjustmentPopup();
    bool StoreLastPoint(const CMDSensorPointData& point);
    bool AutoOpenLaserAdjustment();
    void StoreSoftFootAveraging(double averaging);

    // Both return references to members held by value, so the references stay valid only while
    // this window exists.
    CSHSoftFootController& GetController() { return m_Controller; }
    CSHSoftFootModel& GetModel() { return m_Model; }
    // These return the stored raw pointers unchanged; nothing in the declaration passes ownership
    // to the caller.
    CSHSoftFootControl* GetSoftFootControl() const { return m_pSoftFootControl; }
    CJXRequiredAnglePopup* GetRequiredAnglePopup() const { return m_pRequiredAnglePopup; }
    CJXLaserStatusWidget* GetLaserStatus() const { return m_pLaserStatus; }
    double GetSensorAngle() const { return m_dSensorAngle; }
    double GetFirstReadingAngle() const { return m_dFirstReadingAngle; }
    bool IsNotReady() const { return m_bNotReady; }
    bool IsLaserAdjustmentRunning() const { return m_bLaserAdjustmentRunning; }

    // Seconds between automatic openings of the required-angle popup.
    static int RequiredAnglePopupInterval();

signals:
    // The two signals share a name and differ only in argument count, so a pointer-to-member
    // connect must pick the overload explicitly, for example with qOverload<double, double>.
    void signalValueChanged(double, double);
    void signalValueChanged(double, double, double, double);
    void signalLaserStateChanged(CMDCommon::ELaserPosition a_eState);

public slots:
    void slotUpdateHint();
    void slotDisplaySensorChangedHint();

private:
    bool IsRotatingShaftSensor() const;
    bool IsStaticMode() const;
    bool IsControlBusy() const;
    bool SoftFootConditions();
    void CancelFoot();
    CBMeasuredPoint ReadingOf(const CMDSensorPointData& point);
    void EmitSpot(const CMDSensorPointData& point);
    void EmitUndefinedSpot();
    void ChooseAveraging();
    void StartPipeStrain();
    void AfterMachineChange();

    // CSHSoftFootController has no default constructor, so the window's constructor must pass it a
    // parent in its initializer list. Members are built in declaration order, controller before
    // model.
    CSHSoftFootController m_Controller;
    CSHSoftFootModel m_Model;
    bool m_bLaserAdjustmentRunning;
    bool m_bAnglePopupRunning;
    bool m_bAllFeetDoneShown;
    double m_dSensorAngle;
    double m_dFirstReadingAngle;
    bool m_bNotReady;
    bool m_bPopupFromMenu;
    bool m_bMachineCheckPending;
    CSHSoftFootControl* m_pSoftFootControl;
    CJXLaserStatusWidget* m_pLaserStatus;
    CJXRequiredAnglePopup* m_pRequiredAnglePopup;
    // Holds its own CMDSensorPointData, while StoreLastPoint receives its point by const
    // reference.
    CMDSensorPointData m_LastPoint;
    bool m_bClosing;
    bool m_bSelectionHintPending;
    bool m_bAngleChosen;
    bool m_bSensorChangedHintShown;
    bool m_bStartWithFirstPoint;
    bool m_bSensorReady;
    int m_eLaserPosition;
    time_t m_tLastAnglePopup;
};
