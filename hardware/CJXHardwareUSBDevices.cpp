#include "hardware/CJXHardwareUSBDevices.h"

#include "platform/CJXPlatform.h"

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>

#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const CJXHardwareUSBDevices::MOUNTING_INFO_FILE = "/tmp/KantroServer";
const char* const CJXHardwareUSBDevices::COMMAND_ADDUSBPENDRIVE = "ADDUSBPENDRIVE";
const char* const CJXHardwareUSBDevices::COMMAND_DELUSBPENDRIVE = "DELUSBPENDRIVE";
const char* const CJXHardwareUSBDevices::COMMAND_ADDUSBKEYBOARD = "ADDUSBKEYBOARD";
const char* const CJXHardwareUSBDevices::COMMAND_DELUSBKEYBOARD = "DELUSBKEYBOARD";

namespace {

// Type byte, two ignored words and the first length.
const int kHotplugHeaderSize = 13;

int32_t HotplugLe32(const char* at)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(at);
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

} // namespace

CJXHardwareUSBDevices::CJXHardwareUSBDevices(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    Init();
}

CJXHardwareUSBDevices::~CJXHardwareUSBDevices()
{
    if (m_pNotifier) {
        disconnect(m_pNotifier, &QSocketNotifier::activated, this,
            &CJXHardwareUSBDevices::slotUSBDeviceNotifierActivated);
        delete m_pNotifier;
        m_pNotifier = nullptr;
    }
    if (m_iPipe != 0) {
        close(m_iPipe);
        m_iPipe = 0;
    }
    unlink(CJXPlatform::Path8(MOUNTING_INFO_FILE).constData());
}

int CJXHardwareUSBDevices::OpenPipe()
{
    const QByteArray path = CJXPlatform::Path8(MOUNTING_INFO_FILE);
    // Private to this user: whoever can write to the pipe can fake sticks,
    // keyboards and firmware upgrades.
    if (access(path.constData(), F_OK) != 0)
        mkfifo(path.constData(), 0600);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = open(path.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        struct stat info;
        if (fd >= 0 && fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && info.st_uid == geteuid()) {
            // A pipe that an earlier run left open to others.
            if ((info.st_mode & 077) != 0)
                fchmod(fd, 0600);
            return fd;
        }
        if (fd >= 0)
            close(fd);
        // Not our pipe (a link, a file, another user's pipe): put ours there.
        unlink(path.constData());
        mkfifo(path.constData(), 0600);
    }
    return -1;
}

void CJXHardwareUSBDevices::Init()
{
    if (m_iPipe == 0) {
        const int fd = OpenPipe();
        m_iPipe = fd > 0 ? fd : 0;
    }
    if (m_iPipe != 0 && !m_pNotifier) {
        m_pNotifier = new QSocketNotifier(m_iPipe, QSocketNotifier::Read, this);
        connect(m_pNotifier, &QSocketNotifier::activated, this,
            &CJXHardwareUSBDevices::slotUSBDeviceNotifierActivated);
    }
}

bool CJXHardwareUSBDevices::ReadFromBuffer(int& position, int size, void* target)
{
    if (position < 0 || size < 0 || size > m_iReceived - position)
        return false;
    if (size > 0)
        std::memcpy(target, m_aReceiveBuffer + position, size_t(size));
    position += size;
    return true;
}

bool CJXHardwareUSBDevices::ReadText(int& position, QString& text)
{
    char bytes[4];
    if (!ReadFromBuffer(position, 4, bytes))
        return false;
    const int32_t length = HotplugLe32(bytes);
    text = QString();
    if (length <= 0)
        return true;
    if (length > m_iReceived - position)
        return false;
    // Each byte becomes one character, the writer's zero byte too.
    text = QString::fromLatin1(m_aReceiveBuffer + position, length);
    position += length;
    return true;
}

CJXHardwareUSBDevices::ERecordResult CJXHardwareUSBDevices::ReadRecord(
    int start, int& length, QString& command)
{
    const int available = m_iReceived - start;
    if (m_aReceiveBuffer[start] != 'C')
        return RECORD_INVALID;
    // Walk the three lengths before any text is taken: a negative one, or a
    // record that could never fit into the receive buffer, is not a record;
    // one whose end was not received yet may be completed by the next read.
    qint64 end = kHotplugHeaderSize - 4;
    for (int field = 0; field < 3; ++field) {
        if (end + 4 > available)
            return RECORD_INCOMPLETE;
        const int32_t fieldLength = HotplugLe32(m_aReceiveBuffer + start + int(end));
        if (fieldLength < 0)
            return RECORD_INVALID;
        end += 4 + qint64(fieldLength);
        // The lengths still to come and the check byte.
        if (end + 4 * (2 - field) + 1 > RECEIVE_BUFFER_SIZE)
            return RECORD_INVALID;
    }
    if (end + 1 > available)
        return RECORD_INCOMPLETE;
    length = int(end + 1);

    int position = start + 1 + 8;
    QString sender;
    QString repeated;
    if (!ReadText(position, sender) || !ReadText(position, command) || !ReadText(position, repeated))
        return RECORD_INVALID;
    uint8_t check = 0;
    if (!ReadFromBuffer(position, 1, &check))
        return RECORD_INVALID;
    for (int i = start; i < start + length - 1; ++i)
        check = uint8_t(check - uint8_t(m_aReceiveBuffer[i]));
    return check == 0 ? RECORD_COMPLETE : RECORD_BAD_CHECK;
}

void CJXHardwareUSBDevices::slotUSBDeviceNotifierActivated(int)
{
    if (m_iPipe == 0)
        return;
    const ssize_t got
        = read(m_iPipe, m_aReceiveBuffer + m_iReceived, size_t(RECEIVE_BUFFER_SIZE - m_iReceived));
    if (got < 1)
        return;
    m_iCarried = m_iReceived;
    m_iReceived += int(got);
    m_aReceiveBuffer[m_iReceived] = '\0';

    // Records written in quick succession arrive in one read: each complete
    // one acts, in order.
    int position = 0;
    while (position < m_iReceived) {
        int length = 0;
        QString command;
        const ERecordResult result = ReadRecord(position, length, command);
        if (result == RECORD_COMPLETE) {
            position += length;
            InterpreteCommand(command);
            continue;
        }
        if (position < m_iCarried) {
            // The cut record was not completed by this read: its start is
            // dropped and the new bytes stand on their own.
            position = m_iCarried;
            continue;
        }
        if (result == RECORD_BAD_CHECK) {
            position += length;
        } else if (result == RECORD_INCOMPLETE) {
            // Cut by the end of this read: kept for the next one.
            const int rest = m_iReceived - position;
            std::memmove(m_aReceiveBuffer, m_aReceiveBuffer + position, size_t(rest));
            m_iReceived = rest;
            m_iCarried = rest;
            return;
        } else {
            // No record boundary to go on from.
            break;
        }
    }
    m_iReceived = 0;
    m_iCarried = 0;
}

void CJXHardwareUSBDevices::InterpreteCommand(const QString& command)
{
    // Only the text up to the first zero counts.
    const QByteArray text = command.toLatin1();
    const int zero = text.indexOf('\0');
    const QByteArray name = zero < 0 ? text : text.left(zero);
    if (name == COMMAND_ADDUSBKEYBOARD)
        SendJXEventToTarget(USB_KEYBOARD_ADDED_EVENT, 0u, 0L);
    else if (name == COMMAND_DELUSBKEYBOARD)
        SendJXEventToTarget(USB_KEYBOARD_REMOVED_EVENT, 0u, 0L);
    else if (name == COMMAND_ADDUSBPENDRIVE)
        SetPendriveRemovedState(false);
    else if (name == COMMAND_DELUSBPENDRIVE)
        SetPendriveRemovedState(true);
}
