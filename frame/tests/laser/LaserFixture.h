/*
 * Gives the laser display tests a common base on top of the device layer test. Each test gets a
 * display scheme read from a fresh data directory under the test sysroot, pictures written there
 * as plain coloured rectangles, channel 0 as the current measurement channel, and English texts
 * for the ids the widgets show. Scripts describe a test device's type, area widths and
 * centred-area shape. The Put helpers install a script in the test family, add a device on a cable
 * or radio port and bind channel 0 to it. LaserPaintRecorder watches a widget's paint events so
 * tests can check which region was repainted.
 */
#pragma once

// The laser displays' tests: a display scheme over pictures the test writes,
// and the device layer's test family, whose devices the tests put on the
// current measurement channel.

#include "common/CJXPort.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devproto/CMDCommon.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>

#include <limits>

class LaserFixture : public devtest::DeviceLayerTest {
protected:
    // The base SetUp runs first, and the old scheme is dropped and DBDIR set before InitScheme, so
    // the scheme reads this directory; the 8 x 8 picture for id 0 is written only once the scheme
    // exists to give its path.
    void SetUp() override
    {
        devtest::DeviceLayerTest::SetUp();
        CDSDisplayScheme::RemoveScheme();
        m_data = k4test::Sysroot() + "/laser";
        QDir().mkpath(m_data + "/images");
        qputenv("DBDIR", m_data.toLocal8Bit());
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        WritePicture(0, QSize(8, 8), QColor(255, 0, 255));
        CJXSensorApplication::SetCurrentMeasurementChannel(CJXSensorApplication::CHANNEL_0);
        k4test::UseEnglishTexts(
            { { 183, "Laser off" }, { 268, "Initialising" }, { 269, "Centred" }, { 1846, "Laser too bright" },
                { 1852, "TEMPERATURE WARNING!!" }, { 1931, "Adjust the prism" }, { 2582, "Sensor %1" },
                { 2797, "Turn the prism" }, { 3296, "Adjust the sensor" }, { 3520, "Move the sensor" } });
    }
    void TearDown() override
    {
        // Undoes SetUp in the reverse order, leaving the device layer's own teardown for last.
        CDSDisplayScheme::RemoveScheme();
        qunsetenv("DBDIR");
        devtest::DeviceLayerTest::TearDown();
    }

    void WritePicture(long id, const QSize& size, const QColor& colour) const
    {
        // The file name comes from the scheme's pixmap path for the id; a failed ASSERT here
        // returns only from this helper, with the test marked as failed.
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        ASSERT_FALSE(path.isEmpty()) << std::hex << id;
        ASSERT_TRUE(k4test::WriteImage(path, size, colour)) << path.toStdString();
    }

    static devtest::TestDeviceScript Script(double endWidth, double centredWidth,
        CMDCommon::EAreaShape centredShape = CMDCommon::AREA_SHAPE_CIRCLE,
        CMDCommon::EDeviceType type = CMDCommon::DEVICE_TYPE_BRIXEL)
    {
        // Only the reported type, the area widths of the end and centred positions and the centred
        // area's shape are set; the rest of the script keeps its defaults.
        devtest::TestDeviceScript script;
        script.reportedType = type;
        script.areaWidths[CMDCommon::LASER_POSITION_END] = endWidth;
        script.areaWidths[CMDCommon::LASER_POSITION_CENTERED] = centredWidth;
        script.areaShapes[CMDCommon::LASER_POSITION_CENTERED] = centredShape;
        return script;
    }

    // A device of the script's type on a cable port, on the current channel.
    void PutCableSensor(const devtest::TestDeviceScript& script)
    {
        families.Install(script.reportedType, script);
        // A negative id means the model refused the device, and the helper stops there.
        const int id = CMDSensorModel::GetInstance()->AddDevice(script.reportedType, CJXPort::PORT_RS232_1);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
    }

    // The same on radio port 256 with a Bluetooth name.
    void PutRadioSensor(const devtest::TestDeviceScript& script, const QString& name)
    {
        families.Install(script.reportedType, script);
        CMDDeviceDescription description(script.reportedType);
        description.StorePort(CJXPort::PORT_RADIO_FIRST);
        description.StoreBluetoothAddress(0x0012345678ABLL);
        description.StoreBluetoothName(name);
        // Unlike the cable helper, the device enters through a description, which carries the
        // radio port, address and name that the name tests read.
        const int id = CMDDeviceManager::GetInstance()->AddDeviceDescription(description, false);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
    }

    static double NaN() { return std::numeric_limits<double>::quiet_NaN(); }

    QString m_data;
};

// Records the rectangles of the paint events a widget receives.
class LaserPaintRecorder : public QObject {
public:
    explicit LaserPaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the widget paint as usual; the recorder only watches.
        return false;
    }
    QRegion Painted() const
    {
        QRegion all;
        for (const QRegion& region : regions)
            all += region;
        return all;
    }
    QList<QRegion> regions;
};
