// The replay program of the normal build: every fuzz target compiled into one
// program (one link instead of one per target). It replays the given files
// and every file of the given folders (and, with --seeds, the target's seeds)
// through the named target once each. Fails as the fuzzer would, by crashing.
//
//   fuzz_replay <target> [--seeds] [--write-seeds=DIR] [file|folder]...

#include "fuzz/support/FuzzSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<const k4fuzz::ReplayTarget*>& ReplayTargets()
{
    static std::vector<const k4fuzz::ReplayTarget*> targets;
    return targets;
}

int ReplayOne(const k4fuzz::ReplayTarget& target, const QString& name, const QByteArray& bytes)
{
    std::printf("replay %s (%d bytes)\n", qPrintable(name), int(bytes.size()));
    std::fflush(stdout);
    target.run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return 1;
}

int ReplayUsage()
{
    std::fprintf(stderr, "usage: fuzz_replay <target> [--seeds] [--write-seeds=DIR] [file|folder]...\ntargets:");
    for (const k4fuzz::ReplayTarget* target : ReplayTargets())
        std::fprintf(stderr, " %s", target->name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

namespace k4fuzz {

ReplayTarget::ReplayTarget(const char* targetName, InputRunner runInput, SeedMaker seedMaker)
    : name(targetName)
    , run(runInput)
    , makeSeeds(seedMaker)
{
    ReplayTargets().push_back(this);
}

} // namespace k4fuzz

int main(int argc, char** argv)
{
    if (argc < 2)
        return ReplayUsage();
    const k4fuzz::ReplayTarget* target = nullptr;
    for (const k4fuzz::ReplayTarget* candidate : ReplayTargets()) {
        if (std::strcmp(candidate->name, argv[1]) == 0)
            target = candidate;
    }
    if (!target)
        return ReplayUsage();

    k4fuzz::Start(argv[0]);
    static const char kSeedFlag[] = "--write-seeds=";
    int replayed = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], kSeedFlag, sizeof(kSeedFlag) - 1) == 0)
            k4fuzz::WriteSeeds(QString::fromLocal8Bit(argv[i] + sizeof(kSeedFlag) - 1), target->makeSeeds);
        if (std::strcmp(argv[i], "--seeds") == 0) {
            k4fuzz::Seeds seeds;
            target->makeSeeds(seeds);
            for (const auto& seed : seeds.All())
                replayed += ReplayOne(*target, "seed " + seed.first, seed.second);
            continue;
        }
        const QFileInfo input(QString::fromLocal8Bit(argv[i]));
        if (input.isDir()) {
            const QDir folder(input.filePath());
            for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
                replayed += ReplayOne(*target, folder.filePath(name), k4fuzz::ReadFile(folder.filePath(name)));
        } else if (input.isFile()) {
            replayed += ReplayOne(*target, input.filePath(), k4fuzz::ReadFile(input.filePath()));
        } else {
            std::printf("no inputs at %s\n", qPrintable(input.filePath()));
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return 0;
}
