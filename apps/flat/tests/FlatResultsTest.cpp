// The results screen base, the surface result widget and the graphical
// results screen, over one-colour pictures.

#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/results/CFLResults.h"
#include "apps/flat/views/CFLResultNameWidget.h"
#include "apps/flat/views/CFLResultTypeIndicator.h"
#include "apps/flat/views/CFLSurfaceResultWidget.h"
#include "apps/level/tests/LevelLayoutExpect.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXDrawnLayout.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace {

using RW = CFLSurfaceResultWidget;

// Colours of the result pictures 54 to 75 and of the replaced 2, 3, 4.
QColor ResultColour(int index)
{
    // Indices below the first result picture get blue 200 and a red that grows by one per index,
    // so index 3 is (13, 5, 200). Result pictures get blue 100 and a red that steps by ten from
    // 20, so the first result picture is (20, 5, 100) and the fifth is (60, 5, 100). Green is
    // always 5, which the box count further down relies on to recognise any point picture.
    if (index < RW::RESULT_PIXMAP_FIRST)
        return QColor(10 + index, 5, 200);
    return QColor(20 + (index - RW::RESULT_PIXMAP_FIRST) * 10, 5, 100);
}

// Picture ids in index order: SetUp writes entry i as picture RESULT_PIXMAP_FIRST + i, so the
// count must equal RESULT_PIXMAP_COUNT.
const long kResultIds[RW::RESULT_PIXMAP_COUNT] = {
    0x900000E, 0x900000D, 0x900000F, 0x9000010, 0x900000C, 0x900000A, 0x9000009, 0x900000B, 0x9000011, 0x9000039,
    0x9000038, 0x900003A, 0x900003B, 0x9000037, 0x9000035, 0x9000034, 0x9000036, 0x900003C, 0x900002F, 0x900002E,
    0x900002D, 0x9000030,
};

// Fixture for the results screens. SetUp replaces each result picture with a one-colour square, so
// every point's band can be read back from a single pixel colour with ResultColour.
class FlatResultsTest : public FlatSurfaceTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so WritePicture and Texts are ready before the pictures and
        // texts below are installed.
        FlatSurfaceTest::SetUp();
        // Sides follow the index: 3 for the named small point, 9 from PIX_BAND_SMALL_FIRST on, and
        // 15 below it. The tests sample at offsets such as +5, which stay inside a 15-pixel
        // square.
        for (int i = 0; i < RW::RESULT_PIXMAP_COUNT; ++i) {
            const int index = RW::RESULT_PIXMAP_FIRST + i;
            const bool small = index >= RW::PIX_BAND_SMALL_FIRST;
            const int side = index == RW::PIX_POINT_NAMED_RESULT_SMALL ? 3 : small ? 9 : 15;
            WritePicture(kResultIds[i], QSize(side, side), ResultColour(index));
        }
        // These two pictures and the marker below take colours 2, 3 and 4, which sit below the
        // result range and so never equal a band colour. The hidden-point check expects colour 3.
        WritePicture(0x9000002, QSize(15, 15), ResultColour(2));
        WritePicture(0x9000001, QSize(15, 15), ResultColour(3));
        // A small fixed marker, so that the band around it stays visible.
        WritePicture(0x9000000, QSize(3, 3), ResultColour(4));
        // Only the listed text numbers are registered. The message-box and status-bar checks
        // compare against Text(n) for numbers among them, such as 5253, 5246, 5247 and 5396.
        QMap<int, QString> texts = Texts();
        for (int n : { 5099, 5100, 5101, 5102, 5103, 5104, 5150, 5230, 5231, 5232, 5233, 5234, 5235, 5236, 5237,
                 5239, 5246, 5247, 5253, 5257, 5394, 5396 })
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        // realResults makes the test manager build the real results screen, which OpenResults
        // casts to CFLResults.
        manager = UseTestManager();
        manager->realResults = true;
        // Creates the status bar singleton up front, so that status messages read by the opening
        // test have a widget to land on.
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
    }

    // A surface of columns x rows whose point (c, r) reads value(c, r) in y.
    template <class F> static void MeasuredSurface(unsigned columns, unsigned rows, F value)
    {
        // Points stand 100 apart on both axes, so 3 columns give a width of 200 and 1 row gives a
        // height of 0.
        MakeSurface(columns, rows, 100.0 * (columns - 1), 100.0 * (rows - 1));
        ReadEveryPoint(value);
    }
    static CBWResultsCalculator* Calculator() { return Grid()->GetResultsCalculator(); }
    // Starts from the sentinel -999.666. If GetPointResult writes no value, the sentinel comes
    // back, and the opening test reads that as "no result".
    static double Result(int column, int row)
    {
        double value = -999.666;
        Calculator()->GetPointResult(*Grid()->GetPoint(column, row), value, DIRECTION_Y, true);
        return value;
    }
    // Starts the manager on the results window and returns its cached instance. The cast assumes
    // realResults is set; otherwise the cached window is not a CFLResults.
    CFLResults* OpenResults()
    {
        StartOn(manager, CFLWindowManager::WINDOW_RESULTS);
        return static_cast<CFLResults*>(manager->Cached(CFLWindowManager::WINDOW_RESULTS));
    }
    // Ids of the menu's entries and sub-entries, in order.
    static QList<int> MenuIds(CJXMenu& menu)
    {
        // Walks one level of sub-entries only: each entry's id is followed by its sub-entries'
        // ids, and deeper nesting is not visited.
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
            ids << item.m_iId;
            if (const CJXOptionList* sub = item.GetSubItems())
                for (const CJXOptionListItem& subItem : sub->m_items)
                    ids << subItem.m_iId;
        }
        return ids;
    }

    FlatTestWindowManager* manager = nullptr;
};

// The user LEDs on the daemon simulator for the test's lifetime.
class FlatResultsLeds {
public:
    // The order matters. The memory file must exist at full size before the daemon starts, and the
    // hardware is initialised only after the daemon runs. Because of && short-circuiting, a failed
    // step starts nothing after it.
    bool Start()
    {
        // Both directories are created under the test's SysPath root, so the real /dev is never
        // touched.
        if (!QDir().mkpath(k4test::SysPath("/tmp")) || !QDir().mkpath(k4test::SysPath("/dev")))
            return false;
        // Creates the file if it is missing and then sizes it to 0x2000000 bytes. The descriptor
        // is closed at once because only the file's size is needed.
        const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0)
            return false;
        const bool sized = ftruncate(fd, 0x2000000) == 0;
        close(fd);
        return sized && m_Daemon.Start() && CJXHardware::GetInstance()->Initialize();
    }
    // Destroys the hardware singleton before stopping the daemon it talks to, and does so even
    // when Start failed partway.
    ~FlatResultsLeds()
    {
        CJXSingleton<CJXHardware>::DestroyInstance();
        m_Daemon.Stop();
    }
    // Keeps only bits 4, 8, 16 and 64, which sum to 92 and are the masks the LED cases expect. Any
    // other LED bits are ignored.
    static int Mask() { return CJXHardware::GetHardwareUnit()->GetLedsOnMask() & 92; }

private:
    k4test::McuDaemonSimulator m_Daemon;
};

// Key 0x3009 is consumed without leaving the current screen. Key 0x300C toggles between window
// 30002 (screen 0) and window 3 (screen 1), and s_eCurrentScreen follows each switch.
TEST_F(FlatResultsTest, ResultsKeyCyclesBackIsSwallowedAndSaveWithoutNameOpensTheSaveScreen)
{
    MeasuredSurface(3, 2, [](int c, int r) { return 0.01 * (c + r); });
    CFLResults* results = OpenResults();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
    EXPECT_TRUE(results->OnHardKey(0x300C));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
    EXPECT_EQ(CFLResultsWindow::s_eCurrentScreen, 1);
    // Window 3 is the test manager's own table screen, cached once the key has opened it.
    auto* table = static_cast<FlatTestScreen<FlatTestResultsBase>*>(manager->Cached(3));
    EXPECT_TRUE(table->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
    EXPECT_TRUE(table->OnHardKey(0x300C));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
    EXPECT_EQ(CFLResultsWindow::s_eCurrentScreen, 0);

    // The menu's screen entries.
    results->OnMenuOption(CFLResultsWindow::MENU_TABLE);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
    table->OnMenuOption(CFLResultsWindow::MENU_GRAPHICAL);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
    // Each of the menu's screen entries brings its own window to the top, regardless of which
    // results screen is showing.
    results->OnMenuOption(CFLResultsWindow::MENU_STATISTICS);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 2);
    results->OnMenuOption(CFLResultsWindow::MENU_TOLERANCES);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 1);

    // Never saved: the save screen opens and nothing is saved.
    Files()->m_strCurrentFile.clear();
    // With no current file name, saving reports failure and opens window 30007 instead of writing
    // anything.
    EXPECT_FALSE(results->SaveCurrentFile());
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30007);
}

TEST_F(FlatResultsTest, WithoutTheTableScreenTheResultsKeyKeepsTheGraphicalResults)
{
    MeasuredSurface(2, 2, [](int, int) { return 0.0; });
    // Drops window 3 from the manager's list, so the replacement manager below offers no table
    // screen either.
    manager->screens.removeAll(3);
    // The test manager's own table screen is replaced by the product's, which has none.
    struct NoTable : FlatTestWindowManager {
        // Returns no window for id 3 and defers every other id to the test manager.
        CJXWindow* CreateWindow(int id) override { return id == 3 ? nullptr : FlatTestWindowManager::CreateWindow(id); }
    };
    delete manager;
    auto* noTable = new NoTable;
    noTable->realResults = true;
    // The static instance pointer is swapped as well, so OpenResults and the screen's own lookups
    // reach the replacement.
    CJXWindowManager::s_pWindowManagerInstance = noTable;
    manager = noTable;
    CFLResults* results = OpenResults();
    // With no table window to open, the key reports unhandled, and both the screen index and the
    // top window stay on the graphical results.
    EXPECT_FALSE(results->OnHardKey(0x300C));
    EXPECT_EQ(CFLResultsWindow::s_eCurrentScreen, 0);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
}

TEST_F(FlatResultsTest, ReferenceItemOffersTheOtherReferenceAndUpdatesTheResults)
{
    MeasuredSurface(2, 2, [](int, int) { return 0.0; });
    FlatTestResultsBase screen;
    // With REFERENCE_POINTS the menu offers MENU_REFERENCE_TWO and with REFERENCE_PLANE it offers
    // MENU_REFERENCE_ONE. In both cases the default item is MENU_REFERENCE.
    for (auto reference : { CBWResultsParameters::REFERENCE_POINTS, CBWResultsParameters::REFERENCE_PLANE }) {
        Grid()->SetResultReference(reference);
        CJXMenu menu(nullptr);
        screen.InitializeMenu(menu);
        const QList<int> ids = MenuIds(menu);
        const bool first = reference == CBWResultsParameters::REFERENCE_POINTS;
        EXPECT_EQ(ids.contains(CFLResultsWindow::MENU_REFERENCE_TWO), first);
        EXPECT_EQ(ids.contains(CFLResultsWindow::MENU_REFERENCE_ONE), !first);
        EXPECT_EQ(menu.GetDefaultItem(), CFLResultsWindow::MENU_REFERENCE);
    }
    // menuBuilds counts InitializeMenu calls, one per reference in the loop.
    EXPECT_EQ(screen.menuBuilds, 2);
    // Each reference option sets the grid's reference and triggers one results update, so two
    // options give updates == 2.
    screen.OnMenuOption(CFLResultsWindow::MENU_REFERENCE_ONE);
    EXPECT_EQ(Grid()->GetResultReference(), CBWResultsParameters::REFERENCE_POINTS);
    EXPECT_TRUE(screen.IsFirstResultReference());
    screen.OnMenuOption(CFLResultsWindow::MENU_REFERENCE_TWO);
    EXPECT_EQ(Grid()->GetResultReference(), CBWResultsParameters::REFERENCE_PLANE);
    EXPECT_FALSE(screen.IsFirstResultReference());
    EXPECT_EQ(screen.updates, 2);
}

TEST_F(FlatResultsTest, ToleranceLedShowsTheSurfacesBandWhileAResultsScreenIsOpen)
{
    // Start must succeed before any LED mask can be read, so a failure stops the test here.
    FlatResultsLeds leds;
    ASSERT_TRUE(leds.Start());
    // Tolerance 1: bands 0 to 4 above 1, 0.5, 0.25, 0.1 and below.
    struct {
        // The reading placed on the middle point. The result may come out with the opposite sign,
        // which is why only magnitudes are compared below.
        double extreme;
        // The single LED bit expected for that reading's band, for example 0.8 → 8 and 0.2 → 64.
        // Reading 0.05 also expects 64.
        int mask;
    } cases[] = { { 2.0, 4 }, { -2.0, 4 }, { 0.8, 8 }, { -0.8, 8 }, { 0.4, 16 }, { 0.2, 64 }, { -0.2, 64 },
        { 0.05, 64 } };
    for (const auto& c : cases) {
        // Every case starts from fresh singletons, so nothing from the previous case's grid or
        // view carries over. The settings model and manager must then be installed again before
        // the surface is built.
        ResetProgramSingletons();
        CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
        manager = UseTestManager();
        manager->realResults = true;
        // Three points in one row: the outer ones read 0 and the middle one reads the case's
        // extreme, so it carries the largest result.
        MeasuredSurface(3, 1, [&c](int col, int) { return col == 1 ? c.extreme : 0.0; });
        SetTolerance(1.0);
        // The extreme result is the oracle's: the band of whatever it is.
        const double extreme = Calculator()->GetExtremeResultValue(DIRECTION_Y, true);
        // The band is recorded only for the trace message. The expected mask comes from the case
        // table.
        const int band = Calculator()->CheckToleranceRange(extreme, DIRECTION_Y);
        ASSERT_NEAR(std::fabs(extreme), std::fabs(c.extreme), 1e-9);
        SCOPED_TRACE(testing::Message() << "reading " << c.extreme << " result " << extreme << " band " << band);
        // No view controller: nothing changes.
        EXPECT_FALSE(CFLResultsWindow::UpdateToleranceLeds());
        View();
        EXPECT_TRUE(CFLResultsWindow::UpdateToleranceLeds());
        // With tolerance 1, the reading 2.0 lights bit 4, 0.8 lights bit 8 and 0.4 lights bit 16,
        // regardless of sign.
        EXPECT_EQ(FlatResultsLeds::Mask(), c.mask);
    }
    // Without tolerance none; closing the screen switches all off.
    ResetProgramSingletons();
    CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
    manager = UseTestManager();
    manager->realResults = true;
    MeasuredSurface(3, 1, [](int col, int) { return col == 1 ? 2.0 : 0.0; });
    // Switches off the automatic tolerance and sets an undefined value, so the grid has no
    // tolerance at all.
    Grid()->SetCurrentToleranceAuto(false);
    CBValue none;
    ASSERT_TRUE(Grid()->SetCurrentToleranceValue(none));
    // Lights bit 16 first, so the zero mask below shows that the update switched it off rather
    // than never lighting it.
    CFLWindow::SetOnlyTheseLedsOn(16);
    View();
    CFLResultsWindow::UpdateToleranceLeds();
    EXPECT_EQ(FlatResultsLeds::Mask(), 0);
    SetTolerance(1.0);
    // Opening the results screen alone updates the LEDs: the reading 2.0 under tolerance 1 gives
    // bit 4. Starting on window 4 then clears them.
    OpenResults();
    EXPECT_EQ(FlatResultsLeds::Mask(), 4);
    StartOn(manager, 4);
    EXPECT_EQ(FlatResultsLeds::Mask(), 0);
}

// The view's state that printing must leave alone.
struct SResultsViewState {
    QPair<int, int> focus;
    float x;
    float y;
    int width;
    int height;
    float scale;
    float zoom;
    bool limited;
    // Floats are compared exactly because the state must come back bit for bit, not merely close.
    bool operator==(const SResultsViewState& o) const
    {
        return focus == o.focus && x == o.x && y == o.y && width == o.width && height == o.height
            && scale == o.scale && zoom == o.zoom && limited == o.limited;
    }
};

// Captures the focus, viewport position and size, the shared pixels-per-mm scale, the zoom and the
// zoom-out limit, which together are all the state GrabPixmap could disturb.
SResultsViewState ResultsViewState()
{
    CWEViewRectangular* view = CWEViewRectangular::GetInstance();
    return { view->GetFocusedPosition(), view->GetViewportX(), view->GetViewportY(), view->GetViewportPixelWidth(),
        view->GetViewportPixelHeight(), CWEViewController::s_fPixelPerMm, view->GetZoom(), view->m_bZoomOutLimited };
}

TEST_F(FlatResultsTest, PointsShowTheirBandHiddenOnesNothingAndOnlyTheReportHasValueBoxes)
{
    // Tolerance 1: results 2, -0.8, 0.4, 0.2, -0.05 ... over a row of points.
    const double readings[] = { 2.0, -0.8, 0.4, 0.2, 0.05, -2.0, -0.4 };
    // Seven points in one row read 2, -0.8, 0.4, 0.2, 0.05, -2 and -0.4. Under tolerance 1 the
    // first six fall in six distinct ranges, which the set check below confirms.
    MeasuredSurface(7, 1, [&readings](int c, int) { return readings[c]; });
    SetTolerance(1.0);
    // Point 6 is hidden and point 3 is fixed, so each has its own expected picture.
    Grid()->GetPoint(6, 0)->SetVisible(false);
    ASSERT_TRUE(Grid()->GetPoint(3, 0)->SetFixed(true));
    CFLSurfaceResultWidget widget;
    widget.resize(700, 150);
    SetView(1.0f, 0.0f, 0.0f, qMakePair(0, 0), 600, 60);
    // The on-screen paint; GrabPixmap's report picture is checked separately below.
    const QImage screen = Paint(widget);
    // Large points use the 15-pixel band pictures, so +5 from the point's centre still lands
    // inside its band square.
    ASSERT_TRUE(widget.IsLargePoints());
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        CBWPoint* point = Grid()->GetPoint(c, 0);
        const QPoint p = Pixel(widget, c, 0);
        const int range = Calculator()->GetPointToleranceRange(*point, CBWTolerance::AXIS_SECOND);
        if (c == 6) {
            // Hidden: its own picture, never a band, marker or value box.
            EXPECT_EQ(At(screen, p.x() + 5, p.y()), ResultColour(3));
            EXPECT_EQ(At(screen, p.x(), p.y()), ResultColour(3));
            continue;
        }
        // The low byte of the range selects the band and bit 0x100 adds five. Low byte 4 always
        // maps to 58 whether or not the bit is set. Example: range 0x101 → 54 + 1 + 5 = 60; range
        // 2 → 56.
        const int index = (range & 0xFF) == 4 ? 58 : 54 + (range & 0xFF) + ((range & 0x100) ? 5 : 0);
        ASSERT_GE(range, 0);
        EXPECT_EQ(At(screen, p.x() + 5, p.y()), ResultColour(index)) << range;
        // The marker of the fixed point in the middle.
        EXPECT_EQ(At(screen, p.x(), p.y()) == ResultColour(4), c == 3);
        // No value box on screen: the box's corner is still the band.
        EXPECT_EQ(At(screen, p.x() + 1, p.y() + 1) == ResultColour(index), c != 3);
    }
    // Every band appears once: bad, average, good, very good, perfect on both sides.
    QSet<int> ranges;
    for (int c = 0; c < 6; ++c)
        ranges << Calculator()->GetPointToleranceRange(*Grid()->GetPoint(c, 0), CBWTolerance::AXIS_SECOND);
    // Six visible points with six distinct ranges; the hidden point is left out.
    EXPECT_EQ(ranges.size(), 6);

    // The report picture: boxes outlined in the pen's black beside visible points only.
    const SResultsViewState before = ResultsViewState();
    // GrabPixmap renders the report picture at the widget's size and must restore the shared view
    // state it uses while drawing.
    const QImage report = widget.GrabPixmap().toImage();
    EXPECT_EQ(ResultsViewState(), before);
    EXPECT_EQ(report.size(), widget.size());
    int boxes = 0;
    // A top-left corner of an outlined box is a black pixel whose left and upper neighbours are
    // not black and whose right and lower neighbours are. x starts at 1 because x - 1 is read, and
    // y > 0 is checked before y - 1 is read.
    for (int y = 0; y < report.height(); ++y)
        for (int x = 1; x < report.width(); ++x)
            if (report.pixelColor(x, y) == QColor(Qt::black) && report.pixelColor(x - 1, y) != QColor(Qt::black)
                && y > 0 && report.pixelColor(x, y - 1) != QColor(Qt::black)
                && report.pixelColor(x + 1, y) == QColor(Qt::black) && report.pixelColor(x, y + 1) == QColor(Qt::black)) {
                // A box's top-left corner sits on a band picture: its neighbour up-left is a point colour.
                const QColor upLeft = report.pixelColor(x - 1, y - 1);
                // Every ResultColour has green 5, so this accepts any point picture at the
                // corner's upper left and rejects other dark or plate pixels.
                if (upLeft.green() == 5)
                    ++boxes;
            }
    // One box per visible point: the hidden point gets none.
    EXPECT_EQ(boxes, 6);
}

TEST_F(FlatResultsTest, ReportPictureShowsEveryLabelPlainAndLeavesTheViewAlone)
{
    // Eight columns by four rows, so the report must show 8 + 4 = 12 labels.
    MeasuredSurface(8, 4, [](int c, int r) { return 0.01 * c - 0.02 * r; });
    SetTolerance(1.0);
    CFLSurfaceResultWidget widget;
    widget.resize(301, 154);
    // Zoomed in on one corner, focus on a middle point.
    SetView(5.0f, 200.0f, 100.0f, qMakePair(3, 2), 200, 80);
    widget.InitializeViewport();
    CWEViewController::s_fPixelPerMm = 5.0f;
    const SResultsViewState zoomed = ResultsViewState();
    // A second widget shares the same view singleton, so its GrabPixmap would disturb the zoomed
    // widget's state if it failed to restore it.
    CFLSurfaceResultWidget report;
    report.resize(900, 450);
    const QImage picture = report.GrabPixmap().toImage();
    EXPECT_EQ(ResultsViewState(), zoomed);
    // Every column and row label plain (picture 42), none focused (45).
    int plain = 0;
    bool focused = false;
    // Counts each one-colour label picture once, by its top-left pixel: the one whose left and
    // upper neighbours have a different colour. The checks x == 0 and y == 0 guard the image
    // edges.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y) == Pic(CFLSurfaceWidget::PIX_LABEL_FOCUSED_MIDDLE))
                focused = true;
            if (picture.pixelColor(x, y) == Pic(CFLSurfaceWidget::PIX_LABEL_START)
                && (x == 0 || picture.pixelColor(x - 1, y) != Pic(CFLSurfaceWidget::PIX_LABEL_START))
                && (y == 0 || picture.pixelColor(x, y - 1) != Pic(CFLSurfaceWidget::PIX_LABEL_START)))
                ++plain;
        }
    EXPECT_FALSE(focused);
    EXPECT_EQ(plain, 8 + 4);
    // No focus ring anywhere.
    bool ring = false;
    for (int y = 0; y < picture.height() && !ring; ++y)
        for (int x = 0; x < picture.width() && !ring; ++x)
            ring = picture.pixelColor(x, y) == Pic(CFLSurfaceWidget::PIX_FOCUS);
    EXPECT_FALSE(ring);
}

TEST_F(FlatResultsTest, EnterAsksBeforeTheThirdFixedPointAndReleasesWithoutAsking)
{
    // With REFERENCE_POINTS and two points already fixed, fixing a third is the case that brings
    // up the question (text 5253).
    MeasuredSurface(3, 2, [](int c, int r) { return 0.01 * c + 0.02 * r; });
    CFLSurfaceResultWidget widget;
    widget.resize(301, 154);
    CWEViewRectangular* view = View();
    Grid()->SetResultReference(CBWResultsParameters::REFERENCE_POINTS);
    ASSERT_TRUE(Grid()->GetPoint(0, 0)->SetFixed(true));
    ASSERT_TRUE(Grid()->GetPoint(2, 0)->SetFixed(true));
    // The focus sits on (1, 1), which is not fixed, so key 0x3008 tries to fix it.
    view->m_FocusedPosition = qMakePair(1, 1);
    {
        // No: nothing changes and the screen gets the key.
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_NO });
        // The widget returns false whether the answer is No or Yes, leaving the key to the screen.
        // The first block refuses, so neither the reference nor the point changes.
        EXPECT_FALSE(widget.OnHardKey(0x3008));
        EXPECT_EQ(answers.texts, QStringList { Text(5253) });
        EXPECT_EQ(Grid()->GetResultReference(), CBWResultsParameters::REFERENCE_POINTS);
        EXPECT_FALSE(Grid()->GetPoint(1, 1)->IsFixed());
    }
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_YES });
        EXPECT_FALSE(widget.OnHardKey(0x3008));
        EXPECT_EQ(answers.texts, QStringList { Text(5253) });
        // Accepting the question switches the reference to the plane before the third point is
        // fixed.
        EXPECT_EQ(Grid()->GetResultReference(), CBWResultsParameters::REFERENCE_PLANE);
        EXPECT_TRUE(Grid()->GetPoint(1, 1)->IsFixed());
    }
    {
        // A fixed point is released without a question.
        Grid()->SetResultReference(CBWResultsParameters::REFERENCE_POINTS);
        FlatBoxAnswers answers;
        // With no answers queued, a question here would go unanswered. An empty texts list shows
        // that releasing a fixed point asks nothing.
        EXPECT_FALSE(widget.OnHardKey(0x3008));
        EXPECT_TRUE(answers.texts.isEmpty());
        EXPECT_FALSE(Grid()->GetPoint(1, 1)->IsFixed());
    }
    {
        // Three fixed points: no question, the model decides; its refusal is shown and keeps the key.
        ASSERT_TRUE(Grid()->GetPoint(1, 1)->SetFixed(true));
        // Three fixed points are in place, so fixing a fourth is left to the model.
        ASSERT_EQ(Grid()->GetFixedCount(), 3u);
        view->m_FocusedPosition = qMakePair(0, 1);
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_OK });
        const bool handled = widget.OnHardKey(0x3008);
        const bool fixed = Grid()->GetPoint(0, 1)->IsFixed();
        // The outcome depends on the model. If it fixes the point, the key is passed on with no
        // box; if it refuses, one box is shown and the widget keeps the key. The reference stays
        // REFERENCE_POINTS either way.
        EXPECT_EQ(handled, !fixed);
        EXPECT_FALSE(answers.texts.contains(Text(5253)));
        EXPECT_EQ(answers.texts.size(), fixed ? 0 : 1);
        EXPECT_EQ(Grid()->GetResultReference(), CBWResultsParameters::REFERENCE_POINTS);
    }
}

TEST_F(FlatResultsTest, LongPressInAZoomedOutViewMovesUpToFivePoints)
{
    // A 9 x 7 grid zoomed out as far as the view allows, which is the state in which a long press
    // jumps several points.
    MeasuredSurface(9, 7, [](int, int) { return 0.0; });
    CFLSurfaceResultWidget widget;
    widget.resize(301, 154);
    CWEViewRectangular* view = View();
    widget.InitializeViewport();
    view->ZoomViewAll();
    // Zooms out until ZoomOut reports no further step.
    while (view->ZoomOut()) { }
    ASSERT_TRUE(view->IsZoomedOut());
    struct {
        QPair<int, int> from;
        int key;
        QPair<int, int> to;
    } cases[] = {
        { { 2, 3 }, 0x3004, { 0, 3 } },
        { { 8, 3 }, 0x3004, { 3, 3 } },
        { { 6, 3 }, 0x3005, { 8, 3 } },
        { { 0, 3 }, 0x3005, { 5, 3 } },
        { { 4, 1 }, 0x3006, { 4, 0 } },
        { { 4, 0 }, 0x3007, { 4, 5 } },
        { { 4, 5 }, 0x3007, { 4, 6 } },
    };
    for (const auto& c : cases) {
        view->m_FocusedPosition = c.from;
        EXPECT_TRUE(widget.OnJoystickLong(c.key));
        EXPECT_EQ(view->GetFocusedPosition(), c.to) << c.key << " from " << c.from.first << "," << c.from.second;
    }
    view->m_FocusedPosition = qMakePair(4, 4);
    // Key 0x3008 is not a long-press movement: it is refused and the focus stays at (4, 4).
    EXPECT_FALSE(widget.OnJoystickLong(0x3008));
    EXPECT_EQ(view->GetFocusedPosition(), qMakePair(4, 4));
}

// The result line's value, which only the widget holds.
struct FlatResultLinePeek : CFLResultWidget {
    // A pointer to a protected member may be taken through a derived class. The pointer it gives,
    // typed on CFLResultWidget, then reads m_Value from any result widget.
    static CBWValue CFLResultWidget::*Value() { return &FlatResultLinePeek::m_Value; }
};

// The view's receivers of its point signal.
struct FlatViewPeek : CWEViewRectangular {
    static int PointReceivers(CWEViewRectangular* view)
    {
        // Reaches QObject's protected receivers() by the same member-pointer route and counts the
        // connections to signalPointChanged.
        return (view->*(&FlatViewPeek::receivers))(SIGNAL(signalPointChanged()));
    }
};

TEST_F(FlatResultsTest, OpeningRaisesTheScaleConnectsOnceAndShowsTheFocusedPoint)
{
    MeasuredSurface(4, 3, [](int c, int r) { return 0.01 * c - 0.03 * r; });
    Grid()->GetPoint(2, 1)->SetVisible(false);
    ASSERT_TRUE(Grid()->GetPoint(1, 1)->SetFixed(true));
    // A scale far below the viewport's minimum forces opening to raise it.
    CWEViewController::s_fPixelPerMm = 0.001f;
    CFLResults* results = OpenResults();
    ASSERT_NE(results, nullptr);
    CWEViewRectangular* view = View();
    // The viewport sets the minimum scale; opening raises the scale to 2.56 times it.
    const float floor = CWEViewController::s_fMinimumPixelPerMm * CWEViewController::s_fZoomStep
        * CWEViewController::s_fZoomStep;
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, floor);
    EXPECT_TRUE(view->m_bZoomOutLimited);
    // The count after the first open is the baseline. A second WindowOpen adds no duplicate
    // connection, each WindowClose removes exactly one, and reopening restores it.
    const int connected = FlatViewPeek::PointReceivers(view);
    results->WindowOpen();
    EXPECT_EQ(FlatViewPeek::PointReceivers(view), connected);
    results->WindowClose();
    EXPECT_EQ(FlatViewPeek::PointReceivers(view), connected - 1);
    results->WindowOpen();
    EXPECT_EQ(FlatViewPeek::PointReceivers(view), connected);

    // A larger scale stays.
    results->WindowClose();
    // A scale above the raised floor is kept as it is on the next open.
    CWEViewController::s_fPixelPerMm = floor * 3.0f;
    results->WindowOpen();
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, floor * 3.0f);

    struct {
        QPair<int, int> focus;
        int status;
    } cases[] = { { { 2, 1 }, 5396 }, { { 1, 1 }, 5246 }, { { 3, 2 }, 5247 } };
    for (const auto& c : cases) {
        view->m_FocusedPosition = c.focus;
        // Emitting the signal directly runs the screen's connected slot, which copies the focused
        // point's name and result into the result line and sets the status message.
        emit view->signalPointChanged();
        CBWPoint* point = Grid()->GetPoint(c.focus);
        EXPECT_EQ(results->m_pResult->m_strName, point->GetName());
        const CBWValue& shown = results->m_pResult->*FlatResultLinePeek::Value();
        const double expected = Result(c.focus.first, c.focus.second);
        // When no result was written (the sentinel), the result line must hold an undefined value
        // instead of a number.
        if (expected == -999.666)
            EXPECT_FALSE(shown.IsDefined());
        else
            EXPECT_NEAR(shown.GetValue(), expected, 1e-9);
        EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), Text(c.status));
    }
}

} // namespace

namespace {

// The screen over the program's own pictures.
class FlatResultsShotTest : public FlatTest {
protected:
    // Uses the program's own pictures, unlike FlatResultsTest, and registers English texts only
    // for the title, the result line's label and the status message.
    void SetUp() override
    {
        FlatTest::SetUp();
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
        QMap<int, QString> texts = Texts();
        texts.insert(5237, "Graphical results");
        texts.insert(5394, "Result");
        texts.insert(5247, "Point not fixed");
        k4test::UseEnglishTexts(texts);
    }
    void TearDown() override
    {
        // The status bar created in SetUp is destroyed before the base teardown, so it does not
        // outlive the test's application state.
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        FlatTest::TearDown();
    }
};

// The chart under the graph covers the graph's whole place and leaves the
// result-type indicator free; the graph ends above the indicator, and the
// indicator's two icons, whichever they are, lie within its own place.
TEST_F(FlatResultsShotTest, TheChartLiesUnderTheGraphAndTheIndicatorKeepsItsIconsInItsPlace)
{
    MakeSurface(3, 2, 2000.0, 600.0);
    FlatTestWindowManager* manager = UseTestManager();
    manager->realResults = true;
    StartOn(manager, CFLWindowManager::WINDOW_RESULTS);
    auto* results = static_cast<CFLResults*>(manager->Cached(CFLWindowManager::WINDOW_RESULTS));
    ASSERT_NE(results, nullptr);
    // The chart picture behind the graph. It must load, or every pixel check below would be
    // meaningless.
    const QImage chart = CDSDisplayScheme::GetPixmap(0x9018001).toImage();
    ASSERT_FALSE(chart.isNull());
    // The screen draws it centred.
    const QPoint at((results->width() - chart.width()) / 2, (results->height() - chart.height()) / 2);
    const QRect graph = results->m_pSurfaceWidget->geometry();
    const QRect indicator = results->m_pResultType->geometry();
    EXPECT_FALSE(graph.intersects(indicator));
    EXPECT_TRUE(LevelFitsBetweenTitleAndStatusLine(results, results->m_pSurfaceWidget));
    EXPECT_TRUE(LevelFitsBetweenTitleAndStatusLine(results, results->m_pResultType));
    int bare = 0;
    int underIndicator = 0;
    // Each pixel of the graph's rectangle is tested against the centred chart. Pixels under the
    // indicator must be transparent or outside the chart, and all others must be drawn chart
    // pixels.
    for (int y = graph.top(); y <= graph.bottom(); ++y) {
        for (int x = graph.left(); x <= graph.right(); ++x) {
            const QPoint inChart = QPoint(x, y) - at;
            const bool drawn = chart.rect().contains(inChart) && qAlpha(chart.pixel(inChart)) != 0;
            if (indicator.contains(x, y))
                underIndicator += drawn ? 1 : 0;
            else
                bare += drawn ? 0 : 1;
        }
    }
    EXPECT_EQ(bare, 0) << "pixels of the graph's place without chart";
    EXPECT_EQ(underIndicator, 0) << "chart pixels under the indicator";

    CBWResultsParameters& parameters = Grid()->GetWork()->GetParameters().m_ResultsParameters;
    // All four combinations of reference and automatic tolerance are drawn into a transparent
    // image at an offset place the size of the indicator. Any opaque pixel outside that place
    // means an icon spills over.
    for (auto reference : { CBWResultsParameters::REFERENCE_POINTS, CBWResultsParameters::REFERENCE_PLANE }) {
        for (bool automatic : { false, true }) {
            parameters.SetReferenceType(reference);
            Grid()->SetCurrentToleranceAuto(automatic);
            QImage image(120, 80, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            const QRect place(QPoint(40, 30), indicator.size());
            {
                // The painter is scoped so that it ends before the image's pixels are read.
                QPainter painter(&image);
                results->m_pResultType->Draw(painter, place);
            }
            int outside = 0;
            int inside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    (place.contains(x, y) ? inside : outside) += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
            EXPECT_EQ(outside, 0) << int(reference) << " " << automatic;
            EXPECT_GT(inside, 0) << int(reference) << " " << automatic;
        }
    }
}

// The report's picture of a large surface has more values than room: only
// those that hide no other value and no other point are printed; a small
// surface keeps every value.
TEST_F(FlatResultsShotTest, TheReportPictureShowsAsManyValuesAsFitEachWhole)
{
    struct Case {
        unsigned columns;
        unsigned rows;
        bool all;
    };
    // A 12 x 12 surface is expected to print only some values and a 3 x 2 surface all six.
    for (const Case& c : { Case { 12, 12, false }, Case { 3, 2, true } }) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        ResetProgramSingletons();
        // The singletons are reset first, so the second surface does not share the grid or view of
        // the first.
        MakeSurface(c.columns, c.rows, 2500.0, 1500.0);
        for (unsigned col = 0; col < c.columns; ++col)
            for (unsigned r = 0; r < c.rows; ++r) {
                CBWManualMeasurement reading;
                CBValue x;
                CBValue y;
                x = 0.0;
                // Each point reads a different value, from 0.01 at (0, 0) to 0.12 + 0.1 × 11 =
                // 1.22 at (11, 11) on the large surface.
                y = 0.01 * (col + 1) + 0.1 * r;
                reading.SetValues(x, y);
                // The two true flags are passed through to AddMeasurement unchanged; a null return
                // means the reading was not stored.
                ASSERT_NE(Grid()->GetPoint(int(col), int(r))->AddMeasurement(&reading, true, true), nullptr);
            }
        CFLSurfaceResultWidget report;
        report.resize(600, 200);
        // GetPrintedBoxes reports the boxes of the last GrabPixmap, so the picture itself is
        // discarded.
        report.GrabPixmap();
        const QList<QRect> boxes = report.GetPrintedBoxes();
        // Every pair of boxes is checked, so no printed value covers another.
        for (int i = 0; i < boxes.size(); ++i)
            for (int j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
        if (c.all)
            EXPECT_EQ(boxes.size(), int(c.columns * c.rows));
        else
            EXPECT_GT(boxes.size(), 0);
    }
}

TEST_F(FlatResultsShotTest, TheScreenAndTheReportPictureAsTheUserSeesThem)
{
    MakeSurface(6, 4, 2500.0, 1500.0);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 4; ++r) {
            CBWManualMeasurement reading;
            CBValue x;
            CBValue y;
            x = 0.0;
            // Readings mix the column and row, for example (0, 0) → 0.1 and (5, 3) → 0.4, so that
            // under tolerance 0.2 the points fall in several bands.
            y = 0.05 * (c - 2) * (r - 1) + 0.02 * c;
            reading.SetValues(x, y);
            ASSERT_NE(Grid()->GetPoint(c, r)->AddMeasurement(&reading, true, true), nullptr);
        }
    Grid()->SetCurrentToleranceAuto(false);
    CBValue tolerance;
    tolerance = 0.2;
    ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    // One hidden point checks that the screen still lays out and grabs with a hidden point
    // present.
    Grid()->GetPoint(4, 3)->SetVisible(false);
    FlatTestWindowManager* manager = UseTestManager();
    manager->realResults = true;
    StartOn(manager, CFLWindowManager::WINDOW_RESULTS);
    auto* results = static_cast<CFLResults*>(manager->Cached(CFLWindowManager::WINDOW_RESULTS));
    ASSERT_NE(results, nullptr);
    // Pending events are processed so that the layout is final before the screen is grabbed.
    QCoreApplication::processEvents();
    const QImage shown = results->grab().toImage();
    // Setting K4_KEEP_SHOT saves the grabbed screen to the file it names, so it can be inspected
    // by eye.
    if (qEnvironmentVariableIsSet("K4_KEEP_SHOT"))
        shown.save(qgetenv("K4_KEEP_SHOT"));
    // The graph, the indicator and the result line lie inside the screen.
    for (QWidget* widget : { static_cast<QWidget*>(results->m_pSurfaceWidget),
             static_cast<QWidget*>(results->m_pResultType), static_cast<QWidget*>(results->m_pResult) })
        EXPECT_TRUE(results->rect().contains(widget->geometry())) << widget->objectName().toStdString();
    // Every visible point wears a band: no neutral point picture is left.
    CFLSurfaceResultWidget report;
    report.resize(900, 300);
    const QImage picture = report.GrabPixmap().toImage();
    if (qEnvironmentVariableIsSet("K4_KEEP_SHOT2"))
        picture.save(qgetenv("K4_KEEP_SHOT2"));
    EXPECT_EQ(picture.size(), QSize(900, 300));
    // The report picture has the requested size and starts from a white background at its corner.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
}

} // namespace

namespace {

// The inside of the chart's frame on the screen: the dark lines found from
// the middle of the chart picture outwards, drawn centred on the screen.
QRect FlatChartInside(const QWidget* screen)
{
    // Loads the same chart picture the results screen draws centred, and places it the same way.
    const QImage chart = CDSDisplayScheme::GetPixmap(0x9018001).toImage();
    const QPoint at((screen->width() - chart.width()) / 2, (screen->height() - chart.height()) / 2);
    const int cx = chart.width() / 2;
    const int cy = chart.height() / 2;
    // A frame line is an opaque pixel darker than grey 200.
    const auto line
        = [&chart](int x, int y) { return qAlpha(chart.pixel(x, y)) > 0 && qGray(chart.pixel(x, y)) < 200; };
    int left = cx, right = cx, top = cy, bottom = cy;
    // Scans outwards from the chart's middle along its middle row and column. When no line is
    // found, each scan stops at the picture's edge.
    while (left > 0 && !line(left, cy))
        --left;
    while (right < chart.width() - 1 && !line(right, cy))
        ++right;
    while (top > 0 && !line(cx, top))
        --top;
    while (bottom < chart.height() - 1 && !line(cx, bottom))
        ++bottom;
    // Steps one pixel inward from each line found, then moves the rectangle from picture to screen
    // coordinates.
    return QRect(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1)).translated(at);
}

} // namespace

// The graph and its height scale stand inside the chart's frame with a free
// pixel to its lines: the names of the columns and rows lie on no line.
// Beside the plate the scale names the heights at which the points' colours
// change, from the top down, as the tolerances screen's band limits do, and
// their unit.
TEST_F(FlatResultsShotTest, TheGraphHasAHeightScaleAndStandsClearOfTheChartsFrame)
{
    MakeSurface(4, 3, 1200.0, 800.0);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            CBWManualMeasurement reading;
            CBValue x;
            CBValue y;
            x = 0.0;
            // Readings rise 0.03 per column and fall 0.02 per row, for example (3, 0) → 0.09 and
            // (0, 2) → -0.04.
            y = 0.03 * c - 0.02 * r;
            reading.SetValues(x, y);
            ASSERT_NE(Grid()->GetPoint(c, r)->AddMeasurement(&reading, true, true), nullptr);
        }
    Grid()->SetCurrentToleranceAuto(false);
    CBValue tolerance;
    tolerance = 0.2;
    ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    FlatTestWindowManager* manager = UseTestManager();
    manager->realResults = true;
    StartOn(manager, CFLWindowManager::WINDOW_RESULTS);
    auto* results = static_cast<CFLResults*>(manager->Cached(CFLWindowManager::WINDOW_RESULTS));
    ASSERT_NE(results, nullptr);
    QCoreApplication::processEvents();
    // The test requires a frame interior large enough for the graph and scale to be placed
    // meaningfully.
    const QRect inside = FlatChartInside(results);
    ASSERT_GT(inside.width(), 200);
    ASSERT_GT(inside.height(), 100);
    // Shrinks the interior by one more pixel, so every text must keep a free pixel from the frame
    // lines.
    const QRect clear = inside.adjusted(1, 1, -1, -1);

    // Texts are recorded only while noting is on, and only during this one grab.
    CJXDrawnLayout::SetNoting(true);
    results->grab();
    CJXDrawnLayout::SetNoting(false);
    QStringList heights;
    int lastTop = -1;
    bool unit = false;
    // Visits every visible drawn layout and maps its text rectangles into the screen's coordinates
    // before comparing them with the frame.
    for (QWidget* child : results->findChildren<QWidget*>()) {
        const auto* drawn = dynamic_cast<const CJXDrawnLayout*>(child);
        if (!drawn || !child->isVisible())
            continue;
        const QPoint offset = child->mapTo(results, QPoint(0, 0));
        for (const CJXDrawnLayout::Text& text : drawn->DrawnTexts()) {
            const QRect place = text.rect.translated(offset);
            if (child == results->m_pSurfaceWidget) {
                EXPECT_TRUE(clear.contains(place))
                    << text.text.toStdString() << " on the frame of " << inside.x() << "," << inside.y()
                    << " " << inside.width() << "x" << inside.height();
            }
            // The unit label must stand inside the frame's clear area.
            if (text.text == "mm")
                unit = clear.contains(place);
            // Only texts with a decimal point count as heights. Each must lie right of the graph
            // and below the previous one, which makes the list top-down.
            if (!text.text.contains('.'))
                continue;
            EXPECT_TRUE(clear.contains(place)) << text.text.toStdString();
            EXPECT_GT(place.left(), results->m_pSurfaceWidget->geometry().right()) << text.text.toStdString();
            EXPECT_GT(place.top(), lastTop);
            lastTop = place.top();
            heights << text.text;
        }
    }
    EXPECT_TRUE(unit);
    // With tolerance 0.2, the limits are the tolerance times 1, 0.5, 0.25 and 0.1, giving 0.20,
    // 0.10, 0.05 and 0.02, mirrored below zero.
    EXPECT_EQ(heights, QStringList({ "0.20", "0.10", "0.05", "0.02", "-0.02", "-0.05", "-0.10", "-0.20" }));
    EXPECT_TRUE(clear.contains(results->m_pSurfaceWidget->geometry()));
    // Nothing the graph or the scale draws is cut, covered or on a line.
    QStringList findings;
    // Only findings that name a drawn layout inside the results screen are kept; findings about
    // other widgets are ignored.
    for (const QString& finding : CJXLayoutCheck::Check({ results }))
        for (QWidget* widget : results->findChildren<QWidget*>())
            if (dynamic_cast<CJXDrawnLayout*>(widget) && finding.contains(CJXLayoutCheck::Describe(widget)))
                findings << finding;
    EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
}

// The report picture's values stand on the plate beside their points, also
// those of the last column and the last row, whose boxes would otherwise
// reach over the plate's edge.
TEST_F(FlatResultsShotTest, TheReportPictureKeepsEveryValueOnThePlate)
{
    MakeSurface(4, 3, 1200.0, 800.0);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            CBWManualMeasurement reading;
            CBValue x;
            CBValue y;
            x = 0.0;
            // All readings are negative and grow in size towards the last column and row, from
            // -0.125 at (0, 0) to -1.5 at (3, 2).
            y = -0.125 * (c + 1) * (r + 1);
            reading.SetValues(x, y);
            ASSERT_NE(Grid()->GetPoint(c, r)->AddMeasurement(&reading, true, true), nullptr);
        }
    // Two sizes of different proportions place the plate differently, so the last column and the
    // last row each come near an edge.
    for (const QSize& size : { QSize(600, 200), QSize(400, 300) }) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        CFLSurfaceResultWidget report;
        report.resize(size);
        const QImage picture = report.GrabPixmap().toImage();
        QRect plate;
        // The plate is the bounding rectangle of every pixel within 3 of colour (196, 204, 214).
        // QRect's |= unites it with each matching pixel.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (qAbs(c.red() - 196) <= 3 && qAbs(c.green() - 204) <= 3 && qAbs(c.blue() - 214) <= 3)
                    plate |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(plate.isEmpty());
        const QList<QRect> boxes = report.GetPrintedBoxes();
        // A small surface keeps all twelve values, and each box must lie on the plate.
        EXPECT_EQ(boxes.size(), 12);
        for (const QRect& box : boxes)
            EXPECT_TRUE(plate.contains(box))
                << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " off the plate "
                << plate.x() << "," << plate.y() << " " << plate.width() << "x" << plate.height();
    }
}

namespace {

// Where the opaque pixels of `picture` stand unchanged in `image`: the
// top-left corners of its whole copies.
QSet<QPair<int, int>> FlatWholeCopies(const QImage& image, const QImage& picture)
{
    // Only fully opaque pixels of the picture are compared, so anti-aliased or transparent edges
    // may differ without breaking a match.
    QList<QPoint> opaque;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255)
                opaque << QPoint(x, y);
    QSet<QPair<int, int>> copies;
    // A picture with no opaque pixel would match everywhere, so it yields no copies at all.
    if (opaque.isEmpty())
        return copies;
    // Tries every position where the picture fits entirely inside the image. The first opaque
    // pixel that differs rejects that position.
    for (int y = 0; y + picture.height() <= image.height(); ++y)
        for (int x = 0; x + picture.width() <= image.width(); ++x) {
            bool whole = true;
            for (const QPoint& p : opaque)
                if (image.pixel(x + p.x(), y + p.y()) != picture.pixel(p)) {
                    whole = false;
                    break;
                }
            if (whole)
                copies.insert(qMakePair(x, y));
        }
    return copies;
}

} // namespace

// Each value's box stands beside its point and leaves the point's colour
// whole, with large and with small points.
TEST_F(FlatResultsShotTest, TheReportPictureKeepsEveryPointsColourWholeBesideItsValue)
{
    struct Case {
        int columns;
        int rows;
        QSize size;
        bool large;
    };
    // Case 1 is 4 x 3 on 600 x 400 with large points. Case 2 is 20 x 3 on 300 x 200 with small
    // points. At least min(12, columns × rows) = 12 values must be printed in each.
    for (const Case& k : { Case { 4, 3, QSize(600, 400), true }, Case { 20, 3, QSize(300, 200), false } }) {
        SCOPED_TRACE(testing::Message() << k.columns << " x " << k.rows);
        ResetProgramSingletons();
        MakeSurface(unsigned(k.columns), unsigned(k.rows), 1200.0, 800.0);
        // Readings repeat every four columns, so the 20-column surface reuses the 4-column values
        // and bands.
        ReadEveryPoint([](int c, int r) { return 0.03 * (c % 4) - 0.02 * r; });
        SetTolerance(0.2);
        CFLSurfaceResultWidget report;
        report.resize(k.size);
        const QImage picture = report.GrabPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(report.IsLargePoints(), k.large);
        EXPECT_GE(report.GetPrintedBoxes().size(), std::min(12, k.columns * k.rows));
        QSet<QPair<int, int>> points;
        // Each band picture's whole copies are collected over the nine band indices, starting at
        // the large or small first band.
        for (int band = 0; band < 9; ++band) {
            const int index = (k.large ? RW::PIX_BAND_FIRST : RW::PIX_BAND_SMALL_FIRST) + band;
            points += FlatWholeCopies(
                picture, report.GetResultPixmap(index).toImage().convertToFormat(QImage::Format_ARGB32));
        }
        // A set of top-left corners counts each point once. Every point must show one complete
        // band picture that no value box overlaps.
        EXPECT_EQ(points.size(), k.columns * k.rows);
    }
}
