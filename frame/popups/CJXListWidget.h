#pragma once

#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CJXPixmapBar.h"
#include "frame/widgets/CJXWidget.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QVector>

class QPainter;
class QRect;
class QResizeEvent;
class QShowEvent;

// The painted list behind list popups, menus and option menus: the items of
// an option list in one row or one column, driven by the keys, with a skin
// bar behind the selected item and keypad digits for the shortcuts.
class CJXListWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CJXListWidget(QWidget* parent = nullptr);
    ~CJXListWidget() override;

    void SetContent(const CJXOptionList& list, Qt::Orientation orientation);
    const CJXOptionList& GetContent() const { return m_content; }
    void SetItem(int index, const CJXOptionListItem& item);
    int GetSelectedItem() const { return m_iSelectedItem; }
    int GetItemCount() const { return m_content.m_items.size(); }

    QSize GetContentSize() const;
    void SetIconSize(const QSize& size);
    const QSize& GetIconSize() const { return m_iconSize; }
    void SetRowHeight(int height);
    int GetRowHeight() const { return m_iRowHeight; }
    void SetSelectionFrame(const CJXPixmapBar& frame);
    void SetCyclic(bool cyclic) { m_bCyclic = cyclic; }
    bool IsCyclic() const { return m_bCyclic; }
    Qt::Orientation GetOrientation() const { return m_eOrientation; }
    const QPoint& GetScrollOffset() const { return m_scrollOffset; }
    const QVector<int>& GetItemWidths() const { return m_itemWidths; }
    int GetContentWidth() const { return m_iContentWidth; }

    QRect ItemRect(int index) const;
    bool IsItemVisible(int index) const;
    void EnsureItemVisible(int index);
    // The items fill the widget.
    void StretchContent();
    void InvalidateCache();
    // The item's hint (after its picture when it has a value) to the status bar.
    void ShowHint(int index);

    // Numeric shortcuts of all lists on or off.
    static void ShowNumericalShortcuts(bool show) { s_bShowMenuShortcuts = show; }
    static bool AreNumericalShortcutsShown() { return s_bShowMenuShortcuts; }
    // Digit keys only select; digits are not drawn.
    void SetShortcutForSelectionOnly() { m_bShortcutSelectsOnly = true; }
    void GrayNumericalShortcuts(bool grayed);
    bool SelectShortcut(int digit);
    virtual bool ActivateShortcut(int digit);

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    // Delay between a digit that selects an item and its activation.
    static constexpr int SHORTCUT_ACTIVATION_DELAY = 150;

public slots:
    void SetSelectedItem(int index);
    void slotActivateSelectedItem();

signals:
    void signalSelectionChanged(int a_iCurrent, int a_Prev);
    void signalItemActivated(int a_iIndex);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    Qt::Orientation m_eOrientation = Qt::Vertical;
    CJXOptionList m_content;
    bool m_bCyclic = false;
    int m_iSelectedItem = -1;
    int m_iRowHeight = 20;
    QVector<int> m_itemWidths;
    QSize m_iconSize = QSize(18, 18);
    int m_iContentWidth = 0;
    QPoint m_scrollOffset;
    QPixmap m_cache;
    QPixmap m_itemsCache;
    bool m_bCacheValid = false;
    bool m_bItemsCacheValid = false;
    CJXPixmapBar m_selectionFrame;
    bool m_bCheckColumn = false;
    QSize m_checkSize;
    bool m_bShortcutSelectsOnly = false;
    bool m_bShortcutsGrayed = false;

    static bool s_bShowMenuShortcuts;

private:
    void Init();
    void CalculateItemWidths();
    void PaintCache();
    void PaintItemsCache();
    void PaintItem(QPainter& painter, int index, const QRect& rect);
    void PaintTextItem(QPainter& painter, const CJXOptionListItem& item, const QRect& rect);
    void PaintIconItem(QPainter& painter, const CJXOptionListItem& item, const QRect& rect);
    void PaintDigit(QPainter& painter, int digit, const QRect& rect);
};
