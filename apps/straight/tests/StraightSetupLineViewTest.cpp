// The setup line view: the position editor of the focused point, with the
// duplicate check and the offer to take the whole line along.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/straight/views/CSTLineSetupWidget.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/widgets/CJXBValueEditorPopup.h"

#include <QSignalSpy>

#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

using namespace straightview;

class StraightSetupLineViewTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first so that its models and view exist before the widget is built
        // on top of them.
        StraightViewTest::SetUp();
        window = new QWidget;
        window->resize(330, 200);
        // The stretch is added before the widget, so it pushes the line widget to the bottom of
        // the window.
        auto* layout = new QVBoxLayout(window);
        layout->addStretch();
        line = new CSTLineSetupWidget;
        line->setFocusPolicy(Qt::StrongFocus);
        line->setFixedSize(320, 70);
        layout->addWidget(line);
        window->show();
        // The window is made active and the widget is given the focus. SetUp then fails unless the
        // focus has really arrived, so every test starts with the line widget focused.
        QApplication::setActiveWindow(window);
        line->setFocus();
        ASSERT_TRUE(k4test::WaitFor([&] { return line->hasFocus(); }));
    }
    void TearDown() override
    {
        // Deleting the window also deletes the layout and the line widget it parents, and this
        // happens before the base fixture tears down the models.
        delete window;
        StraightViewTest::TearDown();
    }
    // Starts the edit with the key; the editor gets `typed` and Enter, or
    // leaves it when `typed` is null. Boxes are answered with option id
    // `choose` (-1: the default).
    QStringList Edit(int key, const char* typed, int choose = -1)
    {
        // The answerer replies to each box raised during the edit and collects its text, and Edit
        // returns that list.
        StraightBoxAnswerer boxes(choose);
        // The hook runs when the value editor's modal loop is up. Posting Enter makes the editor
        // commit through its own key handling, not through a direct call.
        k4test::WhenModalRuns<CJXBValueEditorPopup>(line, [typed](CJXBValueEditorPopup* editor) {
            if (!typed) {
                editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
                return;
            }
            editor->GetLineEditor()->setText(typed);
            k4test::PostKeys(editor, { 0x3008 });
        });
        // The collected box texts are read after EditFocusedPointPosition returns, which the tests
        // treat as the end of the whole edit.
        line->EditFocusedPointPosition(key);
        return boxes.texts;
    }
    static QList<double> Positions()
    {
        QList<double> positions;
        // This reads the model's positions in point order, so a test can compare a whole line at
        // once, such as {0, 100, 200, 300}.
        for (unsigned i = 0; i < Grid()->GetPointCount(); ++i)
            positions << Grid()->GetPointPosition(int(i)).GetValue();
        return positions;
    }

    // window owns the layout and the line widget, and line is only a pointer into that tree.
    QWidget* window = nullptr;
    CSTLineSetupWidget* line = nullptr;
};

TEST_F(StraightSetupLineViewTest, ADigitOpensTheEditorWithItAboveTheDimensionText)
{
    MakeLineAt({ 0, 100, 200, 300 });
    SetView(0.8f, 0.0f, 2);
    // grab() paints the widget so that m_rcDimensionText holds the text rectangle, and the
    // assertion stops the test if painting left it null.
    line->grab();
    const QRect text = line->m_rcDimensionText;
    ASSERT_FALSE(text.isNull());
    QString typed;
    QPoint centre;
    int polls = 0;
    // look re-arms itself every 5 ms, up to 400 times (about two seconds), until the digit shows
    // in the editor's line. It then records the text and the centre and closes the editor without
    // committing.
    std::function<void(CJXBValueEditorPopup*)> look = [&](CJXBValueEditorPopup* editor) {
        // The digit arrives as the editor's first key, from the event loop.
        if (editor->GetLineEditor()->text() != "5" && ++polls < 400) {
            QTimer::singleShot(5, editor, [&, editor] { look(editor); });
            return;
        }
        typed = editor->GetLineEditor()->text();
        centre = editor->GetCenterPoint();
        editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
    };
    k4test::WhenModalRuns<CJXBValueEditorPopup>(line, look);
    QSignalSpy moved(line, &CSTLineSetupWidget::signalPointRepositioned);
    // The key 0x3013 must be taken and must open an editor that starts with "5". Closing that
    // editor must leave the positions, the signal count and the editing flag untouched.
    EXPECT_TRUE(line->OnNumericKey(0x3013));
    EXPECT_EQ(typed, "5");
    // This is the centre of the dimension text in window coordinates. The editor's centre must
    // have the same x and a smaller y, so the editor stands above the text.
    const QPoint textCentre
        = line->mapTo(window, QPoint((text.left() + text.right()) / 2, (text.top() + text.bottom()) / 2));
    EXPECT_EQ(centre.x(), textCentre.x());
    EXPECT_LT(centre.y(), textCentre.y());
    EXPECT_EQ(Positions(), QList<double>({ 0, 100, 200, 300 }));
    EXPECT_EQ(moved.size(), 0);
    EXPECT_FALSE(line->IsEditing());
}

TEST_F(StraightSetupLineViewTest, EnteredPositionsMoveOnePointOrTheWholeLine)
{
    // Each case holds the starting line, the focused index, the typed text and the box answer. It
    // then holds the expected positions, the focused index, the box texts and the
    // signalPointRepositioned count.
    struct Case {
        const char* name;
        QList<double> line;
        int focused;
        const char* typed;
        int choose;
        QList<double> positions;
        int focus;
        QStringList boxes;
        int emitted;
    };
    // Worked example: "inner point past its neighbour" moves point 1 from 100 to 250, so the line
    // sorts to {0, 200, 250, 300} and the focus follows to index 2. Answer 1 shifts the whole line
    // (0 to 150 adds 150 to every point), and answer 2 moves the first point alone. Whole-line
    // shifts emit no signal, while single moves emit one.
    const Case cases[] = {
        { "own position", { 0, 100, 200, 300 }, 2, "200", -1, { 0, 100, 200, 300 }, 2, {}, 0 },
        { "another point's position", { 0, 100, 200, 300 }, 2, "100", -1, { 0, 100, 200, 300 }, 2,
            { "text 5215" }, 0 },
        { "inner point past its neighbour", { 0, 100, 200, 300 }, 1, "250", -1, { 0, 200, 250, 300 }, 2, {},
            1 },
        { "first point with the line toward the end", { 0, 100, 200, 300 }, 0, "150", 1,
            { 150, 250, 350, 450 }, 0, { "text 5086" }, 0 },
        { "first point alone", { 0, 100, 200, 300 }, 0, "50", -1, { 50, 100, 200, 300 }, 0, { "text 5086" },
            1 },
        { "first point past its neighbour alone", { 0, 100, 200 }, 0, "150", 2, { 100, 150, 200 }, 1,
            { "text 5086" }, 1 },
        { "first point with the line toward the start", { 100, 200, 300 }, 0, "20", 1, { 20, 120, 220 }, 0,
            { "text 5086" }, 0 },
        // The model then moves the line's origin to the new first point.
        { "negative first point never asks", { 0, 100, 200 }, 0, "-50", 1, { 0, 150, 250 }, 0, {}, 1 },
        { "a one-point line never asks", { 0 }, 0, "40", 1, { 40 }, 0, {}, 1 },
    };
    // Each case rebuilds the line and the view, so no case sees what an earlier case changed.
    for (const Case& c : cases) {
        MakeLineAt(c.line);
        CWEViewSingleLine* view = SetView(0.8f, 0.0f, c.focused);
        // A fresh spy for each case counts only that case's signals.
        QSignalSpy moved(line, &CSTLineSetupWidget::signalPointRepositioned);
        EXPECT_EQ(Edit(0, c.typed, c.choose), c.boxes) << c.name;
        EXPECT_EQ(Positions(), c.positions) << c.name;
        EXPECT_EQ(view->GetFocusedPosition().first, c.focus) << c.name;
        EXPECT_EQ(moved.size(), c.emitted) << c.name;
        EXPECT_FALSE(line->IsEditing()) << c.name;
    }
}

TEST_F(StraightSetupLineViewTest, AShiftBeyondTheModelsRangeMovesNothing)
{
    MakeLineAt({ 0, 100, 200 });
    SetView(0.8f, 0.0f, 0);
    QSignalSpy moved(line, &CSTLineSetupWidget::signalPointRepositioned);
    // On {0, 100, 200}, answer 1 asks for a shift of 999900, which the model refuses. The result
    // is two boxes, the question and a refusal starting with text 10014, and no position or signal
    // changes.
    const QStringList boxes = Edit(0, "999900", 1);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "text 5086");
    EXPECT_TRUE(boxes[1].startsWith("text 10014")) << boxes[1].toStdString();
    EXPECT_EQ(Positions(), QList<double>({ 0, 100, 200 }));
    EXPECT_EQ(moved.size(), 0);

    // An entry the validator refuses never reaches the model.
    const QStringList refused = Edit(0, "2000000", 1);
    // The value 2000000 stops at the editor's validator, so the question about the line is never
    // asked.
    EXPECT_EQ(Positions(), QList<double>({ 0, 100, 200 }));
    EXPECT_FALSE(refused.contains("text 5086"));
}

TEST_F(StraightSetupLineViewTest, ANestedCallOnlyEndsTheGuard)
{
    MakeLineAt({ 0, 100, 200 });
    SetView(0.8f, 0.0f, 1);
    int editors = 0;
    bool editingInside = false;
    bool editingAfterNested = true;
    k4test::WhenModalRuns<CJXBValueEditorPopup>(line, [&](CJXBValueEditorPopup* editor) {
        // Inside the hook the outer edit is running, so IsEditing is true. The nested call opens
        // no second editor but clears the flag, and only one value editor exists across the
        // application.
        editingInside = line->IsEditing();
        line->EditFocusedPointPosition(0);
        editingAfterNested = line->IsEditing();
        for (QWidget* widget : QApplication::allWidgets())
            editors += qobject_cast<CJXBValueEditorPopup*>(widget) ? 1 : 0;
        editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
    });
    line->EditFocusedPointPosition(0);
    EXPECT_TRUE(editingInside);
    EXPECT_FALSE(editingAfterNested);
    EXPECT_EQ(editors, 1);
    EXPECT_FALSE(line->IsEditing());
}

TEST_F(StraightSetupLineViewTest, KeysOfTheSetupView)
{
    MakeLineAt({ 0, 100, 200, 300 });
    CWEViewSingleLine* view = SetView(0.8f, 0.0f, 1);
    // 0x3002 and 0x3003 are declined by the line view, while 0x3001 moves the focus from point 1
    // to point 2.
    EXPECT_FALSE(line->OnJoystick(0x3002));
    EXPECT_FALSE(line->OnJoystick(0x3003));
    EXPECT_TRUE(line->OnJoystick(0x3001));
    EXPECT_EQ(view->GetFocusedPosition().first, 2);
    // The long keys 0x3006 and 0x3007 scale the zoom by 1.6 and back, from 0.8 to 1.28 pixels per
    // mm and back to 0.8. The long key 0x3005 jumps to the last point, index 3.
    EXPECT_TRUE(line->OnJoystickLong(0x3006));
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, 0.8f * 1.6f);
    EXPECT_TRUE(line->OnJoystickLong(0x3007));
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, 0.8f);
    EXPECT_TRUE(line->OnJoystickLong(0x3005));
    EXPECT_EQ(view->GetFocusedPosition().first, 3);
    // Each of these hard keys is declined by the widget and left to its caller.
    for (int key : { 0x3008, 0x300E, 0x300A })
        EXPECT_FALSE(line->OnHardKey(key)) << std::hex << key;

    // The viewport is the widget less both margins.
    line->UpdateViewportSize(true);
    // The width of 320 becomes 270, so the two margins take 50 pixels together, and the height of
    // 70 is kept whole.
    EXPECT_EQ(view->GetViewportPixelWidth(), 270);
    EXPECT_EQ(view->GetViewportPixelHeight(), 70);
}

TEST_F(StraightSetupLineViewTest, WithoutViewOrPointsTheNumberKeysOpenNothing)
{
    int editors = 0;
    // A 5 ms timer closes and counts any value editor that opens, so a wrongly opened editor fails
    // the test instead of blocking it.
    QTimer spy;
    QObject::connect(&spy, &QTimer::timeout, [&] {
        if (k4test::RunningModal<CJXBValueEditorPopup>()) {
            ++editors;
            k4test::RunningModal<CJXBValueEditorPopup>()->ModalExit(CJXEditorPopup::RESULT_CLOSED);
        }
    });
    spy.start(5);
    // No view controller.
    MakeLineAt({ 0, 100 });
    // The line exists but the view controller is gone; the digit must still be reported as taken
    // while opening nothing.
    CWEViewController::DeleteInstance();
    EXPECT_TRUE(line->OnNumericKey(0x3010));
    // A view but no line.
    SetView(0.8f, 0.0f, 0);
    // The view exists but the grid has no current line.
    Grid()->RemoveCurrentGrid();
    EXPECT_TRUE(line->OnNumericKey(0x3010));
    // No grid controller.
    CJXSingleton<CWEGridController>::DestroyInstance();
    EXPECT_TRUE(line->OnNumericKey(0x3010));
    // Pending events are run so the timer gets a last chance to catch a late editor.
    QCoreApplication::processEvents();
    EXPECT_EQ(editors, 0);
    EXPECT_FALSE(line->IsEditing());
    // The final grab paints the widget after the view and grid controllers are gone.
    line->grab();
}

} // namespace
