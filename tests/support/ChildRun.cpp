#include "tests/support/ChildRun.h"

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace k4test {

namespace {

// What a parent tells its new process: "<pid>|<test>|<results>|<file>|<log>",
// the parent's id, the test's full name, what the test's earlier calls
// gave (comma-separated), the file the process makes once it has reached
// its call and the parent test's stub log.
const char* const CHILD_RUN_VARIABLE = "K4_CHILD_RUN";

// Only a net for a hang: on a loaded machine a process of a sanitized
// build takes many times its usual few seconds to start and run its test.
const int CHILD_RUN_LIMIT_MS = 240000;

struct ChildRunState {
    QProcessEnvironment startEnvironment;
    // In a new process: the test it runs, what the calls before its own
    // gave in the parent, and the file that tells the parent it got there.
    bool child = false;
    QString test;
    QList<int> earlier;
    QString reachedFile;
    QByteArray stubLog;
    // The current test's calls so far and what they gave.
    int calls = 0;
    QList<int> results;
};

ChildRunState& ChildRunRole()
{
    static ChildRunState state;
    return state;
}

QString ChildRunTestName()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return QString();
    return QString::fromUtf8(test->test_suite_name()) + '.' + QString::fromUtf8(test->name());
}

// This process's start environment without what steers GoogleTest: the new
// process runs the one test its filter names, whichever shard, order or
// report file this one has.
QProcessEnvironment ChildRunEnvironment()
{
    QProcessEnvironment environment = ChildRunRole().startEnvironment;
    for (const QString& name : environment.keys())
        if (name.startsWith("GTEST_") || name == "XML_OUTPUT_FILE" || name == "TEST_PREMATURE_EXIT_FILE"
            || name == "TEST_SHARD_STATUS_FILE")
            environment.remove(name);
    return environment;
}

// The call this new process is for: tells the parent it got here and ends
// with what the body gives.
[[noreturn]] void RunChildBody(const std::function<int()>& body)
{
    QFile reached(ChildRunRole().reachedFile);
    if (!reached.open(QIODevice::WriteOnly) || !reached.flush()) {
        fprintf(stderr, "RunInChild: cannot write %s\n", qPrintable(reached.fileName()));
        _exit(125);
    }
    reached.close();
    // The commands the body runs are the test's, as if run there.
    qputenv("K4_STUB_LOG", ChildRunRole().stubLog);
    fflush(nullptr);
    const int code = body();
    fflush(nullptr);
    _exit(code);
}

} // namespace

namespace childrun {

void TakeRole()
{
    ChildRunState& state = ChildRunRole();
    const QByteArray role = qgetenv(CHILD_RUN_VARIABLE);
    // Not for what this process starts in its turn.
    qunsetenv(CHILD_RUN_VARIABLE);
    state.startEnvironment = QProcessEnvironment::systemEnvironment();
    if (role.isEmpty())
        return;
    const QList<QByteArray> parts = role.split('|');
    bool ok = parts.size() == 5;
    const pid_t parent = ok ? pid_t(parts[0].toLongLong(&ok)) : 0;
    if (ok && !parts[2].isEmpty())
        for (const QByteArray& result : parts[2].split(',')) {
            state.earlier << result.toInt(&ok);
            if (!ok)
                break;
        }
    if (!ok) {
        fprintf(stderr, "RunInChild: %s=%s is not understood\n", CHILD_RUN_VARIABLE, role.constData());
        _exit(125);
    }
    state.child = true;
    state.test = QString::fromUtf8(parts[1]);
    state.reachedFile = QString::fromLocal8Bit(parts[3]);
    state.stubLog = parts[4];
    // Nothing is left running when the parent has gone (a test's time
    // limit ended it).
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(125);
}

void TestStarts()
{
    ChildRunRole().calls = 0;
    ChildRunRole().results.clear();
}

} // namespace childrun

int RunInChild(const std::function<int()>& body)
{
    ChildRunState& state = ChildRunRole();
    const QString test = ChildRunTestName();
    const int call = ++state.calls;
    if (state.child) {
        if (test == state.test && call <= state.earlier.size())
            return state.earlier[call - 1];
        if (test == state.test && call == state.earlier.size() + 1)
            RunChildBody(body);
        fprintf(stderr, "RunInChild: call %d of %s is not this process's\n", call, qPrintable(test));
        return -1;
    }

    int result = -1;
    // The new process's sysroot and temporary files go into this folder,
    // which goes with them.
    QTemporaryDir folder(QDir::tempPath() + "/k4child-XXXXXX");
    if (test.isEmpty() || !folder.isValid()) {
        fprintf(stderr, "RunInChild: %s\n", test.isEmpty() ? "called outside a test" : "no temporary folder");
        state.results << result;
        return result;
    }
    const QString reached = folder.filePath("reached");
    QStringList earlier;
    for (int value : state.results)
        earlier << QString::number(value);
    QProcessEnvironment environment = ChildRunEnvironment();
    environment.insert("TMPDIR", folder.path());
    environment.insert(CHILD_RUN_VARIABLE,
        QString("%1|%2|%3|%4|%5")
            .arg(getpid())
            .arg(test, earlier.join(','), reached, QString::fromLocal8Bit(qgetenv("K4_STUB_LOG"))));

    QProcess child;
    child.setProcessEnvironment(environment);
    // Its sanitizer reports and warnings show with this test's; its test
    // report only when it did not get to the body.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QFile::symLinkTarget("/proc/self/exe"),
        { "--gtest_filter=" + test, "--gtest_also_run_disabled_tests" });
    const qint64 pid = child.waitForStarted(-1) ? child.processId() : 0;
    const bool ended = pid > 0 && child.waitForFinished(ScaledLimitMs(CHILD_RUN_LIMIT_MS));
    if (pid > 0 && !ended) {
        child.kill();
        child.waitForFinished(-1);
    }
    if (pid > 0)
        RemoveTestSemaphores(pid);
    const QByteArray output = child.readAllStandardOutput();
    const char* failure = nullptr;
    if (pid <= 0)
        failure = "did not start";
    else if (!ended)
        failure = "did not end in time";
    else if (!QFile::exists(reached))
        failure = "did not reach the call";
    else if (child.exitStatus() != QProcess::NormalExit)
        failure = "was killed";
    else
        result = child.exitCode();
    if (failure) {
        fprintf(stderr, "RunInChild: the process for call %d of %s %s; its output:\n", call, qPrintable(test),
            failure);
        for (const QByteArray& line : output.split('\n'))
            if (!line.isEmpty())
                fprintf(stderr, "  | %s\n", line.constData());
    }
    state.results << result;
    return result;
}

} // namespace k4test
