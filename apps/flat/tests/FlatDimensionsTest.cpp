#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/measure/CFLMeasurement.h"
#include "apps/flat/setup/CFLDimensions.h"
#include "apps/flat/views/CFLSurfaceWidget.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"

#include <QApplication>
#include <QLabel>

#include <functional>

class FlatDimensionsTest : public FlatSurfaceTest {
protected:
    void SetUp() override
    {
        FlatSurfaceTest::SetUp();
        manager = UseTestManager();
        manager->screens.removeAll(30000);
        // The status bar moves into the screen that opens.
        CJXStatusBarWidget::GetInstance();
        CFLMeasurement::s_bManualMeasurement = false;
    }
    void TearDown() override
    {
        CFLMeasurement::s_bManualMeasurement = false;
        FlatSurfaceTest::TearDown();
    }
    // Opens window 30000 on a surface of columns x rows, focused on (c, r).
    CFLDimensions* Open(unsigned columns, unsigned rows, QPair<int, int> focus = qMakePair(0, 0))
    {
        MakeSurface(columns, rows, 1000.0 * (columns - 1), 600.0 * (rows - 1));
        View()->SetFocusedPosition(focus);
        return OpenScreen();
    }
    CFLDimensions* OpenScreen()
    {
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(30000, QVariant(), -1));
        CFLDimensions* screen = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<CFLDimensions*>(widget))
                screen = found;
        if (screen) {
            QApplication::setActiveWindow(screen);
            k4test::WaitFor([screen] { return screen->m_pSurfaceWidget->hasFocus(); });
        }
        return screen;
    }
    static QString Status()
    {
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    static QList<int> Ids(const CJXOptionList& list)
    {
        QList<int> ids;
        for (const CJXOptionListItem& item : list.m_items)
            ids << item.m_iId;
        return ids;
    }
    static QList<int> SubIds(CJXMenu& menu, int id)
    {
        const CJXOptionListItem* item = menu.GetOptions().ItemById(id);
        return item && item->GetSubItems() ? Ids(*item->GetSubItems()) : QList<int>();
    }
    static QString SubText(CJXMenu& menu, int id, int sub)
    {
        const CJXOptionListItem* item = menu.GetOptions().ItemById(id);
        const CJXOptionListItem* subItem
            = item && item->GetSubItems() ? item->GetSubItems()->ItemById(sub) : nullptr;
        return subItem ? subItem->m_strText : QString();
    }
    // Runs `act` while the editor that opens gets `typed` and Enter (closed
    // unchanged when null); message boxes get the answers. Keeps the
    // editor's text as it opened and the boxes' texts.
    QStringList Edit(CFLDimensions* screen, const std::function<void()>& act, const char* typed,
        QList<int> answers = QList<int>(), QString* opened = nullptr)
    {
        FlatBoxAnswers boxes(answers);
        k4test::WhenModalRuns<CJXEditorPopup>(screen, [typed, opened](CJXEditorPopup* editor) {
            if (opened)
                *opened = editor->GetLineEditor()->text();
            if (!typed) {
                editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
                return;
            }
            editor->GetLineEditor()->setText(typed);
            k4test::PostKeys(editor, { 0x3008 });
        });
        act();
        return boxes.texts;
    }
    static double ColumnAt(int i) { return Grid()->GetColumnPosition(i).GetValue(); }
    static double RowAt(int i) { return Grid()->GetRowPosition(i).GetValue(); }
    static void Select(CFLDimensions* screen, int field)
    {
        for (int i = 0; i < 4 && screen->GetSelectedField() != field; ++i)
            screen->OnJoystick(0x3003);
        ASSERT_EQ(screen->GetSelectedField(), field);
    }

    FlatTestWindowManager* manager = nullptr;
};

TEST_F(FlatDimensionsTest, OpensOnTheSurfaceAndSelectingAPointStartsEditing)
{
    CFLDimensions* screen = Open(3, 2, qMakePair(1, 1));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), "CFLDimensions");
    EXPECT_EQ(screen->m_pSurfaceWidget->objectName(), "m_pSurfaceWidget");
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(5161));
    EXPECT_EQ(screen->m_pSurfaceWidget->width(), CFLDimensions::PANEL_SURFACE_WIDTH);
    EXPECT_EQ(Status(), Text(5377));
    EXPECT_FALSE(screen->m_pSurfaceWidget->IsEditMode());

    // Enter on the surface selects the point through the view controller.
    Press(screen->m_pSurfaceWidget, 0x3008);
    EXPECT_TRUE(screen->m_pSurfaceWidget->IsEditMode());
    EXPECT_EQ(screen->GetSelectedField(), CFLDimensions::FIELD_NAME);
    EXPECT_EQ(Status(), Text(5373));
    screen->OnJoystick(0x3003);
    EXPECT_EQ(Status(), Text(5374));

    QImage shot = screen->grab().toImage();
    shot.save("/tmp/i129-dimensions.png");
    EXPECT_TRUE(Contains(shot, flatsurface::kPanel));
    EXPECT_TRUE(Contains(shot, flatsurface::kField));
}
