// A measurement document as the programs derive it from the measurement
// work: the header with user information, then the work's record. The first
// byte chooses the units of the settings.

#include "basemodel/CBMeasurementWork.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"

#include <QFile>

namespace {

class WorkDocument : public CBMeasurementWork {
public:
    using CBMeasurementWork::CBMeasurementWork;
    bool SerializeHeader(QFile& file, bool loading) override
    {
        return loading ? m_FileHeader.Load(file, true) : m_FileHeader.Save(file, true);
    }
};

QByteArray SavedWork(WorkDocument& document, uint8_t units)
{
    const QString path = k4fuzz::WriteFile("seed.shf", QByteArray());
    if (!document.Save(path))
        k4fuzz::CheckFailed("the seed document saves", __FILE__, __LINE__);
    return QByteArray(1, char(units)) + k4fuzz::ReadFile(path);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4fuzz::Units units(4);
    WorkDocument document;
    document.SetDistanceUnit(CJXUnit::DISTANCE_MILS);
    document.SetTemperatureUnit(CJXUnit::TEMPERATURE_FAHRENHEIT);
    document.SetFileHeaderLongFileName("Kompressor 2");
    document.SetZorIrerurInfos("a", "b", "", "", "", "", "h");
    seeds.Add("mils-fahrenheit", SavedWork(document, 4));
    WorkDocument plain;
    seeds.Add("new", SavedWork(plain, 0));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    k4fuzz::Units units(data[0]);
    const QString path = k4fuzz::WriteFile("input.shf", data + 1, size - 1);
    WorkDocument document;
    document.Load(path);
    // Whatever the file held, the units are ones the screens can show.
    const int distance = document.GetDistanceUnit();
    const int temperature = document.GetTemperatureUnit();
    K4_FUZZ_CHECK(distance >= CJXUnit::DISTANCE_MM && distance <= CJXUnit::DISTANCE_HUNDREDTH_MM);
    K4_FUZZ_CHECK(
        temperature == CJXUnit::TEMPERATURE_CELSIUS || temperature == CJXUnit::TEMPERATURE_FAHRENHEIT);
    (void)CJXUnit::GetUnit(distance);
    (void)CJXUnit::GetUnit(temperature);
    return 0;
}
