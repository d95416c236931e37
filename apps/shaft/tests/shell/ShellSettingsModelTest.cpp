// The shaft program's settings model as the model classes reach it.

#include "apps/shaft/tests/ShaftShellFixture.h"
#include "shaftmodel/measurements/CBSBusinessSettingsModel.h"

#include <QByteArray>
#include <QFile>

namespace {

// The library's model with units of its own, for its answers.
class ShellLibraryModel : public CBSBusinessSettingsModel {
public:
    // Fixed answers give a library model whose GetSetting results can be set beside the program's
    // in LimitsAndFlagsAreTheProgramsOwn.
    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const override { return CJXUnit::TEMPERATURE_CELSIUS; }
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const override { return CJXUnit::SYSTEM_METRIC; }
    QString GetUserName() const override { return QString(); }
    QString GetDeviceID() const override { return QString(); }
};

class ShellSettingsModelTest : public ShaftShellTest {
protected:
    // The settings singleton is fetched on each call, so every check goes through the model
    // installed at that moment.
    static CBBusinessSettings* Settings() { return CBBusinessSettings::GetInstance(); }
};

TEST_F(ShellSettingsModelTest, UnitsComeFromTheProfileNarrowedToTheAllowedOnes)
{
    struct Case {
        const char* stored;
        int distance;
        int temperature;
    };
    // null: the key is absent; text that is no number reads as 0.
    const Case cases[] = { { nullptr, 1, 4 }, { "7", 1, 4 }, { "2", 2, 4 }, { "3", 3, 4 }, { "1", 1, 4 },
        { "5", 1, 5 }, { "4", 1, 4 }, { "6", 1, 4 }, { "abc", 1, 4 } };
    // Distance keeps 1, 2 or 3 and otherwise gives 1; temperature keeps 5 and otherwise gives 4.
    // For example, "5" gives distance 1 and temperature 5, while "abc" reads as 0 and gives 1 and
    // 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // Destroying the profile singleton and deleting settings.ini makes each case read a fresh
        // profile, not the value left by the previous case.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        QFile::remove(m_dataDir + "/settings.ini");
        if (c.stored) {
            SetProfileText("JX_CURRENT_LENGTH_UNIT", c.stored);
            SetProfileText("JX_CURRENT_TEMPERATURE_UNIT", c.stored);
        } else {
            // Creates the profile without writing either key.
            Profile();
        }
        EXPECT_EQ(int(Settings()->GetCurrentDistanceUnit()), c.distance);
        EXPECT_EQ(int(Settings()->GetCurrentTemperatureUnit()), c.temperature);
    }
}

TEST_F(ShellSettingsModelTest, UnitsAreReadAtEveryQuestionAndDefaultWithoutAProfile)
{
    // The answer changes between two questions with no reload, so the unit is not cached by the
    // settings.
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", 3);
    EXPECT_EQ(int(Settings()->GetCurrentDistanceUnit()), 3);
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", 2);
    EXPECT_EQ(int(Settings()->GetCurrentDistanceUnit()), 2);
    SetProfileInt("JX_CURRENT_TEMPERATURE_UNIT", 5);
    // Once the profile singleton is gone, the answers fall back to 1 and 4 although temperature 5
    // was just stored.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    EXPECT_EQ(int(Settings()->GetCurrentDistanceUnit()), 1);
    EXPECT_EQ(int(Settings()->GetCurrentTemperatureUnit()), 4);
    EXPECT_TRUE(Settings()->GetTolerancesDirectory().isEmpty());
    EXPECT_TRUE(Settings()->GetDeviceID().isEmpty());
}

TEST_F(ShellSettingsModelTest, LimitsAndFlagsAreTheProgramsOwn)
{
    const long limits[] = { 11, 10, 50, 50, 40, 36 };
    // Ids 6 to 11 map onto the table by id minus 6; for example, id 8 reads limits[2], which is
    // 50.
    for (long id = 6; id <= 11; ++id)
        EXPECT_EQ(Settings()->GetSettingLong(id), limits[id - 6]) << id;

    // Settings the program leaves to the library model.
    ShellLibraryModel library;
    long libraryLong = 0;
    long programLong = 0;
    // Ids 12 as a long and 11 as a bool are left to the library model: both the return value and
    // the value read must match its answers.
    EXPECT_EQ(CBBusinessSettings::GetInstance()->GetSetting(12, programLong), library.GetSetting(12, libraryLong));
    EXPECT_EQ(programLong, libraryLong);
    // The two bools start opposite, so an out value left untouched by either call would show up as
    // a mismatch.
    bool libraryBool = true;
    bool programBool = false;
    EXPECT_EQ(CBBusinessSettings::GetInstance()->GetSetting(11, programBool), library.GetSetting(11, libraryBool));
    EXPECT_EQ(programBool, libraryBool);

    // Before start-up the flags are off; setting 13 is always on.
    EXPECT_FALSE(Settings()->GetSettingBool(12));
    EXPECT_TRUE(Settings()->GetSettingBool(13));
    EXPECT_FALSE(Settings()->GetSettingBool(14));
    // The 60 Hz flag turns on setting 12 only; setting 14 stays off until the degrees flag is set.
    CSHBusinessSettingsModel::SetIs60HzToleranceTableInUse(true);
    EXPECT_TRUE(Settings()->GetSettingBool(12));
    EXPECT_FALSE(Settings()->GetSettingBool(14));
    CSHBusinessSettingsModel::SetDegreesUnitsForAngleFormatInUse(true);
    EXPECT_TRUE(Settings()->GetSettingBool(14));
    // A new model starts with both flags off.
    Settings()->DeleteModel();
    Settings()->SetModel(new CSHBusinessSettingsModel);
    EXPECT_FALSE(Settings()->GetSettingBool(12));
    EXPECT_FALSE(Settings()->GetSettingBool(14));
}

TEST_F(ShellSettingsModelTest, UserDeviceAndTolerancesDirectory)
{
    EXPECT_EQ(Settings()->GetUserName(), QString("LUMOVEX"));
    const QByteArray saved = qgetenv("KTROSERIALNUMBER");
    // The serial number variable is saved along with whether it existed, so that it can be put
    // back exactly or unset again.
    const bool had = qEnvironmentVariableIsSet("KTROSERIALNUMBER");
    qputenv("KTROSERIALNUMBER", "K4123456789");
    Profile();
    // The device id is the serial number cut to its first eight characters: eleven go in and eight
    // come out.
    EXPECT_EQ(Settings()->GetDeviceID(), QString("K4123456"));
    EXPECT_EQ(Settings()->GetTolerancesDirectory(), CSAApplicationProfile::GetTolerancesDirectory());
    EXPECT_FALSE(Settings()->GetTolerancesDirectory().isEmpty());
    // EXPECT failures do not end the test, so the restore below still runs when a check above
    // fails.
    if (had)
        qputenv("KTROSERIALNUMBER", saved);
    else
        qunsetenv("KTROSERIALNUMBER");
}

} // namespace
