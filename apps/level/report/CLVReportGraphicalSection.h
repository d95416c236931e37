#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CLVReportResultsGraphical;
class CPSPainter;
class CRElement;

// A titled report section of the levelling programs holding one graphical
// element, which it makes when the report collects its data; the title bar
// goes to the next page with the element when that does not fit.
class CLVReportGraphicalSection : public CRSection {
    Q_OBJECT
public:
    CLVReportGraphicalSection(QFont font, CRElement* parent, QColor color);
    ~CLVReportGraphicalSection() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;

protected:
    // The element, a child of the section.
    virtual CLVReportResultsGraphical* CreateContent() = 0;
    int GetHeightKeptWithTitle(CPSPainter& painter) override;

private:
    CLVReportResultsGraphical* m_pContent = nullptr;
};
