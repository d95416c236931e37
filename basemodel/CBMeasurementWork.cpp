/*
 * The document-level record of a measurement work: its ID, creator and modifier, their devices,
 * creation and modification dates, units and file header. Init fills these from the business
 * settings, or empties them without an instance, stamps both dates with CBLocalTime::Now, and
 * connects the object's own modified signals to slotWorkModified, which moves the modification
 * date forward. Setters emit signalModified only on a real change. Serialize moves the fields
 * between Begin and End, checks the stored units, and marks the state. GetSaveStamp and
 * RestoreSaveStamp let a caller put back the header, dates and state after a write.
 */
#include "basemodel/CBMeasurementWork.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBLocalTime.h"

namespace {

CJXUnit::EDistanceUnit DocumentDistanceUnit(int systemUnit)
{
    // Both inch systems map to their own units; metric and any other value map to millimetres.
    switch (systemUnit) {
    case CJXUnit::SYSTEM_INCH_MILS:
        return CJXUnit::DISTANCE_MILS;
    case CJXUnit::SYSTEM_INCH_THOU:
        return CJXUnit::DISTANCE_THOU;
    default:
        return CJXUnit::DISTANCE_MM;
    }
}

// A stored unit that no enumerator names falls back as without settings.
CJXUnit::EDistanceUnit StoredDistanceUnit(qint32 stored)
{
    // A stored number outside the span from DISTANCE_MM to DISTANCE_HUNDREDTH_MM becomes
    // millimetres, as without settings.
    if (stored < CJXUnit::DISTANCE_MM || stored > CJXUnit::DISTANCE_HUNDREDTH_MM)
        return CJXUnit::DISTANCE_MM;
    return CJXUnit::EDistanceUnit(stored);
}

CJXUnit::ETemperatureUnit StoredTemperatureUnit(qint32 stored)
{
    // Only Celsius or Fahrenheit are accepted; anything else becomes Celsius.
    if (stored != CJXUnit::TEMPERATURE_CELSIUS && stored != CJXUnit::TEMPERATURE_FAHRENHEIT)
        return CJXUnit::TEMPERATURE_CELSIUS;
    return CJXUnit::ETemperatureUnit(stored);
}

} // namespace

CBMeasurementWork::CBMeasurementWork(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBMeasurementWork::CBMeasurementWork(const CBMeasurementWork* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    // CopyFrom emits nothing, so a fresh copy starts with the source's dates.
    if (source)
        CopyFrom(*source);
}

CBMeasurementWork::~CBMeasurementWork() = default;

void CBMeasurementWork::Init()
{
    if (CBBusinessSettings* settings = CBBusinessSettings::GetInstance()) {
        // A new work gets a new ID, the current user as both creator and modifier, and this device
        // for both device fields.
        m_strID = settings->GetNewID();
        m_strModifier = settings->GetUserName();
        m_strCreator = settings->GetUserName();
        m_strCreatingDeviceId = settings->GetDeviceID();
        m_strModifyingDeviceId = settings->GetDeviceID();
        m_eTemperatureUnit = settings->GetCurrentTemperatureUnit();
        m_eDistanceUnit = DocumentDistanceUnit(settings->GetCurrentDistanceUnit());
    } else {
        m_strID = m_strModifier = m_strCreator = m_strCreatingDeviceId = m_strModifyingDeviceId = QString("");
        m_eDistanceUnit = CJXUnit::DISTANCE_MM;
        m_eTemperatureUnit = CJXUnit::TEMPERATURE_CELSIUS;
    }
    m_iReserved = 0;
    // Both dates start at the same instant.
    m_CreationDate = CBLocalTime::Now();
    m_ModificationDate = m_CreationDate;

    // Exactly one connection each, however often Init runs.
    disconnect(this, &CBObject::signalModified, this, &CBMeasurementWork::slotWorkModified);
    disconnect(this, &CBObject::signalChildModified, this, &CBMeasurementWork::slotWorkModified);
    connect(this, &CBObject::signalModified, this, &CBMeasurementWork::slotWorkModified);
    connect(this, &CBObject::signalChildModified, this, &CBMeasurementWork::slotWorkModified);
    ClearState(false);
}

// Only the data fields and the header are copied; connections and state stay this object's own.
void CBMeasurementWork::CopyFrom(const CBMeasurementWork& other)
{
    m_strID = other.m_strID;
    m_strModifier = other.m_strModifier;
    m_strCreator = other.m_strCreator;
    m_strCreatingDeviceId = other.m_strCreatingDeviceId;
    m_strModifyingDeviceId = other.m_strModifyingDeviceId;
    m_CreationDate = other.m_CreationDate;
    m_ModificationDate = other.m_ModificationDate;
    m_iReserved = other.m_iReserved;
    m_eDistanceUnit = other.m_eDistanceUnit;
    m_eTemperatureUnit = other.m_eTemperatureUnit;
    m_FileHeader = other.m_FileHeader;
}

CBMeasurementWork& CBMeasurementWork::operator=(const CBMeasurementWork& other)
{
    if (this != &other)
        CopyFrom(other);
    // The signal fires in both cases, and through slotWorkModified it moves the modification date
    // forward.
    emit signalModified();
    return *this;
}

void CBMeasurementWork::ResetMeasurementWork()
{
    Init();
    // Init does not touch the header, so it is reset separately.
    m_FileHeader.Reset();
}

void CBMeasurementWork::SetDistanceUnit(CJXUnit::EDistanceUnit unit)
{
    // No signal when the value is unchanged, so the modification date does not move.
    if (unit == m_eDistanceUnit)
        return;
    m_eDistanceUnit = unit;
    emit signalModified();
}

void CBMeasurementWork::SetTemperatureUnit(CJXUnit::ETemperatureUnit unit)
{
    if (unit == m_eTemperatureUnit)
        return;
    m_eTemperatureUnit = unit;
    emit signalModified();
}

void CBMeasurementWork::SetFileHeaderLongFileName(const QString& name)
{
    if (name == m_FileHeader.GetFileHeaderLongFileName())
        return;
    m_FileHeader.SetFileHeaderLongFileName(name);
    emit signalModified();
}

CBMeasurementWork::SSaveStamp CBMeasurementWork::GetSaveStamp() const
{
    // The header, both dates and the state are taken before a write, so RestoreSaveStamp can put
    // them back afterwards.
    SSaveStamp stamp;
    stamp.header = m_FileHeader;
    stamp.creationDate = m_CreationDate;
    stamp.modificationDate = m_ModificationDate;
    stamp.state = m_iState;
    return stamp;
}

void CBMeasurementWork::RestoreSaveStamp(const SSaveStamp& stamp)
{
    m_FileHeader = stamp.header;
    m_CreationDate = stamp.creationDate;
    m_ModificationDate = stamp.modificationDate;
    // Writing marked every part changed: cleared, so that the next change of
    // a part reaches the work again.
    ClearState(true);
    // A state of 0 has nothing more to restore beyond the cleared state.
    if (stamp.state != 0)
        SetState(stamp.state, false);
}

void CBMeasurementWork::SetZorIrerurInfos(const QString& user2, const QString& user3, const QString& user4,
    const QString& user5, const QString& user6, const QString& user7, const QString& user8)
{
    using Getter = const QString& (CBKorvathenZorIrir::*)() const;
    using Setter = void (CBKorvathenZorIrir::*)(const QString&);
    // Each argument is paired with its header getter and setter. Only changed fields are written,
    // and one signal covers any number of changes.
    const struct {
        const QString& text;
        Getter get;
        Setter set;
    } fields[] = {
        { user2, &CBKorvathenZorIrir::GetUserInformationUser2, &CBKorvathenZorIrir::SetUserInformationUser2 },
        { user3, &CBKorvathenZorIrir::GetUserInformationUser3, &CBKorvathenZorIrir::SetUserInformationUser3 },
        { user4, &CBKorvathenZorIrir::GetUserInformationUser4, &CBKorvathenZorIrir::SetUserInformationUser4 },
        { user5, &CBKorvathenZorIrir::GetUserInformationUser5, &CBKorvathenZorIrir::SetUserInformationUser5 },
        { user6, &CBKorvathenZorIrir::GetUserInformationUser6, &CBKorvathenZorIrir::SetUserInformationUser6 },
        { user7, &CBKorvathenZorIrir::GetUserInformationUser7, &CBKorvathenZorIrir::SetUserInformationUser7 },
        { user8, &CBKorvathenZorIrir::GetUserInformationUser8, &CBKorvathenZorIrir::SetUserInformationUser8 },
    };
    bool changed = false;
    for (const auto& field : fields) {
        if (field.text != (m_FileHeader.*field.get)()) {
            (m_FileHeader.*field.set)(field.text);
            changed = true;
        }
    }
    if (changed)
        emit signalModified();
}

bool CBMeasurementWork::Serialize(CBArchive& archive)
{
    // When Begin refuses, nothing is moved and the result rests on the archive's error alone.
    if (Begin(archive, CLASS_ID)) {
        if (archive.IsLoading()) {
            // The units are read as plain integers first, so a stored number is checked before it
            // becomes an enumerator.
            qint32 reserved = 0, distanceUnit = 0, temperatureUnit = 0;
            archive >> m_strID >> m_strModifier >> m_strCreator >> m_strCreatingDeviceId
                >> m_strModifyingDeviceId >> m_CreationDate >> m_ModificationDate >> reserved >> distanceUnit
                >> temperatureUnit;
            m_iReserved = reserved;
            m_eDistanceUnit = StoredDistanceUnit(distanceUnit);
            m_eTemperatureUnit = StoredTemperatureUnit(temperatureUnit);
            // The stored date is handed to the archive, because every change made while loading
            // moves m_ModificationDate forward; LoadFinished puts it back.
            archive.SetFileModificationDate(m_ModificationDate);
            SetState(STATE_LOADED | STATE_MODIFIED, true);
            if (CBBusinessSettings::s_pInstancePrivate) {
                // The loading user becomes the modifier, and also the creator when none was
                // stored.
                m_strModifier = CBBusinessSettings::s_pInstancePrivate->GetUserName();
                if (m_strCreator.isEmpty())
                    m_strCreator = m_strModifier;
            }
        } else {
            // The saved modification date is the moment of writing.
            m_ModificationDate = CBLocalTime::Now();
            archive << m_strID << m_strModifier << m_strCreator << m_strCreatingDeviceId
                    << m_strModifyingDeviceId << m_CreationDate << m_ModificationDate << qint32(m_iReserved)
                    << qint32(m_eDistanceUnit) << qint32(m_eTemperatureUnit);
            SetState(STATE_LOADED | STATE_MODIFIED, true);
        }
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}

void CBMeasurementWork::LoadFinished(CBArchive& archive)
{
    // Restores the date the archive recorded when loading, undoing the moves slotWorkModified made
    // during the load.
    SetModificationDate(archive.GetFileModificationDate());
}

void CBMeasurementWork::slotWorkModified()
{
    // Every change a load makes comes here: the stamp is the cached one of
    // the millisecond, not a fresh look-up of the time zone each time.
    const QDateTime now = CBLocalTime::Now();
    // A date in the future (after a clock change) is kept.
    if (m_ModificationDate < now)
        m_ModificationDate = now;
}
