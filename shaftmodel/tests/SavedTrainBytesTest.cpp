#include "DocumentTrain.h"
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <set>

namespace {

// Notes where each record of a load starts and ends.
class SavedTrainRecordBounds : public CBArchive {
public:
    using CBArchive::CBArchive;
    bool ReadObjectID(int classID) override
    {
        bounds.insert(Position());
        return CBArchive::ReadObjectID(classID);
    }
    bool EndOfObject(int classID) override
    {
        const bool closed = CBArchive::EndOfObject(classID);
        bounds.insert(Position());
        return closed;
    }
    std::set<qint64> bounds;
};

} // namespace

// The benchmark's six-machine train, saved by an earlier build, is read and
// saved again: the file must come out byte for byte as it was, but for the
// modification date the save stamps.
TEST(SavedTrainBytesTest, SixMachineTrainIsSavedAsBefore)
{
    UseMeasurementTexts();
    shafttest::ShaftSettings settings;
    const QByteArray reference = k4test::ReadFile(k4test::SourceData(__FILE__, "six-machines.shf"));
    ASSERT_GT(reference.size(), 600000);

    const QString path = k4test::Sysroot() + "/six-machines.shf";
    ASSERT_TRUE(k4test::WriteFile(path, reference));
    CBTrain train;
    ASSERT_TRUE(train.Load(path)) << train.GetLastError(false);
    EXPECT_EQ(train.GetNumberOfElements(), 11);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(train.Save(path));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QByteArray saved = k4test::ReadFile(path);
    QByteArray expected = reference;
    EXPECT_EQ(k4test::TakeSaveStamps(expected, saved, before, after), 1);
    EXPECT_EQ(saved.size(), expected.size());
    EXPECT_EQ(k4test::FirstDifference(saved, expected), -1);
}

// A medium that fills up anywhere in the document: the save fails when the
// document's record is closed and written, and the document saved before
// stays as it was.
TEST(SavedTrainBytesTest, RefusedWriteKeepsTheSavedTrain)
{
    UseMeasurementTexts();
    shafttest::ShaftSettings settings;
    const QString path = k4test::Sysroot() + "/six-machines.shf";
    ASSERT_TRUE(k4test::WriteFile(path, k4test::ReadFile(k4test::SourceData(__FILE__, "six-machines.shf"))));
    CBTrain train;
    ASSERT_TRUE(train.Load(path)) << train.GetLastError(false);
    ASSERT_TRUE(train.Save(path));
    const QByteArray saved = k4test::ReadFile(path);

    for (const rlim_t room : { rlim_t(200), rlim_t(300000), rlim_t(saved.size() - 1) }) {
        train.SetLastError(0);
        {
            k4test::FileSizeLimit limit(room);
            ASSERT_TRUE(limit.Active());
            EXPECT_FALSE(train.Save(path)) << room;
        }
        EXPECT_EQ(train.GetLastError(false), CBArchive::ERROR_BAD_END) << room;
        EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetMethodName(), QString("CBArchive::EndOfObject()")) << room;
        EXPECT_EQ(k4test::ReadFile(path), saved) << room;
        EXPECT_EQ(QDir(k4test::Sysroot()).entryList(QDir::Files | QDir::Hidden), QStringList { "six-machines.shf" })
            << room;
    }
}

// A document cut short at any record's start or end fails to load, with the
// archive's error.
TEST(SavedTrainBytesTest, TrainCutAtARecordBoundaryFailsToLoad)
{
    UseMeasurementTexts();
    shafttest::ShaftSettings settings;
    const QString path = k4test::Sysroot() + "/cut.shf";
    {
        CBTrain source;
        shafttest::BuildDocumentTrain(source, 2, 9);
        ASSERT_TRUE(source.Save(path));
    }
    const QByteArray whole = k4test::ReadFile(path);
    std::set<qint64> bounds;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        CBTrain train;
        ASSERT_TRUE(train.SerializeHeader(file, true));
        SavedTrainRecordBounds archive(file, CBArchive::LOAD);
        ASSERT_TRUE(train.Serialize(archive));
        bounds = archive.bounds;
    }
    ASSERT_GT(bounds.size(), 100u);
    ASSERT_EQ(*bounds.rbegin(), whole.size());
    bounds.erase(whole.size());

    for (const qint64 cut : bounds) {
        ASSERT_TRUE(k4test::WriteFile(path, whole.left(int(cut))));
        CBTrain train;
        EXPECT_FALSE(train.Load(path)) << cut;
        EXPECT_GE(train.GetLastError(false), CBArchive::ERROR_READ) << cut;
        EXPECT_LE(train.GetLastError(false), CBArchive::ERROR_BAD_END) << cut;
    }
}
