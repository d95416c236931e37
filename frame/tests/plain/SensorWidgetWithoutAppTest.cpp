// Widgets shown before the application object exists: a plain QApplication.

#include "frame/app/CJXApplication.h"
#include "frame/widgets/CJXSensorWidget.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace {

// Every Qt message issued while the handler is installed, collected so a failure can print them.
QStringList s_sensorWidgetPlainMessages;

void SensorWidgetPlainHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_sensorWidgetPlainMessages << message;
}

// Minimal sensor widget that counts OnSensorChanged calls and paints nothing.
class SensorWidgetPlain : public CJXSensorWidget {
public:
    void OnSensorChanged(long, long, CJXValueSet, bool) override { ++events; }
    void PaintWidget(QPainter&, const QRect&) override { }
    int events = 0;
};

} // namespace

TEST(SensorWidgetWithoutAppTest, ShowsAndHidesWithoutConnectingOrReporting)
{
    // The test depends on no CJXApplication having been created in this process.
    ASSERT_EQ(CJXApplication::GetApp(), nullptr);
    s_sensorWidgetPlainMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&SensorWidgetPlainHandler);
    {
        // The widget lives in its own scope, so messages from its destruction are captured before
        // the previous handler comes back.
        SensorWidgetPlain widget;
        widget.show();
        widget.hide();
        widget.show();
        // The slot must reach the override exactly once, even without an application object.
        widget.slotSensorChanged(1, 2, CJXValueSet(), true);
        EXPECT_EQ(widget.events, 1);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(s_sensorWidgetPlainMessages.isEmpty())
        << s_sensorWidgetPlainMessages.join("\n").toStdString();
}
