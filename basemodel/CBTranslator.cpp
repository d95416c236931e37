/*
 * Turns message numbers into texts and keeps a short history of error records in the global
 * g_Translator. A message number splits into a class part, a multiple of 1000 from 300000 upwards,
 * and an index within that class. The index picks a text number from the class's table for
 * translation, or a fixed English text, with a generic translated text as the fallback. SetError
 * pushes records onto the front of the history, and the GetLastError overloads read them and can
 * remove them.
 */
#include "basemodel/CBTranslator.h"

#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QHash>
#include <QStringList>
#include <QVector>

CBTranslator g_Translator;

namespace {

// Fallback for unknown classes and for indexes outside a table.
const int GENERIC_TEXT = K4_TEXT(376);

// Text numbers of each class's messages, by index.
const QHash<long, QVector<int>>& NumberedTexts()
{
    // Built once, on first use. The position in each list is the message index.
    static const QHash<long, QVector<int>> tables = {
        { 300000, K4_TEXTS(280, 281) },
        { 301000,
            K4_TEXTS(15, 19, 16, 21, 24, 20, 14, 22, 23, 17, 18, 329, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3486,
                3485, 26, 27, 25, 28, 332, 331, 334, 285, 284, 335, 288, 287, 282, 286, 291, 336) },
        { 304000, K4_TEXTS(4, 3, 321, 277, 278, 279, 319, 318, 320, 276, 317) },
        { 307000,
            K4_TEXTS(289, 290, 324, 325, 326, 327, 323, 328, 288, 285, 333, 330, 322, 283, 2416, 2415) },
        { 308000, K4_TEXTS(38, 39, 37, 348, 29) },
        { 309000, K4_TEXTS(33, 35, 34, 36, 30, 31, 32, 298, 299, 341, 300, 301, 302, 343, 342) },
        { 310000, K4_TEXTS(344, 346, 345, 347) },
        { 312000,
            K4_TEXTS(53, 43, 44, 45, 46, 48, 49, 47, 50, 51, 57, 52, 54, 56, 55, 40, 42, 41, 356, 351, 352,
                307, 308, 354, 353, 350, 349, 355, 358, 360, 303, 304, 305, 306, 311, 357, 309, 310, 359,
                3087, 3382, 3383, 3446, 3384, 3385, 3386, 3387, 3388) },
        { 316000, K4_TEXTS(64, 65, 67, 66, 3448, 69, 63) },
        { 318000, K4_TEXTS(388, 374, 375) },
        { 320000, K4_TEXTS(154, 155, 156) },
        { 321000, K4_TEXTS(168, 166, 167, 379) },
        { 323000, K4_TEXTS(158, 159, 377, 378, 157, 160, 161) },
        { 325000,
            K4_TEXTS(173, 174, 175, 176, 385, 384, 313, 312, 380, 382, 381, 383, 387, 170, 172, 169, 171,
                386) },
        { 330000, K4_TEXTS(296, 294, 295, 292, 293, 297) },
        { 332000, K4_TEXTS(339, 338, 337, 330) },
        { 336000, K4_TEXTS(371, 370, 369, 368) },
        { 338000, K4_TEXTS(373, 372) },
        { 340000, K4_TEXTS(389, 181, 180, 179, 178, 177) },
        { 341000, K4_TEXTS(274, 275, 315, 314, 316) },
        { 342000, K4_TEXTS(340) },
        { 343000, K4_TEXTS(365, 361, 366, 362, 59, 60, 364, 363, 367) },
        { 364000, K4_TEXTS(3206, 1677, 3204, 3203, 183, 270, 3201, 3052, 3202) },
    };
    return tables;
}

// Fixed English texts of the cardan measurement classes; never translated.
const QHash<long, QStringList>& EnglishTexts()
{
    // Same shape as the numbered tables, but these strings are returned unchanged.
    static const QHash<long, QStringList> tables = {
        { 375000,
            { "Cannot create new cardan point.", "Missing coordinate when adding point.",
                "Missing sensor angle when adding cardan point.",
                "Missing laser angle when adding cardan point.",
                "Cannot insert new cardan point to the list.", "Cannot access cardan point in the list." } },
        { 376000,
            { "Measurement can be calculated only from two points.", "Undefined sensor constant.",
                "Cannot access point on the list.", "Point outside opposite angle limit." } },
        { 377000,
            { "Undefined sensor constant.", "Measurement can be calculated from at least three points.",
                "Cannot access cardan point in the list.", "Unknown point coordinates.",
                "Unknown sensor angle.", "Unknown laser angle.", "Internal calculation error",
                "Standard deviation can be calculated from at least three points",
                "Standard deviation can not be calculated for undefined result" } },
    };
    return tables;
}

} // namespace

CBTranslator::CBTranslator(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CBTranslator::~CBTranslator() = default;

QString CBTranslator::GetString(int messageID) const
{
    // For example, 318001 gives class part 318000 and index 1, the second entry of that class's
    // table. Numbers below 300000 truncate toward zero, so 299500 gives class part 300000 and
    // index -500, which falls back to the generic text.
    const long classPart = long((messageID - 300000) / 1000) * 1000 + 300000;
    const long index = messageID - classPart;
    // These two classes get no text at all, not even the generic one.
    if (classPart == 322000 || classPart == 324000)
        return QString("");

    // An index outside a class's table gets the generic text, like an
    // unknown class.
    const auto numbered = NumberedTexts().constFind(classPart);
    if (numbered != NumberedTexts().constEnd()) {
        if (index >= 0 && index < numbered->size())
            return CITranslator::Str(numbered->at(int(index)));
        return CITranslator::Str(GENERIC_TEXT);
    }
    const auto english = EnglishTexts().constFind(classPart);
    // An English class with an index out of range falls through to the generic text.
    if (english != EnglishTexts().constEnd() && index >= 0 && index < english->size())
        return english->at(int(index));
    return CITranslator::Str(GENERIC_TEXT);
}

void CBTranslator::SetError(
    long kind, long messageID, const QString& className, const QString& where, const QString& text)
{
    // Shifts every record back one place and drops the oldest, so place 0 always holds the newest.
    for (int place = HISTORY_SIZE - 1; place > 0; --place)
        m_aErrors[place] = m_aErrors[place - 1];
    // An empty text is replaced by the text for the message number.
    const QString message = text.isEmpty() ? GetString(int(messageID)) : text;
    m_aErrors[0].SetError(kind, messageID, message, className, where);
}

int CBTranslator::FindError(long messageID) const
{
    // Searches from newest to oldest, so the most recent record with that number is found.
    for (int place = 0; place < HISTORY_SIZE; ++place)
        if (m_aErrors[place].GetSubNumber() == messageID)
            return place;
    return -1;
}

void CBTranslator::RemoveError(int place)
{
    // Closes the gap and cleans the freed last place.
    for (int i = place; i < HISTORY_SIZE - 1; ++i)
        m_aErrors[i] = m_aErrors[i + 1];
    m_aErrors[HISTORY_SIZE - 1].Clean();
}

QString CBTranslator::GetLastError(bool clear)
{
    const QString text = m_aErrors[0].GetInfo();
    if (clear)
        RemoveError(0);
    return text;
}

QString CBTranslator::GetLastError(long messageID, bool clear)
{
    const int place = FindError(messageID);
    // No matching record gives an empty string rather than the generic text.
    if (place < 0)
        return QString("");
    const QString text = m_aErrors[place].GetInfo();
    if (clear)
        RemoveError(place);
    return text;
}

bool CBTranslator::GetLastError(long messageID, bool clear, CJXError& error)
{
    const int place = FindError(messageID);
    if (place < 0)
        return false;
    // Copied out before the removal can overwrite this place.
    error = m_aErrors[place];
    if (clear)
        RemoveError(place);
    return true;
}
