#include "frame/popups/CJXModalWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

int CJXModalWindow::s_iModalInUse = 0;

CJXModalWindow::CJXModalWindow(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    Init();
}

CJXModalWindow::~CJXModalWindow()
{
    // A loop still running would return into a deleted widget.
    if (m_pEventLoop)
        m_pEventLoop->exit(0);
}

void CJXModalWindow::Init()
{
    m_pEventLoop = nullptr;
}

int CJXModalWindow::ModalExec()
{
    if (m_pEventLoop)
        return -1;
    ++s_iModalInUse;
    setAttribute(Qt::WA_ShowModal, false);
    m_iModalResult = 0;
    m_bAnswered = false;
    // The widget that had the focus may be destroyed during the run (a
    // screen rebuilt behind the popup): only a living one gets it back.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    setFocus(Qt::OtherFocusReason);
    setVisible(true);
    // A running box is never covered by what its screen showed before it.
    raise();

    QEventLoop* loop = new QEventLoop;
    m_pEventLoop = loop;
    const QPointer<CJXModalWindow> self(this);
    loop->exec();
    delete loop;

    int result = 0;
    if (self) {
        setVisible(false);
        m_pEventLoop = nullptr;
        result = m_iModalResult;
        m_bAnswered = false;
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    --s_iModalInUse;
    return result;
}

void CJXModalWindow::ModalExit(int a_iResult)
{
    // The first answer of a run stands: a time-out handled in the same pass
    // as the user's key must not replace the user's answer. Without a run the
    // result is simply kept.
    if (!m_bAnswered) {
        m_bAnswered = m_pEventLoop != nullptr;
        m_iModalResult = a_iResult;
    }
    if (m_pEventLoop) {
        m_pEventLoop->exit(0);
        m_pEventLoop = nullptr;
    }
    setVisible(false);
}
