// A Gyrenta sensor's internal-parameters answer, its tables handed to the
// linearization as the controller hands them over, then raw coordinates and
// inclinometer components through it. The first eight bytes are a raw point
// (two 32-bit micrometre counts); the rest is the answer.

#include "devcore/families/CMDGyrentaLinearization.h"
#include "devproto/CMDGyrentaInternalParametersTelegram.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/gyrenta/GyrentaSimulator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Builds the internal-parameters text: two tables of 14 integers separated by " Det2", then "Inkl
// 32" and 32 numbers. The first two entries of each table are 2048 + i * scale and the rest cycle
// through -scale, 0 and scale; with scale 17, entry 2 is 17 and entry 3 is -17.
QByteArray GyrLinFuzzTables(int scale, float inclinometer)
{
    QByteArray text(" SN4711 0506+1234 7 8 T");
    for (int table = 0; table < 2; ++table) {
        for (int i = 0; i < 14; ++i) {
            const int c = i < 2 ? 2048 + i * scale : (i % 3 - 1) * scale;
            // The sign, or a space in its place, is written before each number so that
            // neighbouring numbers stay apart.
            text += (c < 0 ? "-" : " ") + QByteArray::number(std::abs(c));
        }
        if (table == 0)
            text += " Det2";
    }
    text += " Inkl 32";
    for (int i = 0; i < 32; ++i)
        text += (i % 2 ? " " : "-") + QByteArray::number(inclinometer * float(i % 4 + 1), 'g', 6);
    return text + ' ';
}

// Both values are stored in native byte order, matching the memcpy decode at 436.
QByteArray GyrLinFuzzPoint(std::int32_t x, std::int32_t y)
{
    QByteArray point(8, '\0');
    std::memcpy(point.data(), &x, 4);
    std::memcpy(point.data() + 4, &y, 4);
    return point;
}

void GyrLinFuzzCoordinate(CMDGyrentaLinearization& linearization, double x, double y)
{
    // Each of the four axes is tried for both X and Y.
    for (int axis = 0; axis <= 3; ++axis) {
        for (bool forY : { false, true }) {
            // The output starts at 0.5, so the check at 401 can tell whether a failed call left it
            // untouched or wrote -8.192.
            double out = 0.5;
            const auto a = static_cast<CMDCommon::EAxis>(axis);
            const bool ok
                = forY ? linearization.LinearizeY(x, y, a, out) : linearization.LinearizeX(x, y, a, out);
            K4_FUZZ_CHECK(!ok || std::isfinite(out));
            K4_FUZZ_CHECK(ok || out == 0.5 || out == -8.192);
        }
    }
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4test::GyrentaSimulator sensor;
    CMDGyrentaInternalParametersTelegram request;
    const QByteArray& bytes = *request.CreateRequest();
    const struct {
        const char* name;
        int scale;
        float inclinometer;
        std::int32_t x;
        std::int32_t y;
    } seedCases[] = {
        { "identity", 0, 0.5f, 1234, -567 },
        { "sensor", 17, 0.125f, -7999, 8191 },
        { "large", 200000000, 100.0f, 2000000000, -2000000000 },
    };
    for (const auto& c : seedCases) {
        sensor.SetInternalParametersText(GyrLinFuzzTables(c.scale, c.inclinometer));
        seeds.Add(c.name, GyrLinFuzzPoint(c.x, c.y) + sensor.Respond(bytes));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::memcpy(&x, data, 4);
    std::memcpy(&y, data + 4, 4);
    const QByteArray answer(reinterpret_cast<const char*>(data) + 8, int(size - 8));
    CMDGyrentaInternalParametersTelegram telegram;
    // An answer that does not parse leaves no tables to hand over.
    if (telegram.ParseAnswer(answer) < 0)
        return 0;
    CMDGyrentaLinearization linearization;
    const bool valid = linearization.FetchInternalParameters(telegram);
    // The parameters count as valid exactly when the tables have at least 14, 14 and 32 entries.
    K4_FUZZ_CHECK(valid
        == (telegram.m_Table1.size() >= 14 && telegram.m_Table2.size() >= 14
            && telegram.m_InclinometerTable.size() >= 32));
    for (int mode : { 0, 1 }) {
        linearization.m_iCoordinateMode = mode;
        // The raw counts are divided by 1000, so 1234 becomes 1.234. The next two calls pair a
        // value scaled up by 1000 with -8.191 and -8.192.
        GyrLinFuzzCoordinate(linearization, x / 1000.0, y / 1000.0);
        GyrLinFuzzCoordinate(linearization, y * 1000.0, -8.191);
        GyrLinFuzzCoordinate(linearization, -8.192, x / 1000.0);
        double angle = -1.0;
        const bool ok = linearization.LinearizeInclinometerAngle(x / 1000.0, y / 1000.0, angle);
        K4_FUZZ_CHECK(ok == valid);
        // A successful angle is either NaN or lies between 0 and 360 degrees.
        K4_FUZZ_CHECK(!ok || std::isnan(angle) || (angle >= 0.0 && angle <= 360.0));
    }
    return 0;
}
