// Phonetic dictionaries: UTF-8 lines of a transcription key and the
// character it stands for, searched by key prefix.

#include "common/CJXPhoneticDictionary.h"
#include "fuzz/support/FuzzSupport.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

// The dictionary of one fixed file stays in the process-wide cache; each
// input replaces its entries.
CJXPhoneticDictionary& PhoneticFuzzDictionary()
{
    // The dictionary is made once, on a file written empty, and is never deleted, so it outlives
    // every input; each input reaches its entries through the cache instead of building a new
    // dictionary.
    static CJXPhoneticDictionary* dictionary = [] {
        auto* loaded = new CJXPhoneticDictionary(k4fuzz::WriteFile("phonetic.utf8", QByteArray()));
        return loaded;
    }();
    return *dictionary;
}

// Joins each pair as key, a space, the character and a newline, then encodes the text as UTF-8;
// for example the pair "ba" and its character gives the line "ba" + " " + character + "\n".
QByteArray PhoneticSeed(const QList<QPair<QString, QString>>& entries)
{
    QString text;
    for (const auto& entry : entries)
        text += entry.first + " " + entry.second + "\n";
    return text.toUtf8();
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("pinyin",
        PhoneticSeed({ { "a", QString::fromUtf8("\xe9\x98\xbf") },
            { "ai", QString::fromUtf8("\xe7\x88\xb1") }, { "ba", QString::fromUtf8("\xe5\x85\xab") },
            { "bang", QString::fromUtf8("\xe5\xb8\xae") }, { "zhong", QString::fromUtf8("\xe4\xb8\xad") } }));
    // Covers a line with a key alone, a blank line of spaces and a tab, a line with three fields,
    // a CRLF ending, a tab separator, an upper-case key and an empty last line.
    seeds.Add("odd-lines", QByteArray("key\n  \t\nx  y z\r\nKEY2\tQ\n\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CJXPhoneticDictionary& dictionary = PhoneticFuzzDictionary();
    // The path must name the same file that PhoneticFuzzDictionary wrote, or the cache lookup
    // returns another list or none.
    CJXPhoneticDictionary::TDictionary* entries
        = CJXPhoneticDictionary::SearchInCache(QFileInfo(k4fuzz::Sysroot() + "/phonetic.utf8"));
    K4_FUZZ_CHECK(entries);
    // Entries of earlier inputs are dropped, so the searches below see only what this input
    // loaded.
    entries->clear();
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    dictionary.LoadFromDevice(input);

    // Fixed keys cover one letter, two letters and a non-ASCII key; then up to four loaded keys
    // and their first characters are added, so the searches also hit keys the input really holds.
    QStringList keys { "a", "zh", QString::fromUtf8("\xc3\xa4") };
    for (int i = 0; i < entries->size() && i < 4; ++i) {
        keys << entries->at(i).key;
        keys << entries->at(i).key.left(1);
    }
    for (const QString& key : keys) {
        // Every hit's key must begin with the searched key in lower case.
        for (const auto& found : dictionary.Search(key))
            K4_FUZZ_CHECK(found.key.startsWith(key.toLower()));
    }
    return 0;
}
