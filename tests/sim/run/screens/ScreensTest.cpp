// scripts/screens on this build folder: one window of each program is
// opened offscreen, drawn into a picture and listed in the gallery; every
// window of each program passes the layout check.

#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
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
