#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "shaftmodel/measurements/CBSimplePtrList.h"

class CBArchive;

// One point of a cardan measurement: the detector positions in both planes
// and the sensor's rotation angle, with the rotation angle of the laser
// (degrees).
class CBCardanPoint {
public:
    static const int CLASS_ID = 374000;

    CBCardanPoint();
    CBCardanPoint(double x1, double y1, double x2, double y2, double angle, double laserAngle);
    CBCardanPoint(const CBCardanPoint& other);
    // A null source gives the default point.
    explicit CBCardanPoint(const CBCardanPoint* other);
    virtual ~CBCardanPoint();

    virtual int GetClassID() const { return CLASS_ID; }
    virtual bool SetMeasuredPoint(
        double x1, double y1, double x2, double y2, double angle, double laserAngle);
    // Nothing is read or written once the archive is in error.
    virtual bool Serialize(CBArchive& archive);

    CBCardanPoint& operator=(const CBCardanPoint& other);

    CBMeasuredPoint& GetMeasuredPoint() { return m_MeasuredPoint; }
    const CBMeasuredPoint& GetMeasuredPoint() const { return m_MeasuredPoint; }
    double GetLaserAngle() const { return m_dLaserAngle; }

private:
    CBMeasuredPoint m_MeasuredPoint;
    double m_dLaserAngle = 0.0;
};

// The points of a cardan measurement, owned by the list.
class CBCardanPointList : public CBSimplePtrList<CBCardanPoint> {
public:
    CBCardanPointList() = default;

    // Every record becomes a cardan point, whatever its class.
    CBCardanPoint* Add(int classID) override;
    using CBSimplePtrList<CBCardanPoint>::operator=;
};
