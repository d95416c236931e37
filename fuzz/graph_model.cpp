// The graph model's file (battery charge over time), loaded and then used as
// the battery test screen does: points read back, extremes, saved again.

#include "frame/widgets/CJXGraphModel.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

QByteArray GraphModelSaved(CJXGraphModel& model)
{
    const QString path = k4fuzz::WriteFile("seed", QByteArray());
    if (!model.SaveModel(path))
        k4fuzz::CheckFailed("the seed graph saves", __FILE__, __LINE__);
    return k4fuzz::ReadFile(path);
}

void GraphModelFill(CJXGraphModel& model, int count, double step)
{
    for (int i = 0; i < count; ++i) {
        double x = i * step;
        double y = 100 - i * 3.5;
        model.AddPoint(x, y);
    }
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const struct {
        const char* name;
        int count;
        double step;
    } models[] = { { "five", 5, 60 }, { "twenty", 20, 30.5 }, { "four", 4, 60 }, { "one-x", 6, 0 },
        { "empty", 0, 0 } };
    for (const auto& m : models) {
        CJXGraphModel model;
        GraphModelFill(model, m.count, m.step);
        seeds.Add(m.name, GraphModelSaved(model));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = k4fuzz::WriteFile("input", data, size);
    CJXGraphModel model;
    double x = 7;
    double y = 8;
    model.AddPoint(x, y);
    const bool loaded = model.LoadModel(path);
    const int count = model.GetNumberOfPoints();
    // Either the file's points (five at least, sixteen bytes each) or the
    // model as it was.
    K4_FUZZ_CHECK(loaded ? count >= 5 && qint64(count) * 16 <= qint64(size) : count == 1);
    double minX = 0;
    double minY = 0;
    model.GetMinPoint(minX, minY);
    for (int i = 0; i < count; ++i) {
        K4_FUZZ_CHECK(model.GetPoint(i, x, y));
        K4_FUZZ_CHECK(!(x < minX) && !(y < minY));
    }
    int past = count;
    K4_FUZZ_CHECK(!model.GetPoint(past, x, y));
    if (loaded) {
        const QString again = k4fuzz::WriteFile("again", QByteArray());
        K4_FUZZ_CHECK(model.SaveModel(again));
        K4_FUZZ_CHECK(k4fuzz::ReadFile(again) == k4fuzz::ReadFile(path));
    }
    return 0;
}
