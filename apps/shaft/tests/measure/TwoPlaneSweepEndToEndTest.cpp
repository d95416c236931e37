// A sweep on the measurement screen with the real Gyrenta and VeskGyr
// families against their simulated sensors on the pseudo-terminal of port 1,
// whose shafts turn with a clock the test drives.

#include "apps/shaft/measure/CSHGyrentaMeasurementSweepController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementSweepController.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "apps/shaft/tests/measure/SweepEndToEnd.h"
#include "basemodel/CBBaseMeasurement.h"
#include "common/CJXKorvathenSensor.h"
#include "common/CJXPort.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDCommon.h"
#include "frame/app/CJXApplication.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "tests/sim/gyrenta/GyrentaSimulator.h"
#include "tests/sim/vesk/VeskSimulator.h"
#include "tests/sim/vesk/VeskWire.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QList>

#include <functional>

class TwoPlaneSweepEndToEndTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        QMap<int, QString> texts = MeasureTexts();
        for (int n : { 1665, 1924, 1925, 1928, 1929, 2547, 2686, 2761, 3438, 3439 })
            texts.insert(n, QString("text %1").arg(n));
        texts.insert(1930, QString("text 1930 %1 %2"));
        k4test::UseEnglishTexts(texts);
        endtoend::InstallClocks();
        Coupling()->SetDiameter(100.0, "100");
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        delete screen;
        screen = nullptr;
        StopSensor();
        MeasureTest::TearDown();
        endtoend::RestoreClocks();
    }
    virtual void StopSensor() = 0;
    // How many readings the sensor has given, and the shaft's clock.
    virtual int Readings() const = 0;
    virtual void Turn(qint64 ms) = 0;

    bool TurnUntil(const std::function<bool()>& condition, double degreesPerReading)
    {
        return endtoend::TurnUntil(
            condition, [this] { return Readings(); }, [this](qint64 ms) { Turn(ms); }, degreesPerReading);
    }

    // A new document whose couplings have the sensor type, the sensor's
    // device on port 1 and the measurement screen on it in sweep mode.
    template <class TController>
    TController* OpenSweep(CJXKorvathenSensor::ESensorType sensorType, CMDCommon::EDeviceType deviceType)
    {
        Files();
        Coupling()->SetCouplingSensorType(sensorType);
        Coupling()->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
        m_lBefore = Coupling()->GetNumberOfMeasurements();
        const int id = CMDSensorModel::GetInstance()->AddDevice(deviceType, CJXPort::PORT_RS232_1);
        EXPECT_GE(id, 0);
        if (id < 0 || !CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id))
            return nullptr;
        // As the application wires every sensor it knows.
        CMDDeviceInterface* device = CMDSensorModel::GetInstance()->GetInterfaceFromId(id);
        if (!device || !CJXApplication::GetApp())
            return nullptr;
        device->SetEventReceiver(CJXApplication::GetApp()->GetHardwareEventsReceiver());
        if (!OpenScreen())
            return nullptr;
        return dynamic_cast<TController*>(screen->GetCurrentOvalController());
    }

    // Ready at rest, started by turning, finished with Enter after more than
    // 120 degrees; the coupling then holds one more measurement, used to
    // average and selected.
    void SweepAndStore(CSHMeasurementOvalController* sweep)
    {
        ASSERT_NE(sweep, nullptr);
        ASSERT_TRUE(TurnUntil([&] { return sweep->GetState() == CJXMeasurementController::SMS_READY; }, 0.0))
            << sweep->GetState() << " " << sweep->GetMessage().toStdString();
        ASSERT_TRUE(TurnUntil([&] { return sweep->IsMeasurementInProgress(); }, 2.0)) << sweep->GetState();
        ASSERT_TRUE(TurnUntil([&] { return sweep->GetAngleRange() >= 120.0; }, 6.0)) << sweep->GetAngleRange();

        // The finished sweep may go back to ready at once for the next one:
        // what counts is the stored measurement.
        screen->OnHardKey(0x3008);
        ASSERT_TRUE(TurnUntil([&] { return Coupling()->GetNumberOfMeasurements() > m_lBefore; }, 0.0))
            << sweep->GetState() << " " << HintText().toStdString() << " / " << StatusText().toStdString()
            << " / " << Coupling()->GetNumberOfMeasurements() - m_lBefore;

        ASSERT_EQ(Coupling()->GetNumberOfMeasurements(), m_lBefore + 1)
            << HintText().toStdString() << " / " << StatusText().toStdString();
        CBBaseMeasurement* newest = Coupling()->GetMeasurementAt(m_lBefore);
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(int(newest->GetMeasurementMode()), 1);
        EXPECT_TRUE(newest->GetUsedToAverage());
        EXPECT_EQ(Coupling()->GetSelectedMeasurement(), m_lBefore);
        EXPECT_TRUE(QFileInfo::exists(Files()->GetAutosaveFileName()));
    }

    long m_lBefore = 0;
};

class GyrentaSweepEndToEndTest : public TwoPlaneSweepEndToEndTest {
protected:
    void SetUp() override
    {
        TwoPlaneSweepEndToEndTest::SetUp();
        sensor.SetInternalParametersText(k4test::GyrentaSimulator::ParametersForTurning());
        k4test::GyrentaSimulator::TurningShaft shaft;
        shaft.offsetX1 = 120;
        shaft.offsetY1 = -80;
        shaft.radius1 = 300;
        shaft.offsetX2 = 60;
        shaft.offsetY2 = -40;
        shaft.radius2 = 500;
        shaft.startAngle = 10.0;
        sensor.StartTurning(shaft);
        ASSERT_TRUE(sensor.Start(k4test::SysPath("/dev/JXSerialPort0")));
    }
    void StopSensor() override { sensor.Stop(); }
    int Readings() const override
    {
        int count = 0;
        for (const k4test::GyrentaSimulator::Request& request : sensor.Requests())
            count += request.data == "c" || request.data == "s" ? 1 : 0;
        return count;
    }
    void Turn(qint64 ms) override { sensor.AdvanceTurningClock(ms); }
    int IndexOf(const QByteArray& data, int from = 0) const
    {
        const QList<k4test::GyrentaSimulator::Request> requests = sensor.Requests();
        for (int i = from; i < requests.size(); ++i)
            if (requests.at(i).data.startsWith(data))
                return i;
        return -1;
    }

    k4test::GyrentaSimulator sensor;
};

TEST_F(GyrentaSweepEndToEndTest, TurningShaftSweepIsStoredInTheCoupling)
{
    auto* sweep = OpenSweep<CSHGyrentaMeasurementSweepController>(
        CJXKorvathenSensor::SENSOR_TYPE_GYRENTA, CMDCommon::DEVICE_TYPE_GYRENTA);
    SweepAndStore(sweep);
    if (HasFatalFailure())
        return;

    // On the wire: the logging started, stopped with the first packet and
    // the further packets read until the empty one.
    const int startAt = IndexOf("\x02START ");
    ASSERT_GE(startAt, 0);
    const int stopAt = IndexOf("\x02STOP ", startAt + 1);
    ASSERT_GT(stopAt, startAt);
    // More than 120 degrees at a record a degree: the stop's packet and at
    // least seven more of sixteen records each, then the empty one.
    const QList<k4test::GyrentaSimulator::Request> requests = sensor.Requests();
    int packets = 0;
    for (int i = stopAt + 1; i < requests.size() && requests.at(i).data != "\x02START "; ++i)
        packets += requests.at(i).data == "\x02PACKET" ? 1 : 0;
    EXPECT_GE(packets, 8);
    for (const k4test::GyrentaSimulator::Request& request : sensor.Requests())
        EXPECT_TRUE(request.checkOk);
}

class VeskGyrSweepEndToEndTest : public TwoPlaneSweepEndToEndTest {
protected:
    static constexpr quint16 RESULT = 0x0303;
    static constexpr quint16 START_SWEEP = 0x030F;
    static constexpr quint16 STOP_SWEEP = 0x0310;
    static constexpr quint16 SWEEP_RESULT = 0x0311;

    void SetUp() override
    {
        TwoPlaneSweepEndToEndTest::SetUp();
        // Coordinates in millionths of a millimetre.
        k4test::VeskSensor::TurningShaft shaft;
        shaft.offsetX1 = 120000;
        shaft.offsetY1 = -80000;
        shaft.radius1 = 300000;
        shaft.offsetX2 = 60000;
        shaft.offsetY2 = -40000;
        shaft.radius2 = 500000;
        shaft.startAngle = 10.0;
        shaft.averagingMs = 100;
        sensor.StartTurning(shaft);
        ASSERT_TRUE(sensor.Start(k4test::SysPath("/dev/JXSerialPort0")));
    }
    void StopSensor() override { sensor.Stop(); }
    int Readings() const override
    {
        int count = 0;
        for (quint16 id : sensor.RequestIds())
            count += id == RESULT || id == SWEEP_RESULT ? 1 : 0;
        return count;
    }
    void Turn(qint64 ms) override { sensor.AdvanceTurningClock(ms); }

    k4test::VeskSimulator sensor { k4test::VeskWire::CLASS_VESKGYR };
};

TEST_F(VeskGyrSweepEndToEndTest, TurningShaftSweepIsStoredInTheCoupling)
{
    auto* sweep = OpenSweep<CSHGyrentaVESKMeasurementSweepController>(
        CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK, CMDCommon::DEVICE_TYPE_VESKGYR);
    SweepAndStore(sweep);
    if (HasFatalFailure())
        return;

    // On the wire: the logging started, its samples read, then stopped.
    const QList<quint16> ids = sensor.RequestIds();
    const int startAt = ids.indexOf(START_SWEEP);
    ASSERT_GE(startAt, 0);
    const int readAt = ids.indexOf(SWEEP_RESULT, startAt + 1);
    ASSERT_GT(readAt, startAt);
    EXPECT_GT(ids.indexOf(STOP_SWEEP, readAt + 1), readAt);
    EXPECT_FALSE(sensor.IsLogging());
    EXPECT_EQ(sensor.Sensor().rejectedRequests, 0);
}
