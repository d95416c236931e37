/*
 * Drives the detailed-settings screen for the shaft-alignment profile through the shared settings
 * fixture, checking the nine table rows, the list popups behind them and what each choice writes
 * to the profile. Each test opens the screen with OpenScreen, reads cells with Value, answers a
 * row's popup with Choose and reads the result back with Stored. Stored flushes changed parameters
 * before it reads the settings file. The unit settings member lets a test switch the distance
 * system and reread the screen. Later tests check that back and the menu follow the window
 * parameter, and how the screen behaves without a profile.
 */
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXMenu.h"
#include "frame/settings/CJXMainDetailedSettings.h"
#include "frame/tests/SettingsScreenFixture.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRect>
#include <QSize>
#include <QTableWidgetItem>

// Fixture with helpers shared by the tests below; gtest builds a new fixture for each test, so the
// unit settings start fresh every time.
class MainDetailedSettingsTest : public SettingsScreenFixture {
protected:
    // Initialises the profile for the shaft-alignment application before the window opens, so the
    // screen reads that application's parameters; the optional parameter goes along with the
    // switch and is what the back-key test varies.
    CJXMainDetailedSettings* OpenScreen(const QVariant& parameter = QVariant())
    {
        Profile()->Init("shaftalignment");
        return Open<CJXMainDetailedSettings>(CJXWindowManager::WINDOW_DETAILED_SETTINGS, parameter);
    }
    // A row without a value item yields a marker text, so a missing cell fails a comparison
    // instead of matching an empty string.
    static QString Value(CJXMainDetailedSettings* window, int row)
    {
        QTableWidgetItem* item = window->GetTable()->item(row, 1);
        return item ? item->text() : QString("<none>");
    }
    // Changed parameters are stored first so the value is in the file the reader opens; an absent
    // key reads as a marker, which tests use to show a choice wrote nothing.
    QString Stored(const QString& key)
    {
        Profile()->StoreAllChangedParams();
        const QVariant value = Reader("settings")->value(key);
        return value.isValid() ? value.toString() : QString("<missing>");
    }
    // Makes the row's value cell current, then runs the row's slot under RunListPopup, which
    // answers the list with the given index and returns what the list showed; the tests pass -1 to
    // only look at the list.
    SettingsShownList Choose(CJXMainDetailedSettings* window, int row, int answer)
    {
        window->GetTable()->setCurrentCell(row, 1);
        return RunListPopup([window, row] { window->slotUserChoose(row); }, answer);
    }

    // Tests change its distance system and then call ReadSettings to see the cardan row follow it.
    k4test::UnitSettings units;
};

TEST_F(MainDetailedSettingsTest, AFreshProfileShowsTheDefaults)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    CJXPropertiesTable* table = window->GetTable();
    ASSERT_EQ(table->GetFilledRowCount(), 9);
    QStringList values;
    QStringList names;
    for (int row = 0; row < 9; ++row) {
        values << Value(window, row);
        names << table->item(row, 0)->text();
        EXPECT_EQ(table->rowHeight(row), 21) << row;
    }
    // Machine shapes, envelopes and the automatic sweep start are on while
    // their keys are missing, as the screens that use them take it.
    EXPECT_EQ(values,
        QStringList({ T(3236), T(21), T(2758), T(3242), T(3239), T(3237), T(3524), T(191), T(3243) }));
    EXPECT_EQ(names,
        QStringList({ T(3231), T(3533), T(3526), T(3234), T(3294), T(3232), T(3525), T(2564), T(3245) }));
    EXPECT_EQ(table->iconSize(), QSize(21, 16));
    EXPECT_EQ(table->geometry(), QRect(5, 25, 315, 190));
    EXPECT_EQ(window->GetTitleLabel()->text(), T(3596));
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(3246));

    // Inch with mils names its own unit in the cardan row.
    units->distance = CJXUnit::SYSTEM_INCH_MILS;
    // The screen is reread after each unit change; mils and thou give different texts, so the row
    // depends on the inch variant and not on inch alone.
    window->ReadSettings();
    EXPECT_EQ(Value(window, 2), T(2476));
    units->distance = CJXUnit::SYSTEM_INCH_THOU;
    window->ReadSettings();
    EXPECT_EQ(Value(window, 2), T(2477));

    // Their popups mark the same.
    for (int row : { 4, 5, 8 })
        EXPECT_EQ(Choose(window, row, -1).marked, QList<int>({ 1 })) << row;
}

TEST_F(MainDetailedSettingsTest, ToleranceTableRowAndPopupAgree)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    // Answering 0 picks the option that is already marked, so nothing is stored and no hint is
    // raised.
    SettingsShownList shown = Choose(window, 7, 0);
    EXPECT_EQ(shown.texts, QStringList({ T(191), T(192) }));
    EXPECT_EQ(shown.marked, QList<int>({ 0 }));
    EXPECT_EQ(shown.highlighted, 0);
    EXPECT_EQ(shown.position, QPoint(160, 120));
    EXPECT_EQ(Stored("SH_DEFAULT_TOLERANCE_TABLE"), "<missing>");
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget, nullptr);

    // A real change to the second option stores 60 and raises a hint; the hint is hidden by hand,
    // and switching back stores 50 and raises a hint again.
    Choose(window, 7, 1);
    EXPECT_EQ(Stored("SH_DEFAULT_TOLERANCE_TABLE"), "60");
    EXPECT_EQ(Value(window, 7), T(192));
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), T(2675));
    EXPECT_EQ(Choose(window, 7, -1).marked, QList<int>({ 1 }));
    CJXHintWidget::HideMessage();
    Choose(window, 7, 0);
    EXPECT_EQ(Stored("SH_DEFAULT_TOLERANCE_TABLE"), "50");
    EXPECT_EQ(Value(window, 7), T(191));
    EXPECT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
}

TEST_F(MainDetailedSettingsTest, CardanAndToleranceTypeApplyTheSettingsOnAChangeOnly)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    // Answering 1 keeps the marked option, so nothing is stored and no business-settings change is
    // counted.
    SettingsShownList shown = Choose(window, 2, 1);
    EXPECT_EQ(shown.texts, QStringList({ T(2757), T(2758) }));
    EXPECT_EQ(shown.marked, QList<int>({ 1 }));
    EXPECT_EQ(Stored("SYS_CARDAN_ANGLE_UNIT"), "<missing>");
    EXPECT_EQ(BusinessSettingsChanges(), 0);
    // Each real change stores a value and counts exactly one business-settings change: option 0
    // stores 1 and option 1 stores 0, so on this row the stored number is not the option index.
    Choose(window, 2, 0);
    EXPECT_EQ(Stored("SYS_CARDAN_ANGLE_UNIT"), "1");
    EXPECT_EQ(Value(window, 2), T(2757));
    EXPECT_EQ(BusinessSettingsChanges(), 1);
    Choose(window, 2, 1);
    EXPECT_EQ(Stored("SYS_CARDAN_ANGLE_UNIT"), "0");
    EXPECT_EQ(BusinessSettingsChanges(), 2);

    // Any value but 1 counts as the symmetrical tolerance.
    Profile()->SetParam("SH_USER_TOLERANCE_NONSYMMETRICAL", 5);
    // After the reread, 5 shows as the symmetrical text and the popup marks option 0. Answering 0
    // writes nothing, so 5 stays stored until option 1 writes 1 and counts a third change.
    window->ReadSettings();
    EXPECT_EQ(Value(window, 6), T(3524));
    EXPECT_EQ(Choose(window, 6, 0).marked, QList<int>({ 0 }));
    EXPECT_EQ(Stored("SH_USER_TOLERANCE_NONSYMMETRICAL"), "5");
    Choose(window, 6, 1);
    EXPECT_EQ(Stored("SH_USER_TOLERANCE_NONSYMMETRICAL"), "1");
    EXPECT_EQ(BusinessSettingsChanges(), 3);
}

TEST_F(MainDetailedSettingsTest, ChoicesAreStoredAsTheirOptionIds)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    // A value outside the options marks none, and every choice is stored.
    Profile()->SetParam("SH_DETAILS_SPACER_FORMAT", 9);
    window->ReadSettings();
    EXPECT_EQ(Value(window, 0), T(3236));
    SettingsShownList shown = Choose(window, 0, 0);
    EXPECT_EQ(shown.ids, QList<int>({ 0, 1, 2, 3, 4, 5, 6 }));
    EXPECT_TRUE(shown.marked.isEmpty());
    EXPECT_EQ(Stored("SH_DETAILS_SPACER_FORMAT"), "0");

    // Each case chooses an option, then checks that the stored value equals the option id, checks
    // the row text, and checks that reopening the popup marks that id. Rows 0, 4 and 8 are chosen
    // twice, so a change back and forth is covered.
    const struct {
        int row;
        const char* key;
        int option;
        QString shown;
    } cases[] = {
        { 0, "SH_DETAILS_SPACER_FORMAT", 6, T(18) },
        { 0, "SH_DETAILS_SPACER_FORMAT", 2, T(3380) },
        { 1, "SH_DETAILS_SHORTFLEX_FORMAT", 1, T(16) },
        { 3, "SH_DETAILS_RESULTS_OVERVIEW", 1, T(3241) },
        { 4, "SH_DETAILS_MACHINE_SHAPES", 0, T(3240) },
        { 4, "SH_DETAILS_MACHINE_SHAPES", 1, T(3239) },
        { 5, "SH_DETAILS_TOLERANCE_ENVELOPES", 0, T(3238) },
        { 8, "SH_DETAILS_SWEEP_AUTO_START", 0, T(3244) },
        { 8, "SH_DETAILS_SWEEP_AUTO_START", 1, T(3243) },
    };
    for (const auto& c : cases) {
        Choose(window, c.row, c.option);
        EXPECT_EQ(Stored(c.key), QString::number(c.option)) << c.key;
        EXPECT_EQ(Value(window, c.row), c.shown) << c.key;
        EXPECT_EQ(Choose(window, c.row, -1).marked, QList<int>({ c.option })) << c.key;
    }
    // Unlike the cardan and tolerance-type rows, none of these choices counts as a
    // business-settings change.
    EXPECT_EQ(BusinessSettingsChanges(), 0);

    // A short-flex value outside the options marks option 0, highlights none.
    Profile()->SetParam("SH_DETAILS_SHORTFLEX_FORMAT", 4);
    // The value is set without ReadSettings, yet the popup marks 0 rather than the 1 chosen last,
    // so the popup reads the profile when it opens.
    shown = Choose(window, 1, -1);
    EXPECT_EQ(shown.marked, QList<int>({ 0 }));
    EXPECT_EQ(shown.highlighted, -1);
}

TEST_F(MainDetailedSettingsTest, BackKeyAndMenuFollowTheParameter)
{
    // A measurement window is opened first so there is an earlier window to return to; with
    // parameter 30016, both the hard key and menu option 1 still land on window 30016.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MEASUREMENT, QVariant()));
    auto* window = OpenScreen(QVariant(30016));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(manager->GetCurrentWindowId(), 30016);
    window = OpenScreen(QVariant(30016));
    window->OnMenuOption(1);
    EXPECT_EQ(manager->GetCurrentWindowId(), 30016);

    // With the stack cache cleared and windows 1 and then 2 opened, parameter 0 leaves a single
    // menu item, id 1, and choosing it goes to window 1.
    CJXWindowManager::ClearWindowStackCache();
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    window = OpenScreen(QVariant(0));
    CJXMenu menu(window);
    window->InitializeMenu(menu);
    ASSERT_EQ(menu.GetItemCount(), 1);
    EXPECT_EQ(menu.GetOptions().m_items.at(0).m_iId, 1);
    window->OnMenuOption(1);
    EXPECT_EQ(manager->GetCurrentWindowId(), 1);

    // With no parameter the menu has both items, and after the numeric key the hard key leads to
    // window 30008.
    window = OpenScreen();
    CJXMenu full(window);
    window->InitializeMenu(full);
    EXPECT_EQ(full.GetItemCount(), 2);
    EXPECT_TRUE(window->OnNumericKey(0x3010));
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(manager->GetCurrentWindowId(), 30008);
}

TEST_F(MainDetailedSettingsTest, WithoutAProfileNothingOpens)
{
    // With the profile singleton destroyed the screen still builds nine rows, but the values are
    // empty, the cardan row shows a different name and no row's popup runs. The last check shows
    // that opening the screen did not recreate the profile.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    auto* window = Open<CJXMainDetailedSettings>(CJXWindowManager::WINDOW_DETAILED_SETTINGS);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetTable()->GetFilledRowCount(), 9);
    EXPECT_EQ(Value(window, 0), QString());
    EXPECT_EQ(window->GetTable()->item(2, 0)->text(), T(3522));
    for (int row = 0; row < 9; ++row)
        EXPECT_FALSE(Choose(window, row, 1).ran) << row;
    EXPECT_FALSE(CJXSingleton<CSAApplicationProfile>::CheckInstance());
}
