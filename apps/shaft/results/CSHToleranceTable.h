#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QString>
#include <QTableWidget>

class CBCoupling;
class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

// The tolerances of one coupling speed by speed: a heading row, then one row
// per speed with the wider limits in column 1 and the tighter ones in
// column 2, each as two lines; the row of the coupling's speed carries a
// check mark. The joystick moves the current row, Enter reports it.
class CSHToleranceTable : public QTableWidget, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    enum : int { HEADING_ROW_HEIGHT = 25, DATA_ROW_HEIGHT = 34 };

    explicit CSHToleranceTable(QWidget* parent = nullptr);
    ~CSHToleranceTable() override;

    // Drops every data row and leaves the heading row without a current cell.
    void InitHeaderRow();
    // Appends the row of a speed, evaluated with the coupling's table
    // tolerance; the coupling keeps its speed and tolerance type.
    void AddRow(double speed, CBCoupling* coupling, bool marked);
    // Moves the check mark to the row of the current coupling's speed.
    void MarkCurrentSpeed();
    void SetColumnWidths(int firstColumnWidth);
    int GetFilledRowCount() const { return m_iRowCount; }

    // The four limit texts at the coupling's current speed: first and second
    // value of the tighter limit (a, b) and of the wider one (c, d).
    static void GetToleranceTexts(CBCoupling* coupling, QString& a, QString& b, QString& c, QString& d);
    static void GetValueNames(CBCoupling* coupling, QString& a, QString& b, QString& c, QString& d);
    // Drops the final zero of a text ending in ".0" once a text of the row
    // was long enough to need it; shared flag across the row's texts.
    static void TrimTrailingZero(QString& text, bool& trimming);

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

signals:
    void signalReturnRow(int row);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // A heading too wide for its column beside its icon takes a smaller
    // font (down to 7 points) instead of losing its end.
    void FitHeadingFonts();

    void Init();

    int m_iRowCount;
};
