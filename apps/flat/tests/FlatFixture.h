#pragma once

// The flatness program's tests: the program's own application object
// (FlatTestApplication.cpp), a data directory with the generated pictures,
// the translation file in which text n reads "text n", fresh program
// singletons (window manager, file, grid and view controllers, business
// settings, the results screen memory) per test, a window manager whose
// factory answers the screens of later work with recording test screens, and
// message boxes answered from a list.

#include "apps/flat/app/CFLApplication.h"
#include "apps/flat/app/CFLBusinessSettingsModel.h"
#include "apps/flat/app/CFLFileController.h"
#include "apps/flat/app/CFLResultsWindow.h"
#include "apps/flat/app/CFLWindow.h"
#include "apps/flat/app/CFLWindowManager.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowCache.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/settings/CJXMainApplicationSettings.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

// Reaches the framework's instance pointer to forget the program's
// controller, which the program itself never deletes.
class FlatFileControllerReset : public CJXFileController {
public:
    static void Reset()
    {
        delete s_pInstance;
        s_pInstance = nullptr;
    }
};

// A screen of later work: records its openings and keys.
template <class Base> class FlatTestScreen : public Base {
public:
    FlatTestScreen(int id, QList<int>* openings)
        : m_iId(id)
        , m_pOpenings(openings)
    {
    }
    void WindowOpen() override
    {
        Base::WindowOpen();
        m_pOpenings->append(m_iId);
    }
    bool CanClose() override { return canClose; }
    bool OnHardKey(int key) override
    {
        keys << key;
        return Base::OnHardKey(key);
    }

    bool canClose = true;
    QList<int> keys;

private:
    int m_iId;
    QList<int>* m_pOpenings;
};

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

class FlatTest : public testing::Test {
protected:
    void SetUp() override
    {
        CDSDisplayScheme::RemoveScheme();
        m_dataDir = k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        ASSERT_TRUE(QDir().mkpath(m_dataDir + "/userfiles/datafiles"));
        ASSERT_TRUE(QDir().mkpath(m_dataDir + "/userfiles/autosave"));
        k4test::UseEnglishTexts(Texts());
        m_savedStep = CJXMessageBox::s_iTimeoutStepMs;
        // The instrument's second: a box a test answers never times out first,
        // however loaded the machine (k4test::EndAsTimedOut for the others).
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        m_savedDevicesWait = CJXSensorApplication::s_iDefaultDevicesWaitMs;
        CJXSensorApplication::s_iDefaultDevicesWaitMs = 0;
        CJXWindowManager::EnableWindowSwitching(true);
        ResetProgramSingletons();
        CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        ResetProgramSingletons();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        CDSDisplayScheme::RemoveScheme();
        CJXMessageBox::s_iTimeoutStepMs = m_savedStep;
        CJXSensorApplication::s_iDefaultDevicesWaitMs = m_savedDevicesWait;
        CJXWindowManager::EnableWindowSwitching(true);
        CJXMainApplicationSettings::SetShaftAlignmentMode(true);
        qunsetenv("DBDIR");
    }

    // What the program makes once and never deletes.
    static void ResetProgramSingletons()
    {
        if (CJXWindowManager* manager = CJXWindowManager::s_pWindowManagerInstance) {
            CJXWindowCache& cache = manager->GetWindowCache();
            QList<CJXWindow*> windows;
            for (int id : cache.GetKeysList())
                windows << cache.Take(id);
            cache.Empty();
            qDeleteAll(windows);
            delete manager;
            CJXWindowManager::s_pWindowManagerInstance = nullptr;
        }
        CJXWindowManager::ClearWindowStackCache();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FlatFileControllerReset::Reset();
        CJXFileController::SetJustInitialised(true);
        CWEViewController::DeleteInstance();
        CJXSingleton<CWEGridController>::DestroyInstance();
        CBBusinessSettings::GetInstance()->DeleteModel();
        CFLResultsWindow::s_eCurrentScreen = 0;
        CFLResultsWindow::s_eForcedNextScreen = -1;
    }

    // Text n reads "text n"; the texts with a number keep their marker.
    static QMap<int, QString> Texts()
    {
        QMap<int, QString> texts;
        for (int n : { 1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611, 1612, 1880, 2189, 2190, 2191, 2195,
                 2355, 2356, 2441, 2754, 3052, 3078, 3539, 5002, 5053, 5073, 5207, 5208, 10039 })
            texts.insert(n, QString("text %1").arg(n));
        for (int n = 5152; n <= 5159; ++n)
            texts.insert(n, QString("text %1").arg(n));
        for (int n = 5319; n <= 5347; ++n)
            texts.insert(n, n == 5337 ? QString("text 5337 %1") : QString("text %1").arg(n));
        for (int n = 10001; n <= 10028; ++n) {
            const bool withLimit = n == 10006 || n == 10007 || (n >= 10013 && n <= 10020) || n == 10026;
            texts.insert(n, withLimit ? QString("text %1 %2").arg(n).arg("%1") : QString("text %1").arg(n));
        }
        return texts;
    }
    static QString Text(int number) { return QString("text %1").arg(number); }

    static CFLApplication* App() { return qobject_cast<CFLApplication*>(QCoreApplication::instance()); }
    static CWEGridController* Grid() { return CJXSingleton<CWEGridController>::GetInstance(); }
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
    // Sends the key to the widget and lets it act.
    static void Press(QWidget* target, int key)
    {
        CJXWidgetInterface::SendKeyEvent(target, key, 0);
        QCoreApplication::processEvents();
    }

    QString m_dataDir;

private:
    int m_savedStep = 1000;
    int m_savedDevicesWait = 4000;
};
