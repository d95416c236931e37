// The two dial-gauge drawings: the set-up's fields and pictures by type, and
// the eight reading fields.

#include "TargetsFixture.h"

#include "apps/shaft/results/CSHTargetsAsDialGaugeControl.h"
#include "apps/shaft/results/CSHTargetsAsDialGaugeSetupControl.h"
#include "frame/widgets/CJXBDimensionsListItem.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <QImage>
#include <QList>
#include <QSignalSpy>

#include <memory>

namespace {

// Tests the two dial-gauge dimension controls: a set-up control whose fields and background
// pictures follow the setup type and the sag and spacer flags, and a readings control with eight
// fields. Probe subclasses expose the protected m_Dimensions list and fix the size at 320 x 240,
// so field rectangles and background pixels can be checked at exact coordinates. Values turns the
// fields into CBValue pointers, so field order is compared by identity. Fields are rebuilt by the
// setters or UpdateControl. The static ClearMeasurement reaches only the newest live readings
// control.
class DialGaugeSetupControlProbe : public CSHTargetsAsDialGaugeSetupControl {
public:
    DialGaugeSetupControlProbe()
        : CSHTargetsAsDialGaugeSetupControl(nullptr, {})
    {
        resize(320, 240);
    }
    // A reference to the control's own list, so it reflects every later rebuild.
    const QList<CJXBDimensionsListItem>& Items() const { return m_Dimensions; }
};

class DialGaugeReadingsControlProbe : public CSHTargetsAsDialGaugeControl {
public:
    DialGaugeReadingsControlProbe()
        : CSHTargetsAsDialGaugeControl(nullptr, {})
    {
        resize(320, 240);
    }
    const QList<CJXBDimensionsListItem>& Items() const { return m_Dimensions; }
};

class DialGaugeControlsTest : public TargetsTest {
protected:
    // Pointers, not values, so two fields with equal numbers still count as different fields.
    static QList<CBValue*> Values(const QList<CJXBDimensionsListItem>& items)
    {
        QList<CBValue*> values;
        for (const CJXBDimensionsListItem& item : items)
            values << item.GetBValue();
        return values;
    }
};

// Types 1, 3 and 4 order the fields s0, d1, d0, s1; type 2 swaps the last two; type 5 uses the
// coupling distance in place of the face radius; type 0 gives no fields. Turning sags off drops
// the sag fields and keeps the others in order.
TEST_F(DialGaugeControlsTest, SetupFieldsFollowTheTypeAndTheSagFlag)
{
    CBDialGaugeSetup setup;
    CBValue* d0 = &setup.GetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE);
    CBValue* d1 = &setup.GetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS);
    CBValue* d2 = &setup.GetDimension(CBDialGaugeSetup::DIMENSION_COUPLING_DISTANCE);
    CBValue* s0 = &setup.GetSag(CBDialGaugeSetup::SAG_AXIAL);
    CBValue* s1 = &setup.GetSag(CBDialGaugeSetup::SAG_RADIAL);
    DialGaugeSetupControlProbe control;
    // There are no fields until a setup is given.
    EXPECT_TRUE(control.Items().isEmpty());
    control.SetDialGaugeSetup(&setup);
    struct Case {
        int type;
        QList<CBValue*> withSags;
        QList<CBValue*> withoutSags;
    };
    for (const Case& c :
        { Case { 1, { s0, d1, d0, s1 }, { d1, d0 } }, Case { 2, { s0, d1, s1, d0 }, { d1, d0 } },
            Case { 3, { s0, d1, d0, s1 }, { d1, d0 } }, Case { 4, { s0, d1, d0, s1 }, { d1, d0 } },
            Case { 5, { s0, d0, s1, d2 }, { d0, d2 } }, Case { 0, {}, {} } }) {
        SCOPED_TRACE(c.type);
        setup.SetGaugeSetupType(CBDialGaugeSetup::EDialGaugeSetupType(c.type));
        // SetShowSag(true) may not rebuild when the flag is unchanged, so UpdateControl is called
        // to pick up the new type.
        control.SetShowSag(true);
        control.UpdateControl();
        EXPECT_EQ(Values(control.Items()), c.withSags);
        control.SetShowSag(false);
        EXPECT_EQ(Values(control.Items()), c.withoutSags);
    }
    setup.SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1);
    control.SetShowSag(true);
    ASSERT_EQ(control.Items().size(), 4);
    // Sag fields carry their prefix and no focus area; the undefined value
    // is what the clear key gives.
    EXPECT_EQ(control.Items().at(0).GetPrefix(), Text(2077));
    EXPECT_EQ(control.Items().at(0).GetHintText(), Text(2075));
    EXPECT_EQ(control.Items().at(0).GetEditorHintText(), Text(2076));
    EXPECT_TRUE(control.Items().at(0).GetFocusRect().isNull());
    EXPECT_EQ(control.Items().at(1).GetPrefix(), QString());
    // Field 1's focus area spans x 205 to 220 and y 88 to 132, while its centre point sits outside
    // it at (250, 108).
    EXPECT_EQ(control.Items().at(1).GetFocusRect(), QRect(QPoint(205, 88), QPoint(220, 132)));
    EXPECT_EQ(control.Items().at(1).GetCenterPoint(), QPoint(250, 108));
    // Set-up fields clear to the undefined value, while reading fields clear to 0.
    EXPECT_EQ(control.Items().at(1).GetDefaultValue(), CJXUnit::UNDEFINED_VALUE);
}

// The marker shows whether a rebuild ran. The background survives the first two setters, so those
// calls match the control's starting flags and rebuild nothing. Each real flag change, and every
// SetDialGaugeSetup call even with the same setup, empties it.
TEST_F(DialGaugeControlsTest, SetupControlRebuildsOnlyWhenAFlagChangesButAlwaysForTheSetup)
{
    CBDialGaugeSetup setup;
    DialGaugeSetupControlProbe control;
    control.SetDialGaugeSetup(&setup);
    const QPixmap marker(4, 4);
    // A rebuild empties the background, to be drawn again.
    control.SetBackgroundPixmap(marker);
    control.SetSpacerCoupling(false);
    control.SetShowSag(true);
    EXPECT_FALSE(control.GetBackgroundPixmap().isNull());
    control.SetSpacerCoupling(true);
    EXPECT_TRUE(control.GetBackgroundPixmap().isNull());
    control.SetBackgroundPixmap(marker);
    control.SetShowSag(false);
    EXPECT_TRUE(control.GetBackgroundPixmap().isNull());
    control.SetBackgroundPixmap(marker);
    control.SetDialGaugeSetup(&setup);
    EXPECT_TRUE(control.GetBackgroundPixmap().isNull());
}

// Each case gives the type, the spacer flag, the expected picture id and the left x of the type's
// 16-pixel-wide picture, which covers x to x + 15 and not x - 1. Type 1 at 147 reaches past 152
// and covers the common picture's point; type 5 at 177 leaves 0x0800B000 visible there.
TEST_F(DialGaugeControlsTest, SetupPicturesSitBesideTheCentredCommonPicture)
{
    CBDialGaugeSetup setup;
    DialGaugeSetupControlProbe control;
    control.SetDialGaugeSetup(&setup);
    // Pictures of 16 x 16: the common one centred at (152, 112).
    struct Case {
        int type;
        bool spacer;
        long picture;
        int x;
    };
    for (const Case& c : { Case { 1, false, 0x0800B008, 147 }, Case { 2, false, 0x0800B007, 152 },
             Case { 5, false, 0x0800B00B, 177 }, Case { 5, true, 0x0800B00C, 177 } }) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.spacer);
        setup.SetGaugeSetupType(CBDialGaugeSetup::EDialGaugeSetupType(c.type));
        control.SetSpacerCoupling(c.spacer);
        control.CreateBackgroundPixmap();
        const QImage image = control.GetBackgroundPixmap().toImage();
        ASSERT_EQ(image.size(), QSize(320, 240));
        EXPECT_EQ(PictureAt(image, c.x, 115), c.picture);
        EXPECT_EQ(PictureAt(image, c.x + 15, 115), c.picture);
        EXPECT_NE(PictureAt(image, c.x - 1, 115), c.picture);
        EXPECT_EQ(PictureAt(image, 152, 112), c.x == 152 ? c.picture : c.x < 152 ? c.picture : 0x0800B000);
        // Column 151 shows the type picture only when it starts left of 152, as type 1 does.
        EXPECT_EQ(PictureAt(image, 151, 112), c.x < 152 ? c.picture : -1);
    }
}

// The readings control owns its own measurement, which uses the targets dimensions. Positions 0
// and 1 list axial before radial, and positions 2 and 3 radial before axial. Type 5 swaps in its
// own hint and prefix texts, while types 0 and 1 share theirs.
TEST_F(DialGaugeControlsTest, ReadingFieldsRunClockwiseWithTheTextsOfTheSetupType)
{
    DialGaugeReadingsControlProbe control;
    CBDialGaugeMeasurement* measurement = control.GetMeasurement();
    ASSERT_TRUE(measurement->IsUsingTargetsDimensions());
    using P = CBDialGaugeBase::EReadingPosition;
    const QList<CBValue*> order = { &measurement->GetReadingAxial(P(0)), &measurement->GetReadingRadial(P(0)),
        &measurement->GetReadingAxial(P(1)), &measurement->GetReadingRadial(P(1)),
        &measurement->GetReadingRadial(P(2)), &measurement->GetReadingAxial(P(2)),
        &measurement->GetReadingRadial(P(3)), &measurement->GetReadingAxial(P(3)) };
    BuildTrain(2);
    CBDialGaugeSetup& setup = Train()->GetTrainProperties().GetGaugeSetup();
    for (int type : { 0, 1, 5 }) {
        SCOPED_TRACE(type);
        setup.SetGaugeSetupType(CBDialGaugeSetup::EDialGaugeSetupType(type));
        control.UpdateControl();
        EXPECT_EQ(Values(control.Items()), order);
        const bool reversed = type == 5;
        EXPECT_EQ(control.Items().at(1).GetHintText(), Text(reversed ? 2135 : 2153));
        EXPECT_EQ(control.Items().at(1).GetEditorHintText(), Text(reversed ? 2136 : 2156));
        EXPECT_EQ(control.Items().at(1).GetPrefix(), Text(reversed ? 2137 : 2161));
        EXPECT_EQ(control.Items().at(7).GetPrefix(), Text(reversed ? 2134 : 2152));
        EXPECT_EQ(control.Items().at(7).GetCenterPoint(), QPoint(49, 109));
        // Clearing a reading gives 0, not the undefined value.
        EXPECT_EQ(control.Items().at(4).GetDefaultValue(), 0.0);
        EXPECT_EQ(PictureAt(control.Items().at(4).GetFocusPixmap().toImage(), 1, 1), 0x0800C001);
    }
}

// The older control lives on the stack, the newer on the heap. Once the newer one is destroyed,
// ClearMeasurement does not fall back to the older one, whose reading stays defined.
TEST_F(DialGaugeControlsTest, ClearMeasurementReachesOnlyTheNewestLiveControl)
{
    DialGaugeReadingsControlProbe older;
    auto newer = std::make_unique<DialGaugeReadingsControlProbe>();
    using P = CBDialGaugeBase::EReadingPosition;
    older.GetMeasurement()->SetReadingAxial(P(1), 0.5, "0.5");
    newer->GetMeasurement()->SetReadingAxial(P(1), 0.5, "0.5");
    CSHTargetsAsDialGaugeControl::ClearMeasurement();
    EXPECT_FALSE(newer->GetMeasurement()->GetReadingAxial(P(1)).IsDefined());
    EXPECT_TRUE(older.GetMeasurement()->GetReadingAxial(P(1)).IsDefined());
    newer.reset();
    CSHTargetsAsDialGaugeControl::ClearMeasurement();
    EXPECT_TRUE(older.GetMeasurement()->GetReadingAxial(P(1)).IsDefined());
}

// Field 4 of the readings is the radial reading at position 2. The key 0x300E sets it to 0, keeps
// it defined and signals index 4 once.
TEST_F(DialGaugeControlsTest, ClearKeyZeroesReadingsButEmptiesSetupValues)
{
    BuildTrain(2);
    CBDialGaugeSetup& setup = Train()->GetTrainProperties().GetGaugeSetup();
    setup.SetGaugeSetupType(CBDialGaugeSetup::EDialGaugeSetupType(2));
    DialGaugeReadingsControlProbe readings;
    readings.UpdateControl();
    using P = CBDialGaugeBase::EReadingPosition;
    readings.GetMeasurement()->SetReadingRadial(P(2), 0.5, "0.5");
    QSignalSpy readingsModified(&readings, &CJXBDimensionsControl::signalDimensionModified);
    readings.SetFocusedElement(4);
    EXPECT_TRUE(readings.OnHardKey(0x300E));
    ASSERT_TRUE(readings.GetMeasurement()->GetReadingRadial(P(2)).IsDefined());
    EXPECT_EQ(readings.GetMeasurement()->GetReadingRadial(P(2)).GetValue(), 0.0);
    ASSERT_EQ(readingsModified.count(), 1);
    EXPECT_EQ(readingsModified.at(0).at(0).toInt(), 4);

    setup.GetSag(CBDialGaugeSetup::SAG_RADIAL).SetValueAndString(0.2, "0.2");
    DialGaugeSetupControlProbe control;
    control.SetDialGaugeSetup(&setup);
    QSignalSpy setupModified(&control, &CJXBDimensionsControl::signalDimensionModified);
    // Type 2: the third field is sag 1.
    control.SetFocusedElement(2);
    EXPECT_TRUE(control.OnHardKey(0x300E));
    EXPECT_FALSE(setup.GetSag(CBDialGaugeSetup::SAG_RADIAL).IsDefined());
    ASSERT_EQ(setupModified.count(), 1);
    EXPECT_EQ(setupModified.at(0).at(0).toInt(), 2);
}

} // namespace
