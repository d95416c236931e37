#pragma once

#include "frame/popups/CJXPopUp.h"

#include <QDateTime>

class CJXPixmapFrame;
class QWidget;

// Base of the date and time editors: fields stepped with the joystick and
// typed on a number editor, a focus frame on the current field, the white
// popup skin over a transparent base. Back and the screen keys write the
// edited value to the clocks and leave; Menu and Clear leave without.
class CJXClockEditor : public CJXPopUp {
    Q_OBJECT
public:
    explicit CJXClockEditor(QWidget* parent);
    ~CJXClockEditor() override;

    bool OnHardKey(int key) override;
    bool SetupSkin() override;

    int GetCurrentField() const { return m_iCurrentField; }

protected:
    // Now by the system clock, local time.
    static QDateTime Now();
    // Sets the board's clocks (nothing without the hardware) and counts the
    // change as use.
    static void SetSystemClocks(const QDateTime& dateTime);
    // The fields' base colour cleared, so the skin shows through them.
    void UseTransparentBase();

    // Enter on the current field; the number editor by default.
    virtual void EditCurrentField();
    // Back or a screen key: the edited value goes where the editor writes.
    virtual void ApplyEdit() = 0;

    CJXPixmapFrame* m_pFieldFrame = nullptr;
    int m_iCurrentField = 1;
    bool m_bNumberEditorOpen = false;
};
