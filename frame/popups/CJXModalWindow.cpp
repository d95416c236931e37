#include "frame/popups/CJXModalWindow.h"

#include <QEventLoop>

CJXModalWindow::CJXModalWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
}

CJXModalWindow::~CJXModalWindow()
{
    // A loop still running would return into a deleted widget.
    if (m_pLoop)
        m_pLoop->exit(-1);
}

int CJXModalWindow::ModalExec()
{
    if (m_pLoop)
        return -1;
    QEventLoop loop;
    m_pLoop = &loop;
    m_iResult = -1;
    show();
    raise();
    QPointer<CJXModalWindow> self(this);
    const int result = loop.exec();
    if (self)
        m_pLoop = nullptr;
    return result;
}

void CJXModalWindow::ModalExit(int result)
{
    m_iResult = result;
    hide();
    if (m_pLoop) {
        m_pLoop->exit(result);
        m_pLoop = nullptr;
    }
}
