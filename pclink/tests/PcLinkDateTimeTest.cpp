#include "frame/tests/AppFixture.h"
#include "pclink/CPCCommunicationManager.h"
#include "pclink/CPCDateTimeServer.h"
#include "pclink/tests/PcLinkFixture.h"

// The date and time as the PC reads it: 16-bit fields, little-endian.
static QByteArray PcLinkDateFields(std::initializer_list<int> fields)
{
    QByteArray bytes;
    for (const int field : fields) {
        bytes.append(char(field & 0xFF));
        bytes.append(char((field >> 8) & 0xFF));
    }
    return bytes;
}

TEST(PcLinkDateTimeServerTest, WithoutHardwareServicesTheClockIsReadButNeverSet)
{
    HardwareFakeClock clock;
    CJXSystemClock::SetInstance(&clock);
    const QDateTime when(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::LocalTime);
    clock.now = when.toMSecsSinceEpoch();
    CPCDateTimeServer server;
    CPCByteBuffer answer;
    EXPECT_EQ(server.HandleDateTimeTelegram(0x0991, nullptr, &answer), 1);
    EXPECT_EQ(QByteArray(answer.GetBuffer(), int(answer.GetLength())),
        PcLinkDateFields({ 13, 3, 2015, 7, 29, 50 }));

    CPCByteBuffer request;
    const QByteArray data = k4test::PcClient::DateTimeData(when, 3);
    request.Append(data.constData(), static_cast<unsigned long>(data.size()));
    CPCDateTimeServer::SetTimeZoneToBeSet(CPCDateTimeServer::NO_TIME_ZONE);
    CPCByteBuffer none;
    EXPECT_EQ(server.HandleDateTimeTelegram(0x0992, &request, &none), 2);
    EXPECT_EQ(CPCDateTimeServer::GetTimeZoneToBeSet(), CPCDateTimeServer::NO_TIME_ZONE);
    for (const long other : { 0x0990L, 0x0993L, 0x099FL })
        EXPECT_EQ(server.HandleDateTimeTelegram(other, &request, &none), 2) << other;
    EXPECT_EQ(none.GetLength(), 0u);
    CJXSystemClock::SetInstance(nullptr);
}

class PcLinkDateTimeTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        CPCLinkTiming::s_iStartDelayMs = 0;
        CPCLinkTiming::s_iOpenRetryMs = 20;
        CPCLinkTiming::s_iDriverSleepMs = 0;
        CPCLinkTiming::s_iSecondMs = 50;
        ASSERT_TRUE(k4test::PcClient::SetConnectionState(1));
        ASSERT_TRUE(pc.Open());
        ASSERT_TRUE(app->Initialize());
        unit = CJXHardware::GetHardwareUnit();
        ASSERT_NE(unit, nullptr);
    }
    void TearDown() override
    {
        pc.Close();
        AppFixture::TearDown();
        CPCLinkTiming::Restore();
    }

    // The request until the link, which may still be opening its port,
    // answers it.
    bool Ask(uint16_t code, const QByteArray& data, k4test::PcClient::Answer& answer)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000)
            if (pc.Request(code, data, answer, 200))
                return true;
        return false;
    }

    k4test::PcClient pc;
    CJXHardwareUnit* unit = nullptr;
};

TEST_F(PcLinkDateTimeTest, ThePcReadsTheClockAndTheTimeZone)
{
    unit->SetTimeZone(4);
    clock.now = QDateTime(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::LocalTime).toMSecsSinceEpoch();
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(0x0991, QByteArray(), answer)) << qPrintable(pc.Error());
    EXPECT_EQ(answer.code, 1u);
    EXPECT_EQ(answer.data, PcLinkDateFields({ 13, 3, 2015, 7, 29, 50, 4 }));
}

TEST_F(PcLinkDateTimeTest, ThePcSetsTheClockThroughTheApplication)
{
    unit->SetTimeZone(0);
    const QDateTime when(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::LocalTime);
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(0x0992, k4test::PcClient::DateTimeData(when, CPCDateTimeServer::NO_TIME_ZONE), answer));
    EXPECT_EQ(answer.code, 1u);
    ASSERT_TRUE(WaitFor([&] { return !clock.settings.isEmpty(); }));
    EXPECT_EQ(clock.settings.last().first, when.toSecsSinceEpoch());
    EXPECT_EQ(unit->GetTimeZone(), 0);

    ASSERT_TRUE(Ask(0x0992, k4test::PcClient::DateTimeData(when, 7), answer));
    EXPECT_EQ(answer.code, 1u);
    ASSERT_TRUE(WaitFor([&] { return unit->GetTimeZone() == 7; }));
    QString stored;
    ASSERT_TRUE(Profile()->GetParam("SYS_TIME_ZONE", stored));
    EXPECT_EQ(stored, QString("GMT-3:30"));
}

TEST_F(PcLinkDateTimeTest, ImpossibleOrShortRequestsAreRefused)
{
    const QDateTime when(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::LocalTime);
    QByteArray month13 = k4test::PcClient::DateTimeData(when, 0);
    month13[2] = 13;
    QByteArray hour25 = k4test::PcClient::DateTimeData(when, 0);
    hour25[6] = 25;
    for (const QByteArray& data : { k4test::PcClient::DateTimeData(when, 0).left(10), month13, hour25 }) {
        k4test::PcClient::Answer answer;
        ASSERT_TRUE(Ask(0x0992, data, answer));
        EXPECT_EQ(answer.code, 2u) << data.toHex().constData();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(clock.settings.isEmpty());
}
