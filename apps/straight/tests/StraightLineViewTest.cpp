// The line view base: geometry over one-colour pictures, the joystick, and
// what it draws only while it has the keyboard focus.

#include "apps/straight/tests/StraightViewFixture.h"

#include "levelmodel/CBWPoint.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

using namespace straightview;

// Each test gets its own unparented CSTLineWidget on top of the straightview fixture, and TearDown
// deletes it before the base fixture's teardown runs.
class StraightLineViewTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        StraightViewTest::SetUp();
        widget = new CSTLineWidget(nullptr);
        // The 320-pixel width is what the right-edge checks at 320 - 25 and 320 - 26 in later
        // tests rely on.
        widget->resize(320, 70);
    }
    void TearDown() override
    {
        delete widget;
        StraightViewTest::TearDown();
    }
    CSTLineWidget* widget = nullptr;
};

TEST_F(StraightLineViewTest, PointsStandAtTheTruncatedScaledPositions)
{
    // Fractional positions such as 33.3 and 171.7 under scales such as 1.37 and 2.3 land between
    // pixels, so comparing with ExpectedX checks how positions are truncated.
    MakeLineAt({ 0, 33.3, 100, 171.7, 250 });
    struct Case {
        float s, v;
    };
    for (const Case& c :
        { Case { 1.0f, 0.0f }, Case { 1.37f, 0.0f }, Case { 2.3f, 41.9f }, Case { 0.9f, 7.5f } }) {
        // Every case keeps the focus on point 4, the 250 mm point, and changes only the scale and
        // the view start.
        SetView(c.s, c.v, 4);
        const QImage image = Paint(*widget);
        CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
        // Only points inside the viewport are checked, and ASSERT_LE requires at least one of them
        // to be there.
        const int first = view->FindFirstPointInViewport();
        const int last = view->FindLastPointInViewport();
        ASSERT_LE(first, last);
        for (int i = first; i <= last; ++i) {
            const float p = float(Grid()->GetPointPosition(i).GetValue());
            const int x = ExpectedX(p);
            // The point's left column is at x - 7, the column before it not.
            EXPECT_EQ(At(image, x - kHalf, 10), kPoint) << c.s << " " << c.v << " point " << i;
            EXPECT_EQ(At(image, x + kHalf, 10), kPoint) << c.s << " " << c.v << " point " << i;
            // One column past the right edge, at row 5, must not have the point colour, which
            // bounds the picture's width on that side.
            EXPECT_NE(At(image, x + kHalf + 1, 5), kPoint) << c.s << " " << c.v << " point " << i;
        }
        // The focused point's global x follows the same scaled position as its picture in every
        // case, zoomed in or not.
        EXPECT_EQ(widget->GetFocusedPointGlobalX(), widget->mapToGlobal(QPoint(ExpectedX(250.0f), 0)).x());
    }
}

TEST_F(StraightLineViewTest, APointAtZeroAloneShowsBothClosedEndsAndNoDimension)
{
    MakeLine(1, 0.0);
    SetView(1.0f, 0.0f, 0);
    const QImage image = Paint(*widget);
    // The only point is both the first and the last in view, so both ends are drawn closed on
    // either side of the margin column 25.
    EXPECT_EQ(At(image, 25 - kEnd, kLineTop + 3), kLeftClosed);
    EXPECT_EQ(At(image, 25 + kEnd - 1, kLineTop + 3), kRightClosed);
    EXPECT_EQ(At(image, 25, 10), kPoint);
    EXPECT_FALSE(Contains(image, kBody));
    EXPECT_FALSE(Contains(image, kArrowhead));
    EXPECT_FALSE(Contains(image, kArrowheadDashed));
    // With no second point there is no dimension, and the text rectangle stays null.
    EXPECT_TRUE(widget->m_rcDimensionText.isNull());

    // No grid points at all: nothing.
    Grid()->RemoveCurrentGrid();
    // After RemoveCurrentGrid the widget paints neither the ends nor any point.
    const QImage empty = Paint(*widget);
    EXPECT_FALSE(Contains(empty, kLeftClosed));
    EXPECT_FALSE(Contains(empty, kPoint));
}

TEST_F(StraightLineViewTest, TheDimensionOfAScrolledLineStartsOpenAtTheMargin)
{
    MakeLineAt({ 0, 100, 200, 300 });
    // Zoomed in, point 0 left of the viewport.
    SetView(2.0f, 150.0f, 2);
    const QImage image = Paint(*widget);
    const int xF = ExpectedX(200.0f);
    // At scale 2 with the view starting at 150 mm, point 0 lies left of the viewport, so the left
    // end is drawn open.
    EXPECT_EQ(At(image, 25 - kEnd, kLineTop + 3), kLeftOpen);
    // The open head left of x 25, the arrow at the point, no tick at 25.
    EXPECT_EQ(At(image, 25 - kArrow + 3, kDimensionY), kArrowheadDashed);
    EXPECT_EQ(At(image, xF - 3, kDimensionY), kArrowhead);
    // The dimension's start is out of view, so no tick stands at the margin, while the focused
    // point at xF gets one.
    EXPECT_EQ(At(image, 25, kDimensionY - 10), kBackground);
    EXPECT_NE(At(image, xF, kDimensionY - 10), kBackground);
    // The line body runs to 25 pixels before the right edge, where the end
    // is open while the last point is out of view.
    EXPECT_EQ(At(image, 320 - 26, kLineTop + 3), kBody);
    EXPECT_EQ(At(image, 320 - 25, kLineTop + 3), kRightOpen);

    // With the last point in view the right end is closed.
    SetView(2.0f, 200.0f, 3);
    const QImage end = Paint(*widget);
    EXPECT_EQ(At(end, 320 - 25, kLineTop + 3), kRightClosed);
}

TEST_F(StraightLineViewTest, DimensionsFromTheClosedEndWithArrowsInsideOrOutside)
{
    MakeLineAt({ 0, 10, 300 });
    struct Case {
        const char* name;
        int focused;
        bool outside;
    };
    for (const Case& c : { Case { "short", 1, true }, Case { "long", 2, false } }) {
        SetView(0.8f, 0.0f, c.focused);
        CWEViewController::s_fMinimumPixelPerMm = 0.8f; // zoomed out
        const QImage image = Paint(*widget);
        const int x0 = 25;
        const int xF = ExpectedX(float(Grid()->GetPointPosition(c.focused).GetValue()));
        // Point 0 at 0: the dimension starts at the line's origin with a tick.
        EXPECT_NE(At(image, x0, kDimensionY - 10), kBackground) << c.name;
        if (c.outside) {
            // When the arrows are outside, one head stands left of x0 and one right of xF, and
            // none stands just inside x0.
            EXPECT_EQ(At(image, x0 - kArrow + 3, kDimensionY), kArrowhead) << c.name;
            EXPECT_EQ(At(image, xF + 3, kDimensionY), kArrowhead) << c.name;
            EXPECT_EQ(At(image, x0 + 3, kDimensionY - 2), kBackground) << c.name;
        } else {
            // When the arrows are inside, the heads stand just right of x0 and just left of xF,
            // and none stands past xF.
            EXPECT_EQ(At(image, x0 + 3, kDimensionY), kArrowhead) << c.name;
            EXPECT_EQ(At(image, xF - 3, kDimensionY), kArrowhead) << c.name;
            EXPECT_NE(At(image, xF + 3, kDimensionY), kArrowhead) << c.name;
        }
        // Zoomed out, the line ends at the last point.
        EXPECT_EQ(At(image, ExpectedX(300.0f) + 1, kLineTop + 3), kRightClosed) << c.name;
    }

    // Point 0 elsewhere: the dimension starts at the outer edge of the
    // closed end.
    MakeLineAt({ 50, 150, 300 });
    // Here point 0 is at 50 mm, and the view starts there too.
    SetView(0.8f, 50.0f, 1);
    const QImage shifted = Paint(*widget);
    EXPECT_NE(At(shifted, 25 - kEnd, kDimensionY - 10), kBackground);
    EXPECT_EQ(At(shifted, 25 - kEnd + 3, kDimensionY), kArrowhead);
}

TEST_F(StraightLineViewTest, AWideTextStandsRightOfTheFocusedPoint)
{
    MakeLineAt({ 0, 10, 300 });
    SetView(1.0f, 0.0f, 1);
    Paint(*widget);
    const int xNear = ExpectedX(10.0f);
    // Beside the near 10 mm point the text is placed with its left edge 12 pixels right of the
    // point.
    EXPECT_EQ(widget->m_rcDimensionText.left(), xNear + 12);
    EXPECT_EQ(widget->m_rcDimensionText.bottom(), kDimensionY);

    SetView(0.8f, 0.0f, 2);
    Paint(*widget);
    const int xFar = ExpectedX(300.0f);
    // For the far point the text is centred between the margin and the point; for example, if xFar
    // were 265, the centre would be (265 + 25) / 2 = 145.
    EXPECT_EQ(widget->m_rcDimensionText.center().x(), (xFar + 25) / 2);
    EXPECT_LT(widget->m_rcDimensionText.right(), xFar);

    // Raised by the offset, as far as the text stays inside the view.
    widget->m_iDimensionOffset = 10;
    Paint(*widget);
    // An offset of 10 raises the text's bottom by exactly 10 pixels.
    EXPECT_EQ(widget->m_rcDimensionText.bottom(), kDimensionY - 10);
    widget->m_iDimensionOffset = 30;
    Paint(*widget);
    EXPECT_GE(widget->m_rcDimensionText.top(), 0);
    // An offset of 30 would push the text above the top edge, so the bottom is clamped at height -
    // 1, which keeps top = bottom - height + 1 at 0 or more.
    EXPECT_EQ(widget->m_rcDimensionText.bottom(),
        std::max(kDimensionY - 30, widget->m_rcDimensionText.height() - 1));
}

TEST_F(StraightLineViewTest, LeftAndRightWalkThroughTheViewAndAreAlwaysConsumed)
{
    MakeLineAt({ 0, 100, 200, 300 });
    CWEViewSingleLine* view = SetView(0.8f, 0.0f, 1);
    // 0x3001 moves the focus one point right and 0x3000 one point left, and both are consumed.
    EXPECT_TRUE(widget->OnJoystick(0x3001));
    EXPECT_EQ(view->GetFocusedPosition().first, 2);
    EXPECT_TRUE(widget->OnJoystick(0x3000));
    EXPECT_EQ(view->GetFocusedPosition().first, 1);
    // 0x3002 and 0x3003 are not consumed by the line widget.
    EXPECT_FALSE(widget->OnJoystick(0x3002));
    EXPECT_FALSE(widget->OnJoystick(0x3003));

    // A long 0x3005 jumps to the last point and a long 0x3004 to the first.
    EXPECT_TRUE(widget->OnJoystickLong(0x3005));
    EXPECT_EQ(view->GetFocusedPosition().first, 3);
    EXPECT_TRUE(widget->OnJoystickLong(0x3004));
    EXPECT_EQ(view->GetFocusedPosition().first, 0);

    // Locked: the focus stays, the zoom still works.
    widget->m_bNavigationLocked = true;
    EXPECT_TRUE(widget->OnJoystick(0x3001));
    EXPECT_TRUE(widget->OnJoystickLong(0x3005));
    EXPECT_EQ(view->GetFocusedPosition().first, 0);
    const float before = CWEViewController::s_fPixelPerMm;
    // A long 0x3006 multiplies the scale by 1.6 and a long 0x3007 divides it back, even while
    // navigation is locked.
    EXPECT_TRUE(widget->OnJoystickLong(0x3006));
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, before * 1.6f);
    EXPECT_TRUE(widget->OnJoystickLong(0x3007));
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, before);
    // A hard key and a numeric key are passed on rather than consumed.
    EXPECT_FALSE(widget->OnHardKey(0x3008));
    EXPECT_FALSE(widget->OnNumericKey(0x300F));

    // A view controller of another kind: consumed, nothing happens.
    CWEViewController::DeleteInstance();
    widget->m_bNavigationLocked = false;
    EXPECT_TRUE(widget->OnJoystick(0x3000));
    // With the single-line view controller gone, the focused x falls back to the margin column 25.
    EXPECT_EQ(widget->GetFocusedPointGlobalX(), widget->mapToGlobal(QPoint(25, 0)).x());
}

TEST_F(StraightLineViewTest, LongKeysOnAOnePointLineStayOnIt)
{
    MakeLine(1, 0.0);
    CWEViewSingleLine* view = SetView(1.0f, 0.0f, 0);
    for (int key : { 0x3004, 0x3005 }) {
        // On a one-point line both long jumps land on point 0.
        EXPECT_TRUE(widget->OnJoystickLong(key));
        EXPECT_EQ(view->GetFocusedPosition().first, 0) << std::hex << key;
    }
}

TEST_F(StraightLineViewTest, FocusPictureAndSelectionFrameOnlyWithTheKeyboardFocus)
{
    MakeLineAt({ 0, 100, 200, 300 });
    // A shown window with a second focusable widget lets the test move the keyboard focus off the
    // line widget and back, and grab() renders the widget as shown.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QWidget;
    other->setFocusPolicy(Qt::StrongFocus);
    auto* line = new CSTLineWidget;
    line->setFocusPolicy(Qt::StrongFocus);
    line->setFixedSize(320, 70);
    layout->addWidget(other);
    layout->addWidget(line);
    window.show();
    // The window is made active so that setFocus gives real keyboard focus, which WaitFor polls
    // for.
    QApplication::setActiveWindow(&window);
    SetView(0.8f, 0.0f, 2);
    CWEViewController::s_fMinimumPixelPerMm = 0.8f;

    const int x = ExpectedX(200.0f);
    other->setFocus();
    ASSERT_TRUE(k4test::WaitFor([&] { return other->hasFocus(); }));
    QImage image = line->grab().toImage();
    // Without focus there is no focus picture above the point and no selection frame at the
    // dimension text.
    EXPECT_NE(At(image, x + 10, 5), kFocus);
    const QRect text = line->m_rcDimensionText;
    // The text rectangle from the unfocused paint is reused below to find the frame once the
    // widget has focus.
    ASSERT_FALSE(text.isNull());
    EXPECT_NE(At(image, text.left(), text.top()), kSelection);

    line->setFocus();
    ASSERT_TRUE(k4test::WaitFor([&] { return line->hasFocus(); }));
    image = line->grab().toImage();
    EXPECT_EQ(At(image, x + 10, 5), kFocus);
    EXPECT_EQ(At(image, x, 10), kPoint);
    const QColor frame = At(image, text.left(), text.top());
    EXPECT_NE(frame, kBackground);
    // Only a colour that differs from the background and has red below 128 is required, not one
    // exact colour.
    EXPECT_LT(frame.red(), 128);

    // A fixed focused point has its own focus picture.
    Grid()->GetPoint(2, 0)->SetFixed(true);
    // No explicit repaint is needed, because grab() paints anew and picks up the fixed state.
    image = line->grab().toImage();
    EXPECT_EQ(At(image, x + 10, 5), kFocusFixed);
    EXPECT_EQ(At(image, x, 10), kPointFixed);
}

TEST_F(StraightLineViewTest, PointStatesHaveTheirPictures)
{
    MakeLineAt({ 0, 100, 200, 300 });
    SetView(0.8f, 0.0f, 0);
    // Point 1 is hidden, point 2 fixed and point 3 named, while the focus stays on point 0.
    Grid()->GetPoint(1, 0)->SetVisible(false);
    Grid()->GetPoint(2, 0)->SetFixed(true);
    Grid()->GetPoint(3, 0)->SetName("far end");
    const QImage image = Paint(*widget);
    EXPECT_EQ(At(image, ExpectedX(100.0f), 10), kPointHidden);
    EXPECT_EQ(At(image, ExpectedX(200.0f), 10), kPointFixed);
    EXPECT_EQ(At(image, ExpectedX(300.0f), 10), kPoint);
    // The custom-name mark sits one pixel inside the top-left corner of point 3's picture.
    EXPECT_EQ(At(image, ExpectedX(300.0f) - kHalf + 1, 10 - kHalf + 1), kCustomName);
    // Without the focus the focused point is drawn as any other.
    EXPECT_EQ(At(image, 25, 10), kPoint);
    // The widget never gets keyboard focus here, so no focus picture appears anywhere.
    EXPECT_FALSE(Contains(image, kFocus));
}

} // namespace
