#pragma once

#include "devcore/framework/CMDCommunicationParameters.h"

#include <QString>

#include <atomic>

struct termios;

// The byte transport of the device layer on a serial device file (the cable
// port and the rfcomm links alike). It keeps no descriptor: the connection
// manager owns it and passes it to every call. Reads and writes never block
// beyond their time-outs.
class CMDSerialPort {
public:
    CMDSerialPort();
    virtual ~CMDSerialPort();

    // Opens the device path (below the sysroot on a desktop) for reading and
    // writing, not as controlling terminal; the descriptor or -1.
    virtual int Open(const QString& name);
    virtual bool Close(int fd);
    // Keeps a copy of the parameters, then puts the line into raw mode with
    // them; sleeps the open time-out.
    virtual bool ConfigurePort(int fd, const CMDCommunicationParameters& parameters);
    // The count read, 0 on time-out, -4 interrupted, -5 bad descriptor or
    // failed wait, -1 failed read.
    virtual int ReadData(int fd, char* buffer, int length, int timeout);
    // The count written (once, not continued), 0 when the line accepts
    // nothing within 200 ms, -4 interrupted, -5 otherwise.
    virtual int WriteData(int fd, const char* data, int length);
    // Discards unread input and unsent output.
    virtual bool FlushData(int fd);
    virtual const CMDCommunicationParameters& GetCommunicationParameters() const;

    bool IsWindowsPortOpen() { return false; }
    void DebugBuffer(int, const char*, int, bool) { }

    // The termios structure ConfigurePort applies, built from zero.
    static void BuildTermios(termios& settings, const CMDCommunicationParameters& parameters);
    // The speed code of a baud rate; B9600 for one not in the table.
    static unsigned int SpeedOf(int baudRate);

    static void TermiosInputOn(termios& settings, int bits);
    static void TermiosInputOff(termios& settings, int bits);
    static void TermiosOutputOn(termios& settings, int bits);
    static void TermiosOutputOff(termios& settings, int bits);
    static void TermiosControlOn(termios& settings, int bits);
    static void TermiosControlOff(termios& settings, int bits);
    static void TermiosCSizeSet(termios& settings, int bits);
    static void TermiosLocalOn(termios& settings, int bits);
    static void TermiosLocalOff(termios& settings, int bits);
    static void TermiosLocalZero(termios& settings);

    // Wait for output to be accepted, in milliseconds.
    static const int WRITE_WAIT_MS = 200;
    // How ConfigurePort sleeps its open time-out; tests count instead.
    static void (*s_pfnSleepMs)(int ms);

private:
    CMDCommunicationParameters m_Parameters;
};
