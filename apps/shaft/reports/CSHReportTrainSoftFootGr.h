#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The soft-foot picture of every machine of the train. Building the
// pictures leaves the last machine current in the train controller.
class CSHReportTrainSoftFootGr : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainSoftFootGr(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainSoftFootGr() override;

    bool GetData() override;
};
