/*
 * Declares the icon grid: a QTableWidget that also implements the widget interface's key hooks,
 * with an icon count and a delegate that holds the pictures.
 */
#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QPixmap>
#include <QString>
#include <QTableWidget>

class CJXIconTableDelegate;
class QKeyEvent;
class QPainter;
class QRect;

// A grid of large icons with captions; the joystick moves the current cell
// and Enter reports it.
class CJXIconTable : public QTableWidget, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    CJXIconTable(QWidget* parent, const char* name);
    ~CJXIconTable() override;

    void AddPixmapWithName(const QPixmap& pixmap, QString name);
    // The caller gives at least one column.
    void SetNumberOfColumns(unsigned int columns);
    void RemoveAllPixmaps();
    void ResizeColumnsAndRows();
    int GetNumberOfIcons() const { return m_iNumberOfIcons; }
    CJXIconTableDelegate* GetDelegate() const { return m_pDelegate; }

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

signals:
    // Sent on Enter with the current cell's row and column.
    void signalReturnCell(int a_iRow, int a_iColumn);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Init();
    int RowsFor(int columns) const;

    // Set to zero in Init; together with the column count it fixes the row count.
    int m_iNumberOfIcons;
    // Created in Init and owned through its Qt parent, the table.
    CJXIconTableDelegate* m_pDelegate = nullptr;
};
