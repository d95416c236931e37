/*
 * Loads documents that are truncated, carry counts no file could satisfy, or name an unknown grid
 * type, and checks that each load fails. After each failure the controller must keep the same
 * work, grid, point and measurement objects. The fixture builds a three-point line with one
 * reading on point 1. CraftedDocument writes a work record whose grid section a test supplies, and
 * the byte tests patch or cut a saved file. Where a count is implausible, the newest error must
 * carry ERROR_BAD_LENGTH.
 */
#include "LevelViewsTesting.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWSingleLineGrid.h"
#include "levelmodel/CBWTolerance.h"
#include "levelmodel/CBWToleranceTable.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <functional>

using viewtest::ViewMm;

// Documents a damaged or crafted file could hold: each load fails at once and
// the controller keeps the work it had.
class BadDocumentTest : public viewtest::ControllerTest {
protected:
    void SetUp() override
    {
        viewtest::ControllerTest::SetUp();
        // Three points over 200 mm from 0 sit at 0, 100 and 200, so point 1 is at 100.
        ASSERT_TRUE(Controller().CreateSingleLineGrid(3, ViewMm(200), ViewMm(0)));
        CBWManualMeasurement reading;
        reading.SetValues(ViewMm(0.0), ViewMm(0.04));
        ASSERT_NE(Controller().GetPoint(1, 0)->AddMeasurement(&reading, true, true), nullptr);
        // The raw pointers are kept so that object identity can be compared after each failed
        // load.
        m_pWork = Controller().GetWork();
        m_pGrid = m_pWork->GetCurrentGrid();
        m_pPoint = Controller().GetPoint(1, 0);
    }

    // The load fails and everything the screens held stays usable.
    void ExpectRefusedKeepingTheWork(const QString& path)
    {
        EXPECT_FALSE(Controller().Load(path));
        EXPECT_EQ(Controller().GetWork(), m_pWork);
        EXPECT_EQ(m_pWork->GetCurrentGrid(), m_pGrid);
        EXPECT_EQ(Controller().GetPoint(1, 0), m_pPoint);
        // These checks read through the kept pointer, so a replaced point would show here.
        EXPECT_EQ(m_pPoint->GetLength().GetValue(), 100.0);
        EXPECT_EQ(m_pPoint->GetMeasurementCount(), 1);
        EXPECT_EQ(Controller().GetPointCount(), 3u);
    }

    // A work record without header: the measurement work, then what the
    // writer puts in place of the grids, then the parameters.
    QString CraftedDocument(const std::function<void(CBArchive&)>& grids)
    {
        CBWFlamiroWork work;
        EXPECT_EQ(file.Store([&](CBArchive& archive) {
            // Only the base measurement-work part is written, and the grid section is left to the
            // caller; the parameters then close the record.
            archive.WriteObjectID(CBWFlamiroWork::CLASS_ID);
            work.CBMeasurementWork::Serialize(archive);
            grids(archive);
            work.GetParameters().Serialize(archive);
            archive.EndOfObject(CBWFlamiroWork::CLASS_ID);
        }),
            0);
        return k4test::Sysroot() + "/records.bin";
    }

    CBWFlamiroWork* m_pWork = nullptr;
    CBWGrid* m_pGrid = nullptr;
    CBWPoint* m_pPoint = nullptr;
};

TEST_F(BadDocumentTest, LineClaimingTwoGigaPoints)
{
    const QString path = CraftedDocument([](CBArchive& archive) {
        // One grid follows: a single line whose stored point count is 0x80000000, beyond the range
        // of int.
        archive << 1 << int(CBWGrid::GRID_TYPE_SINGLE_LINE);
        CBWSingleLineGrid empty;
        archive.WriteObjectID(CBWSingleLineGrid::CLASS_ID);
        empty.CBWGrid::Serialize(archive);
        archive << empty.GetTotalLength() << 0x80000000u;
        archive.EndOfObject(CBWSingleLineGrid::CLASS_ID);
    });
    ExpectRefusedKeepingTheWork(path);
    EXPECT_EQ(NewestError().GetSubNumber(), CBArchive::ERROR_BAD_LENGTH);
}

TEST_F(BadDocumentTest, WorkClaimingAMillionGrids)
{
    const QString path = CraftedDocument([](CBArchive& archive) {
        // The record claims a million grids but holds only one.
        archive << 1000000 << int(CBWGrid::GRID_TYPE_SINGLE_LINE);
        CBWSingleLineGrid line;
        line.Serialize(archive);
    });
    ExpectRefusedKeepingTheWork(path);
    EXPECT_EQ(NewestError().GetSubNumber(), CBArchive::ERROR_BAD_LENGTH);
}

TEST_F(BadDocumentTest, UnknownGridType)
{
    const QString path = CraftedDocument([](CBArchive& archive) {
        // 7 is not a grid type the loader builds; the test checks only that the load fails.
        archive << 1 << 7;
        CBWSingleLineGrid line;
        line.Serialize(archive);
    });
    ExpectRefusedKeepingTheWork(path);
}

TEST_F(BadDocumentTest, NegativeToleranceCountIsRefusedAndTheFileStays)
{
    CBWTolerance user;
    user.SetName(QStringLiteral("User"));
    Controller().GetToleranceTable()->AddTolerance(user);
    const QString path = ViewPath("tolerances.7td");
    ASSERT_TRUE(Controller().Save(path));
    QByteArray bytes = k4test::ReadFile(path);
    // The count follows the table record's head: length, class, version.
    const QByteArray tableClass("\x00\x0e\x21\x30", 4);
    // The table record is found by its class bytes, and its head starts four bytes before them.
    // The count sits 12 bytes into the head and reads 2 after one tolerance was added.
    const int head = bytes.indexOf(tableClass) - 4;
    ASSERT_GE(head, 0);
    ASSERT_EQ(bytes.mid(head + 12, 4), QByteArray("\x00\x00\x00\x02", 4));
    // Both patched counts read as negative signed 32-bit values. After each refused load, the file
    // bytes and the in-memory table must be unchanged.
    for (const char* count : { "\xff\xff\xff\xff", "\x80\x00\x00\x00" }) {
        SCOPED_TRACE(QByteArray(count, 4).toHex().constData());
        bytes.replace(head + 12, 4, QByteArray(count, 4));
        ASSERT_TRUE(k4test::WriteFile(path, bytes));
        ExpectRefusedKeepingTheWork(path);
        EXPECT_EQ(NewestError().GetSubNumber(), CBArchive::ERROR_BAD_LENGTH);
        EXPECT_EQ(k4test::ReadFile(path), bytes);
        EXPECT_EQ(Controller().GetToleranceTable()->GetCount(), 2u);
    }
}

TEST_F(BadDocumentTest, EveryCutOfASavedDocument)
{
    const QString saved = ViewPath("whole.7td");
    ASSERT_TRUE(Controller().Save(saved));
    const QByteArray bytes = k4test::ReadFile(saved);
    ASSERT_GT(bytes.size(), 256);
    const QString cut = ViewPath("cut.7td");
    // Cuts are taken at lengths 0, 64, 128 and so on below the file size; the size check
    // guarantees at least five cuts.
    for (int length = 0; length < bytes.size(); length += 64) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(k4test::WriteFile(cut, bytes.left(length)));
        ExpectRefusedKeepingTheWork(cut);
    }
    // The whole document does load.
    EXPECT_TRUE(Controller().Load(saved));
    // The full file loads, showing that the cuts failed because of their length alone.
    EXPECT_EQ(Controller().GetPointCount(), 3u);
    EXPECT_EQ(Controller().GetPoint(1, 0)->GetMeasurementCount(), 1);
}
