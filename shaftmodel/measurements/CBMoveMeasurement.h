#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "shaftmodel/measurements/CBMovePointList.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

class CBArchive;
class CBCoupling;

// The running result of a coupling while a machine is moved: angle and
// offset per direction at the start of the move and now, the rotation
// angles met, and one move point per recorded live reading. The point
// chosen as current is what the measurement shows.
class CBMoveMeasurement : public CBSensorBaseMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 339000;

    // Which machine or feet stay static during the move.
    enum EMoveDirections : int {
        MOVE_NONE = -1,
        MOVE_LEFT_MACHINE_STATIC = 1,
        MOVE_RIGHT_MACHINE_STATIC = 2,
        MOVE_BOARD_LEFT_FIRST_FOOT = 4,
        MOVE_BOARD_LEFT_LAST_FOOT = 8,
        MOVE_LEFT_STATIC_FREE = 128,
        MOVE_RIGHT_STATIC_FREE = 256,
    };

    explicit CBMoveMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBMoveMeasurement(const CBMoveMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBMoveMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override { return MEASUREMENT_TYPE_MOVE; }
    EReliability GetReliability() override { return m_eReliability; }
    bool Check() override;
    bool GetAngle(double& angle, EDirection direction) override;
    bool GetOffset(double& offset, EDirection direction) override;

    using CBSensorBaseMeasurement::operator=;
    virtual CBMoveMeasurement& operator=(const CBMoveMeasurement& other);
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    void Init();

    double GetInitAngle(EDirection direction) const { return m_aInitAngle[Index(direction)]; }
    double GetInitOffset(EDirection direction) const { return m_aInitOffset[Index(direction)]; }
    double GetInitRawOffset(EDirection direction) const { return m_aInitRawOffset[Index(direction)]; }
    double GetCurrentAngle(EDirection direction) const { return m_aCurrentAngle[Index(direction)]; }
    double GetCurrentOffset(EDirection direction) const { return m_aCurrentOffset[Index(direction)]; }
    // Also the current value.
    void SetInitAngle(EDirection direction, double angle);
    void SetInitOffset(EDirection direction, double offset, double rawOffset);
    void SetCurrentAngle(EDirection direction, double angle);
    void SetCurrentOffset(EDirection direction, double offset);
    // The initial value plus delta, into the current values or into the
    // current move point; false when that point is missing.
    bool SetDeltaAngle(EDirection direction, double delta, bool toMovePoint);
    bool SetDeltaOffset(EDirection direction, double delta, bool toMovePoint, double rawOffset);

    unsigned int GetParentMeasurementID() const { return m_uParentMeasurementID; }
    void SetParentMeasurementID(unsigned int id);
    void SetParentMoveMeasurementId(unsigned int id) { SetParentMeasurementID(id); }
    EMoveDirections GetMoveMode() const { return m_eMoveMode; }
    void SetMoveMode(EMoveDirections mode);
    double GetSensorConstant() const { return m_dSensorConstant; }
    void SetSensorConstant(double constant);
    double GetDistanceBetweenFirstPlaneAndPosts() const { return m_dDistanceBetweenFirstPlaneAndPosts; }
    void SetDistanceBetweenFirstPlaneAndPosts(double distance);
    void SetMoveReliability(EReliability reliability);
    CBCoupling* GetMeasurementCoupling() const;
    void SetMeasurementCoupling(CBCoupling* coupling);

    // Rotation angles met during the move, each once.
    void AddAngle(double angle);
    double GetAngleAt(int index) const;
    int GetNumberOfAngles() const { return m_iNumberOfAngles; }

    CBMovePointList& GetMovePoints() { return m_MovePoints; }
    const CBMovePointList& GetMovePoints() const { return m_MovePoints; }
    void AddMovePoint();
    int GetCurrentMovePoint() const { return m_iCurrentMovePoint; }
    void SetCurrentMovePoint(int index);
    void SetCurrentMovePointToFirstOne();
    void SetCurrentMovePointToLastOne();
    QDateTime GetTimeAt(int index) const;

    // The coupling's dimensions changed: the offsets at the coupling again.
    void RecalculateOffsetsDueToDimensionChange();

    static bool SerializeDoubleArray(CBArchive& archive, double* values, int count);

private:
    static int Index(EDirection direction) { return direction == DIRECTION_Y ? 1 : 0; }
    CBMovePoint* CurrentPoint() const;
    bool PresentedValue(double& value, EDirection direction, bool angle);
    void CopyMoveValues(const CBMoveMeasurement& source);
    double CorrectedSensorDistance(double distance) const;

    double m_aCurrentAngle[2];
    double m_aCurrentOffset[2];
    double m_aInitAngle[2];
    double m_aInitOffset[2];
    double m_aInitRawOffset[2];
    double m_dSensorConstant;
    double m_dDistanceBetweenFirstPlaneAndPosts;
    unsigned int m_uParentMeasurementID;
    CBMeasuredPoint m_FirstMeasuredPoint;
    CBMeasuredPoint m_SecondMeasuredPoint;
    QList<double> m_aRotationAngles;
    EReliability m_eReliability;
    // Not owned; a coupling that ends clears it.
    QPointer<CBCoupling> m_pMeasurementCoupling;
    EMoveDirections m_eMoveMode;
    int m_iNumberOfAngles;
    CBMovePointList m_MovePoints;
    int m_iCurrentMovePoint;
};
