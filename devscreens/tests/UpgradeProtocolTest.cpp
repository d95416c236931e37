/*
 * Tests the upgrade controller's wire-level helpers against the Brixel simulator: the line CRC,
 * the version read from a firmware file's first line, the version question and its answers, resets
 * and application mode, and a sensor that cannot be reached. The helpers in the anonymous
 * namespace build CRCs, version answers and first lines in the forms the controller expects. Each
 * protocol case also checks how many questions and resets reached the simulator, and whether the
 * number of descriptors open on the line is unchanged.
 */
#include "common/CJXBTResetManager.h"
#include "common/CJXPort.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/tests/UpgradeFixture.h"
#include "tests/sim/brixel/BrixelSimulator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace {

using Usc = CMSSensorUpgradeController;

QByteArray ProtoCrcOf(const QByteArray& bytes)
{
    // A controller is made only to use its CRC state; the three characters from getCrc are joined
    // in order.
    Usc controller;
    controller.InitCrc();
    controller.updateCrc(bytes.constData(), bytes.size());
    char first = 0, second = 0, third = 0;
    controller.getCrc(first, second, third);
    return QByteArray() + first + second + third;
}

// A version answer of the given length whose version stands before "DATE".
QByteArray ProtoVersionAnswer(const QByteArray& version, int length)
{
    // The prefix is 10 characters and the date part 16, so "1.23" gives 30 characters, padded with
    // spaces to 35 or 36; a longer text is left as it is.
    QByteArray text = ";SN 12345 " + version + " DATE 2019-04-01";
    return text.leftJustified(length, ' ');
}

// The first line of a firmware file with the guard and the four digits.
QByteArray ProtoFirstLine(const QByteArray& digits)
{
    // Eight characters, the guard, then the four version digits.
    return QByteArray(":0123456") + Usc::SENSORFIRMWAREFILEGURADIAN + digits;
}

} // namespace

TEST(UpgradeCrcTest, LineCrcCharacters)
{
    Usc controller;
    controller.InitCrc();
    controller.updateCrc("123456789", 9);
    // Read as a 16-bit unsigned value for the comparison.
    EXPECT_EQ(static_cast<unsigned short>(controller.getCrc()), 0xFEE8);
    EXPECT_EQ(ProtoCrcOf("123456789"), QByteArray("\x7F\x57\x48"));
    EXPECT_EQ(ProtoCrcOf(""), QByteArray("@@@"));
    EXPECT_EQ(ProtoCrcOf(QByteArray("\x09\x02X\x02", 4) + "DOWNLOAD"), QByteArray("{NP"));
    // Bytes above 0x7F count as bytes, not as negative numbers.
    const QByteArray high("\xFF\x80\x00\xC3", 4);
    // The simulator's own LineCrc is the reference for bytes above 0x7F.
    EXPECT_EQ(ProtoCrcOf(high), k4test::BrixelSimulator::LineCrc(high));
    // Each line starts from zero.
    controller.InitCrc();
    controller.updateCrc('x');
    controller.InitCrc();
    EXPECT_EQ(controller.getCrc(), 0);
}

class UpgradeProtocolTest : public UpgradeFixture { };

TEST_F(UpgradeProtocolTest, FirmwareFileFirstLine)
{
    struct Case {
        const char* name;
        QByteArray content;
        bool result;
        int major;
        int minor;
    };
    // The digits are hexadecimal: "0117" gives 1 and 23, and "0A1f" gives 10 and 31. A full line
    // is 18 characters, so 16 fails. A failure can leave outputs half written: with "0G17" major
    // becomes 0 and minor keeps -7, while with "01 7" major becomes 1 and minor 0.
    const QList<Case> cases = {
        { "valid", ProtoFirstLine("0117") + "\n:1000\n", true, 1, 23 },
        { "crlf", ProtoFirstLine("0A1f") + "\r\n", true, 10, 31 },
        { "no line end", ProtoFirstLine("0117"), true, 1, 23 },
        { "sixteen characters", ProtoFirstLine("01") + "\n", false, 1, 0 },
        { "other guard", QByteArray(":0123456XXXXXX0117\n"), false, -7, -7 },
        { "major not hexadecimal", ProtoFirstLine("0G17"), false, 0, -7 },
        { "minor not hexadecimal", ProtoFirstLine("01 7"), false, 1, 0 },
        { "signed digits", ProtoFirstLine("-1+1"), false, 0, -7 },
        { "garbage", QByteArray("\x00\xFF\x13\x88\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 14), false, -7, -7 },
        { "empty", QByteArray(), false, -7, -7 },
    };
    const QString path = k4test::SysPath("/data/lumvara.upg");
    for (const Case& c : cases) {
        ASSERT_TRUE(k4test::WriteFile(path, c.content));
        int major = -7;
        int minor = -7;
        EXPECT_EQ(Usc::GetSensorFirmwareVersionFromFile(major, minor), c.result) << c.name;
        EXPECT_EQ(major, c.major) << c.name;
        EXPECT_EQ(minor, c.minor) << c.name;
    }
    // A long first line is read only as far as needed.
    ASSERT_TRUE(k4test::WriteFile(path, ProtoFirstLine("0117") + QByteArray(100000, 'A')));
    int major = 0;
    int minor = 0;
    EXPECT_TRUE(Usc::GetSensorFirmwareVersionFromFile(major, minor));
    EXPECT_EQ(minor, 23);

    // The data folder's file first, else the one at the root; neither: false.
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/lumvara.upg"), ProtoFirstLine("0206")));
    EXPECT_TRUE(Usc::GetSensorFirmwareVersionFromFile(major, minor));
    EXPECT_EQ(major, 1);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(Usc::GetSensorFirmwareVersionFromFile(major, minor));
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 6);
    ASSERT_TRUE(QFile::remove(k4test::SysPath("/lumvara.upg")));
    major = minor = -7;
    // With neither file the call fails and leaves major untouched.
    EXPECT_FALSE(Usc::GetSensorFirmwareVersionFromFile(major, minor));
    EXPECT_EQ(major, -7);
}

TEST_F(UpgradeProtocolTest, VersionQuestionOnTheWireAndItsAnswers)
{
    struct Case {
        const char* name;
        QList<QByteArray> answers;
        bool result;
        int major;
        int minor;
        int questions;
        int resets;
    };
    // The version stands after more than 300 characters, so it can only be found by reading on
    // across several reads.
    const QByteArray longAnswer = ";" + QByteArray(300, 'x') + " 1.07 DATE 2019" + QByteArray(40, 'y');
    // An answer under 36 characters returns true but leaves -1, -1. With more than one DATE, the
    // version before the last one is taken. Without any DATE, the number after the last space is
    // used. An answer starting with a point, or one with no version at all, ends in 9999 and 99
    // after three questions. An error answer costs one reset and one more question.
    const QList<Case> cases = {
        { "36 characters", { ProtoVersionAnswer("1.23", 36) }, true, 1, 23, 1, 0 },
        { "35 characters", { ProtoVersionAnswer("1.23", 35) }, true, -1, -1, 1, 0 },
        { "last date counts", { ";v 0.99 DATE 1.45 DATE" + QByteArray(20, ' ') }, true, 1, 45, 1, 0 },
        { "no point", { ";" + QByteArray(50, 'x') + "DATE" }, true, -1, -1, 1, 0 },
        { "no date", { ";" + QByteArray(40, 'x') + " 3.21 end" }, true, 3, 21, 1, 0 },
        { "not numbers", { ";" + QByteArray(40, 'x') + " a.bc DATE" }, true, 0, 0, 1, 0 },
        { "point first", { ".12" + QByteArray(40, 'x'), ".12", ".12" }, false, 9999, 99, 3, 0 },
        { "over several reads", { longAnswer }, true, 1, 7, 1, 0 },
        { "error then version", { "ERR 17\r", ProtoVersionAnswer("1.05", 40) }, true, 1, 5, 2, 1 },
        { "never a version", { "?", "ERR", "#" }, false, 9999, 99, 3, 1 },
        // Last: its short wait would be too short for an answer on a loaded
        // machine.
        { "silence", { QByteArray() }, false, 9999, 99, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = sensor().VersionQuestions();
        const int resetsBefore = sensor().ResetCount();
        const int onLine = OpenOnLine();
        // Lower saves the 2000 set in SetUp, so TearDown restores it.
        if (QByteArray(c.name) == "silence")
            Lower(Usc::s_iVersionTimeoutMs, 100);
        sensor().SetVersionAnswers(c.answers);
        int major = -7;
        int minor = -7;
        EXPECT_EQ(Usc::GetSensorFirmwareFromSensor(major, minor), c.result);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(sensor().VersionQuestions() - before, c.questions);
        EXPECT_EQ(sensor().ResetCount() - resetsBefore, c.resets);
        // Each question opens and closes the port, leaving the count where it was.
        EXPECT_EQ(OpenOnLine(), onLine);
        // Cleared so that the next case starts with no queued answers.
        sensor().SetVersionAnswers({});
    }
    // The question, byte for byte.
    const QByteArray request("\x00\x00\x00\x01\x02\x58\x76\x2B\x44\x31", 10);
    // Received holds every byte of every case, so only its start is compared.
    EXPECT_TRUE(sensor().Received().startsWith(request));
}

TEST_F(UpgradeProtocolTest, AnUnreachableSensorHasNoVersion)
{
    // A line that takes nothing: the question cannot be written.
    sensor().Stop();
    // Writes to /dev/full fail, so the question cannot be sent; the call fails and sets 9999 and
    // 99.
    QFile::remove(k4test::SysPath("/dev/JXSerialPort0"));
    ASSERT_TRUE(QFile::link("/dev/full", k4test::SysPath("/dev/JXSerialPort0")));
    int major = -7;
    int minor = -7;
    EXPECT_FALSE(Usc::GetSensorFirmwareFromSensor(major, minor));
    EXPECT_EQ(major, 9999);
    EXPECT_EQ(minor, 99);
    // No line at all.
    ASSERT_TRUE(QFile::remove(k4test::SysPath("/dev/JXSerialPort0")));
    EXPECT_FALSE(Usc::GetSensorFirmwareFromSensor(major, minor));
    QString answer = "kept";
    // With no port the reset fails and the answer keeps its old text.
    EXPECT_FALSE(Usc::ResetSensor(answer));
    EXPECT_EQ(answer, "kept");
}

TEST_F(UpgradeProtocolTest, ResetAnswersAndApplicationMode)
{
    const QByteArray reset = QByteArray("\x00\x00\x00", 3) + "0005+ISAR+1F";
    struct Case {
        const char* name;
        QByteArray answer;
        QString text;
    };
    // The text starts after the first byte and stops at a zero byte: "\r BO" gives " BO", "\r"
    // gives an empty text and "> APPL\0MODE" gives " APPL".
    const QList<Case> cases = {
        { "boot", k4test::BrixelSimulator::BootAnswer(), " BOOT MODE  V1.02\r\n" },
        { "short", "\r BO", " BO" },
        { "one byte", "\r", "" },
        { "zero inside", QByteArray("> APPL\0MODE", 11), " APPL" },
    };
    // The cable port's supply is switched on for the question.
    CJXBTResetManager resetManager;
    // The supply is switched off first, so the expectation after the loop shows that ResetSensor
    // turned it on.
    CMDActiveConnectionManager cable(CJXPort::PORT_RS232_1, resetManager);
    ASSERT_TRUE(cable.SetPortPower(false));
    ASSERT_FALSE(cable.IsPortPowered());
    for (const Case& c : cases) {
        sensor().SetResetAnswers({ c.answer });
        QString answer = "before";
        EXPECT_TRUE(Usc::ResetSensor(answer)) << c.name;
        EXPECT_EQ(answer, c.text) << c.name;
    }
    // One reset command per case, four in all, byte for byte.
    EXPECT_EQ(sensor().Received(), reset + reset + reset + reset);
    EXPECT_TRUE(cable.IsPortPowered());

    // In application mode after the second reset; never.
    sensor().SetResetAnswers({ k4test::BrixelSimulator::BootAnswer(), k4test::BrixelSimulator::ApplicationAnswer() });
    int resets = sensor().ResetCount();
    // Boot, then application: true after two resets.
    EXPECT_TRUE(Usc::GetSensorInAppMode());
    EXPECT_EQ(sensor().ResetCount() - resets, 2);
    sensor().SetResetAnswers({ k4test::BrixelSimulator::BootAnswer() });
    resets = sensor().ResetCount();
    // Only boot answers: false after three resets.
    EXPECT_FALSE(Usc::GetSensorInAppMode());
    EXPECT_EQ(sensor().ResetCount() - resets, 3);
    // After these five resets the process holds exactly one descriptor on the line.
    EXPECT_EQ(OpenOnLine(), 1);

    // Silence, last (its short wait would be too short for an answer on a
    // loaded machine): the port still closes, the answer stays.
    Lower(Usc::s_iResetTimeoutMs, 50);
    sensor().SetResetAnswers({ QByteArray() });
    QString answer = "before";
    // Silence still returns true; the answer text is left unchanged.
    EXPECT_TRUE(Usc::ResetSensor(answer));
    EXPECT_EQ(answer, "before");
}
