/*
 * Recording windows shared by the window tests. WindowTestWindow adds "<hook> <id>" to a list its
 * caller owns; for open, close and battery it records before calling the base. CanOpen, CanClose
 * and GetPrice come from public fields, and a null log records nothing. WindowTestAdvancedWindow
 * keeps its own log of stick and keyboard changes.
 */
#pragma once

#include "frame/app/CJXAdvancedWindow.h"
#include "frame/app/CJXWindow.h"

#include <QStringList>

#include <functional>

// A window that records its hooks into a shared log as "<hook> <id>".
class WindowTestWindow : public CJXWindow {
    Q_OBJECT
public:
    WindowTestWindow(int id, QStringList* log)
        : CJXWindow(nullptr, Qt::WindowFlags())
        , m_iId(id)
        , m_pLog(log)
    {
    }
    // Even destruction is recorded, so a log the window writes to must outlive the window.
    ~WindowTestWindow() override { Record("Deleted"); }

    void WindowCreated() override { Record("Created"); }
    void WindowDestroyed() override { Record("Destroyed"); }
    // onOpen runs after the base open, so it sees the window fully opened.
    void WindowOpen() override
    {
        Record("Open");
        CJXWindow::WindowOpen();
        if (onOpen)
            onOpen();
    }
    void WindowClose() override
    {
        Record("Close");
        CJXWindow::WindowClose();
    }
    bool CanOpen() override
    {
        Record("CanOpen");
        return canOpen;
    }
    // Not recorded, unlike CanOpen; the hard-key test flips canClose to make the window refuse a
    // switch.
    bool CanClose() override { return canClose; }
    void OnLanguageChange() override { Record("Language"); }
    void OnUnitsChange() override { Record("Units"); }
    void LimitWidgetSizes() override { Record("Limit"); }
    int GetPrice() override { return price; }
    void OnBattery(int status) override
    {
        Record(QString("Battery%1").arg(status));
        CJXWindow::OnBattery(status);
    }
    void OnSensor(long interfaceId, long, CJXValueSet, bool done) override
    {
        // Logs the interface id followed by "done" only for finished readings, for example
        // "Sensor5done 1".
        Record(QString("Sensor%1%2").arg(interfaceId).arg(done ? "done" : ""));
    }
    void OnFocusChange(QWidget*) override { Record("Focus"); }

    void Record(const QString& hook)
    {
        if (m_pLog)
            m_pLog->append(QString("%1 %2").arg(hook).arg(m_iId));
    }

    bool canOpen = true;
    bool canClose = true;
    // 100 by default, the price the geometry test expects.
    int price = 100;
    std::function<void()> onOpen;

private:
    int m_iId;
    QStringList* m_pLog;
};

// An advanced window that records the stick and keyboard changes.
class WindowTestAdvancedWindow : public CJXAdvancedWindow {
    Q_OBJECT
public:
    void OnPendriveChanged(int status) override { log << QString("Pendrive%1").arg(status); }
    void OnUSBKeyboardChanged(int status) override { log << QString("Keyboard%1").arg(status); }
    QStringList log;
};
