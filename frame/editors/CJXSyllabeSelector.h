#pragma once

#include "common/CJXPhoneticDictionary.h"
#include "compat/Q3ValueList.h"
#include "frame/widgets/CJXWidget.h"

#include <QChar>

class CJXLineEdit;
class QKeyEvent;
class QLineEdit;
class QPainter;
class QRect;
class QWidget;

// The strip of the editor popup for phonetic input: a syllable typed on the
// keypad or with the keyboard's phonetic keys on the right, the symbols of
// the phonetic dictionary that match it on the left; Enter hands the
// selected symbol on.
class CJXSyllabeSelector : public CJXWidget {
    Q_OBJECT
public:
    static constexpr int WIDGET_WIDTH = 275;
    static constexpr int WIDGET_HEIGHT = 25;
    static constexpr int EDITOR_Y = 4;
    static constexpr int EDITOR_HEIGHT = 17;
    static constexpr int EDITOR_X_SYMBOLS = 11;
    static constexpr int EDITOR_WIDTH_SYMBOLS = 157;
    static constexpr int EDITOR_X_PHONETIC = 189;
    static constexpr int EDITOR_WIDTH_PHONETIC = 70;
    static constexpr int ARROW_Y = 2;
    static constexpr int ARROW_LEFT_X = 2;
    static constexpr int ARROW_RIGHT_X = 169;

    static constexpr long PICTURE_BACKGROUND = 0x4004006;
    static constexpr long PICTURE_LEFT = 0x4004007;
    static constexpr long PICTURE_RIGHT = 0x4004008;
    static constexpr long PICTURE_LEFT_FOCUSED = 0x4004009;
    static constexpr long PICTURE_RIGHT_FOCUSED = 0x400400A;
    static constexpr long PICTURE_LEFT_DISABLED = 0x400400B;
    static constexpr long PICTURE_RIGHT_DISABLED = 0x400400C;

    explicit CJXSyllabeSelector(QWidget* parent);
    ~CJXSyllabeSelector() override;

    void Init();
    // Not owned; null: no search.
    void SetDictionary(CJXPhoneticDictionary* dictionary) { m_pDictionary = dictionary; }
    CJXPhoneticDictionary* GetDictionary() const { return m_pDictionary; }

    void ShowSymbols(const Q3ValueList<CJXPhoneticDictionary::SDictionaryEntry>& entries);
    void SelectFirstSymbol();
    void SelectNextSymbol();
    void SelectPrevSymbol();
    void UnselectSymbols();
    // 0 when nothing is selected.
    QChar GetSelectedSymbol() const;
    void Backspace();
    void Clear();

    QLineEdit* GetSymbolsEdit() const { return m_pSymbolsEdit; }
    CJXLineEdit* GetPhoneticEdit() const { return m_pPhoneticEdit; }

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

signals:
    void signalSymbolSelected(QChar symbol);

public slots:
    void slotAddCharacter(QChar character);
    void slotPhoneticEditorTextChanged();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The syllable matches nothing that can be shown: it may not grow.
    bool IsBlocked() const;

    CJXPhoneticDictionary* m_pDictionary = nullptr;
    QLineEdit* m_pSymbolsEdit = nullptr;
    CJXLineEdit* m_pPhoneticEdit = nullptr;
};
