/*
 * Drives the modal movie box through its static Show overloads and through Execute, acting on each
 * run from the event loop: a zero-delay timer polls until some box's modal loop is active, then
 * reads its labels, sends it keys or calls its slots. Before each test the fixture rebuilds the
 * display scheme from generated data with fixed English texts, and afterwards it removes the
 * scheme and the status bar singleton. The screen below each box records the hard keys that pass
 * through. The tests cover the animation end, the timed end picture, the bounds of the picture
 * area, hard-key answers and the rule that only the newest box acts on its timers.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMovieMessageBox.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidget.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMovie>
#include <QPixmap>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Scans every application widget and returns the first movie box whose modal loop is running, or
// null while Show has not yet entered its loop, so callers must expect null.
CJXMovieMessageBox* MovieBoxTestRunning()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* box = qobject_cast<CJXMovieMessageBox*>(widget);
        if (box && box->IsModalWindowActive())
            return box;
    }
    return nullptr;
}

// Calls `act` with the running box once it runs (from the event loop).
void MovieBoxTestWhenRunning(const std::function<void(CJXMovieMessageBox*)>& act)
{
    // Queues itself again with a zero-delay timer until a box runs, so `act` always sees a box
    // that is already inside its loop and never one that is still being built.
    QTimer::singleShot(0, [act] {
        if (CJXMovieMessageBox* box = MovieBoxTestRunning())
            act(box);
        else
            MovieBoxTestWhenRunning(act);
    });
}

// A single-colour picture, so what a box shows can be checked by comparing images.
QPixmap MovieBoxTestPicture(int width, int height, const QColor& colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

QImage MovieBoxTestShown(const CJXMovieMessageBox* box)
{
    // Gives an empty QImage when the label holds no pixmap, and that never equals a filled test
    // picture.
    const QPixmap* shown = box->m_pLMovie->pixmap();
    return shown ? shown->toImage() : QImage();
}

} // namespace

class MovieMessageBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Removes any scheme an earlier test left behind, so InitScheme starts from nothing.
        CDSDisplayScheme::RemoveScheme();
        k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        // Fixed English strings for text ids 3050, 3051 and 3052, so the checks do not depend on
        // language data.
        k4test::UseEnglishTexts({ { 3050, "Choose %1" }, { 3051, "Box status" }, { 3052, "OK" } });
        screen.show();
    }
    void TearDown() override
    {
        // Destroyed so that each test starts without a status bar left by the one before, and
        // before the scheme is removed.
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        CDSDisplayScheme::RemoveScheme();
    }

    // The window below a box: records the hard keys that reach it.
    KeyRecordingScreen screen { KeyRecordingScreen::HardKey };
};

TEST_F(MovieMessageBoxTest, AnimationPlaysOnceAndKeepsItsLastFrame)
{
    // The test owns the movie through the unique_ptr; Show only borrows it.
    std::unique_ptr<QMovie> movie(CDSDisplayScheme::GetAnim(0, false));
    ASSERT_NE(movie, nullptr);
    QList<int> frames;
    // Records every frame shown, so the point where playing stopped can be read after Show
    // returns.
    QObject::connect(movie.get(), &QMovie::frameChanged, [&frames](int frame) { frames << frame; });
    QSize area;
    bool visible = false;
    MovieBoxTestWhenRunning([&](CJXMovieMessageBox* box) {
        area = box->m_pLMovie->size();
        visible = CJXMovieMessageBox::IsVisible();
    });
    EXPECT_EQ(CJXMovieMessageBox::Show(&screen, movie.get(), QPixmap(), "Watch", false), 0);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(CJXMovieMessageBox::IsVisible());
    // It ended when frame 0 came again, and went back to the last frame.
    ASSERT_GE(frames.size(), 2);
    // The recorded list ends 7, 0, 7: the wrap to frame 0 is next to last, the real last frame 7
    // comes before it, and the jump back adds the final 7, which currentFrameNumber confirms.
    EXPECT_EQ(frames.mid(frames.size() - 2, 1), QList<int>({ 0 }));
    // The generated animations have 8 frames.
    EXPECT_EQ(frames.mid(frames.size() - 3, 1), QList<int>({ 7 }));
    EXPECT_EQ(movie->state(), QMovie::NotRunning);
    EXPECT_EQ(movie->currentFrameNumber(), 7);
    // The label takes the frame size clamped to at most 290 by 100.
    EXPECT_EQ(area, movie->currentPixmap().size().boundedTo(QSize(290, 100)));
}

TEST_F(MovieMessageBoxTest, FinishedMovieClosesWithZero)
{
    std::unique_ptr<QMovie> movie(CDSDisplayScheme::GetAnim(1, false));
    ASSERT_NE(movie, nullptr);
    // Emits finished by hand while the movie is still playing, which tests the signal path apart
    // from the wrap.
    MovieBoxTestWhenRunning([&](CJXMovieMessageBox*) { emit movie->finished(); });
    EXPECT_EQ(CJXMovieMessageBox::Show(&screen, movie.get(), QPixmap(), "Watch", false), 0);
    // Ended by the signal, not by the wrap, which stops the movie.
    EXPECT_EQ(movie->state(), QMovie::Running);
}

TEST_F(MovieMessageBoxTest, EndPictureAfterItsDelayThenClose)
{
    const QPixmap start = MovieBoxTestPicture(40, 30, Qt::red);
    const QPixmap end = MovieBoxTestPicture(40, 30, Qt::blue);
    QElapsedTimer clock;
    qint64 endShownAt = -1;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (CJXMovieMessageBox* box = MovieBoxTestRunning())
            if (endShownAt < 0 && MovieBoxTestShown(box) == end.toImage())
                endShownAt = clock.elapsed();
    });
    watch.start();
    clock.start();
    // With delays of 1, the start picture shows, the end picture follows after about a second, and
    // the box closes about a second after that; the 10 ms watch notes when the end picture first
    // appears.
    EXPECT_EQ(CJXMovieMessageBox::Show(&screen, start, 1, end, 1, "Wait", false), 0);
    const qint64 closedAt = clock.elapsed();
    // Only lower bounds are checked, with 100 ms slack on the second interval for the 10 ms
    // sampling, since upper bounds would depend on machine load.
    EXPECT_GE(endShownAt, 1000);
    EXPECT_GE(closedAt - endShownAt, 900);
    EXPECT_GE(closedAt, 2000);
}

TEST_F(MovieMessageBoxTest, EnterOnOkAnswersAtOnce)
{
    const QPixmap start = MovieBoxTestPicture(40, 30, Qt::red);
    const QPixmap end = MovieBoxTestPicture(40, 30, Qt::blue);
    QImage shownAtEnter;
    MovieBoxTestWhenRunning([&](CJXMovieMessageBox* box) {
        shownAtEnter = MovieBoxTestShown(box);
        // Enter goes to the box's list widget, and with no option added the answer is 0.
        CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
    });
    // An hour for each picture: only Enter can end the box.
    EXPECT_EQ(CJXMovieMessageBox::Show(&screen, start, 3600, end, 3600, "Wait", false), 0);
    // Proves that Enter arrived while the start picture was still shown.
    EXPECT_EQ(shownAtEnter, start.toImage());
}

TEST_F(MovieMessageBoxTest, PictureAreaIsBounded)
{
    // Width and height are clamped separately: 400x150 gives 290x100, 300x20 gives 290x20, and
    // 60x40 stays as it is.
    const struct {
        QPixmap picture;
        QSize area;
    } cases[] = {
        { MovieBoxTestPicture(400, 150, Qt::green), QSize(290, 100) },
        { MovieBoxTestPicture(60, 40, Qt::green), QSize(60, 40) },
        { MovieBoxTestPicture(300, 20, Qt::green), QSize(290, 20) },
        // Neither movie nor picture: an empty area of the full size.
        { QPixmap(), QSize(290, 100) },
    };
    for (const auto& c : cases) {
        QSize area;
        QSize box;
        int textWidth = 0;
        // Each run also checks that the text label is at least as wide as the picture area and
        // that the box is taller than it.
        MovieBoxTestWhenRunning([&](CJXMovieMessageBox* running) {
            area = running->m_pLMovie->size();
            box = running->size();
            textWidth = running->m_pLText->width();
            CJXWidgetInterface::SendKeyEvent(running->m_pLWList, 0x3008, 0);
        });
        // No movie is passed, so the picture alone sets the area.
        EXPECT_EQ(CJXMovieMessageBox::Show(&screen, nullptr, c.picture, "A short text", false), 0);
        EXPECT_EQ(area, c.area) << c.picture.width();
        EXPECT_GE(textWidth, area.width());
        EXPECT_GE(box.width(), area.width());
        EXPECT_GT(box.height(), area.height());
    }
}

TEST_F(MovieMessageBoxTest, HardKeysAndTheWindowBelow)
{
    // For each case: the hard key sent to the box, the consume flag passed to Show, the expected
    // answer, and the keys the screen below must then receive; with consume set, nothing reaches
    // below, and the last two keys never pass.
    const struct {
        int key;
        bool consume;
        int answer;
        QList<int> below;
    } cases[] = {
        { 0x300A, false, -2, { 0x300A } },
        { 0x300B, true, -2, {} },
        { 0x300C, false, -2, { 0x300C } },
        { 0x300D, false, -1, { 0x300D } },
        { 0x302A, true, -1, {} },
        { 0x3009, false, -1, {} },
        { 0x300E, false, -1, {} },
    };
    const QPixmap picture = MovieBoxTestPicture(40, 30, Qt::red);
    for (const auto& c : cases) {
        // The screen outlives the loop, so its record is cleared for each case.
        screen.hardKeys.clear();
        MovieBoxTestWhenRunning([&](CJXMovieMessageBox* box) {
            // Joystick and keypad keys are swallowed.
            CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3000, 0);
            CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3010, 0);
            CJXWidgetInterface::SendKeyEvent(box, c.key, 0);
        });
        EXPECT_EQ(CJXMovieMessageBox::Show(&screen, picture, "Keys", c.consume), c.answer) << c.key;
        // Delivers keys passed on to the screen after the box closed before hardKeys is read.
        QApplication::processEvents();
        EXPECT_EQ(screen.hardKeys, c.below) << c.key;
    }
}

TEST_F(MovieMessageBoxTest, TimersOfABoxThatIsNoLongerTheNewestDoNothing)
{
    const QPixmap start = MovieBoxTestPicture(40, 30, Qt::red);
    const QPixmap end = MovieBoxTestPicture(40, 30, Qt::blue);
    // A box built by hand with option id 5, the start picture, and an end picture with zero
    // delays.
    CJXMovieMessageBox box(&screen);
    box.AddOption(5, QPixmap(), "Go", QString());
    box.SetPixmap(start);
    box.SetEndPixmap(end, 0, 0);
    QImage shownAfter;
    bool stillRunning = false;
    MovieBoxTestWhenRunning([&](CJXMovieMessageBox* running) {
        auto* newer = new CJXMovieMessageBox(&screen);
        // Building any box makes it s_pImStillStanding, the newest.
        EXPECT_EQ(CJXMovieMessageBox::s_pImStillStanding, newer);
        // While a newer box exists, both slots must do nothing: the picture stays the start one
        // and the loop keeps running.
        running->slotShowEndPixture();
        running->slotMovieEnd();
        delete newer;
        // Deleting the newest box leaves the pointer null; it does not fall back to the older box.
        EXPECT_TRUE(CJXMovieMessageBox::s_pImStillStanding.isNull());
        // With no newest box at all, the slots are still ignored for this one.
        running->slotShowEndPixture();
        running->slotMovieEnd();
        // Flushes anything the slots might have queued before the picture is read.
        QApplication::processEvents();
        shownAfter = MovieBoxTestShown(running);
        stillRunning = running->IsModalWindowActive();
        CJXWidgetInterface::SendKeyEvent(running->m_pLWList, 0x3008, 0);
    });
    // Enter answers the option's own id: the ignored end would have given 0.
    EXPECT_EQ(box.Execute(), 5);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(shownAfter, start.toImage());

    // A box that is the newest shows its end picture when asked.
    CJXMovieMessageBox newest(&screen);
    // Built last, so it is the newest box, and the slot takes effect without any run.
    newest.SetPixmap(start);
    newest.SetEndPixmap(end, 0, 0);
    newest.slotShowEndPixture();
    EXPECT_EQ(MovieBoxTestShown(&newest), end.toImage());
}
