/*
 * Checks that the settings window's default-sensor popup stores only a real choice: of the answers
 * 0, -1 and 2 given to three popups in turn, only 2 reaches the profile and asks the application
 * to set its default device.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/settings/CJXMainApplicationSettings.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/controls/ControlsFixture.h"

#include <gtest/gtest.h>

#include <QObject>

class SettingsDefaultSensorTest : public ControlsFixture { };

TEST_F(SettingsDefaultSensorTest, AStoredChoiceAsksForTheDefaultDeviceAgain)
{
    CJXSingleton<CSAApplicationProfile>::GetInstance()->Init("shaftalignment");
    CJXMainApplicationSettings window;
    window.WindowCreated();
    // Option 0 is the value of a fresh profile: nothing stored, nothing asked.
    for (int answer : { 0, -1, 2 }) {
        QObject context;
        // Each pass answers the list popup that PopupDefaultSensor opens with that pass's value.
        k4test::WhenModalRuns<CJXListPopup>(&context, [answer](CJXListPopup* popup) { popup->ModalExit(answer); });
        window.PopupDefaultSensor();
    }
    EXPECT_EQ(app->calls.count("SetDefaultDevice"), 1);
    int stored = -1;
    EXPECT_TRUE(CJXSingleton<CSAApplicationProfile>::GetInstance()->GetParam("SYS_DETAILS_DEFAULT_SENSOR", stored));
    EXPECT_EQ(stored, 2);
}
