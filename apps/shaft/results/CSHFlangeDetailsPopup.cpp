/*
 * Modal popup with the bolt values and the flange picture of a given flange; joystick keys select
 * a bolt or change the reference of the values. Drawing and the coupling-measurement check come
 * from CSHFlangeCorrections, but the reference mode is this class's own static value.
 * ShowFlangeDetails fills the list, redraws, shows a hint and blocks in ModalExec until a hard key
 * closes the popup.
 */
#include "apps/shaft/results/CSHFlangeDetailsPopup.h"

#include "apps/shaft/results/CSHFlangeCorrections.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXSmallTableDelegate.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QShowEvent>

const QSize CSHFlangeDetailsPopup::POPUP_SIZE(230, 185);
const QSize CSHFlangeDetailsPopup::FLANGE_SIZE(90, 90);
// Separate from CSHFlangeCorrections::RESULT_MODE; both start at lowest point, and this one
// persists between popups.
int CSHFlangeDetailsPopup::RESULT_MODE = CBFlange::RESULT_MODE_LOWEST_POINT;

namespace {

const long kFlangeDetailsArrowUp = 0x04001024;
const long kFlangeDetailsArrowDown = 0x04001025;
const int kFlangeDetailsHintSeconds = 10;

} // namespace

CSHFlangeDetailsPopup::CSHFlangeDetailsPopup(QWidget* parent)
    : CJXTitledPopup(parent)
    , m_pFlange(nullptr)
    , m_iCurrentRow(0)
{
    Init();
}

CSHFlangeDetailsPopup::~CSHFlangeDetailsPopup() = default;

void CSHFlangeDetailsPopup::Init()
{
    m_pFlange = nullptr;
    m_iCurrentRow = 0;
    setupUi(this);
    setFixedSize(POPUP_SIZE);
    // Arrow pictures are cached so UpdateScrollArrows can hide an arrow by setting an empty pixmap
    // and show it again.
    m_pixArrowUp = CDSDisplayScheme::GetPixmap(kFlangeDetailsArrowUp);
    m_pixArrowDown = CDSDisplayScheme::GetPixmap(kFlangeDetailsArrowDown);
    // Fixed heights keep the arrow labels from collapsing while their pixmap is empty.
    m_pLArrowUp->setFixedHeight(m_pixArrowUp.height());
    m_pLArrowDown->setFixedHeight(m_pixArrowDown.height());
    m_pLFlange->setFixedSize(FLANGE_SIZE);
    m_pLWBoltList->setItemDelegate(new CJXSmallTableDelegate(this, true));
    UpdateTitle();
}

void CSHFlangeDetailsPopup::ShowFlangeDetails(CBFlange* flange)
{
    // The selected row is kept from an earlier call, since only Init resets it.
    m_pFlange = flange;
    FillBoltList();
    UpdateView();
    CJXStatusBarWidget::AddMessage(CITranslator::Str(2712));
    // The hint is anchored to the active window when there is one, otherwise to the popup itself.
    QWidget* anchor = qApp ? QApplication::activeWindow() : nullptr;
    CJXHintWidget::ShowMessage(anchor ? anchor : this, CITranslator::Str(2713), Qt::BottomLeftCorner,
        kFlangeDetailsHintSeconds, false);
    // Blocks until a hard key calls ModalExit; the status message is restored after that.
    ModalExec();
    CJXStatusBarWidget::RestoreMessage();
}

void CSHFlangeDetailsPopup::showEvent(QShowEvent* event)
{
    // Arrows are updated on show, when the list's scroll range is known.
    UpdateScrollArrows();
    CJXTitledPopup::showEvent(event);
}

void CSHFlangeDetailsPopup::FillBoltList()
{
    m_pLWBoltList->clear();
    CBValue probe;
    probe.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    const QString unit = CJXUnit::GetEnglishUnit(probe.SelectUnit());
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    // The polygon stays as the feet results left it.
    CBPolygon* polygon = train ? train->GetPolygon() : nullptr;
    // Without a flange or polygon the list stays empty. The bolt values use the negated line
    // angles as in the corrections window.
    CBPolygonLine* line = m_pFlange && polygon ? polygon->GetLineAt(train->GetPosition(m_pFlange->GetMachine())) : nullptr;
    if (line) {
        const double a = -line->GetAngle(DIRECTION_X);
        const double b = -line->GetAngle(DIRECTION_Y);
        // Unlike the corrections window, the flange's fixed flag is not checked; only the coupling
        // measurement blanks the values.
        const bool measured = HasFlangeCouplingMeasurement();
        for (long i = 0; i < m_pFlange->GetNumberOfBolts(); ++i) {
            const QString text = measured ? m_pFlange->GetBoltOffsetString(i, a, b, CBFlange::EResultMode(RESULT_MODE))
                    + QLatin1Char(' ') + unit
                                          : CBBaseValue::EMPTY_STRING;
            auto* item = new QListWidgetItem(text, m_pLWBoltList);
            item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight));
        }
    }
    m_pLWBoltList->setCurrentRow(m_iCurrentRow);
}

bool CSHFlangeDetailsPopup::HasFlangeCouplingMeasurement()
{
    int coupling = -1;
    // The coupling position is not needed here and is discarded.
    return CSHFlangeCorrections::FlangeCouplingMeasurement(m_pFlange, coupling);
}

QPixmap CSHFlangeDetailsPopup::CreateFlangePixmap()
{
    return CSHFlangeCorrections::DrawFlangePixmap(m_pFlange, m_iCurrentRow);
}

void CSHFlangeDetailsPopup::UpdateView()
{
    m_pLFlange->setPixmap(CreateFlangePixmap());
    m_pLWBoltList->setCurrentRow(m_iCurrentRow);
    UpdateScrollArrows();
}

void CSHFlangeDetailsPopup::UpdateScrollArrows()
{
    const QScrollBar* bar = m_pLWBoltList->verticalScrollBar();
    const int position = bar->sliderPosition();
    m_pLArrowUp->setPixmap(position == bar->minimum() ? QPixmap() : m_pixArrowUp);
    // An arrow is hidden at its end of the scroll range and shown while more rows lie that way.
    m_pLArrowDown->setPixmap(position == bar->maximum() ? QPixmap() : m_pixArrowDown);
}

void CSHFlangeDetailsPopup::UpdateTitle()
{
    SetTitle(CITranslator::Str(2374) + QStringLiteral(" (") + CSHFlangeCorrections::ResultModeMark(RESULT_MODE)
        + QLatin1Char(')'));
    // Repaints so the new title appears at once.
    update();
}

bool CSHFlangeDetailsPopup::OnJoystick(int key)
{
    // Keys outside left..down, or any key without a flange, go to the base popup.
    if (!m_pFlange || key < WIDGET_KEY_LEFT || key > WIDGET_KEY_DOWN)
        return CJXTitledPopup::OnJoystick(key);
    const int count = int(m_pFlange->GetNumberOfBolts());
    switch (key) {
    case WIDGET_KEY_UP:
    case WIDGET_KEY_DOWN:
        // Without bolts there is nothing to step through.
        if (count > 0)
            m_iCurrentRow
                = key == WIDGET_KEY_UP ? (m_iCurrentRow + count - 1) % count : (m_iCurrentRow + 1) % count;
        else
            m_iCurrentRow = 0;
        // Stepping returns here; only a mode change reaches the refill below.
        UpdateView();
        return true;
    case WIDGET_KEY_LEFT:
        // 0 -> 1 -> 2 -> 0; the bolt references go to the centre.
        RESULT_MODE = RESULT_MODE == CBFlange::RESULT_MODE_HIGHEST_POINT
            ? int(CBFlange::RESULT_MODE_LOWEST_POINT)
            : (RESULT_MODE == CBFlange::RESULT_MODE_LOWEST_POINT ? int(CBFlange::RESULT_MODE_CENTER)
                                                                 : (RESULT_MODE == CBFlange::RESULT_MODE_CENTER
                                                                         ? int(CBFlange::RESULT_MODE_HIGHEST_POINT)
                                                                         : int(CBFlange::RESULT_MODE_CENTER)));
        break;
    default:
        // 0 -> 2 -> 1 -> 0.
        RESULT_MODE = RESULT_MODE == CBFlange::RESULT_MODE_HIGHEST_POINT
            ? int(CBFlange::RESULT_MODE_CENTER)
            : (RESULT_MODE == CBFlange::RESULT_MODE_CENTER ? int(CBFlange::RESULT_MODE_LOWEST_POINT)
                                                           : (RESULT_MODE == CBFlange::RESULT_MODE_LOWEST_POINT
                                                                   ? int(CBFlange::RESULT_MODE_HIGHEST_POINT)
                                                                   : int(CBFlange::RESULT_MODE_CENTER)));
        break;
    }
    // The picture is not redrawn, as it does not depend on the mode.
    FillBoltList();
    UpdateTitle();
    return true;
}

// Long presses and numeric keys are consumed and ignored.
bool CSHFlangeDetailsPopup::OnJoystickLong(int) { return true; }

bool CSHFlangeDetailsPopup::OnNumericKey(int) { return true; }

bool CSHFlangeDetailsPopup::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
    case WIDGET_KEY_BACK:
    case WIDGET_KEY_THIRD_SCREEN:
    case WIDGET_KEY_CLEAR:
        // These keys close the popup and are consumed.
        ModalExit(0);
        return true;
    case WIDGET_KEY_FIRST_SCREEN:
    case WIDGET_KEY_SECOND_SCREEN:
    case WIDGET_KEY_MENU:
    case WIDGET_KEY_HARD_LONG_MENU:
        // The screen behind acts on the key too.
        ModalExit(0);
        return false;
    default:
        return CJXTitledPopup::OnHardKey(key);
    }
}
