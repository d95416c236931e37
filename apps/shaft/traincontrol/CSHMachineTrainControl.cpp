/*
 * Shows one pair of the document train: the machine at the even index m_nFirstShownElement, the
 * coupling after it and the next machine, each with its editable distances. Refresh clears the
 * background and rebuilds the dimensions. CreateDimensions moves the window to follow the
 * controller's current element, then adds coupling, left machine, right machine and speed
 * dimensions in that order. Four index lists mark dimensions red; ConnectRed links each shown
 * value's change signal to a slot that removes the index, and these connections are dropped on
 * each rebuild and on destruction. CreateBackgroundPixmap builds the picture from display-scheme
 * pixmaps, and RenderTrain paints every pair side by side in print mode.
 */
#include "apps/shaft/traincontrol/CSHMachineTrainControl.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXKorvathenSensor.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>

namespace {

constexpr int kFontDefault = 12;
// Default font when IsInchUnit is true, and also the font of the unit label and the machine names.
constexpr int kFontBold9 = 265;
// Passed to every AddDimension call and compared with the RPM in RenderTrain to print the
// empty-value string.
constexpr double kUndefinedDistance = -999.666;
// Width of one coupling view in the report picture.
constexpr int kRenderStep = 183;
// Unicode U+00D8, used as the text prefix of the diameter dimensions.
const QChar kDiameterSign(0x00D8);

CSHTrainController* TrainControlController()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                               : nullptr;
}

CBTrain* TrainControlTrain()
{
    return TrainControlController() ? CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT) : nullptr;
}

CBCoupling* CouplingOf(CBTrain* train, long index)
{
    // Bounds are checked before GetElementAt, and qobject_cast returns null when the element is of
    // the other kind.
    if (!train || index < 0 || index >= train->GetNumberOfElements())
        return nullptr;
    return qobject_cast<CBCoupling*>(train->GetElementAt(index));
}

CBMachine* MachineOf(CBTrain* train, long index)
{
    if (!train || index < 0 || index >= train->GetNumberOfElements())
        return nullptr;
    return qobject_cast<CBMachine*>(train->GetElementAt(index));
}

bool IsSingleSensorDistance(const CBCoupling* coupling)
{
    // These two sensor types have one sensor distance instead of two in AddCouplingDimensions, and
    // they also skip the laser check in OnDimensionEditing.
    const int type = coupling->GetCouplingSensorType();
    return type == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA || type == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK;
}

bool IsInchUnit()
{
    const int unit = CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit();
    // Distance units 2 and 3 form one case: they select kFontBold9 in Refresh and text 259 instead
    // of 261 in the unit label.
    return unit == 2 || unit == 3;
}

int TrainControlProfileInt(const char* key, int fallback)
{
    // Starts at the fallback, so the fallback is returned when there is no profile.
    int value = fallback;
    if (CSAApplicationProfile::CheckInstance())
        CSAApplicationProfile::GetInstance()->GetParam(key, value);
    return value;
}

// A stored picture, or a null one when the scheme does not know it.
QPixmap SchemePixmap(long id)
{
    QPixmap pixmap;
    // Null when the scheme has no pixmap for the id; callers test isNull before drawing.
    if (!CDSDisplayScheme::GetPixmap(id, pixmap))
        return QPixmap();
    return pixmap;
}

void DrawCentred(QPainter& painter, const QSize& area, const QPixmap& pixmap)
{
    // Integer halving rounds down, so an odd leftover puts the picture one pixel up or left.
    if (!pixmap.isNull())
        painter.drawPixmap((area.width() - pixmap.width()) / 2, (area.height() - pixmap.height()) / 2, pixmap);
}

// Grey keeps the alpha; red puts the grey into the red channel only.
QPixmap Recoloured(const QPixmap& pixmap, bool red)
{
    // Converted to ARGB32 so that each scan line can be read and written as QRgb pixels with alpha
    // kept.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // The same grey value feeds either all three channels or only red, and alpha is copied
            // unchanged.
            const int grey = CSHMachineTrainControl::GreyOf(qRed(p), qGreen(p), qBlue(p));
            line[x] = red ? qRgba(grey, 0, 0, qAlpha(p)) : qRgba(grey, grey, grey, qAlpha(p));
        }
    }
    return QPixmap::fromImage(image);
}

long CouplingPixmapId(const CBCoupling* coupling)
{
    const int type = coupling->GetCouplingType();
    const int sensor = coupling->GetCouplingSensorType();
    const long* ids;
    static const long kGyrenta[3] = { 0x8000031, 0x8000032, 0x8000030 };
    static const long kGyrentaVesk[3] = { 0x8000034, 0x8000035, 0x8000033 };
    static const long kOther[3] = { 0x800001F, 0x8000020, 0x800001E };
    // The row is chosen by sensor type and the column by coupling type: cardan takes entry 0,
    // spacer entry 1, and every other type entry 2.
    if (sensor == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA)
        ids = kGyrenta;
    else if (sensor == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK)
        ids = kGyrentaVesk;
    else
        ids = kOther;
    if (type == CBBaseCoupling::CT_CARDAN)
        return ids[0];
    if (type == CBBaseCoupling::CT_SPACER)
        return ids[1];
    return ids[2];
}

long OverviewPixmapId(int machines, int first)
{
    // The picture is chosen by machine count and the first shown index. For example, four machines
    // with first index 2 give the second of the three pictures. Counts outside 3 to 6 return -1,
    // and then no overview is drawn.
    switch (machines) {
    case 3:
        return first == 0 ? 0x8000022 : 0x8000021;
    case 4:
        return first == 0 ? 0x8000023 : first == 2 ? 0x8000024 : 0x8000025;
    case 5:
        return first == 0 ? 0x8000026 : first == 2 ? 0x8000027 : first == 4 ? 0x8000028 : 0x8000029;
    case 6:
        return first == 0 ? 0x8000036
            : first == 2  ? 0x8000037
            : first == 4  ? 0x8000038
            : first == 6  ? 0x8000039
                          : 0x800003A;
    default:
        return -1;
    }
}

long FixationPixmapId(CBMachine* machine, CBFixation* fixation, bool left, bool wide)
{
    int row = 2;
    // Row 0 or 1 is a flange at placement 0 or at the other placement; every other fixation type
    // uses row 2.
    if (fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE)
        row = machine->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_0 ? 0 : 1;
    static const long kIds[3][4] = {
        { 0x8000016, 0x800002B, 0x800001C, 0x800002E },
        { 0x8000017, 0x800002C, 0x800001D, 0x800002F },
        { 0x8000015, 0x800002A, 0x800001B, 0x800002D },
    };
    // The left machine uses columns 0 and 1, the right machine 2 and 3, and a wide coupling adds
    // 1. For example, a right foot beside a spacer gives kIds[2][3].
    return kIds[row][(left ? 0 : 2) + (wide ? 1 : 0)];
}

void RemoveAll(QLinkedList<int>& list, int index)
{
    // Removes every occurrence, so indices appended more than once by repeated Mark calls are
    // cleared together.
    list.removeAll(index);
}

} // namespace

CSHMachineTrainControl::CSHMachineTrainControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXBDimensionsControl(parent, flags)
{
    Init();
}

CSHMachineTrainControl::~CSHMachineTrainControl()
{
    // Drops the value connections so that values which outlive the control no longer call its
    // slots.
    DropRedConnections();
}

void CSHMachineTrainControl::Init()
{
    m_nFirstShownElement = 0;
    m_bPrintMode = false;
    m_bShowUnit = true;
    // All four red lists start empty, so nothing is drawn red until a Mark method fills them.
    m_lstRedSensorToCoupling.clear();
    m_lstRedSensorToLaser.clear();
    m_lstRedLeftReference.clear();
    m_lstRedRightReference.clear();
    UseOutlinedText(true);
}

void CSHMachineTrainControl::Refresh()
{
    // The background is only cleared here; Refresh itself does not paint a new one.
    SetBackgroundPixmap(QPixmap());
    // The font is chosen before the dimensions are rebuilt so they are created with it.
    SetDefaultFont(IsInchUnit() ? kFontBold9 : kFontDefault);
    RemoveDimensions();
    CreateDimensions();
    update();
    ShowFocusedLabelHint();
}

void CSHMachineTrainControl::ShowCurrentElement()
{
    CSHTrainController* controller = TrainControlController();
    CBTrain* train = TrainControlTrain();
    if (!controller || !train)
        return;
    // Rounds the current index down to even; for example, current index 3 shows the pair starting
    // at 2.
    m_nFirstShownElement = 2 * (controller->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT) / 2);
    // When no full pair starts there, the view and the controller both go back to the first pair.
    if (m_nFirstShownElement + 2 > train->GetNumberOfElements()) {
        m_nFirstShownElement = 0;
        controller->SetCurrentElementIndex(0);
    }
    Refresh();
}

void CSHMachineTrainControl::SelectShownCoupling()
{
    if (CSHTrainController* controller = TrainControlController())
        controller->SetCurrentElementIndex(m_nFirstShownElement + 1);
}

void CSHMachineTrainControl::FocusFirstDimension()
{
    SetFocusedElement(0);
}

void CSHMachineTrainControl::MarkSensorDistancesRed(bool on)
{
    if (!on) {
        m_lstRedSensorToCoupling.clear();
        m_lstRedSensorToLaser.clear();
        return;
    }
    CBTrain* train = TrainControlTrain();
    if (!train)
        return;
    // Odd indices are the coupling positions used by AddCouplingDimensions. The lists are not
    // cleared first, so repeated calls store duplicates.
    for (int i = 1; i < train->GetNumberOfElements(); i += 2) {
        m_lstRedSensorToCoupling.append(i);
        m_lstRedSensorToLaser.append(i);
    }
}

void CSHMachineTrainControl::MarkMachineReferencesRed()
{
    CBTrain* train = TrainControlTrain();
    if (!train)
        return;
    for (int i = 0; i < train->GetNumberOfElements(); ++i) {
        CBCoupling* coupling = CouplingOf(train, i);
        if (!coupling)
            continue;
        const int type = coupling->GetCouplingType();
        // A wide coupling without a length marks the machine after it in the left-reference list
        // and the machine before it in the right-reference list.
        if ((type == CBBaseCoupling::CT_SPACER || type == CBBaseCoupling::CT_CARDAN)
            && !coupling->GetCouplingLength().IsDefined()) {
            m_lstRedLeftReference.append(i + 1);
            m_lstRedRightReference.append(i - 1);
        }
    }
}

void CSHMachineTrainControl::AdjustShownWindow()
{
    CSHTrainController* controller = TrainControlController();
    CBTrain* train = TrainControlTrain();
    // Assumes a controller and a train exist; CreateDimensions checks both before calling.
    const int n = int(train->GetNumberOfElements());
    const int cur = controller->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT);
    const int cpl = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT);
    // If the current element is outside the window, the window jumps to its pair and steps back
    // when no full pair fits. For example, with five elements and current index 4, it goes to 4
    // and then back to 2.
    if (m_nFirstShownElement > cur || m_nFirstShownElement + 2 < cur) {
        m_nFirstShownElement = 2 * (cur / 2);
        if (m_nFirstShownElement + 2 > n)
            m_nFirstShownElement -= 2;
        SelectShownCoupling();
    }
    // A current coupling left of the window moves the window one pair left, never below 0.
    if (m_nFirstShownElement > cpl) {
        m_nFirstShownElement = qMax(0, m_nFirstShownElement - 2);
        SelectShownCoupling();
    }
    // A current coupling right of the window moves it one pair right only when another full pair
    // fits (first + 4 <= count). Both checks make the shown coupling the controller's current
    // element.
    if (m_nFirstShownElement + 2 < cpl) {
        if (m_nFirstShownElement + 4 <= n)
            m_nFirstShownElement += 2;
        SelectShownCoupling();
    }
}

void CSHMachineTrainControl::CreateDimensions()
{
    // Old connections are dropped first so that values of a previously shown pair cannot clear
    // marks; without a train the control is left with no dimensions.
    DropRedConnections();
    if (!TrainControlController() || !TrainControlTrain())
        return;
    AdjustShownWindow();
    // Coupling dimensions must come first, because HasCouplingLengthForJump focuses the length by
    // its index 1 or 2.
    AddCouplingDimensions();
    AddLeftMachineDimensions();
    AddRightMachineDimensions();
    AddSpeedDimension();
}

void CSHMachineTrainControl::DropRedConnections()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_RedConnections))
        disconnect(connection);
    m_RedConnections.clear();
}

void CSHMachineTrainControl::ConnectRed(CBValue& value, void (CSHMachineTrainControl::*slot)())
{
    // Stored so that DropRedConnections can undo exactly the connections made for this pair.
    m_RedConnections.append(connect(&value, &CBBaseValue::signalModified, this, slot));
}

void CSHMachineTrainControl::AddCouplingDimensions()
{
    const int c = m_nFirstShownElement + 1;
    CBCoupling* coupling = CouplingOf(TrainControlTrain(), c);
    if (!coupling)
        return;
    // Flag 0x4000 marks the dimension red, and it is never used in print mode.
    const int redCpg = !m_bPrintMode && m_lstRedSensorToCoupling.contains(c) ? 0x4000 : 0;
    const int redLsr = !m_bPrintMode && m_lstRedSensorToLaser.contains(c) ? 0x4000 : 0;
    // Both sensor distances are connected even when only one of them is shown.
    ConnectRed(coupling->GetDistFromSensorToLaser(), &CSHMachineTrainControl::slotRemoveRedFromSensorLsrDist);
    ConnectRed(coupling->GetDistFromSensorToCoupling(), &CSHMachineTrainControl::slotRemoveRedFromSensorCpgDist);

    const bool single = IsSingleSensorDistance(coupling);
    CBValue& laser = coupling->GetDistFromSensorToLaser();
    CBValue& toCoupling = coupling->GetDistFromSensorToCoupling();
    const auto add = [this](const QRect& rect, const QPoint& centre, CBValue* value, int hint, int editorHint,
                         const QString& prefix, int flags) {
        AddDimension(rect, centre, value, CITranslator::Str(hint), CITranslator::Str(editorHint), prefix, flags,
            QPixmap(), kUndefinedDistance, QPoint(0, 0));
    };
    // The layout depends on coupling type. Single-sensor couplings get one sensor distance; the
    // others get the laser distance and the coupling or spacer distance, followed by the length or
    // the diameter.
    switch (coupling->GetCouplingType()) {
    case CBBaseCoupling::CT_CARDAN:
        if (single) {
            add(QRect(159, 16, 29, 0), QPoint(137, 15), &toCoupling, 2462, 2461, QString(), 0x41 | redCpg);
        } else {
            add(QRect(134, 23, 43, 0), QPoint(110, 21), &laser, 1738, 1739, QString(), 0x41 | redLsr);
            add(QRect(134, 60, 36, 0), QPoint(110, 50), &toCoupling, 2462, 2461, QString(), 0x41 | redCpg);
        }
        add(QRect(), QPoint(155, 147), &coupling->GetCouplingLength(), 2464, 2463, QString(), 0xC8);
        break;
    case CBBaseCoupling::CT_SPACER: {
        CBValue& toSpacer = coupling->GetDistanceFromSensorToSpacer();
        if (single) {
            add(QRect(159, 13, 34, 0), QPoint(145, 13), &toSpacer, 2428, 2429, QString(), 0x41 | redCpg);
        } else {
            add(QRect(124, 23, 58, 0), QPoint(105, 21), &laser, 1738, 1739, QString(), 0x41 | redLsr);
            add(QRect(119, 60, 57, 0), QPoint(105, 47), &toSpacer, 2428, 2429, QString(), 0x41 | redCpg);
        }
        add(QRect(132, 123, 45, 0), QPoint(155, 140), &coupling->GetCouplingLength(), 2430, 2431, QString(), 0xC0);
        // The spacer diameter appears only for stored formats 1 to 3, and the default 0 hides it.
        const int format = TrainControlProfileInt("SH_DETAILS_SPACER_FORMAT", 0);
        if (format >= 1 && format <= 3)
            add(QRect(160, 63, 18, 80), QPoint(180, 130), &coupling->GetDiameter(), 1742, 1743,
                QString(kDiameterSign), 0x804A);
        break;
    }
    default:
        if (single) {
            add(QRect(147, 13, 39, 0), QPoint(123, 13), &toCoupling, 1740, 1741, QString(), 0x41 | redCpg);
        } else {
            add(QRect(134, 23, 43, 0), QPoint(110, 21), &laser, 1738, 1739, QString(), 0x41 | redLsr);
            add(QRect(134, 60, 24, 0), QPoint(110, 50), &toCoupling, 1740, 1741, QString(), 0x41 | redCpg);
        }
        add(QRect(), QPoint(155, 140), &coupling->GetDiameter(), 1742, 1743, QString(kDiameterSign), 0x48);
        break;
    }
}

namespace {

// 0 spacer, 1 cardan, 2 plain: the column of the reference texts.
int ShownCouplingKind(CBTrain* train, int first)
{
    // With no coupling after the first index, the plain column 2 is used.
    CBCoupling* coupling = CouplingOf(train, first + 1);
    if (!coupling)
        return 2;
    if (coupling->GetCouplingType() == CBBaseCoupling::CT_SPACER)
        return 0;
    return coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN ? 1 : 2;
}

// Whether a machine offers any distance: a static machine without
// fixation does not, and a single fixation only when it is a flange.
enum class EMachineDims { NONE, FLANGE, FIXATIONS };

EMachineDims MachineDimsOf(CBMachine* machine)
{
    const long count = machine->GetNumberOfFixations();
    // A non-static machine with no fixation is not caught here and falls through to FIXATIONS.
    if (machine->IsStatic() && count == 0)
        return EMachineDims::NONE;
    if (count == 1) {
        CBFixation* fixation = machine->GetFixationAt(0);
        return fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE ? EMachineDims::FLANGE
                                                                                            : EMachineDims::NONE;
    }
    return EMachineDims::FIXATIONS;
}

} // namespace

void CSHMachineTrainControl::AddLeftMachineDimensions()
{
    CBTrain* train = TrainControlTrain();
    const int m = m_nFirstShownElement;
    CBMachine* machine = MachineOf(train, m);
    if (!machine)
        return;
    // The left machine's red state comes from the right-reference list, which
    // MarkMachineReferencesRed fills with the machine before a wide coupling.
    const int red = !m_bPrintMode && m_lstRedRightReference.contains(m) ? 0x4000 : 0;
    ConnectRed(machine->GetDistanceToLeftReference(), &CSHMachineTrainControl::slotRemoveRedFromLeftMachine1Reference);
    ConnectRed(
        machine->GetDistanceToRightReference(), &CSHMachineTrainControl::slotRemoveRedFromRightMachine1Reference);
    const int kind = ShownCouplingKind(train, m_nFirstShownElement);
    // A wide coupling lengthens the reference line by 14 pixels; for example, the placement-0
    // flange line is 159 wide instead of 145.
    const bool wide = kind != 2;
    const auto add = [this](const QRect& rect, const QPoint& centre, CBValue* value, int hint, int editorHint,
                         int flags) {
        AddDimension(rect, centre, value, CITranslator::Str(hint), CITranslator::Str(editorHint), QString(), flags,
            QPixmap(), kUndefinedDistance, QPoint(0, 0));
    };
    CBValue* right = &machine->GetDistanceToRightReference();
    switch (MachineDimsOf(machine)) {
    case EMachineDims::NONE:
        break;
    case EMachineDims::FLANGE: {
        // With a plain coupling the hint is 0, and it is then replaced by 5295 or 5298 depending
        // on the flange placement.
        const int hint = kind == 0 ? 5294 : kind == 1 ? 2465 : 0;
        const int editorHint = kind == 0 ? 5296 : kind == 1 ? 2466 : 5297;
        if (machine->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_0)
            add(QRect(13, 162, wide ? 159 : 145, 0), QPoint(82, 178), right, hint ? hint : 5295, editorHint,
                0xC0 | red);
        else
            add(QRect(107, 162, wide ? 67 : 53, 0), QPoint(130, 178), right, hint ? hint : 5298, editorHint,
                0xC0 | red);
        break;
    }
    case EMachineDims::FIXATIONS: {
        const long count = machine->GetNumberOfFixations();
        // The last fixation's reference distance is never marked red, and it is skipped when the
        // machine has no fixation.
        if (CBFixation* last = count > 0 ? machine->GetFixationAt(count - 1) : nullptr)
            add(QRect(32, 162, 64, 0), QPoint(61, 178), &last->GetReferenceDistance(), 1746, 5299, 0xC0);
        add(QRect(93, 162, wide ? 78 : 64, 0), QPoint(121, 178), right,
            kind == 0 ? 5300 : kind == 1 ? 2467 : 5301, kind == 0 ? 5302 : kind == 1 ? 2468 : 5303, 0xC0 | red);
        break;
    }
    }
}

void CSHMachineTrainControl::AddRightMachineDimensions()
{
    CBTrain* train = TrainControlTrain();
    const int m = m_nFirstShownElement + 2;
    CBMachine* machine = MachineOf(train, m);
    if (!machine)
        return;
    // The right machine's red state comes from the left-reference list, filled with the machine
    // after a wide coupling.
    const int red = !m_bPrintMode && m_lstRedLeftReference.contains(m) ? 0x4000 : 0;
    ConnectRed(machine->GetDistanceToLeftReference(), &CSHMachineTrainControl::slotRemoveRedFromLeftMachine2Reference);
    ConnectRed(
        machine->GetDistanceToRightReference(), &CSHMachineTrainControl::slotRemoveRedFromRightMachine2Reference);
    const int kind = ShownCouplingKind(train, m_nFirstShownElement);
    const bool wide = kind != 2;
    const auto add = [this](const QRect& rect, const QPoint& centre, CBValue* value, int hint, int editorHint,
                         int flags) {
        AddDimension(rect, centre, value, CITranslator::Str(hint), CITranslator::Str(editorHint), QString(), flags,
            QPixmap(), kUndefinedDistance, QPoint(0, 0));
    };
    CBValue* left = &machine->GetDistanceToLeftReference();
    const int flangeHint = kind == 0 ? 5294 : kind == 1 ? 2465 : 5304;
    const int flangeEditorHint = kind == 0 ? 5296 : kind == 1 ? 2466 : 5297;
    switch (MachineDimsOf(machine)) {
    case EMachineDims::NONE:
        break;
    case EMachineDims::FLANGE:
        if (machine->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_0)
            add(QRect(wide ? 169 : 155, 162, wide ? 33 : 47, 0), QPoint(175, 178), left, flangeHint,
                flangeEditorHint, 0xC0 | red);
        else
            add(QRect(wide ? 167 : 153, 162, wide ? 127 : 141, 0), QPoint(220, 178), left, flangeHint,
                flangeEditorHint, 0xC0 | red);
        break;
    case EMachineDims::FIXATIONS: {
        const long count = machine->GetNumberOfFixations();
        CBFixation* last = count > 0 ? machine->GetFixationAt(count - 1) : nullptr;
        // Without a fixation, the right machine gets no distances at all, unlike the left machine.
        if (!last)
            break;
        add(QRect(wide ? 168 : 154, 162, wide ? 51 : 65, 0), QPoint(186, 178), left,
            kind == 0 ? 5305 : kind == 1 ? 2469 : 5306, kind == 0 ? 5307 : kind == 1 ? 2470 : 5308, 0xC0 | red);
        // In print mode the outer reference distance appears only for the last pair. For example,
        // with five elements that is when the first shown index is 2.
        if (m_nFirstShownElement == train->GetNumberOfElements() - 3 || !m_bPrintMode)
            add(QRect(215, 162, 64, 0), QPoint(247, 178), &last->GetReferenceDistance(), 1750, 5309, 0xC0);
        break;
    }
    }
}

void CSHMachineTrainControl::AddSpeedDimension()
{
    // In print mode there is no speed dimension; RenderTrain writes the RPM text itself.
    if (m_bPrintMode)
        return;
    CBCoupling* coupling = CouplingOf(TrainControlTrain(), m_nFirstShownElement + 1);
    if (!coupling)
        return;
    AddDimension(QRect(), QPoint(242, 36), &coupling->GetRPM(), CITranslator::Str(1764), CITranslator::Str(1765),
        CITranslator::Str(1766), 0x42, QPixmap(), kUndefinedDistance, QPoint(0, 0));
}

void CSHMachineTrainControl::EditCurrentDimension(int a_iKey)
{
    CBCoupling* coupling = CouplingOf(TrainControlTrain(), m_nFirstShownElement + 1);
    // A copy of the laser distance taken before editing, so OnDimensionEditing can put back a
    // positive earlier value. It is released once the edit returns.
    m_pLaserBeforeEntry.reset(coupling ? new CBValue(coupling->GetDistFromSensorToLaser()) : nullptr);
    CJXBDimensionsControl::EditCurrentDimension(a_iKey);
    m_pLaserBeforeEntry.reset();
}

void CSHMachineTrainControl::OnDimensionEditing(int a_iIndex)
{
    CBTrain* train = TrainControlTrain();
    if (!train)
        return;
    if (CBCoupling* coupling = CouplingOf(train, m_nFirstShownElement + 1)) {
        // The left diameter is kept equal to the diameter on every edit of the shown pair.
        if (coupling->GetDiameter() != coupling->GetLeftDiameter())
            coupling->SetLeftDiameter(coupling->GetDiameter().GetUnitValue(), QString());
        CBValue& laser = coupling->GetDistFromSensorToLaser();
        // Index 0 is the laser distance only for two-sensor couplings, because it is the first
        // coupling dimension added.
        if (!IsSingleSensorDistance(coupling) && a_iIndex == 0 && laser.IsDefined()) {
            const double value = laser.GetUnitValue();
            // A value of zero or less is replaced by the earlier positive value, or made
            // undefined. The user is then warned and focus moves left.
            if (value <= 0.0) {
                const CBValue* before = m_pLaserBeforeEntry.get();
                if (before && before->IsDefined() && before->GetValue() > 0.0)
                    laser = *before;
                else
                    laser.SetUndefined();
                CJXMessageBox::Warn(this, CITranslator::Str(2371), -1, false);
                OnJoystick(WIDGET_KEY_LEFT);
                return;
            }
            CSAApplicationProfile* profile
                = CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance() : nullptr;
            // With the workflow assistant on, a non-spacer coupling without a coupling distance
            // gets half the laser distance, at least 1. For example, 300 gives 150 and 1.5 gives
            // 1.
            if (profile && profile->GetWorkflowAssistantLevel() > 0
                && coupling->GetCouplingType() != CBBaseCoupling::CT_SPACER
                && !coupling->GetDistFromSensorToCoupling().IsDefined())
                coupling->SetDistFromSensorToCoupling(qMax(value * 0.5, 1.0), QString());
        }
    }
    CJXBDimensionsControl::OnDimensionEditing(a_iIndex);
}

void CSHMachineTrainControl::slotRemoveRedFromSensorLsrDist()
{
    // Each slot removes the index of the currently shown element, which is the element whose
    // values CreateDimensions connected.
    RemoveAll(m_lstRedSensorToLaser, m_nFirstShownElement + 1);
}

void CSHMachineTrainControl::slotRemoveRedFromSensorCpgDist()
{
    RemoveAll(m_lstRedSensorToCoupling, m_nFirstShownElement + 1);
}

void CSHMachineTrainControl::slotRemoveRedFromLeftMachine1Reference()
{
    RemoveAll(m_lstRedLeftReference, m_nFirstShownElement);
}

void CSHMachineTrainControl::slotRemoveRedFromRightMachine1Reference()
{
    RemoveAll(m_lstRedRightReference, m_nFirstShownElement);
}

void CSHMachineTrainControl::slotRemoveRedFromLeftMachine2Reference()
{
    RemoveAll(m_lstRedLeftReference, m_nFirstShownElement + 2);
}

void CSHMachineTrainControl::slotRemoveRedFromRightMachine2Reference()
{
    RemoveAll(m_lstRedRightReference, m_nFirstShownElement + 2);
}

// ---- picture

QPixmap CSHMachineTrainControl::GreyPixmap(const QPixmap& pixmap)
{
    return Recoloured(pixmap, false);
}

long CSHMachineTrainControl::GetMachineShapePixmapId(CBMachine* machine)
{
    if (!machine)
        return -1;
    // Type 13 and any unlisted type use the default shape picture.
    switch (machine->GetMachineType()) {
    case 1: return 0x800000E;
    case 2: return 0x800000F;
    case 3: return 0x800000D;
    case 4: return 0x8000008;
    case 5: return 0x8000007;
    case 6: return 0x8000005;
    case 7: return 0x8000009;
    case 8: return 0x8000010;
    case 9: return 0x800000B;
    case 10: return 0x800000C;
    case 11: return 0x800000A;
    case 12: return 0x8000011;
    case 14: return 0x8000006;
    default: return 0x8000002;
    }
}

void CSHMachineTrainControl::CreateBackgroundPixmap()
{
    CBTrain* train = TrainControlTrain();
    if (!train)
        return;
    const QSize area = size();
    QPixmap background(area);
    // A transparent start lets each layer keep its own alpha. Layers are drawn in this order:
    // coupling, target marker, machines, overview, unit label.
    background.fill(Qt::transparent);
    QPainter painter(&background);
    bool wide = false;
    if (CBCoupling* coupling = CouplingOf(train, m_nFirstShownElement + 1)) {
        DrawCentred(painter, area, SchemePixmap(CouplingPixmapId(coupling)));
        if (CSHTrainController::HasTargetValues(coupling)) {
            const QPixmap marker = SchemePixmap(0x80050BD);
            // The target marker is drawn centred but 10 pixels lower than the coupling picture.
            if (!marker.isNull())
                painter.drawPixmap(
                    (area.width() - marker.width()) / 2, (area.height() - marker.height()) / 2 + 10, marker);
        }
        wide = coupling->GetCouplingType() == CBBaseCoupling::CT_SPACER
            || coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
    }
    if (CBMachine* left = MachineOf(train, m_nFirstShownElement))
        DrawMachine(painter, left, true, wide);
    if (CBMachine* right = MachineOf(train, m_nFirstShownElement + 2))
        DrawMachine(painter, right, false, wide);
    if (!m_bPrintMode) {
        // Counts machines, not elements, to choose the overview picture, which is drawn at the top
        // right outside print mode.
        const long overview = OverviewPixmapId(
            int(train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE)), m_nFirstShownElement);
        const QPixmap picture = overview < 0 ? QPixmap() : SchemePixmap(overview);
        if (!picture.isNull())
            painter.drawPixmap(area.width() - picture.width(), 0, picture);
    }
    if (m_bShowUnit) {
        painter.setFont(CDSDisplayScheme::GetFont(kFontBold9));
        painter.drawText(0, 15, QString("[%1]").arg(CITranslator::Str(IsInchUnit() ? 259 : 261)));
    }
    painter.end();
    SetBackgroundPixmap(background);
}

void CSHMachineTrainControl::DrawMachine(QPainter& painter, CBMachine* machine, bool left, bool wide)
{
    if (!machine)
        return;
    const QRect nameRect = left ? QRect(QPoint(19, 74), QPoint(108, 128)) : QRect(QPoint(202, 74), QPoint(291, 128));
    const QSize area = size();
    const long fixations = machine->GetNumberOfFixations();
    // A machine without fixations counts as both all fixed and static.
    const bool allFixed = fixations == 0 || CSHTrainController::AreAllFeetFixed(machine);
    const bool isStatic = fixations == 0 || machine->IsStatic();
    // The default type draws one of three fixed pictures: not all fixed, static, or movable.
    if (machine->GetMachineType() == CBMachine::MACHINE_TYPE_DEFAULT) {
        long id;
        if (!allFixed)
            id = left ? 0x8000012 : 0x8000018;
        else if (isStatic)
            id = left ? 0x8000013 : 0x8000019;
        else
            id = left ? 0x8000014 : 0x800001A;
        DrawCentred(painter, area, SchemePixmap(id));
    } else {
        QPixmap shape = SchemePixmap(GetMachineShapePixmapId(machine));
        if (!shape.isNull()) {
            if (allFixed) {
                // A machine without fixations is greyed, and every all-fixed machine gets an
                // overlay, chosen by whether it has fixations.
                if (fixations == 0)
                    shape = GreyPixmap(shape);
                const QPixmap overlay = SchemePixmap(fixations > 0 ? 0x8000003 : 0x8000004);
                if (!overlay.isNull()) {
                    QPainter over(&shape);
                    over.drawPixmap(0, 0, overlay);
                }
            }
            // Bit 0 of the mirror option flips the shape horizontally around its centre.
            if (machine->GetMirrorViewOption() & 1) {
                QPixmap mirrored(shape.size());
                mirrored.fill(Qt::transparent);
                QPainter mirror(&mirrored);
                mirror.translate(shape.width() / 2.0, 0);
                mirror.scale(-1, 1);
                mirror.translate(-shape.width() / 2.0, 0);
                mirror.drawPixmap(0, 0, shape);
                mirror.end();
                shape = mirrored;
            }
            painter.drawPixmap(left ? QPoint(6, 59) : QPoint(185, 59), shape);
        }
    }
    const QString name = machine->GetName();
    const int wrapping = Qt::TextWordWrap | Qt::TextWrapAnywhere;
    QRect nameBox = nameRect;
    if (!name.isEmpty())
        painter.setFont(CDSDisplayScheme::GetFont(kFontBold9));
    const QPixmap marker
        = CSHTrainController::HasThermalGrowthValues(machine) ? SchemePixmap(0x80050C5) : QPixmap();
    if (!marker.isNull()) {
        // The name stands above the thermal growth mark, clear of it: the
        // mark keeps its place in the middle unless the name's lines reach
        // down to it, and then follows below them.
        int markerTop = nameRect.top() + (55 - marker.height()) / 2;
        if (!name.isEmpty()) {
            const int lines
                = painter.boundingRect(nameRect, Qt::AlignHCenter | Qt::AlignTop | wrapping, name).height();
            nameBox = QRect(nameRect.left(), nameRect.top(), nameRect.width(), lines + 2);
            markerTop = std::max(markerTop, nameBox.bottom() + 2);
        }
        painter.drawPixmap(nameRect.left() + (90 - marker.width()) / 2, markerTop, marker);
    }
    if (!name.isEmpty()) {
        const int alignment = Qt::AlignHCenter | Qt::AlignVCenter | wrapping;
        painter.setPen(Qt::white);
        // Four white copies around the black text at offset (1, 1) form a halo that keeps the name
        // readable over the picture.
        for (const QPoint& offset : { QPoint(2, 1), QPoint(0, 1), QPoint(1, 2), QPoint(1, 0) })
            painter.drawText(nameBox.translated(offset), alignment, name);
        painter.setPen(Qt::black);
        painter.drawText(nameBox.translated(1, 1), alignment, name);
        // Restores the control's current font after drawing the name in kFontBold9.
        painter.setFont(CDSDisplayScheme::GetFont(GetCurrentFont()));
    }
    CBFixation* first = fixations > 0 ? machine->GetFixationAt(0) : nullptr;
    if (first) {
        QPixmap picture = SchemePixmap(FixationPixmapId(machine, first, left, wide));
        if (first->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE) {
            // The static_cast depends on the flange type check above; manual input flags 2 to 4
            // tint the flange picture red.
            const int input = static_cast<CBFlange*>(first)->GetManualInputFlag();
            if (input >= 2 && input <= 4 && !picture.isNull())
                picture = Recoloured(picture, true);
        }
        DrawCentred(painter, area, picture);
    }
}

void CSHMachineTrainControl::RenderTrain(QPaintDevice* device, const QSize& size)
{
    if (!device)
        return;
    QPainter painter(device);
    // Print mode hides the red marks, the speed dimension and the overview while the pairs are
    // painted.
    m_bPrintMode = true;
    Refresh();
    CSHTrainController* controller = TrainControlController();
    CBTrain* train = TrainControlTrain();
    if (controller && train) {
        SetFocusInLoop(false);
        const int couplings = int(train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING));
        // Walks the couplings from last to first. Pair i starts at element 2i and is drawn at x =
        // 183 * i, so the controller's current element is 0 after the loop.
        for (int i = couplings - 1; i >= 0; --i) {
            QPixmap view(size);
            view.fill(Qt::transparent);
            QPainter viewPainter(&view);
            controller->SetCurrentElementIndex(2 * i);
            ShowCurrentElement();
            PaintWidget(viewPainter, QRect(0, 0, width(), height()));
            viewPainter.end();
            painter.drawPixmap(kRenderStep * i, 0, view);
            CBCoupling* coupling = CouplingOf(train, 2 * i + 1);
            if (!coupling)
                continue;
            const double rpm = coupling->GetRPM().GetValue();
            // An RPM equal to the sentinel prints as the empty-value string, placed 197 pixels
            // into the pair's view.
            const QString value = rpm == kUndefinedDistance ? CBBaseValue::EMPTY_STRING : QString::number(rpm, 'g');
            painter.drawText(kRenderStep * i + 197, 18, CITranslator::Str(1766).arg(value));
        }
    }
    CBValue unitValue;
    unitValue.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    // The distance unit's English name is written near the bottom right corner of the whole
    // picture.
    painter.drawText(size.width() - 33, size.height() - 15, CJXUnit::GetEnglishUnit(unitValue.SelectUnit()));
    m_bPrintMode = false;
}
