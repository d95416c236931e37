#pragma once

#include "devproto/CMDBrixelTelegram.h"

#include <QLinkedList>

// Which whole degrees of a rotation the sensor measured ("angs").
class CMDBrixelAngsTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelAngsTelegram();
    ~CMDBrixelAngsTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();
    void ClearRadiusArray();
    // Degrees 0-359; others are ignored (false).
    void SetRadiusBit(int degree);
    bool IsAnswerDegreeMeasured(int degree) const;
    QLinkedList<double> CreateAnglesList();

    // Bit d % 8 of byte d / 8 is set when degree d was measured.
    unsigned char m_AngleMap[45];

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
