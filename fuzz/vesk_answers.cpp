// Answers of a Vesk sensor to its requests: device information (application
// and boot form), result, measurement mode, sweep result, update information,
// CRCs, vibration result, laser information, Bluetooth mode and detector
// areas, in Vesk and VeskGyr form.
// The first byte chooses the request; the rest is what the line delivered.
// The values are then read as the device controllers read them.

#include "devproto/CMDBuffer.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskGyrTelegramResult0.h"
#include "devproto/CMDVeskGyrTelegramSweepResult.h"
#include "devproto/CMDVeskTelegramCrc.h"
#include "devproto/CMDVeskTelegramDevInfo.h"
#include "devproto/CMDVeskTelegramDevInfoBoot.h"
#include "devproto/CMDVeskTelegramGetAreas.h"
#include "devproto/CMDVeskTelegramGetBtMode.h"
#include "devproto/CMDVeskTelegramGetDetectorAreasEx.h"
#include "devproto/CMDVeskTelegramGetUpdInfo.h"
#include "devproto/CMDVeskTelegramGetVibResult.h"
#include "devproto/CMDVeskTelegramLaserInfo.h"
#include "devproto/CMDVeskTelegramLedStatus.h"
#include "devproto/CMDVeskTelegramResult0.h"
#include "devproto/CMDVeskTelegramSetMeasMode0.h"
#include "devproto/CMDVeskTelegramStatus.h"
#include "devproto/CMDVeskTelegramSweepResult.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/vesk/VeskSensor.h"

#include <cstring>

namespace {

// Every telegram here and in the seeds uses this TCN, so a seed answer built from a request
// carries the same TCN the parser later meets.
const unsigned char VESKANSWERS_TCN = 5;

// Copies the input into a buffer of exactly size bytes; the copy is skipped when size is 0.
CMDBuffer VeskAnswersFuzzBuffer(const uint8_t* data, size_t size)
{
    CMDBuffer buffer(static_cast<int>(size));
    if (size > 0)
        std::memcpy(buffer.GetData(), data, size);
    return buffer;
}

// Turns a request buffer into the bytes the simulated sensor answers.
QByteArray VeskAnswersFuzzBytes(const CMDBuffer& buffer)
{
    return QByteArray(reinterpret_cast<const char*>(buffer.GetData()), buffer.Size());
}

void VeskAnswersFuzzResult(const CMDBuffer& answer)
{
    CMDBuffer wire;
    CMDBuffer work;
    CMDVeskTelegramResult0 result(VESKANSWERS_TCN, wire, work);
    // Each telegram builds its request before parsing, as the device controllers do before reading
    // an answer.
    result.CreateReqMDB();
    const int status = result.ParseAnsMDB(answer);
    // A failed parse or a NACK leaves no result to read, so nothing further is checked.
    if (status < 0 || result.IsAnswerNack())
        return;
    // The decoded answer in work must be exactly the length the result request mask asks for.
    K4_FUZZ_CHECK(work.Size() == CMDVeskTelegramResult0::ExpectedAnswerLength(result.GetResultRequestMask()));
    const CMDVeskTelegramStatus words(result.GetSystemStatus(), result.GetResultStatus());
    words.GetLaserPosition();
    words.GetAngleStatus();
    CMDVeskTelegramLedStatus(result.GetLedPositionStatus()).GetLedStatus();
    const double values[] = { result.GetCoordinateX1(), result.GetAvgCoordinateY2(), result.GetAngleLaser(),
        result.GetVarianceX2(), result.GetAvgVarianceY1(), result.GetLaserTemperature(),
        result.GetAvgMeasDuration(), result.GetVibRMSVelocity() };
    // Each decoded value must be NaN or lie within plus or minus 1e10.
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
    // Indices run from -1 to points inclusive and stop at 63, so one index before and one past the
    // points are read; for 3 points i goes -1, 0, 1, 2, 3.
    for (int i = -1; i <= points && i < 64; ++i) {
        sweep.GetSweepCoordinateX1(i);
        sweep.GetSweepVarianceY2(i);
        sweep.GetSweepMeasurementDuration(i);
        sweep.GetSweepTimestamp(i);
        sweep.GetSweepLaserPower2(i);
    }
    // The angle at the first index past the points must come back NaN.
    K4_FUZZ_CHECK(CMDCommon::IsNan(sweep.GetSweepAngleW(points)));
    if (status >= 0 && !sweep.IsAnswerNack()) {
        // After a successful, non-NACK parse the answer length must match the mask and the point
        // count.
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
    // The same answer is parsed first as application information and then as boot information.
    CMDVeskTelegramDevInfo info(VESKANSWERS_TCN, wire, work);
    info.CreateReqMDB();
    if (info.ParseAnsMDB(answer) >= 0) {
        info.GetSensorVersion();
        info.GetCalibarationDate();
        info.GetSerialNumber();
        info.GetPlaneDistance(CMDCommon::AXIS_PLANE_2);
        // A successful parse never yields a negative X plane size.
        K4_FUZZ_CHECK(info.GetXPlaneSize(CMDCommon::AXIS_PLANE_1) >= 0.0);
    }
    // The boot telegram shares wire and work with the one above, so its parse reuses the same
    // buffers.
    CMDVeskTelegramDevInfoBoot boot(VESKANSWERS_TCN, wire, work);
    boot.CreateReqMDB();
    if (boot.ParseAnsMDB(answer) >= 0) {
        boot.GetSensorVersion();
        boot.GetBootPartCrc();
    }
}

// A telegram whose answer is read by its getters only after a success.
template <class T, class Use> void VeskAnswersFuzzOther(const CMDBuffer& answer, Use use)
{
    CMDBuffer wire;
    CMDBuffer work;
    T telegram(VESKANSWERS_TCN, wire, work);
    telegram.CreateReqMDB();
    // The getters run only after a non-negative parse that is not a NACK.
    if (telegram.ParseAnsMDB(answer) >= 0 && !telegram.IsAnswerNack())
        use(telegram);
}

void VeskAnswersFuzzService(unsigned char choice, const CMDBuffer& answer)
{
    // Choices 4 to 9 land here; 5, 6 and 7 each parse the same answer with two telegrams, and 9
    // falls to the default.
    switch (choice) {
    case 4:
        VeskAnswersFuzzOther<CMDVeskTelegramGetUpdInfo>(answer, [](CMDVeskTelegramGetUpdInfo& t) {
            t.GetCompilationDateAndTime();
            t.GetFirmwareVersion();
        });
        break;
    case 5:
        VeskAnswersFuzzOther<CMDVeskTelegramCrc>(answer, [](CMDVeskTelegramCrc& t) { t.GetAppPartCrc(); });
        VeskAnswersFuzzOther<CMDVeskTelegramGetBtMode>(
            answer, [](CMDVeskTelegramGetBtMode& t) { t.GetBluetoothMode(); });
        break;
    case 6:
        VeskAnswersFuzzOther<CMDVeskTelegramGetVibResult>(
            answer, [](CMDVeskTelegramGetVibResult& t) { t.GetStatus(); });
        VeskAnswersFuzzOther<CMDVeskTelegramLaserInfo>(answer, [](CMDVeskTelegramLaserInfo& t) {
            t.GetLaserVersion();
            t.GetCalibarationDate();
            t.GetSerialNumber();
        });
        break;
    case 7:
        VeskAnswersFuzzOther<CMDVeskTelegramGetAreas>(answer,
            [](CMDVeskTelegramGetAreas& t) { K4_FUZZ_CHECK(t.GetXEndArea(CMDCommon::AXIS_PLANE_2) >= 0.0); });
        VeskAnswersFuzzOther<CMDVeskTelegramGetDetectorAreasEx>(
            answer, [](CMDVeskTelegramGetDetectorAreasEx& t) {
                t.GetYCenterArea(CMDCommon::AXIS_PLANE_1);
                t.GetLowerLeftAngleEndAction();
            });
        break;
    case 8:
        VeskAnswersFuzzOther<CMDVeskGyrTelegramResult0>(answer, [](CMDVeskGyrTelegramResult0& t) {
            // A parsed VeskGyr result must report angle V as NaN and LED position status 0.
            K4_FUZZ_CHECK(CMDCommon::IsNan(t.GetAngleV()) && t.GetLedPositionStatus() == 0);
            t.DebugResultData();
        });
        break;
    default:
        VeskAnswersFuzzOther<CMDVeskGyrTelegramSweepResult>(answer, [](CMDVeskGyrTelegramSweepResult& t) {
            // A parsed VeskGyr sweep must report 0xFFFF as the distrust value at index 0.
            K4_FUZZ_CHECK(t.GetSweepDistrustLaserAngle(0) == 0xFFFF);
            t.DebugResultData();
        });
        break;
    }
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4test::VeskSensor sensor;
    CMDBuffer wire;
    CMDBuffer work;
    // Each seed is the choice byte followed by the simulated sensor's answer to that telegram's
    // request bytes.
    const auto seed = [&](const char* name, char choice, CMDVeskTelegram& telegram) {
        seeds.Add(
            name, QByteArray(1, choice) + sensor.AnswerBytes(VeskAnswersFuzzBytes(*telegram.CreateReqMDB())));
    };
    // Mask 0x7F sets the low seven bits; 0x09 at the next seed sets bits 0 and 3, and the other
    // sensor settings carry over.
    sensor.resultMask = 0x7F;
    sensor.actual.x1 = -1500000;
    CMDVeskTelegramResult0 result(VESKANSWERS_TCN, wire, work);
    seed("result_all_blocks", 0, result);
    sensor.resultMask = 0x09;
    seed("result_adapt", 0, result);
    sensor.sweepMask = 0x0F;
    // Three readings appended give the sweep seed three points; the next seed keeps them and marks
    // the sweep as ended.
    for (int i = 0; i < 3; ++i)
        sensor.sweepPoints.append(k4test::VeskSensor::Reading());
    CMDVeskTelegramSweepResult sweep(VESKANSWERS_TCN, wire, work);
    seed("sweep_three", 1, sweep);
    sensor.sweepEnded = true;
    seed("sweep_ended", 1, sweep);
    CMDVeskTelegramDevInfo info(VESKANSWERS_TCN, wire, work);
    // The application and boot seeds both use choice 2, which parses each answer in both forms.
    seed("device_info", 2, info);
    CMDVeskTelegramDevInfoBoot boot(VESKANSWERS_TCN, wire, work);
    seed("boot_info", 2, boot);
    CMDVeskTelegramSetMeasMode0 mode(VESKANSWERS_TCN, wire, work);
    // The mode seed is made with nackCount set to 1 and is named for a NACK answer.
    sensor.nackCount = 1;
    seed("mode_nack", 3, mode);
    CMDVeskTelegramGetUpdInfo update(VESKANSWERS_TCN, wire, work);
    seed("update_info", 4, update);
    CMDVeskTelegramCrc crc(VESKANSWERS_TCN, wire, work);
    seed("crc", 5, crc);
    sensor.laserSerial = 1234;
    CMDVeskTelegramLaserInfo laser(VESKANSWERS_TCN, wire, work);
    seed("laser_info", 6, laser);
    CMDVeskTelegramGetDetectorAreasEx areas(VESKANSWERS_TCN, wire, work);
    seed("areas_extended", 7, areas);
    // The VeskGyr sensor is separate, and the seed lambda answers only from the first sensor, so
    // these two seeds are built directly with choices 8 and 9.
    k4test::VeskSensor gyr;
    gyr.deviceClass = k4test::VeskWire::CLASS_VESKGYR;
    gyr.zeroRunEscaping = true;
    gyr.resultMask = 0x7F;
    CMDVeskGyrTelegramResult0 gyrResult(VESKANSWERS_TCN, wire, work);
    seeds.Add(
        "gyr_result", QByteArray(1, 8) + gyr.AnswerBytes(VeskAnswersFuzzBytes(*gyrResult.CreateReqMDB())));
    gyr.sweepPoints.append(k4test::VeskSensor::Reading());
    CMDVeskGyrTelegramSweepResult gyrSweep(VESKANSWERS_TCN, wire, work);
    seeds.Add(
        "gyr_sweep", QByteArray(1, 9) + gyr.AnswerBytes(VeskAnswersFuzzBytes(*gyrSweep.CreateReqMDB())));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Empty inputs and inputs over 8192 bytes are skipped.
    if (size < 1 || size > 8192)
        return 0;
    const unsigned char choice = data[0];
    const CMDBuffer answer = VeskAnswersFuzzBuffer(data + 1, size - 1);
    // The request is choice % 10: 4 to 9 go to the service telegrams, while 0 to 3 stay here, so
    // for example 23 picks measurement mode.
    if (choice % 10 >= 4) {
        VeskAnswersFuzzService(static_cast<unsigned char>(choice % 10), answer);
        return 0;
    }
    switch (choice % 10) {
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
        // A successful measurement mode parse must end as an ACK or a NACK.
        K4_FUZZ_CHECK(status < 0 || mode.IsAnswerAck() || mode.IsAnswerNack());
        break;
    }
    }
    return 0;
}
