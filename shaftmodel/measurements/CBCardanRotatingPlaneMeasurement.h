#pragma once

#include "compat/Q3ValueVector.h"
#include "shaftmodel/measurements/CBCardanMeasurement.h"

class CBArchive;

// The cardan measurement of the rotating-plane method: every enabled point,
// turned back into a common frame, gives a pair of angle components; the
// pairs lie on a circle whose least-squares centre is the coupling's angle
// pair. The spread of the radii tells how well the points agree.
class CBCardanRotatingPlaneMeasurement : public CBCardanMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 377000;
    static const int MEASUREMENT_MODE = 8;

    // One angle point: the first and the second component.
    struct sAnglePoint {
        double first;
        double second;
    };

    explicit CBCardanRotatingPlaneMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBCardanRotatingPlaneMeasurement(const CBCardanRotatingPlaneMeasurement* other,
        CBObject* parent = nullptr, const char* name = nullptr);
    ~CBCardanRotatingPlaneMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override { return MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE; }
    EReliability GetReliability() override;
    using CBCardanMeasurement::GetAngle;
    bool GetAngle(double& first, double& second) override;
    EQuality GetNumberOfMeasuredPointsQuality() override;
    // Judged by the arc of the laser angles.
    EQuality GetRotateAngleQuality(bool all) override;
    EQuality GetRotateAngleQuality(double angle) override;

    using CBCardanMeasurement::operator=;
    virtual CBCardanRotatingPlaneMeasurement& operator=(const CBCardanRotatingPlaneMeasurement& other);
    // The circle's centre and the spread of the radii (squared, in thousandths).
    virtual bool GetAngleAndStandardDeviation(double& first, double& second, double& deviation);
    virtual double GetStandardDeviation();
    virtual bool CheckCardanPoint(const CBCardanPoint* point);
    // Appends the angle points of the enabled points.
    virtual bool CalculateAnglePointList(Q3ValueVector<sAnglePoint>& points);
    virtual bool CalculateAngleResult(sAnglePoint& result, const Q3ValueVector<sAnglePoint>& points);
    virtual bool CalculateStandardDeviation(
        double& deviation, const sAnglePoint& centre, const Q3ValueVector<sAnglePoint>& points);
    // Index among the angle points of the one farthest from the mean radius.
    virtual int FindMaxDeviationPoint(const sAnglePoint& centre, const Q3ValueVector<sAnglePoint>& points);

    // Index in the full point list; -1 when it cannot be determined.
    int GetMaxDeviationPointIndex();
    // Degrees swept by the points' laser angles.
    double GetRotateLaserAngle(bool all) const;

private:
    // The enabled points' count.
    long CountEnabledPoints() const { return GetNumberOfMeasuredPoints(false); }
};
