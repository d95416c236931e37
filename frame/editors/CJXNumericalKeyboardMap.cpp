/*
 * Turns numeric keypad presses into text by multi-tap. Each layout holds one list per key:
 * position 0 is the long-press action, and positions 1 and up are the taps in order. Layouts are
 * the built-in default and those read from keymap.ini, kept by name in a small most-recently-used
 * cache. SetLayout looks in the cache first and rereads the file on a miss. GetString picks the
 * action for a key event and sets the backspace and cursor-back flags, which the caller reads
 * after it.
 */
#include "frame/editors/CJXNumericalKeyboardMap.h"

#include "common/CJXIniFile.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <QChar>
#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <utility>

const char* const CJXNumericalKeyboardMap::DEFAULT_LAYOUT = "default.default";
const char* const CJXNumericalKeyboardMap::FILENAME_KEYMAP = "keymap.ini";

namespace {

// Lists 1 to 9 serve the digit keys, and minus, zero and point follow. List 0 is never used for
// text, because GetIndex returns 0 for unknown keys and callers reject that index.
constexpr int KEYMAP_INDEX_MINUS = 10;
constexpr int KEYMAP_INDEX_ZERO = 11;
constexpr int KEYMAP_INDEX_DOT = 12;
// Entry number of the long-press action; taps are numbered from 1.
constexpr int KEYMAP_LONG_PRESS_POSITION = 100;

// A value as text; an unquoted value with commas reads as a list.
QString KeymapText(const QSettings& settings, const QString& key)
{
    // QSettings splits an unquoted value at commas; joining again gives back ".,?" for K1.1=.,? as
    // written.
    const QVariant value = settings.value(key);
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(',');
    return value.toString();
}

int KeymapKind(const QString& special)
{
    if (special == QLatin1String("CURSOR_BACK"))
        return CJXNumericalKeyboardMap::KEY_ACTION_CURSOR_BACK;
    if (special == QLatin1String("SWITCH_TO_CAPITAL"))
        return CJXNumericalKeyboardMap::KEY_ACTION_SWITCH_TO_CAPITAL;
    if (special == QLatin1String("SWITCH_TO_SMALL"))
        return CJXNumericalKeyboardMap::KEY_ACTION_SWITCH_TO_SMALL;
    if (special == QLatin1String("SWITCH_TO_DIGITS"))
        return CJXNumericalKeyboardMap::KEY_ACTION_SWITCH_TO_DIGITS;
    return CJXNumericalKeyboardMap::KEY_ACTION_TEXT;
}

// One UTF-16 code unit from a number in C notation; 0 when it is none.
QChar KeymapUnicode(const QString& text)
{
    bool ok = false;
    // Base 0: "0x" reads as hex, a leading 0 as octal, anything else as decimal; above 0xFFFF only
    // the low 16 bits are kept.
    const qlonglong value = text.trimmed().toLongLong(&ok, 0);
    return ok ? QChar(ushort(value & 0xFFFF)) : QChar(ushort(0));
}

} // namespace

CJXNumericalKeyboardMap::CJXNumericalKeyboardMap()
{
    Initialize();
}

CJXNumericalKeyboardMap::~CJXNumericalKeyboardMap()
{
    DeInitialize();
}

std::shared_ptr<CJXNumericalKeyboardMap::TLayout> CJXNumericalKeyboardMap::BuildDefaultLayout()
{
    static const char* const taps[LIST_COUNT] = { nullptr, "1", "2ABC", "3DEF", "4GHI", "5JKL", "6MNO",
        "7PQRS", "8TUV", "9WXYZ", "+-", "0 ", "./*" };
    // Each list starts with a default action in the long-press slot, then one tap per character:
    // key 2 gives 2, A, B, C.
    auto layout = std::make_shared<TLayout>(LIST_COUNT);
    (*layout)[0].append(TKeyAction());
    for (int index = 1; index < LIST_COUNT; ++index) {
        QVector<TKeyAction>& list = (*layout)[index];
        list.append(TKeyAction()); // long press: nothing
        for (const QChar c : QString::fromLatin1(taps[index]))
            list.append(TKeyAction { QString(c), KEY_ACTION_TEXT });
    }
    (*layout)[1].append(TKeyAction { QString(QChar(0x03C0)), KEY_ACTION_TEXT });
    return layout;
}

bool CJXNumericalKeyboardMap::Initialize()
{
    m_bBackspaceNeeded = 0;
    m_bCursorBackNeeded = 0;
    std::shared_ptr<const TLayout> layout = BuildDefaultLayout();
    m_pCurrentLayout = layout;
    m_strLayout = QString::fromLatin1(DEFAULT_LAYOUT);
    // The default layout is cached before the file's, so the file layouts end up in front of it.
    const bool cached = CacheLayout(m_strLayout, layout);
    const bool loaded = LoadMap();
    return cached && loaded;
}

bool CJXNumericalKeyboardMap::DeInitialize()
{
    m_pCurrentLayout.reset();
    m_strLayout = QString();
    m_LayoutCache.clear();
    return true;
}

bool CJXNumericalKeyboardMap::CacheLayout(const QString& name, std::shared_ptr<const TLayout> layout)
{
    if (!layout)
        return false;
    // Newest first; beyond CACHE_SIZE entries the oldest fall off the end. A name already present
    // is added again rather than replaced, and lookups find the newer copy first.
    m_LayoutCache.prepend(TCacheEntry { name, std::move(layout) });
    while (m_LayoutCache.size() > CACHE_SIZE)
        m_LayoutCache.removeLast();
    return true;
}

std::shared_ptr<const CJXNumericalKeyboardMap::TLayout> CJXNumericalKeyboardMap::FindLayout(const QString& name)
{
    for (int i = 0; i < m_LayoutCache.size(); ++i) {
        if (m_LayoutCache.at(i).name == name) {
            // A hit moves to the front, so the first entry is always the one last found or cached.
            m_LayoutCache.move(i, 0);
            return m_LayoutCache.first().layout;
        }
    }
    return nullptr;
}

QList<QString> CJXNumericalKeyboardMap::CachedLayouts() const
{
    QList<QString> names;
    for (const TCacheEntry& entry : m_LayoutCache)
        names << entry.name;
    return names;
}

QString CJXNumericalKeyboardMap::KeymapPath()
{
    const QString path = CSAApplicationProfile::GetLanguageDirectory() + "/" + FILENAME_KEYMAP;
    if (QFile::exists(path))
        return path;
    // Without a keymap in the language directory, the English one is used.
    return CSAApplicationProfile::GetCommonDataDirectory() + "/english/" + FILENAME_KEYMAP;
}

bool CJXNumericalKeyboardMap::LoadMap()
{
    const QString path = KeymapPath();
    // A file that cannot be cleaned is not read.
    if (!CJXIniFile::DropForeignVariants(path))
        return false;
    const QSettings settings(path, QSettings::IniFormat);
    bool ok = false;
    int layouts = settings.value("Global/KeyboardLayouts").toInt(&ok);
    if (!ok || layouts < 0)
        layouts = 0;
    // Layouts beyond MAXIMUM_FILE_LAYOUTS are ignored; a missing or negative count reads as none.
    if (layouts > MAXIMUM_FILE_LAYOUTS)
        layouts = MAXIMUM_FILE_LAYOUTS;

    bool result = false;
    for (int i = 1; i <= layouts; ++i) {
        const QString group = QString("KeyboardLayout.%1/").arg(i);
        // A missing name is the empty one, never a null text.
        QString name = KeymapText(settings, group + "Name");
        if (name.isNull())
            name = QString("");
        auto layout = std::make_shared<TLayout>(LIST_COUNT);
        for (int k = 1; k < LIST_COUNT; ++k) {
            QVector<TKeyAction>& list = (*layout)[k];
            // Reads K<k>.100 (long press) first, then K<k>.1, K<k>.2 and on, stopping at the first
            // tap entry with neither text nor .unicode. For example, K2.1=a, K2.2=b and no K2.3
            // give three actions: the long press, a and b.
            for (int p = KEYMAP_LONG_PRESS_POSITION;; p = (p == KEYMAP_LONG_PRESS_POSITION ? 1 : p + 1)) {
                const QString entry = group + QString("K%1.%2").arg(k).arg(p);
                const int kind = KeymapKind(KeymapText(settings, entry + ".special"));
                const QString plain = KeymapText(settings, entry);
                if (!plain.isEmpty()) {
                    list.append(TKeyAction { plain == QLatin1String("SPACE") ? QString(" ") : plain, kind });
                    continue;
                }
                const QString unicode = KeymapText(settings, entry + ".unicode");
                if (!unicode.isEmpty()) {
                    list.append(TKeyAction { QString(KeymapUnicode(unicode)), kind });
                    continue;
                }
                // The long-press slot is always filled, with null text when the file has none, so
                // taps stay at positions 1 and up; its .special may still switch layouts.
                if (p == KEYMAP_LONG_PRESS_POSITION) {
                    list.append(TKeyAction { QString(), kind });
                    continue;
                }
                break;
            }
        }
        // Each layout goes to the front in file order; the result is true once any layout has been
        // cached.
        result = CacheLayout(name, layout);
    }
    return result;
}

void CJXNumericalKeyboardMap::SetLayout(const QString& name)
{
    std::shared_ptr<const TLayout> layout = FindLayout(name);
    if (!layout) {
        // A miss rereads the whole file and caches every file layout again; a name still not found
        // leaves the current layout unchanged.
        if (!LoadMap())
            return;
        layout = FindLayout(name);
        if (!layout)
            return;
    }
    // The cached name: a null name asked for finds the empty one.
    m_strLayout = m_LayoutCache.first().name;
    m_pCurrentLayout = layout;
}

bool CJXNumericalKeyboardMap::IsLongPress(int key) const
{
    return key >= CJXWidgetInterface::WIDGET_KEY_NUMERIC_LONG_ONE
        && key <= CJXWidgetInterface::WIDGET_KEY_NUMERIC_LONG_POINT;
}

int CJXNumericalKeyboardMap::GetIndex(int key) const
{
    if (key >= CJXWidgetInterface::WIDGET_KEY_NUMERIC_ONE
        && key <= CJXWidgetInterface::WIDGET_KEY_NUMERIC_NINE)
        return key - CJXWidgetInterface::WIDGET_KEY_NUMERIC_ONE + 1;
    if (key >= CJXWidgetInterface::WIDGET_KEY_NUMERIC_LONG_ONE
        && key <= CJXWidgetInterface::WIDGET_KEY_NUMERIC_LONG_NINE)
        return key - CJXWidgetInterface::WIDGET_KEY_NUMERIC_LONG_ONE + 1;
    switch (key) {
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_MINUS:
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_LONG_MINUS:
        return KEYMAP_INDEX_MINUS;
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_ZERO:
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_LONG_ZERO:
        return KEYMAP_INDEX_ZERO;
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_POINT:
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_LONG_POINT:
        return KEYMAP_INDEX_DOT;
    default:
        return 0;
    }
}

bool CJXNumericalKeyboardMap::GetString(QKeyEvent* event, QString& text)
{
    if (!event || !m_pCurrentLayout)
        return false;
    const int key = event->key();
    // The hardware numbers taps from 1; a posting without a number starts a
    // new cycle.
    const int count = qMax(1, int(ushort(event->count())));
    // A second event for the same key with the same tap number repeats that tap and types nothing;
    // a count of 1 always starts a fresh cycle.
    if (key == m_iLastKey && count != 1 && count == m_iLastCount)
        return false;
    const int index = GetIndex(key);
    if (index == 0 || index >= m_pCurrentLayout->size())
        return false;
    m_iLastKey = key;
    // Hold the layout: a switch entry below may replace the current one.
    const std::shared_ptr<const TLayout> layout = m_pCurrentLayout;
    const QVector<TKeyAction>& list = layout->at(index);
    const int n = list.size();
    m_iLastCount = count;
    m_bBackspaceNeeded = 0;
    m_bCursorBackNeeded = 0;

    int position = 0;
    const bool longPress = IsLongPress(key);
    if (!longPress) {
        if (n <= 1)
            return false;
        // Cycles through the n - 1 taps. For key 2 of the default layout (long press, 2, A, B, C;
        // n = 5), counts 1, 3 and 5 give 2, B and 2 again.
        position = ((count - 1) % (n - 1)) + 1;
    }
    // From the second tap on, the caller removes the previous character first; a key with a single
    // tap simply types it again.
    if (!longPress && count > 1 && n > 2)
        m_bBackspaceNeeded = 1;
    if (position >= n)
        return false;

    const TKeyAction& action = list.at(position);
    text = action.m_strKeyText;
    // A switch action replaces the current layout after its text was taken, and that text is still
    // returned.
    switch (action.m_iKeyAction) {
    case KEY_ACTION_CURSOR_BACK:
        m_bCursorBackNeeded = 1;
        break;
    case KEY_ACTION_SWITCH_TO_CAPITAL:
        SetLayout(QStringLiteral("capital_letters"));
        break;
    case KEY_ACTION_SWITCH_TO_SMALL:
        SetLayout(QStringLiteral("small_letters"));
        break;
    case KEY_ACTION_SWITCH_TO_DIGITS:
        SetLayout(QStringLiteral("digits"));
        break;
    default:
        break;
    }
    // Null text, such as an empty long-press slot, reports no text even when the action switched
    // the layout.
    return !text.isNull();
}

bool CJXNumericalKeyboardMap::GetCharacter(QKeyEvent* event, QChar& character)
{
    QString text;
    // Only the first character counts; empty text gives the null character and false.
    character = GetString(event, text) && !text.isEmpty() ? text.at(0) : QChar(ushort(0));
    return !character.isNull();
}

bool CJXNumericalKeyboardMap::GetKeyMapping(QKeyEvent* event, QString& text) const
{
    if (!event || !m_pCurrentLayout)
        return false;
    const int index = GetIndex(event->key());
    if (index == 0)
        return false;
    // Starts non-null, so a key past the layout's lists still yields an empty hint and true.
    QString taps("");
    if (index < m_pCurrentLayout->size()) {
        const QVector<TKeyAction>& list = m_pCurrentLayout->at(index);
        // Joins the taps from position 1 and skips the long press; key 2 of the default layout
        // gives "2ABC".
        for (int i = 1; i < list.size(); ++i)
            taps += list.at(i).m_strKeyText;
    }
    text = taps;
    return true;
}
