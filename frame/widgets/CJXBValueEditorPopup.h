#pragma once

#include "frame/editors/CJXEditorPopup.h"

#include <QString>

class CBValue;
class QWidget;

// The keypad editor set up for a value object: starts with the value's
// entered text, shows its unit, turns typed inch fractions into fraction
// characters, evaluates arithmetic, asks the value's validator and stores
// number and text together.
class CJXBValueEditorPopup : public CJXEditorPopup {
    Q_OBJECT
public:
    explicit CJXBValueEditorPopup(QWidget* parent);
    ~CJXBValueEditorPopup() override;

    // Set before EditValue.
    void AllowTheNoTextChanging(bool allow) { m_bAllowTheNoTextChanging = allow; }
    void ShowUnitsLabel(bool show) { m_bShowUnitsLabel = show; }
    void ShowAngleUnitsLabel(bool show) { m_bShowAngleUnitsLabel = show; }

    // True when a new value (or an accepted unchanged one) was stored.
    bool EditValue(CBValue& value, const QString& hint, bool allowClearing);
    // Judges the line editor's text and stores it into the value.
    bool ValidateEditorResult(CBValue& value, bool allowClearing);

    // The entry becomes "---", all selected, so that the next key replaces it.
    void ClearEditor() override;
    void CheckNotation() override;

    bool IsFontCheckPending() const { return m_bFontCheckPending; }

private:
    void Init();
    // Message boxes of the validation stand on the active window.
    QWidget* MessageParent() const;

    bool m_bAllowTheNoTextChanging = false;
    bool m_bShowUnitsLabel = true;
    bool m_bShowAngleUnitsLabel = false;
    bool m_bFontCheckPending = false;
};
