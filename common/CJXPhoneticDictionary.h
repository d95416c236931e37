#pragma once

#include "compat/Q3Dict.h"
#include "compat/Q3ValueList.h"
#include "compat/Q3ValueVector.h"

#include <QChar>
#include <QObject>
#include <QString>

class QFileInfo;
class QIODevice;

// Phonetic input aid: a file of transcription keys, each followed by the
// character it stands for, searched by key prefix. Each file is read once
// per process; the dictionaries live in a process-wide cache.
class CJXPhoneticDictionary : public QObject {
    Q_OBJECT
public:
    struct SDictionaryEntry {
        QString key; // lower case
        QChar symbol;
    };
    typedef Q3ValueVector<SDictionaryEntry> TDictionary;

    explicit CJXPhoneticDictionary(QObject* parent);
    explicit CJXPhoneticDictionary(const QString& fileName);
    ~CJXPhoneticDictionary() override;

    void Init();
    bool LoadDictionary(const QString& fileName);
    bool LoadFromDevice(QIODevice& device);
    Q3ValueList<SDictionaryEntry> Search(const QString& text) const;

    static TDictionary* SearchInCache(const QFileInfo& file);
    static void AddToCache(TDictionary* dictionary, const QFileInfo& file);

signals:
    void signalDataWillBeLoaded();

private:
    TDictionary* m_pDictionary;

    static Q3Dict<TDictionary> s_aCache;
};
