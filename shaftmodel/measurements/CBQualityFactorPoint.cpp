/*
 * Holds the extra readings that come with one measured point: three angles, a three-axis
 * acceleration, a time stamp, temperature, averaging time, distrust and four variances. It also
 * keeps a link to the measured point and that point's index. Instances of exactly this class size
 * are taken from and returned to a shared block cache through the class's own new and delete. Init
 * sets every field to zero, the link to null and the index to -1. Serialize writes and reads the
 * fields in one fixed order, and it keeps the index but not the link.
 */
#include "shaftmodel/measurements/CBQualityFactorPoint.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBlockCache.h"

namespace {

using QualityFactorPointBlocks = CBBlockCache<sizeof(CBQualityFactorPoint)>;

} // namespace

// Only a request of exactly this class's size uses the cache. A larger request, such as one for a
// derived class, goes to the global operator new.
void* CBQualityFactorPoint::operator new(std::size_t size)
{
    return size == sizeof(CBQualityFactorPoint) ? QualityFactorPointBlocks::Take() : ::operator new(size);
}

void* CBQualityFactorPoint::operator new(std::size_t size, const std::nothrow_t& tag) noexcept
{
    return size == sizeof(CBQualityFactorPoint) ? QualityFactorPointBlocks::Take(tag) : ::operator new(size, tag);
}

// The size decides where the block goes back to, so it must be the size it was allocated with:
// cached blocks go back to the cache and the rest to the global delete.
void CBQualityFactorPoint::operator delete(void* block, std::size_t size) noexcept
{
    if (size == sizeof(CBQualityFactorPoint))
        QualityFactorPointBlocks::Give(block);
    else
        ::operator delete(block);
}

CBQualityFactorPoint::CBQualityFactorPoint()
{
    Init();
}

CBQualityFactorPoint::CBQualityFactorPoint(const CBQualityFactorPoint& other)
{
    // Init runs first, so the assignment below writes over fields that have already been set.
    Init();
    *this = other;
}

CBQualityFactorPoint::CBQualityFactorPoint(const CBQualityFactorPoint* other)
{
    Init();
    // A null source leaves the point at Init's defaults.
    if (other)
        *this = *other;
}

CBQualityFactorPoint::~CBQualityFactorPoint() = default;

void CBQualityFactorPoint::Init()
{
    SetAcceleration(0, 0, 0);
    SetAngles(0, 0, 0);
    SetTemperature(0);
    SetAveragingTime(0);
    SetTimeStamp(0);
    SetDistrust(0);
    SetPointVariance(0, 0, 0, 0);
    SetMeasuredPoint(nullptr);
    // -1 marks a point with no index yet.
    SetMeasuredPointIndex(-1);
}

CBQualityFactorPoint& CBQualityFactorPoint::operator=(const CBQualityFactorPoint& other)
{
    SetAngles(other.m_dAngle1, other.m_dAngle2, other.m_dAngle3);
    SetAcceleration(other.m_dAccelerationX, other.m_dAccelerationY, other.m_dAccelerationZ);
    m_lTimeStamp = other.m_lTimeStamp;
    m_dTemperature = other.m_dTemperature;
    m_dAveragingTime = other.m_dAveragingTime;
    m_dDistrust = other.m_dDistrust;
    for (int i = 0; i < 4; ++i)
        m_adVariance[i] = other.m_adVariance[i];
    // The pointer itself is copied, so both objects then refer to the same measured point.
    m_pMeasuredPoint = other.m_pMeasuredPoint;
    m_iMeasuredPointIndex = other.m_iMeasuredPointIndex;
    return *this;
}

void CBQualityFactorPoint::SetAngles(double angle1, double angle2, double angle3)
{
    m_dAngle1 = angle1;
    m_dAngle2 = angle2;
    m_dAngle3 = angle3;
}

void CBQualityFactorPoint::SetAcceleration(double x, double y, double z)
{
    m_dAccelerationX = x;
    m_dAccelerationY = y;
    m_dAccelerationZ = z;
}

void CBQualityFactorPoint::SetPointVariance(double v1, double v2, double v3, double v4)
{
    m_adVariance[0] = v1;
    m_adVariance[1] = v2;
    m_adVariance[2] = v3;
    m_adVariance[3] = v4;
}

double CBQualityFactorPoint::GetPointVariance(int index) const
{
    // The index starts at 1: index 2 reads m_adVariance[1], and 0 or 5 gives 0.0.
    return index >= 1 && index <= 4 ? m_adVariance[index - 1] : 0.0;
}

bool CBQualityFactorPoint::Serialize(CBArchive& archive)
{
    // An archive already in error is left untouched.
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        if (!archive.WriteObjectID(CLASS_ID))
            return false;
        // Loading reads in this exact order, with angle 1 and the index last, so both branches
        // must change together.
        archive << m_dAngle2 << m_dAngle3 << m_dAccelerationX << m_dAccelerationY << m_dAccelerationZ
                << m_lTimeStamp << m_dTemperature << m_dAveragingTime << m_dDistrust;
        for (double variance : m_adVariance)
            archive << variance;
        archive << m_dAngle1 << m_iMeasuredPointIndex;
    } else {
        if (!archive.ReadObjectID(CLASS_ID))
            return false;
        archive >> m_dAngle2 >> m_dAngle3 >> m_dAccelerationX >> m_dAccelerationY >> m_dAccelerationZ
            >> m_lTimeStamp >> m_dTemperature >> m_dAveragingTime >> m_dDistrust;
        for (double& variance : m_adVariance)
            archive >> variance;
        archive >> m_dAngle1 >> m_iMeasuredPointIndex;
        // The link is cleared on load, and the index read above is what is left to find the point
        // again.
        m_pMeasuredPoint = nullptr;
    }
    archive.EndOfObject(CLASS_ID);
    // The result is the archive's error state after the whole object, so a failed field anywhere
    // gives false.
    return archive.GetLastError(false) == 0;
}
