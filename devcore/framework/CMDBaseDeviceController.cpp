/*
 * Telegram transport shared by the device controllers. TransmitTelegram opens the port, sends the
 * request and then reads the answer through one of two readers. ReadTelegramBA gathers the answer
 * in a QByteArray and ReadTelegramMDB gathers it in m_AnswerBuffer; the telegram's form decides
 * which one runs. Both readers loop on sliced reads and short pauses until the telegram accepts
 * the answer, the pass limit runs out, or the shared abort flag is seen. Sleeping and the clock go
 * through static function pointers, so both can be swapped without touching the loops.
 */
#include "devcore/framework/CMDBaseDeviceController.h"

#include "common/CJXPort.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDSerialPort.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDTelegram.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <new>

namespace {

void BaseControllerSleepMs(int ms)
{
    // Zero or negative waits return at once.
    if (ms <= 0)
        return;
    // Splits milliseconds into seconds and nanoseconds, e.g. 1500 ms gives {1, 500000000}.
    timespec wait { ms / 1000, (ms % 1000) * 1000000L };
    // nanosleep writes the time still left into wait, so a wait cut short by a signal goes on with
    // only the remainder.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) { }
}

// A positive value used only inside the readers to mean "keep reading"; MapAnswerStatus is what
// produces it, and it never leaves the transport.
const int BASE_CONTROLLER_READ_ON = 1;

long long BaseControllerWallClockSeconds()
{
    return static_cast<long long>(std::time(nullptr));
}

} // namespace

// Out-of-class definitions of the in-class constants; std::min takes READ_SLICE_MS by reference,
// which needs a definition.
const int CMDBaseDeviceController::READ_BUFFER_SIZE;
const int CMDBaseDeviceController::READ_SLICE_MS;
const int CMDBaseDeviceController::MAX_ANSWER_SIZE;
// The real sleep and clock by default; the header's hooks let tests replace them.
void (*CMDBaseDeviceController::s_pfnSleepMs)(int) = BaseControllerSleepMs;
long long (*CMDBaseDeviceController::s_pfnClockSeconds)() = BaseControllerWallClockSeconds;
std::atomic<int> CMDBaseDeviceController::s_iReadPauseMs { 50 };
std::atomic<int> CMDBaseDeviceController::s_iBTWritePauseMs { 250 };
std::atomic<int> CMDBaseDeviceController::s_iBTReadPauseMs { 250 };
std::atomic<int> CMDBaseDeviceController::s_iBTBufferReadPauseMs { 300 };

// With nothrow the buffer is null if allocation fails; ReadTelegramBA then returns out-of-memory
// instead of crashing.
CMDBaseDeviceController::CMDBaseDeviceController()
    : m_bAbort(false)
    , m_pReadBuffer(new (std::nothrow) char[READ_BUFFER_SIZE])
{
}

CMDBaseDeviceController::~CMDBaseDeviceController()
{
    delete[] m_pReadBuffer;
}

int CMDBaseDeviceController::ExecuteTask(const CMDTask&, CMDActiveConnectionManager&)
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

bool CMDBaseDeviceController::GetAbort() const
{
    return m_bAbort;
}

void CMDBaseDeviceController::SetAbort(bool abort)
{
    m_bAbort = abort;
}

void CMDBaseDeviceController::MSleep(int ms)
{
    s_pfnSleepMs(ms);
}

long long CMDBaseDeviceController::ClockSeconds()
{
    return s_pfnClockSeconds();
}

int CMDBaseDeviceController::GetBTCommunicationReadExtendTime() const
{
    return 2500;
}

void CMDBaseDeviceController::CommunicationDelay() { }

int CMDBaseDeviceController::GetPortBaudRate() const
{
    return 13;
}

int CMDBaseDeviceController::GetNumberOfTransmissionTries() const
{
    return 3;
}

int CMDBaseDeviceController::TransmitTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection,
    long long btAddress, const QString& btName, int settleTime, const CMDCommunicationParameters& parameters,
    int readTimeout, bool readAnswer)
{
    if (GetAbort())
        return CMDCommon::MDERROR_ABORT;
    // If the open fails because of an abort, the result is abort, and the connection is not told
    // about a failed transmission.
    if (!connection.OpenPort(connection.GetCommunicationPort(), parameters, btAddress, btName, settleTime)) {
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        connection.ProcessTransmissionResult(false);
        return CMDCommon::MDERROR_ACCESS_PORT;
    }
    // On a radio port the read time-out is extended, e.g. 500 ms becomes 500 + 2500 = 3000 ms.
    if (CJXPort::IsRadioPort(connection.GetCommunicationPort()))
        readTimeout += GetBTCommunicationReadExtendTime();
    if (GetAbort())
        return CMDCommon::MDERROR_ABORT;
    int result = SendTelegram(telegram, connection);
    if (result != 0) {
        connection.ProcessTransmissionResult(false);
        return result;
    }
    // A send-only exchange counts as a success once the bytes are written.
    if (!readAnswer) {
        connection.ProcessTransmissionResult(true);
        return CMDCommon::MDERROR_OK;
    }
    result = ReadTelegram(telegram, connection, readTimeout);
    if (result == 0) {
        connection.ProcessTransmissionResult(true);
        return CMDCommon::MDERROR_OK;
    }
    // A read that failed while an abort was pending is reported as abort, not as the read error.
    if (GetAbort())
        return CMDCommon::MDERROR_ABORT;
    connection.ProcessTransmissionResult(false);
    return result;
}

int CMDBaseDeviceController::SendTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection)
{
    // Buffer-form telegrams build a CMDBuffer request and the others build a QByteArray; a null
    // request reaches the raw overload as null data and becomes out-of-memory.
    if (telegram.IsBufferForm()) {
        CMDBuffer* request = telegram.CreateReqMDB();
        if (!request)
            return SendTelegram(nullptr, 0, connection);
        return SendTelegram(reinterpret_cast<const char*>(request->GetData()), request->Size(), connection);
    }
    QByteArray* request = telegram.CreateRequest();
    if (!request)
        return SendTelegram(nullptr, 0, connection);
    return SendTelegram(request->constData(), request->size(), connection);
}

int CMDBaseDeviceController::SendTelegram(const char* data, int size, CMDActiveConnectionManager& connection)
{
    if (!data)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDSerialPort& port = connection.GetSerialPort();
    const int fd = connection.GetDescriptor();
    // Flushes the descriptor before the first write.
    port.FlushData(fd);
    const bool radio = CJXPort::IsRadioPort(connection.GetCommunicationPort());
    int written = 0;
    // Every write call uses up an attempt, partial ones included. With 3 tries, writes of 400, 400
    // and 200 bytes complete a 1000-byte telegram; a telegram that needs a fourth write ends with
    // time-out.
    for (int attempts = 0;; ++attempts) {
        if (written >= size || attempts >= GetNumberOfTransmissionTries())
            return CMDCommon::MDERROR_TIMEOUT;
        // This check stops the send only while no byte has gone out. After a partial write only
        // the empty-write branch below still returns abort.
        if (GetAbort() && written == 0)
            return CMDCommon::MDERROR_ABORT;
        const int n = port.WriteData(fd, data + written, size - written);
        if (n < 0) {
            qDebug("CMDBaseDeviceController::SendTelegram() comm error");
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        if (n > 0) {
            written += n;
            if (written >= size)
                return CMDCommon::MDERROR_OK;
        } else {
            if (GetAbort())
                return CMDCommon::MDERROR_ABORT;
            // An empty write waits before the next attempt, and a radio port waits
            // s_iBTWritePauseMs more.
            CommunicationDelay();
            if (radio) {
                qDebug("CMDBaseDeviceController::SendTelegram : wait 100 for READ after WRITE");
                MSleep(s_iBTWritePauseMs);
            }
        }
    }
}

int CMDBaseDeviceController::ReadTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout)
{
    if (GetAbort())
        return CMDCommon::MDERROR_ABORT;
    if (telegram.IsBufferForm())
        return ReadTelegramMDB(telegram, connection, timeout);
    return ReadTelegramBA(telegram, connection, timeout);
}

int CMDBaseDeviceController::MapAnswerStatus(int status)
{
    if (status >= 0)
        return CMDCommon::MDERROR_OK;
    if (status == CMDTelegram::ANSWER_INCOMPLETE)
        return BASE_CONTROLLER_READ_ON;
    if (status == CMDTelegram::ANSWER_CRC_ERROR || status == CMDTelegram::ANSWER_WRONG_SIZE)
        return CMDCommon::MDERROR_CHECKSUM;
    return CMDCommon::MDERROR_COMMUNICATION;
}

int CMDBaseDeviceController::ReadTelegramBA(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout)
{
    QByteArray answer;
    if (!m_pReadBuffer)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDSerialPort& port = connection.GetSerialPort();
    const int fd = connection.GetDescriptor();
    const bool radio = CJXPort::IsRadioPort(connection.GetCommunicationPort());
    // The first pass waits up to the caller's timeout. Later passes use the telegram's own answer
    // time-out (set below).
    int remaining = timeout;
    int passes = 0;
    for (;;) {
        // passes is reset to 0 when data arrives and then incremented at the end of that pass, so
        // a pass that brings data still counts one toward the limit; the read ends after the tries
        // are used up without the answer completing.
        if (passes >= GetNumberOfTransmissionTries())
            return CMDCommon::MDERROR_TIMEOUT;
        int pause = s_iReadPauseMs;
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        int n = 0;
        // Reads in slices of at most READ_SLICE_MS so the abort flag is checked between slices; a
        // 1200 ms timeout gives slices of 500, 500 and 200.
        while (remaining > 0) {
            n = port.ReadData(fd, m_pReadBuffer, READ_BUFFER_SIZE, std::min(remaining, READ_SLICE_MS));
            if (n < 0) {
                qDebug("CMDBaseDeviceController::ReadTelegram() comm error");
                return CMDCommon::MDERROR_COMMUNICATION;
            }
            if (n > 0)
                break;
            if (GetAbort())
                return CMDCommon::MDERROR_ABORT;
            remaining -= READ_SLICE_MS;
        }
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        if (n <= 0) {
            CommunicationDelay();
            if (radio) {
                // A silent pass on a radio port pauses 50 + 250 = 300 ms with the defaults.
                pause += s_iBTReadPauseMs;
                qDebug("CMDBaseDeviceController::ReadTelegram : wait 500 for READ after WRITE");
            }
        } else {
            passes = 0;
            // Written as a subtraction so the size check cannot overflow; an answer that would go
            // past MAX_ANSWER_SIZE ends the read.
            if (answer.size() > MAX_ANSWER_SIZE - n)
                return CMDCommon::MDERROR_COMMUNICATION;
            answer.append(m_pReadBuffer, n);
            // The whole answer gathered so far is re-parsed after every chunk; only an incomplete
            // verdict keeps the loop going.
            const int verdict = MapAnswerStatus(telegram.ParseAnswer(answer));
            if (verdict != BASE_CONTROLLER_READ_ON)
                return verdict;
        }
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        remaining = telegram.GetAnswerTimeout();
        MSleep(pause);
        ++passes;
    }
}

int CMDBaseDeviceController::ReadTelegramMDB(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout)
{
    CMDSerialPort& port = connection.GetSerialPort();
    const int fd = connection.GetDescriptor();
    const bool radio = CJXPort::IsRadioPort(connection.GetCommunicationPort());
    // Unlike ReadTelegramBA, every pass here waits the caller's full timeout, and a silent radio
    // pass pauses s_iBTBufferReadPauseMs instead of adding it to the base pause.
    m_AnswerBuffer.Resize(READ_BUFFER_SIZE);
    int received = 0;
    int passes = 0;
    for (;;) {
        if (passes >= GetNumberOfTransmissionTries())
            return CMDCommon::MDERROR_TIMEOUT;
        int pause = s_iReadPauseMs;
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        // Checked before the buffer grows so the size stays within MAX_ANSWER_SIZE.
        if (received > MAX_ANSWER_SIZE - READ_BUFFER_SIZE)
            return CMDCommon::MDERROR_COMMUNICATION;
        // Grows the buffer by one read block so new bytes land right after the received ones. The
        // size check below shows whether the resize succeeded.
        m_AnswerBuffer.Resize(received + READ_BUFFER_SIZE);
        unsigned char* space = m_AnswerBuffer.GetData(received);
        if (!space || m_AnswerBuffer.Size() != received + READ_BUFFER_SIZE) {
            qDebug("CMDBaseDeviceController::ReadTelegram() no buffer memory");
            return CMDCommon::MDERROR_OUT_OF_MEMORY;
        }
        int remaining = timeout;
        int n = 0;
        while (remaining > 0) {
            n = port.ReadData(fd, reinterpret_cast<char*>(space), READ_BUFFER_SIZE, std::min(remaining, READ_SLICE_MS));
            if (n < 0) {
                qDebug("CMDBaseDeviceController::ReadTelegram() comm error");
                return CMDCommon::MDERROR_COMMUNICATION;
            }
            if (n > 0)
                break;
            if (GetAbort())
                return CMDCommon::MDERROR_ABORT;
            remaining -= READ_SLICE_MS;
        }
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        if (n <= 0) {
            // Trims the unused block again so the parser and later passes see only the bytes
            // received.
            m_AnswerBuffer.Resize(received);
            CommunicationDelay();
            if (radio) {
                pause = s_iBTBufferReadPauseMs;
                qDebug("CMDBaseDeviceController::ReadTelegram : wait 500 for READ after WRITE");
            }
        } else {
            passes = 0;
            received += n;
            // Trims to the bytes actually received before parsing, e.g. 1024 + 1024 of space after
            // 30 received shrinks to 30 + n.
            m_AnswerBuffer.Resize(received);
            const int verdict = MapAnswerStatus(telegram.ParseAnsMDB(m_AnswerBuffer));
            if (verdict != BASE_CONTROLLER_READ_ON)
                return verdict;
        }
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        MSleep(pause);
        ++passes;
    }
}
