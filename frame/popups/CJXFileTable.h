/*
 * Declares the file list widget: a QTableWidget that also implements the application's widget key
 * interface. It holds the sorted QFileInfo list whose indexes match the table rows. The sort order
 * starts as newest first, and the four static comparators are the strict orderings that SortData
 * hands to std::sort.
 */
#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QTableWidget>

class QKeyEvent;
class QPainter;
class QRect;
class QResizeEvent;
class QTableWidgetItem;

// The document files of a file window: name and modification date, sorted,
// moved through with the joystick and confirmed with Enter.
class CJXFileTable : public QTableWidget, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    // The values select the branch in SortData; the window's menu offers only
    // SORT_BY_DATE_REVERSED and SORT_BY_NAME.
    enum ESortOrder {
        SORT_BY_NAME = 0,
        SORT_BY_DATE = 1,
        SORT_BY_NAME_REVERSED = 2,
        SORT_BY_DATE_REVERSED = 3
    };

    // Width of the date column when the list is empty and there is nothing to measure.
    static const int DATE_WIDTH;
    // Rows moved by one long joystick press, wrapping around the file list.
    static const int LONGPRESS_STEP_SIZE;
    // Row height in pixels, also the divisor when counting filler rows.
    static const int ROW_HEIGHT;

    explicit CJXFileTable(QWidget* parent);
    ~CJXFileTable() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    void SetData(const QList<QFileInfo>& files);
    void SetSortOrder(ESortOrder order);
    ESortOrder GetSortOrder() const { return m_eSortOrder; }
    void Update();
    // Fills file and returns true only when the current row holds a file; for filler rows or no
    // selection it returns false and leaves file untouched.
    bool GetSelectedFile(QFileInfo& file) const;
    // Makes the row of path current; returns false when no listed file has that absolute path.
    bool SelectFile(const QString& path);
    void SortData();
    QString FormatDate(const QDateTime& date) const;
    // Counts files only, not the filler rows included in rowCount.
    int GetFileCount() const { return m_listFiles.size(); }

    static bool CompareItemsByName(const QFileInfo& a, const QFileInfo& b);
    static bool CompareItemsByDate(const QFileInfo& a, const QFileInfo& b);
    static bool CompareItemsByNameReversed(const QFileInfo& a, const QFileInfo& b);
    static bool CompareItemsByDateReversed(const QFileInfo& a, const QFileInfo& b);

signals:
    // Emitted for Enter and for view activation, each time with a file taken from the list.
    void signalItemActivated(QFileInfo a_fileInfo);
    void signalSelectionChanged();

public slots:
    void slotItemActivated(QModelIndex a_index);
    void slotSelectionChanged(QTableWidgetItem* a_pCurrent, QTableWidgetItem* a_pPrevious);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The moment dates are shown against.
    virtual QDateTime CurrentDateTime() const;

private:
    void Init();
    void MakeCurrent(int row);
    void Refill(bool hadSelection, const QFileInfo& selected);

    ESortOrder m_eSortOrder = SORT_BY_DATE_REVERSED;
    // Row i of the table shows m_listFiles[i]; each refill sorts this list in place first.
    QList<QFileInfo> m_listFiles;
};
