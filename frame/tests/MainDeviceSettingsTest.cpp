/*
 * Drives the device-settings screen: brightness steps, key beep, power profile, resume policy,
 * Bluetooth, the battery row, the menu and the boot-up picture import. SetUp installs numbered
 * placeholder texts (two of them with a %1 slot), fake mounts, zero waits for USB power and the
 * preview, a locked configuration screen and a stub for k3cups.sh; TearDown restores the waits,
 * the lock and the saved Bluetooth and beep flags. Helpers read cells, answer list popups and read
 * profile parameters directly. For the import, pictures are written to a sysroot stick folder that
 * DeviceTestMounts copies into each mount directory. A child process drives a board whose USB
 * power line is a word in the sysroot /dev/mem file.
 */
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardwarePendrive.h"
#include "frame/popups/CJXMenu.h"
#include "frame/settings/CJXMainConfiguration.h"
#include "frame/settings/CJXMainDeviceSettings.h"
#include "frame/tests/PendriveFixture.h"
#include "frame/tests/SettingsScreenFixture.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "hwaccess/hwaccess.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/support/ChildRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTableWidgetItem>

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The GPIO words of the register file: levels 64-95, their set and clear
// requests, and the board variant's level word.
const uint32_t DEVICE_TEST_LEVELS = REG_GPIO_BASE + 0x08;
const uint32_t DEVICE_TEST_SET = REG_GPIO_BASE + 0x20;
const uint32_t DEVICE_TEST_CLEAR = REG_GPIO_BASE + 0x2C;
const uint32_t DEVICE_TEST_VARIANT = REG_GPIO_BASE;
// The USB output power line (GPIO 83) and the switchable board (GPIO 15).
const uint32_t DEVICE_TEST_USB_PIN = 1u << 19;
// The USB pin is bit 19 because the levels word starts at GPIO 64, and 64 + 19 = 83; the variant
// pin is bit 15 of the base word.
const uint32_t DEVICE_TEST_VARIANT_PIN = 1u << 15;

// Reads one 32-bit word at the address, used as a byte offset into the sysroot's /dev/mem file. If
// the file does not open or fewer than four bytes come back, the fixed starting pattern is
// returned. The descriptor is closed on both paths.
uint32_t DeviceTestRegister(uint32_t address)
{
    uint32_t value = 0xDEADBEEF;
    const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDONLY);
    if (fd < 0 || pread(fd, &value, 4, off_t(address)) != 4)
        value = 0xDEADBEEF;
    if (fd >= 0)
        close(fd);
    return value;
}

// Returns true only if the file opened and all four bytes were written, so a chain of writes
// joined with && stops at the first failure.
bool DeviceTestSetRegister(uint32_t address, uint32_t value)
{
    const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_WRONLY);
    const bool written = fd >= 0 && pwrite(fd, &value, 4, off_t(address)) == 4;
    if (fd >= 0)
        close(fd);
    return written;
}

// Mounts that put the files of a stick folder into the mount directory, as
// a mounted stick shows them, and note the USB power at each mount.
class DeviceTestMounts : public PendriveFakeMounts {
public:
    // Before handing off to the base fake, records whether USB power was requested and which hint
    // was up, so every mount attempt is checked, failed ones included. Files are copied only after
    // a successful mount while a stick folder is set.
    int Mount(
        const QByteArray& device, const QByteArray& directory, const char* type, unsigned long flags) override
    {
        // Switched on: asked to set the line and not (yet) to clear it.
        usbPowerAtMount << ((DeviceTestRegister(DEVICE_TEST_SET) & DEVICE_TEST_USB_PIN) != 0
            && (DeviceTestRegister(DEVICE_TEST_CLEAR) & DEVICE_TEST_USB_PIN) == 0);
        hintAtMount << (CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText()
                                                            : QString());
        const int answer = PendriveFakeMounts::Mount(device, directory, type, flags);
        if (answer == 0 && !stick.isEmpty())
            Copy(stick, QFile::decodeName(directory));
        return answer;
    }
    // Copies files and subfolders recursively so the mount directory looks like the stick,
    // including the LUMOVEX folder; the result of each file copy is not checked.
    static void Copy(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        for (const QFileInfo& entry :
            QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.isDir())
                Copy(entry.filePath(), to + "/" + entry.fileName());
            else
                QFile::copy(entry.filePath(), to + "/" + entry.fileName());
        }
    }
    // The stick's files; none when empty.
    QString stick;
    // One entry per Mount call, in call order; the child test clears both lists between the two
    // imports.
    QList<bool> usbPowerAtMount;
    QStringList hintAtMount;
};

} // namespace

class MainDeviceSettingsTest : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        manager->frameworkIds = { CJXWindowManager::WINDOW_DEVICE_SETTINGS };
        QMap<int, QString> texts;
        // Each text id from 1 to 9999 becomes "t" plus its number. Ids 3050 and 2354 keep a %1
        // slot, which is why a charge of 80 shows in the battery row as "t2354 80".
        for (int number = 1; number < 10000; ++number)
            texts.insert(number, QString("t%1").arg(number));
        texts.insert(3050, "t3050 %1");
        texts.insert(2354, "t2354 %1");
        k4test::UseEnglishTexts(texts);
        // The global Bluetooth and beep flags are changed by the tests, so they are saved here for
        // TearDown.
        m_savedBluetooth = CJXSensorApplication::s_bIsBluetoothAllowed;
        m_savedBeep = CJXHardwareUnit::IsGlobalKeyboardBeepEnabled();
        CJXMountSystem::SetInstance(&mounts);
        // Zero waits let the import run without pausing for USB power or for the preview.
        CJXMainDeviceSettings::s_iUsbPowerWaitMs = 0;
        CJXMainDeviceSettings::s_iPreviewWaitMs = 0;
        CJXMainConfiguration::LockScreen(true);
        // The stub's runs appear in the stub log that the Bluetooth test reads, and the data
        // folder must exist for the boot-up picture file.
        ASSERT_TRUE(k4test::PlaceStubCommand("/kantro/tools/k3cups.sh"));
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/data")));
    }
    void TearDown() override
    {
        // The fake mounts are unhooked while the member still exists; the waits and the lock are
        // set back, and the saved flags are restored before the base teardown.
        CJXMountSystem::SetInstance(nullptr);
        CJXMainDeviceSettings::s_iUsbPowerWaitMs = 8000;
        CJXMainDeviceSettings::s_iPreviewWaitMs = 1000;
        CJXMainConfiguration::LockScreen(true);
        CJXSensorApplication::s_bIsBluetoothAllowed = m_savedBluetooth;
        CJXHardwareUnit::EnableGlobalKeyboardBeep(m_savedBeep);
        SettingsScreenFixture::TearDown();
    }

    CJXMainDeviceSettings* OpenScreen()
    {
        return Open<CJXMainDeviceSettings>(CJXWindowManager::WINDOW_DEVICE_SETTINGS);
    }
    static QString Value(CJXMainDeviceSettings* window, int row)
    {
        QTableWidgetItem* item = window->tableWidget->item(row, 1);
        return item ? item->text() : QString("<none>");
    }
    // Reads the profile directly, with no flush. The string is preset to the marker, so a key that
    // GetParam does not fill reads as "<missing>".
    QString Stored(const QString& key)
    {
        QString value = "<missing>";
        Profile()->GetParam(key, value);
        return value;
    }
    SettingsShownList Choose(CJXMainDeviceSettings* window, int row, int answer)
    {
        window->tableWidget->setCurrentCell(row, 1);
        return RunListPopup([window, row] { window->slotUserChoose(row); }, answer);
    }
    // Whether this file exists decides if the boot-up row shows the user screen or the standard
    // one.
    static QString LogoFile() { return k4test::SysPath("/data/companylogo.scr"); }
    // A stick folder with pictures at the two places the screen looks.
    QString MakeStick(const QSize& inFolder, const QSize& atTop)
    {
        // The stick is rebuilt from scratch on each call, so an earlier import leaves nothing
        // behind. An invalid size skips that picture, and the LUMOVEX folder is created even when
        // it stays empty.
        const QString root = k4test::Sysroot() + "/stick";
        QDir(root).removeRecursively();
        QDir().mkpath(root + "/LUMOVEX");
        if (inFolder.isValid()) {
            EXPECT_TRUE(k4test::WriteImage(root + "/LUMOVEX/companylogo.png", inFolder, Qt::red));
        }
        if (atTop.isValid()) {
            EXPECT_TRUE(k4test::WriteImage(root + "/companylogo.png", atTop, Qt::blue));
        }
        return root;
    }

    // Runs the import: the list answered with 0, the boxes with `yes` (or
    // OK), and what the screen showed while the question ran.
    struct Import {
        // Text of each message box, in the order they appeared.
        QStringList boxes;
        // Colour at the window centre while the question was up.
        QColor preview;
        // Both far corners: the picture fills the window.
        QColor corners[2];
        bool tableHidden = false;
        QString title;
        bool hintsOn = true;
    };
    // Answers the source list with 0, the import entry, and polls every 5 ms for a message box.
    // The first time a box is seen, it records the screen and answers: with the first option id
    // for yes or for a one-button box, otherwise with No. The timer is parented to the local
    // context, so polling stops when the function returns.
    Import RunImport(CJXMainDeviceSettings* window, bool yes)
    {
        Import seen;
        QObject context;
        k4test::WhenModalRuns<CJXListPopup>(&context, [](CJXListPopup* popup) { popup->ModalExit(0); });
        std::function<void()> watch;
        watch = [&] {
            QTimer::singleShot(5, &context, [&] {
                CJXMessageBox* box = k4test::RunningModal<CJXMessageBox>();
                // The "seen" property marks a box as handled, so each box is recorded and answered
                // once while polling goes on.
                if (box && !box->property("seen").toBool()) {
                    box->setProperty("seen", true);
                    seen.boxes << box->GetText();
                    // The window itself, without the question over it.
                    QImage shot(window->size(), QImage::Format_RGB32);
                    shot.fill(Qt::black);
                    // Rendering only the window widget leaves the modal box out of the captured
                    // image.
                    window->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
                    seen.preview = shot.pixelColor(160, 120);
                    seen.corners[0] = shot.pixelColor(1, 1);
                    seen.corners[1] = shot.pixelColor(318, 238);
                    seen.tableHidden = window->tableWidget->isHidden();
                    seen.title = window->GetTitleLabel()->text();
                    seen.hintsOn = CJXStatusBarWidget::IsHintVisible();
                    box->ModalExit(yes || box->GetOptionIds().size() == 1 ? box->GetOptionIds().value(0)
                                                                          : CJXMessageBox::BUTTON_NO);
                }
                watch();
            });
        };
        watch();
        // The import starts from the boot-up row's slot with that row made current.
        window->tableWidget->setCurrentCell(CJXMainDeviceSettings::ROW_BOOTUP, 1);
        window->slotUserChoose(CJXMainDeviceSettings::ROW_BOOTUP);
        return seen;
    }

    // Installed as the mount system in SetUp; as a fixture member, its recorded calls and mount
    // answers outlive each import.
    DeviceTestMounts mounts;

private:
    bool m_savedBluetooth = true;
    bool m_savedBeep = true;
};

TEST_F(MainDeviceSettingsTest, RowsAndTheBrightnessSteps)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "CJXMainDeviceSettings");
    EXPECT_EQ(window->GetTitleLabel()->text(), T(1511));
    CJXPropertiesTable* table = window->tableWidget;
    ASSERT_EQ(table->GetFilledRowCount(), 7);
    EXPECT_EQ(table->size(), QSize(295, 180));
    EXPECT_EQ(table->iconSize(), QSize(25, 20));
    QStringList names;
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(table->rowHeight(row), 25) << row;
        names << table->item(row, 0)->text();
    }
    EXPECT_EQ(names, QStringList({ T(1503), T(1504), T(1505), T(2451), T(2802), T(3458), T(2450) }));
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(1512));
    EXPECT_TRUE(window->GetUpdateTimer().isActive());
    EXPECT_EQ(window->GetUpdateTimer().interval(), 1000);

    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    ASSERT_NE(unit, nullptr);
    // Brightness starts at raw 6, shown as 0%. Left stays at 6; right goes to 15, shown as 16%.
    // Six more steps reach 60 (100%) and stop there, and 60 is both the hardware level and the
    // stored value.
    ASSERT_TRUE(unit->SetScreenBrightness(6));
    window->ReadSettings();
    EXPECT_EQ(Value(window, 0), "0%");
    table->setCurrentCell(0, 1);
    // The table hands joystick left and right on to the window.
    CJXWidgetInterface::SendKeyEvent(table, 0x3000, 0);
    QCoreApplication::processEvents();
    // Joystick left at the lowest level leaves the brightness unchanged.
    EXPECT_EQ(window->GetBrightness(), 6);
    EXPECT_EQ(Value(window, 0), "0%");
    CJXWidgetInterface::SendKeyEvent(table, 0x3001, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->GetBrightness(), 15);
    EXPECT_EQ(Value(window, 0), "16%");
    QStringList steps;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(window->OnJoystick(0x3001));
        steps << Value(window, 0);
    }
    EXPECT_EQ(steps, QStringList({ "33%", "50%", "66%", "83%", "100%", "100%" }));
    int level = 0;
    unit->GetScreenBrightness(level);
    EXPECT_EQ(level, 60);
    EXPECT_EQ(Stored("SYS_SCREENBRIGHTNESS"), "60");

    // Other rows leave the joystick to the base.
    table->setCurrentCell(1, 1);
    EXPECT_FALSE(window->OnJoystick(0x3000));
    EXPECT_EQ(window->GetBrightness(), 60);
    // Calling the toolbar slot directly replaces the status message of the brightness row.
    window->slotUpdateToolbar(9, 0, 0, 0);
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(1514));

    // Switching to another window stops the one-second refresh timer.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    EXPECT_FALSE(window->GetUpdateTimer().isActive());
}

TEST_F(MainDeviceSettingsTest, KeyBeepPowerAndResumeLists)
{
    // Beep is enabled first so the row starts on the first text; answering 1 switches it off
    // globally and stores 0.
    CJXHardwareUnit::EnableGlobalKeyboardBeep(true);
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Value(window, 1), T(1506));
    SettingsShownList shown = Choose(window, 1, 1);
    // In the list the second text has a trailing space that the row does not show.
    EXPECT_EQ(shown.texts, QStringList({ T(1506), T(1507) + " " }));
    EXPECT_EQ(shown.hints, QStringList({ T(1515), T(1516) }));
    EXPECT_EQ(shown.marked, QList<int>({ 0 }));
    EXPECT_FALSE(CJXHardwareUnit::IsGlobalKeyboardBeepEnabled());
    EXPECT_EQ(Stored("JX_BEEPHARDKEYS"), "0");
    EXPECT_EQ(Value(window, 1), T(1507));

    CJXHardware* hardware = CJXHardware::GetInstance();
    // List position and power profile differ: position 0 is profile 2, 1 is 0, 2 is 1, and 3 is 3.
    // The profile number is what gets stored.
    const struct {
        int answer;
        int profile;
        QString row;
    } power[] = { { 0, 2, T(1510) }, { 1, 0, T(1508) }, { 2, 1, T(1509) }, { 3, 3, T(1594) } };
    for (const auto& c : power) {
        shown = Choose(window, 2, c.answer);
        EXPECT_EQ(shown.texts, QStringList({ T(1510), T(1508), T(1509), T(1594) }));
        EXPECT_EQ(hardware->GetCurrentPMProfile(), c.profile);
        EXPECT_EQ(Stored("SYS_SUSPEND_MODE"), QString::number(c.profile));
        EXPECT_EQ(Value(window, 2), c.row);
    }
    // The user profile counts as the fourth item.
    ASSERT_TRUE(hardware->SetCurrentPMProfile(4));
    // Profile 4 shows as the fourth item and is highlighted there; choosing that item writes
    // profile 3.
    window->ReadSettings();
    EXPECT_EQ(Value(window, 2), T(1594));
    shown = Choose(window, 2, 3);
    EXPECT_EQ(shown.highlighted, 3);
    EXPECT_EQ(shown.marked, QList<int>({ 3 }));
    EXPECT_EQ(hardware->GetCurrentPMProfile(), 3);

    // Policy 2 has its own row text but is not among the list ids 0 and 4. The list highlights
    // position 1 for id 4, answering -1 keeps 4, and a stored "x" shows like 0.
    Profile()->SetParam("SYS_RESUME_POLICY", 2);
    window->ReadSettings();
    EXPECT_EQ(Value(window, 4), T(2807));
    shown = Choose(window, 4, 4);
    EXPECT_EQ(shown.ids, QList<int>({ 0, 4 }));
    EXPECT_EQ(shown.texts, QStringList({ T(2803), T(2816) }));
    EXPECT_EQ(shown.marked, QList<int>({ 4 }));
    EXPECT_EQ(shown.highlighted, 1);
    EXPECT_EQ(Stored("SYS_RESUME_POLICY"), "4");
    Choose(window, 4, -1);
    EXPECT_EQ(Stored("SYS_RESUME_POLICY"), "4");
    Choose(window, 4, 0);
    EXPECT_EQ(Stored("SYS_RESUME_POLICY"), "0");
    EXPECT_EQ(Value(window, 4), T(2803));
    Profile()->SetParam("SYS_RESUME_POLICY", "x");
    window->ReadSettings();
    EXPECT_EQ(Value(window, 4), T(2803));

    // The rows behind a list keep being refreshed.
    bool refreshing = false;
    QObject context;
    k4test::WhenModalRuns<CJXListPopup>(&context, [&](CJXListPopup* popup) {
        refreshing = window->GetUpdateTimer().isActive();
        popup->ModalExit(-1);
    });
    window->slotUserChoose(CJXMainDeviceSettings::ROW_KEY_BEEP);
    EXPECT_TRUE(refreshing);
}

TEST_F(MainDeviceSettingsTest, BluetoothSwitch)
{
    // The simulator counts commands sent to the service; only switching off sends one.
    k4test::CommandServiceSimulator service;
    ASSERT_TRUE(service.Start());
    CJXSensorApplication::s_bIsBluetoothAllowed = false;
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Value(window, 5), T(1507));

    QStringList boxes;
    QStringList logAtBox;
    QObject context;
    std::function<void()> watch;
    // Polls every 5 ms, answers each new box with 0 and copies the stub log at that moment, to
    // show which commands had run before the box appeared.
    watch = [&] {
        QTimer::singleShot(5, &context, [&] {
            CJXMessageBox* box = k4test::RunningModal<CJXMessageBox>();
            if (box && !box->property("seen").toBool()) {
                box->setProperty("seen", true);
                boxes << box->GetText();
                logAtBox = k4test::StubLog();
                box->ModalExit(0);
            }
            watch();
        });
    };
    watch();

    // Switching on shows one box, and hciattach has been killed before it appears. The stub script
    // then runs, the global flag turns on and 1 is stored.
    SettingsShownList shown = Choose(window, 5, 0);
    EXPECT_EQ(shown.texts, QStringList({ T(1506), T(1507) + " " }));
    EXPECT_EQ(shown.hints, QStringList({ T(3460), T(3461) }));
    EXPECT_EQ(shown.marked, QList<int>({ 1 }));
    EXPECT_EQ(boxes, QStringList({ T(3462) }));
    EXPECT_TRUE(logAtBox.contains("killall hciattach")) << qPrintable(logAtBox.join(" | "));
    EXPECT_TRUE(WaitForStubLine("k3cups.sh"));
    EXPECT_TRUE(CJXSensorApplication::s_bIsBluetoothAllowed);
    EXPECT_EQ(Stored("SYS_BLUETOOTH_SWITCH_ONOFF"), "1");
    EXPECT_EQ(Value(window, 5), T(1506));

    // The setting in use: no command, no message.
    const int lines = k4test::StubLog().size();
    Choose(window, 5, 0);
    EXPECT_EQ(k4test::StubLog().size(), lines);
    EXPECT_EQ(boxes.size(), 1);

    // Switching off goes through the command service instead of the stub: one service command, no
    // new stub lines and a second box.
    Choose(window, 5, 1);
    EXPECT_EQ(boxes, QStringList({ T(3462), T(3463) }));
    EXPECT_FALSE(CJXSensorApplication::s_bIsBluetoothAllowed);
    EXPECT_EQ(Stored("SYS_BLUETOOTH_SWITCH_ONOFF"), "0");
    EXPECT_EQ(service.Commands().size(), 1);
    EXPECT_EQ(k4test::StubLog().size(), lines);
    service.Stop();
}

TEST_F(MainDeviceSettingsTest, BatteryRow)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    // Flags 8 and 24 show the charging text with the charge, where 100 becomes 99. Flag 16 alone
    // shows a fixed text. Otherwise the charge shows as a percentage capped at 100 (150 gives 100
    // %), and flag 2 changes nothing.
    const struct {
        uint8_t charge;
        uint8_t flags;
        QString shown;
    } cases[] = {
        { 100, 8, "t2354 99" },
        { 80, 8, "t2354 80" },
        { 50, 24, "t2354 50" },
        { 100, 16, T(2651) },
        { 100, 0, "100 %" },
        { 150, 0, "100 %" },
        { 0, 0, "0 %" },
        { 37, 2, "37 %" },
    };
    for (const auto& c : cases) {
        SetBattery(6000, c.charge, c.flags);
        window->ReadSettings();
        EXPECT_EQ(Value(window, 3), c.shown) << int(c.charge) << " " << int(c.flags);
    }

    // Enter on the row opens the battery test; back the configuration.
    window->tableWidget->setCurrentCell(3, 1);
    CJXWidgetInterface::SendKeyEvent(window->tableWidget, 0x3008, 0);
    // The switch to the battery test is waited for rather than checked at once.
    EXPECT_TRUE(k4test::WaitFor([&] { return manager->GetCurrentWindowId() == 30015; }));
    window = OpenScreen();
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(manager->GetCurrentWindowId(), 30008);
}

TEST_F(MainDeviceSettingsTest, MenuItems)
{
    // Window 2 and the main configuration are opened first so the screen has windows to go back
    // to.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant()));
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    CJXMenu menu(window);
    window->InitializeMenu(menu);
    QList<int> ids;
    QList<long> values;
    for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
        ids << item.m_iId;
        values << item.m_lValue;
    }
    EXPECT_EQ(ids, QList<int>({ 1, 2 }));
    EXPECT_EQ(values, QList<long>({ 0x3000026, 0x4002004 }));

    // Unlocked, option 1 returns to window 2 and the configuration reports that it can open; SetUp
    // and TearDown lock it again.
    CJXMainConfiguration::LockScreen(false);
    window->OnMenuOption(1);
    EXPECT_EQ(manager->GetCurrentWindowId(), 2);
    CJXMainConfiguration configuration;
    EXPECT_TRUE(configuration.CanOpen());

    window = OpenScreen();
    window->OnMenuOption(2);
    EXPECT_EQ(manager->GetCurrentWindowId(), 30008);
}

TEST_F(MainDeviceSettingsTest, WithoutHardwareTheRowsStayEmpty)
{
    // Without the hardware singleton the brightness and battery rows stay empty and the joystick
    // leaves level 0. The beep and power lists do not open, and a window built directly has no
    // battery label.
    CJXSingleton<CJXHardware>::DestroyInstance();
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    // No range known: no percentage.
    EXPECT_EQ(Value(window, 0), QString());
    EXPECT_EQ(Value(window, 3), QString());
    window->tableWidget->setCurrentCell(0, 1);
    window->OnJoystick(0x3001);
    EXPECT_EQ(window->GetBrightness(), 0);
    EXPECT_EQ(Value(window, 0), QString());
    EXPECT_FALSE(Choose(window, 1, 0).ran);
    EXPECT_FALSE(Choose(window, 2, 0).ran);
    CJXMainDeviceSettings plain;
    EXPECT_EQ(plain.GetBatteryLabel(), QString());
}

// ---- Boot-up picture --------------------------------------------------------

TEST_F(MainDeviceSettingsTest, BootupListChoosesTheStandardScreen)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    // Without the logo file, the row shows the standard entry, which is marked and highlighted at
    // position 1.
    EXPECT_EQ(Value(window, 6), T(2474));
    SettingsShownList shown = Choose(window, 6, -1);
    EXPECT_EQ(shown.ids, QList<int>({ 0, 1 }));
    EXPECT_EQ(shown.texts, QStringList({ T(2455), T(2474) }));
    EXPECT_EQ(shown.hints, QStringList({ T(2456), T(2457) }));
    EXPECT_EQ(shown.marked, QList<int>({ 1 }));
    EXPECT_EQ(shown.highlighted, 1);
    EXPECT_EQ(shown.position, QPoint(200, 105));

    // Once the logo file exists, the row shows the user text and position 0 is marked. Choosing 1
    // deletes the file, and the whole sequence never mounts anything.
    ASSERT_TRUE(k4test::WriteFile(LogoFile(), "old screen"));
    window->ReadSettings();
    EXPECT_EQ(Value(window, 6), T(2452));
    shown = Choose(window, 6, -1);
    EXPECT_EQ(shown.marked, QList<int>({ 0 }));
    EXPECT_EQ(shown.highlighted, 0);
    EXPECT_TRUE(QFileInfo::exists(LogoFile()));
    Choose(window, 6, 1);
    EXPECT_FALSE(QFileInfo::exists(LogoFile()));
    EXPECT_EQ(Value(window, 6), T(2474));
    // Nothing to delete is no fault.
    Choose(window, 6, 1);
    EXPECT_FALSE(QFileInfo::exists(LogoFile()));
    EXPECT_TRUE(mounts.calls.isEmpty());
}

TEST_F(MainDeviceSettingsTest, ImportedPictureBecomesTheBootupScreen)
{
    k4test::CommandServiceSimulator service;
    ASSERT_TRUE(service.Start());
    // Only /dev/sda1 mounts successfully; clearing the answers later makes every mount fail.
    mounts.answers.insert("/dev/sda1", 0);
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);

    // The picture in the LUMOVEX folder wins and is stretched.
    mounts.stick = MakeStick(QSize(15, 200), QSize(640, 480));
    // While the question runs, the table is hidden, the title and hints are off and the picture
    // fills the window. Yes sends one boot-up command to the service with a 40000 ms timeout.
    Import seen = RunImport(window, true);
    EXPECT_EQ(seen.boxes, QStringList({ T(2458) }));
    EXPECT_EQ(seen.preview, QColor(Qt::red));
    EXPECT_EQ(seen.corners[0], QColor(Qt::red));
    EXPECT_EQ(seen.corners[1], QColor(Qt::red));
    EXPECT_TRUE(seen.tableHidden);
    EXPECT_EQ(seen.title, QString());
    EXPECT_FALSE(seen.hintsOn);
    ASSERT_EQ(service.Commands().size(), 1);
    EXPECT_EQ(service.Commands().at(0), CJXMainDeviceSettings::BootupScreenCommand());
    EXPECT_EQ(service.Timeouts(), QList<int>({ 40000 }));
    // The window is back as it was.
    EXPECT_FALSE(window->tableWidget->isHidden());
    EXPECT_EQ(window->GetTitleLabel()->text(), T(1511));
    EXPECT_TRUE(CJXStatusBarWidget::IsHintVisible());
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(2453));
    QImage after(window->size(), QImage::Format_RGB32);
    window->render(&after, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    EXPECT_NE(after.pixelColor(160, 120), QColor(Qt::red));
    // The stick was mounted read-write, and the last mount call was an unmount.
    EXPECT_TRUE(mounts.calls.contains("mount /dev/sda1 rw"));
    EXPECT_TRUE(mounts.calls.last().startsWith("umount ")) << qPrintable(mounts.calls.join(", "));

    // At the top of the stick, answered No: nothing is sent.
    mounts.stick = MakeStick(QSize(), QSize(100, 300));
    // Answered No, the preview still showed, but the service count stays at one and the table is
    // back.
    seen = RunImport(window, false);
    EXPECT_EQ(seen.boxes, QStringList({ T(2458) }));
    EXPECT_EQ(seen.preview, QColor(Qt::blue));
    EXPECT_EQ(seen.corners[0], QColor(Qt::blue));
    EXPECT_EQ(seen.corners[1], QColor(Qt::blue));
    EXPECT_EQ(service.Commands().size(), 1);
    EXPECT_FALSE(window->tableWidget->isHidden());

    // No usable picture: too narrow, or not a picture at all.
    mounts.stick = MakeStick(QSize(14, 200), QSize());
    // A picture 14 pixels wide is refused where 15 was accepted, which gives the no-picture
    // message.
    EXPECT_EQ(RunImport(window, true).boxes, QStringList({ T(2459) }));
    mounts.stick = MakeStick(QSize(), QSize());
    // A file that is not a real picture gives the same message.
    ASSERT_TRUE(k4test::WriteFile(mounts.stick + "/companylogo.png", QByteArray("\x89PNG not really", 15)));
    EXPECT_EQ(RunImport(window, true).boxes, QStringList({ T(2459) }));
    // A stick that cannot be mounted.
    mounts.answers.clear();
    // With no mount answer the mount fails, a third message appears and nothing is sent.
    EXPECT_EQ(RunImport(window, true).boxes, QStringList({ T(2460) }));
    EXPECT_EQ(service.Commands().size(), 1);
    service.Stop();
}

TEST_F(MainDeviceSettingsTest, TheCommandPacksTheFrameBufferAndKeepsTheOldFileOnFailure)
{
    // Every process below runs with this folder first on PATH, so the sleep script returns at
    // once.
    const QString folder = k4test::Sysroot() + "/quickbin";
    // The command's one-second pause is not waited for here.
    ASSERT_TRUE(k4test::WriteFile(folder + "/sleep", "#!/bin/sh\nexit 0\n"));
    QFile::setPermissions(folder + "/sleep", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", folder + ":/usr/bin:/bin");
    const auto run = [&environment](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.waitForFinished(20000);
        return process.readAllStandardOutput();
    };

    // 320 × 240 × 2 = 153600 bytes of a repeating pattern fill the frame-buffer file, so the
    // packed copy can be compared byte for byte.
    QByteArray pixels;
    for (int i = 0; i < 320 * 240 * 2; ++i)
        pixels += char(i * 7 % 251);
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/dev/fb0"), pixels));
    ASSERT_TRUE(k4test::WriteFile(LogoFile(), "old screen"));
    const QString command = CJXMainDeviceSettings::BootupScreenCommand();
    // The command runs in the shell directly, without the command service.
    run("/bin/sh", { "-c", command });
    // The system's own tar, not the stub the tests put first on PATH.
    const QString tar = QStandardPaths::findExecutable("tar", { "/usr/bin", "/bin" });
    ASSERT_FALSE(tar.isEmpty());
    // The logo file must be a gzip tar holding only screen.bin, equal to the frame buffer, with no
    // .new file or bootscreen temporary left behind.
    EXPECT_EQ(run(tar, { "-tzf", LogoFile() }), "screen.bin\n");
    EXPECT_TRUE(run(tar, { "-xzOf", LogoFile(), "screen.bin" }) == pixels);
    EXPECT_FALSE(QFileInfo::exists(LogoFile() + ".new"));
    EXPECT_TRUE(QDir(k4test::SysPath("/tmp")).entryList({ "bootscreen.*" }, QDir::AllEntries).isEmpty());

    // Without a frame buffer the user's screen stays.
    ASSERT_TRUE(k4test::WriteFile(LogoFile(), "old screen"));
    QFile::remove(k4test::SysPath("/dev/fb0"));
    // With the frame buffer removed, the old file must stay as it was and the temporaries must
    // still be cleaned up.
    run("/bin/sh", { "-c", command });
    EXPECT_EQ(k4test::ReadFile(LogoFile()), "old screen");
    EXPECT_TRUE(QDir(k4test::SysPath("/tmp")).entryList({ "bootscreen.*" }, QDir::AllEntries).isEmpty());
}

TEST_F(MainDeviceSettingsTest, EditionOneSwitchesTheUsbPowerForTheImport)
{
    // A board whose USB power can be switched; the register file keeps the
    // requests to set and clear the line, the test gives its level.
    const auto powerLevel = [](bool on) {
        // Marks the board as switchable through the variant pin, sets the USB level and zeroes
        // both request words, so later reads show only what the screen requested.
        return DeviceTestSetRegister(DEVICE_TEST_VARIANT, DEVICE_TEST_VARIANT_PIN)
            && DeviceTestSetRegister(DEVICE_TEST_LEVELS, on ? DEVICE_TEST_USB_PIN : 0)
            && DeviceTestSetRegister(DEVICE_TEST_SET, 0) && DeviceTestSetRegister(DEVICE_TEST_CLEAR, 0);
    };
    // Runs in a child process so the environment variable and the window built here stay out of
    // the parent. Each failed check returns its own code, and 0 means every check passed.
    const int code = k4test::RunInChild([this, &powerLevel] {
        // The test needs GetDeviceType to report 1 with this variable set; code 90 marks any other
        // result.
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        if (CJXHardware::GetDeviceType() != 1)
            return 90;
        k4test::MessageBoxAnswerer boxes;
        boxes.Start();
        CJXMainDeviceSettings window;
        window.WindowCreated();
        window.show();
        // Power off: the hint before the list, on during the import, off
        // again after it, also when the stick cannot be mounted.
        if (!powerLevel(false) || CJXHardwareUnit::GetUSBPower())
            return 91;
        SettingsShownList shown;
        QObject context;
        QString hintAtList;
        // Records the hint that is up while the list shows, plus the list's contents, then answers
        // 0.
        k4test::WhenModalRuns<CJXListPopup>(&context, [&](CJXListPopup* popup) {
            hintAtList
                = CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : "";
            Record(popup, shown);
            popup->ModalExit(0);
        });
        if (!window.DisplayBootupPopup())
            return 92;
        // Opened directly, the list sits at (200, 85), 20 pixels above the (200, 105) that the
        // boot-up list test sees.
        if (hintAtList != T(3138) || shown.position != QPoint(200, 85))
            return 93;
        // Each of the three mount attempts sees the USB set request, the first one with a hint up.
        // Afterwards the clear request is set, and the mount-failure message is the only box.
        window.SelectNewBootupScreen();
        // Each of the stick's three disks was tried with the power on.
        if (mounts.usbPowerAtMount.size() != 3 || mounts.usbPowerAtMount.contains(false)
            || mounts.hintAtMount.value(0) != T(3136))
            return 94;
        if (!(DeviceTestRegister(DEVICE_TEST_CLEAR) & DEVICE_TEST_USB_PIN)
            || boxes.texts != QStringList({ T(2460) }))
            return 95;
        // Power on: no hint, and it stays on.
        if (!powerLevel(true))
            return 96;
        // The hint from the first run is hidden and the lists are cleared so only the second
        // import is counted; this time there is no clear request.
        CJXHintWidget::HideMessage();
        mounts.usbPowerAtMount.clear();
        mounts.hintAtMount.clear();
        window.SelectNewBootupScreen();
        if (mounts.usbPowerAtMount.size() != 3 || !mounts.hintAtMount.value(0).isEmpty())
            return 97;
        if (DeviceTestRegister(DEVICE_TEST_CLEAR) & DEVICE_TEST_USB_PIN)
            return 98;
        return 0;
    });
    EXPECT_EQ(code, 0);
}
