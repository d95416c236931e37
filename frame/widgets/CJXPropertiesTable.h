#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QPixmap>
#include <QString>
#include <QTableWidget>

class CJXPropertiesTableDelegate;
class QKeyEvent;
class QPainter;
class QRect;

// The list of a settings screen: a name and a value per 30-pixel row. The
// joystick moves only up and down, wrapping round and skipping hidden rows;
// Enter reports the row.
class CJXPropertiesTable : public QTableWidget, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    explicit CJXPropertiesTable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXPropertiesTable() override;

    void AddRow(QString name, QPixmap icon, QString value);
    // Leaves the row's icon as it is; an empty name keeps the name.
    void UpdateRow(int row, QPixmap picture, QString value, QString name);
    void RemoveAll();
    void SetFirstColumnWidth(int width);
    int GetFilledRowCount() const { return m_iFilledRows; }

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnJoystickLong(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool OnNumericKey(int key) override;

    static constexpr int ROW_HEIGHT = 30;

signals:
    void signalReturnRow(int a_iRow);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Init();
    // The first row not hidden after from in the direction, wrapping round;
    // -1 when every row is hidden.
    int FindVisibleRow(int from, bool down) const;
    void MoveTo(int row);

    int m_iFilledRows;
    CJXPropertiesTableDelegate* m_pDelegate = nullptr;
};
