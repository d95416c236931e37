/*
 * Draws the train's feet results into a report. Each graph is rendered off screen by a report feet
 * graph into a white pixmap and scaled into a box 70 percent of the viewport's width and a 4.7th
 * of its height. There is one graph per machine group: first all vertical graphs, then all
 * horizontal ones. A train that fails CheckTrainBeforeResults gets a single translated line
 * instead. Each graph is centred under a coloured caption bar. Its title and corner icon depend on
 * whether the train controller singleton reports a vertical train. GetGroups turns the machine
 * count into the groups' first machines. It is shared by the drawing code and by
 * GetFirstGraphHeight, which lets callers reserve space.
 */
#include "apps/shaft/reports/CSHMachineResultsGr.h"

#include "apps/shaft/reports/CSHReportFeetResultsGr.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <Qt>

#include <utility>
#include <vector>

namespace {

const int kResultsGrNarrow = 340;
const int kResultsGrWide = 523;
const int kResultsGrHeight = 250;
const int kResultsGrGraphWidth = 340;
const int kResultsGrGraphHeight = 200;
const int kResultsGrCaptionHeight = 30;
const QColor kResultsGrCaptionColour(170, 220, 255);

QSize ResultsGrTarget(const QRect& viewport)
{
    // E.g. a 1000 by 1410 viewport gives a 700 by 300 box.
    return QSize(int(viewport.width() * 0.7), int(viewport.height() / 4.7));
}

} // namespace

CSHMachineResultsGr::CSHMachineResultsGr(CRElement* parent)
    : CRElement(parent, nullptr, 10, 10)
{
}

CSHMachineResultsGr::~CSHMachineResultsGr() = default;

bool CSHMachineResultsGr::GetData()
{
    return true;
}

bool CSHMachineResultsGr::DrawBeforeChildren(CPSPainter& painter)
{
    DrawResults(painter);
    return true;
}

void CSHMachineResultsGr::DrawResults(CPSPainter& painter)
{
    // This notice replaces all graphs, which is why GetFirstGraphHeight reports zero height for
    // such a train.
    if (!CSHTrainController::CheckTrainBeforeResults()) {
        DrawText(painter, CITranslator::Str(2444), 0x1481);
        return;
    }
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (!train)
        return;
    // The hint stays hidden across all graphs and comes back after the last. The loop order draws
    // every vertical graph before any horizontal one, e.g. groups {0, 2} give V0, V2, H0, H2.
    CJXStatusBarWidget::SetHintVisible(false);
    const std::vector<int> groups = GetGroups();
    for (bool vertical : { true, false })
        for (int group : groups)
            DrawFeetGraph(painter, vertical, group);
    CJXStatusBarWidget::SetHintVisible(true);
}

void CSHMachineResultsGr::DrawFeetGraph(CPSPainter& painter, bool vertical, int group)
{
    auto* graph = new CSHReportFeetResultsGr(nullptr, Qt::WindowFlags());
    const QRect viewport = painter.GetViewport();
    const QSize target = ResultsGrTarget(viewport);
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (!train) {
        delete graph;
        return;
    }
    // This counts elements of every kind, not only machines: trains of up to three elements get a
    // 340 wide pixmap, larger ones 523.
    const int width = train->GetNumberOfElements() <= 3 ? kResultsGrNarrow : kResultsGrWide;
    // Starts a new page when the scaled box would run past the end of this one, with the vertical
    // position reset to 1.
    if (ExceedsPage(m_nCurrentY + target.height(), painter)) {
        m_nCurrentY = 1;
        BreakPage(painter);
    }
    QPixmap picture(width, kResultsGrHeight);
    picture.fill(Qt::white);
    graph->resize(kResultsGrGraphWidth, kResultsGrGraphHeight);
    graph->SetDirection(vertical ? DIRECTION_Y : DIRECTION_X);
    // Correction arrows are only drawn once every coupling has a measurement.
    graph->SetShowCorrectionArrows(CSHTrainController::DoAllCouplingsHaveMeasurements());
    graph->RenderToPixmap(picture, group);

    QPixmap scaled = picture.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Cuts a one-pixel border off each side, e.g. a 523 by 250 pixmap scaled into a 700 by 300 box
    // is 627 by 300 and becomes 625 by 298. Pictures two pixels or less in either direction are
    // kept whole.
    if (scaled.width() > 2 && scaled.height() > 2)
        scaled = scaled.copy(1, 1, scaled.width() - 2, scaled.height() - 2);
    {
        // The painter is scoped so that it has finished painting before the pixmap is drawn onto
        // the page.
        QPainter iconPainter(&scaled);
        iconPainter.drawPixmap(5, 20, GetDirectionIcon(vertical));
    }
    // Centres the graph, e.g. a 1000 wide viewport and a 625 wide picture give x 187.
    const int x = (viewport.width() - scaled.width()) / 2;
    const QString title = GetGraphTitle(vertical);
    // The bar has the picture's x and width, so it lines up with the graph drawn after it.
    DrawTextWithBackground(
        x, m_nCurrentY, scaled.width(), kResultsGrCaptionHeight, painter, title, 1, kResultsGrCaptionColour, true);
    // The frame goes where the bar went, on a new page when it broke.
    if (!title.isEmpty())
        painter.drawRect(x, m_nCurrentY - kResultsGrCaptionHeight, scaled.width(), kResultsGrCaptionHeight);
    DrawPixmap(painter, scaled, 0x1484);
    delete graph;
}

QString CSHMachineResultsGr::GetGraphTitle(bool vertical)
{
    // With no controller instance the train counts as horizontal.
    CSHTrainController* controller = CJXSingleton<CSHTrainController>::CheckInstance()
        ? CJXSingleton<CSHTrainController>::GetInstance()
        : nullptr;
    if (controller && controller->IsVerticalTrain())
        return vertical ? CITranslator::Str(2219) : CITranslator::Str(2220);
    return vertical ? CITranslator::Str(5055) : CITranslator::Str(5049);
}

QPixmap CSHMachineResultsGr::GetDirectionIcon(bool vertical)
{
    CSHTrainController* controller = CJXSingleton<CSHTrainController>::CheckInstance()
        ? CJXSingleton<CSHTrainController>::GetInstance()
        : nullptr;
    long id;
    // Four icons: one per direction for vertical trains and one per direction for the others.
    if (controller && controller->IsVerticalTrain())
        id = vertical ? 0x80050B8 : 0x80050B9;
    else
        id = vertical ? 0x80050B6 : 0x80050B7;
    QPixmap picture;
    CDSDisplayScheme::GetPixmap(id, picture);
    // A missing picture is returned null, without scaling.
    if (picture.isNull())
        return picture;
    // Enlarged by half, e.g. 20 by 16 becomes 30 by 24.
    return picture.scaled(QSize(int(picture.width() * 1.5), int(picture.height() * 1.5)), Qt::KeepAspectRatio,
        Qt::SmoothTransformation);
}

std::vector<int> CSHMachineResultsGr::GetGroups()
{
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // Counts machines only. 2 or 3 machines give one group at 0, 4 give groups at 0 and 1, 5 at 0
    // and 2, 6 at 0, 2 and 3. Any other count, 0 and 1 included, gives no group, so nothing is
    // drawn.
    switch (train ? train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE) : 0) {
    case 2:
    case 3:
        return { 0 };
    case 4:
        return { 0, 1 };
    case 5:
        return { 0, 2 };
    case 6:
        return { 0, 2, 3 };
    default:
        return {};
    }
}

int CSHMachineResultsGr::GetFirstGraphHeight(const QRect& viewport)
{
    // A train that fails the check gets a line of text instead.
    if (!CSHTrainController::CheckTrainBeforeResults() || GetGroups().empty())
        return 0;
    return ResultsGrTarget(viewport).height();
}
