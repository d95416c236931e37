/*
 * Tests CMDParameterItem, which holds one value at a time under an identifier, and CMDParameters,
 * an ordered list of such items with one entry per identifier. The typed setters return 0 when the
 * identifier's kind matches and -8 when it does not, while buffers are accepted under any
 * identifier. ParametersWarnings sends Qt warnings into a static list while it lives, so a test
 * can count the warnings raised by value-set lookups on identifiers outside the table.
 * DebugGetParameters is checked line by line, including identifiers far outside the table at both
 * ends of the int range.
 */
#include "devcore/framework/CMDParameters.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

using namespace JXCommonValues;

namespace {

// Collects the warnings written while it lives.
class ParametersWarnings {
public:
    // Clears the shared list before installing the handler, so an instance counts only warnings
    // raised during its own lifetime; the handler that was active before is kept and put back by
    // the destructor.
    ParametersWarnings()
    {
        s_Messages.clear();
        m_Previous = qInstallMessageHandler(&Handler);
    }
    ~ParametersWarnings() { qInstallMessageHandler(m_Previous); }
    const QStringList& Messages() const { return s_Messages; }

private:
    // Must be static because qInstallMessageHandler takes a plain function pointer. Only
    // QtWarningMsg is kept, so debug or info output never changes the counts, and nothing is
    // passed on to the previous handler while an instance lives.
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            s_Messages << message;
    }
    // Static because the handler has no object to write into; every instance shares this one list.
    static QStringList s_Messages;
    QtMessageHandler m_Previous;
};

QStringList ParametersWarnings::s_Messages;

// Casts any int to EMDValue, so a test can pass identifiers that have no enumerator, such as
// negatives or values past the table.
EMDValue ParametersId(int value)
{
    return static_cast<EMDValue>(value);
}

// The state a default-constructed item shows, and the state a refused set must leave behind:
// identifier 198, zero int and double, empty string and a zero-size buffer.
void ExpectEmptyItem(const CMDParameterItem& item)
{
    EXPECT_EQ(item.GetValueType(), ParametersId(198));
    EXPECT_EQ(item.GetInt(), 0);
    EXPECT_EQ(item.GetDouble(), 0.0);
    EXPECT_TRUE(item.GetString().isEmpty());
    EXPECT_EQ(item.GetBuffer().Size(), 0);
}

} // namespace

TEST(CMDParameterItem, HoldsOneValueAtATime)
{
    CMDParameterItem item;
    ExpectEmptyItem(item);
    EXPECT_EQ(item.SetDouble(MD_VALUE_AVERAGING, 0.5), 0);
    EXPECT_EQ(item.GetValueType(), MD_VALUE_AVERAGING);
    EXPECT_EQ(item.GetDouble(), 0.5);

    // A refused set leaves an empty item.
    EXPECT_EQ(item.SetInt(MD_VALUE_AVERAGING, 1), -8);
    ExpectEmptyItem(item);

    // Each set clears the fields of the others: after SetString and then SetInt, only the int is
    // left and the string reads empty.
    EXPECT_EQ(item.SetString(MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, "/x.bin"), 0);
    EXPECT_EQ(item.SetInt(MD_VALUE_MODE, 3), 0);
    EXPECT_EQ(item.GetInt(), 3);
    EXPECT_TRUE(item.GetString().isEmpty());

    // SetBuffer keeps the identifier as given, even -1, and clears the int that the previous step
    // set.
    CMDBuffer buffer(5);
    EXPECT_EQ(item.SetBuffer(ParametersId(-1), buffer), 0);
    EXPECT_EQ(item.GetValueType(), ParametersId(-1));
    EXPECT_EQ(item.GetBuffer().Size(), 5);
    EXPECT_EQ(item.GetInt(), 0);

    // Copy construction and assignment both carry the identifier and the buffer with its size.
    const CMDParameterItem copy(item);
    EXPECT_EQ(copy.GetValueType(), ParametersId(-1));
    EXPECT_EQ(copy.GetBuffer().Size(), 5);
    CMDParameterItem assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetBuffer().Size(), 5);
}

// A refused set leaves the count unchanged: only the int for MD_VALUE_AVERAGING_MODE and the
// string for MD_VALUE_TAG_ID_CODE are added.
TEST(CMDParameters, TypedSettersRefuseOtherTypes)
{
    CMDParameters list;
    EXPECT_EQ(list.SetDouble(MD_VALUE_AVERAGING_MODE, 1.0), -8);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.SetInt(MD_VALUE_AVERAGING_MODE, 0), 0);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.SetString(MD_VALUE_AVERAGING, "0.5"), -8);
    EXPECT_EQ(list.SetInt(MD_VALUE_TAG_ID_CODE, 4), -8);
    EXPECT_EQ(list.SetString(MD_VALUE_TAG_ID_CODE, "A1"), 0);
    EXPECT_EQ(list.SetDouble(MD_VALUE_DEVICE_STATUS, 1.0), -8);
    EXPECT_EQ(list.GetCount(), 2);

    // Created after the valid sets, so it counts only the three identifiers outside the table.
    // Each one is refused with -8 and raises exactly one warning; only the prefix of the first
    // message is checked.
    ParametersWarnings warnings;
    EXPECT_EQ(list.SetInt(ParametersId(198), 1), -8);
    EXPECT_EQ(list.SetDouble(ParametersId(-5), 1.0), -8);
    EXPECT_EQ(list.SetString(ParametersId(100000), "x"), -8);
    EXPECT_EQ(list.GetCount(), 2);
    ASSERT_EQ(warnings.Messages().size(), 3);
    EXPECT_TRUE(
        warnings.Messages()[0].startsWith("CJXValueSet::IsSet() VALUE OUTSIDE OF TABLE a_eValue 198 "))
        << qPrintable(warnings.Messages()[0]);
}

// Setting an identifier that is already present updates it where it stands instead of appending
// it: AVERAGING stays at index 1 with 2.0, and the count stays 3.
TEST(CMDParameters, ResettingKeepsThePosition)
{
    CMDParameters list;
    list.SetInt(MD_VALUE_MODE, 2);
    list.SetDouble(MD_VALUE_AVERAGING, 0.5);
    list.SetDouble(MD_VALUE_SLEEP_TIME, 1.0);
    list.SetDouble(MD_VALUE_AVERAGING, 2.0);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(1).GetValueType(), MD_VALUE_AVERAGING);
    EXPECT_EQ(list.GetDouble(MD_VALUE_AVERAGING), 2.0);

    // A buffer under a typed identifier replaces its value in place.
    list.SetBuffer(MD_VALUE_AVERAGING, CMDBuffer(3));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(1).GetValueType(), MD_VALUE_AVERAGING);
    EXPECT_EQ(list.GetDouble(MD_VALUE_AVERAGING), 0.0);
    EXPECT_EQ(list.GetBuffer(MD_VALUE_AVERAGING).Size(), 3);

    // Inclusion both ways checks that the two sets are equal.
    CJXValueSet expected;
    expected << MD_VALUE_MODE << MD_VALUE_AVERAGING << MD_VALUE_SLEEP_TIME;
    const CJXValueSet present = list.GetValueSet();
    EXPECT_TRUE(present.IsIncluded(expected) && expected.IsIncluded(present));
}

// Lookups of absent identifiers return zero or empty defaults instead of failing.
TEST(CMDParameters, AbsentValuesAndOutOfRangeIndices)
{
    CMDParameters list;
    list.SetInt(MD_VALUE_MODE, 2);
    EXPECT_EQ(list.GetInt(MD_VALUE_ADDRESS), 0);
    EXPECT_EQ(list.GetDouble(MD_VALUE_AVERAGING), 0.0);
    EXPECT_TRUE(list.GetString(MD_VALUE_VERSION).isEmpty());
    // The absent buffer is the shared CMDParameterItem::EmptyBuffer, compared by address, not a
    // new empty buffer.
    EXPECT_EQ(&list.GetBuffer(MD_VALUE_VERSION), &CMDParameterItem::EmptyBuffer());
    // The getters do not look at the kind.
    EXPECT_EQ(list.GetDouble(MD_VALUE_MODE), 0.0);
    EXPECT_FALSE(list.IsValueSet(MD_VALUE_AVERAGING));
    // GetAt returns an empty item for any index outside 0..count-1, here -1 and 1 with one item in
    // the list.
    ExpectEmptyItem(list.GetAt(-1));
    ExpectEmptyItem(list.GetAt(1));
    EXPECT_EQ(list.GetAt(0).GetInt(), 2);

    // Removing an absent identifier returns false and leaves the list as it was.
    EXPECT_FALSE(list.Remove(MD_VALUE_AVERAGING));
    EXPECT_EQ(list.GetCount(), 1);
}

// Buffers are stored and found under identifiers outside the table, but GetValueSet leaves them
// out and returns a clear set.
TEST(CMDParameters, BuffersTakeAnyIdentifier)
{
    CMDParameters list;
    CMDBuffer buffer(2);
    EXPECT_EQ(list.SetBuffer(ParametersId(198), buffer), 0);
    EXPECT_EQ(list.SetBuffer(ParametersId(-1), buffer), 0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(list.IsValueSet(ParametersId(198)));
    EXPECT_EQ(list.GetBuffer(ParametersId(-1)).Size(), 2);

    // Created after the buffers were set, so only the two lookups inside GetValueSet are counted,
    // one for each identifier outside the table.
    ParametersWarnings warnings;
    EXPECT_TRUE(list.GetValueSet().IsClear());
    EXPECT_EQ(warnings.Messages().size(), 2);
}

// Remove shifts the later items up: VERSION moves from index 2 to index 1.
TEST(CMDParameters, RemoveMovesTheRestUp)
{
    CMDParameters list;
    list.SetInt(MD_VALUE_MODE, 1);
    list.SetDouble(MD_VALUE_AVERAGING, 0.5);
    list.SetString(MD_VALUE_VERSION, "v");
    EXPECT_TRUE(list.Remove(MD_VALUE_AVERAGING));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(1).GetValueType(), MD_VALUE_VERSION);
    EXPECT_FALSE(list.IsValueSet(MD_VALUE_AVERAGING));
}

TEST(CMDParameters, CopiesAreIndependent)
{
    CMDParameters list;
    list.SetInt(MD_VALUE_MODE, 1);
    CMDParameters copy(list);
    copy.SetInt(MD_VALUE_MODE, 7);
    copy.SetDouble(MD_VALUE_ANGLE, 1.5);
    EXPECT_EQ(list.GetInt(MD_VALUE_MODE), 1);
    EXPECT_EQ(list.GetCount(), 1);

    CMDParameters assigned;
    assigned.SetDouble(MD_VALUE_AVERAGING, 9.0);
    // Assignment replaces the whole content, so AVERAGING, which was set before the assignment, is
    // gone.
    assigned = copy;
    EXPECT_EQ(assigned.GetCount(), 2);
    EXPECT_FALSE(assigned.IsValueSet(MD_VALUE_AVERAGING));
    EXPECT_EQ(assigned.GetInt(MD_VALUE_MODE), 7);
    // Init empties the list.
    assigned.Init();
    EXPECT_EQ(assigned.GetCount(), 0);
}

// Each item gives one line of name, tab, "[ KIND ] -> value" and newline; an empty list gives an
// empty QString.
TEST(CMDParameters, DebugText)
{
    CMDParameters list;
    EXPECT_EQ(list.DebugGetParameters(), QString());
    list.SetInt(MD_VALUE_MODE, 2);
    list.SetDouble(MD_VALUE_AVERAGING, 0.5);
    EXPECT_EQ(list.DebugGetParameters(),
        QString("Mode (measurement mode)\t[ INT ] -> 2\nAveraging\t[ DOUBLE ] -> 0.5\n"));

    CMDParameters more;
    // Expected as 1.23457, which is 1.23456789 rounded to six significant digits.
    more.SetDouble(MD_VALUE_ANGLE, 1.23456789);
    // The %1 inside the value checks that the string is written literally and not used as an
    // argument placeholder.
    more.SetString(MD_VALUE_VERSION, "1.0%1");
    more.SetBuffer(MD_VALUE_DEVICE_STATUS, CMDBuffer(4));
    more.SetBuffer(MD_VALUE_SLEEP_TIME, CMDBuffer(4));
    // The newline after the fourth line leaves a fifth, empty element after the split.
    const QStringList lines = more.DebugGetParameters().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith("\t[ DOUBLE ] -> 1.23457")) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].endsWith("\t[ STRING ] -> 1.0%1")) << qPrintable(lines[1]);
    EXPECT_TRUE(
        lines[2].endsWith("\tError -> CMDParameters::DebugGetParameters() statuses are not supported "))
        << qPrintable(lines[2]);
    // The kind follows the identifier, not the filled field.
    EXPECT_TRUE(lines[3].endsWith("\t[ DOUBLE ] -> 0")) << qPrintable(lines[3]);
    EXPECT_EQ(lines[4], QString());
}

TEST(CMDParameters, UnknownIdentifierInDebugText)
{
    CMDParameters list;
    list.SetBuffer(ParametersId(198), CMDBuffer(1));
    ParametersWarnings warnings;
    const QString text = list.DebugGetParameters();
    // A single identifier outside the table raises five warnings in one DebugGetParameters call;
    // the single tab shows that only the error line was written for it.
    EXPECT_EQ(warnings.Messages().size(), 5);
    EXPECT_TRUE(text.endsWith("\tError -> CMDParameters::DebugGetParameters() - Unknown value type\n"))
        << qPrintable(text);
    EXPECT_EQ(text.count('\t'), 1);

    // Far outside the table on both sides: the same line, no crash.
    list.SetBuffer(ParametersId(-2147483647 - 1), CMDBuffer(1));
    list.SetBuffer(ParametersId(100000), CMDBuffer(1));
    // SkipEmptyParts drops the empty element after the final newline, so the three items give
    // exactly three lines.
    const QStringList lines = list.DebugGetParameters().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith("\tError -> CMDParameters::DebugGetParameters() - Unknown value type"))
            << qPrintable(line);
}
