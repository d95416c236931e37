#pragma once

#include "frame/app/CJXSensorApplication.h"

class CJXFBPixmap;

// The application class from which the measuring programs derive theirs.
class CJXControlsApplication : public CJXSensorApplication {
    Q_OBJECT
public:
    // The display scheme's waiting-cursor picture.
    static constexpr long WAITING_CURSOR_PICTURE = 83890176;

    CJXControlsApplication(int& argc, char** argv);
    CJXControlsApplication(int& argc, char** argv, bool gui);
    ~CJXControlsApplication() override;

    // Asks before the program ends; false when the user stays.
    bool ExitApplicationInteractive() override;
    // The memory stick's upgrade message; each number a text number or 0.
    void FirmwareUpgradeHandler(int first, int second) override;

    // Offers the last document or the autosaved state; with `resume` the
    // autosaved state is restored when the user does not take the document.
    static bool ResumeLastFileOrLoadOnly(bool resume);
    static bool ResumeLastFile();
    // Once at start, after the first screen: nothing when a new document
    // was already started.
    static bool CheckAndLoadLastFile();

    // Pictures of the last-file question's answers.
    static constexpr long RESUME_AUTOSAVE_PICTURE = 134254608;
    static constexpr long LOAD_LAST_FILE_PICTURE = 67117056;

    // Paints the waiting cursor straight into the frame buffer (edition 1 only).
    static void ShowWaitingCursor();
    static int GetInstanceCount() { return s_iInstances; }

private:
    static int s_iInstances;
    static CJXFBPixmap* s_pWaitingCursor;
};
