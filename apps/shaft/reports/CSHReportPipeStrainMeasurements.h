#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The pipe-strain checks of every coupling of the train.
class CSHReportPipeStrainMeasurements : public CRSection {
    Q_OBJECT
public:
    CSHReportPipeStrainMeasurements(QFont font, CRElement* parent, QColor colour);
    ~CSHReportPipeStrainMeasurements() override;

    bool GetData() override;
};
