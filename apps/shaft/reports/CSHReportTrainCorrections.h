#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// The corrections of every machine of the train, or none when the train
// cannot give results; a note when the results themselves are not valid.
class CSHReportTrainCorrections : public CRSection {
    Q_OBJECT
public:
    CSHReportTrainCorrections(QFont font, CRElement* parent, QColor colour);
    ~CSHReportTrainCorrections() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;

private:
    bool m_bResultsValid = true;
};
