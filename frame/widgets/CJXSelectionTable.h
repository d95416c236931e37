#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QTableWidget>

class QKeyEvent;
class QPainter;
class QRect;

// A one-column list of choices, each a picture, a centred text and an
// optional colour swatch; the joystick moves, Enter reports the row.
class CJXSelectionTable : public QTableWidget, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    explicit CJXSelectionTable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXSelectionTable() override;

    void SetColumnWidth(int width);
    // Opaque black means no swatch.
    void AddRow(QString text, QPixmap picture, QColor colour);
    // The picture stays; UpdatePixmap changes it.
    void UpdateRow(int row, QString text, QPixmap picture);
    void UpdatePixmap(int row, QPixmap picture);
    void RemoveLastRow();
    void RemoveAll();
    void SetHardKeysDisabled(bool disabled) { m_bHardKeysDisabled = disabled; }
    int GetRowCount() const { return m_iRowCount; }

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool OnJoystickLong(int key) override;
    bool OnNumericKey(int key) override;

    static constexpr int ROW_HEIGHT = 30;

signals:
    void signalReturnRow(int a_iRow);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Init();

    int m_iRowCount;
    bool m_bHardKeysDisabled;
};
