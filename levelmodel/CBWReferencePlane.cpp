/*
 * Fits a reference plane h = a·L + b·W + c to the grid's points, L and W being a point's length
 * and width and h its measured X or Y value, and GetResultAt evaluates that plane at a point. Each
 * direction keeps its own plane, line and validity flag. The grid's signalModified, a change of
 * result type and, on single-line grids, points with only one defined value make the next query
 * refit. CalculatePlane counts the fixed points, fills the fit list and hands it to the routine
 * for that count: positions on one line get a line turned into a plane, others a least-squares
 * plane pinned through the fixed points.
 */
#include "levelmodel/CBWReferencePlane.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWPoint.h"
#include "translate/CITranslator.h"

#include <cmath>

namespace {

// Message numbers looked up through CITranslator::Str for the error texts.
const int kPlaneTextNoGrid = 10008;
const int kPlaneTextTooFewPoints = 10012;

double PlaneL(const CBWPoint& point)
{
    return point.GetLength().GetValue();
}

double PlaneW(const CBWPoint& point)
{
    return point.GetWidth().GetValue();
}

bool PlaneDefined(double value)
{
    return value != CJXUnit::UNDEFINED_VALUE;
}

// Cofactor expansion along the first row; the identity matrix gives 1.
double PlaneDeterminant(const double m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Cramer's rule for m·x = r; false, leaving x alone, when the determinant
// is 0.
bool PlaneSolve3(const double m[3][3], const double r[3], double x[3])
{
    const double determinant = PlaneDeterminant(m);
    // Only an exact zero is refused; a nearly singular system still divides.
    if (determinant == 0.0)
        return false;
    for (int column = 0; column < 3; ++column) {
        double replaced[3][3];
        for (int row = 0; row < 3; ++row) {
            for (int k = 0; k < 3; ++k)
                replaced[row][k] = k == column ? r[row] : m[row][k];
        }
        // Each unknown is the determinant with its column replaced by r over the full determinant;
        // with m the identity, x equals r.
        x[column] = PlaneDeterminant(replaced) / determinant;
    }
    return true;
}

} // namespace

// Tolerance, in the units of the positions and values it is compared with, for treating two
// positions as equal and a residual as zero.
const double CBWReferencePlane::dLimesUp = 1e-6;
// Shared by every reference plane; only Y values read it, X values always include the offset.
bool CBWReferencePlane::s_bIncludeOffset = true;

CBWReferencePlane::CBWReferencePlane(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_pGrid(nullptr)
    , m_adPlane {}
    , m_adLine {}
    , m_eDirection(DIRECTION_Y)
    , m_abValid { false, false }
    , m_bStale(true)
    , m_eResultType(CBWResultsParameters::RESULT_TYPE_MEASURED)
{
    Init();
    // The fit list only borrows the grid's points, so clearing it must not delete them.
    m_FitList.setAutoDelete(false);
}

CBWReferencePlane::CBWReferencePlane(const CBWReferencePlane* source, CBObject* parent, const char* name)
    : CBWReferencePlane(parent, name)
{
    if (source)
        operator=(*source);
}

CBWReferencePlane::~CBWReferencePlane()
{
    m_FitList.clear();
    // Disconnects from the grid's signals so no slot reaches this object once it is gone.
    SetGrid(nullptr);
}

void CBWReferencePlane::Init()
{
    m_FitList.clear();
    m_abValid[DIRECTION_X] = false;
    m_abValid[DIRECTION_Y] = false;
    m_bStale = true;
}

int CBWReferencePlane::GetClassID() const
{
    return CLASS_ID;
}

void CBWReferencePlane::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
}

void CBWReferencePlane::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
}

void CBWReferencePlane::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
}

long CBWReferencePlane::GetRecursiveError(bool clear)
{
    return CBErrorHandler::GetRecursiveError(clear);
}

CBWReferencePlane& CBWReferencePlane::operator=(const CBWReferencePlane& other)
{
    if (&other == this)
        return *this;
    m_pGrid = other.m_pGrid;
    for (int direction = 0; direction < 2; ++direction) {
        for (int k = 0; k < 3; ++k)
            m_adPlane[direction][k] = other.m_adPlane[direction][k];
        for (int k = 0; k < 2; ++k)
            m_adLine[direction][k] = other.m_adLine[direction][k];
        // Coefficients are copied but marked invalid, so the first query after an assignment
        // refits from the grid.
        m_abValid[direction] = false;
    }
    m_bStale = true;
    emit signalModified();
    return *this;
}

void CBWReferencePlane::SetGrid(CBWGrid* grid)
{
    // The old grid is disconnected first, so its later changes no longer invalidate this plane.
    if (m_pGrid) {
        disconnect(m_pGrid, &CBObject::signalModified, this, &CBWReferencePlane::slotOnGridModified);
        disconnect(m_pGrid, &QObject::destroyed, this, &CBWReferencePlane::slotOnGridDestroyed);
    }
    m_pGrid = grid;
    if (m_pGrid) {
        connect(m_pGrid, &CBObject::signalModified, this, &CBWReferencePlane::slotOnGridModified);
        connect(m_pGrid, &QObject::destroyed, this, &CBWReferencePlane::slotOnGridDestroyed);
    }
}

void CBWReferencePlane::slotOnGridModified()
{
    // Both directions, since one grid change can move points of either fit.
    m_abValid[DIRECTION_X] = false;
    m_abValid[DIRECTION_Y] = false;
    m_bStale = true;
}

void CBWReferencePlane::slotOnGridDestroyed()
{
    m_pGrid = nullptr;
    // Its points are gone with it.
    m_FitList.clear();
}

void CBWReferencePlane::SetIncludeOffsetFlag(bool include)
{
    s_bIncludeOffset = include;
}

double CBWReferencePlane::GetValue(const CBWPoint& point, EDirection direction) const
{
    if (direction == DIRECTION_X)
        return point.GetMeasuredResult(m_eResultType, true).GetX();
    return point.GetMeasuredResult(m_eResultType, s_bIncludeOffset).GetY();
}

double CBWReferencePlane::GetValue(const CBWPoint& point) const
{
    return GetValue(point, m_eDirection);
}

void CBWReferencePlane::SetPlane(double a, double b, double c)
{
    // Writes only the direction chosen by the last GetResultAt.
    m_adPlane[m_eDirection][0] = a;
    m_adPlane[m_eDirection][1] = b;
    m_adPlane[m_eDirection][2] = c;
}

void CBWReferencePlane::ZeroPlanes()
{
    // The stored lines stay; only the plane coefficients of both directions become 0.
    for (int direction = 0; direction < 2; ++direction) {
        for (int k = 0; k < 3; ++k)
            m_adPlane[direction][k] = 0.0;
    }
}

void CBWReferencePlane::PlaneFromLine(bool alongWidth)
{
    // Turns the line h = s·t + i into a plane: s 0.5 and i 2 along the width give h = 0.5·W + 2,
    // along the length h = 0.5·L + 2.
    const double s = m_adLine[m_eDirection][0];
    const double i = m_adLine[m_eDirection][1];
    if (alongWidth)
        SetPlane(0.0, s, i);
    else
        SetPlane(s, 0.0, i);
}

CBWPoint* CBWReferencePlane::FixedPointOfFit(int n)
{
    for (unsigned int k = 0; k < m_FitList.count(); ++k) {
        CBWPoint* point = m_FitList[k];
        // n counts down only on fixed points, so n 1 skips the first fixed point and returns the
        // second; fewer than n + 1 fixed points give null.
        if (point && point->IsFixed() && n-- == 0)
            return point;
    }
    return nullptr;
}

bool CBWReferencePlane::TooFewPoints(unsigned int needed, const char* where)
{
    if (m_FitList.count() >= needed)
        return false;
    // The planes of both directions become 0 and the caller stops; below two fit points
    // GetResultAt does not read them.
    SetError(0, 0, QString::fromLatin1(where), CITranslator::Str(kPlaneTextTooFewPoints));
    ZeroPlanes();
    return true;
}

double CBWReferencePlane::GetResultAt(
    const CBWPoint& point, CBWResultsParameters::EResultType type, EDirection direction)
{
    // Nothing to fit without a grid.
    if (!m_pGrid)
        return CJXUnit::UNDEFINED_VALUE;
    // A different result type gives different values, so every cached fit is dropped.
    if (type != m_eResultType) {
        m_eResultType = type;
        slotOnGridModified();
    }
    bool forced = false;
    // Only single-line grids fit per direction; other grids always use Y, whatever direction is
    // asked.
    if (m_pGrid->GetGridType() == CBWGrid::GRID_TYPE_SINGLE_LINE) {
        m_eDirection = direction == DIRECTION_X ? DIRECTION_X : DIRECTION_Y;
        // A stale list means some point had only one defined value, so the list last filled may
        // suit only the other direction; the fit is redone even when marked valid.
        forced = m_bStale;
    } else {
        m_eDirection = DIRECTION_Y;
    }
    if (forced || !m_abValid[m_eDirection])
        CalculatePlane();

    const unsigned int count = m_FitList.count();
    if (count >= 2) {
        const double* plane = m_adPlane[m_eDirection];
        // Plane 0.1, 0.4, 0 gives a point at length 10 and width 5 the reference 3; NaN from the
        // fit comes back as undefined.
        const double reference = plane[0] * PlaneL(point) + plane[1] * PlaneW(point) + plane[2];
        return std::isnan(reference) ? CJXUnit::UNDEFINED_VALUE : reference;
    }
    // A single fit point gives a level reference at its own value; an empty list gives 0.
    if (count == 1) {
        const CBWPoint* only = m_FitList[0];
        return only ? GetValue(*only) : 0.0;
    }
    return 0.0;
}

void CBWReferencePlane::CalculatePlane()
{
    // The case is the count of fixed points with a defined value, capped at 4; -1 without a grid
    // reaches the default.
    const int fitCase = CheckCase();
    // Marked valid before fitting; the branches that cannot fit clear it again.
    m_abValid[m_eDirection] = true;
    switch (fitCase) {
    case 0:
        FillWithPoints(FIXATIONS_ALL);
        ZeroFixedPoints(FIXATIONS_ALL);
        break;
    case 1:
        FillWithPoints(FIXATIONS_ALL);
        OneFixedPoint();
        break;
    case 2: {
        // The count behind the case includes fixed points that FillWithPoints can leave out as
        // invisible or unmeasured, so the list may hold fewer than two; then both directions are
        // invalidated and the next query tries again.
        FillWithPoints(FIXATIONS_ALL);
        const CBWPoint* p1 = FixedPointOfFit(0);
        const CBWPoint* p2 = FixedPointOfFit(1);
        if (p1 && p2) {
            TwoFixedPoints(p1, p2);
        } else {
            m_abValid[DIRECTION_X] = false;
            m_abValid[DIRECTION_Y] = false;
            m_bStale = true;
        }
        break;
    }
    case 3:
        FillWithPoints(FIXATIONS_ALL);
        ThreeFixedPoints();
        break;
    // Four or more fixed points: only they enter the fit, which then runs as the case without
    // fixed points.
    case 4:
        FillWithPoints(FIXATIONS_FIXED_ONLY);
        ZeroFixedPoints(FIXATIONS_FIXED_ONLY);
        break;
    default:
        SetError(0, 0, QStringLiteral("Init()"), CITranslator::Str(kPlaneTextNoGrid));
        m_abValid[DIRECTION_X] = false;
        m_abValid[DIRECTION_Y] = false;
        m_bStale = true;
        break;
    }
}

void CBWReferencePlane::FillWithPoints(EFixations fixations)
{
    if (!m_pGrid) {
        SetError(0, 0, QStringLiteral("FillWithPoints()"), CITranslator::Str(kPlaneTextNoGrid));
        return;
    }
    // Cleared here and set again below when a single-line point has exactly one defined value.
    m_bStale = false;
    m_FitList.clear();
    const bool singleLine = m_pGrid->GetGridType() == CBWGrid::GRID_TYPE_SINGLE_LINE;
    const Q3PtrList<CBWPoint>& points = m_pGrid->GetPoints();
    for (unsigned int k = 0; k < points.count(); ++k) {
        CBWPoint* point = points[k];
        if (singleLine) {
            // A point with one value only belongs to one direction's fit:
            // every question fits anew.
            const bool hasX = PlaneDefined(GetValue(*point, DIRECTION_X));
            const bool hasY = PlaneDefined(GetValue(*point, DIRECTION_Y));
            if (hasX != hasY)
                m_bStale = true;
        } else if (!point->IsMeasured()) {
            continue;
        }
        // An undefined value would enter the fit as a height of -999.666.
        if (!PlaneDefined(GetValue(*point)) || !point->IsVisible())
            continue;
        // The fit list keeps the grid's order; the routines below take its first two entries as
        // the points of the first line.
        if (fixations == FIXATIONS_FIXED_ONLY && !point->IsFixed())
            continue;
        m_FitList.append(point);
    }
}

int CBWReferencePlane::GetFixedMeasuredPointsCount() const
{
    // Counts in the direction set last; visibility is not checked here.
    if (!m_pGrid)
        return -1;
    int count = 0;
    const Q3PtrList<CBWPoint>& points = m_pGrid->GetPoints();
    for (unsigned int k = 0; k < points.count(); ++k) {
        const CBWPoint* point = points[k];
        if (point->IsFixed() && PlaneDefined(GetValue(*point)))
            ++count;
    }
    return count;
}

int CBWReferencePlane::CheckCase() const
{
    const int count = GetFixedMeasuredPointsCount();
    return count > 4 ? 4 : count;
}

unsigned int CBWReferencePlane::FindFixedMeasuredPointIndex(unsigned int start)
{
    for (unsigned int k = start; k < m_FitList.count(); ++k) {
        if (m_FitList[k]->IsFixed())
            return k;
    }
    // Without a match the result is at least the list's count: with five entries, start 2 gives 5
    // and start 7 gives 7.
    return start > m_FitList.count() ? start : m_FitList.count();
}

unsigned int CBWReferencePlane::FindMeasuredNotFixedPointIndex(unsigned int start)
{
    for (unsigned int k = start; k < m_FitList.count(); ++k) {
        if (!m_FitList[k]->IsFixed())
            return k;
    }
    return start > m_FitList.count() ? start : m_FitList.count();
}

CBWReferencePlane::EOrientation CBWReferencePlane::CheckOrientation()
{
    // The axis with the larger sum of positions becomes the parameter: sums 10 for length and 4
    // for width give value over length, and equal sums give value over width.
    double sumL = 0.0;
    double sumW = 0.0;
    for (unsigned int k = 0; k < m_FitList.count(); ++k) {
        sumL += PlaneL(*m_FitList[k]);
        sumW += PlaneW(*m_FitList[k]);
    }
    return sumL > sumW ? ORIENTATION_VALUE_OVER_LENGTH : ORIENTATION_VALUE_OVER_WIDTH;
}

void CBWReferencePlane::CalculateLine(const CBWPoint* p1, const CBWPoint* p2, EOrientation orientation)
{
    if (!p1 || !p2)
        return;
    const double L1 = PlaneL(*p1);
    const double W1 = PlaneW(*p1);
    const double L2 = PlaneL(*p2);
    const double W2 = PlaneW(*p2);
    // The line's parameter at each point, and what the line gives there.
    double along[2] = { L1, L2 };
    double across[2] = { 0.0, 0.0 };
    // In each orientation the first name is what the line gives and the second its parameter;
    // WIDTH_OVER_LENGTH gives the width as a function of the length.
    switch (orientation) {
    case ORIENTATION_WIDTH_OVER_LENGTH:
        across[0] = W1;
        across[1] = W2;
        break;
    case ORIENTATION_VALUE_OVER_LENGTH:
        across[0] = GetValue(*p1);
        across[1] = GetValue(*p2);
        break;
    case ORIENTATION_VALUE_OVER_WIDTH:
        along[0] = W1;
        along[1] = W2;
        across[0] = GetValue(*p1);
        across[1] = GetValue(*p2);
        break;
    case ORIENTATION_LENGTH_OVER_WIDTH:
        along[0] = W1;
        along[1] = W2;
        across[0] = L1;
        across[1] = L2;
        break;
    default:
        return;
    }
    double slope = 0.0;
    double intercept = 0.0;
    if (std::fabs(along[1] - along[0]) > dLimesUp) {
        // Values 1 and 3 at lengths 0 and 10 give slope 0.2 and intercept 1.
        slope = (across[1] - across[0]) / (along[1] - along[0]);
        intercept = across[0] - slope * along[0];
    } else {
        // Two points at one position along the line: a level line through
        // their mean rather than a division by zero.
        intercept = (across[0] + across[1]) / 2.0;
    }
    // Only the current direction's line is written; a null point or unknown orientation above
    // leaves it as it was.
    m_adLine[m_eDirection][0] = slope;
    m_adLine[m_eDirection][1] = intercept;
}

bool CBWReferencePlane::CheckCollinearity(const double& s, const double& i, EOrientation orientation)
{
    // Every fit point must lie within dLimesUp of the line; an empty list passes.
    for (unsigned int k = 0; k < m_FitList.count(); ++k) {
        const CBWPoint& point = *m_FitList[k];
        double residual = 0.0;
        switch (orientation) {
        case ORIENTATION_WIDTH_OVER_LENGTH:
            residual = PlaneW(point) - (s * PlaneL(point) + i);
            break;
        case ORIENTATION_VALUE_OVER_LENGTH:
            residual = GetValue(point) - (s * PlaneL(point) + i);
            break;
        case ORIENTATION_VALUE_OVER_WIDTH:
            residual = GetValue(point) - (s * PlaneW(point) + i);
            break;
        case ORIENTATION_LENGTH_OVER_WIDTH:
            residual = PlaneL(point) - (s * PlaneW(point) + i);
            break;
        default:
            return false;
        }
        if (std::fabs(residual) > dLimesUp)
            return false;
    }
    return true;
}

void CBWReferencePlane::ZeroFixedPoints(EFixations fixations)
{
    if (TooFewPoints(2, "ZeroFixedPoints()"))
        return;
    const CBWPoint* p1 = m_FitList[0];
    const CBWPoint* p2 = m_FitList[1];
    // The first two points choose the parameter: differing widths make it the width, else the
    // length.
    const bool alongWidth = std::fabs(PlaneW(*p1) - PlaneW(*p2)) > dLimesUp;
    const EOrientation positions = alongWidth ? ORIENTATION_LENGTH_OVER_WIDTH : ORIENTATION_WIDTH_OVER_LENGTH;
    const EOrientation values = alongWidth ? ORIENTATION_VALUE_OVER_WIDTH : ORIENTATION_VALUE_OVER_LENGTH;

    CalculateLine(p1, p2, positions);
    double s = m_adLine[m_eDirection][0];
    double i = m_adLine[m_eDirection][1];
    // Positions off one line span an area, so a full least-squares plane is fitted.
    if (!CheckCollinearity(s, i, positions)) {
        SolveForZeroFixed();
        return;
    }
    CalculateLine(p1, p2, values);
    s = m_adLine[m_eDirection][0];
    i = m_adLine[m_eDirection][1];
    // Values exactly on the line through the first two points need no averaging.
    if (CheckCollinearity(s, i, values)) {
        if (fixations == FIXATIONS_ALL) {
            PlaneFromLine(alongWidth);
        } else {
            FillWithPoints(FIXATIONS_ALL);
            const CBWPoint* first = FixedPointOfFit(0);
            const CBWPoint* second = FixedPointOfFit(1);
            if (first && second)
                TwoFixedPoints(first, second);
        }
        return;
    }
    // Otherwise the values get a least-squares line over all fit points.
    LineZeroFixedPoints(values);
    PlaneFromLine(alongWidth);
}

void CBWReferencePlane::OneFixedPoint()
{
    if (TooFewPoints(2, "OneFixedPoint()"))
        return;
    const CBWPoint* p1 = m_FitList[0];
    const CBWPoint* p2 = m_FitList[1];
    // Here the width is the parameter only when the first two lengths are equal, so points
    // differing in both length and width use the length, unlike ZeroFixedPoints.
    const bool alongWidth = std::fabs(PlaneL(*p1) - PlaneL(*p2)) <= dLimesUp;
    const EOrientation positions = alongWidth ? ORIENTATION_LENGTH_OVER_WIDTH : ORIENTATION_WIDTH_OVER_LENGTH;
    const EOrientation values = alongWidth ? ORIENTATION_VALUE_OVER_WIDTH : ORIENTATION_VALUE_OVER_LENGTH;

    CalculateLine(p1, p2, positions);
    double s = m_adLine[m_eDirection][0];
    double i = m_adLine[m_eDirection][1];
    if (!CheckCollinearity(s, i, positions)) {
        SolveForOneFixed();
        return;
    }
    CalculateLine(p1, p2, values);
    s = m_adLine[m_eDirection][0];
    i = m_adLine[m_eDirection][1];
    // A value line that misses some point gives way to the least-squares line held through the
    // fixed point; either way the plane follows the line.
    if (!CheckCollinearity(s, i, values))
        LineOneFixedPoint();
    PlaneFromLine(alongWidth);
}

void CBWReferencePlane::TwoFixedPoints(const CBWPoint* p1, const CBWPoint* p2)
{
    if (!p1 || !p2)
        return;
    if (TooFewPoints(2, "TwoFixedPoints()"))
        return;
    // The parameter comes from the two fixed points, not from the first two entries of the list.
    const bool alongWidth = std::fabs(PlaneW(*p1) - PlaneW(*p2)) > dLimesUp;
    const EOrientation positions = alongWidth ? ORIENTATION_LENGTH_OVER_WIDTH : ORIENTATION_WIDTH_OVER_LENGTH;
    const EOrientation values = alongWidth ? ORIENTATION_VALUE_OVER_WIDTH : ORIENTATION_VALUE_OVER_LENGTH;

    CalculateLine(p1, p2, positions);
    const double s = m_adLine[m_eDirection][0];
    const double i = m_adLine[m_eDirection][1];
    if (CheckCollinearity(s, i, positions)) {
        // Through both fixed points, whatever the others say.
        CalculateLine(p1, p2, values);
        PlaneFromLine(alongWidth);
        return;
    }
    // When the other points leave the line of the fixed pair, the plane passes through both fixed
    // points and the rest decide its tilt.
    SolveForTwoFixed(PlaneL(*p1), PlaneW(*p1), GetValue(*p1), PlaneL(*p2), PlaneW(*p2), GetValue(*p2));
}

void CBWReferencePlane::ThreeFixedPoints()
{
    if (TooFewPoints(3, "ThreeFixedPoints()"))
        return;
    const CBWPoint* p1 = FixedPointOfFit(0);
    const CBWPoint* p2 = FixedPointOfFit(1);
    const CBWPoint* p3 = FixedPointOfFit(2);
    if (!p1 || !p2 || !p3)
        return;
    const bool alongWidth = std::fabs(PlaneW(*p1) - PlaneW(*p2)) > dLimesUp;
    const EOrientation positions = alongWidth ? ORIENTATION_LENGTH_OVER_WIDTH : ORIENTATION_WIDTH_OVER_LENGTH;
    const EOrientation values = alongWidth ? ORIENTATION_VALUE_OVER_WIDTH : ORIENTATION_VALUE_OVER_LENGTH;
    const double t1 = alongWidth ? PlaneW(*p1) : PlaneL(*p1);
    const double t2 = alongWidth ? PlaneW(*p2) : PlaneL(*p2);
    const double t3 = alongWidth ? PlaneW(*p3) : PlaneL(*p3);

    CalculateLine(p1, p2, positions);
    double s = m_adLine[m_eDirection][0];
    double i = m_adLine[m_eDirection][1];
    const double across3 = alongWidth ? PlaneL(*p3) : PlaneW(*p3);
    // The third fixed point lies off the first two's line in position, so the three decide the
    // plane exactly.
    if (std::fabs(across3 - (s * t3 + i)) > dLimesUp) {
        SolveForThreeFixed(p1, p2, p3);
        return;
    }
    CalculateLine(p1, p2, values);
    s = m_adLine[m_eDirection][0];
    i = m_adLine[m_eDirection][1];
    // All three lie on one line in both position and value, so the plane through the first two
    // also holds the third.
    if (std::fabs(GetValue(*p3) - (s * t3 + i)) <= dLimesUp) {
        TwoFixedPoints(p1, p2);
        return;
    }
    // Recomputed because the value line above overwrote the stored line.
    CalculateLine(p1, p2, positions);
    s = m_adLine[m_eDirection][0];
    i = m_adLine[m_eDirection][1];
    const bool allOnLine = CheckCollinearity(s, i, positions);

    // The fixed points' own line; the fit list keeps only them when every
    // point lies on it.
    FillWithPoints(FIXATIONS_FIXED_ONLY);
    LineZeroFixedPoints(values);
    if (allOnLine) {
        PlaneFromLine(alongWidth);
        return;
    }
    s = m_adLine[m_eDirection][0];
    i = m_adLine[m_eDirection][1];
    // Heights of the fixed points' line at p1 and p2; the plane passes through these instead of
    // the measured fixed values, and the non-fixed points choose its tilt.
    const double h1 = s * t1 + i;
    const double h2 = s * t2 + i;
    FillWithPoints(FIXATIONS_ALL);
    SolveForTwoFixed(PlaneL(*p1), PlaneW(*p1), h1, PlaneL(*p2), PlaneW(*p2), h2);
}

void CBWReferencePlane::SolveForZeroFixed()
{
    // Normal equations for h = a·L + b·W + c over every fit point, fixed or not.
    double n = 0.0, sL = 0.0, sW = 0.0, sH = 0.0, sLL = 0.0, sWW = 0.0, sLW = 0.0, sLH = 0.0, sWH = 0.0;
    for (unsigned int k = 0; k < m_FitList.count(); ++k) {
        const CBWPoint& point = *m_FitList[k];
        const double L = PlaneL(point);
        const double W = PlaneW(point);
        const double h = GetValue(point);
        n += 1.0;
        sL += L;
        sW += W;
        sH += h;
        sLL += L * L;
        sWW += W * W;
        sLW += L * W;
        sLH += L * h;
        sWH += W * h;
    }
    const double m[3][3] = { { sLL, sLW, sL }, { sLW, sWW, sW }, { sL, sW, n } };
    const double r[3] = { sLH, sWH, sH };
    double x[3] = { 0.0, 0.0, 0.0 };
    // A singular system leaves x at 0, so the plane becomes flat at 0.
    PlaneSolve3(m, r, x);
    SetPlane(x[0], x[1], x[2]);
}

void CBWReferencePlane::SolveForOneFixed()
{
    // The plane passes through the first fixed point; offsets from it leave only the two slopes to
    // fit, and c follows from that point.
    const CBWPoint* fixed = FixedPointOfFit(0);
    if (!fixed)
        return;
    const double L0 = PlaneL(*fixed);
    const double W0 = PlaneW(*fixed);
    const double h0 = GetValue(*fixed);
    double sLL = 0.0, sLW = 0.0, sWW = 0.0, sLH = 0.0, sWH = 0.0;
    for (unsigned int k = 0; k < m_FitList.count(); ++k) {
        const CBWPoint& point = *m_FitList[k];
        if (point.IsFixed())
            continue;
        const double dL = PlaneL(point) - L0;
        const double dW = PlaneW(point) - W0;
        const double dH = GetValue(point) - h0;
        sLL += dL * dL;
        sLW += dL * dW;
        sWW += dW * dW;
        sLH += dL * dH;
        sWH += dW * dH;
    }
    const double determinant = sLL * sWW - sLW * sLW;
    double a = 0.0;
    double b = 0.0;
    // Non-fixed points on one line through the fixed point, or none at all, make the determinant 0
    // and the plane level at h0.
    if (determinant != 0.0) {
        a = (sLH * sWW - sLW * sWH) / determinant;
        b = (sLL * sWH - sLW * sLH) / determinant;
    }
    SetPlane(a, b, h0 - a * L0 - b * W0);
}

void CBWReferencePlane::SolveForTwoFixed(double L1, double W1, double h1, double L2, double W2, double h2)
{
    // The planes through both points differ in one coefficient, which the
    // other points choose by least squares. Points at one length leave the
    // slope along the length free; at one place, the plane passes through
    // their mean without slope along the width.
    const bool lengthsDiffer = std::fabs(L1 - L2) > dLimesUp;
    double a = 0.0;
    double b = 0.0;
    double hRef = h1;
    double s = 0.0;
    double r = 0.0;
    // Through both points a·(L1 − L2) + b·(W1 − W2) = h1 − h2, so a = s + r·b and each free point
    // gives e = b·u. With (0, 0, 0) and (10, 0, 1), s is 0.1 and r 0; a free point at length 0,
    // width 5, height 2 has u 5 and e 2, so b is 0.4, a 0.1 and c 0.
    if (lengthsDiffer) {
        s = (h1 - h2) / (L1 - L2);
        r = (W2 - W1) / (L1 - L2);
    } else if (std::fabs(W1 - W2) > dLimesUp) {
        b = (h1 - h2) / (W1 - W2);
    } else {
        hRef = (h1 + h2) / 2.0;
    }
    double sUE = 0.0;
    double sUU = 0.0;
    for (unsigned int k = 0; k < m_FitList.count(); ++k) {
        const CBWPoint& point = *m_FitList[k];
        if (point.IsFixed())
            continue;
        const double L = PlaneL(point);
        const double W = PlaneW(point);
        const double h = GetValue(point);
        const double u = lengthsDiffer ? r * (L - L1) + (W - W1) : L - L1;
        const double e = lengthsDiffer ? h - h1 - s * (L - L1) : h - hRef - b * (W - W1);
        sUE += u * e;
        sUU += u * u;
    }
    // Without free points, or with every u 0, the free coefficient is 0.
    const double free = sUU != 0.0 ? sUE / sUU : 0.0;
    if (lengthsDiffer) {
        b = free;
        a = s + r * b;
    } else {
        a = free;
    }
    SetPlane(a, b, hRef - a * L1 - b * W1);
}

void CBWReferencePlane::SolveForThreeFixed(const CBWPoint* p1, const CBWPoint* p2, const CBWPoint* p3)
{
    if (!p1 || !p2 || !p3)
        return;
    // Rows L, W, 1 of the three points; positions on one line make it singular and leave the plane
    // at 0.
    const double m[3][3] = { { PlaneL(*p1), PlaneW(*p1), 1.0 }, { PlaneL(*p2), PlaneW(*p2), 1.0 },
        { PlaneL(*p3), PlaneW(*p3), 1.0 } };
    const double r[3] = { GetValue(*p1), GetValue(*p2), GetValue(*p3) };
    double x[3] = { 0.0, 0.0, 0.0 };
    PlaneSolve3(m, r, x);
    SetPlane(x[0], x[1], x[2]);
}

void CBWReferencePlane::LineZeroFixedPoints(EOrientation orientation)
{
    // Only value orientations are fitted; any other zeroes the planes and lines of both
    // directions.
    if (orientation != ORIENTATION_VALUE_OVER_LENGTH && orientation != ORIENTATION_VALUE_OVER_WIDTH) {
        ZeroPlanes();
        for (int direction = 0; direction < 2; ++direction)
            m_adLine[direction][0] = m_adLine[direction][1] = 0.0;
        return;
    }
    const bool alongWidth = orientation == ORIENTATION_VALUE_OVER_WIDTH;
    double n = 0.0, sT = 0.0, sTT = 0.0, sH = 0.0, sTH = 0.0;
    for (unsigned int k = 0; k < m_FitList.count(); ++k) {
        const CBWPoint& point = *m_FitList[k];
        const double t = alongWidth ? PlaneW(point) : PlaneL(point);
        const double h = GetValue(point);
        n += 1.0;
        sT += t;
        sTT += t * t;
        sH += h;
        sTH += t * h;
    }
    // Least squares of value over parameter: values 1 and 3 at 0 and 10 give slope 0.2 and
    // intercept 1; points all at one parameter give slope 0 and their mean.
    const double d = n * sTT - sT * sT;
    const double slope = d != 0.0 ? (n * sTH - sT * sH) / d : 0.0;
    m_adLine[m_eDirection][0] = slope;
    m_adLine[m_eDirection][1] = n > 0.0 ? (sH - slope * sT) / n : 0.0;
}

void CBWReferencePlane::LineOneFixedPoint()
{
    const CBWPoint* fixed = FixedPointOfFit(0);
    if (!fixed)
        return;
    // The parameter OneFixedPoint chose for the first two points.
    const bool alongWidth
        = m_FitList.count() >= 2 && std::fabs(PlaneL(*m_FitList[0]) - PlaneL(*m_FitList[1])) <= dLimesUp;
    const double t0 = alongWidth ? PlaneW(*fixed) : PlaneL(*fixed);
    const double h0 = GetValue(*fixed);
    double sTH = 0.0;
    double sTT = 0.0;
    for (unsigned int k = 0; k < m_FitList.count(); ++k) {
        const CBWPoint& point = *m_FitList[k];
        if (point.IsFixed())
            continue;
        const double dt = (alongWidth ? PlaneW(point) : PlaneL(point)) - t0;
        sTH += dt * (GetValue(point) - h0);
        sTT += dt * dt;
    }
    // Least-squares slope of a line held through the fixed point; with no other points the line is
    // level at h0.
    const double slope = sTT != 0.0 ? sTH / sTT : 0.0;
    m_adLine[m_eDirection][0] = slope;
    m_adLine[m_eDirection][1] = h0 - slope * t0;
}

bool CBWReferencePlane::Serialize(CBArchive& archive)
{
    // Only the base object's data is archived; coefficients and fit list are not stored.
    if (Begin(archive, CLASS_ID) && CBObject::Serialize(archive))
        End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
