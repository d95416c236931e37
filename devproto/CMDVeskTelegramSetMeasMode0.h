#pragma once

#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegram.h"

#include <initializer_list>

// How a Vesk sensor averages its readings: block averaging over a time,
// rolling averaging over a window, or automatic averaging.
class CMDVeskTelegramSetMeasMode0 : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0302;

    CMDVeskTelegramSetMeasMode0(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramSetMeasMode0() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;

    // Seconds; a negative time is refused with a warning.
    void SetAveragingTime(double seconds);
    // Block, rolling or automatic; anything else means block.
    void SetAveragingMode(CMDCommon::EAveragingMode mode);
    CMDCommon::EAveragingMode GetAveragingMode() const { return m_eAveragingMode; }
    unsigned int GetAveragingTimeMs() const { return m_uiAveragingTime; }
    unsigned int GetMaximalAvgTimeMs() const;
    // The result blocks that the following result answers carry (the first
    // data word; 1, the coordinate block, until set).
    void SetResultRequestMask(unsigned int mask) { m_uiModeWord = mask; }
    unsigned int GetResultRequestMask() const { return m_uiModeWord; }

protected:
    CMDBuffer* CreateReqModeBlock();
    CMDBuffer* CreateReqModeRolling();
    CMDBuffer* CreateReqModeAuto();

private:
    // The request of the mode with the given data fields from offset 20 on;
    // every other data byte is 0xFF.
    CMDBuffer* CreateModeRequest(int dataLength, std::initializer_list<unsigned int> fields);

    unsigned int m_uiModeWord;
    CMDCommon::EAveragingMode m_eAveragingMode;
    unsigned int m_uiAveragingTime;
    unsigned int m_uiAutoParameter1;
    unsigned int m_uiAutoParameter2;
    unsigned int m_uiAutoParameter3;
    unsigned int m_uiMaxAutoAveragingTime;
    unsigned int m_uiRollingWindow;
    unsigned int m_uiRollingCount;
};
