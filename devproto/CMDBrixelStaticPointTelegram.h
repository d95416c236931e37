#pragma once

#include "devproto/CMDBrixelTelegram.h"

// A point averaged at a given static angle ("spoint").
class CMDBrixelStaticPointTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelStaticPointTelegram();
    ~CMDBrixelStaticPointTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();

    double m_dX;
    double m_dY;
    double m_dAngle;
    // Input: the angle at which the point is taken, degrees.
    double m_dStaticAngle;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
