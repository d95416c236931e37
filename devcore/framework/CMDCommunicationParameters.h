#pragma once

// How a serial line is set up for a sensor family. The serial port keeps a
// copy, and an open link is reused while the parameters compare equal.
class CMDCommunicationParameters {
public:
    enum EParity : int { PARITY_NONE = 0, PARITY_EVEN = 1, PARITY_ODD = 2 };

    CMDCommunicationParameters();
    CMDCommunicationParameters(int baudRate, EParity parity, int stopBits, int dataSize, bool xonXoff,
        bool controlDtr, bool controlDsr, bool controlRts, bool controlCts, int openTimeout,
        bool flushAfterWrite);
    CMDCommunicationParameters(const CMDCommunicationParameters& other) = default;
    CMDCommunicationParameters& operator=(const CMDCommunicationParameters& other) = default;
    virtual ~CMDCommunicationParameters();

    // Flush after write is not compared: it does not change the open line.
    virtual bool operator==(const CMDCommunicationParameters& other) const;
    virtual bool operator!=(const CMDCommunicationParameters& other) const;

    int GetBaudRate() const { return m_iBaudRate; }
    EParity GetParity() const { return m_eParity; }
    int GetStopBits() const { return m_iStopBits; }
    int GetDataSize() const { return m_iDataSize; }
    bool GetXonXoff() const { return m_bXonXoff; }
    bool GetControlDtr() const { return m_bControlDtr; }
    bool GetControlDsr() const { return m_bControlDsr; }
    bool GetControlRts() const { return m_bControlRts; }
    bool GetControlCts() const { return m_bControlCts; }
    int GetOpenTimeout() const { return m_iOpenTimeout; }
    bool GetFlushAfterWrite() const { return m_bFlushAfterWrite; }

    // One debug message with every field.
    void DebugCommunicationParameters() const;

private:
    int m_iBaudRate;
    EParity m_eParity;
    int m_iStopBits;
    int m_iDataSize;
    bool m_bXonXoff;
    bool m_bControlDtr;
    bool m_bControlDsr;
    bool m_bControlRts;
    bool m_bControlCts;
    int m_iOpenTimeout;
    bool m_bFlushAfterWrite;
};
