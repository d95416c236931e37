/*
 * Stages a 192-byte criteria block, all 0xFF from the constructor, and copies it whole into
 * request 0x030F. Setters write 16-bit slots: angles at 8 and 10 scaled by 100, X at 12 and 16 and
 * Y at 14 and 18 scaled by 1000, accelerations at 20 to 24 scaled by 100, and the laser-position
 * switch at 32.
 */
#include "devproto/CMDVeskTelegramStartSweep.h"

#include <cstring>

CMDVeskTelegramStartSweep::CMDVeskTelegramStartSweep(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramStartSweep");
    std::memset(m_aCriteria, 0xFF, sizeof m_aCriteria);
}

CMDVeskTelegramStartSweep::~CMDVeskTelegramStartSweep() = default;

CMDBuffer* CMDVeskTelegramStartSweep::CreateReqMDB()
{
    unsigned char* data = BeginRequest(REQUEST_ID, CRITERIA_SIZE);
    // Without a request buffer the wire buffer is emptied and returned, never null.
    if (!data) {
        m_rWireBuffer.Resize(0);
        return &m_rWireBuffer;
    }
    std::memcpy(data, m_aCriteria, CRITERIA_SIZE);
    return FinishRequest();
}

int CMDVeskTelegramStartSweep::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}

void CMDVeskTelegramStartSweep::SetSlotWord(int offset, unsigned short word)
{
    // No bounds check: offset + 2 must stay within the 192 bytes.
    WriteU16(word, m_aCriteria + offset);
}

void CMDVeskTelegramStartSweep::SetSlot(int offset, double value, int factor)
{
    // 16-bit slots keep the low bits of the scaled value.
    const int scaled = static_cast<int>(GetCoordinateValueForSensor(value, factor));
    // A scaled result of -1 keeps 0xFFFF, the same bits as a switched-off criterion.
    SetSlotWord(offset, static_cast<unsigned short>(scaled & 0xFFFF));
}

void CMDVeskTelegramStartSweep::SetNewSweepPointAngle(double degrees)
{
    SetSlot(8, degrees, 100);
}

void CMDVeskTelegramStartSweep::SetNewSweepPointAngleV(double degrees)
{
    SetSlot(10, degrees, 100);
}

void CMDVeskTelegramStartSweep::SetNewSweepOnX(double value)
{
    SetSlot(12, value, 1000);
    SetSlot(16, value, 1000);
}

void CMDVeskTelegramStartSweep::SetNewSweepOnY(double value)
{
    SetSlot(14, value, 1000);
    SetSlot(18, value, 1000);
}

void CMDVeskTelegramStartSweep::SetNewSweepOnAccX(double value)
{
    SetSlot(20, value, 100);
}

void CMDVeskTelegramStartSweep::SetNewSweepOnAccY(double value)
{
    SetSlot(22, value, 100);
}

void CMDVeskTelegramStartSweep::SetNewSweepOnAccZ(double value)
{
    SetSlot(24, value, 100);
}

void CMDVeskTelegramStartSweep::SetNewSweepOnLaserPosChange(bool on)
{
    // On writes 5; off puts back the 0xFFFF the constructor used.
    SetSlotWord(32, on ? 5 : 0xFFFF);
}
