#pragma once

#include "frame/widgets/CJXWidget.h"

class QHideEvent;
class QShowEvent;

// A display that paints the battery state itself: follows the battery
// signal while it is shown.
class CJXBatteryWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CJXBatteryWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXBatteryWidget() override;

    // The level of the power event: 0 normal, 2 low, 1 empty.
    virtual void OnBattery(int level) = 0;
    void PaintWidget(QPainter& painter, const QRect& rect) override = 0;

public slots:
    void slotBatteryChanged(int a_iLevel);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Init();
};
