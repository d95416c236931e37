#pragma once

#include "devproto/CMDBrixelTelegram.h"

// The ellipse the sensor fitted over a rotation ("elli").
class CMDBrixelEllipseTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelEllipseTelegram();
    ~CMDBrixelEllipseTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();

    double m_dARe;
    double m_dAIm;
    double m_dBRe;
    double m_dBIm;
    double m_dKRe;
    double m_dKIm;
    double m_dConstant;
    double m_dStdDeviation;
    int m_iPointCount;
    // The sensor had an ellipse to give.
    bool m_bResult;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
