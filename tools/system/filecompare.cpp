// filecompare: tells whether FILE1 is the beginning of (or equal to) FILE2.
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::printf("Missing parameters. Usage: filecompare FILE1 FILE2.\n");
        return 255;
    }
    std::FILE* first = std::fopen(argv[1], "rb");
    if (!first)
        return 252;
    std::FILE* second = std::fopen(argv[2], "rb");
    if (!second) {
        std::fclose(first);
        return 251;
    }
    int result = 0;
    for (;;) {
        const int a = std::getc(first);
        if (a == EOF)
            break;
        if (std::getc(second) != a) {
            result = 156;
            break;
        }
    }
    std::fclose(first);
    std::fclose(second);
    return result;
}
