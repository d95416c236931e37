/*
 * Checks the levelling parameter objects as stored and copied values: the container of results,
 * measurement and general parameters, the general parameters' own record, the work holding the
 * container, and two classes whose records carry no fields. Most tests store an object through the
 * fixture's record file, read it into a fresh object, and compare values or exact hex bytes.
 * ModifiedCount, connected to signalModified, counts change announcements. The measurement counter
 * is process-wide, so the first test sets it to 0 before building readings and again before
 * loading.
 */
#include "LevelModelTesting.h"
#include "levelmodel/CBWFlamiroParameters.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGeneralParameters.h"
#include "levelmodel/CBWGroup.h"
#include "levelmodel/CBWLaserSetup.h"
#include "levelmodel/CBWManualMeasurement.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using leveltest::ModifiedCount;

class LevelParametersTest : public leveltest::ModelTest { };

TEST_F(LevelParametersTest, ReadingCounterTravelsWithTheDocument)
{
    // With the counter at 0 the three readings take IDs 0, 1 and 2; destroying them at the end of
    // the scope does not lower it, so the stored record carries 3.
    CBWMeasurement::SetNewMeasurementID(0);
    {
        CBWManualMeasurement first;
        CBWManualMeasurement second;
        CBWManualMeasurement third;
        EXPECT_EQ(third.GetMeasurementID(), 2);
    }
    CBWFlamiroParameters out;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(out.Serialize(archive)); }), 0);
    // The counter follows the record's head.
    EXPECT_EQ(file.Bytes().mid(12, 4).toHex(), QByteArray("00000003"));
    EXPECT_EQ(file.Bytes().mid(4, 4).toHex(), QByteArray("000ddec8")); // 909000

    // Zeroing the counter before loading means the 3 seen by the next reading can only come from
    // the loaded record.
    CBWMeasurement::SetNewMeasurementID(0);
    CBWFlamiroParameters in;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(in.Serialize(archive)); }), 0);
    CBWManualMeasurement next;
    EXPECT_EQ(next.GetMeasurementID(), 3);
}

TEST_F(LevelParametersTest, ContainerRecordNestsItsMembers)
{
    CBWFlamiroParameters out;
    out.m_ResultsParameters.SetReferenceType(CBWResultsParameters::REFERENCE_PLANE);
    out.m_MeasurementParameters.SetMeasurementSample(64);
    out.m_GeneralParameters.SetCurrentZoomFactor(2.5f);
    out.m_GeneralParameters.m_NamedNumbers.append({ "n", 4.0f });

    CBWFlamiroParameters in;
    // Beyond the byte comparison, the checks below show each nested member came back with the
    // value set on out.
    ExpectSameRecord(out, in);
    EXPECT_EQ(in.m_ResultsParameters.GetReferenceType(), CBWResultsParameters::REFERENCE_PLANE);
    EXPECT_EQ(in.m_MeasurementParameters.GetMeasurementSample(), 64);
    EXPECT_EQ(in.m_GeneralParameters.GetCurrentZoomFactor(), 2.5f);
    EXPECT_EQ(in.m_GeneralParameters.m_NamedNumbers.size(), 1);
}

TEST_F(LevelParametersTest, ContainerCopiesResetsAndWalksItsMembers)
{
    CBWFlamiroParameters source;
    source.m_ResultsParameters.SetValueMode(CBWResultsParameters::VALUE_MODE_MAXIMUM_ZERO);
    source.m_MeasurementParameters.SetMeasurementsPerPoint(5);
    source.m_GeneralParameters.SetCurrentZoomFactor(3.0f);
    source.m_GeneralParameters.m_NamedNumbers.append({ "kept", 1.0f });

    CBWFlamiroParameters copy(&source);
    EXPECT_EQ(copy.m_ResultsParameters.GetValueMode(), CBWResultsParameters::VALUE_MODE_MAXIMUM_ZERO);
    EXPECT_EQ(copy.m_MeasurementParameters.GetMeasurementsPerPoint(), 5);
    EXPECT_EQ(copy.m_GeneralParameters.GetCurrentZoomFactor(), 3.0f);

    CBWFlamiroParameters assigned;
    // Connected before the assignment so only its announcements count; the test asks for at least
    // one, not an exact number.
    ModifiedCount changes(assigned);
    assigned = source;
    EXPECT_GE(changes(), 1);
    EXPECT_TRUE(assigned.IsModified());
    EXPECT_EQ(assigned.m_GeneralParameters.m_NamedNumbers.size(), 1);

    // Defaults again, but the named numbers stay.
    assigned.RestoreDefaults();
    // Defaults are value mode as is, one measurement per point and zoom factor 1.0.
    EXPECT_EQ(assigned.m_ResultsParameters.GetValueMode(), CBWResultsParameters::VALUE_MODE_AS_IS);
    EXPECT_EQ(assigned.m_MeasurementParameters.GetMeasurementsPerPoint(), 1);
    EXPECT_EQ(assigned.m_GeneralParameters.GetCurrentZoomFactor(), 1.0f);
    EXPECT_EQ(assigned.m_GeneralParameters.m_NamedNumbers.size(), 1);

    // Passing true carries the state to the members: the general parameters report loaded, and
    // after ClearState(true) the results parameters report new.
    assigned.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(assigned.m_GeneralParameters.IsLoaded());
    assigned.ClearState(true);
    EXPECT_FALSE(assigned.IsModified());
    EXPECT_TRUE(assigned.m_ResultsParameters.IsNew());

    EXPECT_EQ(assigned.GetRecursiveError(false), 0);
    assigned.m_MeasurementParameters.SetLastError(77);
    assigned.m_GeneralParameters.SetLastError(88);
    // The container's own error is 0, so the first member error in order, measurement before
    // general, is returned; false leaves it in place, as the later 77 shows.
    EXPECT_EQ(assigned.GetRecursiveError(false), 77);
    assigned.SetLastError(66);
    // With true each call returns and clears one error, the container's own first: 66, then 77,
    // then 88, then 0 once none is left.
    EXPECT_EQ(assigned.GetRecursiveError(true), 66);
    EXPECT_EQ(assigned.GetRecursiveError(true), 77);
    EXPECT_EQ(assigned.GetRecursiveError(true), 88);
    EXPECT_EQ(assigned.GetRecursiveError(true), 0);
}

TEST_F(LevelParametersTest, ZoomFactorChangesReachTheWork)
{
    CBWFlamiroWork work;
    CBWFlamiroParameters& parameters = work.GetParameters();
    EXPECT_FALSE(work.IsTemplate());
    EXPECT_FALSE(work.IsModified());
    EXPECT_EQ(work.GetClassID(), 910000);
    ModifiedCount changes(parameters.m_GeneralParameters);
    // Setting the zoom factor it already has (1.0 by default) announces nothing; a real change
    // announces once and marks both the container and the work as modified.
    parameters.m_GeneralParameters.SetCurrentZoomFactor(1.0f);
    EXPECT_EQ(changes(), 0);
    EXPECT_FALSE(parameters.IsModified());
    EXPECT_FALSE(work.IsModified());
    parameters.m_GeneralParameters.SetCurrentZoomFactor(2.0f);
    EXPECT_EQ(changes(), 1);
    EXPECT_TRUE(parameters.IsModified());
    EXPECT_TRUE(work.IsModified());

    CBWFlamiroWork other;
    other.SetModified();
    EXPECT_TRUE(other.IsModified());
}

TEST_F(LevelParametersTest, GeneralParametersRecord)
{
    CBWGeneralParameters defaults;
    EXPECT_EQ(defaults.GetClassID(), 922000);
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(defaults.Serialize(archive)); }), 0);
    EXPECT_EQ(file.Bytes().toHex(), QByteArray("00000018000e1190000001dc3ff000000000000000000000"));

    CBWGeneralParameters out;
    out.m_NamedNumbers.append({ "a", 0.5f });
    out.m_NamedNumbers.append({ "b", 2.0f });
    out.SetCurrentZoomFactor(1.5f);
    CBWGeneralParameters in;
    // The stale entry is gone after loading, so the list is replaced rather than extended, and
    // loading announces no change.
    in.m_NamedNumbers.append({ "old", 9.0f });
    ModifiedCount loaded(in);
    ExpectSameRecord(out, in);
    EXPECT_EQ(loaded(), 0);
    ASSERT_EQ(in.m_NamedNumbers.size(), 2);
    EXPECT_EQ(in.m_NamedNumbers.at(0), CBWGeneralParameters::SNamedNumber("a", 0.5f));
    EXPECT_EQ(in.m_NamedNumbers.at(1), CBWGeneralParameters::SNamedNumber("b", 2.0f));
    EXPECT_EQ(in.GetCurrentZoomFactor(), 1.5f);

    // Zoom factors of 0 or below, or not a number, load as 1.0; a negative
    // count reads no pairs.
    struct Case {
        double stored;
        float loaded;
    };
    for (const Case& c : { Case { -2.0, 1.0f }, Case { 0.0, 1.0f }, Case { 1.5, 1.5f },
             Case { std::numeric_limits<double>::quiet_NaN(), 1.0f } }) {
        SCOPED_TRACE(c.stored);
        // Each record holds only a zoom factor and a count of -4, with no pairs after it; a fresh
        // object per case keeps earlier loads out of the result.
        ASSERT_EQ(StoreRecord(922000, [&](CBArchive& archive) { archive << c.stored << -4; }), 0);
        CBWGeneralParameters read;
        ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
        EXPECT_EQ(read.GetCurrentZoomFactor(), c.loaded);
        EXPECT_TRUE(read.m_NamedNumbers.isEmpty());
    }

    // Copies keep the numbers; an assignment announces itself.
    CBWGeneralParameters copy(&out);
    EXPECT_EQ(copy.m_NamedNumbers, out.m_NamedNumbers);
    EXPECT_EQ(copy.GetCurrentZoomFactor(), 1.5f);
    CBWGeneralParameters assigned;
    ModifiedCount changes(assigned);
    assigned = out;
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(assigned.m_NamedNumbers, out.m_NamedNumbers);
    assigned.RestoreDefaults();
    EXPECT_EQ(assigned.GetCurrentZoomFactor(), 1.0f);
    EXPECT_EQ(assigned.m_NamedNumbers.size(), 2);
    // RestoreDefaults moves the zoom factor from 1.5 to 1.0 without another announcement and keeps
    // both named numbers.
    EXPECT_EQ(changes(), 1);
}

TEST_F(LevelParametersTest, RecordsWithoutFields)
{
    struct Case {
        const char* what;
        std::function<CBObject*()> make;
        const char* bytes;
    };
    const Case cases[] = {
        { "laser set-up", [] { return new CBWLaserSetup; }, "0000000c000ddae0000001dc" },
        { "group", [] { return new CBWGroup; }, "0000000c000dd6f8000001dc" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CBObject> out(c.make());
        ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(out->Serialize(archive)); }), 0);
        EXPECT_EQ(file.Bytes().toHex(), QByteArray(c.bytes));

        const int classID = out->GetClassID();
        // The record holds content these classes do not read, and a double follows its end.
        ASSERT_EQ(file.Store([&](CBArchive& archive) {
            archive.WriteObjectID(classID);
            archive << 7 << QString("unknown");
            archive.EndOfObject(classID);
            archive << 2.5;
        }),
            0);
        std::unique_ptr<CBObject> in(c.make());
        double after = 0.0;
        EXPECT_EQ(file.Load([&](CBArchive& archive) {
            EXPECT_TRUE(in->Serialize(archive));
            archive >> after;
        }),
            0);
        // Reading 2.5 after Serialize shows the load skipped the unknown content up to the
        // record's end.
        EXPECT_EQ(after, 2.5);
    }
    CBWLaserSetup setup;
    CBWLaserSetup copied(&setup);
    EXPECT_EQ(copied.GetClassID(), 908000);
    CBWGroup group;
    EXPECT_STREQ(group.ClassName(), "CBWGroup");
}
