/*
 * Exercises the sensor check screen against simulated Brixel sensors. The texts it uses are
 * replaced by "T" plus their id, so label contents can be compared exactly. Each test builds a
 * device through the measurement-view fixture, stores a version, creates the screen and calls its
 * status, check, key and sensor callbacks directly. The firmware verdict comes from an upgrade
 * file the tests write under the system data path. The calibration date comes from a measurement
 * answer injected for the request the screen issued. That request id also carries the query's
 * state: -1 for none, zero or more while pending, below -1 after a failure.
 */
#include "common/CJXPort.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devscreens/CMSSensorCheck.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/tests/MeasurementViewFixture.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

using namespace JXCommonValues;

// Holds the screen under test and the device controller it talks to. The helpers run in the order
// Open, ReadyAndChecked, DateAnswer, because a date request exists only after a ready check has
// run.
class SensorCheckTest : public MeasurementViewFixture {
protected:
    void SetUp() override
    {
        MeasurementViewFixture::SetUp();
        QMap<int, QString> texts;
        for (int text : { 938, 1834, 1835, 2497, 2583, 2584, 2638, 2649, 3016, 3017, 3018, 3019, 3020, 3021, 3022, 3023,
                 3025, 3026, 3027, 3028, 3251, 3252 })
            texts.insert(text, QString("T%1").arg(text));
        // Ids 3015 and 2582 carry a %1 that the screen fills, e.g. 3015 filled with text 3251
        // reads "T3015 T3251".
        texts.insert(3015, "T3015 %1");
        texts.insert(2582, "T2582 %1");
        k4test::UseEnglishTexts(texts);
    }
    void TearDown() override
    {
        // Releases the screen first, then the firmware file any test wrote, so the next test
        // starts with neither.
        screen.reset();
        QFile::remove(k4test::SysPath("/data/lumvara.upg"));
        MeasurementViewFixture::TearDown();
    }

    static devtest::TestDeviceScript Script()
    {
        devtest::TestDeviceScript script = ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL);
        // Adds the calibration date to the values the scripted device serves in its first take
        // mask. A script without it, as built later in TheDateIsAskedOnceUntilAnsweredOrReset,
        // makes the date request fail.
        script.takeMask[0] << devtest::ValueSetOf({ MD_VALUE_LINEARIZATION_DATE });
        return script;
    }
    void Open(const QString& version = "1.05")
    {
        device = PutCableSensor(Script());
        ASSERT_NE(device, nullptr);
        Store(device, MD_VALUE_VERSION, version);
        // Follows the screen's lifecycle of WindowCreated, activation and WindowOpen; a failed
        // activation stops the helper.
        screen.reset(new CMSSensorCheck(nullptr));
        screen->WindowCreated();
        ASSERT_TRUE(Activate(screen.get()));
        screen->WindowOpen();
    }
    void FirmwareFile(const QByteArray& digits)
    {
        // One guarded line whose four digits read as major and minor: "0106" counts as equal to a
        // sensor at 1.06 and newer than 1.05.
        ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/data/lumvara.upg"),
            QByteArray(":0123456") + CMSSensorUpgradeController::SENSORFIRMWAREFILEGURADIAN + digits + "\n"));
    }
    // The calibration date arrives as the answer of the pending request.
    void DateAnswer(const QString& date)
    {
        // Answers the request the screen itself issued, so nothing is pending (-1) or failed
        // (below -1) when this helper continues.
        const int request = screen->GetCalibrationDateRequest();
        ASSERT_GE(request, 0);
        CMDDevice& d = device->Device();
        // Obtain and Release bracket the access to the device's measurement data; the entry is
        // created when the device has none for this request yet.
        d.Obtain();
        CMDDeviceMeasurementData* data = d.GetMeasurementData(request, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
        if (!data)
            data = d.AddMeasurementData(request, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
        data->SetValue(date, MD_VALUE_LINEARIZATION_DATE, 1, 0);
        d.Release();
        // The value set passed is empty, so the screen takes the date from the stored measurement
        // data, as the calibration line in TheCalibrationDateDecidesThePicture shows.
        screen->OnSensor(d.GetId(), request, CJXValueSet(), true);
    }
    // Ready, and the check run.
    void ReadyAndChecked()
    {
        // The ready status alone only shows the checking picture and waits for the delayed check;
        // calling the slot runs the check at once.
        screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
        screen->slotCheckStatusAndUpdatePixmap();
    }

    // Set by Open and replaced whenever a test rebuilds the sensor.
    devtest::TestDeviceController* device = nullptr;
    std::unique_ptr<CMSSensorCheck> screen;
};

TEST_F(SensorCheckTest, ReadyShowsTheCheckAndTheDelayedCheckRequestsTheDate)
{
    Open();
    // Before any status: no result, and type text 3015 filled with 3251.
    EXPECT_EQ(screen->GetShownPicture(), CMSSensorCheck::PICTURE_NO_RESULT);
    EXPECT_EQ(screen->m_pLSensorType->text(), "T3015 T3251");
    EXPECT_EQ(screen->m_pLRecommendation->text(), "T3022");
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
    EXPECT_EQ(screen->GetShownPicture(), CMSSensorCheck::PICTURE_CHECKING);
    EXPECT_EQ(screen->m_pLRecommendation->text(), "T3025");
    EXPECT_EQ(screen->m_pLSensorType->text(), "T3015 T3016");
    EXPECT_EQ(screen->m_pLEditVersion->text(), "1.05");
    // Ready alone issues no date request yet.
    EXPECT_EQ(screen->GetCalibrationDateRequest(), -1);
    // 1,500 ms later the check asks for the calibration date.
    EXPECT_TRUE(k4test::WaitFor([this] { return screen->GetCalibrationDateRequest() >= 0; }, 3000));
    // A language change while ready names the other argument.
    screen->OnLanguageChange();
    EXPECT_EQ(screen->m_pLSensorType->text(), "T3015 T3252");
}

TEST_F(SensorCheckTest, FirmwareAgainstTheFile)
{
    struct Case {
        const char* sensor;
        QByteArray file; // empty: no file
        bool upToDate;
    };
    // Sensor version against the file digits: 1.05 against 0106 and 0.99 against 0100 are
    // outdated. An equal or newer sensor, a missing file or a file without the guard counts as up
    // to date.
    const QList<Case> cases = {
        { "1.05", "0106", false },
        { "1.06", "0106", true },
        // Major and minor together: 2.01 is newer than 1.05.
        { "2.01", "0105", true },
        { "2.01", "0101", true },
        { "0.99", "0100", false },
        { "1.05", "", true },
        { "1.05", "guard missing", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 against %2").arg(c.sensor, QString(c.file)).toStdString());
        // Each case starts from a fresh device layer and no file, so no earlier sensor or file
        // leaks in.
        devtest::DeleteDeviceLayer();
        QFile::remove(k4test::SysPath("/data/lumvara.upg"));
        if (c.file == "guard missing") {
            // Without the guard constant the digits are not read as a version, and the case
            // expects up to date.
            ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/data/lumvara.upg"), ":01234560106\n"));
        } else if (!c.file.isEmpty()) {
            FirmwareFile(c.file);
        }
        Open(c.sensor);
        ReadyAndChecked();
        EXPECT_EQ(screen->IsFirmwareUpToDate(), c.upToDate);
        MvBoxAnswerer boxes;
        // The key 0x3008 is consumed either way; only an outdated sensor raises question 2638,
        // which the default answerer accepts.
        EXPECT_TRUE(screen->OnHardKey(0x3008));
        EXPECT_EQ(boxes.texts, c.upToDate ? QStringList() : QStringList { "T2638" });
    }
    // One switch to 40004 per outdated case: 1.05 against 0106, and 0.99 against 0100.
    EXPECT_EQ(manager.switchedTo, QList<int>({ 40004, 40004 }));
}

TEST_F(SensorCheckTest, TheCalibrationDateDecidesThePicture)
{
    struct Case {
        const char* date;
        bool upToDate;
        long picture;
        const char* recommendation;
    };
    // The clock stands at 15 December 2026.
    const QList<Case> cases = {
        { "14.12.2024", true, CMSSensorCheck::PICTURE_CHECKING, "T3025" },
        { "16.12.2024", true, CMSSensorCheck::PICTURE_IN_ORDER, "T3025" },
        { "01.06.2026", true, CMSSensorCheck::PICTURE_IN_ORDER, "T3025" },
        { "2026-06-01", true, CMSSensorCheck::PICTURE_IN_ORDER, "T3025" },
        { "", true, CMSSensorCheck::PICTURE_IN_ORDER, "T3025" },
        { "01.06.2026", false, CMSSensorCheck::PICTURE_UPGRADE, "T3027" },
        { "14.12.2024", false, CMSSensorCheck::PICTURE_CHECKING, "T3025" },
    };
    // 14.12.2024 and 16.12.2024 fall on either side of two years before the clock. The older date
    // keeps the checking picture even with newer firmware. The younger one gives in order, or the
    // upgrade picture with text 3027 when file 0109 outranks 1.05. An ISO date and an empty one
    // also count as in order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        devtest::DeleteDeviceLayer();
        QFile::remove(k4test::SysPath("/data/lumvara.upg"));
        // Only outdated cases get a file; with none the firmware counts as up to date.
        if (!c.upToDate) {
            FirmwareFile("0109");
        }
        Open("1.05");
        ReadyAndChecked();
        ASSERT_EQ(screen->IsFirmwareUpToDate(), c.upToDate);
        DateAnswer(c.date);
        EXPECT_EQ(screen->GetShownPicture(), c.picture);
        EXPECT_EQ(screen->m_pLRecommendation->text(), c.recommendation);
        EXPECT_EQ(screen->m_pLEditCalibration->text(), c.date);
        // Answering clears the pending request back to -1.
        EXPECT_EQ(screen->GetCalibrationDateRequest(), -1);
    }
}

TEST_F(SensorCheckTest, TheDateIsAskedOnceUntilAnsweredOrReset)
{
    // Pending: a second check asks nothing more.
    Open();
    ReadyAndChecked();
    const int pending = screen->GetCalibrationDateRequest();
    ASSERT_GE(pending, 0);
    // Counts the recorded take-value tasks that ask for the calibration date.
    auto dateRequests = [this] {
        int count = 0;
        for (const devtest::RecordedTask& t : device->Tasks())
            count += t.task.m_iTaskType == CMDTask::TASK_TAKE_VALUE
                && t.task.m_ValueSet.IsSet(MD_VALUE_LINEARIZATION_DATE);
        return count;
    };
    // The task reaches the device asynchronously, so the test waits for it before showing that a
    // second check adds none.
    ASSERT_TRUE(device->WaitFor([&] { return dateRequests() == 1; }));
    ReadyAndChecked();
    EXPECT_EQ(screen->GetCalibrationDateRequest(), pending);
    EXPECT_EQ(dateRequests(), 1);

    // A sensor that cannot be asked: the failure blocks until a reset.
    devtest::DeleteDeviceLayer();
    // This script lacks the date in its take mask, so the request cannot be served.
    device = PutCableSensor(ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL));
    Store(device, MD_VALUE_VERSION, QString("1.05"));
    screen.reset(new CMSSensorCheck(nullptr));
    screen->WindowCreated();
    ASSERT_TRUE(Activate(screen.get()));
    screen->WindowOpen();
    ReadyAndChecked();
    const int failed = screen->GetCalibrationDateRequest();
    // A failure is marked below -1, apart from the -1 of no request.
    EXPECT_LT(failed, -1);
    for (CMDCommon::EDeviceStatus status : { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR,
             CMDCommon::DEVICE_STATUS_POWER_ERROR, CMDCommon::DEVICE_STATUS_DEVICE_OFF }) {
        SCOPED_TRACE(int(status));
        // Before each status the ready check leaves the same failure code, whether it stands from
        // earlier or comes from a fresh attempt. Each status then clears the request to -1 and
        // resets readiness, firmware verdict, picture, type text and version line.
        ReadyAndChecked();
        EXPECT_EQ(screen->GetCalibrationDateRequest(), failed);
        screen->UpdateDeviceStatus(status);
        EXPECT_EQ(screen->GetCalibrationDateRequest(), -1);
        EXPECT_FALSE(screen->IsSensorReady());
        EXPECT_TRUE(screen->IsFirmwareUpToDate());
        EXPECT_EQ(screen->GetShownPicture(), CMSSensorCheck::PICTURE_NO_RESULT);
        EXPECT_EQ(screen->m_pLSensorType->text(), "T3015 T3017");
        EXPECT_TRUE(screen->m_pLEditVersion->text().isEmpty());
    }
}

TEST_F(SensorCheckTest, ASensorErrorOffersTheUpgradeAtOnce)
{
    Open();
    {
        // Before any ready or error status Enter does nothing, and is used up.
        MvBoxAnswerer boxes;
        EXPECT_TRUE(screen->OnHardKey(0x3008));
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    // A sensor error shows the upgrade picture at once, with no version read.
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_SENSOR_ERROR);
    EXPECT_EQ(screen->GetShownPicture(), CMSSensorCheck::PICTURE_UPGRADE);
    EXPECT_EQ(screen->m_pLRecommendation->text(), "T3027");
    EXPECT_TRUE(screen->m_pLEditVersion->text().isEmpty());
    {
        // The first question is answered with 0x3003 then 0x3008 and switches nowhere. The second,
        // answered with 0x3008 alone, switches to 40004.
        MvBoxAnswerer boxes({ { 0x3003, 0x3008 }, { 0x3008 } });
        screen->OnHardKey(0x3008);
        EXPECT_TRUE(manager.switchedTo.isEmpty());
        screen->OnHardKey(0x3008);
        EXPECT_EQ(boxes.texts, QStringList({ "T2638", "T2638" }));
    }
    EXPECT_EQ(manager.switchedTo, QList<int> { 40004 });
    // The menu's upgrade item goes there too.
    screen->OnMenuOption(CMSSensorCheck::MENU_FIRMWARE_UPGRADE);
    EXPECT_EQ(manager.switchedTo, QList<int>({ 40004, 40004 }));

    // Software type and unknown sensor: no refresh, the firmware line.
    for (CMDCommon::EDeviceStatus status :
        { CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR }) {
        SCOPED_TRACE(int(status));
        screen->UpdateDeviceStatus(status);
        EXPECT_EQ(screen->GetShownPicture(), CMSSensorCheck::PICTURE_NO_RESULT);
        EXPECT_EQ(screen->m_pLSensorType->text(), "T3015 T3026");
        EXPECT_TRUE(screen->m_pLEditVersion->text().isEmpty());
    }
    // Hint 2649 remains after both statuses.
    EXPECT_EQ(HintText(), "T2649");
}

TEST_F(SensorCheckTest, ThePortLineNamesTheRadioSensor)
{
    struct Case {
        int port;
        const char* line;
    };
    // RS232 shows text 938. Any radio port from the first to fifteen above it shows text 2582
    // filled with the same id string.
    const QList<Case> cases = {
        { CJXPort::PORT_RS232_1, "T938" },
        { CJXPort::PORT_RADIO_FIRST, "T2582 34ABCDEF" },
        { CJXPort::PORT_RADIO_FIRST + 15, "T2582 34ABCDEF" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        devtest::DeleteDeviceLayer();
        const int id = Register(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::EPort(c.port), "Brixel 1234ABCDEF", 0x12345678AB);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(OnChannel(id));
        // No activation here: creating and opening the screen is enough to fill the port line.
        screen.reset(new CMSSensorCheck(nullptr));
        screen->WindowCreated();
        screen->WindowOpen();
        EXPECT_EQ(screen->m_pLEditPort->text(), c.line);
        EXPECT_EQ(screen->GetSensorPort(), c.line);
    }
    devtest::DeleteDeviceLayer();
    screen.reset(new CMSSensorCheck(nullptr));
    // With no device layer the port getter gives an empty string.
    EXPECT_EQ(screen->GetSensorPort(), QString());
}
