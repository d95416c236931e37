/*
 * Tests the local settings screen through the settings fixture. Each test writes an ini profile
 * and opens the screen through the window manager. It then reads the six table rows, or calls
 * slotUserChoose on a row and answers the modal list popup or editor that comes up. SetUp fixes
 * the fixture clock, so the date and time texts are predictable. The zone tests depend on the
 * stored zone and the shown zone having opposite signs. The unit tests depend on a change of
 * length unit that can rewrite the shaft defaults.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CJXDORVCalibrationGuardian.h"
#include "frame/app/CJXDateTime.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/editors/CJXEditDate.h"
#include "frame/editors/CJXEditTime.h"
#include "frame/popups/CJXMenu.h"
#include "frame/settings/CJXMainLocalSettings.h"
#include "frame/tests/SettingsScreenFixture.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "translate/CILanguage.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QDateTime>
#include <QLabel>
#include <QTableWidgetItem>
#include <QTime>
#include <QTimer>

#include <deque>

namespace {

// Answers the list popups that run one after another, in order, and keeps
// what each showed.
class LocalListAnswerer {
public:
    // Answers are taken first in, first out, one for each popup. Once they run out, later popups
    // are left open for the test to handle.
    explicit LocalListAnswerer(const QList<int>& answers)
        : m_answers(answers.begin(), answers.end())
    {
        // The timer is how the answerer reaches popups that run in their own modal loop: that loop
        // keeps processing timer events, so this handler runs while slotUserChoose is still
        // blocked.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            CJXListPopup* popup = k4test::RunningModal<CJXListPopup>();
            // The "answered" property stops a popup from being recorded and answered twice when
            // the timer fires again before ModalExit has closed it.
            if (!popup || popup->property("answered").toBool() || m_answers.empty())
                return;
            popup->setProperty("answered", true);
            SettingsShownList shown;
            // Record fills in the texts, hints, marks, highlight and position that the tests
            // compare later.
            SettingsScreenFixture::Record(popup, shown);
            QList<bool> checkable;
            // The checkable flags go into a separate list. Entry i of checkables belongs to the
            // same popup as entry i of lists.
            for (const CJXOptionListItem& item : popup->GetList()->GetContent().m_items)
                checkable << item.m_bCheckable;
            lists << shown;
            checkables << checkable;
            // onRun runs while the popup is still modal and before it is answered, so a test can
            // check the window's state at that moment.
            if (onRun)
                onRun(popup);
            const int answer = m_answers.front();
            m_answers.pop_front();
            // The tests use -1 as the cancel answer.
            popup->ModalExit(answer);
        });
        m_timer.start();
    }

    QList<SettingsShownList> lists;
    QList<QList<bool>> checkables;
    std::function<void(CJXListPopup*)> onRun;

private:
    // A deque lets each answer be taken from the front in constant time.
    std::deque<int> m_answers;
    // The timer is a member, so polling stops when the answerer goes out of scope. The lambda
    // captures this, so it must not outlive the object.
    QTimer m_timer;
};

} // namespace

class MainLocalSettingsTest : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        // Only the local settings window is registered with the fixture's manager for these tests.
        manager->frameworkIds = { CJXWindowManager::WINDOW_LOCAL_SETTINGS };
        // Every expected date and time text comes from this fixed instant; for example, row 4
        // shows 15:06:07 with the hh:mm:ss format.
        clock.now = QDateTime(QDate(2026, 3, 4), QTime(15, 6, 7)).toMSecsSinceEpoch();
    }
    void TearDown() override
    {
        // Destroying the guardian stops sensors added in one test from carrying over into the
        // next.
        CJXSingleton<CJXDORVCalibrationGuardian>::DestroyInstance();
        SettingsScreenFixture::TearDown();
    }

    CJXMainLocalSettings* OpenScreen()
    {
        return Open<CJXMainLocalSettings>(CJXWindowManager::WINDOW_LOCAL_SETTINGS);
    }
    // The profile afresh on these settings.
    void UseSettings(const QByteArray& ini)
    {
        // Destroying the profile first makes Init read the file just written rather than keep the
        // previous test's values. The ASSERT inside this void helper returns only from the helper,
        // not from the test.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        WriteIni("settings", ini);
        ASSERT_TRUE(Profile()->Init("frametest"));
    }
    static QString Value(CJXMainLocalSettings* window, int row)
    {
        QTableWidgetItem* item = window->tableWidget->item(row, 1);
        return item ? item->text() : QString("<none>");
    }
    QString Stored(const QString& key)
    {
        // GetParam leaves this value alone when the key is absent, so the tests compare against
        // "<missing>" to show that nothing was written.
        QString value = "<missing>";
        Profile()->GetParam(key, value);
        return value;
    }
    // Enter on the row, the list answered with `answer`.
    SettingsShownList Choose(CJXMainLocalSettings* window, int row, int answer)
    {
        // The current cell is set first, as Enter on the row would set it, before the choose slot
        // runs.
        window->tableWidget->setCurrentCell(row, 1);
        return RunListPopup([window, row] { window->slotUserChoose(row); }, answer);
    }
    // The zone choice writes the process variable TZ; this reads it back for comparison.
    static QString Tz() { return QString::fromLocal8Bit(qgetenv("TZ")); }
    static QString ZoneVariable(const QString& file)
    {
        // The expected TZ is a colon followed by the path of a zone file in the sysroot's zoneinfo
        // folder, the form that names a zone by file.
        return ":" + k4test::SysPath("/kantro/zoneinfo/" + file);
    }
    static QString Hint()
    {
        // This is empty when no hint bubble is showing.
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText()
                                                   : QString();
    }
    // A language folder the translator can load.
    static void InstallLanguage(const QString& name)
    {
        // The text is written as UTF-16LE to data/<name>/ under the file name that CILanguage
        // gives, which the translator can then load.
        const QString body = "h\nh\nh\nh\n395\n-\nSprache\n#\n";
        ASSERT_TRUE(k4test::WriteFile(
            k4test::Sysroot() + "/data/" + name + "/" + CILanguage::FileName(name), k4test::Utf16Le(body)));
    }
};

// All six rows are read back after opening the screen on the profile written here.
TEST_F(MainLocalSettingsTest, RowsShowTheProfile)
{
    // The stored zone GMT-5:00 is shown as GMT+5:00 in row 2: the row uses the opposite sign.
    // Length unit 3 shows as T(1473), the second choice of the unit list.
    UseSettings("[General]\nJX_CURRENT_LENGTH_UNIT=3\nSYS_USELANGUAGE=ENGLISH\nSYS_TIME_ZONE=GMT-5:00\n"
                "SYS_SHORTDATEFORMAT=dd.MM.yyyy\nSYS_TIMEFORMAT=hh:mm:ss\n");
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "CJXMainLocalSettings");
    EXPECT_EQ(window->GetTitleLabel()->text(), T(1477));
    EXPECT_EQ(window->tableWidget->size(), QSize(295, 180));
    EXPECT_EQ(window->tableWidget->columnWidth(0), 160);
    ASSERT_EQ(window->tableWidget->GetFilledRowCount(), 6);
    QStringList names;
    for (int row = 0; row < 6; ++row)
        names << window->tableWidget->item(row, 0)->text();
    EXPECT_EQ(names, QStringList({ T(394), T(395), T(2341), T(396), T(397), T(2571) }));
    EXPECT_EQ(Value(window, 0), T(1473));
    // Another letter case of the language in use is left as it is.
    EXPECT_EQ(Value(window, 1), "ENGLISH");
    EXPECT_EQ(Stored("SYS_USELANGUAGE"), "ENGLISH");
    EXPECT_EQ(Value(window, 2), "GMT+5:00");
    EXPECT_EQ(Value(window, 3), "04.03.2026");
    EXPECT_EQ(Value(window, 4), "15:06:07");
    EXPECT_EQ(Value(window, 5), T(2572));
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(1482));

    // Date and time follow the clock every second.
    ASSERT_NE(window->GetUpdateTimer(), nullptr);
    EXPECT_TRUE(window->GetUpdateTimer()->isActive());
    EXPECT_EQ(window->GetUpdateTimer()->interval(), 1000);
    // The clock moves one day plus one second, and the next one-second tick rewrites both the date
    // and the time rows. WaitFor gives the tick up to three seconds.
    clock.Advance(86400000 + 1000);
    EXPECT_TRUE(k4test::WaitFor([&] { return Value(window, 4) == "15:06:08"; }, 3000));
    EXPECT_EQ(Value(window, 3), "05.03.2026");

    // A name of another language is replaced by the one in use.
    Profile()->SetParam("SYS_USELANGUAGE", "deutsch");
    // ReadSettings writes the language in use back to the key, replacing the other language's
    // name.
    window->ReadSettings();
    EXPECT_EQ(Value(window, 1), "English");
    EXPECT_EQ(Stored("SYS_USELANGUAGE"), "English");

    // Leaving the screen deletes its update timer.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    EXPECT_EQ(window->GetUpdateTimer(), nullptr);
}

TEST_F(MainLocalSettingsTest, TheShippedSettingsFillEveryRowAndMarkTheZoneInTheList)
{
    // The ini that ships with the source must fill every row. Its zone is GMT00, which is entry
    // 13, the middle of the 29 entries.
    QFile shipped(QString::fromUtf8(K4_SOURCE_DIR) + "/data/settings.ini");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    UseSettings(shipped.readAll());
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Value(window, 2), "GMT00");
    EXPECT_EQ(Value(window, 3), "04-03-2026");
    EXPECT_EQ(Value(window, 4), "15:06:07");
    const SettingsShownList shown = Choose(window, 2, -1);
    ASSERT_TRUE(shown.ran);
    EXPECT_EQ(shown.marked, QList<int>({ 13 }));
    // With true, ToString writes the month in full.
    EXPECT_EQ(CJXDateTime::ToString(QDate(2026, 3, 4), true), "04-March-2026");
}

TEST_F(MainLocalSettingsTest, StoredZonesAreReadAsTheListHasThem)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    // offset is what CurrentTimeZone returns: half hours with the sign flipped. For example,
    // GMT-5:00 gives +10 and GMT+3:30 gives -7. highlighted is the list index of the zone as the
    // row shows it.
    const struct {
        const char* stored;
        int offset;
        int highlighted;
        QString row;
    } cases[] = {
        { "GMT-5:00", 10, 19, "GMT+5:00" },
        { "GMT00", 0, 13, "GMT00" },
        { "GMT+3:30", -7, 9, "GMT-3:30" },
        { "GMT-5:30", 11, 20, "GMT+5:30" },
        { "GMT+12:00", -24, 0, "GMT-12:00" },
        { "GMT -9:30", 19, 25, "GMT+9:30" },
        // Not a zone of the list: nothing shown, the list opens on its
        // second entry with none marked.
        { nullptr, -1, 1, "" },
        { "GMT", -1, 1, "" },
        { "xyz", -1, 1, "" },
        { "GMT+99:99", -1, 1, "" },
        { "GMT-4:30", -1, 1, "" },
        { "GMT+0:30", -1, 1, "" },
        { "", -1, 1, "" },
    };
    // The same window is reused and ReadSettings is called again, so each case starts from the key
    // just written.
    for (const auto& c : cases) {
        // A null case writes an empty file, so the key is absent rather than empty.
        UseSettings(c.stored ? QByteArray("[General]\nSYS_TIME_ZONE=\"") + c.stored + "\"\n" : "");
        window->ReadSettings();
        EXPECT_EQ(window->CurrentTimeZone(), c.offset) << c.stored;
        EXPECT_EQ(Value(window, 2), c.row) << c.stored;
        // TZ is set to a marker so the test can see that cancelling does not write it.
        qputenv("TZ", "before");
        SettingsShownList shown = Choose(window, 2, -1);
        ASSERT_TRUE(shown.ran);
        EXPECT_EQ(shown.highlighted, c.highlighted) << c.stored;
        EXPECT_EQ(shown.marked, c.offset == -1 ? QList<int>() : QList<int>({ c.highlighted })) << c.stored;
        // The list always has 29 entries, whatever is stored.
        EXPECT_EQ(shown.texts.size(), 29);
        // Cancelling changes neither the key nor TZ.
        EXPECT_EQ(Stored("SYS_TIME_ZONE"), c.stored ? QString(c.stored) : QString("<missing>"));
        EXPECT_EQ(Tz(), "before");
        EXPECT_TRUE(window->GetUpdateTimer()->isActive());
    }
}

TEST_F(MainLocalSettingsTest, TheListShowsEveryZoneInItsOwnSign)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    SettingsShownList shown = Choose(window, 2, -1);
    EXPECT_EQ(shown.texts,
        QStringList({ "GMT-12:00", "GMT-11:00", "GMT-10:00", "GMT-9:00", "GMT-8:00", "GMT-7:00", "GMT-6:00",
            "GMT-5:00", "GMT-4:00", "GMT-3:30", "GMT-3:00", "GMT-2:00", "GMT-1:00", "GMT00", "GMT+1:00",
            "GMT+2:00", "GMT+3:00", "GMT+3:30", "GMT+4:00", "GMT+5:00", "GMT+5:30", "GMT+6:00", "GMT+7:00",
            "GMT+8:00", "GMT+9:00", "GMT+9:30", "GMT+10:00", "GMT+11:00", "GMT+12:00" }));
    // Each entry carries its own hint; entry 5 (GMT-7:00) has T(1478).
    EXPECT_EQ(shown.hints.value(5), T(1478));
    EXPECT_EQ(shown.position, QPoint(190, 12));
}

TEST_F(MainLocalSettingsTest, ChoosingAZoneStoresItAndSetsTZ)
{
    UseSettings("[General]\nSYS_TIME_ZONE=GMT-5:00\nOTHER=kept\n");
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    qputenv("TZ", "before");
    // The zone in use: nothing written.
    Choose(window, 2, 19);
    EXPECT_EQ(Tz(), "before");
    window->ApplyTimeZoneChanges();
    EXPECT_EQ(Tz(), ZoneVariable("GMT+05"));

    bool timerStopped = false;
    QString hint;
    QObject context;
    // While the popup is modal, the handler checks that the clock timer is stopped, moves the
    // highlight to entry 1 to see its hint, then answers 20 (GMT+5:30).
    k4test::WhenModalRuns<CJXListPopup>(&context, [&](CJXListPopup* popup) {
        timerStopped = !window->GetUpdateTimer()->isActive();
        emit popup->signalActiveElementChanged(1);
        hint = Hint();
        popup->ModalExit(20);
    });
    window->tableWidget->setCurrentCell(2, 1);
    window->slotUserChoose(2);
    EXPECT_TRUE(timerStopped);
    EXPECT_TRUE(window->GetUpdateTimer()->isActive());
    // The hint shows the highlighted entry's text above a translated line.
    EXPECT_EQ(hint, "GMT-11:00\nt2305");
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    // The bubble sits low and to the left of the screen, below the list.
    const QRect bubble = CJXHintWidget::s_pCurrentHintWidget->geometry();
    EXPECT_LT(bubble.left(), 40) << bubble.left();
    EXPECT_GT(bubble.top(), 100) << bubble.top();
    EXPECT_EQ(Stored("SYS_TIME_ZONE"), "GMT-5:30");
    EXPECT_EQ(Tz(), ZoneVariable("GMT+05:30"));
    EXPECT_EQ(Value(window, 2), "GMT+5:30");
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(2342));

    const struct {
        int index;
        const char* stored;
        const char* file;
    } cases[] = { { 13, "GMT00", "GMT00" }, { 9, "GMT+3:30", "GMT-03:30" }, { 0, "GMT+12:00", "GMT-12" },
        { 28, "GMT-12:00", "GMT+12" }, { 25, "GMT-9:30", "GMT+09:30" } };
    for (const auto& c : cases) {
        Choose(window, 2, c.index);
        EXPECT_EQ(Stored("SYS_TIME_ZONE"), c.stored);
        EXPECT_EQ(Tz(), ZoneVariable(c.file));
    }
    // Writing all changed keys must keep keys the screen never touched.
    Profile()->StoreAllChangedParams();
    EXPECT_EQ(Reader("settings")->value("OTHER").toString(), "kept");
}

TEST_F(MainLocalSettingsTest, WithoutAZoneOfTheListTheOpeningEntryCanBeChosen)
{
    // Both cases leave the list with no marked zone: one has no key and one has a zone the list
    // lacks.
    for (const QByteArray& stored : { QByteArray(), QByteArray("GMT-4:30") }) {
        UseSettings(stored.isEmpty() ? QByteArray() : "[General]\nSYS_TIME_ZONE=" + stored + "\n");
        auto* window = OpenScreen();
        ASSERT_NE(window, nullptr);
        // Entry 1 is only highlighted, not in use, so choosing it still counts as a change: it
        // stores GMT+11:00 and sets TZ to file GMT-11.
        SettingsShownList shown = Choose(window, 2, 1);
        EXPECT_EQ(shown.highlighted, 1);
        EXPECT_EQ(Stored("SYS_TIME_ZONE"), "GMT+11:00") << stored.constData();
        EXPECT_EQ(Tz(), ZoneVariable("GMT-11")) << stored.constData();
        EXPECT_EQ(Value(window, 2), "GMT-11:00");
        // Switching away between cases lets the next OpenScreen build a new window.
        ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    }
}

TEST_F(MainLocalSettingsTest, UnitSystemAndTheShaftDefaults)
{
    // 254 is the diameter default that goes with the inch-based units in these cases.
    const double inch = 254.0;
    // start is the stored length unit and answer is the index chosen in the unit list. The After
    // fields are the shaft defaults expected once the choice is made, and hint tells whether the
    // T(2755) hint shows. Answer 0 stores unit 2, answer 1 stores 3 and answer 2 stores 1. The
    // temperature unit becomes 5 for the first two answers and 4 for the third.
    const struct {
        const char* start;
        int answer;
        double rpm;
        double diameter;
        int table;
        const char* length;
        const char* temperature;
        double rpmAfter;
        double diameterAfter;
        int tableAfter;
        bool hint;
    } cases[] = {
        { "1", 0, 1500, 100, 50, "2", "5", 1800, inch, 60, true },
        { "1", 0, 1500.2, 100.2, 51, "2", "5", 1500.2, 100.2, 51, false },
        { "1", 0, 1500.05, 99.95, 60, "2", "5", 1800, inch, 60, true },
        { "1", 1, 1500, 100, 50, "3", "5", 1500, inch, 50, true },
        { "2", 1, 1800, inch, 60, "3", "5", 1800, inch, 60, false },
        { "3", 0, 1800, inch, 60, "2", "5", 1800, inch, 60, false },
        { "2", 2, 1800, inch, 60, "1", "4", 1500, 100, 50, true },
        { "3", 2, 1800.05, 100, 60, "1", "4", 1500, 100, 50, true },
        // A missing unit counts as metric: the same choice writes nothing.
        { nullptr, 2, 1500, 100, 50, "<missing>", "<missing>", 1500, 100, 50, false },
        { "x", 0, 1500, 100, 50, "2", "5", 1800, inch, 60, true },
        { "2", -1, 1800, inch, 60, "2", "<missing>", 1800, inch, 60, false },
    };
    // In the first case, going from unit 1 to 2 turns 1500, 100 and 50 into 1800, 254 and 60. With
    // 1500.2, 100.2 and 51 nothing changes, while 1500.05 and 99.95 are still replaced.
    for (const auto& c : cases) {
        QByteArray ini = "[General]\n";
        if (c.start)
            ini += QByteArray("JX_CURRENT_LENGTH_UNIT=") + c.start + "\n";
        // Ten significant digits keep values such as 1500.05 exact in the ini.
        ini += "SH_DEFAULT_RPM_VALUE=" + QByteArray::number(c.rpm, 'g', 10)
            + "\nSH_DEFAULT_DIAMETER_VALUE=" + QByteArray::number(c.diameter, 'g', 10)
            + "\nSH_DEFAULT_TOLERANCE_TABLE=" + QByteArray::number(c.table) + "\n";
        UseSettings(ini);
        auto* window = OpenScreen();
        ASSERT_NE(window, nullptr);
        // The hint is hidden and the handed-over calls are cleared, so each case sees only what
        // its own choice causes.
        CJXHintWidget::HideMessage();
        app->handedOver.clear();
        const QString context = QString("%1 -> %2").arg(c.start ? c.start : "none").arg(c.answer);
        SettingsShownList shown = Choose(window, 0, c.answer);
        EXPECT_EQ(shown.texts, QStringList({ T(1472), T(1473), T(1474) }));
        EXPECT_EQ(Stored("JX_CURRENT_LENGTH_UNIT"), c.length) << qPrintable(context);
        EXPECT_EQ(Stored("JX_CURRENT_TEMPERATURE_UNIT"), c.temperature) << qPrintable(context);
        double rpm = 0;
        double diameter = 0;
        int table = 0;
        Profile()->GetParam("SH_DEFAULT_RPM_VALUE", rpm);
        Profile()->GetParam("SH_DEFAULT_DIAMETER_VALUE", diameter);
        Profile()->GetParam("SH_DEFAULT_TOLERANCE_TABLE", table);
        EXPECT_NEAR(rpm, c.rpmAfter, 1e-9) << qPrintable(context);
        EXPECT_NEAR(diameter, c.diameterAfter, 1e-9) << qPrintable(context);
        EXPECT_EQ(table, c.tableAfter) << qPrintable(context);
        EXPECT_EQ(Hint() == T(2755) && CJXHintWidget::s_pCurrentHintWidget->isVisible(), c.hint)
            << qPrintable(context);
        // The settings count one change only when the length key differs from its start and
        // exists. For example, start 1 with answer 0 gives 2, so one change; start 2 with a cancel
        // stays 2, so none.
        const bool written = QString(c.length) != QString(c.start ? c.start : "<missing>")
            && QString(c.length) != "<missing>";
        EXPECT_EQ(BusinessSettingsChanges(), written ? 1 : 0) << qPrintable(context);
        EXPECT_TRUE(window->GetUpdateTimer()->isActive());
        ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    }
}

TEST_F(MainLocalSettingsTest, LanguageChoice)
{
    // The [language] section decides which languages are offered: Hidden=0 is left out. The
    // [Deutsch] section holds settings that choosing that language can take over.
    UseSettings(
        "[General]\nSYS_USELANGUAGE=English\nJX_CURRENT_LENGTH_UNIT=1\nSH_DEFAULT_DIAMETER_VALUE=100\n"
        "[language]\nEnglish=1\nDeutsch=1\nKlingon=1\nHidden=0\n"
        "[Deutsch]\nJX_CURRENT_LENGTH_UNIT=2\nSH_DEFAULT_RPM_VALUE=1800\n");
    // Only deutsch gets a loadable language file; Klingon is offered but cannot be loaded.
    InstallLanguage("deutsch");
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();

    // The language in use: nothing written, yet the windows hear of it.
    app->handedOver.clear();
    // Entry 1 is English, the language in use; choosing it still hands OnLanguageChange over to
    // the windows once.
    SettingsShownList shown = Choose(window, 1, 1);
    // The list is sorted by name, and the language in use is both marked and highlighted.
    EXPECT_EQ(shown.texts, QStringList({ "Deutsch", "English", "Klingon" }));
    EXPECT_EQ(shown.marked, QList<int>({ 1 }));
    EXPECT_EQ(shown.highlighted, 1);
    EXPECT_EQ(shown.position, QPoint(120, 25));
    EXPECT_EQ(app->handedOver.size(), 1);
    EXPECT_EQ(app->handedOver.value(0).first, "OnLanguageChange");

    // One that cannot be loaded changes nothing.
    app->handedOver.clear();
    // Klingon has no language file, so a message box with T(3445) shows and neither the key nor
    // the windows change.
    Choose(window, 1, 2);
    EXPECT_EQ(boxes.texts, QStringList({ T(3445) }));
    EXPECT_EQ(Stored("SYS_USELANGUAGE"), "English");
    EXPECT_TRUE(app->handedOver.isEmpty());
    EXPECT_TRUE(window->GetUpdateTimer()->isActive());

    // One with its own settings: Yes takes them over and adjusts the diameter.
    boxes.texts.clear();
    // The answerer's reply to T(2030) takes over the [Deutsch] values. Because the length unit
    // goes from 1 to 2, the diameter 100 becomes 254, as in the unit test.
    Choose(window, 1, 0);
    EXPECT_EQ(boxes.texts, QStringList({ T(2030) }));
    EXPECT_EQ(Stored("SYS_USELANGUAGE"), "Deutsch");
    EXPECT_EQ(Stored("JX_CURRENT_LENGTH_UNIT"), "2");
    EXPECT_EQ(Stored("SH_DEFAULT_RPM_VALUE"), "1800");
    double diameter = 0;
    Profile()->GetParam("SH_DEFAULT_DIAMETER_VALUE", diameter);
    EXPECT_NEAR(diameter, 254.0, 1e-9);
    EXPECT_EQ(BusinessSettingsChanges(), 1);
    EXPECT_EQ(CITranslator::s_pInstancePrivate->GetCurrentLanguageName(), "deutsch");
    EXPECT_EQ(Value(window, 1), "Deutsch");
    // Row 0 now shows T(1472), the unit list's first text, which goes with unit 2.
    EXPECT_EQ(Value(window, 0), T(1472));
    boxes.Stop();
}

TEST_F(MainLocalSettingsTest, DateAndTimeFormats)
{
    UseSettings("[General]\nSYS_TIMEFORMAT=h:mm:ss ap\nSYS_LONGDATEFORMAT=dd-MMMM-yyyy\n");
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    window->tableWidget->setCurrentCell(5, 1);
    // kind picks the first list: 0 for the date formats, 1 for the time formats. answer picks from
    // the second list, which shows the fixed instant in each format. preselected is the entry
    // matching the current format, and the last three fields are the keys expected afterwards.
    const struct {
        int kind;
        int answer;
        QStringList texts;
        int preselected;
        const char* longDate;
        const char* shortDate;
        const char* time;
    } cases[] = {
        { 1, 1, { "3:06:07 pm", "15:06:07" }, 0, "dd-MMMM-yyyy", "<missing>", "hh:mm:ss" },
        { 1, -1, { "3:06:07 pm", "15:06:07" }, 1, "dd-MMMM-yyyy", "<missing>", "hh:mm:ss" },
        { 1, 0, { "3:06:07 pm", "15:06:07" }, 1, "dd-MMMM-yyyy", "<missing>", "h:mm:ss ap" },
        { 0, 1, { "04-03-2026", "03/04/2026" }, 0, "MMMM/dd/yyyy", "MM/dd/yyyy", "h:mm:ss ap" },
        { 0, 0, { "04-03-2026", "03/04/2026" }, 1, "dd-MMMM-yyyy", "dd-MM-yyyy", "h:mm:ss ap" },
    };
    // The cases run in order on one window, so each starts from the formats the previous case
    // left.
    for (const auto& c : cases) {
        // There are two answers, one for the kind list and one for the format list.
        LocalListAnswerer answerer({ c.kind, c.answer });
        bool timerRunning = false;
        answerer.onRun = [&](CJXListPopup*) { timerRunning = window->GetUpdateTimer()->isActive(); };
        window->slotUserChoose(5);
        ASSERT_EQ(answerer.lists.size(), 2);
        // Unlike the zone list, these lists leave the clock timer running.
        EXPECT_TRUE(timerRunning);
        EXPECT_EQ(answerer.lists.at(0).texts, QStringList({ T(2574), T(2576) }));
        EXPECT_EQ(answerer.lists.at(0).hints, QStringList({ T(2575), T(2577) }));
        EXPECT_EQ(answerer.lists.at(0).position, QPoint(170, 135));
        EXPECT_EQ(answerer.lists.at(1).texts, c.texts);
        EXPECT_EQ(answerer.lists.at(1).highlighted, c.preselected);
        EXPECT_EQ(answerer.lists.at(1).marked, QList<int>({ c.preselected }));
        // Only the preselected entry is checkable; the other shows without a check box.
        QList<bool> checkable { false, false };
        checkable[c.preselected] = true;
        EXPECT_EQ(answerer.checkables.at(1), checkable);
        EXPECT_EQ(answerer.lists.at(1).position, QPoint(130, 135));
        EXPECT_EQ(Stored("SYS_LONGDATEFORMAT"), c.longDate);
        EXPECT_EQ(Stored("SYS_SHORTDATEFORMAT"), c.shortDate);
        EXPECT_EQ(Stored("SYS_TIMEFORMAT"), c.time);
    }
    EXPECT_EQ(Value(window, 3), "04-03-2026");
    EXPECT_EQ(Value(window, 4), "3:06:07 pm");

    // Cancelling the first list writes nothing.
    LocalListAnswerer cancelled({ -1 });
    window->slotUserChoose(5);
    EXPECT_EQ(cancelled.lists.size(), 1);
}

TEST_F(MainLocalSettingsTest, DateAndTimeEditorsClearTheCalibrationGuardian)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    CJXDORVCalibrationGuardian* guardian = CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance();
    // This is the value the guardian gives for a sensor it does not know; the cleared sensor must
    // come back to it.
    const int unknown = guardian->GetSecondsToNextWarning("unknown");
    // Cancelled (the clear key) or confirmed (back), the data are cleared.
    const struct {
        int row;
        int key;
        bool setsClock;
    } cases[] = { { 3, 0x300E, false }, { 4, 0x300E, false }, { 3, 0x3009, true }, { 4, 0x3009, true } };
    for (const auto& c : cases) {
        // Clearing the clock's recorded settings shows whether this case alone set the clock.
        clock.settings.clear();
        // The sensor is added again in each case, so every case starts with data for the editor to
        // clear.
        guardian->AddSensor("S1", "2025-06-01");
        ASSERT_NE(guardian->GetSecondsToNextWarning("S1"), unknown);
        bool timerStopped = false;
        QPoint at;
        QObject context;
        // The key is copied into a local because the end lambda captures by reference.
        const int key = c.key;
        // end runs while the editor is modal: it records whether the timer has stopped and where
        // the editor sits, then posts the closing key.
        const auto end = [&](CJXPopUp* editor) {
            timerStopped = !window->GetUpdateTimer()->isActive();
            at = editor->pos();
            k4test::PostKeys(editor, { key });
        };
        if (c.row == 3)
            k4test::WhenModalRuns<CJXEditDate>(&context, [&](CJXEditDate* editor) { end(editor); });
        else
            k4test::WhenModalRuns<CJXEditTime>(&context, [&](CJXEditTime* editor) { end(editor); });
        window->tableWidget->setCurrentCell(c.row, 1);
        window->slotUserChoose(c.row);
        EXPECT_TRUE(timerStopped) << c.row;
        if (c.row == 3) {
            EXPECT_EQ(at, QPoint(70, 25));
        }
        EXPECT_EQ(guardian->GetSecondsToNextWarning("S1"), unknown) << c.row;
        EXPECT_TRUE(window->GetUpdateTimer()->isActive());
        EXPECT_EQ(clock.settings.isEmpty(), !c.setsClock) << c.row << " " << c.key;
    }
}

TEST_F(MainLocalSettingsTest, BackAndMenu)
{
    // Window 1 is opened first, yet the back key leads to window 30008, not to window 1.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(manager->GetCurrentWindowId(), 30008);

    CJXMenu menu(window);
    window->InitializeMenu(menu);
    QList<int> ids;
    for (const CJXOptionListItem& item : menu.GetOptions().m_items)
        ids << item.m_iId;
    EXPECT_EQ(ids, QList<int>({ 1, 2 }));

    window = OpenScreen();
    window->OnMenuOption(2);
    EXPECT_EQ(manager->GetCurrentWindowId(), 30008);
    // Clearing the stack cache lets the next switches build a new history: window 2, then the main
    // configuration, then this screen.
    CJXWindowManager::ClearWindowStackCache();
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant()));
    window = OpenScreen();
    // From the configuration, item 1 goes back past it.
    window->OnMenuOption(1);
    EXPECT_EQ(manager->GetCurrentWindowId(), 2);
}

TEST_F(MainLocalSettingsTest, WithoutAProfileNothingIsOffered)
{
    // The profile is destroyed before opening and again after, so that ReadSettings runs with no
    // profile at all. The final CheckInstance shows that nothing here creates one again.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    auto* window = Open<CJXMainLocalSettings>(CJXWindowManager::WINDOW_LOCAL_SETTINGS);
    ASSERT_NE(window, nullptr);
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    window->ReadSettings();
    // With no profile, row 0 shows T(1474) and the language and zone rows stay empty.
    EXPECT_EQ(Value(window, 0), T(1474));
    EXPECT_EQ(Value(window, 1), QString());
    EXPECT_EQ(Value(window, 2), QString());
    // Rows 0, 1, 2 and 5 open no popup without a profile.
    for (int row : { 0, 1, 2, 5 })
        EXPECT_FALSE(Choose(window, row, 0).ran) << row;
    EXPECT_EQ(window->CheckUnits(), -1);
    EXPECT_EQ(window->CurrentTimeZone(), -1);
    EXPECT_FALSE(CJXSingleton<CSAApplicationProfile>::CheckInstance());
}

TEST_F(MainLocalSettingsTest, WithoutLoadedTextsTheLanguageKeyIsKept)
{
    // Deutsch has no language file here, so opening the screen writes English to the key.
    UseSettings("[General]\nSYS_USELANGUAGE=Deutsch\n");
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Stored("SYS_USELANGUAGE"), "English");
    Profile()->SetParam("SYS_USELANGUAGE", "Deutsch");
    // A translator that could load no language at all.
    ASSERT_TRUE(QFile::remove(k4test::Sysroot() + "/data/english/" + CILanguage::FileName("english")));
    // The translator is deleted and cleared so that ReadSettings builds a new one. With the
    // English file removed, that translator has no language loaded.
    delete CITranslator::s_pInstancePrivate;
    CITranslator::s_pInstancePrivate = nullptr;
    window->ReadSettings();
    ASSERT_TRUE(CITranslator::s_pInstancePrivate->GetCurrentLanguageName().isEmpty());
    // When no language name is loaded, the key and the row keep the stored name.
    EXPECT_EQ(Stored("SYS_USELANGUAGE"), "Deutsch");
    EXPECT_EQ(Value(window, 1), "Deutsch");
}
