/*
 * Checks the seven-row label and value table: whatever number of entries it is given, it shows
 * seven rows labelled through text 3375 and hands back one value per row. The joystick keys move
 * the current row with wrapping, and the other key kinds are left for the window. A resize
 * rebuilds the rows from the last data without moving the current row.
 */
#include "frame/popups/CJXFileInfoTable.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QSize>
#include <QString>
#include <QStringList>

namespace {

class FileInfoTableTest : public testing::Test {
protected:
    // Text 3375 is the row label, so rows 0 to 6 are expected to read Info 2: to Info 8:, a number
    // two above the row.
    void SetUp() override { k4test::UseEnglishTexts({ { 3375, "Info %1:" } }); }

    static QStringList Labels(const CJXFileInfoTable& table)
    {
        QStringList labels;
        for (int row = 0; row < table.rowCount(); ++row)
            labels << (table.item(row, 0) ? table.item(row, 0)->text() : QString("<none>"));
        return labels;
    }
};

const QStringList FILE_INFO_LABELS
    = { "Info 2:", "Info 3:", "Info 4:", "Info 5:", "Info 6:", "Info 7:", "Info 8:" };

} // namespace

TEST_F(FileInfoTableTest, AlwaysSevenNumberedRows)
{
    CJXFileInfoTable table(nullptr);
    // No entries, six entries and nine entries: short data is padded with empty values to seven,
    // and long data keeps only its first seven, e.g. 1 to 9 gives 1 to 7.
    const struct {
        QStringList entries;
        QStringList values;
    } cases[] = {
        { {}, { "", "", "", "", "", "", "" } },
        { { "a", "b", "c", "d", "e", "f" }, { "a", "b", "c", "d", "e", "f", "" } },
        { { "1", "2", "3", "4", "5", "6", "7", "8", "9" }, { "1", "2", "3", "4", "5", "6", "7" } },
    };
    for (const auto& c : cases) {
        // One table serves every case, so each SetData has to replace the previous rows rather
        // than add to them.
        table.SetData(c.entries);
        EXPECT_EQ(table.rowCount(), 7);
        EXPECT_EQ(Labels(table), FILE_INFO_LABELS);
        EXPECT_EQ(table.GetData(), c.values) << c.entries.join(',').toStdString();
    }
    // Edits in the value cells are handed back.
    table.item(3, 1)->setText("edited");
    EXPECT_EQ(table.GetData().at(3), "edited");
}

TEST_F(FileInfoTableTest, JoystickWrapsAndOtherKeysReachTheWindow)
{
    CJXFileInfoTable table(nullptr);
    table.SetData({ "a" });
    QSignalSpy changed(&table, &CJXFileInfoTable::signalSelectionChanged);
    const struct {
        int from;
        int key;
        int to;
    } cases[] = {
        { 0, 0x3002, 6 },
        { 0, 0x3000, 6 },
        { 6, 0x3003, 0 },
        { 6, 0x3001, 0 },
        { 3, 0x3002, 2 },
        { 3, 0x3003, 4 },
    };
    // The table shows that 0x3002 and 0x3000 move back one row and 0x3003 and 0x3001 forward one,
    // wrapping between rows 0 and 6. The column ends on 0 although each case starts in column 1.
    for (const auto& c : cases) {
        table.setCurrentCell(c.from, 1);
        EXPECT_TRUE(table.OnJoystick(c.key));
        EXPECT_EQ(table.currentRow(), c.to) << std::hex << c.key << " from " << c.from;
        EXPECT_EQ(table.currentColumn(), 0);
    }
    // Each of the six moves changes the row, so at least six signals are expected; GE also allows
    // setCurrentCell to emit.
    EXPECT_GE(changed.count(), 6);
    // Returning false leaves these long-joystick, hard and numeric keys to the window.
    EXPECT_FALSE(table.OnJoystickLong(0x3006));
    EXPECT_FALSE(table.OnHardKey(0x3008));
    EXPECT_FALSE(table.OnNumericKey(0x300F));

    // A posted release goes through the key routing.
    table.setCurrentCell(2, 0);
    // A release event sent to the widget, not a direct OnJoystick call, must take the same
    // routing: 0x3003 moves row 2 to row 3.
    QKeyEvent release(QEvent::KeyRelease, 0x3003, Qt::NoModifier);
    QCoreApplication::sendEvent(&table, &release);
    EXPECT_EQ(table.currentRow(), 3);
}

TEST_F(FileInfoTableTest, ResizeKeepsTheCurrentRow)
{
    // Shown, so that the viewport's own resize runs inside Qt's layout of the
    // table as on the device.
    CJXFileInfoTable table(nullptr);
    table.SetData({ "a", "b" });
    table.show();
    table.setCurrentCell(4, 0);
    // This edit is lost when the resize rebuilds the rows from the list given to SetData, as the
    // check on row 0 shows.
    table.item(0, 1)->setText("edited");
    table.resize(320, 230);
    // Lets the queued resize and layout run before the results are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(table.currentRow(), 4);
    // The rows are built again from the data given.
    EXPECT_EQ(table.item(0, 1)->text(), "a");
    EXPECT_EQ(table.rowCount(), 7);
    // The rebuild also sets the label column back to LABEL_WIDTH.
    EXPECT_EQ(table.columnWidth(0), CJXFileInfoTable::LABEL_WIDTH);
    EXPECT_EQ(table.GetData().mid(0, 2), QStringList({ "a", "b" }));
}
