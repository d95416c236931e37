#pragma once

#include "levelmodel/CBWOppositePoints.h"
#include "levelmodel/CBWSensorMeasurement.h"

// A bore reading: the sensor turned inside a bore, read at two positions
// half a revolution apart by its rotation angle; the result is the mean of
// both readings, each turned into one common frame. Its class name stays the
// sensor reading's.
class CBWBoreMeasurement : public CBWSensorMeasurement {
public:
    static const int CLASS_ID = 930000;

    explicit CBWBoreMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    explicit CBWBoreMeasurement(
        const CBWBoreMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWBoreMeasurement() override;

    int GetClassID() const override;
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override;
    CBWResultXy GetResult() const override;
    bool IsPointMeasured(EPointNumber point) const override;
    // Takes the first point, then only a second one opposite it; the fourth
    // value is not used.
    bool SetPoint(double x1, double y1, double angle, double fourth, double temperature, double x2, double y2,
        double auxAngle) override;
    // A bore reading carries no extension.
    bool HasExtend() override;

    CBWBoreMeasurement& operator=(const CBWBoreMeasurement& other);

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
