/*
 * Builds the measuring-mode request 0x0302 in one of three layouts chosen by the averaging mode.
 * Each layout prefills its data with 0xFF, writes the result mask as a 32-bit word at 0 and the
 * averaging mode as a 16-bit word at 6, then packs the mode's 32-bit fields from offset 8.
 */
#include "devproto/CMDVeskTelegramSetMeasMode0.h"

#include <QtGlobal>

#include <cstring>
#include <initializer_list>

namespace {

const int VESKMODE_BLOCK_DATA = 64;
const int VESKMODE_AUTO_DATA = 68;

} // namespace

CMDVeskTelegramSetMeasMode0::CMDVeskTelegramSetMeasMode0(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_uiModeWord(1)
    , m_eAveragingMode(CMDCommon::AVERAGING_MODE_BLOCK)
    , m_uiAveragingTime(0)
    , m_uiAutoParameter1(500)
    , m_uiAutoParameter2(100)
    , m_uiAutoParameter3(25)
    , m_uiMaxAutoAveragingTime(5000)
    , m_uiRollingWindow(50)
    , m_uiRollingCount(5)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramSetMeasMode0");
}

CMDVeskTelegramSetMeasMode0::~CMDVeskTelegramSetMeasMode0() = default;

void CMDVeskTelegramSetMeasMode0::SetAveragingTime(double seconds)
{
    if (seconds < 0.0) {
        qWarning("The averaging cannot be less than zero");
        return;
    }
    // Truncates to whole milliseconds: 2.5 s gives 2500, 0.0017 s gives 1.
    m_uiAveragingTime = static_cast<unsigned int>(seconds * 1000.0);
}

void CMDVeskTelegramSetMeasMode0::SetAveragingMode(CMDCommon::EAveragingMode mode)
{
    switch (mode) {
    case CMDCommon::AVERAGING_MODE_BLOCK:
    case CMDCommon::AVERAGING_MODE_ROLLING:
    case CMDCommon::AVERAGING_MODE_AUTOMATIC:
        m_eAveragingMode = mode;
        break;
    default:
        m_eAveragingMode = CMDCommon::AVERAGING_MODE_BLOCK;
        break;
    }
}

unsigned int CMDVeskTelegramSetMeasMode0::GetMaximalAvgTimeMs() const
{
    // In automatic mode the averaging can run up to the automatic maximum (5000 ms by default);
    // otherwise it is the set time.
    return m_eAveragingMode == CMDCommon::AVERAGING_MODE_AUTOMATIC ? m_uiMaxAutoAveragingTime
                                                                   : m_uiAveragingTime;
}

CMDBuffer* CMDVeskTelegramSetMeasMode0::CreateReqMDB()
{
    switch (m_eAveragingMode) {
    case CMDCommon::AVERAGING_MODE_ROLLING:
        return CreateReqModeRolling();
    case CMDCommon::AVERAGING_MODE_AUTOMATIC:
        return CreateReqModeAuto();
    default:
        return CreateReqModeBlock();
    }
}

CMDBuffer* CMDVeskTelegramSetMeasMode0::CreateModeRequest(
    int dataLength, std::initializer_list<unsigned int> fields)
{
    unsigned char* data = BeginRequest(REQUEST_ID, dataLength);
    if (!data) {
        m_rWireBuffer.Resize(0);
        return &m_rWireBuffer;
    }
    // Bytes 4 and 5 and every byte after the last field keep 0xFF; the field count times 4 plus 8
    // must fit in dataLength, which is not checked.
    std::memset(data, 0xFF, size_t(dataLength));
    WriteU32(m_uiModeWord, data);
    WriteU16(static_cast<unsigned short>(m_eAveragingMode), data + 6);
    int offset = 8;
    for (unsigned int field : fields) {
        WriteU32(field, data + offset);
        offset += 4;
    }
    return FinishRequest();
}

CMDBuffer* CMDVeskTelegramSetMeasMode0::CreateReqModeBlock()
{
    return CreateModeRequest(VESKMODE_BLOCK_DATA, { m_uiAveragingTime });
}

CMDBuffer* CMDVeskTelegramSetMeasMode0::CreateReqModeRolling()
{
    // The sensor's window is a multiple of 10 ms.
    m_uiAveragingTime = (m_uiAveragingTime + 5) / 10 * 10;
    // The line above rounds to the nearest 10 ms, half up, and stores it back, so
    // GetAveragingTimeMs then shows the sent value; 1235 ms becomes window 1240 and count 124,
    // 1234 becomes 1230 and 123, and 0 sends 0 and 0.
    m_uiRollingWindow = m_uiAveragingTime;
    m_uiRollingCount = m_uiRollingWindow / 10;
    return CreateModeRequest(VESKMODE_BLOCK_DATA, { m_uiRollingWindow, m_uiRollingCount });
}

CMDBuffer* CMDVeskTelegramSetMeasMode0::CreateReqModeAuto()
{
    // Uses the 68-byte data length; its four fields land at offsets 8 to 23.
    return CreateModeRequest(VESKMODE_AUTO_DATA,
        { m_uiAutoParameter1, m_uiAutoParameter2, m_uiAutoParameter3, m_uiMaxAutoAveragingTime });
}

int CMDVeskTelegramSetMeasMode0::ParseAnsMDB(const CMDBuffer& answer)
{
    // The corrected limit of the basic answers: room for a stuffed NACK.
    return ParseBasicAns(answer);
}
