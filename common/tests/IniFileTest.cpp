#include "common/CJXIniFile.h"

#include "tests/support/TestSupport.h"

#include <QColor>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// A colour as QSettings writes it, and a polygon of 2^31 - 1 points.
const char kIniTestColour[] = "@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\xa\\xa\\x14\\x14\\x1e\\x1e\\0\\0)";
const char kIniTestPolygon[] = "@Variant(\\0\\0\\0\\x47\\x7f\\xff\\xff\\xff)";

} // namespace

TEST(CJXIniFile, EntriesQtWouldStreamAsAnotherTypeThanAColourAreDropped)
{
    const QByteArray colour(kIniTestColour);
    const QByteArray polygon(kIniTestPolygon);
    const struct Case {
        QByteArray text;
        QByteArray kept;
    } cases[] = {
        // Plain values, texts, the forms Qt reads without its stream, and a colour.
        { "[General]\nA=1\nB=\"x, y\"\nR=@Rect(1 2 3 4)\nN=Variant(2)\nC=" + colour + "\n",
            "[General]\nA=1\nB=\"x, y\"\nR=@Rect(1 2 3 4)\nN=Variant(2)\nC=" + colour + "\n" },
        { "A=1\nP=" + polygon + "\nB=2\n", "A=1\nB=2\n" },
        { "A=1\r\nP=" + polygon + "\r\nB=2", "A=1\r\nB=2" },
        // Spelled with escapes, quoted, or continued on the next line.
        { "P=\\x40Variant(\\0\\0\\0\\x47\\x7f\\xff\\xff\\xff)\nB=2\n", "B=2\n" },
        { "P=\\100Variant(\\0\\0\\0\\x47\\x7f\\xff\\xff\\xff)\nB=2\n", "B=2\n" },
        { "P=\"" + polygon + "\"\nB=2\n", "B=2\n" },
        { "P=@Var\\\r\niant(\\0\\0\\0\\x47\\x7f\\xff\\xff\\xff)\nB=2\n", "B=2\n" },
        // A line break inside quotes is part of the text.
        { "P=\"@Var\niant(\\0\\0\\0\\x47)\"\nB=2\n", "P=\"@Var\niant(\\0\\0\\0\\x47)\"\nB=2\n" },
        { "P=\"a\nb\", " + polygon + "\nB=2\n", "B=2\n" },
        // In a list, beside a colour, or a type named by its text (127).
        { "P=a, " + polygon + "\nB=2\n", "B=2\n" },
        { "P=" + colour + ", " + colour + "\n", "" },
        { "P=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\bQPolygon\\x7f\\xff\\xff\\xff)\n", "" },
        // A colour's type with more or fewer bytes than a colour.
        { "P=@Variant(\\0\\0\\0\\x43\\x1)\n", "" },
        // Comments are not read.
        { "A=1 ; " + polygon + "\n;" + polygon + "\n", "A=1 ; " + polygon + "\n;" + polygon + "\n" },
    };
    for (const Case& c : cases) {
        int dropped = -1;
        const QByteArray kept = CJXIniFile::WithoutForeignVariants(c.text, &dropped);
        EXPECT_EQ(kept, c.kept) << c.text.constData();
        EXPECT_EQ(dropped == 0, kept == c.text) << c.text.constData();
    }
}

TEST(CJXIniFile, TheFileIsRewrittenWithoutThemAndReadsAsBefore)
{
    const QString path = k4test::Sysroot() + "/ini/settings.ini";
    ASSERT_TRUE(k4test::WriteFile(path, QByteArray("[General]\nA=1\nP=") + kIniTestPolygon + "\nC="
            + kIniTestColour + "\n\n[shaft]\nB=2\n"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const QFile::Permissions permissions = QFile::permissions(path);
    EXPECT_TRUE(CJXIniFile::DropForeignVariants(path));
    EXPECT_EQ(QFile::permissions(path), permissions);
    const QSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(settings.value("A").toInt(), 1);
    EXPECT_EQ(settings.value("shaft/B").toInt(), 2);
    EXPECT_FALSE(settings.contains("P"));
    EXPECT_EQ(settings.value("C").value<QColor>(), QColor(10, 20, 30));
    // Nothing to drop, or no file: nothing is written.
    EXPECT_TRUE(CJXIniFile::DropForeignVariants(path));
    EXPECT_TRUE(CJXIniFile::DropForeignVariants(k4test::Sysroot() + "/ini/missing.ini"));
    EXPECT_FALSE(QFile::exists(k4test::Sysroot() + "/ini/missing.ini"));
    EXPECT_TRUE(CJXIniFile::DropForeignVariants(QString()));
}
