/*
 * Drives the prism adjust popup through modal and non-modal runs, using a fake clock and a parent
 * widget that records key releases. The fixture installs the clock in SetUp and removes it in
 * TearDown. It also gives every popup half ranges of 10, so a single-plane position p becomes an
 * adjustment of -p / 10 (5.0 gives -0.5, and 3.0 gives -0.3). RunModal posts a zero-delay callback
 * that runs the test steps inside the popup's run and then ends the run with -9 if it is still
 * open. Show therefore returns either the popup's own result or -9.
 */
#include "frame/app/CJXHintWidget.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/tests/laser/LaserFixture.h"
#include "frame/widgets/CJXDORVAdjustDelegate.h"
#include "frame/widgets/CJXGyrentaAdjustDelegate.h"
#include "frame/widgets/CJXPrismAdjustDelegate.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// "Now" moves only when the test says so.
class PrismAdjustClock : public CJXSystemClock {
public:
    // Time moves only through At(), and SetTime always refuses.
    qint64 NowMs() override { return now; }
    bool SetTime(qint64, qint64) override { return false; }
    // Base time; At() adds the test's milliseconds to it.
    qint64 now = 1700000000000LL;
};

// Notes the keys that reach it.
class PrismKeyParent : public QWidget {
public:
    // Records each key release that reaches this widget, then passes the event on so normal
    // handling continues.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease)
            keys << static_cast<QKeyEvent*>(event)->key();
        return QWidget::event(event);
    }
    QList<int> keys;
};

class PrismAdjustPopUpTest : public LaserFixture {
protected:
    void SetUp() override
    {
        LaserFixture::SetUp();
        // The 190x170 background picture matches the popup's size hint. The three painter pictures
        // are plain white here.
        WritePicture(0x8003011, QSize(190, 170), QColor(30, 30, 30));
        WritePicture(0x800300c, QSize(160, 100), QColor(255, 255, 255));
        WritePicture(0x8003019, QSize(160, 120), QColor(255, 255, 255));
        WritePicture(0x800301a, QSize(160, 120), QColor(255, 255, 255));
        // Installed before any popup exists, so auto-close timing reads the fake time. TearDown
        // unsets it.
        CJXSystemClock::SetInstance(&clock);
        parent.resize(320, 240);
        parent.show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Hides any hint a run left behind, so the next test starts with none.
        CJXHintWidget::HideMessage();
        CJXSystemClock::SetInstance(nullptr);
        LaserFixture::TearDown();
    }

    std::unique_ptr<CJXPrismAdjustPopUp> MakePopUp(
        CJXPrismAdjustPopUp::EViewModes mode = CJXPrismAdjustPopUp::VIEW_MODE_PRISM)
    {
        auto popup = std::make_unique<CJXPrismAdjustPopUp>(&parent, mode);
        // These half ranges turn positions into adjustments. With a zero half range the painter is
        // left untouched, as AZeroHalfRangeLeavesThePainterAlone shows.
        popup->m_dXHalfRange = 10.0;
        popup->m_dYHalfRange = 10.0;
        return popup;
    }

    // Runs the popup modally with auto-close and calls `steps` inside the
    // run; the run is ended with -9 when the steps leave it open.
    int RunModal(CJXPrismAdjustPopUp& popup, bool autoClose, const std::function<void()>& steps)
    {
        // The QPointer becomes null if the popup is destroyed during the steps, and the exit call
        // is then skipped.
        QPointer<CJXPrismAdjustPopUp> guard(&popup);
        // The zero-delay shot fires only once control returns to the event loop, which happens
        // inside Show, so the steps run while the popup is modal.
        QTimer::singleShot(0, &popup, [&, guard]() {
            steps();
            if (guard && guard->IsModalWindowActive())
                guard->ModalExit(-9);
        });
        // Blocks until the run ends.
        return popup.Show(autoClose);
    }

    void At(qint64 msAfterStart) { clock.now = 1700000000000LL + msAfterStart; }

    PrismAdjustClock clock;
    PrismKeyParent parent;
};

TEST_F(PrismAdjustPopUpTest, AutoCloseEndsTheRunMoreThanThreeWholeSecondsAfterTheBeamEntered)
{
    auto popup = MakePopUp();
    QList<bool> open;
    QString hint;
    const int result = RunModal(*popup, true, [&]() {
        ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
        hint = CJXHintWidget::s_pCurrentHintWidget->GetText();
        // The beam enters the tolerance at time 0. At 3999 ms the popup is still open, and at 4000
        // ms it closes.
        At(0);
        popup->slotPositionChanged(1.0, -1.9);
        At(3999);
        popup->slotPositionChanged(-1.0, 1.0);
        open << popup->IsModalWindowActive();
        At(4000);
        popup->slotPositionChanged(0.0, 0.0);
        open << popup->IsModalWindowActive();
    });
    // During the run the hint shows text 1931, and it is gone afterwards. The auto-close result is
    // 0.
    EXPECT_EQ(hint, CITranslator::Str(1931));
    EXPECT_EQ(open, QList<bool>({ true, false }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget, nullptr);
}

TEST_F(PrismAdjustPopUpTest, APositionOutsideTheToleranceStartsTheCountAgain)
{
    auto popup = MakePopUp();
    QList<bool> open;
    const int result = RunModal(*popup, true, [&]() {
        At(0);
        popup->slotPositionChanged(1.0, 1.0);
        At(2000);
        // (2.0, 0.0) lies outside the tolerance, so the count restarts. After re-entry at 2500,
        // the popup is still open at 5000 (2.5 s later) and closes at 6600 (4.1 s later).
        popup->slotPositionChanged(2.0, 0.0);
        At(2500);
        popup->slotPositionChanged(1.0, 1.0);
        At(5000);
        popup->slotPositionChanged(1.0, 1.0);
        open << popup->IsModalWindowActive();
        At(6600);
        popup->slotPositionChanged(1.0, 1.0);
        open << popup->IsModalWindowActive();
    });
    EXPECT_EQ(open, QList<bool>({ true, false }));
    EXPECT_EQ(result, 0);
}

TEST_F(PrismAdjustPopUpTest, WithoutAutoCloseTheBeamNeverEndsTheRun)
{
    auto popup = MakePopUp();
    const int result = RunModal(*popup, false, [&]() {
        At(0);
        // Even a centred beam held for 60 s does not close the run. Only RunModal's -9 ends it.
        popup->slotPositionChanged(0.0, 0.0);
        At(60000);
        popup->slotPositionChanged(0.0, 0.0);
    });
    EXPECT_EQ(result, -9);
}

TEST_F(PrismAdjustPopUpTest, TwoPlanesCloseOnlyWhenDifferenceAndMeanAreBothInside)
{
    auto popup = MakePopUp();
    bool openWhileApart = false;
    const int result = RunModal(*popup, true, [&]() {
        // Mean centred, planes 1 apart in x: the difference gives 0.25.
        for (qint64 t : { 0, 5000, 10000, 20000 }) {
            At(t);
            // The mean is centred but the planes are too far apart, so no amount of waiting closes
            // the run.
            popup->slotPositionChanged(-0.5, 0.0, 0.5, 0.0);
        }
        openWhileApart = popup->IsModalWindowActive();
        At(30000);
        // Here both the difference and the mean are inside the tolerance. Entry at 30000 and a
        // check at 34001 (4001 ms later) close the run.
        popup->slotPositionChanged(0.1, 0.2, 0.3, 0.1);
        At(34001);
        popup->slotPositionChanged(0.1, 0.2, 0.3, 0.1);
    });
    EXPECT_TRUE(openWhileApart);
    EXPECT_EQ(result, 0);
}

TEST_F(PrismAdjustPopUpTest, TwoPlanesGiveTheRotationFromTheDifferenceAndTheOffsetFromTheMean)
{
    auto popup = MakePopUp(CJXPrismAdjustPopUp::VIEW_MODE_GYRENTA);
    // The painter exists only after the popup is shown. GetDelegate returns null before that.
    popup->ShowNonModal();
    auto* painter = dynamic_cast<CJXGyrentaAdjustDelegate*>(popup->GetDelegate());
    ASSERT_NE(painter, nullptr);
    // Planes (1, 2) and (3, 4) have the mean (2, 3), which over half range 10 gives straight
    // arrows of 0.2 and 0.3. The adjustments read -0.5 on both axes.
    popup->slotPositionChanged(1.0, 2.0, 3.0, 4.0);
    EXPECT_DOUBLE_EQ(painter->GetXAdjustment(), -0.5);
    EXPECT_DOUBLE_EQ(painter->GetYAdjustment(), -0.5);
    EXPECT_DOUBLE_EQ(painter->GetHorizontalArrow(), 0.2);
    EXPECT_DOUBLE_EQ(painter->GetVerticalArrow(), 0.3);

    // An undefined plane clears the straight arrows, even without ranges.
    popup->m_dXHalfRange = 0.0;
    popup->slotPositionChanged(1.0, -999.666, 3.0, 4.0);
    EXPECT_EQ(painter->GetHorizontalArrow(), 0.0);
    EXPECT_EQ(painter->GetVerticalArrow(), 0.0);
    EXPECT_FALSE(popup->AreAdjustmentArrowsShown());
}

TEST_F(PrismAdjustPopUpTest, UndefinedPositionsSwitchTheArrowsOffAndRepaint)
{
    struct Case {
        CJXPrismAdjustPopUp::EViewModes mode;
        double x;
        double y;
        bool invalid;
    };
    const double nan = NaN();
    // -999.666 and NaN are invalid in every mode. -8.192 is invalid only in the gyrenta and DORV
    // modes, and 1e300 is accepted in gyrenta mode.
    const Case cases[] = {
        { CJXPrismAdjustPopUp::VIEW_MODE_PRISM, -999.666, 1.0, true },
        { CJXPrismAdjustPopUp::VIEW_MODE_PRISM, 1.0, nan, true },
        { CJXPrismAdjustPopUp::VIEW_MODE_PRISM, -8.192, 1.0, false },
        { CJXPrismAdjustPopUp::VIEW_MODE_GYRENTA, -8.192, 1.0, true },
        { CJXPrismAdjustPopUp::VIEW_MODE_DORV, 1.0, -8.192, true },
        { CJXPrismAdjustPopUp::VIEW_MODE_DORV, 1.0, -999.666, true },
        { CJXPrismAdjustPopUp::VIEW_MODE_GYRENTA, 1.0, 1e300, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.x << " " << c.y);
        auto popup = MakePopUp(c.mode);
        popup->ShowNonModal();
        ASSERT_TRUE(popup->isVisible());
        // Each case starts with the arrows shown and the paints settled, so the effect of the
        // tested position is seen on its own.
        popup->slotPositionChanged(3.0, 3.0);
        ASSERT_TRUE(popup->AreAdjustmentArrowsShown());
        LaserPaintRecorder recorder(popup.get());
        QApplication::processEvents();
        recorder.regions.clear();

        popup->slotPositionChanged(c.x, c.y);
        EXPECT_EQ(popup->AreAdjustmentArrowsShown(), !c.invalid);
        EXPECT_EQ(popup->GetDelegate()->AreAdjustmentArrowsShown(), !c.invalid);
        QApplication::processEvents();
        if (c.invalid) {
            // Switching the arrows off must cause a repaint.
            EXPECT_FALSE(recorder.regions.isEmpty());
        }
        // Sensor modes leave the painter's values as they were.
        if (c.invalid && c.mode != CJXPrismAdjustPopUp::VIEW_MODE_PRISM) {
            // -0.3 comes from the earlier (3.0, 3.0) position over half range 10.
            EXPECT_DOUBLE_EQ(popup->GetDelegate()->GetXAdjustment(), -0.3);
        }
    }
}

TEST_F(PrismAdjustPopUpTest, AZeroHalfRangeLeavesThePainterAlone)
{
    auto popup = MakePopUp();
    popup->ShowNonModal();
    // With a zero Y half range the whole position is ignored, X included. Restoring 10 lets 5.0
    // become -0.5.
    popup->m_dYHalfRange = 0.0;
    popup->slotPositionChanged(5.0, 5.0);
    EXPECT_EQ(popup->GetDelegate()->GetXAdjustment(), 0.0);
    EXPECT_EQ(popup->GetDelegate()->GetYAdjustment(), 0.0);
    popup->m_dYHalfRange = 10.0;
    popup->slotPositionChanged(5.0, 5.0);
    EXPECT_DOUBLE_EQ(popup->GetDelegate()->GetXAdjustment(), -0.5);
}

TEST_F(PrismAdjustPopUpTest, HintNamesTheSensorForGyrentaAndVeskGyrDevices)
{
    struct Case {
        int deviceType;
        int text;
    };
    // Gyrenta and VESKGYR sensors give hint 3296. A BRIXEL sensor, or no sensor at all (-1), gives
    // 1931.
    const Case cases[] = { { CMDCommon::DEVICE_TYPE_GYRENTA, 3296 }, { CMDCommon::DEVICE_TYPE_VESKGYR, 3296 },
        { CMDCommon::DEVICE_TYPE_BRIXEL, 1931 }, { -1, 1931 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceType);
        // A cable sensor is added only for real device types, so -1 runs with no sensor.
        if (c.deviceType >= 0)
            PutCableSensor(Script(
                20.0, 10.0, CMDCommon::AREA_SHAPE_CIRCLE, static_cast<CMDCommon::EDeviceType>(c.deviceType)));
        auto popup = MakePopUp();
        QString hint;
        RunModal(*popup, false, [&]() {
            if (CJXHintWidget::s_pCurrentHintWidget)
                hint = CJXHintWidget::s_pCurrentHintWidget->GetText();
        });
        EXPECT_EQ(hint, CITranslator::Str(c.text));
        CJXHintWidget::HideMessage();
        // Removes the device layer so the next case starts without a sensor.
        devtest::DeleteDeviceLayer();
    }
}

TEST_F(PrismAdjustPopUpTest, KeysEndTheRunWithZeroAndWindowKeysReachTheParent)
{
    struct Case {
        int key;
        int result;
        bool reachesParent;
    };
    // Every key is accepted. Some end the run with 0, some of those are also passed to the parent,
    // and the rest leave the run open until RunModal ends it with -9.
    const Case cases[] = {
        { 0x3008, 0, false },
        { 0x3009, 0, false },
        { 0x300B, 0, false },
        { 0x300A, 0, true },
        { 0x300C, 0, true },
        { 0x300D, 0, true },
        { 0x302A, 0, true },
        { 0x300E, -9, false },
        { 0x3000, -9, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        parent.keys.clear();
        auto popup = MakePopUp();
        const int result = RunModal(*popup, false, [&]() {
            QKeyEvent key(QEvent::KeyRelease, c.key, Qt::NoModifier);
            QCoreApplication::sendEvent(popup.get(), &key);
            EXPECT_TRUE(key.isAccepted());
        });
        // Flushes pending events before the parent's key list is checked.
        QApplication::processEvents();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(parent.keys.contains(c.key), c.reachesParent);
    }
}

TEST_F(PrismAdjustPopUpTest, ViewModesChooseThePainter)
{
    auto popup = MakePopUp();
    // The size hint is already 190x170 before any painter exists, because only ShowNonModal
    // creates the painter.
    EXPECT_EQ(popup->sizeHint(), QSize(190, 170));
    EXPECT_EQ(popup->GetDelegate(), nullptr);
    popup->ShowNonModal();
    CJXPrismAdjustDelegate* first = popup->GetDelegate();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dynamic_cast<CJXGyrentaAdjustDelegate*>(first), nullptr);
    popup->slotPositionChanged(5.0, 0.0);

    // Setting the current mode again keeps the same painter and its -0.5 value.
    popup->SetGyrentaMode(CJXPrismAdjustPopUp::VIEW_MODE_PRISM);
    EXPECT_EQ(popup->GetDelegate(), first);
    EXPECT_DOUBLE_EQ(first->GetXAdjustment(), -0.5);

    // A different mode swaps in a fresh painter of that type, starting at 0.
    popup->SetGyrentaMode(CJXPrismAdjustPopUp::VIEW_MODE_DORV);
    EXPECT_NE(dynamic_cast<CJXDORVAdjustDelegate*>(popup->GetDelegate()), nullptr);
    EXPECT_EQ(popup->GetDelegate()->GetXAdjustment(), 0.0);
    popup->SetGyrentaMode(CJXPrismAdjustPopUp::VIEW_MODE_GYRENTA);
    EXPECT_NE(dynamic_cast<CJXGyrentaAdjustDelegate*>(popup->GetDelegate()), nullptr);
    EXPECT_EQ(dynamic_cast<CJXDORVAdjustDelegate*>(popup->GetDelegate()), nullptr);

    // The laser state is passed through to the current painter.
    popup->slotLaserState(CMDCommon::LASER_POSITION_CENTERED);
    EXPECT_EQ(popup->GetDelegate()->m_iLaserState, CMDCommon::LASER_POSITION_CENTERED);
}

} // namespace
