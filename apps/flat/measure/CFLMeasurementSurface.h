#pragma once

#include "frame/popups/CJXAdjustedPopUp.h"

class CFLMeasurementTable;
class CFLSurfaceMeasurementWidget;
class QShowEvent;

// The surface graph over the measurement table: moving the focus point in
// the graph makes the table behind show that point's readings. Any hard key
// closes it.
class CFLMeasurementSurface : public CJXAdjustedPopUp {
    Q_OBJECT
public:
    explicit CFLMeasurementSurface(CFLMeasurementTable* screen);
    ~CFLMeasurementSurface() override;

    // Runs the popup until a hard key closes it.
    void Exec();

    bool OnHardKey(int key) override;
    bool SetupSkin() override;

    CFLSurfaceMeasurementWidget* m_pSurfaceControl = nullptr;

public slots:
    void slotFocusMoved();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Init();

    CFLMeasurementTable* m_pScreen;
};
