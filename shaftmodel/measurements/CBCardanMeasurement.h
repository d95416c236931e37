#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "shaftmodel/measurements/CBCardanPoint.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"

#include <QList>

class CBArchive;

// Base of the measurements of a cardan shaft: the points taken with a
// bracket on the shaft and the sensor constant, the lever that turns
// detector differences into angles. What is aligned is the angle between a
// machine shaft and the cardan shaft, so the offset is always 0; the methods
// derive the angle pair.
class CBCardanMeasurement : public CBSensorBaseMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 375000;

    explicit CBCardanMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBCardanMeasurement(
        const CBCardanMeasurement* other, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBCardanMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    // Keeps the sensor constant.
    void ClearMeasurementData() override;
    // All points when all is true or none is held, else the enabled ones.
    long GetNumberOfMeasuredPoints(bool all) const override;
    // Radians: direction 0 the first of the pair, any other the second.
    bool GetAngle(double& angle, EDirection direction) override;
    bool GetOffset(double& offset, EDirection direction) override;

    using CBSensorBaseMeasurement::operator=;
    virtual CBCardanMeasurement& operator=(const CBCardanMeasurement& other);
    // The angle pair of the method; none in the base.
    virtual bool GetAngle(double& first, double& second);
    // Both angles are brought into [0, 360); null after an error.
    virtual CBCardanPoint* AddMeasuredPoint(
        double x1, double y1, double x2, double y2, double angle, double laserAngle);
    virtual bool DeleteMeasuredPointAt(long index);
    virtual EQuality GetNumberOfMeasuredPointsQuality();
    virtual EQuality GetRotateAngleQuality(bool all);
    virtual EQuality GetRotateAngleQuality(double angle);

    void RemoveAllCardanPoints();
    static double NormalizeAngle(double angle);
    CBCardanPoint* GetCardanPointAt(long index) const;
    CBMeasuredPoint* GetMeasuredPointAt(long index) const;
    double GetSensorConstant() const { return m_dSensorConstant; }
    void SetSensorConstant(double constant);
    // Degrees swept by the points' sensor angles.
    double GetRotateAngle(bool all) const;

protected:
    // The smallest arc (degrees) that covers all angles; 0 for fewer than two.
    static double CalculateCoveredArc(QList<double> angles);
    const CBCardanPointList& GetCardanPoints() const { return m_Points; }

private:
    double m_dSensorConstant;
    CBCardanPointList m_Points;
};
