// filecompare: tells whether FILE1 is the beginning of (or equal to) FILE2.
#include <cstdio>

namespace {

// A file that opens but cannot be read (a folder, an I/O error) is as
// unreadable as one that does not open: its end says nothing.
bool FileCompareUnreadable(std::FILE* file, const char* name)
{
    if (file && !std::ferror(file))
        return false;
    std::fprintf(stderr, "filecompare: cannot read %s\n", name);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::printf("Missing parameters. Usage: filecompare FILE1 FILE2.\n");
        return 255;
    }
    std::FILE* first = std::fopen(argv[1], "rb");
    if (FileCompareUnreadable(first, argv[1]))
        return 252;
    std::FILE* second = std::fopen(argv[2], "rb");
    if (FileCompareUnreadable(second, argv[2])) {
        std::fclose(first);
        return 251;
    }
    int result = 0;
    for (;;) {
        const int a = std::getc(first);
        if (a == EOF) {
            if (FileCompareUnreadable(first, argv[1]))
                result = 252;
            break;
        }
        const int b = std::getc(second);
        if (b == EOF && FileCompareUnreadable(second, argv[2])) {
            result = 251;
            break;
        }
        if (b != a) {
            result = 156;
            break;
        }
    }
    std::fclose(first);
    std::fclose(second);
    return result;
}
