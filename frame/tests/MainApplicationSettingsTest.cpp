/*
 * Tests for CJXMainApplicationSettings, the table of defaults for the running program. The rows
 * shown depend on the program the profile was initialised for. Each test sets profile parameters
 * and reads the table's name and value columns, or opens a row's popup or editor through a modal
 * hook and answers it. It then uses Stored to read what settings.ini holds after the profile
 * flushes its changes. k4test::UnitSettings switches metric and inch, and MessageBoxAnswerer
 * collects the error boxes a rejected entry raises. The static shaft-alignment mode is reset in
 * TearDown. One edition-specific case runs in a child process so that its environment variable
 * stays there.
 */
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/settings/CJXMainApplicationSettings.h"
#include "frame/tests/SettingsScreenFixture.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "tests/support/ChildRun.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTableWidgetItem>

#include <functional>
#include <memory>

class MainApplicationSettingsTest : public SettingsScreenFixture {
protected:
    void TearDown() override
    {
        // SetShaftAlignmentMode is static; the straightness and edition tests turn it off, so it
        // is restored after every test.
        CJXMainApplicationSettings::SetShaftAlignmentMode(true);
        SettingsScreenFixture::TearDown();
    }

    // The screen as the running program `name` opens it.
    CJXMainApplicationSettings* OpenFor(const QString& name, const QVariant& parameter = QVariant())
    {
        // Init picks the program, and with it the rows and keys, before the window opens.
        Profile()->Init(name);
        return Open<CJXMainApplicationSettings>(CJXWindowManager::WINDOW_APPLICATION_SETTINGS, parameter);
    }

    static QString Value(CJXMainApplicationSettings* window, int row)
    {
        QTableWidgetItem* item = window->m_pTableWidget->item(row, 1);
        return item ? item->text() : QString("<none>");
    }
    static QString Name(CJXMainApplicationSettings* window, int row)
    {
        QTableWidgetItem* item = window->m_pTableWidget->item(row, 0);
        return item ? item->text() : QString("<none>");
    }

    // The key as another program reads settings.ini now; "<missing>" when absent.
    QString Stored(const QString& key)
    {
        // Changed parameters are flushed first, so a choice made a moment ago is visible to the
        // reader. An untouched key stays "<missing>".
        Profile()->StoreAllChangedParams();
        const QVariant value = Reader("settings")->value(key);
        return value.isValid() ? value.toString() : QString("<missing>");
    }

    // Opens the row's popup with Enter and answers it.
    SettingsShownList Choose(CJXMainApplicationSettings* window, int row, int answer)
    {
        // Answers the popup with answer, which the tests use as an option id, or -1 to close
        // without a choice. The return value records what the popup showed.
        window->m_pTableWidget->setCurrentCell(row, 1);
        return RunListPopup([window, row] { window->slotUserChoose(row); }, answer);
    }

    // Tests set units->distance to switch the unit system between cases.
    k4test::UnitSettings units;
};

TEST_F(MainApplicationSettingsTest, RowsFollowTheRunningProgram)
{
    const struct {
        const char* program;
        QStringList names;
    } cases[] = {
        { "shaftalignment", { T(2562), T(2563), T(2432), T(3250), T(2680), T(3464) } },
        { "drovak", { T(2562), T(2563), T(2432), T(3250), T(2680), T(3034), T(3035) } },
        { "straightness", { T(2562), T(2563), T(2432), T(3250) } },
        { "flatness", { T(2562), T(2563), T(2432), T(3250) } },
    };
    // Each program gets a window built directly, outside the window manager, and run through
    // WindowCreated and WindowOpen before its rows are read. shaftalignment has 6 rows, drovak 7,
    // and straightness and flatness 4 each.
    for (const auto& c : cases) {
        Profile()->Init(c.program);
        CJXMainApplicationSettings window;
        window.WindowCreated();
        window.WindowOpen();
        ASSERT_EQ(window.m_pTableWidget->GetFilledRowCount(), c.names.size()) << c.program;
        QStringList names;
        for (int row = 0; row < c.names.size(); ++row) {
            names << Name(&window, row);
            EXPECT_FALSE(Value(&window, row).isEmpty()) << c.program << " " << row;
        }
        EXPECT_EQ(names, c.names) << c.program;
        EXPECT_EQ(window.GetTitleLabel()->text(), T(3595));
        EXPECT_EQ(window.m_pTableWidget->width(), 295);
        EXPECT_EQ(window.m_pTableWidget->columnWidth(0), 160);
        // WindowClose runs before the next program's window is built.
        window.WindowClose();
    }
}

TEST_F(MainApplicationSettingsTest, ValuesComeFromTheProfile)
{
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);
    // The status bar explains the current row.
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(2565));
    // From row 0 this key wraps to the last row, 5, and the status bar follows with that row's
    // text.
    CJXWidgetInterface::SendKeyEvent(window->m_pTableWidget, 0x3002, 0);
    ASSERT_TRUE(k4test::WaitFor([&] { return window->m_pTableWidget->currentRow() == 5; }));
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(3465));
    // Calling the slot directly for row 3 shows row 3's text without moving the cursor.
    window->slotUpdateToolbar(3, 0, 0, 0);
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(3253));
    // A fresh profile: no speed and no diameter read as such, not as the
    // number that stands for them.
    EXPECT_EQ(Value(window, 0), "---");
    EXPECT_EQ(Value(window, 1), "--- mm");
    EXPECT_EQ(Value(window, 2), T(2434));
    EXPECT_EQ(Value(window, 3), T(3252));
    EXPECT_EQ(Value(window, 4), T(1507));
    EXPECT_EQ(Value(window, 5), "---");

    Profile()->SetParam("SH_DEFAULT_RPM_VALUE", 12.5);
    Profile()->SetParam("SH_DEFAULT_DIAMETER_VALUE", 250.0);
    Profile()->SetParam("JX_CURRENT_RESULTS_RESOLUTION", 1);
    Profile()->SetParam("SYS_DETAILS_DEFAULT_SENSOR", 1);
    Profile()->SetParam("SYS_WORKFLOWASSISTANT", 1);
    Profile()->SetParam("SH_DEFAULT_MEASUREMENT_MODE", 3);
    // ReadSettings rereads the profile; the table does not follow SetParam by itself.
    window->ReadSettings();
    EXPECT_EQ(Value(window, 0), "12.5");
    // Only the start and the unit are checked, leaving the number's exact formatting open.
    EXPECT_TRUE(Value(window, 1).startsWith("250")) << qPrintable(Value(window, 1));
    EXPECT_TRUE(Value(window, 1).endsWith(" mm")) << qPrintable(Value(window, 1));
    EXPECT_EQ(Value(window, 2), T(2433));
    EXPECT_EQ(Value(window, 3), T(3251));
    EXPECT_EQ(Value(window, 4), T(2681));
    EXPECT_EQ(Value(window, 5), T(1414));

    // In inch the same 250 mm is converted, so the shown number no longer starts with 250.
    units->distance = CJXUnit::SYSTEM_INCH_MILS;
    Profile()->SetParam("SYS_WORKFLOWASSISTANT", 2);
    window->ReadSettings();
    EXPECT_TRUE(Value(window, 1).endsWith(" inch")) << qPrintable(Value(window, 1));
    EXPECT_FALSE(Value(window, 1).startsWith("250")) << qPrintable(Value(window, 1));
    EXPECT_EQ(Value(window, 4), T(1506));
}

TEST_F(MainApplicationSettingsTest, ListPopupsWriteOnlyAChangedChoice)
{
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);

    // Results resolution: the marked option writes nothing, yet the
    // application applies its settings again each time.
    SettingsShownList shown = Choose(window, 2, 0);
    EXPECT_EQ(shown.ids, QList<int>({ 0, 1 }));
    EXPECT_EQ(shown.marked, QList<int>({ 0 }));
    EXPECT_EQ(shown.hints, QStringList({ T(1478), T(1478) }));
    EXPECT_EQ(shown.position, QPoint(120, 30));
    EXPECT_EQ(Stored("JX_CURRENT_RESULTS_RESOLUTION"), "<missing>");
    EXPECT_EQ(BusinessSettingsChanges(), 1);
    Choose(window, 2, 1);
    EXPECT_EQ(Stored("JX_CURRENT_RESULTS_RESOLUTION"), "1");
    EXPECT_EQ(Value(window, 2), T(2433));
    EXPECT_EQ(BusinessSettingsChanges(), 2);
    // Closed without a choice.
    Choose(window, 2, -1);
    EXPECT_EQ(Stored("JX_CURRENT_RESULTS_RESOLUTION"), "1");

    // Workflow assistant: options 0, 1, 2 store 2, 1, 0.
    shown = Choose(window, 4, -1);
    // Nothing is stored yet, which reads as 0 and marks option 2; see the mapping below.
    EXPECT_EQ(shown.texts, QStringList({ T(1506), T(2681), T(1507) + " " }));
    EXPECT_EQ(shown.marked, QList<int>({ 2 }));
    EXPECT_EQ(shown.highlighted, 2);
    const struct {
        int option;
        const char* stored;
        QString shown;
    } workflow[] = { { 0, "2", T(1506) }, { 1, "1", T(2681) }, { 2, "0", T(1507) } };
    for (const auto& c : workflow) {
        Choose(window, 4, c.option);
        EXPECT_EQ(Stored("SYS_WORKFLOWASSISTANT"), c.stored) << c.option;
        EXPECT_EQ(Value(window, 4), c.shown) << c.option;
    }

    // Measurement mode: nothing marked for a missing key, the cursor on the
    // first option, the status text before the list.
    shown = Choose(window, 5, -1);
    EXPECT_EQ(shown.ids, QList<int>({ 1, 2, 3, 4 }));
    EXPECT_EQ(shown.texts, QStringList({ T(1413), T(1415), T(1414), T(1416) }));
    EXPECT_TRUE(shown.marked.isEmpty());
    EXPECT_EQ(shown.highlighted, 0);
    // Answer 4 picks id 4, the fourth text T(1416). Likewise id 3 is T(1414), matching what mode 3
    // showed in ValuesComeFromTheProfile.
    Choose(window, 5, 4);
    EXPECT_EQ(Stored("SH_DEFAULT_MEASUREMENT_MODE"), "4");
    EXPECT_EQ(Value(window, 5), T(1416));
    EXPECT_EQ(Choose(window, 5, -1).marked, QList<int>({ 4 }));
}

TEST_F(MainApplicationSettingsTest, CrankshaftRowsEditSignConventionAndApplicationMode)
{
    auto* window = OpenFor("drovak");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Value(window, 5), T(3036));
    EXPECT_EQ(Value(window, 6), T(3039));

    // The table pairs option with (horizontal, vertical): 3→(1,1), 2→(0,1), 1→(1,0), 0→(0,0). The
    // horizontal flag follows the option's low bit and the vertical flag its high bit.
    const struct {
        int option;
        const char* horizontal;
        const char* vertical;
        QString shown;
    } signs[] = { { 3, "1", "1", T(3081) }, { 2, "0", "1", T(3083) }, { 1, "1", "0", T(3082) },
        { 0, "0", "0", T(3036) } };
    for (const auto& c : signs) {
        Choose(window, 5, c.option);
        EXPECT_EQ(Stored("DROVAK_SIGN_CONVENTION_HORIZONTAL"), c.horizontal) << c.option;
        EXPECT_EQ(Stored("DROVAK_SIGN_CONVENTION_VERTICAL"), c.vertical) << c.option;
        EXPECT_EQ(Value(window, 5), c.shown) << c.option;
    }

    // Option 2 stops the version question and fixes the mode to "marine". Option 1 sets the mode
    // to "---", and option 0 turns the question back on.
    SettingsShownList shown = Choose(window, 6, 2);
    EXPECT_EQ(shown.marked, QList<int>({ 1 }));
    EXPECT_EQ(Stored("DROVAK_ASK_ABOUT_VERSION"), "0");
    EXPECT_EQ(Stored("DROVAK_CURRENT_VERSION_MODE"), "marine");
    EXPECT_EQ(Value(window, 6), T(3038));
    Choose(window, 6, 1);
    EXPECT_EQ(Stored("DROVAK_CURRENT_VERSION_MODE"), "---");
    EXPECT_EQ(Value(window, 6), T(3039));
    Choose(window, 6, 0);
    EXPECT_EQ(Stored("DROVAK_ASK_ABOUT_VERSION"), "1");
    EXPECT_EQ(Value(window, 6), T(3037));
    EXPECT_EQ(Choose(window, 6, -1).marked, QList<int>({ 0 }));
}

TEST_F(MainApplicationSettingsTest, DefaultSensorOfTheShaftProgram)
{
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);
    Profile()->SetParam("SYS_DETAILS_DEFAULT_SENSOR", 2);
    window->ReadSettings();
    EXPECT_EQ(Value(window, 3), T(3558));
    SettingsShownList shown = Choose(window, 3, 2);
    EXPECT_EQ(shown.ids, QList<int>({ 0, 1, 2 }));
    EXPECT_EQ(shown.texts, QStringList({ T(3252), T(3251), T(3558) }));
    EXPECT_EQ(shown.hints, QStringList({ T(3254), T(3255), T(3559) }));
    EXPECT_EQ(shown.marked, QList<int>({ 2 }));
    EXPECT_EQ(shown.position, QPoint(120, 60));
    // Option 2 was already marked, so nothing new is written; "2" is the value SetParam set and
    // Stored flushed.
    EXPECT_EQ(Stored("SYS_DETAILS_DEFAULT_SENSOR"), "2");
    Choose(window, 3, 1);
    EXPECT_EQ(Stored("SYS_DETAILS_DEFAULT_SENSOR"), "1");
    // The shaft program writes only its own key; the _GEO key stays absent.
    EXPECT_EQ(Stored("SYS_DETAILS_DEFAULT_SENSOR_GEO"), "<missing>");
    EXPECT_EQ(Value(window, 3), T(3251));
}

TEST_F(MainApplicationSettingsTest, DefaultSensorOfTheStraightnessProgram)
{
    // Outside shaft-alignment mode the row uses SYS_DETAILS_DEFAULT_SENSOR_GEO and offers only ids
    // 0 and 2.
    CJXMainApplicationSettings::SetShaftAlignmentMode(false);
    auto* window = OpenFor("straightness");
    ASSERT_NE(window, nullptr);
    // The program reads a missing key, 1 and -1 as 2.
    EXPECT_EQ(Value(window, 3), T(3558));
    // A stored 1 or -1 is shown and marked as option 2, just like a missing key.
    for (int stored : { 1, -1 }) {
        Profile()->SetParam("SYS_DETAILS_DEFAULT_SENSOR_GEO", stored);
        window->ReadSettings();
        EXPECT_EQ(Value(window, 3), T(3558)) << stored;
        EXPECT_EQ(Choose(window, 3, -1).marked, QList<int>({ 2 })) << stored;
    }
    SettingsShownList shown = Choose(window, 3, 2);
    EXPECT_EQ(shown.ids, QList<int>({ 0, 2 }));
    EXPECT_EQ(shown.marked, QList<int>({ 2 }));
    // Choosing the marked option 2 writes nothing, so the -1 from the loop remains.
    EXPECT_EQ(Stored("SYS_DETAILS_DEFAULT_SENSOR_GEO"), "-1");
    Choose(window, 3, 0);
    EXPECT_EQ(Stored("SYS_DETAILS_DEFAULT_SENSOR_GEO"), "0");
    EXPECT_EQ(Stored("SYS_DETAILS_DEFAULT_SENSOR"), "<missing>");
    EXPECT_EQ(Value(window, 3), T(3252));
    // Coming from 0, option 2 is a change and is written as "2".
    Choose(window, 3, 2);
    EXPECT_EQ(Stored("SYS_DETAILS_DEFAULT_SENSOR_GEO"), "2");
}

TEST_F(MainApplicationSettingsTest, DefaultSensorOnEditionOne)
{
    // The environment variable is set only in the child, so the edition it selects cannot reach
    // later tests. Each non-zero return marks which step failed.
    const int result = k4test::RunInChild([this] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        auto* window = OpenFor("shaftalignment");
        if (!window)
            return 90;
        Profile()->SetParam("SYS_DETAILS_DEFAULT_SENSOR", 2);
        window->ReadSettings();
        // On this edition a stored 2 is shown as option 0's text T(3252), and only ids 0 and 1 are
        // offered.
        if (Value(window, 3) != T(3252))
            return 91;
        SettingsShownList shown = Choose(window, 3, 0);
        if (shown.ids != QList<int>({ 0, 1 }) || shown.marked != QList<int>({ 0 }))
            return 92;
        // Option 0 is the value as the program takes it: nothing written.
        if (Stored("SYS_DETAILS_DEFAULT_SENSOR") != "2")
            return 93;
        CJXMainApplicationSettings::SetShaftAlignmentMode(false);
        // With shaft-alignment mode off, this edition offers id 0 alone.
        if (Choose(window, 3, -1).ids != QList<int>({ 0 }))
            return 94;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(MainApplicationSettingsTest, DiameterEntriesAreCheckedInMillimetres)
{
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    window->m_pTableWidget->setCurrentCell(1, 1);
    const struct {
        const char* typed;
        bool inch;
        const char* stored;
    } cases[] = { { "1", false, "1" }, { "100000", false, "100000" }, { "0.5", false, nullptr },
        { "100001", false, nullptr }, { "2", true, "50.8" } };
    for (const auto& c : cases) {
        // Each case restarts from 250 mm, fresh units, no recorded boxes and no hint, so its
        // checks see only its own entry.
        Profile()->SetParam("SH_DEFAULT_DIAMETER_VALUE", 250.0);
        units->distance = c.inch ? CJXUnit::SYSTEM_INCH_MILS : CJXUnit::SYSTEM_METRIC;
        boxes.texts.clear();
        CJXHintWidget::HideMessage();
        QObject context;
        QString typedFirst;
        std::function<void(CJXEditorPopup*, QString, int)> step;
        // The digit that opened the editor arrives as its first key: waits for
        // it from the editor's own loop, then types the entry.
        step = [&](CJXEditorPopup* editor, QString initial, int tries) {
            // The opening digit arrives after the editor starts. This polls every 5 ms for up to
            // 400 tries until the text differs from the initial one, and only then types the entry
            // and Enter.
            if (editor->GetLineEditor()->text() == initial && tries < 400) {
                QTimer::singleShot(5, editor, [&step, editor, initial, tries] { step(editor, initial, tries + 1); });
                return;
            }
            typedFirst = editor->GetLineEditor()->text();
            editor->GetLineEditor()->setText(c.typed);
            CJXWidgetInterface::SendKeyEvent(editor, 0x3008, 0);
        };
        k4test::WhenModalRuns<CJXEditorPopup>(
            &context, [&](CJXEditorPopup* editor) { step(editor, editor->GetLineEditor()->text(), 0); });
        // A digit on the row opens the editor with that digit typed.
        EXPECT_TRUE(window->OnNumericKey(0x3013));
        EXPECT_EQ(typedFirst, "5") << c.typed;
        if (c.stored) {
            EXPECT_EQ(Stored("SH_DEFAULT_DIAMETER_VALUE").toDouble(), QString(c.stored).toDouble()) << c.typed;
            EXPECT_TRUE(boxes.texts.isEmpty()) << c.typed;
            ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr) << c.typed;
            // An accepted entry shows the hint T(2675) and raises no box.
            EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), T(2675));
        } else {
            EXPECT_EQ(Stored("SH_DEFAULT_DIAMETER_VALUE"), "250") << c.typed;
            EXPECT_EQ(boxes.texts.size(), 1) << c.typed;
        }
    }
}

TEST_F(MainApplicationSettingsTest, DigitsOnOtherRowsAreSwallowed)
{
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);
    window->m_pTableWidget->setCurrentCell(2, 1);
    bool opened = false;
    QObject context;
    k4test::WhenModalRuns<CJXListPopup>(&context, [&opened](CJXListPopup* popup) {
        opened = true;
        popup->ModalExit(-1);
    });
    // Row 2 is a list row: the digit is reported handled, yet no popup opens.
    EXPECT_TRUE(window->OnNumericKey(0x3010));
    // Posted events are processed so that a popup opened later would still have been caught.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(MainApplicationSettingsTest, BackKeyAndMenuFollowTheParameter)
{
    const struct {
        QVariant parameter;
        int back;
        QList<int> items;
    } cases[] = { { QVariant(), 30008, { 1, 2 } }, { QVariant(30002), 30002, { 1, 2 } },
        { QVariant(0), 30008, { 1 } } };
    for (const auto& c : cases) {
        // Each case starts from the measurement window so that Back has a stack to work on.
        ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MEASUREMENT, QVariant()));
        auto* window = OpenFor("shaftalignment", c.parameter);
        ASSERT_NE(window, nullptr);
        CJXMenu menu(window);
        window->InitializeMenu(menu);
        QList<int> items;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            items << item.m_iId;
        EXPECT_EQ(items, c.items) << c.parameter.toString().toStdString();
        EXPECT_TRUE(window->OnHardKey(0x3009));
        EXPECT_EQ(manager->GetCurrentWindowId(), c.back) << c.parameter.toString().toStdString();
    }

    // Menu item 1 without a usable parameter goes back two windows.
    CJXWindowManager::ClearWindowStackCache();
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    auto* window = OpenFor("shaftalignment", QVariant(0));
    ASSERT_NE(window, nullptr);
    window->OnMenuOption(1);
    EXPECT_EQ(manager->GetCurrentWindowId(), 1);
    window = OpenFor("shaftalignment", QVariant(30002));
    // A usable parameter makes option 1 return to that window, 30002.
    window->OnMenuOption(1);
    EXPECT_EQ(manager->GetCurrentWindowId(), 30002);
    window = OpenFor("shaftalignment");
    window->OnMenuOption(2);
    EXPECT_EQ(manager->GetCurrentWindowId(), 30008);
}

TEST_F(MainApplicationSettingsTest, WithoutAProfileOnlyTheMeasurementModeOpens)
{
    Profile()->Init("shaftalignment");
    // Init runs before the profile is destroyed, so the row set is already decided when the window
    // opens without one.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    auto* window = Open<CJXMainApplicationSettings>(CJXWindowManager::WINDOW_APPLICATION_SETTINGS);
    ASSERT_NE(window, nullptr);
    // Four rows remain, each with an empty value, and choosing any of them opens no popup.
    ASSERT_EQ(window->m_pTableWidget->GetFilledRowCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Value(window, row), QString()) << row;
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(Choose(window, row, 0).ran) << row;
    EXPECT_FALSE(RunListPopup([window] { window->PopupWorkflowAssistant(); }, 0).ran);
    EXPECT_FALSE(RunListPopup([window] { window->PopupSignConvention(); }, 0).ran);
    EXPECT_FALSE(RunListPopup([window] { window->PopupApplicationMode(); }, 0).ran);
    // Only the measurement-mode popup runs, with nothing marked, and choosing from it does not
    // bring the profile back.
    const SettingsShownList shown = RunListPopup([window] { window->PopupDefaultMeasurementMode(); }, 2);
    EXPECT_TRUE(shown.ran);
    EXPECT_TRUE(shown.marked.isEmpty());
    EXPECT_FALSE(CJXSingleton<CSAApplicationProfile>::CheckInstance());
}

TEST_F(MainApplicationSettingsTest, RpmEntriesAreStoredAsIntegers)
{
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    window->m_pTableWidget->setCurrentCell(0, 1);
    const struct {
        const char* typed;
        const char* stored;
        int boxes;
    } cases[] = { { "1", "1", 0 }, { "99999", "99999", 0 }, { "0", nullptr, 1 }, { "100000", nullptr, 1 },
        { "-5", nullptr, 1 }, { "12.5", nullptr, 0 } };
    for (const auto& c : cases) {
        Profile()->SetParam("SH_DEFAULT_RPM_VALUE", 12.5);
        boxes.texts.clear();
        CJXHintWidget::HideMessage();
        QString start;
        QObject context;
        k4test::WhenModalRuns<CJXEditorPopup>(&context, [&](CJXEditorPopup* editor) {
            start = editor->GetLineEditor()->text();
            editor->GetLineEditor()->setText(c.typed);
            CJXWidgetInterface::SendKeyEvent(editor, 0x3008, 0);
        });
        window->slotUserChoose(0);
        // A stored 12.5 starts the editor with 12.
        EXPECT_EQ(start, "12") << c.typed;
        EXPECT_EQ(Stored("SH_DEFAULT_RPM_VALUE"), c.stored ? QString(c.stored) : QString("12.5")) << c.typed;
        EXPECT_EQ(boxes.texts.size(), c.boxes) << c.typed;
        if (c.stored) {
            ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr) << c.typed;
            EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), T(2675));
        }
    }
}

TEST_F(MainApplicationSettingsTest, RpmEditorStartsFromTheStoredNumberOrTheDigit)
{
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);
    window->m_pTableWidget->setCurrentCell(0, 1);
    // -1 opens the editor through slotUserChoose; 0x3011 opens it with a digit, which is awaited
    // before reading.
    for (int key : { -1, 0x3011 }) {
        QString start;
        QString typed;
        int tries = 0;
        std::function<void(CJXEditorPopup*)> step;
        step = [&](CJXEditorPopup* editor) {
            // Polls only for the digit case, for up to 400 tries of 5 ms; tries is shared by all
            // calls of step within one pass.
            if (key != -1 && editor->GetLineEditor()->text() == start && ++tries < 400) {
                QTimer::singleShot(5, editor, [&step, editor] { step(editor); });
                return;
            }
            typed = editor->GetLineEditor()->text();
            editor->ModalExit(-1);
        };
        QObject context;
        k4test::WhenModalRuns<CJXEditorPopup>(&context, [&](CJXEditorPopup* editor) {
            start = editor->GetLineEditor()->text();
            step(editor);
        });
        if (key == -1)
            window->slotUserChoose(0);
        else
            EXPECT_TRUE(window->OnNumericKey(key));
        // A missing key: the undefined value cut to an integer.
        EXPECT_EQ(key == -1 ? start : typed, key == -1 ? "-999" : "3") << key;
        // The editor is closed with -1, so neither run writes the key.
        EXPECT_EQ(Stored("SH_DEFAULT_RPM_VALUE"), "<missing>") << key;
    }
}
