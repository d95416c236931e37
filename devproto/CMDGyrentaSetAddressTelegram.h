/*
 * Declares the address telegram. SetRequestAddress writes one character into the request, bounded
 * by GetMinAddress and GetMaxAddress. The five text members receive the pieces of an answer:
 * m_TextA and m_TextB for the 26-character form, m_TextC to m_TextE for the 49-character form.
 */
#pragma once

#include "devproto/CMDGyrentaTelegram.h"

#include <QString>

// Gives the sensor a new bus address ("n=" and one character).
class CMDGyrentaSetAddressTelegram : public CMDGyrentaTelegram {
public:
    CMDGyrentaSetAddressTelegram();
    ~CMDGyrentaSetAddressTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    int GetAnswerCrcChecksumType() const override;
    static CJXValueSet GetSupportedValuesSet();

    // 0-15; any other value leaves 'X'.
    void SetRequestAddress(int address);
    static int GetMinAddress() { return 0; }
    static int GetMaxAddress() { return 15; }

    QString m_TextA;
    QString m_TextB;
    QString m_TextC;
    QString m_TextD;
    QString m_TextE;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
