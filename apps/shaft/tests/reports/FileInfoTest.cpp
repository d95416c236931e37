/*
 * Tests the file-information table of shaft reports by printing it alone and reading each page's
 * text rows. It covers an unsaved document, a saved one with dates and user notes, one with no
 * train controller, and one whose table runs over several pages. Tests that need a file name
 * create the file controller and set its current file before building the train.
 */
#include "apps/shaft/tests/reports/ShaftReportsFixture.h"

#include "apps/shaft/reports/CSHReportFileInfo.h"
#include "frame/app/CJXDateTime.h"

namespace {

// Seven lines for users 2 to 8, with text only at the two given numbers and empty strings
// elsewhere. FileInfoUserLines(2, 5) fills the first and fourth entries.
QStringList FileInfoUserLines(int filledFirst, int filledSecond)
{
    QStringList lines;
    for (int user = 2; user <= 8; ++user)
        lines << ((user == filledFirst || user == filledSecond) ? QStringLiteral("note of user %1").arg(user)
                                                                 : QString());
    return lines;
}

} // namespace

using FileInfoTest = ShaftReportsTest;

TEST_F(FileInfoTest, NewDocumentPrintsNotSavedAndNoDates)
{
    CSHFileController::CreateInstance();
    // An empty current file stands for a document never saved.
    Files()->m_strCurrentFile.clear();
    BuildTrain(2);
    CRReport report(nullptr, 15, 15);
    new CSHReportFileInfo(QFont(), &report, QColor(200, 200, 255));
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    EXPECT_TRUE(rows.contains("File | Not saved yet")) << rows.join("\n").toStdString();
    EXPECT_FALSE(rows.join("\n").contains("Created"));
    EXPECT_FALSE(rows.join("\n").contains("Measured"));
    EXPECT_TRUE(rows.contains("No user data")) << rows.join("\n").toStdString();
    EXPECT_TRUE(rows.contains("File information")) << rows.join("\n").toStdString();
}

TEST_F(FileInfoTest, SavedDocumentPrintsItsNameDatesAndFilledUserLines)
{
    CSHFileController::CreateInstance();
    Files()->m_strCurrentFile = m_dataDir + "/userfiles/datafiles/pump.7sd";
    BuildTrain(2);
    Controller()->SetFileHeaderUserInformation(FileInfoUserLines(2, 5));
    CRReport report(nullptr, 15, 15);
    new CSHReportFileInfo(QFont(), &report, QColor(200, 200, 255));
    ASSERT_EQ(Print(report), 1);
    const QStringList rows = PageRows(1);
    const QString all = rows.join("\n");
    // The row shows the base name, without folder or extension.
    EXPECT_TRUE(rows.contains("File | pump")) << all.toStdString();
    const QString created = CJXDateTime::ToString(Train()->GetCreationDate(), true);
    ASSERT_FALSE(created.isEmpty());
    EXPECT_TRUE(rows.contains("Created | " + created)) << all.toStdString();
    // Exactly one Measured row; its value is not checked.
    EXPECT_TRUE(rows.filter(QRegularExpression("^Measured")).size() == 1) << all.toStdString();
    EXPECT_TRUE(rows.contains("User line 2 | note of user 2")) << all.toStdString();
    EXPECT_TRUE(rows.contains("User line 5 | note of user 5")) << all.toStdString();
    EXPECT_FALSE(all.contains("No user data"));
    // The five empty lines print no rows.
    EXPECT_EQ(rows.filter(QRegularExpression("^User line")).size(), 2);
}

TEST_F(FileInfoTest, WithoutTrainControllerOrFileControllerTheTableKeepsItsShape)
{
    // No train controller: nothing but the title bar.
    CRReport report(nullptr, 15, 15);
    new CSHReportFileInfo(QFont(), &report, QColor(200, 200, 255));
    ASSERT_EQ(Print(report), 1);
    const QString all = PageRows(1).join("\n");
    EXPECT_TRUE(all.contains("File information"));
    EXPECT_FALSE(all.contains("Not saved yet"));
}

TEST_F(FileInfoTest, ContinuationPageRepeatsTheTitleBarOnly)
{
    CSHFileController::CreateInstance();
    Files()->m_strCurrentFile = m_dataDir + "/userfiles/datafiles/pump.7sd";
    BuildTrain(2);
    QStringList lines;
    for (int user = 2; user <= 8; ++user)
        lines << QStringLiteral("note of user %1").arg(user);
    Controller()->SetFileHeaderUserInformation(lines);
    // A page too short for the whole table.
    const QPageLayout layout(QPageSize(QSizeF(1300, 300), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    // 300 points high, too short for the title, the file rows and seven user lines.
    ASSERT_TRUE(m_pPrinter->setPageLayout(layout));
    CRReport report(nullptr, 15, 15);
    new CSHReportFileInfo(QFont(), &report, QColor(200, 200, 255));
    const int pages = Print(report);
    ASSERT_GE(pages, 2);
    // The page with the table's start, then the pages it continues onto.
    int start = 0;
    QStringList userRows;
    // Gathers each page's user lines. The header row may appear on one page only, and later pages
    // holding user lines must repeat the title bar without a continued note.
    for (int page = 1; page <= pages; ++page) {
        const QStringList rows = PageRows(page);
        userRows << rows.filter(QRegularExpression("^User line"));
        if (rows.contains("File | pump")) {
            EXPECT_EQ(start, 0) << "header row again on page " << page;
            start = page;
        } else if (start > 0 && !rows.filter(QRegularExpression("^User line")).isEmpty()) {
            EXPECT_TRUE(rows.contains("File information")) << rows.join("\n").toStdString();
            EXPECT_FALSE(rows.join("\n").contains("continued")) << rows.join("\n").toStdString();
        }
    }
    ASSERT_GT(start, 0);
    ASSERT_LT(start, pages);
    EXPECT_FALSE(PageRows(start + 1).filter(QRegularExpression("^User line|^Measured")).isEmpty());
    // All seven lines appear exactly once across the pages.
    EXPECT_EQ(userRows.size(), 7);
}
