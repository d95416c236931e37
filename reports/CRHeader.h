#pragma once

#include "reports/CRElement.h"

#include <QColor>
#include <QFont>

class CPSPainter;

// The page header row: the program's name on the report colour, framed,
// 50 units below the top of every page.
class CRHeader : public CRElement {
    Q_OBJECT
public:
    // Distance from the page top to the header row.
    static constexpr int TOP_OFFSET = 50;

    CRHeader(CRElement* parent, const char* name);

    void SetColor(const QColor& colour) { m_color = colour; }
    const QColor& GetColor() const { return m_color; }
    const QFont& GetFont() const { return m_font; }

    bool DrawBeforeChildren(CPSPainter& painter) override;

protected:
    QColor m_color;
    QFont m_font;
};
