#pragma once

#include <QList>
#include <QString>
#include <QVector>

#include <memory>

class QKeyEvent;
class QChar;

// Multi-tap typing on the 12-key keypad: named layouts (one key table each),
// one of them current, and the step that turns a key release into the text
// to insert. The tap number travels in the event's count, so the map keeps
// no time of its own. Layouts come from keymap.ini of the current language;
// "default.default" is built in.
class CJXNumericalKeyboardMap {
public:
    // What an entry does besides inserting its text.
    enum EKeyAction : int {
        KEY_ACTION_TEXT = 0,
        KEY_ACTION_CURSOR_BACK = 1,
        KEY_ACTION_SWITCH_TO_CAPITAL = 3,
        KEY_ACTION_SWITCH_TO_SMALL = 4,
        KEY_ACTION_SWITCH_TO_DIGITS = 5
    };

    // One entry of a key's action list.
    struct TKeyAction {
        QString m_strKeyText; // may be null: nothing to insert
        int m_iKeyAction = KEY_ACTION_TEXT;
    };

    // Action lists by list index 0..12; element 0 of a key's list is its
    // long-press slot, the elements after it the taps in cycle order.
    using TLayout = QVector<QVector<TKeyAction>>;

    static constexpr int LIST_COUNT = 13;
    static constexpr int CACHE_SIZE = 10;
    // A file may declare any count; more layouts than this are not read.
    static constexpr int MAXIMUM_FILE_LAYOUTS = 64;
    static const char* const DEFAULT_LAYOUT;
    static const char* const FILENAME_KEYMAP;

    CJXNumericalKeyboardMap();
    virtual ~CJXNumericalKeyboardMap();

    // Builds "default.default", makes it current and reads keymap.ini.
    bool Initialize();
    bool DeInitialize();
    // Reads keymap.ini again and caches every layout of it; the current
    // layout stays. False when the file declares none.
    bool LoadMap();

    // A name that no file defines leaves the current layout as it is.
    void SetLayout(const QString& name);
    const QString& GetLayout() const { return m_strLayout; }

    // The multi-tap step: true when `text` received something to insert.
    bool GetString(QKeyEvent* event, QString& text);
    bool GetCharacter(QKeyEvent* event, QChar& character);
    // All tap texts of the event's keypad key in the current layout.
    bool GetKeyMapping(QKeyEvent* event, QString& text) const;

    bool IsBackspaceNeeded() const { return m_bBackspaceNeeded != 0; }
    bool IsCursorBackNeeded() const { return m_bCursorBackNeeded != 0; }
    bool IsLongPress(int key) const;
    int GetIndex(int key) const;

    // The path LoadMap reads.
    static QString KeymapPath();
    // Names cached now, most recently used first.
    QList<QString> CachedLayouts() const;

private:
    struct TCacheEntry {
        QString name;
        std::shared_ptr<const TLayout> layout;
    };

    static std::shared_ptr<TLayout> BuildDefaultLayout();
    bool CacheLayout(const QString& name, std::shared_ptr<const TLayout> layout);
    std::shared_ptr<const TLayout> FindLayout(const QString& name);

    // Least recently used last; the same name may appear more than once.
    QList<TCacheEntry> m_LayoutCache;
    QString m_strLayout;
    // Keeps a layout pushed out of the cache alive while it is current.
    std::shared_ptr<const TLayout> m_pCurrentLayout;
    int m_bBackspaceNeeded = 0;
    int m_bCursorBackNeeded = 0;
    int m_iLastKey = 0;
    int m_iLastCount = 0;
};
