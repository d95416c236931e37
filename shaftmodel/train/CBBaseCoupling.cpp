/*
 * Holds one coupling's stored alignment: an angle in radians and an offset in millimetres for each
 * of DIRECTION_X and DIRECTION_Y, together with the coupling type, display format, two diameters
 * and a length. Input arrives through SetValues, SetValuesInCurrentUnits or SetAngleAndOffset;
 * these convert entered units, run Check on the dimensions and solve the format's equations for
 * angle and offset. Output goes back through GetFirstValue and GetSecondValue into GetResultValues
 * and the Format helpers, which give unit-converted, rounded text. Errors go to the global
 * translator, and the last message id also stays in m_lLastPropagatedError until it is read with
 * clearing. The type must be set before the format, because SetCouplingFormat accepts only formats
 * listed for the current type.
 */
#include "shaftmodel/train/CBBaseCoupling.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBMath.h"
#include "basemodel/CBObject.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXDouble.h"
#include "common/CJXUnit.h"

#include <cmath>
#include <initializer_list>

namespace {

// Undefined marker. BcIsUndefined compares against it with exact equality, and the format
// equations hand it back as their "no value" answer.
const double BC_U = CJXUnit::UNDEFINED_VALUE;

// Error kinds passed to the translator: conversion failures such as an unknown format or a gap
// larger than the diameter, and the dimension failures reported by Check.
const long BC_KIND_CONVERSION = 300003;
const long BC_KIND_DIMENSIONS = 300006;

// Translated text ids. BC_MSG_FORMAT_NAME and BC_MSG_TYPE_NAME are bases to which a format or type
// value is added, so those names must sit at consecutive ids.
const long BC_MSG_FORMAT_NAME = 301000;
const long BC_MSG_ANGLE = 301012;
const long BC_MSG_GAP = 301015;
const long BC_MSG_GAP_LEFT = 301016;
const long BC_MSG_GAP_RIGHT = 301017;
const long BC_MSG_OFFSET = 301018;
const long BC_MSG_OFFSET_RIGHT = 301019;
const long BC_MSG_OFFSET_LEFT = 301020;
const long BC_MSG_ANGLE_LEFT = 301021;
const long BC_MSG_ANGLE_RIGHT = 301022;
const long BC_MSG_TYPE_NAME = 301023;
const long BC_MSG_TYPE_OTHER = 301027;
const long BC_MSG_UNKNOWN_FORMAT = 301029;
const long BC_MSG_DIAMETER_UNDEFINED = 301030;
const long BC_MSG_DIAMETER_NOT_POSITIVE = 301031;
const long BC_MSG_LENGTH_UNDEFINED = 301033;
const long BC_MSG_LENGTH_NOT_POSITIVE = 301034;
const long BC_MSG_ANGLE_LIMITS = 301035;
const long BC_MSG_DIAMETER_LIMITS = 301036;
const long BC_MSG_OFFSET_LIMITS = 301037;
const long BC_MSG_GAP_TOO_LARGE = 301038;
const long BC_MSG_NO_VALUE = 340000;

// Setting read by IsDegreesUnitsForAngleFormatInUse. When it is on, angles are entered and shown
// in degrees; otherwise they are in milliradians.
const long BC_SETTING_COUPLING_DEGREES = 14;

bool BcIsUndefined(double value)
{
    return value == BC_U;
}

// Only these two directions may index the two-entry angle and offset arrays; the setters and
// getters reject any other direction before indexing.
bool BcIsDirection(EDirection direction)
{
    return direction == DIRECTION_X || direction == DIRECTION_Y;
}

bool BcIsMetric()
{
    return CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC;
}

// Compares raw int values. StoreValues, Check and IsFirstValueUnitAngle use it with format values
// written as numbers.
bool BcIsOneOf(int value, std::initializer_list<int> list)
{
    for (int entry : list)
        if (entry == value)
            return true;
    return false;
}

// A stored angle (radians) as shown: milliradians or degrees.
double BcAngleForDisplay(double radians)
{
    // The undefined marker passes through unscaled. Otherwise 0.0015 rad shows as 1.5 mrad, or
    // about 0.0859 in degrees.
    if (BcIsUndefined(radians))
        return radians;
    if (CBBaseCoupling::IsDegreesUnitsForAngleFormatInUse())
        return CJXUnit::Rad2Degree(radians);
    return radians * 1000.0;
}

// A stored length (millimetres) as shown: millimetres or mils.
double BcLengthForDisplay(double millimetres)
{
    if (BcIsUndefined(millimetres))
        return millimetres;
    // Metric keeps millimetres; any other unit system goes through Mm2Mils.
    return BcIsMetric() ? millimetres : CJXUnit::Mm2Mils(millimetres);
}

// A result as the screens and the report show it: a value that prints as
// zero shows no minus.
QString BcNumberText(double value, int decimals)
{
    return CJXDouble::DropMinusOfZero(CJXDouble::FormatC("%.*f", decimals, value));
}

QString BcAngleUnitName()
{
    // This angle label matches the unit that BcAngleForDisplay produces.
    if (CBBaseCoupling::IsDegreesUnitsForAngleFormatInUse())
        return CJXUnit::GetResultsUnit(CJXUnit::ANGLE_DEGREE);
    return CJXUnit::GetCouplingResultAngleUnit(CJXUnit::GetCouplingFormatMRadUnit());
}

QString BcLengthUnitName()
{
    return CJXUnit::GetResultsUnit(CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit());
}

// A diameter limit in the unit the values are entered in.
double BcDiameterLimit(double millimetres)
{
    // Gives the limit for gap and offset entries. The diameter goes through the validator's
    // current distance unit and, outside metric, through Inch2Mils as well, so that it compares
    // with values typed in mils.
    double limit = CBValidator::DistanceInCurrentUnit(millimetres);
    if (!BcIsMetric())
        limit = CJXUnit::Inch2Mils(limit);
    return limit;
}

double BcRightAngleMrad()
{
    // The validator's ANGLE_90 converted to radians and then to milliradians, the default unit for
    // typed angles.
    return CJXUnit::Degree2Rad(CBValidator::ANGLE_90) * 1000.0;
}

bool BcRefuseOutside(double value, double limit, long messageID, QString& message)
{
    // Accepts only values strictly inside (-limit, limit), so a value equal to a bound is refused.
    // With limit 50, 49.9 passes and 50 fails, and the message gets -50 and 50 in its two
    // placeholders.
    const double lower = -limit;
    const double upper = limit;
    if (value > lower && value < upper)
        return true;
    const QChar fill(' ');
    message
        = g_Translator.GetString(int(messageID)).arg(lower, 0, 'g', -1, fill).arg(upper, 0, 'g', -1, fill);
    return false;
}

bool BcInAnyRange(double value, QString& message)
{
    // The general range for doubles; the validators below apply it last, so every number must also
    // pass it.
    return CBValidator::IsInRange(value, CBValidator::RANGE_BDOUBLE, message, true, true);
}

} // namespace

CBBaseCoupling::CBBaseCoupling()
{
    Init();
}

CBBaseCoupling::CBBaseCoupling(const CBBaseCoupling* source)
{
    // Starts from Init's defaults and then copies the pair, the dimensions, type, format and
    // resolution. A null source leaves a fresh coupling.
    Init();
    if (source)
        CopyFrom(*source);
}

CBBaseCoupling::~CBBaseCoupling()
{
    // A value announces its end; by now the owner it reports to is partly
    // destroyed and must not hear of it.
    for (CBValue* value :
        { &m_Diameter, &m_Length, &m_aAngle[0], &m_aAngle[1], &m_aOffset[0], &m_aOffset[1], &m_LeftDiameter })
        value->blockSignals(true);
}

void CBBaseCoupling::Init()
{
    m_eCouplingType = CT_SHORT_FLEX;
    m_eCouplingFormat = CF_GAP_OFFSET;
    m_lLastPropagatedError = 0;
    m_eResolution = RES_STANDARD;
    for (CBValue* diameter : { &m_Diameter, &m_LeftDiameter }) {
        diameter->SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        // ValidateDiameter gets this coupling as its context; it uses only the value.
        diameter->SetValidateMethod(ValidateDiameter, this);
        *diameter = BC_U;
    }
    m_Length.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    // The cast picks the three-argument ValidateLength, which has the same form as
    // ValidateDiameter. That overload forwards to the two-argument member through the context
    // pointer.
    m_Length.SetValidateMethod(
        static_cast<CBBaseValue::ValidateMethod>(&CBBaseCoupling::ValidateLength), this);
    m_Length = BC_U;
    for (int direction = 0; direction < 2; ++direction) {
        // Angles and offsets get REPRESENTATION_NONE. Their units are converted by this class's
        // StoreValues and Format code instead.
        m_aAngle[direction].SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
        m_aOffset[direction].SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
    }
    SetCouplingType(CT_SHORT_FLEX);
    ResetValues();
}

void CBBaseCoupling::CopyFrom(const CBBaseCoupling& source)
{
    // Copies the pair, dimensions, type, format and resolution. The last propagated error stays as
    // it was, and no change is announced here.
    for (int direction = 0; direction < 2; ++direction) {
        m_aAngle[direction] = source.m_aAngle[direction];
        m_aOffset[direction] = source.m_aOffset[direction];
    }
    m_Diameter = source.m_Diameter;
    m_LeftDiameter = source.m_LeftDiameter;
    m_Length = source.m_Length;
    m_eCouplingType = source.m_eCouplingType;
    m_eCouplingFormat = source.m_eCouplingFormat;
    m_eResolution = source.m_eResolution;
}

CBBaseCoupling& CBBaseCoupling::operator=(const CBBaseCoupling& other)
{
    // EmitChangedSignal is called unconditionally, so a change is announced even on
    // self-assignment or equal contents.
    if (&other != this)
        CopyFrom(other);
    EmitChangedSignal();
    return *this;
}

int CBBaseCoupling::GetClassID() const
{
    return CLASS_ID;
}

// Empty here, so the type, format and resolution setters announce nothing in this class. The
// dimension values report their own changes through ConnectBaseCouplingProperties.
void CBBaseCoupling::EmitChangedSignal() { }

void CBBaseCoupling::ConnectBaseCouplingProperties(CBObject* owner)
{
    // A null owner is ignored. Only the two diameters and the length are forwarded;
    // UniqueConnection keeps repeated calls from doubling the owner's signal.
    if (!owner)
        return;
    for (CBValue* value : { &m_Diameter, &m_LeftDiameter, &m_Length })
        QObject::connect(
            value, &CBBaseValue::signalModified, owner, &CBObject::signalModified, Qt::UniqueConnection);
}

// Type and format

CBBaseCoupling::ECouplingType CBBaseCoupling::GetCouplingType() const
{
    return m_eCouplingType;
}

CBBaseCoupling::ECouplingFormat CBBaseCoupling::GetCouplingFormat() const
{
    return m_eCouplingFormat;
}

void CBBaseCoupling::SetCouplingType(ECouplingType type)
{
    // The type is stored first because SetCouplingFormat checks against GetCouplingType(). Each
    // known type then gets its default format; any other type keeps the previous format.
    m_eCouplingType = type;
    switch (type) {
    case CT_SHORT_FLEX:
        SetCouplingFormat(CF_GAP_OFFSET);
        break;
    case CT_SINGLE_PLAIN:
    case CT_CARDAN:
        SetCouplingFormat(CF_GAP);
        break;
    case CT_SPACER:
        SetCouplingFormat(CF_OFFSET_LEFT_OFFSET_RIGHT);
        break;
    default:
        break;
    }
    EmitChangedSignal();
}

bool CBBaseCoupling::SetCouplingFormat(ECouplingFormat format)
{
    // A format not listed for the current type is refused and the old one stays. For example,
    // CF_ANGLE on a CT_SHORT_FLEX coupling returns false. For a type without a list, every format
    // is refused.
    if (!GetAvailableFormats(GetCouplingType()).contains(format))
        return false;
    m_eCouplingFormat = format;
    EmitChangedSignal();
    return true;
}

const QList<CBBaseCoupling::ECouplingType>& CBBaseCoupling::GetAvailableTypes()
{
    static const QList<ECouplingType> types = { CT_SHORT_FLEX, CT_SPACER, CT_CARDAN, CT_SINGLE_PLAIN };
    return types;
}

const QList<CBBaseCoupling::ECouplingFormat>& CBBaseCoupling::GetAvailableFormats(ECouplingType type)
{
    // Function statics are built once and returned by reference, so callers may keep the
    // reference. Single plane and cardan allow the same two formats, spacer allows seven, and
    // unknown types get the empty list.
    static const QList<ECouplingFormat> shortFlex = { CF_ANGLE_OFFSET, CF_GAP_OFFSET };
    static const QList<ECouplingFormat> singlePlane = { CF_ANGLE, CF_GAP };
    static const QList<ECouplingFormat> cardan = { CF_ANGLE, CF_GAP };
    static const QList<ECouplingFormat> spacer
        = { CF_OFFSET_LEFT_OFFSET_RIGHT, CF_GAP_LEFT_GAP_RIGHT, CF_ANGLE_LEFT_ANGLE_RIGHT, CF_GAP_OFFSET_LEFT,
              CF_GAP_OFFSET_RIGHT, CF_ANGLE_OFFSET_LEFT, CF_ANGLE_OFFSET_RIGHT };
    static const QList<ECouplingFormat> none;
    switch (type) {
    case CT_SHORT_FLEX:
        return shortFlex;
    case CT_SINGLE_PLAIN:
        return singlePlane;
    case CT_CARDAN:
        return cardan;
    case CT_SPACER:
        return spacer;
    default:
        return none;
    }
}

QString CBBaseCoupling::GetCouplingTypeName(ECouplingType type)
{
    // The id is the type value added to BC_MSG_TYPE_NAME, so the types from CT_SHORT_FLEX to
    // CT_SPACER must be consecutive values. Any other type gets the generic text.
    if (type >= CT_SHORT_FLEX && type <= CT_SPACER)
        return g_Translator.GetString(int(BC_MSG_TYPE_NAME + type));
    return g_Translator.GetString(int(BC_MSG_TYPE_OTHER));
}

QString CBBaseCoupling::GetCouplingFormatName(ECouplingFormat format)
{
    // There is no range check: any format value is added to BC_MSG_FORMAT_NAME.
    return g_Translator.GetString(int(BC_MSG_FORMAT_NAME + format));
}

QString CBBaseCoupling::GetCouplingFormatName() const
{
    return GetCouplingFormatName(GetCouplingFormat());
}

// Dimensions

CBValue& CBBaseCoupling::GetDiameter()
{
    return m_Diameter;
}

CBValue& CBBaseCoupling::GetLeftDiameter()
{
    return m_LeftDiameter;
}

CBValue& CBBaseCoupling::GetCouplingLength()
{
    return m_Length;
}

double CBBaseCoupling::GetCouplingDiameter() const
{
    return m_Diameter.GetValue();
}

double CBBaseCoupling::GetCouplingLeftDiameter() const
{
    return m_LeftDiameter.GetValue();
}

void CBBaseCoupling::SetDiameter(double value, const QString& text)
{
    m_Diameter.SetValueAndString(value, text);
}

void CBBaseCoupling::SetLeftDiameter(double value, const QString& text)
{
    m_LeftDiameter.SetValueAndString(value, text);
}

void CBBaseCoupling::SetCouplingLength(double value, const QString& text)
{
    m_Length.SetValueAndString(value, text);
}

// Stored pair

void CBBaseCoupling::SetAngle(double radians, EDirection direction)
{
    // The angle is stored in radians. Any direction other than X or Y is ignored without notice.
    if (BcIsDirection(direction))
        m_aAngle[direction] = radians;
}

void CBBaseCoupling::SetOffset(double millimetres, EDirection direction)
{
    if (BcIsDirection(direction))
        m_aOffset[direction] = millimetres;
}

bool CBBaseCoupling::GetAngle(double& angle, EDirection direction, int)
{
    // The int selector is unused here. An invalid direction returns false and leaves angle
    // unchanged.
    if (!BcIsDirection(direction))
        return false;
    angle = m_aAngle[direction].GetValue();
    return true;
}

bool CBBaseCoupling::GetOffset(double& offset, EDirection direction, int)
{
    if (!BcIsDirection(direction))
        return false;
    offset = m_aOffset[direction].GetValue();
    return true;
}

void CBBaseCoupling::ResetValues()
{
    // Zero rather than undefined, so a reset coupling reads as a zero pair, not as missing. The
    // empty string clears any entered text.
    for (int direction = 0; direction < 2; ++direction) {
        m_aAngle[direction].SetValueAndString(0.0, QStringLiteral(""));
        m_aOffset[direction].SetValueAndString(0.0, QStringLiteral(""));
    }
}

void CBBaseCoupling::SetAngleAndOffset(CBBaseMeasurement& measurement)
{
    // If the measurement fails its own Check, both directions become undefined. The measurement's
    // error, taken with GetLastError(true), becomes this coupling's last propagated error without
    // being sent to the translator again.
    if (!measurement.Check()) {
        for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
            SetAngle(BC_U, direction);
            SetOffset(BC_U, direction);
        }
        SetLastPropagatedError(measurement.GetLastError(true));
        return;
    }
    // One scratch number for all four reads: a read that fails leaves the
    // previous number in place.
    double value = BC_U;
    measurement.GetOffset(value, DIRECTION_X);
    SetOffset(value, DIRECTION_X);
    measurement.GetOffset(value, DIRECTION_Y);
    SetOffset(value, DIRECTION_Y);
    measurement.GetAngle(value, DIRECTION_X);
    SetAngle(value, DIRECTION_X);
    measurement.GetAngle(value, DIRECTION_Y);
    SetAngle(value, DIRECTION_Y);
}

// Format values

bool CBBaseCoupling::GetFirstValue(
    double& value, ECouplingFormat format, double angle, double diameter, double offset, double length)
{
    // Computes the first shown value for any format from a stored angle (radians) and offset (mm)
    // plus the dimensions. It always returns true; a missing input or a zero length yields BC_U.
    value = BC_U;
    switch (format) {
    case CF_ANGLE:
    case CF_ANGLE_OFFSET:
    case CF_ANGLE_OFFSET_LEFT:
    case CF_ANGLE_OFFSET_RIGHT:
        value = angle;
        break;
    case CF_GAP:
    case CF_GAP_OFFSET:
    case CF_GAP_OFFSET_LEFT:
    case CF_GAP_OFFSET_RIGHT:
        // The gap is diameter times the sine of the angle: diameter 100 mm and angle 0.005 rad
        // give about 0.5 mm.
        if (!BcIsUndefined(angle) && !BcIsUndefined(diameter))
            value = diameter * CBMath::Sin(angle, false);
        break;
    case CF_OFFSET_LEFT_OFFSET_RIGHT:
        if (!BcIsUndefined(offset) && !BcIsUndefined(length) && !BcIsUndefined(angle))
            value = offset + angle * length / 2.0;
        break;
    case CF_GAP_LEFT_GAP_RIGHT:
        if (!BcIsUndefined(offset) && !BcIsUndefined(angle) && !BcIsUndefined(diameter)
            && !BcIsUndefined(length) && length != 0.0)
            value = diameter * (angle / 2.0 - offset / length);
        break;
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
        if (!BcIsUndefined(offset) && !BcIsUndefined(angle) && !BcIsUndefined(length) && length != 0.0)
            value = angle / 2.0 - offset / length;
        break;
    default:
        break;
    }
    return true;
}

bool CBBaseCoupling::GetSecondValue(
    double& value, ECouplingFormat format, double angle, double diameter, double offset, double length)
{
    // CF_ANGLE and CF_GAP show no second value and return BC_U. CF_ANGLE_OFFSET and CF_GAP_OFFSET
    // return the offset as it is, even when it is undefined.
    value = BC_U;
    const bool pairDefined = !BcIsUndefined(offset) && !BcIsUndefined(angle) && !BcIsUndefined(length);
    switch (format) {
    case CF_ANGLE_OFFSET:
    case CF_GAP_OFFSET:
        value = offset;
        break;
    case CF_OFFSET_LEFT_OFFSET_RIGHT:
    case CF_GAP_OFFSET_RIGHT:
    case CF_ANGLE_OFFSET_RIGHT:
        if (pairDefined)
            value = offset - angle * length / 2.0;
        break;
    case CF_GAP_OFFSET_LEFT:
    case CF_ANGLE_OFFSET_LEFT:
        if (pairDefined)
            value = offset + angle * length / 2.0;
        break;
    case CF_GAP_LEFT_GAP_RIGHT:
        if (pairDefined && !BcIsUndefined(diameter) && length != 0.0)
            value = diameter * (angle / 2.0 + offset / length);
        break;
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
        if (pairDefined && length != 0.0)
            value = angle / 2.0 + offset / length;
        break;
    default:
        break;
    }
    return true;
}

bool CBBaseCoupling::GetFirstValue(double& value, double angle, double offset)
{
    // These overloads take this coupling's format, main diameter and length, and accept any angle
    // and offset given.
    return GetFirstValue(
        value, GetCouplingFormat(), angle, GetCouplingDiameter(), offset, GetCouplingLength().GetValue());
}

bool CBBaseCoupling::GetSecondValue(double& value, double angle, double offset)
{
    return GetSecondValue(
        value, GetCouplingFormat(), angle, GetCouplingDiameter(), offset, GetCouplingLength().GetValue());
}

bool CBBaseCoupling::GetFirstValue(double& value, EDirection direction, int selector)
{
    // Reads one direction's stored pair and turns it into the format's first value. Check runs
    // first, so missing dimensions fail with an error instead of yielding BC_U. value starts as
    // BC_U, so every false return leaves it undefined.
    value = BC_U;
    if (!Check())
        return false;
    const ECouplingFormat format = GetCouplingFormat();
    double angle = BC_U;
    double offset = BC_U;
    switch (format) {
    case CF_ANGLE:
    case CF_ANGLE_OFFSET:
    case CF_ANGLE_OFFSET_LEFT:
    case CF_ANGLE_OFFSET_RIGHT:
        return GetAngle(value, direction, selector);
    case CF_GAP:
    case CF_GAP_OFFSET:
    case CF_GAP_OFFSET_RIGHT:
    case CF_GAP_OFFSET_LEFT:
        if (!GetAngle(angle, direction, selector))
            return false;
        // CF_GAP_OFFSET_LEFT measures its gap on the left diameter and the other gap formats on
        // the main one. A gap needs neither offset nor length.
        return GetFirstValue(value, format, angle,
            format == CF_GAP_OFFSET_LEFT ? GetCouplingLeftDiameter() : GetCouplingDiameter(), BC_U, BC_U);
    case CF_OFFSET_LEFT_OFFSET_RIGHT:
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
    case CF_GAP_LEFT_GAP_RIGHT:
        if (!GetAngle(angle, direction, selector) || !GetOffset(offset, direction, selector))
            return false;
        // Only the gap-left/gap-right first value needs a diameter, and it takes the left one.
        return GetFirstValue(value, format, angle,
            format == CF_GAP_LEFT_GAP_RIGHT ? GetCouplingLeftDiameter() : BC_U, offset,
            GetCouplingLength().GetValue());
    default:
        // An unknown format reports an error and fails, leaving value at BC_U.
        PropagateError(BC_KIND_CONVERSION, BC_MSG_UNKNOWN_FORMAT, QStringLiteral("GetFirstValue"), QString());
        return false;
    }
}

bool CBBaseCoupling::GetSecondValue(double& value, EDirection direction, int selector)
{
    value = BC_U;
    if (!Check())
        return false;
    const ECouplingFormat format = GetCouplingFormat();
    double angle = BC_U;
    double offset = BC_U;
    switch (format) {
    case CF_ANGLE:
    case CF_GAP:
        // Single-value formats succeed with BC_U as their second value.
        return true;
    case CF_ANGLE_OFFSET:
    case CF_GAP_OFFSET:
        return GetOffset(value, direction, selector);
    case CF_OFFSET_LEFT_OFFSET_RIGHT:
    case CF_GAP_LEFT_GAP_RIGHT:
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
    case CF_GAP_OFFSET_LEFT:
    case CF_GAP_OFFSET_RIGHT:
    case CF_ANGLE_OFFSET_LEFT:
    case CF_ANGLE_OFFSET_RIGHT:
        if (!GetAngle(angle, direction, selector) || !GetOffset(offset, direction, selector))
            return false;
        // The right gap of the gap-left/gap-right format is measured on the main diameter, pairing
        // with the left diameter used for its first value.
        return GetSecondValue(value, format, angle,
            format == CF_GAP_LEFT_GAP_RIGHT ? GetCouplingDiameter() : BC_U, offset,
            GetCouplingLength().GetValue());
    default:
        PropagateError(
            BC_KIND_CONVERSION, BC_MSG_UNKNOWN_FORMAT, QStringLiteral("GetSecondValue"), QString());
        return false;
    }
}

bool CBBaseCoupling::SetValues(double first, double second, EDirection direction)
{
    // Angles are always read as milliradians here; lengths still follow the current distance unit.
    return StoreValues(first, second, direction, false);
}

bool CBBaseCoupling::SetValuesInCurrentUnits(double first, double second, EDirection direction)
{
    // Angles are read in degrees when the degree setting is on, otherwise as milliradians.
    return StoreValues(first, second, direction, IsDegreesUnitsForAngleFormatInUse());
}

bool CBBaseCoupling::StoreValues(double first, double second, EDirection direction, bool degreesInput)
{
    // Clearing a direction happens before any check, so a coupling with missing dimensions can
    // still be emptied. If only one value is undefined, it is taken as 0 below.
    if (BcIsUndefined(first) && BcIsUndefined(second)) {
        SetAngle(BC_U, direction);
        SetOffset(BC_U, direction);
        return true;
    }
    const bool metric = BcIsMetric();
    // A failed Check leaves the stored pair untouched and its error recorded.
    if (!Check())
        return false;
    double u = BcIsUndefined(first) ? 0.0 : first;
    double v = BcIsUndefined(second) ? 0.0 : second;

    const ECouplingFormat format = GetCouplingFormat();
    // In milliradians, 1.5 becomes 0.0015 rad; in degrees, 1.5 becomes about 0.02618 rad.
    const auto angleInput
        = [degreesInput](double value) { return degreesInput ? CJXUnit::Degree2Rad(value) : value / 1000.0; };
    if (!metric) {
        // The first-value mils list and the angle list below are disjoint and together cover the
        // values 0 to 10. Each format's first value is therefore treated either as a length or as
        // an angle, never both.
        if (BcIsOneOf(format, { 1, 3, 4, 5, 7, 8 }))
            u = CJXUnit::Mils2Mm(u);
        if (BcIsOneOf(format, { 2, 3, 4, 5, 7, 8, 9, 10 }))
            v = CJXUnit::Mils2Mm(v);
    }
    if (BcIsOneOf(format, { 0, 2, 6, 9, 10 }))
        u = angleInput(u);
    if (format == CF_ANGLE_LEFT_ANGLE_RIGHT)
        v = angleInput(v);

    const double D = GetCouplingDiameter();
    const double Dl = GetCouplingLeftDiameter();
    const double L = GetCouplingLength().GetValue();
    // A gap larger than the diameter has no arcsine. Gap 120 on diameter 100 gives ratio 1.2 and a
    // BC_MSG_GAP_TOO_LARGE error, and nothing is stored. Check has already required the diameter
    // used here to be positive.
    const auto arcSine = [this](double gap, double diameter, double& angle) {
        const double ratio = gap / diameter;
        if (ratio > 1.0 || ratio < -1.0) {
            PropagateError(BC_KIND_CONVERSION, BC_MSG_GAP_TOO_LARGE, QStringLiteral("SetValues"), QString());
            return false;
        }
        angle = CBMath::ASin(ratio, false);
        return true;
    };

    double angle = BC_U;
    double offset = BC_U;
    switch (format) {
    case CF_ANGLE:
        angle = u;
        break;
    case CF_GAP:
        if (!arcSine(u, D, angle))
            return false;
        break;
    case CF_ANGLE_OFFSET:
        angle = u;
        offset = v;
        break;
    case CF_GAP_OFFSET:
        if (!arcSine(u, D, angle))
            return false;
        offset = v;
        break;
    case CF_OFFSET_LEFT_OFFSET_RIGHT:
        // With u 0.2, v 0.5 and L 100 mm, the angle is (0.2 - 0.5)/100 = -0.003 rad and the offset
        // 0.5 - 0.15 = 0.35, the midpoint of the two. Check has made L positive for this format.
        angle = (u - v) / L;
        offset = v + angle * L / 2.0;
        break;
    case CF_GAP_LEFT_GAP_RIGHT:
        // Reading this pair back gives u through the left diameter and v through the main one, as
        // GetFirstValue and GetSecondValue use them.
        angle = v / D + u / Dl;
        offset = L * (v / D - u / Dl) / 2.0;
        break;
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
        angle = u + v;
        // With u 0.001, v 0.002 rad and L 100, the angle is 0.003 and the offset 0.15 - 0.1 =
        // 0.05; reading back gives 0.001 and 0.002.
        offset = angle * L / 2.0 - u * L;
        break;
    case CF_GAP_OFFSET_LEFT:
        if (!arcSine(u, Dl, angle))
            return false;
        // The entered offset is at the left end. Subtracting half the length along the angle gives
        // the stored offset, and GetSecondValue adds it back.
        offset = v - angle * L / 2.0;
        break;
    case CF_GAP_OFFSET_RIGHT:
        if (!arcSine(u, D, angle))
            return false;
        offset = v + angle * L / 2.0;
        break;
    case CF_ANGLE_OFFSET_LEFT:
        angle = u;
        offset = v - angle * L / 2.0;
        break;
    case CF_ANGLE_OFFSET_RIGHT:
        angle = u;
        offset = v + angle * L / 2.0;
        break;
    default:
        PropagateError(BC_KIND_CONVERSION, BC_MSG_UNKNOWN_FORMAT, QStringLiteral("SetValues"), QString());
        return false;
    }
    // Reached only on success, so a refused entry leaves both stored values as they were.
    SetAngle(angle, direction);
    SetOffset(offset, direction);
    return true;
}

// Checks and errors

bool CBBaseCoupling::Check()
{
    // Collects the texts of failed checks. text holds every failed message, but only the last
    // failed id is reported: when both a diameter and the length fail, the id is the length one.
    QString text;
    long failedID = 0;
    const auto fail = [&text, &failedID](long messageID) {
        text += g_Translator.GetString(int(messageID));
        failedID = messageID;
    };
    const int format = GetCouplingFormat();
    const double D = GetCouplingDiameter();
    const double Dl = GetCouplingLeftDiameter();
    // Value 5 is in both lists, so that format needs both diameters.
    const bool needsDiameter = BcIsOneOf(format, { 1, 3, 5, 8 });
    const bool needsLeftDiameter = BcIsOneOf(format, { 5, 7 });

    // At most one diameter message is added. !(D > 0.0) also refuses NaN.
    if (BcIsUndefined(D) && needsDiameter)
        fail(BC_MSG_DIAMETER_UNDEFINED);
    else if (BcIsUndefined(Dl) && needsLeftDiameter)
        fail(BC_MSG_DIAMETER_UNDEFINED);
    else if (!(D > 0.0) && needsDiameter)
        fail(BC_MSG_DIAMETER_NOT_POSITIVE);
    else if (!BcIsUndefined(Dl) && !(Dl > 0.0) && needsLeftDiameter)
        fail(BC_MSG_DIAMETER_NOT_POSITIVE);

    // The formats from CF_OFFSET_LEFT_OFFSET_RIGHT to CF_ANGLE_OFFSET_RIGHT use the length, and
    // StoreValues divides by it for one of them, so it must be defined and positive.
    if (format >= CF_OFFSET_LEFT_OFFSET_RIGHT && format <= CF_ANGLE_OFFSET_RIGHT) {
        const CBValue& length = GetCouplingLength();
        if (!length.IsDefined())
            fail(BC_MSG_LENGTH_UNDEFINED);
        else if (!(length.GetValue() > 0.0))
            fail(BC_MSG_LENGTH_NOT_POSITIVE);
    }

    if (failedID == 0)
        return true;
    PropagateError(BC_KIND_DIMENSIONS, failedID, QStringLiteral("Check"), text);
    return false;
}

void CBBaseCoupling::PropagateError(long kind, long messageID, const QString& method, const QString& text)
{
    // Sets the translator's error and keeps the id, so callers can see that this coupling failed
    // and later consume it.
    g_Translator.SetError(kind, messageID, QStringLiteral("CBBaseCoupling"), method, text);
    m_lLastPropagatedError = messageID;
}

long CBBaseCoupling::GetLastPropagatedError(bool clear)
{
    const long error = m_lLastPropagatedError;
    // Reading with clear resets the id to 0, which means no error.
    if (clear)
        m_lLastPropagatedError = 0;
    return error;
}

void CBBaseCoupling::SetLastPropagatedError(long messageID)
{
    m_lLastPropagatedError = messageID;
}

void CBBaseCoupling::ConsumePropagatedError()
{
    // Used where a read-out turns a failure into a plain false: the recorded id is cleared and
    // passed to the translator's GetLastError with its clear flag.
    const long error = GetLastPropagatedError(true);
    if (error != 0)
        g_Translator.GetLastError(error, true);
}

// Resolution and record

CBBaseCoupling::EResolution CBBaseCoupling::GetResolution() const
{
    return m_eResolution;
}

void CBBaseCoupling::SetResolution(EResolution resolution)
{
    // Only a real change is stored and announced.
    if (resolution == m_eResolution)
        return;
    m_eResolution = resolution;
    EmitChangedSignal();
}

bool CBBaseCoupling::Serialize(CBArchive& archive)
{
    // Storing and loading must follow the same field order. The result is the archive's state at
    // the end, so a failure partway through returns false.
    if (!archive)
        return false;
    if (archive.IsStoring()) {
        if (!archive.WriteObjectID(CLASS_ID))
            return false;
        archive << int(m_eCouplingType) << int(m_eCouplingFormat) << m_lLastPropagatedError;
        archive << m_Diameter << m_Length;
        archive.WriteBValueTable(m_aAngle, 2);
        archive.WriteBValueTable(m_aOffset, 2);
        archive << m_LeftDiameter;
        archive.EndOfObject(CLASS_ID);
    } else {
        if (!archive.ReadObjectID(CLASS_ID))
            return false;
        int type = 0;
        int format = 0;
        // Type and format come back as ints and are cast without a range check. The stored last
        // error is restored too.
        archive >> type >> format >> m_lLastPropagatedError;
        m_eCouplingType = ECouplingType(type);
        m_eCouplingFormat = ECouplingFormat(format);
        archive >> m_Diameter >> m_Length;
        archive.ReadBValueTable(m_aAngle, 2);
        archive.ReadBValueTable(m_aOffset, 2);
        // Records written before the left diameter existed end here.
        if (archive.IsLastObjectEnd())
            m_LeftDiameter = m_Diameter;
        else
            archive >> m_LeftDiameter;
        archive.EndOfObject(CLASS_ID);
    }
    return !!archive;
}

double CBBaseCoupling::CalculateMeasuredOffsetToCoupling(
    double offset, double angle, double distance, double length, ECouplingType type)
{
    // Moves a measured offset to the coupling for the given type. An undefined offset or angle
    // gives BC_U.
    if (BcIsUndefined(offset) || BcIsUndefined(angle))
        return BC_U;
    switch (type) {
    case CT_SHORT_FLEX:
    case CT_SINGLE_PLAIN:
        if (BcIsUndefined(distance))
            return BC_U;
        // Offset 0.1 mm, angle 0.001 rad and distance 50 mm give about 0.1 + 0.05 = 0.15.
        return offset * std::cos(angle) + distance * std::sin(angle);
    case CT_CARDAN:
    case CT_SPACER: {
        // Cardan and spacer need a length greater than 0, otherwise the result is BC_U.
        if (!(length > 0.0))
            return BC_U;
        if (angle == 0.0) {
            if (offset == 0.0)
                return 0.0;
            const double ratio = offset / length;
            if (ratio > 1.0 || ratio < -1.0)
                return BC_U;
            // With no angle, offset 10 over length 100 gives ratio 0.1, arcsine 0.10017, tangent
            // 0.1005, and times 50 about 5.03.
            return std::tan(std::asin(ratio)) * length / 2.0;
        }
        const double slope = std::tan(angle);
        // This guards the division by the slope just below.
        if (slope == 0.0)
            return BC_U;
        // -offset/slope is where a line with this offset and slope reaches zero; the distance is
        // subtracted from that position.
        const double x = -offset / slope - distance;
        if (x == 0.0)
            return 0.0;
        const double ratio = x * std::sin(angle) / length;
        // A ratio outside [-1, 1] has no arcsine, so the result is BC_U.
        if (ratio > 1.0 || ratio < -1.0)
            return BC_U;
        const double b = std::asin(ratio);
        return (std::tan(angle - b) - std::tan(b)) * length / 2.0;
    }
    default:
        return BC_U;
    }
}

// Names and units

bool CBBaseCoupling::IsDegreesUnitsForAngleFormatInUse()
{
    // The setting is global, so every coupling switches between degrees and milliradians together.
    return CBBusinessSettings::GetInstance()->GetSettingBool(BC_SETTING_COUPLING_DEGREES);
}

bool CBBaseCoupling::IsFirstValueUnitAngle() const
{
    // The same value list that StoreValues converts as an angle.
    return BcIsOneOf(GetCouplingFormat(), { 0, 2, 6, 9, 10 });
}

bool CBBaseCoupling::IsSecondValueUniAngle() const
{
    return GetCouplingFormat() == CF_ANGLE_LEFT_ANGLE_RIGHT;
}

QString CBBaseCoupling::GetFirstValueName() const
{
    switch (GetCouplingFormat()) {
    case CF_ANGLE:
    case CF_ANGLE_OFFSET:
    case CF_ANGLE_OFFSET_LEFT:
    case CF_ANGLE_OFFSET_RIGHT:
        return g_Translator.GetString(int(BC_MSG_ANGLE));
    case CF_GAP:
    case CF_GAP_OFFSET:
    case CF_GAP_OFFSET_LEFT:
    case CF_GAP_OFFSET_RIGHT:
        return g_Translator.GetString(int(BC_MSG_GAP));
    case CF_OFFSET_LEFT_OFFSET_RIGHT:
        return g_Translator.GetString(int(BC_MSG_OFFSET_LEFT));
    case CF_GAP_LEFT_GAP_RIGHT:
        return g_Translator.GetString(int(BC_MSG_GAP_LEFT));
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
        return g_Translator.GetString(int(BC_MSG_ANGLE_LEFT));
    default:
        // A format outside the known cases has an empty label.
        return QStringLiteral("");
    }
}

QString CBBaseCoupling::GetSecondValueName() const
{
    switch (GetCouplingFormat()) {
    case CF_ANGLE_OFFSET:
    case CF_GAP_OFFSET:
    case CF_GAP_OFFSET_LEFT:
    case CF_GAP_OFFSET_RIGHT:
    case CF_ANGLE_OFFSET_LEFT:
    case CF_ANGLE_OFFSET_RIGHT:
        return g_Translator.GetString(int(BC_MSG_OFFSET));
    case CF_OFFSET_LEFT_OFFSET_RIGHT:
        return g_Translator.GetString(int(BC_MSG_OFFSET_RIGHT));
    case CF_GAP_LEFT_GAP_RIGHT:
        return g_Translator.GetString(int(BC_MSG_GAP_RIGHT));
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
        return g_Translator.GetString(int(BC_MSG_ANGLE_RIGHT));
    default:
        return QStringLiteral("");
    }
}

QString CBBaseCoupling::GetFirstValueUnitName() const
{
    const int format = GetCouplingFormat();
    // Out-of-range format values get an empty label before the angle-or-length choice.
    if (format < CF_ANGLE || format > CF_ANGLE_OFFSET_RIGHT)
        return QStringLiteral("");
    return IsFirstValueUnitAngle() ? BcAngleUnitName() : BcLengthUnitName();
}

QString CBBaseCoupling::GetSecondValueUnitName() const
{
    const int format = GetCouplingFormat();
    // Formats below CF_ANGLE_OFFSET get no second unit label.
    if (format < CF_ANGLE_OFFSET || format > CF_ANGLE_OFFSET_RIGHT)
        return QStringLiteral("");
    return IsSecondValueUniAngle() ? BcAngleUnitName() : BcLengthUnitName();
}

// Display conversion

void CBBaseCoupling::FormatResultUnitValues(
    double first, double second, double& firstOut, double& secondOut) const
{
    // Turns stored radians and millimetres into display units for each format: angles to
    // milliradians or degrees, lengths to millimetres or mils. A value the format does not show
    // stays BC_U. For CF_ANGLE_OFFSET in metric milliradians, 0.0015 rad and 0.2 mm become 1.5 and
    // 0.2.
    firstOut = BC_U;
    secondOut = BC_U;
    switch (GetCouplingFormat()) {
    case CF_ANGLE:
        firstOut = BcAngleForDisplay(first);
        break;
    case CF_GAP:
        firstOut = BcLengthForDisplay(first);
        break;
    case CF_ANGLE_OFFSET:
    case CF_ANGLE_OFFSET_LEFT:
    case CF_ANGLE_OFFSET_RIGHT:
        firstOut = BcAngleForDisplay(first);
        secondOut = BcLengthForDisplay(second);
        break;
    case CF_GAP_OFFSET:
    case CF_OFFSET_LEFT_OFFSET_RIGHT:
    case CF_GAP_LEFT_GAP_RIGHT:
    case CF_GAP_OFFSET_LEFT:
    case CF_GAP_OFFSET_RIGHT:
        firstOut = BcLengthForDisplay(first);
        secondOut = BcLengthForDisplay(second);
        break;
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
        firstOut = BcAngleForDisplay(first);
        secondOut = BcAngleForDisplay(second);
        break;
    default:
        break;
    }
    // An undefined input always comes out undefined, whatever the format branch did.
    if (BcIsUndefined(first))
        firstOut = BC_U;
    if (BcIsUndefined(second))
        secondOut = BC_U;
}

void CBBaseCoupling::FormatResultUnitPrecision(
    double first, double second, QString& firstText, QString& secondText) const
{
    const CJXUnit::ESystemDistanceUnit system = CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit();
    // Decimal counts start from CJXUnit's precision. High resolution adds a distance decimal only
    // in metric, standard resolution drops an angle decimal, and degrees add one back. With angle
    // precision p, standard and milliradians gives p-1, while high and degrees gives p+1.
    int distanceDecimals = CJXUnit::GetResultsPrecision(system);
    int angleDecimals = CJXUnit::GetCouplingAnglePrecision();
    if (GetResolution() == RES_HIGH) {
        if (system == CJXUnit::SYSTEM_METRIC)
            ++distanceDecimals;
    } else {
        --angleDecimals;
    }
    if (IsDegreesUnitsForAngleFormatInUse())
        ++angleDecimals;

    switch (GetCouplingFormat()) {
    case CF_ANGLE:
        firstText = BcNumberText(first, angleDecimals);
        secondText = QStringLiteral("");
        break;
    case CF_GAP:
        firstText = BcNumberText(first, distanceDecimals);
        secondText = QStringLiteral("");
        break;
    case CF_ANGLE_OFFSET:
    case CF_ANGLE_OFFSET_LEFT:
    case CF_ANGLE_OFFSET_RIGHT:
        firstText = BcNumberText(first, angleDecimals);
        secondText = BcNumberText(second, distanceDecimals);
        break;
    case CF_GAP_OFFSET:
    case CF_OFFSET_LEFT_OFFSET_RIGHT:
    case CF_GAP_LEFT_GAP_RIGHT:
    case CF_GAP_OFFSET_LEFT:
    case CF_GAP_OFFSET_RIGHT:
        firstText = BcNumberText(first, distanceDecimals);
        secondText = BcNumberText(second, distanceDecimals);
        break;
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
        firstText = BcNumberText(first, angleDecimals);
        secondText = BcNumberText(second, angleDecimals);
        break;
    default:
        firstText = QStringLiteral("");
        secondText = QStringLiteral("");
        break;
    }
    // Undefined values print as the shared empty-value string, not as the marker's digits.
    if (BcIsUndefined(first))
        firstText = CBBaseValue::EMPTY_STRING;
    if (BcIsUndefined(second))
        secondText = CBBaseValue::EMPTY_STRING;
}

void CBBaseCoupling::FormatResultStrings(
    double first, double second, QString& firstText, QString& secondText) const
{
    double firstOut = 0.0;
    double secondOut = 0.0;
    // Conversion comes before rounding, so the decimal counts apply to the display unit.
    FormatResultUnitValues(first, second, firstOut, secondOut);
    FormatResultUnitPrecision(firstOut, secondOut, firstText, secondText);
}

// Result read-outs

bool CBBaseCoupling::GetResultValues(EDirection direction, double& first, double& second, EResultType)
{
    // Reads both values of one direction. A getter failure is consumed here and only false is
    // returned. An undefined first value fails without any error. An undefined second value fails
    // except for CF_ANGLE and CF_GAP, which show only one value. The result type is unused.
    if (!GetFirstValue(first, direction, 0)) {
        ConsumePropagatedError();
        return false;
    }
    if (BcIsUndefined(first))
        return false;
    if (!GetSecondValue(second, direction, 0)) {
        ConsumePropagatedError();
        return false;
    }
    const int format = GetCouplingFormat();
    return !(BcIsUndefined(second) && format != CF_ANGLE && format != CF_GAP);
}

bool CBBaseCoupling::GetResultInCurrentUnits(EDirection direction, QString& first, QString& second,
    bool& firstNotNegative, bool& secondNotNegative, EResultType type)
{
    first = CBBaseValue::EMPTY_STRING;
    second = CBBaseValue::EMPTY_STRING;
    firstNotNegative = false;
    secondNotNegative = false;
    double firstValue = BC_U;
    double secondValue = BC_U;
    // The qualified call runs this class's GetResultValues even where a derived class provides its
    // own.
    if (!CBBaseCoupling::GetResultValues(direction, firstValue, secondValue, type))
        return false;
    // Signs come from the stored values. Display conversion scales only by positive factors, so
    // each sign also holds for the text.
    firstNotNegative = firstValue >= 0.0;
    secondNotNegative = secondValue >= 0.0;
    FormatResultStrings(firstValue, secondValue, first, second);
    return true;
}

bool CBBaseCoupling::GetResultInCurrentUnits(EDirection direction, QString& firstText, QString& secondText,
    double& first, double& second, EResultType type)
{
    if (!CBBaseCoupling::GetResultValues(direction, first, second, type))
        return false;
    FormatResultStrings(first, second, firstText, secondText);
    return true;
}

bool CBBaseCoupling::GetResultInCurrentUnits(
    EDirection direction, QString& first, QString& second, EResultType type)
{
    bool firstNotNegative = false;
    bool secondNotNegative = false;
    // For callers that need only the two strings; the sign flags are discarded.
    return GetResultInCurrentUnits(direction, first, second, firstNotNegative, secondNotNegative, type);
}

// Validators

bool CBBaseCoupling::ValidateLength(void*, QString&)
{
    // Accepts every length here. The three-argument ValidateLength calls this through its context
    // before the positive-dimension range.
    return true;
}

bool CBBaseCoupling::ValidateDiameter(void* value, void*, QString& message)
{
    // The context is unused: a diameter must only fall within the positive-dimension range.
    if (!value) {
        message = g_Translator.GetString(int(BC_MSG_NO_VALUE));
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_DIMENSION_POSITIVE, message, true, true);
}

bool CBBaseCoupling::ValidateLength(void* value, void* context, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(int(BC_MSG_NO_VALUE));
        return false;
    }
    // Without a context, the member check is skipped and only the range applies.
    if (context && !static_cast<CBBaseCoupling*>(context)->ValidateLength(value, message))
        return false;
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_DIMENSION_POSITIVE, message, true, true);
}

bool CBBaseCoupling::ValidateFirstValue(void* value, void* context, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(int(BC_MSG_NO_VALUE));
        return false;
    }
    // Limits depend on the format: angles are limited by ANGLE_90 in milliradians, and gaps by the
    // main or left diameter in entry units. Formats without a limit, and calls without a coupling,
    // get only the general range.
    const double number = *static_cast<double*>(value);
    if (!context)
        return BcInAnyRange(number, message);
    CBBaseCoupling* set = static_cast<CBBaseCoupling*>(context);
    double limit = BC_U;
    long messageID = 0;
    switch (set->GetCouplingFormat()) {
    case CF_ANGLE:
    case CF_ANGLE_OFFSET:
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
    case CF_ANGLE_OFFSET_LEFT:
    case CF_ANGLE_OFFSET_RIGHT:
        limit = BcRightAngleMrad();
        messageID = BC_MSG_ANGLE_LIMITS;
        break;
    case CF_GAP:
    case CF_GAP_OFFSET:
    case CF_GAP_OFFSET_RIGHT:
        limit = BcDiameterLimit(set->GetCouplingDiameter());
        messageID = BC_MSG_DIAMETER_LIMITS;
        break;
    case CF_GAP_LEFT_GAP_RIGHT:
    case CF_GAP_OFFSET_LEFT:
        limit = BcDiameterLimit(set->GetCouplingLeftDiameter());
        messageID = BC_MSG_DIAMETER_LIMITS;
        break;
    default:
        return BcInAnyRange(number, message);
    }
    // Each side of a short flexible coupling takes half of it.
    if (set->GetCouplingType() == CT_SHORT_FLEX)
        limit /= 2.0;
    // Where the diameter limit comes out as 100, a short flexible coupling halves it to 50, so 49
    // passes and 50 is refused. Values that pass must still meet the general range.
    if (!BcRefuseOutside(number, limit, messageID, message))
        return false;
    return BcInAnyRange(number, message);
}

bool CBBaseCoupling::ValidateSecondValue(void* value, void* context, QString& message)
{
    // With no settings instance, the value is refused with the no-value text.
    if (!value || !CBBusinessSettings::GetInstance()) {
        message = g_Translator.GetString(int(BC_MSG_NO_VALUE));
        return false;
    }
    const double number = *static_cast<double*>(value);
    if (!context)
        return BcInAnyRange(number, message);
    CBBaseCoupling* set = static_cast<CBBaseCoupling*>(context);
    // Single-value formats accept any second value. The angle-left/angle-right format returns
    // after its own limit, without the general range. The gap-left/gap-right format is limited by
    // the main diameter. Offsets are limited by the full diameter, not halved, and only on short
    // flexible couplings.
    switch (set->GetCouplingFormat()) {
    case CF_ANGLE:
    case CF_GAP:
        return true;
    case CF_ANGLE_LEFT_ANGLE_RIGHT:
        return BcRefuseOutside(number, BcRightAngleMrad(), BC_MSG_ANGLE_LIMITS, message);
    case CF_GAP_LEFT_GAP_RIGHT:
        if (!BcRefuseOutside(
                number, BcDiameterLimit(set->GetCouplingDiameter()), BC_MSG_DIAMETER_LIMITS, message))
            return false;
        break;
    case CF_ANGLE_OFFSET:
    case CF_GAP_OFFSET:
    case CF_GAP_OFFSET_LEFT:
    case CF_GAP_OFFSET_RIGHT:
    case CF_ANGLE_OFFSET_LEFT:
    case CF_ANGLE_OFFSET_RIGHT:
        if (set->GetCouplingType() == CT_SHORT_FLEX
            && !BcRefuseOutside(
                number, BcDiameterLimit(set->GetCouplingDiameter()), BC_MSG_OFFSET_LIMITS, message))
            return false;
        break;
    default:
        break;
    }
    return BcInAnyRange(number, message);
}
