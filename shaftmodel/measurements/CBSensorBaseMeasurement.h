#pragma once

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBValue.h"
#include "common/CJXKorvathenSensor.h"
#include "compat/Q3ValueList.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// QLinkedList is deprecated in Qt 5.15 but is the type this list has always
// had; keep the deprecation notice out of every build.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")
#include <QLinkedList>

// Base of every coupling measurement taken with a laser sensor: the set-up
// (distances, sensor type, laser position), the serial numbers and
// calibration dates of laser and sensor, the averaging level and the
// direction in which the shaft was turned. A coupling also keeps one as its
// sensor set-up.
class CBSensorBaseMeasurement : public CBBaseMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 316000;
    static const int DEFAULT_AVERAGING_LEVEL = 3;

    // With the laser turned round the sensor sees every angle mirrored.
    enum ELaserPosition : int {
        LASER_POSITION_NORMAL = 0,
        LASER_POSITION_REVERSED = 1,
    };
    enum ESensorPositionType : int {
        SENSOR_POSITION_LASER = 0,
        SENSOR_POSITION_SENSOR = 1,
    };

    explicit CBSensorBaseMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBSensorBaseMeasurement(
        const CBSensorBaseMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBSensorBaseMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    void SetMeasurementMode(EMeasurementMode mode) override;
    void ClearMeasurementData() override;
    bool Check() override;
    bool IsSensorBasedMeasurement() const override { return true; }

    using CBBaseMeasurement::operator=;
    virtual CBSensorBaseMeasurement& operator=(const CBSensorBaseMeasurement& other);
    virtual bool SerializeSensorSerialNumberArray(CBArchive& archive);
    virtual bool SerializeCalibrationDateArray(CBArchive& archive);

    CBValue& GetDistanceFromSensorToCoupling() { return m_DistanceFromSensorToCoupling; }
    const CBValue& GetDistanceFromSensorToCoupling() const { return m_DistanceFromSensorToCoupling; }
    // value in the display unit, with its entered text.
    void SetDistanceFromSensorToCoupling(double value, const QString& text);
    CBValue& GetDistanceFromSensorToLaser() { return m_DistanceFromSensorToLaser; }
    const CBValue& GetDistanceFromSensorToLaser() const { return m_DistanceFromSensorToLaser; }
    void SetDistanceFromSensorToLaser(double value, const QString& text);

    CJXKorvathenSensor::ESensorType GetSensorType() const { return m_eSensorType; }
    void SetSensorType(CJXKorvathenSensor::ESensorType type);
    ELaserPosition GetLaserPosition() const { return m_eLaserPosition; }
    void SetLaserPosition(ELaserPosition position);
    int GetSensorAveragingIndex() const { return m_iSensorAveragingIndex; }
    void SetSensorAveragingIndex(int index);
    EMeasurementDirection GetMeasurementDirection() const { return m_eMeasurementDirection; }
    void SetMeasurementDirection(EMeasurementDirection direction);

    // Positions other than laser and sensor are ignored by the setters.
    QString GetSensorSerialNumber(ESensorPositionType position) const;
    void SetSensorSerialNumber(ESensorPositionType position, const QString& serialNumber);
    QDate GetCalibrationDate(ESensorPositionType position) const;
    void SetCalibrationDate(ESensorPositionType position, const QDate& date);

    // Takes over what the coupling's own set-up holds: sensor type, laser
    // position and both distances.
    void CopyDimensionsAndSensorSetup(const CBSensorBaseMeasurement& setup);

    // The sensor types offered for sensor measurements (one shared list).
    static QLinkedList<CJXKorvathenSensor::ESensorType>& GetAvailableSensorTypes();
    static QString GetSensorTypeName(CJXKorvathenSensor::ESensorType type);

    static bool ValidateDistanceFromSensorToCoupling(void* value, void* context, QString& message);
    static bool ValidateDistanceFromLaserToSensor(void* value, void* context, QString& message);

    // The turning direction of a run of rotation angles (degrees); a
    // direction needs at least twice as many steps as the other one.
    static EMeasurementDirection CalculateMeasurementDirection(const Q3ValueList<double>& angles);

private:
    void Init();
    void CopySetup(const CBSensorBaseMeasurement& source);
    static bool IsValidPosition(ESensorPositionType position);

    CJXKorvathenSensor::ESensorType m_eSensorType;
    ELaserPosition m_eLaserPosition;
    CBValue m_DistanceFromSensorToCoupling;
    CBValue m_DistanceFromSensorToLaser;
    QString m_aSensorSerialNumber[2];
    int m_iSensorAveragingIndex;
    EMeasurementDirection m_eMeasurementDirection;
    QDate m_aCalibrationDate[2];

    static QLinkedList<CJXKorvathenSensor::ESensorType> m_aSensorTypes;
};

QT_WARNING_POP
