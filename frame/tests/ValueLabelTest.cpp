/*
 * Tests the value label, which shows a CBValue as text with its unit, repaints when that value
 * changes and handles Clear itself. Enter or a digit opens the value editor popup beside it. The
 * fixture puts the label and a second focusable widget on a key-recording screen, with the other
 * widget focused, so tests call FocusOnLabel before sending keys. Press delivers key releases
 * straight to the label, and keys the label does not take end up in screen.keys. Modal editors and
 * boxes are handled through ValueLabelTestWhenRunning, which polls the event loop for the running
 * window and acts on it.
 */
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/EditorLanguageFolder.h"
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXBValueLabel.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSignalSpy>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

// Opens what derived widgets may set and counts its paintings.
class ValueLabelTestLabel : public CJXBValueLabel {
public:
    using CJXBValueLabel::CJXBValueLabel;
    using CJXBValueLabel::m_bShowUnit;
    using CJXBValueLabel::m_strEditorHint;
    using CJXBValueLabel::m_strStatusHint;
    using CJXBValueLabel::m_TextRect;

    // Each painting is counted before being passed on, so Repaints can tell how many paintings the
    // pending updates caused.
    void PaintWidget(QPainter& painter, const QRect& rect) override
    {
        ++paints;
        CJXBValueLabel::PaintWidget(painter, rect);
    }
    int paints = 0;
};

// A solid picture of known size, so the grabbed label can be checked by colour at chosen points.
QPixmap ValueLabelTestPicture(int width, int height, const QColor& colour)
{
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

// Values are parented to the screen, so any not deleted by a test go with it. Precision 1 gives
// one decimal, as in "12.5 mm".
CBValue* ValueLabelTestDistance(QObject* parent, double mm, short decimals = 1)
{
    auto* value = new CBValue(parent);
    value->SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    value->SetPrecision(decimals);
    *value = mm;
    return value;
}

// Pixels of the image inside `area` that are mostly red.
int ValueLabelTestRedPixels(const QImage& image, const QRect& area)
{
    // Bounds are inclusive through QRect's bottom() and right(), so QRect(40, 0, 40, 20) covers x
    // 40 to 79 and y 0 to 19. The threshold counts red text pixels but not the green or blue
    // backgrounds.
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            // The comparison adds 1 for a red pixel and 0 otherwise.
            red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    return red;
}

} // namespace

class ValueLabelTest : public SkinFixture {
protected:
    // Typing goes through the keypad map of the language folder.
    std::unique_ptr<k4test::EditorLanguageFolder> m_language;

    // The screen is made the active window so that setFocus calls on its children take effect. The
    // label sits at (20, 50) with size 80x20, which the editor placement test depends on.
    void SetUp() override
    {
        SkinFixture::SetUp();
        m_language = std::make_unique<k4test::EditorLanguageFolder>();
        screen.show();
        QApplication::setActiveWindow(&screen);
        label = new ValueLabelTestLabel(&screen);
        label->setGeometry(20, 50, 80, 20);
        label->setFocusPolicy(Qt::StrongFocus);
        other = new QWidget(&screen);
        other->setGeometry(10, 10, 20, 20);
        other->setFocusPolicy(Qt::StrongFocus);
        label->show();
        other->show();
        // The other widget takes focus last, so each test starts with the label unfocused.
        other->setFocus();
    }
    void TearDown() override
    {
        // A test may have deleted the label already and set it to nullptr, in which case this
        // delete is a no-op.
        delete label;
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        m_language.reset();
        SkinFixture::TearDown();
    }

    bool FocusOnLabel()
    {
        // Focus changes arrive as events, so they are processed before checking; false means the
        // label could not take focus.
        label->setFocus();
        QCoreApplication::processEvents();
        return label->hasFocus();
    }
    // A key as the hardware posts it to the focused label.
    void Press(int key)
    {
        // Only a release is sent, with no press, and sendEvent delivers it at once. When the key
        // opens a modal editor, Press returns only after that editor closes, so checks after Press
        // see the result.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(label, &release);
    }
    // Paintings of each label that the pending updates cause.
    static QList<int> Repaints(const QList<ValueLabelTestLabel*>& labels)
    {
        // Counts are taken before and after processing events, so the result is only the paintings
        // caused by already pending updates. For example, {1, 0} means the first label painted
        // once and the second not at all.
        QList<int> before;
        for (ValueLabelTestLabel* l : labels)
            before << l->paints;
        QCoreApplication::processEvents();
        QList<int> painted;
        for (int i = 0; i < labels.size(); ++i)
            painted << labels[i]->paints - before[i];
        return painted;
    }

    k4test::UnitSettings settings;
    KeyRecordingScreen screen { KeyRecordingScreen::AllHooks };
    ValueLabelTestLabel* label = nullptr;
    QWidget* other = nullptr;
};

TEST_F(ValueLabelTest, TextIsTheValueABlankAndTheUnitOfTheCurrentSettings)
{
    struct Case {
        CJXUnit::ESystemDistanceUnit system;
        double mm;
        bool showUnit;
        QString text;
    } cases[] = {
        { CJXUnit::SYSTEM_METRIC, 12.5, true, "12.5 mm" },
        { CJXUnit::SYSTEM_METRIC, CJXUnit::UNDEFINED_VALUE, true, "--- mm" },
        { CJXUnit::SYSTEM_METRIC, 12.5, false, "12.5" },
        // Inch shows one more decimal than metric.
        { CJXUnit::SYSTEM_INCH_MILS, 12.7, true, "0.50 inch" },
    };
    for (const Case& c : cases) {
        settings->distance = c.system;
        CBValue* value = ValueLabelTestDistance(&screen, c.mm);
        label->m_bShowUnit = c.showUnit;
        label->SetValue(value);
        EXPECT_EQ(label->GetText(), c.text) << c.mm;
        delete value;
    }
    label->m_bShowUnit = true;
    label->SetValue(nullptr);
    EXPECT_EQ(label->GetText(), "---");
    // The label is reachable as the widget interface through qobject_cast.
    EXPECT_NE(qobject_cast<CJXWidgetInterface*>(label), nullptr);
}

// Two labels on one value both repaint when it changes. After SetValue moves the first label to
// another value, changes to the old value repaint only the twin.
TEST_F(ValueLabelTest, LabelsRepaintOnChangesOfTheValueTheyShowOnly)
{
    CBValue* first = ValueLabelTestDistance(&screen, 10);
    CBValue* second = ValueLabelTestDistance(&screen, 20);
    auto* twin = new ValueLabelTestLabel(&screen);
    twin->setGeometry(20, 80, 80, 20);
    twin->show();
    label->SetValue(first);
    twin->SetValue(first);
    QCoreApplication::processEvents();

    *first = 11.0;
    QList<int> painted = Repaints({ label, twin });
    EXPECT_GT(painted[0], 0);
    EXPECT_GT(painted[1], 0);
    EXPECT_EQ(label->GetText(), "11.0 mm");

    // The previous value no longer reaches a label bound to another one.
    label->SetValue(second);
    // The repaint caused by rebinding is processed here, so the next Repaints counts only what the
    // assignment causes.
    QCoreApplication::processEvents();
    *first = 12.0;
    painted = Repaints({ label, twin });
    EXPECT_EQ(painted[0], 0);
    EXPECT_GT(painted[1], 0);
    *second = 21.0;
    EXPECT_GT(Repaints({ label })[0], 0);
    EXPECT_EQ(label->GetText(), "21.0 mm");
}

// Clear on the focused label makes the value undefined and emits signalValueChanged exactly once,
// while signalModified may come more than once. The key is not passed on to the screen.
TEST_F(ValueLabelTest, ClearMakesTheValueUndefinedAndTellsOnce)
{
    CBValue* value = ValueLabelTestDistance(&screen, 12.5);
    label->SetValue(value);
    ASSERT_TRUE(FocusOnLabel());
    QSignalSpy changed(label, &CJXBValueLabel::signalValueChanged);
    QSignalSpy modified(value, &CBBaseValue::signalModified);
    Press(0x300E);
    EXPECT_FALSE(value->IsDefined());
    EXPECT_EQ(label->GetText(), "--- mm");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GE(modified.count(), 1);
    EXPECT_TRUE(screen.keys.isEmpty());
}

TEST_F(ValueLabelTest, DeletedValueShowsDashesAndItsKeysDoNothing)
{
    CBValue* value = ValueLabelTestDistance(&screen, 12.5);
    label->SetValue(value);
    ASSERT_TRUE(FocusOnLabel());
    QCoreApplication::processEvents();
    // The value is deleted while bound, and the label repaints to "---" without a new SetValue.
    delete value;
    EXPECT_GT(Repaints({ label })[0], 0);
    EXPECT_EQ(label->GetText(), "---");
    QSignalSpy changed(label, &CJXBValueLabel::signalValueChanged);
    // Enter, Clear and a digit stay with the label; the rest go on.
    for (int key : { 0x3008, 0x300E, 0x3015, 0x3000, 0x3006, 0x3009, 0x300A, 0x300D })
        Press(key);
    EXPECT_EQ(changed.count(), 0);
    // Only the keys after the first three reach the screen, in the order pressed.
    EXPECT_EQ(screen.keys, QList<int>({ 0x3000, 0x3006, 0x3009, 0x300A, 0x300D }));
    EXPECT_EQ(label->GetText(), "---");
}

// Backgrounds are drawn at their own 60x20 size from the label's top left, so (70, 10) of the
// 80x20 label lies outside the picture. The focused background replaces the plain one only while
// focused and only while it is set. With both cleared, nothing green is left.
TEST_F(ValueLabelTest, BackgroundFollowsTheFocusAndTextStaysInItsRectangle)
{
    label->SetBackground(ValueLabelTestPicture(60, 20, Qt::green));
    label->SetFocusedBackground(ValueLabelTestPicture(60, 20, Qt::blue));
    // Each call grabs the label afresh, so it sees the state at that moment.
    auto pixel = [this](int x, int y) { return QColor(label->grab().toImage().pixel(x, y)); };
    // Drawn in its own size at the top left, not stretched or centred.
    EXPECT_EQ(pixel(0, 0), QColor(Qt::green));
    EXPECT_EQ(pixel(59, 19), QColor(Qt::green));
    EXPECT_NE(pixel(70, 10), QColor(Qt::green));
    ASSERT_TRUE(FocusOnLabel());
    EXPECT_EQ(pixel(0, 0), QColor(Qt::blue));
    label->SetFocusedBackground(QPixmap());
    EXPECT_EQ(pixel(0, 0), QColor(Qt::green));
    other->setFocus();
    QCoreApplication::processEvents();
    label->SetBackground(QPixmap());
    EXPECT_NE(pixel(0, 0), QColor(Qt::green));

    // The text in the window-text colour, only inside the text rectangle.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->SetValue(ValueLabelTestDistance(&screen, 88.8));
    // The text rectangle is the right half in label coordinates. With left alignment the red text
    // starts at x 40, leaving the left half free of red.
    label->m_TextRect = QRect(40, 0, 40, 20);
    const QImage image = label->grab().toImage();
    EXPECT_EQ(ValueLabelTestRedPixels(image, QRect(0, 0, 40, 20)), 0);
    EXPECT_GT(ValueLabelTestRedPixels(image, QRect(40, 0, 40, 20)), 0);
    // A null rectangle is the whole label.
    label->m_TextRect = QRect();
    // With the whole label as rectangle, left-aligned text starts at the left edge, so red now
    // appears in the left half.
    EXPECT_GT(ValueLabelTestRedPixels(label->grab().toImage(), QRect(0, 0, 40, 20)), 0);
}

// Focusing the label replaces the status message "before" with m_strStatusHint.
TEST_F(ValueLabelTest, FocusShowsTheStatusHint)
{
    CJXStatusBarWidget* bar = CJXStatusBarWidget::GetInstance();
    ASSERT_NE(bar, nullptr);
    CJXStatusBarWidget::ShowMessage("before");
    label->m_strStatusHint = "type the length";
    ASSERT_TRUE(FocusOnLabel());
    EXPECT_EQ(bar->GetCurrentMessage(), "type the length");
}

namespace {

// Calls `act` once a widget of type T runs modally (polled from the event
// loop, for at most five seconds); the run is ended with 99 when it is still
// open five seconds later.
template <class T> void ValueLabelTestWhenRunning(const std::function<void(T*)>& act, int triesLeft = 500)
{
    // The first try is queued with no delay and each later one after 10 ms, for up to 500 retries.
    // Each try walks all widgets for one of type T whose modal run is active. The exit timer is
    // given the running widget as context, so Qt drops it if that widget is destroyed first. act
    // runs only after that timer is armed.
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [act, triesLeft] {
        for (QWidget* widget : QApplication::allWidgets()) {
            T* running = qobject_cast<T*>(widget);
            if (running && running->IsModalWindowActive()) {
                QTimer::singleShot(5000, running, [running] { running->ModalExit(99); });
                act(running);
                return;
            }
        }
        // Recursing schedules the next timer instead of looping, so the event loop, including any
        // modal run, keeps going between tries.
        if (triesLeft > 0)
            ValueLabelTestWhenRunning(act, triesLeft - 1);
    });
}

} // namespace

// A digit on the focused label opens the editor with that digit already typed. The label's x 20
// plus width 80 puts the editor's left edge at 100, with its top at the label's 50. Accepting
// stores 7 mm, emits signalValueChanged once, removes the popup and passes no key to the screen.
TEST_F(ValueLabelTest, DigitOpensTheEditorBesideTheLabelWithTheDigitTyped)
{
    CBValue* value = ValueLabelTestDistance(&screen, 12.5);
    label->SetValue(value);
    label->m_strEditorHint = "type the length";
    ASSERT_TRUE(FocusOnLabel());
    QSignalSpy changed(label, &CJXBValueLabel::signalValueChanged);

    QString typed, status;
    QRect editor;
    ValueLabelTestWhenRunning<CJXBValueEditorPopup>([&](CJXBValueEditorPopup* popup) {
        // The digit goes through the popup to its line editor.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        typed = popup->GetLineEditor()->text();
        status = CJXStatusBarWidget::GetInstance()->GetCurrentMessage();
        editor = popup->geometry();
        CJXWidgetInterface::SendKeyEvent(popup, 0x3008, 1);
    });
    Press(0x3015);
    EXPECT_EQ(typed, "7");
    EXPECT_EQ(status, "type the length");
    // To the right of the label, top edges aligned.
    EXPECT_EQ(editor.topLeft(), QPoint(100, 50));
    EXPECT_DOUBLE_EQ(value->GetValue(), 7.0);
    EXPECT_EQ(label->GetText(), "7.0 mm");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(screen.findChild<CJXBValueEditorPopup*>(), nullptr);
    EXPECT_TRUE(screen.keys.isEmpty());

    // Enter opens it with the value's text; accepting that unchanged tells
    // nothing.
    ValueLabelTestWhenRunning<CJXBValueEditorPopup>([&](CJXBValueEditorPopup* popup) {
        typed = popup->GetLineEditor()->text();
        CJXWidgetInterface::SendKeyEvent(popup, 0x3008, 1);
    });
    // The popup starts with the value's entered string; accepting it unchanged keeps 7 and the
    // signal count at 1.
    Press(0x3008);
    EXPECT_EQ(typed, value->GetEnteredString());
    EXPECT_DOUBLE_EQ(value->GetValue(), 7.0);
    EXPECT_EQ(changed.count(), 1);
}

// Emptying the entry of a defined value brings a box with the string registered for id 2650. The
// box poll is scheduled before the popup's Enter, because that Enter opens the box modally and
// waits until it is answered. Afterwards the value keeps 12.5 and no change is signalled.
TEST_F(ValueLabelTest, EmptyingADefinedValueIsRefusedAndTheValueStays)
{
    k4test::UseEnglishTexts({ { 2650, "<a value is needed>" } });
    CBValue* value = ValueLabelTestDistance(&screen, 12.5);
    label->SetValue(value);
    ASSERT_TRUE(FocusOnLabel());
    QSignalSpy changed(label, &CJXBValueLabel::signalValueChanged);
    QString message;
    ValueLabelTestWhenRunning<CJXBValueEditorPopup>([&](CJXBValueEditorPopup* popup) {
        popup->GetLineEditor()->clear();
        ValueLabelTestWhenRunning<CJXMessageBox>([&](CJXMessageBox* box) {
            message = box->GetText();
            CJXWidgetInterface::SendKeyEvent(box, 0x3008, 1);
        });
        CJXWidgetInterface::SendKeyEvent(popup, 0x3008, 1);
    });
    Press(0x3008);
    EXPECT_EQ(message, "<a value is needed>");
    EXPECT_TRUE(value->IsDefined());
    EXPECT_DOUBLE_EQ(value->GetValue(), 12.5);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ValueLabelTest, ValueDeletedDuringTheEditGivesTheEntryUp)
{
    // QPointer turns null when the value is deleted inside the running editor, so the test can
    // check the deletion afterwards.
    QPointer<CBValue> value = ValueLabelTestDistance(&screen, 12.5);
    label->SetValue(value);
    ASSERT_TRUE(FocusOnLabel());
    QSignalSpy changed(label, &CJXBValueLabel::signalValueChanged);
    bool ran = false;
    ValueLabelTestWhenRunning<CJXBValueEditorPopup>([&](CJXBValueEditorPopup* popup) {
        ran = true;
        delete value;
        // Accepting now must not write into the value that is gone.
        CJXWidgetInterface::SendKeyEvent(popup, 0x3016, 1);
        CJXWidgetInterface::SendKeyEvent(popup, 0x3008, 1);
    });
    Press(0x3008);
    // ran confirms that the poll reached the editor, so the checks below are not passing only
    // because no edit happened.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(value.isNull());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(label->GetText(), "---");
    EXPECT_EQ(screen.findChild<CJXBValueEditorPopup*>(), nullptr);
}

// The label is deleted while its editor runs. The editor still takes the key sent to its line
// editor, accepts, writes 2.0 into the value and closes. label is set to nullptr so TearDown's
// delete does nothing.
TEST_F(ValueLabelTest, LabelDeletedDuringTheEditLeavesTheEditorToFinish)
{
    CBValue* value = ValueLabelTestDistance(&screen, 12.5);
    label->SetValue(value);
    ASSERT_TRUE(FocusOnLabel());
    ValueLabelTestWhenRunning<CJXBValueEditorPopup>([&](CJXBValueEditorPopup* popup) {
        delete label;
        label = nullptr;
        CJXWidgetInterface::SendKeyEvent(popup->GetLineEditor(), 0x3010, 1);
        CJXWidgetInterface::SendKeyEvent(popup, 0x3008, 1);
    });
    Press(0x3008);
    EXPECT_EQ(label, nullptr);
    EXPECT_DOUBLE_EQ(value->GetValue(), 2.0);
    EXPECT_EQ(screen.findChild<CJXBValueEditorPopup*>(), nullptr);
}
