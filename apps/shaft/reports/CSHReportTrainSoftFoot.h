#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The soft-foot measurements of every machine that has something to show.
class CSHReportTrainSoftFoot : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainSoftFoot(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainSoftFoot() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
};
