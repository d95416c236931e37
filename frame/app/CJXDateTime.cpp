#include "frame/app/CJXDateTime.h"

CJXDateTime::~CJXDateTime() { }

bool CJXDateTime::ReadFormat(const char* key, QString& format, bool& found)
{
    Q_UNUSED(key);
    // The application profile is not part of this program yet, so there are
    // never settings to read.
    format.clear();
    found = false;
    return false;
}

QString CJXDateTime::ToString(const QDate& date, bool longDate)
{
    QString format;
    bool found = false;
    if (!ReadFormat(longDate ? "SYS_LONGDATEFORMAT" : "SYS_SHORTDATEFORMAT", format, found))
        return QString("");
    if (!found)
        return date.toString(Qt::TextDate);
    return date.toString(format);
}
