#pragma once

#include "shaftmodel/measurements/CBCardanMeasurement.h"

class CBArchive;

// The cardan measurement of the 180-degree method: two points half a turn
// apart give the angle pair.
class CBCardanDeg180Measurement : public CBCardanMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 376000;
    static const int MEASUREMENT_MODE = 7;
    static constexpr double DEFAULT_OPPOSITE_POINT_ANGLE_LIMIT = 5.0;

    explicit CBCardanDeg180Measurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBCardanDeg180Measurement(
        const CBCardanDeg180Measurement* other, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBCardanDeg180Measurement() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override { return MEASUREMENT_TYPE_CARDAN_180; }
    // 1 without two usable points and a sensor constant, 3 when the second
    // point lies opposite the first within the limit, else 2.
    EReliability GetReliability() override;
    using CBCardanMeasurement::GetAngle;
    bool GetAngle(double& first, double& second) override;
    // Refuses a third point.
    CBCardanPoint* AddMeasuredPoint(
        double x1, double y1, double x2, double y2, double angle, double laserAngle) override;
    EQuality GetNumberOfMeasuredPointsQuality() override;
    using CBCardanMeasurement::GetRotateAngleQuality;
    EQuality GetRotateAngleQuality(double angle) override;

    using CBCardanMeasurement::operator=;
    virtual CBCardanDeg180Measurement& operator=(const CBCardanDeg180Measurement& other);

    // Degrees.
    double GetOppositePointAngleLimit() const { return m_dOppositePointAngleLimit; }
    // Brought into [0, 360).
    void SetOppositePointAngleLimit(double limit);

private:
    double m_dOppositePointAngleLimit = DEFAULT_OPPOSITE_POINT_ANGLE_LIMIT;
};
