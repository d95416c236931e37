/*
 * Rates how good a measurement is from its per-point quality data, and flags points that look
 * unreliable. A calculation fills a row of per-point tables in a fixed order, each built from the
 * points or from earlier tables. It then scores the last entry of one table per aspect against the
 * parameters and sums the weighted scores into a percentage for the measurement's group. The
 * measurement, the quality point list and the parameters are set first. The calculator owns the
 * tables and resizes them only when the point count moves well away from their capacity. The
 * low-quality filter reuses the same tables and sets per-point flags, from which hints are
 * derived.
 */
#include "shaftmodel/measurements/CBQualityFactorCalculator.h"

#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBEllipseMeasurement.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using QFCalcParams = CBQualityFactorParameters;

// Table capacities are whole multiples of this step.
const int kQFCalcTableStep = 64;
// Room added before rounding down to the step: 100 points give (100 + 200) / 64 * 64 = 256 slots.
const int kQFCalcHeadRoom = 200;
// Only a capacity above this may shrink, and only when the new count lies more than the slack
// below it: with 448 slots, any count under 148 reallocates.
const int kQFCalcShrinkAbove = 400;
const int kQFCalcShrinkSlack = 300;
// Two angles closer than this count as the same angle.
const double kQFCalcSameAngle = 0.001;

// Removes at most one full turn: 350 becomes -10 and -200 becomes 160, while a value beyond ±540
// stays outside ±180.
double QFCalcWrap(double d)
{
    if (d > 180.0)
        return d - 360.0;
    if (d < -180.0)
        return d + 360.0;
    return d;
}

double QFCalcClamp(double value, double low, double high)
{
    if (value > high)
        return high;
    if (value < low)
        return low;
    return value;
}

// The method by the measurement mode: sweeps 1 and 4, static 2.
QFCalcParams::EQFGroup QFCalcGroupOfMode(int mode)
{
    if (mode == 1 || mode == 4)
        return QFCalcParams::QF_GROUP_SWEEP;
    if (mode == 2)
        return QFCalcParams::QF_GROUP_STATIC;
    return QFCalcParams::QF_GROUP_MULTIPOINT;
}

} // namespace

// Stands for an ellipse deviation that is unknown or was not computed.
const double CBQualityFactorCalculator::MAX_STANDARD_DEVIATION = 99.9;

CBQualityFactorCalculator::CBQualityFactorCalculator()
    : m_pMeasurement(nullptr)
    , m_pQualityPoints(nullptr)
    , m_pCalculationPoints(nullptr)
    , m_bCalculationPointsOwned(false)
    , m_iCapacity(0)
    , m_iNumberOfPoints(0)
    , m_iFilterResult(0)
    , m_bCalculated(false)
{
    // Only the score and sum arrays start defined; the tables stay unallocated until a
    // calculation.
    ClearTable_SD_and_QF();
}

CBQualityFactorCalculator::~CBQualityFactorCalculator()
{
    FreeAllocatedPointsListIfNeeded();
    FreeAllocatedAdditionalTables();
}

void CBQualityFactorCalculator::SetMeasurement(CBEllipseMeasurement* measurement)
{
    // The same pointer keeps the earlier results; a different one marks them stale.
    if (measurement == m_pMeasurement)
        return;
    m_pMeasurement = measurement;
    m_bCalculated = false;
}

void CBQualityFactorCalculator::SetQualityPointsList(Q3PtrList<CBQualityFactorPoint>* points)
{
    if (points == m_pQualityPoints)
        return;
    // The new list must be stored first, because FreeAllocatedPointsListIfNeeded points the
    // calculation list at m_pQualityPoints.
    m_pQualityPoints = points;
    FreeAllocatedPointsListIfNeeded();
    m_bCalculated = false;
    m_pCalculationPoints = points;
}

void CBQualityFactorCalculator::SetParameters(const CBQualityFactorParameters& parameters)
{
    // Does not mark results stale. After a finished calculation, GetQualityFactor applies the new
    // final limits to the old sums without recomputing them.
    m_Parameters = parameters;
}

QFCalcParams::EQFGroup CBQualityFactorCalculator::GetGroup() const
{
    // Without a measurement, the multipoint method is chosen.
    if (!m_pMeasurement)
        return QFCalcParams::QF_GROUP_MULTIPOINT;
    return QFCalcGroupOfMode(m_pMeasurement->GetMeasurementMode());
}

CBQualityFactorPoint* CBQualityFactorCalculator::CalcPoint(int index) const
{
    if (!m_pCalculationPoints || index < 0)
        return nullptr;
    return (*m_pCalculationPoints)[uint(index)];
}

double CBQualityFactorCalculator::GetTableValue(ETable table, int index) const
{
    // The bound is the capacity, not the point count of the last run.
    if (table < 0 || table >= TABLE_COUNT || !Table(table) || index < 0 || index >= m_iCapacity)
        return 0.0;
    return Table(table)[index];
}

int CBQualityFactorCalculator::GetDiffTime(int index) const
{
    if (!m_pDiffTime || index < 0 || index >= m_iCapacity)
        return 0;
    return m_pDiffTime[index];
}

int CBQualityFactorCalculator::GetFilterFlags(int index) const
{
    if (!m_pFilterFlags || index < 0 || index >= m_iCapacity)
        return 0;
    return m_pFilterFlags[index];
}

// --- table management -------------------------------------------------------

int CBQualityFactorCalculator::GetTheNumberOfPointsForCalculations() const
{
    // Only more than two points count, and only when the quality list holds exactly as many
    // entries as the measurement counts with true. 10 measured points with 9 quality points give
    // 0.
    if (!m_pMeasurement || !m_pQualityPoints)
        return 0;
    const long all = m_pMeasurement->GetNumberOfMeasuredPoints(true);
    if (all <= 2 || long(m_pQualityPoints->count()) != all)
        return 0;
    return int(all);
}

void CBQualityFactorCalculator::FreeAllocatedPointsListIfNeeded()
{
    // Only a list built here is deleted; the calculation list then falls back to the shared
    // quality list.
    if (m_bCalculationPointsOwned)
        delete m_pCalculationPoints;
    m_bCalculationPointsOwned = false;
    m_pCalculationPoints = m_pQualityPoints;
}

int CBQualityFactorCalculator::CreateListOfQualityPointsForCalculations(int count)
{
    FreeAllocatedPointsListIfNeeded();
    if (!m_pMeasurement || !m_pQualityPoints)
        return 0;
    const int mode = m_pMeasurement->GetMeasurementMode();
    const bool sweep = mode == 1 || mode == 4;
    // Outside the sweep modes, when the measurement's counts with true and with false agree, the
    // shared list is used as it is. Sweeps always get their own list.
    if (!sweep
        && m_pMeasurement->GetNumberOfMeasuredPoints(true)
            == m_pMeasurement->GetNumberOfMeasuredPoints(false)) {
        m_pCalculationPoints = m_pQualityPoints;
        return count;
    }
    auto* list = new (std::nothrow) Q3PtrList<CBQualityFactorPoint>;
    if (!list)
        return 0;
    for (int i = 0; i < count; ++i) {
        CBQualityFactorPoint* point = (*m_pQualityPoints)[uint(i)];
        if (!point)
            continue;
        const CBMeasuredPoint* measured = point->GetMeasuredPoint();
        // Keeps, among the first count quality points, those whose measured point is missing or
        // enabled, and drops null entries. 10 points with 3 disabled give 7.
        if (!measured || measured->IsEnabled())
            list->append(point);
    }
    m_pCalculationPoints = list;
    m_bCalculationPointsOwned = true;
    return int(list->count());
}

void CBQualityFactorCalculator::AllocatedAdditionalTables(int count)
{
    // Reallocates when the count outgrows the capacity or falls far below a large one; otherwise
    // the old tables are reused. Reallocation drops the old contents, and a failed allocation
    // leaves a null table that AreTablesCorrectlyAllocated reports.
    if (count > m_iCapacity
        || (m_iCapacity > kQFCalcShrinkAbove && count < m_iCapacity - kQFCalcShrinkSlack)) {
        FreeAllocatedAdditionalTables();
        const int capacity = (count + kQFCalcHeadRoom) / kQFCalcTableStep * kQFCalcTableStep;
        m_pDiffTime.reset(new (std::nothrow) int[size_t(capacity)]);
        m_pFilterFlags.reset(new (std::nothrow) int[size_t(capacity)]);
        for (auto& table : m_apTables)
            table.reset(new (std::nothrow) double[size_t(capacity)]);
        m_iCapacity = capacity;
    }
    // Set even when an allocation failed, so callers must check the tables before using them.
    m_iNumberOfPoints = count;
}

bool CBQualityFactorCalculator::AreTablesCorrectlyAllocated() const
{
    if (!m_pDiffTime || !m_pFilterFlags || m_iNumberOfPoints > m_iCapacity)
        return false;
    for (const auto& table : m_apTables)
        if (!table)
            return false;
    return true;
}

void CBQualityFactorCalculator::ClearAdditionalTables()
{
    if (!AreTablesCorrectlyAllocated())
        return;
    // Only the slots of the current count are zeroed; slots beyond it keep what they held.
    std::fill_n(m_pDiffTime.get(), m_iNumberOfPoints, 0);
    std::fill_n(m_pFilterFlags.get(), m_iNumberOfPoints, 0);
    for (auto& table : m_apTables)
        std::fill_n(table.get(), m_iNumberOfPoints, 0.0);
}

void CBQualityFactorCalculator::FreeAllocatedAdditionalTables()
{
    m_pDiffTime.reset();
    m_pFilterFlags.reset();
    for (auto& table : m_apTables)
        table.reset();
    // The point count is left as it was; AreTablesCorrectlyAllocated then fails on the null
    // tables.
    m_iCapacity = 0;
}

// --- the quality factor -------------------------------------------------------

double CBQualityFactorCalculator::CalculateQualityFactor()
{
    // A refused calculation leaves no points behind, so that the per-aspect
    // reads do not answer with another measurement's tables.
    const int n = GetTheNumberOfPointsForCalculations();
    // A refused run leaves m_bCalculated as it was.
    if (n == 0) {
        m_iNumberOfPoints = 0;
        return 0.0;
    }
    // May be smaller than n when the calculator's own list drops disabled points.
    const int m = CreateListOfQualityPointsForCalculations(n);
    if (m == 0) {
        m_iNumberOfPoints = 0;
        return 0.0;
    }
    AllocatedAdditionalTables(m);
    if (!AreTablesCorrectlyAllocated()) {
        m_iNumberOfPoints = 0;
        return 0.0;
    }
    ClearAdditionalTables();
    return CalculateQualityFactorMethod();
}

double CBQualityFactorCalculator::CalculateQualityFactorMethod()
{
    // The order is required, because each table reads tables filled before it. DiffTime and
    // DiffAngle feed AngleV; AngleV feeds AbsV and SumAbsDeltaV; Angle feeds Pie and AbsAngle; and
    // AbsAngle feeds the hold and backturn tables.
    CalculateTemporaryTable_DiffTime();
    CalculateTemporaryTable_DiffAngle();
    CalculateTemporaryTable_SumDiffAngle();
    CalculateTemporaryTable_AngleV();
    CalculateTemporaryTable_AbsV();
    CalculateTemporaryTable_Angle();
    CalculateTemporaryTable_Pie();
    CalculateTemporaryTable_AbsAngle();
    CalculateTemporaryTable_HoldAbsAngle();
    CalculateTemporaryTable_Backturn();
    CalculateTemporaryTable_HoldBackturn();
    CalculateTemporaryTable_RelevantMP();
    CalculateTemporaryTable_SumAbsDeltaV();
    CalculateTemporaryTable_HoldMaxV();
    CalculateTemporaryTable_HoldDistrustW();
    CalculateTemporaryTable_RMSAcc();
    CalculateTemporaryTable_HoldRMSAcc();
    CalculateTemporaryTable_SDPoints();
    CalculateTemporaryTable_HoldSDPoints();
    CalculateTemporaryTable_Averaging();
    CalculateTemporaryTable_SDEllipse();
    CalculateTemporaryTable_EqualDistribution();
    CalculateTemporaryTable_FilterEfficiency();
    const QFCalcParams::EQFGroup group = GetGroup();
    // The per-aspect step adds into the group sum, so the sums must be zeroed first.
    ClearTable_SD_and_QF();
    for (int s = 0; s < QFCalcParams::QF_SUBGROUP_COUNT; ++s)
        CalculateTemporaryTable_SD_And_QF(group, QFCalcParams::EQFSubGroup(s));
    // Marked before the final value, which is computed from the sums alone.
    m_bCalculated = true;
    return CalculateTemporaryTable_QF_Value(group);
}

void CBQualityFactorCalculator::ClearTable_SD_and_QF()
{
    std::fill_n(m_adContribution, int(QFCalcParams::QF_SUBGROUP_COUNT), 0.0);
    std::fill_n(m_adScore, int(QFCalcParams::QF_SUBGROUP_COUNT), 0.0);
    std::fill_n(m_adSum, int(QFCalcParams::QF_GROUP_COUNT), 0.0);
}

const double* CBQualityFactorCalculator::AspectTable(QFCalcParams::EQFSubGroup aspect) const
{
    // Position i holds the table of aspect i in EQFSubGroup order; the aspect's quantity is that
    // table's last entry.
    static const ETable tables[QFCalcParams::QF_SUBGROUP_COUNT]
        = { TABLE_PIE, TABLE_HOLD_BACKTURN, TABLE_HOLD_RMS_ACC, TABLE_HOLD_MAX_V, TABLE_SUM_ABS_DELTA_V,
              TABLE_HOLD_SD_POINTS, TABLE_HOLD_DISTRUST_W, TABLE_RELEVANT_MP, TABLE_AVERAGING,
              TABLE_SD_ELLIPSE, TABLE_EQUAL_DISTRIBUTION, TABLE_FILTER_EFFICIENCY };
    if (aspect < 0 || aspect >= QFCalcParams::QF_SUBGROUP_COUNT)
        return nullptr;
    return Table(tables[aspect]);
}

double CBQualityFactorCalculator::AspectLastValue(QFCalcParams::EQFSubGroup aspect) const
{
    const double* table = AspectTable(aspect);
    // Gives 0 when the last run refused or left no points.
    if (!table || m_iNumberOfPoints <= 0 || m_iNumberOfPoints > m_iCapacity)
        return 0.0;
    return table[m_iNumberOfPoints - 1];
}

void CBQualityFactorCalculator::CalculateTemporaryTable_SD_And_QF(
    QFCalcParams::EQFGroup group, QFCalcParams::EQFSubGroup aspect)
{
    if (group < 0 || group >= QFCalcParams::QF_GROUP_COUNT || aspect < 0
        || aspect >= QFCalcParams::QF_SUBGROUP_COUNT)
        return;
    const double impact = m_Parameters.GetImpact(group, aspect);
    // Worked example: a last value of 30, a norm of 60 and an exponent of 2 give p = 0.25. A
    // negative impact then scores 1 - p = 0.75.
    const double p = std::pow(AspectLastValue(aspect) / m_Parameters.GetNormValue(group, aspect),
        m_Parameters.GetExponent(group, aspect));
    double score = impact < 0.0 ? 1.0 - p : p;
    // A quantity that cannot be normalised scores nothing.
    if (std::isnan(score))
        score = 0.0;
    m_adScore[aspect] = QFCalcClamp(score, 0.0, 1.0);
    // An aspect without weight contributes nothing, whatever its quantity.
    double c = impact == 0.0 ? 0.0 : p * impact * 100.0;
    if (std::isnan(c))
        c = 0.0;
    // The contribution uses p, not the score: with impact -0.5, the p of 0.25 gives -12.5. The
    // limits then bound that value before it is added to the group sum.
    const double upper = m_Parameters.GetUpperLimit(group, aspect);
    const double lower = m_Parameters.GetLowerLimit(group, aspect);
    if (c > upper)
        c = upper;
    if (c < lower)
        c = lower;
    m_adContribution[aspect] = c;
    m_adSum[group] += c;
}

double CBQualityFactorCalculator::CalculateTemporaryTable_QF_Value()
{
    return CalculateTemporaryTable_QF_Value(GetGroup());
}

double CBQualityFactorCalculator::CalculateTemporaryTable_QF_Value(QFCalcParams::EQFGroup group)
{
    if (group < 0 || group >= QFCalcParams::QF_GROUP_COUNT)
        return 0.0;
    // The sum is bounded by the overall limits. Each aspect flagged with DontExeedMe then caps it
    // at 100 times its score, so a sum of 80 with a flagged score of 0.6 gives 60.
    double v = m_adSum[group];
    const double upper = m_Parameters.GetValue(QFCalcParams::VALUE_QF_UPPER_LIMIT);
    const double lower = m_Parameters.GetValue(QFCalcParams::VALUE_QF_LOWER_LIMIT);
    if (v > upper)
        v = upper;
    if (v < lower)
        v = lower;
    for (int s = 0; s < QFCalcParams::QF_SUBGROUP_COUNT; ++s) {
        if (m_Parameters.GetDontExeedMe(group, s) > 0.5) {
            if (v > 100.0 * m_adScore[s])
                v = 100.0 * m_adScore[s];
            if (v < 0.0)
                v = 0.0;
        }
    }
    return v;
}

double CBQualityFactorCalculator::GetQualityFactor()
{
    // After a calculation, only the final step runs again, on the stored sums.
    if (m_bCalculated)
        return CalculateTemporaryTable_QF_Value();
    return CalculateQualityFactor();
}

double CBQualityFactorCalculator::GetQualityFactor(QFCalcParams::EQFSubGroup aspect)
{
    if (!m_bCalculated)
        CalculateQualityFactor();
    // Scores run from 0 to 1; the answer is also 0 when the last run left no points.
    if (m_iNumberOfPoints <= 0 || aspect < 0 || aspect >= QFCalcParams::QF_SUBGROUP_COUNT)
        return 0.0;
    return m_adScore[aspect];
}

double CBQualityFactorCalculator::GetQualityFactorValue(QFCalcParams::EQFSubGroup aspect)
{
    if (!m_bCalculated)
        CalculateQualityFactor();
    if (m_iNumberOfPoints <= 0 || aspect < 0 || aspect >= QFCalcParams::QF_SUBGROUP_COUNT)
        return 0.0;
    // The aspect's bounded contribution in percentage points, which is its addend in the group
    // sum.
    return m_adContribution[aspect];
}

int CBQualityFactorCalculator::CalculateQualityFactorPercentage()
{
    const double value = std::floor(CalculateQualityFactor());
    // Floors the value and bounds it to 0..100. A NaN fails the test and gives 0; 87.9 gives 87
    // and 130 gives 100.
    if (!(value > 0.0))
        return 0;
    return value >= 100.0 ? 100 : int(value);
}

void CBQualityFactorCalculator::CalculateQualityFactorValueAndLevel(
    double& value, int& percentage, CBBaseMeasurement::EQuality& level)
{
    // Always runs the full calculation, whatever m_bCalculated holds.
    value = CalculateQualityFactor();
    const double whole = std::floor(value);
    percentage = !(whole > 0.0) ? 0 : (whole >= 100.0 ? 100 : int(whole));
    // The thresholds are fractions; the value is in percent.
    level = ConvertQualityFactorToQualityLevel(value / 100.0);
}

CBBaseMeasurement::EQuality CBQualityFactorCalculator::ConvertQualityFactorToQualityLevel(double value) const
{
    // Thresholds are tested from the highest down, and strictly: a value equal to a threshold
    // falls to the level below.
    if (value > m_Parameters.GetValue(QFCalcParams::VALUE_BLUE))
        return CBBaseMeasurement::EQuality(3);
    if (value > m_Parameters.GetValue(QFCalcParams::VALUE_GREEN))
        return CBBaseMeasurement::QUALITY_GOOD;
    if (value > m_Parameters.GetValue(QFCalcParams::VALUE_YELLOW))
        return CBBaseMeasurement::QUALITY_SUFFICIENT;
    return CBBaseMeasurement::QUALITY_INSUFFICIENT;
}

// --- per-point tables ----------------------------------------------------------

void CBQualityFactorCalculator::CalculateTemporaryTable_DiffTime()
{
    m_pDiffTime[0] = 0;
    for (int i = 1; i < m_iNumberOfPoints; ++i) {
        const CBQualityFactorPoint* p = CalcPoint(i);
        const CBQualityFactorPoint* q = CalcPoint(i - 1);
        // Timestamp difference between neighbours, with 0 as the first entry: stamps 1480 and 1500
        // give 20.
        m_pDiffTime[i] = (p && q) ? int(qint64(p->GetTimeStamp()) - qint64(q->GetTimeStamp())) : 0;
    }
}

void CBQualityFactorCalculator::CalculateTemporaryTable_DiffAngle()
{
    double* t = Table(TABLE_DIFF_ANGLE);
    t[0] = 0.0;
    for (int i = 1; i < m_iNumberOfPoints; ++i) {
        const CBQualityFactorPoint* p = CalcPoint(i);
        const CBQualityFactorPoint* q = CalcPoint(i - 1);
        // Step of the first angle, folded into ±180: going from 355 to 5, the step is +10, not
        // -350.
        t[i] = (p && q) ? QFCalcWrap(p->GetAngle1() - q->GetAngle1()) : 0.0;
    }
}

void CBQualityFactorCalculator::CalculateTemporaryTable_SumDiffAngle()
{
    double* t = Table(TABLE_SUM_DIFF_ANGLE);
    const double* d = Table(TABLE_DIFF_ANGLE);
    t[0] = 0.0;
    // Running sum of the steps, which is the net rotation since the first point.
    for (int i = 1; i < m_iNumberOfPoints; ++i)
        t[i] = t[i - 1] + d[i];
}

void CBQualityFactorCalculator::CalculateTemporaryTable_AngleV()
{
    double* t = Table(TABLE_ANGLE_V);
    const double* d = Table(TABLE_DIFF_ANGLE);
    t[0] = 0.0;
    for (int i = 1; i < m_iNumberOfPoints; ++i)
        t[i] = m_pDiffTime[i] == 0 ? t[i - 1] : d[i] * 1000.0 / m_pDiffTime[i];
}

void CBQualityFactorCalculator::CalculateTemporaryTable_AbsV()
{
    double* t = Table(TABLE_ABS_V);
    const double* v = Table(TABLE_ANGLE_V);
    for (int i = 0; i < m_iNumberOfPoints; ++i)
        t[i] = std::fabs(v[i]);
}

void CBQualityFactorCalculator::CalculateTemporaryTable_Angle()
{
    double* t = Table(TABLE_ANGLE);
    const double* d = Table(TABLE_DIFF_ANGLE);
    t[0] = 0.0;
    // The same running sum as the summed-step table; Pie and AbsAngle read this one.
    for (int i = 1; i < m_iNumberOfPoints; ++i)
        t[i] = t[i - 1] + d[i];
}

void CBQualityFactorCalculator::CalculateTemporaryTable_Pie()
{
    double* t = Table(TABLE_PIE);
    const double* a = Table(TABLE_ANGLE);
    double low = a[0];
    double high = a[0];
    t[0] = 0.0;
    for (int i = 1; i < m_iNumberOfPoints; ++i) {
        low = std::min(low, a[i]);
        high = std::max(high, a[i]);
        // Span covered so far: angles 0, 30, 10, -20 give 0, 30, 30, 50.
        t[i] = high - low;
    }
}

void CBQualityFactorCalculator::CalculateTemporaryTable_AbsAngle()
{
    double* t = Table(TABLE_ABS_ANGLE);
    const double* a = Table(TABLE_ANGLE);
    for (int i = 0; i < m_iNumberOfPoints; ++i)
        t[i] = std::fabs(a[i]);
}

void CBQualityFactorCalculator::HoldMaximum(ETable source, ETable target)
{
    double* t = Table(target);
    const double* s = Table(source);
    t[0] = s[0];
    // Running maximum, starting from the source's first entry.
    for (int i = 1; i < m_iNumberOfPoints; ++i)
        t[i] = s[i] > t[i - 1] ? s[i] : t[i - 1];
}

void CBQualityFactorCalculator::CalculateTemporaryTable_HoldAbsAngle()
{
    HoldMaximum(TABLE_ABS_ANGLE, TABLE_HOLD_ABS_ANGLE);
}

void CBQualityFactorCalculator::CalculateTemporaryTable_Backturn()
{
    double* t = Table(TABLE_BACKTURN);
    const double* hold = Table(TABLE_HOLD_ABS_ANGLE);
    const double* abs = Table(TABLE_ABS_ANGLE);
    const double limit = m_Parameters.GetValue(QFCalcParams::VALUE_THRES_BACKTURN);
    // 1 where the absolute angle has fallen back from its maximum by more than the threshold: a
    // maximum of 90, a current value of 80 and a threshold of 5 give 1.
    for (int i = 0; i < m_iNumberOfPoints; ++i)
        t[i] = hold[i] - abs[i] - limit > 0.0 ? 1.0 : 0.0;
}

void CBQualityFactorCalculator::CalculateTemporaryTable_HoldBackturn()
{
    double* t = Table(TABLE_HOLD_BACKTURN);
    const double* b = Table(TABLE_BACKTURN);
    t[0] = 0.0;
    // Latches at 1 from the first backturn on; the first entry is always 0.
    for (int i = 1; i < m_iNumberOfPoints; ++i)
        t[i] = (t[i - 1] >= 0.5 || b[i] > 0.5) ? 1.0 : 0.0;
}

void CBQualityFactorCalculator::CalculateTemporaryTable_RelevantMP()
{
    double* t = Table(TABLE_RELEVANT_MP);
    const double* d = Table(TABLE_DIFF_ANGLE);
    const double step = m_Parameters.GetValue(QFCalcParams::VALUE_THRES_MP);
    t[0] = 1.0;
    // Counts the points, starting at 1, whose step exceeds the threshold.
    for (int i = 1; i < m_iNumberOfPoints; ++i)
        t[i] = std::fabs(d[i]) > step ? t[i - 1] + 1.0 : t[i - 1];
}

void CBQualityFactorCalculator::CalculateTemporaryTable_SumAbsDeltaV()
{
    double* t = Table(TABLE_SUM_ABS_DELTA_V);
    const double* v = Table(TABLE_ANGLE_V);
    t[0] = 0.0;
    // Total change of speed along the run.
    for (int i = 1; i < m_iNumberOfPoints; ++i)
        t[i] = t[i - 1] + std::fabs(v[i] - v[i - 1]);
}

void CBQualityFactorCalculator::CalculateTemporaryTable_HoldMaxV()
{
    double* t = Table(TABLE_HOLD_MAX_V);
    const double* v = Table(TABLE_ABS_V);
    t[0] = 0.0;
    // Starts at 0 rather than at the first speed, which AngleV also sets to 0.
    for (int i = 1; i < m_iNumberOfPoints; ++i)
        t[i] = v[i] > t[i - 1] ? v[i] : t[i - 1];
}

void CBQualityFactorCalculator::CalculateTemporaryTable_HoldDistrustW()
{
    double* t = Table(TABLE_HOLD_DISTRUST_W);
    for (int i = 0; i < m_iNumberOfPoints; ++i) {
        const CBQualityFactorPoint* p = CalcPoint(i);
        const double distrust = p ? p->GetDistrust() : 0.0;
        // Running maximum of distrust; a missing point counts as 0.
        t[i] = (i == 0 || distrust > t[i - 1]) ? distrust : t[i - 1];
    }
}

void CBQualityFactorCalculator::CalculateTemporaryTable_RMSAcc()
{
    double* t = Table(TABLE_RMS_ACC);
    for (int i = 0; i < m_iNumberOfPoints; ++i) {
        const CBQualityFactorPoint* p = CalcPoint(i);
        // Magnitude of the X and Y accelerations; Z is left out.
        t[i] = p ? std::sqrt(p->GetAccelerationX() * p->GetAccelerationX()
                   + p->GetAccelerationY() * p->GetAccelerationY())
                 : 0.0;
    }
}

void CBQualityFactorCalculator::CalculateTemporaryTable_HoldRMSAcc()
{
    HoldMaximum(TABLE_RMS_ACC, TABLE_HOLD_RMS_ACC);
}

void CBQualityFactorCalculator::CalculateTemporaryTable_SDPoints()
{
    double* t = Table(TABLE_SD_POINTS);
    for (int i = 0; i < m_iNumberOfPoints; ++i) {
        const CBQualityFactorPoint* p = CalcPoint(i);
        t[i] = p ? std::sqrt(p->GetPointVariance(2) + p->GetPointVariance(4)) : 0.0;
    }
}

void CBQualityFactorCalculator::CalculateTemporaryTable_HoldSDPoints()
{
    HoldMaximum(TABLE_SD_POINTS, TABLE_HOLD_SD_POINTS);
}

void CBQualityFactorCalculator::CalculateTemporaryTable_Averaging()
{
    double* t = Table(TABLE_AVERAGING);
    for (int i = 0; i < m_iNumberOfPoints; ++i) {
        const CBQualityFactorPoint* p = CalcPoint(i);
        const double averaging = p ? p->GetAveragingTime() * 1000.0 : 0.0;
        // Running minimum of the averaging time, scaled by 1000.
        t[i] = (i == 0 || averaging < t[i - 1]) ? averaging : t[i - 1];
    }
}

void CBQualityFactorCalculator::CalculateTemporaryTable_SDEllipse()
{
    double* t = Table(TABLE_SD_ELLIPSE);
    // Every slot holds the maximum except the last one, which gets the ellipse deviation when the
    // measurement has more than two points.
    std::fill_n(t, m_iNumberOfPoints, MAX_STANDARD_DEVIATION);
    if (!m_pMeasurement || m_pMeasurement->GetNumberOfMeasuredPoints(true) <= 2 || m_iNumberOfPoints <= 0)
        return;
    // Recalculates the measurement itself before its ellipse is read.
    m_pMeasurement->Recalculate(false);
    double deviation = m_pMeasurement->GetEllipse().GetStandardDeviation();
    if (deviation == CJXUnit::UNDEFINED_VALUE)
        deviation = MAX_STANDARD_DEVIATION;
    t[m_iNumberOfPoints - 1] = deviation;
}

void CBQualityFactorCalculator::CalculateTemporaryTable_EqualDistribution()
{
    // Rates how evenly the angles are spread. Each entry is the mean step so far divided by the
    // largest step, so even spacing gives 1. Angles 0, 10, 100 give steps of 10 and 90, hence 1
    // and then 50 / 90 ≈ 0.56.
    double* t = Table(TABLE_EQUAL_DISTRIBUTION);
    t[0] = 0.0;
    if (!m_pMeasurement)
        return;
    // The angles compared: every measured point's, or with an own list the
    // distinct angles of the enabled points.
    QList<double> angles;
    QList<bool> present;
    const Q3PtrList<CBMeasuredPoint>& points = m_pMeasurement->GetMeasuredPoints();
    double gap = 0.0;
    // Without its own list, the calculator pairs measured points with calculation points by index;
    // with one, it keeps only the distinct enabled angles.
    if (!m_bCalculationPointsOwned) {
        for (uint i = 0; i < points.count(); ++i) {
            angles.append(points[i] ? points[i]->GetAngle() : 0.0);
            present.append(points[i] != nullptr);
        }
        gap = 360.0 - m_pMeasurement->GetRotateAngle(true);
    } else {
        for (uint i = 0; i < points.count(); ++i) {
            const CBMeasuredPoint* point = points[i];
            if (point && point->IsEnabled() && !angles.contains(point->GetAngle())) {
                angles.append(point->GetAngle());
                present.append(true);
            }
        }
        gap = 360.0 - m_pMeasurement->GetRotateAngle(false);
    }
    double sum = 0.0;
    double largest = -999.0;
    int skipped = 0;
    bool wrapped = false;
    for (int i = 1; i < m_iNumberOfPoints; ++i) {
        // Slots past the known angles, or next to a missing point, repeat the previous value.
        if (i >= angles.size() || !present[i] || !present[i - 1]) {
            t[i] = t[i - 1];
            continue;
        }
        double d = angles[i] - angles[i - 1];
        // Steps below the tolerance, every negative step included, are skipped and left out of the
        // mean's divisor.
        if (d < kQFCalcSameAngle) {
            ++skipped;
            t[i] = t[i - 1];
            continue;
        }
        // The first step that matches the uncovered part of the circle (360 minus the rotated
        // angle) is taken as the closing step and replaced by the last angle minus the first.
        if (!wrapped && std::fabs(d - gap) < kQFCalcSameAngle) {
            wrapped = true;
            if (present.first() && present.last())
                d = angles.last() - angles.first();
        }
        d = std::fabs(QFCalcWrap(d));
        if (d > largest)
            largest = d;
        sum += d;
        const double mean = sum / (i - skipped);
        t[i] = largest > 0.0 ? mean / largest : t[i - 1];
    }
}

void CBQualityFactorCalculator::CalculateTemporaryTable_FilterEfficiency()
{
    double* t = Table(TABLE_FILTER_EFFICIENCY);
    if (m_iNumberOfPoints <= 0)
        return;
    // Without the calculator's own list, no point was dropped, so the efficiency is 0.
    if (!m_bCalculationPointsOwned || !m_pQualityPoints || m_pQualityPoints->count() == 0) {
        t[m_iNumberOfPoints - 1] = 0.0;
        return;
    }
    int kept = 0;
    for (uint i = 0; i < m_pQualityPoints->count(); ++i) {
        const CBQualityFactorPoint* point = (*m_pQualityPoints)[i];
        if (point && (!point->GetMeasuredPoint() || point->GetMeasuredPoint()->IsEnabled()))
            ++kept;
    }
    // Share of quality points dropped: 15 kept of 20 gives 0.25.
    t[m_iNumberOfPoints - 1] = 1.0 - double(kept) / double(m_pQualityPoints->count());
}

// --- low-quality filter and hints ------------------------------------------------

int CBQualityFactorCalculator::FilterOutLowQualityPoints()
{
    const int n = GetTheNumberOfPointsForCalculations();
    if (n == 0)
        return 0;
    // Runs on the shared quality list with every point, disabled ones included, and overwrites the
    // tables that a quality calculation left behind.
    FreeAllocatedPointsListIfNeeded();
    AllocatedAdditionalTables(n);
    if (!AreTablesCorrectlyAllocated())
        return 0;
    ClearAdditionalTables();
    return FilterOutLowQualityPointsMethod();
}

int CBQualityFactorCalculator::FilterOutLowQualityPointsMethod()
{
    CalculateTemporaryTable_DiffTime();
    CalculateTemporaryTable_DiffAngle();
    CalculateTemporaryTable_AngleV();
    // The per-point flags and the overall result start clear, since both are built up with OR.
    std::fill_n(m_pFilterFlags.get(), m_iNumberOfPoints, 0);
    m_iFilterResult = 0;
    CalculateTemporaryTable_DeltaAcceleration();
    CalculateTemporaryTable_DeltaX();
    CalculateTemporaryTable_DeltaDeltaAngle();
    CalculateTemporaryTable_FilteredOut();
    return m_iFilterResult;
}

void CBQualityFactorCalculator::CalculateTemporaryTable_DeltaX()
{
    double* x1 = Table(TABLE_DELTA_X1);
    double* x2 = Table(TABLE_DELTA_X2);
    x1[0] = 0.0;
    x2[0] = 0.0;
    for (int i = 1; i < m_iNumberOfPoints; ++i) {
        const CBQualityFactorPoint* p = CalcPoint(i);
        const CBQualityFactorPoint* q = CalcPoint(i - 1);
        const CBMeasuredPoint* a = p ? p->GetMeasuredPoint() : nullptr;
        const CBMeasuredPoint* b = q ? q->GetMeasuredPoint() : nullptr;
        // Absolute change of X in each plane between neighbours; 0 when either measured point is
        // missing.
        x1[i] = (a && b) ? std::fabs(a->GetXAtFirstPlane() - b->GetXAtFirstPlane()) : 0.0;
        x2[i] = (a && b) ? std::fabs(a->GetXAtSecondPlane() - b->GetXAtSecondPlane()) : 0.0;
    }
}

void CBQualityFactorCalculator::CalculateTemporaryTable_DeltaAcceleration()
{
    double* x = Table(TABLE_DELTA_ACCELERATION_X);
    double* y = Table(TABLE_DELTA_ACCELERATION_Y);
    double* z = Table(TABLE_DELTA_ACCELERATION_Z);
    x[0] = y[0] = z[0] = 0.0;
    for (int i = 1; i < m_iNumberOfPoints; ++i) {
        const CBQualityFactorPoint* p = CalcPoint(i);
        const CBQualityFactorPoint* q = CalcPoint(i - 1);
        if (!p || !q) {
            x[i] = y[i] = z[i] = 0.0;
            continue;
        }
        x[i] = std::fabs(p->GetAccelerationX() - q->GetAccelerationX());
        y[i] = std::fabs(p->GetAccelerationY() - q->GetAccelerationY());
        z[i] = std::fabs(p->GetAccelerationZ() - q->GetAccelerationZ());
    }
}

void CBQualityFactorCalculator::CalculateTemporaryTable_DeltaDeltaAngle()
{
    double* t = Table(TABLE_DELTA_DELTA_ANGLE);
    const double* d = Table(TABLE_DIFF_ANGLE);
    // Change of the angle step. The first two entries are 0 because the first step is only a
    // placeholder.
    for (int i = 0; i < m_iNumberOfPoints; ++i)
        t[i] = i < 2 ? 0.0 : std::fabs(d[i] - d[i - 1]);
}

void CBQualityFactorCalculator::CalculateTemporaryTable_FilteredOut()
{
    // Position thresholds are divided by 1000 before the comparison, so a parameter of 50 is
    // tested against 0.05.
    const double dx1 = m_Parameters.GetValue(QFCalcParams::VALUE_DELTA_X1) / 1000.0;
    const double dx2 = m_Parameters.GetValue(QFCalcParams::VALUE_DELTA_X2) / 1000.0;
    const double distrust = m_Parameters.GetValue(QFCalcParams::VALUE_DISTRUST);
    const double accX = m_Parameters.GetValue(QFCalcParams::VALUE_ACCELERATION_X);
    const double accY = m_Parameters.GetValue(QFCalcParams::VALUE_ACCELERATION_Y);
    const double accZ = m_Parameters.GetValue(QFCalcParams::VALUE_ACCELERATION_Z);
    const double deltaAngle = m_Parameters.GetValue(QFCalcParams::VALUE_DELTA_ANGLE);
    const double speed = m_Parameters.GetValue(QFCalcParams::VALUE_ROTATION_SPEED);
    for (int i = 0; i < m_iNumberOfPoints; ++i) {
        int flags = 0;
        if (Table(TABLE_DELTA_X1)[i] >= dx1 || Table(TABLE_DELTA_X2)[i] >= dx2)
            flags |= FILTER_POSITION_JUMP;
        const CBQualityFactorPoint* p = CalcPoint(i);
        if (p && p->GetDistrust() >= distrust)
            flags |= FILTER_DISTRUST;
        if (Table(TABLE_DELTA_ACCELERATION_X)[i] >= accX || Table(TABLE_DELTA_ACCELERATION_Y)[i] >= accY
            || Table(TABLE_DELTA_ACCELERATION_Z)[i] >= accZ || Table(TABLE_DELTA_DELTA_ANGLE)[i] >= deltaAngle
            || std::fabs(Table(TABLE_ANGLE_V)[i]) >= speed)
            flags |= FILTER_MOTION;
        // Each point gets its own flags, while m_iFilterResult collects every flag raised at any
        // point.
        m_pFilterFlags[i] |= flags;
        m_iFilterResult |= flags;
    }
}

bool CBQualityFactorCalculator::IsPointFilteredOut(int index) const
{
    return m_pFilterFlags && index >= 0 && index < m_iNumberOfPoints && index < m_iCapacity
        && m_pFilterFlags[index] != 0;
}

double CBQualityFactorCalculator::GetDispValue(
    int index, QFCalcParams::EQFGroup group, QFCalcParams::EQFSubGroup aspect)
{
    const double* table = AspectTable(aspect);
    if (!table || index < 0 || index >= m_iNumberOfPoints || index >= m_iCapacity)
        return 0.0;
    // The same score as the per-aspect step, but for one point and without the contribution or its
    // limits.
    const double p = std::pow(
        table[index] / m_Parameters.GetNormValue(group, aspect), m_Parameters.GetExponent(group, aspect));
    const double score = m_Parameters.GetImpact(group, aspect) < 0.0 ? 1.0 - p : p;
    if (std::isnan(score))
        return 0.0;
    return QFCalcClamp(score, 0.0, 1.0);
}

int CBQualityFactorCalculator::AnalyzeQualityFactorValueChanges()
{
    if (!m_pMeasurement || m_pMeasurement->GetNumberOfMeasuredPoints(true) <= 2)
        return 0;
    const double qf = GetQualityFactor();
    // The thresholds are fractions; the quality factor is in percent.
    const bool top = ConvertQualityFactorToQualityLevel(qf / 100.0) == 3;
    const QFCalcParams::EQFGroup g = GetGroup();
    int hints = 0;
    auto below = [this, g](QFCalcParams::EQFSubGroup s) {
        // Only aspects with a weight can raise a hint.
        return m_Parameters.GetImpact(g, s) != 0.0 && GetQualityFactor(s) < m_Parameters.GetThreshold(g, s);
    };
    if (g == QFCalcParams::QF_GROUP_SWEEP) {
        if (below(QFCalcParams::QF_RMS_ACC))
            hints |= HINT_ACCELERATION;
        if (below(QFCalcParams::QF_TURNING_INVERSION))
            hints |= HINT_TURNING_INVERSION;
        if (below(QFCalcParams::QF_TURNING_VELOCITY))
            hints |= HINT_TURNING_VELOCITY;
        if (!top && below(QFCalcParams::QF_ANGLE))
            hints |= HINT_ANGLE;
        const int k = m_Parameters.GetIntValue(QFCalcParams::INT_POINTS_JERK);
        const double t = m_Parameters.GetThreshold(g, QFCalcParams::QF_JERK);
        const int n = m_iNumberOfPoints;
        // Compares the jerk score at the last point with the one k points earlier: with k = 5 and
        // 20 points, those are slots 19 and 14. A drop of more than the threshold raises the hint.
        if (AreTablesCorrectlyAllocated() && k > 0 && t > 0.0 && n > k) {
            const double a = GetDispValue(n - 1, g, QFCalcParams::QF_JERK);
            const double b = GetDispValue(n - 1 - k, g, QFCalcParams::QF_JERK);
            if (b - a > t)
                hints |= HINT_JERK;
        }
        return hints;
    }
    if (below(QFCalcParams::QF_RMS_ACC))
        hints |= HINT_ACCELERATION;
    if (top)
        return hints;
    if (below(QFCalcParams::QF_ANGLE))
        hints |= HINT_ANGLE;
    if (below(QFCalcParams::QF_NUMBER_OF_POINTS))
        hints |= HINT_NUMBER_OF_POINTS;
    return hints;
}

int CBQualityFactorCalculator::AnalyzeFilteringOutResults()
{
    if (GetGroup() != QFCalcParams::QF_GROUP_SWEEP)
        return 0;
    // Uses the stored sums without recalculating.
    const double qf = CalculateTemporaryTable_QF_Value();
    // The thresholds are fractions; the quality factor is in percent.
    const CBBaseMeasurement::EQuality level = ConvertQualityFactorToQualityLevel(qf / 100.0);
    int hints = 0;
    if (!m_pFilterFlags)
        return 0;
    const int n = std::min(m_iNumberOfPoints, m_iCapacity);
    // True when some run of consecutive points that all carry the flag reaches the given length:
    // with length 3, the flags 1, 1, 0, 1, 1, 1 succeed at the sixth point.
    auto hasRun = [this, n](int flag, int length) {
        int run = 0;
        for (int i = 0; i < n; ++i) {
            run = (m_pFilterFlags[i] & flag) ? run + 1 : 0;
            if (run >= length)
                return true;
        }
        return false;
    };
    const int distrust = m_Parameters.GetIntValue(QFCalcParams::INT_POINTS_DISTRUST);
    // Distrust runs raise a hint only when the quality is insufficient.
    if (level == CBBaseMeasurement::QUALITY_INSUFFICIENT && m_iNumberOfPoints > distrust
        && hasRun(FILTER_DISTRUST, distrust))
        hints |= HINT_DISTRUST;
    const int play = m_Parameters.GetIntValue(QFCalcParams::INT_POINTS_COUPLING_PLAY);
    if (m_iNumberOfPoints > play && hasRun(FILTER_POSITION_JUMP, play))
        hints |= HINT_COUPLING_PLAY;
    return hints;
}
