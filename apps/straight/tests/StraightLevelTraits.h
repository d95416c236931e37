/*
 * Binds the straightness program to the shared levelling test suites. The traits type hands
 * LevelProgramTraits the program's fixture, application, window, window manager, recording test
 * manager, menu and main entry. It then adds the names, texts, screen ids and document hooks those
 * suites read. Saving goes through the recording results screen, and the document is a single-line
 * grid.
 */
#pragma once

// The straightness program as the shared levelling test suites see it.

#include "apps/level/tests/LevelProgramTraits.h"
#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/app/CSTMain.h"
#include "apps/straight/app/CSTMenu.h"
#include "apps/straight/app/CSTWindow.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "apps/straight/tests/StraightFixture.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXWindow.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEGridController.h"

#include <gtest/gtest.h>

struct StraightLevelTraits : LevelProgramTraits<StraightTest, CSTApplication, CSTWindow, CSTWindowManager,
                                 StraightTestWindowManager, CSTMenu, &CSTMain> {
    static constexpr const char* ProgramName = "k4straightness";
    static constexpr const char* InternalName = "straightness";
    static constexpr int DisplayText = 5194;
    static constexpr const char* Version = "3.10";
    static constexpr const char* BuildDate = "Mar 13 2015 07:29:49";
    static constexpr const char* AutosaveName = "/autosave.7td";
    // The report and the setup table.
    static constexpr int NotRedirected[2] = { 30005, 6 };
    static constexpr int NoScreen = 30003;
    static void MakeFileController() { CWEFileController::CreateInstance(); }
    using FileController = CWEFileController;
    // The cast holds only for a results window made by StraightTestWindowManager, which answers
    // ids 30002 and 3 with a StraightTestResultsScreen.
    static bool SaveFromResults(CJXWindow* results)
    {
        return static_cast<StraightTestResultsScreen*>(results)->SaveFile();
    }
    // A line of three points over 100 mm.
    static void MakeDocument()
    {
        CBValue total;
        total = 100.0;
        CBValue start;
        start = 0.0;
        // ASSERT_TRUE in a void helper only returns from this function on failure, so a caller
        // goes on unless it checks for a fatal failure itself.
        ASSERT_TRUE(CJXSingleton<CWEGridController>::GetInstance()->CreateSingleLineGrid(3, total, start));
    }
};
