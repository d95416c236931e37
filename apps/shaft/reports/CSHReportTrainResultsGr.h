/*
 * Declares a section that rebuilds one graphs child for the document train and tells how much
 * height must stay on the page with its title.
 */
#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The feet results graphs of the machine train.
class CSHReportTrainResultsGr : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainResultsGr(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainResultsGr() override;

    bool GetData() override;

protected:
    int GetHeightKeptWithTitle(CPSPainter& painter) override;
};
