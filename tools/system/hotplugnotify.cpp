// hotplugnotify: tells the running application that a USB keyboard or memory
// stick came or went, by appending one record to its hot-plug pipe.
#include "platform/CJXPlatform.h"

#include <QByteArray>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kHotplugPipe = "/tmp/KantroServer";
const char* const kHotplugSender = "hotplugnotify.exe";

void HotplugPut32(unsigned char* out, size_t& at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at++] = static_cast<unsigned char>(value >> (8 * i));
}

void HotplugPutText(unsigned char* out, size_t& at, const char* text)
{
    const size_t length = std::strlen(text) + 1;
    HotplugPut32(out, at, static_cast<uint32_t>(length));
    std::memcpy(out + at, text, length);
    at += length;
}

// One record, built byte by byte: no structure padding may reach the pipe.
int HotplugSend(int fd, const char* command)
{
    unsigned char record[128];
    size_t at = 0;
    record[at++] = 'C';
    HotplugPut32(record, at, 0);
    HotplugPut32(record, at, 0);
    HotplugPutText(record, at, kHotplugSender);
    HotplugPutText(record, at, command);
    HotplugPutText(record, at, command);
    unsigned sum = 0;
    for (size_t i = 0; i < at; ++i)
        sum += record[i];
    record[at++] = static_cast<unsigned char>(sum);

    const ssize_t written = write(fd, record, at);
    if (written != static_cast<ssize_t>(at)) {
        std::fprintf(stderr, "write %d/%d (%d)\n", static_cast<int>(written), static_cast<int>(at), errno);
        return 1;
    }
    return 0;
}

// The pipe only: run as root, the tool must not append to a file that a link
// or a plain file at the pipe's path stands for.
int HotplugOpenPipe()
{
    const QByteArray path = CJXPlatform::Path8(kHotplugPipe);
    const int fd = open(path.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "ERROR: no needed interaface parameters\n");
        return 1;
    }
    const int fd = HotplugOpenPipe();
    if (fd < 0) {
        std::fprintf(stderr, "ERROR: cannot open the pipe %s\n", kHotplugPipe);
        return 1;
    }
    if (std::strcmp(argv[1], "usb") != 0) {
        close(fd);
        return 0;
    }

    int cls = -1, subclass = -1, protocol = -1;
    const char* addCommand = nullptr;
    const char* removeCommand = nullptr;
    if (std::sscanf(argv[3], "%d/%d/%d", &cls, &subclass, &protocol) == 3) {
        if (cls == 3 && subclass == 1 && protocol == 1) {
            addCommand = "ADDUSBKEYBOARD";
            removeCommand = "DELUSBKEYBOARD";
        } else if (cls == 8 && subclass == 6 && protocol == 80) {
            addCommand = "ADDUSBPENDRIVE";
            removeCommand = "DELUSBPENDRIVE";
        }
    }
    if (!addCommand) {
        close(fd);
        return 3;
    }

    int result = 0;
    if (std::strcmp(argv[2], "add") == 0) {
        std::printf(" Adding USB device : %s\n", argv[3]);
        std::fflush(stdout);
        result = HotplugSend(fd, addCommand);
    } else if (std::strcmp(argv[2], "remove") == 0) {
        std::printf(" Removing USB device : %s\n", argv[3]);
        std::fflush(stdout);
        result = HotplugSend(fd, removeCommand);
    }
    close(fd);
    return result;
}
