#pragma once

#include "basemodel/CBValue.h"
#include "common/CJXKorvathenSensor.h"
#include "shaftmodel/train/CBTrainElement.h"

#include <QString>

class CBTrain;

// The coupling element of a train, standing between two machines: its
// running speed and the sensor set-up with which it is measured.
class CBCoupling : public CBTrainElement {
    Q_OBJECT
public:
    static const int CLASS_ID = 307000;

    explicit CBCoupling(CBObject* parent = nullptr, const char* name = nullptr);
    // An undefined speed (-999.666) leaves the speed undefined.
    CBCoupling(CBTrain* train, double rpm, CBObject* parent, const char* name);
    CBCoupling(const CBCoupling* source, CBObject* parent, const char* name, bool withMeasurements);
    ~CBCoupling() override;

    int GetClassID() const override { return CLASS_ID; }
    double GetTotalLength() override;
    EElementType GetElementType() const override { return ELEMENT_TYPE_COUPLING; }
    void PropagateError(long kind, long messageID, const QString& method, const QString& text) override;
    bool CheckBeforeResults(long& elementID) override;
    void RemoveAllMeasurements() override;

    void Init();

    // Revolutions per minute, a plain number without unit.
    CBValue& GetRPM() { return m_RPM; }
    const CBValue& GetRPM() const { return m_RPM; }
    void SetRPM(double value, const QString& text);

    CJXKorvathenSensor::ESensorType GetSensorType() const;
    void SetSensorType(CJXKorvathenSensor::ESensorType type);

private:
    CBValue m_RPM;
    CJXKorvathenSensor::ESensorType m_eSetupSensorType = CJXKorvathenSensor::SENSOR_TYPE_GYRENTA;
};
