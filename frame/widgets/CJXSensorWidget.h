#pragma once

#include "common/CJXValueSet.h"
#include "frame/widgets/CJXWidget.h"

class QHideEvent;
class QPainter;
class QRect;
class QShowEvent;

// Base of the widgets that follow sensor events while they are on screen.
class CJXSensorWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CJXSensorWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXSensorWidget() override;

    // The arguments of the application's sensor-changed signal.
    virtual void OnSensorChanged(long a_lInterfaceId, long a_lTaskId, CJXValueSet a_ValueSet, bool a_bDone)
        = 0;
    void PaintWidget(QPainter& painter, const QRect& rect) override = 0;

public slots:
    void slotSensorChanged(long a_lInterfaceId, long a_lTaskId, CJXValueSet a_ValueSet, bool a_bDone);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
