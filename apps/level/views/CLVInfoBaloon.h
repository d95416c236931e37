#pragma once

#include "frame/widgets/CJXPixmapBar.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidget.h"

#include <QList>
#include <Qt>

class CLVInfoBaloonItem;
class QFocusEvent;
class QPainter;
class QWidget;

// The framed caption/value rows of a levelling program's info balloon: the
// owned rows, the caption column, the current row marked while the balloon
// has the focus and that row's hint on the status bar. Each program paints
// the frame (the straightness balloon with its arrow) and adds its keys.
class CLVInfoBaloon : public CJXWidget {
    Q_OBJECT
public:
    ~CLVInfoBaloon() override;

    // Deletes the rows; the current row stays.
    void Clear();
    int GetItemCount() const { return m_Items.count(); }
    int GetRowHeight() const { return m_iRowHeight; }
    int GetCaptionWidth() const { return m_iCaptionWidth; }

protected:
    CLVInfoBaloon(QWidget* parent, Qt::WindowFlags flags, int currentItem);

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // Takes the row (null is ignored) and widens the caption column to one
    // and a half its caption, at most half the balloon; the caller repaints.
    void AddBaloonItem(CLVInfoBaloonItem* item);
    // Null out of range.
    const CLVInfoBaloonItem* GetBaloonItem(int index) const;
    // The rows centred in a frame whose bottom edge is `frameBottom`.
    void PaintRows(QPainter& painter, int frameBottom);

    CJXPixmapFrame m_Frame;
    CJXPixmapBar m_RowBar;
    CJXPixmapBar m_FocusedRowBar;
    QList<CLVInfoBaloonItem*> m_Items; // owned
    int m_iRowHeight = 0;
    int m_iCaptionWidth = 0;
    int m_iCurrentItem;

private:
    // The current row's hint (or "") in place of the balloon's message.
    void ShowCurrentHint();
};
