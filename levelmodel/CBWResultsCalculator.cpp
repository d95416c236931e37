/*
 * Computes, for one grid, each visible point's x or y result against the points or the reference
 * plane. Per direction it also keeps maximum, minimum, mean and deviation of four series: with and
 * without the offset, each raw and less the plane. These statistics are filled lazily:
 * FindResultLimits runs at the first getter after slotGridChanged or slotParamsChanged cleared
 * m_abLimitsFound. The settings are copied from the work's CBWResultsParameters into the m_e
 * fields, and every getter reads those copies. Value modes shift results by the minimum or maximum
 * of the without-offset series, and the text functions format them in the user's distance unit.
 */
#include "levelmodel/CBWResultsCalculator.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBMath.h"
#include "basemodel/CBValue.h"
#include "common/CJXDouble.h"
#include "common/CJXUnit.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWReferencePlane.h"

#include <cmath>

namespace {

// Results are compared with this marker by exact equality to mean no value; the getters return it
// in place of a number when data is missing.
const double kCalculatorUndefined = CJXUnit::UNDEFINED_VALUE;
// The largest single-precision number: where maxima and minima start.
const double kCalculatorLargest = 3.4028234663852886e+38;
// Key of the business setting that asks for one more result decimal, read through
// CalculatorOneMoreDecimal.
const long kCalculatorSettingOneMoreDecimal = 12;

bool CalculatorDefined(double value)
{
    return value != kCalculatorUndefined;
}

// Sums of one result series while the points are walked.
struct SCalculatorSums {
    // Starting at the opposite extremes lets the first Add replace both bounds; a series that got
    // no value still holds them, and FindResultLimits turns that into the undefined marker.
    double maximum = -kCalculatorLargest;
    double minimum = kCalculatorLargest;
    double sum = 0.0;
    double squares = 0.0;
    int count = 0;

    // Accumulates the value and its square, so the mean and variance follow in one pass as sum/n
    // and squares/n minus the mean squared.
    void Add(double value)
    {
        maximum = value > maximum ? value : maximum;
        minimum = value < minimum ? value : minimum;
        sum += value;
        squares += value * value;
        ++count;
    }
};

// False when there is no settings instance or the setting cannot be read; only a stored true adds
// the decimal.
bool CalculatorOneMoreDecimal()
{
    bool oneMore = false;
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return settings && settings->GetSetting(kCalculatorSettingOneMoreDecimal, oneMore) && oneMore;
}

} // namespace

// The enum fields start at measured results against the points, as is. With a grid they are
// overwritten from the work's parameters; without one they stay so and no signal is connected.
CBWResultsCalculator::CBWResultsCalculator(CBWGrid* grid, CBWReferencePlane* plane)
    : QObject(nullptr)
    , m_pGrid(grid)
    , m_pPlane(plane)
    , m_eResultType(CBWResultsParameters::RESULT_TYPE_MEASURED)
    , m_eReference(CBWResultsParameters::REFERENCE_POINTS)
    , m_eValueMode(CBWResultsParameters::VALUE_MODE_AS_IS)
    , m_iCountedPoints(0)
{
    // Init must come first: it clears m_pResultsParameters and leaves every statistic undefined
    // with both directions marked not found, so the first getter computes them.
    Init();
    if (m_pGrid) {
        m_pResultsParameters = GetResultsParameters();
        // Connect needs m_pResultsParameters already set, so it follows GetResultsParameters;
        // otherwise parameter changes would not invalidate the statistics.
        Connect();
        RetrieveResultParameters();
    }
}

CBWResultsCalculator::~CBWResultsCalculator()
{
    Disconnect();
}

void CBWResultsCalculator::Init()
{
    m_pResultsParameters = nullptr;
    m_eToleranceAxis = CBWTolerance::AXIS_SECOND;
    for (int direction = 0; direction < 2; ++direction) {
        for (SStatistics& statistics : m_aStatistics[direction])
            statistics
                = { kCalculatorUndefined, kCalculatorUndefined, kCalculatorUndefined, kCalculatorUndefined };
        m_abLimitsFound[direction] = false;
        m_abAutoToleranceStale[direction] = true;
    }
}

void CBWResultsCalculator::Connect()
{
    if (m_pGrid) {
        // Destruction of the grid nulls both pointers through slotGridDeleted; any modification of
        // the grid invalidates the cached statistics.
        connect(m_pGrid, &QObject::destroyed, this, &CBWResultsCalculator::slotGridDeleted);
        connect(m_pGrid, &CBObject::signalModified, this, &CBWResultsCalculator::slotGridChanged);
    }
    // m_pResultsParameters is a QPointer, so a parameters object destroyed later reads as null
    // here and in Disconnect.
    if (m_pResultsParameters)
        connect(
            m_pResultsParameters, &CBObject::signalModified, this, &CBWResultsCalculator::slotParamsChanged);
}

void CBWResultsCalculator::Disconnect()
{
    if (m_pGrid)
        disconnect(m_pGrid, nullptr, this, nullptr);
    if (m_pResultsParameters)
        disconnect(m_pResultsParameters, nullptr, this, nullptr);
}

// Takes only the other calculator's grid and plane, while the enum settings stay this object's
// own. Disconnect comes first so the old grid's signals stop reaching this object, and Init drops
// the cached statistics so they are rebuilt for the new grid.
CBWResultsCalculator& CBWResultsCalculator::operator=(const CBWResultsCalculator& other)
{
    if (&other == this)
        return *this;
    Disconnect();
    Init();
    m_pGrid = other.m_pGrid;
    m_pPlane = other.m_pPlane;
    m_pResultsParameters = GetResultsParameters();
    Connect();
    return *this;
}

CBWResultsParameters* CBWResultsCalculator::GetResultsParameters() const
{
    // Null when the grid or its work is missing; otherwise the pointer points into the work's
    // parameters.
    if (!m_pGrid || !m_pGrid->GetWork())
        return nullptr;
    return &m_pGrid->GetWork()->GetParameters().m_ResultsParameters;
}

void CBWResultsCalculator::CopyParameters(const CBWResultsParameters& parameters)
{
    m_eReference = parameters.GetReferenceType();
    m_eValueMode = parameters.GetValueMode();
    m_eToleranceAxis = parameters.GetToleranceAxis();
    m_eResultType = parameters.GetResultType();
    // Only a single line is evaluated in x as well.
    if (!m_pGrid || m_pGrid->GetGridType() != CBWGrid::GRID_TYPE_SINGLE_LINE)
        m_eToleranceAxis = CBWTolerance::AXIS_SECOND;
}

void CBWResultsCalculator::SetResultsParameters(CBWResultsParameters* parameters)
{
    // The pointer is stored even when null, and only a non-null one overwrites the copied enums;
    // no connection to its signal is made here.
    m_pResultsParameters = parameters;
    if (parameters)
        CopyParameters(*parameters);
}

void CBWResultsCalculator::RetrieveResultParameters()
{
    // Prefers the work's parameters over the stored pointer. With neither, the defaults below
    // apply and m_eResultType keeps its last value.
    CBWResultsParameters* parameters = GetResultsParameters();
    if (!parameters)
        parameters = m_pResultsParameters;
    if (parameters) {
        CopyParameters(*parameters);
    } else {
        m_eToleranceAxis = CBWTolerance::AXIS_SECOND;
        m_eReference = CBWResultsParameters::REFERENCE_POINTS;
        m_eValueMode = CBWResultsParameters::VALUE_MODE_AS_IS;
    }
}

void CBWResultsCalculator::slotGridDeleted()
{
    // With both pointers null, the point results and tolerance checks return false or
    // RANGE_UNDEFINED.
    m_pGrid = nullptr;
    m_pPlane = nullptr;
}

void CBWResultsCalculator::slotGridChanged()
{
    // Only marks the cache stale; the recomputation waits for the next getter, so a burst of
    // modifications costs one pass.
    for (int direction = 0; direction < 2; ++direction) {
        m_abAutoToleranceStale[direction] = true;
        m_abLimitsFound[direction] = false;
    }
}

void CBWResultsCalculator::slotParamsChanged()
{
    // Parameters are copied before the statistics are invalidated, so the next pass already uses
    // the new reference and result type.
    RetrieveResultParameters();
    slotGridChanged();
}

double CBWResultsCalculator::GetPointValue(const CBWPoint& point, EDirection direction, bool withOffset) const
{
    // Reads the result kind held in m_eResultType, then takes one coordinate of the pair.
    const CBWResultXy result = point.GetMeasuredResult(m_eResultType, withOffset);
    return direction == DIRECTION_X ? result.GetX() : result.GetY();
}

double CBWResultsCalculator::GetPlaneValue(const CBWPoint& point, EDirection direction, bool withPointOffset)
{
    // The plane reads a static flag rather than a parameter, so the flag is set around the call
    // and put back to true, and other users of the plane see true again. Callers check m_pPlane
    // before calling.
    CBWReferencePlane::SetIncludeOffsetFlag(withPointOffset);
    const double value = m_pPlane->GetResultAt(point, m_eResultType, direction);
    CBWReferencePlane::SetIncludeOffsetFlag(true);
    return value;
}

void CBWResultsCalculator::FindResultLimits(EDirection direction)
{
    SStatistics* statistics = m_aStatistics[direction];
    // Marked found before the work, so the undefined statistics of a missing grid or plane are
    // also kept until the next invalidation.
    m_abLimitsFound[direction] = true;
    if (!m_pGrid || !m_pPlane) {
        for (int series = 0; series < SERIES_COUNT; ++series)
            statistics[series]
                = { kCalculatorUndefined, kCalculatorUndefined, kCalculatorUndefined, kCalculatorUndefined };
        return;
    }

    SCalculatorSums sums[SERIES_COUNT];
    m_iCountedPoints = 0;
    const Q3PtrList<CBWPoint>& points = m_pGrid->GetPoints();
    for (unsigned int k = 0; k < points.count(); ++k) {
        const CBWPoint& point = *points[k];
        // A point enters only when visible and defined both with and without the offset, so the
        // two raw series always share one count.
        const double with = GetPointValue(point, direction, true);
        const double without = GetPointValue(point, direction, false);
        if (!point.IsVisible() || !CalculatorDefined(with) || !CalculatorDefined(without))
            continue;
        ++m_iCountedPoints;
        sums[SERIES_WITH_OFFSET].Add(with);
        sums[SERIES_WITHOUT_OFFSET].Add(without);
        // The plane series fill only for the plane reference; otherwise they stay empty and read
        // undefined.
        if (m_eReference != CBWResultsParameters::REFERENCE_PLANE)
            continue;
        // Both plane series subtract the plane taken without the point offset; the value with
        // offsets only has to be defined for the point to enter.
        const double plane = GetPlaneValue(point, direction, false);
        const double planeWithOffsets = GetPlaneValue(point, direction, true);
        if (!CalculatorDefined(plane) || !CalculatorDefined(planeWithOffsets))
            continue;
        sums[SERIES_WITH_OFFSET_PLANE].Add(with - plane);
        sums[SERIES_WITHOUT_OFFSET_PLANE].Add(without - plane);
    }

    for (int series = 0; series < SERIES_COUNT; ++series) {
        const SCalculatorSums& sum = sums[series];
        SStatistics& result = statistics[series];
        // A series that got no value still holds its start bounds, which turn into the marker
        // here.
        result.maximum = sum.maximum == -kCalculatorLargest ? kCalculatorUndefined : sum.maximum;
        result.minimum = sum.minimum == kCalculatorLargest ? kCalculatorUndefined : sum.minimum;
        // Each series divides by the points that entered it: with the plane
        // that may be fewer than were counted.
        if (sum.count == 0) {
            // sum.sum is 0.0 here while maximum and minimum are the marker, and GetAverageValue
            // checks those before it uses the mean.
            result.mean = sum.sum;
            result.deviation = kCalculatorUndefined;
        } else {
            const double n = sum.count;
            // Population deviation: for 1, 2 and 3 the sum is 6 and the squares 14, so the mean is
            // 2, the variance 14/3 - 4 = 0.667 and the deviation 0.816.
            result.mean = sum.sum / n;
            // Rounding may leave a hair below zero for equal results.
            const double variance = sum.squares / n - result.mean * result.mean;
            result.deviation = std::sqrt(variance > 0.0 ? variance : 0.0);
        }
    }
}

void CBWResultsCalculator::UpdateLimits(EDirection direction)
{
    // The single cache check that every statistic getter goes through.
    if (!m_abLimitsFound[direction])
        FindResultLimits(direction);
}

CBWResultsCalculator::ESeries CBWResultsCalculator::ChosenSeries(bool withOffset) const
{
    // REFERENCE_POINTS_ZERO falls through to the raw series, like REFERENCE_POINTS.
    if (m_eReference == CBWResultsParameters::REFERENCE_PLANE)
        return withOffset ? SERIES_WITH_OFFSET_PLANE : SERIES_WITHOUT_OFFSET_PLANE;
    return withOffset ? SERIES_WITH_OFFSET : SERIES_WITHOUT_OFFSET;
}

CBWResultsCalculator::ESeries CBWResultsCalculator::ShiftSeries() const
{
    // Always a without-offset series, so turning the offset on or off keeps the same zero point
    // for the shift.
    return ChosenSeries(false);
}

double CBWResultsCalculator::GetMinumumValue(EDirection direction, bool withOffset)
{
    UpdateLimits(direction);
    const double minimum = m_aStatistics[direction][ChosenSeries(withOffset)].minimum;
    const SStatistics& base = m_aStatistics[direction][ShiftSeries()];
    if (!CalculatorDefined(minimum))
        return kCalculatorUndefined;
    // With minimum zero, a chosen minimum of 1.2 mm and a shift-series minimum of 0.5 mm give 0.7.
    // With maximum zero and a shift maximum of 3.0 the result is -1.8.
    switch (m_eValueMode) {
    case CBWResultsParameters::VALUE_MODE_AS_IS:
        return minimum;
    case CBWResultsParameters::VALUE_MODE_MINIMUM_ZERO:
        return CalculatorDefined(base.minimum) ? minimum - base.minimum : kCalculatorUndefined;
    case CBWResultsParameters::VALUE_MODE_MAXIMUM_ZERO:
        return CalculatorDefined(base.maximum) ? minimum - base.maximum : kCalculatorUndefined;
    default:
        return kCalculatorUndefined;
    }
}

double CBWResultsCalculator::GetMaximumValue(EDirection direction, bool withOffset)
{
    UpdateLimits(direction);
    const double maximum = m_aStatistics[direction][ChosenSeries(withOffset)].maximum;
    const SStatistics& base = m_aStatistics[direction][ShiftSeries()];
    if (!CalculatorDefined(maximum))
        return kCalculatorUndefined;
    // Same shift as in GetMinumumValue: with maximum zero, a chosen maximum of 3.0 against a shift
    // maximum of 3.0 gives 0.
    switch (m_eValueMode) {
    case CBWResultsParameters::VALUE_MODE_AS_IS:
        return maximum;
    case CBWResultsParameters::VALUE_MODE_MINIMUM_ZERO:
        return CalculatorDefined(base.minimum) ? maximum - base.minimum : kCalculatorUndefined;
    case CBWResultsParameters::VALUE_MODE_MAXIMUM_ZERO:
        return CalculatorDefined(base.maximum) ? maximum - base.maximum : kCalculatorUndefined;
    default:
        return kCalculatorUndefined;
    }
}

double CBWResultsCalculator::GetExtremeResultValue(EDirection direction, bool withOffset)
{
    if (!m_pGrid)
        return kCalculatorUndefined;
    const double minimum = GetMinumumValue(direction, withOffset);
    const double maximum = GetMaximumValue(direction, withOffset);
    // The undefined number is no magnitude.
    if (!CalculatorDefined(minimum) || !CalculatorDefined(maximum))
        return kCalculatorUndefined;
    // Minimum -3.0 and maximum 2.0 give 3.0; the sign is dropped.
    return std::fabs(maximum) > std::fabs(minimum) ? std::fabs(maximum) : std::fabs(minimum);
}

double CBWResultsCalculator::GetPeakToPeakValue(EDirection direction, bool withOffset)
{
    UpdateLimits(direction);
    const SStatistics& chosen = m_aStatistics[direction][ChosenSeries(withOffset)];
    if (!CalculatorDefined(chosen.maximum) || !CalculatorDefined(chosen.minimum))
        return kCalculatorUndefined;
    // The value mode is not applied, because shifting both ends by the same base leaves the span
    // unchanged: 3.0 - 1.2 = 1.8 either way.
    return chosen.maximum - chosen.minimum;
}

double CBWResultsCalculator::GetAverageValue(EDirection direction, bool withOffset)
{
    UpdateLimits(direction);
    const SStatistics& chosen = m_aStatistics[direction][ChosenSeries(withOffset)];
    if (!CalculatorDefined(chosen.mean) || !CalculatorDefined(chosen.maximum)
        || !CalculatorDefined(chosen.minimum))
        return kCalculatorUndefined;
    // Unlike the limit getters, the shift here uses the chosen series' own minimum or maximum. A
    // mean of 2.0 with a minimum of 1.0 gives 1.0 for minimum zero.
    switch (m_eValueMode) {
    case CBWResultsParameters::VALUE_MODE_AS_IS:
        return chosen.mean;
    case CBWResultsParameters::VALUE_MODE_MINIMUM_ZERO:
        return chosen.mean - chosen.minimum;
    case CBWResultsParameters::VALUE_MODE_MAXIMUM_ZERO:
        return chosen.mean - chosen.maximum;
    default:
        return kCalculatorUndefined;
    }
}

double CBWResultsCalculator::GetStandardDeviation(EDirection direction, bool withOffset)
{
    UpdateLimits(direction);
    // Returned as stored: the marker for an empty series, and never shifted, since a shift does
    // not change the spread.
    return m_aStatistics[direction][ChosenSeries(withOffset)].deviation;
}

bool CBWResultsCalculator::GetPointResult(
    const CBWPoint& point, double& result, EDirection direction, bool withOffset)
{
    // A missing plane fails every reference, not only the plane one.
    if (!m_pGrid || !m_pPlane)
        return false;
    // The offset never acts on x.
    double value = GetPointValue(point, direction, direction == DIRECTION_X || withOffset);
    // Invisible points and undefined values return false.
    if (!point.IsVisible() || !CalculatorDefined(value))
        return false;
    if (m_eReference == CBWResultsParameters::REFERENCE_PLANE) {
        const double plane = GetPlaneValue(point, direction, false);
        // Where the plane has no value, the point still counts as found, but with the marker as
        // its result.
        if (!CalculatorDefined(plane)) {
            result = kCalculatorUndefined;
            return true;
        }
        value -= plane;
    }
    // With minimum zero, a result of 2.3 mm and a shift minimum of 0.5 mm give 1.8; the shift
    // series is refreshed first if stale.
    if (m_eValueMode == CBWResultsParameters::VALUE_MODE_MINIMUM_ZERO
        || m_eValueMode == CBWResultsParameters::VALUE_MODE_MAXIMUM_ZERO) {
        UpdateLimits(direction);
        const SStatistics& base = m_aStatistics[direction][ShiftSeries()];
        const double shift
            = m_eValueMode == CBWResultsParameters::VALUE_MODE_MINIMUM_ZERO ? base.minimum : base.maximum;
        // Without a shift base no point has a comparable result.
        value = CalculatorDefined(shift) ? value - shift : kCalculatorUndefined;
    }
    result = value;
    return true;
}

bool CBWResultsCalculator::GetPointResult(
    const CBWPoint& point, CBValue& result, EDirection direction, bool withOffset)
{
    // Set undefined first, so a false return leaves a millimetre value that reads undefined.
    result.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    result.SetUndefined();
    if (!m_pGrid || !m_pPlane)
        return false;
    double number = kCalculatorUndefined;
    const bool found = GetPointResult(point, number, direction, withOffset);
    result = number;
    return found;
}

bool CBWResultsCalculator::GetPointResultAt(
    int first, int second, double& result, EDirection direction, bool withOffset)
{
    // Negative indices are refused before the unsigned conversion, which would otherwise wrap them
    // into huge indices.
    if (!m_pGrid || !m_pPlane || first < 0 || second < 0)
        return false;
    const CBWPoint* point = m_pGrid->GetPointAt(unsigned(first), unsigned(second));
    return point && GetPointResult(*point, result, direction, withOffset);
}

bool CBWResultsCalculator::GetPointResultAt(
    int first, int second, CBValue& result, EDirection direction, bool withOffset)
{
    if (!m_pGrid || !m_pPlane || first < 0 || second < 0)
        return false;
    const CBWPoint* point = m_pGrid->GetPointAt(unsigned(first), unsigned(second));
    return point && GetPointResult(*point, result, direction, withOffset);
}

bool CBWResultsCalculator::GetPointResultString(const CBWPoint& point, QString& text, EDirection direction)
{
    CBValue value;
    const bool found = GetPointResult(point, value, direction, true);
    // Always the with-offset result; when none is found, the text is the undefined value's own
    // text.
    text = found ? GetResultString(value) : value.GetString(false);
    return found;
}

bool CBWResultsCalculator::GetPointResultStringAt(int first, int second, QString& text, EDirection direction)
{
    CBValue value;
    const bool found = GetPointResultAt(first, second, value, direction, true);
    text = found ? GetResultString(value) : value.GetString(false);
    return found;
}

CBWTolerance* CBWResultsCalculator::GetCurrentTolerance() const
{
    return m_pGrid ? m_pGrid->GetCurrentTolerance() : nullptr;
}

CBWTolerance::EToleranceRanges CBWResultsCalculator::GetPointToleranceRange(
    const CBWPoint& point, CBWTolerance::EToleranceAxis axis)
{
    // Passes only when the asked axis is the calculator's axis or the calculator evaluates both;
    // per CopyParameters, only a single-line grid can have another axis than the second.
    if ((axis != m_eToleranceAxis && m_eToleranceAxis != CBWTolerance::AXIS_BOTH) || !m_pGrid)
        return CBWTolerance::RANGE_UNDEFINED;
    double y = kCalculatorUndefined;
    double x = kCalculatorUndefined;
    bool found = false;
    switch (axis) {
    case CBWTolerance::AXIS_SECOND:
        found = GetPointResult(point, y, DIRECTION_Y, false);
        break;
    case CBWTolerance::AXIS_FIRST:
        found = GetPointResult(point, x, DIRECTION_X, true);
        break;
    case CBWTolerance::AXIS_BOTH:
        // y is read without the offset and x with it; with both axes, x is read only if y was
        // found.
        found = GetPointResult(point, y, DIRECTION_Y, false) && GetPointResult(point, x, DIRECTION_X, true);
        break;
    }
    CBWTolerance* tolerance = GetCurrentTolerance();
    if (!found || !tolerance)
        return CBWTolerance::RANGE_UNDEFINED;
    // The tolerance takes y first and x second; the unused one stays the marker.
    return tolerance->CheckToleranceRange(y, x, axis);
}

CBWTolerance::EToleranceRanges CBWResultsCalculator::GetPointToleranceRangeAt(
    int first, int second, CBWTolerance::EToleranceAxis axis)
{
    if (!m_pGrid || first < 0 || second < 0)
        return CBWTolerance::RANGE_UNDEFINED;
    const CBWPoint* point = m_pGrid->GetPointAt(unsigned(first), unsigned(second));
    return point ? GetPointToleranceRange(*point, axis) : CBWTolerance::RANGE_UNDEFINED;
}

CBWTolerance::EToleranceRanges CBWResultsCalculator::CheckToleranceRange(double first, double second)
{
    if (!m_pGrid)
        return CBWTolerance::RANGE_UNDEFINED;
    // Refreshes the statistics of both directions before the tolerance check.
    UpdateLimits(DIRECTION_Y);
    UpdateLimits(DIRECTION_X);
    CBWTolerance* tolerance = GetCurrentTolerance();
    return tolerance ? tolerance->CheckToleranceRange(first, second, m_eToleranceAxis)
                     : CBWTolerance::RANGE_UNDEFINED;
}

CBWTolerance::EToleranceRanges CBWResultsCalculator::CheckToleranceRange(double result, EDirection direction)
{
    if (!m_pGrid)
        return CBWTolerance::RANGE_UNDEFINED;
    UpdateLimits(direction);
    CBWTolerance* tolerance = GetCurrentTolerance();
    // The direction's number is passed on as the tolerance axis type.
    return tolerance ? tolerance->CheckToleranceRange(result, CBWTolerance::EToleranceAxis(direction))
                     : CBWTolerance::RANGE_UNDEFINED;
}

QString CBWResultsCalculator::GetResultString(double value)
{
    if (!CalculatorDefined(value))
        return CBBaseValue::EMPTY_STRING;
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    // Without a settings instance the text is metric.
    const CJXUnit::ESystemDistanceUnit unit = settings
        ? CJXUnit::ESystemDistanceUnit(settings->GetCurrentDistanceUnit())
        : CJXUnit::SYSTEM_METRIC;
    // Precision follows the unit; outside metric the millimetre value is turned into mils below.
    // The extra decimal is added in any unit here.
    int decimals = CJXUnit::GetResultsPrecision(unit);
    if (CalculatorOneMoreDecimal())
        ++decimals;
    // A fixed point lies on the reference: the few ulps its result keeps
    // read 0.00, as the value's own text gives them, not -0.00.
    const double shown = CBMath::RoundToZero(unit == CJXUnit::SYSTEM_METRIC ? value : CJXUnit::Mm2Mils(value));
    return CJXDouble::DropMinusOfZero(CJXDouble::FormatC("%.*f", decimals, shown));
}

QString CBWResultsCalculator::GetResultString(const CBValue& value)
{
    const CBValue copy(value);
    if (!copy.IsDefined())
        return CBBaseValue::EMPTY_STRING;
    // The value picks its display unit itself, and the decimals follow that unit; unlike the
    // double overload, the extra decimal is added only for millimetres.
    const int unit = copy.SelectUnit();
    int decimals = CJXUnit::GetResultsPrecision(CJXUnit::EDistanceUnit(unit));
    if (unit == CJXUnit::DISTANCE_MM && CalculatorOneMoreDecimal())
        ++decimals;
    return CJXDouble::DropMinusOfZero(CJXDouble::FormatC("%.*f", decimals, CBMath::RoundToZero(copy.GetUnitValue())));
}
