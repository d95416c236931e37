#pragma once

#include <QThreadPool>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace k4test {

// Runs `body` in a child process and gives its exit code (-1 when it did not
// end normally). For checks whose process-wide state must not reach the
// other tests; the alarm ends a child that hangs.
template <class Body> int RunInChild(Body body)
{
    // Qt converts large images on its global pool's threads; a child has
    // none of them but would wait for them. Ending them first lets the
    // child's pool start its own.
    QThreadPool::globalInstance()->waitForDone();
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(30);
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace k4test
