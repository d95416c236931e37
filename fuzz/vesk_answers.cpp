// Answers of a Vesk sensor to the measuring requests: device information
// (application and boot form), result, measurement mode and sweep result.
// The first byte chooses the request; the rest is what the line delivered.
// The values are then read as the device controllers read them.

#include "devproto/CMDBuffer.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegramDevInfo.h"
#include "devproto/CMDVeskTelegramDevInfoBoot.h"
#include "devproto/CMDVeskTelegramLedStatus.h"
#include "devproto/CMDVeskTelegramResult0.h"
#include "devproto/CMDVeskTelegramSetMeasMode0.h"
#include "devproto/CMDVeskTelegramStatus.h"
#include "devproto/CMDVeskTelegramSweepResult.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/vesk/VeskSensor.h"

#include <cstring>

namespace {

const unsigned char VESKANSWERS_TCN = 5;

CMDBuffer VeskAnswersFuzzBuffer(const uint8_t* data, size_t size)
{
    CMDBuffer buffer(static_cast<int>(size));
    if (size > 0)
        std::memcpy(buffer.GetData(), data, size);
    return buffer;
}

QByteArray VeskAnswersFuzzBytes(const CMDBuffer& buffer)
{
    return QByteArray(reinterpret_cast<const char*>(buffer.GetData()), buffer.Size());
}

void VeskAnswersFuzzResult(const CMDBuffer& answer)
{
    CMDBuffer wire;
    CMDBuffer work;
    CMDVeskTelegramResult0 result(VESKANSWERS_TCN, wire, work);
    result.CreateReqMDB();
    const int status = result.ParseAnsMDB(answer);
    if (status < 0 || result.IsAnswerNack())
        return;
    K4_FUZZ_CHECK(work.Size() == CMDVeskTelegramResult0::ExpectedAnswerLength(result.GetResultRequestMask()));
    const CMDVeskTelegramStatus words(result.GetSystemStatus(), result.GetResultStatus());
    words.GetLaserPosition();
    words.GetAngleStatus();
    CMDVeskTelegramLedStatus(result.GetLedPositionStatus()).GetLedStatus();
    const double values[] = { result.GetCoordinateX1(), result.GetAvgCoordinateY2(), result.GetAngleLaser(),
        result.GetVarianceX2(), result.GetAvgVarianceY1(), result.GetLaserTemperature(),
        result.GetAvgMeasDuration(), result.GetVibRMSVelocity() };
    for (double value : values)
        K4_FUZZ_CHECK(CMDCommon::IsNan(value) || (value > -1e10 && value < 1e10));
    result.GetAvgVibStatus();
    result.DebugResultData();
}

void VeskAnswersFuzzSweep(const CMDBuffer& answer)
{
    CMDBuffer wire;
    CMDBuffer work;
    CMDVeskTelegramSweepResult sweep(VESKANSWERS_TCN, wire, work);
    sweep.CreateReqMDB();
    const int status = sweep.ParseAnsMDB(answer);
    // Whatever the answer was, no point outside those held is read.
    const int points = sweep.GetSweepPartsNumber();
    for (int i = -1; i <= points && i < 64; ++i) {
        sweep.GetSweepCoordinateX1(i);
        sweep.GetSweepVarianceY2(i);
        sweep.GetSweepMeasurementDuration(i);
        sweep.GetSweepTimestamp(i);
        sweep.GetSweepLaserPower2(i);
    }
    K4_FUZZ_CHECK(CMDCommon::IsNan(sweep.GetSweepAngleW(points)));
    if (status >= 0 && !sweep.IsAnswerNack()) {
        K4_FUZZ_CHECK(work.Size()
            == CMDVeskTelegramSweepResult::ExpectedAnswerLength(sweep.GetResultRequestMask(), points));
        sweep.DebugResultData();
    }
    sweep.IsAnswerNackAndSweepStopped();
}

void VeskAnswersFuzzInfo(const CMDBuffer& answer)
{
    CMDBuffer wire;
    CMDBuffer work;
    CMDVeskTelegramDevInfo info(VESKANSWERS_TCN, wire, work);
    info.CreateReqMDB();
    if (info.ParseAnsMDB(answer) >= 0) {
        info.GetSensorVersion();
        info.GetCalibarationDate();
        info.GetSerialNumber();
        info.GetPlaneDistance(CMDCommon::AXIS_PLANE_2);
        K4_FUZZ_CHECK(info.GetXPlaneSize(CMDCommon::AXIS_PLANE_1) >= 0.0);
    }
    CMDVeskTelegramDevInfoBoot boot(VESKANSWERS_TCN, wire, work);
    boot.CreateReqMDB();
    if (boot.ParseAnsMDB(answer) >= 0) {
        boot.GetSensorVersion();
        boot.GetBootPartCrc();
    }
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4test::VeskSensor sensor;
    CMDBuffer wire;
    CMDBuffer work;
    const auto seed = [&](const char* name, char choice, CMDVeskTelegram& telegram) {
        seeds.Add(
            name, QByteArray(1, choice) + sensor.AnswerBytes(VeskAnswersFuzzBytes(*telegram.CreateReqMDB())));
    };
    sensor.resultMask = 0x7F;
    sensor.actual.x1 = -1500000;
    CMDVeskTelegramResult0 result(VESKANSWERS_TCN, wire, work);
    seed("result_all_blocks", 0, result);
    sensor.resultMask = 0x09;
    seed("result_adapt", 0, result);
    sensor.sweepMask = 0x0F;
    for (int i = 0; i < 3; ++i)
        sensor.sweepPoints.append(k4test::VeskSensor::Reading());
    CMDVeskTelegramSweepResult sweep(VESKANSWERS_TCN, wire, work);
    seed("sweep_three", 1, sweep);
    sensor.sweepEnded = true;
    seed("sweep_ended", 1, sweep);
    CMDVeskTelegramDevInfo info(VESKANSWERS_TCN, wire, work);
    seed("device_info", 2, info);
    CMDVeskTelegramDevInfoBoot boot(VESKANSWERS_TCN, wire, work);
    seed("boot_info", 2, boot);
    CMDVeskTelegramSetMeasMode0 mode(VESKANSWERS_TCN, wire, work);
    sensor.nackCount = 1;
    seed("mode_nack", 3, mode);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    const unsigned char choice = data[0];
    const CMDBuffer answer = VeskAnswersFuzzBuffer(data + 1, size - 1);
    switch (choice % 4) {
    case 0:
        VeskAnswersFuzzResult(answer);
        break;
    case 1:
        VeskAnswersFuzzSweep(answer);
        break;
    case 2:
        VeskAnswersFuzzInfo(answer);
        break;
    default: {
        CMDBuffer wire;
        CMDBuffer work;
        CMDVeskTelegramSetMeasMode0 mode(VESKANSWERS_TCN, wire, work);
        mode.CreateReqMDB();
        const int status = mode.ParseAnsMDB(answer);
        K4_FUZZ_CHECK(status < 0 || mode.IsAnswerAck() || mode.IsAnswerNack());
        break;
    }
    }
    return 0;
}
