#pragma once

#include "devproto/CMDGyrentaTelegram.h"

// Sets the Brixel sensor's mode and options in the Gyrenta framing and reads
// back its whole setting.
class CMDBrixelModeTelegram : public CMDGyrentaTelegram {
public:
    CMDBrixelModeTelegram();
    ~CMDBrixelModeTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    int GetAnswerCrcChecksumType() const override;
    static CJXValueSet GetSupportedValuesSet();

    void ResetValues();
    // 1-5; any other value sends no mode option.
    void SetMeasurementMode(int mode);
    void SetPlanesAveragingLevel(int level);
    void SetLinearization(bool wanted);
    void SetPacketSize(int size);
    void SetTStep(int step);
    void SetKStep(int step);
    void SetBandRange(int range);
    void SetAndOption();
    void SetOrOption();
    void SetClearStatWords();
    // One numbered field of five characters: 0 or -7.
    int ParseParameterIntValue(int& target, char letter, QByteArray& data, int position);

    int m_iMeasurementMode;
    int m_iPlanesAveragingLevel;
    int m_iLinearization;
    int m_iPacketSize;
    int m_iTStep;
    int m_iKStep;
    int m_iBandRange;
    bool m_bAndOption;
    bool m_bOrOption;
    bool m_bClearStatWords;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
    int DecodeAnswer();
};
