#pragma once

#include <QString>

class CBValue;

// One row of a levelling program's info balloon: a caption, a value given
// as ready text or as a value shown with its unit, and the hint put on the
// status bar while the row is highlighted.
class CLVInfoBaloonItem {
public:
    CLVInfoBaloonItem(const QString& caption, const QString& valueText, const QString& hint);
    CLVInfoBaloonItem(const QString& caption, const CBValue& value, const QString& hint);
    virtual ~CLVInfoBaloonItem();

    CLVInfoBaloonItem(const CLVInfoBaloonItem&) = delete;
    CLVInfoBaloonItem& operator=(const CLVInfoBaloonItem&) = delete;

    // The text, or the value's text, a blank and its English unit name.
    QString GetValueText() const;
    const QString& GetCaption() const { return m_strCaption; }
    const QString& GetHint() const { return m_strHint; }

    QString m_strCaption;
    QString* m_pValueText; // owned, null for a value row
    CBValue* m_pValue; // owned, null for a text row
    QString m_strHint;
};
