#pragma once

// The flatness program's tests: the shared levelling fixture with the
// program's own application object (FlatTestApplication.cpp), the results
// screen memory, a window manager whose factory answers the screens of later
// work with recording test screens, and message boxes answered from a list.

#include "apps/flat/app/CFLApplication.h"
#include "apps/flat/app/CFLBusinessSettingsModel.h"
#include "apps/flat/app/CFLFileController.h"
#include "apps/flat/app/CFLResultsWindow.h"
#include "apps/flat/app/CFLWindow.h"
#include "apps/flat/app/CFLWindowManager.h"
#include "apps/level/tests/LevelFixture.h"
#include "basemodel/CBValue.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/ModalTestSupport.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtGlobal>

template <class Base> using FlatTestScreen = LevelTestScreen<Base>;

// The results base with its two screen-specific operations recorded.
class FlatTestResultsBase : public CFLResultsWindow {
public:
    void UpdateResults() override { ++updates; }
    void AddResultsMenuItems(CJXMenu& menu) override { Q_UNUSED(menu); ++menuBuilds; }

    int updates = 0;
    int menuBuilds = 0;
};

class FlatTestWindowManager : public CFLWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        ++created[id];
        if ((id == 30002 && !realResults) || id == 3)
            return new FlatTestScreen<FlatTestResultsBase>(id, &openings);
        if (screens.contains(id))
            return new FlatTestScreen<CFLWindow>(id, &openings);
        CJXWindow* window = CFLWindowManager::CreateWindow(id);
        if (window && id == 0)
            openings.append(0);
        return window;
    }
    bool SwitchToMethod(int id, QVariant parameter, int leaving) override
    {
        requested << id;
        return CFLWindowManager::SwitchToMethod(id, parameter, leaving);
    }
    CJXWindow* Cached(int id) { return GetWindowCache().Take(id); }

    QList<int> screens { 1, 2, 4, 5, 30000, 30001, 30005, 30007 };
    // Whether 30002 is the real graphical results screen.
    bool realResults = false;
    // Openings of the test screens, and the first of the wizard.
    QList<int> openings;
    QList<int> requested;
    QMap<int, int> created;
};

// Answers every message box that runs modally with the next answer of the
// list (Yes when the list is empty) and keeps its text.
class FlatBoxAnswers {
public:
    explicit FlatBoxAnswers(QList<int> answers = QList<int>())
        : m_Answers(answers)
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            CJXMessageBox* box = k4test::RunningModal<CJXMessageBox>();
            if (!box || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            texts << box->GetText();
            unattended << k4test::UnattendedAnswer(*box);
            box->ModalExit(m_Answers.isEmpty() ? int(CJXMessageBox::BUTTON_YES) : m_Answers.takeFirst());
        });
        m_Timer.start();
    }

    QStringList texts;
    QList<int> unattended;

private:
    QList<int> m_Answers;
    QTimer m_Timer;
};

struct FlatFixtureTraits {
    using Base = testing::Test;
    using Application = CFLApplication;
    using SettingsModel = CFLBusinessSettingsModel;
    static void SetUpProgram() { }
    static void ResetScreenMemory()
    {
        CFLResultsWindow::s_eCurrentScreen = 0;
        CFLResultsWindow::s_eForcedNextScreen = -1;
    }
    static void AddTexts(QMap<int, QString>& texts)
    {
        for (int n : { 1972, 5073, 5207, 9140, 10039 })
            texts.insert(n, QString("text %1").arg(n));
        for (int n = 5152; n <= 5159; ++n)
            texts.insert(n, QString("text %1").arg(n));
        for (int n = 5319; n <= 5347; ++n)
            texts.insert(n, n == 5337 ? QString("text 5337 %1") : QString("text %1").arg(n));
    }
};

class FlatTest : public LevelTest<FlatFixtureTraits> {
protected:
    static CJXFileController* Files() { return CJXFileController::GetInstance(); }
    // A surface of columns x rows points over length x width millimetres.
    static void MakeSurface(unsigned columns, unsigned rows, double length, double width)
    {
        CBValue l;
        l = length;
        CBValue w;
        w = width;
        ASSERT_TRUE(Grid()->CreateRectangularGrid(columns, rows, l, w));
    }
    // Every point (c, r) of the surface reads height(c, r) in y.
    template <class F> static void ReadEveryPoint(F height)
    {
        for (unsigned c = 0; c < Grid()->GetGridColumnsCount(); ++c)
            for (unsigned r = 0; r < Grid()->GetGridRowsCount(); ++r) {
                CBWManualMeasurement reading;
                CBValue x;
                CBValue y;
                x = 0.0;
                y = height(int(c), int(r));
                reading.SetValues(x, y);
                ASSERT_NE(Grid()->GetPoint(int(c), int(r))->AddMeasurement(&reading, true, true), nullptr);
            }
    }
    // A tolerance typed in, of that many millimetres.
    static void SetTolerance(double value)
    {
        Grid()->SetCurrentToleranceAuto(false);
        CBValue tolerance;
        tolerance = value;
        ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    }

    // The test window manager as the program's.
    FlatTestWindowManager* UseTestManager()
    {
        auto* manager = new FlatTestWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        return manager;
    }
    // Opens `id` as the window the user is on.
    static void StartOn(FlatTestWindowManager* manager, int id)
    {
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(id, QVariant(), -1));
        manager->openings.clear();
        manager->requested.clear();
    }
};
