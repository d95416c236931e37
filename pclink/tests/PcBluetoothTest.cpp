/*
 * Tests the Bluetooth PC list and port against files placed below the test sysroot.
 * CPCBluetoothDeviceManager keeps each PC's id, connection policy and name in a binary list file.
 * CPCBluetoothPort reads the connecting PC's id from the lock file, enters it in that list and
 * moves telegrams through the input and output stream files. The fixture removes the list, the
 * stream files and the manager's singleton before and after each test, so every test starts from
 * an empty list. The helpers build the expected file bytes by hand. A second fixture starts
 * Bluetooth through the hardware object, with the command service simulator answering and every
 * start-up wait set to zero.
 */
#include "common/CJXSingleton.h"
#include "platform/CJXPlatform.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "frame/tests/HardwareFixture.h"
#include "pclink/CPCBluetoothDeviceManager.h"
#include "pclink/CPCBluetoothPort.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/tests/PcLinkFixture.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/support/TestSupport.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// The PC list file and the connection files below the sysroot, removed
// before and after each test, and no list instance left behind.
class PcBluetoothTest : public PcLinkTest {
protected:
    void SetUp() override
    {
        PcLinkTest::SetUp();
        // The list lives at the manager's own settings location mapped into the sysroot, so
        // ListBytes reads exactly what the manager wrote there.
        listFile = CJXPlatform::Path(QString::fromLatin1(CPCBluetoothDeviceManager::BLUETOOTH_SETTINGS_FILE_LOCATION));
        // Cleaning first keeps a list or stream left by an earlier, aborted test from deciding the
        // outcome of this one.
        Clean();
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        qputenv("KTROSERIALNUMBER", "70000");
    }
    void TearDown() override
    {
        Clean();
        PcLinkTest::TearDown();
    }
    void Clean()
    {
        // The singleton goes too: a port reaches its list through GetInstance, and a manager kept
        // from the last test would still hold that test's entries in memory.
        CPCBluetoothDeviceManager::DestroyInstance();
        QFile::remove(listFile);
        for (const char* file : { CPCBluetoothPort::INPUT_STREAM, CPCBluetoothPort::OUTPUT_STREAM,
                 CPCBluetoothPort::CONNECTION_LOCK_FILE })
            QFile::remove(CJXPlatform::Path(QString::fromLatin1(file)));
    }
    QByteArray ListBytes() const
    {
        QFile file(listFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray Utf16(const QString& text)
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // Pinning the stream version fixes the string layout the tests compare with: a 32-bit
        // big-endian byte count, then the UTF-16 code units big-endian. So "a" becomes 00 00 00 02
        // 00 61 and the empty string 00 00 00 00.
        stream.setVersion(QDataStream::Qt_4_6);
        stream << text;
        return bytes;
    }
    // Most significant byte first: 0x2334 gives 00 00 23 34.
    static QByteArray Be32(quint32 value)
    {
        QByteArray bytes;
        for (int i = 3; i >= 0; --i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
        return bytes;
    }
    // As the Bluetooth service leaves them: the user's own, private.
    static bool WriteSys(const char* devicePath, const QByteArray& bytes)
    {
        const QString path = CJXPlatform::Path(QString::fromLatin1(devicePath));
        // Owner read and write only, the mode the port requires before it opens a stream file;
        // false when either the write or the permission change fails.
        return k4test::WriteFile(path, bytes)
            && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    QString listFile;
};

TEST_F(PcBluetoothTest, UnknownPcIsEnteredAsNotAllowedAndWrittenAtOnce)
{
    CPCBluetoothDeviceManager list;
    // An id not in the list is answered with DEVICE_NOT_ALLOWED and entered at once. The file then
    // holds the leading word, an entry count of 1, the id, a policy word of 2 and an empty name.
    EXPECT_EQ(list.GetDeviceConnectionPolicy(QStringLiteral("00:11:22")), CPCBluetoothDeviceManager::DEVICE_NOT_ALLOWED);
    const QByteArray expected = Be32(0x2334) + Be32(1) + Utf16(QStringLiteral("00:11:22")) + Be32(2)
        + Utf16(QStringLiteral(""));
    EXPECT_EQ(ListBytes(), expected);
    // An empty name is stored as empty, not null.
    EXPECT_EQ(expected.right(4), Be32(0));

    // With the file gone, asking again about the known id writes nothing back, so the file stays
    // absent.
    QFile::remove(listFile);
    EXPECT_EQ(list.GetDeviceConnectionPolicy(QStringLiteral("00:11:22")), CPCBluetoothDeviceManager::DEVICE_NOT_ALLOWED);
    EXPECT_FALSE(QFileInfo::exists(listFile));

    // Set reports whether anything changed: the same policy again gives false, a different one
    // true, and an unknown id is added even as DEVICE_UNUSED.
    EXPECT_FALSE(list.SetDeviceConnectionPolicy(QStringLiteral("00:11:22"), CPCBluetoothDeviceManager::DEVICE_NOT_ALLOWED));
    EXPECT_TRUE(list.SetDeviceConnectionPolicy(QStringLiteral("00:11:22"), CPCBluetoothDeviceManager::DEVICE_ALLOWED));
    EXPECT_TRUE(list.SetDeviceConnectionPolicy(QStringLiteral("new"), CPCBluetoothDeviceManager::DEVICE_UNUSED));
    // An unknown id's name is an empty string, never a null one.
    EXPECT_TRUE(list.GetDeviceName(QStringLiteral("nobody")).isEmpty());
    EXPECT_FALSE(list.GetDeviceName(QStringLiteral("nobody")).isNull());
}

TEST_F(PcBluetoothTest, UnusedPcsLeaveTheFileWithTheirNames)
{
    {
        // Unused entries are dropped together with their names, and SaveFile writes what remains;
        // the inner scope ends this manager before a second one loads the file.
        CPCBluetoothDeviceManager list;
        list.SetDeviceConnectionPolicy(QStringLiteral("keep"), CPCBluetoothDeviceManager::DEVICE_ALLOWED);
        list.SetDeviceConnectionPolicy(QStringLiteral("drop"), CPCBluetoothDeviceManager::DEVICE_UNUSED);
        list.SetDeviceName(QStringLiteral("keep"), QStringLiteral("Office PC"));
        list.SetDeviceName(QStringLiteral("drop"), QStringLiteral("Old laptop"));
        list.RemoveUnusedDevices();
        ASSERT_TRUE(list.SaveFile());
    }
    // The dropped name's serialized bytes must appear nowhere in the file.
    EXPECT_FALSE(ListBytes().contains(Utf16(QStringLiteral("Old laptop"))));
    CPCBluetoothDeviceManager loaded;
    // The test takes ownership of the list GetDeviceList returns.
    std::unique_ptr<QLinkedList<QString>> ids(loaded.GetDeviceList());
    EXPECT_EQ(QStringList(ids->begin(), ids->end()), QStringList({ QStringLiteral("keep") }));
    EXPECT_EQ(loaded.GetDeviceConnectionPolicy(QStringLiteral("keep")), CPCBluetoothDeviceManager::DEVICE_ALLOWED);
    EXPECT_EQ(loaded.GetDeviceName(QStringLiteral("keep")), QStringLiteral("Office PC"));
}

TEST_F(PcBluetoothTest, ForeignCutAndOversizedFilesLoadSafely)
{
    // Two entries: ids a and b, with policy words 0 and 1 and names A and B.
    const QByteArray good = Be32(0x2334) + Be32(2) + Utf16(QStringLiteral("a")) + Be32(0) + Utf16(QStringLiteral("A"))
        + Utf16(QStringLiteral("b")) + Be32(1) + Utf16(QStringLiteral("B"));
    // Row 2: a different leading word loads nothing. Row 3: cutting the last three bytes leaves
    // only 00 00 00 of the record for "B" (00 00 00 02 00 42), so b is incomplete and only a
    // loads. Row 4: a count of 0x7FFFFFFF, then a string length of 0xFFFFFFF0 with no data, loads
    // nothing. Row 5: an empty file loads nothing.
    const struct {
        QByteArray bytes;
        QStringList ids;
    } cases[] = {
        { good, { "a", "b" } },
        { Be32(0x2335) + good.mid(4), {} },
        { good.left(good.size() - 3), { "a" } },
        { Be32(0x2334) + Be32(0x7FFFFFFF) + Be32(0xFFFFFFF0), {} },
        { QByteArray(), {} },
    };
    for (const auto& c : cases) {
        // Each case replaces the file before a fresh manager reads it.
        ASSERT_TRUE(k4test::WriteFile(listFile, c.bytes));
        CPCBluetoothDeviceManager list;
        std::unique_ptr<QLinkedList<QString>> ids(list.GetDeviceList());
        // The hex dump of the bytes identifies a failing case.
        EXPECT_EQ(QStringList(ids->begin(), ids->end()), c.ids) << c.bytes.toHex().constData();
    }
}

TEST_F(PcBluetoothTest, PortPassesTelegramsOnlyForAnAllowedPc)
{
    CPCBluetoothPort port;
    // Without the lock and stream files there is no connection to open.
    EXPECT_FALSE(port.Open());
    // Only the first word of the lock file is taken as the PC's id; the rest of the line is
    // ignored, as the list check below shows.
    ASSERT_TRUE(WriteSys(CPCBluetoothPort::CONNECTION_LOCK_FILE, "AA:BB:CC  extra words\n"));
    ASSERT_TRUE(WriteSys(CPCBluetoothPort::INPUT_STREAM, "incoming"));
    ASSERT_TRUE(WriteSys(CPCBluetoothPort::OUTPUT_STREAM, QByteArray()));
    // Opening enters the unknown PC in the list as DEVICE_NOT_ALLOWED, written to the file at
    // once.
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.IsConnected());
    EXPECT_EQ(port.GetConnectionPolicy(), CPCBluetoothDeviceManager::DEVICE_NOT_ALLOWED);
    EXPECT_TRUE(ListBytes().contains(Utf16(QStringLiteral("AA:BB:CC"))));

    CPCByteBuffer in;
    // Reading is not held back for a PC that is not allowed.
    ASSERT_TRUE(port.Read(&in));
    EXPECT_EQ(QByteArray(in.GetBuffer(), int(in.GetLength())), QByteArray("incoming"));

    CPCByteBuffer telegram;
    telegram.Append("secret telegram", 15);
    // Writes to a PC that is not allowed still report success, but each puts a fixed frame in the
    // output stream instead of the telegram.
    EXPECT_TRUE(port.Write(&telegram));
    EXPECT_TRUE(port.Write(&telegram));
    QFile out(CJXPlatform::Path(QString::fromLatin1(CPCBluetoothPort::OUTPUT_STREAM)));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray written = out.readAll();
    out.close();
    EXPECT_FALSE(written.contains("secret"));
    // The frame carries "0002" at offset 9, and its escaped payload runs from offset 13 up to the
    // 0x14 byte; unescaped, that payload is the four bytes 30 00 00 00.
    const int end = written.indexOf('\x14');
    ASSERT_GT(end, 13);
    EXPECT_EQ(written.mid(9, 4), QByteArray("0002"));
    EXPECT_EQ(k4test::PcClient::Unescape(written.mid(13, end - 13)), QByteArray("\x30\x00\x00\x00", 4));
    // Each frame is end + 6 bytes long, so two writes leave exactly twice that and nothing else.
    EXPECT_EQ(written.size(), 2 * (end + 6)) << written.constData();

    // The policy is changed through the singleton the port uses; the output stream is emptied and
    // the port reopened before the next write.
    CPCBluetoothDeviceManager::GetInstance()->SetDeviceConnectionPolicy(
        QStringLiteral("AA:BB:CC"), CPCBluetoothDeviceManager::DEVICE_ALLOWED);
    ASSERT_TRUE(WriteSys(CPCBluetoothPort::OUTPUT_STREAM, QByteArray()));
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.Write(&telegram));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Now the telegram reaches the file unchanged.
    EXPECT_EQ(out.readAll(), QByteArray("secret telegram"));
    // SendScreenTelegram fails on this port.
    EXPECT_FALSE(port.SendScreenTelegram(&telegram, nullptr, 0, &telegram));
    EXPECT_TRUE(port.Close());
    // After Close the port is not connected and writes fail.
    EXPECT_FALSE(port.IsConnected());
    EXPECT_FALSE(port.Write(&telegram));
}

TEST_F(PcBluetoothTest, StreamFilesAreOpenedOnlyWhenTheyAreOursAlone)
{
    // The lock file names a PC and the output stream is in place. The input stream's path is then
    // taken by a symbolic link to a private file outside the stream files.
    ASSERT_TRUE(WriteSys(CPCBluetoothPort::CONNECTION_LOCK_FILE, "AA:BB:CC\n"));
    ASSERT_TRUE(WriteSys(CPCBluetoothPort::OUTPUT_STREAM, QByteArray()));
    const QString input = CJXPlatform::Path(QString::fromLatin1(CPCBluetoothPort::INPUT_STREAM));
    const QString elsewhere = k4test::SysPath("/elsewhere");
    ASSERT_TRUE(k4test::WriteFile(elsewhere, "not a stream"));
    ASSERT_TRUE(QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner));
    CPCBluetoothPort port;

    // A link at the stream's place is not followed.
    ASSERT_TRUE(QFile::link(elsewhere, input));
    EXPECT_FALSE(port.Open());
    // Open, Initialize and Read all refuse the link, and the failed read leaves the buffer empty.
    EXPECT_FALSE(port.Initialize());
    CPCByteBuffer in;
    EXPECT_FALSE(port.Read(&in));
    EXPECT_EQ(in.GetLength(), 0u);
    // A stream others may read or write is not used either.
    ASSERT_TRUE(QFile::remove(input));
    ASSERT_TRUE(WriteSys(CPCBluetoothPort::INPUT_STREAM, "incoming"));
    // Read access for others, or write access for the group, each make Open fail; back at
    // owner-only the same file opens.
    for (const QFile::Permissions wide :
        { QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther),
            QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup) }) {
        ASSERT_TRUE(QFile::setPermissions(input, wide));
        EXPECT_FALSE(port.Open());
    }
    ASSERT_TRUE(QFile::setPermissions(input, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_TRUE(port.Open());
    // The link target lies outside the files Clean removes.
    QFile::remove(elsewhere);
}

// Bluetooth started through the hardware object, whose commands the
// command service simulator answers.
class PcBluetoothStartTest : public HardwareFixture {
protected:
    void SetUp() override
    {
        HardwareFixture::SetUp();
        ASSERT_TRUE(service.Start());
        ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
        // The five start-up waits are static atomics of CJXHardwareBluetooth; setting them to zero
        // lets a start run without real delays.
        for (std::atomic<int>* wait : { &CJXHardwareBluetooth::s_iPowerOnWaitMs, &CJXHardwareBluetooth::s_iStartUpWaitMs,
                 &CJXHardwareBluetooth::s_iResetPowerOffWaitMs, &CJXHardwareBluetooth::s_iResetSettleWaitMs,
                 &CJXHardwareBluetooth::s_iStepWaitMs })
            *wait = 0;
    }
    void TearDown() override
    {
        if (CJXHardwareBluetooth* bluetooth = CJXHardware::GetHardwareBluetooth()) {
            // Stopping until the start count is zero undoes every start a test made, before the
            // hardware singleton is destroyed.
            while (CJXHardwareBluetooth::GetStartCount() > 0)
                bluetooth->BluetoothStop();
        }
        CJXSingleton<CJXHardware>::DestroyInstance();
        // The waits are put back to 100, 100, 400, 500 and 1000 ms, so tests after this fixture
        // see these fixed values again.
        CJXHardwareBluetooth::s_iPowerOnWaitMs = 100;
        CJXHardwareBluetooth::s_iResetSettleWaitMs = 100;
        CJXHardwareBluetooth::s_iStartUpWaitMs = 400;
        CJXHardwareBluetooth::s_iResetPowerOffWaitMs = 500;
        CJXHardwareBluetooth::s_iStepWaitMs = 1000;
        service.Stop();
        HardwareFixture::TearDown();
    }
    k4test::CommandServiceSimulator service;
};

TEST_F(PcBluetoothStartTest, LateInitializationStartsBluetooth)
{
    CPCBluetoothPort port;
    // Late initialization starts Bluetooth exactly once, and the simulator saw the interface
    // brought up.
    EXPECT_TRUE(port.LateInitializationRoutine());
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 1);
    EXPECT_TRUE(service.Commands().contains(QStringLiteral("hciconfig hci0 up")));
}
