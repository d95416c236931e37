/*
 * Runs the Brixel and Gyrenta sensor simulators against the real telegram classes. The line tests
 * start a simulator on the shared port path, open the same path with SimLinePort and exchange real
 * requests through it. Answers may arrive split into pieces, be shaped by queued faults, or not
 * come at all. Each test then checks the parsed fields and the requests the simulator recorded, in
 * order. The turning tests move a simulated shaft by an explicit clock: Brixel requests go
 * straight to Respond through TurningExchange, Gyrenta ones over the line, and sweep logging is
 * checked against that clock. Each queued fault shapes one answer, in the order of the requests.
 */
#include "platform/CJXPlatform.h"
#include "devproto/CMDBrixelAngsTelegram.h"
#include "devproto/CMDBrixelAveragePointTelegram.h"
#include "devproto/CMDBrixelAverageSetTelegram.h"
#include "devproto/CMDBrixelClearTelegram.h"
#include "devproto/CMDBrixelEllipseTelegram.h"
#include "devproto/CMDBrixelPointTelegram.h"
#include "devproto/CMDBrixelSweepTelegram.h"
#include "devproto/CMDBrixelVersionTelegram.h"
#include "devproto/CMDGyrentaSingleDataTelegram.h"
#include "devproto/CMDGyrentaSweepPacketTelegram.h"
#include "devproto/CMDGyrentaSweepResendTelegram.h"
#include "devproto/CMDGyrentaSweepStartTelegram.h"
#include "devproto/CMDGyrentaSweepStopTelegram.h"
#include "devproto/CMDGyrentaSweepTelegram.h"
#include "devproto/CMDGyrentaVersionTelegram.h"
#include "tests/sim/brixel/BrixelSimulator.h"
#include "tests/sim/gyrenta/GyrentaSimulator.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QLinkedList>
#include <QList>

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The program's side of the line: the port opened raw, each request written
// and the growing answer offered to the telegram until it is complete, fails
// or the time runs out (the transport's reading loop in small).
class SimLinePort {
public:
    // Opens the path read-write without taking it as the controlling terminal, then switches the
    // line to raw mode so binary answers arrive byte for byte, with no echo or line editing. If
    // tcgetattr fails, the line keeps its settings. IsOpen reports only whether open succeeded.
    explicit SimLinePort(const QString& path)
    {
        m_fd = open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw;
        if (m_fd >= 0 && tcgetattr(m_fd, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(m_fd, TCSANOW, &raw);
        }
    }
    ~SimLinePort()
    {
        // Only a descriptor that open returned is closed, so a failed open leaves nothing to
        // release.
        if (m_fd >= 0)
            close(m_fd);
    }
    bool IsOpen() const { return m_fd >= 0; }

    // The last status of ParseAnswer; -2 when the time ran out.
    int Exchange(CMDTelegram& telegram, int timeoutMs = 2000)
    {
        // The request pointer from CreateRequest is dereferenced into a local array and written in
        // one call; a short or failed write returns -100 at once, without reading.
        const QByteArray request = *telegram.CreateRequest();
        if (write(m_fd, request.constData(), size_t(request.size())) != request.size())
            return -100;
        // Cleared so the answer holds only this exchange's bytes, which Answer() then returns to
        // the test.
        m_answer.clear();
        // The deadline is fixed once and each poll waits only the time left, so an answer in many
        // pieces still gets at most timeoutMs in total.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now())
                                  .count();
            // The parser's own status for a partial answer is also ANSWER_INCOMPLETE, so the
            // caller cannot tell silence from a cut-off answer; both end here.
            if (left <= 0)
                return CMDTelegram::ANSWER_INCOMPLETE;
            pollfd fd = { m_fd, POLLIN, 0 };
            // A poll that times out or fails just goes round again; only the deadline check ends
            // the loop.
            if (poll(&fd, 1, int(left)) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            // End of file or a read error is not fatal either; the loop keeps waiting until the
            // deadline.
            if (n <= 0)
                continue;
            // The whole answer so far is parsed again after every read. With pieces of 7 bytes the
            // telegram may see 7, then 14, then 20 bytes. Any status but incomplete, errors
            // included, ends the exchange.
            m_answer.append(buffer, int(n));
            const int status = telegram.ParseAnswer(m_answer);
            if (status != CMDTelegram::ANSWER_INCOMPLETE)
                return status;
        }
    }
    const QByteArray& Answer() const { return m_answer; }

private:
    int m_fd = -1;
    QByteArray m_answer;
};

// Both the simulator and the program side open this one path, passed through CJXPlatform::Path.
QString SimLinePath()
{
    return CJXPlatform::Path("/dev/JXSerialPort0");
}

} // namespace

TEST(GyrentaSimulatorLine, SingleDataAndVersionInPieces)
{
    // The sensor answers only address '3'; the request to address 4 further down gets no answer.
    k4test::GyrentaSimulator sensor('3');
    ASSERT_TRUE(sensor.Start(SimLinePath()));
    k4test::GyrentaSimulator::Reading reading;
    // Values are given in thousandths and parsed to units: 1234 gives 1.234 and -250 gives -0.25.
    reading.x1 = 1234;
    reading.y1 = -567;
    reading.x2 = -8;
    reading.y2 = 4000;
    reading.deviationY2 = 12;
    reading.inclinometerX = -250;
    reading.firstWord = 0x0400;
    reading.secondWord = 0x0048;
    sensor.SetReading(reading);
    // The simulator sends the answer in pieces of 7 bytes, as the write count check below relies
    // on.
    sensor.SetPieces(7, 3);
    SimLinePort port(SimLinePath());
    ASSERT_TRUE(port.IsOpen());

    CMDGyrentaSingleDataTelegram single;
    single.SetAddress(3);
    // Writes are counted from here, so only this answer's pieces count. A 20-byte answer in pieces
    // of 7 gives (20 + 6) / 7 = 3 writes.
    const int writes = sensor.WriteCount();
    const int singleResult = port.Exchange(single);
    // A complete answer parses to its own length, so this also shows the buffer held exactly one
    // answer and no leftover bytes.
    ASSERT_EQ(singleResult, port.Answer().size());
    // Each piece went out on its own; how many reads met them depends on
    // the scheduler.
    EXPECT_EQ(sensor.WriteCount() - writes, (port.Answer().size() + 6) / 7);
    EXPECT_DOUBLE_EQ(single.m_dX1, 1.234);
    EXPECT_DOUBLE_EQ(single.m_dY1, -0.567);
    EXPECT_DOUBLE_EQ(single.m_dX2, -0.008);
    EXPECT_DOUBLE_EQ(single.m_dY2, 4.0);
    EXPECT_DOUBLE_EQ(single.m_dDeviationY2, 0.012);
    EXPECT_DOUBLE_EQ(single.m_dInclinometerX, -0.25);
    EXPECT_DOUBLE_EQ(single.m_dTemperature, 21.5);
    EXPECT_EQ(single.m_usFirstStatusWord, 0x0400);
    EXPECT_EQ(single.m_usSecondStatusWord, 0x0048);

    CMDGyrentaVersionTelegram version;
    version.SetAddress(3);
    // The version answer names firmware kind 1, and its text must contain the string the telegram
    // class itself reports as its version.
    ASSERT_GT(port.Exchange(version), 0);
    EXPECT_EQ(version.m_iFirmwareKind, 1);
    EXPECT_TRUE(version.m_TextC.contains(CMDGyrentaVersionTelegram::GetVersionString()));

    // Requests to another sensor are recorded and not answered.
    CMDGyrentaVersionTelegram other;
    other.SetAddress(4);
    // The short 100 ms timeout keeps the unanswered request from holding the test for the default
    // 2000 ms.
    EXPECT_EQ(port.Exchange(other, 100), CMDTelegram::ANSWER_INCOMPLETE);

    // Waiting for three recorded requests includes the unanswered one. They are recorded in order:
    // 's' for the single data, 'v' for the version, then the one for address '4'.
    ASSERT_TRUE(sensor.WaitForRequests(3, 1000));
    const auto requests = sensor.Requests();
    EXPECT_EQ(requests.at(0).address, '3');
    EXPECT_EQ(requests.at(0).data, QByteArray("s"));
    EXPECT_TRUE(requests.at(0).checkOk);
    EXPECT_EQ(requests.at(1).data, QByteArray("v"));
    EXPECT_EQ(requests.at(2).address, '4');
}

TEST(GyrentaSimulatorLine, FaultsReachTheParser)
{
    k4test::GyrentaSimulator sensor;
    ASSERT_TRUE(sensor.Start(SimLinePath()));
    SimLinePort port(SimLinePath());
    ASSERT_TRUE(port.IsOpen());
    using Fault = k4test::GyrentaSimulator::Fault;
    // The faults go one per request: a damaged tail, an answer from another address, silence, and
    // then a normal answer.
    sensor.QueueFaults({ Fault::CORRUPT_TAIL, Fault::OTHER_ADDRESS, Fault::SILENT, Fault::NONE });

    CMDGyrentaVersionTelegram version;
    // The damaged tail still completes the framing, but the check fails, so the exchange ends with
    // a CRC error rather than running out of time.
    EXPECT_EQ(port.Exchange(version), CMDTelegram::ANSWER_CRC_ERROR);
    // The framing takes an answer from another address; the header check tells.
    ASSERT_GT(port.Exchange(version), 0);
    // A normal answer passes the header check against '0' (see the end of this test); this one
    // fails it and passes against 'X'.
    EXPECT_EQ(version.ValidateAnswerHeader('0'), CMDTelegram::ANSWER_INVALID_HEADER);
    EXPECT_EQ(version.ValidateAnswerHeader('X'), 0);
    // The SILENT fault leaves the request unanswered; 150 ms is enough to see the deadline pass.
    EXPECT_EQ(port.Exchange(version, 150), CMDTelegram::ANSWER_INCOMPLETE);
    // Noise on the line before the answer is skipped.
    sensor.SendRaw("\x01garbage;");
    ASSERT_TRUE(sensor.WaitForSent(1000));
    ASSERT_GT(port.Exchange(version), 0);
    EXPECT_EQ(version.ValidateAnswerHeader('0'), 0);
}

TEST(GyrentaSimulatorLine, SweepOfThreePacketsWithResend)
{
    using Sim = k4test::GyrentaSimulator;
    Sim sensor;
    ASSERT_TRUE(sensor.Start(SimLinePath()));
    // Record i carries x1 = i thousandths, so the order shows in the values.
    QList<QByteArray> packets;
    int index = 0;
    // Three packets of 2, 1 and 3 records give indices 0 to 5. The fifth Record argument is 100 +
    // index, which shows up as x2 (103 to 105 in the last packet).
    for (int records : { 2, 1, 3 }) {
        QByteArray packet;
        for (int r = 0; r < records; ++r, ++index)
            packet += Sim::Record(index, -index, 10, 20, 100 + index, 0, 0x0400, 0x0010);
        packets << packet;
    }
    sensor.SetSweepPackets(packets);
    // Answers go out in pieces of 5 bytes.
    sensor.SetPieces(5, 2);
    // The second packet arrives damaged once, the resend is refused once.
    sensor.QueueFaults({ Sim::Fault::NONE, Sim::Fault::NONE, Sim::Fault::CORRUPT_TAIL, Sim::Fault::REFUSE });
    SimLinePort port(SimLinePath());
    ASSERT_TRUE(port.IsOpen());

    CMDGyrentaSweepStartTelegram start;
    // The start acknowledgement is three bytes long, so a complete parse returns 3.
    ASSERT_EQ(port.Exchange(start), 3);
    EXPECT_TRUE(start.m_bAcknowledge);

    QList<double> x1;
    QList<double> x2;
    CMDGyrentaSweepStopTelegram stop;
    // The stop answer already carries the first packet, with its 2 records.
    ASSERT_GT(port.Exchange(stop), 0);
    ASSERT_TRUE(stop.m_bAnswer);
    EXPECT_EQ(stop.m_iRecordCount, 2);
    for (double v : stop.m_X1)
        x1 << v;

    CMDGyrentaSweepPacketTelegram packet;
    EXPECT_EQ(port.Exchange(packet), CMDTelegram::ANSWER_CRC_ERROR);
    CMDGyrentaSweepResendTelegram resend;
    // A refused resend is also three bytes long, with m_bAnswer false. The accepted resend below
    // is longer and carries the single record of packet two.
    ASSERT_EQ(port.Exchange(resend), 3);
    EXPECT_FALSE(resend.m_bAnswer);
    ASSERT_GT(port.Exchange(resend), 3);
    ASSERT_TRUE(resend.m_bAnswer);
    EXPECT_EQ(resend.m_iRecordCount, 1);
    for (double v : resend.m_X1)
        x1 << v;
    // Only packet three (3 records) comes through here; the next request gets an answer with no
    // records, which ends the loop.
    for (;;) {
        ASSERT_GT(port.Exchange(packet), 0);
        ASSERT_TRUE(packet.m_bAnswer);
        if (packet.m_iRecordCount == 0)
            break;
        for (double v : packet.m_X1)
            x1 << v;
        for (double v : packet.m_X2)
            x2 << v;
        EXPECT_EQ(packet.m_FirstStatusWords.first(), 0x0400);
        EXPECT_EQ(packet.m_InclinometerY.first(), double(20 * 0.001f));
    }
    // The x1 values are collected in packet order: 2 from stop, 1 from the resend, 3 from the
    // loop. Any reordering or dropped record would show in the values.
    ASSERT_EQ(x1.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(x1.at(i), double(float(i) * 0.001f)) << i;
    // Only packet three's records were collected into x2, hence indices 3 to 5 only.
    EXPECT_EQ(x2, (QList<double> { double(103 * 0.001f), double(104 * 0.001f), double(105 * 0.001f) }));

    // Seven requests: start, stop, packet, resend, resend, packet, packet, so index 1 is the stop
    // and index 3 the first resend.
    ASSERT_TRUE(sensor.WaitForRequests(7, 1000));
    const auto requests = sensor.Requests();
    EXPECT_EQ(requests.at(1).data, QByteArray("\x02STOP 0000DBC0"));
    EXPECT_EQ(requests.at(3).data, QByteArray("\x02RESEND"));
    // checkOk on every request shows that each request the program side built passed the
    // simulator's check.
    for (const auto& r : requests)
        EXPECT_TRUE(r.checkOk);
}

TEST(BrixelSimulatorLine, PointsEllipseAndVersionInPieces)
{
    k4test::BrixelSimulator sensor;
    ASSERT_TRUE(sensor.Start(SimLinePath()));
    k4test::BrixelSimulator::Reading reading;
    reading.x = 1236;
    reading.y = -567;
    reading.angle = -1800;
    reading.firstWord = 0x0510;
    reading.secondWord = 0x0100;
    // Coordinates are in thousandths and the angle in tenths of a degree: -1800 gives -180.0.
    sensor.SetReading(reading);
    k4test::BrixelSimulator::Ellipse ellipse;
    // The ellipse terms aRe and kIm are in millionths (1500000 gives 1.5), while constant and
    // deviation are in thousandths (7500 gives 7.5, 12 gives 0.012).
    ellipse.aRe = 1500000;
    ellipse.kIm = -250000;
    ellipse.constant = 7500;
    ellipse.points = 36;
    ellipse.deviation = 12;
    sensor.SetEllipse(ellipse);
    sensor.SetAddress("0007");
    // Answers go out in pieces of 4 bytes, so an answer of n bytes takes (n + 3) / 4 writes.
    sensor.SetPieces(4, 3);
    SimLinePort port(SimLinePath());
    ASSERT_TRUE(port.IsOpen());

    CMDBrixelPointTelegram point;
    const int writes = sensor.WriteCount();
    const int pointResult = port.Exchange(point);
    ASSERT_EQ(pointResult, port.Answer().size());
    // Each piece went out on its own; how many reads met them depends on
    // the scheduler.
    EXPECT_EQ(sensor.WriteCount() - writes, (port.Answer().size() + 3) / 4);
    EXPECT_DOUBLE_EQ(point.m_dX, 1.236);
    EXPECT_DOUBLE_EQ(point.m_dY, -0.567);
    EXPECT_DOUBLE_EQ(point.m_dAngle, -180.0);
    EXPECT_EQ(point.m_usFirstStatusWord, 0x0510);
    EXPECT_EQ(point.m_usSecondStatusWord, 0x0100);
    // The address set as "0007" comes back as the number 7.
    EXPECT_EQ(point.GetAnswerAddress(), 7);

    CMDBrixelAveragePointTelegram average;
    average.SetAverageLevel(10);
    // The averaged point repeats the same reading, so its values equal the single point's.
    ASSERT_GT(port.Exchange(average), 0);
    EXPECT_DOUBLE_EQ(average.m_dX, 1.236);
    EXPECT_DOUBLE_EQ(average.m_dY, -0.567);
    EXPECT_DOUBLE_EQ(average.m_dAngle, -180.0);
    EXPECT_EQ(average.m_usSecondStatusWord, 0x0100);

    CMDBrixelEllipseTelegram elli;
    ASSERT_GT(port.Exchange(elli), 0);
    EXPECT_TRUE(elli.m_bResult);
    EXPECT_DOUBLE_EQ(elli.m_dARe, 1.5);
    EXPECT_DOUBLE_EQ(elli.m_dKIm, -0.25);
    EXPECT_DOUBLE_EQ(elli.m_dConstant, 7.5);
    EXPECT_EQ(elli.m_iPointCount, 36);
    EXPECT_DOUBLE_EQ(elli.m_dStdDeviation, 0.012);
    EXPECT_EQ(elli.m_usFirstStatusWord, 0x0510);
    // With present cleared and the ellipse set again, the sensor reports that it has no ellipse,
    // and the parser gives m_bResult false.
    ellipse.present = false;
    sensor.SetEllipse(ellipse);
    ASSERT_GT(port.Exchange(elli), 0);
    EXPECT_FALSE(elli.m_bResult);

    // The serial number, version, date and time come from the simulator's defaults; none is set in
    // this test.
    CMDBrixelVersionTelegram version;
    ASSERT_GT(port.Exchange(version), 0);
    EXPECT_EQ(version.m_SerialNumber, QString("00012345"));
    EXPECT_EQ(version.m_MajorVersion + "." + version.m_MinorVersion, QString("2.17"));
    EXPECT_EQ(version.m_Date, QString("2019-04-01"));
    EXPECT_EQ(version.m_Time, QString("12:34:56"));

    // Five requests: point, averaged point, two ellipse requests, then the version at index 4.
    ASSERT_TRUE(sensor.WaitForRequests(5, 1000));
    const auto requests = sensor.Requests();
    EXPECT_EQ(requests.at(0).command, QByteArray("point"));
    EXPECT_EQ(requests.at(1).command, QByteArray("apoint A "));
    EXPECT_EQ(requests.at(4).command, QByteArray("ver"));
    for (const auto& r : requests)
        EXPECT_TRUE(r.crcOk);
}

TEST(BrixelSimulatorLine, RefusalsAndDamagedAnswers)
{
    using Fault = k4test::BrixelSimulator::Fault;
    k4test::BrixelSimulator sensor;
    ASSERT_TRUE(sensor.Start(SimLinePath()));
    // Used one per request: a refusal, a normal answer, a bad CRC, then two blank headers.
    sensor.QueueFaults(
        { Fault::NAK, Fault::NONE, Fault::CORRUPT_CRC, Fault::BLANK_HEADER, Fault::BLANK_HEADER });
    SimLinePort port(SimLinePath());
    ASSERT_TRUE(port.IsOpen());

    CMDBrixelAverageSetTelegram mean;
    mean.SetAverageLevel(5);
    // The refusal parses as a one-byte answer; the level stays 0 until the repeated request is
    // accepted.
    EXPECT_EQ(port.Exchange(mean), 1);
    EXPECT_FALSE(mean.m_bAccepted);
    EXPECT_EQ(sensor.AverageLevel(), 0);
    ASSERT_GT(port.Exchange(mean), 0);
    EXPECT_TRUE(mean.m_bAccepted);
    EXPECT_EQ(sensor.AverageLevel(), 5);

    CMDBrixelPointTelegram point;
    EXPECT_EQ(port.Exchange(point), CMDTelegram::ANSWER_CRC_ERROR);
    // Old firmware's blank header: the point takes it, others refuse it.
    ASSERT_GT(port.Exchange(point), 0);
    EXPECT_TRUE(point.m_bBlankHeader);
    EXPECT_EQ(point.GetAnswerAddress(), 0);
    CMDBrixelAveragePointTelegram average;
    // The same blank header that the point accepted is rejected by the averaged point as an
    // invalid header.
    EXPECT_EQ(port.Exchange(average), CMDTelegram::ANSWER_INVALID_HEADER);
}

namespace {

// One request answered by the simulator without a line; the parser's status.
int TurningExchange(k4test::BrixelSimulator& sensor, CMDTelegram& telegram)
{
    // Parses in one pass the bytes that Respond returns for the request. There is no port, timeout
    // or splitting into pieces, so these tests depend only on the turning clock.
    return telegram.ParseAnswer(sensor.Respond(*telegram.CreateRequest()));
}

} // namespace

TEST(BrixelSimulatorTurning, AngleFollowsTheClockAndTheSpotGoesRoundTheOffset)
{
    k4test::BrixelSimulator sensor;
    k4test::BrixelSimulator::TurningShaft shaft;
    // The offset and angularity are in thousandths: the spot circles (0.2, -0.1) with radius 0.5.
    shaft.offsetX = 200;
    shaft.offsetY = -100;
    shaft.angularity = 500;
    shaft.startAngle = 350.0;
    sensor.StartTurning(shaft);

    struct Case {
        qint64 advanceMs;
        double angle;
        double x;
        double y;
    };
    // 10 degrees a second from 350: through 0 after one second.
    const QList<Case> cases = {
        { 0, 350.0, 0.2 + 0.5 * std::cos(350.0 * M_PI / 180.0), -0.1 + 0.5 * std::sin(350.0 * M_PI / 180.0) },
        { 1000, 0.0, 0.7, -0.1 },
        { 9000, 90.0, 0.2, 0.4 },
    };
    // Clock advances add up: 0, then 1 s, then 9 s more gives 10 s in total, so 350 + 100 = 450
    // wraps to 90 degrees. The tolerances of 0.05 degrees and 0.0011 allow for answers given in
    // tenths and thousandths.
    for (const Case& c : cases) {
        sensor.AdvanceTurningClock(c.advanceMs);
        EXPECT_NEAR(sensor.ShaftAngle(), c.angle, 1e-9);
        CMDBrixelPointTelegram point;
        ASSERT_GT(TurningExchange(sensor, point), 0) << c.angle;
        EXPECT_NEAR(point.m_dAngle, c.angle, 0.05);
        EXPECT_NEAR(point.m_dX, c.x, 0.0011);
        EXPECT_NEAR(point.m_dY, c.y, 0.0011);
    }
    // Not logging yet: the readings before "sweep" count for nothing.
    EXPECT_EQ(sensor.LoggedReadings(), 0);
}

TEST(BrixelSimulatorTurning, AHeldShaftsReadingsWanderByTheJitterAroundTheSpot)
{
    k4test::BrixelSimulator sensor;
    k4test::BrixelSimulator::TurningShaft shaft;
    shaft.offsetX = 200;
    shaft.offsetY = -100;
    shaft.startAngle = 45.0;
    // With no angularity set, the test expects the readings to centre on the offset itself.
    shaft.jitter = 1;
    sensor.StartTurning(shaft);
    // The clock stands: only the jitter tells one reading from the next.
    QList<double> xs;
    QList<double> ys;
    for (int i = 0; i < 4; ++i) {
        CMDBrixelPointTelegram point;
        ASSERT_GT(TurningExchange(sensor, point), 0);
        EXPECT_NEAR(point.m_dAngle, 45.0, 0.05);
        xs << point.m_dX;
        ys << point.m_dY;
    }
    for (int i = 1; i < 4; ++i) {
        // Consecutive readings differ by exactly two thousandths and the first two average to the
        // offset. For example 0.201 then 0.199: each reading sits one step off the spot, on
        // alternating sides.
        EXPECT_NEAR(std::fabs(xs.at(i) - xs.at(i - 1)), 0.002, 1e-9) << i;
        EXPECT_NEAR(std::fabs(ys.at(i) - ys.at(i - 1)), 0.002, 1e-9) << i;
    }
    EXPECT_NEAR((xs.at(0) + xs.at(1)) / 2.0, 0.2, 1e-9);
    EXPECT_NEAR((ys.at(0) + ys.at(1)) / 2.0, -0.1, 1e-9);
}

TEST(BrixelSimulatorTurning, SweepLogsTheReadingsAndAnswersFromThem)
{
    k4test::BrixelSimulator sensor;
    k4test::BrixelSimulator::TurningShaft shaft;
    shaft.offsetX = 300;
    shaft.offsetY = 50;
    // The circle has centre (0.3, 0.05) and radius 1.0; the ellipse fit below should recover
    // these.
    shaft.angularity = 1000;
    sensor.StartTurning(shaft);

    // Too few readings: no ellipse.
    CMDBrixelSweepTelegram sweep;
    // The sweep request turns logging on. A single logged point is too few, and the ellipse
    // request then turns logging off even though it finds no ellipse.
    ASSERT_GT(TurningExchange(sensor, sweep), 0);
    EXPECT_TRUE(sensor.IsLogging());
    CMDBrixelPointTelegram point;
    ASSERT_GT(TurningExchange(sensor, point), 0);
    CMDBrixelEllipseTelegram elli;
    ASSERT_GT(TurningExchange(sensor, elli), 0);
    EXPECT_FALSE(elli.m_bResult);
    EXPECT_FALSE(sensor.IsLogging());

    // A new sweep over 120 degrees, one reading a second.
    CMDBrixelClearTelegram clear;
    // Clear followed by a new sweep starts logging again with an empty log.
    ASSERT_GT(TurningExchange(sensor, clear), 0);
    ASSERT_GT(TurningExchange(sensor, sweep), 0);
    EXPECT_EQ(sensor.LoggedReadings(), 0);
    // Each reading is taken before the clock moves on, so the 13 readings lie at 0, 10, …, 120
    // degrees, as the angle list confirms.
    for (int second = 0; second <= 12; ++second) {
        ASSERT_GT(TurningExchange(sensor, point), 0);
        sensor.AdvanceTurningClock(1000);
    }
    EXPECT_EQ(sensor.LoggedReadings(), 13);
    CMDBrixelAngsTelegram angs;
    ASSERT_GT(TurningExchange(sensor, angs), 0);
    const QLinkedList<double> angles = angs.CreateAnglesList();
    ASSERT_EQ(angles.size(), 13);
    EXPECT_DOUBLE_EQ(angles.first(), 0.0);
    EXPECT_DOUBLE_EQ(angles.last(), 120.0);

    ASSERT_GT(TurningExchange(sensor, elli), 0);
    ASSERT_TRUE(elli.m_bResult);
    EXPECT_EQ(elli.m_iPointCount, 13);
    // m_dKRe and m_dKIm should match the offset and m_dARe the angularity, to within two
    // thousandths.
    EXPECT_NEAR(elli.m_dKRe, 0.3, 0.002);
    EXPECT_NEAR(elli.m_dKIm, 0.05, 0.002);
    EXPECT_NEAR(elli.m_dARe, 1.0, 0.002);
    // The ellipse ends the logging: later readings are not counted.
    ASSERT_GT(TurningExchange(sensor, point), 0);
    EXPECT_EQ(sensor.LoggedReadings(), 13);

    // The request record begins with the first sweep, so it holds every turning exchange of this
    // test.
    const QList<k4test::BrixelSimulator::Request> requests = sensor.Requests();
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests.first().command, QByteArray("sweep"));
}

TEST(BrixelSimulatorTurning, SweepEllipseFitsEveryLoggedReadingWhereverTheShaftWasHeld)
{
    // A sensor polled while its shaft stands gives the same reading again
    // and again: the ellipse is the one circle through all the readings,
    // whichever of them repeat; readings on one spot or one line make none.
    struct Case {
        const char* name;
        int heldFirst; // readings before the turn
        int heldLast; // readings after it
        int jitter;
        qint64 turnMs; // 0: the shaft never turns
        bool present;
    };
    // Held readings repeat the start angle or the final 120 degrees. The turn adds one reading per
    // 10 degrees from 10 to 120. With turnMs 0 the readings never leave one spot, or one small
    // jittering cluster, and no ellipse may be fitted.
    const QList<Case> cases = {
        { "held longest at the end", 2, 40, 0, 12000, true },
        { "held longest at the start", 40, 2, 0, 12000, true },
        { "held at both ends, jittering", 30, 30, 2, 12000, true },
        { "never turned", 10, 10, 0, 0, false },
        { "never turned, jittering", 10, 10, 2, 0, false },
    };
    for (const Case& c : cases) {
        k4test::BrixelSimulator sensor;
        k4test::BrixelSimulator::TurningShaft shaft;
        shaft.offsetX = 300;
        shaft.offsetY = 50;
        shaft.angularity = 1000;
        shaft.jitter = c.jitter;
        sensor.StartTurning(shaft);
        CMDBrixelSweepTelegram sweep;
        ASSERT_GT(TurningExchange(sensor, sweep), 0) << c.name;
        CMDBrixelPointTelegram point;
        for (int i = 0; i < c.heldFirst; ++i)
            ASSERT_GT(TurningExchange(sensor, point), 0) << c.name;
        // 120 degrees at a reading every 10.
        for (qint64 ms = 0; ms < c.turnMs; ms += 1000) {
            sensor.AdvanceTurningClock(1000);
            ASSERT_GT(TurningExchange(sensor, point), 0) << c.name;
        }
        for (int i = 0; i < c.heldLast; ++i)
            ASSERT_GT(TurningExchange(sensor, point), 0) << c.name;
        CMDBrixelEllipseTelegram elli;
        ASSERT_GT(TurningExchange(sensor, elli), 0) << c.name;
        ASSERT_EQ(elli.m_bResult, c.present) << c.name;
        // Cases without an ellipse only check that none was reported.
        if (!c.present)
            continue;
        // The point count includes every repeat. The first case logs 2 + 12 + 40 = 54 readings,
        // and all 54 must be counted.
        EXPECT_EQ(elli.m_iPointCount, sensor.LoggedReadings()) << c.name;
        EXPECT_NEAR(elli.m_dKRe, 0.3, 0.002) << c.name;
        EXPECT_NEAR(elli.m_dKIm, 0.05, 0.002) << c.name;
        EXPECT_NEAR(elli.m_dARe, 1.0, 0.002) << c.name;
        EXPECT_NEAR(elli.m_dBIm, 1.0, 0.002) << c.name;
    }
}

TEST(GyrentaSimulatorTurning, BothPlanesFollowTheShaftAndTheSweepLogsOnItsClock)
{
    using Sim = k4test::GyrentaSimulator;
    Sim sensor;
    ASSERT_TRUE(sensor.Start(SimLinePath()));
    Sim::TurningShaft shaft;
    // Each plane has its own offset and radius in thousandths. The sweep samples every 500 ms at
    // 20 degrees a second, so each record is 10 degrees on from the one before.
    shaft.offsetX1 = 100;
    shaft.offsetY1 = -200;
    shaft.radius1 = 400;
    shaft.offsetX2 = -50;
    shaft.offsetY2 = 30;
    shaft.radius2 = 800;
    shaft.startAngle = 80.0;
    shaft.degreesPerSecond = 20.0;
    shaft.sampleMs = 500;
    shaft.recordsPerPacket = 2;
    sensor.StartTurning(shaft);
    SimLinePort port(SimLinePath());
    ASSERT_TRUE(port.IsOpen());

    // Sweep records are checked against the simulator's own model of a reading at a given angle,
    // not recomputed in the test.
    const auto expected = [&](double angle) { return sensor.TurningReading(angle); };
    // The single data follow the shaft: 80 degrees, then 100 after a second.
    for (double angle : { 80.0, 100.0 }) {
        // One second at 20 degrees a second moves the shaft from 80 to 100 degrees.
        if (angle > 80.0)
            sensor.AdvanceTurningClock(1000);
        EXPECT_NEAR(sensor.ShaftAngle(), angle, 1e-9);
        const double r = angle * M_PI / 180.0;
        CMDGyrentaSingleDataTelegram single;
        ASSERT_GT(port.Exchange(single), 0) << angle;
        EXPECT_NEAR(single.m_dX1, (100 + 400 * std::cos(r)) / 1000.0, 0.0011) << angle;
        EXPECT_NEAR(single.m_dY1, (-200 + 400 * std::sin(r)) / 1000.0, 0.0011) << angle;
        EXPECT_NEAR(single.m_dX2, (-50 + 800 * std::cos(r)) / 1000.0, 0.0011) << angle;
        EXPECT_NEAR(single.m_dY2, (30 + 800 * std::sin(r)) / 1000.0, 0.0011) << angle;
        // The inclinometers follow the cosine and sine of the shaft angle directly, with no offset
        // or radius.
        EXPECT_NEAR(single.m_dInclinometerX, std::cos(r), 0.0011) << angle;
        EXPECT_NEAR(single.m_dInclinometerY, std::sin(r), 0.0011) << angle;
    }
    // Nothing is logged before the start.
    EXPECT_EQ(sensor.LoggedRecords(), 0);

    CMDGyrentaSweepStartTelegram start;
    ASSERT_EQ(port.Exchange(start), 3);
    EXPECT_TRUE(sensor.IsLogging());
    // 100 degrees at the start, then every half second: 110, 120, 130, 140.
    sensor.AdvanceTurningClock(1200);
    sensor.AdvanceTurningClock(800);
    EXPECT_EQ(sensor.LoggedRecords(), 5);

    CMDGyrentaSweepStopTelegram stop;
    ASSERT_GT(port.Exchange(stop), 0);
    ASSERT_TRUE(stop.m_bAnswer);
    EXPECT_FALSE(sensor.IsLogging());
    QList<double> x2, inclinometerY, y1;
    const auto take = [&](const CMDGyrentaSweepTelegram& t) {
        for (double v : t.m_X2)
            x2 << v;
        for (double v : t.m_Y1)
            y1 << v;
        for (double v : t.m_InclinometerY)
            inclinometerY << v;
    };
    QList<int> counts { stop.m_iRecordCount };
    take(stop);
    CMDGyrentaSweepPacketTelegram packet;
    // The limit of five requests keeps a misbehaving sensor from looping forever. Two records per
    // packet give 2, 2 and 1, then an empty closing answer.
    for (int i = 0; i < 5 && counts.last() > 0; ++i) {
        ASSERT_GT(port.Exchange(packet), 0);
        counts << packet.m_iRecordCount;
        // The closing acknowledgement carries no records.
        if (packet.m_iRecordCount > 0)
            take(packet);
    }
    EXPECT_EQ(counts, (QList<int> { 2, 2, 1, 0 }));
    ASSERT_EQ(x2.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const Sim::Reading r = expected(100.0 + 10.0 * i);
        EXPECT_NEAR(x2.at(i), r.x2 / 1000.0, 1e-6) << i;
        EXPECT_NEAR(y1.at(i), r.y1 / 1000.0, 1e-6) << i;
        EXPECT_NEAR(inclinometerY.at(i), r.inclinometerY / 1000.0, 1e-6) << i;
    }
    // After the stop the shaft turns on without logging.
    sensor.AdvanceTurningClock(5000);
    EXPECT_EQ(sensor.LoggedRecords(), 5);

    // Seven requests: two single data requests, start, stop and three packet requests, so indices
    // 2, 3 and 4 are the start, the stop and the first packet.
    ASSERT_TRUE(sensor.WaitForRequests(7, 1000));
    const QList<Sim::Request> requests = sensor.Requests();
    EXPECT_EQ(requests.at(2).data, QByteArray("\x02START "));
    EXPECT_EQ(requests.at(3).data, QByteArray("\x02STOP 0000DBC0"));
    EXPECT_EQ(requests.at(4).data, QByteArray("\x02PACKET"));
}
