#pragma once

#include "basemodel/CBValue.h"

class CBArchive;

// A point held as two values, either cartesian (X, Y) or polar (angle in
// degrees, radius), converted between the forms on demand. Derived classes
// announce changes through EmitChangedSignal.
class CBPoint {
public:
    static const int CLASS_ID = 315000;

    CBPoint();
    explicit CBPoint(const CBPoint* source);
    CBPoint(const CBPoint& other);
    virtual ~CBPoint();

    virtual void XY2RadAngle();
    virtual void RadAngle2XY();
    virtual int GetClassID() const { return CLASS_ID; }
    virtual bool LoadPoint(CBArchive& archive);
    virtual bool SavePoint(CBArchive& archive) const;
    virtual void EmitChangedSignal();

    CBPoint& operator=(const CBPoint& other);

    bool GetXYMode() const { return m_bCartesian; }
    void SetXYMode(bool cartesian);

    // Numbers in the current display unit, with their entered texts.
    void SetX(double x, const QString& text);
    void SetY(double y, const QString& text);
    void SetAngle(double angle, const QString& text);
    void SetRadious(double radius, const QString& text);
    void operator()(double first, double second, const QString& firstText, const QString& secondText);

    CBValue& GetX();
    CBValue& GetY();
    CBValue& GetAngle();
    CBValue& GetRadious();

    bool operator==(const CBPoint& other) const;
    bool operator!=(const CBPoint& other) const;

    // These change the point itself. An undefined value stays undefined.
    CBPoint& operator/(double divisor);
    CBPoint& operator*(double factor);
    CBPoint& operator+=(const CBPoint& other);
    CBPoint& operator-=(const CBPoint& other);

    void ChangeRepresentation(bool cartesian, bool force);
    void SetXYInMilimeters(double x, double y);

    static bool ValidateCoordinate(void* value, void* context, QString& message);
    static bool ValidateAngle(void* value, void* context, QString& message);
    static bool ValidateRadius(void* value, void* context, QString& message);

protected:
    void Init();
    void Scale(double factor, bool divide);
    void Combine(const CBPoint& other, bool subtract);

    bool m_bCartesian;
    CBValue m_First; // X, or the angle
    CBValue m_Second; // Y, or the radius
};
