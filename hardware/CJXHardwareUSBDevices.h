#pragma once

#include "hardware/CJXHardwarePendrive.h"

#include <QObject>
#include <QString>

class QSocketNotifier;

// The USB hot-plug listener; its second base is the memory stick. The
// hot-plug notifier appends one record to the pipe for every USB keyboard or
// memory stick added or removed; keyboards become application events, sticks
// change the memory stick's state.
class CJXHardwareUSBDevices : public QObject, public CJXHardwarePendrive {
    Q_OBJECT
public:
    enum : unsigned short { USB_KEYBOARD_ADDED_EVENT = 4058, USB_KEYBOARD_REMOVED_EVENT = 4059 };
    // The receive buffer; a record must fit into it.
    static constexpr int RECEIVE_BUFFER_SIZE = 1000;

    static const char* const MOUNTING_INFO_FILE;
    static const char* const COMMAND_ADDUSBPENDRIVE;
    static const char* const COMMAND_DELUSBPENDRIVE;
    static const char* const COMMAND_ADDUSBKEYBOARD;
    static const char* const COMMAND_DELUSBKEYBOARD;

    CJXHardwareUSBDevices(QObject* parent = nullptr, const char* name = nullptr);
    // Removes the pipe; the stick is unmounted by the base.
    ~CJXHardwareUSBDevices() override;

    // Creates and opens the pipe and its notifier.
    void Init();
    void InterpreteCommand(const QString& command);
    // Copies `size` bytes of the received ones from `position` on and moves
    // the position past them; false (nothing copied) when they were not all
    // received.
    bool ReadFromBuffer(int& position, int size, void* target);

public slots:
    // Reads what the pipe holds and acts on every complete record.
    void slotUSBDeviceNotifierActivated(int a_iParam);

private:
    enum ERecordResult { RECORD_COMPLETE, RECORD_BAD_CHECK, RECORD_INCOMPLETE, RECORD_INVALID };
    // The record that starts at `start`: its length and command when it is
    // complete.
    ERecordResult ReadRecord(int start, int& length, QString& command);
    bool ReadText(int& position, QString& text);
    int OpenPipe();

    QSocketNotifier* m_pNotifier = nullptr;
    int m_iPipe = 0;
    char m_aReceiveBuffer[RECEIVE_BUFFER_SIZE + 1] = {};
    // Bytes in the receive buffer; the first `m_iCarried` of them are a
    // record that the previous read cut.
    int m_iReceived = 0;
    int m_iCarried = 0;
};
