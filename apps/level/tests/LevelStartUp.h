#pragma once

// The start-up run of a levelling program's application object, in a child
// process: what each program's own initialisation sets up is the caller's
// check, the rest (a fresh model and window manager, the averaging levels,
// the wizard as the first screen) is the same for both programs.

#include "apps/level/app/CLVApplication.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXSingleton.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "levelviews/CWEGridController.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TestSupport.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <functional>

#include <unistd.h>

namespace k4leveltest {

// Initialises the running application object on a fresh model and window
// manager and runs it: the first screen must be the wizard (window 0),
// visible, with the title of text `wizardTitle`, drawn at 320 x 240;
// `programState` checks what the program's own initialisation set up.
// K4_KEEP_SHOT names a file for a copy of the first screen's picture.
inline void ExpectStartUpOpensTheWizard(const std::function<bool()>& programState, int wizardTitle)
{
    k4test::McuDaemonSimulator daemon;
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
    ASSERT_TRUE(daemon.Start());
    const int code = k4test::RunInChild([programState, wizardTitle] {
        CBBusinessSettings::GetInstance()->DeleteModel();
        CJXWindowManager::s_pWindowManagerInstance = nullptr;
        CJXSingleton<CWEGridController>::DestroyInstance();
        CLVApplication* app = qobject_cast<CLVApplication*>(QCoreApplication::instance());
        if (!app || !app->Initialize())
            return 2;
        // The wizard creates its document through the grid controller.
        if (!CJXSingleton<CWEGridController>::CheckInstance())
            return 4;
        const bool averaging = CMSMeasurementView::s_dMinimumAveragingLevel == 0.39
            && CMSMeasurementView::s_dMaximumAveragingLevel == 1.7;
        if (!programState() || !averaging)
            return 3;
        QTimer::singleShot(0, [wizardTitle] {
            CJXWindow* top = CJXWindowManager::s_pWindowManagerInstance->GetWindowCache().Take(0);
            const bool wizard = CJXWindowManager::GetTopWindowId() == 0 && top && top->isVisible()
                && top->GetTitleLabel()->text() == CITranslator::Str(wizardTitle);
            // The screen a user sees first: the wizard's title on the
            // scheme's title bar.
            const QImage first = top ? top->grab().toImage() : QImage();
            if (!first.isNull() && qEnvironmentVariableIsSet("K4_KEEP_SHOT"))
                first.save(qgetenv("K4_KEEP_SHOT"));
            if (!wizard)
                _exit(8);
            _exit(first.size() == QSize(320, 240) ? 7 : 6);
        });
        return app->Run() == 0 ? 9 : 10;
    });
    daemon.Stop();
    // 8: the first screen is not the wizard; 6: its picture is not 320 x 240.
    EXPECT_EQ(code, 7);
}

} // namespace k4leveltest
