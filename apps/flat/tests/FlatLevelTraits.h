#pragma once

// The flatness program as the shared levelling test suites see it.

#include "apps/flat/app/CFLApplication.h"
#include "apps/flat/app/CFLFileController.h"
#include "apps/flat/app/CFLMain.h"
#include "apps/flat/app/CFLMenu.h"
#include "apps/flat/app/CFLWindow.h"
#include "apps/flat/app/CFLWindowManager.h"
#include "apps/flat/tests/FlatFixture.h"
#include "apps/level/tests/LevelProgramTraits.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXWindow.h"
#include "levelviews/CWEGridController.h"

#include <gtest/gtest.h>

struct FlatLevelTraits : LevelProgramTraits<FlatTest, CFLApplication, CFLWindow, CFLWindowManager,
                             FlatTestWindowManager, CFLMenu, &CFLMain> {
    static constexpr const char* ProgramName = "k4flatness";
    static constexpr const char* InternalName = "flatness";
    static constexpr int DisplayText = 10039;
    static constexpr const char* Version = "0.95";
    static constexpr const char* BuildDate = "Mar 13 2015 07:30:00";
    static constexpr const char* AutosaveName = "/autosave.7ld";
    // The report and the results table; the battery test has no screen here.
    static constexpr int NotRedirected[2] = { 30005, 3 };
    static constexpr int NoScreen = 30015;
    static void MakeFileController() { CFLFileController::CreateInstance(); }
    using FileController = CFLFileController;
    static bool SaveFromResults(CJXWindow* results)
    {
        return static_cast<FlatTestScreen<FlatTestResultsBase>*>(results)->SaveCurrentFile();
    }
    // A surface of 2 x 2 points over 100 x 100 mm.
    static void MakeDocument()
    {
        CBValue side;
        side = 100.0;
        ASSERT_TRUE(CJXSingleton<CWEGridController>::GetInstance()->CreateRectangularGrid(2, 2, side, side));
    }
};
