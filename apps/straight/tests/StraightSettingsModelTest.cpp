// The straightness program's settings model.

#include "apps/straight/tests/StraightFixture.h"

namespace {

class StraightSettingsModelTest : public StraightTest {
protected:
    // A fresh settings model for each test, reading whatever settings the test installs.
    CSTBusinessSettingsModel model;
};

TEST_F(StraightSettingsModelTest, LimitsOfTheLine)
{
    struct Case {
        long id;
        long value;
        bool found;
    };
    // Ids 6 to 11 are found with fixed values; 14, 15 and 99 are not found.
    const Case cases[] = { { 6, 144, true }, { 7, 140, true }, { 8, 3, true }, { 9, 100, true }, { 10, 2, true },
        { 11, 3, true }, { 14, -1, false }, { 15, -1, false }, { 99, -1, false } };
    for (const Case& c : cases) {
        // Starts at 12345 so the check shows that a miss also writes −1 into the output.
        long value = 12345;
        EXPECT_EQ(model.GetSetting(c.id, value), c.found) << c.id;
        EXPECT_EQ(value, c.value) << c.id;
    }
}

TEST_F(StraightSettingsModelTest, UnitsAndResolutionFollowTheSettingsFile)
{
    struct Case {
        const char* length;
        const char* temperature;
        const char* resolution;
        int distance;
        int temperatureUnit;
        bool high;
    };
    // Absent keys give distance 1, temperature 4 and low resolution; length "4" and "0" also give
    // distance 1, and resolution "2" counts as high.
    const Case cases[] = { { nullptr, nullptr, nullptr, 1, 4, false }, { "2", "5", "1", 2, 5, true },
        { "3", "4", "0", 3, 4, false }, { "4", "6", "2", 1, 4, true }, { "0", "3", nullptr, 1, 4, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length ? c.length : "absent");
        QMap<QString, QString> keys;
        if (c.length)
            keys.insert("JX_CURRENT_LENGTH_UNIT", c.length);
        if (c.temperature)
            keys.insert("JX_CURRENT_TEMPERATURE_UNIT", c.temperature);
        if (c.resolution)
            keys.insert("JX_CURRENT_RESULTS_RESOLUTION", c.resolution);
        UseSettings(keys);
        EXPECT_EQ(int(model.GetCurrentDistanceUnit()), c.distance);
        EXPECT_EQ(int(model.GetCurrentTemperatureUnit()), c.temperatureUnit);
        EXPECT_EQ(model.IsHighResultsResolution(), c.high);
        // Starts as the opposite of the expected value, so setting 12 is shown to write the
        // resolution flag.
        bool high = !c.high;
        EXPECT_TRUE(model.GetSetting(12, high));
        EXPECT_EQ(high, c.high);
    }
    EXPECT_EQ(model.GetUserName(), "LUMOVEX");
}

TEST_F(StraightSettingsModelTest, WithoutProfileTheDefaults)
{
    // With the profile singleton destroyed, the model returns the same defaults as when the keys
    // are absent.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    EXPECT_EQ(int(model.GetCurrentDistanceUnit()), 1);
    EXPECT_EQ(int(model.GetCurrentTemperatureUnit()), 4);
    EXPECT_FALSE(model.IsHighResultsResolution());
    EXPECT_EQ(model.GetDeviceID(), QString());
    bool other = true;
    // Setting 13 is not found and writes false into the output.
    EXPECT_FALSE(model.GetSetting(13, other));
    EXPECT_FALSE(other);
}

} // namespace
