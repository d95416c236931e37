/*
 * Tests CBBusinessSettings, which answers unit, user, tolerance and numbered-setting questions by
 * forwarding to an installed CBBusinessSettingsModel. It falls back to fixed defaults when no
 * model is installed, and the model base class gives the same defaults for whatever a subclass
 * leaves out. SetModel accepts a model only while none is installed and then owns it; DeleteModel
 * clears the pointer before deleting, after which defaults answer again and a new model may be
 * set. Static helpers give the points and rotation angle a measurement mode and quality need, and
 * GetNewID hands out numbered IDs from a counter shared by the whole process.
 */
#include "basemodel/CBBusinessSettings.h"

#include <gtest/gtest.h>

namespace {

// Implements only what a model must; everything else is the base answer.
class MinimalModel : public CBBusinessSettingsModel {
public:
    // Both pointers are optional: deleted is set true in the destructor, and with owner set the
    // destructor asks the owner for its distance unit.
    explicit MinimalModel(bool* deleted = nullptr, CBBusinessSettings* owner = nullptr)
        : m_pDeleted(deleted)
        , m_pOwner(owner)
    {
    }
    ~MinimalModel() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
        // The settings no longer answer through a model being deleted.
        if (m_pOwner)
            m_iUnitSeenWhileDeleted = m_pOwner->GetCurrentDistanceUnit();
    }
    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const override
    {
        return CJXUnit::TEMPERATURE_FAHRENHEIT;
    }
    // Through the settings this distance unit reads as 3 and the Fahrenheit unit as 5, against the
    // defaults 1 and 4.
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const override { return CJXUnit::SYSTEM_INCH_THOU; }
    QString GetUserName() const override { return "Ada"; }
    QString GetDeviceID() const override { return "K4-0815"; }

    // Static so the value is still readable after the model is gone.
    static inline int m_iUnitSeenWhileDeleted = 0;

private:
    bool* m_pDeleted;
    CBBusinessSettings* m_pOwner;
};

// Knows a few settings and answers every other question too.
class FullModel : public MinimalModel {
public:
    CJXUnit::EAngleUnit GetCurrentAngleUnit() const override { return CJXUnit::ANGLE_MRAD; }
    QString GetTolerancesDirectory() const override { return "/data/tol"; }
    QString GetDefaultToleranceFileName(int couplingType, int frequency) override
    {
        return QString("tol_%1_%2").arg(couplingType).arg(frequency);
    }
    char GetFloatingPoint() const override { return '.'; }
    // Each overload answers one ID (7, 8 or 9) and passes any other to the base, which fails and
    // writes the fallback value.
    bool GetSetting(long id, long& value) const override
    {
        if (id != 7)
            return CBBusinessSettingsModel::GetSetting(id, value);
        value = 42;
        return true;
    }
    bool GetSetting(long id, double& value) const override
    {
        if (id != 8)
            return CBBusinessSettingsModel::GetSetting(id, value);
        value = 0.25;
        return true;
    }
    bool GetSetting(long id, bool& value) const override
    {
        if (id != 9)
            return CBBusinessSettingsModel::GetSetting(id, value);
        value = true;
        return true;
    }
};

} // namespace

TEST(CBBusinessSettings, DefaultsWithoutAModel)
{
    CBBusinessSettings settings;
    EXPECT_EQ(settings.GetClassID(), 306000);
    EXPECT_EQ(settings.GetCurrentDistanceUnit(), 1);
    EXPECT_EQ(settings.GetCurrentTemperatureUnit(), 4);
    EXPECT_EQ(settings.GetCurrentAngleUnit(), 6);
    EXPECT_TRUE(settings.GetUserName().isEmpty());
    EXPECT_TRUE(settings.GetDeviceID().isEmpty());
    EXPECT_TRUE(settings.GetTolerancesDirectory().isEmpty());
    EXPECT_TRUE(settings.GetDefaultToleranceFileName(1, 50).isEmpty());
    EXPECT_EQ(settings.GetFloatingPoint(), ',');
    // Failed lookups give -1 for long, -999.666 for double and false for bool, and GetSetting
    // writes these into the output even when it returns false.
    EXPECT_EQ(settings.GetSettingLong(7), -1);
    EXPECT_EQ(settings.GetSettingDouble(7), -999.666);
    EXPECT_FALSE(settings.GetSettingBool(7));
    long l = 5;
    double d = 5.0;
    bool b = true;
    EXPECT_FALSE(settings.GetSetting(7, l));
    EXPECT_FALSE(settings.GetSetting(7, d));
    EXPECT_FALSE(settings.GetSetting(7, b));
    EXPECT_EQ(l, -1);
    EXPECT_EQ(d, -999.666);
    EXPECT_FALSE(b);
    settings.DeleteModel(); // without a model: nothing happens
}

TEST(CBBusinessSettings, ForwardsToTheInstalledModel)
{
    CBBusinessSettings settings;
    ASSERT_TRUE(settings.SetModel(new FullModel));
    EXPECT_EQ(settings.GetCurrentDistanceUnit(), 3);
    EXPECT_EQ(settings.GetCurrentTemperatureUnit(), 5);
    EXPECT_EQ(settings.GetCurrentAngleUnit(), 8);
    EXPECT_EQ(settings.GetUserName(), QString("Ada"));
    EXPECT_EQ(settings.GetDeviceID(), QString("K4-0815"));
    EXPECT_EQ(settings.GetTolerancesDirectory(), QString("/data/tol"));
    EXPECT_EQ(settings.GetDefaultToleranceFileName(2, 60), QString("tol_2_60"));
    EXPECT_EQ(settings.GetFloatingPoint(), '.');

    EXPECT_EQ(settings.GetSettingLong(7), 42);
    EXPECT_EQ(settings.GetSettingDouble(8), 0.25);
    EXPECT_TRUE(settings.GetSettingBool(9));
    long l = 0;
    double d = 0.0;
    bool b = true;
    EXPECT_TRUE(settings.GetSetting(7, l));
    // ID 6 reaches the base overloads, which return false and overwrite d and b.
    EXPECT_FALSE(settings.GetSetting(6, d));
    EXPECT_FALSE(settings.GetSetting(6, b));
    EXPECT_EQ(d, -999.666);
    EXPECT_FALSE(b);
    EXPECT_EQ(settings.GetSettingLong(6), -1);
}

TEST(CBBusinessSettings, ModelBaseAnswers)
{
    CBBusinessSettings settings;
    MinimalModel* model = new MinimalModel;
    ASSERT_TRUE(settings.SetModel(model));
    // The model has a class ID of its own, distinct from the settings' 306000.
    EXPECT_EQ(model->GetClassID(), 356000);
    // Members MinimalModel leaves out give the same answers as having no model.
    EXPECT_EQ(settings.GetCurrentAngleUnit(), 6);
    EXPECT_TRUE(settings.GetTolerancesDirectory().isEmpty());
    EXPECT_TRUE(settings.GetDefaultToleranceFileName(1, 1).isEmpty());
    EXPECT_EQ(settings.GetFloatingPoint(), ',');
    EXPECT_EQ(settings.GetSettingLong(7), -1);
    EXPECT_EQ(settings.GetSettingDouble(7), -999.666);
    EXPECT_FALSE(settings.GetSettingBool(7));
}

TEST(CBBusinessSettings, TheFirstModelStays)
{
    bool firstDeleted = false;
    bool secondDeleted = false;
    {
        CBBusinessSettings settings;
        // Only first knows the settings, to observe them from its destructor; the later model gets
        // no owner because the settings' own destructor deletes it.
        MinimalModel* first = new MinimalModel(&firstDeleted, &settings);
        MinimalModel second(&secondDeleted);
        ASSERT_TRUE(settings.SetModel(first));
        // A second model is refused while one is installed and stays owned by the caller.
        EXPECT_FALSE(settings.SetModel(&second));
        EXPECT_EQ(settings.GetUserName(), QString("Ada"));

        MinimalModel::m_iUnitSeenWhileDeleted = 0;
        settings.DeleteModel();
        EXPECT_TRUE(firstDeleted);
        EXPECT_EQ(MinimalModel::m_iUnitSeenWhileDeleted, 1); // the pointer was cleared first
        EXPECT_EQ(settings.GetCurrentDistanceUnit(), 1);
        EXPECT_FALSE(secondDeleted);

        firstDeleted = false;
        // After DeleteModel the slot is free, so a new model is accepted.
        ASSERT_TRUE(settings.SetModel(new MinimalModel(&firstDeleted)));
    }
    EXPECT_TRUE(firstDeleted); // the settings own their model
    EXPECT_TRUE(secondDeleted); // the refused one stayed the caller's
}

TEST(CBBusinessSettings, QualityRequirements)
{
    struct Case {
        int mode, quality, points;
        double angle;
    } cases[] = {
        { 0, 0, 0, 0.0 },
        { 2, 0, 0, 0.0 },
        { 0, 1, 3, 60.0 },
        { 6, 1, 3, 60.0 },
        { 2, 2, 4, 75.0 },
        { 6, 2, 4, 75.0 },
        { 0, 2, 5, 75.0 },
        { 3, 2, 5, 75.0 },
        { 0, 3, 0, 0.0 },
        { 2, -1, 0, 0.0 },
    };
    for (const Case& c : cases) {
        // Quality 0 needs nothing; quality 1 needs 3 points over 60 degrees in every listed mode;
        // quality 2 needs 75 degrees with 4 points in modes 2 and 6 but 5 in modes 0 and 3;
        // qualities 3 and -1 give 0 and 0.
        EXPECT_EQ(CBBusinessSettings::GetNumberOfMeasuredPoints(c.mode, c.quality), c.points)
            << c.mode << "/" << c.quality;
        EXPECT_EQ(CBBusinessSettings::GetRotateAngle(c.mode, c.quality), c.angle)
            << c.mode << "/" << c.quality;
    }
    EXPECT_EQ(CBBusinessSettings::GetAngleDegreeQualitySufficient(), 60.0);
    EXPECT_EQ(CBBusinessSettings::GetAngleDegreeQualityGood(), 75.0);
}

TEST(CBBusinessSettings, NewDocumentIdsCountUp)
{
    // Counted per process, from 1; the instance and a plain object share it.
    CBBusinessSettings settings;
    const QString first = settings.GetNewID();
    ASSERT_TRUE(first.startsWith("ID"));
    // Only the step of one is checked, not the start, since other tests in the process may already
    // have drawn IDs.
    const long n = first.mid(2).toLong();
    EXPECT_GE(n, 1);
    EXPECT_EQ(first, QString("ID%1").arg(n));
    EXPECT_EQ(CBBusinessSettings::GetInstance()->GetNewID(), QString("ID%1").arg(n + 1));
    EXPECT_EQ(settings.GetNewID(), QString("ID%1").arg(n + 2));
}
