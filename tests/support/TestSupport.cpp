#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <QtGlobal>

namespace k4test {

QString Sysroot()
{
    return QString::fromLocal8Bit(qgetenv("K4_SYSROOT"));
}

QString SysPath(const QString& devicePath)
{
    return Sysroot() + devicePath;
}

int ScaledLimitMs(int ms)
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("K4_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 ? ms * scale : ms;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QString UseGeneratedData()
{
    const QString data = Sysroot() + "/data";
    QDir().mkpath(data);
    const QString generated = QString::fromLocal8Bit(K4_GENERATED_DATA);
    for (const char* folder : { "images", "anim", "fonts" })
        QFile::link(generated + "/" + folder, data + "/" + folder);
    qputenv("DBDIR", data.toLocal8Bit());
    return data;
}

namespace {

// A folder that UseGeneratedData() linked to the generated set becomes the
// test's own, a folder of links to the generated files, before anything is
// written into it: a test must never change the generated set.
void OwnGeneratedFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isSymLink())
        return;
    const QString target = info.symLinkTarget();
    QFile::remove(folder);
    QDir().mkpath(folder);
    for (const QFileInfo& file : QDir(target).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::link(file.absoluteFilePath(), folder + "/" + file.fileName());
}

} // namespace

bool WriteImage(const QString& path, const QSize& size, const QColor& colour)
{
    const QString folder = QFileInfo(path).absolutePath();
    OwnGeneratedFolder(folder);
    QDir().mkpath(folder);
    // Written in place of a link to a generated file, never through it.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path, "png");
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QStringList StubLog()
{
    const QByteArray log = ReadFile(QString::fromLocal8Bit(qgetenv("K4_STUB_LOG")));
    QStringList lines = QString::fromLocal8Bit(log).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void SetStubAnswer(const QString& command, const QByteArray& output, int exitCode)
{
    const QString dir = Sysroot() + "/stub-answers/";
    WriteFile(dir + command + ".out", output);
    WriteFile(dir + command + ".rc", QByteArray::number(exitCode));
}

bool PlaceStubCommand(const QString& devicePath)
{
    const QString target = SysPath(devicePath);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    return QFile::copy(QString::fromLocal8Bit(K4_STUB_BIN) + "/../stub", target)
        && QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // processEvents with a time limit never sleeps: it spun a core for the
    // whole wait. One pass that waits for more events sleeps until the next.
    QTimer tick;
    tick.start(kWaitTickMs);
    // One look after each pass: a condition may take what it finds.
    bool held = done();
    while (!held && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        held = done();
    }
    return held;
}

QByteArray Utf16Le(const QString& text, bool withBom)
{
    QByteArray out;
    if (withBom)
        out.append("\xFF\xFE", 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

namespace {
// Constant-initialised, so registrations made during static initialisation
// of the test program find it ready.
ApplicationMaker s_supportApplicationMaker = nullptr;
} // namespace

ApplicationFactory::ApplicationFactory(ApplicationMaker maker)
{
    s_supportApplicationMaker = maker;
}

ApplicationMaker ApplicationFactory::Registered()
{
    return s_supportApplicationMaker;
}

QString CommaLocaleDir(QString* error)
{
    const QString built = QString::fromLocal8Bit(K4_TEST_LOCALE_DIR);
    if (QFileInfo::exists(built + "/de_DE.UTF-8/LC_NUMERIC"))
        return built;
    const QString dir = Sysroot() + "/locales";
    QDir().mkpath(dir);
    QProcess localedef;
    localedef.start("localedef", { "-i", "de_DE", "-f", "UTF-8", dir + "/de_DE.UTF-8" });
    // A wait with a limit, not a measure: under load it takes long.
    localedef.waitForFinished(600000);
    if (QFileInfo::exists(dir + "/de_DE.UTF-8/LC_NUMERIC"))
        return dir;
    if (error)
        *error = QString::fromLocal8Bit(localedef.readAllStandardError());
    return QString();
}

} // namespace k4test
