// The quality-factor parameter file and the records of the parameter set
// and of a quality point. One byte chooses the reader; the rest is the file.
// What was read then rates a fixed sweep, as a Vesk measurement would, and
// is written back.

#include "basemodel/CBArchive.h"
#include "fuzz/support/FuzzSupport.h"
#include "shaftmodel/measurements/CBQualityFactorCalculator.h"
#include "shaftmodel/measurements/CBQualityFactorParameters.h"
#include "shaftmodel/measurements/CBQualityFactorPoint.h"
#include "shaftmodel/measurements/CBVESKMeasurement.h"

#include <QFile>

#include <cmath>
#include <functional>

namespace {

// QUALITY_FUZZ_COUNT must stay last: the first input byte is taken modulo it, so each value below
// it picks exactly one reader.
enum EQualityFuzzReader {
    QUALITY_FUZZ_FILE,
    QUALITY_FUZZ_PARAMETERS,
    QUALITY_FUZZ_POINT,
    QUALITY_FUZZ_COUNT
};

// Stores one record through writer into a STORE archive and returns it behind the byte which, in
// the same layout LLVMFuzzerTestOneInput expects.
QByteArray QualityFuzzRecord(int which, const std::function<void(CBArchive&)>& writer)
{
    const QString path = k4fuzz::WriteFile("seed.bin", QByteArray());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            k4fuzz::CheckFailed("the seed file opens", __FILE__, __LINE__);
        CBArchive archive(file, CBArchive::STORE);
        writer(archive);
    }
    // The inner block has ended, so the QFile is closed before its bytes are read back.
    return QByteArray(1, char(which)) + k4fuzz::ReadFile(path);
}

// Returns false only when the file cannot be opened; whatever the reader itself reports is
// ignored.
bool QualityFuzzRead(const QString& path, const std::function<void(CBArchive&)>& reader)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CBArchive archive(file, CBArchive::LOAD);
    reader(archive);
    return true;
}

// A sweep rated with the parameters read; every answer stays a number in
// its range.
void QualityFuzzRate(const CBQualityFactorParameters& parameters, const CBQualityFactorPoint& sample)
{
    // Twelve copies of the sample go in, with angles 7 degrees apart (sample angle + 0, 7, … 77)
    // and timestamps 50 apart, so the sweep always has points to rate.
    CBVESKMeasurement m;
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    for (int i = 0; i < 12; ++i) {
        CBQualityFactorPoint point(sample);
        point.SetAngles(sample.GetAngle1() + 7.0 * i, 0, 0);
        point.SetTimeStamp(sample.GetTimeStamp() + 50 * i);
        m.AddMeasuredPointWithQualityFactor(0.01 * i, std::sin(0.1 * i), 0.0, 0.5, 7.0 * i, point);
    }
    // The measurement and the calculator both get the parameters that were read, so every score
    // depends on the input.
    m.GetQualityFactorParameters() = parameters;
    CBQualityFactorCalculator calc;
    calc.SetParameters(parameters);
    // The calculator takes a non-const list pointer. The list belongs to m, which is declared
    // before calc and so is destroyed after it.
    calc.SetQualityPointsList(const_cast<Q3PtrList<CBQualityFactorPoint>*>(&m.GetQualityFactorPoints()));
    calc.SetMeasurement(&m);
    (void)calc.CalculateQualityFactor();
    // The percentage must stay within 0 to 100.
    const int percentage = calc.CalculateQualityFactorPercentage();
    K4_FUZZ_CHECK(percentage >= 0 && percentage <= 100);
    // Each sub-group's score must lie in 0 to 1, whatever parameters were read.
    for (int s = 0; s < CBQualityFactorParameters::QF_SUBGROUP_COUNT; ++s) {
        const double score = calc.GetQualityFactor(CBQualityFactorParameters::EQFSubGroup(s));
        K4_FUZZ_CHECK(score >= 0.0 && score <= 1.0);
        (void)calc.GetDispValue(
            s, CBQualityFactorParameters::QF_GROUP_SWEEP, CBQualityFactorParameters::EQFSubGroup(s));
    }
    (void)calc.FilterOutLowQualityPoints();
    (void)calc.AnalyzeQualityFactorValueChanges();
    (void)calc.AnalyzeFilteringOutResults();
    (void)m.GetQuality(0x1000);
    (void)m.GetQualityValue(0x1010);
    (void)m.FilterOutLowQualityPoints();
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // An INI parameter file with the version, colour, filtering and hint sections.
    QString text = "[VERSION]\nDate=2013.09.05\nVersion=1.51\n[COLORS]\nblue=0.8\ngreen=0.6\nyellow=0.4\n"
                   "[FILTERING]\nDistrust=20\nDeltaX1=500\n[HINTS]\nNumberOfPointsJerk=5\n";
    // The same angle and threshold sections are written once for SWEEP and once for STATIC.
    for (const char* method : { "SWEEP", "STATIC" })
        text += QString("[%1_Angle]\nNormValue=180\nImpact=-1\nExponent=2\nDontExeedMe=1\n[%1_Threshold]\n"
                        "Threshold_Angle=0.4\n")
                    .arg(method);
    seeds.Add("file", QByteArray(1, char(QUALITY_FUZZ_FILE)) + text.toUtf8());

    // The first record holds default parameters; the second holds 3 groups and 14 sub-groups with
    // one impact table entry set.
    CBQualityFactorParameters parameters;
    seeds.Add("parameters",
        QualityFuzzRecord(QUALITY_FUZZ_PARAMETERS, [&](CBArchive& ar) { parameters.Serialize(ar); }));
    parameters.SetGroupsAndSubGroupsNumber(3, 14);
    parameters.SetTableValue(CBQualityFactorParameters::TABLE_IMPACT, 0, 4, 1.0);
    seeds.Add("parameters-wide",
        QualityFuzzRecord(QUALITY_FUZZ_PARAMETERS, [&](CBArchive& ar) { parameters.Serialize(ar); }));

    // Every field of the point is set, so its record carries non-default values.
    CBQualityFactorPoint point;
    point.SetAngles(10.0, 1.0, 2.0);
    point.SetAcceleration(0.1, 0.2, 0.3);
    point.SetTimeStamp(1000);
    point.SetDistrust(5.0);
    point.SetPointVariance(0.01, 0.02, 0.03, 0.04);
    point.SetMeasuredPointIndex(3);
    seeds.Add("point", QualityFuzzRecord(QUALITY_FUZZ_POINT, [&](CBArchive& ar) { point.Serialize(ar); }));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // For example, a first byte of 5 gives 5 % 3 = 2, which the default case reads as a point.
    const int which = data[0] % QUALITY_FUZZ_COUNT;
    const QString path = k4fuzz::WriteFile("input.bin", data + 1, size - 1);
    CBQualityFactorParameters parameters;
    CBQualityFactorPoint point;
    switch (which) {
    // A failed or partial INI load still leaves parameters that are checked and used below.
    case QUALITY_FUZZ_FILE:
        (void)parameters.LoadIniFile(path);
        break;
    case QUALITY_FUZZ_PARAMETERS:
        QualityFuzzRead(path, [&](CBArchive& ar) { (void)parameters.Serialize(ar); });
        break;
    // Every value other than 0 and 1 reads a point record.
    default:
        QualityFuzzRead(path, [&](CBArchive& ar) { (void)point.Serialize(ar); });
        // A point read by itself must come back with no measured point attached.
        K4_FUZZ_CHECK(point.GetMeasuredPoint() == nullptr);
        break;
    }
    K4_FUZZ_CHECK(parameters.GetNumberOfGroups() >= 0 && parameters.GetNumberOfGroups() < 100000);
    // Only the archive readers are held to the sub-group maximum; the INI file reader is exempt.
    K4_FUZZ_CHECK(parameters.GetNumberOfSubGroups() <= CBQualityFactorParameters::MAXIMUM_NUMBER_OF_SUBGROUPS
        || which == QUALITY_FUZZ_FILE);
    // The point stays default-constructed unless the point reader ran.
    QualityFuzzRate(parameters, point);
    const QString out = k4fuzz::WriteFile("output.bin", QByteArray());
    QFile file(out);
    // Parameters and point go one after the other into a single archive; if the file does not
    // open, nothing is written.
    if (file.open(QIODevice::WriteOnly)) {
        CBArchive archive(file, CBArchive::STORE);
        parameters.Serialize(archive);
        point.Serialize(archive);
    }
    return 0;
}
