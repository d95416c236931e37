/*
 * Tests the CMDDeviceMeasurementData base class. Its four static type masks split identifiers 0 to
 * 197, with each one in exactly one mask. Its own accessors answer -2, and Init clears the
 * presence masks. Assignment resets the target, then copies each readable value on axes 1 up to
 * the target's axis count through the virtual getters and setters. MeasurementTestData is a
 * subclass backed by maps that counts resets and sets and can be told to fail reads for chosen
 * keys, which makes these copy rules visible.
 */
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDStatusSet.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QVariant>

#include <algorithm>
#include <tuple>

using namespace JXCommonValues;

namespace {

// Casts plain numbers to EMDValue, both for loops over the table and for identifiers outside it.
EMDValue MeasurementId(int value)
{
    return static_cast<EMDValue>(value);
}

// A family's data in miniature: values by identifier, axis and index, each
// getter and setter checking the type set of its kind; identifiers listed in
// failing answer -1 for the indices listed there.
class MeasurementTestData : public CMDDeviceMeasurementData {
public:
    using Key = std::tuple<int, int, int>;

    // axes is the count GetAxisCount returns, which limits the axes an assignment copies into this
    // object.
    explicit MeasurementTestData(int id, int axes)
        : CMDDeviceMeasurementData(id)
        , m_iAxes(axes)
    {
    }

    int GetValue(double& value, EMDValue id, int axis, int index) const override
    {
        return Get(value, GetDoubleValueSetMask(), id, axis, index);
    }
    int GetValue(int& value, EMDValue id, int axis, int index) const override
    {
        return Get(value, GetIntValueSetMask(), id, axis, index);
    }
    int GetValue(QString& value, EMDValue id, int axis, int index) const override
    {
        return Get(value, GetStringValueSetMask(), id, axis, index);
    }
    // Status sets live in their own map rather than in a QVariant. A missing key gives -1 and an
    // identifier of another kind gives -8.
    int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const override
    {
        if (!GetStatusValueSetMask().IsSet(id))
            return -8;
        const auto it = m_Status.find(Key(id, axis, index));
        if (it == m_Status.end())
            return -1;
        value = it.value();
        return 0;
    }
    int SetValue(double value, EMDValue id, int axis, int index) override
    {
        return Set(value, GetDoubleValueSetMask(), id, axis, index);
    }
    int SetValue(int value, EMDValue id, int axis, int index) override
    {
        return Set(value, GetIntValueSetMask(), id, axis, index);
    }
    int SetValue(const QString& value, EMDValue id, int axis, int index) override
    {
        return Set(value, GetStringValueSetMask(), id, axis, index);
    }
    int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index) override
    {
        if (!GetStatusValueSetMask().IsSet(id))
            return -8;
        // Counts in m_iSets like the other setters, but leaves m_aValueSetMask untouched.
        m_Status.insert(Key(id, axis, index), value);
        ++m_iSets;
        return 0;
    }
    // Answers the highest stored index plus one for the given identifier and axis, across both
    // maps. Indices 0 and 2 give 3 even without 1, and failing keys still count.
    int GetValueCount(EMDValue id, int axis) const override
    {
        int count = 0;
        for (const Key& key : m_Values.keys() + m_Status.keys()) {
            if (std::get<0>(key) == id && std::get<1>(key) == axis)
                count = std::max(count, std::get<2>(key) + 1);
        }
        return count;
    }
    // Counts the call and empties both maps, but keeps m_Failing.
    void Reset() override
    {
        ++m_iResets;
        m_Values.clear();
        m_Status.clear();
    }
    int GetAxisCount() const override { return m_iAxes; }

    QMap<Key, QVariant> m_Values;
    QMap<Key, CMDStatusSet> m_Status;
    // Keys whose reads fail with -1 even though a value is stored.
    QList<Key> m_Failing;
    int m_iAxes;
    int m_iResets = 0;
    int m_iSets = 0;

private:
    // Gives -8 when id is not in the given type mask, and -1 when the key is failing or missing.
    // Otherwise it converts the QVariant to T.
    template <typename T> int Get(T& value, const CJXValueSet& kind, EMDValue id, int axis, int index) const
    {
        if (!kind.IsSet(id))
            return -8;
        const Key key(id, axis, index);
        if (m_Failing.contains(key) || !m_Values.contains(key))
            return -1;
        value = m_Values.value(key).value<T>();
        return 0;
    }
    template <typename T> int Set(const T& value, const CJXValueSet& kind, EMDValue id, int axis, int index)
    {
        if (!kind.IsSet(id))
            return -8;
        m_Values.insert(Key(id, axis, index), QVariant::fromValue(value));
        // Marks the identifier as present both in mask 0 and in the mask of its axis.
        m_aValueSetMask[0] << id;
        m_aValueSetMask[axis] << id;
        ++m_iSets;
        return 0;
    }
};

// Counts how many of identifiers 0 to 197 the set contains.
int MeasurementCount(const CJXValueSet& set)
{
    int count = 0;
    for (int v = 0; v < 198; ++v)
        count += set.IsSet(MeasurementId(v)) ? 1 : 0;
    return count;
}

} // namespace

TEST(CMDDeviceMeasurementData, TypeSetsPartitionTheIdentifiers)
{
    using D = CMDDeviceMeasurementData;
    // 51, 117, 17 and 13 add up to 198. The loop below shows each identifier is in exactly one
    // mask.
    EXPECT_EQ(MeasurementCount(D::GetIntValueSetMask()), 51);
    EXPECT_EQ(MeasurementCount(D::GetDoubleValueSetMask()), 117);
    EXPECT_EQ(MeasurementCount(D::GetStringValueSetMask()), 17);
    EXPECT_EQ(MeasurementCount(D::GetStatusValueSetMask()), 13);
    EXPECT_TRUE(D::GetBufferValueSetMask().IsClear());
    for (int v = 0; v < 198; ++v) {
        const EMDValue id = MeasurementId(v);
        const int kinds = int(D::GetIntValueSetMask().IsSet(id)) + int(D::GetDoubleValueSetMask().IsSet(id))
            + int(D::GetStringValueSetMask().IsSet(id)) + int(D::GetStatusValueSetMask().IsSet(id));
        EXPECT_EQ(kinds, 1) << v;
    }
    struct Case {
        EMDValue id;
        const CJXValueSet& kind;
    } cases[] = {
        { MD_VALUE_AVERAGING, D::GetDoubleValueSetMask() },
        { MD_VALUE_AVERAGING_MODE, D::GetIntValueSetMask() },
        { MD_VALUE_TAG_ID_CODE, D::GetStringValueSetMask() },
        { MD_VALUE_TAG_ID_DATA, D::GetIntValueSetMask() },
        { MD_VALUE_DISTRUST_ANGLE, D::GetIntValueSetMask() },
        { MD_VALUE_ANGLE, D::GetDoubleValueSetMask() },
        { MD_VALUE_ELLIPSE_POINTS, D::GetIntValueSetMask() },
        { MD_VALUE_LED_STATUS, D::GetStatusValueSetMask() },
        { MD_VALUE_SWEEP_ANGLE_STATUS, D::GetStatusValueSetMask() },
        { MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, D::GetStringValueSetMask() },
        { MD_VALUE_POINT_X, D::GetDoubleValueSetMask() },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.kind.IsSet(c.id)) << int(c.id);
    // Each call returns the same static object.
    EXPECT_EQ(&D::GetIntValueSetMask(), &D::GetIntValueSetMask());
}

TEST(CMDDeviceMeasurementData, BaseAnswersNotSupported)
{
    // The default measurement id is 0, and the constructor argument sets it, as 12 shows.
    CMDDeviceMeasurementData data;
    EXPECT_EQ(data.m_iMeasurementId, 0);
    EXPECT_EQ(CMDDeviceMeasurementData(12).m_iMeasurementId, 12);
    double d = 3.5;
    int i = 4;
    QString s = "keep";
    CMDStatusSet status(8);
    status.Set(2);
    EXPECT_EQ(data.GetValue(d, MD_VALUE_POINT_X, 1, 0), -2);
    EXPECT_EQ(data.GetValue(i, MD_VALUE_MODE, 1, 0), -2);
    EXPECT_EQ(data.GetValue(s, MD_VALUE_VERSION, 1, 0), -2);
    EXPECT_EQ(data.GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0), -2);
    // After -2 every output keeps its earlier value.
    EXPECT_EQ(d, 3.5);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(s, QString("keep"));
    EXPECT_TRUE(status.IsSet(2));
    EXPECT_EQ(data.SetValue(1.0, MD_VALUE_POINT_X, 1, 0), -2);
    EXPECT_EQ(data.SetValue(1, MD_VALUE_MODE, 1, 0), -2);
    EXPECT_EQ(data.SetValue(QString("x"), MD_VALUE_VERSION, 1, 0), -2);
    EXPECT_EQ(data.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0), -2);
    EXPECT_EQ(data.SetValue(Q3ValueList<double>() << 1.0, MD_VALUE_POINT_X, 1, 0), -2);
    EXPECT_EQ(data.GetValueCount(MD_VALUE_POINT_X, 1), -2);
    // Identifiers outside the table are answered the same way.
    EXPECT_EQ(data.GetValue(d, MeasurementId(300), 1, 0), -2);
    EXPECT_EQ(data.SetValue(1, MeasurementId(-4), 1, 0), -2);
    EXPECT_EQ(data.GetValueCount(MeasurementId(198), 0), -2);
    EXPECT_EQ(data.GetAxisCount(), 0);
    // Both Reset forms run on the base without effect on the results above.
    data.Reset();
    data.Reset(MD_VALUE_POINT_X, 1);
}

TEST(CMDDeviceMeasurementData, InitClearsThePresenceSets)
{
    MeasurementTestData data(1, 2);
    // Writing on axis 2 marks mask 0 and mask 2.
    data.SetValue(1.0, MD_VALUE_POINT_X, 2, 0);
    EXPECT_TRUE(data.m_aValueSetMask[0].IsSet(MD_VALUE_POINT_X));
    EXPECT_TRUE(data.m_aValueSetMask[2].IsSet(MD_VALUE_POINT_X));
    // Init clears every set in m_aValueSetMask.
    data.Init();
    for (const CJXValueSet& set : data.m_aValueSetMask)
        EXPECT_TRUE(set.IsClear());
}

TEST(CMDDeviceMeasurementData, AssignmentCopiesValuesOnTheTargetsAxes)
{
    MeasurementTestData source(5, 3);
    source.SetValue(1.5, MD_VALUE_POINT_X, 1, 0);
    source.SetValue(2.5, MD_VALUE_POINT_X, 1, 1);
    source.SetValue(3.5, MD_VALUE_POINT_X, 2, 0);
    source.SetValue(9.5, MD_VALUE_POINT_X, 3, 0);
    source.SetValue(7, MD_VALUE_MODE, 1, 0);
    source.SetValue(QString("1.02"), MD_VALUE_VERSION, 2, 0);
    CMDStatusSet status(44);
    status << 40u;
    source.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    // Inserted straight into the map, so no mask or set count records it.
    source.m_Values.insert(MeasurementTestData::Key(MD_VALUE_POINT_Y, 0, 0), 4.0); // axis 0 is not copied

    MeasurementTestData target(8, 2);
    target.SetValue(6.0, MD_VALUE_ANGLE, 1, 0);
    // Zeroed so that m_iSets counts only the sets the assignment makes.
    target.m_iSets = 0;
    CMDDeviceMeasurementData& base = target;
    // Assigns through a base reference so the base operator= runs.
    base = source;

    // The target keeps its own id, 8. The single reset removes the ANGLE value it held before.
    EXPECT_EQ(target.m_iMeasurementId, 8);
    EXPECT_EQ(target.m_iResets, 1);
    EXPECT_FALSE(target.m_Values.contains(MeasurementTestData::Key(MD_VALUE_ANGLE, 1, 0)));
    double d = 0;
    EXPECT_EQ(target.GetValue(d, MD_VALUE_POINT_X, 1, 1), 0);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(target.GetValue(d, MD_VALUE_POINT_X, 2, 0), 0);
    EXPECT_EQ(d, 3.5);
    // Axis 3 lies beyond the target's two axes, and axis 0 is never copied.
    EXPECT_EQ(target.GetValue(d, MD_VALUE_POINT_X, 3, 0), -1);
    EXPECT_EQ(target.GetValue(d, MD_VALUE_POINT_Y, 0, 0), -1);
    int i = 0;
    EXPECT_EQ(target.GetValue(i, MD_VALUE_MODE, 1, 0), 0);
    EXPECT_EQ(i, 7);
    QString s;
    EXPECT_EQ(target.GetValue(s, MD_VALUE_VERSION, 2, 0), 0);
    EXPECT_EQ(s, QString("1.02"));
    CMDStatusSet copied(0);
    EXPECT_EQ(target.GetValue(copied, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_TRUE(copied == status);
    // Six sets: three POINT_X values on axes 1 and 2, then MODE, VERSION and the status.
    EXPECT_EQ(target.m_iSets, 6);
}

TEST(CMDDeviceMeasurementData, FailingIndexIsSkippedLaterOnesCopied)
{
    MeasurementTestData source(1, 1);
    for (int index = 0; index < 3; ++index)
        source.SetValue(double(index), MD_VALUE_SWEEP_ANGLE, 1, index);
    // Reads at index 1 now fail, while the value stays stored.
    source.m_Failing << MeasurementTestData::Key(MD_VALUE_SWEEP_ANGLE, 1, 1);

    MeasurementTestData target(2, 1);
    static_cast<CMDDeviceMeasurementData&>(target) = source;
    double d = -1;
    EXPECT_EQ(target.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, 0), 0);
    // Index 1 is skipped. Index 2 is still copied, because the count of 3 covers it.
    EXPECT_EQ(target.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, 1), -1);
    EXPECT_EQ(target.GetValue(d, MD_VALUE_SWEEP_ANGLE, 1, 2), 0);
    EXPECT_EQ(d, 2.0);
}

TEST(CMDDeviceMeasurementData, NoAxesOrSelfAssignmentCopyNothing)
{
    MeasurementTestData source(1, 2);
    source.SetValue(1.0, MD_VALUE_POINT_X, 1, 0);

    MeasurementTestData none(3, 0);
    none.m_Values.insert(MeasurementTestData::Key(MD_VALUE_POINT_Y, 1, 0), 2.0);
    // With zero axes the target is reset once and nothing is copied, so its own POINT_Y value is
    // gone.
    static_cast<CMDDeviceMeasurementData&>(none) = source;
    EXPECT_EQ(none.m_iResets, 1);
    EXPECT_TRUE(none.m_Values.isEmpty());

    CMDDeviceMeasurementData& self = source;
    // Self-assignment neither resets nor changes the stored value.
    self = source;
    EXPECT_EQ(source.m_iResets, 0);
    EXPECT_EQ(source.m_Values.size(), 1);
}
