#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QStringList>
#include <QTableWidget>

class QKeyEvent;
class QPainter;
class QRect;
class QResizeEvent;
class QTableWidgetItem;

// Seven numbered rows of a document's information texts; the window edits
// and stores them, the table only holds and shows them.
class CJXFileInfoTable : public QTableWidget, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    static const int ROW_COUNT;
    static const int ROW_HEIGHT;
    static const int LABEL_WIDTH;
    // The rows carry the numbers FIRST_NUMBER to FIRST_NUMBER + 6.
    static const int FIRST_NUMBER;

    explicit CJXFileInfoTable(QWidget* parent);
    ~CJXFileInfoTable() override;

    virtual void SetData(const QStringList& entries);
    virtual QStringList GetData();
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    void Update();

signals:
    void signalSelectionChanged();

public slots:
    void slotSelectionChanged(QTableWidgetItem* current, QTableWidgetItem* previous);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Init();

    QStringList m_listEntries;
    bool m_bRebuildPending = false; // a rebuild after a resize is queued
};
