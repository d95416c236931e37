#pragma once

#include "levelmodel/CBWOppositePoints.h"
#include "levelmodel/CBWSensorMeasurement.h"

// A spindle reading: two readings half a revolution apart by the auxiliary
// angle given with each; the result is their plain mean less the extension.
// Its class name stays the sensor reading's.
class CBWSpindleMeasurement : public CBWSensorMeasurement {
public:
    static const int CLASS_ID = 931000;

    explicit CBWSpindleMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    explicit CBWSpindleMeasurement(
        const CBWSpindleMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWSpindleMeasurement() override;

    int GetClassID() const override;
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override;
    CBWResultXy GetResult() const override;
    bool IsPointMeasured(EPointNumber point) const override;
    // Takes the first point, then only a second one opposite it; the fourth
    // value is not used.
    bool SetPoint(double x1, double y1, double angle, double fourth, double temperature, double x2, double y2,
        double auxAngle) override;

    CBWSpindleMeasurement& operator=(const CBWSpindleMeasurement& other);

    bool CanBeSecondPoint(double angle);
    static bool CanBeSecondPoint(double first, double second);
    double GetOppositeAngle();
    static double GetOppositeAngle(double angle);

    const CBMeasuredPoint& GetFirstPoint() const { return m_Points.GetPoint(POINT_FIRST); }
    const CBMeasuredPoint& GetSecondPoint() const { return m_Points.GetPoint(POINT_SECOND); }

private:
    void Init();
    double GetReferenceAngle() const;

    CBWOppositePoints m_Points;
};
