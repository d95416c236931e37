// k4moc: the moc that AUTOMOC runs (compiled by CMake at configure time).
//
// It leaves out the compiler's own include directories that CMake hands to
// moc: moc then walks the C++ library headers for every Q_OBJECT header, and
// writes the same output several times faster without them.
//
// It keeps moc's outputs in a cache of their own beside the compiler's
// (K4_MOC_CACHE, default ~/.cache/k4moc; "off" for none), so that a build in
// a fresh clone, in any folder, copies what moc wrote for an earlier build
// instead of running moc. An entry is found by moc (its path, size and time),
// moc's arguments with this tree's folders taken out, the contents of the
// files they name and the place of the build folder in the tree. It is used
// only while every file moc read for it (moc's dependency file) is unchanged:
// the tree's own files by content, the system's (Qt's headers) by size and
// time, which a package upgrade changes. An entry is one file, written beside
// its place and renamed into it, so that parallel builds never read half of
// one or parts of two.
//
// A hit is a few file reads and two renames: it must cost far less than moc.
//
// Its settings are in <this program>.conf, which CMake writes: the program
// itself names no folder, so the compiler cache serves it to every clone.
// Lines "moc <path>", "source <dir>", "binary <dir>", "binary-in-source <path>"
// and "drop <argument>" (an argument left out, one line each).

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The first line of an entry; another layout gets another tag.
const char kEntryTag[] = "k4moc entry 2";

struct Settings {
    std::string moc;
    std::string sourceDir;
    std::string binaryDir;
    std::string binaryInSource;
    std::vector<std::string> dropped;
};
Settings g_settings;

// SHA-256 (FIPS 180-4).
class Sha256 {
public:
    Sha256() { Reset(); }

    void Reset()
    {
        static const uint32_t init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
        memcpy(m_state, init, sizeof m_state);
        m_length = 0;
        m_used = 0;
    }

    void Add(const void* data, size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        m_length += size;
        while (size > 0) {
            const size_t take = size < 64 - m_used ? size : 64 - m_used;
            memcpy(m_block + m_used, p, take);
            m_used += take;
            p += take;
            size -= take;
            if (m_used == 64) {
                Compress(m_block);
                m_used = 0;
            }
        }
    }

    void Add(const std::string& text) { Add(text.data(), text.size()); }

    // The 32 bytes of the digest; the object starts again afterwards.
    std::string Digest()
    {
        const uint64_t bits = m_length * 8;
        const unsigned char pad = 0x80;
        Add(&pad, 1);
        const unsigned char zero = 0;
        while (m_used != 56)
            Add(&zero, 1);
        unsigned char tail[8];
        for (int i = 0; i < 8; ++i)
            tail[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        Add(tail, 8);
        std::string out(32, '\0');
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j)
                out[4 * i + j] = static_cast<char>(m_state[i] >> (24 - 8 * j));
        Reset();
        return out;
    }

    std::string HexDigest()
    {
        static const char digits[] = "0123456789abcdef";
        const std::string raw = Digest();
        std::string hex;
        for (unsigned char c : raw) {
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        return hex;
    }

private:
    static uint32_t Rotate(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void Compress(const unsigned char* block)
    {
        static const uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
                   uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
        uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        m_state[0] += a;
        m_state[1] += b;
        m_state[2] += c;
        m_state[3] += d;
        m_state[4] += e;
        m_state[5] += f;
        m_state[6] += g;
        m_state[7] += h;
    }

    uint32_t m_state[8];
    uint64_t m_length;
    size_t m_used;
    unsigned char m_block[64];
};

bool ReadFile(const std::string& path, std::string& text)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes beside path, then renames: a reader sees the old file or the new one.
bool WriteFileAtomic(const std::string& path, const std::string& text)
{
    std::string temp = path + ".k4moc.XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    // mkstemp makes the file private; outputs and entries are as readable as
    // any other file the user writes.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    const bool written = WriteAll(fd, text);
    if (close(fd) != 0 || !written || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The tree's folders as tokens: the build folder first, as it lies inside the tree.
std::string Tokens(std::string text)
{
    ReplaceAll(text, g_settings.binaryDir, "%K4BIN%");
    ReplaceAll(text, g_settings.sourceDir, "%K4SRC%");
    return text;
}

std::string Untokens(std::string text)
{
    ReplaceAll(text, "%K4BIN%", g_settings.binaryDir);
    ReplaceAll(text, "%K4SRC%", g_settings.sourceDir);
    return text;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// "output: a \<newline> b ...": the files after the first colon.
std::vector<std::string> DepFiles(const std::string& depText)
{
    std::vector<std::string> files;
    const size_t colon = depText.find(':');
    if (colon == std::string::npos)
        return files;
    std::string word;
    for (size_t i = colon + 1; i <= depText.size(); ++i) {
        const char c = i < depText.size() ? depText[i] : ' ';
        if (c == '\\' && i + 1 < depText.size() && depText[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty())
                files.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return files;
}

// The state of the files moc read: the tree's by content, the others by
// size and time. False when one of them is missing.
bool DepSum(const std::vector<std::string>& files, std::string& sum)
{
    Sha256 digest;
    const std::string tree = g_settings.sourceDir + "/";
    std::string text;
    for (const std::string& name : files) {
        digest.Add(Tokens(name));
        digest.Add("", 1);
        if (StartsWith(name, tree)) {
            if (!ReadFile(name, text))
                return false;
            digest.Add(text);
        } else {
            struct stat st;
            if (stat(name.c_str(), &st) != 0)
                return false;
            char line[64];
            snprintf(line, sizeof line, "%lld %lld", static_cast<long long>(st.st_size),
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec);
            digest.Add(line, strlen(line));
        }
    }
    sum = digest.HexDigest();
    return true;
}

void MakeDirs(const std::string& dir)
{
    for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
        mkdir(dir.substr(0, at).c_str(), 0777);
    mkdir(dir.c_str(), 0777);
}

// The settings file beside the program.
bool ReadSettings()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return false;
    std::string text;
    if (!ReadFile(std::string(self, static_cast<size_t>(n)) + ".conf", text))
        return false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        const std::string name = line.substr(0, blank);
        const std::string value = line.substr(blank + 1);
        if (name == "moc")
            g_settings.moc = value;
        else if (name == "source")
            g_settings.sourceDir = value;
        else if (name == "binary")
            g_settings.binaryDir = value;
        else if (name == "binary-in-source")
            g_settings.binaryInSource = value;
        else if (name == "drop")
            g_settings.dropped.push_back(value);
    }
    return !g_settings.moc.empty() && !g_settings.sourceDir.empty() && !g_settings.binaryDir.empty();
}

std::string CacheDir()
{
    const char* dir = getenv("K4_MOC_CACHE");
    if (dir && *dir)
        return dir;
    const char* xdg = getenv("XDG_CACHE_HOME");
    if (xdg && *xdg)
        return std::string(xdg) + "/k4moc";
    const char* home = getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home ? std::string(home) + "/.cache/k4moc" : std::string();
}

std::vector<char*> Argv(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(g_settings.moc.c_str()));
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    return argv;
}

[[noreturn]] void ExecMoc(std::vector<std::string>& args)
{
    std::vector<char*> argv = Argv(args);
    execv(g_settings.moc.c_str(), argv.data());
    fprintf(stderr, "k4moc: cannot run %s: %s\n", g_settings.moc.c_str(), strerror(errno));
    _exit(127);
}

// moc's exit status (127 when it cannot start, 128 + n when signal n ends it).
int RunMoc(std::vector<std::string>& args)
{
    std::vector<char*> argv = Argv(args);
    const pid_t child = fork();
    if (child < 0) {
        fprintf(stderr, "k4moc: cannot start %s: %s\n", g_settings.moc.c_str(), strerror(errno));
        return 127;
    }
    if (child == 0) {
        execv(g_settings.moc.c_str(), argv.data());
        fprintf(stderr, "k4moc: cannot run %s: %s\n", g_settings.moc.c_str(), strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 127;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// An entry: the tag, the dependency sum, the number of dependencies, one
// tokenized name a line, then the dependency file and the output, each after
// a line with its size.
std::string MakeEntry(const std::string& sum, const std::vector<std::string>& files,
                      const std::string& depText, const std::string& output)
{
    std::string entry = std::string(kEntryTag) + "\n" + sum + "\n" + std::to_string(files.size()) + "\n";
    for (const std::string& name : files)
        entry += Tokens(name) + "\n";
    entry += std::to_string(depText.size()) + "\n" + depText;
    entry += std::to_string(output.size()) + "\n" + output;
    return entry;
}

class EntryReader {
public:
    explicit EntryReader(const std::string& text) : m_text(text) {}

    bool Line(std::string& line)
    {
        const size_t end = m_text.find('\n', m_at);
        if (end == std::string::npos)
            return false;
        line.assign(m_text, m_at, end - m_at);
        m_at = end + 1;
        return true;
    }

    bool Number(size_t& value)
    {
        std::string line;
        if (!Line(line) || line.empty() || line.size() > 18 ||
            line.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = static_cast<size_t>(std::stoull(line));
        return true;
    }

    bool Block(std::string& block)
    {
        size_t size = 0;
        if (!Number(size) || size > m_text.size() - m_at)
            return false;
        block.assign(m_text, m_at, size);
        m_at += size;
        return true;
    }

    bool AtEnd() const { return m_at == m_text.size(); }

private:
    const std::string& m_text;
    size_t m_at = 0;
};

// Serves out and its dependency file from the entry when every file moc read
// for it is unchanged.
bool UseEntry(const std::string& path, const std::string& out)
{
    std::string text;
    if (!ReadFile(path, text))
        return false;
    EntryReader reader(text);
    std::string tag, sum, depText, output;
    size_t count = 0;
    if (!reader.Line(tag) || tag != kEntryTag || !reader.Line(sum) || !reader.Number(count) ||
        count > text.size())
        return false;
    std::vector<std::string> files(count);
    for (std::string& name : files) {
        if (!reader.Line(name))
            return false;
        name = Untokens(name);
    }
    if (!reader.Block(depText) || !reader.Block(output) || !reader.AtEnd())
        return false;
    std::string current;
    if (!DepSum(files, current) || current != sum)
        return false;
    // The output before its dependency file, as moc writes them.
    return WriteFileAtomic(out, output) && WriteFileAtomic(out + ".d", Untokens(depText));
}

void StoreEntry(const std::string& path, const std::string& out)
{
    std::string depText, output;
    if (!ReadFile(out + ".d", depText) || !ReadFile(out, output))
        return;
    // Names with blanks would not survive the list: such outputs are not kept.
    if (depText.find("\\ ") != std::string::npos)
        return;
    const std::vector<std::string> files = DepFiles(depText);
    std::string sum;
    if (!DepSum(files, sum))
        return;
    MakeDirs(path.substr(0, path.rfind('/')));
    // Another build may store the same entry meanwhile; either is good.
    WriteFileAtomic(path, MakeEntry(sum, files, Tokens(depText), output));
}

} // namespace

int main(int argc, char** argv)
{
    if (!ReadSettings()) {
        fprintf(stderr, "k4moc: cannot read its settings (%s.conf)\n", argv[0]);
        return 1;
    }
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        bool dropped = false;
        for (const std::string& d : g_settings.dropped)
            dropped = dropped || d == argv[i];
        if (!dropped)
            args.push_back(argv[i]);
    }
    std::string out;
    bool depFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size())
            out = args[i + 1];
        depFile = depFile || args[i] == "--output-dep-file";
    }
    const std::string cache = CacheDir();
    // Without an output and its dependency file there is nothing to check an
    // entry against.
    if (cache.empty() || cache == "off" || out.empty() || !depFile)
        ExecMoc(args);

    Sha256 key;
    struct stat st;
    if (stat(g_settings.moc.c_str(), &st) != 0)
        ExecMoc(args);
    key.Add(std::string(kEntryTag) + "\n");
    key.Add(g_settings.moc + " " + std::to_string(static_cast<long long>(st.st_size)) + " " +
            std::to_string(static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec) + "\n");
    key.Add(g_settings.binaryInSource + "\n");
    std::string text;
    for (const std::string& arg : args) {
        key.Add(Tokens(arg) + "\n");
        if (arg != out && stat(arg.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (!ReadFile(arg, text))
                ExecMoc(args);
            Sha256 content;
            content.Add(text);
            key.Add(content.Digest());
        }
    }
    const std::string name = key.HexDigest();
    const std::string entry = cache + "/" + name.substr(0, 2) + "/" + name;

    // moc writes the output in place: runs for the same entry (two builds of
    // one folder, or of two clones) take turns on the entry's folder, so that
    // none stores or serves another's half-written file, and the later ones
    // copy. The lock goes with the process.
    const std::string folder = entry.substr(0, entry.rfind('/'));
    MakeDirs(folder);
    const int lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock >= 0) {
        while (flock(lock, LOCK_EX) != 0 && errno == EINTR) { }
    }
    if (UseEntry(entry, out))
        return 0;
    const int status = RunMoc(args);
    if (status == 0)
        StoreEntry(entry, out);
    return status;
}
