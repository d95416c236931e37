// Main of every test program: offscreen Qt, stub commands first on PATH, and a
// fresh temporary sysroot per test so no test sees another's files.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/ChildRun.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <iterator>
#include <memory>

#include <signal.h>
#include <sys/sem.h>
#include <unistd.h>

namespace {

// The hardware access library takes its semaphore key from this variable
// when it is set (else the instrument's 1243): tests run in parallel, so each
// gets a key of its own, unique among the running test processes.
const char* const MAIN_SEMAPHORE_KEY_VARIABLE = "K4_MSP_SEM_KEY";

key_t MainSemaphoreKey(qint64 process)
{
    return key_t(0x4B000000 | (process & 0x00FFFFFF));
}

// The application object catches fatal signals (it starts the splash and
// leaves with status 1) and the daemon's FIFO thread handles SIGPIPE: every
// test ends with the handlers the program started with, so that a crash in a
// later test shows as a crash, not as a silent exit.
const int MAIN_RESTORED_SIGNALS[] = { SIGSEGV, SIGINT, SIGTERM, SIGPIPE };
struct sigaction s_mainStartActions[std::size(MAIN_RESTORED_SIGNALS)];

void SaveStartSignalActions()
{
    for (size_t i = 0; i < std::size(MAIN_RESTORED_SIGNALS); ++i)
        sigaction(MAIN_RESTORED_SIGNALS[i], nullptr, &s_mainStartActions[i]);
}

void RestoreStartSignalActions()
{
    for (size_t i = 0; i < std::size(MAIN_RESTORED_SIGNALS); ++i)
        sigaction(MAIN_RESTORED_SIGNALS[i], &s_mainStartActions[i], nullptr);
}

class SysrootListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QByteArray root = m_dir->path().toLocal8Bit();
        qputenv("K4_SYSROOT", root);
        qputenv("K4_STUB_LOG", root + "/stub.log");
        qputenv(MAIN_SEMAPHORE_KEY_VARIABLE, QByteArray::number(int(MainSemaphoreKey(getpid()))));
        k4test::childrun::TestStarts();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        // A key a test posted and never delivered must not reach the next.
        if (QCoreApplication::instance()) {
            QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
            QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
        }
        qunsetenv("K4_SYSROOT");
        qunsetenv("K4_STUB_LOG");
        k4test::RemoveTestSemaphores(getpid());
        qunsetenv(MAIN_SEMAPHORE_KEY_VARIABLE);
        RestoreStartSignalActions();
        m_dir.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace

void k4test::RemoveTestSemaphores(qint64 process)
{
    // The set outlives the process unless removed.
    const int semaphores = semget(MainSemaphoreKey(process), 0, 0);
    if (semaphores >= 0)
        semctl(semaphores, 0, IPC_RMID);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // One point is one pixel, as on the instrument.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "72");
    // Also when a test program is started by hand: never reach a real
    // poweroff, mount or Bluetooth tool.
    const QByteArray stubs = K4_STUB_BIN;
    const QByteArray path = qgetenv("PATH");
    if (!path.startsWith(stubs + ":"))
        qputenv("PATH", stubs + ":" + path);

    // Without a runtime folder Qt makes "runtime-<user>" in the temporary
    // folder and leaves it there: the program brings its own, removed at its end.
    std::unique_ptr<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime = std::make_unique<QTemporaryDir>();
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }

    k4test::childrun::TakeRole();
    SaveStartSignalActions();
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::UnitTest::GetInstance()->listeners().Append(new SysrootListener);

    const k4test::ApplicationMaker maker = k4test::ApplicationFactory::Registered();
    std::unique_ptr<QApplication> app(maker ? maker(argc, argv) : new QApplication(argc, argv));
    return RUN_ALL_TESTS();
}
