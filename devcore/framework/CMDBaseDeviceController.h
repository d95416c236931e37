#pragma once

#include "devproto/CMDBuffer.h"

#include <QString>

#include <atomic>

class CMDActiveConnectionManager;
class CMDCommunicationParameters;
class CMDTask;
class CMDTelegram;

// The telegram transport under every controller that talks to a sensor or
// an adapter box on a port worker: it opens the port through the port's
// connection, writes a request, and reads and accumulates the answer until
// the telegram says it is complete. The abort flag is set from other threads
// (the GUI thread's abort, a worker's shutdown) and read between the steps
// of an exchange.
class CMDBaseDeviceController {
public:
    CMDBaseDeviceController();
    virtual ~CMDBaseDeviceController();

    // Runs one task on the port worker; the families override it. -2 here.
    virtual int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection);
    virtual bool GetAbort() const;
    virtual void SetAbort(bool abort);
    // One exchange: 0 when the telegram accepted an answer (or none is
    // expected); -17 aborted, -6 port not opened, or the send or read error.
    // The connection learns the outcome of every exchange but an aborted one.
    virtual int TransmitTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection,
        long long btAddress, const QString& btName, int settleTime, const CMDCommunicationParameters& parameters,
        int readTimeout, bool readAnswer);
    virtual int SendTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection);
    virtual int SendTelegram(const char* data, int size, CMDActiveConnectionManager& connection);
    virtual int ReadTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout);
    virtual int ReadTelegramBA(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout);
    virtual int ReadTelegramMDB(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout);
    // Milliseconds added to the read time-out on a radio port.
    virtual int GetBTCommunicationReadExtendTime() const;
    // Called after an empty write or a read pass without data.
    virtual void CommunicationDelay();
    virtual int GetPortBaudRate() const;
    virtual int GetNumberOfTransmissionTries() const;

    // The one place where the transport and every controller wait.
    static void MSleep(int ms);
    // What MSleep does; tests put a recorder or a shortened wait here.
    static void (*s_pfnSleepMs)(int ms);
    // Whole seconds of the wall clock, as time() counts them; the one clock
    // the controllers read, so tests can put a clock of their own here.
    static long long ClockSeconds();
    static long long (*s_pfnClockSeconds)();

    // Pauses of the transport, in milliseconds; tests lower them.
    static std::atomic<int> s_iReadPauseMs; // 50 after a read pass without a complete answer
    static std::atomic<int> s_iBTWritePauseMs; // 250 after an empty write on a radio port
    static std::atomic<int> s_iBTReadPauseMs; // 250 added after a silent pass on a radio port
    static std::atomic<int> s_iBTBufferReadPauseMs; // 300 after a silent buffer pass on a radio port

    static const int READ_BUFFER_SIZE = 1024;
    static const int READ_SLICE_MS = 500;
    // No answer of any family comes near it; a peer that sends on and on
    // ends the read instead of growing the answer without bound.
    static const int MAX_ANSWER_SIZE = 1024 * 1024;

protected:
    // The receive buffer of READ_BUFFER_SIZE bytes; null when it could not
    // be allocated. For families with a reader of their own.
    char* GetReceiveBuffer() const { return m_pReadBuffer; }

    CMDBuffer m_AnswerBuffer;
    CMDBuffer m_SecondBuffer;

private:
    CMDBaseDeviceController(const CMDBaseDeviceController&) = delete;
    CMDBaseDeviceController& operator=(const CMDBaseDeviceController&) = delete;

    // Maps the telegram's verdict on the answer so far: 0 complete, 1 read
    // on, or the error to end with.
    static int MapAnswerStatus(int status);

    std::atomic<bool> m_bAbort;
    char* m_pReadBuffer;
};
