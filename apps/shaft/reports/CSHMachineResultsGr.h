#pragma once

#include "reports/CRElement.h"

#include <QPixmap>
#include <QString>

#include <vector>

class CPSPainter;
class QRect;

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
    // The height the first graph takes in that viewport; 0 when no graph is
    // drawn.
    static int GetFirstGraphHeight(const QRect& viewport);

private:
    // The first machine of each graph's group.
    static std::vector<int> GetGroups();
};
