#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

// A widget that runs in a nested event loop of its own until it ends itself
// with a result. Qt's window modality is not used: the widget takes the
// focus, shows itself and keeps the whole user interface alive meanwhile.
class CJXModalWindow : public CJXWidget {
    Q_OBJECT
public:
    explicit CJXModalWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXModalWindow() override;

    // Shows the widget, runs its loop and returns the result given to the
    // first ModalExit of the run (0 when the loop was ended otherwise); -1 at
    // once when the widget is running already.
    virtual int ModalExec();

    bool IsModalWindowActive() const { return m_pEventLoop != nullptr; }
    int GetModalResult() const { return m_iModalResult; }
    // Whether any modal run is inside its loop.
    static bool IsModalWindowInUse() { return s_iModalInUse > 0; }

public slots:
    // Ends the run (if one is running), hides the widget and keeps the result
    // unless the run has one already.
    virtual void ModalExit(int a_iResult);

protected:
    QPointer<QEventLoop> m_pEventLoop;
    int m_iModalResult = 0;
    // Whether the current run has its result.
    bool m_bAnswered = false;

    static int s_iModalInUse;

private:
    void Init();
};
