// The results of a coupling: the average of its measurements, its targets
// corrected by what the end fixations of the neighbouring machines do at the
// coupling, their combinations by result type, and the read-outs of one
// direction in the coupling's format.

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBErrorHandler.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBTrain.h"

#include <cmath>

namespace {

// Turns a coupling's measurements, target and neighbouring machines' fixations into horizontal and
// vertical angle–offset results, and formats one direction of them for display. GetMeasuredResult
// averages qualifying measurements, GetTarget reads the whole-side target, and
// CorrectTargetByFixations shifts a result by what the end fixations of the machines on either
// side do at the coupling. CombineResult picks and subtracts these by result type, from live
// measurements or from values stored in the coupling. The read-out methods then pass one direction
// through FormatResult. Each read-out first presets its outputs to empty texts and undefined
// values, and a failed call leaves them that way.
const double kResultsU = CJXUnit::UNDEFINED_VALUE;
// Message number passed to SetError when a measurement slot yields no object.
const long kResultsMsgMissingMeasurement = 307011;

// Gives the horizontal output for DIRECTION_X and the vertical one for any other direction, so
// both can be filled through one loop over directions.
SCouplingResult& ResultsOfDirection(
    EDirection direction, SCouplingResult& horizontal, SCouplingResult& vertical)
{
    return direction == DIRECTION_X ? horizontal : vertical;
}

// Subtracts a correction component by component; CombineResult uses it last to take the corrected
// target or the fixation effect off the measured values.
void ResultsSubtract(SCouplingResult& result, const SCouplingResult& other)
{
    result.offset -= other.offset;
    result.angle -= other.angle;
}

// Resets a read-out to empty texts and undefined values; the read-out methods call it first, so
// these are what a caller sees when they return false.
void ResultsPreset(QString& firstText, QString& secondText, double& first, double& second)
{
    firstText = CBBaseValue::EMPTY_STRING;
    secondText = CBBaseValue::EMPTY_STRING;
    first = kResultsU;
    second = kResultsU;
}

} // namespace

// Averages angle and offset per direction over qualifying measurements. With labelID -1 a
// measurement qualifies when it is flagged for averaging; otherwise it qualifies when it carries
// that history link. A direction without any usable reading stays at zero. Example: two qualifying
// readings with horizontal angles 0.02 and 0.04 give a horizontal angle of 0.03.
bool CBCoupling::GetMeasuredResult(SCouplingResult& horizontal, SCouplingResult& vertical, int labelID)
{
    const ECouplingFormat format = GetCouplingFormat();
    horizontal = { 0.0, 0.0 };
    vertical = { 0.0, 0.0 };
    const bool cardan = GetCouplingType() == CT_CARDAN;
    // Sums and counts are indexed by the direction value, so the two directions must map to 0 and
    // 1.
    double angleSum[2] = { 0.0, 0.0 };
    double offsetSum[2] = { 0.0, 0.0 };
    long count[2] = { 0, 0 };
    const long number = GetNumberOfMeasurements();
    for (long i = 0; i < number; ++i) {
        CBBaseMeasurement* measurement = GetMeasurementAt(i);
        // A slot without a measurement ends the whole average with an error, and both outputs stay
        // at zero.
        if (!measurement) {
            SetError(CBErrorHandler::KIND_NO_MEMORY, kResultsMsgMissingMeasurement,
                QStringLiteral("GetMeasuredResult"), QString());
            return false;
        }
        const bool qualifies
            = labelID == -1 ? measurement->GetUsedToAverage() : measurement->HasHistoryLinkID(labelID);
        if (!qualifies)
            continue;
        // Both directions are added before the move test below, so a move measurement is still
        // part of the average; only the measurements after it are left out.
        for (const EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
            double offset = 0.0;
            double angle = 0.0;
            // A failing getter skips only this direction of this measurement, and the
            // measurement's error is cleared rather than failing the average.
            if (!measurement->GetOffset(offset, direction) || !measurement->GetAngle(angle, direction)) {
                measurement->ClearError(true);
                continue;
            }
            // A cardan shaft gives an angle only.
            if (angle == kResultsU || (!cardan && offset == kResultsU))
                continue;
            angleSum[direction] += angle;
            offsetSum[direction] += offset;
            ++count[direction];
        }
        // Averaging never reaches past a move.
        if (measurement->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE)
            break;
    }
    // The angle is always averaged; the offset is averaged only for formats ordered after CF_GAP,
    // so the other formats keep an offset of 0.
    for (const EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        if (count[direction] == 0)
            continue;
        SCouplingResult& result = ResultsOfDirection(direction, horizontal, vertical);
        result.angle = angleSum[direction] / double(count[direction]);
        // The angle formats have no offset.
        if (format > CF_GAP)
            result.offset = offsetSum[direction] / double(count[direction]);
    }
    return true;
}

// Reads the whole-side target into both directions. A disabled target counts as success with all
// zeros. An undefined angle, or an undefined offset in a format other than CF_ANGLE and CF_GAP,
// zeroes both outputs and returns false.
bool CBCoupling::GetTarget(SCouplingResult& horizontal, SCouplingResult& vertical)
{
    const ECouplingFormat format = GetCouplingFormat();
    horizontal = { 0.0, 0.0 };
    vertical = { 0.0, 0.0 };
    if (!IsTargetEnabled())
        return true;
    for (const EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        SCouplingResult& result = ResultsOfDirection(direction, horizontal, vertical);
        double angle = 0.0;
        double offset = 0.0;
        // A getter failure clears the target's error and reports false to the caller.
        if (!m_Target.GetAngle(angle, direction, CBTarget::SIDE_WHOLE)
            || !m_Target.GetOffset(offset, direction, CBTarget::SIDE_WHOLE)) {
            m_Target.ClearError(true);
            return false;
        }
        if (angle == kResultsU || (offset == kResultsU && format != CF_ANGLE && format != CF_GAP)) {
            horizontal = { 0.0, 0.0 };
            vertical = { 0.0, 0.0 };
            return false;
        }
        result.angle = angle;
        result.offset = offset;
    }
    return true;
}

// Adjusts a result in place for the fixations of the machine just left of the coupling (position −
// 1) and just right of it (position + 1); neighbours that are not machines are skipped. Each
// machine's fixations are first projected onto the coupling as angle and offset, then handled by
// coupling type. At the end the fixation angle is always subtracted, and the offset too unless the
// type's case already dealt with it.
void CBCoupling::CorrectTargetByFixations(
    SCouplingResult& horizontal, SCouplingResult& vertical, EResultType type)
{
    CBTrain* train = GetTrain();
    if (!train)
        return;
    // Index of this coupling in the train; its neighbouring machines are read at one less and one
    // more.
    const long position = train->GetElementPosByID(GetElementID());
    // Stays 0 when there is no polygon; a value of -1 from the polygon leaves both side flags true
    // below.
    long stationary = 0;
    bool oneSide = false;
    if (CBPolygon* polygon = train->GetPolygon()) {
        stationary = polygon->GetStaticMachineIndex();
        oneSide = polygon->AreSinglePlaneCouplingsOnOneSideOfStationaryMachine();
    }
    // Whether the stationary machine lies left (or right) of the coupling.
    bool onLeft = true;
    bool onRight = true;
    // Example without oneSide: coupling at 3 and stationary machine at 2 give onLeft true and
    // onRight false. With oneSide, a stationary index of 0 would also count as left.
    if (stationary != -1) {
        onLeft = oneSide ? stationary < position : stationary == position - 1;
        onRight = oneSide ? stationary > position : stationary == position + 1;
    }
    const ECouplingType couplingType = GetCouplingType();
    SCouplingResult* results[2] = { &horizontal, &vertical };
    for (const bool machineIsRight : { false, true }) {
        CBTrainElement* element = train->GetElementAt(position + (machineIsRight ? 1 : -1));
        if (!element || element->GetElementType() != ELEMENT_TYPE_MACHINE)
            continue;
        auto* machine = static_cast<CBMachine*>(element);
        SCouplingResult fixations[2] = { { 0.0, 0.0 }, { 0.0, 0.0 } };
        machine->FixationsToCouplingResult(machineIsRight, fixations[0], fixations[1], type);
        const bool oneFixation = machine->GetNumberOfFixations() == 1;
        const double left = machine->GetDistanceToLeftReference().GetValue();
        const double right = machine->GetDistanceToRightReference().GetValue();
        bool fullSubtraction = true;
        switch (couplingType) {
        case CT_CARDAN: {
            // An undefined total length counts as zero, so the distance falls back to the
            // machine's own reference distance.
            double half = GetTotalLength();
            half = half == kResultsU ? 0.0 : 0.5 * half;
            const double distance = machineIsRight ? left + half : right - half;
            for (int d = 0; d < 2; ++d) {
                const double offset = fixations[d].offset;
                results[d]->offset -= offset;
                // Only a single-fixation machine tilts the angle, and a zero distance skips the
                // tilt to avoid dividing by zero. Example: offset 0.1 at distance 100 turns the
                // angle by atan(0.001), about 0.001, positive for the right machine and negative
                // for the left one.
                if (oneFixation && distance != 0.0)
                    results[d]->angle += (machineIsRight ? 1.0 : -1.0) * std::atan(offset / distance);
            }
            // The offset was already taken off above, so the closing loop only subtracts the
            // angle.
            fullSubtraction = false;
            break;
        }
        case CT_SPACER: {
            // Subtracts the end offset plus the tilt over half the spacer length; for the left
            // machine the end offset is scaled by the cosine of its angle. Example: offset 0.2,
            // angle 0.001 and length 400 subtract 0.2 + 0.2 = 0.4 for the right machine. An
            // undefined length leaves the offset untouched.
            const double length = CBBaseCoupling::GetCouplingLength().GetValue();
            if (length != kResultsU) {
                for (int d = 0; d < 2; ++d) {
                    const SCouplingResult& f = fixations[d];
                    const double end = machineIsRight ? f.offset : std::cos(f.angle) * f.offset;
                    results[d]->offset -= end + 0.5 * length * f.angle;
                }
            }
            fullSubtraction = false;
            break;
        }
        case CT_SINGLE_PLAIN: {
            // Nothing pivots when the machine has several fixations or is itself the stationary
            // one; only its fixation angle is then subtracted by the closing loop.
            const bool isStationary = stationary == position + (machineIsRight ? 1 : -1);
            fullSubtraction = false;
            if (!oneFixation || isStationary)
                break;
            // The machine pivots about its reference points.
            const double length = machine->GetTotalLength();
            // On each side where the stationary machine lies, the machine turns about that side's
            // reference by atan(offset / distance), and the coupling offset shifts by the machine
            // length times that slope. Example: offset 0.1, left reference 200 and length 500 give
            // slope 0.0005; for the left machine the angle rises by about 0.0005 and the offset
            // drops by 0.25.
            for (int d = 0; d < 2; ++d) {
                const double offset = fixations[d].offset;
                if (onLeft && left != 0.0) {
                    const double k = offset / left;
                    results[d]->angle += std::atan(k);
                    if (length != 0.0) {
                        if (!machineIsRight)
                            results[d]->offset -= length * k;
                        else if (onRight)
                            results[d]->offset += length * k;
                    }
                }
                if (onRight && right != 0.0) {
                    const double k = offset / right;
                    results[d]->angle -= std::atan(k);
                    if (length != 0.0) {
                        if (machineIsRight)
                            results[d]->offset -= length * k;
                        else if (onLeft)
                            results[d]->offset += length * k;
                    }
                }
            }
            // The fixation offset is also subtracted in full only when onRight is false.
            fullSubtraction = !onRight;
            break;
        }
        // Other coupling types subtract both fixation components in full.
        default:
            break;
        }
        for (int d = 0; d < 2; ++d) {
            if (fullSubtraction)
                results[d]->offset -= fixations[d].offset;
            results[d]->angle -= fixations[d].angle;
        }
    }
}

// Builds the result of the given type. The measured part is either the live average of the
// measurements flagged for averaging or, when stored, the values kept in the coupling at index 0;
// the results of those getters are not checked. Types that break out of the switch subtract the
// correction from the measured result, and the others return directly.
bool CBCoupling::CombineResult(
    EResultType type, bool stored, SCouplingResult& horizontal, SCouplingResult& vertical)
{
    horizontal = { 0.0, 0.0 };
    vertical = { 0.0, 0.0 };
    const auto measured = [&]() {
        if (!stored)
            return GetMeasuredResult(horizontal, vertical, -1);
        for (const EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
            SCouplingResult& result = ResultsOfDirection(direction, horizontal, vertical);
            CBBaseCoupling::GetAngle(result.angle, direction, 0);
            CBBaseCoupling::GetOffset(result.offset, direction, 0);
        }
        return true;
    };
    // Stays zero unless it is filled, so for RESULT_MEASURED_WITH_SIMULATION the correction is the
    // fixations' effect alone.
    SCouplingResult correction[2] = { { 0.0, 0.0 }, { 0.0, 0.0 } };
    switch (type) {
    case RESULT_MEASURED:
        return measured();
    case RESULT_TARGET:
    case RESULT_TARGET_WITH_SIMULATION:
        if (!GetTarget(horizontal, vertical))
            return false;
        CorrectTargetByFixations(horizontal, vertical, type);
        return true;
    case RESULT_MEASURED_TO_TARGET:
    case RESULT_MEASURED_TO_TARGET_WITH_SIMULATION:
        // Measured minus the fixation-corrected target; both must succeed.
        if (!measured() || !GetTarget(correction[0], correction[1]))
            return false;
        CorrectTargetByFixations(correction[0], correction[1], type);
        break;
    case RESULT_SIMULATION:
        // Starting from zero, the correction is the fixations' effect alone. Negating it makes
        // RESULT_MEASURED_WITH_SIMULATION equal to the measured result plus this one.
        CorrectTargetByFixations(horizontal, vertical, type);
        for (SCouplingResult* result : { &horizontal, &vertical }) {
            result->offset = -result->offset;
            result->angle = -result->angle;
        }
        return true;
    case RESULT_MEASURED_WITH_SIMULATION:
        if (!measured())
            return false;
        CorrectTargetByFixations(correction[0], correction[1], type);
        break;
    // Unknown types fail with zeroed outputs.
    default:
        return false;
    }
    ResultsSubtract(horizontal, correction[0]);
    ResultsSubtract(vertical, correction[1]);
    return true;
}

bool CBCoupling::GetResult(EResultType type, SCouplingResult& horizontal, SCouplingResult& vertical)
{
    // Result from live measurements.
    return CombineResult(type, false, horizontal, vertical);
}

bool CBCoupling::GetResultStoredInCoupling(
    EResultType type, SCouplingResult& horizontal, SCouplingResult& vertical)
{
    // Result from the values stored in the coupling.
    return CombineResult(type, true, horizontal, vertical);
}

// Read-outs of one direction

void CBCoupling::FormatResult(const SCouplingResult& result, QString& firstText, QString& secondText,
    double& first, double& second) const
{
    // Converts one direction's angle and offset into the coupling format's first and second values
    // and their texts. The first value uses the left diameter in the two formats that begin with a
    // left gap; every other case uses the coupling diameter.
    const ECouplingFormat format = GetCouplingFormat();
    const double diameter = GetCouplingDiameter();
    const double firstDiameter = (format == CF_GAP_LEFT_GAP_RIGHT || format == CF_GAP_OFFSET_LEFT)
        ? GetCouplingLeftDiameter()
        : diameter;
    const double length = CBBaseCoupling::GetCouplingLength().GetValue();
    CBBaseCoupling::GetFirstValue(first, format, result.angle, firstDiameter, result.offset, length);
    CBBaseCoupling::GetSecondValue(second, format, result.angle, diameter, result.offset, length);
    FormatResultStrings(first, second, firstText, secondText);
}

bool CBCoupling::GetResultInCurrentUnits(EDirection direction, QString& firstText, QString& secondText,
    bool& firstNotNegative, bool& secondNotNegative, EResultType type)
{
    // The sign flags start true and stay true when the result cannot be computed.
    firstNotNegative = true;
    secondNotNegative = true;
    double first = kResultsU;
    double second = kResultsU;
    if (!GetResultInCurrentUnits(direction, firstText, secondText, first, second, type))
        return false;
    firstNotNegative = first >= 0.0;
    secondNotNegative = second >= 0.0;
    return true;
}

bool CBCoupling::GetResultInCurrentUnits(EDirection direction, QString& firstText, QString& secondText,
    double& first, double& second, EResultType type)
{
    // Computes the live result of the type and formats the requested direction; on failure the
    // preset outputs remain.
    ResultsPreset(firstText, secondText, first, second);
    SCouplingResult horizontal;
    SCouplingResult vertical;
    if (!GetResult(type, horizontal, vertical))
        return false;
    FormatResult(ResultsOfDirection(direction, horizontal, vertical), firstText, secondText, first, second);
    return true;
}

bool CBCoupling::GetResultStoredInCouplingInCurrentUnits(EDirection direction, QString& firstText,
    QString& secondText, double& first, double& second, EResultType type)
{
    ResultsPreset(firstText, secondText, first, second);
    SCouplingResult horizontal;
    SCouplingResult vertical;
    if (!GetResultStoredInCoupling(type, horizontal, vertical))
        return false;
    FormatResult(ResultsOfDirection(direction, horizontal, vertical), firstText, secondText, first, second);
    return true;
}

bool CBCoupling::GetResultValues(EDirection direction, double& first, double& second, EResultType type)
{
    QString firstText;
    QString secondText;
    // Values of the stored result; the texts are discarded.
    return GetResultStoredInCouplingInCurrentUnits(direction, firstText, secondText, first, second, type);
}

bool CBCoupling::GetHistoryResultInCurrentUnits(
    int labelID, EDirection direction, QString& firstText, QString& secondText, double& first, double& second)
{
    ResultsPreset(firstText, secondText, first, second);
    SCouplingResult horizontal;
    SCouplingResult vertical;
    // Averages the measurements linked to labelID rather than those flagged for averaging.
    if (!GetMeasuredResult(horizontal, vertical, labelID))
        return false;
    FormatResult(ResultsOfDirection(direction, horizontal, vertical), firstText, secondText, first, second);
    return true;
}

bool CBCoupling::GetHistoryResultInCurrentUnits(int labelID, EDirection direction, QString& firstText,
    QString& secondText, bool& firstNotNegative, bool& secondNotNegative)
{
    firstNotNegative = true;
    secondNotNegative = true;
    double first = kResultsU;
    double second = kResultsU;
    if (!GetHistoryResultInCurrentUnits(labelID, direction, firstText, secondText, first, second))
        return false;
    firstNotNegative = first >= 0.0;
    secondNotNegative = second >= 0.0;
    return true;
}

bool CBCoupling::GetMeasuredResultInCurrentUnitsAt(
    long index, EDirection direction, QString& firstText, QString& secondText, double& first, double& second)
{
    // Formats one measurement without averaging. A missing measurement, a failing getter or an
    // undefined angle or offset returns false with the preset outputs, whatever the coupling type.
    ResultsPreset(firstText, secondText, first, second);
    CBBaseMeasurement* measurement = GetMeasurementAt(index);
    if (!measurement)
        return false;
    SCouplingResult result { 0.0, 0.0 };
    if (!measurement->GetAngle(result.angle, direction)
        || !measurement->GetOffset(result.offset, direction)) {
        measurement->ClearError(true);
        return false;
    }
    if (result.angle == kResultsU || result.offset == kResultsU)
        return false;
    FormatResult(result, firstText, secondText, first, second);
    return true;
}

bool CBCoupling::GetMeasuredResultInCurrentUnitsAt(long index, EDirection direction, QString& firstText,
    QString& secondText, bool& firstNotNegative, bool& secondNotNegative)
{
    firstNotNegative = true;
    secondNotNegative = true;
    double first = kResultsU;
    double second = kResultsU;
    if (!GetMeasuredResultInCurrentUnitsAt(index, direction, firstText, secondText, first, second))
        return false;
    firstNotNegative = first >= 0.0;
    secondNotNegative = second >= 0.0;
    return true;
}
