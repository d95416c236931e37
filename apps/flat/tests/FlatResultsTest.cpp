// The results screen base, the surface result widget and the graphical
// results screen, over one-colour pictures.

#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/results/CFLResults.h"
#include "apps/flat/views/CFLResultNameWidget.h"
#include "apps/flat/views/CFLSurfaceResultWidget.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"

#include <QImage>
#include <QPixmap>

#include <fcntl.h>
#include <unistd.h>

namespace {

using RW = CFLSurfaceResultWidget;

// Colours of the result pictures 54 to 75 and of the replaced 2, 3, 4.
QColor ResultColour(int index)
{
    if (index < RW::RESULT_PIXMAP_FIRST)
        return QColor(10 + index, 5, 200);
    return QColor(20 + (index - RW::RESULT_PIXMAP_FIRST) * 10, 5, 100);
}

const long kResultIds[RW::RESULT_PIXMAP_COUNT] = {
    0x900000E, 0x900000D, 0x900000F, 0x9000010, 0x900000C, 0x900000A, 0x9000009, 0x900000B, 0x9000011, 0x9000039,
    0x9000038, 0x900003A, 0x900003B, 0x9000037, 0x9000035, 0x9000034, 0x9000036, 0x900003C, 0x900002F, 0x900002E,
    0x900002D, 0x9000030,
};

class FlatResultsTest : public FlatSurfaceTest {
protected:
    void SetUp() override
    {
        FlatSurfaceTest::SetUp();
        for (int i = 0; i < RW::RESULT_PIXMAP_COUNT; ++i) {
            const int index = RW::RESULT_PIXMAP_FIRST + i;
            const bool small = index >= RW::PIX_BAND_SMALL_FIRST;
            const int side = index == RW::PIX_POINT_NAMED_RESULT_SMALL ? 3 : small ? 9 : 15;
            WritePicture(kResultIds[i], QSize(side, side), ResultColour(index));
        }
        WritePicture(0x9000002, QSize(15, 15), ResultColour(2));
        WritePicture(0x9000001, QSize(15, 15), ResultColour(3));
        // A small fixed marker, so that the band around it stays visible.
        WritePicture(0x9000000, QSize(3, 3), ResultColour(4));
        QMap<int, QString> texts = Texts();
        for (int n : { 5099, 5100, 5101, 5102, 5103, 5104, 5150, 5230, 5231, 5232, 5233, 5234, 5235, 5236, 5237,
                 5239, 5246, 5247, 5253, 5257, 5394, 5396 })
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        manager = UseTestManager();
        manager->realResults = true;
    }

    // A surface of columns x rows whose point (c, r) reads value(c, r) in y.
    template <class F> static void MeasuredSurface(unsigned columns, unsigned rows, F value)
    {
        MakeSurface(columns, rows, 100.0 * (columns - 1), 100.0 * (rows - 1));
        for (unsigned c = 0; c < columns; ++c)
            for (unsigned r = 0; r < rows; ++r) {
                CBWManualMeasurement reading;
                CBValue x;
                CBValue y;
                x = 0.0;
                y = value(int(c), int(r));
                reading.SetValues(x, y);
                ASSERT_NE(Grid()->GetPoint(int(c), int(r))->AddMeasurement(&reading, true, true), nullptr);
            }
    }
    static void SetTolerance(double value)
    {
        Grid()->SetCurrentToleranceAuto(false);
        CBValue tolerance;
        tolerance = value;
        ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    }
    static CBWResultsCalculator* Calculator() { return Grid()->GetResultsCalculator(); }
    static double Result(int column, int row)
    {
        double value = -999.666;
        Calculator()->GetPointResult(*Grid()->GetPoint(column, row), value, DIRECTION_Y, true);
        return value;
    }
    CFLResults* OpenResults()
    {
        StartOn(manager, 30002);
        return static_cast<CFLResults*>(manager->Cached(30002));
    }
    // Ids of the menu's entries and sub-entries, in order.
    static QList<int> MenuIds(CJXMenu& menu)
    {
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
    bool Start()
    {
        if (!QDir().mkpath(k4test::SysPath("/tmp")) || !QDir().mkpath(k4test::SysPath("/dev")))
            return false;
        const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0)
            return false;
        const bool sized = ftruncate(fd, 0x2000000) == 0;
        close(fd);
        return sized && m_Daemon.Start() && CJXHardware::GetInstance()->Initialize();
    }
    ~FlatResultsLeds()
    {
        CJXSingleton<CJXHardware>::DestroyInstance();
        m_Daemon.Stop();
    }
    static int Mask() { return CJXHardware::GetHardwareUnit()->GetLedsOnMask() & 92; }

private:
    k4test::McuDaemonSimulator m_Daemon;
};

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
    results->OnMenuOption(CFLResultsWindow::MENU_STATISTICS);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 2);
    results->OnMenuOption(CFLResultsWindow::MENU_TOLERANCES);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 1);

    // Never saved: the save screen opens and nothing is saved.
    Files()->m_strCurrentFile.clear();
    EXPECT_FALSE(results->SaveCurrentFile());
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30007);
}

TEST_F(FlatResultsTest, WithoutTheTableScreenTheResultsKeyKeepsTheGraphicalResults)
{
    MeasuredSurface(2, 2, [](int, int) { return 0.0; });
    manager->screens.removeAll(3);
    // The test manager's own table screen is replaced by the product's, which has none.
    struct NoTable : FlatTestWindowManager {
        CJXWindow* CreateWindow(int id) override { return id == 3 ? nullptr : FlatTestWindowManager::CreateWindow(id); }
    };
    delete manager;
    auto* noTable = new NoTable;
    noTable->realResults = true;
    CJXWindowManager::s_pWindowManagerInstance = noTable;
    manager = noTable;
    CFLResults* results = OpenResults();
    EXPECT_FALSE(results->OnHardKey(0x300C));
    EXPECT_EQ(CFLResultsWindow::s_eCurrentScreen, 0);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
}

TEST_F(FlatResultsTest, ReferenceItemOffersTheOtherReferenceAndUpdatesTheResults)
{
    MeasuredSurface(2, 2, [](int, int) { return 0.0; });
    FlatTestResultsBase screen;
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
    EXPECT_EQ(screen.menuBuilds, 2);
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
    FlatResultsLeds leds;
    ASSERT_TRUE(leds.Start());
    // Tolerance 1: bands 0 to 4 above 1, 0.5, 0.25, 0.1 and below.
    struct {
        double extreme;
        int mask;
    } cases[] = { { 2.0, 4 }, { -2.0, 4 }, { 0.8, 8 }, { -0.8, 8 }, { 0.4, 16 }, { 0.2, 64 }, { -0.2, 64 },
        { 0.05, 64 } };
    for (const auto& c : cases) {
        ResetProgramSingletons();
        CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
        manager = UseTestManager();
        manager->realResults = true;
        MeasuredSurface(3, 1, [&c](int col, int) { return col == 1 ? c.extreme : 0.0; });
        SetTolerance(1.0);
        // The extreme result is the oracle's: the band of whatever it is.
        const double extreme = Calculator()->GetExtremeResultValue(DIRECTION_Y, true);
        const int band = Calculator()->CheckToleranceRange(extreme, DIRECTION_Y);
        ASSERT_NEAR(std::fabs(extreme), std::fabs(c.extreme), 1e-9);
        SCOPED_TRACE(testing::Message() << "reading " << c.extreme << " result " << extreme << " band " << band);
        // No view controller: nothing changes.
        EXPECT_FALSE(CFLResultsWindow::UpdateToleranceLeds());
        View();
        EXPECT_TRUE(CFLResultsWindow::UpdateToleranceLeds());
        EXPECT_EQ(FlatResultsLeds::Mask(), c.mask);
    }
    // Without tolerance none; closing the screen switches all off.
    ResetProgramSingletons();
    CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
    manager = UseTestManager();
    manager->realResults = true;
    MeasuredSurface(3, 1, [](int col, int) { return col == 1 ? 2.0 : 0.0; });
    Grid()->SetCurrentToleranceAuto(false);
    CBValue none;
    ASSERT_TRUE(Grid()->SetCurrentToleranceValue(none));
    CFLWindow::SetOnlyTheseLedsOn(16);
    View();
    CFLResultsWindow::UpdateToleranceLeds();
    EXPECT_EQ(FlatResultsLeds::Mask(), 0);
    SetTolerance(1.0);
    OpenResults();
    EXPECT_EQ(FlatResultsLeds::Mask(), 4);
    StartOn(manager, 4);
    EXPECT_EQ(FlatResultsLeds::Mask(), 0);
}

} // namespace
