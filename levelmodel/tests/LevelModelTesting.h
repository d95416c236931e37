#pragma once

#include "basemodel/CBArchive.h"
#include "basemodel/CBObject.h"
#include "basemodel/CBTranslator.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/LevelSettings.h"
#include "tests/support/LevelTexts.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

namespace leveltest {

const double U = k4test::kUndefined;

// Counts an object's own change announcements.
class ModifiedCount {
public:
    explicit ModifiedCount(const CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, [this] { ++m_iCount; });
    }
    int operator()() const { return m_iCount; }
    void Reset() { m_iCount = 0; }

private:
    int m_iCount = 0;
};

// The levelling texts of the test texts file ("text n", "text n %1"), and
// the model's text for a missing value (message 340000 is text 389).
inline void UseLevelModelTexts()
{
    QMap<int, QString> texts;
    for (int n = 3470; n <= 3476; ++n)
        texts.insert(n, QString("text %1").arg(n));
    for (int n = 10001; n <= 10028; ++n) {
        const bool withLimit = n == 10006 || n == 10007 || (n >= 10013 && n <= 10020) || n == 10026;
        texts.insert(n, withLimit ? QString("text %1 %2").arg(n).arg("%1") : QString("text %1").arg(n));
    }
    texts.insert(389, QStringLiteral("text 389"));
    k4test::UseEnglishTexts(texts);
}

// Levelling texts, settings and a record file as every model test starts.
class ModelTest : public testing::Test {
protected:
    void SetUp() override { UseLevelModelTexts(); }

    // The newest entry of the model's error history.
    static const CJXError& NewestError() { return g_Translator.GetHistoryEntry(0); }
    // Entries in the history whose text is the given one.
    static int ErrorsWithInfo(const QString& info)
    {
        int count = 0;
        for (int place = 0; place < CBTranslator::HISTORY_SIZE; ++place)
            count += g_Translator.GetHistoryEntry(place).GetInfo() == info ? 1 : 0;
        return count;
    }

    // Stores the object and reads it back into another; both must succeed.
    void RoundTrip(CBObject& out, CBObject& in)
    {
        ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(out.Serialize(archive)); }), 0);
        ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(in.Serialize(archive)); }), 0);
    }

    // Stores the object twice (before and after a round trip) and compares the
    // bytes: nothing stored is lost on the way.
    void ExpectSameRecord(CBObject& out, CBObject& in)
    {
        RoundTrip(out, in);
        const QByteArray first = file.Bytes();
        k4test::RecordFile again("again.bin");
        ASSERT_EQ(again.Store([&](CBArchive& archive) { EXPECT_TRUE(in.Serialize(archive)); }), 0);
        EXPECT_EQ(again.Bytes().toHex(), first.toHex());
    }

    // A record of the class holding what the writer puts in it.
    long StoreRecord(int classID, const std::function<void(CBArchive&)>& fields)
    {
        return file.Store([&](CBArchive& archive) {
            archive.WriteObjectID(classID);
            fields(archive);
            archive.EndOfObject(classID);
        });
    }

    k4test::LevelSettings settings;
    k4test::RecordFile file;
};

} // namespace leveltest
