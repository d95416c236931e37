#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The targets of every coupling of the train.
class CSHReportTrainTargets : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainTargets(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainTargets() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
};
