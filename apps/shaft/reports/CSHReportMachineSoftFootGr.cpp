#include "apps/shaft/reports/CSHReportMachineSoftFootGr.h"

#include "apps/shaft/results/CSHSoftFootControl.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <Qt>

namespace {

const int kSoftFootGrWidth = 320;
const int kSoftFootGrHeight = 240;

} // namespace

CSHReportMachineSoftFootGr::CSHReportMachineSoftFootGr(CRElement* parent, CBMachine* machine)
    : CRElement(parent, nullptr, 10, 10)
    , m_pMachine(machine)
{
}

CSHReportMachineSoftFootGr::~CSHReportMachineSoftFootGr() = default;

bool CSHReportMachineSoftFootGr::GetData()
{
    return true;
}

bool CSHReportMachineSoftFootGr::DrawBeforeChildren(CPSPainter& painter)
{
    DrawSoftFoot(painter);
    return true;
}

void CSHReportMachineSoftFootGr::DrawSoftFoot(CPSPainter& painter)
{
    const QRect viewport = painter.GetViewport();
    const QSize target(int(viewport.width() * 0.6), viewport.height() / 4);
    if (!CJXSingleton<CSHTrainController>::CheckInstance() || !m_pMachine)
        return;
    CSHTrainController* controller = CJXSingleton<CSHTrainController>::GetInstance();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // The machine is made current by its own place in the train: a search by
    // name would draw another machine of the same name.
    const long position = train ? train->GetPosition(m_pMachine) : -1;
    if (position < 0)
        return;
    controller->SetCurrentElementIndex(int(position));
    const int current = controller->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT);
    controller->SetCurrentElementIndex(current == 0 ? 1 : current - 1);
    controller->SetCurrentElementIndex(current);

    auto* control = new CSHSoftFootControl(nullptr, Qt::WindowFlags());
    // The picture shows the measurement as it is stored; a machine without
    // one gets none from being drawn.
    control->SetPictureOnly(true);
    CJXStatusBarWidget::SetHintVisible(false);
    QPixmap picture(kSoftFootGrWidth, kSoftFootGrHeight);
    picture.fill(Qt::white);
    control->resize(kSoftFootGrWidth, kSoftFootGrHeight);
    const QString name = m_pMachine->GetName();
    if (!control->UpdateControl() || !control->AreEnoughFeetMeasured()) {
        DrawText(painter, name + QStringLiteral(": ") + CITranslator::Str(1450), 0x1481);
    } else {
        // The caption names the machine: it goes to the next page with the
        // picture when the two do not fit below each other here.
        const QString caption = name + QStringLiteral(": ") + CITranslator::Str(2552);
        if (ExceedsPage(
                m_nCurrentY + painter.GetTextHeight(m_rectViewport, caption, 0x1481) + target.height(),
                painter)) {
            m_nCurrentY = 1;
            BreakPage(painter);
        }
        DrawText(painter, caption, 0x1481);
        control->DrawTo(&picture, picture.size());
        if (ExceedsPage(m_nCurrentY + target.height(), painter)) {
            m_nCurrentY = 1;
            BreakPage(painter);
        }
        QPainter namePainter(&picture);
        namePainter.drawText(picture.width() / 2 - 30, 25, name);
        namePainter.end();
        DrawPixmap(painter, picture.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation), 0x1484);
    }
    delete control;
    CJXStatusBarWidget::SetHintVisible(true);
}
