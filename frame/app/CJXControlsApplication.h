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

    // Paints the waiting cursor straight into the frame buffer (edition 1 only).
    static void ShowWaitingCursor();
    static int GetInstanceCount() { return s_iInstances; }

private:
    static int s_iInstances;
    static CJXFBPixmap* s_pWaitingCursor;
};
