/*
 * Declares a telegram for an averaged point at an averaging level, with the usual request, answer
 * and timeout overrides. The averaged X, Y and angle are public fields, and the level is set
 * through SetAverageLevel before a request is built.
 */
#pragma once

#include "devproto/CMDBrixelTelegram.h"

// An averaged point at an averaging level ("apoint").
class CMDBrixelAveragePointTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelAveragePointTelegram();
    ~CMDBrixelAveragePointTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();
    // 0-15; other values are ignored.
    void SetAverageLevel(unsigned int level);

    double m_dX;
    double m_dY;
    double m_dAngle;
    int m_iAverageLevel;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
