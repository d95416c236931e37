#pragma once

#include "frame/popups/CJXAdjustedPopUp.h"

#include <QString>

class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// The modal keypad editor in which texts, file names and numbers are typed.
// A screen builds one (usually on the stack) and calls an entry point; the
// popup sits on the screen's area and tells whether the entry was accepted.
// A function key that leaves the editor is remembered as its exit key.
class CJXEditorPopup : public CJXAdjustedPopUp {
    Q_OBJECT
public:
    // Characters that file names may not hold.
    static const QString FILE_RESTRICTED_CHARS;
    // Height of the row between the line editor and the rows below it.
    static constexpr int EDITOR_KEYBOARD_SPACING = 8;
    // The popup's bottom edge stays above this line of its parent.
    static constexpr int EDITOR_BOTTOM_LIMIT = 221;

    // Results of a run.
    enum : int { RESULT_ACCEPTED = 0, RESULT_EXIT_KEY = 1, RESULT_CLOSED = -1 };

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

    static bool ValidateFileName(const QString& name);

    // Gives the popup `width` and centres it across its parent, at the
    // height of the table's item (of the table's top without one).
    void PlaceOverItem(const QTableWidget& table, const QTableWidgetItem* item, int width);

    bool OnHardKey(int key) override;

    int GetExitHardKey() const { return m_iExitHardKey; }
    void SetExitHardKey(int key) { m_iExitHardKey = key; }

    QLineEdit* GetLineEditor() const { return m_pLineEdit; }
    QLabel* GetUnitsLabel() const { return m_pUnitsLabel; }
    // The keypad layout of the current or last run ("digits_short", ...).
    const QString& GetEditorLayout() const { return m_strEditorLayout; }

    // Writes the number with up to six decimals, without trailing zeros.
    void SetDoubleValueFromEditor(double value);
    void SetCalculatorMenuItemName(const QString& name) { m_strCalculatorMenuItemName = name; }
    const QString& GetCalculatorMenuItemName() const { return m_strCalculatorMenuItemName; }

    bool SetupSkin() override;

public slots:
    void slotTextEdited(const QString& text);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

    QLineEdit* m_pLineEdit = nullptr;
    QLabel* m_pUnitsLabel = nullptr;
    QGridLayout* m_pLayout = nullptr;
    int m_iExitHardKey = 0;
    QString m_strCalculatorMenuItemName;
    QString m_strEditorLayout;

private:
    void Init();
    // Types the keypad key (digits, minus, point) into the line editor.
    void TypeKeypadKey(int key);
};
