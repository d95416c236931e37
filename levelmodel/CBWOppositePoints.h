#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBValue.h"
#include "levelmodel/CBWSensorMeasurement.h"

class CBArchive;

// The two positions of a bore or spindle reading, taken half a revolution
// apart, each with the temperature and the auxiliary angle given with it.
// Index 0 is the first position, 1 the opposite one.
class CBWOppositePoints {
public:
    CBWOppositePoints();
    CBWOppositePoints(const CBWOppositePoints&) = delete;

    // Both points undefined; the values keep their numbers.
    void Init();
    CBWOppositePoints& operator=(const CBWOppositePoints& other);
    // The six fields, each a record of its own.
    void Serialize(CBArchive& archive);

    // Angles in degrees; the rotation angle is brought into [0, 360).
    void Take(int index, double x1, double y1, double angle, double temperature, double x2, double y2,
        double auxAngle);
    // X and Y on the first plane defined, and with withAngle the rotation
    // angle too.
    bool IsTaken(int index, bool withAngle) const;
    // The mean of both temperatures; false when one is undefined.
    bool GetMeanTemperature(double& mean) const;

    const CBMeasuredPoint& GetPoint(int index) const { return m_aPoints[index]; }
    const CBValue& GetTemperature(int index) const { return m_aTemperatures[index]; }
    const CBValue& GetAuxAngle(int index) const { return m_aAuxAngles[index]; }

    // Whether the second angle lies opposite the first, within a degree.
    static bool CanBeSecondPoint(double first, double second);
    static double GetOppositeAngle(double angle);

private:
    CBMeasuredPoint m_aPoints[2];
    CBValue m_aTemperatures[2];
    CBValue m_aAuxAngles[2];
};

// What the bore and the spindle reading share: the first position is taken,
// then only a second one whose reference angle lies opposite the first's.
// The two differ in that reference angle. Declares no Q_OBJECT, so the class
// name stays the sensor reading's.
class CBWOppositeMeasurement : public CBWSensorMeasurement {
public:
    bool IsPointMeasured(EPointNumber point) const override;
    // Takes the first point, then only a second one opposite it; the fourth
    // value is not used.
    bool SetPoint(double x1, double y1, double angle, double fourth, double temperature, double x2, double y2,
        double auxAngle) override;

    bool CanBeSecondPoint(double angle);
    static bool CanBeSecondPoint(double first, double second);
    double GetOppositeAngle();
    static double GetOppositeAngle(double angle);

    const CBMeasuredPoint& GetFirstPoint() const { return m_Points.GetPoint(POINT_FIRST); }
    const CBMeasuredPoint& GetSecondPoint() const { return m_Points.GetPoint(POINT_SECOND); }

protected:
    // The bore reading goes by the rotation angle, the spindle reading by the
    // auxiliary angle.
    enum EReference { REFERENCE_ROTATION, REFERENCE_AUX };

    // className names the reading in diagnostics.
    CBWOppositeMeasurement(EReference reference, const char* className, CBObject* parent, const char* name);
    CBWOppositeMeasurement(EReference reference, const char* className, const CBWOppositeMeasurement* source,
        CBObject* parent, const char* name);
    ~CBWOppositeMeasurement() override;

    CBWOppositeMeasurement& operator=(const CBWOppositeMeasurement& other);
    // The reading's own record: the sensor reading's, then both positions.
    bool SerializeRecord(CBArchive& archive, int classID);

    CBWOppositePoints m_Points;

private:
    double GetReferenceAngle() const;

    const EReference m_eReference;
    const char* const m_pszClassName;
};
