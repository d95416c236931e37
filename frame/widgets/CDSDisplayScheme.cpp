/*
 * Serves user-interface pictures, animations and fonts by numeric id, all through class-wide
 * state. InitScheme creates the shared CDSPixmapCache and registers font files. GetPixmap then
 * tries the cache; on a miss it finds the file path by bisection in the picture dictionary
 * (FindHalf), expands its $NAME head (ConvertPath), loads the file with LoadPicture and stores the
 * result in the cache, with picture 0 as the fallback. Loads also record which ids came from
 * placeholder files, and deliveries of those ids are collected until TakeShownPlaceholders is
 * called. Animations live in a separate map whose forgotten movies are retired rather than
 * deleted, and RemoveScheme undoes the set-up.
 */
#include "frame/widgets/CDSDisplayScheme.h"

#include "frame/widgets/CDSDictionaries.h"
#include "frame/widgets/CDSPixmapCache.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Cached animations that the scheme forgot: callers may still hold them, so
// they live until the process ends (reachable from here, not leaked).
std::vector<QMovie*>* s_pSchemeRetiredMovies = nullptr;

// Ids whose loaded file is a placeholder, and those of them delivered since
// the last TakeShownPlaceholders; empty for finished artwork.
QSet<unsigned long>* s_pSchemePlaceholders = nullptr;
// Filled by NoteShown and emptied by TakeShownPlaceholders.
QSet<unsigned long>* s_pSchemeShownPlaceholders = nullptr;

// Font files the scheme registered with the font database: path -> id.
QMap<QString, int>* s_pSchemeRegisteredFonts = nullptr;

} // namespace

// Alias family names, which InstallFonts maps onto real families by substitution.
const char* const CDSDisplayScheme::FONT_FAMILY = "unicode";
const char* const CDSDisplayScheme::NUMERICAL_FONT_FAMILY = "numerical";
const char* const CDSDisplayScheme::FONTS_DIRECTORY = "$DBDIR/fonts/";
CDSPixmapCache* CDSDisplayScheme::s_pPixmapCache = nullptr;
QPixmap* CDSDisplayScheme::s_pFallbackPixmap = nullptr;
// Animation id to the movie the scheme owns; entries leave only by being retired.
std::map<int, QMovie*> CDSDisplayScheme::s_AnimCache;

CDSDisplayScheme::~CDSDisplayScheme() { }

// A repeated call keeps the existing cache and registers only font files not yet recorded; the
// result is always true.
bool CDSDisplayScheme::InitScheme()
{
    if (!s_pPixmapCache)
        s_pPixmapCache = new CDSPixmapCache;
    InstallFonts();
    return true;
}

void CDSDisplayScheme::InstallFonts()
{
    // The device has no font configuration: the families resolve to the
    // files shipped in the data directory, the same on every machine.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Font files are registered only when a GUI application exists, while the substitutions
        // below are inserted either way.
        if (!s_pSchemeRegisteredFonts)
            s_pSchemeRegisteredFonts = new QMap<QString, int>;
        // Qt reads a font added before its database is filled a second time
        // when it fills it: filled first, each file is read once (the CJK
        // font's character map is a large part of a program's start).
        const QFontDatabase filled;
        Q_UNUSED(filled)
        const QDir fonts(ConvertPath(FONTS_DIRECTORY));
        // Sorted by name, so fonts register in the same order on every run.
        const QStringList files = fonts.entryList(QDir::Files, QDir::Name);
        for (const QString& name : files) {
            const QString path = fonts.filePath(name);
            if (s_pSchemeRegisteredFonts->contains(path))
                continue;
            const int id = QFontDatabase::addApplicationFont(path);
            // A file that fails to register is not recorded, so the next InstallFonts tries it
            // again.
            if (id >= 0)
                s_pSchemeRegisteredFonts->insert(path, id);
        }
    }
    QFont::insertSubstitutions(QString::fromLatin1(FONT_FAMILY),
        { QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei") });
    QFont::insertSubstitution(
        QString::fromLatin1(NUMERICAL_FONT_FAMILY), QStringLiteral("DejaVu Sans Condensed"));
}

void CDSDisplayScheme::RemoveScheme()
{
    // The fonts go with the scheme: a scheme started later from another data
    // directory must not find them.
    if (s_pSchemeRegisteredFonts) {
        // The path map stays allocated and is only emptied, so a later InitScheme registers the
        // files anew.
        for (const int id : qAsConst(*s_pSchemeRegisteredFonts))
            QFontDatabase::removeApplicationFont(id);
        s_pSchemeRegisteredFonts->clear();
    }
    // Movies handed out earlier stay valid, but references returned by GetPixmap do not survive
    // the deletion of the cache below.
    RetireAnimations();
    delete s_pPixmapCache;
    s_pPixmapCache = nullptr;
    delete s_pFallbackPixmap;
    s_pFallbackPixmap = nullptr;
    delete s_pSchemePlaceholders;
    s_pSchemePlaceholders = nullptr;
    delete s_pSchemeShownPlaceholders;
    s_pSchemeShownPlaceholders = nullptr;
}

void CDSDisplayScheme::RetireAnimations()
{
    // With nothing to retire, the retired list is not created.
    if (s_AnimCache.empty())
        return;
    if (!s_pSchemeRetiredMovies)
        s_pSchemeRetiredMovies = new std::vector<QMovie*>;
    for (const auto& entry : s_AnimCache)
        s_pSchemeRetiredMovies->push_back(entry.second);
    // Later cached GetAnim calls load fresh movies for these ids.
    s_AnimCache.clear();
}

void CDSDisplayScheme::ClearAnimCache()
{
    RetireAnimations();
}

void CDSDisplayScheme::RemovePixmapCache()
{
    // Keeps the cache object, so IsSchemeInitialized stays true, but drops every picture, and
    // references returned earlier go stale.
    if (s_pPixmapCache)
        s_pPixmapCache->Empty();
}

QPixmap& CDSDisplayScheme::FallbackPixmap()
{
    // Built once, on first need, from picture 0 through the out-parameter GetPixmap; when picture
    // 0 cannot be loaded it stays a null picture, and the id check in that method stops any
    // recursion.
    if (!s_pFallbackPixmap) {
        s_pFallbackPixmap = new (std::nothrow) QPixmap;
        if (!s_pFallbackPixmap)
            qFatal("Total failure!");
        GetPixmap(0, *s_pFallbackPixmap);
    }
    return *s_pFallbackPixmap;
}

bool CDSDisplayScheme::LoadPicture(unsigned long key, const QString& path, QPixmap& out)
{
    // The dictionary path is expanded before reading, as with every file the scheme loads.
    QImageReader reader(ConvertPath(path.toLatin1().constData()));
    const QImage image = reader.read();
    // As QPixmap::load: a failed load leaves a null picture.
    out = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    if (out.isNull())
        return false;
    // Any non-empty "placeholder" text marks the id, and a later successful load of an ordinary
    // file unmarks it.
    if (!image.text(QStringLiteral("placeholder")).isEmpty()) {
        if (!s_pSchemePlaceholders)
            s_pSchemePlaceholders = new QSet<unsigned long>;
        s_pSchemePlaceholders->insert(key);
    } else if (s_pSchemePlaceholders) {
        s_pSchemePlaceholders->remove(key);
    }
    return true;
}

void CDSDisplayScheme::NoteShown(unsigned long key)
{
    // Only ids already marked as placeholders are recorded.
    if (!s_pSchemePlaceholders || !s_pSchemePlaceholders->contains(key))
        return;
    if (!s_pSchemeShownPlaceholders)
        s_pSchemeShownPlaceholders = new QSet<unsigned long>;
    s_pSchemeShownPlaceholders->insert(key);
}

bool CDSDisplayScheme::IsPlaceholder(long id)
{
    // Uses the same cast as GetPixmap, so a negative id checks the same key it was loaded under.
    return s_pSchemePlaceholders && s_pSchemePlaceholders->contains(static_cast<unsigned long>(id));
}

QList<unsigned long> CDSDisplayScheme::TakeShownPlaceholders()
{
    QList<unsigned long> shown;
    if (s_pSchemeShownPlaceholders) {
        // Set order is unspecified, hence the sort; because the set is cleared, an id is reported
        // again only after it is delivered again.
        shown = s_pSchemeShownPlaceholders->values();
        s_pSchemeShownPlaceholders->clear();
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Tries a cache hit first, then a load into the cache, then the fallback, which is also used when
// the scheme has no cache. The returned reference points into the cache, so Empty, or a later
// insertion that evicts the id, invalidates it.
QPixmap& CDSDisplayScheme::GetPixmap(long id)
{
    const unsigned long key = static_cast<unsigned long>(id);
    if (s_pPixmapCache) {
        if (s_pPixmapCache->Contains(key)) {
            NoteShown(key);
            return s_pPixmapCache->Take(key);
        }
        const QString path = GetPixmapPath(id);
        if (!path.isEmpty()) {
            // One shared buffer serves every load; it is reset after the copy so that it keeps no
            // picture alive.
            static QPixmap buffer;
            if (LoadPicture(key, path, buffer)) {
                NoteShown(key);
                s_pPixmapCache->Insert(key, buffer);
                // The cache holds its own copy now.
                buffer = QPixmap();
                // After Insert the id is at the front of the recency list and cannot be evicted by
                // its own insertion, so Take finds it.
                return s_pPixmapCache->Take(key);
            }
        }
    }
    return FallbackPixmap();
}

// Unlike the reference version, this one loads even without a cache. With no dictionary row, `out`
// is left as it was; when loading fails, `out` receives picture 0 (or a null picture) and the
// result is still false.
bool CDSDisplayScheme::GetPixmap(long id, QPixmap& out)
{
    const unsigned long key = static_cast<unsigned long>(id);
    if (s_pPixmapCache && s_pPixmapCache->Contains(key)) {
        NoteShown(key);
        out = s_pPixmapCache->Take(key);
        return true;
    }
    const QString path = GetPixmapPath(id);
    if (path.isEmpty())
        return false;
    if (LoadPicture(key, path, out)) {
        NoteShown(key);
        if (s_pPixmapCache)
            s_pPixmapCache->Insert(key, out);
        return true;
    }
    // The id check keeps a failure of picture 0 itself from recursing.
    if (id != 0)
        GetPixmap(0, out);
    return false;
}

QMovie* CDSDisplayScheme::GetAnim(int id, bool useCache)
{
    // Without `useCache`, a cached movie is ignored and a new one is made on each call.
    if (useCache) {
        const auto cached = s_AnimCache.find(id);
        if (cached != s_AnimCache.end())
            return cached->second;
    }
    const QString path = GetAnimPath(id);
    if (path.isEmpty())
        return nullptr;
    const QString file = ConvertPath(path.toLatin1().constData());
    // A missing file, or a directory, gives null before any movie is built.
    if (!QFileInfo(file).isFile())
        return nullptr;
    QMovie* movie = new QMovie(file);
    // A movie only checks the file's signature; garbage behind a good one
    // shows up when the first frame is read.
    if (!movie->isValid() || QImageReader(file).read().isNull()) {
        delete movie;
        return nullptr;
    }
    // Decoded frames are kept, so later loops do not read the file again.
    movie->setCacheMode(QMovie::CacheAll);
    if (useCache)
        s_AnimCache[id] = movie;
    return movie;
}

QString CDSDisplayScheme::GetPixmapPath(long id)
{
    QString path;
    // FindHalf leaves `path` untouched when the id has no row, so it stays empty.
    FindHalf(bitmapsDictionary, 0, bitmapsDictionarySize, static_cast<unsigned long>(id), path);
    return path;
}

QString CDSDisplayScheme::GetAnimPath(long id)
{
    QString path;
    FindHalf(animsDictionary, 0, animsDictionarySize, static_cast<unsigned long>(id), path);
    return path;
}

QString CDSDisplayScheme::GetPixmapPath(long group, long subgroup, long index)
{
    return GetPixmapPath(static_cast<long>(GetKey(group, subgroup, index)));
}

bool CDSDisplayScheme::GetPixmapPath(long group, long subgroup, long index, QString& path)
{
    return FindHalf(bitmapsDictionary, 0, bitmapsDictionarySize, GetKey(group, subgroup, index), path);
}

// The fields are ORed without masking, so keys stay distinct only while subgroup and index are
// below 4096; for example, (1, 2, 3) gives 0x1002003.
unsigned long CDSDisplayScheme::GetKey(long group, long subgroup, long index)
{
    return (static_cast<unsigned long>(group) << 24) | (static_cast<unsigned long>(subgroup) << 12)
        | static_cast<unsigned long>(index);
}

bool CDSDisplayScheme::FindHalf(
    const TDictionaryEntry* table, long first, long end, unsigned long id, QString& path)
{
    // An empty range has no row to look at.
    if (!table || end <= first)
        return false;
    // In a one-row range `mid` would be `end`, but there the two end checks and the bounds check
    // settle the search before `mid` is read.
    const long mid = end - first == 1 ? end : (first + end) / 2;
    if (table[first].id == id) {
        path = QString::fromLatin1(table[first].path);
        return true;
    }
    if (table[end - 1].id == id) {
        path = QString::fromLatin1(table[end - 1].path);
        return true;
    }
    // An id outside the range's end values cannot be present in an ascending table.
    if (table[first].id > id || table[end - 1].id < id)
        return false;
    // Example: with ids 10, 20, 30, 40 and id 30, neither end matches and mid is 2; 30 is not
    // above 30, so [2, 4) is searched and its first row matches.
    if (table[mid].id > id)
        return FindHalf(table, first, mid, id, path);
    return FindHalf(table, mid, end, id, path);
}

// Example: 0x10C gives 12 point bold, 0x20C gives 12 point italic, and 0 gives 10 point normal
// upright.
QFont CDSDisplayScheme::GetFont(EFont code)
{
    QFont font(QString::fromLatin1(FONT_FAMILY), 10);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    if ((code & 0xFF) > 0)
        font.setPointSize(code & 0xFF);
    font.setWeight((code & 0x100) ? QFont::Bold : QFont::Normal);
    font.setItalic((code & 0x200) != 0);
    return font;
}

QFont CDSDisplayScheme::GetNumericalFont()
{
    QFont font(QString::fromLatin1(NUMERICAL_FONT_FAMILY), 24);
    font.setWeight(QFont::Bold);
    font.setItalic(false);
    return font;
}

// Example: "$DBDIR/fonts/" with DBDIR set to /data gives "/data" + "/fonts" + "/" =
// "/data/fonts/". A null or empty path gives an empty string.
QString CDSDisplayScheme::ConvertPath(const char* path)
{
    if (!path || !*path)
        return QString("");

    QString copy = QString::fromLocal8Bit(path);
    bool trailingSlash = false;
    // Any number of trailing slashes is removed here, and a single one is put back at the end.
    while (copy.endsWith('/')) {
        copy.chop(1);
        trailingSlash = true;
    }

    QString result;
    if (copy.startsWith('$')) {
        const int slash = copy.indexOf('/');
        // The name runs from after the $ to the first slash, or to the end when there is no slash.
        const QString name = copy.mid(1, slash < 0 ? -1 : slash - 1);
        // An unset variable gives an empty value, so "$X/a" becomes "/a".
        result = QString::fromLocal8Bit(qgetenv(name.toLocal8Bit().constData()));
        if (slash >= 0)
            result += copy.mid(slash);
    } else {
        result = copy;
    }

    if (trailingSlash)
        result += '/';
    return result;
}
