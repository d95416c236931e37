#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXModalWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

// Ends its run with 5 on Enter; tells how many runs are inside their loops.
class ModalTestWindow : public CJXModalWindow {
public:
    void PaintWidget(QPainter&, const QRect&) override { }
    explicit ModalTestWindow(QWidget* parent)
        : CJXModalWindow(parent, Qt::SubWindow)
    {
    }
    bool OnHardKey(int key) override
    {
        if (key != 0x3008)
            return false;
        ModalExit(5);
        return true;
    }
    static int Runs() { return s_iModalInUse; }
    // Ends the loop as the application's end would, without ModalExit.
    void EndLoopFromOutside()
    {
        if (m_pEventLoop)
            m_pEventLoop->exit(0);
    }
};

// Runs `step` once the modal loop is running.
void ModalTestDuringRun(std::function<void()> step)
{
    QTimer::singleShot(0, step);
}

} // namespace

TEST(ModalWindowTest, ExitFromAKeyHandlerGivesTheResult)
{
    QWidget screen;
    screen.resize(320, 240);
    screen.show();
    ModalTestWindow popup(&screen);
    bool checked = false;
    ModalTestDuringRun([&] {
        EXPECT_TRUE(CJXModalWindow::IsModalWindowInUse());
        EXPECT_TRUE(popup.IsModalWindowActive());
        EXPECT_TRUE(popup.isVisible());
        EXPECT_EQ(ModalTestWindow::Runs(), 1);
        // A second run of the same widget refuses at once.
        EXPECT_EQ(popup.ModalExec(), -1);
        EXPECT_EQ(ModalTestWindow::Runs(), 1);
        checked = true;
        CJXWidgetInterface::SendKeyEvent(&popup, 0x3008, 1);
    });
    EXPECT_EQ(popup.ModalExec(), 5);
    EXPECT_TRUE(checked);
    EXPECT_EQ(popup.GetModalResult(), 5);
    EXPECT_FALSE(popup.IsModalWindowActive());
    EXPECT_FALSE(CJXModalWindow::IsModalWindowInUse());
    EXPECT_FALSE(popup.isVisible());

    // Each run starts at 0: a loop ended from outside gives 0.
    ModalTestDuringRun([&] { popup.EndLoopFromOutside(); });
    EXPECT_EQ(popup.ModalExec(), 0);
    EXPECT_EQ(popup.GetModalResult(), 0);
}

TEST(ModalWindowTest, NestedRunsCountTwice)
{
    QWidget screen;
    screen.resize(320, 240);
    screen.show();
    ModalTestWindow outer(&screen);
    ModalTestWindow inner(&screen);
    int innerResult = 99;
    ModalTestDuringRun([&] {
        ModalTestDuringRun([&] {
            EXPECT_EQ(ModalTestWindow::Runs(), 2);
            EXPECT_TRUE(outer.IsModalWindowActive());
            EXPECT_TRUE(inner.IsModalWindowActive());
            inner.ModalExit(3);
        });
        innerResult = inner.ModalExec();
        EXPECT_EQ(ModalTestWindow::Runs(), 1);
        EXPECT_TRUE(CJXModalWindow::IsModalWindowInUse());
        outer.ModalExit(4);
    });
    EXPECT_EQ(outer.ModalExec(), 4);
    EXPECT_EQ(innerResult, 3);
    EXPECT_EQ(ModalTestWindow::Runs(), 0);

    // Without a run, ModalExit only hides and keeps the result.
    outer.show();
    outer.ModalExit(8);
    EXPECT_FALSE(outer.isVisible());
    EXPECT_EQ(outer.GetModalResult(), 8);
}

TEST(ModalWindowTest, FocusGoesBackOnlyToAWidgetThatStillExists)
{
    QWidget screen;
    screen.resize(320, 240);
    auto* field = new QLineEdit(&screen);
    auto* other = new QLineEdit(&screen);
    screen.show();
    QApplication::setActiveWindow(&screen);
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    ModalTestWindow popup(&screen);
    ModalTestDuringRun([&] {
        EXPECT_EQ(QApplication::focusWidget(), &popup);
        popup.ModalExit(1);
    });
    EXPECT_EQ(popup.ModalExec(), 1);
    EXPECT_EQ(QApplication::focusWidget(), field);

    // The screen behind is rebuilt during the run.
    QPointer<QLineEdit> watched(field);
    ModalTestDuringRun([&] {
        delete field;
        popup.ModalExit(2);
    });
    EXPECT_EQ(popup.ModalExec(), 2);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(other->isVisible());
}

TEST(ModalWindowTest, ARunningBoxIsNeverCovered)
{
    QWidget screen;
    screen.resize(320, 240);
    screen.show();
    ModalTestWindow popup(&screen);
    // A label the screen raised over its drawing after the box was made.
    QLabel label(QStringLiteral("Centred"), &screen);
    label.show();
    label.raise();
    int boxPlace = -1;
    int labelPlace = -1;
    int hintPlace = -1;
    ModalTestDuringRun([&] {
        // A hint that comes during the run stays below the box.
        CJXHintWidget::ShowMessage(&screen, QStringLiteral("Turn the shafts steadily"), false, 0, true);
        const QObjectList stacked = screen.children(); // lowest first
        boxPlace = stacked.indexOf(&popup);
        labelPlace = stacked.indexOf(&label);
        for (QObject* child : stacked)
            if (qobject_cast<CJXHintWidget*>(child))
                hintPlace = stacked.indexOf(child);
        popup.ModalExit(0);
    });
    popup.ModalExec();
    CJXHintWidget::HideMessage();
    EXPECT_GT(boxPlace, labelPlace);
    ASSERT_GE(hintPlace, 0);
    EXPECT_LT(hintPlace, boxPlace);
}
