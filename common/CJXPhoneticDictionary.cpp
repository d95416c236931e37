/*
 * Loads dictionary files into a process-wide cache keyed by absolute path, and an object only
 * points at a cached vector. Search binary-searches for an entry starting with the lower-cased
 * text and then widens to its neighbours, so it relies on the file being sorted by key.
 */
#include "common/CJXPhoneticDictionary.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

// The cache starts with 17 buckets and compares path keys case-sensitively.
Q3Dict<CJXPhoneticDictionary::TDictionary> CJXPhoneticDictionary::s_aCache(17, true);

CJXPhoneticDictionary::CJXPhoneticDictionary(QObject* parent)
    : QObject(parent)
{
    Init();
}

CJXPhoneticDictionary::CJXPhoneticDictionary(const QString& fileName)
    : QObject(nullptr)
{
    Init();
    LoadDictionary(fileName);
}

// The dictionary belongs to the cache.
CJXPhoneticDictionary::~CJXPhoneticDictionary() { }

void CJXPhoneticDictionary::Init()
{
    m_pDictionary = nullptr;
    // With auto-delete the cache frees the dictionaries, so no object deletes its own.
    s_aCache.setAutoDelete(true);
}

CJXPhoneticDictionary::TDictionary* CJXPhoneticDictionary::SearchInCache(const QFileInfo& file)
{
    return s_aCache.find(file.absoluteFilePath());
}

void CJXPhoneticDictionary::AddToCache(TDictionary* dictionary, const QFileInfo& file)
{
    s_aCache.insert(file.absoluteFilePath(), dictionary);
}

bool CJXPhoneticDictionary::LoadDictionary(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (TDictionary* cached = SearchInCache(info)) {
        m_pDictionary = cached;
        return true;
    }

    m_pDictionary = new TDictionary;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // The vector is not yet cached, so it is freed here.
        delete m_pDictionary;
        m_pDictionary = nullptr;
        return false;
    }
    // Emitted only when the file is actually read, not on a cache hit.
    emit signalDataWillBeLoaded();
    LoadFromDevice(file);
    AddToCache(m_pDictionary, info);
    return true;
}

bool CJXPhoneticDictionary::LoadFromDevice(QIODevice& device)
{
    if (!m_pDictionary)
        return false;

    QTextStream stream(&device);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        int pos = 0;
        // For "ABC  x" the key becomes "abc" and the symbol 'x'; a line without a symbol keeps a
        // null QChar.
        while (pos < line.length() && !line.at(pos).isSpace())
            ++pos;
        SDictionaryEntry entry;
        entry.key = line.left(pos).toLower();
        for (; pos < line.length(); ++pos) {
            if (!line.at(pos).isSpace()) {
                entry.symbol = line.at(pos);
                break;
            }
        }
        m_pDictionary->append(entry);
    }
    return true;
}

Q3ValueList<CJXPhoneticDictionary::SDictionaryEntry> CJXPhoneticDictionary::Search(const QString& text) const
{
    Q3ValueList<SDictionaryEntry> result;
    if (!m_pDictionary || text.isEmpty())
        return result;

    const QString key = text.toLower();
    const TDictionary& entries = *m_pDictionary;
    int lo = 0;
    int hi = entries.size();
    int hit = -1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (entries.at(mid).key.startsWith(key)) {
            hit = mid;
            break;
        }
        // lo = mid stops advancing once hi is lo + 1, so the loop ends there; keys "a", "b", "c"
        // and text "bz" narrow to lo 1, hi 2 and end without a hit.
        if (key < entries.at(mid).key)
            hi = mid;
        else if (hi <= lo + 1)
            break;
        else
            lo = mid;
    }
    if (hit < 0)
        return result;

    // The matches form one run around the hit.
    result.append(entries.at(hit));
    // Prepending keeps the result in file order.
    for (int i = hit - 1; i >= 0 && entries.at(i).key.startsWith(key); --i)
        result.prepend(entries.at(i));
    for (int i = hit + 1; i < entries.size() && entries.at(i).key.startsWith(key); ++i)
        result.append(entries.at(i));
    return result;
}
