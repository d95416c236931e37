#pragma once

#include "devproto/CMDKobbelTelegram.h"

#include <QString>

// Reads the adapter box's firmware version ("VERS"); the box answers
// "Version 3.04" and the like.
class CMDKobbelVersionTelegram : public CMDKobbelTelegram {
public:
    static const char* const VERSION_PATTERN;

    CMDKobbelVersionTelegram();
    ~CMDKobbelVersionTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;

    // "Version 3.04" gives 304; 0 when the rest is not a number; -1 without
    // an accepted answer.
    int GetVersionNumber() const;

private:
    QString m_strVersion;
};
