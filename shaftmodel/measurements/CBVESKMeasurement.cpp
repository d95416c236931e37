/*
 * Extends the Gyrenta measurement with a quality-factor point per measured point, held in
 * m_QualityPoints, which owns those points. One static CBQualityFactorCalculator serves every
 * instance: it is created on first use and deleted when the instance count falls to zero. Each
 * query first hands over this measurement's points, the measurement itself and its parameters, so
 * the calculator always works for whoever asked last. Quality points refer to measured points by
 * pointer; for the record those pointers become indexes, and on loading the indexes become
 * pointers again, with m_bIndexesValid telling whether the indexes are current. The overall factor
 * is cached in m_dCachedQualityFactor and reset by every change, including the ellipse's
 * invalidation signal.
 */
#include "shaftmodel/measurements/CBVESKMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBErrorHandler.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBQualityFactorCalculator.h"
#include "shaftmodel/train/CBCoupling.h"

#include <new>

namespace {

const long kVeskMessageNoPoint = 332001;
const long kVeskMessageNullPoint = 332003;
const char* const kVeskSerializePointMethod = "SerializeQualityFactorPoint()";
// A stored quality point: head, thirteen doubles, time stamp and index.
const qint64 kVeskQualityPointRecord = 12 + 13 * 8 + 4 + 4;
// Filtering runs only in this mode, whereas IsQualityFactorUsedForCalculations treats both modes 1
// and 4 as sweep.
const int kVeskSweepMode = 1;

// Position of a measured point in a measurement's list, -1 when absent.
int VeskIndexOf(const Q3PtrList<CBMeasuredPoint>& points, const CBMeasuredPoint* point)
{
    // Returning early for null means a null link is never matched against a null entry in the
    // list.
    if (!point)
        return -1;
    for (uint i = 0; i < points.count(); ++i)
        if (points[i] == point)
            return int(i);
    return -1;
}

} // namespace

// Each new measurement copies these parameters in Init. Later changes through
// GetGlobalQualityFactorParameters therefore reach only measurements created afterwards, and
// FindLowQualityPoints, which reads these globals directly.
CBQualityFactorParameters CBVESKMeasurement::s_aQualityFactorParameters;
CBQualityFactorCalculator* CBVESKMeasurement::s_pQualityCalculator = nullptr;
// Every constructor here calls Init, which increments the count, and the destructor decrements it,
// so the count follows the number of live instances.
int CBVESKMeasurement::s_iInstancesCounter = 0;

CBVESKMeasurement::CBVESKMeasurement(CBObject* parent, const char* name)
    : CBGyrentaMeasurement(parent, name)
{
    Init();
}

CBVESKMeasurement::CBVESKMeasurement(const CBVESKMeasurement* source, CBObject* parent, const char* name)
    : CBGyrentaMeasurement(source, parent, name)
{
    // Init runs first and sets the defaults; a null source leaves them in place.
    Init();
    if (source) {
        m_dDistanceCorrection = source->m_dDistanceCorrection;
        m_bQualityFactorInUse = source->m_bQualityFactorInUse;
        m_QualityFactorParameters = source->m_QualityFactorParameters;
        // This matches quality points by position in this measurement's measured points, so it
        // needs the base constructor to have copied the source's points in the same order.
        CopyQualityFactorPoints(const_cast<CBVESKMeasurement*>(source));
    }
}

CBVESKMeasurement::~CBVESKMeasurement()
{
    --s_iInstancesCounter;
    // The last instance deletes the shared calculator; the next Init creates a new one.
    if (s_iInstancesCounter <= 0) {
        delete s_pQualityCalculator;
        s_pQualityCalculator = nullptr;
    } else if (s_pQualityCalculator && s_pQualityCalculator->GetMeasurement() == this) {
        // The calculator outlives this measurement: it must not keep its
        // points for the next analysis.
        s_pQualityCalculator->SetMeasurement(nullptr);
        s_pQualityCalculator->SetQualityPointsList(nullptr);
    }
    // Because autoDelete is set, clearing also deletes the quality points.
    m_QualityPoints.clear();
}

void CBVESKMeasurement::Init()
{
    // While the correction is undefined, both GetAngle and GetOffset return false.
    m_dDistanceCorrection = CJXUnit::UNDEFINED_VALUE;
    m_dCachedQualityFactor = 0.0;
    m_bQualityFactorInUse = true;
    m_bIndexesValid = false;
    m_QualityFactorParameters = s_aQualityFactorParameters;
    m_QualityPoints.setAutoDelete(true);
    ++s_iInstancesCounter;
    // Creation may fail and leave the pointer null; every user in this file checks for null.
    CreateQualityFactorCalculatorInstance();
    InvalidateQualityFactorCalculations();
    // A point enabled or disabled changes the fit and so the quality.
    connect(&GetEllipse(), &CBBaseEllipse::signalCalculateInvalidated, this,
        &CBVESKMeasurement::InvalidateQualityFactorCalculations);
}

CBVESKMeasurement& CBVESKMeasurement::operator=(const CBVESKMeasurement& other)
{
    // Without this guard, CopyQualityFactorPoints would clear the very list it is about to copy
    // from and leave it empty.
    if (this == &other)
        return *this;
    CBGyrentaMeasurement::operator=(other);
    m_bQualityFactorInUse = other.m_bQualityFactorInUse;
    m_dDistanceCorrection = other.m_dDistanceCorrection;
    m_QualityFactorParameters = other.m_QualityFactorParameters;
    // Runs after the base assignment, so that the measured points it matches by index already
    // exist here.
    CopyQualityFactorPoints(const_cast<CBVESKMeasurement*>(&other));
    InvalidateQualityFactorCalculations();
    return *this;
}

CBBaseMeasurement& CBVESKMeasurement::operator=(const CBBaseMeasurement& other)
{
    if (const auto* vesk = qobject_cast<const CBVESKMeasurement*>(&other))
        return operator=(*vesk);
    // The fields only: the points stay with their quality points.
    return CBBaseMeasurement::operator=(other);
}

CBSensorBaseMeasurement& CBVESKMeasurement::operator=(const CBSensorBaseMeasurement& other)
{
    if (const auto* vesk = qobject_cast<const CBVESKMeasurement*>(&other))
        return operator=(*vesk);
    return CBSensorBaseMeasurement::operator=(other);
}

CBEllipseMeasurement& CBVESKMeasurement::operator=(const CBEllipseMeasurement& other)
{
    if (const auto* vesk = qobject_cast<const CBVESKMeasurement*>(&other))
        return operator=(*vesk);
    // The source carries no quality points, so each new measured point gets a blank one, keeping
    // one quality point per measured point.
    CBEllipseMeasurement::operator=(other);
    GiveEachPointAnEmptyQualityPoint();
    return *this;
}

CBGyrentaMeasurement& CBVESKMeasurement::operator=(const CBGyrentaMeasurement& other)
{
    if (const auto* vesk = qobject_cast<const CBVESKMeasurement*>(&other))
        return operator=(*vesk);
    CBGyrentaMeasurement::operator=(other);
    GiveEachPointAnEmptyQualityPoint();
    return *this;
}

void CBVESKMeasurement::GiveEachPointAnEmptyQualityPoint()
{
    // The old quality points described the points that were replaced.
    m_QualityPoints.clear();
    for (long i = 0; i < GetNumberOfMeasuredPoints(true); ++i) {
        auto* quality = new CBQualityFactorPoint;
        quality->SetMeasuredPoint(GetMeasuredPointAt(i));
        // An index of -1 marks the link as not yet turned into an index; clearing m_bIndexesValid
        // makes storing recompute it.
        quality->SetMeasuredPointIndex(-1);
        m_QualityPoints.append(quality);
    }
    m_bIndexesValid = false;
    InvalidateQualityFactorCalculations();
}

CBQualityFactorParameters& CBVESKMeasurement::GetGlobalQualityFactorParameters()
{
    return s_aQualityFactorParameters;
}

void CBVESKMeasurement::SetQualityFactorInUse(bool inUse)
{
    if (m_bQualityFactorInUse == inUse)
        return;
    m_bQualityFactorInUse = inUse;
    emit signalModified();
}

// --- calculator ------------------------------------------------------------------

void CBVESKMeasurement::CreateQualityFactorCalculatorInstance() const
{
    // Shared by every instance; with nothrow it stays null when allocation fails.
    if (!s_pQualityCalculator)
        s_pQualityCalculator = new (std::nothrow) CBQualityFactorCalculator;
}

CBQualityFactorCalculator* CBVESKMeasurement::GetQualityFactorCalculatorInstance() const
{
    CreateQualityFactorCalculatorInstance();
    return s_pQualityCalculator;
}

void CBVESKMeasurement::InvalidateQualityFactorCalculations()
{
    if (s_pQualityCalculator)
        s_pQualityCalculator->SetCalculated(false);
    m_dCachedQualityFactor = 0.0;
}

// Unlike InvalidateQualityFactorCalculations, this keeps the cached value. GetQualityValue still
// recalculates, because it trusts the cache only while the calculator reports itself calculated.
void CBVESKMeasurement::InvalidateQualityCalculations()
{
    if (s_pQualityCalculator)
        s_pQualityCalculator->SetCalculated(false);
}

void CBVESKMeasurement::HandToCalculator() const
{
    if (!s_pQualityCalculator)
        return;
    // Declared const but registers writable pointers to this object and its list. The calculator
    // keeps them until another measurement hands over its own, or the destructor unregisters them.
    auto* self = const_cast<CBVESKMeasurement*>(this);
    s_pQualityCalculator->SetQualityPointsList(&self->m_QualityPoints);
    s_pQualityCalculator->SetMeasurement(self);
    s_pQualityCalculator->SetParameters(m_QualityFactorParameters);
}

// Returns -2 when the quality-factor flag is absent or the remaining bits are not exactly one
// subgroup bit, -1 for the bare flag, and s for bit 1<<s. For example, remaining bits of 4 give
// subgroup 2, while 6, which has two bits set, gives -2.
int CBVESKMeasurement::QualityFactorAspectIndex(long aspect)
{
    if (!(aspect & QUALITY_FACTOR_ASPECT))
        return -2;
    const long rest = aspect & ~QUALITY_FACTOR_ASPECT;
    if (rest == 0)
        return -1;
    for (int s = 0; s < CBQualityFactorParameters::QF_SUBGROUP_COUNT; ++s)
        if (rest == (1L << s))
            return s;
    return -2;
}

// --- quality answers ---------------------------------------------------------------

double CBVESKMeasurement::GetQualityValue(long aspect) const
{
    if (!m_bQualityFactorInUse || !(aspect & QUALITY_FACTOR_ASPECT))
        return CBGyrentaMeasurement::GetQualityValue(aspect);
    const int index = QualityFactorAspectIndex(aspect);
    // An aspect that carries the flag but names no valid subgroup yields 0.0.
    if (!s_pQualityCalculator || index == -2)
        return 0.0;
    HandToCalculator();
    // The overall factor comes from the cache while the calculator is flagged calculated.
    // Otherwise it is recalculated and divided by 100, so a calculator result of 87 is stored as
    // 0.87.
    if (index == -1) {
        if (s_pQualityCalculator->IsCalculated())
            return m_dCachedQualityFactor;
        m_dCachedQualityFactor = s_pQualityCalculator->CalculateQualityFactor() / 100.0;
        return m_dCachedQualityFactor;
    }
    // Subgroup values are recalculated on every call and returned without the division by 100.
    s_pQualityCalculator->CalculateQualityFactor();
    return s_pQualityCalculator->GetQualityFactor(CBQualityFactorParameters::EQFSubGroup(index));
}

CBQuality::EQuality CBVESKMeasurement::GetQuality(long aspect) const
{
    if (!m_bQualityFactorInUse || !(aspect & QUALITY_FACTOR_ASPECT))
        return CBGyrentaMeasurement::GetQuality(aspect);
    if (!s_pQualityCalculator)
        return CBQuality::QUALITY_INSUFFICIENT;
    HandToCalculator();
    // The overall aspect uses the cache when the calculator is calculated. Anything else goes
    // through GetQualityValue, which may recalculate, and an invalid aspect converts 0.0 into a
    // level.
    const double value = (aspect == QUALITY_FACTOR_ASPECT && s_pQualityCalculator->IsCalculated())
        ? m_dCachedQualityFactor
        : GetQualityValue(aspect);
    return CBQuality::EQuality(s_pQualityCalculator->ConvertQualityFactorToQualityLevel(value));
}

bool CBVESKMeasurement::IsQualityFactorUsedForCalculations(long aspect) const
{
    const int index = QualityFactorAspectIndex(aspect);
    // A negative index also covers the overall aspect (-1), which is therefore never reported as
    // used.
    if (!m_bQualityFactorInUse || index < 0)
        return false;
    const int mode = GetMeasurementMode();
    // Modes 1 and 4 map to sweep and 2 to static; every other mode maps to multipoint. A subgroup
    // counts only when its impact in that group is nonzero.
    const int method = (mode == 1 || mode == 4) ? CBQualityFactorParameters::QF_GROUP_SWEEP
        : mode == 2                             ? CBQualityFactorParameters::QF_GROUP_STATIC
                                                : CBQualityFactorParameters::QF_GROUP_MULTIPOINT;
    return m_QualityFactorParameters.GetImpact(method, index) != 0.0;
}

double CBVESKMeasurement::GetQualityFactorValue(long aspect, bool recalculate)
{
    const int index = QualityFactorAspectIndex(aspect);
    if (!m_bQualityFactorInUse || index < 0 || !s_pQualityCalculator)
        return 0.0;
    HandToCalculator();
    // Without recalculate, the result is whatever the shared calculator last computed, which may
    // have been for a different measurement.
    if (recalculate)
        s_pQualityCalculator->CalculateQualityFactor();
    return s_pQualityCalculator->GetQualityFactorValue(CBQualityFactorParameters::EQFSubGroup(index));
}

// --- results ---------------------------------------------------------------------

bool CBVESKMeasurement::GetAngle(double& angle, EDirection direction)
{
    // The preset gives the caller a defined angle even when false is returned.
    angle = INITIAL_ANGLE;
    if (m_dDistanceCorrection == CJXUnit::UNDEFINED_VALUE)
        return false;
    return CBGyrentaMeasurement::GetAngle(angle, direction);
}

bool CBVESKMeasurement::GetOffset(double& offset, EDirection direction)
{
    offset = INITIAL_OFFSET;
    CBEllipse& ellipse = GetEllipse();
    // The ellipse is fitted here only when it is stale and has at least three points; the false
    // argument is passed through as it stands.
    if (!ellipse.IsCalculated() && ellipse.GetNumberOfMeasuredPoints(false) > 2)
        ellipse.CalculateEllipse();
    if (!Check())
        return false;
    const double measured = ellipse.GetOffset(direction);
    const double angle = ellipse.GetAngle(direction);
    const double sensorOffset = GetSensorDistanceOffset();
    const double distance = GetDistanceFromSensorToCoupling().GetValue();
    // Any undefined input returns false with the offset left at INITIAL_OFFSET.
    for (double value : { measured, angle, sensorOffset, distance, m_dDistanceCorrection })
        if (value == CJXUnit::UNDEFINED_VALUE)
            return false;
    const CBCoupling* coupling = GetCoupling();
    if (!coupling)
        return false;
    // The distance used is the sensor-to-coupling distance plus the sensor offset minus the
    // correction; for example 200 + 10 − 30 gives 180.
    offset = CBBaseCoupling::CalculateMeasuredOffsetToCoupling(measured, angle,
        distance + sensorOffset - m_dDistanceCorrection, coupling->GetCouplingLength().GetValue(),
        coupling->GetCouplingType());
    // No offset at the centre of a cardan or spacer coupling without a
    // usable length: not a result to average.
    return offset != CJXUnit::UNDEFINED_VALUE;
}

// --- points ----------------------------------------------------------------------

CBMeasuredPoint* CBVESKMeasurement::AddMeasuredPoint(double x1, double y1, double x2, double y2, double angle)
{
    m_bIndexesValid = false;
    // A stack object is enough here, because AddMeasuredPointQualityFactor stores a heap copy of
    // it.
    CBQualityFactorPoint quality;
    return AddMeasuredPointWithQualityFactor(x1, y1, x2, y2, angle, quality);
}

CBMeasuredPoint* CBVESKMeasurement::AddMeasuredPointWithQualityFactor(
    double x1, double y1, double x2, double y2, double angle, CBQualityFactorPoint& qualityPoint)
{
    // Qualified call to the ellipse base, bypassing any override further down the chain. A null
    // result adds no quality point.
    CBMeasuredPoint* point = CBEllipseMeasurement::AddMeasuredPoint(x1, y1, x2, y2, angle);
    if (point) {
        qualityPoint.SetMeasuredPoint(point);
        qualityPoint.SetMeasuredPointIndex(-1);
        AddMeasuredPointQualityFactor(qualityPoint);
        m_bIndexesValid = false;
    }
    return point;
}

void CBVESKMeasurement::AddMeasuredPointQualityFactor(CBQualityFactorPoint& point)
{
    m_QualityPoints.append(new CBQualityFactorPoint(point));
    m_bIndexesValid = false;
    InvalidateQualityFactorCalculations();
}

void CBVESKMeasurement::AddMeasuredPointQualityFactorAsNew(const CBQualityFactorPoint* point)
{
    if (!point)
        return;
    // The list takes ownership and deletes the point through autoDelete, so the caller must not
    // delete it.
    m_QualityPoints.append(point);
    m_bIndexesValid = false;
    InvalidateQualityFactorCalculations();
}

bool CBVESKMeasurement::DeleteMeasuredPoint(const CBMeasuredPoint*)
{
    InvalidateQualityFactorCalculations();
    return false;
}

bool CBVESKMeasurement::DeleteMeasuredPoint(long index)
{
    InvalidateQualityFactorCalculations();
    // The measured points are kept in angle order, the quality points in
    // the order they came: the one linked to the point goes with it.
    const CBMeasuredPoint* measured = GetMeasuredPointAt(index);
    // When no quality point is linked to the measured point, the quality point at the same
    // position is removed instead.
    long qualityIndex = index;
    for (uint i = 0; measured && i < m_QualityPoints.count(); ++i) {
        if (m_QualityPoints[i] && m_QualityPoints[i]->GetMeasuredPoint() == measured) {
            qualityIndex = long(i);
            break;
        }
    }
    // The lookup above has to happen before this call, because afterwards the index no longer
    // names the same measured point.
    const bool deleted = CBEllipseMeasurement::DeleteMeasuredPoint(index);
    if (deleted) {
        if (qualityIndex >= 0)
            m_QualityPoints.remove(uint(qualityIndex));
        // A quality point that still names the deleted point loses it.
        for (uint i = 0; i < m_QualityPoints.count(); ++i)
            if (m_QualityPoints[i] && m_QualityPoints[i]->GetMeasuredPoint() == measured)
                m_QualityPoints[i]->SetMeasuredPoint(nullptr);
        m_bIndexesValid = false;
    }
    return deleted;
}

void CBVESKMeasurement::ClearQualityFactorPointsList()
{
    // Deleting through autoDelete leaves no quality point, so the calculator and the cache are
    // reset along with it.
    m_QualityPoints.clear();
    m_bIndexesValid = false;
    InvalidateQualityFactorCalculations();
}

void CBVESKMeasurement::ClearMeasurementData()
{
    InvalidateQualityFactorCalculations();
    m_QualityPoints.clear();
    m_bIndexesValid = false;
    CBEllipseMeasurement::ClearMeasurementData();
}

void CBVESKMeasurement::ResetEllipse()
{
    // The quality points go first, then the ellipse is reset by the base.
    ClearQualityFactorPointsList();
    CBEllipseMeasurement::ResetEllipse();
}

void CBVESKMeasurement::CopyQualityFactorPoints(CBVESKMeasurement* source)
{
    if (!source)
        return;
    // Existing points are replaced. Null source entries are skipped, and a point whose measured
    // point is not in the source's list gets a null link.
    m_QualityPoints.clear();
    for (uint i = 0; i < source->m_QualityPoints.count(); ++i) {
        const CBQualityFactorPoint* point = source->m_QualityPoints[i];
        if (!point)
            continue;
        auto* copy = new CBQualityFactorPoint(*point);
        const int index = VeskIndexOf(source->GetMeasuredPoints(), point->GetMeasuredPoint());
        copy->SetMeasuredPoint(index >= 0 ? GetMeasuredPointAt(index) : nullptr);
        m_QualityPoints.append(copy);
    }
    InvalidateQualityFactorCalculations();
    m_bIndexesValid = false;
}

void CBVESKMeasurement::SynchronizeMeasuredPointsIndexesWithPointers()
{
    // Points that are not linked get -1. The valid flag set here is cleared by every change to
    // either list.
    for (uint i = 0; i < m_QualityPoints.count(); ++i)
        if (CBQualityFactorPoint* point = m_QualityPoints[i])
            point->SetMeasuredPointIndex(VeskIndexOf(GetMeasuredPoints(), point->GetMeasuredPoint()));
    m_bIndexesValid = true;
}

void CBVESKMeasurement::SynchronizeMeasuredPointsPointersWithIndexes()
{
    // A negative index, or an index with no point, keeps the old pointer. RelinkOrUnlinkByIndexes
    // instead stores whatever the lookup returns, null included.
    for (uint i = 0; i < m_QualityPoints.count(); ++i) {
        CBQualityFactorPoint* point = m_QualityPoints[i];
        if (!point || point->GetMeasuredPointIndex() < 0)
            continue;
        if (CBMeasuredPoint* measured = GetMeasuredPointAt(point->GetMeasuredPointIndex()))
            point->SetMeasuredPoint(measured);
    }
}

void CBVESKMeasurement::RelinkOrUnlinkByIndexes()
{
    for (uint i = 0; i < m_QualityPoints.count(); ++i)
        if (CBQualityFactorPoint* point = m_QualityPoints[i])
            point->SetMeasuredPoint(GetMeasuredPointAt(point->GetMeasuredPointIndex()));
}

// --- filtering and hints ---------------------------------------------------------

int CBVESKMeasurement::FindLowQualityPoints()
{
    if (m_QualityPoints.isEmpty() || GetMeasurementMode() != kVeskSweepMode || !s_pQualityCalculator)
        return 0;
    s_pQualityCalculator->SetQualityPointsList(&m_QualityPoints);
    s_pQualityCalculator->SetMeasurement(this);
    // Uses the global parameters, not this measurement's own copy.
    s_pQualityCalculator->SetParameters(s_aQualityFactorParameters);
    const int result = s_pQualityCalculator->FilterOutLowQualityPoints();
    InvalidateQualityFactorCalculations();
    return result;
}

int CBVESKMeasurement::FilterOutLowQualityPoints()
{
    const int result = FindLowQualityPoints();
    // A result of zero leaves every point's enabled state as it was.
    if (result == 0)
        return 0;
    // Any disabled point changes the fit.
    bool disabled = false;
    const uint count = m_QualityPoints.count();
    for (uint i = 0; i < count; ++i) {
        // Position i in the quality list matches the calculator's point i, because that same list
        // was handed over in FindLowQualityPoints.
        if (!s_pQualityCalculator->IsPointFilteredOut(int(i)))
            continue;
        if (CBQualityFactorPoint* point = m_QualityPoints[i])
            if (CBMeasuredPoint* measured = point->GetMeasuredPoint()) {
                // disabled records whether any point actually went from enabled to disabled.
                // Neighbours are disabled too: filtering point 5 disables points 4, 5 and 6.
                disabled = disabled || measured->IsEnabled();
                measured->SetEnabled(false);
            }
        // The index before the first wraps and finds no point.
        for (uint neighbour : { i - 1, i + 1 }) {
            const CBQualityFactorPoint* point = m_QualityPoints[neighbour];
            CBMeasuredPoint* measured = point ? point->GetMeasuredPoint() : nullptr;
            if (measured && measured->IsEnabled()) {
                measured->SetEnabled(false);
                disabled = true;
            }
        }
    }
    // The ellipse is invalidated only when a point actually changed, so an unchanged fit is not
    // recalculated.
    if (disabled)
        GetEllipse().InvalidateCalculated();
    return result;
}

QLinkedList<double> CBVESKMeasurement::GetListOfFilteredOutAngles()
{
    QLinkedList<double> angles;
    if (m_QualityPoints.isEmpty() || !s_pQualityCalculator)
        return angles;
    for (uint i = 0; i < m_QualityPoints.count(); ++i)
        if (m_QualityPoints[i] && s_pQualityCalculator->IsPointFilteredOut(int(i)))
            angles.append(m_QualityPoints[i]->GetAngle1());
    return angles;
}

int CBVESKMeasurement::AnalyzeQualityFactorValueChanges()
{
    return s_pQualityCalculator ? s_pQualityCalculator->AnalyzeQualityFactorValueChanges() : 0;
}

int CBVESKMeasurement::AnalyzeFilteringOutResults()
{
    return s_pQualityCalculator ? s_pQualityCalculator->AnalyzeFilteringOutResults() : 0;
}

// --- record ----------------------------------------------------------------------

bool CBVESKMeasurement::Serialize(CBArchive& archive)
{
    const QString method = QString::fromLatin1(kVeskSerializePointMethod);
    // Every return after a successful Begin passes through End, keeping the object bracket
    // balanced.
    if (!Begin(archive, CLASS_ID))
        return false;
    if (archive.IsStoring()) {
        if (!CBGyrentaMeasurement::Serialize(archive)) {
            End(archive, CLASS_ID);
            return false;
        }
        // The indexes are recomputed only when a change has made them stale.
        if (!m_bIndexesValid)
            SynchronizeMeasuredPointsIndexesWithPointers();
        // This field order (correction, flag, parameters, count, points) must mirror the loading
        // branch below.
        archive << m_dDistanceCorrection << m_bQualityFactorInUse;
        m_QualityFactorParameters.Serialize(archive);
        const int count = int(m_QualityPoints.count());
        archive << count;
        for (int i = 0; i < count; ++i) {
            CBQualityFactorPoint* point = m_QualityPoints[uint(i)];
            if (!point) {
                // A null entry stops storing, with part of the record already written.
                SetError(CBErrorHandler::KIND_NO_MEMORY, kVeskMessageNullPoint, method, QString());
                End(archive, CLASS_ID);
                return false;
            }
            point->Serialize(archive);
        }
        End(archive, CLASS_ID);
        // Success depends on the archive's last error as well as on the steps above.
        return archive.GetLastError(false) == 0;
    }

    // The base record replaces the measured points: remember which point
    // each quality point belongs to, so that none keeps a deleted one.
    SynchronizeMeasuredPointsIndexesWithPointers();
    if (!CBGyrentaMeasurement::Serialize(archive)) {
        // Restores the links from the saved indexes; a quality point whose index no longer finds a
        // point is unlinked.
        RelinkOrUnlinkByIndexes();
        End(archive, CLASS_ID);
        return false;
    }
    archive >> m_dDistanceCorrection >> m_bQualityFactorInUse;
    m_QualityFactorParameters.Serialize(archive);
    // The old quality points are discarded only once the base record has loaded.
    ClearQualityFactorPointsList();
    int count = 0;
    archive >> count;
    // A count the record cannot hold is not believed.
    if (count < 0 || qint64(count) > archive.GetLastObjectUnreadBytes() / kVeskQualityPointRecord)
        count = 0;
    m_QualityPoints.reserve(m_QualityPoints.count() + uint(count));
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        auto* point = new (std::nothrow) CBQualityFactorPoint;
        if (!point) {
            SetError(CBErrorHandler::KIND_NO_MEMORY, kVeskMessageNoPoint, method, QString());
            ok = false;
            break;
        }
        // A point that fails to read is deleted and ends the loop; the points read before it are
        // kept.
        if (!point->Serialize(archive)) {
            delete point;
            ok = false;
            break;
        }
        AddMeasuredPointQualityFactorAsNew(point);
    }
    End(archive, CLASS_ID);
    // Links the loaded points through their stored indexes. The valid flag is cleared so that the
    // next store recomputes the indexes from the pointers.
    SynchronizeMeasuredPointsPointersWithIndexes();
    m_bIndexesValid = false;
    InvalidateQualityFactorCalculations();
    return ok && archive.GetLastError(false) == 0;
}
