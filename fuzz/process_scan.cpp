// The movie player's process scan over /proc/<pid>/stat. Each line of the
// input becomes the stat file of one process in the sysroot's /proc.

#include "common/CJXMPlayerInterface.h"
#include "fuzz/support/FuzzSupport.h"

#include <QList>

namespace {

// The stat files get the pids 100, 101 and so on, so a pid the scan returns can be checked against
// the range that was written.
const int kScanFirstPid = 100;
// Only the first eight lines become processes; mid drops the rest.
const int kScanMaxProcesses = 8;

// Gives each line a trailing newline, so the split in LLVMFuzzerTestOneInput yields these lines
// plus one empty last line.
QByteArray StatLines(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + '\n';
    return bytes;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("player-running",
        StatLines({ "1 (init) S 0 1 1 0 -1 4194560 5270 0 17 0",
            "100 (bash) S 1 100 100 34816 123 4194304 1071 0 0 0",
            "101 (reelplay) R 1 101 101 0 -1 4194304 200 0 0 0" }));
    // Covers a name holding parentheses and a space, a process named mplayer in state Z, and an
    // empty name.
    seeds.Add("odd-names", StatLines({ "7 (a) b) (c) S 1", "8 (mplayer) Z 1", "9 () S 1" }));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The previous input's stat files are removed, so only this input's processes exist.
    k4fuzz::RemoveTree("proc");
    // For example, "a\nb\n" splits into "a", "b" and "", so three stat files are written, for pids
    // 100 to 102, the last one empty.
    const QList<QByteArray> lines
        = QByteArray(reinterpret_cast<const char*>(data), int(size)).split('\n').mid(0, kScanMaxProcesses);
    for (int i = 0; i < lines.size(); ++i)
        k4fuzz::WriteFile(QString("proc/%1/stat").arg(kScanFirstPid + i), lines[i]);
    k4fuzz::WriteFile("proc/self/stat", "1 (self) S 0");
    CJXMPlayerInterface player;
    const long found = player.ProccessFind("mplayer", "reelplay");
    // -1 means no process matched; otherwise the pid must be one of those just written, 100 up to
    // 100 + lines.size() - 1.
    K4_FUZZ_CHECK(found == -1 || (found >= kScanFirstPid && found < kScanFirstPid + lines.size()));
    return 0;
}
