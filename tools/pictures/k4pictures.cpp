// k4pictures <data directory>: draws one file for every picture and every
// animation of the display scheme's dictionaries into <data>/images/ and
// <data>/anim/. Two runs give identical bytes.

#include "frame/widgets/CDSDictionaries.h"
#include "tools/pictures/MngWriter.h"
#include "tools/pictures/PictureArtist.h"
#include "tools/pictures/PictureSizes.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSet>
#include <QString>
#include <QVector>

#include <cstdio>

namespace {

const char* const PICTURES_IMAGE_PREFIX = "$DBDIR/images/";
const char* const PICTURES_ANIM_PREFIX = "$DBDIR/anim/";
const int PICTURES_ANIM_FRAMES = 8;
const int PICTURES_ANIM_RATE = 10;

QString PicturesFileName(const char* path, const char* prefix)
{
    return QString::fromLatin1(path).mid(int(qstrlen(prefix)));
}

QString PicturesName(const QString& fileName)
{
    return fileName.endsWith(".png") ? fileName.left(fileName.size() - 4) : fileName;
}

// Writes only what changed, so that a rerun leaves the files alone.
bool PicturesWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return true;
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size() && file.flush();
}

QByteArray PicturesPng(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return buffer.data();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "72");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: k4pictures <data directory>\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    if (!data.mkpath("images") || !data.mkpath("anim")) {
        std::fprintf(stderr, "k4pictures: cannot make the folders below %s\n", argv[1]);
        return 1;
    }
    // The same fonts as the programs, whatever the machine has installed.
    const QDir fonts(data.filePath("fonts"));
    for (const QString& font : fonts.entryList(QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(fonts.filePath(font));

    QSet<QString> names;
    for (int i = 0; i < bitmapsDictionarySize; ++i)
        names.insert(PicturesName(PicturesFileName(bitmapsDictionary[i].path, PICTURES_IMAGE_PREFIX)));

    QSet<QString> done;
    int failures = 0;
    for (int i = 0; i < bitmapsDictionarySize; ++i) {
        const TDictionaryEntry& row = bitmapsDictionary[i];
        const QString fileName = PicturesFileName(row.path, PICTURES_IMAGE_PREFIX);
        if (done.contains(fileName))
            continue;
        done.insert(fileName);
        const QString name = PicturesName(fileName);
        const PictureSpec spec = PictureSpecFor(row.id, name, names);
        if (!PicturesWrite(data.filePath("images/" + fileName), PicturesPng(DrawPicture(row.id, name, spec))))
            ++failures;
    }
    for (int i = 0; i < animsDictionarySize; ++i) {
        const TDictionaryEntry& row = animsDictionary[i];
        const QString fileName = PicturesFileName(row.path, PICTURES_ANIM_PREFIX);
        const QString name = fileName.left(fileName.size() - 4);
        QVector<QImage> frames;
        for (int frame = 0; frame < PICTURES_ANIM_FRAMES; ++frame)
            frames.append(DrawAnimationFrame(row.id, name, frame, PICTURES_ANIM_FRAMES));
        if (!PicturesWrite(data.filePath("anim/" + fileName), MngStream(frames, PICTURES_ANIM_RATE)))
            ++failures;
    }
    if (failures) {
        std::fprintf(stderr, "k4pictures: %d files could not be written\n", failures);
        return 1;
    }
    return 0;
}
