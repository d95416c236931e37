#pragma once

#include <QString>

class CBValue;

// One row of the info balloon: a caption, a value given as ready text or as
// a value shown with its unit, and the hint put on the status bar while the
// row is marked. The straightness program keeps a twin of its own.
class CFLInfoBaloonItem {
public:
    CFLInfoBaloonItem(const QString& caption, const QString& valueText, const QString& hint);
    CFLInfoBaloonItem(const QString& caption, const CBValue& value, const QString& hint);
    virtual ~CFLInfoBaloonItem();

    CFLInfoBaloonItem(const CFLInfoBaloonItem&) = delete;
    CFLInfoBaloonItem& operator=(const CFLInfoBaloonItem&) = delete;

    // The text, or the value's text, a blank and its English unit name.
    QString GetValueText() const;
    const QString& GetCaption() const { return m_strCaption; }
    const QString& GetHint() const { return m_strHint; }

    QString m_strCaption;
    QString* m_pValueText; // owned, null for a value row
    CBValue* m_pValue; // owned, null for a text row
    QString m_strHint;
};
