/*
 * Tests CMDCommunicationParameters equality and debug text, and the 16-slot channel-to-interface
 * table of CMDChannelManager. A scoped Qt message handler captures debug messages, so the text
 * written by DebugCommunicationParameters can be compared. LineWith builds a parameter set that
 * differs from the defaults in one chosen field.
 */
#include "devcore/framework/CMDChannelManager.h"
#include "devcore/framework/CMDCommunicationParameters.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

namespace {

// Collects the debug messages written while it lives.
class LineParametersDebugLog {
public:
    // Clears the shared list, then installs the handler and keeps the previous one. In DebugText
    // two instances nest: the second clears the list again, and its destructor reinstates the
    // first one's handler.
    LineParametersDebugLog()
    {
        s_Messages.clear();
        m_Previous = qInstallMessageHandler(&Handler);
    }
    ~LineParametersDebugLog() { qInstallMessageHandler(m_Previous); }
    const QStringList& Messages() const { return s_Messages; }

private:
    // Keeps only QtDebugMsg messages. Warnings and other types are dropped.
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtDebugMsg)
            s_Messages << message;
    }
    // Static because a Qt message handler is a plain function with no object to hold the list.
    static QStringList s_Messages;
    QtMessageHandler m_Previous;
};

QStringList LineParametersDebugLog::s_Messages;

using LineParity = CMDCommunicationParameters::EParity;

// Field -1 changes nothing. Fields 0 to 9 each change one value, for example 3 gives seven data
// bits. flush sets the flush-after-write flag apart from the field number.
CMDCommunicationParameters LineWith(int field, bool flush = false)
{
    // Each field differs from the default when its number is given.
    return CMDCommunicationParameters(field == 0 ? 19200 : 9600,
        field == 1 ? CMDCommunicationParameters::PARITY_EVEN : CMDCommunicationParameters::PARITY_NONE,
        field == 2 ? 2 : 1, field == 3 ? 7 : 8, field == 4, field == 5, field == 6, field == 7, field == 8,
        field == 9 ? 500 : 200, flush);
}

} // namespace

TEST(CMDCommunicationParameters, EqualityIgnoresFlushAfterWrite)
{
    const CMDCommunicationParameters defaults;
    EXPECT_TRUE(defaults == LineWith(-1));
    // Only the flush flag differs, and equality ignores it.
    EXPECT_TRUE(defaults == LineWith(-1, true));
    EXPECT_FALSE(defaults != LineWith(-1, true));
    // Each of the ten fields alone breaks equality, in both == and !=.
    for (int field = 0; field < 10; ++field) {
        EXPECT_FALSE(defaults == LineWith(field)) << field;
        EXPECT_TRUE(defaults != LineWith(field)) << field;
    }
    CMDCommunicationParameters copy = LineWith(3);
    EXPECT_TRUE(copy == LineWith(3));
    copy = defaults;
    EXPECT_TRUE(copy == defaults);
}

TEST(CMDCommunicationParameters, DebugText)
{
    LineParametersDebugLog log;
    CMDCommunicationParameters(
        115200, CMDCommunicationParameters::PARITY_ODD, 2, 7, true, false, true, false, true, 300, true)
        .DebugCommunicationParameters();
    // Parity 3 is none of the named values and prints as an empty name.
    CMDCommunicationParameters(
        9600, static_cast<LineParity>(3), 1, 8, false, false, false, false, false, 200, false)
        .DebugCommunicationParameters();
    ASSERT_EQ(log.Messages().size(), 2);
    EXPECT_EQ(log.Messages()[0],
        QString(
            "Communication parameters\n\tBaud rate: 115200\n\tParity: Odd\n\tStopbits: 2\n\tData size: 7\n"
            "\tXonXoff: 1\n\tControl DTR line: 0\n\tControl DSR line: 1\n\tControl RTS line: 0\n"
            "\tControl CTS line: 1\n\tOpen timeout: 300\n\tSensor flush after write: 1\n"));
    EXPECT_TRUE(log.Messages()[1].contains("\n\tParity: \n\tStopbits: 1\n")) << qPrintable(log.Messages()[1]);
    EXPECT_TRUE(log.Messages()[1].endsWith("\tOpen timeout: 200\n\tSensor flush after write: 0\n"));

    LineParametersDebugLog defaults;
    // The default line is 9600 baud, no parity, one stop bit and eight data bits.
    CMDCommunicationParameters().DebugCommunicationParameters();
    ASSERT_EQ(defaults.Messages().size(), 1);
    EXPECT_TRUE(
        defaults.Messages()[0].contains("Baud rate: 9600\n\tParity: None\n\tStopbits: 1\n\tData size: 8\n"));
}

TEST(CMDChannelManager, SixteenChannels)
{
    CMDChannelManager channels;
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ(channels.GetChannelInterfaceId(channel), -1);
    // All 16 slots start at -1, so a lookup of -1 finds channel 0 first.
    EXPECT_EQ(channels.GetChannelFromInterfaceId(-1), 0);

    EXPECT_TRUE(channels.SetChannelInterfaceId(3, 7));
    EXPECT_TRUE(channels.SetChannelInterfaceId(5, 7));
    EXPECT_TRUE(channels.SetChannelInterfaceId(0, 2));
    // Id 7 sits on channels 3 and 5, and the lookup returns the lowest one, 3.
    EXPECT_EQ(channels.GetChannelFromInterfaceId(7), 3);
    EXPECT_EQ(channels.GetChannelFromInterfaceId(2), 0);
    // Channel 0 now holds 2, so the first channel still at -1 is 1.
    EXPECT_EQ(channels.GetChannelFromInterfaceId(-1), 1);
    EXPECT_EQ(channels.GetChannelFromInterfaceId(99), -1);

    // Channels 16 and -1 are outside 0 to 15 and are refused. The getters answer -1 for them.
    EXPECT_FALSE(channels.SetChannelInterfaceId(16, 9));
    EXPECT_FALSE(channels.SetChannelInterfaceId(-1, 9));
    EXPECT_EQ(channels.GetChannelFromInterfaceId(9), -1);
    EXPECT_EQ(channels.GetChannelInterfaceId(16), -1);
    EXPECT_EQ(channels.GetChannelInterfaceId(-1), -1);
    EXPECT_TRUE(channels.SetChannelInterfaceId(15, 9));
    EXPECT_EQ(channels.GetChannelInterfaceId(15), 9);

    EXPECT_TRUE(channels.SetChannelInterfaceId(3, -1));
    // Clearing channel 3 back to -1 leaves 5 as the first channel with id 7.
    EXPECT_EQ(channels.GetChannelFromInterfaceId(7), 5);
}
