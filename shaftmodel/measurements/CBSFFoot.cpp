/*
 * Models one foot of a soft-foot measurement and works out how far it gives way, either from two
 * sensor readings (bolt tight, then loosened) or from four feeler-gauge gaps. Calculate runs
 * CalculateAngle, CalculateOffset and CalculateSF in that order, and the later two read the angle
 * stored by the first. The value and each gap are CBValues whose changes are re-emitted as the
 * foot's own signalModified. The foot holds a guarded link to its CBSFFeetState, which supplies
 * the feet distance and the tolerance, and follows changes of that distance to recompute the
 * value. Serialize writes the key and results first, then a count-prefixed block of gaps.
 */
#include "shaftmodel/measurements/CBSFFoot.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXMath.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/train/CBMachine.h"

#include <QtGlobal>

#include <cmath>

namespace {

// Marks an undefined angle, offset, value or distance. Every check compares against it by
// equality, and gap and value checks also treat negative numbers as not measured.
const double kSFFootU = CJXUnit::UNDEFINED_VALUE;
const long kSFFootMessageNoValue = 340000;
// A stored value takes at least its record head.
const qint64 kSFFootValueRecordSize = 12;

} // namespace

CBSFFoot::CBSFFoot(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

// The measurement is both the Qt parent and the linked state, so the feet-distance connection
// exists from construction on.
CBSFFoot::CBSFFoot(CBSFFeetState* feetState, const char* name)
    : CBObject(feetState, name)
{
    Init();
    SetFeetState(feetState);
}

CBSFFoot::CBSFFoot(const CBSFFoot& other)
    : CBObject(nullptr, nullptr)
{
    Init();
    Copy(other);
}

CBSFFoot::~CBSFFoot()
{
    // Unlinking also drops the connection to the measurement's feet distance.
    SetFeetState(nullptr);
    // The values' last signals must not reach a foot that is half gone.
    disconnect(&m_SF, nullptr, this, nullptr);
    for (CBValue& gap : m_aGaps)
        disconnect(&gap, nullptr, this, nullptr);
}

void CBSFFoot::Init()
{
    // Each value is shown as a small distance and validated with this foot as context.
    PrepareValue(m_SF);
    connect(&m_SF, &CBBaseValue::signalModified, this, &CBObject::signalModified);
    for (CBValue& gap : m_aGaps) {
        PrepareValue(gap);
        connect(&gap, &CBBaseValue::signalModified, this, &CBObject::signalModified);
    }
}

void CBSFFoot::PrepareValue(CBValue& value)
{
    value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    value.SetValidateMethod(&CBSFFoot::ValidateSoftFoot, this);
}

int CBSFFoot::GapIndex(EGapPosition position)
{
    // Positions outside the range are clamped rather than refused: 7 reads gap 3 and -1 reads gap
    // 0.
    return qBound(0, int(position), NUMBER_OF_GAPS - 1);
}

void CBSFFoot::Copy(const CBSFFoot& other)
{
    if (this == &other)
        return;
    // The link moves without its connection; linking anew connects.
    QObject::disconnect(m_FeetDistanceConnection);
    m_FeetDistanceConnection = QMetaObject::Connection();
    m_pFeetState = other.m_pFeetState;
    m_iPosition = other.m_iPosition;
    m_eLocation = other.m_eLocation;
    m_bManualInput = other.m_bManualInput;
    m_SF = other.m_SF;
    m_dAngle = other.m_dAngle;
    m_dOffset = other.m_dOffset;
    m_iFlags = other.m_iFlags;
    for (int i = 0; i < NUMBER_OF_GAPS; ++i) {
        m_aGaps[i] = other.m_aGaps[i];
        // PrepareValue runs again after each assignment, so every gap keeps the small-distance
        // representation and this foot as its validation context, whatever the assignment carried
        // over.
        PrepareValue(m_aGaps[i]);
    }
    emit signalModified();
}

CBSFFoot& CBSFFoot::operator=(const CBSFFoot& other)
{
    Copy(other);
    emit signalModified();
    return *this;
}

void CBSFFoot::SetSF(double value)
{
    m_SF = value;
    emit signalModified();
}

void CBSFFoot::SetGap(EGapPosition position, double value, const QString& text)
{
    CBValue& gap = GetGap(position);
    // An equal value with the same text changes nothing and sends no signal.
    if (gap.IsEqual(value, text))
        return;
    gap.SetValueAndString(value, text);
    emit signalModified();
}

void CBSFFoot::SetAngle(double angle)
{
    if (angle == m_dAngle)
        return;
    m_dAngle = angle;
    // A value depends on its angle, so a new angle leaves it undefined until CalculateSF runs with
    // that angle.
    m_SF = kSFFootU;
    emit signalModified();
}

void CBSFFoot::SetOffset(double offset)
{
    if (offset == m_dOffset)
        return;
    m_dOffset = offset;
    emit signalModified();
}

void CBSFFoot::SetLocationPosition(CBFoot::ELocation location, int position)
{
    if (location == m_eLocation && position == m_iPosition)
        return;
    m_eLocation = location;
    m_iPosition = position;
    emit signalModified();
}

void CBSFFoot::SetManualInput(bool manual)
{
    if (manual == m_bManualInput)
        return;
    m_bManualInput = manual;
    emit signalModified();
}

void CBSFFoot::SwitchFlags(int mask, bool on)
{
    if (on)
        m_iFlags |= mask;
    else
        m_iFlags &= ~mask;
}

CBSFFeetState* CBSFFoot::GetFeetState() const
{
    return m_pFeetState.data();
}

void CBSFFoot::SetFeetState(CBSFFeetState* feetState)
{
    // Returns early only when both pointers are null, or when this state is already linked with a
    // live connection. Copy drops the connection but keeps the link, so linking the same state
    // again reconnects.
    if (feetState == m_pFeetState.data() && (!feetState || m_FeetDistanceConnection))
        return;
    QObject::disconnect(m_FeetDistanceConnection);
    m_FeetDistanceConnection = QMetaObject::Connection();
    m_pFeetState = feetState;
    if (feetState) {
        // Each change of the feet distance reaches slotFeetDistanceChanged.
        m_FeetDistanceConnection = connect(&feetState->GetFeetDistance(), &CBBaseValue::signalModified, this,
            &CBSFFoot::slotFeetDistanceChanged);
    }
}

// ---------------------------------------------------------------------------
// Calculations

double CBSFFoot::GetVSupportAngle() const
{
    const CBSFFeetState* state = GetFeetState();
    const CBMachine* machine = state ? state->GetMachine() : nullptr;
    // Without a linked machine, or with no V support, there is no correction.
    if (!machine || !machine->GetVSupport())
        return 0.0;
    const CBValue& value = m_eLocation == CBFoot::LOCATION_CLOSER ? machine->GetVSupportAngleFront()
                                                                  : machine->GetVSupportAngleBack();
    const double angle = value.IsDefined() ? std::fabs(value.GetValue()) : 0.0;
    // The closer foot gets a negative angle and the other foot a positive one, whatever sign the
    // machine stores; an undefined setting counts as 0.
    return m_eLocation == CBFoot::LOCATION_CLOSER ? -angle : angle;
}

double CBSFFoot::CalculateAngle(CBMeasuredPoint before, CBMeasuredPoint after, double planeDistance)
{
    const bool readingsDefined = before.IsDefined(true) && after.IsDefined(true);
    // !(planeDistance > 0.0) also rejects NaN. Undefined readings, an unusable distance or a
    // missing measurement make the angle undefined, and SetAngle then makes the value undefined as
    // well.
    if (!readingsDefined || planeDistance == kSFFootU || !(planeDistance > 0.0) || !GetFeetState()) {
        SetAngle(kSFFootU);
        return m_dAngle;
    }
    // The reading angle and the V support angle are both in degrees and are added before the
    // conversion.
    const double theta = CJXUnit::Degree2Rad(before.GetAngle() + GetVSupportAngle());
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    const double beforeH = before.GetXAtSecondPlane() * s - before.GetXAtFirstPlane() * s;
    const double beforeV = before.GetYAtSecondPlane() * c - before.GetYAtFirstPlane() * c;
    const double afterH = after.GetXAtSecondPlane() * s - after.GetXAtFirstPlane() * s;
    const double afterV = after.GetYAtSecondPlane() * c - after.GetYAtFirstPlane() * c;
    // Sums the absolute change of tilt in the vertical and the horizontal direction. For example,
    // beforeV 0, afterV 0.05, planeDistance 100 and no horizontal change give atan(0.001), about
    // 0.001 rad.
    const double angle
        = std::fabs(std::atan(2.0 * afterV / planeDistance) - std::atan(2.0 * beforeV / planeDistance))
        + std::fabs(std::atan(2.0 * afterH / planeDistance) - std::atan(2.0 * beforeH / planeDistance));
    SetAngle(angle);
    return m_dAngle;
}

double CBSFFoot::CalculateOffset(CBMeasuredPoint before, CBMeasuredPoint after, double distance)
{
    // The offset needs the second plane of both readings and a defined angle, so CalculateAngle
    // must run first.
    const bool secondPlane = before.GetXAtSecondPlane() != kSFFootU && before.GetYAtSecondPlane() != kSFFootU
        && after.GetXAtSecondPlane() != kSFFootU && after.GetYAtSecondPlane() != kSFFootU;
    if (m_dAngle == kSFFootU || !secondPlane || distance == kSFFootU || !(distance > 0.0)) {
        SetOffset(kSFFootU);
        return m_dOffset;
    }
    const double theta = CJXUnit::Degree2Rad(before.GetAngle());
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    // r is the radial shift at the first plane. The offset is what remains after taking away the
    // shift that the tilt alone explains over distance.
    const double r = std::sqrt(std::pow(before.GetXAtFirstPlane() * s - after.GetXAtFirstPlane() * s, 2.0)
        + std::pow(before.GetYAtFirstPlane() * c - after.GetYAtFirstPlane() * c, 2.0));
    SetOffset(r - std::tan(m_dAngle) * distance);
    return m_dOffset;
}

double CBSFFoot::CalculateSF()
{
    // A calculated value replaces a typed-in one, so the manual mark is cleared first.
    SetManualInput(false);
    CBSFFeetState* state = GetFeetState();
    const double distance = state ? state->GetFeetDistance().GetValue() : kSFFootU;
    double value = kSFFootU;
    // Example: angle 0.001 rad and feet distance 500 give about 0.5. A negative or undefined
    // distance, a missing measurement or an undefined angle leave the value undefined.
    if (distance >= 0.0 && distance != kSFFootU && m_dAngle != kSFFootU)
        value = std::fabs(CJXMath::Tan(m_dAngle) * distance);
    SetSF(value);
    return GetSF();
}

bool CBSFFoot::Calculate(
    CBMeasuredPoint before, CBMeasuredPoint after, double planeDistance, double offsetDistance)
{
    // The order matters: the offset and the value both read the angle stored by this call.
    CalculateAngle(before, after, planeDistance);
    CalculateOffset(before, after, offsetDistance);
    return CalculateSF() != kSFFootU;
}

bool CBSFFoot::CalculateSFFromGaps()
{
    // A value comes from the gaps only when all four are defined. For example, gaps 0.1, 0.2, 0.3
    // and 0.2 give 0.2.
    bool all = true;
    for (const CBValue& gap : m_aGaps)
        all = all && gap.IsDefined();
    SetSF(all ? CalculateAvgGap() : kSFFootU);
    SetManualInput(false);
    return all;
}

bool CBSFFoot::IsGapMeasured(const CBValue& gap)
{
    // Negative and undefined gaps both count as not measured.
    return gap.GetValue() >= 0.0 && gap.GetValue() != kSFFootU;
}

double CBSFFoot::CalculateAvgGap() const
{
    double sum = 0.0;
    int count = 0;
    for (const CBValue& gap : m_aGaps) {
        if (IsGapMeasured(gap)) {
            sum += gap.GetValue();
            ++count;
        }
    }
    // With no measured gap the result is undefined, so there is never a division by zero.
    return count > 0 ? sum / count : kSFFootU;
}

int CBSFFoot::CountOfMeasuredGaps() const
{
    int count = 0;
    for (const CBValue& gap : m_aGaps)
        count += IsGapMeasured(gap) ? 1 : 0;
    return count;
}

double CBSFFoot::GetMinGap() const
{
    double minimum = kSFFootU;
    for (const CBValue& gap : m_aGaps) {
        // The first measured gap seeds the minimum; unmeasured gaps are skipped.
        if (IsGapMeasured(gap) && (minimum == kSFFootU || gap.GetValue() < minimum))
            minimum = gap.GetValue();
    }
    return minimum;
}

double CBSFFoot::GetMaxGap() const
{
    double maximum = kSFFootU;
    for (const CBValue& gap : m_aGaps) {
        if (IsGapMeasured(gap) && (maximum == kSFFootU || gap.GetValue() > maximum))
            maximum = gap.GetValue();
    }
    return maximum;
}

double CBSFFoot::GetMinSF() const
{
    const CBSFFeetState* state = GetFeetState();
    // Without a measurement the tolerance is 0, so any calculated value then counts as soft.
    return state ? state->GetMinSF() : 0.0;
}

bool CBSFFoot::IsSFCalculated() const
{
    return GetSF() >= 0.0 && GetSF() != kSFFootU;
}

bool CBSFFoot::IsSoft() const
{
    return IsSFCalculated() && GetSF() >= GetMinSF();
}

bool CBSFFoot::IsOk() const
{
    // An undefined value is neither soft nor ok.
    return IsSFCalculated() && !IsSoft();
}

void CBSFFoot::slotFeetDistanceChanged()
{
    // Typed-in values, and feet whose angle is undefined, are left alone when the feet distance
    // changes.
    if (!m_bManualInput && m_dAngle != kSFFootU)
        CalculateSF();
}

// ---------------------------------------------------------------------------
// Resetting

void CBSFFoot::Reset()
{
    // The 0xFFFF mask clears every diagnosis flag, with no signal.
    SwitchFlags(0xFFFF, false);
    SetAngle(kSFFootU);
    SetOffset(kSFFootU);
    // SetAngle clears the value only when the angle changes, so this assignment covers a foot
    // whose angle was already undefined.
    m_SF = kSFFootU;
}

void CBSFFoot::ClearAllGaps()
{
    bool changed = false;
    for (CBValue& gap : m_aGaps) {
        if (gap.IsDefined()) {
            gap.SetUndefined();
            changed = true;
        }
    }
    // A single signal covers any number of cleared gaps, and none is sent when every gap was
    // already undefined.
    if (changed)
        emit signalModified();
}

void CBSFFoot::Clear()
{
    ClearAllGaps();
    // These are plain assignments, so the only signal Clear can send comes from ClearAllGaps.
    m_SF = kSFFootU;
    m_dAngle = kSFFootU;
    m_dOffset = kSFFootU;
    m_bManualInput = false;
}

bool CBSFFoot::ValidateSoftFoot(void* value, void*, QString& message)
{
    // A null pointer is refused with a message. Otherwise the value must be a precise dimension
    // that is not negative, with both bounds allowed.
    if (!value) {
        message = g_Translator.GetString(kSFFootMessageNoValue);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_DIMENSION_PRECISE_NOT_NEGATIVE, message, true, true);
}

// ---------------------------------------------------------------------------
// Record

bool CBSFFoot::Serialize(CBArchive& archive)
{
    // When Begin fails, nothing is read or written.
    if (!Begin(archive, CLASS_ID))
        return false;
    CBObject::Serialize(archive);
    if (archive.IsStoring()) {
        // The location goes into the archive as an int and is cast back to its enum on reading.
        archive << int(m_eLocation) << m_iPosition << m_SF << m_dAngle << m_dOffset << m_bManualInput;
    } else {
        int location = int(m_eLocation);
        archive >> location >> m_iPosition >> m_SF >> m_dAngle >> m_dOffset >> m_bManualInput;
        m_eLocation = CBFoot::ELocation(location);
    }
    // SerializeGaps does nothing once the archive holds an error, so the result reflects every
    // step up to End.
    SerializeGaps(archive);
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBSFFoot::SerializeGaps(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        // The count is written first, so a reader can accept a count different from its own.
        archive << int(NUMBER_OF_GAPS);
        for (const CBValue& gap : m_aGaps)
            archive << gap;
        return archive.GetLastError(false) == 0;
    }
    for (CBValue& gap : m_aGaps)
        gap = 0.0;
    int count = 0;
    archive >> count;
    // Each gap is a record of its own: a count the record cannot hold is
    // refused before anything is read.
    if (count > archive.GetLastObjectUnreadBytes() / kSFFootValueRecordSize)
        return false;
    // With 30 unread bytes at most 2 gaps fit, so a count of 3 is refused. A count of 6 stores
    // four gaps and reads two into a discarded value; a count of 2 leaves gaps 2 and 3 at 0; a
    // negative count reads nothing.
    for (int i = 0; i < count && archive.GetLastError(false) == 0; ++i) {
        if (i < NUMBER_OF_GAPS) {
            archive >> m_aGaps[i];
        } else {
            CBValue skipped;
            archive >> skipped;
        }
    }
    return archive.GetLastError(false) == 0;
}
