#pragma once

#include "apps/straight/views/CSTLineWidget.h"

// The line view of the dimensions screen: the number keys open an editor of
// the focused point's position above its dimension text, long up and down
// zoom with an immediate repaint, and the screen sizes the viewport to it.
class CSTLineSetupWidget : public CSTLineWidget {
    Q_OBJECT
public:
    explicit CSTLineSetupWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTLineSetupWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    // The viewport is the widget less the margins on both sides of the line.
    void UpdateViewportSize(bool a_bReset);
    // Edits the focused point's position; the key that started the edit
    // becomes its first key press (0 for none). The first point can take
    // the whole line along.
    void EditFocusedPointPosition(int a_iKey);

    bool IsEditing() const { return m_bEditing; }

signals:
    // A single point was moved by a position edit.
    void signalPointRepositioned();

private:
    // Shifts every point by the distance in the display unit, in the order
    // that never lets a point pass its neighbour; false (nothing moved) when
    // the last point would leave the model's range.
    bool ShiftLine(double distance);

    bool m_bEditing;
};
