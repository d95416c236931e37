#pragma once

// Shared by every fuzz target (see fuzz/README.md). A target defines
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
// and
//   void K4FuzzSeeds(k4fuzz::Seeds& seeds)
// which makes its starting inputs with the project's own writers. In the
// normal build every target is compiled into the one replay program under
// names of its own (see fuzz/CMakeLists.txt), so a target defines nothing
// else outside its anonymous namespace.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace k4fuzz {

// Named seed inputs of one target.
class Seeds {
public:
    void Add(const QString& name, const QByteArray& bytes) { m_seeds.append({ name, bytes }); }
    const QList<QPair<QString, QByteArray>>& All() const { return m_seeds; }

private:
    QList<QPair<QString, QByteArray>> m_seeds;
};

using SeedMaker = void (*)(Seeds&);
using InputRunner = int (*)(const uint8_t*, size_t);

// Sets the process up once, before the first input: an offscreen Qt GUI
// application, quiet messages, the stub commands first on PATH and a
// private sysroot.
void Start(char* program);

// Writes the seeds into a folder and ends the process.
[[noreturn]] void WriteSeeds(const QString& folder, SeedMaker makeSeeds);

// The replay program's entry of one target.
struct ReplayTarget {
    ReplayTarget(const char* name, InputRunner run, SeedMaker makeSeeds);
    const char* name;
    InputRunner run;
    SeedMaker makeSeeds;
};

// The private sysroot of this run (K4_SYSROOT), created at start-up and
// removed at exit; without a trailing slash.
QString Sysroot();

// Writes bytes to a file below the sysroot (creating its folders) and gives
// its absolute path; relativePath as "input" or "proc/12/stat".
QString WriteFile(const QString& relativePath, const QByteArray& bytes);
QString WriteFile(const QString& relativePath, const uint8_t* data, size_t size);

// The whole file, empty when it cannot be read.
QByteArray ReadFile(const QString& path);
// A file of the checkout by its path from the checkout's root, for seeds
// made from what the instrument ships.
QString SourcePath(const QString& relative);

// Removes a folder below the sysroot with everything in it.
void RemoveTree(const QString& relativePath);

// Ends the run with a message when a property every input must keep is
// broken; replays and the fuzzer both report it as a crash.
[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);

} // namespace k4fuzz

#define K4_FUZZ_CHECK(condition)                                                                             \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            k4fuzz::CheckFailed(#condition, __FILE__, __LINE__);                                             \
    } while (false)

void K4FuzzSeeds(k4fuzz::Seeds& seeds);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
