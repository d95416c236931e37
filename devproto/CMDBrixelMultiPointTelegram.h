/*
 * Declares the multipoint telegram, whose public x, y and angle hold the last decoded answer and
 * whose static mask lists the values it can deliver.
 */
#pragma once

#include "devproto/CMDBrixelTelegram.h"

// A point averaged over several positions ("mpoint").
class CMDBrixelMultiPointTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelMultiPointTelegram();
    ~CMDBrixelMultiPointTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();

    double m_dX;
    double m_dY;
    double m_dAngle;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
