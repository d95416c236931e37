#include "DocumentTrain.h"
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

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
