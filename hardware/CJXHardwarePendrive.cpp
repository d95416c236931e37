#include "hardware/CJXHardwarePendrive.h"

#include "platform/CJXPlatform.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXMountSystem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstdlib>

#include <sys/mount.h>

const char* const CJXHardwarePendrive::MOUNT_POINT_PREFIX = "/tmp/pendrive";
const char* const CJXHardwarePendrive::UPGRADE_MARKER_FILE = "/tmp/FIRMWAREUPGRADENEEDED";

namespace {

// The kernel's name of the stick's file system: the first partition.
const char* const kPendriveDevice = "/dev/sda1";
// Lines of "/proc/mounts" and of the marker file are read in pieces of this
// size at most.
const qint64 kPendriveLineLimit = 256;

// A line of the file, read in pieces of bounded size; what a long line holds
// past the limit is skipped.
QByteArray PendriveReadLine(QFile& file)
{
    QByteArray line = file.readLine(kPendriveLineLimit);
    if (!line.endsWith('\n')) {
        char c = 0;
        while (file.getChar(&c) && c != '\n') { }
    }
    return line;
}

// A field of "/proc/mounts" as the kernel meant it: it writes a blank, tab,
// line break or backslash in a name as a backslash and three octal digits.
// False for a backslash without them, which the kernel never writes.
bool PendriveUnescapeField(const QByteArray& field, QByteArray& decoded)
{
    decoded.clear();
    decoded.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            decoded += field[i];
            continue;
        }
        int value = 0;
        for (int k = 1; k <= 3; ++k) {
            const char digit = i + k < field.size() ? field[i + k] : '\0';
            if (digit < '0' || digit > '7')
                return false;
            value = value * 8 + (digit - '0');
        }
        if (value > 0xFF)
            return false;
        decoded += char(value);
        i += 3;
    }
    return true;
}

// A line of the marker file as a number; 0 for anything else.
int PendriveMarkerNumber(QFile& file)
{
    const QByteArray line = PendriveReadLine(file).trimmed();
    if (line.isEmpty())
        return 0;
    bool ok = false;
    const int value = line.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

CJXHardwarePendrive::CJXHardwarePendrive()
{
    Init();
}

CJXHardwarePendrive::~CJXHardwarePendrive()
{
    Unmount();
}

void CJXHardwarePendrive::Init()
{
    QFile mounts(CJXPlatform::Path("/proc/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return;
    // The last line of the stick wins, also over an earlier one that named a
    // folder that is there.
    bool found = false;
    QByteArray directory;
    QByteArray options;
    // Read to the first empty read: files of /proc tell no size.
    for (;;) {
        const QByteArray line = PendriveReadLine(mounts);
        if (line.isEmpty())
            break;
        if (!line.startsWith(kPendriveDevice))
            continue;
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // "/dev/sda10" is another partition.
        if (fields.value(0) != kPendriveDevice)
            continue;
        found = true;
        // A line cut at the limit inside its directory has no options after
        // it, and a broken escape hides the name: the directory is not known
        // then.
        if (fields.size() < 4 || !PendriveUnescapeField(fields.value(1), directory))
            directory.clear();
        options = fields.value(3);
    }
    if (!found)
        return;
    // The kernel lists every option ("rw,sync,relatime"): writable is the
    // "rw" among them.
    m_bReadOnly = !options.split(',').contains("rw");
    // The kernel names mount points from the root and writes no zero byte;
    // any other name would be taken from the program's working folder, or
    // cut at the zero.
    const bool named = directory.startsWith('/') && !directory.contains('\0');
    const QString path = named ? CJXPlatform::Path(QFile::decodeName(directory)) : QString();
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        m_strMountDirectory = path;
        m_bMounted = true;
        m_bRemoved = false;
    }
}

bool CJXHardwarePendrive::Mount()
{
    // A mount the system holds now (made for us, or one an earlier unmount
    // could not undo) serves as it is.
    if (!m_bMounted)
        Init();
    if (m_bMounted) {
        if (!m_bReadOnly)
            return true;
        const QString old = m_strMountDirectory;
        Unmount();
        if (!old.isEmpty())
            QDir().rmdir(old);
    }

    QByteArray directory = CJXPlatform::Path8("/tmp/pendriveXXXXXX");
    if (!mkdtemp(directory.data()))
        return false;

    CJXMountSystem* system = CJXMountSystem::Instance();
    for (const char letter : { 'a', 'b', 'c' }) {
        // Partition 1 only.
        const QByteArray device = CJXPlatform::Path8((QByteArray("/dev/sd") + letter + '1').constData());
        int error = system->Mount(device, directory, "vfat", MS_SYNCHRONOUS);
        bool readOnly = false;
        if (error == EACCES || error == EROFS) {
            error = system->Mount(device, directory, "vfat", MS_SYNCHRONOUS | MS_RDONLY);
            readOnly = true;
        }
        if (error == 0) {
            m_strMountDirectory = QFile::decodeName(directory);
            m_bReadOnly = readOnly;
            m_bMounted = true;
            m_bRemoved = false;
            return true;
        }
    }
    // Nothing was mounted on it.
    QDir().rmdir(QFile::decodeName(directory));
    return false;
}

bool CJXHardwarePendrive::Unmount()
{
    if (!m_bMounted)
        return true;
    CJXMountSystem* system = CJXMountSystem::Instance();
    system->Sync();
    const bool unmounted = system->Unmount(QFile::encodeName(m_strMountDirectory)) == 0;
    // Our mount folders serve one mount each; one the system made stays.
    if (unmounted && m_strMountDirectory.startsWith(CJXPlatform::Path(MOUNT_POINT_PREFIX)))
        QDir().rmdir(m_strMountDirectory);
    m_strMountDirectory = QString();
    m_bMounted = false;
    return unmounted;
}

void CJXHardwarePendrive::SetPendriveRemovedState(bool removed)
{
    // A present stick keeps the port power as it is.
    if (CJXHardware::GetDeviceType() == 1)
        CJXHardwareUnit::SetBlockedPower(!removed);

    if (removed != m_bRemoved) {
        m_bRemoved = removed;
        SendJXEventToTarget(removed ? PENDRIVE_REMOVED_EVENT : PENDRIVE_ADDED_EVENT, 0u, 0L);
    }
    if (removed) {
        Unmount();
        return;
    }
    ReportUpgradeMarker();
}

void CJXHardwarePendrive::ReportUpgradeMarker()
{
    const QString path = CJXPlatform::Path(UPGRADE_MARKER_FILE);
    if (!QFileInfo::exists(path))
        return;
    int first = 0;
    int second = 0;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        first = PendriveMarkerNumber(file);
        second = PendriveMarkerNumber(file);
        file.close();
    }
    // Read once: the next report of the stick must not start the upgrade again.
    QFile::remove(path);
    CJXMountSystem::Instance()->Sync();
    SendJXEventToTarget(PENDRIVE_UPGRADE_EVENT, static_cast<unsigned int>(first), static_cast<long>(second));
}

quint64 CJXHardwarePendrive::GetEmptySpaceSize()
{
    if (!m_bMounted || m_strMountDirectory.isEmpty())
        return 0;
    quint64 bytes = 0;
    if (!CJXMountSystem::Instance()->FreeSpace(QFile::encodeName(m_strMountDirectory), bytes))
        return 0;
    return bytes;
}
