#pragma once

#include <QChar>
#include <QString>

class QPainter;
class QRect;

// One key of the on-screen keyboard: a character to type, or a switch
// between the keyboard's layouts; an optional label is drawn in place of
// the character.
class CJXKeyboardWidgetKey {
public:
    enum EFunction : int {
        FUNCTION_CHARACTER = 0,
        FUNCTION_NEXT_LAYOUT = 2,
        FUNCTION_PREVIOUS_LAYOUT = 3,
        FUNCTION_FIRST_LAYOUT = 4,
        FUNCTION_LAST_LAYOUT = 5
    };

    // Backgrounds of a key cell.
    static constexpr long PICTURE_KEY = 0x4004003;
    static constexpr long PICTURE_KEY_FOCUSED = 0x4004004;

    CJXKeyboardWidgetKey(EFunction function, const QChar& character, const QString& label);
    virtual ~CJXKeyboardWidgetKey();
    CJXKeyboardWidgetKey(const CJXKeyboardWidgetKey&) = default;
    CJXKeyboardWidgetKey& operator=(const CJXKeyboardWidgetKey&) = default;

    void PaintKey(QPainter& painter, const QRect& cell, bool highlighted) const;

    QChar GetCharacter() const { return m_cUnicode; }
    EFunction GetFunction() const { return m_eFunction; }
    const QString& GetLabel() const { return m_strLabel; }

private:
    QChar m_cUnicode;
    EFunction m_eFunction;
    QString m_strLabel;
};
