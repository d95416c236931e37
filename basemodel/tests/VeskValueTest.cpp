/*
 * Tests for CJXVeskValue, a wrapper whose public m_Value holds a CBValue. Once its signals are
 * wired, each modification of that value is passed on as two signalValueChanged emissions, the
 * number first and then the formatted text. The fixture maps text ids to the unit labels the
 * expected strings end in, and registers the DOUBLE type name so string-based connections and
 * QSignalSpy can use it. Recorder logs both signals in order, so the tests can check the pairs,
 * when wiring happens through ConnectSignals or copying, and how a wrapped CBValue's
 * representation is reduced.
 */
#include "basemodel/CJXVeskValue.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

class VeskValueTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts end in these labels, so formatting looks them up through these ids.
        k4test::UseEnglishTexts(
            { { 256, "C" }, { 258, "F" }, { 257, "deg" }, { 263, "rad" }, { 261, "mm" } });
        qRegisterMetaType<double>("DOUBLE");
        m_settings = std::make_unique<k4test::UnitSettings>();
    }
    // Destroys the settings at the end of each test, so no test sees another test's unit choices.
    void TearDown() override { m_settings.reset(); }

    std::unique_ptr<k4test::UnitSettings> m_settings;
};

// Every emission of either signal, in order, as "n:<number>" or "t:<text>".
class Recorder : public QObject {
public:
    // qOverload picks each overload of signalValueChanged. The connections use this as context, so
    // they end when the recorder is destroyed. arg(double) uses the shortest general form: 20
    // gives "n:20".
    explicit Recorder(CJXVeskValue& value)
    {
        connect(&value, qOverload<DOUBLE>(&CJXVeskValue::signalValueChanged), this,
            [this](double n) { events << QString("n:%1").arg(n); });
        connect(&value, qOverload<QString>(&CJXVeskValue::signalValueChanged), this,
            [this](const QString& t) { events << "t:" + t; });
    }
    QStringList events;
};

} // namespace

// A default wrapper holds the undefined marker number -999.666 with no representation and shows
// "---"; the representation argument sets only the representation.
TEST_F(VeskValueTest, NewValueShowsUndefined)
{
    CJXVeskValue value;
    EXPECT_EQ(value.GetFormatedString(), QString("---"));
    EXPECT_EQ(value.m_Value.GetValue(), -999.666);
    EXPECT_EQ(value.m_Value.GetRepresenting(), CBBaseValue::REPRESENTATION_NONE);

    CJXVeskValue angle(CBBaseValue::REPRESENTATION_ANGLE);
    EXPECT_EQ(angle.GetFormatedString(), QString("---"));
    EXPECT_EQ(angle.m_Value.GetRepresenting(), CBBaseValue::REPRESENTATION_ANGLE);
}

// Temperatures and angles get a space and the unit label after the number; distances and plain
// numbers get none. Example: 12.5 C in Fahrenheit settings is 12.5 * 9 / 5 + 32 = 54.5, giving
// "54.5 F". Numbers use six significant digits, so 1234567 becomes "1.23457e+06".
TEST_F(VeskValueTest, TextCarriesTheUnitOfTemperaturesAndAngles)
{
    struct Case {
        CBBaseValue::ERepresentation representation;
        double internal;
        CJXUnit::ETemperatureUnit temperature;
        CJXUnit::EAngleUnit angle;
        CJXUnit::ESystemDistanceUnit distance;
        const char* text;
    } cases[] = {
        { CBBaseValue::REPRESENTATION_TEMPERATURE, 12.5, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE,
            CJXUnit::SYSTEM_METRIC, "12.5 C" },
        { CBBaseValue::REPRESENTATION_TEMPERATURE, 12.5, CJXUnit::TEMPERATURE_FAHRENHEIT,
            CJXUnit::ANGLE_DEGREE, CJXUnit::SYSTEM_METRIC, "54.5 F" },
        { CBBaseValue::REPRESENTATION_ANGLE, 90.0, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE,
            CJXUnit::SYSTEM_METRIC, "90 deg" },
        { CBBaseValue::REPRESENTATION_ANGLE, 90.0, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_RAD,
            CJXUnit::SYSTEM_METRIC, "1.5708 rad" },
        // Distances and plain numbers have no unit on these displays.
        { CBBaseValue::REPRESENTATION_DISTANCE, 12.5, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE,
            CJXUnit::SYSTEM_METRIC, "12.5" },
        { CBBaseValue::REPRESENTATION_DISTANCE, 25.4, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE,
            CJXUnit::SYSTEM_INCH_MILS, "1" },
        { CBBaseValue::REPRESENTATION_NONE, 12.5, CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::ANGLE_RAD,
            CJXUnit::SYSTEM_INCH_MILS, "12.5" },
        // Six significant digits.
        { CBBaseValue::REPRESENTATION_NONE, 123456.789, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE,
            CJXUnit::SYSTEM_METRIC, "123457" },
        { CBBaseValue::REPRESENTATION_NONE, 1234567.0, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE,
            CJXUnit::SYSTEM_METRIC, "1.23457e+06" },
        { CBBaseValue::REPRESENTATION_TEMPERATURE, -0.0000123456789, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, CJXUnit::SYSTEM_METRIC, "-1.23457e-05 C" },
    };
    for (const Case& c : cases) {
        (*m_settings)->temperature = c.temperature;
        (*m_settings)->angle = c.angle;
        (*m_settings)->distance = c.distance;
        CJXVeskValue value(c.representation);
        value.m_Value = c.internal;
        EXPECT_EQ(value.GetFormatedString(), QString(c.text)) << c.text;
    }
}

// ConnectSignals is called twice, yet each change yields exactly one number-then-text pair, so a
// repeated call does not double the emissions.
TEST_F(VeskValueTest, EachChangeEmitsNumberThenText)
{
    CJXVeskValue value(CBBaseValue::REPRESENTATION_TEMPERATURE);
    value.ConnectSignals();
    value.ConnectSignals();
    Recorder recorder(value);

    // One pair for each notification of the model value.
    value.m_Value.SetValueAndStringIfNeeded(20.0, QString());
    EXPECT_EQ(recorder.events, QStringList({ "n:20", "t:20 C" }));
    value.m_Value.SetValueAndStringIfNeeded(20.0, QString()); // no change, no signal
    EXPECT_EQ(recorder.events.size(), 2);

    recorder.events.clear();
    // The marker number with the empty-string text emits the number as is and "---" as text.
    value.m_Value.SetValueAndString(-999.666, CBBaseValue::EMPTY_STRING);
    EXPECT_EQ(recorder.events, QStringList({ "n:-999.666", "t:---" }));

    // Connected by the signature names the rest of the system uses.
    QSignalSpy number(&value, SIGNAL(signalValueChanged(DOUBLE)));
    QSignalSpy text(&value, SIGNAL(signalValueChanged(QString)));
    ASSERT_TRUE(number.isValid());
    value.m_Value.SetValueAndStringIfNeeded(7.25, QString());
    ASSERT_EQ(number.count(), 1);
    EXPECT_EQ(number[0][0].toDouble(), 7.25);
    ASSERT_EQ(text.count(), 1);
    EXPECT_EQ(text[0][0].toString(), QString("7.25 C"));
}

// The first assignment may emit more than one pair, so only the last two events are checked. A
// second, equal assignment emits nothing.
TEST_F(VeskValueTest, AssignmentEmitsOnlyWhenTheValueDiffers)
{
    CJXVeskValue source(CBBaseValue::REPRESENTATION_ANGLE);
    source.m_Value = 45.0;
    CJXVeskValue target(CBBaseValue::REPRESENTATION_ANGLE);
    Recorder recorder(target);
    target = source;
    EXPECT_EQ(target.m_Value.GetValue(), 45.0);
    ASSERT_FALSE(recorder.events.isEmpty());
    EXPECT_EQ(recorder.events.mid(recorder.events.size() - 2), QStringList({ "n:45", "t:45 deg" }));
    recorder.events.clear();
    target = source;
    EXPECT_TRUE(recorder.events.isEmpty());
}

// The copy constructor copies the number but leaves the copy unwired: changes emit nothing until
// ConnectSignals, which returns true once the wiring is made.
TEST_F(VeskValueTest, CopyIsNotWiredUntilConnected)
{
    CJXVeskValue source(CBBaseValue::REPRESENTATION_TEMPERATURE);
    source.m_Value = 30.0;
    auto copy = std::make_unique<CJXVeskValue>(source);
    EXPECT_EQ(copy->m_Value.GetValue(), 30.0);
    EXPECT_EQ(copy->GetFormatedString(), QString("30 C"));

    Recorder recorder(*copy);
    copy->m_Value.SetValueAndStringIfNeeded(31.0, QString());
    EXPECT_TRUE(recorder.events.isEmpty());
    ASSERT_TRUE(copy->ConnectSignals());
    copy->m_Value.SetValueAndStringIfNeeded(32.0, QString());
    EXPECT_EQ(recorder.events, QStringList({ "n:32", "t:32 C" }));

    CJXVeskValue unwired(source);
    unwired.DisconnectSignals(); // nothing to disconnect: harmless
    copy.reset();
}

// Building from a CBValue keeps temperature and angle representations and turns all others into
// NONE. It copies the number but not the typed text, and the new wrapper is wired at once, so one
// change emits a pair.
TEST_F(VeskValueTest, WrapsModelValueKeepingTemperaturesAndAngles)
{
    struct Case {
        CBBaseValue::ERepresentation source;
        CBBaseValue::ERepresentation wrapped;
    } cases[] = {
        { CBBaseValue::REPRESENTATION_TEMPERATURE, CBBaseValue::REPRESENTATION_TEMPERATURE },
        { CBBaseValue::REPRESENTATION_ANGLE, CBBaseValue::REPRESENTATION_ANGLE },
        { CBBaseValue::REPRESENTATION_DISTANCE, CBBaseValue::REPRESENTATION_NONE },
        { CBBaseValue::REPRESENTATION_TEMPERATURE_DIFFERENCE, CBBaseValue::REPRESENTATION_NONE },
        { CBBaseValue::REPRESENTATION_HUNDREDTH_MM, CBBaseValue::REPRESENTATION_NONE },
    };
    for (const Case& c : cases) {
        CBValue model;
        model.SetRepresenting(c.source);
        model.SetValueAndStringIfNeeded(15.0, "fifteen");
        CJXVeskValue value(model);
        EXPECT_EQ(value.m_Value.GetRepresenting(), c.wrapped) << c.source;
        EXPECT_EQ(value.m_Value.GetValue(), model.GetValue()) << c.source;
        // The entered text is not taken: the number's own text shows.
        EXPECT_EQ(value.m_Value.GetEnteredString(), value.m_Value.GetString(false)) << c.source;

        Recorder recorder(value);
        value.m_Value.SetValueAndStringIfNeeded(16.0, QString());
        EXPECT_EQ(recorder.events.size(), 2) << c.source;
    }
}
