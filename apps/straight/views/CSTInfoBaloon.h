#pragma once

#include "frame/widgets/CJXPixmapBar.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidget.h"

#include <QList>
#include <QPixmap>
#include <QPoint>

class CSTInfoBaloonItem;
class QFocusEvent;
class QPainter;
class QRect;

// A framed list of caption and value rows for the focused point, with an
// arrow on its bottom edge pointing at the point. With the focus, the
// joystick walks the line or moves a highlight over the rows, the row's hint
// stands on the status bar, and Enter, clear and the number keys ask the
// owning screen to edit the highlighted row; the balloon edits nothing.
class CSTInfoBaloon : public CJXWidget {
    Q_OBJECT
public:
    static constexpr long ARROW_PICTURE = 0x9005000;

    explicit CSTInfoBaloon(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTInfoBaloon() override;

    // Takes the row (null is ignored); the caller repaints.
    void AddItem(CSTInfoBaloonItem* item);
    // Deletes the rows; the highlight and the arrow stay.
    void Clear();
    int GetItemCount() const;
    const CSTInfoBaloonItem* GetItem(int index) const;
    // Where an editor of the row is centred; (0, 0) for no row.
    QPoint GetItemPosition(int index) const;
    // Centres the arrow on the global x; no repaint.
    void SetArrowPosition(int globalX);

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    int GetFocusedItem() const { return m_iFocusedItem; }
    int GetRowHeight() const { return m_iRowHeight; }
    int GetCaptionWidth() const { return m_iCaptionWidth; }
    int GetArrowX() const { return m_iArrowX; }

signals:
    // The highlighted row (also -1 or the row count) and the key that asks
    // for the edit: 0 for Enter.
    void signalEdit(int a_iItem, int a_Key);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void LoadPictures();
    // The highlighted row's hint (or "") in place of the balloon's message.
    void ShowFocusedHint();

    CJXPixmapFrame m_Frame;
    CJXPixmapBar m_RowBar;
    CJXPixmapBar m_FocusedRowBar;
    QPixmap m_ArrowPixmap;
    QList<CSTInfoBaloonItem*> m_Items; // owned
    int m_iRowHeight;
    int m_iCaptionWidth;
    int m_iFocusedItem;
    int m_iArrowX;
};
