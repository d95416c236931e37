#pragma once

#include "devproto/CMDBrixelTelegram.h"
#include "devproto/CMDCommon.h"

// Clears the sensor's measurement buffer of a mode ("clear").
class CMDBrixelClearTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelClearTelegram();
    ~CMDBrixelClearTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();
    // Modes 0-3; others are ignored.
    void SetRequestSensorMode(CMDCommon::EMeasurementMode mode);

    CMDCommon::EMeasurementMode m_eMeasurementMode;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
