#pragma once

#include <QLinkedList>
#include <QMutex>
#include <QPair>
#include <QRecursiveMutex>
#include <QString>

// The PCs that have connected over Bluetooth, each with its connection
// policy and display name, kept in a small binary file. Every operation
// holds the list's recursive lock.
class CPCBluetoothDeviceManager {
public:
    enum EDeviceConenctionPolicy : qint32 {
        DEVICE_ALLOWED = 0,
        DEVICE_UNUSED = 1,
        DEVICE_NOT_ALLOWED = 2,
    };

    static const char* const BLUETOOTH_SETTINGS_FILE_LOCATION;
    static constexpr qint32 FILE_MAGIC = 9012;

    CPCBluetoothDeviceManager();
    virtual ~CPCBluetoothDeviceManager();

    CPCBluetoothDeviceManager(const CPCBluetoothDeviceManager&) = delete;
    CPCBluetoothDeviceManager& operator=(const CPCBluetoothDeviceManager&) = delete;

    // The single list, created on first use.
    static CPCBluetoothDeviceManager* GetInstance();
    static CPCBluetoothDeviceManager* CheckInstance();
    // Drops the single list (a new one reads the file again).
    static void DestroyInstance();

    // An unknown PC is entered as not yet allowed and the file written.
    EDeviceConenctionPolicy GetDeviceConnectionPolicy(const QString& id);
    // False when the PC already has that policy.
    bool SetDeviceConnectionPolicy(const QString& id, EDeviceConenctionPolicy policy);
    void SetDeviceName(const QString& id, const QString& name);
    QString GetDeviceName(const QString& id);
    QLinkedList<QString>* GetDeviceList();
    void RemoveUnusedDevices();
    void PrintDeviceListToConsole();
    bool SaveFile();
    bool LoadFile();

private:
    static QString FilePath();

    static CPCBluetoothDeviceManager* s_pInstancePrivate;
    static QMutex s_LockPrivate;

    QRecursiveMutex m_Lock;
    QLinkedList<QPair<QString, EDeviceConenctionPolicy>> m_Policies;
    QLinkedList<QPair<QString, QString>> m_Names;
};
