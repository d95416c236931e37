/*
 * Stores a work's result settings as seven enum fields and announces changes through
 * signalModified, which the results calculator listens to so it can rebuild its statistics. The
 * setters and assignment announce; RestoreDefaults and loading set fields silently. Serialize
 * writes and reads the seven fields as ints in one fixed order and brings each loaded value into
 * its enum's range.
 */
#include "levelmodel/CBWResultsParameters.h"

#include "basemodel/CBArchive.h"

namespace {

// A stored number within [first, last], else the replacement.
int ResultsSetting(int stored, int first, int last, int replacement)
{
    // With the range [1, 3] and replacement 1, a stored 7 loads as 1 and a stored 2 stays 2.
    return stored >= first && stored <= last ? stored : replacement;
}

} // namespace

bool CBWResultsParameters::s_bSystemPrecisionHigh = false;

CBWResultsParameters::CBWResultsParameters(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBWResultsParameters::CBWResultsParameters(
    const CBWResultsParameters* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    // Copying through operator= emits signalModified once while the object is still being built.
    if (source)
        operator=(*source);
}

CBWResultsParameters::~CBWResultsParameters() = default;

void CBWResultsParameters::Init()
{
    RestoreDefaults();
}

void CBWResultsParameters::RestoreDefaults()
{
    m_eValueMode = VALUE_MODE_AS_IS;
    m_eReferenceType = REFERENCE_POINTS;
    m_eResultPrecision = PRECISION_1;
    // The axis defaults to both here; the calculator narrows it to the second axis unless the grid
    // is a single line.
    m_eToleranceAxis = CBWTolerance::AXIS_BOTH;
    m_ePointsConnectingLine = POINTS_CONNECTED;
    m_eResultMapMode = RESULT_MAP_1;
    m_eResultType = RESULT_TYPE_MEASURED;
}

int CBWResultsParameters::GetClassID() const
{
    return CLASS_ID;
}

void CBWResultsParameters::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
}

void CBWResultsParameters::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
}

void CBWResultsParameters::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
}

long CBWResultsParameters::GetRecursiveError(bool clear)
{
    return CBErrorHandler::GetRecursiveError(clear);
}

CBWResultsParameters& CBWResultsParameters::operator=(const CBWResultsParameters& other)
{
    if (&other == this)
        return *this;
    m_eValueMode = other.m_eValueMode;
    m_eReferenceType = other.m_eReferenceType;
    m_eResultPrecision = other.m_eResultPrecision;
    m_eToleranceAxis = other.m_eToleranceAxis;
    m_ePointsConnectingLine = other.m_ePointsConnectingLine;
    m_eResultMapMode = other.m_eResultMapMode;
    m_eResultType = other.m_eResultType;
    emit signalModified();
    return *this;
}

template <class Field> void CBWResultsParameters::SetField(Field& field, Field value)
{
    // Equal values return before the signal, so setting the current value triggers no
    // recalculation.
    if (value == field)
        return;
    field = value;
    emit signalModified();
}

void CBWResultsParameters::SetValueMode(EResultValueMode mode)
{
    SetField(m_eValueMode, mode);
}

void CBWResultsParameters::SetReferenceType(EResultReference reference)
{
    SetField(m_eReferenceType, reference);
}

void CBWResultsParameters::SetResultPrecision(EResultPrecision precision)
{
    SetField(m_eResultPrecision, precision);
}

void CBWResultsParameters::SetToleranceAxis(CBWTolerance::EToleranceAxis axis)
{
    SetField(m_eToleranceAxis, axis);
}

void CBWResultsParameters::SetPointsConnectingLine(EResScrPointsConnected connected)
{
    SetField(m_ePointsConnectingLine, connected);
}

void CBWResultsParameters::SetResultMapMode(EResScrResultMap mode)
{
    SetField(m_eResultMapMode, mode);
}

void CBWResultsParameters::SetResultType(EResultType type)
{
    SetField(m_eResultType, type);
}

bool CBWResultsParameters::Serialize(CBArchive& archive)
{
    // When the header or the base part fails, the result only tells whether the archive records no
    // error; nothing of this class is read or written.
    if (!Begin(archive, CLASS_ID) || !CBObject::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        // This order is the stored format: loading reads the same seven ints in the same order,
        // with the axis last.
        archive << int(m_eResultPrecision) << int(m_eValueMode) << int(m_eReferenceType)
                << int(m_ePointsConnectingLine) << int(m_eResultMapMode) << int(m_eResultType)
                << int(m_eToleranceAxis);
    } else {
        int precision = 0;
        int valueMode = 0;
        int reference = 0;
        int connected = 0;
        int resultMap = 0;
        int resultType = 0;
        // Read as unsigned, so only an upper bound is checked; anything above AXIS_BOTH loads as
        // AXIS_BOTH.
        unsigned int axis = 0;
        archive >> precision >> valueMode >> reference >> connected >> resultMap >> resultType >> axis;
        m_eResultPrecision
            = EResultPrecision(ResultsSetting(precision, PRECISION_1, PRECISION_4, PRECISION_1));
        m_eValueMode = EResultValueMode(
            ResultsSetting(valueMode, VALUE_MODE_AS_IS, VALUE_MODE_MAXIMUM_ZERO, VALUE_MODE_AS_IS));
        m_eReferenceType = EResultReference(
            ResultsSetting(reference, REFERENCE_POINTS, REFERENCE_POINTS_ZERO, REFERENCE_POINTS));
        m_ePointsConnectingLine = EResScrPointsConnected(
            ResultsSetting(connected, POINTS_NOT_CONNECTED, POINTS_CONNECTED, POINTS_CONNECTED));
        m_eResultMapMode
            = EResScrResultMap(ResultsSetting(resultMap, RESULT_MAP_1, RESULT_MAP_3, RESULT_MAP_1));
        // An unknown result type loads as RESULT_TYPE_CORRECTED, while RestoreDefaults uses
        // RESULT_TYPE_MEASURED.
        m_eResultType = EResultType(
            ResultsSetting(resultType, RESULT_TYPE_CORRECTED, RESULT_TYPE_OFFSET, RESULT_TYPE_CORRECTED));
        m_eToleranceAxis = axis <= unsigned(CBWTolerance::AXIS_BOTH) ? CBWTolerance::EToleranceAxis(axis)
                                                                     : CBWTolerance::AXIS_BOTH;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
