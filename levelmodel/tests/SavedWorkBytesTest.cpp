#include "LevelGridTesting.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>

// A levelling work (a rectangular grid of named points, a reading on each), saved
// by an earlier build, is read and saved again: the file must come out byte
// for byte as it was, but for the modification date the save stamps.
class SavedWorkBytesTest : public leveltest::ModelTest { };

TEST_F(SavedWorkBytesTest, RectangularWorkIsSavedAsBefore)
{
    const QByteArray reference = k4test::ReadFile(k4test::SourceData(__FILE__, "rectangle.7td"));
    ASSERT_GT(reference.size(), 1000);

    const QString path = k4test::Sysroot() + "/rectangle.7td";
    ASSERT_TRUE(k4test::WriteFile(path, reference));
    CBWFlamiroWork work;
    ASSERT_TRUE(work.Load(path)) << work.GetLastError(false);
    ASSERT_NE(work.GetCurrentGrid(), nullptr);
    EXPECT_EQ(work.GetCurrentGrid()->GetPoints().count(), 12u);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(work.Save(path));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QByteArray saved = k4test::ReadFile(path);
    QByteArray expected = reference;
    EXPECT_EQ(k4test::TakeSaveStamps(expected, saved, before, after), 1);
    EXPECT_EQ(saved.size(), expected.size());
    EXPECT_EQ(k4test::FirstDifference(saved, expected), -1);
}
