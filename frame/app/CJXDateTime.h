#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates and times in the formats the user chose in the regional settings.
class CJXDateTime : public QDateTime {
public:
    virtual ~CJXDateTime();

    // The date in the long or short date format of the settings; Qt's text
    // format when the format is not set; empty when there are no settings.
    static QString ToString(const QDate& date, bool longDate);

private:
    // Reads a format key of the application profile into `format`. Returns
    // false when no profile can be had; `found` tells whether the key is set.
    static bool ReadFormat(const char* key, QString& format, bool& found);
};
