/*
 * Holds the quality-factor parameters and moves them between built-in defaults, a grouped text
 * parameter file and a binary archive record. CBQualityFactorParameterValues carries the seven
 * numbers of one method aspect, CBQualityFactorParameterGroup bundles twelve of them into one
 * record unit, and CBQualityFactorParameters keeps seven [method][aspect] tables plus scalar
 * doubles and integers. Init fills everything from the tables in the anonymous namespace, and
 * LoadIniFile calls Init before overwriting whatever keys the file holds. Serialize moves the
 * table cells through a temporary group object rather than storing the vectors themselves.
 */
#include "shaftmodel/measurements/CBQualityFactorParameters.h"

#include "basemodel/CBArchive.h"
#include "common/CJXStringSettings.h"

#include <QFile>

namespace {

using QFParams = CBQualityFactorParameters;

// Bytes of one stored value set and of one stored group, heads included.
const qint64 kQFParamsRecordHead = 12;
// A value set is the head plus seven 8-byte doubles: 12 + 56 = 68 bytes.
const qint64 kQFParamsValuesRecord = kQFParamsRecordHead + 7 * 8;
// A group is its own head plus twelve value sets: 12 + 12 * 68 = 828 bytes. Serialize divides the
// unread bytes by this to cap the group count, e.g. 2000 unread bytes allow at most 2 groups.
const qint64 kQFParamsGroupRecord
    = kQFParamsRecordHead + CBQualityFactorParameterGroup::NUMBER_OF_VALUES * kQFParamsValuesRecord;

// Indexed by EQFGroup; these strings prefix the file's section names, such as SWEEP_Angle or
// STATIC_Threshold.
const char* const kQFParamsGroupNames[QFParams::QF_GROUP_COUNT] = { "SWEEP", "MULTIPOINT", "STATIC" };
// Indexed by EQFSubGroup, so the order must match that enum; each string is a section suffix and,
// after Threshold_, a threshold key.
const char* const kQFParamsSubGroupNames[QFParams::QF_SUBGROUP_COUNT]
    = { "Angle", "TurningInversion", "RMSAcc", "TurningVelocity", "Jerk", "SDPoint", "DistrustW",
          "NumberOfPoints", "Averaging", "SDEllipse", "EqualDistribution", "FilterEfficiency" };

// Pairs an EValue slot with its built-in default, so the list below need not follow the enum
// order.
struct SQFParamsNumber {
    QFParams::EValue value;
    double initial;
};

// Lists each of the 39 EValue slots once, so Init sets every scalar number.
const SQFParamsNumber kQFParamsNumbers[] = {
    { QFParams::VALUE_GREEN, 0.6 },
    { QFParams::VALUE_BLUE, 0.8 },
    { QFParams::VALUE_YELLOW, 0.4 },
    { QFParams::VALUE_QF_LOWER_LIMIT, 0.0 },
    { QFParams::VALUE_QF_UPPER_LIMIT, 150.0 },
    { QFParams::VALUE_THRES_MP, 0.5 },
    { QFParams::VALUE_THRES_BACKTURN, 15.0 },
    { QFParams::VALUE_SWEEP_AVERAGING, 0.025 },
    { QFParams::VALUE_SWEEP_ANGLE, 0.5 },
    { QFParams::VALUE_ROTATION_SPEED, 100.0 },
    { QFParams::VALUE_DELTA_X1, 500.0 },
    { QFParams::VALUE_DELTA_X2, 500.0 },
    { QFParams::VALUE_ACCELERATION_X, 1.0 },
    { QFParams::VALUE_ACCELERATION_Y, 1.0 },
    { QFParams::VALUE_ACCELERATION_Z, 1.0 },
    { QFParams::VALUE_DELTA_ANGLE, 2.0 },
    { QFParams::VALUE_DISTRUST, 20.0 },
    { QFParams::VALUE_MP_AUTO_POINT_DELTA_X, 0.04 },
    { QFParams::VALUE_MP_AUTO_POINT_DELTA_X_GAIN, 0.0002 },
    { QFParams::VALUE_MP_AUTO_POINT_DELTA_ANGLE, 0.2 },
    { QFParams::VALUE_MP_AUTO_POINT_ANGLE_TRIGGER, 5.0 },
    { QFParams::VALUE_PASS_DELTA_ANGLE, 1.0 },
    { QFParams::VALUE_PASS_STABILIZATION_ANGLE, 0.5 },
    { QFParams::VALUE_PASS_STABILIZATION_X, 0.02 },
    { QFParams::VALUE_PASS_AVERAGING, 0.025 },
    { QFParams::VALUE_PASS_ANGLE_CHANGE, 0.5 },
    { QFParams::VALUE_PASS_X_CHANGE, 0.05 },
    { QFParams::VALUE_PASS_STOP_NEEDLE_ANGLE, 1.0 },
    { QFParams::VALUE_PASS_STOP_AUTO_POINT_NEEDLE_ANGLE, 2.0 },
    { QFParams::VALUE_PASS_STOP_AUTO_POINT_DELTA_X, 0.04 },
    { QFParams::VALUE_PASS_STOP_AUTO_POINT_DELTA_X_GAIN, 0.00002 },
    { QFParams::VALUE_PASS_STOP_AUTO_POINT_DELTA_ANGLE, 0.2 },
    { QFParams::VALUE_PASS_STOP_AUTO_POINT_ANGLE_TRIGGER, 5.0 },
    { QFParams::VALUE_CARDAN_DELTA_X, 0.04 },
    { QFParams::VALUE_CARDAN_DELTA_X_GAIN, 0.00002 },
    { QFParams::VALUE_CARDAN_DELTA_ANGLE, 0.2 },
    { QFParams::VALUE_CARDAN_ANGLE_TRIGGER, 5.0 },
    { QFParams::VALUE_CARDAN180_ROTATION_ANGLE_MARGIN, 2.0 },
    { QFParams::VALUE_CARDAN180_INITIAL_ANGLE_MARGIN, 1.0 },
};

// Initial integers in EIntValue order, e.g. index 3 (INT_MP_AUTO_POINT_STABILIZATION_TIME) starts
// at 3000 and index 4 (INT_PASS_STABILIZATION_TIME) at 0.
const int kQFParamsIntInitial[QFParams::INT_COUNT] = { 3, 3, 5, 3000, 0, 15, 2000, 3000 };

// One key of a fixed group of the parameter file.
struct SQFParamsKey {
    // Section name; LoadIniFile compares it with qstrcmp against the section it is currently
    // reading.
    const char* group;
    const char* key;
    bool integer;
    int index; // EValue or EIntValue
};

// Every section named here also appears in kQFParamsFixedGroups, so each key is looked up exactly
// once. A missing key makes LoadIniFile return false but leaves the default in place.
const SQFParamsKey kQFParamsKeys[] = {
    { "COLORS", "blue", false, QFParams::VALUE_BLUE },
    { "COLORS", "green", false, QFParams::VALUE_GREEN },
    { "COLORS", "yellow", false, QFParams::VALUE_YELLOW },
    { "QFLimits", "LowerLimit", false, QFParams::VALUE_QF_LOWER_LIMIT },
    { "QFLimits", "UpperLimit", false, QFParams::VALUE_QF_UPPER_LIMIT },
    { "SWEEPPARAMETERS", "Averaging", false, QFParams::VALUE_SWEEP_AVERAGING },
    { "SWEEPPARAMETERS", "Angle", false, QFParams::VALUE_SWEEP_ANGLE },
    { "FILTERING", "RotationSpeed", false, QFParams::VALUE_ROTATION_SPEED },
    { "FILTERING", "DeltaX1", false, QFParams::VALUE_DELTA_X1 },
    { "FILTERING", "DeltaX2", false, QFParams::VALUE_DELTA_X2 },
    { "FILTERING", "AccelerationX", false, QFParams::VALUE_ACCELERATION_X },
    { "FILTERING", "AccelerationY", false, QFParams::VALUE_ACCELERATION_Y },
    { "FILTERING", "AccelerationZ", false, QFParams::VALUE_ACCELERATION_Z },
    { "FILTERING", "DeltaAngle", false, QFParams::VALUE_DELTA_ANGLE },
    { "FILTERING", "Distrust", false, QFParams::VALUE_DISTRUST },
    { "ADDITIONALPARAMETERS", "ThresMP", false, QFParams::VALUE_THRES_MP },
    { "ADDITIONALPARAMETERS", "ThresBackturn", false, QFParams::VALUE_THRES_BACKTURN },
    { "HINTS", "NumberOfPointsDistrust", true, QFParams::INT_POINTS_DISTRUST },
    { "HINTS", "NumberOfPointsCouplingPlay", true, QFParams::INT_POINTS_COUPLING_PLAY },
    { "HINTS", "NumberOfPointsJerk", true, QFParams::INT_POINTS_JERK },
    { "MULTIPOINTPARAMETERS", "AutoPointDeltaX", false, QFParams::VALUE_MP_AUTO_POINT_DELTA_X },
    { "MULTIPOINTPARAMETERS", "AutoPointDeltaXGain", false, QFParams::VALUE_MP_AUTO_POINT_DELTA_X_GAIN },
    { "MULTIPOINTPARAMETERS", "AutoPointDeltaAngle", false, QFParams::VALUE_MP_AUTO_POINT_DELTA_ANGLE },
    { "MULTIPOINTPARAMETERS", "AutoPointAngleTrigger", false, QFParams::VALUE_MP_AUTO_POINT_ANGLE_TRIGGER },
    { "MULTIPOINTPARAMETERS", "AutoPointStabilizationTime", true,
        QFParams::INT_MP_AUTO_POINT_STABILIZATION_TIME },
    { "PASSMODEPARAMETERS", "AdaptDeltaAngle", false, QFParams::VALUE_PASS_DELTA_ANGLE },
    { "PASSMODEPARAMETERS", "AdaptStabilizationAngle", false, QFParams::VALUE_PASS_STABILIZATION_ANGLE },
    { "PASSMODEPARAMETERS", "AdaptStabilizationTime", true, QFParams::INT_PASS_STABILIZATION_TIME },
    { "PASSMODEPARAMETERS", "AdaptStabilizationX", false, QFParams::VALUE_PASS_STABILIZATION_X },
    { "PASSMODEPARAMETERS", "AdaptMaxNumberOfStablePoints", true,
        QFParams::INT_PASS_MAX_NUMBER_OF_STABLE_POINTS },
    { "PASSMODEPARAMETERS", "AdaptAveraging", false, QFParams::VALUE_PASS_AVERAGING },
    { "PASSMODEPARAMETERS", "AdaptAngleChange", false, QFParams::VALUE_PASS_ANGLE_CHANGE },
    { "PASSMODEPARAMETERS", "AdaptXChange", false, QFParams::VALUE_PASS_X_CHANGE },
    { "PASSSTOPMODEPARAMETERS", "AutoPointNeedleAngle", false,
        QFParams::VALUE_PASS_STOP_AUTO_POINT_NEEDLE_ANGLE },
    { "PASSSTOPMODEPARAMETERS", "NeedleAngle", false, QFParams::VALUE_PASS_STOP_NEEDLE_ANGLE },
    { "PASSSTOPMODEPARAMETERS", "AutoPointDeltaX", false, QFParams::VALUE_PASS_STOP_AUTO_POINT_DELTA_X },
    { "PASSSTOPMODEPARAMETERS", "AutoPointDeltaXGain", false,
        QFParams::VALUE_PASS_STOP_AUTO_POINT_DELTA_X_GAIN },
    { "PASSSTOPMODEPARAMETERS", "AutoPointDeltaAngle", false,
        QFParams::VALUE_PASS_STOP_AUTO_POINT_DELTA_ANGLE },
    { "PASSSTOPMODEPARAMETERS", "AutoPointAngleTrigger", false,
        QFParams::VALUE_PASS_STOP_AUTO_POINT_ANGLE_TRIGGER },
    { "PASSSTOPMODEPARAMETERS", "AutoPointStabilizationTime", true,
        QFParams::INT_PASS_STOP_AUTO_POINT_STABILIZATION_TIME },
    { "CARDANMODEPARAMETERS", "CardanDeltaX", false, QFParams::VALUE_CARDAN_DELTA_X },
    { "CARDANMODEPARAMETERS", "CardanDeltaXGain", false, QFParams::VALUE_CARDAN_DELTA_X_GAIN },
    { "CARDANMODEPARAMETERS", "CardanDeltaAngle", false, QFParams::VALUE_CARDAN_DELTA_ANGLE },
    { "CARDANMODEPARAMETERS", "CardanAngleTrigger", false, QFParams::VALUE_CARDAN_ANGLE_TRIGGER },
    { "CARDANMODEPARAMETERS", "CardanStabilizationTime", true, QFParams::INT_CARDAN_STABILIZATION_TIME },
    { "CARDANMODEPARAMETERS", "Cardan180InitialAngleMargin", false,
        QFParams::VALUE_CARDAN180_INITIAL_ANGLE_MARGIN },
    { "CARDANMODEPARAMETERS", "Cardan180RotationAngleMargin", false,
        QFParams::VALUE_CARDAN180_ROTATION_ANGLE_MARGIN },
};

// The file's fixed groups, in the order they are read.
const char* const kQFParamsFixedGroups[]
    = { "COLORS", "QFLimits", "SWEEPPARAMETERS", "FILTERING", "ADDITIONALPARAMETERS", "HINTS",
          "MULTIPOINTPARAMETERS", "PASSMODEPARAMETERS", "PASSSTOPMODEPARAMETERS", "CARDANMODEPARAMETERS" };

// The keys of a method-aspect group and the tables they fill.
struct SQFParamsTableKey {
    const char* key;
    QFParams::ETable table;
};
// Six keys, one for each table except TABLE_THRESHOLD, which comes from the separate _Threshold
// sections and is optional.
const SQFParamsTableKey kQFParamsTableKeys[] = {
    { "DontExeedMe", QFParams::TABLE_DONT_EXEED_ME },
    { "Exponent", QFParams::TABLE_EXPONENT },
    { "Impact", QFParams::TABLE_IMPACT },
    { "LowerLimit", QFParams::TABLE_LOWER_LIMIT },
    { "NormValue", QFParams::TABLE_NORM_VALUE },
    { "UpperLimit", QFParams::TABLE_UPPER_LIMIT },
};

// The record's fields after the groups: integers and numbers in order.
struct SQFParamsTailField {
    bool integer;
    int index;
};
// Thirty fields that together hold all 8 integers and the 22 numbers after the first 17, in an
// order unlike the enums (INT_POINTS_COUPLING_PLAY comes before INT_POINTS_DISTRUST). Loading and
// storing both walk this list, so reordering it changes the record layout.
const SQFParamsTailField kQFParamsTail[] = {
    { true, QFParams::INT_POINTS_COUPLING_PLAY },
    { true, QFParams::INT_POINTS_DISTRUST },
    { true, QFParams::INT_POINTS_JERK },
    { false, QFParams::VALUE_MP_AUTO_POINT_DELTA_X },
    { false, QFParams::VALUE_MP_AUTO_POINT_DELTA_ANGLE },
    { false, QFParams::VALUE_MP_AUTO_POINT_ANGLE_TRIGGER },
    { true, QFParams::INT_MP_AUTO_POINT_STABILIZATION_TIME },
    { false, QFParams::VALUE_PASS_DELTA_ANGLE },
    { false, QFParams::VALUE_PASS_STABILIZATION_ANGLE },
    { true, QFParams::INT_PASS_STABILIZATION_TIME },
    { false, QFParams::VALUE_PASS_STABILIZATION_X },
    { true, QFParams::INT_PASS_MAX_NUMBER_OF_STABLE_POINTS },
    { false, QFParams::VALUE_PASS_AVERAGING },
    { false, QFParams::VALUE_PASS_ANGLE_CHANGE },
    { false, QFParams::VALUE_PASS_X_CHANGE },
    { false, QFParams::VALUE_PASS_STOP_AUTO_POINT_NEEDLE_ANGLE },
    { false, QFParams::VALUE_PASS_STOP_AUTO_POINT_DELTA_X },
    { false, QFParams::VALUE_PASS_STOP_AUTO_POINT_DELTA_ANGLE },
    { false, QFParams::VALUE_PASS_STOP_AUTO_POINT_ANGLE_TRIGGER },
    { true, QFParams::INT_PASS_STOP_AUTO_POINT_STABILIZATION_TIME },
    { false, QFParams::VALUE_CARDAN_DELTA_X },
    { false, QFParams::VALUE_CARDAN_DELTA_ANGLE },
    { false, QFParams::VALUE_CARDAN_ANGLE_TRIGGER },
    { true, QFParams::INT_CARDAN_STABILIZATION_TIME },
    { false, QFParams::VALUE_CARDAN180_ROTATION_ANGLE_MARGIN },
    { false, QFParams::VALUE_PASS_STOP_NEEDLE_ANGLE },
    { false, QFParams::VALUE_CARDAN180_INITIAL_ANGLE_MARGIN },
    { false, QFParams::VALUE_MP_AUTO_POINT_DELTA_X_GAIN },
    { false, QFParams::VALUE_PASS_STOP_AUTO_POINT_DELTA_X_GAIN },
    { false, QFParams::VALUE_CARDAN_DELTA_X_GAIN },
};

// The record opens with m_aValues[0] to m_aValues[16], i.e. VALUE_GREEN through VALUE_DISTRUST.
const int kQFParamsRecordNumbers = 17;

// Reads the field that belongs to a table; TABLE_THRESHOLD and any index outside the named cases
// fall to the default branch and give m_dThreshold.
double QFParamsValueOf(const CBQualityFactorParameterValues& values, QFParams::ETable table)
{
    switch (table) {
    case QFParams::TABLE_NORM_VALUE:
        return values.m_dNormValue;
    case QFParams::TABLE_IMPACT:
        return values.m_dImpact;
    case QFParams::TABLE_EXPONENT:
        return values.m_dExponent;
    case QFParams::TABLE_LOWER_LIMIT:
        return values.m_dLowerLimit;
    case QFParams::TABLE_UPPER_LIMIT:
        return values.m_dUpperLimit;
    case QFParams::TABLE_DONT_EXEED_ME:
        return values.m_dDontExeedMe;
    default:
        return values.m_dThreshold;
    }
}

// Mirror of QFParamsValueOf: an index outside the named cases writes m_dThreshold.
void QFParamsSetValueOf(CBQualityFactorParameterValues& values, QFParams::ETable table, double value)
{
    switch (table) {
    case QFParams::TABLE_NORM_VALUE:
        values.m_dNormValue = value;
        break;
    case QFParams::TABLE_IMPACT:
        values.m_dImpact = value;
        break;
    case QFParams::TABLE_EXPONENT:
        values.m_dExponent = value;
        break;
    case QFParams::TABLE_LOWER_LIMIT:
        values.m_dLowerLimit = value;
        break;
    case QFParams::TABLE_UPPER_LIMIT:
        values.m_dUpperLimit = value;
        break;
    case QFParams::TABLE_DONT_EXEED_ME:
        values.m_dDontExeedMe = value;
        break;
    default:
        values.m_dThreshold = value;
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------

CBQualityFactorParameterValues::CBQualityFactorParameterValues()
{
    Init();
}

CBQualityFactorParameterValues::CBQualityFactorParameterValues(const CBQualityFactorParameterValues& other)
{
    Init();
    *this = other;
}

// A null source leaves the values Init gave.
CBQualityFactorParameterValues::CBQualityFactorParameterValues(const CBQualityFactorParameterValues* other)
{
    Init();
    if (other)
        *this = *other;
}

CBQualityFactorParameterValues::~CBQualityFactorParameterValues() = default;

// Defaults: exponent 1 and upper limit 100, every other field 0. GetTableValue returns these for
// cells outside the tables.
void CBQualityFactorParameterValues::Init()
{
    m_dNormValue = 0.0;
    m_dImpact = 0.0;
    m_dExponent = 1.0;
    m_dLowerLimit = 0.0;
    m_dUpperLimit = 100.0;
    m_dDontExeedMe = 0.0;
    m_dThreshold = 0.0;
}

CBQualityFactorParameterValues& CBQualityFactorParameterValues::operator=(
    const CBQualityFactorParameterValues& other)
{
    m_dNormValue = other.m_dNormValue;
    m_dImpact = other.m_dImpact;
    m_dExponent = other.m_dExponent;
    m_dLowerLimit = other.m_dLowerLimit;
    m_dUpperLimit = other.m_dUpperLimit;
    m_dDontExeedMe = other.m_dDontExeedMe;
    m_dThreshold = other.m_dThreshold;
    return *this;
}

// Does nothing when the archive already holds an error. The seven doubles go in the fixed order
// NormValue, Impact, Exponent, LowerLimit, UpperLimit, DontExeedMe, Threshold, framed by the class
// id and EndOfObject.
bool CBQualityFactorParameterValues::Serialize(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        if (!archive.WriteObjectID(CLASS_ID))
            return false;
        archive << m_dNormValue << m_dImpact << m_dExponent << m_dLowerLimit << m_dUpperLimit
                << m_dDontExeedMe << m_dThreshold;
    } else {
        if (!archive.ReadObjectID(CLASS_ID))
            return false;
        archive >> m_dNormValue >> m_dImpact >> m_dExponent >> m_dLowerLimit >> m_dUpperLimit
            >> m_dDontExeedMe >> m_dThreshold;
    }
    archive.EndOfObject(CLASS_ID);
    // The stream operators' results are not checked one by one; the archive's error state after
    // the frame decides the result.
    return archive.GetLastError(false) == 0;
}

// ---------------------------------------------------------------------------

CBQualityFactorParameterGroup::CBQualityFactorParameterGroup()
{
    Init();
}

CBQualityFactorParameterGroup::CBQualityFactorParameterGroup(const CBQualityFactorParameterGroup& other)
{
    // Init first so m_Spare holds initial values, since operator= copies only the twelve aspect
    // sets.
    Init();
    *this = other;
}

CBQualityFactorParameterGroup::CBQualityFactorParameterGroup(const CBQualityFactorParameterGroup* other)
{
    Init();
    // A null source leaves all sets at their initial values.
    if (other)
        *this = *other;
}

CBQualityFactorParameterGroup::~CBQualityFactorParameterGroup() = default;

void CBQualityFactorParameterGroup::Init()
{
    for (auto& values : m_aValues)
        values.Init();
    // The spare is reset too, so a bad index in GetValues gives initial values again even if a
    // caller wrote into it earlier.
    m_Spare.Init();
}

CBQualityFactorParameterGroup& CBQualityFactorParameterGroup::operator=(
    const CBQualityFactorParameterGroup& other)
{
    // m_Spare is not copied; each object keeps its own.
    for (int i = 0; i < NUMBER_OF_VALUES; ++i)
        m_aValues[i] = other.m_aValues[i];
    return *this;
}

// Returns a writable reference. For aspect 12 or -1 it hands back m_Spare, so writes through it
// change no stored aspect and never reach Serialize, which walks only m_aValues.
CBQualityFactorParameterValues& CBQualityFactorParameterGroup::GetValues(int aspect)
{
    if (aspect < 0 || aspect >= NUMBER_OF_VALUES)
        return m_Spare;
    return m_aValues[aspect];
}

// Frames twelve value sets with the group class id. The loop stops at the first set that fails,
// and EndOfObject is still called before the error state is reported.
bool CBQualityFactorParameterGroup::Serialize(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    // Chooses write or read of the id by direction, so the rest of the method serves both.
    if (!(archive.IsStoring() ? archive.WriteObjectID(CLASS_ID) : archive.ReadObjectID(CLASS_ID)))
        return false;
    for (auto& values : m_aValues)
        if (!values.Serialize(archive))
            break;
    archive.EndOfObject(CLASS_ID);
    return archive.GetLastError(false) == 0;
}

// ---------------------------------------------------------------------------

CBQualityFactorParameters::CBQualityFactorParameters()
    : m_iGroups(0)
    , m_iSubGroups(0)
{
    // Counts start at 0, so Init's SetGroupsAndSubGroupsNumber grows the empty tables to 3 × 12.
    Init();
}

CBQualityFactorParameters::CBQualityFactorParameters(const CBQualityFactorParameters& other)
    : m_iGroups(0)
    , m_iSubGroups(0)
{
    // Init sizes everything first; CopyFrom then overwrites the counts and replaces the tables
    // wholesale.
    Init();
    CopyFrom(other);
}

CBQualityFactorParameters::CBQualityFactorParameters(const CBQualityFactorParameters* other)
    : m_iGroups(0)
    , m_iSubGroups(0)
{
    Init();
    // A null source leaves the built-in defaults.
    if (other)
        CopyFrom(*other);
}

CBQualityFactorParameters::~CBQualityFactorParameters()
{
    FreeAllAllocatedTables();
}

// Self-assignment is skipped. CopyFrom assigns the vectors element by element, so the result
// shares no storage with the source.
CBQualityFactorParameters& CBQualityFactorParameters::operator=(const CBQualityFactorParameters& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// Copies the counts, both scalar arrays, the two strings and all seven tables. The tables take the
// source's shapes, so they agree with the copied counts.
void CBQualityFactorParameters::CopyFrom(const CBQualityFactorParameters& other)
{
    m_iGroups = other.m_iGroups;
    m_iSubGroups = other.m_iSubGroups;
    for (int i = 0; i < VALUE_COUNT; ++i)
        m_aValues[i] = other.m_aValues[i];
    for (int i = 0; i < INT_COUNT; ++i)
        m_aIntValues[i] = other.m_aIntValues[i];
    m_strDate = other.m_strDate;
    m_strVersion = other.m_strVersion;
    for (int t = 0; t < TABLE_COUNT; ++t)
        m_aTables[t] = other.m_aTables[t];
}

// Equal only when counts, date, version, every scalar and every table cell match. Doubles are
// compared exactly, and tables of different shapes compare unequal.
bool CBQualityFactorParameters::operator==(const CBQualityFactorParameters& other) const
{
    if (m_iGroups != other.m_iGroups || m_iSubGroups != other.m_iSubGroups || m_strDate != other.m_strDate
        || m_strVersion != other.m_strVersion)
        return false;
    for (int i = 0; i < VALUE_COUNT; ++i)
        if (m_aValues[i] != other.m_aValues[i])
            return false;
    for (int i = 0; i < INT_COUNT; ++i)
        if (m_aIntValues[i] != other.m_aIntValues[i])
            return false;
    for (int t = 0; t < TABLE_COUNT; ++t)
        if (m_aTables[t] != other.m_aTables[t])
            return false;
    return true;
}

// Restores the built-in state: 3 groups × 12 aspects, date and version strings, all scalar numbers
// and integers from the tables above, then the per-cell table defaults.
void CBQualityFactorParameters::Init()
{
    SetGroupsAndSubGroupsNumber(QF_GROUP_COUNT, QF_SUBGROUP_COUNT);
    m_strDate = QStringLiteral("2013.09.05");
    m_strVersion = QStringLiteral("1.51");
    for (const auto& number : kQFParamsNumbers)
        m_aValues[number.value] = number.initial;
    for (int i = 0; i < INT_COUNT; ++i)
        m_aIntValues[i] = kQFParamsIntInitial[i];
    // Every cell first gets the generic defaults (norm 180, exponent 1, upper limit 100, the rest
    // 0); then a few aspects get their own impact, upper limit and threshold.
    for (int g = 0; g < m_iGroups; ++g) {
        for (int s = 0; s < m_iSubGroups; ++s) {
            m_aTables[TABLE_NORM_VALUE][g][s] = 180.0;
            m_aTables[TABLE_IMPACT][g][s] = 0.0;
            m_aTables[TABLE_EXPONENT][g][s] = 1.0;
            m_aTables[TABLE_LOWER_LIMIT][g][s] = 0.0;
            m_aTables[TABLE_UPPER_LIMIT][g][s] = 100.0;
            m_aTables[TABLE_DONT_EXEED_ME][g][s] = 0.0;
            m_aTables[TABLE_THRESHOLD][g][s] = 0.0;
        }
        // Only the angle and number-of-points aspects carry impact 1 by default; all other impacts
        // stay 0.
        m_aTables[TABLE_IMPACT][g][QF_ANGLE] = 1.0;
        m_aTables[TABLE_IMPACT][g][QF_NUMBER_OF_POINTS] = 1.0;
        m_aTables[TABLE_UPPER_LIMIT][g][QF_NUMBER_OF_POINTS] = 30.0;
        m_aTables[TABLE_THRESHOLD][g][QF_ANGLE] = 0.4;
        m_aTables[TABLE_THRESHOLD][g][QF_TURNING_INVERSION] = 0.5;
        m_aTables[TABLE_THRESHOLD][g][QF_RMS_ACC] = 0.6;
        m_aTables[TABLE_THRESHOLD][g][QF_TURNING_VELOCITY] = 0.6;
        m_aTables[TABLE_THRESHOLD][g][QF_JERK] = 0.03;
        m_aTables[TABLE_THRESHOLD][g][QF_NUMBER_OF_POINTS] = 0.4;
    }
    // The points norm differs per method, 100 for sweep, 10 for multipoint and 7 for static,
    // replacing the 180 set in the loop.
    m_aTables[TABLE_NORM_VALUE][QF_GROUP_SWEEP][QF_NUMBER_OF_POINTS] = 100.0;
    m_aTables[TABLE_NORM_VALUE][QF_GROUP_MULTIPOINT][QF_NUMBER_OF_POINTS] = 10.0;
    m_aTables[TABLE_NORM_VALUE][QF_GROUP_STATIC][QF_NUMBER_OF_POINTS] = 7.0;
}

// Zero or a negative value in either count empties all tables and zeroes both counts. Otherwise
// each table gets groups rows of subgroups cells. resize keeps existing cells and fills new ones
// with 0.0, e.g. growing 3 × 12 to 4 × 12 keeps the old 36 cells and adds 12 zeros per table.
void CBQualityFactorParameters::SetGroupsAndSubGroupsNumber(int groups, int subgroups)
{
    if (groups <= 0 || subgroups <= 0) {
        FreeAllAllocatedTables();
        m_iGroups = 0;
        m_iSubGroups = 0;
        return;
    }
    for (auto& table : m_aTables) {
        table.resize(size_t(groups));
        for (auto& row : table)
            row.resize(size_t(subgroups), 0.0);
    }
    m_iGroups = groups;
    m_iSubGroups = subgroups;
}

// Swapping with an empty vector gives up the capacity as well as the elements. m_iGroups and
// m_iSubGroups are left as they are.
void CBQualityFactorParameters::FreeAllAllocatedTables()
{
    for (auto& table : m_aTables)
        std::vector<std::vector<double>>().swap(table);
}

// Bounds come from the vector sizes, not the counts. The table index is tested before
// m_aTables[table] is evaluated, because || stops at the first true test.
double CBQualityFactorParameters::GetTableValue(ETable table, int group, int subgroup) const
{
    if (table < 0 || table >= TABLE_COUNT || group < 0 || subgroup < 0
        || size_t(group) >= m_aTables[table].size()
        || size_t(subgroup) >= m_aTables[table][size_t(group)].size()) {
        // Out of range yields the Init value of a fresh value set, e.g. TABLE_EXPONENT gives 1.0,
        // TABLE_UPPER_LIMIT gives 100.0 and an unknown table gives the threshold 0.0.
        const CBQualityFactorParameterValues initial;
        return QFParamsValueOf(initial, table);
    }
    return m_aTables[table][size_t(group)][size_t(subgroup)];
}

// Same bounds test as GetTableValue; a write outside the tables is dropped without notice.
void CBQualityFactorParameters::SetTableValue(ETable table, int group, int subgroup, double value)
{
    if (table < 0 || table >= TABLE_COUNT || group < 0 || subgroup < 0
        || size_t(group) >= m_aTables[table].size()
        || size_t(subgroup) >= m_aTables[table][size_t(group)].size())
        return;
    m_aTables[table][size_t(group)][size_t(subgroup)] = value;
}

// Static lookup in kQFParamsGroupNames; indices outside 0..2 give an empty string.
QString CBQualityFactorParameters::GetGroupName(int group)
{
    if (group < 0 || group >= QF_GROUP_COUNT)
        return QString();
    return QString::fromLatin1(kQFParamsGroupNames[group]);
}

// Static lookup in kQFParamsSubGroupNames; indices outside 0..11 give an empty string.
QString CBQualityFactorParameters::GetSubGroupName(int subgroup)
{
    if (subgroup < 0 || subgroup >= QF_SUBGROUP_COUNT)
        return QString();
    return QString::fromLatin1(kQFParamsSubGroupNames[subgroup]);
}

// Returns false without touching the object when the file is absent. Otherwise Init resets
// everything first, so a later open or parse failure leaves the defaults, not the old values. Each
// missing required key turns the result false, but reading goes on, so a partial file still
// applies what it has.
bool CBQualityFactorParameters::LoadIniFile(const QString& path)
{
    if (!QFile::exists(path))
        return false;
    CJXStringSettings settings;
    settings.SetCodecUTF8(true);
    Init();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (!settings.ReadFile(file)) {
        file.close();
        return false;
    }
    bool result = true;

    settings.BeginGroup(QStringLiteral("VERSION"));
    // One loop for both strings: the pointer picks the key, Date for m_strDate and Version for
    // m_strVersion.
    for (QString* text : { &m_strDate, &m_strVersion }) {
        const QString key = text == &m_strDate ? QStringLiteral("Date") : QStringLiteral("Version");
        if (settings.Contains(key))
            *text = settings.Value(key);
        else
            result = false;
    }
    settings.EndGroup();

    // Each fixed section is opened once, and the whole key table is scanned for entries belonging
    // to it.
    for (const char* group : kQFParamsFixedGroups) {
        settings.BeginGroup(QString::fromLatin1(group));
        for (const auto& key : kQFParamsKeys) {
            if (qstrcmp(key.group, group) != 0)
                continue;
            const QString name = QString::fromLatin1(key.key);
            if (!settings.Contains(name)) {
                result = false;
                continue;
            }
            const QString text = settings.Value(name);
            if (key.integer)
                m_aIntValues[key.index] = text.toInt(nullptr, 10);
            else
                m_aValues[key.index] = text.toDouble();
        }
        settings.EndGroup();
    }

    // 36 sections named group_aspect, e.g. MULTIPOINT_Jerk, whose Impact key lands in
    // m_aTables[TABLE_IMPACT][1][4].
    for (int g = 0; g < QF_GROUP_COUNT; ++g) {
        for (int s = 0; s < QF_SUBGROUP_COUNT; ++s) {
            settings.BeginGroup(GetGroupName(g) + QLatin1Char('_') + GetSubGroupName(s));
            for (const auto& key : kQFParamsTableKeys) {
                const QString name = QString::fromLatin1(key.key);
                if (settings.Contains(name))
                    SetTableValue(key.table, g, s, settings.Value(name).toDouble());
                else
                    result = false;
            }
            settings.EndGroup();
        }
    }

    // Thresholds sit in one section per method, e.g. SWEEP_Threshold with key Threshold_RMSAcc for
    // aspect 2. A missing key keeps the default and leaves the result alone.
    for (int g = 0; g < QF_GROUP_COUNT; ++g) {
        settings.BeginGroup(GetGroupName(g) + QStringLiteral("_Threshold"));
        for (int s = 0; s < QF_SUBGROUP_COUNT; ++s) {
            const QString name = QStringLiteral("Threshold_") + GetSubGroupName(s);
            if (settings.Contains(name))
                SetTableValue(TABLE_THRESHOLD, g, s, settings.Value(name).toDouble());
        }
        settings.EndGroup();
    }

    file.close();
    return result;
}

// Walks kQFParamsTail once and writes or reads each field according to the archive's direction, so
// store and load share one layout.
void CBQualityFactorParameters::TransferTail(CBArchive& archive)
{
    for (const auto& field : kQFParamsTail) {
        if (archive.IsStoring()) {
            if (field.integer)
                archive << m_aIntValues[field.index];
            else
                archive << m_aValues[field.index];
        } else {
            if (field.integer)
                archive >> m_aIntValues[field.index];
            else
                archive >> m_aValues[field.index];
        }
    }
}

// Layout: class id, the 17 leading numbers, date, version, group and aspect counts, one group
// record per method, the tail fields, end of object. The local group object carries the cells
// between the tables and the archive.
bool CBQualityFactorParameters::Serialize(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    CBQualityFactorParameterGroup group;
    if (archive.IsLoading()) {
        if (!archive.ReadObjectID(CLASS_ID))
            return false;
        for (int i = 0; i < kQFParamsRecordNumbers; ++i)
            archive >> m_aValues[i];
        archive >> m_strDate >> m_strVersion;
        int groups = 0;
        int subgroups = 0;
        archive >> groups >> subgroups;
        // Counts the record cannot hold are not believed.
        if (groups > 0 && subgroups > 0
            && (subgroups > MAXIMUM_NUMBER_OF_SUBGROUPS
                || qint64(groups) > archive.GetLastObjectUnreadBytes() / kQFParamsGroupRecord)) {
            // Example: 3 groups with only 1600 unread bytes exceed 1600 / 828 = 1, so both counts
            // become 0 and the tables are emptied.
            groups = 0;
            subgroups = 0;
        }
        // Counts of 0 or below free the tables, and the group loop then does not run.
        SetGroupsAndSubGroupsNumber(groups, subgroups);
        for (int g = 0; g < m_iGroups; ++g) {
            // Reset before each read so the spare and any sets not read start from initial values.
            group.Init();
            // When a group fails, the later groups are not read and their cells keep what the
            // resize left.
            if (!group.Serialize(archive))
                break;
            for (int s = 0; s < m_iSubGroups; ++s) {
                // For aspects past the twelfth GetValues returns the spare, so those cells get
                // initial values such as exponent 1 and upper limit 100.
                CBQualityFactorParameterValues& values = group.GetValues(s);
                for (int t = 0; t < TABLE_COUNT; ++t)
                    m_aTables[t][size_t(g)][size_t(s)] = QFParamsValueOf(values, ETable(t));
            }
        }
        // The tail follows the groups in the record, so it is read only after them.
        TransferTail(archive);
    } else {
        if (!archive.WriteObjectID(CLASS_ID))
            return false;
        for (int i = 0; i < kQFParamsRecordNumbers; ++i)
            archive << m_aValues[i];
        // The counts are written as held, even above 12 aspects, while each group record still
        // carries exactly twelve sets.
        archive << m_strDate << m_strVersion << m_iGroups << m_iSubGroups;
        for (int g = 0; g < m_iGroups; ++g) {
            // Reset so that aspects the tables lack, when there are fewer than twelve, are written
            // with initial values.
            group.Init();
            // Aspects from the thirteenth on have no slot in a group record and are not written.
            for (int s = 0; s < m_iSubGroups && s < CBQualityFactorParameterGroup::NUMBER_OF_VALUES; ++s)
                for (int t = 0; t < TABLE_COUNT; ++t)
                    QFParamsSetValueOf(group.GetValues(s), ETable(t), m_aTables[t][size_t(g)][size_t(s)]);
            // The result is not checked here; the final error check covers it.
            group.Serialize(archive);
        }
        TransferTail(archive);
    }
    archive.EndOfObject(CLASS_ID);
    return archive.GetLastError(false) == 0;
}
