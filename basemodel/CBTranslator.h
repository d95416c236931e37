#pragma once

#include "common/CJXError.h"

#include <QObject>
#include <QString>

// Turns model message identifiers (class ID + index) into user texts and keeps
// the ten newest errors that model objects reported, newest in place 0.
class CBTranslator : public QObject {
    Q_OBJECT
public:
    static const long CLASS_ID = 328000;
    static const int HISTORY_SIZE = 10;

    explicit CBTranslator(QObject* parent = nullptr, const char* name = nullptr);
    ~CBTranslator() override;

    virtual long GetClassID() const { return CLASS_ID; }

    QString GetString(int messageID) const;

    void SetError(
        long kind, long messageID, const QString& className, const QString& where, const QString& text);

    QString GetLastError(bool clear);
    QString GetLastError(long messageID, bool clear);
    bool GetLastError(long messageID, bool clear, CJXError& error);

    // The record in a place of the history (0 newest), for inspection.
    const CJXError& GetHistoryEntry(int place) const { return m_aErrors[place]; }

private:
    int FindError(long messageID) const;
    void RemoveError(int place);

    CJXError m_aErrors[HISTORY_SIZE];
};

extern CBTranslator g_Translator;
