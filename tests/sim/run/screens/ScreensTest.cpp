// scripts/screens on this build folder: one window of each program is
// opened offscreen, drawn into a picture and listed in the gallery; every
// window of each program passes the layout check; a wizard's later steps are
// drawn and judged too; its command line and a document it cannot show.

#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <string>

namespace {

struct ScreensCase {
    const char* program;
    int window;
    const char* title;
};

class ScreensTest : public testing::TestWithParam<ScreensCase> { };

} // namespace

TEST_P(ScreensTest, OneWindowIsDrawnAndListed)
{
    const ScreensCase c = GetParam();
    // The folder given relative to the caller's folder, the test's sysroot.
    const QString out = k4test::Sysroot() + "/screens";
    const QByteArray script = QByteArray(K4_SOURCE_DIR) + "/scripts/screens";
    const k4test::ToolRun run = k4test::RunTool("/bin/bash",
        { "-c", "cd \"$1\" && exec \"$2\" \"$3\" --out screens --windows \"$4\" --no-build", "screens",
            k4test::Sysroot().toLocal8Bit(), script, c.program, QByteArray::number(c.window) },
        { { "BUILD_DIR", K4_BUILD_DIR } }, 240000);
    ASSERT_TRUE(run.exited) << run.out.constData() << run.err.constData();
    ASSERT_EQ(run.status, 0) << run.out.constData() << run.err.constData();

    const QString folder = out + "/" + c.program;
    const QImage shot(QString("%1/window-%2.png").arg(folder).arg(c.window));
    ASSERT_EQ(shot.size(), QSize(320, 240));
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    EXPECT_GE(colours.size(), 8) << "a window drawn in " << colours.size() << " colours";

    QFile list(folder + "/windows.tsv");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    const QStringList columns = lines.first().split('\t');
    ASSERT_GE(columns.size(), 3);
    EXPECT_EQ(columns.at(0), QString::number(c.window));
    EXPECT_EQ(columns.at(1), QString::fromUtf8(c.title));
    EXPECT_EQ(columns.at(2), QString("window-%1.png").arg(c.window));

    QFile index(out + "/index.html");
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    EXPECT_TRUE(html.contains(QString("src=\"%1/window-%2.png\"").arg(c.program).arg(c.window))) << html.toStdString();
    EXPECT_TRUE(html.contains(QString::fromUtf8(c.title))) << html.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, ScreensTest,
    testing::Values(ScreensCase { "shaft", 30000, "Coupling A\u2013B" }, ScreensCase { "straight", 1, "Tolerances" },
        ScreensCase { "flat", 1, "Tolerances" }),
    [](const testing::TestParamInfo<ScreensCase>& info) { return std::string(info.param.program); });

namespace {

class ScreensLayoutTest : public testing::TestWithParam<const char*> { };

} // namespace

// Every window of the program opens in the gallery (or is listed with the
// reason it does not) and shows no layout finding.
TEST_P(ScreensLayoutTest, EveryWindowFitsThePanel)
{
    const QByteArray program = GetParam();
    const QString out = k4test::Sysroot() + "/layout";
    const QByteArray script = QByteArray(K4_SOURCE_DIR) + "/scripts/screens";
    const k4test::ToolRun run = k4test::RunTool(script.constData(),
        { program, "--out", out.toLocal8Bit(), "--no-build", "--check" }, { { "BUILD_DIR", K4_BUILD_DIR } }, 600000);
    ASSERT_TRUE(run.exited) << run.out.constData() << run.err.constData();
    ASSERT_TRUE(run.status == 0 || run.status == 3) << run.out.constData() << run.err.constData();

    QFile list(out + "/" + QString::fromLatin1(program) + "/windows.tsv");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QSet<QString> shown;
    for (const QString& line : QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts))
        shown.insert(line.section('\t', 0, 0));
    // The configuration and the windows the program's navigation leads
    // away from on a measured document.
    QStringList expected { "30008" };
    if (program == "shaft")
        expected << "2" << "17";
    for (const QString& id : expected)
        EXPECT_TRUE(shown.contains(id)) << "window " << id.toStdString() << " is not in the gallery";

    QFile findings(out + "/findings.txt");
    ASSERT_TRUE(findings.open(QIODevice::ReadOnly));
    const QByteArray found = findings.readAll();
    EXPECT_EQ(run.status == 3, !found.isEmpty());
    EXPECT_TRUE(found.isEmpty()) << found.count('\n') << " layout findings:\n" << found.constData();
}

INSTANTIATE_TEST_SUITE_P(Programs, ScreensLayoutTest, testing::Values("shaft", "straight", "flat"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A window with later steps is taken at each: the pipe-strain wizard's
// information window at its start, at the two steps before the
// measurements, at its result (on the sample with a pipe-strain check) and
// at the result with Print chosen; the sensor firmware wizards at each of
// their steps; the layout check judges each picture.
TEST(ScreensViewsTest, TheWizardsLaterStepsAreDrawnAndJudged)
{
    const QString out = k4test::Sysroot() + "/views";
    const QByteArray script = QByteArray(K4_SOURCE_DIR) + "/scripts/screens";
    const k4test::ToolRun run = k4test::RunTool(script.constData(),
        { "shaft", "--windows", "15,40002,40003", "--out", out.toLocal8Bit(), "--no-build", "--check" },
        { { "BUILD_DIR", K4_BUILD_DIR } }, 240000);
    ASSERT_TRUE(run.exited) << run.out.constData() << run.err.constData();
    EXPECT_EQ(run.status, 0) << run.out.constData() << run.err.constData();

    QFile list(out + "/shaft/windows.tsv");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QStringList ids;
    QSet<QByteArray> pictures;
    for (const QString& line : QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList columns = line.split('\t');
        ASSERT_GE(columns.size(), 3) << line.toStdString();
        ids << columns.at(0);
        EXPECT_EQ(columns.at(2), QString("window-%1.png").arg(columns.at(0)));
        QFile picture(out + "/shaft/" + columns.at(2));
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly)) << columns.at(2).toStdString();
        EXPECT_EQ(QImage(picture.fileName()).size(), QSize(320, 240)) << columns.at(2).toStdString();
        pictures.insert(picture.readAll());
    }
    EXPECT_EQ(ids,
        QStringList({ "15", "15-prepare", "15-release", "15-result", "15-print", "40002", "40002-connect",
            "40002-connection", "40002-download", "40002-finished", "40002-failed", "40002-stopped", "40003",
            "40003-preparation", "40003-waiting", "40003-update", "40003-finished", "40003-failed" }));
    // Each view shows the window otherwise.
    EXPECT_EQ(pictures.size(), ids.size());

    QFile index(out + "/index.html");
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(index.readAll()).contains("src=\"shaft/window-15-result.png\""));
    QFile findings(out + "/findings.txt");
    ASSERT_TRUE(findings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(findings.readAll().isEmpty());
}

namespace {

// scripts/screens started in a folder of the test's own, on this build
// without building.
k4test::ToolRun ScreensRunIn(const QString& folder, const QList<QByteArray>& args, int timeoutMs = 120000)
{
    QList<QByteArray> shell { "-c", "cd \"$1\" && shift && exec \"$@\"", "screens", folder.toLocal8Bit(),
        QByteArray(K4_SOURCE_DIR) + "/scripts/screens" };
    shell << args;
    return k4test::RunTool("/bin/bash", shell, { { "BUILD_DIR", K4_BUILD_DIR } }, timeoutMs);
}

// What a folder holds, by name.
QStringList ScreensEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

TEST(ScreensCommandLineTest, HelpPrintsTheUsageOnStandardOutput)
{
    const QString work = k4test::Sysroot() + "/work";
    ASSERT_TRUE(QDir().mkpath(work));
    for (const QList<QByteArray>& args :
        { QList<QByteArray> { "--help" }, QList<QByteArray> { "-h" }, QList<QByteArray> { "flat", "--help" } }) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const k4test::ToolRun run = ScreensRunIn(work, args);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.startsWith("usage: scripts/screens ")) << run.out.constData();
        EXPECT_TRUE(run.out.contains("--check")) << run.out.constData();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
        EXPECT_EQ(ScreensEntries(work), QStringList());
    }
}

// A wrong option, or a value that starts with '-', is named and refused
// (status 2) before anything is built, made or drawn; a document that does
// not exist or is no file is named and refused (status 1) alike.
TEST(ScreensCommandLineTest, WrongCallsAreNamedAndMakeNothing)
{
    const QString work = k4test::Sysroot() + "/work";
    ASSERT_TRUE(QDir().mkpath(work + "/a-folder"));
    struct Case {
        QList<QByteArray> args;
        int status;
        // What the first line of the refusal names.
        const char* named;
    };
    const QList<Case> cases = {
        { { "--out", "--help" }, 2, "--help" },
        { { "--out", "-gallery" }, 2, "-gallery" },
        { { "--out" }, 2, "--out" },
        { { "--document", "-train.7sd" }, 2, "-train.7sd" },
        { { "--windows", "-1" }, 2, "-1" },
        { { "--windows", "1,x" }, 2, "1,x" },
        { { "--colour" }, 2, "--colour" },
        { { "level" }, 2, "level" },
        { { "shaft", "flat" }, 2, "flat" },
        { { "shaft", "--out", "gallery", "--document", "nosuch.7sd" }, 1, "nosuch.7sd" },
        { { "--document", "a-folder", "--out", "gallery" }, 1, "a-folder" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const k4test::ToolRun run = ScreensRunIn(work, c.args + QList<QByteArray> { "--no-build" });
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, c.status);
        const QByteArray first = run.err.left(run.err.indexOf('\n'));
        EXPECT_TRUE(first.startsWith("scripts/screens: ") && first.contains(c.named)) << run.err.constData();
        if (c.status == 2) {
            EXPECT_TRUE(run.err.contains("\nusage: scripts/screens ")) << run.err.constData();
        }
        EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
        EXPECT_EQ(ScreensEntries(work), QStringList { "a-folder" });
        EXPECT_EQ(ScreensEntries(work + "/a-folder"), QStringList());
    }
}

TEST(ScreensCommandLineTest, ADocumentTheProgramCannotLoadDrawsNothing)
{
    const QString work = k4test::Sysroot() + "/work";
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(k4test::WriteFile(work + "/damaged.7sd", QByteArray("not a document\n").repeated(20)));
    const k4test::ToolRun run = ScreensRunIn(
        work, { "shaft", "--out", "gallery", "--windows", "1", "--document", "damaged.7sd", "--no-build" }, 240000);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1) << run.out.constData() << run.err.constData();
    const QByteArray document = QFileInfo(work + "/damaged.7sd").canonicalFilePath().toLocal8Bit();
    EXPECT_TRUE(run.err.contains("shaft cannot load the document " + document)) << run.err.constData();
    EXPECT_FALSE(QFileInfo::exists(work + "/gallery/shaft/windows.tsv"));
    EXPECT_TRUE(QDir(work + "/gallery/shaft").entryList({ "*.png" }, QDir::Files).isEmpty());
}

// A window id the program does not have is named and fails the gallery; a
// gallery with nothing to show is not written, nor announced.
TEST(ScreensCommandLineTest, WindowIdsTheProgramDoesNotHaveAreNamed)
{
    const QString work = k4test::Sysroot() + "/work";
    struct Case {
        QByteArray windows;
        // The window drawn; 0: none, and no gallery.
        int drawn;
    };
    for (const Case& c : { Case { "99999", 0 }, Case { "1,99998,99999", 1 } }) {
        SCOPED_TRACE(c.windows.constData());
        ASSERT_TRUE(QDir(work).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(work));
        const k4test::ToolRun run
            = ScreensRunIn(work, { "shaft", "--out", "gallery", "--windows", c.windows, "--no-build" }, 240000);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 1) << run.out.constData() << run.err.constData();
        const QByteArray missing = c.drawn ? "shaft has no window 99998, 99999\n" : "shaft has no window 99999\n";
        EXPECT_TRUE(run.err.contains("scripts/screens: " + missing)) << run.err.constData();
        EXPECT_FALSE(run.err.contains("wrote no window")) << run.err.constData();
        const QString index = work + "/gallery/index.html";
        EXPECT_EQ(QFileInfo::exists(index), c.drawn != 0);
        EXPECT_EQ(run.out.contains("Screens: "), c.drawn != 0) << run.out.constData();
        if (c.drawn) {
            EXPECT_TRUE(QFileInfo::exists(work + "/gallery/shaft/window-1.png"));
        }
    }
}
