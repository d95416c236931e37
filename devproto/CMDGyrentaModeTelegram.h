#pragma once

#include "devproto/CMDGyrentaTelegram.h"

// Sets the Gyrenta sensor's mode and options and reads back its whole
// setting. The request carries only the options that were set.
class CMDGyrentaModeTelegram : public CMDGyrentaTelegram {
public:
    CMDGyrentaModeTelegram();
    ~CMDGyrentaModeTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    int GetAnswerCrcChecksumType() const override;
    static CJXValueSet GetSupportedValuesSet();

    void ResetValues();
    // 1, 2 or 4; any other value sends no mode option.
    void SetMeasurementMode(int mode);
    void SetSMode(int value);
    void SetRMode(int value);
    void SetVMode(int value);
    void SetPlanesAveragingLevel(int level);
    void SetInclinometerAveragingLevel(int level);
    void SetLinearization(bool wanted);
    void SetPacketSize(int size);
    void SetTStep(int step);
    void SetKStep(int step);
    void SetBandRange(int range);
    void SetAndOption();
    void SetOrOption();
    void SetClearStatWords();

    int m_iMeasurementMode;
    int m_iSMode;
    int m_iRMode;
    int m_iVMode;
    int m_iPlanesAveragingLevel;
    int m_iInclinometerAveragingLevel;
    int m_iLinearization;
    int m_iPacketSize;
    int m_iTStep;
    int m_iKStep;
    int m_iBandRange;
    bool m_bSFlag;
    bool m_bRFlag;
    bool m_bVFlag;
    bool m_bAndOption;
    bool m_bOrOption;
    bool m_bClearStatWords;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
    int DecodeAnswer();
    // A five-character field: its letter, then four characters of a number.
    bool ReadLetterField(int& target, char letter, int position) const;
};
