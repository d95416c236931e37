/*
 * Keeps the Bluetooth PC list as one process-wide instance, created under a static mutex and
 * filled from the settings file by its constructor. Policies and names sit in two separate lists
 * of id pairs, searched linearly. Each method takes the recursive member lock, so methods that
 * call others while locked, such as SaveFile calling GetDeviceName, do not block themselves.
 * Changes stay in memory until SaveFile writes them; only GetDeviceConnectionPolicy saves on its
 * own, when it meets an unknown id.
 */
#include "pclink/CPCBluetoothDeviceManager.h"

#include "platform/CJXPlatform.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

const char* const CPCBluetoothDeviceManager::BLUETOOTH_SETTINGS_FILE_LOCATION
    = "/data/kantro/db2/userfiles/configfiles/PCCommunicationBTDeviceList.ini";
CPCBluetoothDeviceManager* CPCBluetoothDeviceManager::s_pInstancePrivate = nullptr;
QMutex CPCBluetoothDeviceManager::s_LockPrivate;

CPCBluetoothDeviceManager::CPCBluetoothDeviceManager()
{
    LoadFile();
}

CPCBluetoothDeviceManager::~CPCBluetoothDeviceManager() = default;

CPCBluetoothDeviceManager* CPCBluetoothDeviceManager::GetInstance()
{
    // The check and the creation happen under one lock, so two first callers still get one
    // instance.
    QMutexLocker lock(&s_LockPrivate);
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new CPCBluetoothDeviceManager;
    return s_pInstancePrivate;
}

CPCBluetoothDeviceManager* CPCBluetoothDeviceManager::CheckInstance()
{
    // Returns the instance only if one exists and null otherwise; it never creates one, so no file
    // is read.
    QMutexLocker lock(&s_LockPrivate);
    return s_pInstancePrivate;
}

void CPCBluetoothDeviceManager::DestroyInstance()
{
    QMutexLocker lock(&s_LockPrivate);
    // Deleting null does nothing, so a second call only resets the pointer again; the next
    // GetInstance builds a new list from the file.
    delete s_pInstancePrivate;
    s_pInstancePrivate = nullptr;
}

QString CPCBluetoothDeviceManager::FilePath()
{
    // The fixed location passes through CJXPlatform::Path before use, and both saving and loading
    // take their path from here.
    return CJXPlatform::Path(QString::fromLatin1(BLUETOOTH_SETTINGS_FILE_LOCATION));
}

CPCBluetoothDeviceManager::EDeviceConenctionPolicy CPCBluetoothDeviceManager::GetDeviceConnectionPolicy(
    const QString& id)
{
    QMutexLocker lock(&m_Lock);
    for (const auto& entry : qAsConst(m_Policies)) {
        if (entry.first == id)
            return entry.second;
    }
    // An unknown id is added as not allowed and the file is rewritten at once, so later lookups
    // and the next load see it. The lock is recursive, so these nested calls do not deadlock.
    SetDeviceConnectionPolicy(id, DEVICE_NOT_ALLOWED);
    SaveFile();
    return DEVICE_NOT_ALLOWED;
}

bool CPCBluetoothDeviceManager::SetDeviceConnectionPolicy(const QString& id, EDeviceConenctionPolicy policy)
{
    QMutexLocker lock(&m_Lock);
    for (auto& entry : m_Policies) {
        if (entry.first == id) {
            // Returning false for an unchanged policy lets the caller skip saving; nothing in this
            // method writes the file.
            if (entry.second == policy)
                return false;
            entry.second = policy;
            return true;
        }
    }
    m_Policies.append(qMakePair(id, policy));
    return true;
}

void CPCBluetoothDeviceManager::SetDeviceName(const QString& id, const QString& name)
{
    QMutexLocker lock(&m_Lock);
    for (auto& entry : m_Names) {
        if (entry.first == id) {
            entry.second = name;
            return;
        }
    }
    // A new id gets only a name entry here. Without a policy entry it is neither listed nor saved.
    m_Names.append(qMakePair(id, name));
}

QString CPCBluetoothDeviceManager::GetDeviceName(const QString& id)
{
    QMutexLocker lock(&m_Lock);
    for (const auto& entry : qAsConst(m_Names)) {
        if (entry.first == id)
            return entry.second.isNull() ? QStringLiteral("") : entry.second;
    }
    return QStringLiteral("");
}

QLinkedList<QString>* CPCBluetoothDeviceManager::GetDeviceList()
{
    QMutexLocker lock(&m_Lock);
    // The caller owns the returned list and must delete it; it holds the ids in policy-list order.
    auto* list = new QLinkedList<QString>;
    for (const auto& entry : qAsConst(m_Policies))
        list->append(entry.first);
    return list;
}

void CPCBluetoothDeviceManager::RemoveUnusedDevices()
{
    QMutexLocker lock(&m_Lock);
    // Erasing returns the next iterator, so the walk goes on without skipping an entry. Names
    // stay, and the file is not rewritten here.
    for (auto it = m_Policies.begin(); it != m_Policies.end();) {
        if (it->second == DEVICE_UNUSED)
            it = m_Policies.erase(it);
        else
            ++it;
    }
}

void CPCBluetoothDeviceManager::PrintDeviceListToConsole()
{
    QMutexLocker lock(&m_Lock);
    for (const auto& entry : qAsConst(m_Policies))
        qDebug().noquote().nospace() << "Key: " << entry.first << " value: " << int(entry.second);
}

bool CPCBluetoothDeviceManager::SaveFile()
{
    QMutexLocker lock(&m_Lock);
    const QString path = FilePath();
    QDir().mkpath(QFileInfo(path).path());
    // Written beside the list and put in its place whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream stream(&file);
    stream.setVersion(QDataStream::Qt_4_6);
    stream.setByteOrder(QDataStream::BigEndian);
    // Layout, big-endian in the Qt 4.6 stream format: FILE_MAGIC, the entry count, then for each
    // entry the id, the policy as a 32-bit number and the name (empty when none).
    stream << qint32(FILE_MAGIC) << qint32(m_Policies.size());
    for (const auto& entry : qAsConst(m_Policies)) {
        const QString name = GetDeviceName(entry.first);
        stream << entry.first << qint32(entry.second) << name;
    }
    // The && skips commit when the stream failed, so the uncommitted save file is discarded and
    // the old list file stays in place.
    return stream.status() == QDataStream::Ok && file.commit();
}

bool CPCBluetoothDeviceManager::LoadFile()
{
    QMutexLocker lock(&m_Lock);
    QFile file(FilePath());
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(&file);
    stream.setVersion(QDataStream::Qt_4_6);
    stream.setByteOrder(QDataStream::BigEndian);
    qint32 magic = 0;
    stream >> magic;
    // The list is cleared only after the magic is read. A missing or unopenable file leaves it as
    // it was, while a file with the wrong magic empties it.
    m_Policies.clear();
    if (magic != FILE_MAGIC)
        return false;
    qint32 count = 0;
    // A negative count runs no loop and loads nothing. Entries read before a cut are kept even
    // though the result is then false.
    stream >> count;
    // A cut file ends the list where it ends.
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString id;
        qint32 policy = 0;
        QString name;
        stream >> id >> policy >> name;
        if (stream.status() != QDataStream::Ok)
            break;
        m_Policies.append(qMakePair(id, EDeviceConenctionPolicy(policy)));
        // Names go through SetDeviceName, which replaces a name already held for the id; names of
        // ids absent from the file stay in memory.
        SetDeviceName(id, name);
    }
    return stream.status() == QDataStream::Ok;
}
