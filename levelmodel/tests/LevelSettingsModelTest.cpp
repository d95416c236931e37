/*
 * Checks which numbered settings the levelling settings model answers and what an unanswered call
 * leaves in its output, then that CBBusinessSettings passes requests on to the test settings,
 * whose switches can withdraw an answer or add one.
 */
#include "LevelModelTesting.h"
#include "basemodel/CBBusinessSettings.h"
#include "levelmodel/CBWBusinessSettingsModel.h"

#include <gtest/gtest.h>

using leveltest::U;

class LevelSettingsModelTest : public leveltest::ModelTest { };

TEST_F(LevelSettingsModelTest, NumberedLimits)
{
    const k4test::LevelSettingsModel model;
    EXPECT_EQ(model.GetClassID(), 800039);
    const long answered[][2]
        = { { 6, 144 }, { 7, 140 }, { 8, 3 }, { 9, 100 }, { 10, 101 }, { 11, 20 }, { 14, 99 }, { 15, 5 } };
    for (const auto& setting : answered) {
        SCOPED_TRACE(setting[0]);
        long value = 0;
        // Qualified calls go to CBWBusinessSettingsModel's own GetSetting, past any override in
        // the test model.
        EXPECT_TRUE(model.CBWBusinessSettingsModel::GetSetting(setting[0], value));
        EXPECT_EQ(value, setting[1]);
    }
    for (long id : { 0L, 1L, 5L, 12L, 13L, 16L, 99L, -6L }) {
        SCOPED_TRACE(id);
        long value = 0;
        EXPECT_FALSE(model.CBWBusinessSettingsModel::GetSetting(id, value));
        // An unanswered id sets a long to -1, a double to U and a bool to false, whatever it held
        // before.
        EXPECT_EQ(value, -1);
    }

    double number = 0.0;
    EXPECT_FALSE(model.CBWBusinessSettingsModel::GetSetting(1, number));
    EXPECT_EQ(number, U);
    bool flag = true;
    EXPECT_FALSE(model.CBWBusinessSettingsModel::GetSetting(12, flag));
    EXPECT_FALSE(flag);
}

TEST_F(LevelSettingsModelTest, AnsweredThroughTheBusinessSettings)
{
    CBBusinessSettings* business = CBBusinessSettings::GetInstance();
    long value = 0;
    EXPECT_TRUE(business->GetSetting(6, value));
    EXPECT_EQ(value, 144);
    settings->unansweredLongs.insert(6);
    // Once 6 is listed as unanswered, the same request fails and sets -1.
    EXPECT_FALSE(business->GetSetting(6, value));
    EXPECT_EQ(value, -1);

    bool flag = true;
    EXPECT_FALSE(business->GetSetting(12, flag));
    settings->answersOneMoreDecimal = true;
    settings->oneMoreDecimal = true;
    EXPECT_TRUE(business->GetSetting(12, flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(business->GetUserName(), QString("tester"));
    EXPECT_EQ(business->GetDeviceID(), QString("K4-TEST"));
}
