/*
 * Checks the sensor type telegram against the Brixel simulator: the fixed request frame, how name
 * and version answers are classified, how the version text splits into major and minor parts, and
 * the 30-character cut on printable runs. It also checks the outcome for short, damaged, partial
 * and noisy answers. The simulator is switched to Gyrenta framing first, because a plain one
 * answers nothing. The last test shows the simulator staying silent until the software type is
 * asked, then serving the mode and internal parameter telegrams.
 */
#include "devproto/CMDBrixelCommandSoftwareTypeTelegram.h"
#include "devproto/CMDBrixelInternalParametersTelegram.h"
#include "devproto/CMDBrixelModeTelegram.h"
#include "devproto/CMDBrixelValidateSensorTypeTelegram.h"
#include "devproto/CMDCommon.h"
#include "tests/sim/brixel/BrixelSimulator.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace {

using k4test::BrixelSimulator;

// The sensor's answer to the type question, parsed as a whole.
int SensorTypeAsk(BrixelSimulator& sensor, CMDBrixelValidateSensorTypeTelegram& telegram)
{
    // Sends the request through the simulator and parses the whole reply in one call, returning
    // what ParseAnswer returns.
    const QByteArray answer = sensor.Respond(*telegram.CreateRequest());
    return telegram.ParseAnswer(answer);
}

} // namespace

// A fresh telegram has a 300 timeout, CRC type 1, header type 0, no supported values, null texts
// and sensor type 0.
TEST(BrixelSensorTypeTest, RequestAndFreshState)
{
    CMDBrixelValidateSensorTypeTelegram telegram;
    EXPECT_EQ(telegram.GetAnswerTimeout(), 300);
    EXPECT_EQ(telegram.GetAnswerCrcChecksumType(), 1);
    EXPECT_EQ(telegram.GetAnswerHeaderType(), 0);
    EXPECT_TRUE(CMDBrixelValidateSensorTypeTelegram::GetSupportedValuesSet().IsClear());
    EXPECT_TRUE(telegram.m_SensorTypeName.isNull());
    EXPECT_TRUE(telegram.m_VersionNumber.isNull());
    EXPECT_EQ(telegram.m_iSensorType, 0);
    // The request is a fixed 10-byte frame; setting an address afterwards leaves it byte for byte
    // the same.
    const QByteArray expected("\x00\x00\x00\x01\x02\x58\x76\x2B\x44\x31", 10);
    EXPECT_EQ(*telegram.CreateRequest(), expected);
    // Whatever address was set, the question goes to any sensor.
    telegram.SetAddress(3);
    EXPECT_EQ(*telegram.CreateRequest(), expected);
}

TEST(BrixelSensorTypeTest, AnswersOfTheSimulatedSensorClassify)
{
    // Each case gives the name and version the simulator reports, plus the expected type (1 for
    // Brixel, 2 for Gyrenta, 0 for neither) and the upgrade-error and Lumovex flags.
    struct {
        const char* name;
        const char* version;
        int type;
        bool upgradeError;
        bool lumovex;
    } const cases[] = {
        { "Tolvak", "2.17/1.4", 1, false, false },
        { "Tolvak", "2.17/1.3", 1, false, false },
        { "Tolvak", "2.17/1.1", 1, false, false },
        // Text comparison: "1.10" holds "1.1", "2.0" is not below "1.4".
        { "Tolvak", "2.17/1.10", 1, false, false },
        { "Tolvak", "2.17/2.0", 1, false, false },
        { "Tolvak", "2.17/1.2", 0, false, true },
        { "Tolvak", "2.17/1.0", 0, false, true },
        { "GYRE_4", "2.10/1.0", 2, false, false },
        { "GYRE_4", "V2.10", 2, false, false },
        { "Tolvak", "2.10/1.4", 0, false, true },
        { "Tolvak_BOOT", "2.17/1.2", 0, true, true },
        { "Tolvak_BOOT", "1.00", 0, true, true },
        { "Tolvak_BOOT", "2.17/1.4", 1, false, false },
        { "Tolvak", "2.17", 0, false, true },
        { "Tolvak", "2.17/x1.4", 0, false, true },
        { "OTHER", "2.17/1.4", 0, false, false },
        { "tolvak", "2.17/1.4", 0, false, false },
    };
    // The cases show that the name must match exactly, including case: "tolvak" and "OTHER" are
    // neither type nor Lumovex. A missing or non-numeric minor on a Tolvak name gives Lumovex.
    // Tolvak_BOOT counts as Brixel only with a minor the plain name would accept.
    BrixelSimulator sensor;
    sensor.SetGyrentaFraming(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.name, c.version).toStdString());
        sensor.SetSensorType(c.name, c.version);
        CMDBrixelValidateSensorTypeTelegram telegram;
        const QByteArray answer = sensor.Respond(*telegram.CreateRequest());
        // A good answer is consumed whole, so ParseAnswer returns its full byte count.
        EXPECT_EQ(telegram.ParseAnswer(answer), answer.size());
        EXPECT_EQ(telegram.m_SensorTypeName, QString(c.name));
        EXPECT_EQ(telegram.m_VersionNumber, QString(c.version));
        EXPECT_EQ(telegram.m_iSensorType, c.type);
        EXPECT_EQ(telegram.IsBrixelDevice(), c.type == 1);
        EXPECT_EQ(telegram.IsGyrentaDevice(), c.type == 2);
        EXPECT_EQ(telegram.IsBrixelUpgradeErrorDevice(), c.upgradeError);
        EXPECT_EQ(telegram.IsLumovexDevice(), c.lumovex);
    }
    // The question was framed as the sensor expects.
    const QList<BrixelSimulator::Request> requests = sensor.Requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests.last().gyrentaFramed);
    EXPECT_TRUE(requests.last().crcOk);
    EXPECT_EQ(requests.last().command, QByteArray("v"));
}

TEST(BrixelSensorTypeTest, MajorAndMinorVersionTexts)
{
    // Each case pairs a version text with its expected major text and its minor text, or null for
    // no minor.
    struct {
        const char* version;
        const char* major; // null: a null text
        const char* minor;
    } const cases[] = {
        { "2.17/1.4", "2.17", "1.4" },
        { "V2.17/1.10", "2.17", "1.10" },
        { ".5/1.4", "0.5", "1.4" },
        { "2.17", "2.17", nullptr },
        { "2.17/", "2.17", nullptr },
        { "2.17/a", "2.17", nullptr },
        { "2.x/1.4", "2.x", nullptr },
        { "2.17/1.4b", "2.17", "1.4" },
        { "2.17/1.4.2", "2.17", "1.4" },
        { "/1.4", "1.4", nullptr },
    };
    // The cases show that a leading V is dropped, a leading dot gets a 0 in front, the minor keeps
    // only digits and one dot, and a minor that is empty or starts with a letter is null. Without
    // a slash there is no minor; "/1.4" gives major "1.4" and no minor.
    for (const auto& c : cases) {
        CMDBrixelValidateSensorTypeTelegram telegram;
        telegram.m_VersionNumber = QString(c.version);
        EXPECT_EQ(telegram.GetMajorVersion(), QString(c.major)) << c.version;
        EXPECT_EQ(telegram.GetMinorVersion().isNull(), c.minor == nullptr) << c.version;
        if (c.minor) {
            EXPECT_EQ(telegram.GetMinorVersion(), QString(c.minor)) << c.version;
        }
    }
    // With no version text both parts are null, and TakeSensorType leaves the type at 0.
    CMDBrixelValidateSensorTypeTelegram empty;
    EXPECT_TRUE(empty.GetMajorVersion().isNull());
    EXPECT_TRUE(empty.GetMinorVersion().isNull());
    empty.TakeSensorType();
    EXPECT_EQ(empty.m_iSensorType, 0);
}

TEST(BrixelSensorTypeTest, PrintableRunsAreCutAtThirty)
{
    // A printable run stops at the space, so "Tolvak" gives 6; the count is also kept in
    // m_iSensorTypeNameLength. The version run never goes past the length it is given, a null
    // pointer counts 0, and a leading 0x7F ends the run at once.
    CMDBrixelValidateSensorTypeTelegram telegram;
    const QByteArray text("Tolvak 2.17");
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
    EXPECT_EQ(telegram.GetSensorTypNameLength(bytes, unsigned(text.size())), 6);
    EXPECT_EQ(telegram.m_iSensorTypeNameLength, 6);
    EXPECT_EQ(telegram.GetSensorVersionNumberLength(bytes + 7, 4), 4);
    EXPECT_EQ(telegram.GetSensorVersionNumberLength(bytes + 7, 2), 2);
    EXPECT_EQ(telegram.GetSensorTypNameLength(nullptr, 10), 0);
    const QByteArray control("\x7F"
                             "abc",
        4);
    EXPECT_EQ(
        telegram.GetSensorTypNameLength(reinterpret_cast<const unsigned char*>(control.constData()), 4), 0);

    // Forty printable characters are cut at 30: a name, whose 31st character
    // is then taken as the separator, and a version.
    const QByteArray longName = "Tolvak" + QByteArray(34, 'N');
    // The 40-character name is cut to its first 30; character 31 is taken as the separator, and
    // the rest, nine N's, up to the space, becomes the version, so nothing is classified.
    BrixelSimulator sensor;
    sensor.SetGyrentaFraming(true);
    sensor.SetSensorTypeData(longName + " 2.17/1.4 ");
    ASSERT_GT(SensorTypeAsk(sensor, telegram), 0);
    EXPECT_EQ(telegram.m_SensorTypeName, QString(longName.left(30)));
    EXPECT_EQ(telegram.m_VersionNumber, QString(longName.mid(31)));
    EXPECT_EQ(telegram.m_iSensorType, 0);
    // A 40-character version is cut to 30, which still starts "2.17/1.4" and so still classifies
    // as Brixel.
    const QByteArray longVersion = "2.17/1.4" + QByteArray(32, '7');
    CMDBrixelValidateSensorTypeTelegram second;
    sensor.SetSensorTypeData("Tolvak " + longVersion + ' ');
    ASSERT_GT(SensorTypeAsk(sensor, second), 0);
    EXPECT_EQ(second.m_VersionNumber, QString(longVersion.left(30)));
    EXPECT_EQ(second.m_iVersionNumberLength, 30);
    EXPECT_TRUE(second.IsBrixelDevice());

    // A name that fills the data leaves no version: nothing is classified.
    CMDBrixelValidateSensorTypeTelegram full;
    // 27 bytes is the shortest data the parser accepts, since 26 fails below.
    sensor.SetSensorTypeData(QByteArray(27, 'T'));
    EXPECT_GT(SensorTypeAsk(sensor, full), 0);
    EXPECT_EQ(full.m_SensorTypeName, QString(27, QLatin1Char('T')));
    EXPECT_TRUE(full.m_VersionNumber.isNull());
    EXPECT_EQ(full.m_iSensorType, 0);
}

TEST(BrixelSensorTypeTest, BadAnswersClassifyNothing)
{
    // The 26-byte answer is refused with -7 and leaves the name null and the type 0.
    BrixelSimulator sensor;
    sensor.SetGyrentaFraming(true);
    // 26 data bytes are too few.
    sensor.SetSensorTypeData(QByteArray("Tolvak 2.17/1.4").leftJustified(26, ' '));
    CMDBrixelValidateSensorTypeTelegram shortAnswer;
    EXPECT_EQ(SensorTypeAsk(sensor, shortAnswer), -7);
    EXPECT_TRUE(shortAnswer.m_SensorTypeName.isNull());
    EXPECT_EQ(shortAnswer.m_iSensorType, 0);

    // A damaged sum tail is the framing's error.
    sensor.SetSensorType("Tolvak", "2.17/1.4");
    // The simulator corrupts the checksum of the next answer only; the telegram reports
    // ANSWER_CRC_ERROR and classifies nothing.
    sensor.QueueFaults({ BrixelSimulator::Fault::CORRUPT_CRC });
    CMDBrixelValidateSensorTypeTelegram damaged;
    EXPECT_EQ(SensorTypeAsk(sensor, damaged), CMDTelegram::ANSWER_CRC_ERROR);
    EXPECT_TRUE(damaged.m_SensorTypeName.isNull());
    EXPECT_FALSE(damaged.IsBrixelDevice());
    EXPECT_FALSE(damaged.IsLumovexDevice());

    // No answer, and every part of a good one, is read on.
    CMDBrixelValidateSensorTypeTelegram partial;
    const QByteArray answer = sensor.Respond(*partial.CreateRequest());
    ASSERT_FALSE(answer.isEmpty());
    // Every strict prefix, including the empty one, is reported as incomplete and leaves the type
    // and version untouched.
    for (int length = 0; length < answer.size(); ++length)
        EXPECT_EQ(partial.ParseAnswer(answer.left(length)), CMDTelegram::ANSWER_INCOMPLETE) << length;
    EXPECT_EQ(partial.m_iSensorType, 0);
    EXPECT_TRUE(partial.m_VersionNumber.isNull());
    // Noise in front of the frame is stepped over.
    EXPECT_EQ(partial.ParseAnswer("\x15"
                                  "xx"
                  + answer),
        answer.size() + 3);
    EXPECT_TRUE(partial.IsBrixelDevice());
    // Silence: nothing arrives at all.
    sensor.QueueFaults({ BrixelSimulator::Fault::SILENT });
    EXPECT_TRUE(sensor.Respond(*partial.CreateRequest()).isEmpty());
    // Unless told, the simulator passes over the Gyrenta framing.
    BrixelSimulator plain;
    // The plain simulator also records nothing, so its request list stays empty.
    EXPECT_TRUE(plain.Respond(*partial.CreateRequest()).isEmpty());
    EXPECT_TRUE(plain.Requests().isEmpty());
}

TEST(BrixelSensorTypeTest, SimulatorStartsSilentAndAnswersTheGyrentaFramedRequests)
{
    // Asked for silence until the software type is requested, the simulator ignores the type and
    // mode requests but still records them, which is why three requests are counted.
    BrixelSimulator sensor;
    sensor.SetGyrentaFraming(true);
    sensor.SetSoftwareType(7);
    sensor.SetSilentUntilSoftwareType(true);
    CMDBrixelValidateSensorTypeTelegram type;
    EXPECT_TRUE(sensor.Respond(*type.CreateRequest()).isEmpty());
    CMDBrixelModeTelegram mode;
    EXPECT_TRUE(sensor.Respond(*mode.CreateRequest()).isEmpty());
    CMDBrixelCommandSoftwareTypeTelegram software;
    const QByteArray softwareAnswer = sensor.Respond(*software.CreateRequest());
    EXPECT_GT(software.ParseAnswer(softwareAnswer), 0);
    EXPECT_EQ(software.m_iSoftwareType, 7);
    EXPECT_EQ(sensor.Requests().size(), 3);

    // Awake, it answers everything.
    EXPECT_GT(SensorTypeAsk(sensor, type), 0);
    EXPECT_TRUE(type.IsBrixelDevice());

    // The mode and averaging level set here come back in the answer, and the simulator keeps the
    // mode too.
    mode.SetMeasurementMode(4);
    mode.SetPlanesAveragingLevel(5);
    const QByteArray modeAnswer = sensor.Respond(*mode.CreateRequest());
    EXPECT_EQ(mode.ParseAnswer(modeAnswer), modeAnswer.size());
    EXPECT_EQ(mode.m_iMeasurementMode, 4);
    EXPECT_EQ(mode.m_iPlanesAveragingLevel, 5);
    EXPECT_EQ(sensor.MeasurementMode(), 4);

    sensor.SetVersion("00098765", "BRIXEL-K4", '2', "17", "2020-01-01", "08:00:00");
    sensor.SetLinearizationDate("24.12.2019");
    // The internal parameters answer carries the serial number and linearisation date set above, a
    // 14-entry detector table, a 32-entry inclinometer table and the software type 7 set at the
    // start.
    CMDBrixelInternalParametersTelegram parameters;
    const QByteArray parametersAnswer = sensor.Respond(*parameters.CreateRequest());
    EXPECT_EQ(parameters.ParseAnswer(parametersAnswer), parametersAnswer.size());
    EXPECT_EQ(parameters.m_SerialNumber, QString("00098765"));
    EXPECT_EQ(parameters.m_LinearizationDate, QString("24.12.2019"));
    EXPECT_EQ(parameters.m_DetectorTable.size(), 14);
    EXPECT_EQ(parameters.m_InclinometerTable.size(), 32);
    EXPECT_EQ(parameters.m_iSoftwareType, 7);
}
