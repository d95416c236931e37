// The measurement details popup: its lines for move and Brixel measurements,
// the standard deviation, the self-closing for other kinds, and its keys.

#include "apps/shaft/measure/CSHMeasurementDetailsPopUp.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "common/CJXKorvathenSensor.h"
#include "frame/tests/ModalTestSupport.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "tests/support/ShippedTexts.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>

#include <functional>

namespace {

// Counts the key events that reach the screen below the popup.
class DetailsKeyCounter : public QObject {
public:
    // Returns true only for key releases, which stops Qt from delivering them any further; every
    // other event passes through untouched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Counted and kept from the screen, which would open its menu or switch screens.
        if (event->type() != QEvent::KeyRelease)
            return false;
        keys << static_cast<QKeyEvent*>(event)->key();
        return true;
    }
    // Key codes in arrival order; repeated keys are kept.
    QList<int> keys;
};

} // namespace

// Opens a measurement screen for every test and adds the popup's texts on top of the fixture's, so
// assertions compare against "text n" strings.
class MeasurementDetailsTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        QMap<int, QString> texts = MeasureTexts();
        for (int n : { 1413, 1414, 1415, 1419, 1785, 1886, 2348, 2349, 2352, 2376, 2378, 2382, 2383, 2626, 2627,
                 2743, 2744, 3251, 3252, 3558 })
            texts.insert(n, QString("text %1").arg(n));
        for (int n : { 2350, 2351, 2379, 2386, 2387, 2388, 2644, 2660, 3110 })
            texts.insert(n, QString("text %1 %2").arg(n).arg("%1"));
        // Text 2407 has two placeholders, so its line shows both numbers, as "text 2407 10 12" in
        // the points test.
        texts.insert(2407, "text 2407 %1 %2");
        k4test::UseEnglishTexts(texts);
        // Every test uses `screen` as the popup's parent, so the test stops here when the screen
        // cannot be made.
        ASSERT_NE(OpenScreen(), nullptr);
    }

    // Runs the popup over the screen; `act` runs after its first paint.
    void Show(CBBaseMeasurement* measurement, const std::function<void(CSHMeasurementDetailsPopUp&)>& act = {})
    {
        CSHMeasurementDetailsPopUp popup(screen);
        // Runs once the popup's modal loop is up. It captures the picture and the label texts
        // before `act` can change them, then leaves the loop if it is still active so that Exec
        // returns.
        k4test::WhenRunning(&popup, [&] {
            shot = popup.grab().toImage();
            lines.clear();
            // This fixed order makes lines[0] the name, lines[2] the range, lines[3] the points,
            // and lines[4] to lines[6] the m_pLWideroam labels the tests index.
            for (QLabel* label : { popup.m_pLName, popup.m_pLDateTime, popup.m_pLRange, popup.m_pLPoints,
                     popup.m_pLWideroam, popup.m_pLWideroamX, popup.m_pLWideroamY })
                lines << label->text();
            serial = popup.m_pLSerialNumber->text();
            sdLabel = popup.m_pLSDValue->text();
            sensorType = popup.m_pLSensorType->text();
            if (act)
                act(popup);
            if (popup.IsModalWindowActive())
                popup.ModalExit(0);
        });
        // Blocks until the modal loop ends. When the callback never runs, `lines` and the other
        // captured fields keep the values of the previous Show.
        popup.Exec(measurement);
    }

    // A Brixel measurement of the sensor type and mode over the angles.
    void Brixel(CBBrixelMeasurement& m, int sensorType, int mode, const QList<double>& angles)
    {
        // Type and mode arrive as plain ints and are cast, so tests can pass values outside the
        // named ones, as mode 7 does.
        m.SetSensorType(CJXKorvathenSensor::ESensorType(sensorType));
        m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
        for (double angle : angles)
            m.AddMeasuredPoint(angle);
        // The same distances the fixture gives the current coupling: 100 to the coupling and 200
        // to the laser.
        m.SetDistanceFromSensorToCoupling(100.0, "100");
        m.SetDistanceFromSensorToLaser(200.0, "200");
    }

    QStringList lines;
    QString serial;
    QString sdLabel;
    QString sensorType;
    QImage shot;
};

// A null measurement shows only the message box with text 2744 and never runs the popup. A manual
// measurement and a Brixel of mode 7 both open it, then it closes itself after the same message.
TEST_F(MeasurementDetailsTest, NullOrOtherMeasurementsSayThatNoDetailsExist)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    CSHMeasurementDetailsPopUp popup(screen);
    bool shown = false;
    k4test::WhenRunning(&popup, [&] { shown = true; });
    popup.Exec(nullptr);
    EXPECT_FALSE(shown);
    EXPECT_EQ(boxes.texts, QStringList { "text 2744" });

    boxes.texts.clear();
    CBManualMeasurement other;
    bool closed = false;
    // WaitFor reports whether the popup left its loop on its own, so `closed` proves the
    // self-closing and not Show's forced exit.
    Show(&other, [&](CSHMeasurementDetailsPopUp& p) {
        closed = k4test::WaitFor([&] { return !p.IsModalWindowActive(); });
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(boxes.texts, QStringList { "text 2744" });

    boxes.texts.clear();
    CBBrixelMeasurement unknownMode;
    Brixel(unknownMode, 1, 7, { 0.0, 90.0 });
    Show(&unknownMode, [&](CSHMeasurementDetailsPopUp& p) {
        closed = k4test::WaitFor([&] { return !p.IsModalWindowActive(); });
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(boxes.texts, QStringList { "text 2744" });
}

TEST_F(MeasurementDetailsTest, MoveMeasurementNamesTheUnchangedDirectionAndTheCoupling)
{
    struct Case {
        double angleX, angleY;
        QString range, points;
    };
    // Each case moves one or both current angles 0.5 away from the initial 1.0. Only Y moved
    // expects range text 2378, only X moved expects points text 2382, and both moved expects range
    // text 2383; the other line stays empty.
    for (const Case& c : { Case { 0.0, 0.5, "text 2378", "" }, Case { 0.5, 0.0, "", "text 2382" },
             Case { 0.5, 0.5, "text 2383", "" } }) {
        SCOPED_TRACE((c.range + c.points).toStdString());
        CBMoveMeasurement move;
        move.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
        move.SetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR, "G1234");
        move.SetInitAngle(DIRECTION_X, 1.0);
        move.SetInitAngle(DIRECTION_Y, 1.0);
        move.SetCurrentAngle(DIRECTION_X, 1.0 + c.angleX);
        move.SetCurrentAngle(DIRECTION_Y, 1.0 + c.angleY);
        Show(&move);
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines[0], "text 1419");
        EXPECT_EQ(lines[2], c.range);
        EXPECT_EQ(lines[3], c.points);
        EXPECT_EQ(lines[4], "text 2379 A-B");
        EXPECT_EQ(serial, "G1234");
        EXPECT_EQ(sensorType, "text 3251");
    }
}

// Sweep modes 1 and 4 put the formatted deviation into lines[4] and leave the label empty. Mode 2
// shows text 2349 there and puts the deviation in the label.
TEST_F(MeasurementDetailsTest, StandardDeviationGoesToTheFifthLineOfSweepsAndToItsLabelOtherwise)
{
    CBBusinessSettings::GetInstance();
    struct Case {
        int mode;
        bool inLine;
    };
    for (const Case c : { Case { 1, true }, Case { 4, true }, Case { 2, false } }) {
        SCOPED_TRACE(c.mode);
        CBBrixelMeasurement m;
        Brixel(m, 1, c.mode, { 0.0, 45.0, 89.9 });
        m.GetEllipse().SetStandardDeviation(0.0125);
        Show(&m);
        const bool metric
            = CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC;
        // The metric expectation is 0.0125 written to three places; otherwise the value is
        // converted with Mm2Mils and formatted the same way.
        const QString sd = QString("text 2644 %1").arg(metric ? "0.013" : QString::number(CJXUnit::Mm2Mils(0.0125), 'f', 3));
        EXPECT_EQ(lines[4], c.inLine ? sd : QString("text 2349"));
        EXPECT_EQ(sdLabel, c.inLine ? QString() : sd);
        // For lines[2] to equal this, the whole line must be "text 2350 89", so the span from 0 to
        // 89.9 shows as 89.
        EXPECT_EQ(lines[2].left(15), "text 2350 89");
    }
    // Without a deviation the sweep says so in its fifth line.
    CBBrixelMeasurement none;
    Brixel(none, 1, 1, { 0.0, 45.0 });
    Show(&none);
    // With no deviation set, the placeholder reads "---".
    EXPECT_EQ(lines[4], "text 2644 ---");
    EXPECT_TRUE(sdLabel.isEmpty());
}

TEST_F(MeasurementDetailsTest, TheShippedRangeLineCarriesItsUnitOnce)
{
    QMap<int, QString> texts = MeasureTexts();
    // Only text 2350 comes from the shipped English texts, so the check covers the real wording
    // and its unit.
    texts.insert(2350, k4test::ShippedEnglishTexts(QString::fromUtf8(K4_SOURCE_DIR)).value(2350));
    k4test::UseEnglishTexts(texts);
    CBBrixelMeasurement m;
    Brixel(m, 1, 1, { 0.0, 45.0, 135.4 });
    Show(&m);
    // The span 0 to 135.4 shows as 135, followed exactly once by the English name of unit 6.
    EXPECT_EQ(lines[2], QString("Range 135%1").arg(CJXUnit::GetEnglishUnit(6)));
}

// Angles that grow turn clockwise on the dial (90 degrees is drawn to the
// right of 0); the shipped words name the turn the dial's arrow shows.
TEST_F(MeasurementDetailsTest, TheShippedRangeLineNamesTheTurnTheDialShows)
{
    const QMap<int, QString> shipped = k4test::ShippedEnglishTexts(QString::fromUtf8(K4_SOURCE_DIR));
    QMap<int, QString> texts = MeasureTexts();
    for (int n : { 2350, 2626, 2627 })
        texts.insert(n, shipped.value(n));
    k4test::UseEnglishTexts(texts);
    struct Case {
        QList<double> angles;
        const char* turn;
    };
    // Rising angles 0, 90, 180 expect the shipped line to end with " clockwise"; falling angles
    // 270, 180, 90 expect " anticlockwise".
    for (const Case& c : { Case { { 0.0, 90.0, 180.0 }, " clockwise" }, Case { { 270.0, 180.0, 90.0 }, " anticlockwise" } }) {
        SCOPED_TRACE(c.turn);
        CBBrixelMeasurement m;
        Brixel(m, 1, 2, c.angles);
        // Brixel sets no direction, so the one CalculateMeasurementDirection derives from the
        // added angles is stored before showing.
        m.SetMeasurementDirection(m.CalculateMeasurementDirection());
        Show(&m);
        EXPECT_TRUE(lines[2].endsWith(QString::fromLatin1(c.turn))) << lines[2].toStdString();
    }
}

TEST_F(MeasurementDetailsTest, PointsTextComparesStoredPointsWithTheAngles)
{
    QList<double> angles;
    for (int k = 0; k < 12; ++k)
        angles << k * 10.0;
    struct Case {
        int stored;
        QString expected;
    };
    // With no stored count, the line gives only the 12 angles; with 10 stored, it names both
    // numbers, the stored count first.
    for (const Case& c : { Case { 0, "text 2660 12" }, Case { 10, "text 2407 10 12" } }) {
        SCOPED_TRACE(c.stored);
        CBBrixelMeasurement m;
        Brixel(m, 2, 1, angles);
        m.SetNumberOfMeasuredPoints(c.stored);
        Show(&m);
        EXPECT_EQ(lines[3], c.expected);
        EXPECT_EQ(sensorType, "text 3252");
    }
}

// Sensor type 6 with one extended point fills lines[4] to lines[6] with texts 2386 to 2388, and
// the serial "undefined" shows as empty.
TEST_F(MeasurementDetailsTest, ExtendedRangeValuesFillTheLastLinesAndTheSerialOfUndefStaysEmpty)
{
    CBBrixelMeasurement m;
    Brixel(m, 6, 2, { 0.0, 90.0 });
    m.SetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR, "undefined");
    m.AddExtendPoint(0.25, -0.5);
    Show(&m);
    EXPECT_EQ(lines[0], "text 1414");
    EXPECT_EQ(lines[4], "text 2386 1");
    EXPECT_TRUE(lines[5].startsWith("text 2387 "));
    EXPECT_TRUE(lines[6].startsWith("text 2388 "));
    EXPECT_TRUE(serial.isEmpty());
    EXPECT_EQ(sensorType, "text 3558");
    // The picture is saved only when K4_SHOT_DIR is set and not empty.
    if (!qEnvironmentVariableIsEmpty("K4_SHOT_DIR"))
        shot.save(qEnvironmentVariable("K4_SHOT_DIR") + "/details_static.png");
}

// In the first Show, a numeric key and then one joystick event show the deviation hint while the
// popup stays open, and a second joystick event closes it. In the second Show, a posted key closes
// the popup, and the screen's filter must see its release.
TEST_F(MeasurementDetailsTest, DigitSevenThenRightShowsTheDeviationOtherKeysClose)
{
    DetailsKeyCounter counter;
    screen->installEventFilter(&counter);
    CBBrixelMeasurement m;
    Brixel(m, 1, 1, { 0.0, 90.0 });
    m.SetStandardDeviation(1.5);
    QString hint;
    bool openAfterHint = false;
    Show(&m, [&](CSHMeasurementDetailsPopUp& p) {
        EXPECT_TRUE(p.OnNumericKey(0x3015));
        EXPECT_TRUE(p.OnJoystick(0x3001));
        hint = HintText();
        openAfterHint = p.IsModalWindowActive();
        EXPECT_TRUE(p.OnJoystick(0x3001));
        EXPECT_FALSE(p.IsModalWindowActive());
    });
    EXPECT_TRUE(openAfterHint);
    const bool metric = CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC;
    // A stored deviation of 1.5 is expected as 0.015 in metric; otherwise it is converted with
    // Mm2Mils.
    EXPECT_EQ(hint, QString("text 2644 %1").arg(metric ? "0.015" : QString::number(CJXUnit::Mm2Mils(0.015), 'f', 3)));
    // Hidden before the second Show so the first hint cannot carry into it.
    CJXHintWidget::HideMessage();

    Show(&m, [&](CSHMeasurementDetailsPopUp& p) {
        k4test::PostKeys(&p, { 0x300D });
        k4test::WaitFor([&] { return !p.IsModalWindowActive(); });
    });
    // Delivers pending events so the key release reaches the counter before the filter is removed.
    QCoreApplication::processEvents();
    screen->removeEventFilter(&counter);
    EXPECT_TRUE(counter.keys.contains(0x300D));
}

TEST_F(MeasurementDetailsTest, MeasuredRangeIsColouredByQuality)
{
    struct Case {
        QList<double> angles;
        const char* colour;
    };
    // A point of the dial 20 degrees into the measured range.
    const QPoint probe(93 + 8, 30 + 102 - 23);
    // Two angles expect red, three yellow, four green, and no angles white.
    for (const Case& c : { Case { { 0.0, 90.0 }, "red" }, Case { { 0.0, 30.0, 65.0 }, "yellow" },
             Case { { 0.0, 30.0, 60.0, 90.0 }, "green" }, Case { {}, "white" } }) {
        SCOPED_TRACE(c.colour);
        CBBrixelMeasurement m;
        Brixel(m, 1, 2, c.angles);
        Show(&m);
        ASSERT_FALSE(shot.isNull());
        // One pixel inside the dial decides the colour by which channels exceed 200: all three
        // means white, red and green mean yellow, red alone means red, green alone means green.
        const QColor pixel = shot.pixelColor(probe);
        const bool r = pixel.red() > 200;
        const bool g = pixel.green() > 200;
        const bool b = pixel.blue() > 200;
        const QString seen = r && g && b ? "white" : r && g ? "yellow" : r ? "red" : g ? "green" : "other";
        EXPECT_EQ(seen, QString(c.colour)) << pixel.name().toStdString();
    }
}

TEST_F(MeasurementDetailsTest, ASweepsDialShowsItsCoveredSectorsAStaticOneItsPoints)
{
    // A sweep's readings every 3 degrees over 240 degrees: one covered
    // sector, not 80 ticks that blacken the dial.
    QList<double> sweep;
    // Angles 10, 13, …, 247: 80 readings.
    for (double angle = 10.0; angle < 250.0; angle += 3.0)
        sweep << angle;
    struct Case {
        int mode;
        QList<double> angles;
        int drawn;
    };
    // Sweep modes 1 and 4 expect the 80 readings counted as one point; mode 2 expects each of its
    // 4 angles.
    for (const Case& c : { Case { 1, sweep, 1 }, Case { 4, sweep, 1 }, Case { 2, { 0.0, 10.0, 20.0, 95.0 }, 4 } }) {
        SCOPED_TRACE(c.mode);
        CBBrixelMeasurement m;
        Brixel(m, 1, c.mode, c.angles);
        int drawn = -1;
        // `drawn` stays -1 when the callback never runs, which fails every case.
        Show(&m, [&](CSHMeasurementDetailsPopUp& popup) { drawn = popup.m_pMeasurementProgress->GetNumberOfPoints(); });
        EXPECT_EQ(drawn, c.drawn);
    }
}
