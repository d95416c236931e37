#pragma once

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>

#include <map>

class CDSPixmapCache;
class QMovie;
struct TDictionaryEntry;

// Pictures, animations and fonts of the user interface by numeric id, and the
// expansion of the data paths they live under. Class-wide; the application
// sets it up at start and removes it at exit.
class CDSDisplayScheme {
public:
    // Low byte: point size (10 when 0); 0x100 bold, 0x200 italic.
    using EFont = int;

    virtual ~CDSDisplayScheme();

    // Creates the pixmap cache, registers the fonts of "$DBDIR/fonts/" and
    // maps the scheme's font families onto them.
    static bool InitScheme();
    // Forgets the cached animations, destroys the pixmap cache and the
    // fallback picture.
    static void RemoveScheme();
    static bool IsSchemeInitialized() { return s_pPixmapCache != nullptr; }

    // The picture with the id, or the fallback (picture 0). The reference
    // stays valid until the id leaves the cache.
    static QPixmap& GetPixmap(long id);
    // True when the picture of this very id was delivered into `out`.
    static bool GetPixmap(long id, QPixmap& out);

    // The animation with the id, or null. With `useCache` the movie belongs
    // to the scheme and is shared; without, the caller owns it.
    static QMovie* GetAnim(int id, bool useCache);
    static void ClearAnimCache();
    static void RemovePixmapCache();

    // Dictionary paths as stored (with their $NAME head); empty when the id
    // has no row.
    static QString GetPixmapPath(long id);
    static QString GetAnimPath(long id);
    static QString GetPixmapPath(long group, long subgroup, long index);
    static bool GetPixmapPath(long group, long subgroup, long index, QString& path);
    static unsigned long GetKey(long group, long subgroup, long index);

    // Bisection over the rows [first, end) of an ascending table.
    static bool FindHalf(
        const TDictionaryEntry* table, long first, long end, unsigned long id, QString& path);

    // "$NAME/rest" -> value of NAME followed by "/rest"; trailing slashes
    // collapse to one. Other paths are kept as they are.
    static QString ConvertPath(const char* path);

    // Pictures whose file says it is a generated placeholder (PNG text
    // "placeholder"): the ids of those delivered since the last call, in
    // ascending order. Tools that list unfinished artwork per screen use it.
    static QList<unsigned long> TakeShownPlaceholders();
    static bool IsPlaceholder(long id);

    static QFont GetFont(EFont code);
    // The large font of measured values.
    static QFont GetNumericalFont();

    static const char* const FONT_FAMILY;
    static const char* const NUMERICAL_FONT_FAMILY;
    static const char* const FONTS_DIRECTORY;

private:
    static QPixmap& FallbackPixmap();
    static bool LoadPicture(unsigned long key, const QString& path, QPixmap& out);
    static void NoteShown(unsigned long key);
    static void RetireAnimations();
    static void InstallFonts();

    static CDSPixmapCache* s_pPixmapCache;
    static QPixmap* s_pFallbackPixmap;
    static std::map<int, QMovie*> s_AnimCache;
};
