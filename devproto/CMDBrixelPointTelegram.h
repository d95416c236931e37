#pragma once

#include "devproto/CMDBrixelTelegram.h"

// A single spot point ("point"), answered in token form. Older sensor
// firmware leaves blanks or NUL bytes in the answer header; such an answer
// is accepted whatever its CRC.
class CMDBrixelPointTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelPointTelegram();
    ~CMDBrixelPointTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int CheckHeader(const QByteArray* buffer, int start) override;
    int CheckApplicationTelegram(const QByteArray* buffer, int& start, int& length) override;
    static CJXValueSet GetSupportedValuesSet();

    double m_dX;
    double m_dY;
    double m_dAngle;
    // The last header held blanks or NUL bytes among its digits.
    bool m_bBlankHeader;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
    int DecodeAnswer();
};
