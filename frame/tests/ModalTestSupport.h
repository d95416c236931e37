#pragma once

#include "frame/app/CJXWindow.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QChar>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

// Driving modal runs from a test: the test starts a run and the steps below
// act from inside its event loop.
namespace k4test {

// The ids of the entries a window puts into its menu, in order.
inline QList<int> MenuIds(CJXWindow* window)
{
    CJXMenu menu(window);
    window->InitializeMenu(menu);
    QList<int> ids;
    for (const CJXOptionListItem& item : menu.GetOptions().m_items)
        ids << item.m_iId;
    return ids;
}

// The widget of class T that runs modally now, or null.
template <class T> T* RunningModal()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        T* running = qobject_cast<T*>(widget);
        if (running && running->IsModalWindowActive())
            return running;
    }
    return nullptr;
}

// Calls `act` from the event loop once a T runs modally, as long as
// `context` lives; gives up when none has run before the deadline, so that a
// run that never came does not keep the event loop busy for later tests.
template <class T>
void WhenModalRuns(
    QObject* context, const std::function<void(T*)>& act, QDeadlineTimer deadline = QDeadlineTimer(60000))
{
    QTimer::singleShot(0, context, [context, act, deadline] {
        if (T* running = RunningModal<T>())
            act(running);
        else if (!deadline.hasExpired())
            WhenModalRuns<T>(context, act, deadline);
    });
}

// Calls `act` once `popup` itself runs modally; forgotten with the popup.
template <class T> void WhenRunning(T* popup, const std::function<void()>& act)
{
    QTimer::singleShot(0, popup, [popup, act] {
        if (popup->IsModalWindowActive())
            act();
        else
            WhenRunning(popup, act);
    });
}

// Posts the keys to the widget, in order.
inline void PostKeys(QWidget* target, const QList<int>& keys)
{
    for (int key : keys)
        CJXWidgetInterface::SendKeyEvent(target, key, 0);
}

// Keys as the hardware posts them while an editor popup runs: keypad keys
// to its line editor, which has the focus (the popup would only pass them on
// there, one posting later), the other keys to the popup; so every typed
// key arrives before a key that ends the run.
inline void PostEditorKeys(CJXEditorPopup* popup, const QList<int>& keys)
{
    for (int key : keys) {
        const bool keypad = key >= 0x300F && key <= 0x301A;
        CJXWidgetInterface::SendKeyEvent(
            keypad ? static_cast<QWidget*>(popup->GetLineEditor()) : popup, key, 0);
    }
}

// The keypad keys that type a text of digits, minus signs and points.
inline QList<int> KeypadKeys(const QString& typed)
{
    QList<int> keys;
    for (const QChar c : typed) {
        if (c == '0')
            keys << 0x3018;
        else if (c == '-')
            keys << 0x3019;
        else if (c == '.')
            keys << 0x301A;
        else
            keys << 0x300F + (c.unicode() - '1');
    }
    return keys;
}

// Ends a box as its time-out would, with the time-out's answer, for a test that
// leaves a question unanswered: waiting for the real time-out would make the
// result depend on the machine's load. False, and the box runs on, when it
// has no time-out.
inline bool EndAsTimedOut(CJXMessageBox* box)
{
    if (box->GetTimeout() <= 0)
        return false;
    box->ModalExit(box->GetTimeoutAnswer());
    return true;
}

// What the box answers when nobody is there: its time-out's answer when it
// counts down, else -1 (it waits).
inline int UnattendedAnswer(const CJXMessageBox& box)
{
    return box.GetTimeout() > 0 ? box.GetTimeoutAnswer() : -1;
}

// Answers every message box that runs with Enter and keeps its text and
// what it would have answered alone.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer()
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<CJXMessageBox*>(widget);
                if (!box || !box->IsModalWindowActive() || box->property("answered").toBool())
                    continue;
                box->setProperty("answered", true);
                texts << box->GetText();
                unattended << UnattendedAnswer(*box);
                CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
            }
        });
    }
    void Start() { m_Timer.start(); }
    void Stop() { m_Timer.stop(); }

    QStringList texts;
    QList<int> unattended;

private:
    QTimer m_Timer;
};

} // namespace k4test
