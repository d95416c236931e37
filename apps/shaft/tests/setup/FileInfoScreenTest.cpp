// The file information window on the shaft document: its title names the
// saved file, and the header lines go through the train controller.

#include "apps/shaft/setup/CSHFileInfo.h"
#include "apps/shaft/tests/setup/SetupFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QStringList>

TEST_F(SetupTest, FileInfoTitleNamesTheSavedFile)
{
    // Opened before any file is recorded, so the title read after OnLanguageChange is the plain
    // window title that the last check falls back to.
    CSHFileInfo* info = Open<CSHFileInfo>(CSHFileInfo::WINDOW_ID);
    ASSERT_NE(info, nullptr);
    info->OnLanguageChange();
    const QString frameworkTitle = info->GetTitleLabel()->text();

    const QString path = m_dataDir + "/userfiles/datafiles/Pump 7.7sd";
    ASSERT_TRUE(Files()->Save(path));
    Files()->m_strCurrentFile = path;
    info->OnLanguageChange();
    // The title is the window text followed by the file's base name: "Pump 7.7sd" loses only the
    // part after its last dot and shows as "Pump 7".
    EXPECT_EQ(info->GetTitleLabel()->text(), Text(3371) + " - Pump 7");

    ASSERT_TRUE(QFile::remove(path));
    // The current-file path is still set, yet with the file removed from disk the title returns to
    // the plain one.
    info->OnLanguageChange();
    EXPECT_EQ(info->GetTitleLabel()->text(), frameworkTitle);
    delete info;
}

TEST_F(SetupTest, FileInfoHeaderLinesRoundTrip)
{
    CSHFileInfo info;
    const QStringList lines = { "a", "b", "c", "d", "e", "f", "g" };
    info.SaveHeader(lines);
    EXPECT_EQ(info.ReadHeader(), lines);
    // Saving six or eight lines changes nothing: the seven lines saved first still come back.
    for (int count : { 6, 8 }) {
        QStringList other;
        for (int i = 0; i < count; ++i)
            other << QString("x%1").arg(i);
        info.SaveHeader(other);
        EXPECT_EQ(info.ReadHeader(), lines) << count;
    }
}
