/*
 * Checks the file list table with its clock pinned to one fixed moment. The table is tested for
 * its four sort orders by name and modification time, and for its date text, which depends on the
 * age of the file and on the formats in the application profile. The remaining tests cover the
 * filler rows that fill the height, joystick wrapping over the file rows only, the selection and
 * activation signals, and the painting of the row and selected-row bars. The fixture writes the
 * bar pictures into the skin and makes a files folder, where File creates documents with a chosen
 * modification time.
 */
#include "frame/tests/SkinFixture.h"

#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXFileTable.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

namespace {

// Every date in these tests is measured against this moment instead of the real clock.
const QDateTime FILE_TABLE_NOW(QDate(2026, 6, 15), QTime(12, 0, 0));

// Shows dates against a fixed moment.
class FileTableAtNoon : public CJXFileTable {
public:
    FileTableAtNoon()
        : CJXFileTable(nullptr)
    {
    }

protected:
    // Overriding the table's clock makes FormatDate and the date column give the same text
    // whenever the tests run.
    QDateTime CurrentDateTime() const override { return FILE_TABLE_NOW; }
};

class FileTableTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        // Three 4 by 28 pictures are written blue and three yellow; the paint test expects blue on
        // plain and filler rows and yellow on the current row.
        WritePicture(0x300001b, QSize(4, 28), QColor(0, 0, 255));
        WritePicture(0x300001c, QSize(4, 28), QColor(0, 0, 255));
        WritePicture(0x300001d, QSize(4, 28), QColor(0, 0, 255));
        WritePicture(0x3000021, QSize(4, 28), QColor(255, 255, 0));
        WritePicture(0x3000022, QSize(4, 28), QColor(255, 255, 0));
        WritePicture(0x3000023, QSize(4, 28), QColor(255, 255, 0));
        // QSignalSpy stores signal arguments as QVariant, so QFileInfo must be registered before a
        // spy can record signalItemActivated.
        qRegisterMetaType<QFileInfo>();
        m_dir = k4test::Sysroot() + "/files";
        QDir().mkpath(m_dir);
    }
    void TearDown() override
    {
        // Destroying the profile singleton keeps formats set by one test out of the next.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        SkinFixture::TearDown();
    }

    // A document changed the given number of seconds before the table's now.
    QFileInfo File(const QString& name, qint64 secondsAgo)
    {
        // The table is expected to show only the base name, e.g. "alpha" for alpha.E, which Names
        // compares.
        const QString path = m_dir + "/" + name + ".E";
        EXPECT_TRUE(k4test::WriteFile(path, "DOC"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        // The time is set relative to FILE_TABLE_NOW, e.g. 50 seconds earlier gives 11:59:10,
        // shown as 11:59 in the date column.
        EXPECT_TRUE(file.setFileTime(FILE_TABLE_NOW.addSecs(-secondsAgo), QFileDevice::FileModificationTime));
        file.close();
        return QFileInfo(path);
    }
    static QStringList Names(const CJXFileTable& table)
    {
        QStringList names;
        // Only the first GetFileCount rows are read, because the filler rows after them have no
        // items.
        for (int row = 0; row < table.GetFileCount(); ++row)
            names << table.item(row, 0)->text();
        return names;
    }

    QString m_dir;
};

} // namespace

TEST_F(FileTableTest, FourSortOrders)
{
    FileTableAtNoon table;
    table.resize(300, 200);
    table.SetData({ File("carl", 100), File("alpha", 50), File("Beta", 200) });
    // Newest first after construction.
    EXPECT_EQ(table.GetSortOrder(), CJXFileTable::SORT_BY_DATE_REVERSED);
    // alpha is 50 s old, carl 100 s and Beta 200 s, so newest first gives alpha, carl, Beta.
    EXPECT_EQ(Names(table), QStringList({ "alpha", "carl", "Beta" }));
    const struct {
        CJXFileTable::ESortOrder order;
        QStringList names;
    } cases[] = {
        { CJXFileTable::SORT_BY_NAME, { "alpha", "Beta", "carl" } }, // case ignored
        { CJXFileTable::SORT_BY_DATE, { "Beta", "carl", "alpha" } },
        { CJXFileTable::SORT_BY_NAME_REVERSED, { "carl", "Beta", "alpha" } },
        { CJXFileTable::SORT_BY_DATE_REVERSED, { "alpha", "carl", "Beta" } },
    };
    // Date order runs oldest first, and the reversed orders are the exact mirror of their forward
    // ones.
    for (const auto& c : cases) {
        table.SetSortOrder(c.order);
        EXPECT_EQ(Names(table), c.names) << c.order;
    }
    // The date column reads the modification time.
    EXPECT_EQ(table.item(0, 1)->text(), FILE_TABLE_NOW.addSecs(-50).toString("hh:mm"));
}

TEST_F(FileTableTest, DatesAgainstNowAndTheProfileFormats)
{
    FileTableAtNoon table;
    const QDateTime hours19 = FILE_TABLE_NOW.addSecs(-19 * 3600);
    const QDateTime hours21 = FILE_TABLE_NOW.addSecs(-21 * 3600);
    const QDateTime days301 = FILE_TABLE_NOW.addDays(-301);
    const QDateTime days300 = FILE_TABLE_NOW.addDays(-300);
    // Without a profile: the defaults.
    EXPECT_EQ(table.FormatDate(hours19), hours19.toString("hh:mm"));
    EXPECT_EQ(table.FormatDate(hours21), hours21.toString("dd-MM"));
    EXPECT_EQ(table.FormatDate(days301), "2025");
    EXPECT_EQ(table.FormatDate(days300), days300.toString("dd-MM"));
    EXPECT_EQ(table.FormatDate(FILE_TABLE_NOW.addSecs(3600)), "13:00");

    // After Init the profile's formats are used: with h:mm ap the morning is expected as 7:00 with
    // no am or pm, and MM/dd/yyyy gives month then day.
    CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
    ASSERT_TRUE(profile->Init("frametest"));
    ASSERT_TRUE(profile->SetParam("SYS_TIMEFORMAT", "h:mm ap"));
    ASSERT_TRUE(profile->SetParam("SYS_SHORTDATEFORMAT", "MM/dd/yyyy"));
    const QDateTime morning = FILE_TABLE_NOW.addSecs(-5 * 3600);
    EXPECT_EQ(table.FormatDate(morning), "7:00");
    EXPECT_EQ(table.FormatDate(hours21), hours21.toString("MM/dd"));
    ASSERT_TRUE(profile->SetParam("SYS_TIMEFORMAT", "H:mm"));
    ASSERT_TRUE(profile->SetParam("SYS_SHORTDATEFORMAT", "dd.MM."));
    // With H:mm the hour is still expected zero-padded, and dd.MM. gives the same dd-MM text as
    // the default.
    EXPECT_EQ(table.FormatDate(morning), "07:00");
    EXPECT_EQ(table.FormatDate(hours21), hours21.toString("dd-MM"));
}

TEST_F(FileTableTest, FillerRowsAndTheEmptyTable)
{
    FileTableAtNoon table;
    table.resize(300, 200);
    table.show();
    table.SetData({});
    // Even with no files the table is expected to have seven rows at this height, all of them
    // filler.
    EXPECT_EQ(table.rowCount(), 7);
    EXPECT_EQ(table.columnWidth(1), CJXFileTable::DATE_WIDTH);
    QSignalSpy activated(&table, &CJXFileTable::signalItemActivated);
    // Enter on an empty table emits nothing and returns false, so the window gets the key.
    EXPECT_FALSE(table.OnHardKey(0x3008));
    EXPECT_EQ(activated.count(), 0);
    // Down reaches row 0, but up from there leaves no current row (-1), as there is no file row to
    // wrap to.
    EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_TRUE(table.OnJoystick(0x3002));
    EXPECT_EQ(table.currentRow(), -1);
    // The long-press key is still taken on an empty table.
    EXPECT_TRUE(table.OnJoystickLong(0x3007));

    table.SetData({ File("a", 10), File("b", 20) });
    EXPECT_EQ(table.rowCount(), 7);
    // Row 2 lies past the two files, so it is a filler row without an item.
    EXPECT_TRUE(table.item(2, 0) == nullptr);
    // The number of rows follows the height.
    table.resize(300, 100);
    // Halving the height to 100 is expected to leave three rows, so the row count follows the
    // height and not the file count.
    EXPECT_EQ(table.rowCount(), 3);
}

TEST_F(FileTableTest, JoystickWrapsWithinTheFileRows)
{
    FileTableAtNoon table;
    table.resize(300, 200);
    table.SetSortOrder(CJXFileTable::SORT_BY_NAME);
    table.SetData({ File("a", 10), File("b", 20), File("c", 30) });
    // With nothing selected before, SetData makes row 0 current.
    ASSERT_EQ(table.currentRow(), 0);
    const struct {
        int from;
        int key;
        bool taken;
        int to;
    } cases[] = {
        { 0, 0x3002, true, 2 }, // up on the first row: the last file row, no filler row
        { 2, 0x3003, true, 0 }, // down on the last file row: the first
        { 1, 0x3003, true, 2 },
        { 1, 0x3002, true, 0 },
        { 1, 0x3007, true, 0 }, // (1 + 5) mod 3
        { 0, 0x3006, true, 1 }, // (0 - 5) mod 3
        { 1, 0x3000, true, 1 }, // left and right do nothing
        { 1, 0x3004, false, 1 },
        { 1, 0x3005, false, 1 },
    };
    for (const auto& c : cases) {
        table.setCurrentCell(c.from, 1);
        // Keys up to 0x3003 go through OnJoystick and higher ones through OnJoystickLong; wrapping
        // counts the three file rows, not the seven shown.
        const bool taken = c.key <= 0x3003 ? table.OnJoystick(c.key) : table.OnJoystickLong(c.key);
        EXPECT_EQ(taken, c.taken) << std::hex << c.key << " from " << c.from;
        EXPECT_EQ(table.currentRow(), c.to) << std::hex << c.key << " from " << c.from;
    }
}

TEST_F(FileTableTest, EnterAndSelectionFollowTheFiles)
{
    FileTableAtNoon table;
    table.resize(300, 200);
    table.SetSortOrder(CJXFileTable::SORT_BY_NAME);
    const QFileInfo a = File("a", 10), b = File("b", 20), c = File("c", 30);
    table.SetData({ a, b, c });
    QSignalSpy activated(&table, &CJXFileTable::signalItemActivated);
    QSignalSpy changed(&table, &CJXFileTable::signalSelectionChanged);
    // The path is matched as a file, so the "./" in it still finds b.E.
    ASSERT_TRUE(table.SelectFile(m_dir + "/./b.E"));
    EXPECT_GE(changed.count(), 1);
    // Enter is reported and also left to the window; a posted release goes
    // the same way through the key routing.
    EXPECT_FALSE(table.OnHardKey(0x3008));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].value<QFileInfo>().absoluteFilePath(), b.absoluteFilePath());
    // An unknown file is refused and the current row stays on b.
    EXPECT_FALSE(table.SelectFile(m_dir + "/none.E"));
    EXPECT_EQ(table.currentRow(), 1);

    // A filler row: nothing is emitted, not even through Qt's activation.
    table.setCurrentCell(5, 0);
    QFileInfo untouched(a);
    // On a filler row GetSelectedFile returns false and leaves its argument as it was.
    EXPECT_FALSE(table.GetSelectedFile(untouched));
    EXPECT_EQ(untouched.absoluteFilePath(), a.absoluteFilePath());
    EXPECT_FALSE(table.OnHardKey(0x3008));
    // Calling the slot directly as Qt's activation would: the filler row at index 5 is ignored,
    // and the file row at index 2 emits c.
    table.slotItemActivated(table.model()->index(5, 0));
    EXPECT_EQ(activated.count(), 1);
    table.slotItemActivated(table.model()->index(2, 0));
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated[1][0].value<QFileInfo>().absoluteFilePath(), c.absoluteFilePath());

    // New data keeps the selected file; without it row 0 becomes current.
    table.SelectFile(c.absoluteFilePath());
    // c was selected before, and in name order c sits on row 1 of {a, c}, so the selection follows
    // the file and not the row number.
    table.SetData({ c, a });
    EXPECT_EQ(table.currentRow(), 1);
    // Without c in the data, row 0 (a) becomes current.
    table.SetData({ a, b });
    EXPECT_EQ(table.currentRow(), 0);
    QFileInfo selected;
    ASSERT_TRUE(table.GetSelectedFile(selected));
    EXPECT_EQ(selected.absoluteFilePath(), a.absoluteFilePath());
}

TEST_F(FileTableTest, CurrentRowOnTheSelectedBarFillerRowsOnTheRowBar)
{
    FileTableAtNoon table;
    table.resize(300, 200);
    table.SetSortOrder(CJXFileTable::SORT_BY_NAME);
    table.SetData({ File("a", 10), File("b", 20) });
    table.setCurrentCell(1, 0);
    table.show();
    // The viewport is grabbed after show so that the bars are painted; each sample is taken at
    // x=2, inside the 4-pixel-wide picture, and at y = row × 28 + 14, the middle of a 28-pixel
    // row.
    const QImage grab = table.viewport()->grab().toImage();
    const int x = 2;
    const QColor selected(255, 255, 0), row(0, 0, 255);
    EXPECT_EQ(grab.pixelColor(x, 0 * 28 + 14), row);
    EXPECT_EQ(grab.pixelColor(x, 1 * 28 + 14), selected);
    EXPECT_EQ(grab.pixelColor(x, 4 * 28 + 14), row);
    // The date column of the current row carries its own piece of the bar.
    EXPECT_EQ(grab.pixelColor(table.columnViewportPosition(1) + 1, 1 * 28 + 14), selected);
}
