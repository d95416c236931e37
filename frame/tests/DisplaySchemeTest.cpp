/*
 * Tests CDSDisplayScheme, the static mapping from numeric ids to pictures, animations and fonts.
 * Ids are looked up in bitmapsDictionary and animsDictionary, whose paths start with $DBDIR and
 * are expanded by ConvertPath from the environment. Pictures pass through a cache with a shared
 * fallback picture, and delivered pictures whose file carries a placeholder text are noted. The
 * fixture points DBDIR at a fresh directory and calls InitScheme, so each test writes only the
 * files it needs; RemoveScheme in SetUp and TearDown keeps the static state from leaking between
 * tests. Some tests switch to the generated data set to check real artwork, fonts and animations.
 */
#include "frame/widgets/CDSDisplayScheme.h"

#include "frame/widgets/CDSDictionaries.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QList>
#include <QMovie>
#include <QPixmap>

#include <memory>

TEST(CDSDisplayScheme, ConvertPathExpandsLeadingVariable)
{
    // Only a leading $VARIABLE is expanded, and an unset one expands to nothing, so
    // $K4_TEST_UNSET/images/x.png gives /images/x.png. A trailing run of slashes collapses to one,
    // as $K4_TEST_DATA/// gives /data/, but doubled slashes inside the path stay.
    qputenv("K4_TEST_DATA", "/data");
    qunsetenv("K4_TEST_UNSET");
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        { "", "" },
        { "$K4_TEST_DATA/", "/data/" },
        { "$K4_TEST_DATA///", "/data/" },
        { "$K4_TEST_DATA", "/data" },
        { "$K4_TEST_DATA/images/x.png", "/data/images/x.png" },
        { "$K4_TEST_DATA/a//b/", "/data/a//b/" },
        { "$K4_TEST_UNSET/images/x.png", "/images/x.png" },
        { "$K4_TEST_UNSET", "" },
        { "$K4_TEST_UNSET/", "/" },
        { "abc//", "abc/" },
        { "/tmp//", "/tmp/" },
        { "/", "/" },
        { "a/$K4_TEST_DATA/b", "a/$K4_TEST_DATA/b" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDSDisplayScheme::ConvertPath(c.path), QString(c.expected)) << c.path;
    // A null path is accepted and gives an empty string.
    EXPECT_TRUE(CDSDisplayScheme::ConvertPath(nullptr).isEmpty());
    // Unset again so later tests don't see the variable.
    qunsetenv("K4_TEST_DATA");
}

namespace {

// Blue marks the fallback picture and red the real one, so the top-left pixel tells which file a
// pixmap came from.
const QColor SCHEME_TEST_NULL_COLOUR(0, 0, 255);
const QColor SCHEME_TEST_COLOUR(255, 0, 0);

// A scheme set up afresh over a data directory of the test's own.
class DisplaySchemeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Any scheme from an earlier test is dropped before DBDIR is changed, so the scheme built
        // below starts over this test's directory.
        CDSDisplayScheme::RemoveScheme();
        m_data = k4test::Sysroot() + "/data";
        QDir().mkpath(m_data);
        qputenv("DBDIR", m_data.toLocal8Bit());
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    }
    void TearDown() override
    {
        CDSDisplayScheme::RemoveScheme();
        qunsetenv("DBDIR");
    }

    // Test files go under images/ because the dictionary picture paths are $DBDIR/images/....
    QString Image(const QString& name) const { return m_data + "/images/" + name; }
    // Writes the 8 by 8 blue jxnullbitmap.png that the tests treat as the fallback. Tests that
    // skip this see a null fallback instead.
    void WriteNullPicture() const
    {
        ASSERT_TRUE(k4test::WriteImage(Image("jxnullbitmap.png"), QSize(8, 8), SCHEME_TEST_NULL_COLOUR));
    }

    QString m_data;
};

// Only the top-left pixel is read: every test picture is filled with one colour.
QColor SchemeTestColour(const QPixmap& picture)
{
    return picture.toImage().pixelColor(0, 0);
}

} // namespace

TEST_F(DisplaySchemeTest, PathsOfEveryDictionaryRow)
{
    // Every row must give back its own path. Where ids jump by more than one, the id just after a
    // row must give nothing, so a lookup that returned the nearest row would fail here.
    for (int i = 0; i < bitmapsDictionarySize; ++i) {
        const TDictionaryEntry& row = bitmapsDictionary[i];
        ASSERT_EQ(CDSDisplayScheme::GetPixmapPath(long(row.id)), QString(row.path)) << std::hex << row.id;
        // Every gap between two rows has no path.
        if (i + 1 < bitmapsDictionarySize && bitmapsDictionary[i + 1].id > row.id + 1) {
            ASSERT_TRUE(CDSDisplayScheme::GetPixmapPath(long(row.id + 1)).isEmpty())
                << std::hex << row.id + 1;
        }
    }
    for (int i = 0; i < animsDictionarySize; ++i)
        EXPECT_EQ(
            CDSDisplayScheme::GetAnimPath(long(animsDictionary[i].id)), QString(animsDictionary[i].path));

    // Fixed samples: a path may have no extension, as 0x900E005 shows, and ids without a row give
    // empty strings.
    EXPECT_EQ(CDSDisplayScheme::GetPixmapPath(0x4000032), "$DBDIR/images/mv_batterynormal.png");
    EXPECT_EQ(CDSDisplayScheme::GetPixmapPath(0x900E005), "$DBDIR/images/mv_st_back");
    EXPECT_EQ(CDSDisplayScheme::GetAnimPath(0x1000), "$DBDIR/anim/mv_upgradesensorwizard_flash_anim.mng");
    EXPECT_TRUE(CDSDisplayScheme::GetPixmapPath(0x9028003).isEmpty());
    EXPECT_TRUE(CDSDisplayScheme::GetPixmapPath(0xFFFFFFFFL).isEmpty());
    EXPECT_TRUE(CDSDisplayScheme::GetAnimPath(0x3002).isEmpty());
    EXPECT_TRUE(CDSDisplayScheme::GetAnimPath(5).isEmpty());
}

TEST_F(DisplaySchemeTest, KeysFromTheirThreeParts)
{
    // The results equal the first part shifted left 24 bits, plus the second shifted 12, plus the
    // third. So 8, 3, 0x19 gives 0x8003019, and 0x90, 0x28, 2 gives 0x90028002.
    EXPECT_EQ(CDSDisplayScheme::GetKey(8, 3, 0x19), 0x8003019ul);
    EXPECT_EQ(CDSDisplayScheme::GetKey(0x90, 0x28, 2), 0x90028002ul);
    // The three-part form builds its key the same way, so 4, 0, 0x32 is 0x4000032.
    EXPECT_EQ(CDSDisplayScheme::GetPixmapPath(4, 0, 0x32), "$DBDIR/images/mv_batterynormal.png");
    QString path = "untouched";
    // A key with no row returns false and leaves the out-parameter as it was.
    EXPECT_FALSE(CDSDisplayScheme::GetPixmapPath(3, 0, 1, path));
    EXPECT_EQ(path, "untouched");
    EXPECT_TRUE(CDSDisplayScheme::GetPixmapPath(9, 0x28, 2, path));
    EXPECT_EQ(path, "$DBDIR/images/mv_csd_iconskcrdsavedata.png");
}

TEST_F(DisplaySchemeTest, SearchRejectsOutsideIdsWithoutRecursing)
{
    // Rows out of order: a search that went on past its first checks would
    // find the id in the middle row.
    const TDictionaryEntry below[] = { { 10, "a" }, { 0, "middle" }, { 20, "b" } };
    const TDictionaryEntry above[] = { { 0, "a" }, { 30, "middle" }, { 20, "b" } };
    QString path = "untouched";
    // Over the range 0 to 3, the first and last rows bound the search. 0 is below 10 and 30 is
    // above 20, so both fail although the middle row holds them.
    EXPECT_FALSE(CDSDisplayScheme::FindHalf(below, 0, 3, 0, path));
    EXPECT_FALSE(CDSDisplayScheme::FindHalf(above, 0, 3, 30, path));
    // An empty range reads no row, not even the one at its end.
    EXPECT_FALSE(CDSDisplayScheme::FindHalf(below, 1, 1, 0, path));
    EXPECT_FALSE(CDSDisplayScheme::FindHalf(below, 2, 1, 0, path));
    // None of the failed searches wrote to path.
    EXPECT_EQ(path, "untouched");
    // 20 is the last row's id and is found inside the range.
    EXPECT_TRUE(CDSDisplayScheme::FindHalf(below, 0, 3, 20, path));
    EXPECT_EQ(path, "b");
}

TEST_F(DisplaySchemeTest, PictureIsReadOnceAndServedFromTheCache)
{
    WriteNullPicture();
    ASSERT_TRUE(k4test::WriteImage(Image("mv_batterynormal.png"), QSize(30, 18), SCHEME_TEST_COLOUR));
    // The first read goes to disk and gives the 30 by 18 red picture.
    const QPixmap first = CDSDisplayScheme::GetPixmap(0x4000032);
    EXPECT_EQ(first.size(), QSize(30, 18));
    EXPECT_EQ(SchemeTestColour(first), SCHEME_TEST_COLOUR);

    // With the file deleted, a read can only come from the cache. The equal cacheKey shows the
    // very same pixmap is handed back.
    ASSERT_TRUE(QFile::remove(Image("mv_batterynormal.png")));
    EXPECT_EQ(CDSDisplayScheme::GetPixmap(0x4000032).cacheKey(), first.cacheKey());
    QPixmap out;
    EXPECT_TRUE(CDSDisplayScheme::GetPixmap(0x4000032, out));
    EXPECT_EQ(out.size(), QSize(30, 18));

    // Emptied, the cache must read the file again, which is gone now.
    CDSDisplayScheme::RemovePixmapCache();
    // With cache and file both gone, the 8 by 8 blue fallback comes back. The out form reports
    // false and fills out with that fallback.
    EXPECT_EQ(CDSDisplayScheme::GetPixmap(0x4000032).size(), QSize(8, 8));
    EXPECT_FALSE(CDSDisplayScheme::GetPixmap(0x4000032, out));
    EXPECT_EQ(SchemeTestColour(out), SCHEME_TEST_NULL_COLOUR);
}

TEST_F(DisplaySchemeTest, PlaceholderPicturesAreNotedEachTimeTheyAreDelivered)
{
    WriteNullPicture();
    // A PNG text entry under the key placeholder marks a file as a placeholder. The second icon is
    // written without one.
    QImage placeholder(16, 16, QImage::Format_ARGB32);
    placeholder.fill(SCHEME_TEST_COLOUR);
    placeholder.setText(QStringLiteral("placeholder"), QStringLiteral("mv_iconsksave"));
    ASSERT_TRUE(placeholder.save(Image("mv_iconsksave.png"), "png"));
    ASSERT_TRUE(k4test::WriteImage(Image("mv_iconskopen.png"), QSize(16, 16), SCHEME_TEST_COLOUR));

    // The noted list starts empty, and taking it empties it, so a second take returns nothing.
    EXPECT_TRUE(CDSDisplayScheme::TakeShownPlaceholders().isEmpty());
    CDSDisplayScheme::GetPixmap(0x4002000);
    CDSDisplayScheme::GetPixmap(0x4002001);
    // Only 0x4002001 is noted, the id whose file carries the text, and IsPlaceholder agrees for
    // both ids.
    EXPECT_EQ(CDSDisplayScheme::TakeShownPlaceholders(), QList<unsigned long>{ 0x4002001 });
    EXPECT_TRUE(CDSDisplayScheme::TakeShownPlaceholders().isEmpty());
    EXPECT_TRUE(CDSDisplayScheme::IsPlaceholder(0x4002001));
    EXPECT_FALSE(CDSDisplayScheme::IsPlaceholder(0x4002000));

    // Served from the cache, by either form, it is noted again.
    QPixmap out;
    EXPECT_TRUE(CDSDisplayScheme::GetPixmap(0x4002001, out));
    EXPECT_EQ(CDSDisplayScheme::TakeShownPlaceholders(), QList<unsigned long>{ 0x4002001 });

    // Finished artwork read afresh is no placeholder any more.
    ASSERT_TRUE(k4test::WriteImage(Image("mv_iconsksave.png"), QSize(16, 16), SCHEME_TEST_COLOUR));
    CDSDisplayScheme::RemovePixmapCache();
    CDSDisplayScheme::GetPixmap(0x4002001);
    EXPECT_FALSE(CDSDisplayScheme::IsPlaceholder(0x4002001));
    EXPECT_TRUE(CDSDisplayScheme::TakeShownPlaceholders().isEmpty());
}

TEST_F(DisplaySchemeTest, PicturesThatCannotBeHadFallBackToPictureZero)
{
    WriteNullPicture();
    ASSERT_TRUE(k4test::WriteFile(Image("mv_batterycritical.png"), "not a picture at all"));
    struct Case {
        long id;
        const char* what;
    } cases[] = {
        { 0x4000033, "garbage bytes" },
        { 0x4000034, "file missing" },
        { 0x900E005, "file missing, path without extension" },
    };
    for (const Case& c : cases) {
        // out starts at 5 by 5 so the test can see it replaced by the 8 by 8 fallback.
        QPixmap out(5, 5);
        EXPECT_FALSE(CDSDisplayScheme::GetPixmap(c.id, out)) << c.what;
        EXPECT_EQ(out.size(), QSize(8, 8)) << c.what;
        EXPECT_EQ(SchemeTestColour(out), SCHEME_TEST_NULL_COLOUR) << c.what;
        EXPECT_EQ(CDSDisplayScheme::GetPixmap(c.id).size(), QSize(8, 8)) << c.what;
    }
    // Not in the dictionary: the fallback, and `out` left alone.
    QPixmap out(5, 5);
    // An id with no dictionary row returns false without touching out, while the reference form
    // still gives the fallback.
    EXPECT_FALSE(CDSDisplayScheme::GetPixmap(0x3000001, out));
    EXPECT_EQ(out.size(), QSize(5, 5));
    EXPECT_EQ(CDSDisplayScheme::GetPixmap(0x3000001).size(), QSize(8, 8));
    // The fallback is one shared object.
    EXPECT_EQ(&CDSDisplayScheme::GetPixmap(0x3000001), &CDSDisplayScheme::GetPixmap(0x4000034));
}

TEST_F(DisplaySchemeTest, WithoutPictureZeroTheFallbackIsNull)
{
    // No jxnullbitmap.png is written here, so even id 0 fails and out ends up a null pixmap.
    QPixmap out(5, 5);
    EXPECT_FALSE(CDSDisplayScheme::GetPixmap(0, out));
    EXPECT_FALSE(CDSDisplayScheme::GetPixmap(0x4000032, out));
    EXPECT_TRUE(out.isNull());
    EXPECT_TRUE(CDSDisplayScheme::GetPixmap(0x4000032).isNull());
    EXPECT_TRUE(CDSDisplayScheme::GetPixmap(0x3000001).isNull());
}

TEST_F(DisplaySchemeTest, WithoutTheSchemeEveryIdGivesTheFallback)
{
    WriteNullPicture();
    ASSERT_TRUE(k4test::WriteImage(Image("mv_batterynormal.png"), QSize(30, 18), SCHEME_TEST_COLOUR));
    // After RemoveScheme the reference form gives only the fallback, still 8 by 8, even though the
    // picture exists on disk.
    CDSDisplayScheme::RemoveScheme();
    EXPECT_FALSE(CDSDisplayScheme::IsSchemeInitialized());
    EXPECT_EQ(CDSDisplayScheme::GetPixmap(0x4000032).size(), QSize(8, 8));
    // The caller's form still reads the file, with nothing to cache it in.
    QPixmap out;
    EXPECT_TRUE(CDSDisplayScheme::GetPixmap(0x4000032, out));
    EXPECT_EQ(out.size(), QSize(30, 18));
}

TEST_F(DisplaySchemeTest, FontsFromTheirCodes)
{
    k4test::UseGeneratedData();
    // The scheme is removed and initialised again, so it is built after UseGeneratedData has run.
    CDSDisplayScheme::RemoveScheme();
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    struct Case {
        int code;
        int points;
        int weight;
        bool italic;
    } cases[] = {
        { 0, 10, QFont::Normal, false },
        { 9, 9, QFont::Normal, false },
        { 0x100, 10, QFont::Bold, false },
        { 0x109, 9, QFont::Bold, false },
        { 0x200, 10, QFont::Normal, true },
        { 0x30C, 12, QFont::Bold, true },
    };
    for (const Case& c : cases) {
        const QFont font = CDSDisplayScheme::GetFont(c.code);
        EXPECT_EQ(font.family(), "unicode") << c.code;
        EXPECT_EQ(font.pointSize(), c.points) << c.code;
        EXPECT_EQ(font.weight(), c.weight) << c.code;
        EXPECT_EQ(font.italic(), c.italic) << c.code;
    }
    // One point is one pixel, and the family is a real font.
    const QFontInfo info(CDSDisplayScheme::GetFont(0x30C));
    EXPECT_EQ(info.family(), "DejaVu Sans");
    EXPECT_EQ(info.pixelSize(), 12);
    EXPECT_TRUE(info.bold());
    EXPECT_TRUE(info.italic());

    // The numerical font is separate from the coded ones: 24 point bold, resolved to DejaVu Sans
    // Condensed at 24 pixels.
    const QFont numerical = CDSDisplayScheme::GetNumericalFont();
    EXPECT_EQ(numerical.family(), "numerical");
    EXPECT_EQ(numerical.pointSize(), 24);
    EXPECT_EQ(numerical.weight(), QFont::Bold);
    EXPECT_FALSE(numerical.italic());
    const QFontInfo numericalInfo(numerical);
    EXPECT_EQ(numericalInfo.family(), "DejaVu Sans Condensed");
    EXPECT_EQ(numericalInfo.pixelSize(), 24);

    // Chinese, Japanese and Hangul texts fall back to a font with their glyphs.
    EXPECT_EQ(QFont::substitutes("unicode").join(',').toLower(), "dejavu sans,wenquanyi micro hei");
    EXPECT_EQ(QFontInfo(QFont("WenQuanYi Micro Hei")).family(), "WenQuanYi Micro Hei");
}

TEST_F(DisplaySchemeTest, AnimationsFromTheGeneratedData)
{
    k4test::UseGeneratedData();
    // With false the caller owns the movie, held here in unique_ptr, and each call makes a new
    // one. With true the scheme keeps the movie and returns the same pointer until ClearAnimCache.
    std::unique_ptr<QMovie> movie(CDSDisplayScheme::GetAnim(0, false));
    ASSERT_NE(movie, nullptr) << "is Qt's MNG reader (qt5-image-formats-plugins) installed?";
    EXPECT_TRUE(movie->isValid());
    EXPECT_EQ(movie->cacheMode(), QMovie::CacheAll);
    ASSERT_TRUE(movie->jumpToNextFrame());
    EXPECT_EQ(movie->currentPixmap().size(), QSize(25, 25));
    const QImage first = movie->currentImage();
    // The second jump must give frame 1 with a different image, so the file really animates.
    ASSERT_TRUE(movie->jumpToNextFrame());
    EXPECT_EQ(movie->currentFrameNumber(), 1);
    EXPECT_NE(movie->currentImage(), first);

    std::unique_ptr<QMovie> other(CDSDisplayScheme::GetAnim(0, false));
    EXPECT_NE(other.get(), movie.get());

    // Not deleted by the test: it comes from the scheme's cache, as the second call returning the
    // same pointer shows.
    QMovie* shared = CDSDisplayScheme::GetAnim(0x3000, true);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(CDSDisplayScheme::GetAnim(0x3000, true), shared);
    ASSERT_TRUE(shared->jumpToNextFrame());
    // The turning train view, as large as the still views around it.
    EXPECT_EQ(shared->currentPixmap().size(), CDSDisplayScheme::GetPixmap(0x800003D).size());
    EXPECT_FALSE(shared->currentPixmap().isNull());
    // Forgotten by the cache, the movie stays usable for whoever holds it.
    CDSDisplayScheme::ClearAnimCache();
    QMovie* fresh = CDSDisplayScheme::GetAnim(0x3000, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, shared);
    EXPECT_TRUE(shared->jumpToNextFrame());
    // Removing the scheme leaves a movie already handed out still valid.
    CDSDisplayScheme::RemoveScheme();
    EXPECT_TRUE(fresh->isValid());

    // An id without an animation row gives null.
    EXPECT_EQ(CDSDisplayScheme::GetAnim(5, false), nullptr);
}

TEST_F(DisplaySchemeTest, AnimationsThatCannotBeHadAreNull)
{
    ASSERT_TRUE(k4test::WriteFile(m_data + "/anim/mv_laserindicator_red.mng", "\x8AMNG\r\n\x1A\n garbage"));
    // The owned and the cached form both give null for an unreadable animation, so callers must
    // check the pointer. Id 2 yields null here as well.
    EXPECT_EQ(CDSDisplayScheme::GetAnim(3, false), nullptr);
    EXPECT_EQ(CDSDisplayScheme::GetAnim(3, true), nullptr);
    EXPECT_EQ(CDSDisplayScheme::GetAnim(2, true), nullptr);
}

TEST_F(DisplaySchemeTest, GeneratedSetHasEveryPictureInItsSize)
{
    const QString data = k4test::UseGeneratedData();
    // Every row of both dictionaries must have a readable file in the generated set.
    for (int i = 0; i < bitmapsDictionarySize; ++i) {
        const TDictionaryEntry& row = bitmapsDictionary[i];
        const QString file = CDSDisplayScheme::ConvertPath(row.path);
        EXPECT_FALSE(QImage(file).isNull()) << row.path;
        QPixmap out;
        EXPECT_TRUE(CDSDisplayScheme::GetPixmap(long(row.id), out)) << std::hex << row.id;
    }
    for (int i = 0; i < animsDictionarySize; ++i)
        EXPECT_TRUE(QFileInfo(CDSDisplayScheme::ConvertPath(animsDictionary[i].path)).isFile());
    // The file counts pin the size of the set, so an extra or missing file is noticed.
    EXPECT_EQ(QDir(data + "/images").entryList(QDir::Files).size(), 1643);
    EXPECT_EQ(QDir(data + "/anim").entryList(QDir::Files).size(), 10);

    struct Case {
        long id;
        QSize size;
    } cases[] = {
        { 0x0, QSize(8, 8) },
        { 0x4001004, QSize(4, 4) }, // white popup, top-left
        { 0x4001006, QSize(8, 8) }, // white popup, bottom-right
        { 0x4001033, QSize(26, 37) }, // hint, top-left: the column that holds its sign
        { 0x400106F, QSize(12, 28) }, // titled popup, top-left
        { 0x4000006, QSize(4, 25) }, // menu frame, top-left
        { 0x4000012, QSize(1, 1) }, // menu list frame, top-left
        { 0x4001074, QSize(9, 40) },
        { 0x4000024, QSize(6, 20) },
        { 0x4000028, QSize(8, 32) },
        { 0x4000032, QSize(30, 18) },
        { 0x4000035, QSize(30, 18) },
        { 0x4000000, QSize(320, 240) },
        { 0x5000000, QSize(320, 19) },
        { 0x5001000, QSize(32, 32) },
        { 0x8003009, QSize(110, 125) },
        { 0x800300D, QSize(246, 176) },
        // pictures of a column or a key, not stand-ins covering the screen
        { 0x4004005, QSize(20, 21) }, // disabled keyboard key
        { 0x3001002, QSize(312, 60) }, // wizard title band
        { 0x3000010, QSize(100, 92) }, // configuration focus box: the whole cell, caption included
        // feet results and move backgrounds, the whole screen; the value rows
        // laid on their bottom edge are panels behind the values, clear over
        // the status bar
        { 0x8005000, QSize(320, 240) },
        { 0x80050BC, QSize(320, 240) },
        { 0x80050C8, QSize(320, 240) },
        { 0x80050C3, QSize(270, 50) },
        { 0x80050C4, QSize(320, 50) },
        { 0x300100B, QSize(150, 170) }, // firmware wizard step
        { 0x3001001, QSize(146, 14) }, // its progress bar
        { 0x4008001, QSize(150, 170) }, // sensor check
        { 0x8013001, QSize(144, 170) }, // pipe-strain wizard step, clear of the title band
        { 0x8013008, QSize(155, 100) }, // its result table
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDSDisplayScheme::GetPixmap(c.id).size(), c.size) << std::hex << c.id;
}
