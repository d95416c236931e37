#pragma once

#include "reports/CRElement.h"

#include <QColor>
#include <QFont>
#include <QString>

class CPSPainter;

// The page footer row: printing time, program version and serial number,
// with the page counter in a box at its right end.
class CRFooter : public CRElement {
    Q_OBJECT
public:
    CRFooter(CRElement* parent, const char* name);

    void SetColor(const QColor& colour) { m_color = colour; }
    const QColor& GetColor() const { return m_color; }
    const QFont& GetFont() const { return m_font; }
    const QString& GetText() const { return m_strText; }

    // Builds the footer text; kept as it is without a running program.
    bool GetData() override;
    bool DrawBeforeChildren(CPSPainter& painter) override;

    // The height of the footer row.
    int GetHeight(CPSPainter& painter) const;

protected:
    QString m_strText;
    QColor m_color;
    QFont m_font;

private:
    int TextHeight(CPSPainter& painter, const QRect& rect) const;
};
