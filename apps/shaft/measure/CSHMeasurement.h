#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementPassController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementStaticController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementSweepController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementPassController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementStaticController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementSweepController.h"
#include "apps/shaft/measure/CSHMeasurementOvalController.h"
#include "apps/shaft/measure/CSHMeasurementStaticController.h"
#include "apps/shaft/measure/CSHMeasurementSweepController.h"
#include "apps/shaft/measure/Ui_CSHMeasurement.h"
#include "apps/shaft/shell/CSHWindow.h"
#include "common/CJXValueSet.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDSensorEllipseData.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementView.h"

#include <QObject>
#include <QString>
#include <Qt>

class CJXMenu;
class CMSMeasurementController;
class CSHGyrentaMeasurementOvalModel;
class CSHGyrentaMeasurementPassModel;
class CSHGyrentaMeasurementStaticModel;
class CSHGyrentaMeasurementSweepModel;
class CSHMeasurementOvalModel;
class CSHMeasurementStaticModel;
class CSHMeasurementSweepModel;
class QWidget;

// The screen on which the current coupling is measured with a laser sensor
// (window 30001). It owns one controller per sensor family and method, makes
// the one for the sensor on the channel and the coupling's mode current,
// shows what the sensor reports and keeps the user here while a running
// measurement cannot be left yet.
class CSHMeasurement : public CSHWindow, public Ui::CSHMeasurement, public CMSMeasurementView {
    Q_OBJECT
public:
    // The coupling's measurement methods.
    enum : int { MODE_SWEEP = 1, MODE_STATIC = 2, MODE_OVAL = 3, MODE_PASS = 4 };
    // Device types with two detector planes.
    enum : int { DEVICE_GYRENTA = 2, DEVICE_VESK_GYR = 14 };
    static constexpr int BATTERY_THRESHOLD = 5450;
    static constexpr double UNDEFINED = -999.666;
    // The sensor's mark of a coordinate outside the detector.
    static constexpr double OUT_OF_RANGE = -8.192;

    explicit CSHMeasurement(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHMeasurement() override;

    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanClose() override;
    void OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done) override;

    void UpdateMeasurement(long what) override;
    void UpdateMeasurementStateControls(long previous, long current) override;
    void UpdateMeasurementData() override;
    void UpdateSensorAngle(double angle) override;
    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override;
    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override;
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override;
    void UpdatePointCoordinates(CMDSensorPointData point) override;
    void UpdateSensorChanged(QString serialNumber) override;
    void UpdateSensorSerialNumber(const QString& serialNumber) override;
    void UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
        const QString& laserSerialNumber, const QString& laserCalibrationDate) override;
    void OnMeasurementPoint(const CMDSensorPointData& point) override;
    void OnEllipseMeasurement(const CMDSensorEllipseData& ellipse) override;
    void OnAngleDistribution(const Q3ValueList<double>& angles) override;
    // Called by the two-plane controllers just before they stop their model.
    virtual void OnMeasurementFinished();
    virtual void ShowMeasurementResult();
    CMSMeasurementController* GetCurrentController() override;
    virtual void ChangeMeasurementMode(int mode);
    virtual void ShowLaserAdjustmentPopup(bool automatic);
    virtual void SetupMeasurementMode(bool opening);
    virtual void UpdateStatusMessage();
    void ChangeSensor(int id) override;

    // Keys, menu, coupling stepping, quitting and the title.
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnJoystickLongRepeat(int key) override;
    void SwitchToNextElement() override;
    void OnMenu(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void OnQuitApplication(bool force) override;
    void OnLanguageChange() override;
    void ShowSensorSelection() override;
    virtual void ShowWideroamPopup();
    virtual void ShowMeasurementDetails();
    virtual void StartPipeStrainMeasurement();

    // Menu entries of the screen.
    enum : int {
        MENU_TAKE_POINT = 1,
        MENU_EXTENDED_RANGE = 2,
        MENU_END_MEASUREMENT = 3,
        MENU_NEXT_COUPLING = 4,
        MENU_LASER_ADJUSTMENT = 5,
        MENU_MODES = 6,
        MENU_START_MEASUREMENT = 7,
        MENU_LASER_VIEW = 8,
        MENU_AVERAGING = 9,
        MENU_SENSOR_SELECTION = 10,
        MENU_DETAILS = 11,
        MENU_PIPE_STRAIN = 12,
        MENU_MODE_STATIC = 13,
        MENU_MODE_OVAL = 14,
        MENU_MODE_SWEEP = 15,
        MENU_MODE_PASS = 16,
    };
    enum : int {
        WINDOW_PIPE_STRAIN = CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION,
        WINDOW_FIRMWARE_UPDATE = CSHWindowManager::WINDOW_FIRMWARE_UPGRADE
    };

    // The current controller as the shaft controllers' base.
    CSHMeasurementOvalController* GetCurrentOvalController();
    CSHMeasurementOvalModel* GetCurrentModel();
    int GetMeasurementMode() const { return m_eMeasurementMode; }

    void ApplyAveraging(double averaging);
    void StoreAveragingLevel(double averaging);
    void ResetProgressDisplay(bool repaint);
    void RefreshAngleDistribution();
    void CloseLaserAdjustmentPopups();
    void SleepMilliseconds(int ms);

    bool IsSkippingNextLaserPosition() const { return m_bSkipNextLaserPosition; }
    bool IsLaserAdjustmentAllowed() const { return m_bLaserAdjustmentAllowed; }
    bool IsSensorAngleValid() const { return m_bSensorAngleValid; }

    // 0: no battery check pending; counted up by each good check.
    static int m_iBatteryCheckingCounter;
    // Blocks the GUI thread; tests put a hook of theirs here.
    static void (*s_pfnSleepMs)(int ms);

    // Waits of CanClose and the battery checks (milliseconds); tests lower them.
    int m_iFinalDataWaitMs = 14000;
    int m_iCloseWaitMs = 15000;
    int m_iLongCloseWaitMs = 30000;
    int m_iWaitPauseMs = 100;
    int m_iFirstBatteryCheckMs = 1000;
    int m_iBatteryCheckIntervalMs = 2000;

    // The laser position view's caption: the points or the covered range
    // of the running measurement.
    void ShowPointsCaption();

signals:
    void signalValueChanged(double, double);
    void signalValueChanged(double, double, double, double);
    void signalLaserStateChanged(CMDCommon::ELaserPosition a_eState);

private slots:
    void slotShowLaserAdjustmentPopup();
    void slotCheckBatteryPower();
    void slotSetStartingAveraging();

protected:
    bool IsTwoPlaneSensor() const;
    bool IsStaticOrOval() const { return m_eMeasurementMode == MODE_STATIC || m_eMeasurementMode == MODE_OVAL; }
    bool IsSweepOrPass() const { return m_eMeasurementMode == MODE_SWEEP || m_eMeasurementMode == MODE_PASS; }
    void DisconnectAllControllers();
    void EmitUndefinedSpot();
    void PostLaserAdjustmentPopup();
    void SensorLost(int text);
    void AbandonMeasurement();
    void LeaveFinished();
    bool RefuseFailedEvaluation();
    // Pending events are processed until the state leaves 5 or the limit passes.
    void WaitWhileWaitingForData(qint64 since, int limitMs);
    // Steps to the coupling that `step` selects; false when it did not change.
    void StepToCoupling(int key);
    // A menu key that reached the screen while the extended-range popup ran
    // is kept and handled once after it.
    void ReplayHeldKey();
    // The averaging a newly selected sensor starts with.
    virtual void ApplySensorAveraging();
    // Whether the menu may hold the entry where its own conditions allow it.
    virtual bool OffersMenuEntry(int id) const;

    CSHMeasurementOvalController m_OvalController;
    CSHMeasurementStaticController m_StaticController;
    CSHMeasurementSweepController m_SweepController;
    CSHGyrentaMeasurementOvalController m_GyrentaOvalController;
    CSHGyrentaMeasurementSweepController m_GyrentaSweepController;
    CSHGyrentaMeasurementStaticController m_GyrentaStaticController;
    CSHGyrentaMeasurementPassController m_GyrentaPassController;
    CSHGyrentaVESKMeasurementOvalController m_VeskOvalController;
    CSHGyrentaVESKMeasurementSweepController m_VeskSweepController;
    CSHGyrentaVESKMeasurementStaticController m_VeskStaticController;
    CSHGyrentaVESKMeasurementPassController m_VeskPassController;

    CSHMeasurementOvalModel* m_pOvalModel;
    CSHMeasurementStaticModel* m_pStaticModel;
    CSHMeasurementSweepModel* m_pSweepModel;
    CSHGyrentaMeasurementOvalModel* m_pGyrentaOvalModel;
    CSHGyrentaMeasurementSweepModel* m_pGyrentaSweepModel;
    CSHGyrentaMeasurementStaticModel* m_pGyrentaStaticModel;
    CSHGyrentaMeasurementPassModel* m_pGyrentaPassModel;
    CSHGyrentaMeasurementOvalModel* m_pVeskOvalModel;
    CSHGyrentaMeasurementSweepModel* m_pVeskSweepModel;
    CSHGyrentaMeasurementStaticModel* m_pVeskStaticModel;
    CSHGyrentaMeasurementPassModel* m_pVeskPassModel;

    int m_eMeasurementMode;
    bool m_bSkipNextLaserPosition;
    bool m_bPopupRunning;
    bool m_bDetailsShown;
    bool m_bLaserAdjustmentAllowed;
    bool m_bSensorSelectionShown;
    bool m_bSensorAngleValid;
    int m_iHeldKey = 0;
};
