#pragma once

#include "devproto/CMDBrixelTelegram.h"

// Reads the sensor's software type ("command #"); the detection of sensors
// uses it to recognise a Brixel sensor.
class CMDBrixelCommandSoftwareTypeTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelCommandSoftwareTypeTelegram();
    ~CMDBrixelCommandSoftwareTypeTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();

    int m_iSoftwareType;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
