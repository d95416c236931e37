#pragma once

#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXAdjustedPopUp.h"
#include "frame/widgets/CJXPixmapFrame.h"

#include <QChar>
#include <QString>

class CJXKeyboardWidget;
class CJXSyllabeSelector;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QPainter;
class QRect;
class QTableWidget;
class QTableWidgetItem;
class QTimerEvent;
class QWidget;

// The modal keypad editor in which texts, file names, hexadecimal strings
// and numbers are typed. A screen builds one (usually on the stack) and
// calls an entry point; the popup sits on the screen's area and tells
// whether the entry was accepted. A function key that leaves the editor is
// remembered as its exit key. With full facilities the language's on-screen
// keyboard and phonetic syllable selector are offered below the text.
class CJXEditorPopup : public CJXAdjustedPopUp {
    Q_OBJECT
public:
    // Characters that file names may not hold.
    static const QString FILE_RESTRICTED_CHARS;
    static const char* const FILENAME_KEYBOARD_LAYOUT;
    static const char* const FILENAME_PHONETIC_DICTIONARY;
    // Height of the row between the line editor and the rows below it.
    static constexpr int EDITOR_KEYBOARD_SPACING = 8;
    static constexpr int KEYBOARD_BKGND_MARGIN = 10;
    // Milliseconds a hint stays.
    static constexpr int HINT_HIDE_TIMEOUT = 1000;
    // The popup's bottom edge stays above this line of its parent.
    static constexpr int EDITOR_BOTTOM_LIMIT = 221;

    // Layout indicators.
    static constexpr long PICTURE_SMALL_LETTERS = 0x4004000;
    static constexpr long PICTURE_CAPITAL_LETTERS = 0x4004001;
    static constexpr long PICTURE_DIGITS = 0x4004002;

    // Results of a run.
    enum : int { RESULT_ACCEPTED = 0, RESULT_EXIT_KEY = 1, RESULT_CLOSED = -1 };
    // Items of the option menu.
    enum : int { MENU_ACCEPT = 1, MENU_CLEAR = 2, MENU_CANCEL = 3, MENU_CALCULATOR = 4 };

    explicit CJXEditorPopup(QWidget* parent);
    ~CJXEditorPopup() override;

    // Hooks for derived editors.
    virtual void ClearEditor();
    virtual void GetNumberFromCalculator();
    virtual void ShowEditorMenu();
    // Called after the start text was set and after every change the user
    // made; derived editors rewrite the text here.
    virtual void CheckNotation();

    // The run behind every entry point: `text` is in and out, `message` goes
    // to the status bar, `layout` names the keypad layout. True when the run
    // was accepted; then `text` holds the entry.
    bool StartTextEditor(QString& text, const QString& message, const char* layout, bool fullFacilities);
    // Asks again until the name is neither empty nor holds a restricted
    // character, or the user gives up; `name` changes only on true.
    bool EditFileName(QString& name, const QString& message);
    bool EditText(QString& text, const QString& message);
    bool EditAlpha(QString& text, const QString& message);
    bool EditHex(QString& text, const QString& message);
    // False, the value unchanged, when the user leaves the editor or the
    // accepted entry is no number.
    bool EditNumber(int& value, const QString& message);
    bool EditNumber(double& value, const QString& message);

    // False for a name with a restricted character, made only of dots and
    // blanks, or with a blank at its start or end; an empty name passes
    // (EditFileName asks about it).
    static bool ValidateFileName(const QString& name);

    // Gives the popup `width` and centres it across its parent, at the
    // height of the table's item (of the table's top without one).
    void PlaceOverItem(const QTableWidget& table, const QTableWidgetItem* item, int width);

    bool OnHardKey(int key) override;
    bool OnJoystick(int key) override;

    int GetExitHardKey() const { return m_iExitHardKey; }
    void SetExitHardKey(int key) { m_iExitHardKey = key; }

    CJXLineEdit* GetLineEditor() const { return m_pLineEdit; }
    QLabel* GetUnitsLabel() const { return m_pUnitsLabel; }
    CJXKeyboardWidget* GetKeyboard() const { return m_pKeyboard; }
    CJXSyllabeSelector* GetSyllabeSelector() const { return m_pSyllabeSelector; }

    // Writes the number with up to six decimals, without trailing zeros.
    void SetDoubleValueFromEditor(double value);
    void SetTitle(const QString& title) { m_strTitle = title; }
    const QString& GetTitle() const { return m_strTitle; }
    void SetCalculatorMenuItemName(const QString& name) { m_strCalculatorMenuItemName = name; }
    const QString& GetCalculatorMenuItemName() const { return m_strCalculatorMenuItemName; }
    void DoNotUseMenu() { m_bUseMenu = false; }
    bool IsMenuUsed() const { return m_bUseMenu; }

    void ShowCapitalOrSmallLettersIcon();
    void ConfigureFacilities(bool fullFacilities);
    bool IsInPhoneticMode() const;
    void PaintBackground(QPainter& painter, const QRect& rect);

    int GetLayoutIconId() const { return m_iLayoutIconId; }
    // Null while no hint is shown.
    const QString& GetHint() const { return m_strHint; }

    bool SetupSkin() override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

public slots:
    void slotShowEditorHint(QString hint);
    void slotKeyMapLayoutChanged();
    void slotKeyboardKeyPressed(QChar character);
    void slotKeyboardLayoutChanged();
    void slotTextEdited(const QString& text);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

    int m_iLayoutIconId = 0;
    CJXLineEdit* m_pLineEdit = nullptr;
    QLabel* m_pUnitsLabel = nullptr;
    CJXKeyboardWidget* m_pKeyboard = nullptr;
    CJXSyllabeSelector* m_pSyllabeSelector = nullptr;
    QGridLayout* m_pLayout = nullptr;
    QString m_strHint;
    int m_iHintTimerId = 0;
    CJXPixmapFrame m_SelectionFrame;
    CJXPixmapFrame m_KeyboardBackground;
    int m_iExitHardKey = 0;
    QString m_strTitle;
    QString m_strCalculatorMenuItemName;
    bool m_bUseMenu = true;

private:
    void Init();
    // Moves the focus to `part` of the popup.
    void FocusPart(QWidget* part);
};
