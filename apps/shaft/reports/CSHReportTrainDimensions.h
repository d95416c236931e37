#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The dimensions of every machine and coupling of the train, in train order.
class CSHReportTrainDimensions : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainDimensions(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainDimensions() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
};
