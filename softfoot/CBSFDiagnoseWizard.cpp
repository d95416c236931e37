/*
 * Runs a step-by-step soft-foot diagnosis as a chain of Qt slots. Each state slot fills the
 * outputs the screen reads: title, message, feet to measure, bolt states and shims. Unless the
 * state is final, it also wires signalNextState to its successor through ChainState. Next records
 * the current slot in m_History and fires that signal, and decision slots then read the machine's
 * newest soft-foot measurement and the values re-measured in m_AuxSF to pick one state. Back and
 * RefreshState re-enter a recorded slot through signalPreviousState. CleanStateData runs before
 * every entry, so each state rebuilds all its outputs, while m_AuxSF lasts until
 * StartNewMeasurement.
 */
#include "softfoot/CBSFDiagnoseWizard.h"

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/train/CBMachine.h"
#include "translate/CITranslator.h"

#include <QList>
#include <QtAlgorithms>

#include <algorithm>
#include <cmath>

namespace {

// Marks a value that is not available; the lookups below return it for a missing foot, measurement
// or re-measured value.
const double kWizardU = CJXUnit::UNDEFINED_VALUE;
// Comparisons of gaps allow for the rounding of entered values.
const double kWizardGapTolerance = 0.000001;
// Shim steps per system unit: 0.025 mm, else one mil or thou.
const double kWizardShimStepMetric = 0.025;
const double kWizardShimStepInch = 1.0;

} // namespace

// Positions 0 and 1 of a side; AreLocationsOpposite compares these literal numbers.
const int CBSFDiagnoseWizard::FIRST_PAIR = 0;
const int CBSFDiagnoseWizard::LAST_PAIR = 1;
// Used by slotDecisionAngledOrInduced: the largest gap must reach three times the smallest, and
// the spread twice the measurement's minimum soft foot, for an angled result.
const double CBSFDiagnoseWizard::ANGULAR_GAP_MULTIPLY = 3.0;
const double CBSFDiagnoseWizard::AGULAR_MIN_GAP_SF_MULTIPLY = 2.0;
// AreAirGapsMeasured needs at least this many defined gaps on a foot before Next is allowed in a
// gap state.
const int CBSFDiagnoseWizard::MIN_MEASURED_GAPS = 3;
// Returned by GetSF and GetAuxSF when no foot has the asked rank.
const CBSFDiagnoseWizard::FootKey CBSFDiagnoseWizard::UNSPECIFIED_LOCATION(CBFoot::LOCATION_BOTH, 0);

CBSFDiagnoseWizard::CBSFDiagnoseWizard(CBMachine* machine)
    : QObject(nullptr)
    , m_pMachine(machine)
{
    m_iRequiredMeasurementCount = 0;
    // Leaves the wizard on the initial screen with nothing to measure.
    Init();
}

CBSFDiagnoseWizard::~CBSFDiagnoseWizard() = default;

CBMachine* CBSFDiagnoseWizard::GetMachine() const
{
    // The QPointer gives null once the machine is destroyed, so callers must test the result.
    return m_pMachine.data();
}

// ---------------------------------------------------------------------------
// Navigation

void CBSFDiagnoseWizard::Init()
{
    // A count of zero lets any existing soft-foot measurement count in GetSFValue.
    m_iRequiredMeasurementCount = 0;
    CleanStateData();
    slotStateInitial();
}

void CBSFDiagnoseWizard::StartNewMeasurement()
{
    // Clearing the history stops Back from returning into the previous run.
    m_History.clear();
    CleanStateData();
    // Re-measured values of the previous run would otherwise steer slotDecisionRockingSFType.
    CleanAuxSFData();
    // GetSFValue reports undefined until the machine holds one more soft-foot measurement than
    // now; e.g. with 2 stored the gate becomes 3, reached once the caller adds the new one.
    if (m_pMachine)
        m_iRequiredMeasurementCount = int(m_pMachine->GetNumberOfSoftFeet()) + 1;
    slotStateSFMeasurement();
}

bool CBSFDiagnoseWizard::Next()
{
    if (!IsNextAvailable())
        return false;
    // Recorded before cleaning, since CleanStateData empties m_strCurrentSlot.
    m_History.append(m_strCurrentSlot);
    CleanStateData();
    // Runs the successor ChainState connected; for a decision slot that decision then enters one
    // of several states.
    emit signalNextState();
    return true;
}

bool CBSFDiagnoseWizard::Back()
{
    if (!IsBackAvailable())
        return false;
    // Entries are always a state's own signature stored by ChainState, never a decision, so Back
    // re-enters the earlier screen without deciding again.
    const Q3CString slot = m_History.takeLast();
    CleanStateData();
    // Only one slot may hang on signalPreviousState, else one emit would enter several states, so
    // all earlier connections of it to this object are dropped first.
    disconnect(SIGNAL(signalPreviousState()), this, nullptr);
    // On failure the entry is already popped and the state data cleared, and false is returned.
    if (!connect(this, SIGNAL(signalPreviousState()), this, slot.constData()))
        return false;
    emit signalPreviousState();
    return true;
}

void CBSFDiagnoseWizard::RefreshState()
{
    // Copied because CleanStateData clears m_strCurrentSlot.
    const Q3CString slot = m_strCurrentSlot;
    // A final state has no slot to enter again; it stays as it is.
    if (slot.isEmpty())
        return;
    // Re-entering rebuilds the outputs from current data, e.g. after the newest measurement
    // changed.
    CleanStateData();
    disconnect(SIGNAL(signalPreviousState()), this, nullptr);
    if (connect(this, SIGNAL(signalPreviousState()), this, slot.constData()))
        emit signalPreviousState();
}

bool CBSFDiagnoseWizard::IsNextAvailable() const
{
    // Soft-foot states look up each listed foot in m_AuxSF or in the newest measurement, as the
    // state chose; gap states need enough gaps per foot. A final state blocks Next in any case.
    if (m_iRequiredMeasurement == REQUIRED_SOFT_FOOT) {
        for (const FootKey& foot : m_FeetToMeasure) {
            const bool measured = m_iSFMeasurementType == SF_MEASUREMENT_AUXILIARY ? IsAuxSFMeasured(foot)
                                                                                   : IsSFMeasured(foot);
            if (!measured)
                return false;
        }
    } else if (m_iRequiredMeasurement == REQUIRED_GAPS) {
        for (const FootKey& foot : m_FeetToMeasure) {
            if (!AreAirGapsMeasured(foot))
                return false;
        }
    }
    return !m_bLast;
}

bool CBSFDiagnoseWizard::IsBackAvailable() const
{
    // The initial state sets m_bBackBlocked; an empty history blocks too, e.g. right after
    // StartNewMeasurement.
    return !m_bBackBlocked && !m_History.isEmpty();
}

void CBSFDiagnoseWizard::ConnectNextSlot(const char* slot)
{
    // Disconnecting first keeps a single successor on signalNextState.
    disconnect(SIGNAL(signalNextState()), this, nullptr);
    connect(this, SIGNAL(signalNextState()), this, slot);
}

void CBSFDiagnoseWizard::CleanStateData()
{
    // Only per-state outputs and flags are reset; m_AuxSF, m_History and m_iState stay, so
    // re-measured values carry from one state to the next.
    m_ShimValues.clear();
    m_ShimNumbers.clear();
    m_BoltStates.clear();
    m_FeetToMeasure.clear();
    m_bLast = false;
    m_bBackBlocked = false;
    m_strSuggestedTitle.clear();
    m_strSuggestedMessage.clear();
    m_iSFMeasurementType = SF_MEASUREMENT_NONE;
    m_iRequiredMeasurement = REQUIRED_NONE;
    m_strCurrentSlot = Q3CString();
}

void CBSFDiagnoseWizard::EnterState(int state, int title, int message)
{
    // Title and message are text numbers looked up through CITranslator; the state number is what
    // GetState reports.
    EnterState(state, title, CITranslator::Str(message));
}

void CBSFDiagnoseWizard::EnterState(int state, int title, const QString& message)
{
    m_iState = state;
    m_strSuggestedTitle = CITranslator::Str(title);
    m_strSuggestedMessage = message;
}

void CBSFDiagnoseWizard::ChainState(const char* next, const char* current)
{
    ConnectNextSlot(next);
    // Stored so Next can record it in the history and RefreshState can enter it again.
    m_strCurrentSlot = current;
}

// ---------------------------------------------------------------------------
// States

void CBSFDiagnoseWizard::slotStateInitial()
{
    EnterState(0, 252, 253);
    // Nothing precedes the first screen, so Back is blocked here.
    m_bBackBlocked = true;
    ChainState(SLOT(slotDecisionSFType()), SLOT(slotStateInitial()));
}

void CBSFDiagnoseWizard::slotStateSFMeasurement()
{
    EnterState(1, 225, 248);
    // All four feet of a machine on two fixations get BOLT_STATE_2, and each needs a value in the
    // newest measurement before Next.
    const FootKey feet[] = { { CBFoot::LOCATION_CLOSER, FIRST_PAIR }, { CBFoot::LOCATION_CLOSER, LAST_PAIR },
        { CBFoot::LOCATION_FARTHER, FIRST_PAIR }, { CBFoot::LOCATION_FARTHER, LAST_PAIR } };
    for (const FootKey& foot : feet) {
        m_FeetToMeasure.append(foot);
        m_BoltStates.insert(foot, BOLT_STATE_2);
    }
    m_iRequiredMeasurement = REQUIRED_SOFT_FOOT;
    m_iSFMeasurementType = SF_MEASUREMENT_NEWEST;
    ChainState(SLOT(slotDecisionSFType()), SLOT(slotStateSFMeasurement()));
}

void CBSFDiagnoseWizard::slotStateNoSF()
{
    EnterState(2, 226, 227);
    // Final: without ChainState m_strCurrentSlot stays empty, so RefreshState leaves this screen
    // as it is.
    m_bLast = true;
}

void CBSFDiagnoseWizard::slotStateSquishySF()
{
    QString message;
    // The message joins five texts in this order.
    for (int text : { 250, 228, 230, 229, 233 })
        message += CITranslator::Str(text);
    EnterState(3, 249, message);
    ChainState(SLOT(slotStateRecheck()), SLOT(slotStateSquishySF()));
}

void CBSFDiagnoseWizard::slotStateRecheck()
{
    EnterState(4, 254, 234);
    m_bLast = true;
}

void CBSFDiagnoseWizard::slotStateRockingSF()
{
    EnterState(5, 238, 239);
    ChainState(SLOT(slotStateRSFBolts1()), SLOT(slotStateRockingSF()));
}

void CBSFDiagnoseWizard::SetRockingBoltStates()
{
    // The two top-ranked feet of the newest measurement get BOLT_STATE_1 and ranks 2 and 3
    // BOLT_STATE_3; each rocking state sets them again because CleanStateData clears them on
    // entry.
    m_BoltStates.insert(GetSF(0), BOLT_STATE_1);
    m_BoltStates.insert(GetSF(1), BOLT_STATE_1);
    m_BoltStates.insert(GetSF(2), BOLT_STATE_3);
    m_BoltStates.insert(GetSF(3), BOLT_STATE_3);
}

void CBSFDiagnoseWizard::slotStateRSFBolts1()
{
    EnterState(6, 238, 221);
    SetRockingBoltStates();
    ChainState(SLOT(slotStateRSFRemesureSF1()), SLOT(slotStateRSFBolts1()));
}

void CBSFDiagnoseWizard::slotStateRSFRemesureSF1()
{
    EnterState(7, 235, 237);
    // Only the rank-0 foot is re-measured here; IsNextAvailable waits for its value in m_AuxSF,
    // given through SetAuxSF.
    m_FeetToMeasure.append(GetSF(0));
    m_iRequiredMeasurement = REQUIRED_SOFT_FOOT;
    m_iSFMeasurementType = SF_MEASUREMENT_AUXILIARY;
    SetRockingBoltStates();
    ChainState(SLOT(slotStateRSFBolts2()), SLOT(slotStateRSFRemesureSF1()));
}

void CBSFDiagnoseWizard::slotStateRSFBolts2()
{
    EnterState(8, 235, 222);
    SetRockingBoltStates();
    ChainState(SLOT(slotStateRSFRemesureSF2()), SLOT(slotStateRSFBolts2()));
}

void CBSFDiagnoseWizard::slotStateRSFRemesureSF2()
{
    EnterState(9, 235, 236);
    // Now the rank-1 foot; the rank-0 value of the previous state stays in m_AuxSF.
    m_FeetToMeasure.append(GetSF(1));
    m_iRequiredMeasurement = REQUIRED_SOFT_FOOT;
    m_iSFMeasurementType = SF_MEASUREMENT_AUXILIARY;
    SetRockingBoltStates();
    ChainState(SLOT(slotDecisionRockingSFType()), SLOT(slotStateRSFRemesureSF2()));
}

void CBSFDiagnoseWizard::slotStateRockingSFShimming2()
{
    EnterState(10, 210, 246);
    // The proposed shims equal the re-measured values of the two highest re-measured feet.
    const FootKey first = GetAuxSF(0);
    const FootKey second = GetAuxSF(1);
    m_ShimValues.insert(first, GetAuxSFValue(first));
    m_ShimValues.insert(second, GetAuxSFValue(second));
    ChainState(SLOT(slotStateRecheck()), SLOT(slotStateRockingSFShimming2()));
}

void CBSFDiagnoseWizard::slotStateRockingSFShimming1()
{
    EnterState(11, 210, 247);
    const FootKey first = GetAuxSF(0);
    // Only the highest re-measured foot is shimmed, as the second was below tolerance.
    m_ShimValues.insert(first, GetAuxSFValue(first));
    ChainState(SLOT(slotStateRecheck()), SLOT(slotStateRockingSFShimming1()));
}

void CBSFDiagnoseWizard::slotStateBrokenFoundation()
{
    EnterState(12, 208, 232);
    m_bLast = true;
}

void CBSFDiagnoseWizard::slotStateAngldeOrInducedSF()
{
    EnterState(13, 202, 231);
    ChainState(SLOT(slotStateAISFAirGap()), SLOT(slotStateAngldeOrInducedSF()));
}

void CBSFDiagnoseWizard::slotStateAISFAirGap()
{
    EnterState(14, 224, 223);
    // Asks the gaps of the rank-0 foot; Next waits until MIN_MEASURED_GAPS of them are defined.
    m_FeetToMeasure.append(GetSF(0));
    m_iRequiredMeasurement = REQUIRED_GAPS;
    m_iSFMeasurementType = SF_MEASUREMENT_NONE;
    ChainState(SLOT(slotDecisionAngledOrInduced()), SLOT(slotStateAISFAirGap()));
}

void CBSFDiagnoseWizard::slotStateAngledSF()
{
    const FootKey foot = GetSF(0);
    // The gaps in the display unit, as the user reads the feeler gauge.
    CBValue smallest;
    CBValue largest;
    smallest.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    largest.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    smallest = GetMinGapValue(foot);
    largest = GetMaxGapValue(foot);
    const double minimum = smallest.GetUnitValue();
    const double maximum = largest.GetUnitValue();

    const CJXUnit::ESystemDistanceUnit unit = CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit();
    const double step = unit == CJXUnit::SYSTEM_METRIC ? kWizardShimStepMetric : kWizardShimStepInch;
    double steps = 0.0;
    // A quarter of the gap spread is divided into shim steps; with an undefined gap steps stays 0,
    // giving n = 0 and four shims.
    if (minimum != kWizardU && maximum != kWizardU)
        steps = (maximum - minimum) * 0.25 / step;
    // The nearer whole step: up to it with three shims, down (ties too) with four.
    double count = 4.0;
    double n = std::floor(steps);
    // E.g. steps 2.6: ceil is 0.4 away and floor 0.6, so n = 3 with three shims, three of 0.075 in
    // metric; steps 2.3 gives n = 2 with four shims.
    if (std::ceil(steps) - steps < steps - std::floor(steps)) {
        n = std::ceil(steps);
        count = 3.0;
    }
    // The text takes the shim count, the thickness of one shim and the result unit.
    const QString message
        = CITranslator::Str(204).arg(int(count)).arg(n * step).arg(CJXUnit::GetResultsUnit(int(unit)));
    EnterState(15, 203, message);

    CBValue shim;
    shim.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    // The total n × step × count, e.g. 3 × 0.075 = 0.225, passes through a CBValue in distance
    // representation; m_ShimValues keeps what GetValue gives back.
    shim.SetValueAndString(n * step * count, QString());
    m_ShimNumbers.insert(foot, int(count));
    m_ShimValues.insert(foot, shim.GetValue());
    ChainState(SLOT(slotStateRecheck()), SLOT(slotStateAngledSF()));
}

void CBSFDiagnoseWizard::slotStateInducedSF()
{
    EnterState(16, 213, 214);
    ChainState(SLOT(slotStateRecheck()), SLOT(slotStateInducedSF()));
}

void CBSFDiagnoseWizard::slotStateWrong()
{
    // Final error screen, entered when the data cannot be diagnosed.
    EnterState(-1, 3194, 3195);
    m_bLast = true;
}

// ---------------------------------------------------------------------------
// Decisions

void CBSFDiagnoseWizard::slotDecisionSFType()
{
    CBSFFeetState* newest = NewestMeasurement();
    // Needs a machine on exactly two fixations and a newest measurement with a defined feet
    // distance; anything else ends in the error state.
    if (!m_pMachine || !newest || m_pMachine->GetNumberOfFixations() != 2
        || !newest->GetFeetDistance().IsDefined()) {
        slotStateWrong();
        return;
    }
    const FootKey feet[] = { { CBFoot::LOCATION_CLOSER, FIRST_PAIR }, { CBFoot::LOCATION_CLOSER, LAST_PAIR },
        { CBFoot::LOCATION_FARTHER, FIRST_PAIR }, { CBFoot::LOCATION_FARTHER, LAST_PAIR } };
    for (const FootKey& foot : feet) {
        // A missing foot sends the user back to measure all four, instead of deciding on part of
        // the data.
        if (!IsSFMeasured(foot)) {
            slotStateSFMeasurement();
            return;
        }
    }
    const double tolerance = GetSFTolerance();
    const FootKey first = GetSF(0);
    const FootKey second = GetSF(1);
    const double firstSF = GetSFValue(first);
    const double secondSF = GetSFValue(second);
    // Below tolerance at rank 0 means no soft foot, at rank 1 one squishy foot. Rocking needs rank
    // 1 at least half of rank 0 on diagonal feet, e.g. 0.40 at closer/0 and 0.25 at farther/1.
    if (firstSF < tolerance)
        slotStateNoSF();
    else if (secondSF < tolerance)
        slotStateSquishySF();
    else if (secondSF >= 0.5 * firstSF && AreLocationsOpposite(first, second))
        slotStateRockingSF();
    else
        slotStateAngldeOrInducedSF();
}

void CBSFDiagnoseWizard::slotDecisionRockingSFType()
{
    const double tolerance = GetSFTolerance();
    // By re-measured rank: the highest below tolerance means a broken foundation, only the second
    // below one shim, both above two shims.
    if (GetAuxSFValue(GetAuxSF(0)) < tolerance)
        slotStateBrokenFoundation();
    else if (GetAuxSFValue(GetAuxSF(1)) < tolerance)
        slotStateRockingSFShimming1();
    else
        slotStateRockingSFShimming2();
}

void CBSFDiagnoseWizard::slotDecisionAngledOrInduced()
{
    const FootKey foot = GetSF(0);
    const double maximum = GetMaxGapValue(foot);
    const double minimum = GetMinGapValue(foot);
    const CBSFFeetState* newest = NewestMeasurement();
    // Without a newest measurement the limit is 0, so defined gaps passing the ratio test count as
    // angled.
    const double limit = newest ? AGULAR_MIN_GAP_SF_MULTIPLY * newest->GetMinSF() : 0.0;
    if (maximum == kWizardU || minimum == kWizardU)
        slotStateInducedSF();
    else if (maximum + kWizardGapTolerance < ANGULAR_GAP_MULTIPLY * minimum)
        slotStateInducedSF();
    else if ((maximum - minimum) + kWizardGapTolerance >= limit)
        slotStateAngledSF();
    else
        slotStateInducedSF();
}

// ---------------------------------------------------------------------------
// Queries

bool CBSFDiagnoseWizard::GetMeasureFoot(CBFoot::ELocation location, int position) const
{
    // Absent keys give false here, and BOLT_STATE_NONE, undefined or 0 in the lookups below.
    return m_FeetToMeasure.contains(FootKey(location, position));
}

CBSFDiagnoseWizard::EBoltState CBSFDiagnoseWizard::GetBoltStateAt(
    CBFoot::ELocation location, int position) const
{
    return m_BoltStates.value(FootKey(location, position), BOLT_STATE_NONE);
}

double CBSFDiagnoseWizard::GetShimValue(CBFoot::ELocation location, int position) const
{
    return m_ShimValues.value(FootKey(location, position), kWizardU);
}

int CBSFDiagnoseWizard::GetShimNumber(CBFoot::ELocation location, int position) const
{
    return m_ShimNumbers.value(FootKey(location, position), 0);
}

void CBSFDiagnoseWizard::SetAuxSF(CBFoot::ELocation location, int position, double value)
{
    m_AuxSF.insert(FootKey(location, position), value);
}

double CBSFDiagnoseWizard::GetAuxSFValue(const FootKey& foot) const
{
    return m_AuxSF.value(foot, kWizardU);
}

double CBSFDiagnoseWizard::GetAuxSF(CBFoot::ELocation location, int position) const
{
    return GetAuxSFValue(FootKey(location, position));
}

bool CBSFDiagnoseWizard::IsAuxSFMeasured(const FootKey& foot) const
{
    return m_AuxSF.contains(foot) && m_AuxSF.value(foot) != kWizardU;
}

CBSFDiagnoseWizard::FootKey CBSFDiagnoseWizard::GetAuxSF(int rank) const
{
    // Only defined values are ranked; a rank beyond their count gives UNSPECIFIED_LOCATION.
    QList<double> values;
    for (double value : m_AuxSF) {
        if (value != kWizardU)
            values.append(value);
    }
    std::sort(values.begin(), values.end());
    if (rank < 0 || rank >= values.count())
        return UNSPECIFIED_LOCATION;
    QMap<FootKey, double> remaining = m_AuxSF;
    // Each earlier rank removes the first foot in key order holding its value, so ties go to
    // distinct feet; e.g. values 0.5, 0.5, 0.3 give ranks 0 and 1 to the two 0.5 feet, rank 2 to
    // the 0.3 foot.
    for (int i = 0; i <= rank; ++i) {
        const double value = values.at(values.count() - 1 - i);
        auto found = std::find(remaining.begin(), remaining.end(), value);
        if (i == rank)
            return found == remaining.end() ? UNSPECIFIED_LOCATION : found.key();
        if (found != remaining.end())
            remaining.erase(found);
    }
    return UNSPECIFIED_LOCATION;
}

CBSFFeetState* CBSFDiagnoseWizard::NewestMeasurement() const
{
    // Every SF and gap query reads the machine's last soft-foot record.
    return m_pMachine ? m_pMachine->GetLastSoftFoot() : nullptr;
}

const CBSFFoot* CBSFDiagnoseWizard::NewestFoot(const FootKey& foot) const
{
    const CBSFFeetState* newest = NewestMeasurement();
    return newest ? newest->GetFootAt(foot.first, foot.second) : nullptr;
}

CBSFDiagnoseWizard::FootKey CBSFDiagnoseWizard::GetSF(int rank) const
{
    CBSFFeetState* newest = NewestMeasurement();
    const CBSFFoot* foot = newest ? newest->GetSortedFootAt(rank) : nullptr;
    // Rank order is the measurement's own, from GetSortedFootAt.
    return foot ? FootKey(foot->GetLocation(), foot->GetPosition()) : UNSPECIFIED_LOCATION;
}

double CBSFDiagnoseWizard::GetSFValue(const FootKey& foot) const
{
    // Gated by m_iRequiredMeasurementCount, so an older measurement's values count as not measured
    // after StartNewMeasurement.
    if (!m_pMachine || m_pMachine->GetNumberOfSoftFeet() < m_iRequiredMeasurementCount)
        return kWizardU;
    const CBSFFoot* newest = NewestFoot(foot);
    return newest ? newest->GetSF() : kWizardU;
}

bool CBSFDiagnoseWizard::IsSFMeasured(const FootKey& foot) const
{
    return GetSFValue(foot) != kWizardU;
}

bool CBSFDiagnoseWizard::AreAirGapsMeasured(const FootKey& foot) const
{
    const CBSFFoot* newest = NewestFoot(foot);
    if (!newest)
        return false;
    int defined = 0;
    // Counts the defined gaps over all gap positions; e.g. three defined ones suffice.
    for (int gap = 0; gap < CBSFFoot::NUMBER_OF_GAPS; ++gap)
        defined += newest->GetGap(CBSFFoot::EGapPosition(gap)).IsDefined() ? 1 : 0;
    return defined >= MIN_MEASURED_GAPS;
}

double CBSFDiagnoseWizard::GetSFTolerance() const
{
    const CBSFFeetState* newest = NewestMeasurement();
    // Falls back to 0 when there is no measurement.
    return newest ? newest->GetMinSF() : 0.0;
}

double CBSFDiagnoseWizard::GetMinGapValue(const FootKey& foot) const
{
    const CBSFFoot* newest = NewestFoot(foot);
    return newest ? newest->GetMinGap() : kWizardU;
}

double CBSFDiagnoseWizard::GetMaxGapValue(const FootKey& foot) const
{
    const CBSFFoot* newest = NewestFoot(foot);
    return newest ? newest->GetMaxGap() : kWizardU;
}

bool CBSFDiagnoseWizard::AreLocationsOpposite(const FootKey& first, const FootKey& second)
{
    // Diagonal means location swaps closer and farther and position swaps 0 and 1; closer/0 with
    // farther/1 is opposite, closer/0 with farther/0 is not.
    const bool locations
        = (first.first == CBFoot::LOCATION_CLOSER && second.first == CBFoot::LOCATION_FARTHER)
        || (first.first == CBFoot::LOCATION_FARTHER && second.first == CBFoot::LOCATION_CLOSER);
    const bool positions
        = (first.second == 0 && second.second == 1) || (first.second == 1 && second.second == 0);
    return locations && positions;
}
