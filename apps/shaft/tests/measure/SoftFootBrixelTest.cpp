// The soft-foot screen with the real Brixel family against the simulated
// sensor on the pseudo-terminal of port 1: the shaft is held at 90 degrees,
// and the sensor's last digit wanders as a real detector's does.

#include "apps/shaft/measure/CSHSoftFoot.h"
#include "apps/shaft/measure/CSHSoftFootController.h"
#include "apps/shaft/measure/CSHSoftFootModel.h"
#include "apps/shaft/results/CSHSoftFootControl.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CJXApplication.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/train/CBFoot.h"
#include "tests/sim/brixel/BrixelSimulator.h"
#include "tests/support/TestSupport.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

namespace {

void SoftFootBrixelNoSleep(int) { }

} // namespace

class SoftFootBrixelTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        QMap<int, QString> texts = MeasureTexts();
        for (int n : { 215, 1694, 1808, 1822, 1826, 1832, 1834, 1863, 1865, 1866, 1867, 1868, 1869, 1870, 1871,
                 1872, 1873, 1934, 1958, 1974, 2186, 2222, 2246, 2426, 2427, 2545, 2546, 2557, 2670, 2671, 2672,
                 2673, 3275, 3324, 3393, 3443 })
            texts.insert(n, QString("text %1").arg(n));
        texts.insert(3394, "text 3394 %1");
        texts.insert(1865, "text 1865 %1");
        k4test::UseEnglishTexts(texts);
        m_savedSleep = CMDBaseDeviceController::s_pfnSleepMs;
        CMDBaseDeviceController::s_pfnSleepMs = &SoftFootBrixelNoSleep;

        m_pFeet = FirstMachineOnTwoFeet();
        ASSERT_NE(m_pFeet, nullptr);

        sensor.SetGyrentaFraming(true);
        sensor.SetSoftwareType(-1024);
        k4test::BrixelSimulator::TurningShaft shaft;
        shaft.offsetX = 120;
        shaft.offsetY = -80;
        shaft.angularity = 300;
        shaft.startAngle = 90.0;
        shaft.jitter = 1;
        sensor.StartTurning(shaft);
        ASSERT_TRUE(sensor.Start(k4test::SysPath("/dev/JXSerialPort0")));
    }
    void TearDown() override
    {
        if (m_pScreen)
            m_pScreen->WindowClose();
        delete m_pScreen;
        m_pScreen = nullptr;
        sensor.Stop();
        CMDBaseDeviceController::s_pfnSleepMs = m_savedSleep;
        MeasureTest::TearDown();
    }

    CSHSoftFoot* OpenOnTheSensor()
    {
        const int id = CMDSensorModel::GetInstance()->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
        if (id < 0 || !CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id))
            return nullptr;
        CMDDeviceInterface* device = CMDSensorModel::GetInstance()->GetInterfaceFromId(id);
        if (!device || !CJXApplication::GetApp())
            return nullptr;
        device->SetEventReceiver(CJXApplication::GetApp()->GetHardwareEventsReceiver());
        CSHTrainController::SetSensorTypeFromDeviceType(CMDCommon::DEVICE_TYPE_BRIXEL);
        m_pScreen = dynamic_cast<CSHSoftFoot*>(manager->CreateWindow(CSHWindow::WINDOW_SOFT_FOOT));
        if (!m_pScreen)
            return nullptr;
        m_pScreen->WindowCreated();
        m_pScreen->show();
        m_pScreen->WindowOpen();
        return m_pScreen;
    }

    // Processes events until the condition holds; two minutes are a limit
    // for a hung screen, not a measure.
    static bool Until(const std::function<bool()>& condition)
    {
        return k4test::WaitFor(condition, 120000);
    }

    // Every reading the sensor gave, and the averaged ones among them.
    int Readings() const { return Requested({ "point", "apoint", "spoint", "mpoint" }); }
    int AveragedReadings() const { return Requested({ "apoint" }); }
    int Requested(const QList<QByteArray>& kinds) const
    {
        int count = 0;
        for (const k4test::BrixelSimulator::Request& request : sensor.Requests())
            count += kinds.contains(request.command.split(' ').value(0)) ? 1 : 0;
        return count;
    }

    k4test::BrixelSimulator sensor;
    CSHSoftFoot* m_pScreen = nullptr;
    CBSFFeetState* m_pFeet = nullptr;

private:
    void (*m_savedSleep)(int) = nullptr;
};

// A real detector's readings are never still: the held shaft's readings
// wander by a thousandth on every request. Each foot still takes two Enters,
// as long as each waits for the reading the one before asked for: the first
// Enter of a foot asks for two averaged readings (the first starts the foot
// as if Enter had been pressed, the second is its reference), the second
// Enter for one.
TEST_F(SoftFootBrixelTest, EveryFootTakesTwoEntersWhileTheReadingsWander)
{
    ASSERT_NE(OpenOnTheSensor(), nullptr);
    CSHSoftFootController& controller = m_pScreen->GetController();
    ASSERT_TRUE(Until([&] {
        return controller.GetState() == CJXMeasurementController::SMS_READY && m_pScreen->IsSensorAtRequiredAngle();
    })) << controller.GetState() << " " << StatusText().toStdString();
    // The wandering readings reach the screen before the first foot.
    const int polled = Readings();
    ASSERT_TRUE(Until([&] { return Readings() > polled + 4; }));

    const auto idle = [&] {
        return !controller.IsMeasurementInProgress() || controller.GetState() == CJXMeasurementController::SMS_MEASURING;
    };
    for (int foot = 1; foot <= 4; ++foot) {
        SCOPED_TRACE(foot);
        ASSERT_EQ(m_pScreen->GetSoftFootControl()->GetSelectedFoot(), foot);
        const int averaged = AveragedReadings();
        EXPECT_TRUE(m_pScreen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
        ASSERT_TRUE(Until([&] { return m_pScreen->GetModel().IsStarted() && idle(); }))
            << controller.GetState() << " " << HintText().toStdString();
        EXPECT_EQ(AveragedReadings(), averaged + 2);
        EXPECT_EQ(HintText(), CITranslator::Str(1870));

        EXPECT_TRUE(m_pScreen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
        ASSERT_TRUE(Until([&] { return controller.GetState() == CJXMeasurementController::SMS_FINISHED; }))
            << controller.GetState() << " " << HintText().toStdString();
        EXPECT_EQ(AveragedReadings(), averaged + 3);
        EXPECT_FALSE(m_pScreen->GetModel().IsStarted());
    }
    EXPECT_TRUE(m_pScreen->GetSoftFootControl()->IsEveryFootMeasured());
    EXPECT_EQ(HintText(), CITranslator::Str(1867));
    for (CBFoot::ELocation location : { CBFoot::LOCATION_FARTHER, CBFoot::LOCATION_CLOSER })
        for (int index : { 0, 1 })
            EXPECT_TRUE(m_pFeet->GetFootAt(location, index)->IsSFCalculated()) << location << " " << index;
}

// An Enter while the screen still waits for the reading the one before
// asked for is answered with "please wait" and asks for nothing: a user (or
// a run's keys) that does not wait for the reading leaves the foot without
// its second reading.
TEST_F(SoftFootBrixelTest, AnEnterBeforeTheAwaitedReadingCameIsRefused)
{
    ASSERT_NE(OpenOnTheSensor(), nullptr);
    CSHSoftFootController& controller = m_pScreen->GetController();
    ASSERT_TRUE(Until([&] {
        return controller.GetState() == CJXMeasurementController::SMS_READY && m_pScreen->IsSensorAtRequiredAngle();
    })) << controller.GetState() << " " << StatusText().toStdString();
    const int averaged = AveragedReadings();
    m_pScreen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER);
    ASSERT_EQ(controller.GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_TRUE(m_pScreen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
    EXPECT_EQ(HintText(), CITranslator::Str(1808));

    ASSERT_TRUE(Until([&] {
        return m_pScreen->GetModel().IsStarted() && controller.GetState() == CJXMeasurementController::SMS_MEASURING;
    })) << controller.GetState();
    // Nothing more is asked for: the foot waits for its second reading.
    const int polled = Readings();
    ASSERT_TRUE(Until([&] { return Readings() > polled + 4; }));
    EXPECT_EQ(AveragedReadings(), averaged + 2);
    EXPECT_TRUE(controller.IsMeasurementInProgress());
    EXPECT_FALSE(m_pScreen->GetModel().IsComplete());
}
