#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The measured results of every coupling of the train.
class CSHReportTrainResults : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainResults(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainResults() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
};
