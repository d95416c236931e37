/*
 * Checks CBMeasurementWork, a document whose ID, creator, modifier, device ids and default
 * distance unit come from the installed CBBusinessSettings model. Each test installs a fresh
 * WorkModel in SetUp and deletes it in TearDown. The tests can therefore change the reported user
 * or units between steps. WorkDocument supplies the header serialization that Save and Load need.
 * Through it the tests check a save and load round trip, the modification stamp, change signals
 * that fire only on real changes, and the fallback for stored unit values that match no
 * enumerator.
 */
#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBMeasurementWork.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

namespace {

// The public fields let a test change what the settings report while the test runs.
class WorkModel : public CBBusinessSettingsModel {
public:
    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const override { return temperature; }
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const override { return distance; }
    QString GetUserName() const override { return user; }
    QString GetDeviceID() const override { return "K4-0815"; }

    CJXUnit::ETemperatureUnit temperature = CJXUnit::TEMPERATURE_CELSIUS;
    CJXUnit::ESystemDistanceUnit distance = CJXUnit::SYSTEM_METRIC;
    QString user = "anna";
};

// A document as the programs derive it: the header with user information in
// front of the records.
class WorkDocument : public CBMeasurementWork {
public:
    using CBMeasurementWork::CBMeasurementWork;
    bool SerializeHeader(QFile& file, bool loading) override
    {
        // The header is read or written according to the direction, and its result decides whether
        // Save or Load succeeds.
        return loading ? m_FileHeader.Load(file, true) : m_FileHeader.Save(file, true);
    }
};

class MeasurementWorkTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Any model left by an earlier test is deleted before the new one is installed, so each
        // test starts from the same answers.
        CBBusinessSettings::GetInstance()->DeleteModel();
        m_model = new WorkModel;
        CBBusinessSettings::s_pInstancePrivate->SetModel(m_model);
    }
    void TearDown() override { CBBusinessSettings::s_pInstancePrivate->DeleteModel(); }

    WorkModel* m_model = nullptr;
};

long IdNumber(const CBMeasurementWork& work)
{
    // Skips the two-character "ID" prefix and parses the rest. QString::toLong gives 0 if the rest
    // is not a number.
    return work.GetID().mid(2).toLong();
}

} // namespace

TEST_F(MeasurementWorkTest, NewDocumentsTakeIdsUsersAndUnits)
{
    CBMeasurementWork first;
    CBMeasurementWork second;
    EXPECT_TRUE(first.GetID().startsWith("ID"));
    // Each construction draws the next number from a shared counter.
    EXPECT_EQ(IdNumber(second), IdNumber(first) + 1);
    CBMeasurementWork copy(&first);
    EXPECT_EQ(copy.GetID(), first.GetID());
    CBMeasurementWork third;
    // The copy keeps the ID of the first document but still draws a number, so after first, second
    // and the copy, the third document gets first + 3.
    EXPECT_EQ(IdNumber(third), IdNumber(first) + 3); // the copy consumed a number

    EXPECT_EQ(first.GetCreator(), QString("anna"));
    EXPECT_EQ(first.GetModifier(), QString("anna"));
    EXPECT_EQ(first.GetCreatingDeviceId(), QString("K4-0815"));
    EXPECT_EQ(first.GetModifingDeviceId(), QString("K4-0815"));
    EXPECT_EQ(first.GetTemperatureUnit(), CJXUnit::TEMPERATURE_CELSIUS);
    EXPECT_TRUE(first.IsNew());

    struct Case {
        int system;
        CJXUnit::EDistanceUnit document;
    } cases[] = { { 0, CJXUnit::DISTANCE_MM }, { 1, CJXUnit::DISTANCE_MM }, { 2, CJXUnit::DISTANCE_MILS },
        { 3, CJXUnit::DISTANCE_THOU }, { 7, CJXUnit::DISTANCE_MM } };
    for (const Case& c : cases) {
        m_model->distance = CJXUnit::ESystemDistanceUnit(c.system);
        CBMeasurementWork work;
        EXPECT_EQ(work.GetDistanceUnit(), c.document) << c.system;
    }
}

TEST_F(MeasurementWorkTest, SettersSignalOnlyRealChanges)
{
    CBMeasurementWork work;
    QSignalSpy spy(&work, &CBObject::signalModified);
    work.SetDistanceUnit(work.GetDistanceUnit());
    work.SetTemperatureUnit(work.GetTemperatureUnit());
    work.SetFileHeaderLongFileName(QString());
    work.SetZorIrerurInfos("", "", "", "", "", "", "");
    // Setting the values a document already has emits nothing. Seven empty user texts equal the
    // defaults.
    EXPECT_EQ(spy.count(), 0);

    work.SetZorIrerurInfos("a", "", "c", "", "", "", "h");
    // One call that changes two texts emits one signal, not one per text.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(work.GetFileHeader().GetUserInformationUser8(), QString("h"));
    work.SetDistanceUnit(CJXUnit::DISTANCE_INCH);
    work.SetFileHeaderLongFileName("Pump");
    // Each of the three changing calls emits once.
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(work.IsModified());

    // Init again: still one connection to the modification stamp.
    work.Init();
    const QDateTime future = QDateTime::currentDateTime().addDays(2);
    work.SetModificationDate(future);
    work.SetDistanceUnit(CJXUnit::DISTANCE_MM);
    // A change never moves the modification date backwards. A date later than now stays, and an
    // earlier one is replaced with a fresh stamp.
    EXPECT_EQ(work.GetModificationDate(), future); // a later date stays
    const QDateTime past = QDateTime::currentDateTime().addDays(-2);
    work.SetModificationDate(past);
    work.SetDistanceUnit(CJXUnit::DISTANCE_INCH);
    EXPECT_GT(work.GetModificationDate(), past);
}

TEST_F(MeasurementWorkTest, SavedAndReloadedDocumentKeepsItsFields)
{
    const QString path = k4test::Sysroot() + "/pump.shf";
    WorkDocument saved;
    saved.SetDistanceUnit(CJXUnit::DISTANCE_THOU);
    saved.SetTemperatureUnit(CJXUnit::TEMPERATURE_FAHRENHEIT);
    saved.SetFileHeaderLongFileName("Pump 7");
    saved.SetZorIrerurInfos("u2", "", "", "", "", "", "u8");
    const QDateTime later = QDateTime::currentDateTime().addDays(5);
    saved.SetModificationDate(later);
    ASSERT_TRUE(saved.Save(path));
    // Writing stamps the time of the write, even over a later date.
    EXPECT_LT(saved.GetModificationDate(), later);
    // Saving does not clear IsNew, and a loaded document reports IsNew as well.
    EXPECT_TRUE(saved.IsNew());

    // Changing the user before loading separates the stored creator from the modifier, which is
    // taken from the current settings.
    m_model->user = "bert";
    WorkDocument loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.GetID(), saved.GetID());
    EXPECT_EQ(loaded.GetCreator(), QString("anna"));
    EXPECT_EQ(loaded.GetModifier(), QString("bert"));
    EXPECT_EQ(loaded.GetDistanceUnit(), CJXUnit::DISTANCE_THOU);
    EXPECT_EQ(loaded.GetTemperatureUnit(), CJXUnit::TEMPERATURE_FAHRENHEIT);
    // The dates are compared as milliseconds since the epoch.
    EXPECT_EQ(loaded.GetCreationDate().toMSecsSinceEpoch(), saved.GetCreationDate().toMSecsSinceEpoch());
    EXPECT_EQ(
        loaded.GetModificationDate().toMSecsSinceEpoch(), saved.GetModificationDate().toMSecsSinceEpoch());
    EXPECT_EQ(loaded.GetFileHeader().GetFileHeaderLongFileName(), QString("Pump 7"));
    EXPECT_EQ(loaded.GetFileHeader().GetUserInformationUser2(), QString("u2"));
    EXPECT_EQ(loaded.GetFileHeader().GetUserInformationUser8(), QString("u8"));
    EXPECT_TRUE(loaded.IsNew());

    loaded.ResetMeasurementWork();
    // Resetting draws a new ID and clears the header texts.
    EXPECT_NE(loaded.GetID(), saved.GetID());
    EXPECT_TRUE(loaded.GetFileHeader().GetFileHeaderLongFileName().isEmpty());
}

TEST_F(MeasurementWorkTest, EmptyCreatorBecomesTheCurrentUser)
{
    m_model->user = "";
    const QString path = k4test::Sysroot() + "/nocreator.shf";
    WorkDocument saved;
    ASSERT_TRUE(saved.Save(path));
    m_model->user = "carl";
    WorkDocument loaded;
    ASSERT_TRUE(loaded.Load(path));
    // A file saved with an empty creator is loaded with the current user as both creator and
    // modifier.
    EXPECT_EQ(loaded.GetCreator(), QString("carl"));
    EXPECT_EQ(loaded.GetModifier(), QString("carl"));

    WorkDocument broken;
    // A file that does not exist makes Load return false.
    EXPECT_FALSE(broken.Load(k4test::Sysroot() + "/missing.shf"));
}

TEST_F(MeasurementWorkTest, StoredUnitsNoEnumeratorNamesFallBackToMillimetresAndCelsius)
{
    const QString path = k4test::Sysroot() + "/units.shf";
    WorkDocument saved;
    ASSERT_TRUE(saved.Save(path));
    const QByteArray bytes = k4test::ReadFile(path);
    // The record ends with the distance and the temperature unit.
    const auto withUnits = [&bytes](qint32 distance, qint32 temperature) {
        // The last eight bytes are dropped and two qint32 values are appended in QDataStream's
        // default big-endian order. The document is then rewritten with the given units.
        QByteArray patched = bytes.left(bytes.size() - 8);
        QDataStream out(&patched, QIODevice::Append);
        out << distance << temperature;
        return patched;
    };
    // Settings in other units, so the fallback is seen to be fixed.
    m_model->distance = CJXUnit::SYSTEM_INCH_MILS;
    m_model->temperature = CJXUnit::TEMPERATURE_FAHRENHEIT;
    struct Case {
        qint32 distance, temperature;
        CJXUnit::EDistanceUnit expectedDistance;
        CJXUnit::ETemperatureUnit expectedTemperature;
    } cases[] = {
        { 99, 4, CJXUnit::DISTANCE_MM, CJXUnit::TEMPERATURE_CELSIUS },
        { 16, 77, CJXUnit::DISTANCE_INCH, CJXUnit::TEMPERATURE_CELSIUS },
        { 12, 5, CJXUnit::DISTANCE_MM, CJXUnit::TEMPERATURE_FAHRENHEIT },
        { 17, 5, CJXUnit::DISTANCE_HUNDREDTH_MM, CJXUnit::TEMPERATURE_FAHRENHEIT },
        { -1, 0, CJXUnit::DISTANCE_MM, CJXUnit::TEMPERATURE_CELSIUS },
        { 0x7FFFFFFF, 3, CJXUnit::DISTANCE_MM, CJXUnit::TEMPERATURE_CELSIUS },
    };
    // Each stored unit falls back on its own. An unknown distance gives millimetres and an unknown
    // temperature gives Celsius, whichever the other value is. The load still succeeds.
    for (const Case& c : cases) {
        ASSERT_TRUE(k4test::WriteFile(path, withUnits(c.distance, c.temperature)));
        WorkDocument loaded;
        EXPECT_TRUE(loaded.Load(path)) << c.distance << " " << c.temperature;
        EXPECT_EQ(loaded.GetDistanceUnit(), c.expectedDistance) << c.distance;
        EXPECT_EQ(loaded.GetTemperatureUnit(), c.expectedTemperature) << c.temperature;
    }
}
