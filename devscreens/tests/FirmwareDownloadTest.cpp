/*
 * Drives the Brixel firmware download of CMSSensorUpgradeController against the simulated sensor
 * from UpgradeFixture. UpgradeSensor() with no argument runs a worker thread on /data/lumvara.upg;
 * UpgradeSensor(path) runs in the caller and returns whether it succeeded. Each run resets the
 * sensor until it answers as boot loader, sends DOWNLOAD, then sends every line of the file
 * followed by its CRC and waits for ACK or NAK. The progress is the main result: it climbs while
 * lines go out and ends at 100 on success, -1 when the reset or DOWNLOAD step fails, and -2 when a
 * line fails or the run is stopped. Every run must also lift the inactive port block.
 */
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/CMSSensorUpgradeMDRemove.h"
#include "devscreens/tests/UpgradeFixture.h"
#include "tests/sim/brixel/BrixelSimulator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

namespace {

using Usc = CMSSensorUpgradeController;
using k4test::BrixelSimulator;

// The DOWNLOAD command as raw bytes; its length is given explicitly because it begins with zero
// bytes, which would end a plain C string.
const QByteArray DOWNLOAD_BYTES("\x00\x00\x00\x09\x02\x58\x02\x44\x4F\x57\x4E\x4C\x4F\x41\x44\x7B\x4E\x50", 18);
const QByteArray NAK(1, BrixelSimulator::NAK);
const QByteArray ACK(1, BrixelSimulator::ACK);

QByteArray DownloadFirstLine()
{
    // The first line of every well-formed file here, built around the controller's file constant.
    return QByteArray(":0123456") + Usc::SENSORFIRMWAREFILEGURADIAN + "0117";
}

} // namespace

class FirmwareDownloadTest : public UpgradeFixture {
protected:
    // Writes the file and runs the download in the worker thread to its end.
    double Download(const QByteArray& content)
    {
        // Written to the path that UpgradeSensor() reads when called without an argument.
        EXPECT_TRUE(k4test::WriteFile(k4test::SysPath("/data/lumvara.upg"), content));
        return RunThread();
    }
    double RunThread()
    {
        Usc* controller = Usc::GetInstance();
        controller->UpgradeSensor();
        // Waits at most 30 s; the thread must then have finished and no longer report itself in
        // progress.
        EXPECT_TRUE(controller->wait(QDeadlineTimer(30000)));
        EXPECT_FALSE(controller->IsInProgress());
        return controller->GetProgress();
    }
    // The bytes received after the resets: DOWNLOAD and the lines.
    QByteArray AfterDownload()
    {
        const QByteArray received = sensor().Received();
        // The last DOWNLOAD, so after a refused and repeated DOWNLOAD only the lines of the final
        // attempt are compared; empty if DOWNLOAD was never sent.
        const int at = received.lastIndexOf(DOWNLOAD_BYTES);
        return at < 0 ? QByteArray() : received.mid(at + DOWNLOAD_BYTES.size());
    }
};

TEST_F(FirmwareDownloadTest, EveryLineGoesOutWithItsCrcAndIsAcknowledged)
{
    // A sensor model in use before: it goes before the thread starts.
    ASSERT_NE(CMDSensorModel::GetInstance(), nullptr);
    // The first reset answers as application, the second as boot loader, so exactly two resets are
    // needed.
    sensor().SetResetAnswers({ BrixelSimulator::ApplicationAnswer(), BrixelSimulator::BootAnswer() });
    // Holds the answer to the second line (index 1) until released, freezing the download
    // mid-file.
    sensor().HoldLineAnswer(1);
    // An empty line and a 600-byte line are sent like any other, as the received lines show.
    const QList<QByteArray> lines = { DownloadFirstLine(), ":10000000AABBCC", "", QByteArray(600, 'F'), ":00000001FF" };
    QByteArray file;
    for (const QByteArray& line : lines)
        file += line + "\n";
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/data/lumvara.upg"), file));

    Usc* controller = Usc::GetInstance();
    controller->UpgradeSensor();
    // Checked right after UpgradeSensor() returns: the sensor model is already gone and the Ex
    // mode set before the thread does its work.
    EXPECT_EQ(CMDSensorModel::s_pInstancePrivate, nullptr);
    EXPECT_EQ(CMDSensorModel::GetExMode(), CMDSensorModel::EX_MODE_NON_EX_ONLY);
    // While the second line waits for its answer.
    ASSERT_TRUE(sensor().WaitForLines(2, 10000));
    EXPECT_TRUE(controller->IsInProgress());
    EXPECT_TRUE(CMDActiveConnectionManager::IsInactiavetPortBlocked());
    // Strictly between 0 and 100 while a line is outstanding.
    const double during = controller->GetProgress();
    EXPECT_GT(during, 0.0);
    EXPECT_LT(during, 100.0);
    sensor().ReleaseHeldAnswer();
    ASSERT_TRUE(controller->wait(QDeadlineTimer(30000)));

    EXPECT_DOUBLE_EQ(controller->GetProgress(), 100.0);
    EXPECT_EQ(sensor().ReceivedLines(), lines);
    EXPECT_EQ(sensor().ResetCount(), 2);
    EXPECT_EQ(sensor().DownloadCount(), 1);
    QByteArray expected;
    for (const QByteArray& line : lines)
        expected += line + BrixelSimulator::LineCrc(line);
    EXPECT_EQ(AfterDownload(), expected);
    EXPECT_TRUE(sensor().Received().contains(DOWNLOAD_BYTES));
    // The block held during the download is lifted at the end.
    EXPECT_FALSE(CMDActiveConnectionManager::IsInactiavetPortBlocked());
    EXPECT_EQ(OpenOnLine(), 1);
}

TEST_F(FirmwareDownloadTest, LineEndsDecideTheLastProgress)
{
    const QByteArray crlf = DownloadFirstLine() + "\r\n:10\r\n";
    // With \r\n line ends the final progress stays above 0 but below 100.
    EXPECT_LT(Download(crlf), 100.0);
    EXPECT_GT(Usc::GetInstance()->GetProgress(), 0.0);
    const QByteArray open = DownloadFirstLine() + "\n:10";
    const double last = Download(open);
    // Without a final line end, a file of n bytes ends at (n + 1) / n × 100, slightly above 100.
    EXPECT_DOUBLE_EQ(last, double(open.size() + 1) / open.size() * 100.0);
}

TEST_F(FirmwareDownloadTest, RefusedLinesAreRepeatedFourTimesAtMost)
{
    // The first line's answer is not examined; then four refusals and ACK.
    sensor().SetLineAnswers({ NAK, ACK, NAK, NAK, NAK, NAK, ACK });
    // A NAK to the first line is ignored; :B is refused four times and accepted on its fifth
    // sending.
    const QByteArray file = DownloadFirstLine() + "\n:A\n:B\n";
    EXPECT_DOUBLE_EQ(Download(file), 100.0);
    EXPECT_EQ(sensor().ReceivedLines(),
        (QList<QByteArray> { DownloadFirstLine(), ":A", ":B", ":B", ":B", ":B", ":B" }));
    EXPECT_EQ(OpenOnLine(), 1);
}

TEST_F(FirmwareDownloadTest, FailuresEndTheDownloadWithTheirProgress)
{
    struct Case {
        const char* name;
        QList<QByteArray> resets;
        QList<QByteArray> downloads;
        QList<QByteArray> lineAnswers;
        QByteArray file;
        double progress;
        int lines;
        int downloadCount;
        int resetCount;
    };
    const QByteArray twoLines = DownloadFirstLine() + "\n:A\n";
    // The columns are the reset, DOWNLOAD and line answers, the file, the final progress, and the
    // counts of lines, DOWNLOADs and resets. A line gets five tries before failing with -2, and
    // silence on any line, even the first, fails at once. A sensor that never reaches the boot
    // loader is reset 20 times, and a short reset answer counts as the same failure. A silent
    // DOWNLOAD fails after one try, while a refused one is repeated after a new reset up to four
    // times in all. An empty file sends nothing and ends at 0.
    const QList<Case> cases = {
        { "line refused five times", {}, {}, { ACK, NAK, NAK, NAK, NAK, NAK }, twoLines, -2.0, 6, 1, 1 },
        { "line silent", {}, {}, { ACK, QByteArray() }, twoLines, -2.0, 2, 1, 1 },
        { "first line silent", {}, {}, { QByteArray() }, twoLines, -2.0, 1, 1, 1 },
        { "never in the boot loader", { BrixelSimulator::ApplicationAnswer() }, {}, {}, twoLines, -1.0, 0, 0, 20 },
        { "reset answer too short", { "\r BOOT" }, {}, {}, twoLines, -1.0, 0, 0, 20 },
        { "download silent", {}, { QByteArray() }, {}, twoLines, -1.0, 0, 1, 1 },
        { "download refused", {}, { NAK }, {}, twoLines, -1.0, 0, 4, 4 },
        { "download refused once", {}, { NAK, ACK }, {}, twoLines, 100.0, 2, 2, 2 },
        { "empty file", {}, {}, {}, QByteArray(), 0.0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so the simulator's counts and answers start from nothing.
        TearDown();
        SetUp();
        // Silence now fails after 300 ms per wait, which keeps the silent cases short.
        Lower(Usc::s_iLineTimeoutMs, 300);
        sensor().SetResetAnswers(c.resets);
        sensor().SetDownloadAnswers(c.downloads);
        sensor().SetLineAnswers(c.lineAnswers);
        EXPECT_DOUBLE_EQ(Download(c.file), c.progress);
        EXPECT_EQ(sensor().ReceivedLines().size(), c.lines);
        EXPECT_EQ(sensor().DownloadCount(), c.downloadCount);
        EXPECT_EQ(sensor().ResetCount(), c.resetCount);
        // Every kind of failure still lifts the port block.
        EXPECT_FALSE(CMDActiveConnectionManager::IsInactiavetPortBlocked());
        EXPECT_EQ(OpenOnLine(), 1);
    }
}

TEST_F(FirmwareDownloadTest, ResultsOfTheDownloadItself)
{
    Usc* controller = Usc::GetInstance();
    // No file: nothing sent, progress 0.
    controller->ModifyProgress(55.0);
    EXPECT_FALSE(controller->UpgradeSensor(k4test::SysPath("/data/missing.upg")));
    EXPECT_DOUBLE_EQ(controller->GetProgress(), 0.0);
    // A missing file ends the run before any reset is sent.
    EXPECT_EQ(sensor().ResetCount(), 0);
    // A DOWNLOAD without answer fails although the port closed.
    Lower(Usc::s_iLineTimeoutMs, 100);
    sensor().SetDownloadAnswers({ QByteArray() });
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/fw.upg"), DownloadFirstLine() + "\n"));
    EXPECT_FALSE(controller->UpgradeSensor("/fw.upg"));
    EXPECT_DOUBLE_EQ(controller->GetProgress(), -1.0);
    // The same file with an acknowledged DOWNLOAD succeeds and ends at 100.
    sensor().SetDownloadAnswers({ ACK });
    EXPECT_TRUE(controller->UpgradeSensor("/fw.upg"));
    EXPECT_DOUBLE_EQ(controller->GetProgress(), 100.0);
    EXPECT_EQ(OpenOnLine(), 1);
}

TEST_F(FirmwareDownloadTest, ACancelTakesEffectAfterTheAnswerItWaitsFor)
{
    sensor().HoldLineAnswer(1);
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/data/lumvara.upg"), DownloadFirstLine() + "\n:A\n:B\n:C\n"));
    Usc* controller = Usc::GetInstance();
    controller->UpgradeSensor();
    ASSERT_TRUE(sensor().WaitForLines(2, 10000));
    // Requested while the second line's answer is held; the thread is still running until that
    // answer arrives.
    controller->CancelUpgrade();
    EXPECT_TRUE(controller->IsInProgress());
    sensor().ReleaseHeldAnswer();
    ASSERT_TRUE(controller->wait(QDeadlineTimer(30000)));
    // The cancel ends the run with -2 after the held answer, and no later line is sent.
    EXPECT_DOUBLE_EQ(controller->GetProgress(), -2.0);
    EXPECT_EQ(sensor().ReceivedLines().size(), 2);
    EXPECT_FALSE(CMDActiveConnectionManager::IsInactiavetPortBlocked());
    EXPECT_EQ(OpenOnLine(), 1);

    // A stop while waiting for the boot loader ends that wait too.
    sensor().SetResetAnswers({ BrixelSimulator::ApplicationAnswer() });
    // The static stop flag is set directly, so the resets, which would otherwise repeat, end at
    // once with -2 instead of -1.
    Usc::s_bStopUpgradingNow = true;
    EXPECT_FALSE(controller->UpgradeSensor("/data/lumvara.upg"));
    EXPECT_DOUBLE_EQ(controller->GetProgress(), -2.0);
}

TEST_F(FirmwareDownloadTest, BadFilesStillEndCleanly)
{
    struct Case {
        const char* name;
        QByteArray file;
    };
    QByteArray garbage;
    // A linear congruential sequence from a fixed seed, so the same 700 bytes are produced on
    // every run; each byte comes from bits 16 to 23 of the state.
    quint32 seed = 12345;
    for (int i = 0; i < 700; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage.append(char(seed >> 16));
    }
    const QList<Case> cases = {
        { "binary garbage", garbage },
        { "one long line without end", QByteArray(2000, '7') },
        { "only line ends", QByteArray("\n\n\n") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Lower(Usc::s_iLineTimeoutMs, 300);
        const double progress = Download(c.file);
        // Only success (100 or more) or the line failure value -2 is accepted; -1 or a hang fails
        // the case.
        EXPECT_TRUE(progress >= 100.0 || progress == -2.0) << progress;
        EXPECT_FALSE(CMDActiveConnectionManager::IsInactiavetPortBlocked());
        EXPECT_EQ(OpenOnLine(), 1);
    }
}

TEST(SensorUpgradeMDRemoveTest, TheThreadEndsAtOnceWithoutWork)
{
    CMSSensorUpgradeMDRemove thread;
    EXPECT_FALSE(thread.isRunning());
    thread.start();
    // A thread given no work finishes within the 10 s bound.
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_TRUE(thread.isFinished());
}
