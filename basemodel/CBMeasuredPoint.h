#pragma once

#include <QString>

#include <cstddef>
#include <new>

class CBArchive;

// One raw sample of a laser/detector sensor: the beam position on both
// detector planes (millimetres), the rotation angle of the shaft (degrees,
// kept in [0, 360) unless undefined) and whether it takes part in
// calculations.
class CBMeasuredPoint {
public:
    static const int CLASS_ID = 333000;

    // Fixed to int: any other number arrives and gives the fallback.
    enum EPlaneDifference : int {
        PLANES_X1_MINUS_X2 = 0,
        PLANES_X2_MINUS_X1 = 1,
        PLANES_Y1_MINUS_Y2 = 2,
        PLANES_Y2_MINUS_Y1 = 3,
    };

    CBMeasuredPoint();
    explicit CBMeasuredPoint(const CBMeasuredPoint* source);
    CBMeasuredPoint(double x1, double y1, double x2, double y2, double angle);
    CBMeasuredPoint(const CBMeasuredPoint& other);
    virtual ~CBMeasuredPoint();

    // A document holds points by the thousand: their blocks are kept for
    // the next load (CBBlockCache).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* block, std::size_t size) noexcept;
    static void operator delete(void*, void*) noexcept { }

    virtual CBMeasuredPoint& operator=(const CBMeasuredPoint& other);
    virtual int GetClassID() const { return CLASS_ID; }
    virtual void Reset();
    virtual bool Serialize(CBArchive& archive);
    virtual void ClearMeasurementData();

    double GetXAtFirstPlane() const { return m_dXFirst; }
    double GetYAtFirstPlane() const { return m_dYFirst; }
    double GetXAtSecondPlane() const { return m_dXSecond; }
    double GetYAtSecondPlane() const { return m_dYSecond; }
    void SetXAtFirstPlane(double value) { m_dXFirst = value; }
    void SetYAtFirstPlane(double value) { m_dYFirst = value; }
    void SetXAtSecondPlane(double value) { m_dXSecond = value; }
    void SetYAtSecondPlane(double value) { m_dYSecond = value; }

    double GetAngle() const { return m_dAngle; }
    void SetAnagle(double angle);
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    double GetPlanesDifference(EPlaneDifference difference) const;

    QString GetXAtFirstPlaneInCurrentUnits() const;
    QString GetYAtFirstPlaneInCurrentUnits(bool negate) const;
    QString GetXAtSecondPlaneInCurrentUnits() const;
    QString GetYAtSecondPlaneInCurrentUnits(bool negate) const;
    QString GetPlanesDifferenceInCurrentUnits(EPlaneDifference difference, bool negate) const;
    QString GetAngleInCurrentUnits() const;
    static QString FormatPlaneCoodinates(double millimetres);

    bool IsDefined(bool withAngle) const;
    void SetUndefined();

    void AddPlaneCoordinates(const CBMeasuredPoint& other);
    CBMeasuredPoint& operator-=(const CBMeasuredPoint& other);

    // The angle brought into [0, 360); the undefined value stays, and so does
    // nothing else that is no finite number.
    static double NormalizeAngle(double angle);

private:
    void Init();

    double m_dXFirst;
    double m_dYFirst;
    double m_dXSecond;
    double m_dYSecond;
    double m_dAngle;
    bool m_bEnabled;
};
