#pragma once

#include "basemodel/CBValue.h"
#include "common/CJXKorvathenSensor.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBTrainElement.h"

#include <QString>

class CBTrain;

// The coupling element of a train, standing between two machines: its
// running speed and the sensor set-up with which it is measured. Its value
// set (second base) holds type, format and dimensions.
class CBCoupling : public CBTrainElement, public CBBaseCoupling {
    Q_OBJECT
public:
    static const int CLASS_ID = 307000;

    explicit CBCoupling(CBObject* parent = nullptr, const char* name = nullptr);
    // An undefined speed (-999.666) leaves the speed undefined.
    CBCoupling(CBTrain* train, double rpm, CBObject* parent, const char* name);
    CBCoupling(const CBCoupling* source, CBObject* parent, const char* name, bool withMeasurements);
    ~CBCoupling() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    double GetTotalLength() override;
    EElementType GetElementType() const override { return ELEMENT_TYPE_COUPLING; }
    void PropagateError(long kind, long messageID, const QString& method, const QString& text) override;
    bool CheckBeforeResults(long& elementID) override;
    void RemoveAllMeasurements() override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    void EmitChangedSignal() override;

    void Init();

    // Revolutions per minute, a plain number without unit.
    CBValue& GetRPM() { return m_RPM; }
    const CBValue& GetRPM() const { return m_RPM; }
    void SetRPM(double value, const QString& text);

    // The sensor set-up that new sensor measurements of the coupling take.
    const CBSensorBaseMeasurement& GetSensorMeasurementData() const { return m_SensorSetup; }
    CBValue& GetDistFromSensorToCoupling() { return m_SensorSetup.GetDistanceFromSensorToCoupling(); }
    const CBValue& GetDistFromSensorToCoupling() const
    {
        return m_SensorSetup.GetDistanceFromSensorToCoupling();
    }
    // value in the display unit, with its entered text.
    void SetDistFromSensorToCoupling(double value, const QString& text);
    CBValue& GetDistFromSensorToLaser() { return m_SensorSetup.GetDistanceFromSensorToLaser(); }
    const CBValue& GetDistFromSensorToLaser() const { return m_SensorSetup.GetDistanceFromSensorToLaser(); }
    void SetDistFromSensorToLaser(double value, const QString& text);
    CJXKorvathenSensor::ESensorType GetSensorType() const { return m_SensorSetup.GetSensorType(); }
    void SetSensorType(CJXKorvathenSensor::ESensorType type);
    CBSensorBaseMeasurement::ELaserPosition GetLaserPosition() const
    {
        return m_SensorSetup.GetLaserPosition();
    }
    void SetLaserPosition(CBSensorBaseMeasurement::ELaserPosition position);

private:
    CBValue m_RPM;
    CBSensorBaseMeasurement m_SensorSetup;
};
