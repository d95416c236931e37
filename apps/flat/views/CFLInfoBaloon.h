#pragma once

#include "frame/widgets/CJXPixmapBar.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidget.h"

#include <QList>
#include <Qt>

class CFLInfoBaloonItem;
class QFocusEvent;
class QPainter;
class QRect;
class QWidget;

// A framed panel of caption and value rows, centred vertically. It handles
// no keys: with the focus it marks its current row and shows that row's
// hint on the status bar.
class CFLInfoBaloon : public CJXWidget {
    Q_OBJECT
public:
    explicit CFLInfoBaloon(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLInfoBaloon() override;

    // Takes the row (null is ignored); the caller repaints.
    void AddItem(CFLInfoBaloonItem* item);
    // Deletes the rows.
    void Clear();
    int GetItemCount() const { return m_Items.count(); }
    // Null out of range.
    const CFLInfoBaloonItem* GetItem(int index) const;

    void PaintWidget(QPainter& painter, const QRect& rect) override;

    int GetRowHeight() const { return m_iRowHeight; }
    int GetCaptionWidth() const { return m_iCaptionWidth; }
    int GetCurrentItem() const { return m_iCurrentItem; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The current row's hint (or "") in place of the balloon's message.
    void ShowCurrentHint();

    CJXPixmapFrame m_Frame;
    CJXPixmapBar m_RowBar;
    CJXPixmapBar m_FocusedRowBar;
    QList<CFLInfoBaloonItem*> m_Items; // owned
    int m_iRowHeight = 0;
    int m_iCaptionWidth = 0;
    int m_iCurrentItem = -1;
};
