/*
 * Declares the master move object, which ties one measured coupling of a train to a list of move
 * measurements. The first, latest and difference readings are plain SMoveDataPoint values held
 * here. The train, couplings, machines and move measurements are held only through QPointer
 * references, so none of them is owned here and each reads null once its object is destroyed. The
 * per-side machine data sits in two SMachineSide records that GetMachineSide picks by side, while
 * a template move measurement is held by value.
 */
#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXKorvathenSensor.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

// Runs a live machine move over the train: every sensor reading becomes the
// change of the measured coupling since the first reading, written into a
// move measurement of that coupling and, by the static mode, into move
// measurements of the neighbouring couplings. Saves and restores the fixed
// feet around a move and sums the movement over laser re-adjustments.
class CBMasterMoveMeasurement : public CBObject {
    Q_OBJECT
public:
    // Returned by GetClassID; kept apart from the 339000 used by CBMoveMeasurement.
    static const int CLASS_ID = 343000;
    // A reading with this Y on the first plane is no reading.
    static const double INVALID_READING;

    // Which directions a reading updates.
    enum EMoveOrientation : int {
        // A value outside the three real choices, so a caller can tell an unset orientation from
        // BOTH, which is 0.
        MOVE_ORIENTATION_INVALID = -1,
        MOVE_ORIENTATION_BOTH = 0,
        MOVE_ORIENTATION_VERTICAL = 1,
        MOVE_ORIENTATION_HORIZONTAL = 2,
    };
    // SIDE_LEFT is the only value GetMachineSide tests for; any other value gives the right side.
    enum ESides : int {
        SIDE_LEFT = 0,
        SIDE_RIGHT = 1,
    };
    enum ERemainingTrainInitializationRestriction : int {
        RESTRICTION_NONE = 0,
        RESTRICTION_NO_LEFT = 1,
        RESTRICTION_NO_RIGHT = 2,
    };

    // One live reading; the angle in degrees.
    struct SMoveDataPoint {
        double x1;
        double y1;
        double x2;
        double y2;
        double angle;
    };

    // The machine on one side of the measured coupling.
    struct SMachineSide {
        // Not owned; it reads null once the machine is destroyed, so check it before each use.
        QPointer<CBMachine> machine;
        // The defaults describe a side with no fixations, no fixed foot and zero length until it
        // is filled.
        int numberOfFixations = 0;
        bool hasFixedFixation = false;
        double machineLength = 0.0;
        double fixedFixationPosition = 0.0;
    };

    explicit CBMasterMoveMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBMasterMoveMeasurement(
        const CBMasterMoveMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBMasterMoveMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    virtual CBMasterMoveMeasurement& operator=(const CBMasterMoveMeasurement& other);
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    virtual bool MakeDeltaPoint();

    void Init();

    // Set-up
    void SetTrain(CBTrain* train) { m_pTrain = train; }
    CBTrain* GetTrain() const { return m_pTrain; }
    void SetMoveOrientation(EMoveOrientation orientation) { m_eMoveOrientation = orientation; }
    EMoveOrientation GetMoveOrientation() const { return m_eMoveOrientation; }
    void SetMoveStaticMode(CBMoveMeasurement::EMoveDirections mode) { m_eStaticMode = mode; }
    CBMoveMeasurement::EMoveDirections GetMoveStaticMode() const { return m_eStaticMode; }
    void SetResultType(EResultType type) { m_eResultType = type; }
    EResultType GetResultType() const { return m_eResultType; }
    void SetSensorConstant(double constant) { m_dSensorConstant = constant; }
    double GetSensorConstant() const { return m_dSensorConstant; }
    bool SetInitCouplingPos(int position);
    // Only compares the stored position with -1. It says nothing about the train or coupling
    // pointers, which may already be null.
    bool IsInputDataCorrect() const { return m_iMeasuredCouplingPosition != -1; }
    CBCoupling* GetMeasuredCoupling() const { return m_pMeasuredCoupling; }
    void SetDistanceBetweenFirstPlaneAndPosts(double distance);
    double GetDistanceBetweenFirstPlaneAndPosts() const { return m_dDistanceBetweenFirstPlaneAndPosts; }
    void SetSensorAveragingIndex(int index);
    void SetSensorSerialNumber(const QString& serialNumber);
    // These three setters take non-const references, so callers must pass named variables; a
    // temporary will not compile.
    void SetLaserSerialNumber(QString& serialNumber);
    void SetSensorCalibrationDate(QDate& date);
    void SetLaserCalibrationDate(QDate& date);
    void SetSensorType(CJXKorvathenSensor::ESensorType type);

    // The move
    bool Initialize(bool useMovePoints, bool initialPointStored);
    bool InitializeRemainingTrain(ERemainingTrainInitializationRestriction restriction);
    CBMoveMeasurement* AppendMoveMeasurement(CBCoupling* coupling, bool useMovePoints);
    bool SetMeasurementInitData(CBCoupling* coupling, CBMoveMeasurement* measurement, bool useMovePoints);
    CBMoveMeasurement* GetMoveMeasurementAt(int index) const;
    // Only drops the QPointer entries; the move measurements themselves are not deleted by this
    // call.
    void RemoveAllMoveMeasurements() { m_MoveMeasurements.clear(); }
    bool UpdateMeasurement(const SMoveDataPoint& point, bool recordMovePoint);
    void UpdateMeasurementAngle(double angle);
    bool ManualMove(const SCouplingResult& horizontal, const SCouplingResult& vertical);
    void RestartMeasurement();
    void StoreExtendDelta();
    void StoreInitialMovePoint();
    void SetInitialPoint(SMoveDataPoint point);
    const SMoveDataPoint& GetInitialPoint() const { return m_InitialPoint; }
    const SMoveDataPoint& GetCurrentPoint() const { return m_CurrentPoint; }
    const SMoveDataPoint& GetDeltaPoint() const { return m_DeltaPoint; }
    bool IsInitialPointStored() const { return m_bInitialPointStored; }
    bool Normalize();
    bool Normalize(SMoveDataPoint& point);
    bool PerformDeltaMove(
        double angle, double offset, EMoveOrientation orientation, double rawOffset, bool toMovePoint);
    bool PerformMoveVertically(double angle, double offset, double rawOffset, bool toMovePoint);
    bool PerformMoveHorizontally(double angle, double offset, double rawOffset, bool toMovePoint);
    bool UpdateMeasurementOnRemainingTrain(const SCouplingResult& horizontal, const SCouplingResult& vertical);
    QPair<double, double> CalcOffset(ESides side, SCouplingResult horizontal, SCouplingResult vertical);
    QPair<double, double> CalcOffsetForBoardModes(
        ESides side, SCouplingResult horizontal, SCouplingResult vertical);
    void CalcAnglesForBoardModes(SCouplingResult horizontal, SCouplingResult vertical,
        QPair<double, double>& left, QPair<double, double>& right);
    void UpdateMeasurementTemperature(double first, double second);
    void UpdateMeasurementStatus(CBMovePoint::EStatus status);
    void UpdateMeasurementBatteryStatus(CBMovePoint::EBatteryStatus status);
    void UpdateVibrationVelocityRMS(double velocity);
    void StoreInvalidMovePoint(double angle);
    void UpdateMoveReliability(CBBaseMeasurement::EReliability reliability);
    bool DeleteMoveMeasurements();
    void AssignAverageMeasurementList(CBCoupling* coupling);
    void SelectAverageMeasurementList(CBCoupling* coupling);
    // Vertical angle, vertical offset, horizontal angle, horizontal offset.
    double GetCurrentDelta(int index) const { return m_aCurrentDeltas[index]; }
    // The index must be 0 to 3; neither this getter nor GetCurrentDelta checks it.
    double GetExtendedDelta(int index) const { return m_aExtendedDeltas[index]; }
    // Any side other than SIDE_LEFT returns m_RightSide.
    const SMachineSide& GetMachineSide(ESides side) const { return side == SIDE_LEFT ? m_LeftSide : m_RightSide; }
    CBCoupling* GetNeighbourCoupling(ESides side) const;
    CBMoveMeasurement* GetNeighbourMove(ESides side) const;

    // Feet
    bool StoreTrainFixationData();
    bool RestoreTrainFixationData();
    void ClearTrainFixationData();
    bool UpdateTrainFixationData();
    bool UpdateFixationOnLeftMachine(CBMachine* machine);
    bool UpdateFixationOnRightMachine(CBMachine* machine);
    bool FixMostLeftFoot(CBMachine* machine);
    bool FixMostRightFoot(CBMachine* machine);
    int GetNumberOfFixedFeet(CBMachine* machine) const;
    bool CheckBetweenMachineStaticFeet(int position) const;
    const QList<int>& GetFixationTokens() const { return m_aFixationTokens; }

private:
    // Returns whatever GetMoveMeasurementAt gives for index 0, so it can be null when the list is
    // empty or the entry has been destroyed.
    CBMoveMeasurement* FirstMove() const { return GetMoveMeasurementAt(0); }
    CBMovePoint* FirstMoveCurrentPoint() const;
    // The neighbour moves that follow the measured coupling in the static mode.
    QList<CBMoveMeasurement*> FollowingNeighbourMoves() const;
    double CorrectedSensorDistance(CBCoupling& coupling, double distance) const;
    void FillMachineSide(SMachineSide& side);
    void CopyFrom(const CBMasterMoveMeasurement& source);
    CBMachine* MachineAt(long position) const;
    CBCoupling* CouplingAt(long position) const;

    EMoveOrientation m_eMoveOrientation;
    double m_dSensorConstant;
    // The reading that the current reading is compared against; m_bInitialPointStored tells
    // whether it holds one.
    SMoveDataPoint m_InitialPoint;
    SMoveDataPoint m_CurrentPoint;
    SMoveDataPoint m_DeltaPoint;
    // QPointer references that are not owned; each reads null after its coupling is destroyed.
    QPointer<CBCoupling> m_pMeasuredCoupling;
    QPointer<CBCoupling> m_pLeftCoupling;
    QPointer<CBCoupling> m_pRightCoupling;
    // The move measurements of the neighbouring couplings, which GetNeighbourMove hands out by
    // side.
    QPointer<CBMoveMeasurement> m_pLeftMove;
    QPointer<CBMoveMeasurement> m_pRightMove;
    SMachineSide m_LeftSide;
    SMachineSide m_RightSide;
    CBMoveMeasurement::EMoveDirections m_eStaticMode;
    QPointer<CBTrain> m_pTrain;
    // -1 means no measured coupling is set, as IsInputDataCorrect tests.
    int m_iMeasuredCouplingPosition;
    // Entries are QPointers, so a destroyed measurement stays in the list as a null entry and
    // still counts.
    QList<QPointer<CBMoveMeasurement>> m_MoveMeasurements;
    bool m_bInitialPointStored;
    // Held by value, so it lives and dies with this object.
    CBMoveMeasurement m_TemplateMeasurement;
    EResultType m_eResultType;
    // Pairs a coupling, which may go null, with a long value.
    QList<QPair<QPointer<CBCoupling>, long>> m_UsedToAverage;
    QList<int> m_aFixationTokens;
    QPointer<CBMachine> m_pSavedStaticMachine;
    int m_iSavedHistoryLabelIndex;
    QString m_strSensorSerialNumber;
    int m_iSensorAveragingIndex;
    // Four values each, in the order given at GetCurrentDelta: vertical angle, vertical offset,
    // horizontal angle, horizontal offset.
    double m_aCurrentDeltas[4];
    double m_aExtendedDeltas[4];
    double m_dDistanceBetweenFirstPlaneAndPosts;
};
