// mcucompare: exit status 1 when the firmware file is newer than the
// microcontroller's firmware (or that cannot be read), else 0.
#include "tools/mcu/msp_compare.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::printf("MORVANE mcucompare. Missing parameter. Usage: mcucompare FILE1\n");
        return 0;
    }
    long deviceBuild = 0;
    if (mc_device_build(&deviceBuild) != 0)
        return 1;
    std::FILE* file = std::fopen(argv[1], "r");
    if (!file)
        return 0;
    const long fileBuild = mc_file_build(file, deviceBuild);
    std::fclose(file);
    return deviceBuild < fileBuild ? 1 : 0;
}
