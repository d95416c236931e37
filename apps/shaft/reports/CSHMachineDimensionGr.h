#pragma once

#include "reports/CRElement.h"

class CPSPainter;
class QRect;

// The machine train with its entered dimensions, drawn by the dimension
// control of the set-up screens into a picture on the page.
class CSHMachineDimensionGr : public CRElement {
    Q_OBJECT
public:
    explicit CSHMachineDimensionGr(CRElement* parent);
    ~CSHMachineDimensionGr() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
    void DrawTrain(CPSPainter& painter);
    // The height the picture takes in that viewport; 0 when none is drawn.
    static int GetPictureHeight(const QRect& viewport);
};
