#include "apps/shaft/tests/reports/ShaftReportsFixture.h"

#include "apps/shaft/reports/CSHReportFileInfo.h"
#include "frame/app/CJXDateTime.h"

namespace {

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
    EXPECT_TRUE(rows.contains("File | pump")) << all.toStdString();
    const QString created = CJXDateTime::ToString(Train()->GetCreationDate(), true);
    ASSERT_FALSE(created.isEmpty());
    EXPECT_TRUE(rows.contains("Created | " + created)) << all.toStdString();
    EXPECT_TRUE(rows.filter(QRegularExpression("^Measured")).size() == 1) << all.toStdString();
    EXPECT_TRUE(rows.contains("User line 2 | note of user 2")) << all.toStdString();
    EXPECT_TRUE(rows.contains("User line 5 | note of user 5")) << all.toStdString();
    EXPECT_FALSE(all.contains("No user data"));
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
