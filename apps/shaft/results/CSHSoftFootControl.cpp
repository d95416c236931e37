/*
 * Shows the document's current machine from above and edits its four soft-foot readings as value
 * fields of the base dimensions control. UpdateControl rebuilds everything from the model. It
 * repaints the machine canvas with its coupling pictures, creates a soft-foot measurement when
 * none exists, writes the limit and feet distance into it, and adds one field per foot that points
 * straight at the model's value. PaintWidget layers the pictures, the highlight for
 * m_iSelectedPosition and the result face, and then the base draws the values on top. Keys move
 * m_iSelectedPosition through positions 1 to 5 and keep the base's focused element at the position
 * minus one. Measuring mode blocks both navigation and editing.
 */
#include "apps/shaft/results/CSHSoftFootControl.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFoot.h"
#include "shaftmodel/train/CBMachine.h"
#include "translate/CITranslator.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QResizeEvent>
#include <QWidget>

namespace {

// Where every picture of the drawing is painted.
const QPoint kSoftFootOrigin(2, 25);
// Wrench pictures are drawn 2 px to the left of all other pictures.
const QPoint kSoftFootWrenchOrigin(0, 25);
// Top-left corner of the good, bad or undefined result face.
const QPoint kSoftFootResultFace(140, 179);
// Where DrawCouplingPicture places the coupling picture on the machine canvas.
const QPoint kSoftFootCouplingStandard(14, 26);

// Loaded as the first machine canvas. UpdateControl also uses it when GetMachinePixmapId returns
// -1.
const long kSoftFootGenericMachines = 0x8006009;
const long kSoftFootLeftCoupling = 0x8006023;
const long kSoftFootRightCoupling = 0x8006022;
// Focus picture given to each foot's value field.
const long kSoftFootValueFocus = 0x800600B;

// The foot of each position in the measurement, and where its value stands.
struct SoftFootPlace {
    CBFoot::ELocation location;
    int index;
    QPoint centre;
};
// Indexed by selected position minus one: entry 0 is position 1 and entry 3 is position 4. The
// highlight and wrench arrays in PaintWidget use the same order. Farther feet sit at the top (y
// 36) and closer feet at the bottom (y 205).
const SoftFootPlace kSoftFootPlaces[4] = {
    { CBFoot::LOCATION_FARTHER, 0, QPoint(48, 36) },
    { CBFoot::LOCATION_FARTHER, 1, QPoint(269, 36) },
    { CBFoot::LOCATION_CLOSER, 1, QPoint(269, 205) },
    { CBFoot::LOCATION_CLOSER, 0, QPoint(48, 205) },
};

// Device types whose coupling picture differs and whose sensor sits at the coupling.
const int kSoftFootDeviceDorv = 14;
// Compared with GetCurrentDeviceType. For these two types the sensor distance counts as 0 and
// DrawCouplingPicture uses its own picture for each.
const int kSoftFootDeviceGyrenta = 2;

// Soft-foot limits. The metric one applies for metric units, the fine one for inch units with a
// high-resolution coupling, and the coarse one for inch units otherwise.
const double kSoftFootMinMetric = 0.06;
const double kSoftFootMinMilsFine = 0.0508;
const double kSoftFootMinMilsCoarse = 0.05588;

// GetPixmap's result is ignored, so an id the scheme does not fill gives a default-constructed
// pixmap.
QPixmap SoftFootPicture(long id)
{
    QPixmap picture;
    CDSDisplayScheme::GetPixmap(id, picture);
    return picture;
}

// Only asks for the instance when CheckInstance reports one, and returns null otherwise.
// UpdateControl then draws nothing and adds no fields.
CSHTrainController* SoftFootController()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                               : nullptr;
}

} // namespace

// Init sets these same values again and also loads every picture.
CSHSoftFootControl::CSHSoftFootControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXBDimensionsControl(parent, flags)
    , m_iSelectedPosition(POSITION_NONE)
    , m_bMeasuringMode(false)
    , m_bSelectionHint(true)
    , m_bPrinting(false)
{
    Init();
}

CSHSoftFootControl::~CSHSoftFootControl() = default;

// Called only from the constructor. It leaves m_bPictureOnly alone.
void CSHSoftFootControl::Init()
{
    m_bPrinting = false;
    m_LeftBackFootFocus = SoftFootPicture(0x8006001);
    m_LeftBackFoot = SoftFootPicture(0x8006002);
    m_RightBackFootFocus = SoftFootPicture(0x8006005);
    m_RightBackFoot = SoftFootPicture(0x8006006);
    m_LeftFrontFootFocus = SoftFootPicture(0x8006003);
    m_LeftFrontFoot = SoftFootPicture(0x8006004);
    m_RightFrontFootFocus = SoftFootPicture(0x8006007);
    m_RightFrontFoot = SoftFootPicture(0x8006008);
    // UpdateControl clears this pixmap and paints into it, so the generic picture's size fixes the
    // canvas size.
    m_MachineCanvas = SoftFootPicture(kSoftFootGenericMachines);
    m_Labels = SoftFootPicture(0x800600A);
    m_ResultGood = SoftFootPicture(0x8004004);
    m_ResultBad = SoftFootPicture(0x8004005);
    m_ResultUndefined = SoftFootPicture(0x800600C);
    m_WrenchLeftBack = SoftFootPicture(0x800600D);
    m_WrenchLeftFront = SoftFootPicture(0x800600E);
    m_WrenchRightBack = SoftFootPicture(0x800600F);
    m_WrenchRightFront = SoftFootPicture(0x8006010);
    m_Background = SoftFootPicture(0x8006000);
    m_UnitMm = SoftFootPicture(0x8006011);
    m_UnitMils = SoftFootPicture(0x8006012);
    m_UnitThou = SoftFootPicture(0x8006013);
    m_ResultFocus = SoftFootPicture(0x8006014);
    m_bSelectionHint = true;
    m_bMeasuringMode = false;
    m_iSelectedPosition = POSITION_NONE;
}

// Deliberately empty: all positions are fixed points, so a resize changes nothing.
void CSHSoftFootControl::resizeEvent(QResizeEvent*) { }

// Type 13 and any value not listed give -1, just as a null machine does.
long CSHSoftFootControl::GetMachinePixmapId(CBMachine* machine)
{
    if (!machine)
        return -1;
    switch (int(machine->GetMachineType())) {
    case 1:
        return 0x800601E;
    case 2:
        return 0x800601F;
    case 3:
        return 0x800601D;
    case 4:
        return 0x8006018;
    case 5:
        return 0x8006017;
    case 6:
        return 0x8006015;
    case 7:
        return 0x8006019;
    case 8:
        return 0x8006020;
    case 9:
        return 0x800601B;
    case 10:
        return 0x800601C;
    case 11:
        return 0x800601A;
    case 12:
        return 0x8006021;
    case 14:
        return 0x8006016;
    default:
        return -1;
    }
}

CBSFFeetState* CSHSoftFootControl::CurrentMeasurement()
{
    // Null when the document view has no current machine.
    CBMachine* machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
    return machine ? machine->GetCurrentSoftFoot() : nullptr;
}

bool CSHSoftFootControl::UpdateControl()
{
    CBMachine* machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
    CSHTrainController* controller = SoftFootController();
    // Fields are removed first, so every path that returns early leaves the control with no value
    // fields.
    RemoveDimensions();
    if (machine && controller) {
        CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
        long machineId = GetMachinePixmapId(machine);
        // A machine type without its own picture falls back to the generic machines picture.
        if (machineId < 0)
            machineId = kSoftFootGenericMachines;
        controller->UpdateResultsResolution();

        // The first element gets no left coupling and the last no right coupling. Last is checked
        // only when not first, so an element that is both keeps its right coupling.
        const bool first = controller->IsFirstElementSelected();
        const bool last = !first && controller->IsLastElementSelected();
        const QPixmap leftCoupling = first ? QPixmap() : SoftFootPicture(kSoftFootLeftCoupling);
        const QPixmap rightCoupling = last ? QPixmap() : SoftFootPicture(kSoftFootRightCoupling);

        // Cleared to transparent and repainted in place. Couplings go down first, then the
        // machine, then the coupling picture, which is drawn only when both coupling sides are
        // present.
        m_MachineCanvas.fill(Qt::transparent);
        QPainter canvas(&m_MachineCanvas);
        if (!leftCoupling.isNull())
            canvas.drawPixmap(0, 0, leftCoupling);
        if (!rightCoupling.isNull())
            canvas.drawPixmap(0, 0, rightCoupling);
        const QPixmap machinePicture = SoftFootPicture(machineId);
        // Bit 0 of the mirror option flips the machine horizontally. scale(-1,1) mirrors about x =
        // 0, and translating by -3-width brings it back. A 100 px wide picture ends up covering x
        // 3 to 103, 3 px right of the unmirrored one.
        if (machine->GetMirrorViewOption() & 1) {
            canvas.save();
            canvas.scale(-1, 1);
            canvas.translate(-3 - machinePicture.width(), 0);
            canvas.drawPixmap(0, 0, machinePicture);
            canvas.restore();
        } else {
            canvas.drawPixmap(0, 0, machinePicture);
        }
        if (!leftCoupling.isNull() && !rightCoupling.isNull())
            DrawCouplingPicture(canvas);
        canvas.end();

        const int deviceType = CSHTrainController::GetCurrentDeviceType();
        // Stays undefined when there is no coupling, which makes the check below return false.
        double sensorDistance = CJXUnit::UNDEFINED_VALUE;
        if (coupling)
            sensorDistance = (deviceType == kSoftFootDeviceDorv || deviceType == kSoftFootDeviceGyrenta)
                ? 0.0
                : coupling->GetDistFromSensorToLaser().GetValue();
        // These cases return false with no fields added and m_iSelectedPosition unchanged. A
        // missing machine or controller instead falls through and returns true.
        if (machine->IsStatic() || machine->GetNumberOfFixations() != 2
            || machine->GetFixationDistance(1, true) == CJXUnit::UNDEFINED_VALUE
            || sensorDistance == CJXUnit::UNDEFINED_VALUE)
            return false;

        CBFixation* front = machine->GetFixationAt(0);
        CBFixation* back = machine->GetFixationAt(1);
        // Both fixations must be feet. Otherwise no fields are added, but the call still returns
        // true.
        if (front && back && front->GetFixationType() == CBFixation::FIXATION_TYPE_FOOT
            && back->GetFixationType() == CBFixation::FIXATION_TYPE_FOOT) {
            CBSFFeetState* measurement = machine->GetCurrentSoftFoot();
            // In picture-only mode a machine without a measurement gets none, and so no fields.
            if (!measurement && !m_bPictureOnly) {
                const CBSFFeetState fresh(machine, nullptr, nullptr);
                machine->AddSoftFoot(fresh);
                measurement = machine->GetCurrentSoftFoot();
            }
            if (measurement) {
                CBSFFoot* feet[4];
                bool allFeet = true;
                // Collects the feet in kSoftFootPlaces order. A missing foot clears allFeet; the
                // limit and distance below are still written.
                for (int i = 0; i < 4; ++i) {
                    feet[i] = measurement->GetFootAt(kSoftFootPlaces[i].location, kSoftFootPlaces[i].index);
                    allFeet = allFeet && feet[i];
                }
                if (CBBusinessSettings* settings = CBBusinessSettings::GetInstance()) {
                    const double distance = machine->GetFixationDistance(1, true);
                    // For inch units the distance is divided by 25.4, so 254 becomes 10. For
                    // metric it is kept as it is.
                    double feetDistance = distance / 25.4;
                    double minimum = kSoftFootMinMilsCoarse;
                    // m_bLowPrecision stays true only for inch units without a high-resolution
                    // coupling.
                    m_bLowPrecision = true;
                    if (settings->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC) {
                        minimum = kSoftFootMinMetric;
                        m_bLowPrecision = false;
                        feetDistance = distance;
                    } else if (coupling && coupling->GetResolution() == CBBaseCoupling::RES_HIGH) {
                        minimum = kSoftFootMinMilsFine;
                        m_bLowPrecision = false;
                    }
                    // Picture-only mode writes nothing into the measurement.
                    if (!m_bPictureOnly) {
                        measurement->SetMinSF(minimum);
                        measurement->SetFeetDistance(feetDistance, QString());
                    }
                }
                if (allFeet) {
                    // Each field points at the foot's own value, so edits go straight into the
                    // model. Field i is position i+1.
                    for (int i = 0; i < 4; ++i)
                        AddDimension(QRect(), kSoftFootPlaces[i].centre, &feet[i]->GetSFValue(),
                            CITranslator::Str(2557), CITranslator::Str(1690), QString(), 0,
                            SoftFootPicture(kSoftFootValueFocus), 0.0, QPoint(0, 0));
                    ShowFocusedLabelHint();
                }
            }
        }
    }
    // Maps the base's focused element back to a position, so element 0 becomes position 1.
    m_iSelectedPosition = GetFocusedElement() + 1;
    return true;
}

// Outside measuring mode one measured foot is enough. In measuring mode at least two are needed.
// Without a measurement, or with none measured, the answer is false.
bool CSHSoftFootControl::AreEnoughFeetMeasured() const
{
    CBSFFeetState* measurement = CurrentMeasurement();
    if (!measurement)
        return false;
    const int measured = measurement->GetMeasuredFeetCount();
    return (measured == 1 && !m_bMeasuringMode) || measured >= 2;
}

bool CSHSoftFootControl::IsEveryFootMeasured() const
{
    CBSFFeetState* measurement = CurrentMeasurement();
    return measurement && measurement->IsEveryFootMeasured();
}

// Every foot must be present and strictly below the limit, and undefined values are skipped. With
// limit 0.06, a foot at 0.05 passes and one at 0.06 fails.
bool CSHSoftFootControl::AreAllFeetWithinLimit() const
{
    CBSFFeetState* measurement = CurrentMeasurement();
    if (!measurement)
        return false;
    const double limit = static_cast<const CBSFFeetState*>(measurement)->GetMinSF();
    for (const SoftFootPlace& place : kSoftFootPlaces) {
        const CBSFFoot* foot = measurement->GetFootAt(place.location, place.index);
        if (!foot)
            return false;
        const double value = foot->GetSF();
        if (value != CJXUnit::UNDEFINED_VALUE && value >= limit)
            return false;
    }
    return true;
}

// The picture depends on the device type and is drawn onto whichever painter UpdateControl passes
// in, the machine canvas.
void CSHSoftFootControl::DrawCouplingPicture(QPainter& painter)
{
    const int deviceType = CSHTrainController::GetCurrentDeviceType();
    const long id = deviceType == kSoftFootDeviceDorv ? 0x8006025
        : deviceType == kSoftFootDeviceGyrenta        ? 0x8006026
                                                      : 0x8006024;
    painter.drawPixmap(kSoftFootCouplingStandard, SoftFootPicture(id));
}

// PaintWidget skips the background while m_bPrinting is set. Clearing the position removes the
// highlight and wrench, and m_iSelectedPosition stays POSITION_NONE afterwards.
void CSHSoftFootControl::DrawTo(QPaintDevice* device, const QSize& size)
{
    if (!device)
        return;
    QPainter painter(device);
    m_bPrinting = true;
    SetFocusInLoop(false);
    m_iSelectedPosition = POSITION_NONE;
    PaintWidget(painter, QRect(0, 0, size.width(), size.height()));
    m_bPrinting = false;
}

void CSHSoftFootControl::PaintWidget(QPainter& painter, const QRect& rect)
{
    // Later layers cover earlier ones: background, feet, highlight, machine canvas, wrench, face,
    // unit, labels, and finally the base's values.
    if (!m_bPrinting)
        painter.drawPixmap(kSoftFootOrigin, m_Background);
    painter.drawPixmap(kSoftFootOrigin, m_LeftBackFoot);
    painter.drawPixmap(kSoftFootOrigin, m_RightBackFoot);
    painter.drawPixmap(kSoftFootOrigin, m_LeftFrontFoot);
    painter.drawPixmap(kSoftFootOrigin, m_RightFrontFoot);
    // Indexed by position minus one, so position 5 selects m_ResultFocus.
    const QPixmap* highlights[5] = { &m_LeftBackFootFocus, &m_RightBackFootFocus, &m_RightFrontFootFocus,
        &m_LeftFrontFootFocus, &m_ResultFocus };
    if (m_iSelectedPosition >= POSITION_LEFT_BACK && m_iSelectedPosition <= POSITION_RESULT)
        painter.drawPixmap(kSoftFootOrigin, *highlights[m_iSelectedPosition - 1]);
    painter.drawPixmap(kSoftFootOrigin, m_MachineCanvas);
    const QPixmap* wrenches[4] = { &m_WrenchLeftBack, &m_WrenchRightBack, &m_WrenchRightFront, &m_WrenchLeftFront };
    // A wrench shows only in measuring mode with a foot selected, never on the result face.
    if (m_bMeasuringMode && m_iSelectedPosition >= POSITION_LEFT_BACK && m_iSelectedPosition <= POSITION_LEFT_FRONT)
        painter.drawPixmap(kSoftFootWrenchOrigin, *wrenches[m_iSelectedPosition - 1]);

    // The face stays undefined while measuring or with too few feet measured. Otherwise it is bad
    // when any foot is at or above the limit, and good only when every foot is measured and all
    // are within. Two feet below the limit with the rest unmeasured still shows undefined.
    const QPixmap* face = &m_ResultUndefined;
    if (AreEnoughFeetMeasured() && !m_bMeasuringMode) {
        const bool within = AreAllFeetWithinLimit();
        if (IsEveryFootMeasured())
            face = within ? &m_ResultGood : &m_ResultBad;
        else
            face = within ? &m_ResultUndefined : &m_ResultBad;
    }
    painter.drawPixmap(kSoftFootResultFace, *face);

    // Any other unit draws no unit picture.
    if (CBBusinessSettings* settings = CBBusinessSettings::GetInstance()) {
        switch (int(settings->GetCurrentDistanceUnit())) {
        case CJXUnit::SYSTEM_METRIC:
            painter.drawPixmap(kSoftFootOrigin, m_UnitMm);
            break;
        case CJXUnit::SYSTEM_INCH_MILS:
            painter.drawPixmap(kSoftFootOrigin, m_UnitMils);
            break;
        case CJXUnit::SYSTEM_INCH_THOU:
            painter.drawPixmap(kSoftFootOrigin, m_UnitThou);
            break;
        default:
            break;
        }
    }
    painter.drawPixmap(kSoftFootOrigin, m_Labels);
    // The base paints the value fields last, so they sit above every picture.
    CJXBDimensionsControl::PaintWidget(painter, rect);
}

// Null for no selection, for the result face, without a measurement, or when the foot is missing.
CBSFFoot* CSHSoftFootControl::GetSelectedSoftFoot() const
{
    if (m_iSelectedPosition < POSITION_LEFT_BACK || m_iSelectedPosition > POSITION_LEFT_FRONT)
        return nullptr;
    CBSFFeetState* measurement = CurrentMeasurement();
    if (!measurement)
        return nullptr;
    const SoftFootPlace& place = kSoftFootPlaces[m_iSelectedPosition - 1];
    return measurement->GetFootAt(place.location, place.index);
}

void CSHSoftFootControl::ZeroSelectedFoot()
{
    if (CBSFFoot* foot = GetSelectedSoftFoot())
        foot->SetSF(0.0);
}

// Zeroes only on the switch from off to on. Switching on again while already on keeps the running
// reading.
void CSHSoftFootControl::SetMeasuringMode(bool on)
{
    if (on && !m_bMeasuringMode)
        ZeroSelectedFoot();
    m_bMeasuringMode = on;
}

void CSHSoftFootControl::ClearSelectedFoot()
{
    if (CBSFFoot* foot = GetSelectedSoftFoot())
        foot->SetSF(CJXUnit::UNDEFINED_VALUE);
}

// Missing feet are skipped and the others become undefined.
void CSHSoftFootControl::ClearAllFeetValues()
{
    CBSFFeetState* measurement = CurrentMeasurement();
    if (!measurement)
        return;
    for (const SoftFootPlace& place : kSoftFootPlaces)
        if (CBSFFoot* foot = measurement->GetFootAt(place.location, place.index))
            foot->SetSF(CJXUnit::UNDEFINED_VALUE);
}

// Returns the position of the first foot whose value is not calculated, in kSoftFootPlaces order.
// Returns 0 when every foot is calculated or there is no measurement.
int CSHSoftFootControl::GetFirstUnmeasuredFoot() const
{
    CBSFFeetState* measurement = CurrentMeasurement();
    if (!measurement)
        return 0;
    for (int i = 0; i < 4; ++i) {
        const CBSFFoot* foot = measurement->GetFootAt(kSoftFootPlaces[i].location, kSoftFootPlaces[i].index);
        if (foot && !foot->IsSFCalculated())
            return i + 1;
    }
    return 0;
}

void CSHSoftFootControl::ShowFocusOnFoot(bool on)
{
    SetFocusInLoop(on);
    SetDrawingFocusEnabled(on);
}

// The status bar hint follows m_bSelectionHint only while the base changes focus, and is switched
// back on afterwards.
void CSHSoftFootControl::FocusFoot(int position)
{
    ShowFocusOnFoot(true);
    CJXStatusBarWidget::SetHintVisible(m_bSelectionHint);
    SetFocusedElement(position - 1);
    CJXStatusBarWidget::SetHintVisible(true);
}

// At position 2 with feet 1 and 3 unmeasured, this steps to 3 and focuses it. From 4 it reaches 5
// and jumps to the first unmeasured foot without calling FocusFoot. When every foot is measured it
// always ends on the result face.
void CSHSoftFootControl::SelectNextFoot()
{
    ++m_iSelectedPosition;
    if (IsEveryFootMeasured()) {
        m_iSelectedPosition = POSITION_RESULT;
        ShowFocusOnFoot(false);
        return;
    }
    if (m_iSelectedPosition == POSITION_RESULT) {
        const int unmeasured = GetFirstUnmeasuredFoot();
        if (unmeasured > 0) {
            m_iSelectedPosition = unmeasured;
            SetFocusedElement(unmeasured - 1);
            return;
        }
    }
    // Stepping past the result face wraps to position 1, where the focus loop and frame are
    // switched off.
    if (m_iSelectedPosition > POSITION_RESULT)
        m_iSelectedPosition = POSITION_LEFT_BACK;
    if (m_iSelectedPosition == POSITION_LEFT_BACK) {
        ShowFocusOnFoot(false);
        return;
    }
    FocusFoot(m_iSelectedPosition);
}

// In measuring mode every joystick key is swallowed and the selection never moves.
bool CSHSoftFootControl::OnJoystick(int key)
{
    if (m_bMeasuringMode)
        return true;
    int position = m_iSelectedPosition;
    // Left and up step back, right and down step forward, wrapping between 1 and 5. Other keys go
    // to the base.
    if (key == WIDGET_KEY_LEFT || key == WIDGET_KEY_UP) {
        if (--position < POSITION_LEFT_BACK)
            position = POSITION_RESULT;
    } else if (key == WIDGET_KEY_RIGHT || key == WIDGET_KEY_DOWN) {
        if (++position > POSITION_RESULT)
            position = POSITION_LEFT_BACK;
    } else {
        return CJXBDimensionsControl::OnJoystick(key);
    }
    m_iSelectedPosition = position;
    if (position == POSITION_RESULT) {
        ShowFocusOnFoot(false);
        // On the result face the foot focus is off and the status bar shows a message instead.
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(2673));
    } else {
        FocusFoot(position);
    }
    // The parent repaints as well as the control.
    if (QWidget* parent = parentWidget())
        parent->update();
    return true;
}

// The parent is repainted for every key. Enter, Back, and Clear during measuring return false so
// the caller handles them.
bool CSHSoftFootControl::OnHardKey(int key)
{
    if (QWidget* parent = parentWidget())
        parent->update();
    if (key == WIDGET_KEY_ENTER || key == WIDGET_KEY_BACK)
        return false;
    if (key == WIDGET_KEY_CLEAR) {
        if (m_bMeasuringMode)
            return false;
        // Clear makes the selected foot's value undefined; with no foot selected it does nothing.
        ClearSelectedFoot();
        update();
        return true;
    }
    return CJXBDimensionsControl::OnHardKey(key);
}

// Digits are swallowed while measuring or on the result face, so no value is edited there.
bool CSHSoftFootControl::OnNumericKey(int key)
{
    if (m_bMeasuringMode || m_iSelectedPosition == POSITION_RESULT)
        return true;
    return CJXBDimensionsControl::OnNumericKey(key);
}

// Compares the state before and after the edit, so the hint appears only when this edit completes
// the last foot.
void CSHSoftFootControl::EditCurrentDimension(int key)
{
    const bool everyFootBefore = IsEveryFootMeasured();
    CJXBDimensionsControl::EditCurrentDimension(key);
    if (!everyFootBefore && IsEveryFootMeasured())
        CJXHintWidget::ShowMessage(
            parentWidget() ? parentWidget() : this, CITranslator::Str(1695), true, 10, false);
}
