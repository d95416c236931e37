/*
 * Tests the battery icon, label and widget against readings of the fixture's microcontroller
 * simulator. SetBattery makes the simulator answer the battery record. GetBatteryData or a
 * receiver battery signal then makes the unit or a shown widget read it. The test compares the
 * picture shown with a display-scheme pixmap, or the label text with English texts set for three
 * ids. SetUp initializes the scheme before the application, and TearDown removes it before the
 * fixture's own teardown.
 */
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/tests/AppFixture.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBatteryIcon.h"
#include "frame/widgets/CJXBatteryLabel.h"
#include "frame/widgets/CJXBatteryWidget.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QPixmap>

#include <climits>

namespace {

// Raw flags of the microcontroller's battery record.
const uint8_t BATTERY_TEST_NEARLY_EMPTY = 0x01; // status bit 1
const uint8_t BATTERY_TEST_EMPTY = 0x02; // status bit 0
const uint8_t BATTERY_TEST_CHARGING = 0x08; // status bit 3
const uint8_t BATTERY_TEST_EXTERNAL = 0x10; // status bit 4

// Records each level passed to OnBattery and paints nothing, so the test sees exactly what the
// base class forwards.
class BatteryTestWidget : public CJXBatteryWidget {
public:
    void OnBattery(int level) override { levels << level; }
    void PaintWidget(QPainter&, const QRect&) override { }
    QList<int> levels;
};

// Returns the scheme's pixmap for the id as an image, for a pixel-by-pixel comparison.
QImage BatteryTestPicture(long id)
{
    QPixmap picture;
    CDSDisplayScheme::GetPixmap(id, picture);
    return picture.toImage();
}

QImage BatteryTestShown(const CJXBatteryIcon& icon)
{
    // Gives a null QImage when the icon has no pixmap, which never equals a scheme picture.
    return icon.pixmap() ? icon.pixmap()->toImage() : QImage();
}

} // namespace

class BatteryWidgetsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        ASSERT_TRUE(app->Initialize());
        // Texts are set after Initialize; the formats take the percentage through %1.
        k4test::UseEnglishTexts({ { 1996, "Battery %1%" }, { 2354, "Charging %1%" }, { 2651, "Mains" } });
        unit = CJXHardware::GetHardwareUnit();
        ASSERT_NE(unit, nullptr);
    }
    void TearDown() override
    {
        // Removes the scheme that SetUp initialized, before the fixture tears down.
        CDSDisplayScheme::RemoveScheme();
        AppFixture::TearDown();
    }
    // The simulator answers the record; the unit keeps the status it reads.
    void Reading(uint8_t charge, uint8_t flags)
    {
        SetBattery(6000, charge, flags);
        // Read at once, so the unit holds the new status before any signal is emitted.
        ASSERT_TRUE(unit->GetBatteryData());
    }

    CJXHardwareUnit* unit = nullptr;
};

TEST_F(BatteryWidgetsTest, IconPicturesFollowTheStatusBits)
{
    const struct {
        uint8_t flags;
        long picture;
    } cases[] = {
        { 0, CJXBatteryIcon::PICTURE_NORMAL },
        { BATTERY_TEST_EMPTY, 0x4000033 },
        { BATTERY_TEST_NEARLY_EMPTY, 0x4000034 },
        { BATTERY_TEST_EMPTY | BATTERY_TEST_NEARLY_EMPTY, 0x4000033 },
        { BATTERY_TEST_EMPTY | BATTERY_TEST_CHARGING, 0x4000035 },
        { BATTERY_TEST_NEARLY_EMPTY | BATTERY_TEST_EXTERNAL, 0x4000035 },
    };
    CJXBatteryIcon icon(nullptr);
    // The icon has height 18 before any reading.
    EXPECT_EQ(icon.height(), 18);
    icon.show();
    for (const auto& c : cases) {
        Reading(50, c.flags);
        // The level is not used: the icon reads the stored word again.
        emit receiver->signalBatteryChanged(1);
        // EMPTY wins over NEARLY_EMPTY, and charging or external supply gives one picture whatever
        // the low bits say.
        EXPECT_EQ(BatteryTestShown(icon), BatteryTestPicture(c.picture)) << int(c.flags);
    }
    // Pictures of the four states differ, so the comparison can fail.
    EXPECT_NE(BatteryTestPicture(0x4000032), BatteryTestPicture(0x4000035));
    EXPECT_NE(BatteryTestPicture(0x4000033), BatteryTestPicture(0x4000034));
}

TEST_F(BatteryWidgetsTest, UnreadableBatteryShowsExternalSupplyAndEmptyText)
{
    // A refusal fails at once, without the request's time-out.
    k4test::McuDaemonSimulator::Reply refusal;
    // NAK as the reply id makes the read fail.
    refusal.id = k4test::McuDaemonSimulator::NAK;
    daemon.SetReply(0x040B, refusal);
    EXPECT_FALSE(unit->GetBatteryData());
    // On failure the status is BATTERY_UNREADABLE, which the icon shows with the picture of the
    // charging and external cases.
    EXPECT_EQ(unit->GetBatteryStatus(), int(CJXHardwareUnit::BATTERY_UNREADABLE));
    CJXBatteryIcon icon(nullptr);
    icon.show();
    EXPECT_EQ(BatteryTestShown(icon), BatteryTestPicture(0x4000035));
    CJXBatteryLabel label(nullptr);
    label.setText("old");
    label.show();
    // Showing the label clears the old text when the battery is unreadable.
    EXPECT_EQ(label.text(), QString());
}

TEST_F(BatteryWidgetsTest, IconShowRefreshesAndHiddenIconsIgnoreSignals)
{
    Reading(50, BATTERY_TEST_EMPTY);
    CJXBatteryIcon icon(nullptr);
    // Before the first show, the icon has no pixmap.
    EXPECT_EQ(icon.pixmap(), nullptr);
    icon.show();
    EXPECT_EQ(BatteryTestShown(icon), BatteryTestPicture(0x4000033));
    icon.hide();
    Reading(50, 0);
    emit receiver->signalBatteryChanged(0);
    // While hidden, the signal changes nothing, even though the reading did.
    EXPECT_EQ(BatteryTestShown(icon), BatteryTestPicture(0x4000033));
    icon.show();
    // Showing again reads the battery and updates the picture.
    EXPECT_EQ(BatteryTestShown(icon), BatteryTestPicture(0x4000032));
}

TEST_F(BatteryWidgetsTest, LabelTextsFromTheSimulatorsReading)
{
    const struct {
        uint8_t charge;
        uint8_t flags;
        const char* text;
    } cases[] = {
        { 80, BATTERY_TEST_EMPTY | BATTERY_TEST_CHARGING, "Charging 80%" },
        { 80, BATTERY_TEST_CHARGING | BATTERY_TEST_EXTERNAL, "Charging 80%" },
        { 80, BATTERY_TEST_EXTERNAL, "Mains" },
        { 100, BATTERY_TEST_CHARGING, "Charging 99%" },
        { 100, 0, "Battery 100%" },
        { 0, BATTERY_TEST_EMPTY, "Battery 0%" },
        { 150, 0, "Battery 100%" },
        { 150, BATTERY_TEST_CHARGING, "Charging 99%" },
        { 37, BATTERY_TEST_NEARLY_EMPTY, "Battery 37%" },
    };
    CJXBatteryLabel label(nullptr);
    label.show();
    for (const auto& c : cases) {
        SetBattery(6000, c.charge, c.flags);
        // The label reads the battery anew on every signal.
        emit receiver->signalBatteryChanged(2);
        // Charging caps at 99 (charge 100 or 150 shows 99), not charging caps at 100. External
        // supply alone shows Mains, but charging takes precedence over it.
        EXPECT_EQ(label.text(), QString(c.text)) << int(c.charge) << " " << int(c.flags);
    }
    // The label font is bold at 9 points.
    EXPECT_EQ(label.font().pointSize(), 9);
    EXPECT_TRUE(label.font().bold());
}

TEST_F(BatteryWidgetsTest, LabelPercentageOfOddCapacities)
{
    const struct {
        int status, charge, capacity;
        const char* text;
    } cases[] = {
        { 0, -5, 100, "Battery 0%" },
        { 8, -5, 100, "Charging 0%" },
        { 0, 30, 0, "Battery 30%" },
        { 0, 30, -4, "Battery 30%" },
        { 0, 30, 60, "Battery 50%" },
        { 0, 59, 60, "Battery 98%" },
        { 0, INT_MAX, 100, "Battery 100%" },
        { 0, INT_MIN, 100, "Battery 0%" },
    };
    // 30 of 60 gives 50%, and 59 of 60 gives 98% (98.3 rounded down). A capacity of 0 or below
    // takes the charge as the percentage. Results clamp to 0..100, INT_MAX and INT_MIN included,
    // and status 8 gives the charging text.
    for (const auto& c : cases)
        EXPECT_EQ(CJXBatteryLabel::TextFor(c.status, c.charge, c.capacity), QString(c.text))
            << c.charge << "/" << c.capacity;
}

TEST_F(BatteryWidgetsTest, HiddenLabelGetsNoSignalAndShowingRefreshesAtOnce)
{
    SetBattery(6000, 40, 0);
    CJXBatteryLabel label(nullptr);
    label.show();
    EXPECT_EQ(label.text(), QString("Battery 40%"));
    label.hide();
    SetBattery(6000, 20, 0);
    // The request count is taken before the signal.
    const int requests = RequestsOf(0x040B).size();
    emit receiver->signalBatteryChanged(2);
    EXPECT_EQ(label.text(), QString("Battery 40%"));
    // No new request, so a hidden label does not read the battery.
    EXPECT_EQ(RequestsOf(0x040B).size(), requests);
    label.show();
    // Show reads once more and displays the new charge.
    EXPECT_EQ(label.text(), QString("Battery 20%"));
}

TEST_F(BatteryWidgetsTest, WidgetPassesLevelsOnlyWhileShown)
{
    BatteryTestWidget widget;
    // This signal comes before show, so it is dropped.
    emit receiver->signalBatteryChanged(2);
    widget.show();
    // Showing connects only: nothing until the next signal.
    EXPECT_TRUE(widget.levels.isEmpty());
    emit receiver->signalBatteryChanged(1);
    emit receiver->signalBatteryChanged(0);
    widget.hide();
    emit receiver->signalBatteryChanged(2);
    widget.show();
    emit receiver->signalBatteryChanged(2);
    // 1 and 0 arrive while shown. The 2 sent while hidden is lost, and the last 2, after showing
    // again, arrives.
    EXPECT_EQ(widget.levels, QList<int>({ 1, 0, 2 }));
}

TEST_F(BatteryWidgetsTest, IconAnswersAsWidgetInterfaceAndTakesNoKeys)
{
    CJXBatteryLabel label(nullptr);
    // The label names CJXWidgetInterface in its meta-object, so qobject_cast finds the interface
    // at the same address as static_cast.
    EXPECT_NE(label.qt_metacast("CJXWidgetInterface"), nullptr);
    EXPECT_EQ(qobject_cast<CJXWidgetInterface*>(&label), static_cast<CJXWidgetInterface*>(&label));
    // Each key handler returns false, leaving the key unhandled by the label.
    EXPECT_FALSE(label.OnHardKey(0x3008));
    EXPECT_FALSE(label.OnJoystick(0x3000));
    EXPECT_FALSE(label.OnNumericKey(0x300F));
}
