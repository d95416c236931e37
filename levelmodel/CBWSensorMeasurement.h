#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBValue.h"
#include "common/CJXKorvathenSensor.h"
#include "common/JXCommonValues.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWMeasurement.h"

#include <QDate>
#include <QString>

// A reading taken by a laser sensor: the averaged sample, the sensor and
// laser that took it and the extension tubes mounted at the time. Its
// result is the first-plane position less the extension.
class CBWSensorMeasurement : public CBWMeasurement {
    Q_OBJECT
public:
    enum EPointNumber : int {
        POINT_FIRST = 0,
        POINT_SECOND = 1,
    };

    static const int CLASS_ID = 924000;
    static const int AVERAGING_DEFAULT = 32;

    explicit CBWSensorMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    explicit CBWSensorMeasurement(
        const CBWSensorMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWSensorMeasurement() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    EMeasurementType GetMeasurementType() const override;
    CBWResultXy GetResult() const override;
    double GetAngle() const override;

    virtual CBValue& GetTemperature();
    virtual bool HasExtend();
    // x1, y1, angle, aux, x2, y2, eighth; the temperature stays undefined.
    virtual bool SetMeasuredPoint(
        double x1, double y1, double angle, double aux, double x2, double y2, double eighth);
    // As SetPoint, then the averaging becomes the int.
    virtual bool SetMeasuredPoint(double x1, double y1, double angle, double aux, double temperature,
        int averaging, double x2, double y2, double eighth);
    // As SetPoint, then the averaging value becomes the sixth argument.
    virtual bool SetMeasuredPointAvg(double x1, double y1, double angle, double aux, double temperature,
        double averagingValue, double x2, double y2, double eighth);
    virtual bool IsPointMeasured(EPointNumber point) const;
    // Angle in degrees; the sensor reading leaves the eighth value unused.
    virtual bool SetPoint(double x1, double y1, double angle, double aux, double temperature, double x2,
        double y2, double eighth);

    CBWSensorMeasurement& operator=(const CBWSensorMeasurement& other);

    const CBMeasuredPoint& GetMeasuredPoint() const { return m_MeasuredPoint; }
    int GetAveraging() const { return m_iAveraging; }
    void SetAveraging(int averaging);
    double GetAveragingValue() const { return m_dAveragingValue; }
    double GetAuxValue() const { return m_dAuxValue; }
    const QString& GetSensorSerialNo() const { return m_strSensorSerialNo; }
    void SetSensorSerialNo(const QString& serialNo);
    const QString& GetLaserSerialNo() const { return m_strLaserSerialNo; }
    void SetLaserSerialNo(const QString& serialNo);
    const QDate& GetSensorCalibrationDate() const { return m_SensorCalibrationDate; }
    void SetSensorCalibrationDate(const QDate& date);
    const QDate& GetLaserCalibrationDate() const { return m_LaserCalibrationDate; }
    void SetLaserCalibrationDate(const QDate& date);
    CJXKorvathenSensor::ESensorType GetSensorType() const { return m_eSensorType; }
    void SetSensorType(CJXKorvathenSensor::ESensorType type);
    JXCommonValues::EMDLaserType GetLaserType() const { return m_eLaserType; }
    void SetLaserType(JXCommonValues::EMDLaserType type);
    const CBWExtend& GetExtend() const { return m_Tubes; }
    void SetExtend(const CBWExtend& tubes);

private:
    void Init();
    void CopySensorFields(const CBWSensorMeasurement& other);

    CBMeasuredPoint m_MeasuredPoint;
    CBValue m_Temperature;
    int m_iAveraging;
    QString m_strSensorSerialNo;
    QString m_strLaserSerialNo;
    QDate m_SensorCalibrationDate;
    QDate m_LaserCalibrationDate;
    CJXKorvathenSensor::ESensorType m_eSensorType;
    CBWExtend m_Tubes;
    double m_dAveragingValue;
    double m_dAuxValue;
    JXCommonValues::EMDLaserType m_eLaserType;
};
