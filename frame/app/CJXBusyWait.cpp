#include "frame/app/CJXBusyWait.h"

#include <QCoreApplication>
#include <QCursor>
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
    QThread* worker = QThread::create(work);
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    // The end may have come before the loop runs: its queued quit still
    // reaches the loop.
    if (!worker->isFinished())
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
