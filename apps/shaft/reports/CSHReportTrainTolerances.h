#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The tolerances in force at every coupling of the train.
class CSHReportTrainTolerances : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainTolerances(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainTolerances() override;

    bool GetData() override;
};
