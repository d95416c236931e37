#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The description of every machine and coupling of the train, in train order.
class CSHReportTrainInfo : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainInfo(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainInfo() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
};
