// The measuring options screen: routing, automatic offset and extension tube.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/level/tests/LevelLayoutExpect.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "apps/straight/measure/CSTMeasurementOptions.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"

#include <QKeyEvent>
#include <QTimer>

#include <memory>

namespace {

using namespace straightview;

// The real screen 5; the others are the test screens.
class OptionsTestManager : public StraightTestWindowManager {
public:
    // Only the options id is sent to CSTWindowManager's own factory, which skips
    // StraightTestWindowManager's override for that id, so the test drives the real options
    // screen.
    CJXWindow* CreateWindow(int id) override
    {
        if (id == CSTWindowManager::WINDOW_MEASUREMENT_OPTIONS)
            return CSTWindowManager::CreateWindow(id);
        return StraightTestWindowManager::CreateWindow(id);
    }
};

// Keys that reach a visible line editor.
class OptionsKeySpy : public QObject {
public:
    // The filter is installed on the application object, so it sees events for every object,
    // including line editors inside modal popups. The destructor removes it, so a spy stops
    // counting when it goes out of scope.
    OptionsKeySpy() { qApp->installEventFilter(this); }
    ~OptionsKeySpy() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* line = qobject_cast<CJXLineEdit*>(watched);
        // Only key releases are counted, so one press gives one entry. Editors that are not
        // visible are ignored.
        if (line && line->isVisible() && event->type() == QEvent::KeyRelease)
            lineKeys << static_cast<QKeyEvent*>(event)->key();
        // Returning false passes every event on to its target, so the spy never changes what the
        // editor receives.
        return false;
    }
    QList<int> lineKeys;
};

// Picks the routing item by id, or cancels with -1; notes the ticked items.
void OptionsChooseRouting(QObject* context, int id, QList<int>* ticked)
{
    // The handler runs once a list popup goes modal, so this must be called before the code that
    // opens the popup. The ticked ids are collected before any choice is made, so they record the
    // state the popup opened with.
    k4test::WhenModalRuns<CJXListPopup>(context, [id, ticked](CJXListPopup* popup) {
        const CJXOptionList& list = popup->GetList()->GetContent();
        for (const CJXOptionListItem& item : list.m_items) {
            if (item.m_eCheckState == Qt::Checked)
                *ticked << item.m_iId;
        }
        if (id < 0) {
            // A negative id takes this path: 0x3009 goes to the popup and nothing is selected
            // first.
            k4test::PostKeys(popup, { 0x3009 });
            return;
        }
        // The item is found by its id rather than its row, so the list's order does not matter.
        // 0x3008 then picks the selected item.
        popup->GetList()->SetSelectedItem(list.IndexById(id));
        k4test::PostKeys(popup->GetList(), { 0x3008 });
    });
}

// Types into the value editor and accepts, or closes it when typed is null;
// notes the text it started with.
void OptionsTypeValue(QObject* context, const char* typed, QString* started = nullptr)
{
    // This must be armed before the editor opens. started is read before any typing, so it holds
    // the text the editor opened with.
    k4test::WhenModalRuns<CJXEditorPopup>(context, [typed, started](CJXEditorPopup* editor) {
        if (started)
            *started = editor->GetLineEditor()->text();
        if (!typed) {
            editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
            return;
        }
        // The text is set on a 20 ms timer parented to the editor, so the functor does not run if
        // the editor is already gone. typed must stay valid until then; the tests pass string
        // literals.
        QTimer::singleShot(20, editor, [editor, typed] {
            editor->GetLineEditor()->setText(typed);
            k4test::PostKeys(editor, { 0x3008 });
        });
    });
}

class StraightOptionsTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        StraightViewTest::SetUp();
        // Texts 5000 to 5025 are added before UseEnglishTexts, so Text(n) in the expectations
        // matches what the screen shows.
        QMap<int, QString> texts = Texts();
        for (int n = 5000; n <= 5025; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        // The status bar singleton is created here so StatusText has a message to read.
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
        manager = new OptionsTestManager;
        // Making this the global manager routes SwitchToMethod and window creation through
        // OptionsTestManager.
        CJXWindowManager::s_pWindowManagerInstance = manager;
    }

    CSTMeasurementOptions* OpenOptions()
    {
        // SwitchToMethod is called as the CJXWindowManager version, bypassing any override. The
        // window is then read back with Cached and inserted into the cache again under id 5.
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(5, QVariant(), -1));
        CJXWindow* window = manager->Cached(5);
        manager->GetWindowCache().Insert(5, window);
        // qobject_cast gives null if window 5 is not a CSTMeasurementOptions, which the tests
        // catch with ASSERT_NE. Only a real screen is made the active window, so pressed keys
        // reach it.
        auto* screen = qobject_cast<CSTMeasurementOptions*>(window);
        if (screen)
            QApplication::setActiveWindow(screen);
        return screen;
    }
    static CBWMeasurementParameters& Parameters()
    {
        return Grid()->GetWork()->GetParameters().m_MeasurementParameters;
    }
    // A CBValue is built by assigning the double, the form in which the parameters hold the offset
    // and tube lengths.
    static CBValue Length(double millimetres)
    {
        CBValue value;
        value = millimetres;
        return value;
    }
    static void SetOffset(bool on, double millimetres)
    {
        Parameters().SetAutoOffset(Length(millimetres));
        Parameters().SetAutoOffsetEnabled(on);
    }
    // The parameters' tubes, with the flag.
    static void SetTubes(bool on, const QList<double>& lengths)
    {
        // A fresh CBWExtend replaces the whole tube list, so earlier tubes are dropped, and an
        // empty lengths list leaves no tube at all.
        CBWExtend tubes;
        for (double length : lengths)
            tubes.AddOffsetTube(Length(length));
        Parameters().SetExtendByTubeList(tubes);
        Parameters().SetExtendByTubeEnabled(on);
    }
    static QList<double> Tubes()
    {
        QList<double> lengths;
        const CBWExtend& tubes = Parameters().GetExtendByTubeList();
        // The tubes are read back as plain numbers in list order, so they compare directly with a
        // QList<double>.
        for (int i = 0; i < tubes.GetTubeCount(); ++i)
            lengths << tubes.GetTubeAt(i)->GetValue();
        return lengths;
    }
    static QString StatusText()
    {
        // CheckInstance is tested first, so a missing status bar yields an empty string instead of
        // one being created.
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }

    OptionsTestManager* manager = nullptr;
};

TEST_F(StraightOptionsTest, RowsShowTheOptionsAndTheirHints)
{
    // Routing on with ROUTE_MODE_1, a 1.5 mm offset and one 250 mm tube give every row a known
    // value text.
    MakeLineAt({ 0, 100, 200 });
    Parameters().SetAutoRoutingEnabled(true);
    Parameters().SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_1);
    SetOffset(true, 1.5);
    SetTubes(true, { 250 });
    CSTMeasurementOptions* screen = OpenOptions();
    ASSERT_NE(screen, nullptr);
    CJXPropertiesTable* table = screen->m_pTableWidget;
    // Captions have a leading space. Length values are the CBValue string followed by " mm".
    EXPECT_EQ(table->item(0, 0)->text(), " " + Text(5007));
    EXPECT_EQ(table->item(1, 0)->text(), " " + Text(5008));
    EXPECT_EQ(table->item(2, 0)->text(), " " + Text(5009));
    EXPECT_EQ(table->item(0, 0)->font().pointSize(), 9);
    EXPECT_EQ(table->item(0, 1)->text(), Text(5011));
    EXPECT_EQ(table->item(1, 1)->text(), Length(1.5).GetString(true) + " mm");
    EXPECT_EQ(table->item(2, 1)->text(), Length(250).GetString(true) + " mm");
    EXPECT_EQ(table->width(), 295);
    EXPECT_TRUE(LevelFitsBetweenTitleAndStatusLine(screen, table));
    // Row 0 is current on opening and its hint is in the status line. Each 0x3003 moves one row
    // down, and the hint follows the row.
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(StatusText(), Text(5015));
    Press(table, 0x3003);
    EXPECT_EQ(StatusText(), Text(5016));
    Press(table, 0x3003);
    EXPECT_EQ(StatusText(), Text(5017));

    // Off, and route modes the screen does not offer.
    Parameters().SetAutoRoutingEnabled(false);
    // GetRoutingText and GetRoutingChoice read the parameters when called, so changes made after
    // opening are seen without a refresh.
    EXPECT_EQ(screen->GetRoutingText(), Text(5012));
    EXPECT_EQ(screen->GetRoutingChoice(), 0);
    Parameters().SetAutoRoutingEnabled(true);
    Parameters().SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_0);
    EXPECT_EQ(screen->GetRoutingText(), Text(5010));
    Parameters().SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_14);
    ASSERT_EQ(Parameters().GetPrimaryMove(), CBWMeasurementParameters::ROUTE_MODE_14);
    // The stored mode is asserted first, so the empty text and choice -1 come from the screen, not
    // from the setter rejecting ROUTE_MODE_14.
    EXPECT_EQ(screen->GetRoutingText(), QString());
    EXPECT_EQ(screen->GetRoutingChoice(), -1);
    screen->grab().save(k4test::Sysroot() + "/options-screen.png");
}

TEST_F(StraightOptionsTest, RoutingListSetsTheChoiceAndCancelChangesNothing)
{
    MakeLineAt({ 0, 100, 200 });
    Parameters().SetAutoRoutingEnabled(false);
    CSTMeasurementOptions* screen = OpenOptions();
    ASSERT_NE(screen, nullptr);
    // Each case holds the list id picked (-1 cancels), the expected flag and primary move, and the
    // one id ticked when the list opened. The cases share one screen, so each ticked id follows
    // from the case before. Routing starts off, so id 0 is ticked. Picking 1 turns routing on with
    // mode 0; picking 2 gives mode 1. The cancel keeps mode 1 with id 2 still ticked. Picking 0
    // turns routing off but leaves mode 1.
    struct Case {
        int pick;
        bool on;
        int mode;
        int ticked;
    };
    const Case cases[] = {
        { 1, true, 0, 0 },
        { 2, true, 1, 1 },
        { -1, true, 1, 2 },
        { 2, true, 1, 2 },
        { 0, false, 1, 2 },
    };
    for (const Case& c : cases) {
        QList<int> ticked;
        OptionsChooseRouting(screen, c.pick, &ticked);
        // Emitting signalReturnRow(0) opens the routing list, which the helper armed just before
        // answers.
        emit screen->m_pTableWidget->signalReturnRow(0);
        EXPECT_EQ(ticked, QList<int>({ c.ticked })) << c.pick;
        EXPECT_EQ(Parameters().IsAutoRoutingEnabled(), c.on) << c.pick;
        EXPECT_EQ(int(Parameters().GetPrimaryMove()), c.mode) << c.pick;
        // The value cell shows the current routing text after every case, the cancel included.
        EXPECT_EQ(screen->m_pTableWidget->item(0, 1)->text(), screen->GetRoutingText());
    }
    // A digit on the routing row opens nothing.
    EXPECT_FALSE(screen->OnNumericKey(0x3011));
}

TEST_F(StraightOptionsTest, OffsetEditorTakesOnlyAcceptedEntries)
{
    MakeLineAt({ 0, 100, 200 });
    SetOffset(false, 2.0);
    CSTMeasurementOptions* screen = OpenOptions();
    ASSERT_NE(screen, nullptr);
    // The offset row must be current, because OnNumericKey below acts on the current row.
    Press(screen->m_pTableWidget, 0x3003);
    ASSERT_EQ(screen->m_pTableWidget->currentRow(), 1);

    // Closed or refused: the option stays off, though the editor held 2.
    {
        // While boxes is in scope, every message box is answered with OK and its text is recorded.
        StraightBoxAnswerer boxes(CJXMessageBox::BUTTON_OK);
        OptionsTypeValue(screen, nullptr);
        emit screen->m_pTableWidget->signalReturnRow(1);
        // The closed editor raises no box and 2000000 raises exactly one, so the count is 1.
        OptionsTypeValue(screen, "2000000");
        emit screen->m_pTableWidget->signalReturnRow(1);
        EXPECT_EQ(boxes.texts.size(), 1);
    }
    EXPECT_FALSE(Parameters().IsAutoOffsetEnabled());
    // Text 5013 is what an off length row shows.
    EXPECT_EQ(screen->m_pTableWidget->item(1, 1)->text(), Text(5013));

    // A digit starts the editor with it; an entry switches the option on.
    OptionsKeySpy spy;
    // The editor is armed before the digit is pressed. OnNumericKey opens it and passes the key to
    // its line editor, where the spy sees it once; the helper's timer then replaces the text with
    // 3.5 and accepts.
    OptionsTypeValue(screen, "3.5");
    EXPECT_TRUE(screen->OnNumericKey(0x3013));
    EXPECT_EQ(spy.lineKeys, QList<int>({ 0x3013 }));
    EXPECT_TRUE(Parameters().IsAutoOffsetEnabled());
    EXPECT_DOUBLE_EQ(Parameters().GetAutoOffset().GetValue(), 3.5);
    // m_Offset keeps the entered value apart from the parameters.
    EXPECT_DOUBLE_EQ(screen->m_Offset.GetValue(), 3.5);

    // The clear key switches it off and the editor starts from the last one.
    EXPECT_TRUE(screen->OnHardKey(0x300E));
    EXPECT_FALSE(Parameters().IsAutoOffsetEnabled());
    EXPECT_DOUBLE_EQ(Parameters().GetAutoOffset().GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(screen->m_Offset.GetValue(), 3.5);
    QString started;
    // The editor now opens with the last entry, 3.5, and accepting 0 keeps the option off.
    OptionsTypeValue(screen, "0", &started);
    emit screen->m_pTableWidget->signalReturnRow(1);
    EXPECT_EQ(started, "3.5");
    EXPECT_FALSE(Parameters().IsAutoOffsetEnabled());
}

TEST_F(StraightOptionsTest, TubeEditorSwitchesTheTubeOnAndOff)
{
    MakeLineAt({ 0, 100, 200 });
    SetTubes(false, {});
    CSTMeasurementOptions* screen = OpenOptions();
    ASSERT_NE(screen, nullptr);
    // Closing the editor on a row that is off leaves the flag off and adds no tube.
    OptionsTypeValue(screen, nullptr);
    emit screen->m_pTableWidget->signalReturnRow(2);
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
    EXPECT_TRUE(Tubes().isEmpty());

    OptionsTypeValue(screen, "400");
    emit screen->m_pTableWidget->signalReturnRow(2);
    EXPECT_TRUE(Parameters().IsExtendByTubeEnabled());
    EXPECT_EQ(Tubes(), QList<double>({ 400 }));
    EXPECT_EQ(screen->m_pTableWidget->item(2, 1)->text(), Length(400).GetString(true) + " mm");

    // Once a tube is on, closing the editor keeps both the flag and the 400 mm tube.
    OptionsTypeValue(screen, nullptr);
    emit screen->m_pTableWidget->signalReturnRow(2);
    EXPECT_TRUE(Parameters().IsExtendByTubeEnabled());
    EXPECT_EQ(Tubes(), QList<double>({ 400 }));

    // Zero switches it off.
    OptionsTypeValue(screen, "0");
    // Only the flag and the off text are checked after the 0 entry, not the tube list.
    emit screen->m_pTableWidget->signalReturnRow(2);
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
    EXPECT_EQ(screen->m_pTableWidget->item(2, 1)->text(), Text(5013));

    // The clear key takes the tube off.
    SetTubes(true, { 300 });
    // m_Extend is the screen's own copy of the tubes, so it is synced by hand with the tube set
    // after opening. Row 2 is selected so the clear key acts on the tube row.
    screen->m_Extend = Parameters().GetExtendByTubeList();
    screen->m_pTableWidget->selectRow(2);
    EXPECT_TRUE(screen->OnHardKey(0x300E));
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
    EXPECT_TRUE(Tubes().isEmpty());
}

TEST_F(StraightOptionsTest, CreationKeepsOneTubeAndAFlagOnlyWithATube)
{
    // Three tubes shrink to the first. An enabled flag with no tube is switched off. A disabled
    // flag with one tube stays off, and the tube is kept.
    struct Case {
        QList<double> tubes;
        bool on;
        bool onAfter;
        int kept;
    };
    const Case cases[] = {
        { { 100, 200, 300 }, true, true, 1 },
        { {}, true, false, 0 },
        { { 100 }, false, false, 1 },
    };
    for (const Case& c : cases) {
        MakeLineAt({ 0, 100, 200 });
        SetTubes(c.on, c.tubes);
        // A screen built directly and given WindowCreated, without the window manager, is enough
        // to check the creation rules.
        CSTMeasurementOptions screen;
        screen.WindowCreated();
        EXPECT_EQ(screen.m_Extend.GetTubeCount(), c.kept);
        if (c.kept) {
            // The tube kept is the first one in the list.
            EXPECT_DOUBLE_EQ(screen.m_Extend.GetTubeAt(0)->GetValue(), c.tubes.first());
        }
        EXPECT_EQ(Parameters().IsExtendByTubeEnabled(), c.onAfter);
    }
}

TEST_F(StraightOptionsTest, CancelItemRestoresTheOpeningAndDefaultsSwitchAllOff)
{
    MakeLineAt({ 0, 100, 200 });
    Parameters().SetAutoRoutingEnabled(true);
    Parameters().SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_1);
    SetOffset(true, 1.5);
    SetTubes(true, { 250 });
    CSTMeasurementOptions* screen = OpenOptions();
    ASSERT_NE(screen, nullptr);

    // MENU_DEFAULTS turns all three options off, empties the tube list and updates the value cells
    // at once.
    screen->OnMenuOption(CSTMeasurementOptions::MENU_DEFAULTS);
    EXPECT_FALSE(Parameters().IsAutoRoutingEnabled());
    EXPECT_FALSE(Parameters().IsAutoOffsetEnabled());
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
    EXPECT_TRUE(Tubes().isEmpty());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(screen->m_pTableWidget->item(row, 1)->text(), row == 0 ? Text(5012) : Text(5013));

    {
        // Answering No to the cancel question (text 5006) leaves the defaults in place.
        StraightBoxAnswerer no(CJXMessageBox::BUTTON_NO);
        screen->OnMenuOption(CSTMeasurementOptions::MENU_CANCEL);
        EXPECT_EQ(no.texts, QStringList({ Text(5006) }));
        EXPECT_EQ(no.unattended, QList<int>({ -1 }));
    }
    EXPECT_FALSE(Parameters().IsAutoRoutingEnabled());
    // After No, no other window is opened.
    EXPECT_TRUE(manager->openings.isEmpty());
    {
        // Yes restores the opening settings: routing on with mode 1, a 1.5 mm offset and the
        // single 250 mm tube.
        StraightBoxAnswerer yes(CJXMessageBox::BUTTON_YES);
        screen->OnMenuOption(CSTMeasurementOptions::MENU_CANCEL);
    }
    EXPECT_TRUE(Parameters().IsAutoRoutingEnabled());
    EXPECT_EQ(int(Parameters().GetPrimaryMove()), 1);
    EXPECT_TRUE(Parameters().IsAutoOffsetEnabled());
    EXPECT_DOUBLE_EQ(Parameters().GetAutoOffset().GetValue(), 1.5);
    EXPECT_TRUE(Parameters().IsExtendByTubeEnabled());
    EXPECT_EQ(Tubes(), QList<double>({ 250 }));
}

TEST_F(StraightOptionsTest, WithoutGridControllerNothingOpensOrChanges)
{
    // With the grid controller singleton destroyed, the screen has no parameters to read or
    // change.
    CJXSingleton<CWEGridController>::DestroyInstance();
    CSTMeasurementOptions screen;
    screen.WindowCreated();
    EXPECT_EQ(screen.m_pTableWidget->GetFilledRowCount(), 0);
    EXPECT_EQ(screen.GetRoutingChoice(), -1);
    EXPECT_EQ(screen.GetRoutingText(), QString());
    EXPECT_EQ(screen.GetOffsetText(), QString());
    EXPECT_EQ(screen.GetExtensionText(), QString());
    int opened = 0;
    // Each handler counts any popup that opens and closes it, so a failure shows in the count
    // instead of blocking the test.
    k4test::WhenModalRuns<CJXListPopup>(&screen, [&opened](CJXListPopup* popup) {
        ++opened;
        k4test::PostKeys(popup, { 0x3009 });
    });
    screen.SelectRouting();
    // Each editor entry point is tried with -1 and with a digit key.
    for (int key : { -1, 0x3011 }) {
        k4test::WhenModalRuns<CJXEditorPopup>(&screen, [&opened](CJXEditorPopup* editor) {
            ++opened;
            editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
        });
        screen.EditAutoOffset(key);
        screen.EditExtension(key);
    }
    screen.SetDefaults();
    screen.RestoreSettings();
    // processEvents lets any posted popup run before the count is read, so 0 means none was
    // opened.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0);
}

TEST_F(StraightOptionsTest, FactoryMakesTheOptionsScreen)
{
    CSTWindowManager factory;
    // The unique_ptr owns the created window and deletes it when the test ends.
    std::unique_ptr<CJXWindow> options(factory.CreateWindow(5));
    EXPECT_NE(qobject_cast<CSTMeasurementOptions*>(options.get()), nullptr);
}

} // namespace
