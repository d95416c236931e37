#pragma once

#include "apps/level/views/CLVInfoBaloon.h"
#include "apps/straight/views/CSTInfoBaloonItem.h"

#include <QPixmap>
#include <QPoint>
#include <Qt>

class QPainter;
class QRect;
class QWidget;

// A framed list of caption and value rows for the focused point, with an
// arrow on its bottom edge pointing at the point. With the focus, the
// joystick walks the line or moves a highlight over the rows, the row's hint
// stands on the status bar, and Enter, clear and the number keys ask the
// owning screen to edit the highlighted row; the balloon edits nothing.
class CSTInfoBaloon : public CLVInfoBaloon {
    Q_OBJECT
public:
    static constexpr long ARROW_PICTURE = 0x9005000;

    explicit CSTInfoBaloon(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTInfoBaloon() override;

    // Takes the row (null is ignored); the caller repaints.
    void AddItem(CSTInfoBaloonItem* item) { AddBaloonItem(item); }
    // Null out of range. Clear keeps the highlight and the arrow.
    const CSTInfoBaloonItem* GetItem(int index) const
    {
        return static_cast<const CSTInfoBaloonItem*>(GetBaloonItem(index));
    }
    // Where an editor of the row is centred; (0, 0) for no row.
    QPoint GetItemPosition(int index) const;
    // Centres the arrow on the global x; no repaint.
    void SetArrowPosition(int globalX);

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    int GetFocusedItem() const { return m_iCurrentItem; }
    int GetArrowX() const { return m_iArrowX; }

signals:
    // The highlighted row (also -1 or the row count) and the key that asks
    // for the edit: 0 for Enter.
    void signalEdit(int a_iItem, int a_Key);

private:
    void LoadPictures();

    QPixmap m_ArrowPixmap;
    // -1: no arrow.
    int m_iArrowX = -1;
};
