/*
 * Asks for the current vibration measurement and decodes the answer into a status code and two
 * signed velocities. GetStatus turns the stored code into a status set through the base class's
 * vibration mapping. Values stay zero until an answer is accepted.
 */
#include "devproto/CMDVeskTelegramGetVibResult.h"

#include "common/JXCommonValues.h"

CMDVeskTelegramGetVibResult::CMDVeskTelegramGetVibResult(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_usStatusCode(0)
    , m_usReserved(0)
    , m_iRmsVelocity(0)
    , m_iZeroPeakVelocity(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramGetVibResult");
}

CMDVeskTelegramGetVibResult::~CMDVeskTelegramGetVibResult() = default;

CJXValueSet CMDVeskTelegramGetVibResult::GetSupportedValuesSet()
{
    static const CJXValueSet values = CJXValueSet()
        << JXCommonValues::MD_VALUE_VELOCITY << JXCommonValues::MD_VALUE_VELOCITY_ZERO_PEAK
        << JXCommonValues::MD_VALUE_MEASUREMENT_STATUS << JXCommonValues::MD_VALUE_DEVICE_STATUS;
    return values;
}

CMDBuffer* CMDVeskTelegramGetVibResult::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramGetVibResult::ParseAnsMDB(const CMDBuffer& answer)
{
    const unsigned char* data = nullptr;
    // ANSWER_RAW_LENGTH counts the whole frame. Subtracting the base class's FRAME_OVERHEAD gives
    // the payload length that ParseDataAns checks.
    const int status
        = ParseDataAns(answer, ANSWER_ID, ANSWER_MAX_LENGTH, ANSWER_RAW_LENGTH - FRAME_OVERHEAD, data);
    if (!data)
        return status;
    // Payload: status code (u16) at 0, a reserved word at 2, RMS velocity at 4 and zero-peak
    // velocity at 8, with both velocities reinterpreted as signed 32-bit values.
    m_usStatusCode = ReadU16(data);
    m_usReserved = ReadU16(data + 2);
    m_iRmsVelocity = static_cast<int>(ReadU32(data + 4));
    m_iZeroPeakVelocity = static_cast<int>(ReadU32(data + 8));
    return status;
}

CMDStatusSet CMDVeskTelegramGetVibResult::GetStatus() const
{
    // The status set comes from the stored code, so it reflects the last accepted answer, or code
    // 0 before any.
    return GetVibrationStatus(m_usStatusCode);
}
