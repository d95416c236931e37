/*
 * Checks that a CJXSensorWidget receives the receiver's signalSensorChanged only while it and its
 * window are visible, and only once per emission even after repeated show() calls.
 * SensorWidgetRecorder logs each call's ids and done flag, ignores the value set and paints
 * nothing.
 */
#include "frame/tests/AppFixture.h"
#include "frame/widgets/CJXSensorWidget.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPainter>
#include <QRect>

namespace {

// Records the sensor events it receives.
class SensorWidgetRecorder : public CJXSensorWidget {
public:
    void OnSensorChanged(long interfaceId, long taskId, CJXValueSet, bool done) override
    {
        events << Event { interfaceId, taskId, done };
    }
    void PaintWidget(QPainter&, const QRect&) override { }
    struct Event {
        long interfaceId;
        long taskId;
        bool done;
    };
    QList<Event> events;
};

} // namespace

class SensorWidgetTest : public AppFixture { };

TEST_F(SensorWidgetTest, ReceivesSensorEventsOnlyWhileShownAndEachOnce)
{
    SensorWidgetRecorder widget;
    // Emissions 1 and 3 come while the widget is hidden and are lost; 2, 4 and 5 arrive, with 5
    // received once despite the second show(), so there are three events.
    emit receiver->signalSensorChanged(1, 1, CJXValueSet(), false);
    widget.show();
    emit receiver->signalSensorChanged(2, 7, CJXValueSet(), true);
    widget.hide();
    emit receiver->signalSensorChanged(3, 1, CJXValueSet(), false);
    widget.show();
    emit receiver->signalSensorChanged(4, 9, CJXValueSet(), false);
    // Showing a shown widget again connects nothing more.
    widget.show();
    emit receiver->signalSensorChanged(5, 1, CJXValueSet(), true);
    ASSERT_EQ(widget.events.size(), 3);
    EXPECT_EQ(widget.events[0].interfaceId, 2);
    EXPECT_EQ(widget.events[0].taskId, 7);
    EXPECT_TRUE(widget.events[0].done);
    EXPECT_EQ(widget.events[1].interfaceId, 4);
    EXPECT_FALSE(widget.events[1].done);
    EXPECT_EQ(widget.events[2].interfaceId, 5);
}

TEST_F(SensorWidgetTest, AChildFollowsItsWindowsVisibility)
{
    QWidget window;
    // The window owns the child through setParent and deletes it.
    auto* widget = new SensorWidgetRecorder;
    widget->setParent(&window);
    window.show();
    emit receiver->signalSensorChanged(1, 1, CJXValueSet(), false);
    widget->hide();
    emit receiver->signalSensorChanged(2, 1, CJXValueSet(), false);
    widget->show();
    window.hide();
    // The child is shown again but its window is hidden, so event 3 is lost.
    emit receiver->signalSensorChanged(3, 1, CJXValueSet(), false);
    window.show();
    emit receiver->signalSensorChanged(4, 1, CJXValueSet(), false);
    ASSERT_EQ(widget->events.size(), 2);
    EXPECT_EQ(widget->events[0].interfaceId, 1);
    EXPECT_EQ(widget->events[1].interfaceId, 4);
}
