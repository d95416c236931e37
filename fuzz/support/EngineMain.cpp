// Start-up of a target linked with libFuzzer: the process set-up, and
// --write-seeds=DIR, which writes the target's seeds and ends.

#include "fuzz/support/FuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    k4fuzz::Start((*argv)[0]);
    static const char kSeedFlag[] = "--write-seeds=";
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], kSeedFlag, sizeof(kSeedFlag) - 1) == 0)
            k4fuzz::WriteSeeds(QString::fromLocal8Bit((*argv)[i] + sizeof(kSeedFlag) - 1), &K4FuzzSeeds);
    }
    return 0;
}
