/*
 * Groups the results, measurement and general parameter objects of a levelling job under one
 * object. Each child's change announcement is forwarded as this object's own, and state, error and
 * storage calls pass down to all three children. Copying goes member by member through the
 * children's own assignment. The stored record also carries the global counter that numbers new
 * readings, so a loaded document continues that numbering.
 */
#include "levelmodel/CBWFlamiroParameters.h"

#include "basemodel/CBArchive.h"
#include "levelmodel/CBWMeasurement.h"

CBWFlamiroParameters::CBWFlamiroParameters(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBWFlamiroParameters::CBWFlamiroParameters(
    const CBWFlamiroParameters* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    // Init runs first, so the children are wired to this object before they take the source's
    // values.
    Init();
    m_MeasurementParameters = source->m_MeasurementParameters;
    m_ResultsParameters = source->m_ResultsParameters;
    m_GeneralParameters = source->m_GeneralParameters;
}

CBWFlamiroParameters::~CBWFlamiroParameters() = default;

void CBWFlamiroParameters::Init()
{
    connect(&m_MeasurementParameters, &CBObject::signalModified, this, &CBObject::signalModified);
    connect(&m_ResultsParameters, &CBObject::signalModified, this, &CBObject::signalModified);
    connect(&m_GeneralParameters, &CBObject::signalModified, this, &CBObject::signalModified);
    ClearState(false);
}

int CBWFlamiroParameters::GetClassID() const
{
    return CLASS_ID;
}

CBWFlamiroParameters& CBWFlamiroParameters::operator=(const CBWFlamiroParameters& other)
{
    if (&other == this)
        return *this;
    m_MeasurementParameters = other.m_MeasurementParameters;
    m_ResultsParameters = other.m_ResultsParameters;
    m_GeneralParameters = other.m_GeneralParameters;
    // The container announces once more, after all three children hold the new values.
    emit signalModified();
    return *this;
}

void CBWFlamiroParameters::RestoreDefaults()
{
    // Each child resets its own values; the container makes no announcement of its own here.
    m_MeasurementParameters.RestoreDefaults();
    m_ResultsParameters.RestoreDefaults();
    m_GeneralParameters.RestoreDefaults();
}

void CBWFlamiroParameters::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
    if (recursive) {
        m_ResultsParameters.SetState(bits, recursive);
        m_MeasurementParameters.SetState(bits, recursive);
        m_GeneralParameters.SetState(bits, recursive);
    }
}

void CBWFlamiroParameters::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
    if (recursive) {
        m_ResultsParameters.ClearState(recursive);
        m_MeasurementParameters.ClearState(recursive);
        m_GeneralParameters.ClearState(recursive);
    }
}

void CBWFlamiroParameters::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
    if (recursive) {
        m_ResultsParameters.ClearError(recursive);
        m_MeasurementParameters.ClearError(recursive);
        m_GeneralParameters.ClearError(recursive);
    }
}

long CBWFlamiroParameters::GetRecursiveError(bool clear)
{
    // The first non-zero code wins, in the order own, results, measurement, general; with clear
    // set, the children after it are not asked and keep their codes.
    if (const long own = CBErrorHandler::GetRecursiveError(clear))
        return own;
    if (const long results = m_ResultsParameters.GetRecursiveError(clear))
        return results;
    if (const long measurement = m_MeasurementParameters.GetRecursiveError(clear))
        return measurement;
    return m_GeneralParameters.GetRecursiveError(clear);
}

bool CBWFlamiroParameters::Serialize(CBArchive& archive)
{
    // When the record header or the base part cannot be handled, the result is only whether the
    // archive holds no error.
    if (!Begin(archive, CLASS_ID) || !CBObject::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        archive << CBWMeasurement::GetNewMeasurementID();
    } else {
        // Starts from the current counter, then the stored value replaces the global counter.
        int counter = CBWMeasurement::GetNewMeasurementID();
        archive >> counter;
        CBWMeasurement::SetNewMeasurementID(counter);
    }
    // The three children are stored and read in this same order; changing it on one side breaks
    // reading on the other.
    m_ResultsParameters.Serialize(archive);
    m_MeasurementParameters.Serialize(archive);
    m_GeneralParameters.Serialize(archive);
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
