#pragma once

#include "frame/app/CSAApplicationProfile.h"

#include <QString>

// Numbers of the settings file as the shaft program reads them: without a
// profile, without the key or for a text that is no number the value stays
// as it is and the answer is false.
inline bool CSHReadProfileInt(const char* key, int& value)
{
    if (!CSAApplicationProfile::CheckInstance())
        return false;
    QString text;
    if (!CSAApplicationProfile::GetInstance()->GetParam(QString::fromLatin1(key), text))
        return false;
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok)
        value = number;
    return ok;
}

inline bool CSHReadProfileDouble(const char* key, double& value)
{
    if (!CSAApplicationProfile::CheckInstance())
        return false;
    QString text;
    if (!CSAApplicationProfile::GetInstance()->GetParam(QString::fromLatin1(key), text))
        return false;
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok)
        value = number;
    return ok;
}

// The number of the key, or `fallback`.
inline int CSHProfileInt(const char* key, int fallback)
{
    int value = fallback;
    CSHReadProfileInt(key, value);
    return value;
}
