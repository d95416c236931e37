/*
 * Tests CBQualityFactorParameters: its built-in defaults, how its per-group tables are resized,
 * its binary record written and read through CBArchive, and loading from a parameter file. Helpers
 * build parameter text, write it under the test sysroot, and read big-endian doubles out of a
 * stored record so that tests can check where fields sit. Record tests store into a
 * k4test::RecordFile, load into a fresh or deliberately reshaped object and compare with
 * operator==. Some tests edit the stored bytes to check that counts the record cannot hold are
 * rejected.
 */
#include "basemodel/CBArchive.h"
#include "shaftmodel/measurements/CBQualityFactorParameters.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cstring>

namespace {

using QFP = CBQualityFactorParameters;

// Group names in group order 0 to 2, joined with an aspect name to form section names such as
// SWEEP_Angle.
const char* const kQFPTestMethods[] = { "SWEEP", "MULTIPOINT", "STATIC" };
// Aspect names in subgroup order 0 to 11; index 7, NumberOfPoints, is the subgroup whose defaults
// differ from the rest.
const char* const kQFPTestAspects[]
    = { "Angle", "TurningInversion", "RMSAcc", "TurningVelocity", "Jerk", "SDPoint", "DistrustW",
          "NumberOfPoints", "Averaging", "SDEllipse", "EqualDistribution", "FilterEfficiency" };

// Every group and key of a complete parameter file with its value, spelt as
// the instrument's files spell them.
QString QFPTestFullFile(bool withThresholds, double blue = 0.8)
{
    QString text;
    text += "[VERSION]\nDate=2020.01.02\nVersion=2.0\n";
    // Blue is the only key the caller can vary, so a load can be told apart from the default of
    // 0.8.
    text += QString("[COLORS]\nblue=%1\ngreen=0.6\nyellow=0.4\n").arg(blue);
    text += "[QFLimits]\nLowerLimit=0\nUpperLimit=150\n";
    text += "[SWEEPPARAMETERS]\nAveraging=0.025\nAngle=0.5\n";
    text += "[FILTERING]\nRotationSpeed=100\nDeltaX1=500\nDeltaX2=500\nAccelerationX=1\nAccelerationY=1\n"
            "AccelerationZ=1\nDeltaAngle=2\nDistrust=20\n";
    text += "[ADDITIONALPARAMETERS]\nThresMP=0.5\nThresBackturn=15\n";
    text += "[HINTS]\nNumberOfPointsDistrust=3\nNumberOfPointsCouplingPlay=3\nNumberOfPointsJerk=5\n";
    text += "[MULTIPOINTPARAMETERS]\nAutoPointDeltaX=0.04\nAutoPointDeltaXGain=0.0002\nAutoPointDeltaAngle=0."
            "2\n"
            "AutoPointAngleTrigger=5\nAutoPointStabilizationTime=3000\n";
    text += "[PASSMODEPARAMETERS]\nAdaptDeltaAngle=1\nAdaptStabilizationAngle=0.5\nAdaptStabilizationTime=0\n"
            "AdaptStabilizationX=0.02\nAdaptMaxNumberOfStablePoints=15\nAdaptAveraging=0.025\n"
            "AdaptAngleChange=0.5\nAdaptXChange=0.05\n";
    text += "[PASSSTOPMODEPARAMETERS]\nAutoPointNeedleAngle=2\nNeedleAngle=1\nAutoPointDeltaX=0.04\n"
            "AutoPointDeltaXGain=0.00002\nAutoPointDeltaAngle=0.2\nAutoPointAngleTrigger=5\n"
            "AutoPointStabilizationTime=2000\n";
    text += "[CARDANMODEPARAMETERS]\nCardanDeltaX=0.04\nCardanDeltaXGain=0.00002\nCardanDeltaAngle=0.2\n"
            "CardanAngleTrigger=5\nCardanStabilizationTime=3000\nCardan180InitialAngleMargin=1\n"
            "Cardan180RotationAngleMargin=2\n";
    // Three groups of twelve aspect sections each, followed, when asked, by one threshold section
    // per group.
    for (int g = 0; g < 3; ++g) {
        for (int s = 0; s < 12; ++s) {
            text += QString("[%1_%2]\n").arg(kQFPTestMethods[g], kQFPTestAspects[s]);
            // Distinct numbers show that each lands in its own entry.
            text += QString(
                "DontExeedMe=0\nExponent=1\nImpact=%1\nLowerLimit=0\nNormValue=%2\nUpperLimit=100\n")
                        .arg(s == 0 ? 1 : 0)
                        .arg(100 + g * 12 + s);
        }
        if (withThresholds) {
            text += QString("[%1_Threshold]\n").arg(kQFPTestMethods[g]);
            for (int s = 0; s < 12; ++s)
                text += QString("Threshold_%1=%2\n").arg(kQFPTestAspects[s]).arg(0.01 * (g * 12 + s));
        }
    }
    return text;
}

// Every call with the default name uses one path, so each load reads the text written just before
// it.
QString QFPTestWrite(const QString& text, const QString& name = "qf.ini")
{
    const QString path = k4test::Sysroot() + "/" + name;
    k4test::WriteFile(path, text.toUtf8());
    return path;
}

// Takes the eight bytes at the offset as a big-endian 64-bit word and reinterprets its bits as a
// double, the layout the record uses for numbers.
double QFPTestDoubleAt(const QByteArray& bytes, int offset)
{
    const quint64 raw = qFromBigEndian<quint64>(reinterpret_cast<const uchar*>(bytes.constData()) + offset);
    double value = 0.0;
    // memcpy keeps the bit pattern; a numeric cast would convert the integer's value instead.
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

} // namespace

TEST(QualityFactorParametersTest, DefaultsAreTheBuiltInSet)
{
    const QFP p;
    // Default construction gives class ID 369000 and a shape of 3 groups × 12 subgroups.
    EXPECT_EQ(p.GetClassID(), 369000);
    EXPECT_EQ(p.GetNumberOfGroups(), 3);
    EXPECT_EQ(p.GetNumberOfSubGroups(), 12);
    const std::pair<QFP::EValue, double> values[] = { { QFP::VALUE_GREEN, 0.6 }, { QFP::VALUE_BLUE, 0.8 },
        { QFP::VALUE_YELLOW, 0.4 }, { QFP::VALUE_QF_LOWER_LIMIT, 0.0 }, { QFP::VALUE_QF_UPPER_LIMIT, 150.0 },
        { QFP::VALUE_THRES_MP, 0.5 }, { QFP::VALUE_THRES_BACKTURN, 15.0 },
        { QFP::VALUE_SWEEP_AVERAGING, 0.025 }, { QFP::VALUE_SWEEP_ANGLE, 0.5 },
        { QFP::VALUE_ROTATION_SPEED, 100.0 }, { QFP::VALUE_DELTA_X1, 500.0 }, { QFP::VALUE_DELTA_X2, 500.0 },
        { QFP::VALUE_ACCELERATION_X, 1.0 }, { QFP::VALUE_ACCELERATION_Y, 1.0 },
        { QFP::VALUE_ACCELERATION_Z, 1.0 }, { QFP::VALUE_DELTA_ANGLE, 2.0 }, { QFP::VALUE_DISTRUST, 20.0 },
        { QFP::VALUE_MP_AUTO_POINT_DELTA_X, 0.04 }, { QFP::VALUE_MP_AUTO_POINT_DELTA_X_GAIN, 0.0002 },
        { QFP::VALUE_MP_AUTO_POINT_DELTA_ANGLE, 0.2 }, { QFP::VALUE_MP_AUTO_POINT_ANGLE_TRIGGER, 5.0 },
        { QFP::VALUE_PASS_DELTA_ANGLE, 1.0 }, { QFP::VALUE_PASS_STABILIZATION_ANGLE, 0.5 },
        { QFP::VALUE_PASS_STABILIZATION_X, 0.02 }, { QFP::VALUE_PASS_AVERAGING, 0.025 },
        { QFP::VALUE_PASS_ANGLE_CHANGE, 0.5 }, { QFP::VALUE_PASS_X_CHANGE, 0.05 },
        { QFP::VALUE_PASS_STOP_NEEDLE_ANGLE, 1.0 }, { QFP::VALUE_PASS_STOP_AUTO_POINT_NEEDLE_ANGLE, 2.0 },
        { QFP::VALUE_PASS_STOP_AUTO_POINT_DELTA_X, 0.04 },
        { QFP::VALUE_PASS_STOP_AUTO_POINT_DELTA_X_GAIN, 0.00002 },
        { QFP::VALUE_PASS_STOP_AUTO_POINT_DELTA_ANGLE, 0.2 },
        { QFP::VALUE_PASS_STOP_AUTO_POINT_ANGLE_TRIGGER, 5.0 }, { QFP::VALUE_CARDAN_DELTA_X, 0.04 },
        { QFP::VALUE_CARDAN_DELTA_X_GAIN, 0.00002 }, { QFP::VALUE_CARDAN_DELTA_ANGLE, 0.2 },
        { QFP::VALUE_CARDAN_ANGLE_TRIGGER, 5.0 }, { QFP::VALUE_CARDAN180_ROTATION_ANGLE_MARGIN, 2.0 },
        { QFP::VALUE_CARDAN180_INITIAL_ANGLE_MARGIN, 1.0 } };
    for (const auto& v : values)
        EXPECT_EQ(p.GetValue(v.first), v.second) << v.first;
    // Expected integers in EIntValue order; the loop reads INT_COUNT entries, so the array must
    // hold at least that many.
    const int ints[] = { 3, 3, 5, 3000, 0, 15, 2000, 3000 };
    for (int i = 0; i < QFP::INT_COUNT; ++i)
        EXPECT_EQ(p.GetIntValue(QFP::EIntValue(i)), ints[i]) << i;
    EXPECT_EQ(p.GetDate(), "2013.09.05");
    EXPECT_EQ(p.GetVersion(), "1.51");

    // Norm defaults of the points aspect in groups 0, 1 and 2; every other aspect has norm 180.
    const double pointsNorm[] = { 100.0, 10.0, 7.0 };
    // Default thresholds per aspect, the same in all three groups.
    const double thresholds[] = { 0.4, 0.5, 0.6, 0.6, 0.03, 0, 0, 0.4, 0, 0, 0, 0 };
    for (int g = 0; g < 3; ++g) {
        for (int s = 0; s < 12; ++s) {
            const bool points = s == QFP::QF_NUMBER_OF_POINTS;
            EXPECT_EQ(p.GetNormValue(g, s), points ? pointsNorm[g] : 180.0) << g << s;
            // By default only the angle aspect (0) and the points aspect carry impact 1.
            EXPECT_EQ(p.GetImpact(g, s), (s == 0 || points) ? 1.0 : 0.0) << g << s;
            EXPECT_EQ(p.GetExponent(g, s), 1.0);
            EXPECT_EQ(p.GetLowerLimit(g, s), 0.0);
            EXPECT_EQ(p.GetUpperLimit(g, s), points ? 30.0 : 100.0) << g << s;
            EXPECT_EQ(p.GetDontExeedMe(g, s), 0.0);
            EXPECT_EQ(p.GetThreshold(g, s), thresholds[s]) << g << s;
        }
    }
}

TEST(QualityFactorParametersTest, ResizeKeepsValuesAndEmptiesOnZero)
{
    QFP p;
    p.SetTableValue(QFP::TABLE_IMPACT, 2, 11, 7.0);
    // Growing to 4 × 14 keeps every existing entry at its index, so impact (2, 11) survives and
    // (0, 7) keeps its points norm of 100.
    p.SetGroupsAndSubGroupsNumber(4, 14);
    EXPECT_EQ(p.GetNumberOfGroups(), 4);
    EXPECT_EQ(p.GetImpact(2, 11), 7.0);
    EXPECT_EQ(p.GetNormValue(0, 7), 100.0);
    EXPECT_EQ(p.GetNormValue(3, 13), 0.0);
    EXPECT_EQ(p.GetExponent(0, 12), 0.0); // new entries are 0.0
    // Shrinking keeps the overlap too: (1, 7) still holds group 1's points norm, 10.
    p.SetGroupsAndSubGroupsNumber(2, 8);
    EXPECT_EQ(p.GetNormValue(1, 7), 10.0);

    // Zero groups empties the table, so the subgroup count also reads 0 although 12 was asked for.
    p.SetGroupsAndSubGroupsNumber(0, 12);
    EXPECT_EQ(p.GetNumberOfGroups(), 0);
    EXPECT_EQ(p.GetNumberOfSubGroups(), 0);
    // Growing again after emptying restores no defaults: every entry starts at 0.0.
    p.SetGroupsAndSubGroupsNumber(3, 12);
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(p.GetNormValue(1, s), 0.0);

    // The pointer constructor carries the whole set over, table shape included.
    QFP copy(&p);
    EXPECT_TRUE(copy == p);
    const QFP* none = nullptr;
    // A null source gives the same set as default construction.
    EXPECT_TRUE(QFP(none) == QFP());
}

TEST(QualityFactorParametersTest, RecordOfTheDefaultsReadsBackEqual)
{
    k4test::RecordFile file;
    QFP written;
    ASSERT_EQ(file.Store([&](CBArchive& ar) { EXPECT_TRUE(written.Serialize(ar)); }), 0);
    // The offsets below assume the class ID as a big-endian 32-bit word at offset 4 and the
    // numbers starting at offset 12.
    const QByteArray bytes = file.Bytes();
    // Head, 17 numbers, two texts, counts, three groups, the rest.
    EXPECT_EQ(qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + 4), 369000u);
    EXPECT_EQ(QFPTestDoubleAt(bytes, 12), 0.6); // green first
    // Each number takes 8 bytes, so blue, the second, sits at 12 + 8 = 20.
    EXPECT_EQ(QFPTestDoubleAt(bytes, 20), 0.8);
    // The seventeenth number sits at 12 + 16 × 8 = 140.
    EXPECT_EQ(QFPTestDoubleAt(bytes, 12 + 16 * 8), 20.0); // distrust last
    // The tail ends with the three gains.
    EXPECT_EQ(QFPTestDoubleAt(bytes, bytes.size() - 24), 0.0002);
    EXPECT_EQ(QFPTestDoubleAt(bytes, bytes.size() - 16), 0.00002);
    EXPECT_EQ(QFPTestDoubleAt(bytes, bytes.size() - 8), 0.00002);

    QFP read;
    // The reader starts as 1 × 1 with a changed blue, so equality shows that the load reshapes it
    // to 3 × 12 and overwrites every value.
    read.SetGroupsAndSubGroupsNumber(1, 1);
    read.SetValue(QFP::VALUE_BLUE, 0.1);
    ASSERT_EQ(file.Load([&](CBArchive& ar) { EXPECT_TRUE(read.Serialize(ar)); }), 0);
    EXPECT_TRUE(read == written);

    // Every field in its own place: a set with distinct values.
    QFP odd;
    // Distinct values for every field, so two fields swapped in the record would break equality.
    for (int i = 0; i < QFP::VALUE_COUNT; ++i)
        odd.SetValue(QFP::EValue(i), 1000.0 + i);
    for (int i = 0; i < QFP::INT_COUNT; ++i)
        odd.SetIntValue(QFP::EIntValue(i), 50 + i);
    // Example: table 2, group 1, subgroup 5 gets 2105.
    for (int t = 0; t < QFP::TABLE_COUNT; ++t)
        for (int g = 0; g < 3; ++g)
            for (int s = 0; s < 12; ++s)
                odd.SetTableValue(QFP::ETable(t), g, s, t * 1000 + g * 100 + s);
    // A date that differs from the default checks that the text fields are recorded too.
    odd.SetDate("today");
    ASSERT_EQ(file.Store([&](CBArchive& ar) { odd.Serialize(ar); }), 0);
    QFP back;
    ASSERT_EQ(file.Load([&](CBArchive& ar) { back.Serialize(ar); }), 0);
    EXPECT_TRUE(back == odd);
}

TEST(QualityFactorParametersTest, AspectsPastTheRecordReadAsInitialValues)
{
    k4test::RecordFile file;
    QFP wide;
    wide.SetGroupsAndSubGroupsNumber(3, 14);
    wide.SetTableValue(QFP::TABLE_IMPACT, 1, 13, 9.0); // has no place in the record
    ASSERT_EQ(file.Store([&](CBArchive& ar) { wide.Serialize(ar); }), 0);
    QFP read;
    ASSERT_EQ(file.Load([&](CBArchive& ar) { EXPECT_TRUE(read.Serialize(ar)); }), 0);
    // The 14-subgroup shape comes back, but subgroups 12 and 13 read as initial values: exponent
    // 1, upper limit 100, everything else 0. The stored 9.0 is lost.
    EXPECT_EQ(read.GetNumberOfSubGroups(), 14);
    for (int s : { 12, 13 }) {
        EXPECT_EQ(read.GetNormValue(1, s), 0.0);
        EXPECT_EQ(read.GetImpact(1, s), 0.0);
        EXPECT_EQ(read.GetExponent(1, s), 1.0);
        EXPECT_EQ(read.GetLowerLimit(1, s), 0.0);
        EXPECT_EQ(read.GetUpperLimit(1, s), 100.0);
        EXPECT_EQ(read.GetDontExeedMe(1, s), 0.0);
        EXPECT_EQ(read.GetThreshold(1, s), 0.0);
    }
    // Fields after the groups still read correctly, so the reader stays aligned with what was
    // written.
    EXPECT_EQ(read.GetNormValue(2, 7), 7.0);
    EXPECT_EQ(read.GetValue(QFP::VALUE_CARDAN_DELTA_X_GAIN), 0.00002);
}

TEST(QualityFactorParametersTest, CountsTheRecordCannotHoldAreNotBelieved)
{
    k4test::RecordFile file;
    QFP written;
    ASSERT_EQ(file.Store([&](CBArchive& ar) { written.Serialize(ar); }), 0);
    QByteArray bytes = file.Bytes();
    // The counts stand before the three groups (828 bytes each) and the
    // 208 bytes of the rest.
    const int counts = bytes.size() - 208 - 3 * 828 - 8;
    ASSERT_GT(counts, 0);
    // Confirms that the computed offset lands on the stored group count, 3.
    ASSERT_EQ(qFromBigEndian<qint32>(reinterpret_cast<const uchar*>(bytes.constData()) + counts), 3);
    // Both an enormous count and one group more than was written leave the read set with no
    // groups.
    for (quint32 groups : { 0x7fffffffu, 4u }) {
        QByteArray damaged = bytes;
        qToBigEndian<quint32>(groups, reinterpret_cast<uchar*>(damaged.data()) + counts);
        file.SetBytes(damaged);
        QFP read;
        file.Load([&](CBArchive& ar) { read.Serialize(ar); });
        EXPECT_EQ(read.GetNumberOfGroups(), 0) << groups;
    }
    QByteArray wide = bytes;
    // A subgroup count far larger than the record holds leaves no subgroups.
    qToBigEndian<quint32>(1000000u, reinterpret_cast<uchar*>(wide.data()) + counts + 4);
    file.SetBytes(wide);
    QFP read;
    file.Load([&](CBArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetNumberOfSubGroups(), 0);
}

TEST(QualityFactorParametersTest, ParameterFileCases)
{
    QFP p;
    p.SetValue(QFP::VALUE_BLUE, 0.3);
    // A file that cannot be found returns false before anything is read.
    EXPECT_FALSE(p.LoadIniFile(k4test::Sysroot() + "/missing.ini"));
    EXPECT_EQ(p.GetValue(QFP::VALUE_BLUE), 0.3); // nothing changed

    // Only one key: false, that key read, the rest at the defaults.
    EXPECT_FALSE(p.LoadIniFile(QFPTestWrite("[COLORS]\nblue=0.9\n")));
    EXPECT_EQ(p.GetValue(QFP::VALUE_BLUE), 0.9);
    // Equality with the defaults plus blue shows that the load resets every other value to its
    // default before it reads the keys.
    QFP expected;
    expected.SetValue(QFP::VALUE_BLUE, 0.9);
    EXPECT_TRUE(p == expected);

    // An empty file resets a changed set.
    EXPECT_FALSE(p.LoadIniFile(QFPTestWrite("")));
    EXPECT_TRUE(p == QFP());

    // Every key but the thresholds: true; thresholds keep their defaults.
    EXPECT_TRUE(p.LoadIniFile(QFPTestWrite(QFPTestFullFile(false, 0.85))));
    EXPECT_EQ(p.GetValue(QFP::VALUE_BLUE), 0.85);
    EXPECT_EQ(p.GetDate(), "2020.01.02");
    EXPECT_EQ(p.GetVersion(), "2.0");
    // Group 2, aspect 11 takes norm 100 + 24 + 11 = 135 from the file.
    EXPECT_EQ(p.GetNormValue(2, 11), 100 + 2 * 12 + 11);
    EXPECT_EQ(p.GetNormValue(0, 0), 100);
    EXPECT_EQ(p.GetImpact(1, 7), 0.0);
    // 0.03 is the default threshold of aspect 4, left alone because the file has no threshold
    // section.
    EXPECT_EQ(p.GetThreshold(0, 4), 0.03);

    // With threshold sections, group 1 aspect 5 reads 0.01 × 17 and group 2 aspect 11 reads 0.01 ×
    // 35. EXPECT_DOUBLE_EQ allows for the rounding in those products.
    EXPECT_TRUE(p.LoadIniFile(QFPTestWrite(QFPTestFullFile(true))));
    EXPECT_DOUBLE_EQ(p.GetThreshold(1, 5), 0.17);
    EXPECT_DOUBLE_EQ(p.GetThreshold(2, 11), 0.35);

    // Names in lower case are found; a text that is no number gives 0.
    EXPECT_FALSE(p.LoadIniFile(QFPTestWrite("[sweep_angle]\nnormvalue=90\n[hints]\nnumberofpointsjerk=x\n")));
    // Group 0, aspect 0 is the SWEEP_Angle section.
    EXPECT_EQ(p.GetNormValue(0, 0), 90.0);
    EXPECT_EQ(p.GetIntValue(QFP::INT_POINTS_JERK), 0);

    // One key missing from a complete file.
    QString lacking = QFPTestFullFile(true);
    lacking.replace("Distrust=20\n", "");
    // A lack of Distrust alone makes the load return false, yet the keys that are present are
    // still read.
    EXPECT_FALSE(p.LoadIniFile(QFPTestWrite(lacking)));
    EXPECT_EQ(p.GetValue(QFP::VALUE_DISTRUST), 20.0);
    EXPECT_EQ(p.GetNormValue(2, 11), 100 + 2 * 12 + 11);
}
