#include "fuzz/support/FuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_fuzzSysroot;

// Parsers warn about every damaged input; millions of lines would only slow
// the run down. K4_FUZZ_VERBOSE=1 keeps them.
void FuzzQuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

namespace k4fuzz {

QString Sysroot()
{
    return g_fuzzSysroot->path();
}

QString WriteFile(const QString& relativePath, const QByteArray& bytes)
{
    const QString path = Sysroot() + "/" + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QString WriteFile(const QString& relativePath, const uint8_t* data, size_t size)
{
    return WriteFile(relativePath, QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
}

QString SourcePath(const QString& relative)
{
    return QString::fromUtf8(K4_FUZZ_SOURCE_DIR) + "/" + relative;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? file.readAll() : QByteArray();
}

void RemoveTree(const QString& relativePath)
{
    QDir(Sysroot() + "/" + relativePath).removeRecursively();
}

void CheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

void Start(char* program)
{
    static int appArgc = 1;
    static char* appArgv[] = { program, nullptr };
    // A widget application, as the programs are: readers such as QSettings
    // build images and other GUI values from "@Variant" entries, and some
    // readers are widgets.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime folder Qt makes "runtime-<user>" in the temporary
    // folder and leaves it there: the process brings its own.
    static QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    new QApplication(appArgc, appArgv); // lives as long as the process

    if (qEnvironmentVariableIntValue("K4_FUZZ_VERBOSE") == 0)
        qInstallMessageHandler(FuzzQuietHandler);

    // Never a real system command, as in the tests.
    const QByteArray stubs = K4_FUZZ_STUB_BIN;
    qputenv("PATH", stubs + ":" + qgetenv("PATH"));

    g_fuzzSysroot = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/k4fuzz-XXXXXX");
    if (!g_fuzzSysroot->isValid()) {
        std::fprintf(stderr, "cannot create a temporary sysroot below %s\n", qPrintable(QDir::tempPath()));
        std::exit(1);
    }
    qputenv("K4_SYSROOT", QFile::encodeName(g_fuzzSysroot->path()));
    qputenv("K4_STUB_LOG", QFile::encodeName(g_fuzzSysroot->path() + "/stub.log"));
}

void WriteSeeds(const QString& folder, SeedMaker makeSeeds)
{
    Seeds seeds;
    makeSeeds(seeds);
    QDir().mkpath(folder);
    for (const auto& seed : seeds.All()) {
        QFile file(folder + "/" + seed.first);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(seed.second) != seed.second.size()) {
            std::fprintf(stderr, "cannot write seed %s\n", qPrintable(file.fileName()));
            std::exit(1);
        }
    }
    std::printf("%d seeds written to %s\n", int(seeds.All().size()), qPrintable(folder));
    g_fuzzSysroot.reset();
    std::exit(0);
}

} // namespace k4fuzz

