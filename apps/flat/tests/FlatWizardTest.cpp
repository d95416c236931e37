// The new surface wizard: the consistency of the values of each direction,
// their limits and messages, the surface created from them, the save before
// it and the ways out of the screen.

#include "apps/flat/tests/FlatFixture.h"
#include "apps/flat/tests/FlatLevelTraits.h"
#include "apps/level/tests/LevelWizardFixture.h"

#include "apps/flat/setup/CFLButtonBar.h"
#include "apps/flat/setup/CFLCard.h"
#include "apps/flat/setup/CFLCardWidget.h"
#include "apps/flat/setup/CFLNewSurfaceWizard.h"
#include "common/CJXUnit.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEViewRectangular.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QString>

namespace {

// Tests the new surface wizard, whose six cards hold the length, its interval and its number of
// points (cards 0 to 2) and the same three for the width (cards 3 to 5). Each entry is reconciled
// with the other two values of its direction. Enter puts a typed value on a card, Request emits
// the edit request of a card or a button, and the message boxes raised meanwhile collect in boxes,
// which most tests read to tell an accepted entry from a refused one. Proceed, the function keys,
// back and cancel build a surface on the grid controller and switch windows, after any save
// question that a FlatBoxAnswers object answers. Several tests reopen the wizard by switching to
// the dimensions window and back to 0, to see which values and buttons remain.
class FlatWizardTest : public LevelWizardTest<FlatLevelTraits, CFLNewSurfaceWizard> {
protected:
    // What the card row (cards) or the button bar (buttons) asks for: the
    // wizard's slots are its own.
    void Request(CFLNewSurfaceWizard* wizard, int id, int key) override
    {
        // Ids from BUTTON_CANCEL up belong to the button bar and lower ids to the cards. Emitting
        // the owning widget's signal reaches the wizard's slots the way a real request would.
        if (id >= CFLNewSurfaceWizard::BUTTON_CANCEL)
            emit wizard->m_pButtonBar->signalEditRequest(id, key);
        else
            emit wizard->m_pWizardView->signalEditRequest(id, key);
    }
    // All six, card by card.
    void EnterAll(CFLNewSurfaceWizard* wizard, const QStringList& typed)
    {
        // Card i gets typed[i] in card order, so each entry is reconciled with the ones before it;
        // a shorter list leaves the later cards untouched.
        for (int card = 0; card < typed.size(); ++card)
            Enter(wizard, card, typed[card]);
    }
    // Paths in the fixture's data directory, where the save tests write and check their documents.
    QString DataFile(const QString& name) const { return m_dataDir + "/userfiles/datafiles/" + name; }
    static QList<int> MenuIds(CFLNewSurfaceWizard* wizard)
    {
        // As in the window tests, a throwaway menu filled by the wizard itself; only top-level ids
        // are read.
        CJXMenu menu(wizard);
        wizard->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    }
};

TEST_F(FlatWizardTest, EntriesKeepTheValuesOfADirectionConsistent)
{
    struct Entry {
        int card;
        const char* typed;
    };
    struct Case {
        const char* name;
        QList<Entry> entries;
        double extent, interval, points;
    };
    // An undefined value is expected to read as kUndefined through Value.
    const double u = k4test::kUndefined;
    // Worked numbers: 1000 with 300 or with 400 gives 4 points and interval 1000/3, that is 3
    // gaps; 500 with 800 keeps one gap of 500 and 2 points; 5 points and 100 give 400; 5 points
    // then length 800 gives 800/4 = 200; 900 with 4.7 points cuts to 4 points, so 900/3 = 300. A
    // zero length, a zero interval or one point gives 0, 0 and 1.
    const Case cases[] = {
        { "length then interval dividing it", { { 0, "1000" }, { 1, "250" } }, 1000, 250, 5 },
        { "length then interval not dividing it", { { 0, "1000" }, { 1, "300" } }, 1000, 1000.0 / 3, 4 },
        { "points, length, then interval", { { 2, "5" }, { 0, "1000" }, { 1, "400" } }, 1000, 1000.0 / 3, 4 },
        { "interval then length", { { 1, "300" }, { 0, "1000" } }, 1000, 1000.0 / 3, 4 },
        { "interval above the length", { { 2, "5" }, { 0, "500" }, { 1, "800" } }, 500, 500, 2 },
        { "a new length keeps the points", { { 2, "5" }, { 1, "100" }, { 0, "800" } }, 800, 200, 5 },
        { "length 0", { { 1, "20" }, { 0, "0" } }, 0, 0, 1 },
        { "one point", { { 0, "1000" }, { 2, "1" } }, 0, 0, 1 },
        { "interval 0", { { 0, "500" }, { 1, "0" } }, 0, 0, 1 },
        { "points then interval", { { 2, "5" }, { 1, "100" } }, 400, 100, 5 },
        { "points cut to a whole number", { { 0, "900" }, { 2, "4.7" } }, 900, 300, 4 },
        { "points alone", { { 2, "7" } }, u, u, 7 },
        { "interval with length 0 gives two points", { { 0, "0" }, { 2, "---" }, { 1, "50" } }, 50, 50, 2 },
    };
    // Each case runs on the length cards and again on the width cards, offset by 3. Each run opens
    // the wizard and ends with MENU_CLEAR, so no values carry into the next case.
    for (bool width : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 along the %2").arg(c.name).arg(width ? "width" : "length").toStdString());
            CFLNewSurfaceWizard* wizard = OpenWizard();
            for (const Entry& e : c.entries) {
                // "---" sends the clear key 0x300E as a request instead of typing a value.
                if (QString(e.typed) == "---")
                    Request(wizard, e.card + (width ? 3 : 0), 0x300E);
                else
                    Enter(wizard, e.card + (width ? 3 : 0), e.typed);
            }
            const CBValue& extent = width ? wizard->GetWidth() : wizard->GetLength();
            const CBValue& interval = width ? wizard->GetWidthInterval() : wizard->GetLengthInterval();
            const CBValue& points = width ? wizard->GetWidthNumberOfPoints() : wizard->GetLengthNumberOfPoints();
            EXPECT_NEAR(Value(extent), c.extent, 1e-6);
            EXPECT_NEAR(Value(interval), c.interval, 1e-6);
            EXPECT_NEAR(Value(points), c.points, 1e-6);
            // The other direction stays as it was.
            const CBValue& other = width ? wizard->GetLengthNumberOfPoints() : wizard->GetWidthNumberOfPoints();
            // The untouched direction's count must stay undefined, and no case may raise a message
            // box.
            EXPECT_FALSE(other.IsDefined());
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
            wizard->OnMenu(CFLNewSurfaceWizard::MENU_CLEAR);
        }
    }
}

TEST_F(FlatWizardTest, CardTextsShowTheValuesWithTheirUnit)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    Enter(wizard, 0, "1000");
    Enter(wizard, 1, "300");
    CFLCardWidget* cards = wizard->m_pWizardView;
    // A length card shows the value's own string followed by " mm". Count cards have no unit, and
    // undefined values read "---".
    EXPECT_EQ(cards->GetCard(0)->GetText(), wizard->GetLength().GetString(true) + " mm");
    EXPECT_TRUE(cards->GetCard(0)->GetText().startsWith("1000"));
    EXPECT_NEAR(Value(wizard->GetLengthInterval()), 1000.0 / 3, 1e-9);
    EXPECT_EQ(cards->GetCard(1)->GetText(), wizard->GetLengthInterval().GetString(true) + " mm");
    EXPECT_EQ(cards->GetCard(2)->GetText(), "4");
    EXPECT_EQ(cards->GetCard(3)->GetText(), "--- mm");
    EXPECT_EQ(cards->GetCard(5)->GetText(), "---");
    // Card 4 is still empty and carries hint text 5323.
    EXPECT_EQ(cards->GetCard(4)->GetHint(), Text(5323));
    // Clear empties a card at once, without a question or a rule.
    Request(wizard, 1, 0x300E);
    EXPECT_FALSE(wizard->GetLengthInterval().IsDefined());
    EXPECT_DOUBLE_EQ(Value(wizard->GetLengthNumberOfPoints()), 4);
    EXPECT_EQ(cards->GetCard(1)->GetText(), "--- mm");
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(FlatWizardTest, CountsOutsideTheLimitsAreRefusedWithTheModelsText)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    struct Case {
        int card;
        const char* typed;
        QString box;
    };
    // 0, 100 and the overflowing 99999999999 are refused with the model's texts. The 99 inside
    // texts 10015 and 10018 is the largest accepted count, as the accepted 99 below shows.
    const Case cases[] = { { 2, "0", Text(10009) }, { 2, "100", "text 10015 99" }, { 5, "0", Text(10011) },
        { 5, "100", "text 10018 99" }, { 2, "99999999999", "text 10015 99" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        Enter(wizard, c.card, c.typed);
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        EXPECT_TRUE(boxes[0].contains(c.box)) << boxes[0].toStdString() << " " << c.box.toStdString();
        // A refused count is not stored, so both counts stay undefined.
        EXPECT_FALSE(wizard->GetLengthNumberOfPoints().IsDefined());
        EXPECT_FALSE(wizard->GetWidthNumberOfPoints().IsDefined());
    }
    boxes.clear();
    Enter(wizard, 2, "99");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_DOUBLE_EQ(Value(wizard->GetLengthNumberOfPoints()), 99);

    // The validators without their value or wizard refuse; an undefined
    // count is accepted.
    QString message;
    double undefined = CJXUnit::UNDEFINED_VALUE;
    // The static validators take a pointer to the value and the wizard. A null value or a null
    // wizard is refused, while UNDEFINED_VALUE passes and leaves the message empty.
    EXPECT_FALSE(CFLNewSurfaceWizard::LengthValidatorOfNumberOfPoints(nullptr, wizard, message));
    EXPECT_FALSE(CFLNewSurfaceWizard::WidthValidatorOfNumberOfPoints(&undefined, nullptr, message));
    EXPECT_TRUE(CFLNewSurfaceWizard::WidthValidatorOfNumberOfPoints(&undefined, wizard, message));
    EXPECT_TRUE(message.isEmpty());
    double interval = 10.0;
    EXPECT_FALSE(CFLNewSurfaceWizard::LengthValidatorOfPointsInterval(&interval, nullptr, message));
    EXPECT_FALSE(CFLNewSurfaceWizard::WidthValidatorOfPointsInterval(nullptr, wizard, message));
}

TEST_F(FlatWizardTest, ACountOrIntervalThatMakesTooLongASurfaceIsRefused)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    // Only the interval known: 99 points of 20000 make 1,960,000.
    Enter(wizard, 1, "20000");
    Enter(wizard, 2, "99");
    // Exactly one box is raised, with text 5333, and the refused count is not stored.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(Text(5333))) << boxes[0].toStdString();
    EXPECT_FALSE(wizard->GetLengthNumberOfPoints().IsDefined());
    // Only the count known along the width.
    boxes.clear();
    // Along the width the count comes first, so the interval is the one refused, with the width's
    // own text 5336, and it stays undefined.
    Enter(wizard, 5, "99");
    Enter(wizard, 4, "20000");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(Text(5336))) << boxes[0].toStdString();
    EXPECT_FALSE(wizard->GetWidthInterval().IsDefined());
}

TEST_F(FlatWizardTest, TooManyPointsOnTheSurfaceBringTheEntryBack)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    // 11 length points times 12 width points make 132, which the surface accepts.
    Enter(wizard, 5, "12");
    Enter(wizard, 2, "11");
    // 13 x 12 = 156 points: the count comes back, and its card stays current.
    wizard->m_pWizardView->SetCurrentCard(2);
    Enter(wizard, 2, "13");
    ASSERT_EQ(boxes.size(), 1);
    // The message carries 144: 132 stays under it and 156 exceeds it, so the count goes back to
    // 11.
    EXPECT_EQ(boxes[0], "text 5337 144");
    EXPECT_DOUBLE_EQ(Value(wizard->GetLengthNumberOfPoints()), 11);
    EXPECT_EQ(wizard->m_pWizardView->GetCurrentIndex(), 2);

    // An interval that needs too many points: the interval comes back.
    boxes.clear();
    // Length 1000 with 11 points gives an interval of 1000/10 = 100.
    Enter(wizard, 0, "1000");
    EXPECT_DOUBLE_EQ(Value(wizard->GetLengthInterval()), 100);
    // Interval 50 would need 21 points, and 21 × 12 = 252 exceeds 144, so interval 100 and count
    // 11 come back.
    Enter(wizard, 1, "50");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "text 5337 144");
    EXPECT_DOUBLE_EQ(Value(wizard->GetLengthInterval()), 100);
    EXPECT_DOUBLE_EQ(Value(wizard->GetLengthNumberOfPoints()), 11);
}

TEST_F(FlatWizardTest, ARefusedCountFallsBackToTheSettingsCount)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    // Interval 1, then length 1000 would be 1001 columns: the model's box,
    // then business setting 9 (100 points, one more than the check allows).
    Enter(wizard, 1, "1");
    Enter(wizard, 0, "1000");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("text 10015 99")) << boxes[0].toStdString();
    // After the refusal the count becomes 100, and the length is rebuilt from it: 99 gaps of 1
    // make 99.
    EXPECT_DOUBLE_EQ(Value(wizard->GetLengthNumberOfPoints()), 100);
    EXPECT_DOUBLE_EQ(Value(wizard->GetLength()), 99);
    EXPECT_DOUBLE_EQ(Value(wizard->GetLengthInterval()), 1);
}

TEST_F(FlatWizardTest, ARefusedIntervalGivesBackThePreviousOne)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    // With the points known: the interval of those points.
    Enter(wizard, 3, "1000");
    Enter(wizard, 5, "5");
    Enter(wizard, 4, "1");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("text 10018 99")) << boxes[0].toStdString();
    EXPECT_DOUBLE_EQ(Value(wizard->GetWidthInterval()), 250);
    EXPECT_DOUBLE_EQ(Value(wizard->GetWidthNumberOfPoints()), 5);
    // With the points cleared: the interval entered before, not a division
    // by an unknown count.
    boxes.clear();
    // With the count cleared, the second refused interval restores the 250 held before instead of
    // dividing the width by an undefined count; the width stays 1000.
    Request(wizard, 5, 0x300E);
    Enter(wizard, 4, "1");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_DOUBLE_EQ(Value(wizard->GetWidthInterval()), 250);
    EXPECT_FALSE(wizard->GetWidthNumberOfPoints().IsDefined());
    EXPECT_DOUBLE_EQ(Value(wizard->GetWidth()), 1000);
}

TEST_F(FlatWizardTest, ACountFromALengthIsNotCheckedAgainstTheSurfaceTotal)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    // The width is 110 at interval 10, so 12 points. Length 200 at interval 10 then gives 21
    // points, and 21 × 12 = 252 raises no box, although typed counts are limited to 144.
    EnterAll(wizard, { "---", "10", "---", "110", "10", "12" });
    Enter(wizard, 0, "200");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_DOUBLE_EQ(Value(wizard->GetLengthNumberOfPoints()), 21);
    // The grid controller makes all 252 points.
    wizard->CreateSurface(30000, false);
    EXPECT_EQ(Grid()->GetPointCount(), 252u);
}

TEST_F(FlatWizardTest, AnAcceptedEntryMovesToTheNextCardButNotPastTheLast)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    EXPECT_EQ(wizard->m_pWizardView->GetCurrentIndex(), 0);
    // An accepted entry on card 0 makes card 1 current. On card 5, the last card, the current card
    // stays.
    Enter(wizard, 0, "1000");
    EXPECT_EQ(wizard->m_pWizardView->GetCurrentIndex(), 1);
    wizard->m_pWizardView->SetCurrentCard(5);
    Enter(wizard, 5, "3");
    EXPECT_EQ(wizard->m_pWizardView->GetCurrentIndex(), 5);
}

TEST_F(FlatWizardTest, ATypedDigitStartsTheEditor)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    QString shown;
    // The hook runs once the editor is shown modally. The timer reads the editor's text and then
    // posts 0x3009 to close it, which ends the modal loop started by Press.
    k4test::WhenModalRuns<CJXBValueEditorPopup>(wizard, [&shown](CJXBValueEditorPopup* editor) {
        QTimer::singleShot(50, editor, [editor, &shown] {
            shown = editor->GetLineEditor()->text();
            k4test::PostKeys(editor, { 0x3009 });
        });
    });
    wizard->m_pWizardView->SetCurrentCard(3);
    wizard->m_pWizardView->setFocus();
    Press(wizard->m_pWizardView, 0x3013); // the digit 5
    EXPECT_EQ(shown, "5");
}

TEST_F(FlatWizardTest, ProceedWithValuesMissingNamesTheFirstInCardOrder)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    struct Case {
        QStringList typed;
        QList<int> cleared;
        int text;
        int card;
    };
    // Each case lists the values typed by card ("---" is skipped), the cards cleared afterwards,
    // the expected text and the card that must become current. Clearing 2 and then 1 leaves the
    // interval as the first missing value, so text 5342 points at card 1; typing only the length
    // values leaves the width first, so text 5344 points at card 3.
    const Case cases[] = { { {}, {}, 5341, 0 }, { { "1000" }, {}, 5342, 1 },
        { { "1000", "250", "---", "500", "100" }, { 0 }, 5341, 0 },
        { { "1000", "250", "---", "500", "100" }, { 2, 1 }, 5342, 1 }, { { "1000", "250" }, {}, 5344, 3 },
        { { "1000", "250", "---", "500" }, {}, 5345, 4 }, { { "1000", "250", "---", "500", "100" }, { 5 }, 5346, 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // MENU_CLEAR starts each case from empty cards on the same wizard.
        wizard->OnMenu(CFLNewSurfaceWizard::MENU_CLEAR);
        for (int card = 0; card < c.typed.size(); ++card) {
            if (c.typed[card] != "---")
                Enter(wizard, card, c.typed[card]);
        }
        for (int card : c.cleared)
            Request(wizard, card, 0x300E);
        boxes.clear();
        FlatBoxAnswers answers;
        wizard->OnMenu(CFLNewSurfaceWizard::MENU_PROCEED);
        EXPECT_EQ(answers.texts, QStringList { Text(c.text) });
        EXPECT_EQ(wizard->m_pWizardView->GetCurrentIndex(), c.card);
        // A refused proceed creates no grid and leaves the wizard on top.
        EXPECT_EQ(Grid()->GetGridCount(), 0);
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    }
}

TEST_F(FlatWizardTest, ProceedCreatesTheSurfaceAndOpensTheDimensions)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    // The tolerance axis is set to both before creation, so the check below shows that creation
    // sets it to AXIS_SECOND.
    Grid()->GetWork()->GetParameters().m_ResultsParameters.SetToleranceAxis(CBWTolerance::AXIS_BOTH);
    EnterAll(wizard, { "1000", "250", "---", "600", "300" });
    // The view controller is deleted first, so the check below shows that proceed makes a
    // rectangular one again.
    CWEViewController::DeleteInstance();
    Request(wizard, CFLNewSurfaceWizard::BUTTON_PROCEED, 0);

    // Length 1000 at 250 gives 5 columns and width 600 at 300 gives 3 rows, so 15 points; the
    // point at (c, r) lies at length 250·c and width 300·r.
    ASSERT_EQ(Grid()->GetPointCount(), 15u);
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 3; ++row) {
            const CBWPoint* point = Grid()->GetPoint(column, row);
            ASSERT_NE(point, nullptr);
            EXPECT_NEAR(point->GetLength().GetValue(), 250.0 * column, 1e-9);
            EXPECT_NEAR(point->GetWidth().GetValue(), 300.0 * row, 1e-9);
        }
    }
    EXPECT_EQ(Grid()->GetWork()->GetParameters().m_ResultsParameters.GetToleranceAxis(), CBWTolerance::AXIS_SECOND);
    EXPECT_NE(qobject_cast<CWEViewRectangular*>(CWEViewController::GetInstance()), nullptr);
    EXPECT_FALSE(CJXFileController::GetJustInitialised());
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    // The values stay for the next opening.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(0, QVariant()));
    EXPECT_DOUBLE_EQ(Value(wizard->GetLength()), 1000);
    EXPECT_EQ(wizard->m_pWizardView->GetCard(0)->GetText().left(4), "1000");
}

TEST_F(FlatWizardTest, FunctionKeysCreateTheSurfaceAndOpenTheirScreen)
{
    struct Case {
        int key;
        int results;
        int window;
    };
    // 0x300A opens 30000 and 0x300B opens 30001. 0x300C opens the remembered results screen, 30002
    // for screen 0 and 3 for screen 1, and leaves that memory unchanged.
    const Case cases[] = { { 0x300A, 0, 30000 }, { 0x300B, 0, 30001 }, { 0x300C, 0, 30002 }, { 0x300C, 1, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        CFLResultsWindow::s_eCurrentScreen = c.results;
        CFLNewSurfaceWizard* wizard = OpenWizard();
        // 100 at 50 gives 3 points and 100 at 100 gives 2, so 6 points.
        EnterAll(wizard, { "100", "50", "---", "100", "100" });
        EXPECT_TRUE(wizard->OnHardKey(c.key));
        EXPECT_EQ(Grid()->GetPointCount(), 6u);
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), c.window);
        EXPECT_EQ(CFLResultsWindow::s_eCurrentScreen, c.results);
        // Destroying the grid controller and then asking for it again gives the next case an empty
        // surface.
        CJXSingleton<CWEGridController>::DestroyInstance();
        Grid();
    }
}

TEST_F(FlatWizardTest, ANamedDocumentIsSavedOnYesAndTheNewSurfaceIsUnnamed)
{
    for (int answer : { int(CJXMessageBox::BUTTON_YES), int(CJXMessageBox::BUTTON_NO) }) {
        SCOPED_TRACE(answer);
        MakeSurface(2, 2, 100.0, 100.0);
        // Saving gives the document a name. Removing the file afterwards means its reappearance
        // can only come from a save after yes.
        ASSERT_TRUE(Files()->Save(DataFile("Old.7ld")));
        ASSERT_TRUE(QFile::remove(DataFile("Old.7ld")));
        // The autosave file is removed, so finding it afterwards shows this proceed wrote it.
        QFile::remove(Files()->GetAutosaveFileName());
        CFLNewSurfaceWizard* wizard = OpenWizard();
        EnterAll(wizard, { "300", "100", "---", "200", "100" });
        FlatBoxAnswers answers({ answer });
        Request(wizard, CFLNewSurfaceWizard::BUTTON_PROCEED, 0);
        EXPECT_EQ(answers.texts, QStringList { Text(5073) });
        EXPECT_TRUE(QFile::exists(Files()->GetAutosaveFileName()));
        EXPECT_EQ(QFile::exists(DataFile("Old.7ld")), answer == CJXMessageBox::BUTTON_YES);
        // Either way the new surface has no file name. Lengths 300/100 and 200/100 give 4 × 3 = 12
        // points.
        EXPECT_TRUE(Files()->m_strCurrentFile.isEmpty());
        EXPECT_EQ(Grid()->GetPointCount(), 12u);
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    }
}

// The user asked for the open surface to be kept: when its file cannot be
// written, the new surface must not take its place.
TEST_F(FlatWizardTest, ANamedDocumentThatCannotBeSavedIsNotReplaced)
{
    MakeSurface(2, 2, 100.0, 100.0);
    // The current file lies in a directory that the test never creates.
    const QString gone = DataFile("Gone/Old.7ld");
    Files()->m_strCurrentFile = gone;
    CFLNewSurfaceWizard* wizard = OpenWizard();
    EnterAll(wizard, { "300", "100", "---", "200", "100" });
    // Yes answers the save question and OK dismisses the failure text 1972.
    FlatBoxAnswers answers({ CJXMessageBox::BUTTON_YES, CJXMessageBox::BUTTON_OK });
    Request(wizard, CFLNewSurfaceWizard::BUTTON_PROCEED, 0);
    EXPECT_EQ(answers.texts, QStringList({ Text(5073), Text(1972) }));
    EXPECT_FALSE(QFile::exists(gone));
    // The old 4-point surface, its file name and the wizard with its typed values all stay.
    EXPECT_EQ(Grid()->GetPointCount(), 4u);
    EXPECT_EQ(Files()->m_strCurrentFile, gone);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    EXPECT_DOUBLE_EQ(Value(wizard->GetLength()), 300);
}

TEST_F(FlatWizardTest, AnUnnamedDocumentIsSavedFirstThenTheSurfaceIsCreated)
{
    MakeSurface(2, 2, 100.0, 100.0);
    CFLNewSurfaceWizard* wizard = OpenWizard();
    EnterAll(wizard, { "300", "100", "---", "200", "100" });
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_YES });
        // For an unnamed document, yes opens the save window 30007 instead of saving. The creation
        // waits, which IsCreationPending shows, and the old 4 points remain.
        EXPECT_TRUE(wizard->OnHardKey(0x300B));
        EXPECT_EQ(answers.texts, QStringList { Text(5073) });
    }
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30007);
    EXPECT_TRUE(wizard->IsCreationPending());
    EXPECT_EQ(Grid()->GetPointCount(), 4u);
    // The save window saves and goes back: the creation finishes without a
    // question, on the screen of the key.
    ASSERT_TRUE(Files()->Save(DataFile("Kept.7ld")));
    FlatBoxAnswers none;
    // SwitchToPrevious returns false here, and the creation finishes afterwards, so the test waits
    // until 30001 is on top.
    EXPECT_FALSE(CJXWindowManager::SwitchToPrevious(QVariant()));
    EXPECT_TRUE(k4test::WaitFor([] { return CJXWindowManager::GetTopWindowId() == 30001; }));
    EXPECT_TRUE(none.texts.isEmpty());
    EXPECT_EQ(Grid()->GetPointCount(), 12u);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30001);
    EXPECT_TRUE(Files()->m_strCurrentFile.isEmpty());
    EXPECT_FALSE(wizard->IsCreationPending());
    // The saved file holds the old surface.
    ASSERT_TRUE(Grid()->Load(DataFile("Kept.7ld")));
    EXPECT_EQ(Grid()->GetPointCount(), 4u);
}

TEST_F(FlatWizardTest, ClosingTheSaveWindowWithoutSavingKeepsTheDocument)
{
    MakeSurface(2, 2, 100.0, 100.0);
    CFLNewSurfaceWizard* wizard = OpenWizard();
    EnterAll(wizard, { "300", "100", "---", "200", "100" });
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_YES });
        Request(wizard, CFLNewSurfaceWizard::BUTTON_PROCEED, 0);
    }
    ASSERT_EQ(CJXWindowManager::GetTopWindowId(), 30007);
    // Back from the save window without a save: the wizard opens again with
    // its values, and the unsaved surface is still the document.
    EXPECT_TRUE(CJXWindowManager::SwitchToPrevious(QVariant()));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    EXPECT_FALSE(wizard->IsCreationPending());
    EXPECT_EQ(Grid()->GetPointCount(), 4u);
    EXPECT_TRUE(Files()->m_strCurrentFile.isEmpty());
    EXPECT_DOUBLE_EQ(Value(wizard->GetLength()), 300);
    // Opening it again later creates nothing either.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CFLWindowManager::WINDOW_DIMENSIONS, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(0, QVariant()));
    EXPECT_EQ(Grid()->GetPointCount(), 4u);
}

TEST_F(FlatWizardTest, CancelExistsOnlyWithASurfaceAndDefaultsToNo)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    // Without a surface the menu lacks entry 2 and the bar holds only card 7. With a surface,
    // entry 2 appears and the bar holds two cards, starting on 6.
    EXPECT_EQ(MenuIds(wizard), QList<int>({ 1, 3 }));
    ASSERT_EQ(wizard->m_pButtonBar->GetCardCount(), 1);
    EXPECT_EQ(wizard->m_pButtonBar->GetCard(0)->GetID(), 7);
    // Back and the function keys without values and without a surface stay.
    for (int key : { 0x3009, 0x300A, 0x300B, 0x300C })
        EXPECT_TRUE(wizard->OnHardKey(key)) << key;
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);

    MakeSurface(3, 2, 200.0, 100.0);
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CFLWindowManager::WINDOW_DIMENSIONS, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(0, QVariant()));
    EXPECT_EQ(MenuIds(wizard), QList<int>({ 1, 2, 3 }));
    ASSERT_EQ(wizard->m_pButtonBar->GetCardCount(), 2);
    EXPECT_EQ(wizard->m_pButtonBar->GetCard(0)->GetID(), 6);
    EXPECT_EQ(wizard->m_pButtonBar->GetCurrentIndex(), 0);
    Enter(wizard, 0, "500");

    // Nobody answers: No, and the wizard stays.
    QStringList texts;
    // EndAsTimedOut closes the box as an unanswered one; its text is the cancel question 5347, and
    // the typed length 500 survives.
    k4test::WhenModalRuns<CJXMessageBox>(wizard, [&texts](CJXMessageBox* box) {
        texts << box->GetText();
        EXPECT_TRUE(k4test::EndAsTimedOut(box));
    });
    wizard->OnMenu(CFLNewSurfaceWizard::MENU_CANCEL);
    EXPECT_EQ(texts, QStringList { Text(5347) });
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    EXPECT_DOUBLE_EQ(Value(wizard->GetLength()), 500);

    CJXFileController::SetJustInitialised(true);
    // Yes leaves for 30000 with the existing 6-point surface, clears the just-initialised flag and
    // makes the wizard forget its values.
    FlatBoxAnswers yes({ CJXMessageBox::BUTTON_YES });
    Request(wizard, CFLNewSurfaceWizard::BUTTON_CANCEL, 0);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    EXPECT_FALSE(CJXFileController::GetJustInitialised());
    EXPECT_EQ(Grid()->GetPointCount(), 6u);
    // Reopened, the wizard shows undefined values.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(0, QVariant()));
    EXPECT_FALSE(wizard->GetLength().IsDefined());
    EXPECT_EQ(wizard->m_pWizardView->GetCard(0)->GetText(), "--- mm");
}

TEST_F(FlatWizardTest, BackWithAllValuesAsksBeforeCreating)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    EnterAll(wizard, { "100", "50", "---", "100", "50" });
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_NO });
        // Back with all values asks text 5340. No creates no grid and keeps the wizard on top; yes
        // builds 3 × 3 = 9 points and opens 30000.
        EXPECT_TRUE(wizard->OnHardKey(0x3009));
        EXPECT_EQ(answers.texts, QStringList { Text(5340) });
    }
    EXPECT_EQ(Grid()->GetGridCount(), 0);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    FlatBoxAnswers answers({ CJXMessageBox::BUTTON_YES });
    EXPECT_TRUE(wizard->OnHardKey(0x3009));
    EXPECT_EQ(Grid()->GetPointCount(), 9u);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

TEST_F(FlatWizardTest, AfterAFreshStartWithoutGridControllerProceedMakesOne)
{
    // Nothing has asked for the grid controller after a fresh start.
    CJXSingleton<CWEGridController>::DestroyInstance();
    CFLNewSurfaceWizard* wizard = OpenWizard();
    EXPECT_EQ(MenuIds(wizard), QList<int>({ 1, 3 }));
    {
        // With values missing, back and the function keys do nothing.
        FlatBoxAnswers answers;
        for (int key : { 0x3009, 0x300A, 0x300B, 0x300C })
            EXPECT_TRUE(wizard->OnHardKey(key)) << key;
        EXPECT_TRUE(answers.texts.isEmpty());
    }
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    // Keys refused for missing values must not create the grid controller along the way.
    EXPECT_FALSE(CJXSingleton<CWEGridController>::CheckInstance());

    EnterAll(wizard, { "100", "50", "---", "100", "50" });
    FlatBoxAnswers answers;
    // Proceed creates the grid controller itself and raises no box before building the 9 points.
    wizard->OnMenu(CFLNewSurfaceWizard::MENU_PROCEED);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('|').toStdString();
    ASSERT_TRUE(CJXSingleton<CWEGridController>::CheckInstance());
    EXPECT_EQ(Grid()->GetPointCount(), 9u);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

TEST_F(FlatWizardTest, TheJoystickMovesBetweenCardsAndButtons)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    CFLCardWidget* cards = wizard->m_pWizardView;
    CFLButtonBar* bar = wizard->m_pButtonBar;
    cards->setFocus(Qt::OtherFocusReason);
    // Down from the second row: the bar, on proceed (the only button).
    cards->SetCurrentCard(4);
    Press(cards, 0x3003);
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->GetCurrentIndex(), 0);
    // Left from the bar: the points along the width.
    Press(bar, 0x3000);
    EXPECT_TRUE(cards->hasFocus());
    EXPECT_EQ(cards->GetCurrentIndex(), 5);
    // Right past the last card: the bar; right from the bar: the length.
    Press(cards, 0x3001);
    EXPECT_TRUE(bar->hasFocus());
    Press(bar, 0x3001);
    EXPECT_TRUE(cards->hasFocus());
    EXPECT_EQ(cards->GetCurrentIndex(), 0);
    // State 2 marks the current card while the row has the focus; with the focus elsewhere the
    // current card reads 1, as the covering test checks.
    EXPECT_EQ(cards->GetCard(0)->GetState(), 2);
    // Up from the first row: the bar; up from the bar keeps the card.
    Press(cards, 0x3002);
    EXPECT_TRUE(bar->hasFocus());
    Press(bar, 0x3002);
    EXPECT_TRUE(cards->hasFocus());
    EXPECT_EQ(cards->GetCurrentIndex(), 0);

    // With a surface and all values: the bar opens on proceed.
    MakeSurface(2, 2, 10.0, 10.0);
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CFLWindowManager::WINDOW_DIMENSIONS, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(0, QVariant()));
    EnterAll(wizard, { "100", "50", "---", "100", "50" });
    wizard->activateWindow();
    QCoreApplication::processEvents();
    cards->setFocus(Qt::OtherFocusReason);
    cards->SetCurrentCard(0);
    // Left from card 0 moves to the bar, which now opens on proceed with hint text 5326.
    Press(cards, 0x3000);
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->GetCurrentCardHint(), Text(5326));
}

TEST_F(FlatWizardTest, TheScreenAsTheUserSeesIt)
{
    MakeSurface(2, 2, 10.0, 10.0);
    CFLNewSurfaceWizard* wizard = OpenWizard();
    EnterAll(wizard, { "1000", "250", "---", "600", "300" });
    wizard->m_pWizardView->SetCurrentCard(2);
    wizard->m_pWizardView->setFocus();
    QCoreApplication::processEvents();
    // grab draws the whole wizard. If K4_KEEP_SHOT is set, it names a file where the picture is
    // saved.
    const QImage shown = wizard->grab().toImage();
    if (qEnvironmentVariableIsSet("K4_KEEP_SHOT"))
        shown.save(qgetenv("K4_KEEP_SHOT"));
    EXPECT_EQ(shown.size(), QSize(320, 240));
    EXPECT_EQ(wizard->GetTitleLabel()->text(), Text(5339));
    // The cards fill the row above the bar; the bar holds both buttons.
    const QRect row(wizard->m_pWizardView->mapTo(wizard, QPoint(0, 0)), wizard->m_pWizardView->size());
    const QRect bar(wizard->m_pButtonBar->mapTo(wizard, QPoint(0, 0)), wizard->m_pButtonBar->size());
    // The bar is 20 high, lies below the card row and ends by y = 220 of the 240-high screen.
    EXPECT_EQ(bar.height(), 20);
    EXPECT_GE(bar.top(), row.bottom());
    EXPECT_LE(bar.bottom(), 220);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(QRect(QPoint(0, 0), row.size()).contains(wizard->m_pWizardView->GetCard(i)->geometry())) << i;
    ASSERT_EQ(wizard->m_pButtonBar->GetCardCount(), 2);
    // The second button starts at half the bar's width, so the first button holds the left half.
    EXPECT_EQ(wizard->m_pButtonBar->GetCard(1)->x(), bar.width() / 2);
}

// Whichever card is current, with the focus on the row or elsewhere, every
// card keeps its own place: none lies over another and its value, and the
// value stands below the drawn card, on nothing the picture draws.
TEST_F(FlatWizardTest, NoCardCoversAnotherOrItsValueWhicheverIsCurrent)
{
    CFLNewSurfaceWizard* wizard = OpenWizard();
    EnterAll(wizard, { "1000", "250", "---", "600", "300" });
    CFLCardWidget* row = wizard->m_pWizardView;
    for (bool focused : { true, false }) {
        for (int current = 0; current < 6; ++current) {
            SCOPED_TRACE(QString("card %1 current, focus %2").arg(current).arg(focused).toStdString());
            if (focused)
                row->setFocus();
            else
                wizard->m_pButtonBar->setFocus();
            row->SetCurrentCard(current);
            QCoreApplication::processEvents();
            wizard->grab();
            // The current card's state must follow the focus: 2 on the row, 1 elsewhere.
            ASSERT_EQ(row->GetCard(current)->GetState(), focused ? 2 : 1);
            for (int i = 0; i < 6; ++i) {
                CFLCard* card = row->GetCard(i);
                EXPECT_TRUE(row->rect().contains(card->geometry())) << i;
                const QRect caption = card->GetTextRect();
                EXPECT_TRUE(card->rect().contains(caption)) << i;
                // Pixmap ids run three per card, one for each state. Only the part of the text
                // rectangle that lies on the picture is scanned, and any pixel with nonzero alpha
                // there counts as drawn.
                const QImage picture
                    = CDSDisplayScheme::GetPixmap(0x9014000 + 3 * i + card->GetState()).toImage();
                const QRect under = caption.intersected(picture.rect());
                int drawn = 0;
                for (int y = under.top(); y <= under.bottom(); ++y)
                    for (int x = under.left(); x <= under.right(); ++x)
                        drawn += qAlpha(picture.pixel(x, y)) != 0 ? 1 : 0;
                EXPECT_EQ(drawn, 0) << "value of card " << i << " over its picture";
                // Every card is checked against each of the other five for overlap.
                for (int j = 0; j < 6; ++j) {
                    if (j != i) {
                        EXPECT_FALSE(card->geometry().intersects(row->GetCard(j)->geometry())) << i << " " << j;
                    }
                }
            }
        }
    }
}

} // namespace

namespace {

// New opens the wizard over a saved document: neither opening nor cancelling
// it changes that document, so nothing asks to save it; only a created
// surface is a change.
TEST_F(FlatWizardTest, OnlyACreatedSurfaceMarksTheDocumentModified)
{
    MakeSurface(2, 2, 100.0, 100.0);
    ASSERT_TRUE(Files()->Save(DataFile("Saved.7ld")));
    ASSERT_FALSE(Files()->IsModified());
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CFLWindowManager::WINDOW_DIMENSIONS, QVariant()));
    // New after a save leaves the document unmodified, and opening the wizard does not change
    // that.
    ASSERT_TRUE(Files()->New());
    CFLNewSurfaceWizard* wizard = OpenWizard();
    EXPECT_FALSE(Files()->IsModified());
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_YES });
        Request(wizard, CFLNewSurfaceWizard::BUTTON_CANCEL, 0);
    }
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    // Cancelling with yes returns to 30000 and still leaves the document unmodified.
    EXPECT_FALSE(Files()->IsModified());

    ASSERT_TRUE(Files()->New());
    wizard = OpenWizard();
    EnterAll(wizard, { "300", "100", "---", "200", "100" });
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_NO });
        // No to the save question still creates the 12-point surface, and that creation is what
        // marks the document modified.
        Request(wizard, CFLNewSurfaceWizard::BUTTON_PROCEED, 0);
    }
    EXPECT_EQ(Grid()->GetPointCount(), 12u);
    EXPECT_TRUE(Files()->IsModified());
}

} // namespace
