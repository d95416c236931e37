/*
 * Edits the flange of the document's current machine (bolt count, flange size and bolt pattern
 * size) as dimension entries over a drawn flange picture. UpdateControl rebuilds the entries from
 * the flange. Each edit reaches OnDimensionEditing, which keeps the bolt pattern within the
 * flange, copies each size to both axes and regenerates the bolts. RegenerateBolts then calls
 * UpdateControl again. ValidateBoltsNumber checks the typed count against a business-setting limit
 * before it is accepted.
 */
#include "apps/shaft/results/CSHFlangeControl.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBusinessSettings.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "shaftmodel/train/CBBoltPoint.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <cmath>

namespace {

const long kFlangeControlBackground = 0x08001000;
const long kFlangeControlRound = 0x08001001;
const long kFlangeControlSquare = 0x08001008;
const long kFlangeControlDimensions = 0x08001002;
const long kFlangeControlBolt = 0x08001003;
const long kFlangeControlFocus = 0x08001004;
// Business setting index of the highest bolt count; the default below applies when there is no
// settings instance.
const long kFlangeControlBoltLimitSetting = 11;
const long kFlangeControlDefaultBoltLimit = 36;
const int kFlangeControlSizeFlags = 10;
const int kFlangeControlRefusedText = 1703;

// Null unless the machine's first fixation is a flange: a null machine, a missing fixation or
// another fixation type all give null. The static_cast relies on that type check.
CBFlange* FlangeControlFlangeOf(CBMachine* machine)
{
    if (!machine)
        return nullptr;
    CBFixation* fixation = machine->GetFixationAt(0);
    if (!fixation || fixation->GetFixationType() != CBFixation::FIXATION_TYPE_FLANGE)
        return nullptr;
    return static_cast<CBFlange*>(fixation);
}

} // namespace

CSHFlangeControl::CSHFlangeControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXBDimensionsControl(parent, flags)
{
    Init();
}

CSHFlangeControl::~CSHFlangeControl() = default;

void CSHFlangeControl::Init()
{
    m_BoltsNumber.SetValidateMethod(&CSHFlangeControl::ValidateBoltsNumber, this);
}

CBFlange* CSHFlangeControl::CurrentFlange()
{
    return FlangeControlFlangeOf(CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT));
}

// Background and entries are cleared first, so a machine with more than one fixation or without a
// flange shows no entries. Entries are added in the order bolt count, flange size, bolt pattern
// size; OnDimensionEditing tells them apart by that index.
void CSHFlangeControl::UpdateControl()
{
    CBMachine* machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
    SetBackgroundPixmap(QPixmap());
    RemoveDimensions();
    if (!machine) {
        ShowFocusedLabelHint();
        return;
    }
    CBFlange* flange = FlangeControlFlangeOf(machine);
    if (machine->GetNumberOfFixations() == 1 && flange) {
        m_BoltsNumber.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
        m_BoltsNumber = double(flange->GetNumberOfBolts());
        QPixmap focus;
        CDSDisplayScheme::GetPixmap(kFlangeControlFocus, focus);
        AddDimension(QRect(), QPoint(155, 12), &m_BoltsNumber, CITranslator::Str(1696), CITranslator::Str(1697),
            CITranslator::Str(1698), 0, focus, 8.0, QPoint(0, 0));
        const bool roundFlange = flange->GetFlangeShape() == CBFlange::SHAPE_CIRCLE;
        AddDimension(QRect(69, 45, 115, 0), QPoint(200, 45), &flange->GetFlangeSize(DIRECTION_X),
            CITranslator::Str(roundFlange ? 1699 : 2787), CITranslator::Str(roundFlange ? 1700 : 2788), QString(),
            kFlangeControlSizeFlags, QPixmap(), CJXUnit::UNDEFINED_VALUE, QPoint(0, 0));
        const bool roundBolts = flange->GetBoltsShape() == CBFlange::SHAPE_CIRCLE;
        AddDimension(QRect(211, 61, 10, 120), QPoint(241, 122), &flange->GetBoltsSize(DIRECTION_X),
            CITranslator::Str(roundBolts ? 1701 : 2789), CITranslator::Str(roundBolts ? 1702 : 2790), QString(),
            kFlangeControlSizeFlags, QPixmap(), CJXUnit::UNDEFINED_VALUE, QPoint(0, 0));
    }
    update();
    ShowFocusedLabelHint();
}

void CSHFlangeControl::SetNumberOfBolts(int count) { RegenerateBolts(count); }

void CSHFlangeControl::RegenerateBolts(int count)
{
    CBFlange* flange = CurrentFlange();
    if (!flange)
        return;
    // A count of zero or less, or one the flange refuses, warns. In every case the shown count is
    // reset to the flange's actual count, so a refused entry reverts.
    if (count <= 0 || !flange->GenerateBolts(count))
        CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING,
            CITranslator::Str(kFlangeControlRefusedText), CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE,
            CJXMessageBox::BUTTON_NONE, -1, false, false);
    m_BoltsNumber.SetValueAndString(double(flange->GetNumberOfBolts()), QString());
    UpdateControl();
}

void CSHFlangeControl::OnDimensionEditing(int a_iIndex)
{
    CBFlange* flange = CurrentFlange();
    if (!flange)
        return;
    if (a_iIndex == 0) {
        // The typed count is truncated (7.9 gives 7), and the bolts restart from angle 0.
        const int count = int(std::trunc(m_BoltsNumber.GetUnitValue()));
        flange->SetStartingAngle(0.0);
        RegenerateBolts(count);
        return;
    }
    CBValue& flangeSize = flange->GetFlangeSize(DIRECTION_X);
    CBValue& boltsSize = flange->GetBoltsSize(DIRECTION_X);
    // The edited size wins. For example, bolts 120 over flange 100 edited at index 2 raises the
    // flange to 120 with warning 2791; flange edited to 80 under bolts 100 lowers the bolts to 80.
    if (flangeSize.IsDefined() && boltsSize.IsDefined() && boltsSize.GetValue() > flangeSize.GetValue()) {
        int warning = 2792;
        if (a_iIndex == 2) {
            flangeSize.SetValueAndString(boltsSize.GetUnitValue(), QString());
            warning = 2791;
        } else {
            boltsSize.SetValueAndString(flangeSize.GetUnitValue(), QString());
        }
        CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(warning), false, 10, false);
    }
    // Both axes follow the single X entry. Regenerating with the unchanged count moves the bolts
    // to the new sizes.
    flange->GetFlangeSize(DIRECTION_Y) = flangeSize;
    flange->GetBoltsSize(DIRECTION_Y) = boltsSize;
    flange->SetManualInputFlag(CBFlange::EManualInputMode(1));
    RegenerateBolts(int(flange->GetNumberOfBolts()));
}

// A null value passes. Otherwise the count must lie in 1 to the limit inclusive: with a limit of
// 36, 0.5 and 37 are refused and 36 is accepted.
bool CSHFlangeControl::ValidateBoltsNumber(void* value, void*, QString& message)
{
    if (!value)
        return true;
    const double count = *static_cast<double*>(value);
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    const long limit = settings ? settings->GetSettingLong(kFlangeControlBoltLimitSetting)
                                : kFlangeControlDefaultBoltLimit;
    if (count < 1.0) {
        message = CITranslator::Str(2413);
        return false;
    }
    if (count > double(limit)) {
        message = CITranslator::Str(2414).arg(limit);
        return false;
    }
    return true;
}

void CSHFlangeControl::CreateBackgroundPixmap()
{
    CBMachine* machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
    if (!machine)
        return;
    // qMax keeps the picture at least 1 by 1 while the widget has no size.
    QPixmap background(qMax(1, width()), qMax(1, height()));
    background.fill(Qt::transparent);
    QPainter painter(&background);
    CBFlange* flange = FlangeControlFlangeOf(machine);
    // The layers go background, then flange shape, then dimension marks, with the bolts drawn last
    // on top.
    DrawCenteredPixmap(painter, kFlangeControlBackground);
    DrawCenteredPixmap(
        painter, flange && flange->GetFlangeShape() != CBFlange::SHAPE_CIRCLE ? kFlangeControlSquare : kFlangeControlRound);
    DrawCenteredPixmap(painter, kFlangeControlDimensions);
    QPixmap bolt;
    const long count = flange ? flange->GetNumberOfBolts() : 0;
    if (CDSDisplayScheme::GetPixmap(kFlangeControlBolt, bolt) && !bolt.isNull() && count > 0) {
        // The starting angle is taken a quarter turn back so that angle 0 puts the first bolt at
        // the top. With sin(-π/2) the first y is 121 - 55 = 66, on an ellipse centred at (128,
        // 121).
        double angle = flange->GetStartingAngle() - 1.5707963267948966;
        for (long i = 0; i < count; ++i) {
            int x = 0;
            int y = 0;
            if (flange->GetBoltsShape() == CBFlange::SHAPE_CIRCLE) {
                x = int(std::cos(angle) * 50 + 128);
                y = int(std::sin(angle) * 55 + 121);
                // Bolts are spread evenly: 4 bolts step by a quarter turn each.
                angle += 6.283185307179586 / double(count);
            } else {
                CBBoltPoint* point = flange->GetBoltAt(i);
                if (!point)
                    continue;
                const double rx = flange->GetBoltsSize(DIRECTION_X).GetValue();
                const double ry = flange->GetBoltsSize(DIRECTION_Y).GetValue();
                // Pattern coordinates from -size/2 to +size/2 map onto x 78 to 178 and y 176 to
                // 66, with y flipped. This is the same box the round pattern spans.
                const double px = (2 * point->GetX().GetValue() / rx + 1) * 50 + 78;
                const double py = (-2 * point->GetY().GetValue() / ry + 1) * 55 + 66;
                // A bolt pattern of size 0 places no bolt.
                if (!std::isfinite(px) || !std::isfinite(py))
                    continue;
                x = int(px);
                y = int(py);
            }
            painter.drawPixmap(x - bolt.width() / 2, y - bolt.height() / 2, bolt);
            // With more than nine bolts only bolts 1, 3, 5 and so on are numbered.
            if (count <= 9 || i % 2 == 0)
                CJXPainter::DrawTinyOutlineNumber(painter, x, y, QString::number(i + 1), Qt::white, Qt::black);
        }
    }
    // The painter is ended before the picture is handed over.
    painter.end();
    SetBackgroundPixmap(background);
}
