// scripts/screens on this build folder: one window of each program is
// opened offscreen, drawn into a picture and listed in the gallery.

#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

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
    const QString out = k4test::Sysroot() + "/screens";
    const QByteArray script = QByteArray(K4_SOURCE_DIR) + "/scripts/screens";
    const k4test::ToolRun run = k4test::RunTool(script.constData(),
        { c.program, "--out", out.toLocal8Bit(), "--windows", QByteArray::number(c.window), "--no-build" },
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
