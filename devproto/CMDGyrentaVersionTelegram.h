#pragma once

#include "devproto/CMDGyrentaTelegram.h"

#include <QString>

// Reads the sensor's firmware identification ('v').
class CMDGyrentaVersionTelegram : public CMDGyrentaTelegram {
public:
    CMDGyrentaVersionTelegram();
    ~CMDGyrentaVersionTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    int GetAnswerCrcChecksumType() const override;
    static CJXValueSet GetSupportedValuesSet();

    // The identification the detection of sensors looks for.
    static QString GetVersionString();

    QString m_TextA;
    QString m_TextB;
    QString m_TextC;
    QString m_TextD;
    QString m_TextE;
    // 0 unknown, 1 GYRE_4 or its boot loader, 2 Tolvak.
    int m_iFirmwareKind;

    static const QString GYRE_4_VERSION_STRING;
    static const QString GYRE_BOOT_VERSION_STRING;
    static const QString TOLVAK_VERSION_STRING;
    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
