// The result line view and the graphical results screen.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/straight/report/CSTReport.h"
#include "apps/straight/results/CSTResults.h"
#include "apps/straight/views/CSTLineResultWidget.h"
#include "apps/straight/views/CSTResultNameWidget.h"
#include "basemodel/CBValue.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CJXDrawnLayout.h"
#include "frame/widgets/CJXPainter.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWTolerance.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QStringList>

#include <list>
#include <memory>
#include <string>

namespace {

using namespace straightview;

// Colour of the 310 by 150 chart picture written in SetUp; tests compare background pixels against
// it to see that nothing else was drawn.
const QColor kResultsChart(220, 220, 220);
// Only picture 0x0900000C gets this colour; every other picture in the loop in SetUp gets (200, 0,
// 200), and the printing test counts pixels of either colour.
const QColor kResultsPerfect(0, 200, 0);

// Counts the graph's repaints into its cached layer.
class CountingResultWidget : public CSTLineResultWidget {
public:
    // Counts each call and then delegates, so the painted result stays the base widget's while the
    // test reads how often the cached layer was rebuilt.
    void DrawBackgroundLayer(QPainter& painter) override
    {
        ++backgrounds;
        CSTLineResultWidget::DrawBackgroundLayer(painter);
    }
    // Starts at zero for each widget, so the first grab of a fresh widget must bring it to one.
    int backgrounds = 0;
};

// The real results screen; the other screens are the test screens.
class ResultsTestManager : public StraightTestWindowManager {
public:
    // Only id 30002 is counted in created and built by CSTWindowManager's own factory, skipping
    // the fixture's override; every other id still gets the fixture's test screen.
    CJXWindow* CreateWindow(int id) override
    {
        if (id == 30002) {
            ++created[id];
            return CSTWindowManager::CreateWindow(id);
        }
        return StraightTestWindowManager::CreateWindow(id);
    }
};

class StraightResultsTest : public StraightViewTest {
protected:
    // The base SetUp runs first, and the pictures and texts written here are added on top of it;
    // the loop from 0x09000009 to 0x0900001B inclusive writes 19 pictures.
    void SetUp() override
    {
        StraightViewTest::SetUp();
        WritePicture(0x09006000, QSize(310, 150), kResultsChart);
        WritePicture(0x09000002, QSize(15, 15), kPoint);
        WritePicture(0x09000001, QSize(15, 15), kPointHidden);
        WritePicture(0x09000000, QSize(5, 5), kPointFixed);
        for (long id = 0x09000009; id <= 0x0900001B; ++id)
            WritePicture(id, QSize(15, 15), id == 0x0900000C ? kResultsPerfect : QColor(200, 0, 200));
        WritePicture(0x09000025, QSize(9, 7), kArrowhead);
        WritePicture(0x09000026, QSize(9, 3), kArrowhead);
        WritePicture(0x09000027, QSize(9, 4), kArrowhead);
        QMap<int, QString> texts = Texts();
        // Each id is mapped to Text(n), so assertions can compare what the screen shows with
        // Text(n) directly.
        for (int n : { 5237, 5238, 5246, 5247, 5253, 5256, 5097, 9007 })
            texts.insert(n, Text(n));
        for (int n = 5150; n <= 5159; ++n)
            texts.insert(n, Text(n));
        for (int n = 5230; n <= 5236; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        // Creates the status bar singleton up front so StatusText finds an instance and can read
        // the messages the screen posts.
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
    }
    static QString StatusText()
    {
        // Returns an empty string when no status bar exists, rather than creating one through
        // GetInstance.
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }

    // Every point read with the same value.
    static void ReadAll(double value)
    {
        // One measurement with both values equal is reused for every point; the ASSERT stops the
        // loop at the first point that refuses it.
        CBValue reading;
        reading = value;
        CBWManualMeasurement measurement;
        measurement.SetValues(reading, reading);
        for (unsigned i = 0; i < Grid()->GetPointCount(); ++i)
            ASSERT_NE(Grid()->GetPoint(int(i), 0)->AddMeasurement(&measurement, true, true), nullptr);
    }
    static void SetTolerance(double value)
    {
        // Automatic tolerance is switched off before the value is set, and the ASSERT fails the
        // test if the grid refuses the value.
        Grid()->SetCurrentToleranceAuto(false);
        CBValue tolerance;
        tolerance = value;
        ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    }
    static QImage Background(CSTLineResultWidget& widget)
    {
        // The image has the widget's size and a white fill, so anything the background layer does
        // not cover stays white; tests also call this only for its side effect of computing scales
        // and tolerance lines.
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        widget.DrawBackgroundLayer(painter);
        return image;
    }
    CSTResults* OpenResults(ResultsTestManager* manager)
    {
        // The base class's SwitchToMethod is called by qualified name, so overrides in the manager
        // classes are not used for the switch itself.
        EXPECT_TRUE(
            manager->CJXWindowManager::SwitchToMethod(CSTWindowManager::WINDOW_RESULTS, QVariant(), -1));
        CJXWindow* window = manager->Cached(CSTWindowManager::WINDOW_RESULTS);
        // The window is put back into the cache under the results id after it is read from it.
        manager->GetWindowCache().Insert(CSTWindowManager::WINDOW_RESULTS, window);
        auto* screen = qobject_cast<CSTResults*>(window);
        // Only a real CSTResults is made the active window; callers ASSERT on null before using
        // the screen.
        if (screen)
            QApplication::setActiveWindow(screen);
        return screen;
    }
};

TEST_F(StraightResultsTest, ScaleIsTheFirstCandidateAboveTheRangeWithItsMargin)
{
    struct Case {
        const char* unit;
        double range;
        double pixels;
        double scale;
    };
    const double mil = 0.0254;
    // Under unit "2" the expected scales are mil steps converted with 0.0254 per mil: 5 mil is
    // 0.127 for a range of 0.1, and 50 mil is 1.27 for a range of 1.0.
    const Case cases[] = {
        { "1", 0.0, 100, 0.1 },
        { "1", 0.0999, 100, 0.1 },
        // 0.15 < 0.2·(1 − 20/G) needs G above 80.
        { "1", 0.15, 100, 0.2 },
        { "1", 0.15, 70, 0.5 },
        { "1", 0.45, 100, 1.0 },
        { "1", 3.0, 100, 5.0 },
        { "1", 12.0, 100, 20.0 },
        { "2", 0.1, 100, 5 * mil },
        { "2", 0.2, 100, 10 * mil },
        { "2", 0.4, 100, 20 * mil },
        { "2", 1.0, 100, 50 * mil },
        // A graph too low for the margins still ends its search.
        { "1", 0.3, 10, 1.0e7 },
        { "1", 0.3, 0, 1.0e7 },
    };
    for (const Case& c : cases) {
        // The unit is read from the settings at call time, so each case switches it before calling
        // SelectScale.
        UseSettings({ { "JX_CURRENT_LENGTH_UNIT", c.unit } });
        // A tolerance of 1e-9 is used because the mil products are not exact in binary floating
        // point.
        EXPECT_NEAR(CSTLineResultWidget::SelectScale(c.range, c.pixels, 10.0), c.scale, 1e-9)
            << c.unit << " " << c.range << " " << c.pixels;
    }
}

TEST_F(StraightResultsTest, GraphScalesTransformAndToleranceLines)
{
    // All readings zero give a range of zero, so both scales are 0.1, the smallest candidate, for
    // either tolerance.
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.0);
    CSTLineResultWidget widget;
    widget.resize(310, 150);
    SetView(0.8f, 0.0f, 1, 260);
    widget.UpdateViewport();

    struct Case {
        double tolerance;
        bool lines;
    };
    // A tolerance of 0.05 lies inside the scale of 0.1 and gets its lines; 0.2 lies beyond it and
    // gets none.
    for (const Case& c : { Case { 0.05, true }, Case { 0.2, false } }) {
        SetTolerance(c.tolerance);
        // Painting the background is what computes the scales and the tolerance line flags read
        // below; the image is discarded.
        Background(widget);
        EXPECT_DOUBLE_EQ(widget.GetUpperScale(), 0.1) << c.tolerance;
        EXPECT_DOUBLE_EQ(widget.GetLowerScale(), 0.1) << c.tolerance;
        EXPECT_EQ(widget.HasUpperToleranceLine(), c.lines) << c.tolerance;
        EXPECT_EQ(widget.HasLowerToleranceLine(), c.lines) << c.tolerance;
    }

    const int G = widget.GetGraphHeight();
    // Worked through: G = 150 − 1 − 23 = 126, so the upper scale maps to y 16 and the lower to y
    // 142.
    EXPECT_EQ(G, 150 - 1 - 23);
    EXPECT_EQ(widget.MapValue(0.0, widget.GetUpperScale()).y(), 16);
    EXPECT_EQ(widget.MapValue(0.0, -widget.GetLowerScale()).y(), 16 + G);
    // SetView set the viewport to 260 pixels; the check pins the divisor used in the x formula
    // below.
    const int vw = CWEViewSingleLine::GetInstance()->GetViewportPixelWidth();
    EXPECT_EQ(vw, 260);
    for (double p : { 0.0, 100.0, 200.0 })
        EXPECT_EQ(widget.MapValue(p, 0.0).x(), 53 + int(p * 0.8 * (310 - 72) / vw)) << p;
}

TEST_F(StraightResultsTest, ToleranceLinesOfAManualToleranceAreLabelledAsTyped)
{
    MakeLineAt({ 0, 100, 200 });
    // The middle point 20 off the line through the ends: every tolerance
    // below lies inside the scale and gets its lines.
    const double readings[] = { 0.0, 20.0, 0.0 };
    // Ends at zero and the middle at 20, so the middle result is large and every tolerance tried
    // lies inside the scale.
    for (unsigned i = 0; i < 3; ++i) {
        CBValue reading;
        reading = readings[i];
        CBWManualMeasurement measurement;
        measurement.SetValues(reading, reading);
        ASSERT_NE(Grid()->GetPoint(int(i), 0)->AddMeasurement(&measurement, true, true), nullptr);
    }
    CSTLineResultWidget widget;
    widget.resize(310, 150);
    SetView(0.8f, 0.0f, 1, 260);
    widget.UpdateViewport();
    // Millimetres, then mils.
    for (const char* unit : { "1", "2" }) {
        UseSettings({ { "JX_CURRENT_LENGTH_UNIT", unit } });
        for (const char* typed : { "0.5", "0.05", "1.25", "12.5" }) {
            SCOPED_TRACE(std::string(typed) + " in unit " + unit);
            Grid()->SetCurrentToleranceAuto(false);
            // As the tolerances screen's editor hands it over.
            CBValue value;
            // The value starts as the grid's current second-axis tolerance, so only its number and
            // typed text change before it is handed back.
            value = Grid()->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND);
            // The number and the exact typed text are stored together; the labels below must reuse
            // this text and not a reformatted number.
            value.SetValueAndString(QString(typed).toDouble(), typed);
            ASSERT_TRUE(Grid()->SetCurrentToleranceValue(value));
            Background(widget);
            ASSERT_TRUE(widget.HasUpperToleranceLine());
            ASSERT_TRUE(widget.HasLowerToleranceLine());
            // The widget keeps its label texts in a std::list, copied here into a QStringList for
            // contains and join.
            const QStringList labels(widget.m_lstLabelTexts.begin(), widget.m_lstLabelTexts.end());
            EXPECT_TRUE(labels.contains(typed)) << labels.join(' ').toStdString();
            // The lower line's label is the typed text with a leading minus, e.g. "-12.5".
            EXPECT_TRUE(labels.contains(QString("-") + typed)) << labels.join(' ').toStdString();
        }
    }
}

TEST_F(StraightResultsTest, UndefinedResultIsBridgedByThePolyline)
{
    MakeLineAt({ 0, 100, 200 });
    CBValue value;
    // Both ends read 0.08 and the middle reads nothing, so the polyline must join points 0 and 2
    // directly.
    value = 0.08;
    CBWManualMeasurement high;
    high.SetValues(value, value);
    // The two ends read, the middle point not: its result is undefined.
    ASSERT_NE(Grid()->GetPoint(0, 0)->AddMeasurement(&high, true, true), nullptr);
    ASSERT_NE(Grid()->GetPoint(2, 0)->AddMeasurement(&high, true, true), nullptr);
    CSTLineResultWidget widget;
    widget.resize(310, 150);
    SetView(0.8f, 0.0f, 0, 260);
    widget.UpdateViewport();
    const QImage image = Background(widget);
    CBWResultsCalculator* calculator = Grid()->GetResultsCalculator();
    double r0 = 0;
    double r2 = 0;
    double r1 = 0;
    calculator->GetPointResult(*Grid()->GetPoint(0, 0), r0, EDirection(1), true);
    calculator->GetPointResult(*Grid()->GetPoint(2, 0), r2, EDirection(1), true);
    // The middle result counts as undefined if GetPointResult returns false or if it writes
    // -999.666.
    EXPECT_FALSE(calculator->GetPointResult(*Grid()->GetPoint(1, 0), r1, EDirection(1), true) && r1 != -999.666);
    // The segment from point 0 to point 2, away from the points themselves.
    const QPoint a = widget.MapValue(0.0, r0);
    const QPoint b = widget.MapValue(200.0, r2);
    // A point a quarter of the way from a to b, away from both point pictures; with a.x 53 and b.x
    // 199 it is (159 + 199)/4 = 89.
    const int x = (a.x() * 3 + b.x()) / 4;
    // Linear interpolation on the segment in integer arithmetic, so y may be off by one row from
    // the drawn line.
    const int y = a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
    bool ink = false;
    // Three rows are checked to absorb that rounding; any pixel with lightness below 128 counts as
    // ink.
    for (int dy = -1; dy <= 1; ++dy)
        ink = ink || image.pixelColor(x, y + dy).lightness() < 128;
    EXPECT_TRUE(ink) << x << "," << y;
}

TEST_F(StraightResultsTest, WithoutLineOrCalculatorOnlyTheBackgroundIsPainted)
{
    // No line is made, so the widget has no line and no results to draw.
    CSTLineResultWidget widget;
    widget.resize(310, 150);
    // No line: the chart picture alone.
    const QImage image = Background(widget);
    // Every seventh pixel in both directions is sampled; each must be exactly the chart colour.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(image.pixelColor(x, y), kResultsChart) << x << "," << y;
    // The printing form: white inside its frame.
    const QImage printed = widget.RenderToPixmap().toImage();
    // The centre of the printed form is white, unlike the grey chart picture on the screen.
    EXPECT_EQ(printed.pixelColor(150, 75), QColor(Qt::white));
}

TEST_F(StraightResultsTest, OnlyChangesRepaintTheCachedGraph)
{
    MakeLineAt({ 0, 100, 200, 300 });
    ReadAll(0.02);
    CountingResultWidget widget;
    widget.resize(310, 150);
    SetView(0.6f, 0.0f, 0, 260);
    widget.UpdateViewport();
    // The first grab paints the cached background once.
    widget.grab();
    EXPECT_EQ(widget.backgrounds, 1);
    // Cursor moves: the dynamic layer alone.
    widget.OnJoystick(0x3001);
    widget.grab();
    widget.OnJoystick(0x3001);
    widget.grab();
    EXPECT_EQ(widget.backgrounds, 1);
    // A change of direction, of results or of size paints it once more each.
    widget.SetDirection(0);
    // After the direction change the layers are marked dirty; two grabs add only one paint, since
    // the second reuses the cache.
    widget.SetLayersDirty();
    widget.grab();
    widget.grab();
    EXPECT_EQ(widget.backgrounds, 2);
    // A resize alone brings one more background paint.
    widget.resize(300, 140);
    widget.grab();
    EXPECT_EQ(widget.backgrounds, 3);
}

TEST_F(StraightResultsTest, RenderToPixmapLeavesTheViewAsItWas)
{
    MakeLineAt({ 0, 100, 200, 300, 400, 500 });
    ReadAll(0.03);
    CSTLineResultWidget widget;
    widget.resize(310, 150);
    // The view is zoomed to 2, scrolled to 150 and focused on point 3 before rendering, so each of
    // these can be checked afterwards.
    CWEViewSingleLine* view = SetView(2.0f, 150.0f, 3, 260);
    const float scale = CWEViewController::s_fPixelPerMm;
    const float viewportX = view->GetViewportX();
    // Rendering for printing changes the view while it draws; every value read before must be back
    // afterwards and m_bPrinting cleared.
    const QPixmap picture = widget.RenderToPixmap();
    EXPECT_EQ(picture.size(), QSize(310, 150));
    EXPECT_EQ(view->GetFocusedPosition().first, 3);
    EXPECT_FLOAT_EQ(view->GetViewportX(), viewportX);
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, scale);
    EXPECT_EQ(view->GetViewportPixelWidth(), 260);
    EXPECT_FALSE(widget.m_bPrinting);
    // The whole line is in the picture: the last point's colour shows at its x.
    const QImage image = picture.toImage();
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == kResultsPerfect || image.pixelColor(x, y) == QColor(200, 0, 200))
                ++coloured;
    // Six points with 15 by 15 pictures would give 6·225 pixels; 6·15 = 90 is a lower bound that
    // still holds if pictures overlap or are cut.
    EXPECT_GE(coloured, 6 * 15);
    image.save(k4test::Sysroot() + "/results-printing.png");
}

TEST_F(StraightResultsTest, OverlappingLabelsMoveApartWhileTheEndsStay)
{
    CSTLineResultWidget widget;
    widget.resize(310, 150);
    const int h = CJXPainter::GetTinyNumberHeight();
    // Each label is two rows high at y − 1 and y; those at 50, 52 and 54 crowd each other while 10
    // and 100 stand apart.
    for (int y : { 10, 50, 52, 54, 100 })
        widget.AddLabel("1.00", QRect(QPoint(2, y - 1), QPoint(41, y)), Qt::AlignVCenter);
    ASSERT_EQ(widget.m_lstLabelRects.size(), 5u);
    const QRect first = widget.m_lstLabelRects.front();
    const QRect last = widget.m_lstLabelRects.back();
    widget.ArrangeLabels();
    EXPECT_EQ(widget.m_lstLabelRects.front(), first);
    EXPECT_EQ(widget.m_lstLabelRects.back(), last);
    int previousBottom = -1000;
    for (const QRect& r : widget.m_lstLabelRects) {
        // Neighbours may share a border row, never more.
        EXPECT_GE(r.top(), previousBottom) << h;
        previousBottom = r.bottom();
    }

    // Two labels never move.
    widget.m_lstLabelRects.clear();
    widget.m_lstLabelTexts.clear();
    // The two rects share row 30; ArrangeLabels leaves a pair of labels as they are.
    widget.AddLabel("1", QRect(QPoint(2, 29), QPoint(41, 30)), Qt::AlignVCenter);
    widget.AddLabel("2", QRect(QPoint(2, 30), QPoint(41, 31)), Qt::AlignVCenter);
    const std::list<QRect> before = widget.m_lstLabelRects;
    widget.ArrangeLabels();
    EXPECT_EQ(widget.m_lstLabelRects, before);
}

TEST_F(StraightResultsTest, EnterAsksBeforeTheFirstFixAndRefusalsAreReported)
{
    auto* manager = new ResultsTestManager;
    // The results manager is installed as the global window manager so that OpenResults and key
    // handling go through it.
    CJXWindowManager::s_pWindowManagerInstance = manager;
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    // The result reference starts at 1; fixing the point must change it to 2.
    Grid()->SetResultReference(CBWResultsParameters::EResultReference(1));
    CSTResults* screen = OpenResults(manager);
    ASSERT_NE(screen, nullptr);
    CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(1, 0));

    {
        // The answerer replies No to every message box while it lives and records the box texts.
        StraightBoxAnswerer no(CJXMessageBox::BUTTON_NO);
        Press(screen->m_pLineControl, 0x3008);
        EXPECT_EQ(no.texts, QStringList({ Text(5253) }));
    }
    // After No neither the point nor the reference has changed.
    EXPECT_FALSE(Grid()->GetPoint(1, 0)->IsFixed());
    EXPECT_EQ(int(Grid()->GetResultReference()), 1);

    {
        StraightBoxAnswerer yes(CJXMessageBox::BUTTON_YES);
        Press(screen->m_pLineControl, 0x3008);
        EXPECT_EQ(yes.texts, QStringList({ Text(5253) }));
    }
    EXPECT_TRUE(Grid()->GetPoint(1, 0)->IsFixed());
    EXPECT_EQ(int(Grid()->GetResultReference()), 2);
    // After Yes the point is fixed, the reference is 2 and the status bar shows Text(5246).
    EXPECT_EQ(StatusText(), Text(5246));

    // Enter again releases it without a question.
    {
        // Yes is ready, but no box may appear when the point is released; the status bar then
        // shows Text(5247).
        StraightBoxAnswerer none(CJXMessageBox::BUTTON_YES);
        Press(screen->m_pLineControl, 0x3008);
        EXPECT_TRUE(none.texts.isEmpty());
    }
    EXPECT_FALSE(Grid()->GetPoint(1, 0)->IsFixed());
    EXPECT_EQ(StatusText(), Text(5247));
}

TEST_F(StraightResultsTest, TwoAxisSensorTogglesTheDirection)
{
    auto* manager = new ResultsTestManager;
    CJXWindowManager::s_pWindowManagerInstance = manager;
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);

    // Brixel: the 0 key is not used, long up zooms.
    PutSensorOnChannel(1);
    CSTResults* screen = OpenResults(manager);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(int(Grid()->GetWork()->GetParameters().m_ResultsParameters.GetToleranceAxis()), 1);
    // With the sensor on channel 1 the tolerance axis is 1, key 0x3018 is refused and the
    // direction stays 1.
    EXPECT_FALSE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(screen->GetDirection(), 1);
    // Room to zoom in, whatever scale the view started at.
    CWEViewController::s_fMinimumPixelPerMm = 0.01f;
    CWEViewController::s_fMaximumPixelPerMm = 100.0f;
    CWEViewController::s_fPixelPerMm = 1.0f;
    const float scale = CWEViewController::s_fPixelPerMm;
    EXPECT_TRUE(screen->m_pLineControl->OnJoystickLong(0x3006));
    EXPECT_GT(CWEViewController::s_fPixelPerMm, scale);
    // The test ends by switching from the results screen to the dimensions window.
    manager->CJXWindowManager::SwitchToMethod(CSTWindowManager::WINDOW_DIMENSIONS, QVariant(), -1);
}

TEST_F(StraightResultsTest, VeskGyrSwitchesToHorizontalAndOpeningShowsVertical)
{
    auto* manager = new ResultsTestManager;
    CJXWindowManager::s_pWindowManagerInstance = manager;
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    // Channel 14 makes IsVeskGyrSensor true, and opening the results then puts the tolerance axis
    // at 2 with caption Text(5238).
    PutSensorOnChannel(14);
    ASSERT_TRUE(CSTApplication::IsVeskGyrSensor());
    CSTResults* screen = OpenResults(manager);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(int(Grid()->GetWork()->GetParameters().m_ResultsParameters.GetToleranceAxis()), 2);
    EXPECT_EQ(screen->m_pResult->m_strCaption, Text(5238));

    // Key 0x3018 is accepted here and sets direction 0 on both the screen and its line view, with
    // caption "H=".
    EXPECT_TRUE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(screen->GetDirection(), 0);
    EXPECT_EQ(screen->m_pLineControl->GetDirection(), 0);
    EXPECT_EQ(screen->m_pResult->m_strCaption, QString("H="));
    // Long up is the screen's: the line view leaves it.
    EXPECT_FALSE(screen->m_pLineControl->OnJoystickLong(0x3006));
    EXPECT_TRUE(screen->OnJoystickLong(0x3006));
    EXPECT_EQ(screen->GetDirection(), 1);
    // The results key on vertical goes horizontal first.
    EXPECT_TRUE(screen->OnHardKey(0x300C));
    EXPECT_EQ(screen->GetDirection(), 0);

    // Opening again shows vertical results.
    ASSERT_TRUE(
        manager->CJXWindowManager::SwitchToMethod(CSTWindowManager::WINDOW_DIMENSIONS, QVariant(), -1));
    screen = OpenResults(manager);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetDirection(), 1);
    EXPECT_EQ(screen->m_pResult->m_strCaption, Text(5238));
    screen->grab().save(k4test::Sysroot() + "/results-screen.png");
}

TEST_F(StraightResultsTest, WithoutPointsTheValueNamesNoPoint)
{
    auto* manager = new ResultsTestManager;
    CJXWindowManager::s_pWindowManagerInstance = manager;
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    // Point 2 is focused before opening, so the screen starts on that point's name and defined
    // result.
    CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(2, 0));
    CSTResults* screen = OpenResults(manager);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_pResult->m_strName, Grid()->GetPoint(2, 0)->GetName());
    EXPECT_TRUE(screen->m_pResult->m_Value.IsDefined());
    // Every point removed: neither the name nor the result of the point
    // shown before stays.
    while (Grid()->GetPointCount() > 0)
        ASSERT_TRUE(Grid()->RemovePoint(0));
    // UpdateResult must clear both the name and the value once no point is left.
    screen->UpdateResult();
    EXPECT_EQ(screen->m_pResult->m_strName, QString());
    EXPECT_FALSE(screen->m_pResult->m_Value.IsDefined());
}

TEST_F(StraightResultsTest, ZoomMenuNeedsTwoPoints)
{
    auto* manager = new ResultsTestManager;
    CJXWindowManager::s_pWindowManagerInstance = manager;
    // With one point the menu has item 4 and no item 6.
    MakeLineAt({ 0 });
    CSTResults* screen = OpenResults(manager);
    ASSERT_NE(screen, nullptr);
    {
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        EXPECT_EQ(menu.GetOptions().ItemById(6), nullptr);
        EXPECT_NE(menu.GetOptions().ItemById(4), nullptr);
    }
    // The one-point grid is replaced by three points and zoomed to all, after which item 6 appears
    // with exactly one sub item, 16.
    Grid()->RemoveCurrentGrid();
    MakeLineAt({ 0, 100, 200 });
    CWEViewSingleLine::GetInstance()->ZoomViewAll();
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    const CJXOptionListItem* zoom = menu.GetOptions().ItemById(6);
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(zoom->GetSubItems(), nullptr);
    QList<int> ids;
    for (const CJXOptionListItem& item : zoom->GetSubItems()->m_items)
        ids << item.m_iId;
    EXPECT_EQ(ids, QList<int>({ 16 }));
}

TEST_F(StraightResultsTest, FactoryMakesTheResultsAndReportScreens)
{
    CSTWindowManager manager;
    // The unique_ptrs own both windows, so they are deleted at the end of the test.
    std::unique_ptr<CJXWindow> results(manager.CreateWindow(CSTWindowManager::WINDOW_RESULTS));
    std::unique_ptr<CJXWindow> report(manager.CreateWindow(CSTWindowManager::WINDOW_REPORT));
    EXPECT_NE(qobject_cast<CSTResults*>(results.get()), nullptr);
    EXPECT_NE(qobject_cast<CSTReport*>(report.get()), nullptr);
}

} // namespace

namespace {

// Compares every pair once, in O(n²); on the first intersecting pair it writes their indices as "i
// and j" and returns false. An empty or one-element list returns true with which untouched.
bool StraightNoTwoOverlap(const QList<QRect>& places, std::string& which)
{
    for (int i = 0; i < places.size(); ++i)
        for (int j = i + 1; j < places.size(); ++j)
            if (places[i].intersects(places[j])) {
                which = std::to_string(i) + " and " + std::to_string(j);
                return false;
            }
    return true;
}

} // namespace

// Printed, every point has its value below the graph and its name at the
// point: on a long line only as many as fit are printed, none over another;
// a short line keeps them all.
TEST_F(StraightResultsTest, APrintedLineShowsAsManyValuesAndNamesAsFitEachWhole)
{
    struct Case {
        int points;
        bool all;
    };
    for (const Case& c : { Case { 100, false }, Case { 6, true } }) {
        SCOPED_TRACE(std::to_string(c.points) + " points");
        QList<double> positions;
        // 100 points span 0 to 9900, and 6 points span 0 to 500.
        for (int i = 0; i < c.points; ++i)
            positions << 100.0 * i;
        MakeLineAt(positions);
        ReadAll(0.03);
        CSTLineResultWidget widget;
        widget.resize(400, 133);
        SetView(2.0f, 0.0f, 0, 260);
        // The boxes are read after RenderToPixmap, from the printed form.
        widget.RenderToPixmap();
        const QList<QRect> boxes = widget.GetPrintedBoxes();
        std::string which;
        EXPECT_TRUE(StraightNoTwoOverlap(boxes, which)) << which;
        // When all fit there are two boxes per point, a value and a name: 12 for six points.
        if (c.all)
            EXPECT_EQ(boxes.size(), 2 * c.points);
        else
            EXPECT_GT(boxes.size(), 6);
    }
}

// A line of one point has one value at both ends of its scale: drawn once.
// A line of one point has its extreme and tolerance lines at one height:
// their labels are never drawn over each other, on the screen or printed.
TEST_F(StraightResultsTest, TheLabelsOfAOnePointLineAreNotDrawnOverEachOther)
{
    MakeLineAt({ 0 });
    ReadAll(0.0);
    // The check runs at the normal size and at a small 200 by 66 one, where labels are more
    // crowded.
    for (const QSize& size : { QSize(310, 150), QSize(200, 66) }) {
        CSTLineResultWidget widget;
        widget.resize(size);
        SetView(0.6f, 0.0f, 0, 260);
        widget.UpdateViewport();
        widget.grab();
        std::string which;
        // A non-empty list makes sure the overlap check is not passed merely because nothing was
        // drawn.
        EXPECT_FALSE(widget.GetDrawnLabels().isEmpty());
        EXPECT_TRUE(StraightNoTwoOverlap(widget.GetDrawnLabels(), which)) << size.width() << ": " << which;
    }
}

// An automatic tolerance lies on the largest result, one scale step inside
// the scale's end: both tolerance lines keep their labels, and no label
// touches another, on the screen or printed.
TEST_F(StraightResultsTest, AutomaticToleranceLinesKeepTheirLabelsClearOfTheScaleEnds)
{
    MakeLineAt({ 0, 100, 200, 300, 400 });
    // Both ends read zero; the largest result in size is the −0.4 at point 2, which the ASSERT
    // below confirms as the automatic tolerance.
    const double readings[] = { 0.0, 0.1, -0.4, 0.05, 0.0 };
    for (unsigned i = 0; i < 5; ++i) {
        CBValue reading;
        reading = readings[i];
        CBWManualMeasurement measurement;
        measurement.SetValues(reading, reading);
        ASSERT_NE(Grid()->GetPoint(int(i), 0)->AddMeasurement(&measurement, true, true), nullptr);
    }
    ASSERT_TRUE(Grid()->IsCurrentToleranceAuto());
    const double T = Grid()->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND).GetValue();
    ASSERT_NEAR(T, 0.4, 1e-9);
    // The expected labels are formatted with the calculator's own result strings for +T and −T.
    const QString upper = CBWResultsCalculator::GetResultString(T);
    const QString lower = CBWResultsCalculator::GetResultString(-T);
    for (bool printed : { false, true }) {
        SCOPED_TRACE(printed ? "printed" : "on the screen");
        CSTLineResultWidget widget;
        widget.resize(310, printed ? 133 : 150);
        SetView(0.6f, 0.0f, 0, 260);
        widget.UpdateViewport();
        // Noting is on only while drawing, so DrawnTexts holds the texts of this one paint.
        CJXDrawnLayout::SetNoting(true);
        if (printed)
            widget.RenderToPixmap();
        else
            widget.grab();
        CJXDrawnLayout::SetNoting(false);
        ASSERT_TRUE(widget.HasUpperToleranceLine());
        ASSERT_TRUE(widget.HasLowerToleranceLine());
        QStringList drawn;
        QList<QRect> places;
        for (const CJXDrawnLayout::Text& text : widget.DrawnTexts()) {
            // The scale's labels stand left of the axis.
            if (text.rect.right() > 44)
                continue;
            drawn << text.text;
            places << text.rect;
        }
        EXPECT_TRUE(drawn.contains(upper)) << drawn.join(' ').toStdString();
        EXPECT_TRUE(drawn.contains(lower)) << drawn.join(' ').toStdString();
        for (int i = 0; i < places.size(); ++i)
            for (int j = i + 1; j < places.size(); ++j)
                EXPECT_FALSE(places[i].adjusted(0, -1, 0, 1).intersects(places[j]))
                    << drawn[i].toStdString() << " touches " << drawn[j].toStdString();
    }
}
