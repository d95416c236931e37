/*
 * Draws the machine train into a report. The set-up screens' train control renders the train off
 * screen into a pixmap, which is scaled into a box 70 percent of the viewport's width and a 4.8th
 * of its height and then placed on the page. The picture's width grows with the number of machines
 * in the document train. GetPictureHeight reports the same box height, so callers can plan for the
 * picture before it is drawn. GetData has nothing to fetch, and all drawing happens in
 * DrawBeforeChildren.
 */
#include "apps/shaft/reports/CSHMachineDimensionGr.h"

#include "apps/shaft/traincontrol/CSHMachineTrainControl.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <Qt>

namespace {

const int kDimensionGrControlWidth = 320;
const int kDimensionGrHeight = 200;
// Each further machine adds one coupling view of the control, overlapping.
const int kDimensionGrStep = 183;
// Taken off the total width once, e.g. 2 machines give 183 * 2 - 46 = 320, the control's own
// width.
const int kDimensionGrOverlap = 46;

// E.g. a 1000 by 1440 viewport gives a 700 by 300 box; the scaled picture keeps its aspect ratio
// inside it.
QSize DimensionGrTarget(const QRect& viewport)
{
    return QSize(int(viewport.width() * 0.7), int(viewport.height() / 4.8));
}

int DimensionGrMachines()
{
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // With no document train the count is zero.
    return train ? int(train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE)) : 0;
}

} // namespace

CSHMachineDimensionGr::CSHMachineDimensionGr(CRElement* parent)
    : CRElement(parent, nullptr, 10, 10)
{
}

CSHMachineDimensionGr::~CSHMachineDimensionGr() = default;

bool CSHMachineDimensionGr::GetData()
{
    return true;
}

bool CSHMachineDimensionGr::DrawBeforeChildren(CPSPainter& painter)
{
    DrawTrain(painter);
    return true;
}

void CSHMachineDimensionGr::DrawTrain(CPSPainter& painter)
{
    const QSize target = DimensionGrTarget(painter.GetViewport());
    const int machines = DimensionGrMachines();
    // A train without machines has no picture to render into.
    if (machines < 1)
        return;
    auto* control = new CSHMachineTrainControl();
    control->UseOutlinedText(false);
    control->m_bShowUnit = false;
    // Starts a new page when the box would run past the end of this one, resetting the vertical
    // position to 1 before the break.
    if (ExceedsPage(m_nCurrentY + target.height(), painter)) {
        m_nCurrentY = 1;
        BreakPage(painter);
    }
    // The status bar hint is hidden while the control renders off screen and shown again at the
    // end.
    CJXStatusBarWidget::SetHintVisible(false);
    // E.g. 3 machines give a 183 * 3 - 46 = 503 by 200 pixmap.
    QPixmap picture(kDimensionGrStep * machines - kDimensionGrOverlap, kDimensionGrHeight);
    picture.fill(Qt::white);
    // The control keeps a width of 320 whatever the picture's width; Refresh runs before
    // RenderTrain draws into the whole picture size.
    control->resize(kDimensionGrControlWidth, kDimensionGrHeight);
    control->Refresh();
    control->RenderTrain(&picture, picture.size());
    DrawPixmap(painter, picture.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation), 0x1484);
    delete control;
    CJXStatusBarWidget::SetHintVisible(true);
}

int CSHMachineDimensionGr::GetPictureHeight(const QRect& viewport)
{
    // Matches DrawTrain: zero exactly when DrawTrain returns without drawing.
    return DimensionGrMachines() < 1 ? 0 : DimensionGrTarget(viewport).height();
}
