/*
 * Declares the Brixel "ver" telegram. The request comes from the Brixel framing, and ParseAnswer
 * fills the six public text fields that callers read afterwards; m_ValueTypeMask lists the values
 * the telegram supplies.
 */
#pragma once

#include "devproto/CMDBrixelTelegram.h"

#include <QString>

// Reads the sensor's serial number and firmware version ("ver").
class CMDBrixelVersionTelegram : public CMDBrixelTelegram {
public:
    CMDBrixelVersionTelegram();
    ~CMDBrixelVersionTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    static CJXValueSet GetSupportedValuesSet();

    QString m_SerialNumber;
    QString m_Identification;
    QString m_MajorVersion;
    QString m_MinorVersion;
    QString m_Date;
    QString m_Time;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
