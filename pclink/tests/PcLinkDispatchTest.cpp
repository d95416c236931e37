/*
 * Tests the dispatcher that turns a request code and its data into a framed answer. Each test
 * calls the commander directly, without the serial link, and reads the answer back as the PC
 * would: the code, the unescaped data and a checked CRC. The cases cover how codes are routed to
 * servers, the repeat request, a commander missing its file server or device id, the device id
 * taken from the serial number, the answer to a refused device and the file server's start
 * directory. Tests that change environment variables or the cached data directory put them back so
 * later tests start alike.
 */
#include "pclink/CPCCommandParser.h"
#include "pclink/CPCCommander.h"
#include "pclink/CPCFileServer.h"
#include "pclink/CPCHardwareInformation.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/tests/PcLinkFixture.h"

#include <QDir>
#include <QFileInfo>

class PcLinkDispatchTest : public PcLinkTest {
protected:
    void SetUp() override
    {
        PcLinkTest::SetUp();
        // Both are needed: without the file server no telegram gets an answer, and without the
        // hardware information there is no device id to frame one with.
        m_Commander.SetHardwareInformation(&m_Information);
        m_Commander.SetFileServer(&m_Files);
    }

    // Code and data of the answer, read back by the PC side.
    k4test::PcClient::Answer Handle(int command, const QByteArray& data = QByteArray())
    {
        CPCByteBuffer buffer;
        Put(buffer, data);
        const QByteArray answer = Bytes(m_Commander.HandleTelegram(command, &buffer));
        k4test::PcClient::Answer read;
        read.raw = answer;
        // A frame is a start byte, eight hex digits of device id at 1, four hex digits of code at
        // 9, escaped data from 13 up to the 0x14 byte, then four hex digits of CRC over everything
        // before it. Its smallest size is 1+8+4+1+4+1 = 19. A shorter answer leaves code and data
        // at their defaults.
        const int end = answer.indexOf('\x14');
        if (answer.size() >= 19 && end >= 13) {
            read.code = answer.mid(9, 4).toUInt(nullptr, 16);
            read.data = k4test::PcClient::Unescape(answer.mid(13, end - 13));
            EXPECT_EQ(answer.mid(end + 1, 4).toUInt(nullptr, 16), k4test::PcClient::Crc(answer.left(end)));
        }
        return read;
    }

    CPCHardwareInformation m_Information;
    CPCFileServer m_Files;
    CPCCommander m_Commander;
};

TEST_F(PcLinkDispatchTest, CodesGoToTheirServerOrGetTheDispatchersAnswer)
{
    const struct {
        int command;
        uint32_t code;
    } cases[] = {
        { 0x1234, 1 },
        { 2, 2 },
        { 0x0650, 0 },
        // Answer codes of the file server are no requests.
        { 0x0601, 0 },
        { 0x0612, 0 },
        { 3, 1 },
        // The date and time range without a link manager.
        { 0x0999, 2 },
        { 0x0990, 2 },
        { 0x0991, 2 },
        // Codes of the block servers that no handler takes come back.
        { 0x1650, 0x1650 },
        { 0x1840, 0x1840 },
        // Without a display server the display codes fall through.
        { 0x0801, 1 },
    };
    // Every case here answers with no data; only the code tells the cases apart.
    for (const auto& c : cases) {
        const k4test::PcClient::Answer answer = Handle(c.command);
        EXPECT_EQ(answer.code, c.code) << std::hex << c.command;
        EXPECT_TRUE(answer.data.isEmpty()) << std::hex << c.command;
    }
}

TEST_F(PcLinkDispatchTest, RepeatSendsTheLastAnswerAgain)
{
    CPCByteBuffer none;
    // Right after start there is no answer yet: an empty telegram.
    CPCByteBuffer* first = m_Commander.HandleTelegram(0x1802, &none);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLength(), 0u);

    const QByteArray answer = Handle(0x1234).raw;
    ASSERT_FALSE(answer.isEmpty());
    // The repeat returns the earlier frame byte for byte, CRC included, and does so each time it
    // is asked.
    EXPECT_EQ(Bytes(m_Commander.HandleTelegram(0x1802, &none)), answer);
    EXPECT_EQ(Bytes(m_Commander.HandleTelegram(0x1802, &none)), answer);
}

TEST_F(PcLinkDispatchTest, WithoutAFileServerNothingIsAnswered)
{
    CPCCommander bare;
    bare.SetHardwareInformation(&m_Information);
    CPCByteBuffer none;
    for (int command : { 3, 2, 0x1234, 0x0991, 0x1802 })
        EXPECT_EQ(bare.HandleTelegram(command, &none), nullptr) << command;
    // Without the device id nothing can be framed.
    CPCCommander anonymous;
    // This commander has a file server but no hardware information.
    anonymous.SetFileServer(&m_Files);
    EXPECT_EQ(anonymous.HandleTelegram(0x1234, &none), nullptr);
}

TEST_F(PcLinkDispatchTest, DeviceIdComesFromTheSerialNumber)
{
    const struct {
        const char* serial;
        const char* field;
    } cases[] = { { "70000", "00011170" }, { nullptr, "00000000" }, { "12345678", "00BC614E" },
        { "  42abc", "0000002A" }, { "99999999999", "7FFFFFFF" }, { "-1", "FFFFFFFF" } };
    // The serial number is read as a decimal number and written as eight hex digits. For example,
    // 70000 gives 00011170 and 12345678 gives 00BC614E. Leading spaces are skipped, and reading
    // stops at the first letter, so "  42abc" gives 2A. A value too large for the field becomes
    // 7FFFFFFF, "-1" becomes FFFFFFFF, and an unset variable gives zeros.
    for (const auto& c : cases) {
        if (c.serial)
            qputenv("KTROSERIALNUMBER", c.serial);
        else
            qunsetenv("KTROSERIALNUMBER");
        CPCHardwareInformation information;
        CPCCommander commander;
        commander.SetHardwareInformation(&information);
        EXPECT_EQ(Bytes(commander.BuildAnswer(1, nullptr)).mid(1, 8), QByteArray(c.field))
            << (c.serial ? c.serial : "unset");
    }
}

TEST_F(PcLinkDispatchTest, RefusedPcGetsKindFortyEight)
{
    const QByteArray answer = Bytes(m_Commander.HandleNotAllowedDeviceTelegram());
    // The refusal carries code 2, with 48 in its data as four little-endian bytes.
    EXPECT_EQ(answer.mid(9, 4), QByteArray("0002"));
    EXPECT_EQ(k4test::PcClient::Unescape(answer.mid(13, answer.indexOf('\x14') - 13)),
        QByteArray("\x30\x00\x00\x00", 4));
}

TEST_F(PcLinkDispatchTest, FileServerStartsInTheResolvedUserDirectory)
{
    // Without a data directory set the server's folders are the instrument's;
    // the directory an earlier test read is forgotten too.
    const bool hadDbDir = qEnvironmentVariableIsSet("DBDIR");
    const QByteArray savedDbDir = qgetenv("DBDIR");
    qunsetenv("DBDIR");
    // The cached directory is cleared so that the server resolves its directory again rather than
    // keeping one an earlier test read.
    CPCNewPcCommunicationServer::s_strDBDir.clear();
    const QString guest = k4test::SysPath("/data/kantro/db2/userfiles/datafiles/Guest");
    ASSERT_TRUE(QDir().mkpath(guest));
    CPCFileServer files;
    EXPECT_EQ(QString::fromLocal8Bit(files.GetWorkingDirectory()), QDir(guest).canonicalPath());
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/data/other")));
    // Dot and dot-dot parts are resolved, so the working directory becomes the canonical
    // /data/other.
    files.SetWorkingDirectory(k4test::SysPath("/data/kantro/../other/./").toLocal8Bit().constData());
    EXPECT_EQ(QString::fromLocal8Bit(files.GetWorkingDirectory()),
        QDir(k4test::SysPath("/data/other")).canonicalPath());
    EXPECT_STREQ(files.GetDiscLabel(), "PESKARO_DISK");
    if (hadDbDir)
        qputenv("DBDIR", savedDbDir);
    CPCNewPcCommunicationServer::s_strDBDir.clear();
}

TEST_F(PcLinkDispatchTest, EmptyBlockListTravelsForTheDeviceAsItsBytes)
{
    const QString dataDir = k4test::SysPath("/data/kantro/db2/dispatch-empty");
    ASSERT_TRUE(QDir().mkpath(dataDir));
    const bool hadDbDir = qEnvironmentVariableIsSet("DBDIR");
    const QByteArray savedDbDir = qgetenv("DBDIR");
    // DBDIR is the parent of the test folder, that is, /data/kantro/db2 under the system path.
    qputenv("DBDIR", QFileInfo(dataDir).absolutePath().toLocal8Bit());
    CPCNewPcCommunicationServer::s_strDBDir.clear();
    qputenv("KTROSERIALNUMBER", "12345678");
    CPCHardwareInformation information;
    m_Commander.SetHardwareInformation(&information);

    const QByteArray path = "/data/kantro/db2/dispatch-empty";
    // The request is the path's length as a low byte and a zero byte (31 gives 0x1F 0x00),
    // followed by the path.
    const QByteArray request = QByteArray(1, char(path.size())) + '\0' + path;
    const k4test::PcClient::Answer answer = Handle(0x1610, request);
    // The whole frame is compared byte for byte: device id, answer code 1600, the escaped block
    // list, the 0x14 end byte, the CRC and the closing 0x0A.
    const QByteArray expected = QByteArray("\x10") + "00BC614E" + "1600"
        + QByteArray("\x41\x40\xB3\x42\x40\x40\x40\x40\x40\x14") + "0997" + "\x0A";
    EXPECT_EQ(answer.raw, expected) << answer.raw.toHex(' ').constData();

    m_Commander.SetHardwareInformation(&m_Information);
    QDir(dataDir).removeRecursively();
    if (hadDbDir)
        qputenv("DBDIR", savedDbDir);
    else
        qunsetenv("DBDIR");
    CPCNewPcCommunicationServer::s_strDBDir.clear();
    // The server is destroyed so that the next test builds a new one with a fresh directory.
    CPCNewPcCommunicationServer::DestroyInstance();
}
