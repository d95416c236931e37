#pragma once

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// Helpers shared by all test programs. Every test runs with a fresh temporary
// sysroot (K4_SYSROOT) that the test main creates before and removes after it.
namespace k4test {

// The model's number for "no value".
constexpr double kUndefined = -999.666;

// The current test's temporary sysroot, without a trailing slash.
QString Sysroot();

// An absolute path inside the sysroot: SysPath("/dev/ttyS0").
QString SysPath(const QString& devicePath);

// A limit for something that must happen, grown by the factor CTest gives
// every test with its time limit (K4_TEST_TIME_SCALE, 3 under scripts/test
// --stress), since a shard then shares its core. A wait that checks that
// something does not happen keeps its own short limit.
int ScaledLimitMs(int ms);

// Writes a file (creating its folders); true on success.
bool WriteFile(const QString& path, const QByteArray& bytes);

// The whole file, or an empty array when it cannot be read.
QByteArray ReadFile(const QString& path);

// Points DBDIR at "<sysroot>/data", whose images/, anim/ and fonts/ link to
// the data the build generated; returns that folder. Test programs that use
// it depend on the data target.
QString UseGeneratedData();

// Writes a picture of one colour (PNG, with alpha); true on success.
bool WriteImage(const QString& path, const QSize& size, const QColor& colour);

// Lines written by the stub commands in this test: "<command> <args...>".
QStringList StubLog();

// Makes the stub of a command print `output` and exit with `exitCode`.
void SetStubAnswer(const QString& command, const QByteArray& output, int exitCode = 0);

// Places the stub command at a fixed device path inside the sysroot
// ("/kantro/tools/k3cups.sh"), so a program that runs it by that path
// logs it like the stubs on PATH. True on success.
bool PlaceStubCommand(const QString& devicePath);

// A folder for LOCPATH that holds the locale "de_DE.UTF-8" (decimal comma):
// the one the build compiled, or one compiled now into the sysroot; an
// empty text when there is none, with the reason in `error`.
QString CommaLocaleDir(QString* error = nullptr);

// Encodes text as UTF-16 little-endian with a byte-order mark, the encoding
// of the instrument's text files.
QByteArray Utf16Le(const QString& text, bool withBom = true);

// Runs this thread's event loop until `done` holds or the time is up;
// whether it holds. The default limit only ends a hang: on a loaded machine
// what must happen may take seconds. A wait for what must not happen passes
// its own short limit. It sleeps until an event comes, woken every
// kWaitTickMs for what changes without an event here (another thread's state).
// It calls `done` once at the start and once after each pass, so a condition
// may take what it finds.
constexpr int kWaitTickMs = 5;
bool WaitFor(const std::function<bool()>& done, int ms = 30000);

// Removes the semaphore set that the test main gives the tests of process
// `process` for the microcontroller's port (K4_MSP_SEM_KEY): the set
// outlives the process.
void RemoveTestSemaphores(qint64 process);

// A test program whose tests need their own application object (one per
// process) registers a factory for it with a static ApplicationFactory
// object; the test main then builds that object in place of a QApplication.
using ApplicationMaker = QApplication* (*)(int& argc, char** argv);
class ApplicationFactory {
public:
    explicit ApplicationFactory(ApplicationMaker maker);
    // The registered maker, or null.
    static ApplicationMaker Registered();
};

} // namespace k4test
