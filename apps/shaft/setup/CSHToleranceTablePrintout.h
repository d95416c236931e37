#pragma once

#include "frame/app/CJXWindowManager.h"

#include <QtGlobal>

class CJXWindow;

// The tolerance tables of the train printed on paper, as a PDF on the
// memory stick or, when the user agrees, as a PDF in the user directory.
// Shared by the screens that offer the printout.
class CSHToleranceTablePrintout {
public:
    enum : int { WINDOW_PRINTER_SETTINGS = CJXWindowManager::WINDOW_PRINTER_SETTINGS };
    // How the screen treats the USB output power on device edition 1.
    enum EPowerStep {
        POWER_SWITCH_ON, // switch it on
        POWER_BLOCK,     // keep it as it is for the run: port-power changes are blocked
    };
    // How a run ended.
    enum EOutcome {
        ENDED_UNCHANGED,  // refused or cancelled before the printer was prepared
        NOT_DRAWN,        // the printer was prepared but nothing was drawn
        PRINTED,          // drawn on the printer or as PDF on the stick
        PRINTED_INTERNAL, // drawn as PDF in the user directory
    };
    // More jobs than this waiting and nothing is printed.
    static constexpr int MAX_PENDING_JOBS = 3;
    // Free bytes the user directory needs for a PDF there, more than this.
    static constexpr quint64 USER_DIRECTORY_MIN_FREE = 1250000;
    // Pauses of the GUI thread and, from the end of the drawing, the time to
    // the finished message's slot; tests lower them.
    static int s_iUsbPowerWaitMs;
    static int s_iFinishedDelayMs;
    static int s_iFinishedWaitMs;

    // The whole run on behalf of a screen; the hint of printer output stays
    // for printerHintSeconds. The runs that reached the printer give the
    // focus back and restore the document's modified state.
    static EOutcome Print(CJXWindow* window, EPowerStep power, int printerHintSeconds);
    // Hint 3313 after the pause, for PDF output only.
    static void ShowFinishedPrintMessage(CJXWindow* window);
    // Hint 3314 after the pause.
    static void ShowFinishedInternalMessage(CJXWindow* window);
};
