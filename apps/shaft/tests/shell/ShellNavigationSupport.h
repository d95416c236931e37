#pragma once

// Windows for the screens later work brings: a window manager whose factory
// answers their ids with result windows that record each opening.

#include "apps/shaft/shell/CSHBaseResultsWindow.h"
#include "apps/shaft/shell/CSHWindowManager.h"
#include "apps/shaft/tests/ShaftShellFixture.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QVariant>

struct ShellOpening {
    int id;
    QVariant parameter;
};

class ShellTestWindow : public CSHBaseResultsWindow {
public:
    ShellTestWindow(int id, QList<ShellOpening>* openings)
        : m_iId(id)
        , m_pOpenings(openings)
    {
    }
    void WindowOpen() override
    {
        CSHBaseResultsWindow::WindowOpen();
        m_pOpenings->append({ m_iId, GetParameter() });
    }
    void UpdateResults() override { ++updates; }

    int updates = 0;

private:
    int m_iId;
    QList<ShellOpening>* m_pOpenings;
};

class ShellTestWindowManager : public CSHWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        if (ids.contains(id))
            return new ShellTestWindow(id, &openings);
        return CSHWindowManager::CreateWindow(id);
    }
    QList<int> OpenedIds() const
    {
        QList<int> opened;
        for (const ShellOpening& opening : openings)
            opened << opening.id;
        return opened;
    }

    QList<int> ids { 1, 3, 7, 8, 13, 17, 18, 30000, 30001, 30002, 30003 };
    QList<ShellOpening> openings;
};

class ShellNavigationTest : public ShaftShellTest {
protected:
    void SetUp() override
    {
        ShaftShellTest::SetUp();
        manager = new ShellTestWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        ASSERT_TRUE(Files()->SetNewFileDefaults());
        PutSensorOnChannel(CMDCommon::EDeviceType(1));
    }

    // Opens `id` as the window the user is on, and forgets the openings.
    void StartOn(int id)
    {
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(id, QVariant(), -1));
        manager->openings.clear();
    }
    // Runs a switch from the window on top, answering the boxes it shows.
    bool Switch(int id, const QVariant& parameter = QVariant())
    {
        k4test::MessageBoxAnswerer answerer;
        answerer.Start();
        const bool switched = manager->SwitchToMethod(id, parameter, CJXWindowManager::GetTopWindowId());
        answerer.Stop();
        boxes = answerer.texts;
        return switched;
    }
    // Opens a real screen of the program as the window the user is on.
    template <class T> T* Open(int id, const QVariant& parameter = QVariant())
    {
        k4test::MessageBoxAnswerer answerer;
        answerer.Start();
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(id, parameter, -1));
        answerer.Stop();
        boxes = answerer.texts;
        manager->openings.clear();
        return qobject_cast<T*>(manager->GetWindowCache().Take(id));
    }
    // Runs `act`, answering every message box it shows into `boxes`.
    template <class F> void Answering(F act)
    {
        k4test::MessageBoxAnswerer answerer;
        answerer.Start();
        act();
        answerer.Stop();
        boxes = answerer.texts;
    }
    static void Press(QWidget* window, int key)
    {
        CJXWidgetInterface::SendKeyEvent(window, key, 0);
        QCoreApplication::processEvents();
    }
    // The sensor distances of every coupling entered.
    void CompleteDistances()
    {
        for (long i = 1; i < Train()->GetNumberOfElements(); i += 2) {
            CouplingAt(i)->SetDiameter(100.0, "100");
            CouplingAt(i)->SetDistFromSensorToCoupling(80.0, "80");
            CouplingAt(i)->SetDistFromSensorToLaser(300.0, "300");
        }
        ASSERT_TRUE(CSHTrainController::AreSensorDistancesDefined());
    }

    ShellTestWindowManager* manager = nullptr;
    QStringList boxes;
};
