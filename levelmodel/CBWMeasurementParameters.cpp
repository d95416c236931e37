/*
 * Keeps the measurement settings of a work, checks them on the way in and records them in the
 * archive. Most setters emit the modification signal only on a change, while RestoreDefaults,
 * CopyFields and AdjustAutoRouting emit nothing directly. The route directions depend on the grid
 * type, so SetGridType and loading both pass them through AdjustAutoRouting. A default tube list
 * is shared by all instances, made on first request and freed with the last instance.
 */
#include "levelmodel/CBWMeasurementParameters.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"
#include "translate/CITranslator.h"

namespace {

const long kSettingMeasurementsPerPoint = 11;
const int kTextTooManyMeasurementsPerPoint = 10006;
const int kMeasurementSampleDefault = 128;
const double kAveragingTimeDefault = 0.5;

bool ParametersInRange(int move, int first, int last)
{
    return move >= first && move <= last;
}

} // namespace

const double CBWMeasurementParameters::s_dOffsetInMM = 0.0;
const double CBWMeasurementParameters::s_dOffsetInInches = 0.0;
int CBWMeasurementParameters::s_iInstances = 0;
CBWExtend* CBWMeasurementParameters::s_pDefaultExtendList = nullptr;

CBWMeasurementParameters::CBWMeasurementParameters(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    ++s_iInstances;
    Init();
}

CBWMeasurementParameters::CBWMeasurementParameters(
    const CBWMeasurementParameters* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    ++s_iInstances;
    Init();
    if (source)
        CopyFields(*source);
}

CBWMeasurementParameters::~CBWMeasurementParameters()
{
    // The last instance to go frees the shared default list unless it has a parent, and clears the
    // pointer either way so a later request builds a new one.
    if (--s_iInstances == 0) {
        if (s_pDefaultExtendList && !s_pDefaultExtendList->parent())
            delete s_pDefaultExtendList;
        s_pDefaultExtendList = nullptr;
    }
}

void CBWMeasurementParameters::Init()
{
    m_ePrimaryMove = ROUTE_MODE_14;
    // Until a grid type gives it a value of its own: no change of line.
    m_eSecondaryMove = ROUTE_MODE_14;
    // Grid type NONE is set before RestoreDefaults so that its call to AdjustAutoRouting takes the
    // default branch and leaves both directions at 14.
    m_eGridType = CBWGrid::GRID_TYPE_NONE;
    m_bTemplate = false;
    RestoreDefaults();
    // Forwards the tube list's modification signal as this object's own, so changes made inside
    // the list reach this object's listeners.
    connect(&m_ExtendByTubeList, &CBObject::signalModified, this, &CBObject::signalModified);
    ClearState(false);
}

void CBWMeasurementParameters::RestoreDefaults()
{
    // Auto routing is switched off and the directions are fitted to the current grid type before
    // the other defaults are set; none of these assignments emits a signal directly.
    m_bAutoRoutingEnabled = false;
    AdjustAutoRouting();
    m_iMeasurementSample = kMeasurementSampleDefault;
    m_bAutoOffsetEnabled = false;
    m_iMeasurementsPerPoint = 1;
    m_AutoOffset.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    // The zero offset comes from the constant of whichever distance unit is selected, millimetres
    // or otherwise inches.
    if (m_AutoOffset.SelectUnit() == CJXUnit::DISTANCE_MM)
        m_AutoOffset.SetValueAndString(s_dOffsetInMM, QStringLiteral(""));
    else
        m_AutoOffset.SetValueAndString(s_dOffsetInInches, QStringLiteral(""));
    m_bExtendByTubeEnabled = false;
    m_ExtendByTubeList = GetDefaultExtendByTubeList();
    m_eMeasurementType = CBWMeasurement::MEASUREMENT_TYPE_SENSOR;
    m_dAveragingTime = kAveragingTimeDefault;
    m_bManualExtendEnabled = false;
    m_bMultipleZeroEnabled = false;
}

// Grid type and template flag are left out, so the target keeps them; nothing is emitted here, so
// the copy constructor stays silent and operator= emits once.
void CBWMeasurementParameters::CopyFields(const CBWMeasurementParameters& other)
{
    m_bAutoRoutingEnabled = other.m_bAutoRoutingEnabled;
    m_ePrimaryMove = other.m_ePrimaryMove;
    m_eSecondaryMove = other.m_eSecondaryMove;
    m_iMeasurementsPerPoint = other.m_iMeasurementsPerPoint;
    m_iMeasurementSample = other.m_iMeasurementSample;
    m_bAutoOffsetEnabled = other.m_bAutoOffsetEnabled;
    m_AutoOffset = other.m_AutoOffset;
    m_ExtendByTubeList = other.m_ExtendByTubeList;
    m_bExtendByTubeEnabled = other.m_bExtendByTubeEnabled;
    m_bManualExtendEnabled = other.m_bManualExtendEnabled;
    m_dAveragingTime = other.m_dAveragingTime;
    m_bMultipleZeroEnabled = other.m_bMultipleZeroEnabled;
    m_eMeasurementType = other.m_eMeasurementType;
}

CBWMeasurementParameters& CBWMeasurementParameters::operator=(const CBWMeasurementParameters& other)
{
    if (&other == this)
        return *this;
    CopyFields(other);
    emit signalModified();
    return *this;
}

int CBWMeasurementParameters::GetClassID() const
{
    return CLASS_ID;
}

void CBWMeasurementParameters::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
    if (recursive)
        m_ExtendByTubeList.SetState(bits, recursive);
}

void CBWMeasurementParameters::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
    if (recursive)
        m_ExtendByTubeList.ClearState(recursive);
}

void CBWMeasurementParameters::ClearError(bool recursive)
{
    CBObject::ClearError(recursive);
    if (recursive)
        m_ExtendByTubeList.ClearError(recursive);
}

// Works on plain ints so the ranges can be checked numerically. Examples: single line with primary
// 5 becomes 0 and 14; rectangular with primary 3 and secondary 2 gets secondary 0; rectangular
// with primary 9 resets to 0 and 2; circular with primary 12 and secondary 11 gets secondary 8.
// Other grid types keep both.
void CBWMeasurementParameters::AdjustAutoRouting()
{
    int primary = m_ePrimaryMove;
    int secondary = m_eSecondaryMove;
    switch (m_eGridType) {
    case CBWGrid::GRID_TYPE_SINGLE_LINE:
        if (!ParametersInRange(primary, 0, 1))
            primary = 0;
        secondary = 14;
        break;
    case CBWGrid::GRID_TYPE_RECTANGULAR:
        // An out-of-range primary resets both directions to 0 and 2, which the next test then
        // accepts.
        if (!ParametersInRange(primary, 0, 7)) {
            primary = 0;
            secondary = 2;
        }
        // Primaries 2 to 5 pair with secondaries 0 or 1; primaries 0, 1, 6 and 7 pair with 2 or 3.
        if (ParametersInRange(primary, 2, 5)) {
            if (!ParametersInRange(secondary, 0, 1))
                secondary = 0;
        } else if (!ParametersInRange(secondary, 2, 3)) {
            secondary = 2;
        }
        break;
    case CBWGrid::GRID_TYPE_CIRCULAR:
        // An out-of-range primary resets the pair to 8 and 11; primaries 8 and 9 then need 10 or
        // 11, and 10 to 13 need 8 or 9.
        if (!ParametersInRange(primary, 8, 13)) {
            primary = 8;
            secondary = 11;
        }
        if (ParametersInRange(primary, 8, 9)) {
            if (!ParametersInRange(secondary, 10, 11))
                secondary = 11;
        } else if (!ParametersInRange(secondary, 8, 9)) {
            secondary = 8;
        }
        break;
    default:
        break;
    }
    m_ePrimaryMove = ERouteMode(primary);
    m_eSecondaryMove = ERouteMode(secondary);
}

void CBWMeasurementParameters::SetAutoRoutingEnabled(bool enabled)
{
    if (enabled == m_bAutoRoutingEnabled)
        return;
    m_bAutoRoutingEnabled = enabled;
    emit signalModified();
}

void CBWMeasurementParameters::SetPrimaryMove(ERouteMode move)
{
    if (move == m_ePrimaryMove)
        return;
    m_ePrimaryMove = move;
    emit signalModified();
}

void CBWMeasurementParameters::SetSecondaryMove(ERouteMode move)
{
    if (move == m_eSecondaryMove)
        return;
    m_eSecondaryMove = move;
    emit signalModified();
}

bool CBWMeasurementParameters::SetMeasurementsPerPoint(int count)
{
    // An unchanged count succeeds at once, before any check.
    if (count == m_iMeasurementsPerPoint)
        return true;
    const int limit = GetMeasurementsPerPointLimit();
    // With limit 20: 25 records an error and fails, 0 or a negative fails without an error, 5 is
    // stored and announced.
    if (count > limit) {
        SetError(0, 0, QStringLiteral("SetMeasurementsPerPoint()"),
            CITranslator::Str(kTextTooManyMeasurementsPerPoint).arg(limit));
        return false;
    }
    if (count <= 0)
        return false;
    m_iMeasurementsPerPoint = count;
    emit signalModified();
    return true;
}

void CBWMeasurementParameters::SetMeasurementSample(int sample)
{
    if (sample == m_iMeasurementSample)
        return;
    m_iMeasurementSample = sample;
    emit signalModified();
}

void CBWMeasurementParameters::SetAutoOffsetEnabled(bool enabled)
{
    if (enabled == m_bAutoOffsetEnabled)
        return;
    m_bAutoOffsetEnabled = enabled;
    emit signalModified();
}

void CBWMeasurementParameters::SetAutoOffset(const CBValue& offset)
{
    // Equality is judged by CBValue's inequality operator; an equal offset changes nothing.
    if (!(offset != m_AutoOffset))
        return;
    m_AutoOffset = offset;
    emit signalModified();
}

void CBWMeasurementParameters::SetExtendByTubeEnabled(bool enabled)
{
    if (enabled == m_bExtendByTubeEnabled)
        return;
    m_bExtendByTubeEnabled = enabled;
    emit signalModified();
}

void CBWMeasurementParameters::SetExtendByTubeList(const CBWExtend& tubes)
{
    // Emits no signal of its own; whatever the list's assignment emits reaches listeners through
    // the connection made in Init.
    m_ExtendByTubeList = tubes;
}

void CBWMeasurementParameters::EnableManualExtend(bool enabled)
{
    if (enabled == m_bManualExtendEnabled)
        return;
    m_bManualExtendEnabled = enabled;
    emit signalModified();
}

void CBWMeasurementParameters::SetAveragingTime(double seconds)
{
    if (seconds == m_dAveragingTime)
        return;
    m_dAveragingTime = seconds;
    emit signalModified();
}

void CBWMeasurementParameters::SetGridType(CBWGrid::EGridType type)
{
    if (type == m_eGridType)
        return;
    // The signal goes out before the directions are refitted, and the refit emits nothing further.
    m_eGridType = type;
    emit signalModified();
    AdjustAutoRouting();
}

void CBWMeasurementParameters::SetMultipleZeroEnabled(bool enabled)
{
    if (enabled == m_bMultipleZeroEnabled)
        return;
    m_bMultipleZeroEnabled = enabled;
    emit signalModified();
}

void CBWMeasurementParameters::SetMeasurementType(CBWMeasurement::EMeasurementType type)
{
    if (type == m_eMeasurementType)
        return;
    m_eMeasurementType = type;
    emit signalModified();
}

int CBWMeasurementParameters::GetMeasurementsPerPointLimit()
{
    long limit = -1;
    // A setting that answers is used as the limit as it stands, converted to int.
    if (CBBusinessSettings::GetInstance()->GetSetting(kSettingMeasurementsPerPoint, limit))
        return int(limit);
    return MEASUREMENTS_PER_POINT_LIMIT_DEFAULT;
}

const CBWExtend& CBWMeasurementParameters::GetDefaultExtendByTubeList()
{
    // Built once and shared by all instances; the destructor of the last instance frees it.
    if (!s_pDefaultExtendList)
        s_pDefaultExtendList = new CBWExtend;
    return *s_pDefaultExtendList;
}

CBWMeasurementParameters::ERouteMode CBWMeasurementParameters::GetDefaultPrimaryMove(CBWGrid::EGridType type)
{
    // These defaults match the pairs AdjustAutoRouting falls back to: 8 and 11 for circular, 0 and
    // 14 for single lines, 0 and 2 otherwise.
    return type == CBWGrid::GRID_TYPE_CIRCULAR ? ROUTE_MODE_8 : ROUTE_MODE_0;
}

CBWMeasurementParameters::ERouteMode CBWMeasurementParameters::GetDefaultSecondaryMove(
    CBWGrid::EGridType type)
{
    switch (type) {
    case CBWGrid::GRID_TYPE_CIRCULAR:
        return ROUTE_MODE_11;
    case CBWGrid::GRID_TYPE_SINGLE_LINE:
        return ROUTE_MODE_14;
    default:
        return ROUTE_MODE_2;
    }
}

bool CBWMeasurementParameters::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (CBObject::Serialize(archive)) {
        if (archive.IsStoring()) {
            // A placeholder int, read back and ignored on load, keeps the record's layout.
            const int reserved = 0;
            archive << reserved << m_bAutoRoutingEnabled << int(m_ePrimaryMove) << int(m_eSecondaryMove)
                    << m_iMeasurementSample << m_iMeasurementsPerPoint;
            // A template writes an empty tube list, a zero offset and both tube flags false in the
            // same slots, so it loads like any other record; the auto offset switch is still
            // written as set.
            if (m_bTemplate) {
                // A template carries neither tubes nor automatic offset.
                CBWExtend noTubes;
                CBValue noOffset;
                noOffset.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
                noOffset.SetValueAndString(0.0, QStringLiteral(""));
                noTubes.Serialize(archive);
                archive << false << noOffset << false;
            } else {
                m_ExtendByTubeList.Serialize(archive);
                archive << m_bExtendByTubeEnabled << m_AutoOffset << m_bManualExtendEnabled;
            }
            archive << m_dAveragingTime << m_bAutoOffsetEnabled << m_bMultipleZeroEnabled
                    << int(m_eMeasurementType);
        } else {
            int reserved = 0;
            int primary = 0;
            int secondary = 0;
            int type = 0;
            // Fields are read in the order they are written; the grid type is not stored, so the
            // object's current grid type governs the refit below.
            archive >> reserved >> m_bAutoRoutingEnabled >> primary >> secondary >> m_iMeasurementSample
                >> m_iMeasurementsPerPoint;
            m_ePrimaryMove = ERouteMode(primary);
            m_eSecondaryMove = ERouteMode(secondary);
            m_ExtendByTubeList.Serialize(archive);
            archive >> m_bExtendByTubeEnabled >> m_AutoOffset >> m_bManualExtendEnabled >> m_dAveragingTime
                >> m_bAutoOffsetEnabled;
            AdjustAutoRouting();
            archive >> m_bMultipleZeroEnabled >> type;
            // A zero averaging time is read as missing and replaced by 0.5 seconds.
            if (m_dAveragingTime == 0.0)
                m_dAveragingTime = kAveragingTimeDefault;
            // A stored type outside 0 to 4, for example 7, loads as a sensor reading.
            m_eMeasurementType = ParametersInRange(type, CBWMeasurement::MEASUREMENT_TYPE_SENSOR,
                                     CBWMeasurement::MEASUREMENT_TYPE_SPINDLE)
                ? CBWMeasurement::EMeasurementType(type)
                : CBWMeasurement::MEASUREMENT_TYPE_SENSOR;
        }
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}
