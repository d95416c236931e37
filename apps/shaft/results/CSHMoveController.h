#pragma once

#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementController.h"
#include "frame/app/CJXSlidingAverageCalculator.h"
#include "shaftmodel/measurements/CBLumovexMoveCalculator.h"
#include "shaftmodel/measurements/CBMasterMoveMeasurement.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CBCoupling;
class CBMachine;
class CMDDeviceInterface;

// The state machine of the live move: while the technician shifts a machine
// with the sensors mounted, it turns the sensor readings into live move
// values and tells its screen in which of ten states the work is. The
// two-plane sensors (device types 2 and 14) feed the master move
// measurement; every other sensor the live move calculator, which needs
// the sensor at a diagonal position that it must keep during the move.
class CSHMoveController : public CMSMeasurementController {
    Q_OBJECT
public:
    // The diagonal positions are accepted within half this span.
    static const double ALLOWED_ANGLE_SPAN;
    // During the move the angle stays within half this span of the initial one.
    static const double ALLOWED_MEASUREMENT_ANGLE_SPAN;
    static const int UNDEFINED_ORIENTATION = -1;

    enum EMoveState : int {
        STATE_DEVICE_NOT_READY = 0,
        STATE_NOT_DIAGONAL = 1,
        STATE_LASER_NOT_OK = 2,
        STATE_NO_DIRECTION = 3,
        STATE_READY = 4,
        STATE_DEVICE_ERROR = 5,
        STATE_MOVING = 6,
        STATE_MOVING_TURNED = 7,
        STATE_MOVING_LASER_EDGE = 8,
        STATE_MOVING_LASER_OFF = 9,
    };

    explicit CSHMoveController(QObject* parent);
    ~CSHMoveController() override;

    virtual void SetMoveElements(CBMachine* machine, CBCoupling* coupling);
    bool MeasurementStart() override;
    virtual void StopMove();
    virtual bool IsMoveInProgress() const;
    // Deprecated: always false.
    virtual bool IsSensorStateOk();
    virtual bool IsLaserPositionOk() const;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long key) override;

    bool ControllerStart() override;
    bool ControllerStop() override;
    QString GetMessage() const override;
    double GetCurrentAveraging() override;
    int SensorStartEventsMethod(CMDDeviceInterface* device, const CJXValueSet& values) override;
    int SensorStartEventsMethod(
        CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters) override;
    int SensorStartDataLogging(CMDDeviceInterface* device, EDataLoggingMeasurementMode mode) override;
    int SensorStartDataLogging(CMDDeviceInterface* device, double averaging, double angle,
        EDataLoggingMeasurementMode mode, double pointX) override;
    void OnTaskNotHandled() override;
    void ProcessPointsCoordinates(const CMDSensorPointData& point) override;
    void ProcessLaserPosition(CMDCommon::ELaserPosition position) override;
    void ProcessAngle(double angle) override;
    void ProcessSensorChanged() override;
    CJXValueSet GetValueSetAutomatic() const override;
    void ProcessDeviceStatus(CMDCommon::EDeviceStatus status) override;

    void Init();
    void SetMoveDirection(int direction);
    void PauseMove();
    void ResumeMove();
    void SetAdjustmentActive(bool active) { m_bAdjustmentActive = active; }
    bool IsAdjustmentActive() const { return m_bAdjustmentActive; }
    void SetManualAngle(double angle);
    void SetCurrentAveraging(double averaging) { m_dAveragingLevel = averaging; }

    void UpdateMoveState();
    // With the force flag the signal goes out even for the same state.
    void SetMoveState(int state, bool force);
    int GetMoveState() const { return m_eMoveState; }
    bool IsAngleCheckSkipped() const;
    bool IsAngleAtDiagonal(double angle) const;
    bool IsAngleInWindow(double angle) const;
    bool IsPaused() const;

    int GetMoveDirection() const { return m_eDirection; }
    int GetOrientation() const { return m_iOrientation; }
    double GetInitialAngle() const { return m_dInitialAngle; }
    int GetLiveReadingCount() const { return m_iLiveReadingCount; }
    CMDCommon::ELaserPosition GetLaserPosition() const { return CMDCommon::ELaserPosition(m_eLaserPosition); }
    bool IsDeviceReady() const { return m_bDeviceReady; }
    bool IsDeviceError() const { return m_bDeviceError; }
    CBMachine* GetMachine() const { return m_pMachine; }
    CBCoupling* GetCoupling() const { return m_pCoupling; }
    CBLumovexMoveCalculator& GetLumovexCalculator() { return m_LumovexCalculator; }
    CBMasterMoveMeasurement& GetMasterMove() { return m_MasterMove; }
    CJXSlidingAverageCalculator& GetSlidingAverage() { return m_SlidingAverage; }

    // Device types 2 and 14.
    static bool IsTwoPlaneDevice();

signals:
    void signalStateChanged(int a_eState, int a_ePreviousState);
    void signalSensorChanged();
    void signalInitialAngleChanged();

private:
    void ProcessDefaultFamilyPoint(const CMDSensorPointData& point, double angle);
    void ProcessTwoPlanePoint(const CMDSensorPointData& point, double angle);
    // The sensor's constants, serial number and averaging, read once per move.
    void ReadMasterMoveConstants();
    void RefreshRotatedTrain();

    QPointer<CBMachine> m_pMachine;
    QPointer<CBCoupling> m_pCoupling;
    CBLumovexMoveCalculator m_LumovexCalculator;
    CBMasterMoveMeasurement m_MasterMove;
    CJXSlidingAverageCalculator m_SlidingAverage;
    int m_eMoveState;
    int m_iOrientation;
    int m_eDirection;
    int m_eLaserPosition;
    bool m_bDeviceReady;
    bool m_bDeviceError;
    bool m_bDiagonalPositionOk;
    bool m_bAngleInWindow;
    double m_dInitialAngle;
    double m_dManualAngle;
    bool m_bManualAngle;
    int m_iLiveReadingCount;
    bool m_bPaused;
    bool m_bAdjustmentActive;
    double m_dAveragingLevel;
};
