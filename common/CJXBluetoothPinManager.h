#pragma once

#include <QString>

// The PIN file: one line "XX:XX:XX:XX:XX:XX PPPP" per Bluetooth address,
// holding the pairing PIN chosen for that device. Each call opens the file,
// does its work and closes it; the object holds only the file's path.
// Addresses match without regard to letter case.
class CJXBluetoothPinManager {
public:
    enum EResult {
        PIN_OK = 0,
        PIN_NO_FILE = -1,
        PIN_FILE_ERROR = -2,
        PIN_NO_ENTRY = -3,
        PIN_INVALID_ENTRY = -4,
        PIN_UNCHANGED = -5
    };

    CJXBluetoothPinManager();
    explicit CJXBluetoothPinManager(const QString& path);
    virtual ~CJXBluetoothPinManager();

    void SetPathOfPinFile(const QString& path) { m_strPath = path; }
    QString GetPathOfPinFile() const { return m_strPath; }
    static QString GetDefaultPinfileDirectory();

    // Byte i of the number (from the least significant) is the i-th pair.
    static QString GetBluetoothAddressString(const long long& address);
    // 0 when one of the six sections is missing or not hexadecimal.
    static long long GetBluetoothAddressNumber(const QString& text);

    bool IsBluetoothEntry(const QString& line) const;

    // 0 and the PIN with the file offset of its first character, or -1, -2, -3.
    int ScanBluetoothPin(const QString& address, QString& pin, int& position) const;
    int GetBluetoothPin(const QString& address, QString& pin) const;
    int GetBluetoothPin(const long long& address, QString& pin) const;

    // 0, -2, -4 or -5.
    int SetBluetoothPin(const QString& address, const QString& pin);
    int SetBluetoothPin(const long long& address, const QString& pin);

    // 0, or -1, -2, and -3 when the file held no entry for the address.
    int RemoveBluetoothPinEntry(const QString& address);
    int RemoveBluetoothPinEntry(const long long& address);

    // Drops every line that is not a valid entry. 0, -1 or -2.
    int ValidatePinEntries();

private:
    int Rewrite(const QString* removeAddress);

    QString m_strPath;
};
