#include "hardware/CJXScreenMirror.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace {

// A plain window of one colour with a square of another.
class ScreenMirrorWindow : public QWidget {
public:
    ScreenMirrorWindow(QColor colour, QRect square, QColor squareColour)
        : m_Colour(colour)
        , m_Square(square)
        , m_SquareColour(squareColour)
    {
        setWindowFlags(Qt::FramelessWindowHint);
    }
    void SetSquareColour(QColor colour)
    {
        m_SquareColour = colour;
        update();
    }
    int m_iPaints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_Colour);
        painter.fillRect(m_Square, m_SquareColour);
        ++m_iPaints;
    }

private:
    QColor m_Colour;
    QRect m_Square;
    QColor m_SquareColour;
};

// The RGB565 word of screen pixel (x, y) in the frame-buffer file: the panel
// is mounted turned, each line of 240 pixels one column of the screen.
int ScreenMirrorPixel(const QByteArray& file, int x, int y)
{
    const int at = (x * 240 + y) * 2;
    if (at + 1 >= file.size())
        return -1;
    return uint8_t(file[at]) | uint8_t(file[at + 1]) << 8;
}

class ScreenMirrorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/dev")));
        qputenv("K4_FB_MIRROR", "1");
    }
    void TearDown() override
    {
        m_mirror.reset();
        CJXFrameBuffer::SetInstance(nullptr);
        qunsetenv("K4_FB_MIRROR");
    }

    std::unique_ptr<CJXScreenMirror> m_mirror;
};

TEST_F(ScreenMirrorTest, WindowsAreWrittenTurnedInRgb565AndFollowTheirRepaints)
{
    ScreenMirrorWindow screen(Qt::red, QRect(10, 20, 5, 5), Qt::blue);
    screen.setGeometry(0, 0, 320, 240);
    screen.show();
    // A popup over it, made later.
    ScreenMirrorWindow popup(Qt::green, QRect(), Qt::green);
    popup.setGeometry(100, 50, 20, 10);
    popup.show();
    ASSERT_TRUE(k4test::WaitFor([&] { return screen.m_iPaints > 0 && popup.m_iPaints > 0; }));

    m_mirror.reset(CJXScreenMirror::InstallForDesktopRun());
    ASSERT_NE(m_mirror, nullptr);
    EXPECT_EQ(CJXFrameBuffer::Instance(), m_mirror.get());
    const QString path = k4test::SysPath("/dev/fb0");
    QByteArray file = k4test::ReadFile(path);
    ASSERT_EQ(file.size(), 320 * 240 * 2);
    EXPECT_EQ(ScreenMirrorPixel(file, 0, 0), 0xF800);
    EXPECT_EQ(ScreenMirrorPixel(file, 319, 239), 0xF800);
    EXPECT_EQ(ScreenMirrorPixel(file, 12, 22), 0x001F);
    EXPECT_EQ(ScreenMirrorPixel(file, 105, 55), 0x07E0);
    EXPECT_EQ(ScreenMirrorPixel(file, 99, 55), 0xF800);

    // What the PC link maps: the whole screen, 16 bits a pixel.
    ASSERT_TRUE(m_mirror->Hold());
    EXPECT_NE(m_mirror->Memory(), nullptr);
    EXPECT_EQ(qint64(m_mirror->DisplayWidth()) * m_mirror->DisplayHeight() * m_mirror->Depth() / 8, file.size());
    EXPECT_LE(file.size(), m_mirror->MemorySize());
    const quint16* memory = m_mirror->Memory();
    // A second holder (a picture painted straight into the frame buffer).
    ASSERT_TRUE(m_mirror->Hold());
    m_mirror->Release();
    EXPECT_EQ(m_mirror->Memory(), memory);

    // A repaint reaches the file without anyone asking; a hidden popup
    // leaves the screen under it.
    screen.SetSquareColour(Qt::white);
    popup.hide();
    EXPECT_TRUE(k4test::WaitFor([&] {
        file = k4test::ReadFile(path);
        return ScreenMirrorPixel(file, 12, 22) == 0xFFFF && ScreenMirrorPixel(file, 105, 55) == 0xF800;
    })) << std::hex << ScreenMirrorPixel(file, 12, 22) << " " << ScreenMirrorPixel(file, 105, 55);
    m_mirror->Release();
}

TEST_F(ScreenMirrorTest, AScreenRaisedAgainIsOverTheOneItLeft)
{
    // Screens stay shown while another is raised over them, as the window
    // manager switches; the platform keeps no order of its own.
    m_mirror.reset(CJXScreenMirror::InstallForDesktopRun());
    ASSERT_NE(m_mirror, nullptr);
    ScreenMirrorWindow first(Qt::red, QRect(), Qt::red);
    first.setGeometry(0, 0, 320, 240);
    first.show();
    first.raise();
    ScreenMirrorWindow second(Qt::blue, QRect(), Qt::blue);
    second.setGeometry(0, 0, 320, 240);
    second.show();
    second.raise();
    const QString path = k4test::SysPath("/dev/fb0");
    QByteArray file;
    EXPECT_TRUE(k4test::WaitFor([&] {
        file = k4test::ReadFile(path);
        return ScreenMirrorPixel(file, 160, 120) == 0x001F;
    })) << std::hex << ScreenMirrorPixel(file, 160, 120);

    // Back to the first: it is what the screen shows, and a popup shown
    // later lies over it.
    first.raise();
    EXPECT_TRUE(k4test::WaitFor([&] {
        file = k4test::ReadFile(path);
        return ScreenMirrorPixel(file, 160, 120) == 0xF800;
    })) << std::hex << ScreenMirrorPixel(file, 160, 120);
    ScreenMirrorWindow popup(Qt::green, QRect(), Qt::green);
    popup.setGeometry(100, 50, 20, 10);
    popup.show();
    EXPECT_TRUE(k4test::WaitFor([&] {
        file = k4test::ReadFile(path);
        return ScreenMirrorPixel(file, 105, 55) == 0x07E0 && ScreenMirrorPixel(file, 160, 120) == 0xF800;
    })) << std::hex << ScreenMirrorPixel(file, 105, 55);
}

TEST_F(ScreenMirrorTest, NothingIsMirroredOutsideADesktopRunOrOverWhatIsNotAPlainFile)
{
    const QString path = k4test::SysPath("/dev/fb0");
    qunsetenv("K4_FB_MIRROR");
    EXPECT_EQ(CJXScreenMirror::InstallForDesktopRun(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(CJXFrameBuffer::IsInstalled());

    qputenv("K4_FB_MIRROR", "1");
    // A link is never followed, a folder (or a device) never written.
    const QString elsewhere = k4test::Sysroot() + "/elsewhere";
    ASSERT_TRUE(k4test::WriteFile(elsewhere, "keep"));
    ASSERT_TRUE(QFile::link(elsewhere, path));
    EXPECT_EQ(CJXScreenMirror::InstallForDesktopRun(), nullptr);
    EXPECT_EQ(k4test::ReadFile(elsewhere), QByteArray("keep"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(CJXScreenMirror::InstallForDesktopRun(), nullptr);
    EXPECT_FALSE(CJXFrameBuffer::IsInstalled());
}

} // namespace
