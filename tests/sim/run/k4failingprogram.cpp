// A stand-in for a measuring program in the tests of scripts/run: it writes a
// line to its error output and ends by itself with the status it was given,
// at a moment the run brings about, so that the tests see what the run makes
// of a program that failed.
//
//   k4failingprogram [the program's arguments...] STATUS battery|switch-off
//
// battery: it ends once the run has emptied the instrument's battery (on
// quit or at the end of the run's input), which the run notes in the file
// power-off of its run folder, the parent of K4_SYSROOT. switch-off: it
// switches the instrument off (poweroff, as More > Switch off does) and ends
// before that command has run.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Refuse(const char* why)
{
    std::fprintf(stderr, "k4failingprogram: %s\n", why);
    return 2;
}

// Waits, without a time limit (the run's test limits the run), until the
// file exists.
bool WaitForFile(const std::string& folder, const std::string& file)
{
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
        return false;
    const std::string path = folder + "/" + file;
    struct stat info {};
    while (stat(path.c_str(), &info) != 0) {
        alignas(inotify_event) char events[sizeof(inotify_event) + NAME_MAX + 1];
        pollfd ready = { watch, POLLIN, 0 };
        if (poll(&ready, 1, -1) < 0 && errno != EINTR)
            return false;
        if (read(watch, events, sizeof events) < 0 && errno != EINTR && errno != EAGAIN)
            return false;
    }
    close(watch);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Refuse("STATUS and battery or switch-off needed");
    const int status = std::atoi(argv[argc - 2]);
    const std::string when = argv[argc - 1];
    const char* sysroot = std::getenv("K4_SYSROOT");
    if (!sysroot || !*sysroot)
        return Refuse("K4_SYSROOT is not set");

    if (when == "battery") {
        if (!WaitForFile(std::string(sysroot) + "/..", "power-off"))
            return Refuse("cannot watch the run folder");
    } else if (when == "switch-off") {
        // The command runs once this process has ended: the pipe's other
        // end closes with it.
        int ended[2];
        if (pipe(ended) != 0)
            return Refuse("no pipe");
        const pid_t child = fork();
        if (child < 0)
            return Refuse("cannot start poweroff");
        if (child == 0) {
            close(ended[1]);
            char byte;
            while (read(ended[0], &byte, 1) < 0 && errno == EINTR) { }
            execlp("poweroff", "poweroff", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ended[0]);
    } else {
        return Refuse("the moment is battery or switch-off");
    }
    std::fprintf(stderr, "k4failingprogram: the program fails with status %d\n", status);
    return status;
}
