#pragma once

#include "apps/shaft/results/CSHFeetResults.h"
#include "apps/shaft/results/CSHMoveController.h"
#include "apps/shaft/results/Ui_CSHAllInOneResults.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CJXRequiredAnglePopup.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <Qt>
#include <QtGlobal>

class CBCoupling;
class CBMachine;
class CJXMenu;
class QLabel;
class QPainter;
class QRect;
class QWidget;

// Window 5, the live move: while the technician shifts a machine with the
// sensors mounted, the feet corrections (or, for the two-plane sensors, the
// all-in-one view of both directions) follow the live readings, and the
// move controller's states guide the work: sensor ready, sensor position,
// laser position, direction, start, live move, stop. Modal questions and
// popups defer the handling of the states that arrive meanwhile.
class CSHMove : public CSHFeetResults, public CMSMeasurementView, public Ui::CSHAllInOneResults {
    Q_OBJECT
public:
    // Shortest time between two refreshes of the results (ms).
    static const int MIN_UPDATE_INTERVAL = 600;
    static const int MIN_UPDATE_INTERVAL_KW7 = 1000;

    // Menu commands.
    enum : int {
        MENU_VIEW = 6,
        MENU_VIEW_ALL_IN_ONE = 15,
        MENU_STOP_MOVE = 1000,
        MENU_LASER_SETUP = 1001,
        MENU_EXTENDED_RANGE = 1002,
        MENU_SENSOR_ANGLE = 1003,
        MENU_AVERAGING = 1004,
        MENU_SENSOR = 1005,
        MENU_XY_VIEW = 1006,
        MENU_ROTATE_TRAIN_VIEW = 1007,
    };
    // Screens it opens beyond the function keys' ones.
    enum : int {
        WINDOW_FEET_RESULTS = CSHWindowManager::WINDOW_FEET_RESULTS,
        WINDOW_XY_VIEW_GYRENTA = CSHWindowManager::WINDOW_XY_VIEW_GYRENTA
    };
    // The window parameter that asks for a move again.
    static const int PARAMETER_MOVE_AGAIN = 2;

    // Waits of the screen's start-up and refresh (ms); tests lower them.
    static int s_iLateInitializationMs;
    static int s_iStartCallbackMs;
    static int s_iStartRetryMs;
    static int s_iStartRetryEdition1Ms;
    static int s_iRefreshStateDelayMs;

    explicit CSHMove(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHMove() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanOpen() override;
    bool CanClose() override;
    void OnMenu(int command) override;
    void OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void ShowMenu(bool secondForm) override;
    void SwitchToNextElement() override;
    void SwitchToPreviousElement() override;
    void RequestMeasurementAfterMove() override;
    // The results refresh and the sensor view's refresh are one.
    void UpdateResults() override;
    void Update() override;
    void RotateView() override;
    void UpdateToleranceLeds(CBCoupling* coupling) override;
    void UpdateTitle() override;
    bool IsFootSelectionEnabled() override;
    void UpdateBackground() override;
    void ShowResultsWarnings(bool showRotatedHint) override;
    bool AreDimensionsComplete() override;

    // Sensor view.
    void UpdateMeasurement(long what) override;
    void UpdateMeasurementStateControls(long previous, long current) override;
    void UpdateMeasurementData() override;
    void UpdateSensorAngle(double angle) override;
    void UpdateLaserPosition(CMDCommon::ELaserPosition position) override;
    void UpdateLaserStatus(CMDCommon::ELaserStatus status) override;
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override;
    void UpdatePointCoordinates(CMDSensorPointData point) override;
    void OnMeasurementPoint(const CMDSensorPointData& point) override;
    void UpdateSensorChanged(QString serialNumber) override;
    void UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
        const QString& laserSerialNumber, const QString& laserCalibrationDate) override;
    virtual bool StartMove();
    virtual void StopMove();
    // True when the question was answered.
    virtual bool AskStopMove();
    CMSMeasurementController* GetCurrentController() override;
    void ChangeSensor(int id) override;

    bool IsAllInOneAvailable() const;
    void EnableAllInOne();
    void DisableAllInOne();
    void UpdateLayout();
    void SetDisplayDirection(EDirection direction);
    void BeginDefer();
    void EndDefer();
    void HandleState(int state, int previous);
    void UpdateMessage();
    void LeaveToResults();
    void ResetState();
    void SelectMovedMachine(bool ask);
    void RefreshResults();

    // Questions and popups.
    int AskMoveDirection();
    void ShowRequiredAnglePopup();
    void ShowMoveAnglePopup();
    void ShowNoSensorPopup();
    void HideNoSensorPopup();
    void ShowSensorErrorPopup();
    // The angle popup, not modal, with the diagonal ranges and the text.
    void ShowSensorAnglePopup(int text);
    void HideSensorErrorPopup();
    void ShowPrismAdjustPopup();
    void ShowPrismAdjustNonModal();
    void HidePrismAdjustPopup();
    void CloseAnglePopups();
    void ClosePrismAdjustPopups();
    void ShowExtendedRangePopup();
    void ShowAveragingSelection();
    bool IsManualAngleQuestionDue() const;
    // False when the question was cancelled.
    bool AskManualAngle();

    // The display.
    void InitLayout();
    void ShowDisplayModeWidgets();
    void UpdateAllInOne();
    void UpdateAllInOneValues(CBCoupling* coupling);
    void UpdateAllInOneSignIcons(CBCoupling* coupling);
    void UpdateTargetIcons();
    void SetValueFonts(bool small);
    // The refresh interval of live readings now (ms).
    int GetUpdateInterval() const;

    CSHMoveController& GetController() { return m_Controller; }
    CJXRequiredAnglePopup& GetRequiredAnglePopup() { return m_RequiredAnglePopup; }
    CJXPrismAdjustPopUp& GetPrismAdjustPopup() { return m_PrismAdjustPopup; }
    bool IsAllInOne() const { return m_bAllInOne; }
    bool IsBusy() const { return m_bBusy; }
    bool IsStopQuestionOpen() const { return m_bStopQuestionOpen; }
    int GetDeferCount() const { return m_iDeferCount; }
    bool IsMoveStopped() const { return m_bMoveStopped; }
    bool IsTemperatureWarningShown() const { return m_bTemperatureWarning; }
    bool IsManualAngle() const { return m_bManualAngle; }
    bool IsOpen() const { return m_bOpen; }
    qint64 GetLastUpdateMs() const { return m_lLastUpdateMs; }
    QList<CBMachine*> GetMovedMachines() const;

signals:
    void signalPointCoordionatesChanged(double a_dX, double a_dY);
    void signalPointCoordionatesChanged(double a_dX1, double a_dY1, double a_dX2, double a_dY2);
    void signalLaserStateChanged(CMDCommon::ELaserPosition a_eState);
    void signalAngleChanged(double a_dAngle);

public slots:
    void slotAskForMovedMachine();
    void slotControllerStateChanged(int a_iState, int a_iPrevious);
    void slotLateInitialization();
    void slotSensorChanged();
    void slotInitialAngleChanged();
    void slotRefreshState();
    void slotStartControllerInteractive();
    void slotStartController();
    void slotStartControllerCheck();

protected:
    using CJXWindow::slotSensorChanged;

private:
    bool IsPopupOpen() const;
    // Nothing new is shown while another popup, a menu or the firmware check runs.
    bool IsPopupGuardClosed() const;
    void FocusScreenUnlessSensorPopup();
    void StepCoupling(bool forward);
    void MarkMovedMachine(CBMachine* machine, CBCoupling* coupling);
    void ChangeDisplayMode(bool up);
    void ApplyAveraging(double averaging);
    void AddDiagonalRanges();
    void SendUndefinedCoordinates();
    bool IsMenuOpen() const { return IsMenuShown(); }
    // Runs a step of the start sequence after ms, unless the window was
    // closed or opened again meanwhile.
    void StartStep(void (CSHMove::*step)(), int ms);

    CSHMoveController m_Controller;
    CJXRequiredAnglePopup m_RequiredAnglePopup;
    CJXPrismAdjustPopUp m_PrismAdjustPopup;
    bool m_bBusy;
    // Monotonic milliseconds of the last refresh (CJXSystemClock);
    // NO_TIME until the first refresh after an opening.
    qint64 m_lLastUpdateMs;
    bool m_bStopQuestionOpen;
    int m_iDeferCount;
    int m_iLastState;
    int m_iStateAtDefer;
    CMDCommon::ELaserPosition m_eLaserPosition;
    bool m_bMoveStopped;
    bool m_bAllInOne;
    QList<QPointer<CBMachine>> m_MovedMachines;
    bool m_bTemperatureWarning;
    bool m_bManualAngle;
    bool m_bAskingStart;
    bool m_bOpen;
    // Counts openings and closings: a start step runs only in the one that
    // scheduled it.
    int m_iOpening = 0;
};
