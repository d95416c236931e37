#pragma once

#include "devproto/CMDVeskTelegram.h"

// Starts a sweep and tells the sensor when a new point is due: a change of
// the angles, a coordinate, an acceleration or the laser position. Every
// criterion starts switched off (0xFFFF).
class CMDVeskTelegramStartSweep : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x030F;
    static constexpr int CRITERIA_SIZE = 192;

    CMDVeskTelegramStartSweep(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramStartSweep() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    void SetNewSweepPointAngle(double degrees);
    virtual void SetNewSweepPointAngleV(double degrees);
    // Millimetres, on both planes.
    void SetNewSweepOnX(double value);
    void SetNewSweepOnY(double value);
    void SetNewSweepOnAccX(double value);
    void SetNewSweepOnAccY(double value);
    void SetNewSweepOnAccZ(double value);
    void SetNewSweepOnLaserPosChange(bool on);

    const unsigned char* GetCriteria() const { return m_aCriteria; }

protected:
    // The value scaled for the sensor into the 16-bit slot at the offset.
    void SetSlot(int offset, double value, int factor);
    void SetSlotWord(int offset, unsigned short word);

    unsigned char m_aCriteria[CRITERIA_SIZE];
};
