// A sweep on the measurement screen with the real Brixel family against the
// simulated sensor on the pseudo-terminal of port 1, whose shaft turns with
// a clock the test drives.

#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementSweepController.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "apps/shaft/tests/measure/SweepEndToEnd.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "frame/app/CJXApplication.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "devcore/framework/CMDSensorModel.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "tests/sim/brixel/BrixelSimulator.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QList>

#include <functional>

class BrixelSweepEndToEndTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        QMap<int, QString> texts = MeasureTexts();
        for (int n : { 1665, 1924, 1925, 1928, 1929, 2686, 2761 })
            texts.insert(n, QString("text %1").arg(n));
        texts.insert(1930, QString("text 1930 %1 %2"));
        k4test::UseEnglishTexts(texts);
        endtoend::InstallClocks();
        Coupling()->SetDiameter(100.0, "100");

        sensor.SetGyrentaFraming(true);
        sensor.SetSoftwareType(-1024);
        k4test::BrixelSimulator::TurningShaft shaft;
        shaft.offsetX = 120;
        shaft.offsetY = -80;
        shaft.angularity = 300;
        shaft.startAngle = 10.0;
        sensor.StartTurning(shaft);
        ASSERT_TRUE(sensor.Start(k4test::SysPath("/dev/JXSerialPort0")));
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        delete screen;
        screen = nullptr;
        sensor.Stop();
        MeasureTest::TearDown();
        endtoend::RestoreClocks();
    }
    bool TurnUntil(const std::function<bool()>& condition, double degreesPerReading)
    {
        return endtoend::TurnUntil(
            condition, [this] { return Readings(); },
            [this](qint64 ms) { sensor.AdvanceTurningClock(ms); }, degreesPerReading);
    }
    int Readings() const
    {
        int count = 0;
        for (const k4test::BrixelSimulator::Request& request : sensor.Requests()) {
            const QByteArray& c = request.command;
            count += c == "point" || c.startsWith("apoint") || c.startsWith("spoint") || c == "mpoint" ? 1 : 0;
        }
        return count;
    }
    int IndexOf(const QByteArray& command, int from = 0) const
    {
        const QList<k4test::BrixelSimulator::Request> requests = sensor.Requests();
        for (int i = from; i < requests.size(); ++i)
            if (requests.at(i).command.startsWith(command))
                return i;
        return -1;
    }

    k4test::BrixelSimulator sensor;
};

TEST_F(BrixelSweepEndToEndTest, TurningStartsTheSweepAndEnterStoresItInTheCoupling)
{
    // A new document with the program's file controller, which keeps the autosave file.
    Files();
    Coupling()->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    const long before = Coupling()->GetNumberOfMeasurements();
    const int id = CMDSensorModel::GetInstance()->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
    // As the application wires every sensor it knows.
    CMDDeviceInterface* device = CMDSensorModel::GetInstance()->GetInterfaceFromId(id);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(CJXApplication::GetApp(), nullptr);
    device->SetEventReceiver(CJXApplication::GetApp()->GetHardwareEventsReceiver());
    ASSERT_NE(OpenScreen(), nullptr);
    auto* sweep = dynamic_cast<CSHMeasurementSweepController*>(screen->GetCurrentOvalController());
    ASSERT_NE(sweep, nullptr);

    // Still: the sensor becomes ready and the shaft has not turned.
    ASSERT_TRUE(TurnUntil([&] { return sweep->GetState() == CJXMeasurementController::SMS_READY; }, 0.0))
        << sweep->GetState() << " " << sweep->GetMessage().toStdString();
    // Turning starts the sweep by itself.
    ASSERT_TRUE(TurnUntil([&] { return sweep->IsMeasurementInProgress(); }, 2.0)) << sweep->GetState();
    const double start = sweep->GetStartAngle();
    ASSERT_TRUE(TurnUntil([&] { return sweep->GetAngleRange() >= 120.0; }, 6.0)) << sweep->GetAngleRange();
    EXPECT_GE(start, 10.0);
    // The user holds the shaft a while before pressing Enter: the sensor
    // logs the same reading more often than it logged the turning shaft's.
    const int turned = Readings();
    ASSERT_TRUE(TurnUntil([&] { return Readings() >= 2 * turned; }, 0.0)) << Readings();

    // Enter asks for the sweep's result; the screen waits for it, then
    // stores it before it shows the sweep finished. The finished sweep goes
    // back to ready with the next reading, for the next one: what counts is
    // the stored measurement.
    screen->OnHardKey(0x3008);
    ASSERT_EQ(sweep->GetState(), CJXMeasurementController::SMS_MEASURING_WAIT) << StatusText().toStdString();
    ASSERT_TRUE(TurnUntil([&] { return sweep->GetState() != CJXMeasurementController::SMS_MEASURING_WAIT; }, 0.0));

    ASSERT_EQ(Coupling()->GetNumberOfMeasurements(), before + 1) << HintText().toStdString() << " / " << StatusText().toStdString();
    auto* newest = qobject_cast<CBBrixelMeasurement*>(Coupling()->GetMeasurementAt(before));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(int(newest->GetMeasurementMode()), 1);
    EXPECT_TRUE(newest->GetUsedToAverage());
    EXPECT_EQ(Coupling()->GetSelectedMeasurement(), before);
    EXPECT_TRUE(QFileInfo::exists(Files()->GetAutosaveFileName()));

    // On the wire: the sweep started (clear, then sweep: the Brixel sensor's
    // stop has no request of its own), then the ellipse, then the angles.
    const QList<k4test::BrixelSimulator::Request> requests = sensor.Requests();
    const int ellipseAt = IndexOf("elli");
    ASSERT_GT(ellipseAt, 0);
    int sweepAt = -1;
    for (int i = 0; i < ellipseAt; ++i)
        if (requests.at(i).command == "sweep")
            sweepAt = i;
    ASSERT_GT(sweepAt, 0);
    EXPECT_TRUE(requests.at(sweepAt - 1).command.startsWith("clear"));
    EXPECT_GT(IndexOf("angs", ellipseAt + 1), ellipseAt);
    for (const k4test::BrixelSimulator::Request& request : requests)
        EXPECT_TRUE(request.crcOk);
}
