#pragma once

#include "reports/CRElement.h"

#include <QPixmap>
#include <QString>

class CPSPainter;

// The feet results of the whole train: for each group of machines one
// vertical and one horizontal graph under a coloured caption bar, with the
// direction picture in its corner.
class CSHMachineResultsGr : public CRElement {
    Q_OBJECT
public:
    explicit CSHMachineResultsGr(CRElement* parent);
    ~CSHMachineResultsGr() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;

    void DrawResults(CPSPainter& painter);
    void DrawFeetGraph(CPSPainter& painter, bool vertical, int group);
    static QString GetGraphTitle(bool vertical);
    static QPixmap GetDirectionIcon(bool vertical);
};
