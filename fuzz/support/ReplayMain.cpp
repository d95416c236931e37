// Main of a fuzz target built as a plain program: replays the given files and
// every file of the given folders (and, with --seeds, the target's seeds)
// through the target once each. Fails as the fuzzer would, by crashing.

#include "fuzz/support/FuzzSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

int ReplayOne(const QString& name, const QByteArray& bytes)
{
    std::printf("replay %s (%d bytes)\n", qPrintable(name), int(bytes.size()));
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seeds") == 0) {
            k4fuzz::Seeds seeds;
            K4FuzzSeeds(seeds);
            for (const auto& seed : seeds.All())
                replayed += ReplayOne("seed " + seed.first, seed.second);
            continue;
        }
        const QFileInfo input(QString::fromLocal8Bit(argv[i]));
        if (input.isDir()) {
            const QDir folder(input.filePath());
            for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
                replayed += ReplayOne(folder.filePath(name), k4fuzz::ReadFile(folder.filePath(name)));
        } else if (input.isFile()) {
            replayed += ReplayOne(input.filePath(), k4fuzz::ReadFile(input.filePath()));
        } else {
            std::printf("no inputs at %s\n", qPrintable(input.filePath()));
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return 0;
}
