/*
 * Base behaviour of a measurement. Each new measurement takes the next number from a class-wide
 * counter, copies keep their source's number, and the setters emit signalModified only when a
 * value actually changes. The owning coupling is held as a plain pointer plus its QObject, whose
 * destroyed signal clears both. Result, angle and offset queries return neutral answers for
 * derived classes to replace. Serialize keeps the number, time, mode, reference type, creator and
 * averaging flag, then the history links; the coupling is not stored.
 */
#include "basemodel/CBBaseMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBLocalTime.h"
#include "common/CJXDouble.h"
#include "common/CJXUnit.h"

namespace {

// History labels that an exclusive AddHistoryLinkID keeps; it removes every other id.
const int kReservedInitialLabel = -2;
const int kReservedLabel = -1;

} // namespace

// The next number to hand out. It is shared by all measurements and advanced only when a new
// measurement is created.
int CBBaseMeasurement::s_iNewMeasurementID = 0;
const double CBBaseMeasurement::INITIAL_ANGLE = 0.0;
const double CBBaseMeasurement::INITIAL_OFFSET = 0.0;

// Example: with the counter at 5 this measurement gets 5, and the counter moves to 6.
CBBaseMeasurement::CBBaseMeasurement(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    m_iMeasurementID = s_iNewMeasurementID++;
}

// A copy keeps the source's number and does not advance the counter, so two objects share an ID.
// The coupling is attached so the copy also watches its destroyed signal.
CBBaseMeasurement::CBBaseMeasurement(const CBBaseMeasurement* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    if (!source) {
        // Without a source this is a new measurement and gets a number.
        m_iMeasurementID = s_iNewMeasurementID++;
        return;
    }
    CopyFields(*source);
    AttachCoupling(source->m_pCoupling, source->m_pCouplingObject);
}

CBBaseMeasurement::~CBBaseMeasurement() = default;

// Resets everything but the number and the creator; the constructors set the number.
void CBBaseMeasurement::Init()
{
    // Every measurement a document load makes is stamped; the time zone is
    // not looked up for each.
    m_Time = CBLocalTime::Now();
    m_eMeasurementMode = MEASUREMENT_MODE_NONE;
    m_eReferenceType = REFERENCE_TYPE_NONE;
    m_bUsedToAverage = false;
    m_pCoupling = nullptr;
    m_pCouplingObject = nullptr;
    m_HistoryLinks.Clear();
}

// Copies data fields only. The coupling goes through AttachCoupling so that the signal connection
// moves with it.
void CBBaseMeasurement::CopyFields(const CBBaseMeasurement& source)
{
    m_iMeasurementID = source.m_iMeasurementID;
    m_Time = source.m_Time;
    m_eMeasurementMode = source.m_eMeasurementMode;
    m_eReferenceType = source.m_eReferenceType;
    m_bUsedToAverage = source.m_bUsedToAverage;
    m_HistoryLinks = source.m_HistoryLinks;
    m_strCreator = source.m_strCreator;
}

// Emits signalModified even for self-assignment.
CBBaseMeasurement& CBBaseMeasurement::operator=(const CBBaseMeasurement& other)
{
    if (this != &other) {
        CopyFields(other);
        AttachCoupling(other.m_pCoupling, other.m_pCouplingObject);
    }
    emit signalModified();
    return *this;
}

void CBBaseMeasurement::SetMeasurementMode(EMeasurementMode mode)
{
    if (m_eMeasurementMode == mode)
        return;
    m_eMeasurementMode = mode;
    emit signalModified();
}

// Only the mode is reset here; the method is virtual so derived classes can clear more.
void CBBaseMeasurement::ClearMeasurementData()
{
    if (m_eMeasurementMode == MEASUREMENT_MODE_NONE)
        return;
    m_eMeasurementMode = MEASUREMENT_MODE_NONE;
    emit signalModified();
}

// The base has no result: both results are zeroed, and false tells the caller so.
bool CBBaseMeasurement::GetResult(SCouplingResult& first, SCouplingResult& second)
{
    first = { 0.0, 0.0 };
    second = { 0.0, 0.0 };
    return false;
}

// The direction is ignored, and the initial angle is always reported as valid.
bool CBBaseMeasurement::GetAngle(double& angle, EDirection)
{
    angle = INITIAL_ANGLE;
    return true;
}

bool CBBaseMeasurement::GetOffset(double& offset, EDirection)
{
    offset = INITIAL_OFFSET;
    return true;
}

// Maps the quality level for the aspect to a percentage through CBQuality.
double CBBaseMeasurement::GetQualityValue(long aspect) const
{
    return CBQuality::GetQualityPercentageValue(GetQuality(aspect));
}

// An undefined value shows as the empty string; any other value shows with two decimals.
QString CBBaseMeasurement::GetQualityValueString(long aspect)
{
    const double value = GetQualityValue(aspect);
    if (value == CJXUnit::UNDEFINED_VALUE)
        return CBBaseValue::EMPTY_STRING;
    return CJXDouble::ToString(value, 2);
}

void CBBaseMeasurement::SetReferenceType(EReferenceType type)
{
    if (m_eReferenceType == type)
        return;
    m_eReferenceType = type;
    emit signalModified();
}

// Always returns true; the signal fires only on a real change.
bool CBBaseMeasurement::SetTime(const QDateTime& time)
{
    if (m_Time != time) {
        m_Time = time;
        emit signalModified();
    }
    return true;
}

// Stamps the current local date and time.
bool CBBaseMeasurement::SetTime()
{
    return SetTime(QDateTime::currentDateTime());
}

void CBBaseMeasurement::SetUsedToAverage(bool used)
{
    if (m_bUsedToAverage == used)
        return;
    m_bUsedToAverage = used;
    emit signalModified();
}

void CBBaseMeasurement::SetStrCreator(const QString& creator)
{
    if (m_strCreator == creator)
        return;
    m_strCreator = creator;
    emit signalModified();
}

// An id already present changes nothing, even when exclusive is set. Exclusive removes every other
// id except the two reserved labels: links −2, 3 and 7 plus 9 give −2 and 9.
void CBBaseMeasurement::AddHistoryLinkID(int id, bool exclusive)
{
    if (m_HistoryLinks.HasLinkID(id))
        return;
    if (exclusive) {
        // The reserved labels survive; every user label is replaced.
        const bool initial = m_HistoryLinks.HasLinkID(kReservedInitialLabel);
        const bool reserved = m_HistoryLinks.HasLinkID(kReservedLabel);
        m_HistoryLinks.Clear();
        if (initial)
            m_HistoryLinks.AddLinkID(kReservedInitialLabel);
        if (reserved)
            m_HistoryLinks.AddLinkID(kReservedLabel);
    }
    m_HistoryLinks.AddLinkID(id);
    emit signalModified();
}

void CBBaseMeasurement::DeleteHistoryLinkID(int id)
{
    if (!m_HistoryLinks.HasLinkID(id))
        return;
    m_HistoryLinks.RemoveLinkID(id);
    emit signalModified();
}

// The averaging flag decides: a measurement used for averaging gets the id as its only user link,
// and an unused one loses it. SelectHistoryLinkID works the other way and sets the flag from the
// link.
void CBBaseMeasurement::AssignHistoryLinkID(int id)
{
    if (m_bUsedToAverage)
        AddHistoryLinkID(id, true);
    else
        DeleteHistoryLinkID(id);
}

void CBBaseMeasurement::SelectHistoryLinkID(int id)
{
    SetUsedToAverage(HasHistoryLinkID(id));
}

// The same coupling means no change, even if object differs. All signals from the old object to
// this measurement are disconnected before the new object's destroyed signal is watched, so a
// stale coupling cannot clear the new pointer.
void CBBaseMeasurement::AttachCoupling(const CBCoupling* coupling, const QObject* object)
{
    if (coupling == m_pCoupling)
        return;
    if (m_pCouplingObject)
        disconnect(m_pCouplingObject, nullptr, this, nullptr);
    if (object)
        connect(object, &QObject::destroyed, this, &CBBaseMeasurement::slotCouplingDestroyed);
    m_pCoupling = coupling;
    m_pCouplingObject = object;
    emit signalModified();
}

// Emits no signal.
void CBBaseMeasurement::slotCouplingDestroyed()
{
    // Never point at a deleted coupling.
    m_pCoupling = nullptr;
    m_pCouplingObject = nullptr;
}

bool CBBaseMeasurement::Serialize(CBArchive& archive)
{
    // When Begin fails the fields are skipped, but End still runs. Enums travel as int and are
    // cast back as read.
    if (Begin(archive, CLASS_ID)) {
        if (archive.IsStoring()) {
            archive << m_iMeasurementID << m_Time << int(m_eMeasurementMode) << int(m_eReferenceType)
                    << m_strCreator << m_bUsedToAverage;
        } else {
            int mode = 0;
            int reference = 0;
            archive >> m_iMeasurementID >> m_Time >> mode >> reference >> m_strCreator >> m_bUsedToAverage;
            m_eMeasurementMode = EMeasurementMode(mode);
            m_eReferenceType = EReferenceType(reference);
        }
        m_HistoryLinks.Serialize(archive);
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
