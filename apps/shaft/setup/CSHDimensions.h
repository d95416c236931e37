#pragma once

#include "apps/shaft/shell/CSHWindow.h"
#include "common/CJXValueSet.h"

#include <QList>
#include <QMetaObject>
#include <QTimer>
#include <QVariant>
#include <QtGlobal>

class CBCoupling;
class CBMachine;
class CBTrain;
class CJXMenu;
class CSHFullMachineTrainControl;
class QGridLayout;
class QTimerEvent;
class QWidget;

// The screen's form, as the form compiler writes it.
class Ui_CSHDimensions {
public:
    QGridLayout* gridLayout = nullptr;
    CSHFullMachineTrainControl* m_pTrainControl = nullptr;

    void setupUi(QWidget* CSHDimensions);
    void retranslateUi(QWidget* CSHDimensions);
};

namespace Ui {
class CSHDimensions : public Ui_CSHDimensions { };
} // namespace Ui

// Window 30000: one coupling of the machine train with the machines on
// either side, where the train is laid out and its dimensions entered. It
// leads the user through the dimensions still missing, goes on to the screen
// that asked for them, carries the commands that change the train and keeps
// the couplings' sensor family in line with the sensor found on the cable.
class CSHDimensions : public CSHWindow, public Ui::CSHDimensions {
    Q_OBJECT
public:
    // Menu commands of the screen.
    enum : int {
        MENU_RESUME = 1,
        MENU_NEW = 2,
        MENU_SOFT_FOOT_OF_MACHINE = 3,
        MENU_ADD_MACHINE = 4,
        MENU_DELETE_MACHINE = 5,
        MENU_ORIENTATION = 6,
        MENU_FLIP = 7,
        MENU_HORIZONTAL = 8,
        MENU_VERTICAL = 9,
        MENU_PIPE_STRAIN = 10,
        MENU_NEXT_COUPLING = 11,
        MENU_LUMOVEX = 12,
        MENU_GYRENTA = 13,
        MENU_NEW_GYRENTA = 14,
        MENU_SENSOR_LIST = 15,
    };
    // Screens the dimensions lead to.
    enum : int {
        WINDOW_FLANGE_EDIT = CSHWindowManager::WINDOW_FLANGE_EDIT,
        WINDOW_THERMAL_GROWTH = CSHWindowManager::WINDOW_THERMAL_GROWTH,
        WINDOW_COUPLING_TARGETS = CSHWindowManager::WINDOW_COUPLING_TARGETS,
        WINDOW_TOLERANCE_TABLE = CSHWindowManager::WINDOW_TOLERANCE_TABLE,
        WINDOW_COUPLING_TOLERANCES = CSHWindowManager::WINDOW_COUPLING_TOLERANCES,
        WINDOW_PIPE_STRAIN = CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION,
        WINDOW_RESULTS_REQUEST = CSHWindowManager::WINDOW_RESULTS_REQUEST,
    };
    // Cable probing: the tick, the least spacing of two probes and the wait
    // of the first one.
    static constexpr int PROBE_TICK_MS = 3000;
    static constexpr qint64 PROBE_SPACING_MS = 29000;
    static constexpr int PROBE_FIRST_DELAY_MS = 100;
    // The wait of every deferred step.
    static constexpr int STEP_DELAY_MS = 100;

    explicit CSHDimensions(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHDimensions() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool SwitchTo(int id, QVariant parameter) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanClose() override;
    void OnLanguageChange() override;
    void OnMenu(int command) override;
    void OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done) override;
    void InitializeMenu(CJXMenu& menu) override;
    void NewFile() override;
    void ResumeFile() override;
    void SwitchToNextElement() override;

public slots:
    void slotAllDimensionsDefined();
    void slotShowEditingHint();
    void slotDimensionModified(int a_nNum);
    void slotSwitchToCouplingTargets();
    void slotSwitchToFlangeEdit();
    void slotSwitchToThermalGrowth();
    void slotSwitchToSoftFoot();
    void slotSwitchToCouplingToleranceTable();
    void slotSwitchSensorToGYRENTA();
    void slotSwitchSensorToNewGYRENTA();
    void slotSwitchSensorToLUMOVEX();
    void slotLoadedBusinessObject();
    void slotProbeCable();

protected:
    void timerEvent(QTimerEvent* event) override;

    // Opening.
    void TakeIntegerParameter(int value, bool chooseWalk, bool& walk);
    bool WalkToUndefinedDimension();
    void StartCableProbing();
    bool MayProbeNow() const;
    // Completion.
    void AnnounceCompletion();
    void RequestResults();
    // Commits the shown machines and coupling into the model.
    void CommitShownElements();
    void UpdateMeasurementDistances();
    void ApplyMachineSpanChanges();
    void UpdatePipeStrainDistances();
    void RecordMachineSpans();
    // Commands.
    void SoftFootOfMachineInView();
    void AddMachine();
    void DeleteFocusedMachine();
    void SetTrainOrientation(bool vertical);
    void FlipMachineTrain();
    void StartPipeStrainMeasurement();
    void SelectSensorType();
    void SwitchSensorFamily(int sensorType);
    void AskAboutDetectedSensor();
    // The focused element's prefix; empty when nothing is focused.
    QString FocusedPrefix() const;
    bool IsActiveScreen() const;
    void ConnectControl();
    void DisconnectControl();

    int m_nNextWindow;
    bool m_bAnnounceCompletion;
    bool m_bCouplingDistancesDefined;
    bool m_bCableProbing;
    int m_nProbeTimerId;
    // Monotonic milliseconds of the last cable probe, -1 before the first:
    // the spacing must not follow the time of day (a clock set back, or
    // midnight, would stop the probing).
    qint64 m_tLastCableProbe;
    double m_dLeftMachineSpan;
    double m_dRightMachineSpan;

private:
    // What WindowOpen connected, removed by WindowClose.
    QList<QMetaObject::Connection> m_Connections;
    // The first probe after opening; stopped when the screen closes first.
    QTimer m_FirstProbe;
};
