/*
 * Renders two label widgets with grab() and reads their pixels. CJXLabelWithBackground must centre
 * its picture under its text, truncating negative offsets towards zero. CJXLabelWithFocus must
 * show its focused picture only while focused, raise signalEdit for one key release and pass the
 * others to its parent, and put its own message in the status bar on focus in.
 */
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/tests/AppFixture.h"
#include "frame/widgets/CJXLabelWithBackground.h"
#include "frame/widgets/CJXLabelWithFocus.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QWidget>

namespace {

// A picture of one colour with a 2 x 2 mark of another at (mark, mark).
QPixmap LabelTestPicture(int width, int height, const QColor& colour, int mark = -1)
{
    // ARGB32 keeps the fill colour exact, so pixels read back compare equal to Qt colours; a
    // negative mark leaves the picture plain.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    if (mark >= 0) {
        QPainter painter(&image);
        painter.fillRect(mark, mark, 2, 2, Qt::magenta);
    }
    return QPixmap::fromImage(image);
}

// A parent that records the key releases its children pass on.
class LabelTestParent : public QWidget {
public:
    // Key codes in arrival order; a release reaches here only when the child leaves it unaccepted,
    // since Qt passes unaccepted key events up to the parent.
    QList<int> keys;

protected:
    void keyReleaseEvent(QKeyEvent* event) override { keys << event->key(); }
};

QRgb LabelTestPixel(QWidget& widget, int x, int y)
{
    return widget.grab().toImage().pixel(x, y);
}

} // namespace

class LabelWithBackgroundTest : public AppFixture { };

TEST_F(LabelWithBackgroundTest, BackgroundIsCentredUnderTheText)
{
    CJXLabelWithBackground label;
    label.resize(40, 20);
    label.SetBackground(LabelTestPicture(20, 10, Qt::green));
    label.setText("I");
    label.setAlignment(Qt::AlignCenter);
    const QImage image = label.grab().toImage();
    // (40 - 20) / 2 = 10, (20 - 10) / 2 = 5.
    EXPECT_EQ(QColor(image.pixel(10, 5)), QColor(Qt::green));
    // (29, 14) is the picture's last pixel, 10 + 20 - 1 and 5 + 10 - 1; the next four checks step
    // one pixel past each edge.
    EXPECT_EQ(QColor(image.pixel(29, 14)), QColor(Qt::green));
    EXPECT_NE(QColor(image.pixel(9, 5)), QColor(Qt::green));
    EXPECT_NE(QColor(image.pixel(10, 4)), QColor(Qt::green));
    EXPECT_NE(QColor(image.pixel(30, 14)), QColor(Qt::green));
    EXPECT_NE(QColor(image.pixel(29, 15)), QColor(Qt::green));
    // The text lies on top of the picture.
    int text = 0;
    // Any non-green pixel inside the picture's rectangle shows that the text was painted after the
    // background.
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 30; ++x)
            text += QColor(image.pixel(x, y)) != QColor(Qt::green);
    EXPECT_GT(text, 0);
    EXPECT_NE(qobject_cast<CJXWidgetInterface*>(&label), nullptr);
}

TEST_F(LabelWithBackgroundTest, LargerPictureHasNegativeOffsetsTruncatedTowardsZero)
{
    CJXLabelWithBackground label;
    // (41 - 60) / 2 = -9 and (21 - 40) / 2 = -9: picture pixel (9, 9) at (0, 0).
    label.resize(41, 21);
    label.SetBackground(LabelTestPicture(60, 40, Qt::green, 9));
    const QImage image = label.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::magenta));
    // C++ division gives -9 for -19 / 2; flooring to -10 would put picture pixel (11, 11), which
    // is green, at (1, 1) and fail here.
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(Qt::magenta));
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(40, 20)), QColor(Qt::green));
}

class LabelWithFocusTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        parent.resize(100, 60);
        label = new CJXLabelWithFocus(&parent);
        other = new QWidget(&parent);
        label->setGeometry(0, 0, 40, 20);
        other->setGeometry(50, 0, 20, 20);
        label->setFocusPolicy(Qt::StrongFocus);
        other->setFocusPolicy(Qt::StrongFocus);
        // The window is shown and made active so that setFocus takes effect; focus then starts on
        // other, so the label begins each test unfocused.
        parent.show();
        QApplication::setActiveWindow(&parent);
        other->setFocus();
    }

    bool FocusOnLabel()
    {
        label->setFocus();
        // processEvents delivers the focus events before pixels or the status bar are read;
        // returning hasFocus lets callers stop if focus never arrived.
        QCoreApplication::processEvents();
        return label->hasFocus();
    }

    LabelTestParent parent;
    CJXLabelWithFocus* label = nullptr;
    QWidget* other = nullptr;
};

TEST_F(LabelWithFocusTest, FocusedBackgroundWhileFocused)
{
    label->SetBackground(LabelTestPicture(40, 20, Qt::green));
    label->SetFocusedBackground(LabelTestPicture(40, 20, Qt::blue));
    EXPECT_EQ(QColor(LabelTestPixel(*label, 5, 5)), QColor(Qt::green));
    ASSERT_TRUE(FocusOnLabel());
    EXPECT_EQ(QColor(LabelTestPixel(*label, 5, 5)), QColor(Qt::blue));
    other->setFocus();
    EXPECT_EQ(QColor(LabelTestPixel(*label, 5, 5)), QColor(Qt::green));

    // No focused picture: no background at all while focused.
    label->SetFocusedBackground(QPixmap());
    ASSERT_TRUE(FocusOnLabel());
    const QColor focused(LabelTestPixel(*label, 5, 5));
    EXPECT_NE(focused, QColor(Qt::green));
    EXPECT_NE(focused, QColor(Qt::blue));
}

TEST_F(LabelWithFocusTest, EnterAsksForAnEditAndOtherKeysGoToTheParent)
{
    ASSERT_TRUE(FocusOnLabel());
    QSignalSpy edits(label, &CJXLabelWithFocus::signalEdit);
    // Each code goes as a release straight to the label; only 0x3008 raises signalEdit, and the
    // other four reach the parent in the order sent.
    for (int key : { 0x3008, 0x3000, 0x3003, 0x3009, 0x300F }) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(label, &release);
    }
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(parent.keys, QList<int>({ 0x3000, 0x3003, 0x3009, 0x300F }));
}

TEST_F(LabelWithFocusTest, FocusInShowsTheLabelsMessage)
{
    CJXStatusBarWidget* bar = CJXStatusBarWidget::GetInstance();
    ASSERT_NE(bar, nullptr);
    // A different message first, so the later check proves that focus-in replaced it.
    CJXStatusBarWidget::ShowMessage("before");
    label->m_strStatusBarMessage = "edit the value";
    ASSERT_TRUE(FocusOnLabel());
    EXPECT_EQ(bar->GetCurrentMessage(), QString("edit the value"));
}
