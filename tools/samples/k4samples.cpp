// k4samples <folder>: writes sample documents of the measuring programs
// through their own writers: a train of three machines with a manual
// measurement on each coupling (sample-train.7sd), the same train with its
// first machine on feet that grow when warm (sample-growth.7sd) and with a
// pipe-strain check on each coupling (sample-pipestrain.7sd), a
// straightness line (sample-line.7td) and a flatness grid (sample-surface.7ld)
// with every point measured. scripts/screens opens the programs' windows on
// them. With DBDIR set, the machines get the program's default names in the
// language of that data directory.

#include "apps/shaft/shell/CSHBusinessSettingsModel.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "tools/cli/CommandLine.h"
#include "translate/CITranslator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTime>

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

// Three machines: the first on a flange of 300 mm with six bolts on a
// 200-mm circle (so that the flange screens, which start on it, have one to
// show), the second stationary on two feet, the third on two feet; short
// flexible couplings at 1500 rpm, each with a manual measurement used for
// the results. The growth sample puts the first machine on two feet that
// grow when warm instead: the thermal growth screen starts on it and shows
// a flange machine only dimmed.
bool SamplesFlange(CBMachine& machine)
{
    auto* flange = static_cast<CBFlange*>(machine.AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE, false));
    if (!flange)
        return false;
    // The flange on the side of the coupling before it.
    machine.SetFixationPlacement(CBMachine::FIXATION_PLACEMENT_1);
    for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        flange->GetFlangeSize(d).SetValueAndString(300.0, "300");
        flange->GetBoltsSize(d).SetValueAndString(200.0, "200");
    }
    flange->SetStartingAngle(0.0);
    flange->SetManualInputFlag(CBFlange::MANUAL_INPUT_CONFIRMED);
    machine.SetDistanceToLeftReference(200, "200");
    machine.SetDistanceToRightReference(150, "150");
    return flange->GenerateBolts(6);
}

bool SamplesFeet(CBMachine& machine)
{
    if (!machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false)
        || !machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT, false))
        return false;
    machine.GetFixationAt(1)->SetReferenceDistance(400.0, "400");
    machine.SetDistanceToLeftReference(200, "200");
    machine.SetDistanceToRightReference(150, "150");
    return true;
}

bool SamplesGrowth(CBMachine& machine)
{
    if (!SamplesFeet(machine))
        return false;
    const double growth[2][2] = { { 0.12, 0.02 }, { 0.18, 0.03 } };
    for (int i = 0; i < 2; ++i) {
        CBFixation* foot = machine.GetFixationAt(i);
        foot->SetYThermalGrowth(growth[i][0], QString::number(growth[i][0], 'f', 2));
        foot->SetXThermalGrowth(growth[i][1], QString::number(growth[i][1], 'f', 2));
    }
    machine.SetThermalGrowth(true);
    return true;
}

// A pipe-strain check as the wizard stores it: two sweeps of the Brixel
// sensor, the second after the pipes were loosened, which moved the
// coupling a little.
bool SamplesPipeStrain(CBCoupling& link)
{
    // The sensor's ellipse coefficients A and B of each sweep.
    const double ellipses[2][4] = { { 0.10, -0.05, 0.02, 0.01 }, { 0.16, 0.02, 0.03, -0.02 } };
    CBBrixelMeasurement sweeps[2];
    const QDateTime taken(QDate(2024, 5, 14), QTime(10, 20));
    for (int i = 0; i < 2; ++i) {
        CBBrixelMeasurement& sweep = sweeps[i];
        // measured in sweep mode (1), 20 degrees apart
        sweep.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
        for (int point = 0; point < 9; ++point)
            sweep.AddMeasuredPoint(20.0 * point);
        sweep.SetARealPart(ellipses[i][0]);
        sweep.SetAImaginaryPart(ellipses[i][1]);
        sweep.SetBRealPart(ellipses[i][2]);
        sweep.SetBImaginaryPart(ellipses[i][3]);
        sweep.SetEllipseConstant(12.0);
        sweep.SetTime(taken.addSecs(600 * i));
    }
    CBPipeStrainMeasurement check;
    check.SetMeasurements(sweeps[0], sweeps[1]);
    check.SetCoupling(&link);
    check.SetDistanceFromSensorToCoupling(80.0, "80");
    check.SetDistanceFromSensorToLaser(300.0, "300");
    return link.AddPipeStrainMeasurement(check);
}

enum class SamplesVariant { Plain, Growth, PipeStrain };

bool SamplesTrain(const QString& path, SamplesVariant variant)
{
    const bool growth = variant == SamplesVariant::Growth;
    // The shaft program's limits (machines, fixations, measurements).
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    settings->DeleteModel();
    if (!settings->SetModel(new CSHBusinessSettingsModel))
        return false;
    CBTrain train;
    train.RemoveAllTrainElements();
    for (int i = 0; i < 3; ++i)
        if (!train.AddMachineAt(train.GetNumberOfElements()))
            return false;
    const double measured[2][4] = { { 0.04, 0.03, -0.02, 0.05 }, { -0.03, 0.02, 0.06, -0.01 } };
    int coupling = 0;
    int machines = 0;
    for (long i = 0; i < train.GetNumberOfElements(); ++i) {
        if (auto* machine = qobject_cast<CBMachine*>(train.GetElementAt(i))) {
            machine->RemoveAllFixations();
            machine->SetStatic(machines == 1);
            // The names a train made on the instrument has ("Machine A"),
            // not the model's numbers.
            if (!CITranslator::Str(1434).isEmpty())
                CSHTrainController::SetDefaultMachineName(&train, machine, false);
            const bool first = machines++ == 0;
            if (!(first ? (growth ? SamplesGrowth(*machine) : SamplesFlange(*machine)) : SamplesFeet(*machine)))
                return false;
        } else if (auto* link = qobject_cast<CBCoupling*>(train.GetElementAt(i))) {
            link->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
            link->SetDiameter(100, "100");
            link->SetDistFromSensorToCoupling(80.0, "80");
            link->SetDistFromSensorToLaser(300.0, "300");
            link->SetRPM(1500, "1500");
            auto* manual = qobject_cast<CBManualMeasurement*>(
                link->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true));
            if (!manual || coupling > 1)
                return false;
            const double* values = measured[coupling++];
            if (!manual->SetValues(values[0], values[1], DIRECTION_Y, *link)
                || !manual->SetValues(values[2], values[3], DIRECTION_X, *link))
                return false;
            manual->SetUsedToAverage(true);
            if (variant == SamplesVariant::PipeStrain && !SamplesPipeStrain(*link))
                return false;
        }
    }
    const bool saved = train.Save(path);
    settings->DeleteModel();
    return saved;
}

} // namespace

const char SAMPLES_USAGE[]
    = "usage: k4samples FOLDER\n"
      "Writes sample documents of the measuring programs into FOLDER (made when\n"
      "missing): sample-train.7sd, sample-growth.7sd, sample-pipestrain.7sd,\n"
      "sample-line.7td and sample-surface.7ld. With DBDIR set, the machines get the program's default\n"
      "names in the language of that data folder.\n";

int main(int argc, char** argv)
{
    k4cli::CommandLine line(argc, argv, SAMPLES_USAGE, {});
    if (line.Done())
        return line.Status();
    if (line.Positional().size() != 1)
        return line.Refuse("one folder");
    const char* target = line.Positional()[0];
    int appArgc = 1;
    QCoreApplication app(appArgc, argv);
    const QByteArray data = qgetenv("DBDIR");
    if (!data.isEmpty())
        CITranslator::SetRootDataDirectory(QFile::decodeName(data));
    const QDir folder(QString::fromLocal8Bit(target));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "k4samples: cannot make %s\n", target);
        return 1;
    }
    int failures = 0;
    if (!SamplesTrain(folder.filePath(QStringLiteral("sample-train.7sd")), SamplesVariant::Plain)) {
        std::fprintf(stderr, "k4samples: the machine train could not be written\n");
        ++failures;
    }
    if (!SamplesTrain(folder.filePath(QStringLiteral("sample-growth.7sd")), SamplesVariant::Growth)) {
        std::fprintf(stderr, "k4samples: the machine train with thermal growth could not be written\n");
        ++failures;
    }
    if (!SamplesTrain(folder.filePath(QStringLiteral("sample-pipestrain.7sd")), SamplesVariant::PipeStrain)) {
        std::fprintf(stderr, "k4samples: the machine train with pipe-strain checks could not be written\n");
        ++failures;
    }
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
