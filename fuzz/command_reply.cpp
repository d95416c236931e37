// The command service's reply to CJXSystemCall::Execute: total length,
// status, exit code, output and error texts with their lengths. A stand-in
// service on the sysroot's socket answers each command with the input.

#include "common/CJXSystemCall.h"
#include "platform/CJXPlatform.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDir>

#include <cstring>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// g_replyLock guards g_reply, which the fuzz thread writes before each call and the service thread
// reads for each connection.
std::mutex g_replyLock;
QByteArray g_reply;

// Runs forever on a detached thread. Each accepted connection gets the current g_reply, whatever
// command it sent.
void ServeReplies(int listening)
{
    for (;;) {
        const int fd = ::accept(listening, nullptr, nullptr);
        // A failed accept is simply tried again.
        if (fd < 0)
            continue;
        // The whole request first, as the service reads it.
        QByteArray request;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof(buffer))) > 0) {
            request.append(buffer, int(n));
            // The request's first four bytes are read in host byte order as its total length.
            // Reading stops once that many bytes have come, or when read returns 0 or an error.
            uint32_t total = 0;
            if (request.size() >= 4)
                std::memcpy(&total, request.constData(), 4);
            // A total below 4 is met as soon as the length word itself has arrived.
            if (request.size() >= 4 && uint32_t(request.size()) >= total)
                break;
        }
        QByteArray reply;
        {
            std::lock_guard<std::mutex> lock(g_replyLock);
            // The reply is copied under the lock, so the send below runs without holding it and
            // the fuzz thread is not blocked.
            reply = g_reply;
        }
        ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
        ::close(fd);
    }
}

void StartReplyService()
{
    // The static initializer binds the socket and starts the thread once per process, however many
    // inputs follow.
    static const bool started = [] {
        QDir().mkpath(k4fuzz::Sysroot() + "/tmp");
        const QByteArray path = CJXPlatform::Path8(CJXSystemCall::SOCKET_PATH);
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        // Copying at most size - 1 bytes keeps the zeroed last byte, so sun_path stays terminated
        // and a longer path is cut off.
        std::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        // If socket, bind or listen fails, the run stops through CheckFailed instead of fuzzing
        // against no service.
        if (listening < 0 || ::bind(listening, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0
            || ::listen(listening, 4) != 0)
            k4fuzz::CheckFailed("the reply service listens", __FILE__, __LINE__);
        std::thread(ServeReplies, listening).detach();
        return true;
    }();
    (void)started;
}

QByteArray ReplyWords(std::initializer_list<uint32_t> words)
{
    QByteArray out;
    for (uint32_t w : words)
        out.append(reinterpret_cast<const char*>(&w), 4);
    return out;
}

QByteArray ReplyOf(uint32_t status, uint32_t code, const QByteArray& out, const QByteArray& err)
{
    // The 20 counts five 4-byte words: total, status, code, output length and error length. The
    // "output" seed's 17-byte text gives a total of 37.
    return ReplyWords({ uint32_t(20 + out.size() + err.size()), status, code, uint32_t(out.size()) }) + out
        + ReplyWords({ uint32_t(err.size()) }) + err;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("output", ReplyOf(0, 0, "hci0:\tType: UART\n", ""));
    seeds.Add("errors", ReplyOf(0, 3, "", "mount: no medium found\n"));
    seeds.Add("both", ReplyOf(0, 1, QByteArray(300, 'o'), QByteArray(40, 'e')));
    seeds.Add("refused", ReplyOf(1, 0, "", ""));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartReplyService();
    {
        std::lock_guard<std::mutex> lock(g_replyLock);
        // The input is installed before Execute, so the service answers this call's connection
        // with it.
        g_reply = QByteArray(reinterpret_cast<const char*>(data), int(size));
    }
    CJXSystemCall call;
    QString output = "before", errors = "before";
    int exitCode = -7;
    if (call.Execute("hciconfig -a", 4000, output, errors, &exitCode)) {
        // On success, both texts together with the 20 header bytes fit within the input.
        K4_FUZZ_CHECK(qint64(output.size()) + errors.size() + 20 <= qint64(size));
    } else {
        // On failure, none of the out parameters may have been touched.
        K4_FUZZ_CHECK(output == "before" && errors == "before" && exitCode == -7);
    }
    return 0;
}
