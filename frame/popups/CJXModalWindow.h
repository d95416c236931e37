#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QEventLoop>
#include <QPointer>

// A widget run in a nested event loop until it is ended with a result.
class CJXModalWindow : public CJXWidget {
    Q_OBJECT
public:
    explicit CJXModalWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXModalWindow() override;

    // Shows the widget and runs its loop; the result given to ModalExit.
    int ModalExec();
    // Ends the loop with the result and hides the widget.
    void ModalExit(int result);
    bool IsModalWindowActive() const { return m_pLoop != nullptr; }

private:
    QPointer<QEventLoop> m_pLoop;
    int m_iResult = -1;
};
