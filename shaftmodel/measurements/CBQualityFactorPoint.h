#pragma once

#include <cstddef>
#include <new>

class CBArchive;
class CBMeasuredPoint;

// What a Vesk sensor reports with one measured point beyond its position:
// angles, acceleration, time stamp, averaging time, distrust and variances.
class CBQualityFactorPoint {
public:
    static const int CLASS_ID = 368000;

    CBQualityFactorPoint();
    CBQualityFactorPoint(const CBQualityFactorPoint& other);
    explicit CBQualityFactorPoint(const CBQualityFactorPoint* other);
    virtual ~CBQualityFactorPoint();

    // One per measured point of a Vesk measurement: their blocks are kept
    // for the next load (CBBlockCache).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* block, std::size_t size) noexcept;
    static void operator delete(void*, void*) noexcept { }

    virtual int GetClassID() const { return CLASS_ID; }
    // The measured point is not stored: the measurement relinks it by index.
    virtual bool Serialize(CBArchive& archive);

    CBQualityFactorPoint& operator=(const CBQualityFactorPoint& other);
    void Init();

    void SetAngles(double angle1, double angle2, double angle3);
    void SetAcceleration(double x, double y, double z);
    void SetTimeStamp(long milliseconds) { m_lTimeStamp = milliseconds; }
    void SetTemperature(double temperature) { m_dTemperature = temperature; }
    void SetAveragingTime(double seconds) { m_dAveragingTime = seconds; }
    void SetDistrust(double distrust) { m_dDistrust = distrust; }
    void SetPointVariance(double v1, double v2, double v3, double v4);
    void SetMeasuredPoint(CBMeasuredPoint* point) { m_pMeasuredPoint = point; }
    void SetMeasuredPointIndex(int index) { m_iMeasuredPointIndex = index; }

    // Degrees; the rotation angle of the point.
    double GetAngle1() const { return m_dAngle1; }
    double GetAngle2() const { return m_dAngle2; }
    double GetAngle3() const { return m_dAngle3; }
    double GetAccelerationX() const { return m_dAccelerationX; }
    double GetAccelerationY() const { return m_dAccelerationY; }
    double GetAccelerationZ() const { return m_dAccelerationZ; }
    long GetTimeStamp() const { return m_lTimeStamp; }
    double GetTemperature() const { return m_dTemperature; }
    double GetAveragingTime() const { return m_dAveragingTime; }
    double GetDistrust() const { return m_dDistrust; }
    // index 1 to 4.
    double GetPointVariance(int index) const;
    CBMeasuredPoint* GetMeasuredPoint() const { return m_pMeasuredPoint; }
    int GetMeasuredPointIndex() const { return m_iMeasuredPointIndex; }

private:
    double m_dAngle1;
    double m_dAngle2;
    double m_dAngle3;
    double m_dAccelerationX;
    double m_dAccelerationY;
    double m_dAccelerationZ;
    long m_lTimeStamp;
    double m_dTemperature;
    double m_dAveragingTime;
    double m_dDistrust;
    double m_adVariance[4];
    CBMeasuredPoint* m_pMeasuredPoint;
    int m_iMeasuredPointIndex;
};
