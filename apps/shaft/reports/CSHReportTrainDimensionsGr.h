#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The drawing of the machine train with its dimensions.
class CSHReportTrainDimensionsGr : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainDimensionsGr(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainDimensionsGr() override;

    bool GetData() override;

protected:
    int GetHeightKeptWithTitle(CPSPainter& painter) override;
};
