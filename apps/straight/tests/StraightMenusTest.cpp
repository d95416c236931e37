// The menus the setup and results screens share, and the sensor change.

#include "apps/straight/tests/StraightFixture.h"

#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEViewSingleLine.h"

namespace {

// An entry as the menu shows it: id, text and shortcut; sub-entries after it.
struct StraightMenuEntry {
    int id;
    QString text;
    int shortcut;
    // Compares all three fields. QList equality uses it element by element, so a list comparison
    // checks order as well.
    bool operator==(const StraightMenuEntry& other) const
    {
        return id == other.id && text == other.text && shortcut == other.shortcut;
    }
};

// gtest finds this overload by argument-dependent lookup and uses it to print entries in failure
// messages.
void PrintTo(const StraightMenuEntry& e, std::ostream* os)
{
    *os << "{" << e.id << ", " << e.text.toStdString() << ", " << e.shortcut << "}";
}

class StraightMenusTest : public StraightTest {
protected:
    void SetUp() override
    {
        StraightTest::SetUp();
        // Every test here starts with the test manager, a line from MakeLine(3, 100.0) and focus
        // at (1, 0).
        manager = UseTestManager();
        MakeLine(3, 100.0);
        CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(1, 0));
    }
    // Builds a fresh menu through the window's own InitializeMenu, then flattens it: each
    // top-level item followed directly by its sub-items. A list comparison therefore also checks
    // nesting.
    static QList<StraightMenuEntry> Entries(CJXWindow* window)
    {
        CJXMenu menu(window);
        window->InitializeMenu(menu);
        QList<StraightMenuEntry> entries;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
            entries.append({ item.m_iId, item.m_strText, item.m_iShortcut });
            // An item without sub-entries adds only itself.
            if (const CJXOptionList* sub = item.GetSubItems())
                for (const CJXOptionListItem& subItem : sub->m_items)
                    entries.append({ subItem.m_iId, subItem.m_strText, subItem.m_iShortcut });
        }
        return entries;
    }
    static QString Hint()
    {
        // Empty when no hint widget is current, so a test can compare with QString() to expect no
        // hint.
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : QString();
    }

    StraightTestWindowManager* manager = nullptr;
};

TEST_F(StraightMenusTest, SetupMenuFollowsTheFocusedPointAndTheSensor)
{
    PutSensorOnChannel(1);
    StartOn(manager, CSTWindowManager::WINDOW_DIMENSIONS);
    CJXWindow* setup = manager->Cached(CSTWindowManager::WINDOW_DIMENSIONS);
    using MenuList = QList<StraightMenuEntry>;
    const MenuList pointEntries = { { 1, Text(5130), 1 }, { 2, Text(5132), 2 }, { 3, Text(5134), 3 },
        { 9, Text(5136), 1 }, { 10, Text(5138), 2 }, { 11, Text(5142), 3 }, { 12, Text(5146), 4 },
        { 13, Text(5148), 5 } };
    // With the focused point neither fixed nor hidden, the list is the point entries followed by
    // entry 8 with shortcut 9.
    EXPECT_EQ(Entries(setup), (pointEntries + MenuList { { 8, Text(3560), 9 } }));

    // A fixed point offers to release it; a hidden one to show it.
    ASSERT_TRUE(Grid()->GetPoint(1, 0)->SetFixed(true));
    MenuList entries = Entries(setup);
    // Entry 11 keeps its id and shortcut, but its text changes once the point is fixed.
    EXPECT_TRUE(entries.contains({ 11, Text(5140), 3 }));
    // Calls the option directly without opening a menu. The next Entries call rebuilds the menu
    // and shows entry 12's other text.
    static_cast<CSTSetupWindow*>(setup)->OnMenuOption(CSTSetupWindow::MENU_POINT_VISIBLE);
    EXPECT_FALSE(Grid()->GetPoint(1, 0)->IsVisible());
    EXPECT_TRUE(Entries(setup).contains({ 12, Text(5144), 4 }));

    // Without a focused point only the insert entry and the sensor remain.
    CWEViewController::GetInstance()->m_FocusedPosition = QPair<int, int>(7, 0);
    // Column 7 lies past the line's three points.
    EXPECT_EQ(Entries(setup), (MenuList { { 1, Text(5130), 1 }, { 8, Text(3560), 9 } }));
}

TEST_F(StraightMenusTest, ChangingTheSensorShowsAHintOnlyWhenItChanged)
{
    PutSensorOnChannel(1);
    // Family 14 is installed so the switch to type 14 below has one to use.
    InstallFamily(14);
    StartOn(manager, CSTWindowManager::WINDOW_DIMENSIONS);
    auto* setup = static_cast<CSTSetupWindow*>(manager->Cached(CSTWindowManager::WINDOW_DIMENSIONS));
    setup->OnMenuOption(CSTSetupWindow::MENU_VESKGYR_SENSOR);
    EXPECT_EQ(ChannelDeviceType(), 14);
    EXPECT_EQ(Hint(), Text(3562));
    // After the switch the sensor entry is id 7 with shortcut 9, where type 1 showed id 8.
    EXPECT_TRUE(Entries(setup).contains({ 7, Text(3356), 9 }));

    // Clears the hint before each switch so Hint() reflects only that switch.
    CJXHintWidget::HideMessage();
    setup->OnMenuOption(CSTSetupWindow::MENU_BRIXEL_SENSOR);
    EXPECT_EQ(ChannelDeviceType(), 1);
    EXPECT_EQ(Hint(), "Sensor changed to LUMOVEX");

    CJXHintWidget::HideMessage();
    // Choosing the current sensor again shows no hint.
    setup->OnMenuOption(CSTSetupWindow::MENU_BRIXEL_SENSOR);
    EXPECT_EQ(Hint(), QString());
}

TEST_F(StraightMenusTest, ResultsMenuOffersTheReferenceAndTypesNotInUse)
{
    StartOn(manager, CSTWindowManager::WINDOW_RESULTS);
    auto* results
        = static_cast<StraightTestResultsScreen*>(manager->Cached(CSTWindowManager::WINDOW_RESULTS));
    using MenuList = QList<StraightMenuEntry>;
    Grid()->SetResultReference(CBWResultsParameters::REFERENCE_POINTS);
    Grid()->SetResultType(CBWResultsParameters::RESULT_TYPE_CORRECTED);
    // Compare with the list after the changes below: entries 8 and 11 give way to 7 and 10, and
    // entry 5 is added.
    EXPECT_EQ(Entries(results), (MenuList { { 1, Text(5099), 1 }, { 8, Text(5103), 2 }, { 2, Text(5105), 2 },
                                    { 9, Text(5107), 1 }, { 11, Text(5111), 3 }, { 3, Text(5273), 3 } }));
    results->OnMenuOption(CSTResultsWindow::MENU_TYPE_THREE);
    results->OnMenuOption(CSTResultsWindow::MENU_REFERENCE_TWO);
    // One update for each option call.
    EXPECT_EQ(results->updates, 2);
    EXPECT_TRUE(CSTResultsWindow::IsResultTypeThree());
    // The file controller exists before the second listing, which also holds entry 5.
    CWEFileController::CreateInstance();
    EXPECT_EQ(Entries(results), (MenuList { { 1, Text(5099), 1 }, { 7, Text(5101), 1 }, { 2, Text(5105), 2 },
                                    { 9, Text(5107), 1 }, { 10, Text(5109), 2 }, { 3, Text(5273), 3 },
                                    { 5, Text(5239), 5 } }));
}

TEST_F(StraightMenusTest, HorizontalResultsHintOnlyWithTheTwoAxisSensor)
{
    StartOn(manager, CSTWindowManager::WINDOW_RESULTS);
    auto* results = static_cast<CSTWindow*>(manager->Cached(CSTWindowManager::WINDOW_RESULTS));
    PutSensorOnChannel(1);
    results->ShowHorizontalResultsHint();
    // No hint with this sensor.
    EXPECT_EQ(Hint(), QString());
    // The first sensor's device layer is removed before the type 14 sensor is put on the channel.
    devtest::DeleteDeviceLayer();
    PutSensorOnChannel(14);
    results->ShowHorizontalResultsHint();
    EXPECT_EQ(Hint(), "Press 0 to show horizontal results.");
}

} // namespace
