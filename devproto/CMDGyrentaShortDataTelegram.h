#pragma once

#include "devproto/CMDGyrentaTelegram.h"

// The shorter live reading ('c'): spot positions of both planes,
// inclinometer, temperature and status words.
class CMDGyrentaShortDataTelegram : public CMDGyrentaTelegram {
public:
    CMDGyrentaShortDataTelegram();
    ~CMDGyrentaShortDataTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    int GetAnswerCrcChecksumType() const override;
    static CJXValueSet GetSupportedValuesSet();

    // Defined after a successful answer only.
    int m_iFieldE;
    int m_iTransmission1;
    int m_iTransmission2;
    int m_iFieldF;
    double m_dTemperature;
    double m_dX1;
    double m_dY1;
    double m_dX2;
    double m_dY2;
    double m_dInclinometerX;
    double m_dInclinometerY;
    double m_dFieldG;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
    int DecodeAnswer();
};
