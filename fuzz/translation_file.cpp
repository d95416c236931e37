// Translation files: UTF-16 text (byte-order mark optional) of a four-line
// head and records of number, "-" line, text and "#" line.

#include "fuzz/support/FuzzSupport.h"
#include "translate/CILanguage.h"

#include <QTextCodec>

namespace {

// DefaultConversion lets the codec write its byte-order mark, while IgnoreHeader leaves it out,
// which is how the seeds get the same text with and without a mark.
QByteArray TranslationBytes(const QString& text, const char* codec, bool withBom)
{
    QTextCodec::ConverterState state(withBom ? QTextCodec::DefaultConversion : QTextCodec::IgnoreHeader);
    return QTextCodec::codecForName(codec)->fromUnicode(text.constData(), text.size(), &state);
}

// A record is four lines: the number, "-", the text and "#"; for example (58, "Initial") gives
// "58\n-\nInitial\n#\n".
QString TranslationRecord(int number, const QString& text)
{
    return QString::number(number) + "\n-\n" + text + "\n#\n";
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // Four head lines, the last one empty, ahead of the records.
    const QString head = "K4 translation\nenglish\n2024\n\n";
    // The records cover a six-digit number, backslash escapes written as text, a carriage return
    // before the newline and non-ASCII text.
    const QString body = TranslationRecord(58, "Initial") + TranslationRecord(300000, "Cannot load %1 in %2")
        + TranslationRecord(12, "line\\nbreak\\ttab") + TranslationRecord(13, "windows line\r")
        + TranslationRecord(14, QString::fromUtf8("\xe6\xb5\x8b\xe8\xaf\x95 \xc3\xa4"));
    seeds.Add("utf16le-bom", TranslationBytes(head + body, "UTF-16LE", true));
    seeds.Add("utf16le", TranslationBytes(head + body, "UTF-16LE", false));
    seeds.Add("utf16be-bom", TranslationBytes(head + body, "UTF-16BE", true));
    // Records with a non-numeric number and with the dash and hash lines replaced by other text.
    seeds.Add(
        "damaged", TranslationBytes(head + "x\n-\ntext\n#\n15\nno dash\ntext\nno hash\n", "UTF-16LE", true));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = k4fuzz::WriteFile("input.lng", data, size);
    CILanguage language("fuzz");
    language.LoadTranslation(path);
    // Numbers that are in the seeds and ones that are not, including 0 and -1.
    for (int number : { 0, 1, 12, 58, 300000, -1 })
        (void)language.GetString(number);
    // The copy is read after the load, so copying runs on whatever state the load left.
    const CILanguage copy(language);
    (void)copy.GetString(58);
    return 0;
}
