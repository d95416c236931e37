// k4pictures <data directory>: draws one file for every picture and every
// animation of the display scheme's dictionaries into <data>/images/ and
// <data>/anim/. Two runs give identical bytes.
//
// k4pictures --sheet <folder> [<data directory>]: writes contact sheets, one
// or more PNG pages per dictionary group, every picture at its size on a
// checkerboard with its name under it (placeholders named in red); fails
// when a picture is one colour only and its name does not say it is a
// plain surface.

#include "frame/widgets/CDSDictionaries.h"
#include "tools/cli/CommandLine.h"
#include "tools/pictures/MngWriter.h"
#include "tools/pictures/PictureArtist.h"
#include "tools/pictures/PictureSizes.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMap>
#include <QPainter>
#include <QImageWriter>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>
#include <vector>

namespace {

const char* const PICTURES_IMAGE_PREFIX = "$DBDIR/images/";
const char* const PICTURES_ANIM_PREFIX = "$DBDIR/anim/";
// Each animation is drawn as this many frames, numbered 0 to 7, and the frames go with
// PICTURES_ANIM_RATE to MngStream as one file.
const int PICTURES_ANIM_FRAMES = 8;
const int PICTURES_ANIM_RATE = 10;

// Drops as many leading characters as the prefix has. For example, "$DBDIR/anim/spin.mng" with the
// anim prefix gives "spin.mng".
QString PicturesFileName(const char* path, const char* prefix)
{
    return QString::fromLatin1(path).mid(int(qstrlen(prefix)));
}

// Strips a trailing ".png", so "arrow.png" becomes "arrow"; a name without that ending comes back
// unchanged. The bare name is what drawing and the plain-surface check use.
QString PicturesName(const QString& fileName)
{
    return fileName.endsWith(".png") ? fileName.left(fileName.size() - 4) : fileName;
}

// Writes only what changed, so that a rerun leaves the files alone.
bool PicturesWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // If the file already holds exactly these bytes, it is left untouched, so its modification
    // time stays too. A missing file fails this open and falls through to writing.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return true;
    // The read handle has to be closed before the same QFile is reopened for writing.
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Success needs every byte written and the flush to succeed, so a short write counts as a
    // failure for the caller.
    return file.write(bytes) == bytes.size() && file.flush();
}

// Picture names that say they are a plain surface (or a piece of one).
bool PicturesMayBePlain(const QString& name)
{
    // Matching is by substring, so a name like "menu-bg-top" matches "bg". Any name holding one of
    // these words is excused from the one-colour check.
    static const char* const words[] = { "background", "bg", "center", "middle", "border", "blend",
        "transparent", "corner", "keyboard-", "tablerow", "focus", "frame", "surface" };
    for (const char* word : words)
        if (name.contains(QLatin1String(word)))
            return true;
    return false;
}

bool PicturesOneColour(const QImage& image)
{
    // Converting to ARGB32 lets each pixel be compared as one QRgb including alpha. A picture that
    // differs only in transparency is therefore not one colour.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        // Reads scan lines directly and returns at the first pixel that differs from the top-left
        // one.
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (line[x] != first)
                return false;
    }
    return true;
}

// One contact-sheet entry: the bare name printed under the picture, and the drawn picture, whose
// placeholder flag turns the label red.
struct PicturesSheetItem {
    QString name;
    ArtPicture picture;
};

// Pages are always this wide and grow downward row by row, up to SHEET_MAX_HEIGHT, before a new
// page starts. SHEET_GAP separates cells and edges, and SHEET_NAME_HEIGHT is the label strip under
// each picture.
const int SHEET_WIDTH = 1000;
const int SHEET_MAX_HEIGHT = 1400;
const int SHEET_GAP = 8;
const int SHEET_NAME_HEIGHT = 13;

// Lays the pictures of one group out in rows and writes the pages.
int PicturesWriteSheets(const QDir& folder, uint32_t group, const QVector<PicturesSheetItem>& items)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    // The same metrics size the cells and elide the labels, so layout and drawing agree on text
    // widths.
    const QFontMetrics metrics(font);
    struct Placed {
        int item;
        QRect cell;
    };
    // pages holds the placed cells of each page, and heights holds the image height each page
    // needs, starting at one gap.
    QVector<QVector<Placed>> pages(1);
    QVector<int> heights(1, SHEET_GAP);
    int x = SHEET_GAP;
    int rowTop = SHEET_GAP;
    int rowHeight = 0;
    for (int i = 0; i < items.size(); ++i) {
        const QSize size = items[i].picture.image.size();
        // A cell is as wide as the wider of picture and name, capped at the usable width 1000 -
        // 2*8 = 984. For example, a 40-pixel picture whose name advances 70 pixels gets a 70-pixel
        // cell.
        const int width = qMin(SHEET_WIDTH - 2 * SHEET_GAP,
            qMax(size.width(), metrics.horizontalAdvance(items[i].name)));
        const int height = size.height() + SHEET_NAME_HEIGHT;
        // Wraps to a new row when the cell would pass the right margin at 992. The first cell of a
        // row never wraps, so an oversized cell still gets a row of its own.
        if (x + width > SHEET_WIDTH - SHEET_GAP && x > SHEET_GAP) {
            x = SHEET_GAP;
            rowTop += rowHeight + SHEET_GAP;
            rowHeight = 0;
        }
        // Starts a new page when the cell would pass 1400 pixels, but only if the page already
        // holds something. A picture taller than a page is thus placed alone and no page stays
        // empty.
        if (rowTop + height > SHEET_MAX_HEIGHT && !pages.last().isEmpty() && rowTop > SHEET_GAP) {
            pages.append(QVector<Placed>());
            heights.append(SHEET_GAP);
            x = SHEET_GAP;
            rowTop = SHEET_GAP;
            rowHeight = 0;
        }
        pages.last().append({ i, QRect(x, rowTop, width, height) });
        x += width + SHEET_GAP;
        rowHeight = qMax(rowHeight, height);
        // Recomputed after every placement, so each page's height ends as the bottom of its last
        // row plus one gap.
        heights.last() = rowTop + rowHeight + SHEET_GAP;
    }
    int failures = 0;
    for (int page = 0; page < pages.size(); ++page) {
        QImage sheet(SHEET_WIDTH, heights[page], QImage::Format_ARGB32);
        sheet.fill(QColor(250, 250, 250));
        QPainter p(&sheet);
        p.setFont(font);
        for (const Placed& placed : pages[page]) {
            const PicturesSheetItem& item = items[placed.item];
            const QRect area(placed.cell.topLeft(), item.picture.image.size());
            // Draws 4-pixel checks under the picture's own area only, clipped at its right and
            // bottom edges, so transparent pixels show. Squares alternate by the parity of (cx +
            // cy) / 4.
            for (int cy = 0; cy < area.height(); cy += 4)
                for (int cx = 0; cx < area.width(); cx += 4)
                    p.fillRect(QRect(area.left() + cx, area.top() + cy, qMin(4, area.width() - cx),
                                   qMin(4, area.height() - cy)),
                        ((cx + cy) / 4) % 2 ? QColor(200, 200, 200) : QColor(255, 255, 255));
            p.drawImage(area.topLeft(), item.picture.image);
            p.setPen(item.picture.placeholder ? QColor(220, 0, 0) : QColor(40, 40, 40));
            // The label sits in the strip just below the picture area rather than at the bottom of
            // the cell, elided to the cell width.
            p.drawText(QRect(placed.cell.left(), area.bottom() + 1, placed.cell.width(), SHEET_NAME_HEIGHT),
                Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(item.name, Qt::ElideRight, placed.cell.width()));
        }
        p.end();
        // Pages are named by group number and 1-based page; group 3 with two pages gives
        // group3-1.png and group3-2.png.
        const QString file = folder.filePath(QStringLiteral("group%1-%2.png").arg(group).arg(page + 1));
        // A page that cannot be saved is counted while the remaining pages are still written.
        if (!sheet.save(file, "png"))
            ++failures;
    }
    return failures;
}

int PicturesSheets(const QString& folderPath)
{
    const QDir folder(folderPath);
    // mkpath(".") creates the folder with any missing parents and also succeeds when it already
    // exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "k4pictures: cannot make the folder %s\n", qPrintable(folderPath));
        return 1;
    }
    QSet<QString> names;
    // Every bare name is collected before drawing, because PictureSpecFor is given the whole set
    // for each picture.
    for (int i = 0; i < bitmapsDictionarySize; ++i)
        names.insert(PicturesName(PicturesFileName(bitmapsDictionary[i].path, PICTURES_IMAGE_PREFIX)));
    QMap<uint32_t, QVector<PicturesSheetItem>> groups;
    QSet<QString> done;
    int plainFaults = 0;
    int placeholders = 0;
    for (int i = 0; i < bitmapsDictionarySize; ++i) {
        const TDictionaryEntry& row = bitmapsDictionary[i];
        const QString name = PicturesName(PicturesFileName(row.path, PICTURES_IMAGE_PREFIX));
        // Rows sharing a bare name are drawn once, with the id of the first such row.
        if (done.contains(name))
            continue;
        done.insert(name);
        const ArtPicture picture = DrawPicture(row.id, name, PictureSpecFor(row.id, name, names));
        if (picture.placeholder)
            ++placeholders;
        // A one-colour picture is reported but still placed on its sheet; the fault only changes
        // the exit status.
        if (PicturesOneColour(picture.image) && !PicturesMayBePlain(name)) {
            std::fprintf(stderr, "k4pictures: %s (0x%x) is one colour only\n", qPrintable(name), row.id);
            ++plainFaults;
        }
        // Groups are keyed by the top 8 bits of the id. QMap iterates keys in ascending order, so
        // sheets are written in a fixed order.
        groups[row.id >> 24].append({ name, picture });
    }
    int failures = 0;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group)
        failures += PicturesWriteSheets(folder, group.key(), group.value());
    std::printf("k4pictures: sheets of %d groups in %s, %d placeholders\n", int(groups.size()),
        qPrintable(folderPath), placeholders);
    if (failures)
        std::fprintf(stderr, "k4pictures: %d sheets could not be written\n", failures);
    // Exits with 1 when any page failed to save or any picture was one colour without a
    // plain-surface name.
    return failures || plainFaults ? 1 : 0;
}

// Encodes into memory so PicturesWrite can compare the bytes with the file on disk before touching
// it.
QByteArray PicturesPng(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return buffer.data();
}

} // namespace

const char PICTURES_USAGE[]
    = "usage: k4pictures DATA-FOLDER\n"
      "       k4pictures --sheet FOLDER [DATA-FOLDER]\n"
      "Draws a file for every picture and animation of the display scheme into\n"
      "DATA-FOLDER/images/ and DATA-FOLDER/anim/, with the fonts of DATA-FOLDER/fonts/.\n"
      "--sheet writes contact sheets of every picture into FOLDER instead.\n";

int main(int argc, char** argv)
{
    // Before the application, which would take Qt's own options.
    k4cli::CommandLine line(argc, argv, PICTURES_USAGE, { { "--sheet", k4cli::VALUE } });
    if (line.Done())
        return line.Status();
    const bool sheets = line.Has("--sheet");
    const std::vector<const char*>& folders = line.Positional();
    // With --sheet, zero or one positional folder is accepted, since the data folder there only
    // supplies fonts. Without --sheet, exactly one is required.
    if (sheets ? folders.size() > 1 : folders.size() != 1)
        return line.Refuse(sheets ? "one data folder at most" : "one data folder");
    if (sheets && !k4cli::CommandLine::NamesPath(line.Value("--sheet").c_str()))
        return line.Refuse("no sheets folder");

    // The offscreen platform lets drawing run without a display; a value the caller already set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fixed font DPI keeps text size from depending on the machine's screen settings; a value
    // the caller set is kept.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "72");
    // Without a runtime folder Qt makes "runtime-<user>" in the temporary
    // folder and leaves it there: a folder of the run's own, removed at its end.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Qt sees the program's name only.
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    if (sheets) {
        if (!folders.empty()) {
            const QDir fonts(QDir(QString::fromLocal8Bit(folders[0])).filePath("fonts"));
            for (const QString& font : fonts.entryList(QDir::Files, QDir::Name))
                QFontDatabase::addApplicationFont(fonts.filePath(font));
        }
        return PicturesSheets(QString::fromLocal8Bit(line.Value("--sheet").c_str()));
    }
    // folders[0] exists here because the check above demanded exactly one folder without --sheet.
    const QDir data(QString::fromLocal8Bit(folders[0]));
    if (!data.mkpath("images") || !data.mkpath("anim")) {
        std::fprintf(stderr, "k4pictures: cannot make the folders below %s\n", folders[0]);
        return 1;
    }
    // The same fonts as the programs, whatever the machine has installed.
    const QDir fonts(data.filePath("fonts"));
    // Fonts are registered in name order, so every run adds them in the same sequence.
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
        // Unlike the sheet mode, duplicates are detected by file name with its extension, and each
        // file is written once.
        if (done.contains(fileName))
            continue;
        done.insert(fileName);
        const QString name = PicturesName(fileName);
        const PictureSpec spec = PictureSpecFor(row.id, name, names);
        // A failed write is counted and the loop goes on, so one bad file does not stop the
        // others.
        if (!PicturesWrite(data.filePath("images/" + fileName), PicturesPng(DrawPicture(row.id, name, spec).image)))
            ++failures;
    }
    for (int i = 0; i < animsDictionarySize; ++i) {
        const TDictionaryEntry& row = animsDictionary[i];
        const QString fileName = PicturesFileName(row.path, PICTURES_ANIM_PREFIX);
        // Drops the last four characters whatever they are, so "spin.mng" gives "spin".
        const QString name = fileName.left(fileName.size() - 4);
        QVector<QImage> frames;
        for (int frame = 0; frame < PICTURES_ANIM_FRAMES; ++frame)
            frames.append(DrawAnimationFrame(row.id, name, frame, PICTURES_ANIM_FRAMES));
        // Each animation goes through the same compare-before-write step as the pictures.
        if (!PicturesWrite(data.filePath("anim/" + fileName), MngStream(frames, PICTURES_ANIM_RATE)))
            ++failures;
    }
    // The exit status is 1 if any picture or animation file could not be written, after all of
    // them were attempted.
    if (failures) {
        std::fprintf(stderr, "k4pictures: %d files could not be written\n", failures);
        return 1;
    }
    return 0;
}
