// What the memory stick service reads: the first byte chooses "/proc/mounts"
// (even), read for a stick mounted by an earlier run, or the upgrade marker
// the system leaves when a stick holds a firmware upgrade (odd); the rest is
// the file. Mounts go to a stand-in that changes nothing on the machine.

#include "hardware/CJXHardwarePendrive.h"
#include "hardware/CJXMountSystem.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>

namespace {

const char kMountsFile[] = "proc/mounts";
const char kMarkerFile[] = "tmp/FIRMWAREUPGRADENEEDED";
// A mount directory an earlier run left.
const char kAdoptedDirectory[] = "/tmp/pendriveA1b2C3";
// The same folder's sister with a blank and a backslash in its name.
const char kEscapedDirectory[] = "/tmp/pendriveA1b2C3 x\\y";

class PendriveFuzzMounts : public CJXMountSystem {
public:
    int Mount(const QByteArray&, const QByteArray&, const char*, unsigned long) override { return ENXIO; }
    int Unmount(const QByteArray&) override { return 0; }
    bool FreeSpace(const QByteArray&, quint64& bytes) override
    {
        bytes = 1;
        return true;
    }
    void Sync() override { }
};

// The events the stick would post, kept in order.
class PendriveFuzzStick : public CJXHardwarePendrive {
public:
    struct Event {
        unsigned short id;
        unsigned int wParam;
        long lParam;
    };
    void SendJXEventToTarget(unsigned short id, unsigned int wParam, long lParam) override
    {
        events.append({ id, wParam, lParam });
    }
    QList<Event> events;
};

void PendriveFuzzSetUp()
{
    static PendriveFuzzMounts mounts;
    static bool done = false;
    if (done)
        return;
    CJXMountSystem::SetInstance(&mounts);
    QDir().mkpath(k4fuzz::Sysroot() + kAdoptedDirectory);
    QDir().mkpath(k4fuzz::Sysroot() + kEscapedDirectory);
    done = true;
}

QByteArray PendriveFuzzInput(char choice, const QByteArray& text) { return QByteArray(1, choice) + text; }

// Whether a field of the mount table names the folder: each byte of the name
// as it is or as a backslash and three octal digits.
bool PendriveFuzzFieldNames(const QByteArray& field, const QByteArray& name)
{
    int at = 0;
    for (const char byte : name) {
        if (at < field.size() && field[at] != '\\' && field[at] == byte) {
            ++at;
            continue;
        }
        if (at + 3 >= field.size() || field[at] != '\\')
            return false;
        int value = 0;
        for (int k = 1; k <= 3; ++k) {
            if (field[at + k] < '0' || field[at + k] > '7')
                return false;
            value = value * 8 + (field[at + k] - '0');
        }
        if (value != int(quint8(byte)))
            return false;
        at += 4;
    }
    return at == field.size();
}

// Whether a line of the stick names the folder as its whole second field.
bool PendriveFuzzStickLineNames(const QByteArray& text, const QByteArray& name)
{
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 3 && fields[0] == "/dev/sda1" && PendriveFuzzFieldNames(fields[1], name))
            return true;
    }
    return false;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // The mount table as the kernel lists it.
    seeds.Add("mounts-adopted",
        PendriveFuzzInput(0,
            QByteArray("rootfs / rootfs rw 0 0\nproc /proc proc rw,nosuid,nodev,noexec,relatime 0 0\n/dev/sda1 ")
                + kAdoptedDirectory + " vfat rw,sync,relatime,fmask=0022,dmask=0022 0 0\n"));
    seeds.Add("mounts-read-only",
        PendriveFuzzInput(2, QByteArray("/dev/sda1 ") + kAdoptedDirectory + " vfat ro,sync 0 0\n"));
    // A folder with a blank and a backslash in its name, escaped as the kernel
    // writes them.
    seeds.Add("mounts-escaped",
        PendriveFuzzInput(
            6, QByteArray("/dev/sda1 ") + kAdoptedDirectory + "\\040x\\134y vfat rw,sync 0 0\n"));
    seeds.Add("mounts-other", PendriveFuzzInput(4, "/dev/sda10 /media/x vfat rw 0 0\n/dev/sdb1 /tmp vfat rw 0 0\n"));
    // The marker: two lines, each a number.
    seeds.Add("marker", PendriveFuzzInput(1, "12\n345\n"));
    seeds.Add("marker-crlf", PendriveFuzzInput(3, "-3\r\n 4 \r\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    PendriveFuzzSetUp();
    const bool marker = (data[0] & 1) != 0;
    k4fuzz::WriteFile(marker ? kMarkerFile : kMountsFile, data + 1, size - 1);
    if (!marker) {
        PendriveFuzzStick stick;
        K4_FUZZ_CHECK(stick.m_bRemoved == !stick.m_bMounted);
        K4_FUZZ_CHECK(stick.m_bMounted == !stick.m_strMountDirectory.isEmpty());
        if (stick.m_bMounted) {
            // Only a folder that is there, named as the kernel names one.
            K4_FUZZ_CHECK(QDir::isAbsolutePath(stick.m_strMountDirectory));
            K4_FUZZ_CHECK(QFileInfo(stick.m_strMountDirectory).isDir());
            // The whole second field of a line of the stick, not a part of it.
            QString inside = stick.m_strMountDirectory;
            if (inside.startsWith(k4fuzz::Sysroot() + "/"))
                inside = inside.mid(k4fuzz::Sysroot().size());
            const QByteArray text(reinterpret_cast<const char*>(data) + 1, int(size - 1));
            K4_FUZZ_CHECK(PendriveFuzzStickLineNames(text, QFile::encodeName(inside)));
            K4_FUZZ_CHECK(stick.GetEmptySpaceSize() == 1);
        }
        K4_FUZZ_CHECK(stick.events.isEmpty());
        K4_FUZZ_CHECK(stick.Unmount());
        K4_FUZZ_CHECK(!stick.m_bMounted && stick.m_strMountDirectory.isEmpty());
        return 0;
    }
    k4fuzz::RemoveTree("proc");
    PendriveFuzzStick stick;
    stick.SetPendriveRemovedState(false);
    // The stick, then the upgrade; the marker is read once.
    K4_FUZZ_CHECK(stick.events.size() == 2);
    K4_FUZZ_CHECK(stick.events[0].id == CJXHardwarePendrive::PENDRIVE_ADDED_EVENT);
    K4_FUZZ_CHECK(stick.events[1].id == CJXHardwarePendrive::PENDRIVE_UPGRADE_EVENT);
    K4_FUZZ_CHECK(!QFileInfo::exists(k4fuzz::Sysroot() + "/" + kMarkerFile));
    return 0;
}
