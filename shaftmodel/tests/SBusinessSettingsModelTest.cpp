/*
 * Tests the business settings layer on its own: which long, bool and double settings it answers,
 * and how it builds default tolerance file names, both directly and through the CBBusinessSettings
 * instance.
 */
#include "shaftmodel/measurements/CBSBusinessSettingsModel.h"
#include "shaftmodel/tests/ToleranceSettings.h"

#include <gtest/gtest.h>

namespace {

// The layer alone, with the inherited empty tolerances directory.
class SettingsLayerOnly : public CBSBusinessSettingsModel {
public:
    // Fixed answers for the overridden hooks, so that the layer can be built without a program
    // around it.
    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const override
    {
        return CJXUnit::TEMPERATURE_CELSIUS;
    }
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const override { return CJXUnit::SYSTEM_METRIC; }
    QString GetUserName() const override { return QString(); }
    QString GetDeviceID() const override { return QString(); }
};

TEST(SBusinessSettingsModelTest, LongSettingsAreTheTrainLimits)
{
    SettingsLayerOnly model;
    EXPECT_EQ(model.GetClassID(), 357000);
    // Ids 6 to 11 answer these values in order.
    const long expected[] = { 14, 10, 50, 50, 40, 50 };
    for (long id = 6; id <= 11; ++id) {
        long value = 0;
        EXPECT_TRUE(model.GetSetting(id, value)) << id;
        EXPECT_EQ(value, expected[id - 6]) << id;
    }
    // Any other id returns false and writes −1.
    for (long id : { 0L, 5L, 12L, 100L }) {
        long value = 0;
        EXPECT_FALSE(model.GetSetting(id, value)) << id;
        EXPECT_EQ(value, -1) << id;
    }
}

TEST(SBusinessSettingsModelTest, NoBoolOrDoubleSettingIsAnswered)
{
    SettingsLayerOnly model;
    // No id answers a bool or a double setting: the flag is set to false and the double is written
    // as −999.666.
    for (long id : { 5L, 12L, 13L, 14L, 99L }) {
        bool flag = true;
        EXPECT_FALSE(model.GetSetting(id, flag)) << id;
        EXPECT_FALSE(flag) << id;
        double value = 0.0;
        EXPECT_FALSE(model.GetSetting(id, value)) << id;
        EXPECT_EQ(value, -999.666) << id;
    }
}

TEST(SBusinessSettingsModelTest, DefaultToleranceFileNames)
{
    SettingsLayerOnly bare;
    // Frequency 1 names 50Hz and 2 names 60Hz. Frequency 0 is accepted only for type 2. An unknown
    // type leaves its part of the name empty but keeps the rest. Frequencies 3 and −1 give an
    // empty name.
    const struct {
        int type;
        int frequency;
        QString name;
    } cases[] = {
        { 0, 1, "default_tolerance_50Hz_short_flex.5td" },
        { 1, 2, "default_tolerance_60Hz_single_plain.5td" },
        { 3, 2, "default_tolerance_60Hz_spacer.5td" },
        { 2, 0, "default_tolerance_cardan.5td" },
        { 2, 1, "default_tolerance_50Hz_cardan.5td" },
        { 7, 1, "default_tolerance_50Hz_.5td" },
        { 0, 0, "" },
        { 1, 0, "" },
        { 2, 3, "" },
        { 0, -1, "" },
        { 3, 3, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(bare.GetDefaultToleranceFileName(c.type, c.frequency), c.name)
            << c.type << ", " << c.frequency;

    // Through the settings, after the program's directory with its separator.
    shafttest::ToleranceSettings settings;
    // The name is appended to this directory as given, separator included, and an empty name stays
    // empty.
    settings->directory = "/data/tolerances/";
    EXPECT_EQ(CBBusinessSettings::GetInstance()->GetDefaultToleranceFileName(3, 1),
        "/data/tolerances/default_tolerance_50Hz_spacer.5td");
    EXPECT_EQ(CBBusinessSettings::GetInstance()->GetDefaultToleranceFileName(0, 0), "");
}

} // namespace
