/*
 * Declares the move point: its temperatures, per-direction angles and offsets, the measured point,
 * its status and the flags that decide its use, each with a getter and a change-aware setter.
 */
#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBObject.h"
#include "basemodel/SCouplingResult.h"

#include <QDateTime>
#include <QString>

// One live reading recorded while a machine is moved: the raw sensor
// sample, the coupling angle and offset it gave, the offset at the sensor,
// its state and what the sensor reported with it.
class CBMovePoint : public CBObject {
    Q_OBJECT
public:
    // Also the base of the status texts: status s is looked up as CLASS_ID + s.
    static const int CLASS_ID = 364000;

    // Only readings of status 1 and 7 are shown through the measurement.
    enum EStatus : int {
        STATUS_0 = 0,
        STATUS_SHOWN = 1,
        STATUS_2 = 2,
        STATUS_3 = 3,
        STATUS_4 = 4,
        STATUS_5 = 5,
        STATUS_6 = 6,
        STATUS_VALID = 7,
    };
    // Stored as one byte. The archive writes it as a short and reads back only its low byte.
    enum EBatteryStatus : unsigned char {
        BATTERY_STATUS_NONE = 0,
    };

    explicit CBMovePoint(CBObject* parent = nullptr, const char* name = nullptr);
    // Copies every field from source when it is not null. Parent and name come from the arguments,
    // not from source.
    CBMovePoint(const CBMovePoint* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBMovePoint() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    CBMovePoint& operator=(const CBMovePoint& other);
    void Init();

    const QDateTime& GetTime() const { return m_Time; }
    // Returns true in every case, also when the time is unchanged.
    bool SetTime(const QDateTime& time);
    bool SetCurrentTime();
    bool IsUsedForReplays() const { return m_bUsedForReplays; }
    void SetUsedForReplays(bool used);
    EStatus GetStatus() const { return m_eStatus; }
    void SetStatus(EStatus status);
    QString GetStatusString() const;
    double GetSensorConstant() const { return m_dSensorConstant; }
    void SetSensorConstant(double constant);
    double GetAngle(EDirection direction) const { return m_aAngle[Index(direction)]; }
    void SetAngle(EDirection direction, double angle);
    double GetOffset(EDirection direction) const { return m_aOffset[Index(direction)]; }
    void SetOffset(EDirection direction, double offset);
    double GetRawOffset(EDirection direction) const { return m_aRawOffset[Index(direction)]; }
    void SetRawOffset(EDirection direction, double offset);
    EBatteryStatus GetBatteryStatus() const { return m_eBatteryStatus; }
    void SetBatteryStatus(EBatteryStatus status);
    double GetVibrationVelocityRMS() const { return m_dVibrationVelocityRMS; }
    void SetVibrationVelocityRMS(double velocity);
    double GetFirstTemperatureValue() const { return m_dTemperature1; }
    double GetSecondTemperatureValue() const { return m_dTemperature2; }
    void SetTemperatureValue(double first, double second);
    bool IsPointToBeDeleted() const { return m_bToBeDeleted; }
    void SetPointToBeDeleted();

    const CBMeasuredPoint& GetMeasuredPoint() const { return m_MeasuredPoint; }
    void SetMeasuredPoint(double x1, double y1, double angle, double x2, double y2);
    // The fourth value is a temperature; the fifth is not kept.
    void SetMeasuredPointAvg(
        double x1, double y1, double angle, double temperature, double unused, double x2, double y2);

private:
    // Maps DIRECTION_Y to slot 1 and every other direction to slot 0, so the two-element arrays
    // are never indexed out of range.
    static int Index(EDirection direction) { return direction == DIRECTION_Y ? 1 : 0; }
    // Writes member and emits signalModified only when value differs exactly; the return tells
    // whether it did.
    bool SetIfChanged(double& member, double value);

    // The first temperature is also the one SetMeasuredPointAvg writes.
    double m_dTemperature1;
    double m_dTemperature2;
    QDateTime m_Time;
    // True after Init; its setter, an assignment or a loaded record can clear it.
    bool m_bUsedForReplays;
    EStatus m_eStatus;
    double m_aAngle[2];
    double m_aOffset[2];
    double m_aRawOffset[2];
    CBMeasuredPoint m_MeasuredPoint;
    double m_dSensorConstant;
    // SetPointToBeDeleted only sets it to true; Init, assignment and loading can bring it back to
    // false.
    bool m_bToBeDeleted;
    EBatteryStatus m_eBatteryStatus;
    double m_dVibrationVelocityRMS;
};
