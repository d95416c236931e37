/*
 * Fills a two-column report table that names the current document. The header row gives its file
 * name, the two content rows give its creation and last measurement dates, and the footer rows
 * give the filled user lines of the train controller's file header. GetTableLayout counts those
 * footer rows and records where each filled line sat, and DrawRow reads that record back, so the
 * layout must be computed before the footer rows are drawn. InitPage and DrawText place the
 * section below wherever the parent left the page and advance the painter's current Y.
 */
#include "apps/shaft/reports/CSHReportFileInfo.h"

#include "apps/shaft/shell/CSHFileController.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXDateTime.h"
#include "reports/CPSPainter.h"
#include "reports/CRSection.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QFileInfo>
#include <QStringList>

CSHReportFileInfo::CSHReportFileInfo(QFont font, CRElement* parent, QColor colour)
    : CRSectionTabular(font, colour, 1428, parent, 10, 5)
{
}

CSHReportFileInfo::~CSHReportFileInfo() = default;

void CSHReportFileInfo::GetTableLayout(long& columns, long& headerRows, long& footerRows, long& contentRows,
    long& rowHeight)
{
    // The two date rows appear only when a current file name is set; with no file controller or an
    // empty name the table has no content rows.
    contentRows = 0;
    CSHFileController* files = CSHFileController::GetInstance();
    if (files && !files->m_strCurrentFile.isEmpty())
        contentRows = 2;
    footerRows = 0;
    if (CJXSingleton<CSHTrainController>::CheckInstance()) {
        const QStringList lines = CJXSingleton<CSHTrainController>::GetInstance()->GetFileHeaderUserInformation();
        // Only the first seven user lines are looked at, one per slot of m_aUserLineIndexes. Each
        // filled line takes the next footer row and remembers its original position, so lines "",
        // "A", "", "B" give two footer rows with positions 1 and 3.
        for (int i = 0; i < 7 && i < lines.size(); ++i)
            if (!lines.at(i).isEmpty())
                m_aUserLineIndexes[footerRows++] = i;
    }
    // With no filled line, one footer row stays for the placeholder text.
    if (footerRows == 0)
        footerRows = 1;
    columns = 2;
    headerRows = 1;
    rowHeight = 16;
}

void CSHReportFileInfo::InitializeColumns()
{
    SetColumnProperties(0, 150, 1);
    SetColumnProperties(1, 740, 1);
}

void CSHReportFileInfo::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    CBTrain* train = CSHTrainController::GetTrain(0);
    if (!train)
        return;
    QString name;
    QString created;
    QString measured;
    if (CSHFileController* files = CSHFileController::GetInstance()) {
        // completeBaseName drops only the last suffix, so "a.b.shaft" becomes "a.b".
        name = QFileInfo(files->m_strCurrentFile).completeBaseName();
        created = CJXDateTime::ToString(train->GetCreationDate(), true);
        measured = CJXDateTime::ToString(train->GetLastMeasurementDate(), true);
    }
    QStringList userLines;
    if (CJXSingleton<CSHTrainController>::CheckInstance())
        userLines = CJXSingleton<CSHTrainController>::GetInstance()->GetFileHeaderUserInformation();
    // Dropping the empty lines makes footer row k the k-th filled line, the same order
    // GetTableLayout used to fill m_aUserLineIndexes.
    userLines.removeAll(QString());

    switch (part) {
    case TABLE_HEADER:
        if (row == 0) {
            DrawCell(painter, 0, CITranslator::Str(1684), false);
            DrawCell(painter, 1, name.isEmpty() ? CITranslator::Str(1688) : name, false);
        }
        break;
    case TABLE_CONTENT:
        if (row == 0) {
            DrawCell(painter, 0, CITranslator::Str(1685), false);
            DrawCell(painter, 1, created, false);
        } else if (row == 1) {
            DrawCell(painter, 0, CITranslator::Str(2554), false);
            DrawCell(painter, 1, measured, false);
        }
        break;
    case TABLE_FOOTER:
        if (userLines.isEmpty()) {
            if (row == 0)
                DrawCell(painter, 0, CITranslator::Str(2555), false);
        } else if (row >= 0 && row < userLines.size() && row < 7) {
            // The label shows the line's original position plus two, so the line at position 1
            // prints as 3.
            DrawCell(painter, 0,
                CITranslator::Str(3352).arg(m_aUserLineIndexes[row] + 2, 0, 10, QLatin1Char(' ')), false);
            DrawCell(painter, 1, userLines.at(int(row)), false);
        }
        break;
    }
}

bool CSHReportFileInfo::InitPage(CPSPainter& painter)
{
    if (CRElement* parent = GetParentElement()) {
        parent->InitPage(painter);
        // The parent sets up its page start first; this section then begins at the Y the parent
        // left, while without a parent it starts at the top.
        m_rectViewport.moveTop(painter.GetCurrentY());
    } else {
        m_rectViewport.moveTop(0);
        painter.SetCurrentY(0);
    }
    m_nCurrentY = 0;
    painter.SetViewport(m_rectViewport);
    // The title bar again, without the header rows and without the word
    // that marks a continued section.
    return CRSection::DrawBeforeChildren(painter);
}

bool CSHReportFileInfo::DrawText(CPSPainter& painter, const QString& text, int flags)
{
    // Empty text draws nothing and still reports success.
    if (text.isEmpty())
        return true;
    // The height is measured for the viewport with fixed flags; both the painter's Y and the
    // section's own Y then advance by it, so the next text starts below this one.
    const int h = painter.GetTextHeight(m_rectViewport, text, 0x1481);
    painter.drawText(m_nMargin, m_nCurrentY, painter.GetDeviceWidth(), h, flags, text);
    painter.MoveCurrentY(h);
    m_nCurrentY += h;
    return true;
}
