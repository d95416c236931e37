#pragma once

#include "frame/widgets/CJXWidget.h"

// A widget that follows the battery signal while it is shown.
class CJXBatteryWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CJXBatteryWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXBatteryWidget() override;

    // 0 normal, 1 empty, 2 nearly empty, or a battery status word.
    virtual void OnBattery(int state);

public slots:
    void slotBatteryChanged(int a_iBatteryStatus);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
