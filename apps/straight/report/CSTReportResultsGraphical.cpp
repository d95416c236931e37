#include "apps/straight/report/CSTReportResultsGraphical.h"

#include "apps/straight/report/CSTReportSectionData.h"
#include "apps/straight/views/CSTLineResultWidget.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelviews/CWEGridController.h"
#include "reports/CPSPainter.h"
#include "translate/CITranslator.h"

#include <QPixmap>
#include <QRect>
#include <QString>

#include <memory>

namespace {
const int kResultsGraphicalFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextWordWrap;
}

CSTReportResultsGraphical::CSTReportResultsGraphical(CRElement* parent)
    : CRElement(parent, nullptr, 10, 10)
    , m_eDirection(1)
{
}

CSTReportResultsGraphical::~CSTReportResultsGraphical() = default;

bool CSTReportResultsGraphical::GetData()
{
    return CSTReportSectionData::HasApplication() && CSTReportSectionData::Grid();
}

bool CSTReportResultsGraphical::DrawBeforeChildren(CPSPainter& painter)
{
    CWEGridController* grid = CSTReportSectionData::Grid();
    if (!grid)
        return false;
    if (!grid->GetWork() || !grid->GetWork()->GetCurrentGrid()) {
        CRElement::DrawText(painter, CITranslator::Str(2160), kResultsGraphicalFlags);
        return false;
    }
    const bool result = CRElement::DrawBeforeChildren(painter);
    if (!painter.GetDevicePainter())
        return result;
    QRect area = painter.GetViewport();
    if (area.isEmpty())
        area = GetViewport();
    int w = area.width();
    // Never wider than the page, whatever the viewport says.
    const int page = painter.GetDeviceWidth();
    if (page > 0 && w > page)
        w = page;
    if (w <= 0)
        return result;
    const int h = w / 3;

    std::unique_ptr<CSTLineResultWidget> view(new CSTLineResultWidget(nullptr, Qt::WindowFlags()));
    view->SetDirection(m_eDirection);
    const QString caption = CITranslator::Str(5097);
    const int captionHeight = painter.GetTextHeight(GetViewport(), caption, kResultsGraphicalFlags);
    if (ExceedsPage(m_nCurrentY + captionHeight + h, painter))
        BreakPage(painter);
    view->resize(w, h);
    const QPixmap picture = view->RenderToPixmap();
    CRElement::DrawText(painter, caption, kResultsGraphicalFlags);
    DrawPixmap(painter, picture, kResultsGraphicalFlags);
    return result;
}
