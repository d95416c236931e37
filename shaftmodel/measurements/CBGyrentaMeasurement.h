#pragma once

#include "shaftmodel/measurements/CBEllipseMeasurement.h"

// The measurement with the Gyrenta laser sensor: the fitted ellipse gives
// angle and offset per direction, the offset carried from the sensor to the
// coupling centre.
class CBGyrentaMeasurement : public CBEllipseMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 331000;
    // Millimetres added to the sensor-to-coupling distance for every sensor
    // type but 4.
    static const double SENSOR_DISTANCE_OFFSET;

    explicit CBGyrentaMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBGyrentaMeasurement(
        const CBGyrentaMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBGyrentaMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override { return MEASUREMENT_TYPE_GYRENTA; }
    EReliability GetReliability() override;
    // Offsets straight from the ellipse, carried over the distance without
    // the coupling and without the laser position's sign.
    bool GetResult(SCouplingResult& first, SCouplingResult& second) override;
    // Radians; negated with the laser turned round.
    bool GetAngle(double& angle, EDirection direction) override;
    // Millimetres at the coupling centre, by the owning coupling's type and
    // length; false without a coupling or when the offset there is undefined.
    bool GetOffset(double& offset, EDirection direction) override;
    CBQuality::EQuality GetQuality(long aspect) const override;
    double GetQualityValue(long aspect) const override;
    double GetSensorDistanceOffset() const override;

    using CBEllipseMeasurement::operator=;
    virtual CBGyrentaMeasurement& operator=(const CBGyrentaMeasurement& other);

    void SetSensorConstant(double constant);

private:
    // A fit made when missing, and the measurement's check passed.
    bool PrepareResult();
};
