#pragma once

#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXMountSystem.h"
#include "frame/tests/HardwareFixture.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <functional>

#include <sys/mount.h>
#include <unistd.h>

// Mounts that answer per device and per directory and record every call:
// "mount /dev/sdb1 rw", "mount /dev/sdb1 ro", "umount <dir>", "sync". Device
// and directory are given without the sysroot.
class PendriveFakeMounts : public CJXMountSystem {
public:
    int Mount(
        const QByteArray& device, const QByteArray& directory, const char* type, unsigned long flags) override
    {
        const QString name = Inside(QFile::decodeName(device));
        const bool readOnly = (flags & MS_RDONLY) != 0;
        calls << QString("mount %1 %2").arg(name, readOnly ? "ro" : "rw");
        if (QByteArray(type) != "vfat" || (flags & MS_SYNCHRONOUS) == 0)
            return EINVAL;
        const int answer = (readOnly ? readOnlyAnswers : answers).value(name, ENXIO);
        if (answer == 0)
            lastDirectory = QFile::decodeName(directory);
        return answer;
    }
    int Unmount(const QByteArray& directory) override
    {
        calls << "umount " + Inside(QFile::decodeName(directory));
        return unmountAnswer;
    }
    bool FreeSpace(const QByteArray& directory, quint64& bytes) override
    {
        const QString name = Inside(QFile::decodeName(directory));
        if (freeSpace.contains(name))
            bytes = freeSpace.value(name);
        else if (anyFreeSpace >= 0)
            bytes = quint64(anyFreeSpace);
        else
            return false;
        return true;
    }
    void Sync() override { calls << "sync"; }

    // A path below the sysroot as the device names it.
    static QString Inside(const QString& path)
    {
        const QString root = k4test::Sysroot();
        return path.startsWith(root + "/") ? path.mid(root.size()) : path;
    }

    // Error numbers of the first (read-write) and the read-only attempt;
    // devices not named answer ENXIO.
    QMap<QString, int> answers;
    QMap<QString, int> readOnlyAnswers;
    int unmountAnswer = 0;
    // Free bytes per mount directory (device path form).
    QMap<QString, quint64> freeSpace;
    // For the directories not named there, unless negative.
    qint64 anyFreeSpace = -1;
    // Of the last successful mount, with the sysroot.
    QString lastDirectory;
    QStringList calls;
};

// The board with the fake mounts installed and the device's /tmp.
class PendriveFixture : public HardwareFixture {
protected:
    void SetUp() override
    {
        HardwareFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/proc")));
        CJXMountSystem::SetInstance(&mounts);
    }
    void TearDown() override
    {
        CJXMountSystem::SetInstance(nullptr);
        CJXHardwareUnit::SetBlockedPower(false);
        HardwareFixture::TearDown();
    }

    // Whether the cable sensors' supply follows a port-power change now (it
    // does not while the port power is blocked). Needs the register device.
    static bool PortPowerFollows(CJXHardwareUnit& unit)
    {
        const auto switchedOn = [] { return (RegisterWord(REG_GPIO_BASE + 0x20) & (1u << 19)) != 0; };
        if (!MakeRegisterDevice() || !unit.SetPortPower(CJXPort::PORT_RS232_1, true))
            return false;
        return switchedOn();
    }

    // Runs `body` in a child process on device edition 1 and gives its exit
    // code (-1 when it did not end normally).
    static int OnEditionOne(const std::function<int()>& body)
    {
        return k4test::RunInChild([&body] {
            qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
            return body();
        });
    }

    PendriveFakeMounts mounts;
};
