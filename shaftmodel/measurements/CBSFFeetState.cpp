/*
 * Keeps the soft-foot state of one machine: a list of CBSFFoot objects it owns, a minimum
 * soft-foot value, a feet distance, a sensor-side flag and a time. The feet are built from a pair
 * count or a machine, copied or mirrored from another state, and read or written together with the
 * state's own values. The machine is watched through its destroyed signal. It also serves as the
 * context of the feet-distance validator, so that validator checks against the last fixation of
 * the machine. Changes to the values and to the list are reported through signalModified, and
 * state, clear and error calls are passed on to every foot when asked to recurse.
 */
#include "shaftmodel/measurements/CBSFFeetState.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"

#include <QVector>

#include <new>
#include <utility>

namespace {

const double kFeetStateU = CJXUnit::UNDEFINED_VALUE;
// Message id passed to SetError when a foot copy cannot be allocated.
const long kFeetStateMessageNoFoot = 351000;
// A stored foot takes at least its record head.
const qint64 kFeetStateFootRecordSize = 12;

} // namespace

CBSFFeetState::CBSFFeetState(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBSFFeetState::CBSFFeetState(CBMachine* machine, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    // Set after Init, which does not touch this flag.
    m_bSensorOnPreviousMachine = true;
    CopyMachineInformation(machine);
    ResetFeetState(machine);
}

CBSFFeetState::CBSFFeetState(const CBSFFeetState* other)
    : CBObject(nullptr, nullptr)
{
    Init();
    if (other)
        operator=(*other);
}

// Signals are blocked before RemoveAllFeet, so it does not emit signalModified from an object that
// is being destroyed.
CBSFFeetState::~CBSFFeetState()
{
    // The values' last signals must not reach a measurement that is half gone.
    disconnect(&m_MinSF, nullptr, this, nullptr);
    disconnect(&m_FeetDistance, nullptr, this, nullptr);
    if (m_pMachine)
        disconnect(m_pMachine, nullptr, this, nullptr);
    blockSignals(true);
    RemoveAllFeet();
}

void CBSFFeetState::Init()
{
    m_MinSF.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    m_MinSF.SetValidateMethod(&CBSFFoot::ValidateSoftFoot, nullptr);
    m_FeetDistance.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    // Both validators start with a null context. SetMachine later gives the feet-distance
    // validator its machine.
    m_FeetDistance.SetValidateMethod(&CBSFFeetState::ValidateFeetDistance, nullptr);
    // Edits of either value are passed on as this object's own signalModified.
    connect(&m_MinSF, &CBBaseValue::signalModified, this, &CBObject::signalModified);
    connect(&m_FeetDistance, &CBBaseValue::signalModified, this, &CBObject::signalModified);
}

CBSFFeetState& CBSFFeetState::operator=(const CBSFFeetState& other)
{
    if (this == &other)
        return *this;
    // The machine is not copied: the target keeps its own link and validator context, while the
    // feet are copied in full by CopyListOfFeet.
    m_MinSF = other.m_MinSF;
    m_FeetDistance = other.m_FeetDistance;
    m_bSensorOnPreviousMachine = other.m_bSensorOnPreviousMachine;
    CopyListOfFeet(other);
    m_Time = other.m_Time;
    return *this;
}

// ---------------------------------------------------------------------------
// State and errors

void CBSFFeetState::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
    if (!recursive)
        return;
    for (uint i = 0; i < m_Feet.count(); ++i)
        m_Feet[i]->SetState(bits, true);
}

void CBSFFeetState::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
    if (!recursive)
        return;
    for (uint i = 0; i < m_Feet.count(); ++i)
        m_Feet[i]->ClearState(true);
}

void CBSFFeetState::ClearError(bool recursive)
{
    CBObject::ClearError(recursive);
    if (!recursive)
        return;
    for (uint i = 0; i < m_Feet.count(); ++i)
        m_Feet[i]->ClearError(true);
}

// Gives the first nonzero error it finds, checking this object's own error first and then each
// foot in list order.
long CBSFFeetState::GetRecursiveError(bool clear)
{
    if (const long own = CBObject::GetRecursiveError(clear))
        return own;
    for (uint i = 0; i < m_Feet.count(); ++i) {
        if (const long error = m_Feet[i]->GetRecursiveError(clear))
            return error;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Feet access

CBSFFoot* CBSFFeetState::FootAt(CBFoot::ELocation location, int position) const
{
    for (uint i = 0; i < m_Feet.count(); ++i) {
        CBSFFoot* foot = m_Feet[i];
        if (foot && foot->GetPosition() == position && foot->GetLocation() == location)
            return foot;
    }
    return nullptr;
}

const CBSFFoot* CBSFFeetState::GetFootAt(CBFoot::ELocation location, int position) const
{
    return FootAt(location, position);
}

CBSFFoot* CBSFFeetState::GetFootAt(CBFoot::ELocation location, int position)
{
    return FootAt(location, position);
}

CBSFFoot* CBSFFeetState::GetFootAt(int index)
{
    return index < 0 ? nullptr : m_Feet[uint(index)];
}

// Rank 0 is the foot with the highest soft-foot value and rank 1 the next. Example: values 0.1,
// 0.5 and 0.3 with rank 1 need two passes, which leave 0.3 and 0.5 at the end, so index count-1-1
// picks the foot with 0.3. A null entry sorts with the undefined value and is returned as null.
// When values are equal, the later foot in the list ranks higher.
CBSFFoot* CBSFFeetState::GetSortedFootAt(long rank)
{
    const long count = long(m_Feet.count());
    if (count <= 0 || rank < 0 || rank >= count)
        return nullptr;
    QVector<std::pair<double, int>> table;
    table.reserve(int(count));
    for (uint i = 0; i < m_Feet.count(); ++i) {
        const CBSFFoot* foot = m_Feet[i];
        table.append(foot ? std::make_pair(foot->GetSF(), int(i)) : std::make_pair(kFeetStateU, -1));
    }
    // Enough passes of an ascending, stable bubble sort to settle the top
    // rank + 1 places at the end of the table.
    for (long pass = 0; pass <= rank; ++pass) {
        for (long i = 0; i + 1 < count - pass; ++i) {
            if (table[int(i)].first > table[int(i + 1)].first)
                std::swap(table[int(i)], table[int(i + 1)]);
        }
    }
    const int index = table[int(count - 1 - rank)].second;
    return index < 0 ? nullptr : m_Feet[uint(index)];
}

bool CBSFFeetState::SetSF(CBFoot::ELocation location, int position, double value)
{
    CBSFFoot* foot = FootAt(location, position);
    if (!foot)
        return false;
    foot->SetSF(value);
    return true;
}

// ---------------------------------------------------------------------------
// Values

void CBSFFeetState::SetMinSF(double value)
{
    // A signal is sent only when the value really changes, and the same holds for the setters
    // below.
    if (m_MinSF.GetValue() == value)
        return;
    m_MinSF = value;
    emit signalModified();
}

void CBSFFeetState::SetMinSFValueAndString(double value, const QString& text)
{
    if (m_MinSF.IsEqual(value, text))
        return;
    m_MinSF.SetValueAndString(value, text);
    emit signalModified();
}

void CBSFFeetState::SetFeetDistance(double value, const QString& text)
{
    if (m_FeetDistance.IsEqual(value, text))
        return;
    m_FeetDistance.SetValueAndString(value, text);
    emit signalModified();
}

void CBSFFeetState::SetFeetDistance(const CBValue& value)
{
    if (m_FeetDistance == value)
        return;
    m_FeetDistance = value;
    emit signalModified();
}

void CBSFFeetState::SetSensorOnPreviousMachine(bool onPrevious)
{
    if (onPrevious == m_bSensorOnPreviousMachine)
        return;
    m_bSensorOnPreviousMachine = onPrevious;
    emit signalModified();
}

bool CBSFFeetState::InitializeTime()
{
    m_Time = QDateTime::currentDateTime();
    return true;
}

// Moves the destroyed-signal connection and the validator context to the new machine. Null is
// allowed and simply detaches the old one.
void CBSFFeetState::SetMachine(CBMachine* machine)
{
    if (machine == m_pMachine)
        return;
    if (m_pMachine)
        disconnect(m_pMachine, nullptr, this, nullptr);
    m_pMachine = machine;
    if (m_pMachine)
        connect(m_pMachine, &QObject::destroyed, this, &CBSFFeetState::slotDestroyMachine);
    m_FeetDistance.SetValidateMethod(&CBSFFeetState::ValidateFeetDistance, m_pMachine);
    emit signalModified();
}

void CBSFFeetState::slotDestroyMachine(QObject* object)
{
    // Destroyed signals from other objects are ignored.
    if (!object || object != m_pMachine)
        return;
    m_pMachine = nullptr;
    // The validator must no longer point at the machine that is being destroyed.
    m_FeetDistance.SetValidateMethod(&CBSFFeetState::ValidateFeetDistance, nullptr);
}

void CBSFFeetState::CopyMachineInformation(CBMachine* machine)
{
    SetMachine(machine);
    // Without a machine the feet distance becomes undefined. With 0 or 1 fixations, the lines
    // below leave it as it was.
    if (!machine) {
        m_FeetDistance = kFeetStateU;
        return;
    }
    const long count = machine->GetNumberOfFixations();
    if (count > 1) {
        if (const CBFixation* last = machine->GetFixationAt(count - 1))
            m_FeetDistance = last->GetReferenceDistance();
    }
}

// Fails without a message when there is no machine or it has fewer than two fixations. Otherwise
// the rule for the last fixation's reference distance decides.
bool CBSFFeetState::ValidateFeetDistance(void* value, void* context, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const CBMachine* machine = static_cast<const CBMachine*>(context);
    if (!machine || machine->GetNumberOfFixations() < 2)
        return false;
    CBFixation* last = machine->GetFixationAt(machine->GetNumberOfFixations() - 1);
    if (!last)
        return false;
    return CBFixation::ValidateReferenceDistance(value, last, message);
}

// ---------------------------------------------------------------------------
// Derived quantities

double CBSFFeetState::GetMaxSF() const
{
    // Starting at -1 means an empty list, or one where every value is negative, gives the
    // undefined value. Feet are counted here whether or not their value was calculated.
    double maximum = -1.0;
    for (uint i = 0; i < m_Feet.count(); ++i) {
        if (const CBSFFoot* foot = m_Feet[i])
            maximum = qMax(maximum, foot->GetSF());
    }
    return maximum < 0.0 ? kFeetStateU : maximum;
}

double CBSFFeetState::CalculateAvgSF() const
{
    double sum = 0.0;
    int count = 0;
    for (uint i = 0; i < m_Feet.count(); ++i) {
        const CBSFFoot* foot = m_Feet[i];
        if (foot && foot->IsSFCalculated()) {
            sum += foot->GetSF();
            ++count;
        }
    }
    // Only calculated feet count: 0.2 and 0.4 average to 0.3, and none gives the undefined value.
    return count > 0 ? sum / count : kFeetStateU;
}

// Takes the mean of the average gaps of the two feet with the highest values, and each of those
// lookups sorts the list again. Fewer than two feet, or either gap undefined, gives the undefined
// value.
double CBSFFeetState::CalculateAvgGap()
{
    if (m_Feet.count() < 2)
        return kFeetStateU;
    const CBSFFoot* first = GetSortedFootAt(0);
    const CBSFFoot* second = GetSortedFootAt(1);
    if (!first || !second)
        return kFeetStateU;
    const double firstGap = first->CalculateAvgGap();
    const double secondGap = second->CalculateAvgGap();
    if (firstGap == kFeetStateU || secondGap == kFeetStateU)
        return kFeetStateU;
    return (firstGap + secondGap) * 0.5;
}

int CBSFFeetState::GetFeetCount(double low, double high) const
{
    int count = 0;
    for (uint i = 0; i < m_Feet.count(); ++i) {
        const CBSFFoot* foot = m_Feet[i];
        // Both bounds are included, and only calculated feet are counted.
        if (foot && foot->IsSFCalculated() && low <= foot->GetSF() && foot->GetSF() <= high)
            ++count;
    }
    return count;
}

int CBSFFeetState::GetMeasuredFeetCount() const
{
    int count = 0;
    for (uint i = 0; i < m_Feet.count(); ++i) {
        const CBSFFoot* foot = m_Feet[i];
        count += foot && foot->IsSFCalculated() ? 1 : 0;
    }
    return count;
}

int CBSFFeetState::GetGapsMeasuredFeetCount() const
{
    int count = 0;
    for (uint i = 0; i < m_Feet.count(); ++i) {
        const CBSFFoot* foot = m_Feet[i];
        // Only feet with every gap measured are counted.
        count += foot && foot->CountOfMeasuredGaps() == CBSFFoot::NUMBER_OF_GAPS ? 1 : 0;
    }
    return count;
}

bool CBSFFeetState::IsEveryFootMeasured() const
{
    return GetMeasuredFeetCount() == GetFeetCount();
}

bool CBSFFeetState::IsEveryFootOk() const
{
    int count = 0;
    for (uint i = 0; i < m_Feet.count(); ++i) {
        const CBSFFoot* foot = m_Feet[i];
        count += foot && foot->IsOk() ? 1 : 0;
    }
    return count == GetFeetCount();
}

bool CBSFFeetState::IsGapsMeasurementNeeded()
{
    for (uint i = 0; i < m_Feet.count(); ++i) {
        const CBSFFoot* foot = m_Feet[i];
        // Returns true at the first foot that has the gap flag set.
        if (foot && foot->CheckFlag(CBSFFoot::FLAG_MEASURE_GAPS))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Building and copying feet

bool CBSFFeetState::ResetFeetState(long pairs)
{
    InitializeTime();
    // Negative pairs give 0 feet, and the total is capped at MAXIMUM_NUMBER_OF_FEET. For example,
    // pairs 2 gives 4 feet.
    const long target = qMin(pairs >= 0 ? 2 * pairs : 0L, MAXIMUM_NUMBER_OF_FEET);
    // Extra feet are taken from the end and deleted.
    while (long(m_Feet.count()) > target)
        delete m_Feet.take(m_Feet.count() - 1);
    while (long(m_Feet.count()) < target) {
        CBSFFoot* foot = new (std::nothrow) CBSFFoot(this, "");
        // If an allocation fails, the list keeps the feet made so far and false is returned.
        if (!foot)
            return false;
        m_Feet.append(foot);
    }
    for (uint i = 0; i < m_Feet.count(); ++i) {
        CBSFFoot* foot = m_Feet[i];
        // Feet alternate between location values 0 and 1, and each pair shares a position. With 4
        // feet that gives (0,0), (1,0), (0,1) and (1,1).
        foot->SetLocationPosition(CBFoot::ELocation(i % 2), int(i / 2));
        foot->Reset();
    }
    emit signalModified();
    return true;
}

bool CBSFFeetState::ResetFeetState(CBMachine* machine)
{
    CopyMachineInformation(machine);
    InitializeTime();
    if (!machine)
        return ResetFeetState(0L);
    // Only a machine with exactly two fixations gets feet. Any other machine gives 0 pairs, an
    // empty list and false from the check below.
    const long pairs = machine->GetNumberOfFixations() == 2 ? 2 : 0;
    if (!ResetFeetState(pairs))
        return false;
    if (m_Feet.count() != 4)
        return false;
    // Sets closer and farther explicitly at positions 0 and pairs-1, which is 1.
    m_Feet[0]->SetLocationPosition(CBFoot::LOCATION_CLOSER, 0);
    m_Feet[1]->SetLocationPosition(CBFoot::LOCATION_FARTHER, 0);
    m_Feet[2]->SetLocationPosition(CBFoot::LOCATION_CLOSER, int(pairs - 1));
    m_Feet[3]->SetLocationPosition(CBFoot::LOCATION_FARTHER, int(pairs - 1));
    return true;
}

CBSFFoot* CBSFFeetState::CopyFoot(const CBSFFoot& foot, const char* method)
{
    CBSFFoot* copy = new (std::nothrow) CBSFFoot(foot);
    if (!copy) {
        // A failed copy clears the whole list, so a caller never keeps a partly copied list.
        SetError(KIND_NO_MEMORY, kFeetStateMessageNoFoot, method, "");
        RemoveAllFeet();
        return nullptr;
    }
    // The copy is moved to belong to this state instead of the source's.
    copy->SetFeetState(this);
    return copy;
}

bool CBSFFeetState::CopyListOfFeet(const CBSFFeetState& other)
{
    if (this == &other)
        return true;
    RemoveAllFeet();
    for (uint i = 0; i < other.m_Feet.count(); ++i) {
        const CBSFFoot* source = other.m_Feet[i];
        // Null entries are skipped, so the copy can be shorter than the source.
        if (!source)
            continue;
        CBSFFoot* copy = CopyFoot(*source, "CopyListOfFeetStates");
        if (!copy)
            return false;
        m_Feet.append(copy);
    }
    return true;
}

bool CBSFFeetState::CopyAndFlipListOfFeet(const CBSFFeetState& other)
{
    // Mirroring a state onto itself is refused with false, whereas CopyListOfFeet accepts itself
    // with true.
    if (this == &other)
        return false;
    RemoveAllFeet();
    for (uint i = 0; i < other.m_Feet.count(); ++i) {
        const CBSFFoot* source = other.m_Feet[i];
        if (!source)
            continue;
        CBSFFoot* copy = CopyFoot(*source, "CopyAndFlipListOfFeet");
        if (!copy)
            return false;
        // Closer and farther swap, and any other location becomes LOCATION_BOTH.
        CBFoot::ELocation location = CBFoot::LOCATION_BOTH;
        if (source->GetLocation() == CBFoot::LOCATION_CLOSER)
            location = CBFoot::LOCATION_FARTHER;
        else if (source->GetLocation() == CBFoot::LOCATION_FARTHER)
            location = CBFoot::LOCATION_CLOSER;
        // Position 1 becomes 0, and every other position becomes 1.
        copy->SetLocationPosition(location, source->GetPosition() == 1 ? 0 : 1);
        // Gaps are reversed: copy gap g takes source gap NUMBER_OF_GAPS-1-g, so the first gap gets
        // the source's last.
        if (copy->CountOfMeasuredGaps() > 0) {
            double values[CBSFFoot::NUMBER_OF_GAPS];
            QString texts[CBSFFoot::NUMBER_OF_GAPS];
            for (int g = 0; g < CBSFFoot::NUMBER_OF_GAPS; ++g) {
                const CBValue& gap = source->GetGap(CBSFFoot::EGapPosition(CBSFFoot::NUMBER_OF_GAPS - 1 - g));
                values[g] = gap.GetUnitValue();
                texts[g] = gap.GetString(true);
            }
            for (int g = 0; g < CBSFFoot::NUMBER_OF_GAPS; ++g)
                copy->SetGap(CBSFFoot::EGapPosition(g), values[g], texts[g]);
        }
        m_Feet.append(copy);
    }
    return true;
}

void CBSFFeetState::RemoveAllFeet()
{
    // Auto-delete is on only while clearing, so that clear deletes every foot. It is then switched
    // off again so that take in ResetFeetState hands back feet without deleting them. The signal
    // is sent even when the list was already empty.
    m_Feet.setAutoDelete(true);
    m_Feet.clear();
    m_Feet.setAutoDelete(false);
    emit signalModified();
}

void CBSFFeetState::ClearAllFeet()
{
    for (uint i = 0; i < m_Feet.count(); ++i)
        m_Feet[i]->Clear();
}

void CBSFFeetState::SwitchFlags(int mask, bool on)
{
    for (uint i = 0; i < m_Feet.count(); ++i)
        m_Feet[i]->SwitchFlags(mask, on);
}

// ---------------------------------------------------------------------------
// Record

bool CBSFFeetState::Serialize(CBArchive& archive)
{
    // Begin and End frame the record: the base object, then the minimum value, the feet and the
    // time.
    if (!Begin(archive, CLASS_ID))
        return false;
    CBObject::Serialize(archive);
    if (archive.IsStoring())
        archive << m_MinSF;
    else
        archive >> m_MinSF;
    // Feet that cannot be read leave the rest of the record to End, so the
    // time is not taken from their bytes.
    if (SerializeSoftFoot(archive) || archive.IsStoring()) {
        if (archive.IsStoring())
            archive << m_Time;
        else
            archive >> m_Time;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBSFFeetState::SerializeSoftFoot(CBArchive& archive)
{
    if (archive.IsStoring()) {
        archive << int(m_Feet.count());
        for (uint i = 0; i < m_Feet.count(); ++i) {
            CBSFFoot* foot = m_Feet[i];
            if (!foot)
                return false;
            foot->Serialize(archive);
        }
        return archive.GetLastError(false) == 0;
    }
    RemoveAllFeet();
    int count = 0;
    // When loading, the list is emptied before the count is read.
    archive >> count;
    // A count the record cannot hold is refused before any foot is made.
    if (count > archive.GetLastObjectUnreadBytes() / kFeetStateFootRecordSize)
        return false;
    // Reading stops at the first archive error. A foot whose read failed is still added to the
    // list.
    for (int i = 0; i < count && archive.GetLastError(false) == 0; ++i) {
        CBSFFoot* foot = new (std::nothrow) CBSFFoot(this, "");
        if (!foot)
            return false;
        foot->Serialize(archive);
        m_Feet.append(foot);
    }
    return archive.GetLastError(false) == 0;
}
