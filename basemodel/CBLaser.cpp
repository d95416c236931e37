/*
 * Holds a laser's type and serial number as a Qt object, emitting change signals when the setters
 * alter a value. Both are stored in a CBArchive record framed by Begin and End. Names come from
 * the translator by string ID, and a static list offers the selectable types in display order.
 */
#include "basemodel/CBLaser.h"

#include "basemodel/CBArchive.h"
#include "translate/CITranslator.h"

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")

QLinkedList<CBLaser::ELaserType> CBLaser::m_aLaserTypeList;

CBLaser::CBLaser(QObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBLaser::CBLaser(const CBLaser* source, QObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    // A null source leaves the defaults set by Init.
    if (source) {
        m_eLaserType = source->m_eLaserType;
        m_strSerialNumber = source->m_strSerialNumber;
    }
}

CBLaser::~CBLaser() = default;

void CBLaser::Init()
{
    m_eLaserType = LASER_TYPE_0;
    m_strSerialNumber = QString();
    ClearState(false);
}

void CBLaser::SetLaserType(ELaserType type)
{
    // Setting the same type emits nothing.
    if (type == m_eLaserType)
        return;
    m_eLaserType = type;
    emit signalLaserTypeChanged(int(type));
    emit signalModified();
}

void CBLaser::SetSerialNumber(QString serialNumber)
{
    if (serialNumber == m_strSerialNumber)
        return;
    m_strSerialNumber = serialNumber;
    emit signalLaserSerialNumberChanged(serialNumber);
    emit signalModified();
}

QString CBLaser::GetLaserTypeName() const
{
    return GetLaserTypeName(GetLaserType());
}

QString CBLaser::GetLaserTypeName(ELaserType type)
{
    switch (type) {
    case LASER_TYPE_0:
        return CITranslator::Str(187);
    case LASER_TYPE_1:
        return CITranslator::Str(188);
    case LASER_TYPE_2:
        return CITranslator::Str(185);
    case LASER_TYPE_3:
        return CITranslator::Str(189);
    case LASER_TYPE_4:
        return CITranslator::Str(186);
    case LASER_TYPE_5:
        return CITranslator::Str(184);
    case LASER_TYPE_6:
        return CITranslator::Str(2000);
    }
    // Reached for values outside the enumerators, such as a type loaded from an archive.
    return CITranslator::Str(190);
}

double CBLaser::GetLaserRangeValue() const
{
    switch (m_eLaserType) {
    case LASER_TYPE_2:
        return 40000.0;
    case LASER_TYPE_5:
        return 20000.0;
    default:
        return 10000.0;
    }
}

QLinkedList<CBLaser::ELaserType>& CBLaser::GetAvailableLaserTypeEnum()
{
    // Filled on the first call and returned by non-const reference, so all callers share the one
    // list and can change it.
    if (m_aLaserTypeList.isEmpty())
        m_aLaserTypeList << LASER_TYPE_2 << LASER_TYPE_0 << LASER_TYPE_1 << LASER_TYPE_5;
    return m_aLaserTypeList;
}

QList<QString> CBLaser::GetAvaialableLaserTypeString()
{
    QList<QString> names;
    for (ELaserType type : GetAvailableLaserTypeEnum())
        names << GetLaserTypeName(type);
    return names;
}

void CBLaser::ClearMeasurementData()
{
    SetLaserType(LASER_TYPE_0);
    // Cleared directly, so unlike the type, no serial-number signal goes out.
    m_strSerialNumber = QString();
}

CBLaser& CBLaser::operator=(const CBLaser& other)
{
    // The type is copied without its signal, and signalModified is emitted even when nothing
    // changed.
    m_eLaserType = other.m_eLaserType;
    SetSerialNumber(other.m_strSerialNumber);
    emit signalModified();
    return *this;
}

bool CBLaser::Serialize(CBArchive& archive)
{
    // If Begin returns false, nothing is read or written, and the result comes only from the
    // archive's error state.
    if (Begin(archive, CLASS_ID)) {
        if (archive.IsLoading()) {
            int type = 0;
            archive >> type >> m_strSerialNumber;
            // Loading assigns the members directly, so no change signals are emitted.
            m_eLaserType = ELaserType(type);
        } else {
            archive << int(m_eLaserType) << m_strSerialNumber;
        }
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}

QT_WARNING_POP
