#pragma once

#include "apps/level/app/CLVResultsMenu.h"
#include "apps/level/app/CLVResultsScreens.h"
#include "apps/level/app/CLVWindowManager.h"
#include "basemodel/CBTranslator.h"
#include "common/CJXSingleton.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXFileSaveWindow.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QFileInfo>
#include <QIcon>
#include <QVariant>

// Base of a levelling program's two results screens (graphical results and
// results table) on the program's screen base `Window`: the class-wide
// memory of which of them was shown last, the results key that cycles
// between them, the tolerance LEDs while one is open, and the menu commands
// both programs offer (reference, save, the two screens, statistics and
// tolerances), under each program's own command numbers.
template <class Window> class CLVResultsWindow : public Window {
public:
    using Window::Window;

    enum : int { RESULTS_GRAPHICAL = 0, RESULTS_TABLE = 1 };
    using Window::LEDS_USER;
    // LEDs of the tolerance ranges.
    enum : int {
        LED_RED = CLVResultsScreens::LED_RED,
        LED_YELLOW = CLVResultsScreens::LED_YELLOW,
        LED_GREEN = CLVResultsScreens::LED_GREEN,
        LED_BLUE = CLVResultsScreens::LED_BLUE,
    };

    bool OnHardKey(int key) override
    {
        switch (key) {
        case Window::WIDGET_KEY_BACK:
            return true;
        case Window::WIDGET_KEY_THIRD_SCREEN:
            return SwitchToResults(GetNextResults());
        default:
            return Window::OnHardKey(key);
        }
    }
    void WindowOpen() override
    {
        ShowToleranceLeds();
        Window::WindowOpen();
    }
    void WindowClose() override
    {
        Window::SetLedsOff(LEDS_USER);
        Window::WindowClose();
    }

    // Recomputes and repaints the screen's results.
    virtual void UpdateResults() = 0;

    // The program's numbers of the shared menu commands.
    struct SResultsMenu {
        int reference;
        int referenceOne;
        int referenceTwo;
        int save;
        int graphical;
        int table;
        int statistics;
        int tolerances;
    };

    // The grid controller, or null.
    static CWEGridController* ResultsGrid()
    {
        return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                                : nullptr;
    }

    // Window ids by index.
    static constexpr int s_aScreenID[2] = { CLVWindowManager::WINDOW_RESULTS, CLVWindowManager::WINDOW_RESULTS_TABLE };
    // The one shown last.
    static inline int s_eCurrentScreen = RESULTS_GRAPHICAL;
    // The one the results key opens next, -1 for the other one.
    static inline int s_eForcedNextScreen = -1;

protected:
    // Opens the results screen of the index and makes it the one shown last;
    // a refused switch or another index keeps the previous one and is false.
    static bool SwitchToResults(int screen)
    {
        return CLVResultsScreens::SwitchTo(s_aScreenID, s_eCurrentScreen, screen);
    }
    // The forced one, else the other one.
    static int GetNextResults() { return CLVResultsScreens::Next(s_eCurrentScreen, s_eForcedNextScreen); }

    // The program's LEDs of the grid's tolerance state.
    virtual void ShowToleranceLeds() = 0;
    // Saves under the current name, or opens the save screen; true when saved.
    virtual bool SaveResults() = 0;

    static void AddResultsSubItem(CJXMenu& menu, int id, int parent, int text, int hint, long picture, int shortcut)
    {
        CLVResultsMenu::AddSubItem(menu, id, parent, text, hint, picture, shortcut);
    }
    // The reference item with the choice of the other reference.
    static void AddReferenceItems(CJXMenu& menu, const SResultsMenu& ids, bool pointsReference)
    {
        CLVResultsMenu::AddReferenceItems(
            menu, ids.reference, ids.referenceOne, ids.referenceTwo, pointsReference);
    }
    // Item `parent` with the screens a results screen leads to: the other
    // results screen (from the table the graphical one, else the table),
    // statistics and tolerances.
    static void AddScreensItems(
        CJXMenu& menu, const SResultsMenu& ids, int parent, long picture, bool fromTable)
    {
        menu.AddItem(parent, CITranslator::Str(5230), CITranslator::Str(5231),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), 0, -1);
        if (fromTable)
            AddResultsSubItem(menu, ids.graphical, parent, 5249, 5250, 0x900E028, 1);
        else
            AddResultsSubItem(menu, ids.table, parent, 5232, 5233, 0x900E01B, 1);
        AddResultsSubItem(menu, ids.statistics, parent, 5234, 5235, 0x900E01A, 2);
        AddResultsSubItem(menu, ids.tolerances, parent, 5150, 5236, 0x900E017, 3);
    }
    static void AddSaveItem(CJXMenu& menu, const SResultsMenu& ids)
    {
        const long savePicture = 0x4002001;
        menu.AddItem(ids.save, CITranslator::Str(5239), CITranslator::Str(5257),
            QIcon(CDSDisplayScheme::GetPixmap(savePicture)), savePicture, -1);
    }

    // Carries out a shared menu command; false for another one.
    bool OnResultsMenuOption(int id, const SResultsMenu& ids)
    {
        if (id == ids.save) {
            SaveResults();
        } else if (id == ids.referenceOne || id == ids.referenceTwo) {
            if (CWEGridController* grid = ResultsGrid())
                grid->SetResultReference(id == ids.referenceOne ? CBWResultsParameters::REFERENCE_POINTS
                                                                : CBWResultsParameters::REFERENCE_PLANE);
            UpdateResults();
        } else if (id == ids.graphical || id == ids.table) {
            s_eForcedNextScreen = -1;
            SwitchToResults(id == ids.graphical ? RESULTS_GRAPHICAL : RESULTS_TABLE);
        } else if (id == ids.statistics) {
            this->SwitchTo(CLVWindowManager::WINDOW_RESULTS_STATISTICS, QVariant());
        } else if (id == ids.tolerances) {
            this->SwitchTo(CLVWindowManager::WINDOW_TOLERANCES, QVariant());
        } else {
            return false;
        }
        return true;
    }
    // Fixes or releases a visible point of the grid. Fixing while the
    // reference is the fixed points and fewer than two are fixed first asks
    // `question` whether the plane may become the reference; a refusal of
    // the model is told.
    void ToggleVisiblePointFixed(CWEGridController& grid, CBWPoint& point, int question)
    {
        if (!point.IsFixed() && grid.GetResultReference() == CBWResultsParameters::REFERENCE_POINTS
            && grid.GetFixedCount() < 2) {
            if (CJXMessageBox::YesNo(this, CITranslator::Str(question), CJXMessageBox::BUTTON_YES, -1)
                != CJXMessageBox::BUTTON_YES)
                return;
            grid.SetResultReference(CBWResultsParameters::REFERENCE_PLANE);
        }
        if (!point.SetFixed(!point.IsFixed()))
            CJXMessageBox::Info(this, g_Translator.GetLastError(true), -1, false);
    }
    // While a file controller allows saving: SaveUnderCurrentName; else
    // false, and nothing is written or opened.
    bool SaveWhereAllowed()
    {
        CJXFileController* files = CJXFileController::GetInstance();
        return files && files->CanOpenSave() && SaveUnderCurrentName(files);
    }
    // Autosaves, then saves under the current name or opens the save screen.
    bool SaveUnderCurrentName(CJXFileController* files)
    {
        files->Autosave();
        if (files->m_strCurrentFile.isEmpty()) {
            this->SwitchTo(CLVWindowManager::WINDOW_FILE_SAVE, QVariant());
            return false;
        }
        // Said as the save window says it: a save that failed must not
        // pass for one that worked.
        if (!files->Save(files->m_strCurrentFile)) {
            CJXMessageBox::Warn(this, CITranslator::Str(CJXFileSaveWindow::TEXT_NOT_SAVED), -1, false);
            return false;
        }
        CJXFileSaveWindow::ShowSavedHint(QFileInfo(files->m_strCurrentFile).completeBaseName());
        return true;
    }
};
