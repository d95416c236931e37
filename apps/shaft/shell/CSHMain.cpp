/*
 * Runs the program's life cycle on an application object it takes ownership of. It shows a
 * background widget and installs the PC link, then initializes and runs the application.
 * Afterwards it stops and destroys the PC communication manager, if one exists, before deleting
 * the application.
 */
#include "apps/shaft/shell/CSHMain.h"

#include "apps/shaft/shell/CSHApplication.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXBackgroundWidget.h"
#include "pclink/CPCApplicationLink.h"
#include "pclink/CPCCommunicationManager.h"

#include <QtGlobal>

#include <memory>

int CSHMain(CSHApplication* application)
{
    // A null application, which main passes when its nothrow allocation fails, returns -2 with
    // nothing else done.
    if (!application)
        return -2;
    // Stays -3 when Initialize fails; otherwise it takes Run's return value.
    int result = -3;
    {
        // Gone before the application object.
        std::unique_ptr<CJXBackgroundWidget> background(new CJXBackgroundWidget);
        background->show();
        CPCApplicationLink::Install();
        if (application->Initialize())
            result = application->Run();
        else
            qDebug("ERROR: cannot initialize application");
    }
    // The PC link's thread must not outlive the application object.
    if (CPCCommunicationManager::CheckInstance()) {
        // Stopped before the singleton is destroyed.
        CPCCommunicationManager::GetInstance()->Stop();
        CJXSingleton<CPCCommunicationManager>::DestroyInstance();
    }
    // CSHMain owns the application and deletes it on every path except the null one.
    delete application;
    return result;
}
