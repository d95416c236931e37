// The replay program of the normal build: every fuzz target compiled into one
// program (one link instead of one per target). It replays the given files
// and every file of the given folders (and, with --seeds, the target's seeds)
// through the named target once each. Fails as the fuzzer would, by crashing;
// a file or folder that does not exist is named and ends it with status 1.
//
//   fuzz_replay <target> [--seeds] [--write-seeds=DIR] [file|folder]...

#include "fuzz/support/FuzzSupport.h"
#include "tools/cli/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <string>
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

std::string ReplayUsage()
{
    std::string usage = "usage: fuzz_replay TARGET [--seeds] [--write-seeds=DIR] [FILE|FOLDER]...\n"
                        "Replays each FILE and every file of each FOLDER (with --seeds also the\n"
                        "target's seeds) through the fuzz target once; --write-seeds writes the\n"
                        "seeds into DIR. Targets:";
    for (const k4fuzz::ReplayTarget* target : ReplayTargets())
        usage += std::string(" ") + target->name;
    return usage + "\n";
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
    k4cli::CommandLine line(argc, argv, ReplayUsage(), { { "--seeds" }, { "--write-seeds", k4cli::VALUE } });
    if (line.Done())
        return line.Status();
    if (line.Positional().empty())
        return line.Refuse("no target");
    const k4fuzz::ReplayTarget* target = nullptr;
    for (const k4fuzz::ReplayTarget* candidate : ReplayTargets()) {
        if (std::strcmp(candidate->name, line.Positional()[0]) == 0)
            target = candidate;
    }
    if (!target)
        return line.Refuse(std::string("no target ") + line.Positional()[0]);

    // A file or folder that is not there would replay nothing and pass.
    for (size_t i = 1; i < line.Positional().size(); ++i) {
        const QFileInfo input(QString::fromLocal8Bit(line.Positional()[i]));
        if (!input.isDir() && !input.isFile()) {
            std::fprintf(stderr, "fuzz_replay: %s %s\n", line.Positional()[i],
                input.exists() ? "is no file or folder" : "does not exist");
            return 1;
        }
    }

    k4fuzz::Start(argv[0]);
    if (line.Has("--write-seeds"))
        k4fuzz::WriteSeeds(QString::fromLocal8Bit(line.Value("--write-seeds").c_str()), target->makeSeeds);
    int replayed = 0;
    if (line.Has("--seeds")) {
        k4fuzz::Seeds seeds;
        target->makeSeeds(seeds);
        for (const auto& seed : seeds.All())
            replayed += ReplayOne(*target, "seed " + seed.first, seed.second);
    }
    for (size_t i = 1; i < line.Positional().size(); ++i) {
        const QFileInfo input(QString::fromLocal8Bit(line.Positional()[i]));
        if (input.isDir()) {
            const QDir folder(input.filePath());
            for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
                replayed += ReplayOne(*target, folder.filePath(name), k4fuzz::ReadFile(folder.filePath(name)));
        } else {
            replayed += ReplayOne(*target, input.filePath(), k4fuzz::ReadFile(input.filePath()));
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return 0;
}
