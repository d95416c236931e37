/*
 * Diagnoses the soft foot of one feet-state measurement by walking a fixed decision tree.
 * CreateTree builds the nodes from the results up. CheckCondition answers each control node from
 * the two top-ranked feet, and TakeAction clears every foot flag, then marks the feet the current
 * node concerns. Diagnose steps through NextPhase until a last node or a refusal; refusals set
 * m_bError when feet or gaps still need measuring, so the walk can be run again once they are in.
 * Any change or destruction of the feet state resets the walk, and GetMessage maps the current
 * node to translated texts.
 */
#include "softfoot/CBSFDiagnosis.h"

#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "translate/CITranslator.h"

#include <QtGlobal>

namespace {

// Gap values equal to this make a condition refuse with m_bError.
const double kDiagnosisU = CJXUnit::UNDEFINED_VALUE;

// Text numbers per node: title, first and second text, then the same for
// measurements shown afterwards; 0 for none.
struct SDiagnosisTexts {
    int id;
    int normal[3];
    int historical[3];
};

const SDiagnosisTexts kDiagnosisTexts[] = {
    { CBSFDiagnosis::FIRST_PHASE, { 78, 76, 77 }, { 120, 118, 119 } },
    { CBSFDiagnosis::FEET_NOT_MEASURED, { 75, 73, 74 }, { 117, 115, 116 } },
    { CBSFDiagnosis::NO_SF, { 99, 97, 98 }, { 141, 139, 140 } },
    { CBSFDiagnosis::SF_DETECTED, { 108, 107, 0 }, { 150, 149, 0 } },
    { CBSFDiagnosis::ROUGH_DETECTED, { 103, 0, 0 }, { 145, 0, 0 } },
    { CBSFDiagnosis::GAPS_MEASUREMENT, { 108, 82, 83 }, { 126, 124, 125 } },
    { CBSFDiagnosis::FOOT_SQUISHY, { 111, 109, 110 }, { 153, 151, 152 } },
    { CBSFDiagnosis::FOOT_LIKELY_SQUISHY, { 93, 91, 92 }, { 135, 133, 134 } },
    { CBSFDiagnosis::PARALLEL_SF, { 102, 100, 101 }, { 144, 142, 143 } },
    { CBSFDiagnosis::FILL_GAP_FOUND, { 81, 79, 80 }, { 123, 121, 122 } },
    { CBSFDiagnosis::ROUGH_NEEDED, { 106, 104, 105 }, { 148, 146, 147 } },
    { CBSFDiagnosis::LOOSEN_FOOT, { 96, 94, 95 }, { 138, 136, 137 } },
    { CBSFDiagnosis::ANGULAR_SF, { 72, 70, 71 }, { 114, 112, 113 } },
    { CBSFDiagnosis::INDUCED_SF_EXTERNAL_STRAINS, { 90, 88, 89 }, { 132, 130, 131 } },
    { CBSFDiagnosis::INDUCED_SF_COUPLING_STRAIN, { 87, 85, 86 }, { 129, 127, 128 } },
};

QString DiagnosisText(int number)
{
    // Text number 0 stands for no text and gives an empty string.
    return number > 0 ? CITranslator::Str(number) : QString();
}

CBSFDiagnosis::SMessage DiagnosisMessage(int id, bool historical)
{
    CBSFDiagnosis::SMessage message;
    // Ids without a row, such as the control phases, yield an empty message.
    for (const SDiagnosisTexts& row : kDiagnosisTexts) {
        if (row.id != id)
            continue;
        const int* numbers = historical ? row.historical : row.normal;
        message.strTitle = DiagnosisText(numbers[0]);
        message.strFirst = DiagnosisText(numbers[1]);
        message.strSecond = DiagnosisText(numbers[2]);
        break;
    }
    return message;
}

} // namespace

const double CBSFDiagnosis::s_dConst0_05 = 0.05;
const double CBSFDiagnosis::s_dConst0_25 = 0.25;
const double CBSFDiagnosis::s_dConst0_7 = 0.7;
const double CBSFDiagnosis::s_dConst0_98 = 0.98;
const double CBSFDiagnosis::s_dConst1_2 = 1.2;
const double CBSFDiagnosis::s_dConst2_0 = 2.0;

// Delegating constructor: no feet state until SetFeetState or Diagnose gives one.
CBSFDiagnosis::CBSFDiagnosis(CBObject* parent, const char* name)
    : CBSFDiagnosis(nullptr, parent, name)
{
}

CBSFDiagnosis::CBSFDiagnosis(CBSFFeetState* feetState, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , CJXDecisionTree(nullptr)
    , m_pFeetState(feetState)
    , m_bError(false)
    , m_eDetectionState(DETECTION_NONE)
    , m_bHistorical(false)
    , m_bGapsReentering(false)
{
    // Forgotten when it goes, like one given later.
    if (m_pFeetState)
        connect(m_pFeetState, &QObject::destroyed, this, &CBSFDiagnosis::slotDestroyFeetState);
    // The tree is built once; SetFeetState only resets the walk.
    CreateTree();
}

CBSFDiagnosis::~CBSFDiagnosis() = default;

void CBSFDiagnosis::CreateTree()
{
    // Built from the results up; child 0 is taken when a condition is false.
    Node* control6 = CreateNode(CONTROL_PHASE_6, "CONTROL_PHASE_6",
        CreateNode(FOOT_SQUISHY, "FOOT_SQUISHY", nullptr, nullptr),
        CreateNode(PARALLEL_SF, "PARALLEL_SF", CreateNode(FILL_GAP_FOUND, "FILL_GAP_FOUND", nullptr, nullptr),
            nullptr));
    Node* control8 = CreateNode(CONTROL_PHASE_8, "CONTROL_PHASE_8",
        CreateNode(INDUCED_SF_EXTERNAL_STRAINS, "INDUCED_SF_EXTERNAL_STRAINS", nullptr, nullptr),
        CreateNode(INDUCED_SF_COUPLING_STRAIN, "INDUCED_SF_COUPLING_STRAIN", nullptr, nullptr));
    Node* control7 = CreateNode(CONTROL_PHASE_7, "CONTROL_PHASE_7",
        CreateNode(FOOT_SQUISHY, "FOOT_SQUISHY", nullptr, nullptr), control8);
    Node* control5 = CreateNode(CONTROL_PHASE_5, "CONTROL_PHASE_5", control7, control6);
    // GAPS_MEASUREMENT asks for gaps before phase 5 splits diagonal pairs (phase 6) from others
    // (phase 7, then phase 8 for the same position on both sides).
    Node* gaps = CreateNode(GAPS_MEASUREMENT, "GAPS_MEASUREMENT", control5, nullptr);

    Node* control10 = CreateNode(CONTROL_PHASE_10, "CONTROL_PHASE_10",
        CreateNode(ANGULAR_SF, "ANGULAR_SF", nullptr, nullptr),
        CreateNode(PARALLEL_SF, "PARALLEL_SF", nullptr, nullptr));
    Node* control9 = CreateNode(CONTROL_PHASE_9, "CONTROL_PHASE_9",
        CreateNode(FOOT_LIKELY_SQUISHY, "FOOT_LIKELY_SQUISHY", nullptr, nullptr), control10);
    // For a single foot that stands out, LOOSEN_FOOT asks its gaps; phases 9 and 10 separate
    // likely squishy, parallel and angular.
    Node* loosen = CreateNode(LOOSEN_FOOT, "LOOSEN_FOOT", control9, nullptr);

    // Phase 4 true, rank 0 clearly above rank 1, goes to LOOSEN_FOOT; false goes to the pair path
    // through GAPS_MEASUREMENT.
    Node* control4 = CreateNode(CONTROL_PHASE_4, "CONTROL_PHASE_4", gaps, loosen);
    Node* rough = CreateNode(ROUGH_DETECTED, "ROUGH_DETECTED", control4, nullptr);
    Node* control3 = CreateNode(CONTROL_PHASE_3, "CONTROL_PHASE_3",
        CreateNode(ROUGH_NEEDED, "ROUGH_NEEDED", nullptr, nullptr), rough);
    Node* detected = CreateNode(SF_DETECTED, "SF_DETECTED", control3, nullptr);
    // Phase 2 true, every foot ok, ends in NO_SF.
    Node* control2 = CreateNode(
        CONTROL_PHASE_2, "CONTROL_PHASE_2", detected, CreateNode(NO_SF, "NO_SF", nullptr, nullptr));
    Node* control1 = CreateNode(CONTROL_PHASE_1, "CONTROL_PHASE_1",
        CreateNode(FEET_NOT_MEASURED, "FEET_NOT_MEASURED", nullptr, nullptr), control2);
    // FIRST_PHASE is the root; it flags all feet for measuring before phase 1 checks that each
    // foot has a value.
    SetTreeNode(CreateNode(FIRST_PHASE, "FIRST_PHASE", control1, nullptr));
}

void CBSFDiagnosis::SetFeetState(CBSFFeetState* feetState)
{
    // The same pointer again keeps the walk where it is.
    if (feetState == m_pFeetState)
        return;
    if (m_pFeetState)
        disconnect(m_pFeetState, nullptr, this, nullptr);
    m_pFeetState = feetState;
    if (m_pFeetState)
        connect(m_pFeetState, &QObject::destroyed, this, &CBSFDiagnosis::slotDestroyFeetState);
    // A new feet state restarts the walk.
    Reset();
}

void CBSFDiagnosis::slotDestroyFeetState(QObject* object)
{
    // A signal from an earlier feet state must not clear the current one.
    if (!object || object != m_pFeetState)
        return;
    m_pFeetState = nullptr;
    Reset();
}

void CBSFDiagnosis::Reset()
{
    CJXDecisionTree::Reset();
    m_eDetectionState = DETECTION_NONE;
    m_bError = false;
}

bool CBSFDiagnosis::NextPhase()
{
    return NextDecision();
}

bool CBSFDiagnosis::Diagnose(CBSFFeetState* feetState)
{
    // A null argument keeps the current feet state, so Diagnose can be repeated after the user
    // measured.
    if (feetState)
        SetFeetState(feetState);
    if (!m_pFeetState)
        return false;
    // Every step moves down the finite tree, or back to its top after a
    // result, so the walk ends at a result or at a refusal.
    for (;;) {
        // m_bError catches steps that ask for more input, e.g. missing gaps.
        if (!NextPhase() || m_bError)
            return false;
        if (IsCurrentLast())
            return true;
    }
}

bool CBSFDiagnosis::AreFeetRanked() const
{
    // Needs at least two feet and a foot at every rank; without that conditions are false and
    // actions refuse.
    const int count = m_pFeetState->GetFeetCount();
    if (count <= 1)
        return false;
    for (int rank = 0; rank < count; ++rank) {
        if (!m_pFeetState->GetSortedFootAt(rank))
            return false;
    }
    return true;
}

int CBSFDiagnosis::CheckCondition(CJXDecisionData&)
{
    int id = GetCurrentDecisionID();
    // Ids outside FIRST_PHASE..CONTROL_PHASE_10 are passed on as DECISION_UNKNOWN.
    if (id < FIRST_PHASE || id > CONTROL_PHASE_10)
        id = DECISION_UNKNOWN;
    const bool condition = CheckControlCondition(EState(id));
    // -1 tells the tree the condition could not be decided, e.g. a top foot without gaps.
    if (m_bError)
        return -1;
    return condition ? 1 : 0;
}

bool CBSFDiagnosis::CheckControlCondition(EState state)
{
    // Cleared per condition so an earlier refusal does not carry over.
    m_bError = false;
    if (!m_pFeetState)
        return false;
    const double minimum = m_pFeetState->GetMinSF().GetValue();
    const CBSFFoot* first = m_pFeetState->GetSortedFootAt(0);
    const CBSFFoot* second = m_pFeetState->GetSortedFootAt(1);
    // Too few ranked feet answer false without an error.
    if (!AreFeetRanked() || !first || !second)
        return false;
    const double firstSF = first->GetSF();
    const double secondSF = second->GetSF();

    switch (state) {
    case CONTROL_PHASE_1:
        m_eDetectionState = DETECTION_MEASUREMENT_CHECKED;
        // False, some foot without a value, leads to FEET_NOT_MEASURED.
        return m_pFeetState->GetFeetCount() == m_pFeetState->GetMeasuredFeetCount();
    case CONTROL_PHASE_2: {
        const bool ok = m_pFeetState->IsEveryFootOk();
        m_eDetectionState = ok ? DETECTION_EVERY_FOOT_OK : DETECTION_SOFT_FOOT;
        return ok;
    }
    case CONTROL_PHASE_3: {
        // The feet close to the softest one: one or two stand out.
        int close = 0;
        for (int i = 0; i < m_pFeetState->GetFeetCount(); ++i) {
            const CBSFFoot* foot = m_pFeetState->GetFootAt(i);
            if (!foot || !foot->IsSFCalculated())
                continue;
            const double value = foot->GetSF();
            // E.g. minimum 0.1 and rank 0 at 1.0: a foot of 0.98 lies within max(0.049, 0.025) and
            // counts, one of 0.90 does not; rank 0 counts itself when positive, so true means at
            // most one other close foot.
            if (value > firstSF - qMax(s_dConst0_05 * value, s_dConst0_25 * minimum))
                ++close;
        }
        return close <= 2;
    }
    case CONTROL_PHASE_4:
        // E.g. rank 0 1.0 and minimum 0.1: limit min(0.98, 0.975) = 0.975, so a rank-1 value of
        // 0.90 passes and 0.98 does not.
        return secondSF < qMin(s_dConst0_98 * firstSF, firstSF - s_dConst0_25 * minimum);
    case CONTROL_PHASE_5:
        // A diagonal pair: position and location both differ.
        return first->GetPosition() != second->GetPosition() && first->GetLocation() != second->GetLocation();
    case CONTROL_PHASE_6:
    case CONTROL_PHASE_7: {
        const double firstGap = first->CalculateAvgGap();
        const double secondGap = second->CalculateAvgGap();
        // Without average gaps on both feet the condition refuses instead of guessing.
        if (firstGap == kDiagnosisU || secondGap == kDiagnosisU) {
            m_bError = true;
            return false;
        }
        // Phase 6 needs both averages above 70 % of the measurement's average SF, phase 7 one;
        // e.g. an average SF of 0.2 gives a limit of 0.14.
        const double limit = s_dConst0_7 * m_pFeetState->CalculateAvgSF();
        if (state == CONTROL_PHASE_6)
            return firstGap > limit && secondGap > limit;
        return firstGap > limit || secondGap > limit;
    }
    case CONTROL_PHASE_8:
        // Same position on both sides of the machine.
        return first->GetPosition() == second->GetPosition() && first->GetLocation() != second->GetLocation();
    case CONTROL_PHASE_9: {
        const double firstGap = first->CalculateAvgGap();
        if (firstGap == kDiagnosisU) {
            m_bError = true;
            return false;
        }
        // True when the rank-0 gap average exceeds 70 % of its SF value.
        return firstGap > s_dConst0_7 * firstSF;
    }
    case CONTROL_PHASE_10: {
        const double smallest = first->GetMinGap();
        const double largest = first->GetMaxGap();
        if (smallest == kDiagnosisU || largest == kDiagnosisU) {
            m_bError = true;
            return false;
        }
        // E.g. gaps 0.10 and 0.11 with minimum 0.05: 0.11 < 0.12 and 0.01 ≤ 0.10, so both hold.
        return largest < s_dConst1_2 * smallest && largest - smallest <= s_dConst2_0 * minimum;
    }
    default:
        return false;
    }
}

bool CBSFDiagnosis::TakeAction(CJXDecisionData& data)
{
    if (!m_pFeetState)
        return false;
    const bool ok = AreFeetRanked();
    // All flags are cleared on every action, even when ranking fails, so only the current node's
    // feet stay marked.
    m_pFeetState->SwitchFlags(0xFFFF, false);
    if (!ok)
        return false;
    const int concerned = CBSFFoot::FLAG_CONCERNED;
    switch (data.GetDecisionID()) {
    case FIRST_PHASE:
        m_pFeetState->SwitchFlags(concerned | CBSFFoot::FLAG_MEASURE_SF, true);
        return true;
    case FEET_NOT_MEASURED: {
        bool missing = false;
        for (int i = 0; i < m_pFeetState->GetFeetCount(); ++i) {
            CBSFFoot* foot = m_pFeetState->GetFootAt(i);
            if (foot && !foot->IsSFCalculated()) {
                foot->SwitchFlags(concerned | CBSFFoot::FLAG_MEASURE_SF, true);
                missing = true;
            }
        }
        // Unmeasured feet stop the walk with an error until they are measured.
        if (missing) {
            m_bError = true;
            return false;
        }
        return true;
    }
    case SF_DETECTED:
        // Only those of the top two that are not ok are marked.
        for (long rank = 0; rank < 2; ++rank) {
            CBSFFoot* foot = m_pFeetState->GetSortedFootAt(rank);
            if (foot && !foot->IsOk())
                foot->SwitchFlags(concerned, true);
        }
        return true;
    case ROUGH_DETECTED:
        // Count 0 marks every soft foot.
        SwitchSoftFeetFlags(concerned, 0, true);
        return true;
    case GAPS_MEASUREMENT:
    case LOOSEN_FOOT: {
        // GAPS_MEASUREMENT needs both top feet fully gauged, LOOSEN_FOOT rank 0 only;
        // m_bGapsReentering asks again even when all gaps exist.
        const long ranks = data.GetDecisionID() == GAPS_MEASUREMENT ? 2 : 1;
        bool asked = false;
        for (long rank = 0; rank < ranks; ++rank) {
            CBSFFoot* foot = m_pFeetState->GetSortedFootAt(rank);
            if (foot && (foot->CountOfMeasuredGaps() != CBSFFoot::NUMBER_OF_GAPS || m_bGapsReentering)) {
                foot->SwitchFlags(concerned | CBSFFoot::FLAG_MEASURE_GAPS, true);
                asked = true;
            }
        }
        // Asking stops the walk until the gaps are entered.
        if (asked) {
            m_bError = true;
            return false;
        }
        return true;
    }
    case FOOT_SQUISHY:
    case PARALLEL_SF:
    case FILL_GAP_FOUND:
    case INDUCED_SF_EXTERNAL_STRAINS:
    case INDUCED_SF_COUPLING_STRAIN:
        // Pair results mark the soft feet among the top two.
        SwitchSoftFeetFlags(concerned, 2, true);
        return true;
    case FOOT_LIKELY_SQUISHY:
    case ANGULAR_SF:
        // Single-foot results mark rank 0 if it is soft.
        SwitchSoftFeetFlags(concerned, 1, true);
        return true;
    default:
        // Other ids, e.g. NO_SF and ROUGH_NEEDED, keep only the clearing above.
        return true;
    }
}

int CBSFDiagnosis::SwitchSoftFeetFlags(int flags, int count, bool on)
{
    if (!m_pFeetState)
        return 0;
    const int feet = m_pFeetState->GetFeetCount();
    // Count 0 or not below the feet count covers all ranks; e.g. 2 of 4 feet checks ranks 0 and 1.
    const int ranks = count > 0 && count < feet ? count : feet;
    int switched = 0;
    for (int rank = 0; rank < ranks; ++rank) {
        CBSFFoot* foot = m_pFeetState->GetSortedFootAt(rank);
        if (foot && foot->IsSoft()) {
            foot->SwitchFlags(flags, on);
            ++switched;
        }
    }
    // The number of soft feet switched.
    return switched;
}

CBSFDiagnosis::SMessage CBSFDiagnosis::GetMessage() const
{
    const int id = GetCurrentDecisionID();
    // m_bHistorical selects the second set of texts, for a measurement shown afterwards.
    return m_bHistorical ? GetHistoricalMessage(id) : GetMessage(id);
}

CBSFDiagnosis::SMessage CBSFDiagnosis::GetMessage(int id)
{
    return DiagnosisMessage(id, false);
}

CBSFDiagnosis::SMessage CBSFDiagnosis::GetHistoricalMessage(int id)
{
    return DiagnosisMessage(id, true);
}
