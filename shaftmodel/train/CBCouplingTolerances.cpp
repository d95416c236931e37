// The judgement of a coupling result against the coupling's active
// tolerance: the tolerance level (0 within the tighter limits, 1 within the
// wider ones, 2 outside or not decidable), the poor band just beyond the
// wider limits, and the tolerances' dimensions kept in step with the
// coupling's.

#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/train/CBCoupling.h"

#include <cmath>
#include <optional>

namespace {

// Grades a coupling result against the coupling's active tolerance: 0 within the tighter limits, 1
// within the wider ones, and 2 otherwise or when a needed value or limit is missing or undefined.
// Each test starts from TolStart, which fetches the tolerance and computes the result of the type.
// TolJudgement then reads the limits and, for spacers, converts the result into the tolerance
// format's two values. Scalar tolerances test each direction on its own with a slight widening,
// while vector tolerances test both directions together inside ellipses. IsInPoorTolerances marks
// the band just beyond the wider limits, and UpdateToleranceDimensions fills in dimensions a
// tolerance lacks.
const double kTolU = CJXUnit::UNDEFINED_VALUE;
// Limits count as reached a little beyond their value.
const double kTolWidening = 1e-6;
// The level tested first; passing it gives level 0.
const int kTolTight = CBTolerance::TOLERANCE_LEVEL_2;
// The level tested second; passing it gives level 1.
const int kTolWide = CBTolerance::TOLERANCE_LEVEL_1;
const int kTolLevelOutside = 2;

bool TolDefined(double value)
{
    return value != kTolU;
}

bool TolWithin(double value, double limit)
{
    return std::fabs(value) <= std::fabs(limit) + kTolWidening;
}

// Within the ellipse of both directions' limits; no limit is zero.
bool TolWithinEllipse(double horizontal, double vertical, double limitH, double limitV)
{
    // Strictly inside and without widening, unlike TolWithin. Example: 0.03 and 0.04 against
    // limits 0.05 and 0.1 give 0.36 + 0.16 = 0.52, which is inside.
    const double h = horizontal / limitH;
    const double v = vertical / limitV;
    return h * h + v * v < 1.0;
}

bool TolBelowPoorLimit(double value, double wide, double tight)
{
    // The poor limit is the wider limit pushed out by the gap between the two levels. Example:
    // wide 0.1 and tight 0.05 give 2 · 0.1 − 0.05 = 0.15.
    return std::fabs(value) < 2.0 * std::fabs(wide) - std::fabs(tight);
}

bool TolAboveWide(double value, double wide)
{
    return std::fabs(value) > std::fabs(wide);
}

// 0, 1 or 2 from the two within-tests.
int TolLevel(bool tight, bool wide)
{
    // A tight pass gives 0 whatever the wide test says.
    return tight ? 0 : wide ? 1 : kTolLevelOutside;
}

// A result judged against one tolerance.
struct TolJudgement {
    // Refers to the coupling and tolerance it judges; records hold the horizontal result at index
    // 0 and the vertical one at index 1.
    CBCoupling& coupling;
    CBTolerance& tolerance;
    SCouplingResult records[2];

    const SCouplingResult& Of(EDirection direction) const
    {
        return direction == DIRECTION_X ? records[0] : records[1];
    }

    // A limit; false when the tolerance cannot give it or it is undefined.
    bool Angle(double& limit, EDirection direction, int level)
    {
        // Preset to undefined, so a getter that leaves it untouched still reads as undefined.
        limit = kTolU;
        return tolerance.GetAngle(limit, direction, level) && TolDefined(limit);
    }
    bool Offset(double& limit, EDirection direction, int level)
    {
        limit = kTolU;
        return tolerance.GetOffset(limit, direction, level) && TolDefined(limit);
    }
    // The limits as the two values of the tolerance's format; only whether
    // they are defined counts.
    double First(EDirection direction, int level)
    {
        // The getter's success is ignored; callers test only whether the returned limit is
        // defined.
        double limit = kTolU;
        tolerance.GetFirstValue(limit, direction, level);
        return limit;
    }
    double Second(EDirection direction, int level)
    {
        double limit = kTolU;
        tolerance.GetSecondValue(limit, direction, level);
        return limit;
    }

    // A spacer result as the two values of the tolerance's format.
    void SpacerValues(const SCouplingResult& record, double& first, double& second) const
    {
        // Mirrors the coupling's own read-out conversion but in the tolerance's format, so values
        // and limits are compared in the same terms.
        const CBBaseCoupling::ECouplingFormat format = tolerance.GetCouplingFormat();
        const double diameter = coupling.GetCouplingDiameter();
        const double firstDiameter = (format == CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT
                                         || format == CBBaseCoupling::CF_GAP_OFFSET_LEFT)
            ? coupling.GetCouplingLeftDiameter()
            : diameter;
        const double length = static_cast<const CBBaseCoupling&>(coupling).GetCouplingLength().GetValue();
        first = kTolU;
        second = kTolU;
        CBBaseCoupling::GetFirstValue(first, format, record.angle, firstDiameter, record.offset, length);
        CBBaseCoupling::GetSecondValue(second, format, record.angle, diameter, record.offset, length);
    }
};

bool TolAngleOnly(CBBaseCoupling::ECouplingType type)
{
    // These coupling types are judged on the angle alone.
    return type == CBBaseCoupling::CT_SINGLE_PLAIN || type == CBBaseCoupling::CT_CARDAN;
}

// The level of one value against its limits at both levels.
int TolValueLevel(double value, double tight, double wide)
{
    // Any undefined input gives 2 before comparing.
    if (!TolDefined(value) || !TolDefined(tight) || !TolDefined(wide))
        return kTolLevelOutside;
    return TolLevel(TolWithin(value, tight), TolWithin(value, wide));
}

// The active tolerance and the result of the type; none without either.
std::optional<TolJudgement> TolStart(CBCoupling& coupling, EResultType type)
{
    CBTolerance* tolerance = coupling.GetTolerance();
    // Without a tolerance or a computable result there is nothing to judge; callers then return 2
    // or false.
    if (!tolerance)
        return std::nullopt;
    TolJudgement judgement { coupling, *tolerance, { { 0.0, 0.0 }, { 0.0, 0.0 } } };
    if (!coupling.GetResult(type, judgement.records[0], judgement.records[1]))
        return std::nullopt;
    return judgement;
}

} // namespace

int CBCoupling::IsInTolerances(EDirection direction, EResultType type)
{
    // Grades one direction. Vector tolerances go to the joint test. For angle-only couplings,
    // passing the tighter limit gives 0 before the wider limit is even read. Spacers need all six
    // values and limits defined and grade both format values together. Other couplings grade angle
    // and offset together.
    std::optional<TolJudgement> j = TolStart(*this, type);
    if (!j)
        return kTolLevelOutside;
    if (j->tolerance.IsVector())
        return IsInVectorTolerances(direction, type);
    const SCouplingResult& r = j->Of(direction);
    const ECouplingType couplingType = GetCouplingType();
    if (TolAngleOnly(couplingType)) {
        double limit = kTolU;
        if (!TolDefined(r.angle) || !j->Angle(limit, direction, kTolTight))
            return kTolLevelOutside;
        if (TolWithin(r.angle, limit))
            return 0;
        if (!j->Angle(limit, direction, kTolWide))
            return kTolLevelOutside;
        return TolWithin(r.angle, limit) ? 1 : kTolLevelOutside;
    }
    if (couplingType == CT_SPACER) {
        double first = kTolU;
        double second = kTolU;
        j->SpacerValues(r, first, second);
        const double firstWide = j->First(direction, kTolWide);
        const double secondWide = j->Second(direction, kTolWide);
        const double firstTight = j->First(direction, kTolTight);
        const double secondTight = j->Second(direction, kTolTight);
        // Any undefined value or limit gives 2 before grading.
        for (double value : { first, second, firstWide, secondWide, firstTight, secondTight })
            if (!TolDefined(value))
                return kTolLevelOutside;
        return TolLevel(TolWithin(first, firstTight) && TolWithin(second, secondTight),
            TolWithin(first, firstWide) && TolWithin(second, secondWide));
    }
    if (!TolDefined(r.angle) || !TolDefined(r.offset))
        return kTolLevelOutside;
    double angle = kTolU;
    double offset = kTolU;
    if (!j->Angle(angle, direction, kTolTight) || !j->Offset(offset, direction, kTolTight))
        return kTolLevelOutside;
    // Angle and offset must both pass a level; if either fails, the wider level is tried next.
    if (TolWithin(r.angle, angle) && TolWithin(r.offset, offset))
        return 0;
    if (!j->Angle(angle, direction, kTolWide) || !j->Offset(offset, direction, kTolWide))
        return kTolLevelOutside;
    return TolWithin(r.angle, angle) && TolWithin(r.offset, offset) ? 1 : kTolLevelOutside;
}

int CBCoupling::IsFirstValueInTolerances(EDirection direction, EResultType type)
{
    // Grades the first value only: the spacer's first format value, the angle for other two-value
    // couplings, and for angle-only couplings the same angle test as IsInTolerances.
    std::optional<TolJudgement> j = TolStart(*this, type);
    if (!j)
        return kTolLevelOutside;
    if (j->tolerance.IsVector())
        return IsInVectorTolerances(direction, type);
    const ECouplingType couplingType = GetCouplingType();
    if (TolAngleOnly(couplingType))
        return IsInTolerances(direction, type);
    const SCouplingResult& r = j->Of(direction);
    if (couplingType == CT_SPACER) {
        double first = kTolU;
        double second = kTolU;
        j->SpacerValues(r, first, second);
        return TolValueLevel(first, j->First(direction, kTolTight), j->First(direction, kTolWide));
    }
    // The angle alone is judged, yet the offset must be known too.
    if (!TolDefined(r.angle) || !TolDefined(r.offset))
        return kTolLevelOutside;
    double limit = kTolU;
    if (!j->Angle(limit, direction, kTolTight))
        return kTolLevelOutside;
    if (TolWithin(r.angle, limit))
        return 0;
    if (!j->Angle(limit, direction, kTolWide))
        return kTolLevelOutside;
    return TolWithin(r.angle, limit) ? 1 : kTolLevelOutside;
}

int CBCoupling::IsSecondValueInTolerances(EDirection direction, EResultType type)
{
    // Grades the second value only: the spacer's second format value or, otherwise, the offset.
    std::optional<TolJudgement> j = TolStart(*this, type);
    if (!j)
        return kTolLevelOutside;
    if (j->tolerance.IsVector())
        return IsInVectorTolerances(direction, type);
    const ECouplingType couplingType = GetCouplingType();
    // Angle-only couplings have no second value.
    if (TolAngleOnly(couplingType))
        return kTolLevelOutside;
    const SCouplingResult& r = j->Of(direction);
    if (couplingType == CT_SPACER) {
        double first = kTolU;
        double second = kTolU;
        j->SpacerValues(r, first, second);
        return TolValueLevel(second, j->Second(direction, kTolTight), j->Second(direction, kTolWide));
    }
    if (!TolDefined(r.angle) || !TolDefined(r.offset))
        return kTolLevelOutside;
    double limit = kTolU;
    if (!j->Offset(limit, direction, kTolTight))
        return kTolLevelOutside;
    if (TolWithin(r.offset, limit))
        return 0;
    if (!j->Offset(limit, direction, kTolWide))
        return kTolLevelOutside;
    return TolWithin(r.offset, limit) ? 1 : kTolLevelOutside;
}

int CBCoupling::IsInVectorTolerances(EDirection, EResultType type)
{
    // Grades both directions at once, so the direction argument is unused. A level passes when the
    // horizontal and vertical parts of each quantity the coupling type uses lie inside the ellipse
    // of that level's two limits.
    std::optional<TolJudgement> j = TolStart(*this, type);
    if (!j)
        return kTolLevelOutside;
    const SCouplingResult& h = j->records[0];
    const SCouplingResult& v = j->records[1];
    // Limits in the order direction 0 and 1 at the tighter level, then at
    // the wider one; the first that cannot be given ends the test.
    const auto limits = [&](double out[4], bool offset) {
        const std::pair<EDirection, int> order[4] = { { DIRECTION_X, kTolTight }, { DIRECTION_Y, kTolTight },
            { DIRECTION_X, kTolWide }, { DIRECTION_Y, kTolWide } };
        for (int i = 0; i < 4; ++i) {
            out[i] = kTolU;
            const bool given = offset ? j->tolerance.GetOffset(out[i], order[i].first, order[i].second)
                                      : j->tolerance.GetAngle(out[i], order[i].first, order[i].second);
            if (!given)
                return false;
        }
        return true;
    };
    // Rejects zero limits as well as undefined ones, because the ellipse test divides by them.
    const auto usable = [](const double* values, int count) {
        for (int i = 0; i < count; ++i)
            if (!TolDefined(values[i]) || values[i] == 0.0)
                return false;
        return true;
    };
    const ECouplingType couplingType = GetCouplingType();
    if (TolAngleOnly(couplingType)) {
        double angle[4];
        if (!TolDefined(h.angle) || !TolDefined(v.angle) || !limits(angle, false) || !usable(angle, 4))
            return kTolLevelOutside;
        return TolLevel(TolWithinEllipse(h.angle, v.angle, angle[0], angle[1]),
            TolWithinEllipse(h.angle, v.angle, angle[2], angle[3]));
    }
    if (couplingType == CT_SPACER) {
        double firstH = kTolU;
        double secondH = kTolU;
        double firstV = kTolU;
        double secondV = kTolU;
        j->SpacerValues(h, firstH, secondH);
        j->SpacerValues(v, firstV, secondV);
        // Indices 0 and 1 hold the tighter limits of X and Y, and 2 and 3 the wider ones, matching
        // the order used in limits.
        const double first[4] = { j->First(DIRECTION_X, kTolTight), j->First(DIRECTION_Y, kTolTight),
            j->First(DIRECTION_X, kTolWide), j->First(DIRECTION_Y, kTolWide) };
        const double second[4] = { j->Second(DIRECTION_X, kTolTight), j->Second(DIRECTION_Y, kTolTight),
            j->Second(DIRECTION_X, kTolWide), j->Second(DIRECTION_Y, kTolWide) };
        const double values[4] = { firstH, secondH, firstV, secondV };
        for (double value : values)
            if (!TolDefined(value))
                return kTolLevelOutside;
        if (!usable(first, 4) || !usable(second, 4))
            return kTolLevelOutside;
        return TolLevel(TolWithinEllipse(firstH, firstV, first[0], first[1])
                && TolWithinEllipse(secondH, secondV, second[0], second[1]),
            TolWithinEllipse(firstH, firstV, first[2], first[3])
                && TolWithinEllipse(secondH, secondV, second[2], second[3]));
    }
    // Other couplings need all four result parts defined.
    for (double value : { h.angle, v.angle, h.offset, v.offset })
        if (!TolDefined(value))
            return kTolLevelOutside;
    double angle[4];
    double offset[4];
    if (!limits(angle, false) || !limits(offset, true) || !usable(angle, 4) || !usable(offset, 4))
        return kTolLevelOutside;
    return TolLevel(TolWithinEllipse(h.angle, v.angle, angle[0], angle[1])
            && TolWithinEllipse(h.offset, v.offset, offset[0], offset[1]),
        TolWithinEllipse(h.angle, v.angle, angle[2], angle[3])
            && TolWithinEllipse(h.offset, v.offset, offset[2], offset[3]));
}

bool CBCoupling::IsInPoorTolerances(EDirection direction, EResultType type)
{
    // True only in the band past the wider limits and short of the poor limit; vector tolerances
    // and missing data give false. The vector check comes before TolStart, so no result is
    // computed for a vector tolerance. Example: wide 0.1, tight 0.05 and angle 0.12 lie in the
    // band, since 0.1 < 0.12 < 0.15.
    CBTolerance* tolerance = GetTolerance();
    if (!tolerance || tolerance->IsVector())
        return false;
    std::optional<TolJudgement> j = TolStart(*this, type);
    if (!j)
        return false;
    const SCouplingResult& r = j->Of(direction);
    const ECouplingType couplingType = GetCouplingType();
    if (TolAngleOnly(couplingType)) {
        double tight = kTolU;
        double wide = kTolU;
        if (!TolDefined(r.angle) || !j->Angle(tight, direction, kTolTight)
            || !j->Angle(wide, direction, kTolWide))
            return false;
        return TolAboveWide(r.angle, wide) && TolBelowPoorLimit(r.angle, wide, tight);
    }
    double first = kTolU;
    double second = kTolU;
    double firstTight = kTolU;
    double secondTight = kTolU;
    double firstWide = kTolU;
    double secondWide = kTolU;
    if (couplingType == CT_SPACER) {
        j->SpacerValues(r, first, second);
        firstWide = j->First(direction, kTolWide);
        secondWide = j->Second(direction, kTolWide);
        firstTight = j->First(direction, kTolTight);
        secondTight = j->Second(direction, kTolTight);
        for (double value : { first, second, firstWide, secondWide, firstTight, secondTight })
            if (!TolDefined(value))
                return false;
    } else {
        // Non-spacer two-value couplings take the angle as their first value and the offset as
        // their second.
        first = r.angle;
        second = r.offset;
        if (!TolDefined(first) || !TolDefined(second) || !j->Angle(firstTight, direction, kTolTight)
            || !j->Offset(secondTight, direction, kTolTight) || !j->Angle(firstWide, direction, kTolWide)
            || !j->Offset(secondWide, direction, kTolWide))
            return false;
    }
    // Both short of their poor limits, at least one beyond its wider limit.
    return TolBelowPoorLimit(first, firstWide, firstTight)
        && TolBelowPoorLimit(second, secondWide, secondTight)
        && (TolAboveWide(first, firstWide) || TolAboveWide(second, secondWide));
}

bool CBCoupling::GetTolerancesAt(
    SCouplingResult& limits, EDirection direction, CBTolerance::EToleranceLevel level, bool)
{
    // Reads one level's angle and offset limits for a direction; the trailing flag is unused. If
    // an offset limit is given, both limits must be defined. If not, only angle-only couplings
    // succeed, and only with a defined angle.
    limits = { kTolU, kTolU };
    CBTolerance* tolerance = GetTolerance();
    if (!tolerance || !tolerance->GetAngle(limits.angle, direction, level))
        return false;
    if (tolerance->GetOffset(limits.offset, direction, level))
        return TolDefined(limits.angle) && TolDefined(limits.offset);
    return TolAngleOnly(GetCouplingType()) && TolDefined(limits.angle);
}

void CBCoupling::UpdateToleranceDimensions()
{
    // Gives each of the three tolerance kinds the coupling's diameter, left diameter and length,
    // in unit values, wherever the tolerance has none.
    const double diameter = CBBaseCoupling::GetDiameter().GetUnitValue();
    const double leftDiameter = CBBaseCoupling::GetLeftDiameter().GetUnitValue();
    const double length = CBBaseCoupling::GetCouplingLength().GetUnitValue();
    for (const CBTolerance::EToleranceType type : { CBTolerance::TOLERANCE_TABLE,
             CBTolerance::TOLERANCE_MAX_VALUE, CBTolerance::TOLERANCE_SLIDING_FRICTION }) {
        CBTolerance* tolerance = GetTolerance(type);
        if (!tolerance)
            continue;
        // A tolerance keeps the dimensions it has.
        if (!tolerance->GetDiameter().IsDefined()) {
            tolerance->SetDiameter(diameter, QString());
            // If the dimension is still undefined after being set, it is reset instead.
            if (!tolerance->GetDiameter().IsDefined())
                tolerance->ResetCouplingDiameter();
        }
        if (!tolerance->GetLeftDiameter().IsDefined()) {
            tolerance->SetLeftDiameter(leftDiameter, QString());
            if (!tolerance->GetLeftDiameter().IsDefined())
                tolerance->ResetCouplingLeftDiameter();
        }
        if (!tolerance->GetCouplingLength().IsDefined()) {
            tolerance->SetCouplingLength(length, QString());
            if (!tolerance->GetCouplingLength().IsDefined())
                tolerance->ResetCouplingLength();
        }
    }
}
