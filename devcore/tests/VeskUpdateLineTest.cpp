// The firmware update of both families against the sensor simulator on the
// line: which requests go out in which order, what ends in the sensor's
// flash, the waits, the progress and the events.
#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/VeskControllerFixture.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskDeviceController.h"
#include "devcore/vesk/CMDVeskGyrDeviceController.h"
#include "devcore/vesk/CMDVeskUpdateController.h"
#include "devproto/CMDVeskGuardWords.h"
#include "devproto/CMDVeskTelegram.h"
#include "tests/sim/vesk/VeskUpdateFaults.h"
#include "tests/sim/vesk/VeskUpdateFile.h"
#include "tests/sim/vesk/VeskWire.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QString>

#include <vector>

using namespace devtest;
using JXCommonValues::MD_VALUE_FIRMWARE_UPDATE_FILE_PATH;
using JXCommonValues::MD_VALUE_FIRMWARE_UPDATE_FORCE_APP;
using JXCommonValues::MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT;
using k4test::VeskSensor;
using k4test::VeskUpdateFaults;
using k4test::VeskUpdateFile;

namespace {

// The flash addresses of the boot part and of the application part's two segments. The first
// application segment of 1,000 bytes ends at 0x83E8, well short of the second.
const quint32 VESK_UPDL_BOOT_AT = 0x1000;
const quint32 VESK_UPDL_APP_AT = 0x8000;
const quint32 VESK_UPDL_APP_SECOND_AT = 0x9000;

// Reads four bytes from offset as a little-endian 32-bit value. The byte at offset + 3 is shifted
// in first and ends up highest, so bytes 00 80 00 00 give 0x8000.
quint32 VeskUpdLU32(const QByteArray& data, int offset)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(data[offset + i]);
    return value;
}

// One write request as the sensor received it.
struct VeskUpdLBlock {
    quint32 address;
    int length;
    quint8 tcn;
};

// The controllers' transaction counter, for the tests.
template <class TController> class VeskUpdLPeek : public TController {
public:
    using TController::m_ucTcn;
};

// The Vesk update controller noting the progress at every event and the
// time-out of every answer it reads.
class VeskUpdLProbe : public CMDVeskUpdateController {
public:
    using CMDVeskUpdateController::CMDVeskUpdateController;

    // Notes the shared progress as each event is posted, before handing the event on, so the list
    // holds one value per event, in order.
    bool PostEventSensor(CJXEventSensor* event) override
    {
        progress << CMDUpdateStatus::GetInstance()->m_dUpdateProgress.load();
        return CMDVeskUpdateController::PostEventSensor(event);
    }
    int ReadTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout) override
    {
        // Records the telegram's class name with the time-out this read was given, then reads as
        // usual.
        timeouts << qMakePair(static_cast<CMDVeskTelegram&>(telegram).GetClassName(), timeout);
        return CMDVeskUpdateController::ReadTelegram(telegram, connection, timeout);
    }

    QList<double> progress;
    QList<QPair<QString, int>> timeouts;
};

} // namespace

template <class TController> class VeskUpdLineTest : public VeskLineTest<VeskUpdLPeek<TController>> {
protected:
    using Base = VeskLineTest<VeskUpdLPeek<TController>>;
    // The fixture runs once per family. GYR selects class 0x4815, otherwise 0x4805, and BothParts
    // writes files of that class by default.
    static constexpr quint16 CLASS = Base::GYR ? 0x4815 : 0x4805;

    void SetUp() override
    {
        Base::SetUp();
        // A failed base setup leaves no sensor to script, so the rest is skipped.
        if (this->HasFatalFailure())
            return;
        this->SetActualStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
        // Boot 3 matches the file's boot part while application 7 is older than its 8, so by
        // default only the application part goes. The receive buffer of 256 sets the block size.
        this->sensor.Script([](VeskSensor& s) {
            s.bootVersion = 3;
            s.appVersion = 7;
            s.firmwareId = 1;
            s.rxBufferSize = 256;
        });
        CMDUpdateStatus* status = CMDUpdateStatus::GetInstance();
        // The update state is shared. Each test starts from REQUESTED with zero progress and reads
        // IDLE or SUCCEEDED as the outcome.
        status->m_iUpdateState = CMDUpdateStatus::UPDATE_STATE_REQUESTED;
        status->SetUpdateProgress(0);
        // The read time-out is static and one test lowers it to 50, so both SetUp and TearDown put
        // it back to 1000.
        CMDVeskFamilyUpdateController::s_iReadTimeoutMs = 1000;
    }
    void TearDown() override
    {
        CMDVeskFamilyUpdateController::s_iReadTimeoutMs = 1000;
        Base::TearDown();
    }

    QString Write(const VeskUpdateFile& file, const QString& name)
    {
        const QString path = file.Write(k4test::Sysroot() + "/usb", name);
        EXPECT_FALSE(path.isEmpty());
        return path;
    }
    // The boot part, number 3 (64 bytes), and the application part, number 8
    // (1,000 and 100 bytes in two segments), of the family's class.
    QString BothParts(quint16 deviceClass = CLASS)
    {
        VeskUpdateFile file;
        // The class parameter lets a test write a file of the other family's class.
        file.sections << VeskUpdateFile::MakeSection(
            "BOOT", deviceClass, 3, { { VESK_UPDL_BOOT_AT, VeskUpdateFile::Pattern(64, 7) } });
        file.sections << VeskUpdateFile::MakeSection("APP", deviceClass, 8,
            { { VESK_UPDL_APP_AT, VeskUpdateFile::Pattern(1000, 1) },
                { VESK_UPDL_APP_SECOND_AT, VeskUpdateFile::Pattern(100, 2) } });
        return Write(file, VeskUpdateFile::FileName(deviceClass, 3, 8));
    }
    CMDTask UpdateTask(int taskId, const QString& path, bool forceBoot = false, bool forceApp = false)
    {
        CMDTask task = VeskTask(CMDTask::TASK_FIRMWARE_UPDATE, taskId);
        task.m_iArgument = 1;
        task.m_Parameters.SetString(MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, path);
        // Both force flags are always written, as 0 or 1, so no task relies on their absence.
        task.m_Parameters.SetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT, forceBoot ? 1 : 0);
        task.m_Parameters.SetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, forceApp ? 1 : 0);
        return task;
    }
    // Runs through ExecuteTask, so a sensor that is not ready is initialised first.
    int Run(const CMDTask& task) { return this->controller.ExecuteTask(task, this->connection); }

    QList<quint16> Ids() { return this->sensor.RequestIds(); }
    QList<VeskSensor::Request> Of(quint16 id)
    {
        // Keeps the sensor's order of requests, so retries appear in the order they were sent.
        QList<VeskSensor::Request> found;
        for (const VeskSensor::Request& request : this->sensor.Requests()) {
            if (request.telegramId == id)
                found << request;
        }
        return found;
    }
    std::vector<VeskUpdLBlock> Writes()
    {
        std::vector<VeskUpdLBlock> blocks;
        for (const VeskSensor::Request& request : Of(VeskUpdateFaults::ID_WRITE))
            blocks.push_back({ VeskUpdLU32(request.data, 4), request.data.size() - 12, request.tcn });
        return blocks;
    }
    // The bytes the sensor's flash holds from the address on.
    QByteArray Flash(quint32 address, int length)
    {
        const VeskSensor sensor = this->sensor.Sensor();
        QByteArray bytes;
        // Stops at the first address the sensor never wrote. A short result shows a gap, and an
        // unwritten address gives an empty array.
        for (int i = 0; i < length; ++i) {
            const auto it = sensor.flash.constFind(address + quint32(i));
            if (it == sensor.flash.constEnd())
                break;
            bytes.append(static_cast<char>(it.value()));
        }
        return bytes;
    }
    // The controllers' own waits, without the transport's short read pauses.
    QList<int> Waits() const
    {
        QList<int> waits;
        for (int ms : VeskWaits::Sleeps()) {
            // Only waits of 1,000 ms or more count as the controllers' own; shorter ones are the
            // transport's pauses.
            if (ms >= 1000)
                waits << ms;
        }
        return waits;
    }
    int State() const { return CMDUpdateStatus::GetInstance()->m_iUpdateState.load(); }
    double Progress() const { return CMDUpdateStatus::GetInstance()->m_dUpdateProgress.load(); }
    int FinalEvents()
    {
        int count = 0;
        for (const SensorEventReceiver::Received& event : this->Posted())
            count += event.status == CJXEventSensor::TASK_STATUS_DONE ? 1 : 0;
        return count;
    }
    bool CommunicationErrorShown()
    {
        // True if any of the device's status bits is the communication error.
        for (unsigned int bit : this->ActualBits()) {
            if (bit == CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR)
                return true;
        }
        return false;
    }
};

using VeskUpdLFamilies = testing::Types<CMDVeskDeviceController, CMDVeskGyrDeviceController>;
TYPED_TEST_SUITE(VeskUpdLineTest, VeskUpdLFamilies);

TYPED_TEST(VeskUpdLineTest, OnlyTheNewerApplicationPartIsFlashedBlockByBlock)
{
    QList<bool> portOpenAtEndWait;
    QList<int> stateAtEndWait;
    // The hook runs at each sleep. At the 4,000 ms wait after the end request it notes whether the
    // port is open and what the update state is.
    VeskWaits::OnSleep([&](qint64) {
        if (VeskWaits::Sleeps().last() == 4000) {
            portOpenAtEndWait << this->connection.IsPortOpen();
            stateAtEndWait << this->State();
        }
    });
    ASSERT_EQ(this->Run(this->UpdateTask(11, this->BothParts())), 0);
    VeskWaits::OnSleep(nullptr);

    // Thirteen requests in all. The five 0x0201 requests match the five written blocks and sit
    // between the erase and the end; the boot part sends nothing.
    EXPECT_EQ(this->Ids(),
        QList<quint16>({ 0x0205, 0x020D, 0x020B, 0x020D, 0x0200, 0x0201, 0x0201, 0x0201, 0x0201, 0x0201,
            0x020C, 0x0205, 0x0209 }));
    // Start and erase name the application part's range.
    const QList<VeskSensor::Request> start = this->Of(VeskUpdateFaults::ID_START);
    ASSERT_EQ(start.size(), 1);
    EXPECT_EQ(VeskUpdLU32(start[0].data, 0), CMDVeskGuardWords::START_FW_UPDATE);
    EXPECT_EQ(VeskUpdLU32(start[0].data, 4), VESK_UPDL_APP_AT);
    // The end address is the second segment's end, 0x9000 + 100, so the range spans the gap
    // between the segments.
    EXPECT_EQ(VeskUpdLU32(start[0].data, 8), VESK_UPDL_APP_SECOND_AT + 100);
    const QList<VeskSensor::Request> erase = this->Of(VeskUpdateFaults::ID_ERASE);
    ASSERT_EQ(erase.size(), 1);
    EXPECT_EQ(erase[0].data.mid(4), start[0].data.mid(4));

    // Blocks of the receive buffer, none across a segment's end.
    const std::vector<VeskUpdLBlock> blocks = this->Writes();
    ASSERT_EQ(blocks.size(), 5u);
    const quint32 addresses[] = { VESK_UPDL_APP_AT, VESK_UPDL_APP_AT + 256, VESK_UPDL_APP_AT + 512,
        VESK_UPDL_APP_AT + 768, VESK_UPDL_APP_SECOND_AT };
    // The 1,000 bytes go in 256-byte blocks: three full blocks, then 232 bytes that stop at the
    // segment's end. The second segment's 100 bytes go as one block.
    const int lengths[] = { 256, 256, 256, 232, 100 };
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].address, addresses[i]) << i;
        EXPECT_EQ(blocks[i].length, lengths[i]) << i;
    }
    EXPECT_EQ(this->Flash(VESK_UPDL_APP_AT, 1000), VeskUpdateFile::Pattern(1000, 1));
    EXPECT_EQ(this->Flash(VESK_UPDL_APP_SECOND_AT, 100), VeskUpdateFile::Pattern(100, 2));
    // Nothing was written at the boot address.
    EXPECT_TRUE(this->Flash(VESK_UPDL_BOOT_AT, 1).isEmpty());

    // Only the wait after the end request; Vesk closed the port before it.
    EXPECT_EQ(this->Waits(), QList<int>({ 4000 }));
    // The port is open during the wait only for VeskGyr.
    EXPECT_EQ(portOpenAtEndWait, QList<bool>({ this->GYR }));
    EXPECT_EQ(stateAtEndWait, QList<int>({ CMDUpdateStatus::UPDATE_STATE_RUNNING }));
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_SUCCEEDED);
    EXPECT_EQ(this->Progress(), 100.0);

    const QList<SensorEventReceiver::Received> events = this->Posted();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().status, CJXEventSensor::TASK_STATUS_DONE);
    EXPECT_EQ(events.last().taskId, 11);
    EXPECT_EQ(this->FinalEvents(), 1);
    // The status bits end as they began, with no error.
    EXPECT_EQ(this->ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_READY });
}

TYPED_TEST(VeskUpdLineTest, TheRunningFirmwareDecidesWhichPartGoesFirst)
{
    struct Case {
        quint8 firmwareId;
        int result;
        QList<quint32> starts;
    };
    // Firmware id 1 sends the application part first and 2 the boot part first. Id 3 ends with a
    // communication error before any erase.
    const QList<Case> cases = {
        { 1, 0, { VESK_UPDL_APP_AT, VESK_UPDL_BOOT_AT } },
        { 2, 0, { VESK_UPDL_BOOT_AT, VESK_UPDL_APP_AT } },
        { 3, CMDCommon::MDERROR_COMMUNICATION, {} },
    };
    const QString path = this->BothParts();
    int taskId = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmwareId);
        // Requests and flash are cleared for each case, so the starts and flash seen belong to
        // this case.
        this->sensor.ClearRequests();
        this->sensor.Script([&](VeskSensor& s) {
            s.firmwareId = c.firmwareId;
            s.flash.clear();
        });
        // A failing case leaves the communication error set, so the status is reset before each
        // run.
        this->SetActualStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
        // The boot part is forced, since the sensor's boot 3 equals the file's and would otherwise
        // be skipped.
        EXPECT_EQ(this->Run(this->UpdateTask(taskId++, path, true)), c.result);
        QList<quint32> starts;
        for (const VeskSensor::Request& request : this->Of(VeskUpdateFaults::ID_START))
            starts << VeskUpdLU32(request.data, 4);
        EXPECT_EQ(starts, c.starts);
        if (c.result == 0) {
            EXPECT_EQ(this->Flash(VESK_UPDL_BOOT_AT, 64), VeskUpdateFile::Pattern(64, 7));
            EXPECT_EQ(this->Flash(VESK_UPDL_APP_AT, 1000), VeskUpdateFile::Pattern(1000, 1));
            EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_SUCCEEDED);
        } else {
            EXPECT_TRUE(this->Of(VeskUpdateFaults::ID_ERASE).isEmpty());
            EXPECT_TRUE(this->sensor.Sensor().flash.isEmpty());
            EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_IDLE);
            EXPECT_TRUE(this->CommunicationErrorShown());
        }
    }
}

TYPED_TEST(VeskUpdLineTest, ASensorWithoutVersionsGetsNothingUnlessForced)
{
    this->sensor.Script([](VeskSensor& s) {
        s.bootVersion = 0;
        s.appVersion = 0;
    });
    // With versions 0 no part goes, and the task still succeeds at 100 after just two requests.
    ASSERT_EQ(this->Run(this->UpdateTask(30, this->BothParts())), 0);
    EXPECT_EQ(this->Ids(), QList<quint16>({ 0x0205, 0x020D }));
    EXPECT_EQ(this->Progress(), 100.0);
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_SUCCEEDED);
    EXPECT_EQ(this->FinalEvents(), 1);

    // Forced, the application part goes; a forced part the file lacks fails.
    VeskUpdateFile bootOnly;
    bootOnly.sections << VeskUpdateFile::MakeSection(
        "BOOT", this->CLASS, 3, { { VESK_UPDL_BOOT_AT, VeskUpdateFile::Pattern(16) } });
    const QString bootPath = this->Write(bootOnly, VeskUpdateFile::FileName(this->CLASS, 3, 8));
    this->sensor.ClearRequests();
    // The boot-only file with the application forced is refused after the same two requests,
    // before any start.
    EXPECT_EQ(this->Run(this->UpdateTask(31, bootPath, false, true)), CMDCommon::MDERROR_DATA_FORMAT);
    EXPECT_EQ(this->Ids(), QList<quint16>({ 0x0205, 0x020D }));
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_IDLE);
}

TYPED_TEST(VeskUpdLineTest, AFileOfAnotherClassIsRefusedBeforeAnythingIsErased)
{
    // The file is written with the other family's class.
    const quint16 other = this->GYR ? 0x4805 : 0x4815;
    EXPECT_EQ(this->Run(this->UpdateTask(40, this->BothParts(other))), CMDCommon::MDERROR_DATA_FORMAT);
    // Only the first request goes before the class mismatch stops the task. The task still posts
    // its one DONE event and shows a communication error.
    EXPECT_EQ(this->Ids(), QList<quint16>({ 0x0205 }));
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_IDLE);
    EXPECT_EQ(this->FinalEvents(), 1);
    EXPECT_TRUE(this->CommunicationErrorShown());
}

TYPED_TEST(VeskUpdLineTest, ABadFileSendsNothingAndLeavesTheFlashAlone)
{
    VeskUpdateFile file;
    file.sections << VeskUpdateFile::MakeSection(
        "APP", this->CLASS, 8, { { VESK_UPDL_APP_AT, VeskUpdateFile::Pattern(64) } });
    const QByteArray good = file.Bytes();
    QByteArray badChecksum = good;
    // The last character before the newline that ends the first record starting with :10. The flip
    // below swaps it between '0' and '1', so it always differs from the original.
    const int checksumAt = good.indexOf('\n', good.indexOf(":10")) - 1;
    badChecksum[checksumAt] = good.at(checksumAt) == '0' ? '1' : '0';
    QByteArray lastRecordCut = good;
    // Cutting 4 bytes leaves the last record incomplete.
    lastRecordCut.chop(4);
    // Everything before the final :00000001 record, followed by a header line, so a header line
    // stands where records belong.
    const QByteArray headerInData = good.left(good.lastIndexOf(":00000001")) + "#Version=8\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        QString name;
    };
    const QString name = VeskUpdateFile::FileName(this->CLASS, 3, 8);
    const QList<Case> cases = {
        { "bad checksum", badChecksum, name },
        { "malformed last record", lastRecordCut, name },
        { "header line inside data", headerInData, name },
        { "wrong name", good, name.toUpper() },
        { "garbage", QByteArray("\x01\x02garbage\n:zz\n", 14), name },
    };
    // One marked byte at the application address. After all cases it must be the only byte in
    // flash, unchanged.
    this->sensor.Script([](VeskSensor& s) { s.flash.insert(VESK_UPDL_APP_AT, 0x5A); });
    int taskId = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(k4test::WriteFile(k4test::Sysroot() + "/usb/" + c.name, c.bytes));
        this->SetActualStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
        // A refusal leaves the state IDLE, so it is set back to REQUESTED for each case.
        CMDUpdateStatus::GetInstance()->m_iUpdateState = CMDUpdateStatus::UPDATE_STATE_REQUESTED;
        EXPECT_EQ(this->Run(this->UpdateTask(taskId++, k4test::Sysroot() + "/usb/" + c.name)),
            CMDCommon::MDERROR_DATA_FORMAT);
        // The file is checked before any request, so the sensor saw nothing, not even the first
        // request.
        EXPECT_TRUE(this->Ids().isEmpty());
        EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_IDLE);
    }
    const VeskSensor sensor = this->sensor.Sensor();
    EXPECT_EQ(sensor.flash.size(), 1);
    EXPECT_EQ(sensor.flash.value(VESK_UPDL_APP_AT), 0x5A);
    // Every refused case posted its one DONE event.
    EXPECT_EQ(this->FinalEvents(), cases.size());
}

TYPED_TEST(VeskUpdLineTest, ABlockNackedTwiceIsWrittenAtTheThirdTry)
{
    // The first write is refused twice before it is accepted.
    this->sensor.Script(
        [](VeskSensor& s) { VeskUpdateFaults::NackNext(s, VeskUpdateFaults::ID_WRITE, 2, 3, 0); });
    ASSERT_EQ(this->Run(this->UpdateTask(60, this->BothParts())), 0);
    const std::vector<VeskUpdLBlock> blocks = this->Writes();
    // Five blocks plus the two refused tries.
    ASSERT_EQ(blocks.size(), 7u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(blocks[i].address, VESK_UPDL_APP_AT);
        EXPECT_EQ(blocks[i].length, 256);
    }
    // Vesk sends a new request each try, VeskGyr the same one again.
    if (this->GYR) {
        EXPECT_EQ(blocks[1].tcn, blocks[0].tcn);
        EXPECT_EQ(blocks[2].tcn, blocks[0].tcn);
    } else {
        EXPECT_EQ(blocks[1].tcn, quint8(blocks[0].tcn + 1));
        EXPECT_EQ(blocks[2].tcn, quint8(blocks[0].tcn + 2));
    }
    EXPECT_EQ(blocks[3].address, VESK_UPDL_APP_AT + 256);
    // A 1,000 ms wait for each of the two refusals, then the usual 4,000 ms after the end request.
    EXPECT_EQ(this->Waits(), QList<int>({ 1000, 1000, 4000 }));
    EXPECT_EQ(this->Flash(VESK_UPDL_APP_AT, 1000), VeskUpdateFile::Pattern(1000, 1));
}

TYPED_TEST(VeskUpdLineTest, ASensorBusyAtEveryStartFails)
{
    // Three refusals of the start bring three 4,000 ms waits and three start requests, and then a
    // communication error.
    this->sensor.Script(
        [](VeskSensor& s) { VeskUpdateFaults::NackNext(s, VeskUpdateFaults::ID_START, 3, 14, 1); });
    EXPECT_EQ(this->Run(this->UpdateTask(70, this->BothParts())), CMDCommon::MDERROR_COMMUNICATION);
    EXPECT_EQ(this->Waits(), QList<int>({ 4000, 4000, 4000 }));
    EXPECT_EQ(this->Ids(), QList<quint16>({ 0x0205, 0x020D, 0x020B, 0x020B, 0x020B }));
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_IDLE);

    // Another refusal of the start ends at once.
    this->sensor.ClearRequests();
    VeskWaits::ClearSleeps();
    this->SetActualStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
    this->sensor.Script(
        [](VeskSensor& s) { VeskUpdateFaults::NackNext(s, VeskUpdateFaults::ID_START, 1, 14, 2); });
    EXPECT_EQ(this->Run(this->UpdateTask(71, this->BothParts())), CMDCommon::MDERROR_COMMUNICATION);
    EXPECT_TRUE(this->Waits().isEmpty());
    EXPECT_EQ(this->Of(VeskUpdateFaults::ID_START).size(), 1);
}

TYPED_TEST(VeskUpdLineTest, ACrcMismatchFailsAfterTheWholePartWasWritten)
{
    this->sensor.Script(
        [](VeskSensor& s) { VeskUpdateFaults::ReportCrcs(s, s.bootCrc, quint16(s.appCrc ^ 1)); });
    EXPECT_EQ(this->Run(this->UpdateTask(80, this->BothParts())), CMDCommon::MDERROR_COMMUNICATION);
    // The whole part is in flash despite the failure, and the last request is 0x0209, after which
    // the task fails.
    EXPECT_EQ(this->Flash(VESK_UPDL_APP_AT, 1000), VeskUpdateFile::Pattern(1000, 1));
    EXPECT_EQ(this->Flash(VESK_UPDL_APP_SECOND_AT, 100), VeskUpdateFile::Pattern(100, 2));
    EXPECT_EQ(this->Ids().last(), 0x0209);
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_IDLE);
    EXPECT_TRUE(this->CommunicationErrorShown());
}

TYPED_TEST(VeskUpdLineTest, AnAbortDuringTheWritesEndsWithoutAFinalEvent)
{
    // The first block is refused once; the abort comes during that wait.
    this->sensor.Script(
        [](VeskSensor& s) { VeskUpdateFaults::NackNext(s, VeskUpdateFaults::ID_WRITE, 1, 3, 0); });
    // The hook sets the abort during the 1,000 ms wait that follows the refused first write.
    VeskWaits::OnSleep([this](qint64) {
        if (VeskWaits::Sleeps().last() == 1000)
            this->controller.SetAbort(true);
    });
    EXPECT_EQ(this->Run(this->UpdateTask(90, this->BothParts())), CMDCommon::MDERROR_ABORT);
    VeskWaits::OnSleep(nullptr);
    // Clears the abort so the controller is not left aborting.
    this->controller.SetAbort(false);
    // Only the refused first write went out; no retry followed.
    EXPECT_EQ(this->Writes().size(), 1u);
    EXPECT_EQ(this->Ids().last(), 0x0201);
    // An aborted update posts no DONE event.
    EXPECT_EQ(this->FinalEvents(), 0);
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_IDLE);
}

TYPED_TEST(VeskUpdLineTest, ASensorFallingSilentEndsWithTheTransportsError)
{
    // A short time-out keeps the silent sensor's reads brief; TearDown puts 1,000 back.
    CMDVeskFamilyUpdateController::s_iReadTimeoutMs = 50;
    this->sensor.Script(
        [](VeskSensor& s) { VeskUpdateFaults::SilentAfter(s, VeskUpdateFaults::ID_WRITE, 1); });
    // The transport's time-out error is returned, not a communication error.
    EXPECT_EQ(this->Run(this->UpdateTask(100, this->BothParts())), CMDCommon::MDERROR_TIMEOUT);
    const std::vector<VeskUpdLBlock> blocks = this->Writes();
    ASSERT_EQ(blocks.size(), 4u); // the first block, then three tries of the second
    EXPECT_EQ(blocks[1].address, VESK_UPDL_APP_AT + 256);
    EXPECT_EQ(blocks[3].address, VESK_UPDL_APP_AT + 256);
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_IDLE);
    EXPECT_EQ(this->FinalEvents(), 1);
    EXPECT_TRUE(this->CommunicationErrorShown());
}

TYPED_TEST(VeskUpdLineTest, TheTransactionCounterIsLentAndTakenBack)
{
    this->controller.m_ucTcn = 250; // the counter wraps during the update
    const QString path = this->BothParts();
    ASSERT_EQ(this->Run(this->UpdateTask(110, path)), 0);
    this->SetActualStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
    ASSERT_EQ(this->Run(this->UpdateTask(111, path)), 0);
    const QList<VeskSensor::Request> requests = this->sensor.Requests();
    // Two runs of 13 requests each, 26 in all.
    ASSERT_EQ(requests.size(), 26);
    EXPECT_EQ(requests.first().tcn, 250);
    // Each request's counter is one above the one before, across both runs and across the wrap
    // from 255 to 0.
    for (int i = 1; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].tcn, quint8(requests[i - 1].tcn + 1)) << i;
    // The device controller's counter continues after the last one used: 250 + 26 wraps to 20.
    EXPECT_EQ(this->controller.m_ucTcn, quint8(requests.last().tcn + 1));
}

TYPED_TEST(VeskUpdLineTest, ASensorNotReadyIsInitializedFirst)
{
    // The sensor is reported off, so ExecuteTask initialises it before the update.
    this->SetActualStatus({ CMDCommon::DEVICE_STATUS_DEVICE_OFF });
    ASSERT_EQ(this->Run(this->UpdateTask(130, this->BothParts())), 0);
    const QList<quint16> ids = this->Ids();
    ASSERT_FALSE(ids.isEmpty());
    EXPECT_EQ(ids.first(), 0x0300); // the initialisation's device information
    // From the update's first request on, the sensor gets the same 13 requests as a ready one.
    EXPECT_EQ(ids.mid(ids.indexOf(0x0205)).size(), 13);
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_SUCCEEDED);

    // A failed initialisation ends the task before the update starts.
    this->sensor.ClearRequests();
    this->SetActualStatus({ CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR });
    CMDUpdateStatus::GetInstance()->m_iUpdateState = CMDUpdateStatus::UPDATE_STATE_REQUESTED;
    // The sensor refuses everything, so initialisation fails and no update request goes out.
    this->sensor.Script([](VeskSensor& s) { s.nackAlways = true; });
    EXPECT_EQ(this->Run(this->UpdateTask(131, this->BothParts())), CMDCommon::MDERROR_COMMUNICATION);
    EXPECT_FALSE(this->Ids().isEmpty());
    EXPECT_FALSE(this->Ids().contains(0x0205));
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_IDLE);

    // Without the task's data nothing is sent and the failure is reported.
    this->sensor.ClearRequests();
    CMDUpdateStatus::GetInstance()->m_iUpdateState = CMDUpdateStatus::UPDATE_STATE_REQUESTED;
    // ExecuteFwUpdate is called directly, with no measurement data.
    EXPECT_EQ(
        this->controller.ExecuteFwUpdate(this->UpdateTask(132, this->BothParts()), this->connection, nullptr),
        CMDCommon::MDERROR_COMMUNICATION);
    EXPECT_TRUE(this->Ids().isEmpty());
    EXPECT_EQ(this->State(), CMDUpdateStatus::UPDATE_STATE_IDLE);
    EXPECT_TRUE(this->CommunicationErrorShown());
}

// The Vesk update controller on its own: progress and read time-outs.
class VeskUpdLProgressTest : public VeskLineTest<CMDVeskDeviceController> {
protected:
    void SetUp() override
    {
        VeskLineTest<CMDVeskDeviceController>::SetUp();
        if (HasFatalFailure())
            return;
        SetActualStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
        CMDUpdateStatus::GetInstance()->SetUpdateProgress(0);
    }

    int Run(VeskUpdLProbe& probe, const VeskUpdateFile& file, bool forceBoot)
    {
        // The file always carries class 0x4805 and the name for parts 3 and 8.
        const QString path = file.Write(k4test::Sysroot() + "/usb", VeskUpdateFile::FileName(0x4805, 3, 8));
        CMDTask task = VeskTask(CMDTask::TASK_FIRMWARE_UPDATE, 120);
        task.m_Parameters.SetString(MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, path);
        task.m_Parameters.SetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT, forceBoot ? 1 : 0);
        // Task 120 carries the boot force flag but no application flag.
        return probe.ExecuteFwUpdate(task, connection, DataOf(task));
    }

    // The probe is built on the fixture controller's device, so it updates the same device the
    // fixture set up.
    CMDVeskDevice* Device() { return static_cast<CMDVeskDevice*>(controller.GetDevice()); }
};

TEST_F(VeskUpdLProgressTest, OnePartAddsItsSharesBlockByBlock)
{
    sensor.Script([](VeskSensor& s) {
        s.bootVersion = 3;
        s.appVersion = 7;
        s.firmwareId = 1;
        // With a receive buffer of 1,000, the 7,000-byte application goes as seven blocks, each
        // worth 10 of the part's 70 block points.
        s.rxBufferSize = 1000;
    });
    VeskUpdateFile file;
    file.sections << VeskUpdateFile::MakeSection(
        "APP", 0x4805, 8, { { 0x10000, VeskUpdateFile::Pattern(7000) } });
    VeskUpdLProbe probe(Device());
    ASSERT_EQ(Run(probe, file, false), 0);
    // File 5, validation 3, firmware id 1, start 2, buffer 2, erase 4, seven
    // blocks of 10, end 4, wait 6, CRC 2; then 100.
    const QList<double> expected = { 5, 8, 9, 11, 13, 17, 27, 37, 47, 57, 67, 77, 87, 91, 97, 99 };
    ASSERT_EQ(probe.progress.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(probe.progress[i], expected[i], 1e-9) << i;
    // The final 100 is set without an event of its own; the last event saw 99.
    EXPECT_EQ(CMDUpdateStatus::GetInstance()->m_dUpdateProgress.load(), 100.0);
}

TEST_F(VeskUpdLProgressTest, BothPartsShareTheirProgressAndABootPartReportsEveryFifthBlock)
{
    // Boot 2 is older than the file's 3, so both parts go, and firmware id 2 sends the boot part
    // first. A buffer of 100 makes 12 boot blocks and 3 application blocks.
    sensor.Script([](VeskSensor& s) {
        s.bootVersion = 2;
        s.appVersion = 7;
        s.firmwareId = 2;
        s.rxBufferSize = 100;
    });
    VeskUpdateFile file;
    file.sections << VeskUpdateFile::MakeSection(
        "BOOT", 0x4805, 3, { { 0x1000, VeskUpdateFile::Pattern(1200) } })
                  << VeskUpdateFile::MakeSection(
                         "APP", 0x4805, 8, { { 0x8000, VeskUpdateFile::Pattern(300) } });
    VeskUpdLProbe probe(Device());
    ASSERT_EQ(Run(probe, file, false), 0);
    // Boot: start 1, buffer 1, erase 2, then 12 blocks with events after
    // blocks 0, 5 and 10, end 2, wait 3, CRC 1: 35 in all.
    const QList<double> expected
        = { 5, 8, 9, 10, 11, 13, 13 + 25.0 / 12, 13 + 6 * 25.0 / 12, 13 + 11 * 25.0 / 12, 40, 43, 44,
              // Application: 55, an event after each of its three blocks.
              45, 46, 48, 63, 78, 93, 95, 98, 99 };
    // The shares add up to 5 + 3 + 1 before the parts, then 35 for boot and 55 for the
    // application: 99 in all.
    ASSERT_EQ(probe.progress.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(probe.progress[i], expected[i], 1e-9) << i;
}

TEST_F(VeskUpdLProgressTest, TheEraseWaitsLongerForItsAnswer)
{
    sensor.Script([](VeskSensor& s) {
        s.bootVersion = 3;
        s.appVersion = 7;
        s.firmwareId = 1;
    });
    VeskUpdateFile file;
    file.sections << VeskUpdateFile::MakeSection(
        "APP", 0x4805, 8, { { 0x8000, VeskUpdateFile::Pattern(300) } });
    VeskUpdLProbe probe(Device());
    ASSERT_EQ(Run(probe, file, false), 0);
    ASSERT_FALSE(probe.timeouts.isEmpty());
    // Every read waits 1,000 ms except for the erase's answer, which gets 2,000.
    for (const QPair<QString, int>& sent : probe.timeouts)
        EXPECT_EQ(sent.second, sent.first == "CMDVeskTelegramEraseFlash" ? 2000 : 1000)
            << sent.first.toStdString();
    // Ten reads in all for this one-part update.
    EXPECT_EQ(probe.timeouts.size(), 10);
}
