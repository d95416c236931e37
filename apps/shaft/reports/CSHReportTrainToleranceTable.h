#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The tolerances of every coupling: the tolerance table it uses, or the
// limits in force when it uses none.
class CSHReportTrainToleranceTable : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainToleranceTable(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainToleranceTable() override;

    bool GetData() override;
};
