/*
 * Holds one serial line setup together with its equality rule. The equality rule decides whether
 * an open link can be reused, and the debug dump prints every field.
 */
#include "devcore/framework/CMDCommunicationParameters.h"

#include <QtGlobal>

// Defaults: 9600 baud, no parity, 1 stop bit, 8 data bits, no flow control or line control, 200
// open time-out, no flush after write.
CMDCommunicationParameters::CMDCommunicationParameters()
    : CMDCommunicationParameters(9600, PARITY_NONE, 1, 8, false, false, false, false, false, 200, false)
{
}

CMDCommunicationParameters::CMDCommunicationParameters(int baudRate, EParity parity, int stopBits,
    int dataSize, bool xonXoff, bool controlDtr, bool controlDsr, bool controlRts, bool controlCts,
    int openTimeout, bool flushAfterWrite)
    : m_iBaudRate(baudRate)
    , m_eParity(parity)
    , m_iStopBits(stopBits)
    , m_iDataSize(dataSize)
    , m_bXonXoff(xonXoff)
    , m_bControlDtr(controlDtr)
    , m_bControlDsr(controlDsr)
    , m_bControlRts(controlRts)
    , m_bControlCts(controlCts)
    , m_iOpenTimeout(openTimeout)
    , m_bFlushAfterWrite(flushAfterWrite)
{
}

CMDCommunicationParameters::~CMDCommunicationParameters() = default;

bool CMDCommunicationParameters::operator==(const CMDCommunicationParameters& other) const
{
    // Compares every field except m_bFlushAfterWrite, so two setups that differ only in flushing
    // count as equal.
    return m_iBaudRate == other.m_iBaudRate && m_eParity == other.m_eParity
        && m_iStopBits == other.m_iStopBits && m_iDataSize == other.m_iDataSize
        && m_bXonXoff == other.m_bXonXoff && m_bControlDtr == other.m_bControlDtr
        && m_bControlDsr == other.m_bControlDsr && m_bControlRts == other.m_bControlRts
        && m_bControlCts == other.m_bControlCts && m_iOpenTimeout == other.m_iOpenTimeout;
}

bool CMDCommunicationParameters::operator!=(const CMDCommunicationParameters& other) const
{
    return !(*this == other);
}

void CMDCommunicationParameters::DebugCommunicationParameters() const
{
    // A parity value outside the three known ones prints as an empty string.
    const char* parity = "";
    switch (m_eParity) {
    case PARITY_NONE:
        parity = "None";
        break;
    case PARITY_EVEN:
        parity = "Even";
        break;
    case PARITY_ODD:
        parity = "Odd";
        break;
    }
    // Bools are passed as int so that each %d gets an int.
    qDebug("Communication parameters\n\tBaud rate: %d\n\tParity: %s\n\tStopbits: %d\n\tData size: %d\n"
           "\tXonXoff: %d\n\tControl DTR line: %d\n\tControl DSR line: %d\n\tControl RTS line: %d\n"
           "\tControl CTS line: %d\n\tOpen timeout: %d\n\tSensor flush after write: %d\n",
        m_iBaudRate, parity, m_iStopBits, m_iDataSize, int(m_bXonXoff), int(m_bControlDtr),
        int(m_bControlDsr), int(m_bControlRts), int(m_bControlCts), m_iOpenTimeout, int(m_bFlushAfterWrite));
}
