// Linked into every program of the ThreadSanitizer build (scripts/test
// --tsan) and nowhere else.
//
// Qt's mutexes, wait conditions, read-write locks and semaphores do their
// waiting inside libQt5Core, which is not instrumented: a lock handed over
// through the futex there is invisible to the sanitizer, which then takes
// every access that the lock orders for a race. The definitions below stand
// in front of Qt's own (the program's symbols come first), tell the sanitizer
// what each call does and then call Qt's.
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QList>
#include <QMutex>
#include <QReadWriteLock>
#include <QSemaphore>
#include <QThreadPool>
#include <QThread>
#include <QVariant>
#include <QWaitCondition>

#include <sanitizer/tsan_interface.h>

// In the runtime, not in GCC 12's header.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

#include <dlfcn.h>
#include <sched.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Qt's own definition of a symbol, behind ours.
template <typename F>
F QtSymbol(const char* name)
{
    void* symbol = dlvsym(RTLD_NEXT, name, "Qt_5");
    if (!symbol)
        symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        std::fprintf(stderr, "TsanQtLocks: no %s in Qt\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(symbol);
}

#define K4_QT_REAL(type, mangled)                                                                                     \
    static const auto real = QtSymbol<type>(mangled)

// Inside Qt's code (a wait condition unlocking and locking its mutex, say)
// a call may come back through these definitions: the outer call has told
// the sanitizer already.
thread_local int t_iInsideQt = 0;

struct InsideQt {
    InsideQt() { ++t_iInsideQt; }
    ~InsideQt() { --t_iInsideQt; }
    InsideQt(const InsideQt&) = delete;
    InsideQt& operator=(const InsideQt&) = delete;
};

// A read-write lock's unlock does not say which of its locks it ends: each
// thread keeps the locks it holds and how.
struct HeldReadWriteLock {
    const void* lock;
    bool read;
};
thread_local std::vector<HeldReadWriteLock> t_HeldReadWriteLocks;

void NoteReadWriteLock(const void* lock, bool read)
{
    t_HeldReadWriteLocks.push_back({ lock, read });
}

// How the calling thread holds the lock (the latest of its holds), which it
// gives up.
bool ForgetReadWriteLock(const void* lock)
{
    for (auto it = t_HeldReadWriteLocks.rbegin(); it != t_HeldReadWriteLocks.rend(); ++it) {
        if (it->lock == lock) {
            const bool read = it->read;
            t_HeldReadWriteLocks.erase(std::next(it).base());
            return read;
        }
    }
    return false;
}

bool HoldsForReading(const void* lock)
{
    for (auto it = t_HeldReadWriteLocks.rbegin(); it != t_HeldReadWriteLocks.rend(); ++it)
        if (it->lock == lock)
            return it->read;
    return false;
}

} // namespace

// QMutex and QRecursiveMutex (whose lock functions are QMutex's) -------------

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    K4_QT_REAL(void (*)(QMutex*), "_ZN6QMutex4lockEv");
    if (t_iInsideQt) {
        real(this);
        return;
    }
    __tsan_mutex_pre_lock(this, 0);
    {
        InsideQt inside;
        real(this);
    }
    __tsan_mutex_post_lock(this, 0, 0);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    K4_QT_REAL(bool (*)(QMutex*, int), "_ZN6QMutex7tryLockEi");
    if (t_iInsideQt)
        return real(this, timeout);
    __tsan_mutex_pre_lock(this, __tsan_mutex_try_lock);
    bool locked;
    {
        InsideQt inside;
        locked = real(this, timeout);
    }
    __tsan_mutex_post_lock(this, __tsan_mutex_try_lock | (locked ? 0 : __tsan_mutex_try_lock_failed), 0);
    return locked;
}

void QMutex::unlock() noexcept
{
    K4_QT_REAL(void (*)(QMutex*), "_ZN6QMutex6unlockEv");
    if (t_iInsideQt) {
        real(this);
        return;
    }
    __tsan_mutex_pre_unlock(this, 0);
    {
        InsideQt inside;
        real(this);
    }
    __tsan_mutex_post_unlock(this, 0);
}

QMutex::~QMutex()
{
    K4_QT_REAL(void (*)(QMutex*), "_ZN6QMutexD2Ev");
    if (!t_iInsideQt)
        __tsan_mutex_destroy(this, 0);
    InsideQt inside;
    real(this);
}

// QReadWriteLock --------------------------------------------------------------

void QReadWriteLock::lockForRead()
{
    K4_QT_REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock11lockForReadEv");
    if (t_iInsideQt) {
        real(this);
        return;
    }
    __tsan_mutex_pre_lock(this, __tsan_mutex_read_lock);
    {
        InsideQt inside;
        real(this);
    }
    __tsan_mutex_post_lock(this, __tsan_mutex_read_lock, 0);
    NoteReadWriteLock(this, true);
}

void QReadWriteLock::lockForWrite()
{
    K4_QT_REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock12lockForWriteEv");
    if (t_iInsideQt) {
        real(this);
        return;
    }
    __tsan_mutex_pre_lock(this, 0);
    {
        InsideQt inside;
        real(this);
    }
    __tsan_mutex_post_lock(this, 0, 0);
    NoteReadWriteLock(this, false);
}

namespace {

bool TryReadWriteLock(QReadWriteLock* lock, bool read, bool (*real)(QReadWriteLock*, int), int timeout)
{
    if (t_iInsideQt)
        return real(lock, timeout);
    const unsigned flags = __tsan_mutex_try_lock | (read ? __tsan_mutex_read_lock : 0);
    __tsan_mutex_pre_lock(lock, flags);
    bool locked;
    {
        InsideQt inside;
        locked = real(lock, timeout);
    }
    __tsan_mutex_post_lock(lock, flags | (locked ? 0 : __tsan_mutex_try_lock_failed), 0);
    if (locked)
        NoteReadWriteLock(lock, read);
    return locked;
}

} // namespace

bool QReadWriteLock::tryLockForRead()
{
    return tryLockForRead(0);
}

bool QReadWriteLock::tryLockForRead(int timeout)
{
    K4_QT_REAL(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock14tryLockForReadEi");
    return TryReadWriteLock(this, true, real, timeout);
}

bool QReadWriteLock::tryLockForWrite()
{
    return tryLockForWrite(0);
}

bool QReadWriteLock::tryLockForWrite(int timeout)
{
    K4_QT_REAL(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock15tryLockForWriteEi");
    return TryReadWriteLock(this, false, real, timeout);
}

void QReadWriteLock::unlock()
{
    K4_QT_REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock6unlockEv");
    if (t_iInsideQt) {
        real(this);
        return;
    }
    const bool read = ForgetReadWriteLock(this);
    __tsan_mutex_pre_unlock(this, read ? __tsan_mutex_read_lock : 0);
    {
        InsideQt inside;
        real(this);
    }
    __tsan_mutex_post_unlock(this, read ? __tsan_mutex_read_lock : 0);
}

// QWaitCondition --------------------------------------------------------------
// Waking publishes what the waker did before (it may wake without holding
// the mutex); the woken thread takes it up. The mutex is given up and taken
// again inside the wait.

namespace {

template <typename Lock, typename Deadline>
bool WaitOn(QWaitCondition* condition, Lock* lock, Deadline deadline,
    bool (*real)(QWaitCondition*, Lock*, Deadline), unsigned lockFlags)
{
    if (t_iInsideQt || !lock)
        return real(condition, lock, deadline);
    __tsan_mutex_pre_unlock(lock, lockFlags);
    __tsan_mutex_post_unlock(lock, lockFlags);
    bool woken;
    {
        InsideQt inside;
        woken = real(condition, lock, deadline);
    }
    __tsan_mutex_pre_lock(lock, lockFlags);
    __tsan_mutex_post_lock(lock, lockFlags, 0);
    __tsan_acquire(condition);
    return woken;
}

} // namespace

bool QWaitCondition::wait(QMutex* lockedMutex, QDeadlineTimer deadline)
{
    K4_QT_REAL(bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer), "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    return WaitOn(this, lockedMutex, deadline, real, 0);
}

bool QWaitCondition::wait(QMutex* lockedMutex, unsigned long time)
{
    K4_QT_REAL(bool (*)(QWaitCondition*, QMutex*, unsigned long), "_ZN14QWaitCondition4waitEP6QMutexm");
    return WaitOn(this, lockedMutex, time, real, 0);
}

bool QWaitCondition::wait(QReadWriteLock* lockedReadWriteLock, QDeadlineTimer deadline)
{
    K4_QT_REAL(bool (*)(QWaitCondition*, QReadWriteLock*, QDeadlineTimer),
        "_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer");
    return WaitOn(this, lockedReadWriteLock, deadline, real,
        HoldsForReading(lockedReadWriteLock) ? __tsan_mutex_read_lock : 0);
}

bool QWaitCondition::wait(QReadWriteLock* lockedReadWriteLock, unsigned long time)
{
    K4_QT_REAL(bool (*)(QWaitCondition*, QReadWriteLock*, unsigned long),
        "_ZN14QWaitCondition4waitEP14QReadWriteLockm");
    return WaitOn(this, lockedReadWriteLock, time, real,
        HoldsForReading(lockedReadWriteLock) ? __tsan_mutex_read_lock : 0);
}

void QWaitCondition::wakeOne()
{
    K4_QT_REAL(void (*)(QWaitCondition*), "_ZN14QWaitCondition7wakeOneEv");
    __tsan_release(this);
    InsideQt inside;
    real(this);
}

void QWaitCondition::wakeAll()
{
    K4_QT_REAL(void (*)(QWaitCondition*), "_ZN14QWaitCondition7wakeAllEv");
    __tsan_release(this);
    InsideQt inside;
    real(this);
}

// QSemaphore: a release publishes, an acquire takes up ------------------------

void QSemaphore::acquire(int n)
{
    K4_QT_REAL(void (*)(QSemaphore*, int), "_ZN10QSemaphore7acquireEi");
    {
        InsideQt inside;
        real(this, n);
    }
    __tsan_acquire(this);
}

bool QSemaphore::tryAcquire(int n)
{
    K4_QT_REAL(bool (*)(QSemaphore*, int), "_ZN10QSemaphore10tryAcquireEi");
    bool acquired;
    {
        InsideQt inside;
        acquired = real(this, n);
    }
    if (acquired)
        __tsan_acquire(this);
    return acquired;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    K4_QT_REAL(bool (*)(QSemaphore*, int, int), "_ZN10QSemaphore10tryAcquireEii");
    bool acquired;
    {
        InsideQt inside;
        acquired = real(this, n, timeout);
    }
    if (acquired)
        __tsan_acquire(this);
    return acquired;
}

void QSemaphore::release(int n)
{
    K4_QT_REAL(void (*)(QSemaphore*, int), "_ZN10QSemaphore7releaseEi");
    __tsan_release(this);
    InsideQt inside;
    real(this, n);
}

// QThread ----------------------------------------------------------------
// Qt tells a thread's waiter that the thread ended under a QMutex of its
// own, after the thread's last touch of the QThread (waking its waiters).
// The thread publishes its end when it really exits (a thread-local object's
// destructor, after Qt's end of the thread); a waiter that learnt that the
// thread ended waits for that mark and takes it up.

namespace {

struct ThreadEnd {
    std::atomic<bool> exited { false };
    QMetaObject::Connection mark;
};

std::mutex g_ThreadEndsLock;
std::map<const QThread*, std::shared_ptr<ThreadEnd>> g_ThreadEnds;

std::shared_ptr<ThreadEnd> EndOf(const QThread* thread)
{
    std::lock_guard<std::mutex> lock(g_ThreadEndsLock);
    const auto it = g_ThreadEnds.find(thread);
    return it == g_ThreadEnds.end() ? nullptr : it->second;
}

// Lives in the ending thread from its finished signal until it exits.
struct ThreadExitMark {
    std::shared_ptr<ThreadEnd> end;
    ~ThreadExitMark()
    {
        if (end)
            end->exited.store(true, std::memory_order_release);
    }
};
thread_local ThreadExitMark t_ExitMark;

// The thread ended as far as Qt knows: wait (briefly: it is leaving) until
// it has exited, which orders all it did before what follows.
void TakeUpEnd(const QThread* thread)
{
    const std::shared_ptr<ThreadEnd> end = EndOf(thread);
    if (!end)
        return;
    for (int i = 0; i < 1000000 && !end->exited.load(std::memory_order_acquire); ++i)
        sched_yield();
}

} // namespace

void QThread::start(Priority priority)
{
    K4_QT_REAL(void (*)(QThread*, Priority), "_ZN7QThread5startENS_8PriorityE");
    if (!isRunning()) {
        auto end = std::make_shared<ThreadEnd>();
        end->mark = QObject::connect(
            this, &QThread::finished, this, [end] { t_ExitMark.end = end; }, Qt::DirectConnection);
        std::shared_ptr<ThreadEnd> before;
        {
            std::lock_guard<std::mutex> lock(g_ThreadEndsLock);
            before = g_ThreadEnds[this];
            g_ThreadEnds[this] = end;
        }
        // An earlier run of this thread (or of one at the same address).
        if (before)
            QObject::disconnect(before->mark);
    }
    real(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    K4_QT_REAL(bool (*)(QThread*, QDeadlineTimer), "_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(this, deadline);
    if (ended)
        TakeUpEnd(this);
    return ended;
}

bool QThread::wait(unsigned long time)
{
    K4_QT_REAL(bool (*)(QThread*, unsigned long), "_ZN7QThread4waitEm");
    const bool ended = real(this, time);
    if (ended)
        TakeUpEnd(this);
    return ended;
}

bool QThread::isFinished() const
{
    K4_QT_REAL(bool (*)(const QThread*), "_ZNK7QThread10isFinishedEv");
    const bool finished = real(this);
    if (finished)
        TakeUpEnd(this);
    return finished;
}

bool QThread::isRunning() const
{
    K4_QT_REAL(bool (*)(const QThread*), "_ZNK7QThread9isRunningEv");
    const bool running = real(this);
    if (!running)
        TakeUpEnd(this);
    return running;
}

// Posted events: the queue's lock is Qt's. A posted event publishes what its
// poster did; a filter on the application object, installed as each
// application object is made, takes that up before the event reaches its
// receiver (in the main thread, where the program's receivers live) --------

namespace {

class PostedEventFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        __tsan_acquire(event);
        return false;
    }
};

// The filter of the current application object (only touched in its thread).
QObject* g_pPostedEventFilter = nullptr;

void FilterPostedEvents()
{
    QCoreApplication* application = QCoreApplication::instance();
    g_pPostedEventFilter = new PostedEventFilter(application);
    QObject::connect(g_pPostedEventFilter, &QObject::destroyed, [] { g_pPostedEventFilter = nullptr; });
    application->installEventFilter(g_pPostedEventFilter);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(FilterPostedEvents)

// The filter installed last sees an event first: the program's own filters
// on the application object go behind ours.
void QObject::installEventFilter(QObject* filterObj)
{
    K4_QT_REAL(void (*)(QObject*, QObject*), "_ZN7QObject18installEventFilterEPS_");
    real(this, filterObj);
    if (g_pPostedEventFilter && filterObj != g_pPostedEventFilter && this == QCoreApplication::instance()
        && g_pPostedEventFilter->parent() == this)
        real(this, g_pPostedEventFilter);
}

void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    K4_QT_REAL(void (*)(QObject*, QEvent*, int), "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    __tsan_release(event);
    // The queue itself is Qt's, kept under its lock: what the library does
    // to it here is not the poster's to answer for.
    __tsan_ignore_thread_begin();
    real(receiver, event, priority);
    __tsan_ignore_thread_end();
}

// QThreadPool: libQt5Gui splits the conversion and scaling of large images
// into jobs of Qt's global pool, which hands them over under the library's
// own lock; it asks first whether the calling thread is one of the pool's.
// In this build the answer is yes: the work stays in the calling thread,
// where the sanitizer sees it whole --------------------------------------

bool QThreadPool::contains(const QThread* thread) const
{
    K4_QT_REAL(bool (*)(const QThreadPool*, const QThread*), "_ZNK11QThreadPool8containsEPK7QThread");
    if (this == QThreadPool::globalInstance())
        return true;
    return real(this, thread);
}

// Implicit sharing: lists and byte arrays ---------------------------------
// A list or byte array changes its data in place only as the data's sole
// holder, once every copy in another thread has let go of it by an atomic
// decrement of the reference count. Qt reads the count with a relaxed load
// (inline, or inside the library) and frees the data of an assigned byte
// array inside the library: the sanitizer sees no order between a copy's
// last use in one thread and the change or free in another. Each call below
// takes up the count first. The same object used by two threads without a
// lock stays a race: nothing hands its accesses over through the count.

namespace {

// Only a sole holder changes the data in place; shared data is copied first.
// Static data (the shared empty list or array) counts as shared: ordering
// through it would tie together every thread that touches it.
void TakeUpSoleHolding(QtPrivate::RefCount& ref)
{
    if (!ref.isShared())
        __tsan_acquire(&ref);
}

} // namespace

void QListData::realloc(int alloc)
{
    K4_QT_REAL(void (*)(QListData*, int), "_ZN9QListData7reallocEi");
    TakeUpSoleHolding(d->ref);
    real(this, alloc);
}

void QListData::realloc_grow(int growth)
{
    K4_QT_REAL(void (*)(QListData*, int), "_ZN9QListData12realloc_growEi");
    TakeUpSoleHolding(d->ref);
    real(this, growth);
}

void** QListData::erase(void** xi)
{
    K4_QT_REAL(void** (*)(QListData*, void**), "_ZN9QListData5eraseEPPv");
    TakeUpSoleHolding(d->ref);
    return real(this, xi);
}

void** QListData::append(int n)
{
    K4_QT_REAL(void** (*)(QListData*, int), "_ZN9QListData6appendEi");
    TakeUpSoleHolding(d->ref);
    return real(this, n);
}

void** QListData::append()
{
    K4_QT_REAL(void** (*)(QListData*), "_ZN9QListData6appendEv");
    TakeUpSoleHolding(d->ref);
    return real(this);
}

void** QListData::append(const QListData& l)
{
    K4_QT_REAL(void** (*)(QListData*, const QListData&), "_ZN9QListData6appendERKS_");
    TakeUpSoleHolding(d->ref);
    return real(this, l);
}

void** QListData::prepend()
{
    K4_QT_REAL(void** (*)(QListData*), "_ZN9QListData7prependEv");
    TakeUpSoleHolding(d->ref);
    return real(this);
}

void** QListData::insert(int i)
{
    K4_QT_REAL(void** (*)(QListData*, int), "_ZN9QListData6insertEi");
    TakeUpSoleHolding(d->ref);
    return real(this, i);
}

void QListData::remove(int i)
{
    K4_QT_REAL(void (*)(QListData*, int), "_ZN9QListData6removeEi");
    TakeUpSoleHolding(d->ref);
    real(this, i);
}

void QListData::remove(int i, int n)
{
    K4_QT_REAL(void (*)(QListData*, int, int), "_ZN9QListData6removeEii");
    TakeUpSoleHolding(d->ref);
    real(this, i, n);
}

void QListData::move(int from, int to)
{
    K4_QT_REAL(void (*)(QListData*, int, int), "_ZN9QListData4moveEii");
    TakeUpSoleHolding(d->ref);
    real(this, from, to);
}

// Byte arrays grow, shrink and detach inside the library: in place as the
// data's sole holder, or on a copy, letting go of the shared data there,
// unseen. A copy of ours holds shared data over the call and lets go of it
// where the sanitizer sees it.
namespace {

template <typename Change>
auto ChangeBytes(QByteArray& array, Change change) -> decltype(change())
{
    QtPrivate::RefCount& ref = array.data_ptr()->ref;
    const QByteArray keep = ref.isShared() ? array : QByteArray();
    TakeUpSoleHolding(ref);
    return change();
}

} // namespace

void QByteArray::reallocData(uint alloc, Data::AllocationOptions options)
{
    K4_QT_REAL(void (*)(QByteArray*, uint, Data::AllocationOptions),
        "_ZN10QByteArray11reallocDataEj6QFlagsIN10QArrayData16AllocationOptionEE");
    ChangeBytes(*this, [&] { real(this, alloc, options); });
}

void QByteArray::resize(int size)
{
    K4_QT_REAL(void (*)(QByteArray*, int), "_ZN10QByteArray6resizeEi");
    ChangeBytes(*this, [&] { real(this, size); });
}

QByteArray& QByteArray::append(char c)
{
    K4_QT_REAL(QByteArray& (*)(QByteArray*, char), "_ZN10QByteArray6appendEc");
    return ChangeBytes(*this, [&]() -> QByteArray& { return real(this, c); });
}

QByteArray& QByteArray::append(const char* s)
{
    K4_QT_REAL(QByteArray& (*)(QByteArray*, const char*), "_ZN10QByteArray6appendEPKc");
    return ChangeBytes(*this, [&]() -> QByteArray& { return real(this, s); });
}

QByteArray& QByteArray::append(const char* s, int len)
{
    K4_QT_REAL(QByteArray& (*)(QByteArray*, const char*, int), "_ZN10QByteArray6appendEPKci");
    return ChangeBytes(*this, [&]() -> QByteArray& { return real(this, s, len); });
}

QByteArray& QByteArray::append(const QByteArray& a)
{
    K4_QT_REAL(QByteArray& (*)(QByteArray*, const QByteArray&), "_ZN10QByteArray6appendERKS_");
    return ChangeBytes(*this, [&]() -> QByteArray& { return real(this, a); });
}

QByteArray& QByteArray::remove(int index, int len)
{
    K4_QT_REAL(QByteArray& (*)(QByteArray*, int, int), "_ZN10QByteArray6removeEii");
    return ChangeBytes(*this, [&]() -> QByteArray& { return real(this, index, len); });
}

// Assigning and clearing let go of the old data inside the library, freeing
// it when this was its last holder. A copy held across the call keeps that
// last decrement, and so the free, out here, where the sanitizer sees the
// atomic decrement order it after every other holder's.
QByteArray& QByteArray::operator=(const QByteArray& other) noexcept
{
    K4_QT_REAL(QByteArray& (*)(QByteArray*, const QByteArray&), "_ZN10QByteArrayaSERKS_");
    const QByteArray old(*this);
    return real(this, other);
}

void QByteArray::clear()
{
    K4_QT_REAL(void (*)(QByteArray*), "_ZN10QByteArray5clearEv");
    const QByteArray old(*this);
    real(this);
}

QByteArray& QByteArray::operator=(const char* str)
{
    K4_QT_REAL(QByteArray& (*)(QByteArray*, const char*), "_ZN10QByteArrayaSEPKc");
    const QByteArray old(*this);
    return real(this, str);
}
