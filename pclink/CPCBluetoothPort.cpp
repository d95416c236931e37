/*
 * Connects to a PC over Bluetooth through two stream files, one read and one written, plus a
 * marker file that must exist for either open to proceed. Open reads the PC's id from the marker,
 * looks up its policy in the device list and then opens the streams. Initialize opens them without
 * a lookup, leaving the policy as it was. Read and Wait use the input stream and Write the output
 * stream. Write answers a PC that is not allowed with the not-allowed telegram instead of the
 * given data.
 */
#include "pclink/CPCBluetoothPort.h"

#include "common/CJXBTResetManager.h"
#include "platform/CJXPlatform.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommander.h"
#include "pclink/CPCHardwareInformation.h"
#include "pclink/CPCLinkTiming.h"

#include <QFile>
#include <QRegExp>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const CPCBluetoothPort::INPUT_STREAM = "/tmp/.BT_CLOUD_ACTIVE_CONNECTION_OUT";
const char* const CPCBluetoothPort::OUTPUT_STREAM = "/tmp/.BT_CLOUD_ACTIVE_CONNECTION_IN";
const char* const CPCBluetoothPort::CONNECTION_LOCK_FILE = "/tmp/.pc_comm_active_bt_connection";

CPCBluetoothPort::CPCBluetoothPort() = default;

CPCBluetoothPort::~CPCBluetoothPort()
{
    Close();
}

namespace {

// A stream file in the shared /tmp: opened never through a link, and kept
// only when it is this user's own and no one else may read or write it.
int BluetoothOpenPrivate(const char* devicePath, int mode)
{
    // O_NOFOLLOW makes the open fail on a symbolic link, and the checks below run on the
    // descriptor, so they test the very file that was opened.
    const int fd = ::open(CJXPlatform::Path8(devicePath).constData(), mode | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    // A nonzero (st_mode & 077) means some group or other permission bit is set; only regular
    // files and FIFOs pass.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0
        || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool CPCBluetoothPort::OpenStreams()
{
    // Earlier descriptors are closed first. If only one stream opens, it stays open but false is
    // returned.
    Close();
    m_iInput = BluetoothOpenPrivate(INPUT_STREAM, O_RDONLY);
    m_iOutput = BluetoothOpenPrivate(OUTPUT_STREAM, O_WRONLY);
    return m_iInput >= 0 && m_iOutput >= 0;
}

bool CPCBluetoothPort::Open()
{
    CPCBluetoothDeviceManager* list = CPCBluetoothDeviceManager::GetInstance();
    QFile marker(CJXPlatform::Path(QString::fromLatin1(CONNECTION_LOCK_FILE)));
    if (!marker.exists())
        return false;
    QString id;
    if (marker.open(QIODevice::ReadOnly)) {
        // Only the first 4096 bytes are read. The id is the first whitespace-separated word, and
        // it stays empty when the marker cannot be opened or is blank.
        const QStringList words = QString::fromUtf8(marker.read(4096)).split(
            QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (!words.isEmpty())
            id = words.first();
    }
    // The policy starts as not allowed, so without a list the PC gets only the not-allowed answer.
    m_ePolicy = CPCBluetoothDeviceManager::DEVICE_NOT_ALLOWED;
    if (list)
        m_ePolicy = list->GetDeviceConnectionPolicy(id);
    return OpenStreams();
}

bool CPCBluetoothPort::Initialize()
{
    if (!QFile::exists(CJXPlatform::Path(QString::fromLatin1(CONNECTION_LOCK_FILE))))
        return false;
    return OpenStreams();
}

bool CPCBluetoothPort::Close()
{
    if (m_iInput >= 0)
        ::close(m_iInput);
    if (m_iOutput >= 0)
        ::close(m_iOutput);
    // Both are reset to -1 even when they were already closed, which is what IsConnected and the
    // read and write guards test.
    m_iInput = -1;
    m_iOutput = -1;
    return true;
}

bool CPCBluetoothPort::IsConnected()
{
    // Only the output descriptor counts, so a port whose input alone opened is not connected.
    return m_iOutput >= 0;
}

bool CPCBluetoothPort::Read(CPCByteBuffer* buffer)
{
    if (!buffer || m_iInput < 0)
        return false;
    char bytes[READ_SIZE];
    // One read takes up to READ_SIZE bytes. End of stream (0) and errors both give false and
    // append nothing.
    const ssize_t n = ::read(m_iInput, bytes, sizeof(bytes));
    if (n <= 0)
        return false;
    // Only a read that got bytes is reported to the reset manager.
    CJXBTResetManager::MarkSuccessTransmission(CJXPort::PORT_RADIO_EXTRA);
    return buffer->Append(bytes, (unsigned long)n);
}

bool CPCBluetoothPort::WriteAll(const char* data, unsigned long length)
{
    unsigned long written = 0;
    while (written < length) {
        // A write interrupted by a signal is retried, and a short write continues where it
        // stopped. Any other failure, or a write of zero, ends the loop.
        const ssize_t n = ::write(m_iOutput, data + written, length - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += (unsigned long)n;
    }
    CJXBTResetManager::MarkSuccessTransmission(CJXPort::PORT_RADIO_EXTRA);
    ::fsync(m_iOutput);
    // True only when every byte went out.
    return written == length;
}

bool CPCBluetoothPort::Write(CPCByteBuffer* buffer)
{
    if (!buffer || m_iOutput < 0)
        return false;
    // Only an allowed PC gets the buffer's own bytes.
    if (m_ePolicy == CPCBluetoothDeviceManager::DEVICE_ALLOWED)
        return WriteAll(buffer->GetBuffer(), buffer->GetLength());
    // A PC that is not allowed learns only that.
    CPCHardwareInformation information;
    CPCCommander commander;
    commander.SetHardwareInformation(&information);
    const CPCByteBuffer* answer = commander.HandleNotAllowedDeviceTelegram();
    // No answer from the commander means false and nothing written.
    return answer && WriteAll(answer->GetBuffer(), answer->GetLength());
}

bool CPCBluetoothPort::Wait(int seconds)
{
    if (m_iInput < 0)
        return false;
    pollfd descriptor { m_iInput, POLLIN, 0 };
    // The seconds are scaled by CPCLinkTiming::s_iSecondMs for poll. A negative product becomes 0,
    // which makes poll return at once.
    const int timeout = seconds * CPCLinkTiming::s_iSecondMs;
    const int ready = ::poll(&descriptor, 1, timeout < 0 ? 0 : timeout);
    // True only when input is waiting. A timeout, a poll error, or flags without POLLIN give
    // false.
    return ready > 0 && (descriptor.revents & POLLIN);
}

bool CPCBluetoothPort::LateInitializationRoutine()
{
    CJXHardwareBluetooth* bluetooth = CJXHardware::GetHardwareBluetooth();
    return bluetooth && bluetooth->BluetoothStart();
}

bool CPCBluetoothPort::SendScreenTelegram(CPCByteBuffer*, void*, int, CPCByteBuffer*)
{
    // Screen telegrams are not sent over this port; every call reports failure.
    return false;
}
