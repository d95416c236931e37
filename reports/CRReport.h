#pragma once

#include "reports/CRElement.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class CPSPainter;
class CRFooter;
class CRHeader;

// The root of every report tree: a page header on top of and a page footer
// at the bottom of every page (not among the children), the content framed
// from the header down to the footer; also the report's title, description
// and colour with a small icon of it.
//
// Printing: build the root with its sections, GetData, create the painter on
// the current printer (CPSPainter(printer, false)), CalculateHeight (which
// counts the pages), Draw, then EndPrinting and delete painter and root.
class CRReport : public CRElement {
    Q_OBJECT
public:
    CRReport(CRElement* parent, int margin, int spacing);
    ~CRReport() override;

    void SetTitle(const QString& title) { m_strTitle = title; }
    const QString& GetTitle() const { return m_strTitle; }
    void SetDescription(const QString& description) { m_strDescription = description; }
    const QString& GetDescription() const { return m_strDescription; }

    void SetColor(const QColor& colour);
    const QColor& GetColor() const { return m_color; }
    const QPixmap& GetColorIcon() const { return m_colorIcon; }

    CRHeader* GetHeader() const { return m_pHeader; }
    CRFooter* GetFooter() const { return m_pFooter; }
    int GetHeaderBottom() const { return m_nHeaderBottom; }

    bool InitPage(CPSPainter& painter) override;
    bool FinishPage(CPSPainter& painter) override;
    bool DrawBeforeChildren(CPSPainter& painter) override;
    bool DrawAfterChildren(CPSPainter& painter) override;

protected:
    CRHeader* m_pHeader;
    CRFooter* m_pFooter;
    QString m_strTitle;
    QString m_strDescription;
    int m_nHeaderBottom = 0;
    QColor m_color;
    QPixmap m_colorIcon;
};
