/*
 * Shows the document view's current machine with the thermal growth of its two feet in one
 * direction at a time, as two editable dimensions over a layered picture. UpdateControl rebuilds
 * from scratch: it clears the background pixmap and the dimensions, then adds the two values only
 * when the machine has exactly two foot fixations, taking their hint texts from a table indexed by
 * train orientation, direction and fixation. CreateBackgroundPixmap composes the picture from the
 * focused fixation, the machine's place in the train and its growth switch. A calculator request
 * leaves through ExternalEditor's signal.
 */
#include "apps/shaft/results/CSHMachineThermalGrowthControl.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QResizeEvent>

namespace {

const long kGrowthControlBackground = 0x08002000;
const long kGrowthControlFocus = 0x08002001;
const long kGrowthControlLabels = 0x0800200A;
const long kGrowthControlBlend = 0x0800200B;
const int kGrowthControlFlags = 0x20030;

// Hint and editor hint per fixation: [vertical train][vertical direction][fixation].
const int kGrowthControlTexts[2][2][2][2] = {
    { { { 1758, 1759 }, { 1756, 1757 } }, { { 1754, 1755 }, { 1752, 1753 } } },
    { { { 2268, 2267 }, { 2270, 2269 } }, { { 2264, 2263 }, { 2266, 2265 } } },
};

// Machine picture: [vertical train][vertical direction][first, middle, last].
const long kGrowthControlMachines[2][2][3] = {
    { { 0x08002012, 0x08002013, 0x08002014 }, { 0x0800200F, 0x08002010, 0x08002011 } },
    { { 0x08002018, 0x08002019, 0x0800201A }, { 0x08002015, 0x08002016, 0x08002017 } },
};

// Yields the table index 1 for a vertical train; false when no train controller instance is
// returned.
bool GrowthControlVerticalTrain()
{
    CSHTrainController* trains = CJXSingleton<CSHTrainController>::GetInstance();
    return trains && trains->IsVerticalTrain();
}

// Any other fixation count, a missing fixation or one that is not a foot gives false, so such
// machines show no values at all.
bool GrowthControlTwoFeet(CBMachine* machine)
{
    if (machine->GetNumberOfFixations() != 2)
        return false;
    for (long i = 0; i < 2; ++i) {
        CBFixation* fixation = machine->GetFixationAt(i);
        if (!fixation || fixation->GetFixationType() != CBFixation::FIXATION_TYPE_FOOT)
            return false;
    }
    return true;
}

// Half the height of a value's field, text and focus picture.
constexpr int GROWTH_VALUE_HALF_HEIGHT = 15;

} // namespace

CSHMachineThermalGrowthControl::CSHMachineThermalGrowthControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXBDimensionsControl(parent, flags)
    , m_bVerticalDirection(true)
{
    SetCalculatorMenuItemName(CITranslator::Str(3466));
}

CSHMachineThermalGrowthControl::~CSHMachineThermalGrowthControl() = default;

void CSHMachineThermalGrowthControl::SetVerticalDirection(bool vertical)
{
    m_bVerticalDirection = vertical;
    UpdateControl();
}

void CSHMachineThermalGrowthControl::UpdateControl()
{
    CBMachine* machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
    // Each call starts from an empty background and no dimensions, so switching direction never
    // leaves the other direction's values behind.
    SetBackgroundPixmap(QPixmap());
    RemoveDimensions();
    // Without a machine the control stays empty, but the hint still follows the focus.
    if (!machine) {
        ShowFocusedLabelHint();
        return;
    }
    // Example: a horizontal train edited in the vertical direction gives train 0 and direction 1,
    // so fixation 0 takes its texts from kGrowthControlTexts[0][1][0].
    const int train = GrowthControlVerticalTrain() ? 1 : 0;
    const int direction = m_bVerticalDirection ? 1 : 0;
    if (GrowthControlTwoFeet(machine)) {
        QPixmap focus;
        CDSDisplayScheme::GetPixmap(kGrowthControlFocus, focus);
        // Below the machine, at most as low as the control's foot: the screen
        // between title and status bar is shorter than the control these
        // places were drawn for, and a value must not lose its lower half.
        const int y = qMin(179, qMax(GROWTH_VALUE_HALF_HEIGHT, height() - GROWTH_VALUE_HALF_HEIGHT - 2));
        const QPoint centres[2] = { QPoint(63, y), QPoint(247, y) };
        for (int i = 0; i < 2; ++i) {
            CBFixation* fixation = machine->GetFixationAt(i);
            // The dimension is handed the fixation's own Y or X growth value, so an edit changes
            // the fixation itself.
            CBValue* value = m_bVerticalDirection ? &fixation->GetYThermalGrowth() : &fixation->GetXThermalGrowth();
            const int* texts = kGrowthControlTexts[train][direction][i];
            AddDimension(QRect(), centres[i], value, CITranslator::Str(texts[0]), CITranslator::Str(texts[1]),
                QString(), kGrowthControlFlags, focus, 0.0, QPoint(0, 0));
        }
    }
    update();
    ShowFocusedLabelHint();
}

bool CSHMachineThermalGrowthControl::OnJoystick(int key)
{
    // A key the base control does not take is passed on, and nothing is repainted.
    if (!CJXBDimensionsControl::OnJoystick(key))
        return false;
    // The fixation pictures follow the selection.
    SetBackgroundPixmap(QPixmap());
    update();
    return true;
}

void CSHMachineThermalGrowthControl::CreateBackgroundPixmap()
{
    CBMachine* machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
    CSHTrainController* trains = CJXSingleton<CSHTrainController>::GetInstance();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (!machine || !trains || !train)
        return;
    // qMax keeps the pixmap at least 1x1 while the widget has no size yet.
    QPixmap background(qMax(1, width()), qMax(1, height()));
    background.fill(Qt::transparent);
    QPainter painter(&background);
    DrawCenteredPixmap(painter, kGrowthControlBackground);
    const int focused = GetFocusedElement();
    if (m_bVerticalDirection) {
        // Each fixation picture is drawn in its selected form when that fixation's dimension holds
        // the focus; the picture pairs differ by direction.
        DrawSelectedPixmap(painter, focused == 0, 0x08002007, 0x08002006);
        DrawSelectedPixmap(painter, focused == 1, 0x08002009, 0x08002008);
    } else {
        DrawSelectedPixmap(painter, focused == 0, 0x08002003, 0x08002002);
        DrawSelectedPixmap(painter, focused == 1, 0x08002005, 0x08002004);
    }
    const int index = trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT);
    // Example: index 2 of a five-element train gives place 1, index 4 gives 2, and index 0 gives
    // 0, also in a one-element train because the first test wins.
    const int place = index == 0 ? 0 : (index == train->GetNumberOfElements() - 1 ? 2 : 1);
    DrawCenteredPixmap(
        painter, kGrowthControlMachines[trains->IsVerticalTrain() ? 1 : 0][m_bVerticalDirection ? 1 : 0][place]);
    DrawCenteredPixmap(painter, kGrowthControlLabels);
    // The blend picture is laid over the machine when its thermal growth is switched off.
    if (!machine->GetThermalGrowth())
        DrawCenteredPixmap(painter, kGrowthControlBlend);
    painter.end();
    SetBackgroundPixmap(background);
}

void CSHMachineThermalGrowthControl::resizeEvent(QResizeEvent* event)
{
    CJXBDimensionsControl::resizeEvent(event);
    // Only a height change moves the values, since their x positions are fixed; a control without
    // values is left alone.
    if (GetNumberOfElements() > 0 && event->oldSize().height() != height())
        UpdateControl();
}

void CSHMachineThermalGrowthControl::ExternalEditor(double& a_rValue)
{
    // With a direct connection the slot runs before emit returns, so whatever it writes into
    // a_rValue is what this method's caller sees.
    emit signalEditThermalGrowthInCalculator(a_rValue);
}
