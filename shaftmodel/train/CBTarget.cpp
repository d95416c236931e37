/*
 * Keeps a coupling target that follows a linked coupling's type, format and dimensions until the
 * user sets them by hand. For short flexible couplings it also keeps an angle and offset per side
 * and derives the whole coupling's values from them. Values come in through SetValues,
 * SetAngleAndOffset and FlipTarget, and the readers hand every type but the short flexible one to
 * CBBaseCoupling. SetCoupling connects the coupling's change signals, and the manual flags stop
 * the slots from overwriting values entered by hand.
 */
#include "shaftmodel/train/CBTarget.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBMath.h"
#include "basemodel/CBTranslator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBCoupling.h"

#include <QSignalBlocker>

#include <cmath>

namespace {

// The undefined marker is compared with ==, so only that exact value counts as missing.
const double TARGET_U = CJXUnit::UNDEFINED_VALUE;
// Values with a magnitude below this count as zero, for example 5e-7.
const double TARGET_ZERO_LIMIT = 1e-6;
const double TARGET_SAME_DIMENSION_LIMIT = 1e-4;
// The side names are three consecutive message numbers: this one for side 0, +1 for side 1 and +2
// for any other side.
const long TARGET_MSG_SIDE_NAME = 320000;

bool TargetIsUndefined(double value)
{
    return value == TARGET_U;
}

bool TargetIsDirection(EDirection direction)
{
    return direction == DIRECTION_X || direction == DIRECTION_Y;
}

// Mirrored values change sign; a missing one stays missing.
double TargetNegated(double value)
{
    return TargetIsUndefined(value) ? TARGET_U : -value;
}

// old - (before - now), or undefined when any of them is.
double TargetShifted(double old, double before, double now)
{
    if (TargetIsUndefined(old) || TargetIsUndefined(before) || TargetIsUndefined(now))
        return TARGET_U;
    // Moves a combined value by one part's change: combined 0.5 with a side going from 0.2 to 0.3
    // gives 0.5 - (0.2 - 0.3) = 0.6.
    return old - (before - now);
}

bool TargetCountsAsZero(double value)
{
    // A missing value also counts as zero, so a target with nothing entered is treated like an
    // all-zero target.
    return TargetIsUndefined(value) || std::fabs(value) < TARGET_ZERO_LIMIT;
}

bool TargetAllCountAsZero(const double (&values)[4])
{
    for (double value : values)
        if (!TargetCountsAsZero(value))
            return false;
    return true;
}

bool TargetDiffersInMm(double a, double b)
{
    // Dimensions within 1e-4 of each other count as the same, so 100.00005 and 100.0 match.
    return std::fabs(a - b) >= TARGET_SAME_DIMENSION_LIMIT;
}

} // namespace

const double CBTarget::DEFAULT_DIAMETER_VALUE_MM = 100.0;
const double CBTarget::DEFAULT_DIAMETER_VALUE_INCH = 10.0;

// One list for all targets, filled on first use by GetAvailableSides.
QList<CBTarget::ECouplingSide> CBTarget::m_aSide;

CBTarget::CBTarget(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , CBBaseCoupling()
{
    Init();
}

CBTarget::CBTarget(CBCoupling* coupling, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , CBBaseCoupling()
{
    Init();
    // Init runs first so that SetCoupling can overwrite the defaults with the coupling's type and
    // format.
    SetCoupling(coupling);
}

CBTarget::CBTarget(const CBTarget* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , CBBaseCoupling(source)
{
    Init();
    if (!source)
        return;
    // A copy is new, not a change.
    const QSignalBlocker blocker(this);
    // The side arrays hold two entries, one per direction.
    for (int direction = 0; direction < 2; ++direction) {
        m_aAngleSide0[direction] = source->m_aAngleSide0[direction];
        m_aOffsetSide0[direction] = source->m_aOffsetSide0[direction];
        m_aAngleSide1[direction] = source->m_aAngleSide1[direction];
        m_aOffsetSide1[direction] = source->m_aOffsetSide1[direction];
    }
    m_eSide = source->m_eSide;
    // The copy shares the source's coupling but connects only its destroyed signal, so it does not
    // follow that coupling's dimension or format changes.
    m_pCoupling = source->m_pCoupling;
    m_bManualDiameter = source->m_bManualDiameter;
    m_bManualLength = source->m_bManualLength;
    m_bManualFormat = source->m_bManualFormat;
    CBBaseCoupling::operator=(*source);
    // Not followed, but let go of when it ends, so the pointer never dangles.
    if (m_pCoupling)
        connect(static_cast<CBObject*>(m_pCoupling), &QObject::destroyed, this,
            &CBTarget::slotCouplingDestroyed, Qt::DirectConnection);
}

// Disconnects from the coupling first, so that its signals no longer reach this object while it is
// being destroyed.
CBTarget::~CBTarget()
{
    if (m_pCoupling)
        ConnectCoupling(false);
    m_pCoupling = nullptr;
    // The side values announce their end to a target that is gone by then.
    for (int direction = 0; direction < 2; ++direction)
        for (CBValue* value : { &m_aAngleSide0[direction], &m_aOffsetSide0[direction],
                 &m_aAngleSide1[direction], &m_aOffsetSide1[direction] })
            value->blockSignals(true);
}

// Starts with side 0, no coupling, no manual flags, default dimensions for the current unit and
// all side values at zero. Every side value forwards its changes as the target's own.
void CBTarget::Init()
{
    m_eSide = SIDE_0;
    m_pCoupling = nullptr;
    m_bManualDiameter = false;
    m_bManualLength = false;
    m_bManualFormat = false;

    ResetDiameter();
    ResetLeftDiameter();
    ResetLength();

    ResetValues();
    for (int direction = 0; direction < 2; ++direction) {
        for (CBValue* value : { &m_aAngleSide0[direction], &m_aOffsetSide0[direction],
                 &m_aAngleSide1[direction], &m_aOffsetSide1[direction] }) {
            value->SetValueAndString(0.0, QStringLiteral(""));
            value->SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
            connect(value, &CBBaseValue::signalModified, this, &CBObject::signalModified);
        }
    }
    ConnectBaseCouplingProperties(this);
    ClearState(false);
}

int CBTarget::GetClassID() const
{
    return CLASS_ID;
}

// The coupling pointer is not copied, so the target stays linked to its own coupling; a single
// change signal follows the whole copy.
CBTarget& CBTarget::operator=(const CBTarget& other)
{
    if (&other == this)
        return *this;
    m_eSide = other.m_eSide;
    for (int direction = 0; direction < 2; ++direction) {
        m_aAngleSide0[direction] = other.m_aAngleSide0[direction];
        m_aOffsetSide0[direction] = other.m_aOffsetSide0[direction];
        m_aAngleSide1[direction] = other.m_aAngleSide1[direction];
        m_aOffsetSide1[direction] = other.m_aOffsetSide1[direction];
    }
    m_bManualDiameter = other.m_bManualDiameter;
    m_bManualLength = other.m_bManualLength;
    m_bManualFormat = other.m_bManualFormat;
    CBBaseCoupling::operator=(other);
    emit signalModified();
    return *this;
}

void CBTarget::PropagateError(long kind, long messageID, const QString& method, const QString& text)
{
    SetError(kind, messageID, method, text);
}

void CBTarget::EmitChangedSignal()
{
    emit signalModified();
}

// Returns the array of two per-direction values, indexed directly by EDirection, which relies on
// the two directions being 0 and 1. Any side but 0 or 1 gives null, so callers pass only those.
CBValue* CBTarget::SideAngles(int side)
{
    if (side == SIDE_0)
        return m_aAngleSide0;
    if (side == SIDE_1)
        return m_aAngleSide1;
    return nullptr;
}

CBValue* CBTarget::SideOffsets(int side)
{
    if (side == SIDE_0)
        return m_aOffsetSide0;
    if (side == SIDE_1)
        return m_aOffsetSide1;
    return nullptr;
}

// Dimensions and format

double CBTarget::GetDefaultDiameterInCurrentUnits() const
{
    // Both inch systems get 10 and every other unit gets 100, so the default is a fixed number in
    // each system, not a conversion of one value.
    switch (CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit()) {
    case CJXUnit::SYSTEM_INCH_MILS:
    case CJXUnit::SYSTEM_INCH_THOU:
        return DEFAULT_DIAMETER_VALUE_INCH;
    default:
        return DEFAULT_DIAMETER_VALUE_MM;
    }
}

double CBTarget::GetDefaultLengthInCurrentUnits() const
{
    return GetDefaultDiameterInCurrentUnits();
}

// The empty text means no user-typed string goes with the default.
void CBTarget::ResetDiameter()
{
    SetDiameter(GetDefaultDiameterInCurrentUnits(), QStringLiteral(""));
}

void CBTarget::ResetLeftDiameter()
{
    SetLeftDiameter(GetDefaultDiameterInCurrentUnits(), QStringLiteral(""));
}

void CBTarget::ResetLength()
{
    SetCouplingLength(GetDefaultLengthInCurrentUnits(), QStringLiteral(""));
}

// Each manual setter raises its flag before the value is set, so the coupling slots stop
// following; both diameters share one flag.
void CBTarget::SetManualDiameter(double value, const QString& text)
{
    m_bManualDiameter = true;
    SetDiameter(value, text);
    emit signalModified();
}

void CBTarget::SetManualLeftDiameter(double value, const QString& text)
{
    m_bManualDiameter = true;
    SetLeftDiameter(value, text);
    emit signalModified();
}

void CBTarget::SetManualLength(double value, const QString& text)
{
    m_bManualLength = true;
    SetCouplingLength(value, text);
    emit signalModified();
}

void CBTarget::SetManualFormat(CBBaseCoupling::ECouplingFormat format)
{
    m_bManualFormat = true;
    SetCouplingFormat(format);
    emit signalModified();
}

// Lowering the flags neither emits a signal nor pulls the coupling's current values; they are
// taken up on the coupling's next change.
void CBTarget::ClearManualFlags()
{
    m_bManualDiameter = false;
    m_bManualLength = false;
    m_bManualFormat = false;
}

bool CBTarget::IsAnyManualFlagSet() const
{
    return m_bManualDiameter || m_bManualLength || m_bManualFormat;
}

// Without a coupling this is false. Spacers also compare the left diameter and the length, cardans
// the length, and every type the diameter and the format.
bool CBTarget::CheckIfDiameterAndLengthValuesAreDefault() const
{
    if (!m_pCoupling)
        return false;
    const CBBaseCoupling& coupling = *m_pCoupling;
    const ECouplingType type = coupling.GetCouplingType();
    if (type == CT_SPACER) {
        if (TargetDiffersInMm(GetCouplingLeftDiameter(), coupling.GetCouplingLeftDiameter()))
            return false;
        if (TargetDiffersInMm(GetCouplingLength().GetValue(), coupling.GetCouplingLength().GetValue()))
            return false;
    } else if (type == CT_CARDAN) {
        if (TargetDiffersInMm(GetCouplingLength().GetValue(), coupling.GetCouplingLength().GetValue()))
            return false;
    }
    if (TargetDiffersInMm(GetCouplingDiameter(), coupling.GetCouplingDiameter()))
        return false;
    return GetCouplingFormat() == coupling.GetCouplingFormat();
}

// Coupling and side

void CBTarget::ConnectCoupling(bool connecting)
{
    CBBaseCoupling& values = *m_pCoupling;
    CBObject* object = m_pCoupling;
    const struct {
        CBValue* value;
        void (CBTarget::*slot)();
    } links[] = {
        { &values.GetDiameter(), &CBTarget::slotCouplingDiameterModified },
        { &values.GetLeftDiameter(), &CBTarget::slotCouplingLeftDiameterModified },
        { &values.GetCouplingLength(), &CBTarget::slotCouplingLengthModified },
    };
    if (connecting) {
        for (const auto& link : links)
            connect(link.value, &CBBaseValue::signalModified, this, link.slot, Qt::DirectConnection);
        connect(object, &CBObject::signalModified, this, &CBTarget::slotCouplingFormatModified,
            Qt::DirectConnection);
        connect(object, &QObject::destroyed, this, &CBTarget::slotCouplingDestroyed, Qt::DirectConnection);
    } else {
        for (const auto& link : links)
            disconnect(link.value, &CBBaseValue::signalModified, this, link.slot);
        disconnect(object, &CBObject::signalModified, this, &CBTarget::slotCouplingFormatModified);
        disconnect(object, &QObject::destroyed, this, &CBTarget::slotCouplingDestroyed);
    }
}

// The old coupling is disconnected first so that its signals stop reaching this target; null only
// unlinks. Type and format are copied at once, but the dimensions are taken only when the coupling
// reports a change.
void CBTarget::SetCoupling(CBCoupling* coupling)
{
    if (m_pCoupling)
        ConnectCoupling(false);
    m_pCoupling = coupling;
    if (!m_pCoupling)
        return;
    const CBBaseCoupling& values = *m_pCoupling;
    SetCouplingType(values.GetCouplingType());
    SetCouplingFormat(values.GetCouplingFormat());
    ConnectCoupling(true);
    emit signalModified();
}

void CBTarget::slotCouplingDestroyed()
{
    // The coupling is down to its QObject part: its values and their
    // connections are gone already.
    m_pCoupling = nullptr;
}

// Only short flexible couplings have sides; every other type reports side 0 whatever is stored.
CBTarget::ECouplingSide CBTarget::GetSide() const
{
    return GetCouplingType() == CT_SHORT_FLEX ? m_eSide : SIDE_0;
}

void CBTarget::SetSide(ECouplingSide side)
{
    if (side == m_eSide)
        return;
    m_eSide = side;
    emit signalModified();
}

// The list is filled on the first call and shared afterwards.
const QList<CBTarget::ECouplingSide>& CBTarget::GetAvailableSides()
{
    if (m_aSide.isEmpty())
        m_aSide << SIDE_0 << SIDE_1;
    return m_aSide;
}

// Unknown sides fall through to the third name.
QString CBTarget::GetSideName(ECouplingSide side) const
{
    switch (side) {
    case SIDE_0:
        return g_Translator.GetString(int(TARGET_MSG_SIDE_NAME));
    case SIDE_1:
        return g_Translator.GetString(int(TARGET_MSG_SIDE_NAME + 1));
    default:
        return g_Translator.GetString(int(TARGET_MSG_SIDE_NAME + 2));
    }
}

// Following the coupling

void CBTarget::slotCouplingDiameterModified()
{
    // A zero or missing coupling diameter resets the target to the unit's default instead of
    // copying it.
    if (!m_pCoupling || m_bManualDiameter)
        return;
    const double value = static_cast<CBBaseCoupling*>(m_pCoupling)->GetDiameter().GetUnitValue();
    if (TargetIsUndefined(value) || value == 0.0)
        ResetDiameter();
    else
        SetDiameter(value, QStringLiteral(""));
}

// Same rule as for the diameter, guarded by the same manual flag.
void CBTarget::slotCouplingLeftDiameterModified()
{
    if (!m_pCoupling || m_bManualDiameter)
        return;
    const double value = static_cast<CBBaseCoupling*>(m_pCoupling)->GetLeftDiameter().GetUnitValue();
    if (TargetIsUndefined(value) || value == 0.0)
        ResetLeftDiameter();
    else
        SetLeftDiameter(value, QStringLiteral(""));
}

// A zero or missing coupling length likewise falls back to the default length.
void CBTarget::slotCouplingLengthModified()
{
    if (!m_pCoupling || m_bManualLength)
        return;
    const double value = static_cast<CBBaseCoupling*>(m_pCoupling)->GetCouplingLength().GetUnitValue();
    if (TargetIsUndefined(value) || value == 0.0)
        ResetLength();
    else
        SetCouplingLength(value, QStringLiteral(""));
}

// The coupling's object-wide change signal drives this, so each of its changes leads to a compare,
// and the format is set only when it differs.
void CBTarget::slotCouplingFormatModified()
{
    if (!m_pCoupling || m_bManualFormat)
        return;
    const ECouplingFormat format = static_cast<CBBaseCoupling*>(m_pCoupling)->GetCouplingFormat();
    if (format != GetCouplingFormat())
        SetCouplingFormat(format);
}

// Values

bool CBTarget::GetAngle(double& angle, EDirection direction, int side)
{
    // For a short flexible coupling the whole angle is the sum of the side angles: 0.02 and -0.005
    // give 0.015. A missing side angle makes the sum missing.
    if (!TargetIsDirection(direction))
        return false;
    if (GetCouplingType() != CT_SHORT_FLEX)
        return CBBaseCoupling::GetAngle(angle, direction, side);
    if (side == SIDE_0 || side == SIDE_1) {
        angle = SideAngles(side)[direction].GetValue();
        return true;
    }
    if (side != SIDE_WHOLE)
        return false;
    const double angle0 = m_aAngleSide0[direction].GetValue();
    const double angle1 = m_aAngleSide1[direction].GetValue();
    angle = (TargetIsUndefined(angle0) || TargetIsUndefined(angle1)) ? TARGET_U : angle0 + angle1;
    return true;
}

// The whole offset is offset0 - offset1 / cos(angle1): 0.1, 0.05 and an angle of 0 give 0.05. It
// stays undefined when a part is missing or the cosine is 0.
bool CBTarget::GetOffset(double& offset, EDirection direction, int side)
{
    if (!TargetIsDirection(direction))
        return false;
    if (GetCouplingType() != CT_SHORT_FLEX)
        return CBBaseCoupling::GetOffset(offset, direction, side);
    if (side == SIDE_0 || side == SIDE_1) {
        offset = SideOffsets(side)[direction].GetValue();
        return true;
    }
    if (side != SIDE_WHOLE)
        return true;
    const double offset0 = m_aOffsetSide0[direction].GetValue();
    const double offset1 = m_aOffsetSide1[direction].GetValue();
    const double angle1 = m_aAngleSide1[direction].GetValue();
    offset = TARGET_U;
    if (!TargetIsUndefined(offset0) && !TargetIsUndefined(offset1) && !TargetIsUndefined(angle1)) {
        const double cosine = CBMath::Cos(angle1);
        if (cosine != 0.0)
            offset = offset0 - offset1 / cosine;
    }
    return true;
}

// For the whole coupling this reads the base's stored angle and offset, which the setters keep
// equal to the combination of the sides. For one side it reads that side's pair. Both are then
// turned into the format's first value.
bool CBTarget::GetFirstValue(double& value, EDirection direction, int side)
{
    if (GetCouplingType() != CT_SHORT_FLEX)
        return CBBaseCoupling::GetFirstValue(value, direction, side);
    if (!TargetIsDirection(direction) || side < SIDE_0 || side > SIDE_WHOLE)
        return false;
    double angle = TARGET_U;
    double offset = TARGET_U;
    if (side == SIDE_WHOLE) {
        CBBaseCoupling::GetAngle(angle, direction, side);
        CBBaseCoupling::GetOffset(offset, direction, side);
    } else {
        angle = SideAngles(side)[direction].GetValue();
        offset = SideOffsets(side)[direction].GetValue();
    }
    GetFirstValue(value, angle, offset);
    return true;
}

// Mirrors GetFirstValue for the format's second value.
bool CBTarget::GetSecondValue(double& value, EDirection direction, int side)
{
    if (GetCouplingType() != CT_SHORT_FLEX)
        return CBBaseCoupling::GetSecondValue(value, direction, side);
    if (!TargetIsDirection(direction) || side < SIDE_0 || side > SIDE_WHOLE)
        return false;
    double angle = TARGET_U;
    double offset = TARGET_U;
    if (side == SIDE_WHOLE) {
        CBBaseCoupling::GetAngle(angle, direction, side);
        CBBaseCoupling::GetOffset(offset, direction, side);
    } else {
        angle = SideAngles(side)[direction].GetValue();
        offset = SideOffsets(side)[direction].GetValue();
    }
    GetSecondValue(value, angle, offset);
    return true;
}

// For one side, the base first converts the entered pair, and its angle and offset are read back
// into the side. The whole values are then combined from both sides and written to the base, so
// that afterwards the base holds the whole coupling and not the side just entered.
bool CBTarget::SetValues(double first, double second, EDirection direction, ECouplingSide side)
{
    if (!TargetIsDirection(direction))
        return false;
    // Types without sides always store the whole coupling.
    if (GetCouplingType() != CT_SHORT_FLEX)
        side = SIDE_WHOLE;
    if (side == SIDE_0 || side == SIDE_1) {
        // A pair the value set refuses must not reach the side.
        if (!CBBaseCoupling::SetValues(first, second, direction))
            return false;
        double angle = TARGET_U;
        double offset = TARGET_U;
        CBBaseCoupling::GetAngle(angle, direction, side);
        CBBaseCoupling::GetOffset(offset, direction, side);
        SideAngles(side)[direction].SetValueAndString(angle, QStringLiteral(""));
        SideOffsets(side)[direction].SetValueAndString(offset, QStringLiteral(""));
        GetAngle(angle, direction, SIDE_WHOLE);
        GetOffset(offset, direction, SIDE_WHOLE);
        SetAngle(angle, direction);
        SetOffset(offset, direction);
        emit signalModified();
        return true;
    }
    if (side != SIDE_WHOLE)
        return false;
    // Entering the whole coupling zeroes both sides first.
    for (CBValue* value : { &m_aAngleSide0[direction], &m_aOffsetSide0[direction], &m_aAngleSide1[direction],
             &m_aOffsetSide1[direction] })
        value->SetValueAndString(0.0, QStringLiteral(""));
    const bool stored = CBBaseCoupling::SetValues(first, second, direction);
    // A short flexible coupling's whole target is read from its sides: side 0
    // carries what was entered for the whole, so that reading gives it back.
    if (stored && GetCouplingType() == CT_SHORT_FLEX) {
        double angle = TARGET_U;
        double offset = TARGET_U;
        CBBaseCoupling::GetAngle(angle, direction, SIDE_WHOLE);
        CBBaseCoupling::GetOffset(offset, direction, SIDE_WHOLE);
        m_aAngleSide0[direction].SetValueAndString(angle, QStringLiteral(""));
        m_aOffsetSide0[direction].SetValueAndString(offset, QStringLiteral(""));
    }
    return stored;
}

// The first value must be defined. A missing second value is allowed only for the single-value
// angle and gap formats, and both values are then formatted in place.
bool CBTarget::GetTargetInCurrentUnitsValues(EDirection direction, double& first, double& second, int side)
{
    first = TARGET_U;
    second = TARGET_U;
    if (!GetFirstValue(first, direction, side)) {
        GetLastPropagatedError(true);
        return false;
    }
    if (TargetIsUndefined(first))
        return false;
    const ECouplingFormat format = GetCouplingFormat();
    const bool singleValue = format == CF_ANGLE || format == CF_GAP;
    if (!GetSecondValue(second, direction, side) && !singleValue) {
        GetLastPropagatedError(true);
        return false;
    }
    if (TargetIsUndefined(second) && !singleValue)
        return false;
    FormatResultUnitValues(first, second, first, second);
    return true;
}

// On failure both strings stay empty and both flags false; the sign flags are taken before
// formatting.
bool CBTarget::GetTargetInCurrentUnits(EDirection direction, QString& first, QString& second,
    bool& firstNotNegative, bool& secondNotNegative, int side)
{
    first = CBBaseValue::EMPTY_STRING;
    second = CBBaseValue::EMPTY_STRING;
    firstNotNegative = false;
    secondNotNegative = false;
    double firstValue = TARGET_U;
    double secondValue = TARGET_U;
    if (!GetTargetInCurrentUnitsValues(direction, firstValue, secondValue, side))
        return false;
    firstNotNegative = firstValue >= 0.0;
    secondNotNegative = secondValue >= 0.0;
    FormatResultUnitPrecision(firstValue, secondValue, first, second);
    return true;
}

// The base values are reset and the side values set to zero, not to missing.
void CBTarget::ClearAnglesAndOffsets()
{
    ResetValues();
    for (int direction = 0; direction < 2; ++direction)
        for (CBValue* value : { &m_aAngleSide0[direction], &m_aOffsetSide0[direction],
                 &m_aAngleSide1[direction], &m_aOffsetSide1[direction] })
            value->SetValueAndString(0.0, QStringLiteral(""));
}

// A measurement that fails its check changes nothing. Types without sides clear everything and
// hand the measurement to the base.
void CBTarget::SetAngleAndOffset(CBBaseMeasurement& measurement)
{
    if (!measurement.Check())
        return;
    if (GetCouplingType() != CT_SHORT_FLEX) {
        ClearAnglesAndOffsets();
        CBBaseCoupling::SetAngleAndOffset(measurement);
        return;
    }
    const auto measured = [&measurement](EDirection direction, double& angle, double& offset) {
        angle = TARGET_U;
        offset = TARGET_U;
        measurement.GetAngle(angle, direction);
        measurement.GetOffset(offset, direction);
    };
    const EDirection directions[] = { DIRECTION_X, DIRECTION_Y };

    // A whole measurement goes into side 0 while side 1 stays zero, so the combination gives it
    // back: angle a + 0, offset o - 0 / cos 0 = o.
    if (m_eSide == SIDE_WHOLE) {
        ClearAnglesAndOffsets();
        for (EDirection direction : directions) {
            double angle = TARGET_U;
            double offset = TARGET_U;
            measured(direction, angle, offset);
            m_aAngleSide0[direction].SetValueAndString(angle, QStringLiteral(""));
            m_aOffsetSide0[direction].SetValueAndString(offset, QStringLiteral(""));
            GetAngle(angle, direction, SIDE_WHOLE);
            GetOffset(offset, direction, SIDE_WHOLE);
            SetAngle(angle, direction);
            SetOffset(offset, direction);
        }
        return;
    }
    if (m_eSide != SIDE_0 && m_eSide != SIDE_1)
        return;

    // The combined values are read before any side changes, so the shift below starts from the old
    // whole.
    double combinedAngle[2] = { TARGET_U, TARGET_U };
    double combinedOffset[2] = { TARGET_U, TARGET_U };
    for (EDirection direction : directions) {
        GetAngle(combinedAngle[direction], direction, SIDE_WHOLE);
        GetOffset(combinedOffset[direction], direction, SIDE_WHOLE);
    }
    for (EDirection direction : directions) {
        double angle = TARGET_U;
        double offset = TARGET_U;
        measured(direction, angle, offset);
        CBValue& sideAngle = SideAngles(m_eSide)[direction];
        CBValue& sideOffset = SideOffsets(m_eSide)[direction];
        const double oldAngle = sideAngle.GetValue();
        const double oldOffset = sideOffset.GetValue();
        // Side 1 offsets are kept as seen from the other shaft.
        const double newOffset = m_eSide == SIDE_1 ? TargetNegated(offset) : offset;
        sideAngle.SetValueAndString(angle, QStringLiteral(""));
        sideOffset.SetValueAndString(newOffset, QStringLiteral(""));
        // Side 0, combined angle 0.015, side angle from 0.02 to 0.01: 0.015 - (0.02 - 0.01) =
        // 0.005. For side 1 the offset arguments are swapped, because the whole offset subtracts
        // side 1's offset.
        SetAngle(TargetShifted(combinedAngle[direction], oldAngle, angle), direction);
        if (m_eSide == SIDE_0)
            SetOffset(TargetShifted(combinedOffset[direction], oldOffset, newOffset), direction);
        else
            SetOffset(TargetShifted(combinedOffset[direction], newOffset, oldOffset), direction);
    }
}

// Mirrors the target for a reversed train. Unless forced, a target whose current values all count
// as zero is left alone.
void CBTarget::FlipTarget(CBBaseCoupling::ECouplingFormat format, bool force)
{
    const auto read = [this](EDirection direction, int side, double& first, double& second) {
        first = TARGET_U;
        second = TARGET_U;
        if (!GetFirstValue(first, direction, side))
            first = TARGET_U;
        if (!GetSecondValue(second, direction, side))
            second = TARGET_U;
    };

    const ECouplingType type = GetCouplingType();
    if (type == CT_SHORT_FLEX) {
        if (!force) {
            double values[4];
            // Reads the current side, Y before X.
            read(DIRECTION_Y, m_eSide, values[0], values[1]);
            read(DIRECTION_X, m_eSide, values[2], values[3]);
            if (TargetAllCountAsZero(values))
                return;
        }
        // X angles and X offsets swap sides and change sign, while Y angles and Y offsets only
        // swap. The base's whole X angle and whole Y offset are negated, and the side in use
        // changes to the other one.
        const double angle0 = m_aAngleSide0[DIRECTION_X].GetValue();
        const double angle1 = m_aAngleSide1[DIRECTION_X].GetValue();
        m_aAngleSide0[DIRECTION_X].SetValueAndString(TargetNegated(angle1), QStringLiteral(""));
        m_aAngleSide1[DIRECTION_X].SetValueAndString(TargetNegated(angle0), QStringLiteral(""));

        const double vertical0 = m_aAngleSide0[DIRECTION_Y].GetValue();
        m_aAngleSide0[DIRECTION_Y].SetValueAndString(
            m_aAngleSide1[DIRECTION_Y].GetValue(), QStringLiteral(""));
        m_aAngleSide1[DIRECTION_Y].SetValueAndString(vertical0, QStringLiteral(""));

        const double verticalOffset0 = m_aOffsetSide0[DIRECTION_Y].GetValue();
        m_aOffsetSide0[DIRECTION_Y].SetValueAndString(
            m_aOffsetSide1[DIRECTION_Y].GetValue(), QStringLiteral(""));
        m_aOffsetSide1[DIRECTION_Y].SetValueAndString(verticalOffset0, QStringLiteral(""));

        const double offset0 = m_aOffsetSide0[DIRECTION_X].GetValue();
        const double offset1 = m_aOffsetSide1[DIRECTION_X].GetValue();
        m_aOffsetSide0[DIRECTION_X].SetValueAndString(TargetNegated(offset1), QStringLiteral(""));
        m_aOffsetSide1[DIRECTION_X].SetValueAndString(TargetNegated(offset0), QStringLiteral(""));

        double combined = TARGET_U;
        CBBaseCoupling::GetAngle(combined, DIRECTION_X, SIDE_WHOLE);
        SetAngle(TargetNegated(combined), DIRECTION_X);
        CBBaseCoupling::GetOffset(combined, DIRECTION_Y, SIDE_WHOLE);
        SetOffset(TargetNegated(combined), DIRECTION_Y);

        if (m_eSide == SIDE_0)
            m_eSide = SIDE_1;
        else if (m_eSide == SIDE_1)
            m_eSide = SIDE_0;
        EmitChangedSignal();
        return;
    }

    // Spacers are read as a left and right offset, single-plain couplings and cardans as a gap,
    // before the values are taken.
    if (type == CT_SPACER)
        SetCouplingFormat(CF_OFFSET_LEFT_OFFSET_RIGHT);
    else if (type == CT_SINGLE_PLAIN || type == CT_CARDAN)
        SetCouplingFormat(CF_GAP);

    double values[4]; // first and second of direction 1, then of direction 0
    read(DIRECTION_Y, SIDE_WHOLE, values[0], values[1]);
    read(DIRECTION_X, SIDE_WHOLE, values[2], values[3]);
    // In any non-metric unit the values are converted to mils, so the zero test and the values
    // written back both use mils.
    if (CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit() != CJXUnit::SYSTEM_METRIC)
        for (double& value : values)
            value = CJXUnit::Mm2Mils(value);
    if (!force && TargetAllCountAsZero(values))
        return;

    ECouplingFormat wanted = format;
    if (type == CT_SINGLE_PLAIN || type == CT_CARDAN) {
        // Only the gap is kept: Y unchanged and X negated, with no second value.
        SetValues(values[0], TARGET_U, DIRECTION_Y, SIDE_0);
        SetValues(TargetNegated(values[2]), TARGET_U, DIRECTION_X, SIDE_0);
    } else if (type == CT_SPACER) {
        // Manual spacer diameters swap left and right because the ends change places; automatic
        // ones follow the coupling.
        if (m_bManualDiameter) {
            CBValue diameter;
            diameter = GetDiameter();
            GetDiameter() = GetLeftDiameter();
            GetLeftDiameter() = diameter;
        }
        // Formats naming a left or right offset change to the mirrored one, and all others stay as
        // given.
        switch (format) {
        case CF_GAP_OFFSET_LEFT:
            wanted = CF_GAP_OFFSET_RIGHT;
            break;
        case CF_GAP_OFFSET_RIGHT:
            wanted = CF_GAP_OFFSET_LEFT;
            break;
        case CF_ANGLE_OFFSET_LEFT:
            wanted = CF_ANGLE_OFFSET_RIGHT;
            break;
        case CF_ANGLE_OFFSET_RIGHT:
            wanted = CF_ANGLE_OFFSET_LEFT;
            break;
        default:
            break;
        }
        // Each pair changes order, Y also changes sign: Y (0.1, 0.2) becomes (-0.2, -0.1).
        SetValues(TargetNegated(values[1]), TargetNegated(values[0]), DIRECTION_Y, SIDE_0);
        SetValues(values[3], values[2], DIRECTION_X, SIDE_0);
    }
    // Set only after the values are written in the read format; for types other than a spacer this
    // is the given format unchanged.
    SetCouplingFormat(wanted);
    EmitChangedSignal();
}

// Record

bool CBTarget::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    // The manual flags are cleared before the base values are read.
    if (archive.IsLoading()) {
        m_bManualDiameter = false;
        m_bManualLength = false;
        m_bManualFormat = false;
    }
    if (!CBBaseCoupling::Serialize(archive))
        return false;
    if (archive.IsStoring()) {
        // The side goes into the archive as an int, and the items are read back in the same order
        // they were written.
        archive << int(m_eSide);
        archive.WriteBValueTable(m_aAngleSide0, 2);
        archive.WriteBValueTable(m_aOffsetSide0, 2);
        archive.WriteBValueTable(m_aAngleSide1, 2);
        archive.WriteBValueTable(m_aOffsetSide1, 2);
        archive << m_bManualDiameter << m_bManualLength << m_bManualFormat;
    } else {
        int side = SIDE_0;
        archive >> side;
        m_eSide = ECouplingSide(side);
        archive.ReadBValueTable(m_aAngleSide0, 2);
        archive.ReadBValueTable(m_aOffsetSide0, 2);
        archive.ReadBValueTable(m_aAngleSide1, 2);
        archive.ReadBValueTable(m_aOffsetSide1, 2);
        archive >> m_bManualDiameter >> m_bManualLength >> m_bManualFormat;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
