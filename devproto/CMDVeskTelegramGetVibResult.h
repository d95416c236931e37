/*
 * Declares the vibration-result telegram: request 0x030B, answer 0x030C. It exposes the
 * measurement status as a raw code and as a status set, plus the raw RMS and zero-peak velocities.
 */
#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDVeskTelegram.h"

// The state and result of a Vesk vibration measurement: a status code and
// the RMS and zero-peak velocities (raw, thousandths).
class CMDVeskTelegramGetVibResult : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x030B;
    static constexpr unsigned short ANSWER_ID = 0x030C;
    // A full frame length, not a payload length; the parse subtracts the frame overhead.
    static constexpr int ANSWER_RAW_LENGTH = 46;
    static constexpr int ANSWER_MAX_LENGTH = 88;

    CMDVeskTelegramGetVibResult(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramGetVibResult() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
    static CJXValueSet GetSupportedValuesSet();

    CMDStatusSet GetStatus() const;
    unsigned short GetStatusCode() const { return m_usStatusCode; }
    int GetRmsVelocity() const { return m_iRmsVelocity; }
    int GetZeroPeakVelocity() const { return m_iZeroPeakVelocity; }

private:
    unsigned short m_usStatusCode;
    unsigned short m_usReserved;
    // Raw signed values as sent, not scaled here.
    int m_iRmsVelocity;
    int m_iZeroPeakVelocity;
};
