/*
 * Declares the 's' telegram. The private DecodeAnswer fills the public members from a single
 * answer: scaled doubles for positions, deviations, transmissions and temperature, and raw ints
 * for the lettered fields.
 */
#pragma once

#include "devproto/CMDGyrentaTelegram.h"

// One complete measurement point ('s'): spot positions of both planes with
// their largest deviations, inclinometer, temperature and status words.
class CMDGyrentaSingleDataTelegram : public CMDGyrentaTelegram {
public:
    CMDGyrentaSingleDataTelegram();
    ~CMDGyrentaSingleDataTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    int GetAnswerCrcChecksumType() const override;
    static CJXValueSet GetSupportedValuesSet();

    double m_dDeviationX1;
    double m_dDeviationY1;
    double m_dDeviationX2;
    double m_dDeviationY2;
    // Stored as read, without scaling.
    int m_iFieldA;
    int m_iFieldB;
    int m_iFieldD;
    double m_dTransmission1;
    double m_dTransmission2;
    double m_dTemperature;
    double m_dX1;
    double m_dY1;
    double m_dX2;
    double m_dY2;
    double m_dInclinometerX;
    double m_dInclinometerY;
    double m_dFieldC;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
    int DecodeAnswer();
};
