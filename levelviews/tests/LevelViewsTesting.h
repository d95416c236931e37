/*
 * Helpers shared by the view tests: ViewMm turns millimetres into distance values, and
 * ControllerTest destroys the grid and view controllers and resets the scale statics around each
 * test.
 */
#pragma once

#include "levelmodel/tests/LevelModelTesting.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"

#include <gtest/gtest.h>

namespace viewtest {

inline CBValue ViewMm(double mm)
{
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    value = mm;
    return value;
}

// Every test starts without grid and view controllers and with the scale
// statics as the program starts them.
class ControllerTest : public leveltest::ModelTest {
protected:
    void SetUp() override
    {
        leveltest::ModelTest::SetUp();
        Reset();
    }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        CJXSingleton<CWEGridController>::DestroyInstance();
        CWEViewController::DeleteInstance();
        // With a scale of 0 the first viewport size sets one, as
        // FirstPixelSizeBeforeAnyScaleIsTheDefault checks.
        CWEViewController::s_fPixelPerMm = 0.0f;
        CWEViewController::s_fMinimumPixelPerMm = 1.0f;
        CWEViewController::s_fMaximumPixelPerMm = 1.0f;
    }
    // GetInstance makes the grid controller when none exists, so after DestroyInstance the next
    // call starts a new one.
    static CWEGridController& Controller() { return *CJXSingleton<CWEGridController>::GetInstance(); }
    QString ViewPath(const QString& name) const { return k4test::Sysroot() + "/" + name; }
};

} // namespace viewtest
