// The thermal growth arithmetic: materials, units, validation ranges and the
// growth value a result is meant for.

#include "apps/shaft/setup/CSHThermalGrowthData.h"
#include "apps/shaft/tests/setup/SetupFixture.h"
#include "basemodel/CBValue.h"
#include "shaftmodel/train/CBFixation.h"

#include <gtest/gtest.h>

TEST_F(SetupTest, GrowthIsComputedInTheUnitOfTheSystem)
{
    CSHThermalGrowthData data;
    // Material 2 over 1000 mm with a 50-degree rise gives 0.567 mm, which is 11.34e-6 per degree.
    // The string rounds this to two decimals in metric.
    SetInputs(20.0, 70.0, 1000.0, 2);
    EXPECT_NEAR(data.CalculateGrowth(), 0.567, 1e-9);
    EXPECT_EQ(data.GetGrowthString(), "0.57 " + CJXUnit::GetResultsUnit(CJXUnit::SYSTEM_METRIC));

    // The unit is read from the profile at each call, so the same object now answers in mils:
    // 0.567 mm / 0.0254 mm per mil = 22.3228, shown with one decimal.
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_INCH_MILS);
    EXPECT_NEAR(data.CalculateGrowth(), 0.567 / 0.0254, 1e-4);
    EXPECT_NEAR(data.CalculateGrowth(), 22.3228, 1e-4);
    EXPECT_EQ(data.GetGrowthString(), "22.3 " + CJXUnit::GetResultsUnit(CJXUnit::SYSTEM_INCH_MILS));
}

TEST_F(SetupTest, GrowthFollowsTheTemperatureStep)
{
    CSHThermalGrowthData data;
    SetInputs(40.0, 40.0, 500.0, 0);
    // No temperature step gives exactly zero, whatever the material and length.
    EXPECT_EQ(data.CalculateGrowth(), 0.0);
    SetInputs(70.0, 20.0, 1000.0, 2);
    // A falling temperature gives the same size of growth with a negative sign.
    EXPECT_NEAR(data.CalculateGrowth(), -0.567, 1e-9);
    // The selected material counts: aluminium-like index 0 grows twice as much as index 2.
    SetInputs(20.0, 70.0, 1000.0, 0);
    EXPECT_NEAR(data.CalculateGrowth(), 22.5e-6 * 1000.0 * 50.0, 1e-9);
}

TEST_F(SetupTest, AnyMissingInputGivesNoGrowth)
{
    CSHThermalGrowthData data;
    const QString unit = CJXUnit::GetResultsUnit(CJXUnit::SYSTEM_METRIC);
    // Each round restores all four inputs and then removes one. Any single missing input yields
    // UNDEFINED_VALUE and a "---" string in the metric results unit.
    for (int missing = 0; missing < 4; ++missing) {
        SetInputs(20.0, 70.0, 1000.0, 2);
        if (missing == 0)
            data.GetInitialTemperature()->SetUndefined();
        if (missing == 1)
            data.GetTargetTemperature()->SetUndefined();
        if (missing == 2)
            data.GetLength()->SetUndefined();
        // An index equal to the material count lies one past the list, and counts as no material.
        if (missing == 3)
            data.SetMaterialIndex(data.GetMaterialCount());
        EXPECT_EQ(data.CalculateGrowth(), CJXUnit::UNDEFINED_VALUE) << missing;
        EXPECT_EQ(data.GetGrowthString(), "--- " + unit) << missing;
    }
}

TEST_F(SetupTest, WithoutUnitSettingsTheInstrumentIsMetric)
{
    CSHThermalGrowthData data;
    // RemoveProfileKey only asserts that the key is absent from the fresh profile. With neither
    // unit key set, the metric limits apply: 500 degrees is the top, and a length of 0.5 is
    // refused.
    RemoveProfileKey("JX_CURRENT_LENGTH_UNIT");
    RemoveProfileKey("JX_CURRENT_TEMPERATURE_UNIT");
    SetInputs(20.0, 70.0, 1000.0, 2);
    EXPECT_NEAR(data.CalculateGrowth(), 0.567, 1e-9);
    EXPECT_TRUE(Accepts(&CSHThermalGrowthData::ValidateTemperature, 500.0));
    EXPECT_FALSE(Accepts(&CSHThermalGrowthData::ValidateTemperature, 500.1));
    EXPECT_FALSE(Accepts(&CSHThermalGrowthData::ValidateLength, 0.5));
}

TEST_F(SetupTest, InputsAreCheckedAgainstTheRangesOfTheUnit)
{
    CSHThermalGrowthData data;
    struct Case {
        int temperatureUnit;
        int lengthUnit;
        bool temperature;
        double value;
        bool accepted;
    } cases[] = {
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_METRIC, true, -100.0, true },
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_METRIC, true, 500.0, true },
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_METRIC, true, -100.1, false },
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_METRIC, true, 500.1, false },
        { CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::SYSTEM_METRIC, true, -150.0, true },
        { CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::SYSTEM_METRIC, true, 900.0, true },
        { CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::SYSTEM_METRIC, true, -151.0, false },
        { CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::SYSTEM_METRIC, true, 901.0, false },
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_METRIC, false, 0.5, false },
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_METRIC, false, 1.0, true },
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_METRIC, false, 100000.0, true },
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_METRIC, false, 100001.0, false },
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_INCH_MILS, false, 0.04, true },
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_INCH_MILS, false, 0.03, false },
        { CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::SYSTEM_INCH_MILS, false, 4000.0, true },
    };
    for (const Case& c : cases) {
        // Both units are written before each check, because the limits depend on them. Celsius
        // runs from -100 to 500 and Fahrenheit from -150 to 900. A metric length runs from 1 to
        // 100000, while an inch length is accepted at 0.04 and 4000 but not at 0.03.
        SetProfileInt("JX_CURRENT_TEMPERATURE_UNIT", c.temperatureUnit);
        SetProfileInt("JX_CURRENT_LENGTH_UNIT", c.lengthUnit);
        QString message;
        double value = c.value;
        const bool accepted = c.temperature ? CSHThermalGrowthData::ValidateTemperature(&value, nullptr, message)
                                            : CSHThermalGrowthData::ValidateLength(&value, nullptr, message);
        EXPECT_EQ(accepted, c.accepted) << c.value << " unit " << c.temperatureUnit << "/" << c.lengthUnit;
    }
    QString message;
    // A null value pointer is accepted whatever the unit.
    EXPECT_TRUE(CSHThermalGrowthData::ValidateLength(nullptr, nullptr, message));
}

TEST_F(SetupTest, GrowthPositionsAddressTheFixationsOfTheCurrentMachine)
{
    BuildTrain(2);
    CBMachine* machine = MachineAt(0);
    ASSERT_TRUE(machine->ChangeFixationType(CBFixation::FIXATION_TYPE_FOOT, 2));
    // Growth positions address the fixations of the current element, here machine A.
    Controller()->SetCurrentElementIndex(0);
    CSHThermalGrowthData data;
    const struct {
        int position;
        CBValue* expected;
    } cases[] = {
        { 0, &machine->GetFixationAt(0)->GetXThermalGrowth() },
        { 1, &machine->GetFixationAt(1)->GetXThermalGrowth() },
        { 2, &machine->GetFixationAt(0)->GetYThermalGrowth() },
        { 3, &machine->GetFixationAt(1)->GetYThermalGrowth() },
        { 4, nullptr },
    };
    // Positions 0 and 1 are the X growths of fixations 0 and 1, and positions 2 and 3 their Y
    // growths. Position 4 matches none.
    for (const auto& c : cases) {
        data.SetGrowthPosition(c.position);
        EXPECT_EQ(data.GetThermalGrowthValue(), c.expected) << c.position;
    }
    machine->RemoveFixations(1, -1);
    ASSERT_EQ(machine->GetNumberOfFixations(), 1);
    // With only fixation 0 left, positions 1 and 3 find nothing, while position 2 still reaches
    // fixation 0.
    EXPECT_EQ(data.GetFixation(machine, 1), nullptr);
    EXPECT_EQ(data.GetFixation(machine, 3), nullptr);
    EXPECT_EQ(data.GetFixation(machine, 2), machine->GetFixationAt(0));
    // A coupling is no machine.
    Controller()->SetCurrentElementIndex(1);
    data.SetGrowthPosition(0);
    EXPECT_EQ(data.GetThermalGrowthValue(), nullptr);
}

TEST_F(SetupTest, MaterialNamesKeepTheLanguageOfTheFirstCalculator)
{
    CSHThermalGrowthData first;
    // Material i is named by text 3297 + i, so index 0 takes text 3297 and index 10 takes text
    // 3307. Indices -1 and 11 give a null string.
    ASSERT_EQ(first.GetMaterialCount(), CSHThermalGrowthData::MATERIAL_COUNT);
    EXPECT_EQ(first.GetMaterialName(0), Text(3297));
    EXPECT_EQ(first.GetMaterialName(10), Text(3307));
    EXPECT_TRUE(first.GetMaterialName(-1).isNull());
    EXPECT_TRUE(first.GetMaterialName(11).isNull());
    // The material list lives in static members that the fixture resets between tests. So a second
    // calculator does not pick up "other 3297" and keeps the name the first one loaded.
    QMap<int, QString> texts = SetupTexts();
    texts.insert(3297, "other 3297");
    k4test::UseEnglishTexts(texts);
    CSHThermalGrowthData second;
    EXPECT_EQ(second.GetMaterialName(0), Text(3297));
}

TEST_F(SetupTest, RefusedInputsKeepTheirPreviousValue)
{
    // The inputs are set before the object exists; it still sees them because they are shared
    // static values.
    SetInputs(20.0, 70.0, 1000.0, 2);
    CSHThermalGrowthData data;
    QString message;
    // A refused value (600 degrees, a length of 0.5) leaves the previous value in place, while an
    // accepted one (80) passes.
    EXPECT_FALSE(data.GetInitialTemperature()->Validate(message, 600.0));
    EXPECT_FALSE(data.GetLength()->Validate(message, 0.5));
    EXPECT_TRUE(data.GetTargetTemperature()->Validate(message, 80.0));
    EXPECT_DOUBLE_EQ(data.GetInitialTemperature()->GetValue(), 20.0);
    EXPECT_DOUBLE_EQ(data.GetLength()->GetValue(), 1000.0);
}
