// k4samples <folder>: writes sample documents of the levelling programs
// through their own writer, with every point measured: a straightness line
// (sample-line.7td) and a flatness grid (sample-surface.7ld). scripts/screens
// opens the programs' windows on them.

#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <cmath>
#include <cstdio>

namespace {

CBValue SamplesMm(double mm)
{
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    value = mm;
    return value;
}

bool SamplesMeasure(CWEGridController& grid, int first, int second, double mm)
{
    CBWPoint* point = grid.GetPoint(first, second);
    if (!point)
        return false;
    CBWManualMeasurement reading;
    reading.SetValues(SamplesMm(0.0), SamplesMm(mm));
    return point->AddMeasurement(&reading, true, true) != nullptr;
}

// A gentle bow with a step: values that give a result out of tolerance at
// one end.
double SamplesProfile(double x, double y)
{
    return 0.02 * std::sin(x * 2.1 + 0.4) + 0.015 * std::cos(y * 1.7) + (x > 0.8 ? 0.03 : 0.0);
}

bool SamplesLine(const QString& path)
{
    CJXSingleton<CWEGridController>::DestroyInstance();
    CWEGridController& grid = *CJXSingleton<CWEGridController>::GetInstance();
    const unsigned points = 9;
    if (!grid.CreateSingleLineGrid(points, SamplesMm(1600), SamplesMm(0)))
        return false;
    for (unsigned i = 0; i < points; ++i)
        if (!SamplesMeasure(grid, int(i), 0, SamplesProfile(double(i) / (points - 1), 0)))
            return false;
    const bool saved = grid.Save(path);
    CJXSingleton<CWEGridController>::DestroyInstance();
    return saved;
}

bool SamplesSurface(const QString& path)
{
    CJXSingleton<CWEGridController>::DestroyInstance();
    CWEGridController& grid = *CJXSingleton<CWEGridController>::GetInstance();
    const unsigned columns = 4;
    const unsigned rows = 3;
    if (!grid.CreateRectangularGrid(columns, rows, SamplesMm(1200), SamplesMm(800)))
        return false;
    for (unsigned c = 0; c < grid.GetFirstCoordCount(); ++c)
        for (unsigned r = 0; r < grid.GetSecondCoordCount(); ++r)
            if (!SamplesMeasure(grid, int(c), int(r),
                    SamplesProfile(double(c) / qMax(1u, columns - 1), double(r) / qMax(1u, rows - 1))))
                return false;
    const bool saved = grid.Save(path);
    CJXSingleton<CWEGridController>::DestroyInstance();
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: k4samples <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "k4samples: cannot make %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    if (!SamplesLine(folder.filePath(QStringLiteral("sample-line.7td")))) {
        std::fprintf(stderr, "k4samples: the straightness line could not be written\n");
        ++failures;
    }
    if (!SamplesSurface(folder.filePath(QStringLiteral("sample-surface.7ld")))) {
        std::fprintf(stderr, "k4samples: the flatness grid could not be written\n");
        ++failures;
    }
    return failures ? 1 : 0;
}
