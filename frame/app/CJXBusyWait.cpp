#include "frame/app/CJXBusyWait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace {

bool BusyWaitOnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The wait cursor for the lifetime of the object, where there is a screen.
class BusyWaitCursor {
public:
    BusyWaitCursor()
        : m_bShown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_bShown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyWaitCursor()
    {
        if (m_bShown)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyWaitCursor(const BusyWaitCursor&) = delete;
    BusyWaitCursor& operator=(const BusyWaitCursor&) = delete;

private:
    bool m_bShown;
};

} // namespace

void CJXBusyWait::Run(const std::function<void()>& work)
{
    if (!BusyWaitOnGuiThread()) {
        work();
        return;
    }
    BusyWaitCursor cursor;
    QEventLoop loop;
    // The worker posts the loop's quit itself once the work is done: an end
    // that comes before the loop runs still reaches it, and the hand-over is
    // our own call, which ThreadSanitizer sees (a queued QThread::finished is
    // posted inside Qt, out of its sight).
    QThread* worker = QThread::create([&work, &loop] {
        work();
        QCoreApplication::postEvent(&loop, new QEvent(QEvent::Quit));
    });
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
}

void CJXBusyWait::Pause(int ms)
{
    if (ms <= 0)
        return;
    if (!BusyWaitOnGuiThread()) {
        QThread::msleep(ulong(ms));
        return;
    }
    BusyWaitCursor cursor;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
