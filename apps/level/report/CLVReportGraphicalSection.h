#pragma once

#include "reports/CRSection.h"

#include <QColor>
#include <QFont>

class CPSPainter;
class CRElement;

// A titled report section of the levelling programs holding one graphical
// element, which it makes when the report collects its data.
class CLVReportGraphicalSection : public CRSection {
    Q_OBJECT
public:
    CLVReportGraphicalSection(QFont font, CRElement* parent, QColor color);
    ~CLVReportGraphicalSection() override;

    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;

protected:
    // The element, a child of the section.
    virtual CRElement* CreateContent() = 0;

private:
    CRElement* m_pContent = nullptr;
};
