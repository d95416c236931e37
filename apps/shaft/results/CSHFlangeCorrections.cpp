/*
 * Shows how far each bolt of a single flange must be shimmed, the flange picture with the selected
 * bolt and the horizontal and vertical corrections of the machine at that flange. WindowOpen picks
 * the machine and its flange, fills one list row per bolt and then UpdateResults redraws the
 * picture, the scroll arrows, the correction labels and their arrows. Row index, bolt index and
 * m_iCurrentRow all stay equal, so joystick and numeric keys move the selection in list and
 * picture at once. The static drawing and coupling-check helpers are also used by the flange
 * details popup, and RESULT_MODE chooses the reference of the bolt values.
 */
#include "apps/shaft/results/CSHFlangeCorrections.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXFlangeDetailsTableDelegate.h"
#include "frame/widgets/CJXPainter.h"
#include "shaftmodel/train/CBBoltPoint.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QVariant>

#include <cmath>

// Static, so the reference picked from the menu stays for later openings of this window; it is
// separate from the popup's own RESULT_MODE.
int CSHFlangeCorrections::RESULT_MODE = CBFlange::RESULT_MODE_LOWEST_POINT;

namespace {

const long kFlangeCorrectionsBackground = 0x08014000;
const long kFlangeCorrectionsDownNormal = 0x08014002;
const long kFlangeCorrectionsDownFocused = 0x08014001;
const long kFlangeCorrectionsUpFocused = 0x08014003;
const long kFlangeCorrectionsUpNormal = 0x08014004;
const long kFlangeCorrectionsVerticalIcon = 0x08004002;
const long kFlangeCorrectionsHorizontalIcon = 0x08004003;
const long kFlangeCorrectionsVerticalTrainVerticalIcon = 0x0800401D;
const long kFlangeCorrectionsVerticalTrainHorizontalIcon = 0x0800401E;
const long kFlangeCorrectionsArrowNeutral = 0x080050AD;
const long kFlangeCorrectionsArrowUp = 0x080050A9;
const long kFlangeCorrectionsArrowDown = 0x080050AA;
const long kFlangePictureFlange = 0x0800F000;
const long kFlangePictureBolt = 0x0800F001;
const long kFlangePictureSelectedBolt = 0x0800F002;
const long kFlangePictureSquareFlange = 0x0800F003;
const int kFlangeCorrectionsLeds = 92;
const int kFlangeCorrectionsShortHint = 5;
const int kFlangeCorrectionsLongHint = 10;

// Returns the controller singleton; callers treat a null result as "no train features available".
CSHTrainController* FlangeCorrectionsTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

// False when the controller is absent, so callers fall back to the plain coupling results window.
bool FlangeCorrectionsCanStepCouplings()
{
    CSHTrainController* trains = FlangeCorrectionsTrains();
    return trains && trains->IsSelectionTypeAvailable(CSHTrainController::SELECTION_COUPLINGS);
}

// The line of the machine in the drawn train's polygon, regenerated for the
// measured results against the targets.
CBPolygonLine* FlangeCorrectionsLine(CBMachine* machine)
{
    // The line index is the machine's position in the drawn train, so the polygon must be built
    // from that same train.
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    if (!train || !machine)
        return nullptr;
    CBPolygon* polygon = train->GetPolygon();
    if (!polygon)
        return nullptr;
    // Rebuilt on every call, so both the bolt list and the corrections read measured-to-target
    // values even if another screen left the polygon in another state.
    polygon->GeneratePolygon(RESULT_MEASURED_TO_TARGET);
    return polygon->GetLineAt(train->GetPosition(machine));
}

// Returns null for a missing train, an empty position or any element that is not a coupling; only
// then is the static cast used.
CBCoupling* FlangeCorrectionsCouplingAt(int position)
{
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    CBTrainElement* element = train ? train->GetElementAt(position) : nullptr;
    if (!element || element->GetElementType() != CBTrainElement::ELEMENT_TYPE_COUPLING)
        return nullptr;
    return static_cast<CBCoupling*>(element);
}

} // namespace

CSHFlangeCorrections::CSHFlangeCorrections(QWidget* parent, Qt::WindowFlags flags)
    : CSHBaseResultsWindow(parent, flags)
    , m_pFlange(nullptr)
    , m_pMachine(nullptr)
    , m_iCurrentRow(0)
    , m_dHorizontalCorrection(0.0)
    , m_dVerticalCorrection(0.0)
{
    // The generated widgets must exist before Init positions them.
    setupUi(this);
    Init();
}

CSHFlangeCorrections::~CSHFlangeCorrections() = default;

void CSHFlangeCorrections::Init()
{
    // The list is placed over the background pixmap; its base colour is made transparent in every
    // colour group so the pixmap shows through whether or not the window is active.
    m_pLWBoltList->move(183, 54);
    m_pLWBoltList->setFixedSize(125, 137);
    m_pLWBoltList->setItemDelegate(new CJXFlangeDetailsTableDelegate(this, true));
    QPalette palette = m_pLWBoltList->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Base, Qt::transparent);
    m_pLWBoltList->setPalette(palette);

    // Both scroll arrow labels take the size of the "down normal" picture, so swapping normal and
    // focused pictures never resizes them.
    const QSize scroller = CDSDisplayScheme::GetPixmap(kFlangeCorrectionsDownNormal).size();
    m_pLArrowUp->move(171, 24);
    m_pLArrowUp->setFixedSize(scroller);
    m_pLArrowDown->move(171, 197);
    m_pLArrowDown->setFixedSize(scroller);
    m_pLFlange->move(38, 33);
    m_pLFlange->setFixedSize(90, 90);

    CSHTrainController* trains = FlangeCorrectionsTrains();
    // A vertical train gets its own pair of direction icons; with no controller the
    // horizontal-train icons are used.
    const bool vertical = trains && trains->IsVerticalTrain();
    m_pLVIcon->move(15, 162);
    m_pLVIcon->setPixmap(
        CDSDisplayScheme::GetPixmap(vertical ? kFlangeCorrectionsVerticalTrainVerticalIcon : kFlangeCorrectionsVerticalIcon));
    m_pLVIcon->adjustSize();
    m_pLHIcon->move(15, 191);
    m_pLHIcon->setPixmap(CDSDisplayScheme::GetPixmap(
        vertical ? kFlangeCorrectionsVerticalTrainHorizontalIcon : kFlangeCorrectionsHorizontalIcon));
    m_pLHIcon->adjustSize();
    m_pLVArrow->move(38, 158);
    m_pLHArrow->move(38, 187);
    m_pLVCorrection->move(63, 161);
    m_pLVCorrection->setAlignment(Qt::AlignRight);
    m_pLHCorrection->move(63, 190);
    m_pLHCorrection->setAlignment(Qt::AlignRight);
    m_pLMachineName->move(44, 130);
    m_pLMachineName->setFixedWidth(100);

    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(kFlangeCorrectionsBackground));
    UpdateTitle();
}

// ---- Opening and refresh -------------------------------------------------

void CSHFlangeCorrections::WindowOpen()
{
    // A machine counts only if it has exactly one flange fixation; otherwise the flange machine at
    // the current coupling is used, which may also be null.
    m_pMachine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DRAWN);
    if (!m_pMachine || m_pMachine->GetNumberOfTypedFixations(CBFixation::FIXATION_TYPE_FLANGE) != 1)
        m_pMachine = CSHTrainController::GetFlangeMachineAtCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    CJXWindow::WindowOpen();
    // The hardware singleton is checked before use so the window also opens without hardware
    // present.
    if (CJXSingleton<CJXHardware>::CheckInstance()) {
        if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
            unit->SetLedsOff(kFlangeCorrectionsLeds);
    }
    // Reset before filling, so a machine without a flange shows neutral arrows instead of values
    // left from an earlier opening.
    m_dHorizontalCorrection = CJXUnit::UNDEFINED_VALUE;
    m_dVerticalCorrection = CJXUnit::UNDEFINED_VALUE;
    m_pFlange = nullptr;
    m_pLMachineName->setText(QString());
    if (m_pMachine) {
        CBFixation* fixation = m_pMachine->GetFixationAt(0);
        // The flange is taken only when the machine has exactly one fixation and it is a flange;
        // in every other case m_pFlange stays null and the list stays empty.
        if (CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN) && m_pMachine->GetNumberOfFixations() == 1
            && fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE)
            m_pFlange = static_cast<CBFlange*>(fixation);
        CSHTrainController* trains = FlangeCorrectionsTrains();
        QString name = m_pMachine->GetName();
        // In a rotated view a user-given machine name is replaced by a letter name; the letter
        // comes from the document-view machine index halved, e.g. index 4 gives letter 2.
        if (trains && trains->IsViewRotated() && !CSHTrainController::IsMachineTypeDefaultName(m_pMachine)) {
            const int index = CSHTrainController::GetCurrentMachineIndex(CSHTrainController::VIEW_DOCUMENT);
            name = CITranslator::Str(1434).arg(CSHTrainController::GetMachineNameLetter(index / 2));
        }
        m_pLMachineName->setText(name);
    }
    // The list must be filled before UpdateResults, which selects a row and reads the list's
    // scroll range.
    FillBoltList();
    UpdateResults();
    CJXStatusBarWidget::AddMessage(CITranslator::Str(3088));

    // A pending measurement after a move takes priority; none of the warnings below is shown then.
    if (IsMeasurementAfterMoveRequired()) {
        RequestMeasurementAfterMove();
        return;
    }
    // The warnings are checked in order and at most one is shown. The number shown is the
    // coupling's train position halved plus one, e.g. position 1 gives coupling 1 and position 3
    // gives coupling 2; -1 means no coupling was found and a fixed text is used.
    int coupling = -1;
    if (!HasFlangeCouplingMeasurement(coupling)) {
        const QString text = coupling == -1 ? CITranslator::Str(2783)
                                            : tr("No measurement taken at coupling %1.").arg(coupling / 2 + 1);
        CJXHintWidget::ShowWarning(this, text, false, kFlangeCorrectionsShortHint, false);
    } else if (!HasFlangeCouplingMeasurementUsedToAverage(coupling)) {
        const QString text = coupling == -1 ? CITranslator::Str(3433)
                                            : tr("No measurement selected at coupling %1.").arg(coupling / 2 + 1);
        CJXHintWidget::ShowWarning(this, text, false, kFlangeCorrectionsShortHint, false);
    } else if (CSHTrainController::AreMeasurementDimensionsMissing(
                   CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT))) {
        CJXHintWidget::ShowWarning(this, CITranslator::Str(3074), false, kFlangeCorrectionsLongHint, false);
    }
}

void CSHFlangeCorrections::UpdateResults()
{
    // The picture depends only on the flange and the selected row, not on RESULT_MODE.
    m_pLFlange->setPixmap(CreateFlangePixmap());
    m_pLWBoltList->setCurrentRow(m_iCurrentRow);
    UpdateScrollArrows();
    // Corrections are computed before the arrows, which read the stored values.
    UpdateCorrections();
    SetArrowPixmap(m_pLVArrow, m_dVerticalCorrection);
    SetArrowPixmap(m_pLHArrow, m_dHorizontalCorrection);
}

// One row is added per bolt, so row i describes bolt i; with no flange or no polygon line the list
// stays empty.
void CSHFlangeCorrections::FillBoltList()
{
    m_pLWBoltList->clear();
    CBValue probe;
    // A throwaway value with the half-millimetre representation only serves to pick the unit shown
    // after each number.
    probe.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    const QString unit = CJXUnit::GetEnglishUnit(probe.SelectUnit());
    CBPolygonLine* line = m_pFlange ? FlangeCorrectionsLine(m_pMachine) : nullptr;
    if (line) {
        // The negated line angles in X and Y are passed to the flange to compute each bolt's
        // offset.
        const double a = -line->GetAngle(DIRECTION_X);
        const double b = -line->GetAngle(DIRECTION_Y);
        int coupling = -1;
        const bool measured = HasFlangeCouplingMeasurement(coupling);
        const bool fixed = m_pFlange->GetFixed();
        const long bolts = m_pFlange->GetNumberOfBolts();
        for (long i = 0; i < bolts; ++i) {
            QString text = CBBaseValue::EMPTY_STRING;
            // A fixed flange or a missing coupling measurement still gets one empty row per bolt,
            // so row numbers keep matching bolts.
            if (!fixed && measured)
                text = m_pFlange->GetBoltOffsetString(i, a, b, CBFlange::EResultMode(RESULT_MODE))
                    + QLatin1Char(' ') + unit;
            auto* item = new QListWidgetItem(text, m_pLWBoltList);
            item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight));
        }
    }
    // Selecting again after clear() keeps the selected bolt across refills, e.g. after a result
    // mode change.
    m_pLWBoltList->setCurrentRow(m_iCurrentRow);
}

void CSHFlangeCorrections::UpdateCorrections()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    const QString unit = settings ? CJXUnit::GetResultsUnit(settings->GetCurrentDistanceUnit()) : QString();
    QString horizontal = CBBaseValue::EMPTY_STRING;
    QString vertical = CBBaseValue::EMPTY_STRING;
    CBPolygonLine* line = FlangeCorrectionsLine(m_pMachine);
    CBPolygonPlane* plane = nullptr;
    if (line) {
        // Plane 0 is used if it is the flange plane; otherwise plane 1 is taken without checking
        // its type.
        plane = line->GetPlaneAt(0);
        if (!plane || plane->GetPlaneType() != CBPolygonPlane::PLANE_TYPE_FLANGE)
            plane = line->GetPlaneAt(1);
    }
    if (plane) {
        int coupling = -1;
        // Without a measurement both corrections become undefined, which later gives neutral
        // arrows.
        if (!HasFlangeCouplingMeasurement(coupling)) {
            m_dHorizontalCorrection = CJXUnit::UNDEFINED_VALUE;
            m_dVerticalCorrection = CJXUnit::UNDEFINED_VALUE;
        } else {
            // The plane's Y in each direction is negated to give the correction; with no plane the
            // stored values are kept and only the labels are emptied.
            m_dHorizontalCorrection = -plane->GetY(DIRECTION_X);
            m_dVerticalCorrection = -plane->GetY(DIRECTION_Y);
        }
        // The same half-millimetre representation as the bolt list formats both corrections.
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
        value = m_dHorizontalCorrection;
        horizontal = value.GetString(true) + QLatin1Char(' ') + unit;
        value = m_dVerticalCorrection;
        vertical = value.GetString(true) + QLatin1Char(' ') + unit;
    }
    m_pLHCorrection->setText(horizontal);
    m_pLHCorrection->adjustSize();
    m_pLVCorrection->setText(vertical);
    m_pLVCorrection->adjustSize();
}

void CSHFlangeCorrections::SetArrowPixmap(QLabel* label, double value)
{
    if (!label)
        return;
    long id = kFlangeCorrectionsArrowNeutral;
    // Up for a positive value, down for a negative one; undefined values and values under 1e-6 in
    // magnitude get the neutral arrow, e.g. 0.02 gives up and -3e-7 gives neutral.
    if (value != CJXUnit::UNDEFINED_VALUE && std::fabs(value) >= 1e-6)
        id = value > 0 ? kFlangeCorrectionsArrowUp : kFlangeCorrectionsArrowDown;
    const QPixmap& picture = CDSDisplayScheme::GetPixmap(id);
    label->setPixmap(picture);
    // The label is resized to each picture, as arrow pictures may differ in size.
    label->setFixedSize(picture.size());
}

QPixmap CSHFlangeCorrections::CreateFlangePixmap() { return DrawFlangePixmap(m_pFlange, m_iCurrentRow); }

QPixmap CSHFlangeCorrections::DrawFlangePixmap(CBFlange* flange, int selectedRow)
{
    // A copy, so painting bolts never changes the shared display-scheme pixmap; without a flange
    // the plain round picture is returned.
    QPixmap result = CDSDisplayScheme::GetPixmap(kFlangePictureFlange).copy();
    if (!flange)
        return result;
    if (flange->GetFlangeShape() != CBFlange::SHAPE_CIRCLE)
        result = CDSDisplayScheme::GetPixmap(kFlangePictureSquareFlange).copy();
    const long count = flange->GetNumberOfBolts();
    if (count <= 0 || result.isNull())
        return result;
    const QPixmap& bolt = CDSDisplayScheme::GetPixmap(kFlangePictureBolt);
    const QPixmap& selected = CDSDisplayScheme::GetPixmap(kFlangePictureSelectedBolt);
    const int w = bolt.width();
    const int h = bolt.height();
    // Bolt shape picks the layout: evenly spaced on a circle or placed from the bolt coordinates.
    // The flange shape only picks the background.
    const bool circle = flange->GetBoltsShape() == CBFlange::SHAPE_CIRCLE;
    const double rx = flange->GetBoltsSize(DIRECTION_X).GetValue();
    const double ry = flange->GetBoltsSize(DIRECTION_Y).GetValue();
    QPainter painter(&result);
    for (long i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        if (circle) {
            // Bolt 0 starts at the top, -π/2, plus the flange's starting angle. The circle spans x
            // 21..81 and y 11..77; with 4 bolts and angle 0, bolt 0 lands at (51, 11) and bolt 1
            // at (81, 44).
            const double p = 2 * 3.141592653589793 * double(i) / double(count) - 1.5707963267948966
                + flange->GetStartingAngle();
            x = int((std::cos(p) + 1) * 30 + 21);
            y = int((std::sin(p) + 1) * 33 + 11);
        } else {
            CBBoltPoint* point = flange->GetBoltAt(i);
            if (!point)
                continue;
            // Coordinates are scaled by the pattern size so ±half the size fills the same 21..81
            // by 11..77 box; Y is flipped because screen Y grows downward, e.g. a bolt at (rx/2,
            // ry/2) lands at (81, 11).
            const double px = (2 * point->GetX().GetValue() / rx + 1) * 30 + 21;
            const double py = (-2 * point->GetY().GetValue() / ry + 1) * 33 + 11;
            // A bolt pattern of size 0 places no bolt.
            if (!std::isfinite(px) || !std::isfinite(py))
                continue;
            x = int(px);
            y = int(py);
        }
        // Each bolt picture is centred on its point; only the selected bolt gets the other picture
        // and its 1-based number.
        painter.drawPixmap(x - w / 2, y - h / 2, i == selectedRow ? selected : bolt);
        if (i == selectedRow)
            CJXPainter::DrawTinyOutlineNumber(painter, x - 1, y, QString::number(i + 1), Qt::white, Qt::black);
    }
    painter.end();
    return result;
}

void CSHFlangeCorrections::UpdateScrollArrows()
{
    const QScrollBar* bar = m_pLWBoltList->verticalScrollBar();
    // At either end of the scroll range that arrow shows its normal picture; the focused picture
    // means more rows lie in that direction.
    const int position = bar->sliderPosition();
    m_pLArrowUp->setPixmap(CDSDisplayScheme::GetPixmap(
        position == bar->minimum() ? kFlangeCorrectionsUpNormal : kFlangeCorrectionsUpFocused));
    m_pLArrowDown->setPixmap(CDSDisplayScheme::GetPixmap(
        position == bar->maximum() ? kFlangeCorrectionsDownNormal : kFlangeCorrectionsDownFocused));
}

QString CSHFlangeCorrections::ResultModeMark(int mode)
{
    switch (mode) {
    case CBFlange::RESULT_MODE_HIGHEST_POINT:
        return QStringLiteral("-");
    case CBFlange::RESULT_MODE_LOWEST_POINT:
        return QStringLiteral("+");
    case CBFlange::RESULT_MODE_CENTER:
        return QString(QChar(0x00B1));
    case CBFlange::RESULT_MODE_LOWEST_BOLT:
        return QStringLiteral("0+");
    case CBFlange::RESULT_MODE_HIGHEST_BOLT:
        return QStringLiteral("0-");
    default:
        // Unknown modes give an empty mark, so the title shows " ()".
        return QString();
    }
}

void CSHFlangeCorrections::UpdateTitle()
{
    // Gives e.g. " (+)" in lowest point mode.
    SetTitle(CITranslator::Str(3091).arg(QStringLiteral(" (%1)").arg(ResultModeMark(RESULT_MODE))));
}

// ---- Menu ----------------------------------------------------------------

void CSHFlangeCorrections::InitializeMenu(CJXMenu& menu)
{
    // Base items come first; the move item is offered only when the current coupling has at least
    // one measurement.
    CSHBaseResultsWindow::InitializeMenu(menu);
    auto icon = [](long id) { return QIcon(CDSDisplayScheme::GetPixmap(id)); };
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (coupling && coupling->GetNumberOfMeasurements() > 0)
        menu.AddItem(MENU_MOVE, CITranslator::Str(1793), CITranslator::Str(1799), icon(0x08009024), 0x08009024, -1);
    menu.AddItem(
        MENU_RESULTS_TABLE, CITranslator::Str(1789), CITranslator::Str(1790), icon(0x08009026), 0x08009026, -1);
    menu.AddItem(
        MENU_RESULT_MODE, CITranslator::Str(3089), CITranslator::Str(3090), icon(0x08014007), 0x08014007, -1);
    // Result mode is the default item.
    menu.SetDefaultItem(MENU_RESULT_MODE);
}

void CSHFlangeCorrections::OnMenuOption(int option)
{
    switch (option) {
    case MENU_RESULTS_TABLE:
        SwitchTo(WINDOW_RESULTS_TABLE, QVariant());
        break;
    case MENU_RESULT_MODE:
        // 1 -> 0 -> 2 -> 1; the bolt references go to the centre.
        RESULT_MODE = RESULT_MODE == CBFlange::RESULT_MODE_LOWEST_POINT
            ? int(CBFlange::RESULT_MODE_HIGHEST_POINT)
            : (RESULT_MODE == CBFlange::RESULT_MODE_HIGHEST_POINT ? int(CBFlange::RESULT_MODE_CENTER)
                                                                  : (RESULT_MODE == CBFlange::RESULT_MODE_CENTER
                                                                          ? int(CBFlange::RESULT_MODE_LOWEST_POINT)
                                                                          : int(CBFlange::RESULT_MODE_CENTER)));
        // Only the title and the bolt values depend on the mode; picture and corrections stay as
        // they are.
        UpdateTitle();
        FillBoltList();
        break;
    case MENU_MOVE:
        slotJumpToMoveScreen();
        break;
    default:
        break;
    }
}

// ---- Keys ----------------------------------------------------------------

void CSHFlangeCorrections::GoToCouplingResults()
{
    // With coupling selection available the enhanced overview opens with argument 0; otherwise the
    // coupling results window opens.
    if (FlangeCorrectionsCanStepCouplings())
        SwitchTo(WINDOW_ENHANCED_OVERVIEW, 0);
    else
        SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
}

bool CSHFlangeCorrections::OnJoystick(int key)
{
    // Without a flange, every key, even left and right, goes to the base window.
    if (!m_pFlange)
        return CSHBaseResultsWindow::OnJoystick(key);
    const int count = int(m_pFlange->GetNumberOfBolts());
    switch (key) {
    case WIDGET_KEY_LEFT:
    case WIDGET_KEY_RIGHT:
        // Without bolts there is nothing to step through.
        if (count > 0)
            m_iCurrentRow
                = key == WIDGET_KEY_LEFT ? (m_iCurrentRow + count - 1) % count : (m_iCurrentRow + 1) % count;
        else
            m_iCurrentRow = 0;
        UpdateResults();
        return true;
    case WIDGET_KEY_UP:
        // Up opens the feet results with argument 1.
        SwitchTo(WINDOW_FEET_RESULTS, 1);
        return true;
    case WIDGET_KEY_DOWN:
        GoToCouplingResults();
        return true;
    default:
        return CSHBaseResultsWindow::OnJoystick(key);
    }
}

// Long joystick presses are consumed and ignored.
bool CSHFlangeCorrections::OnJoystickLong(int) { return true; }

bool CSHFlangeCorrections::OnNumericKey(int key)
{
    if (key >= WIDGET_KEY_NUMERIC_ONE && key <= WIDGET_KEY_NUMERIC_NINE && m_pFlange) {
        // Keys one to nine select bolts 0 to 8; a key beyond the bolt count does nothing, and
        // every key is consumed.
        const int bolt = key - WIDGET_KEY_NUMERIC_ONE;
        if (bolt < m_pFlange->GetNumberOfBolts()) {
            m_iCurrentRow = bolt;
            UpdateResults();
        }
    }
    return true;
}

bool CSHFlangeCorrections::OnHardKey(int key)
{
    switch (key) {
    // Enter and clear are consumed without action here.
    case WIDGET_KEY_ENTER:
    case WIDGET_KEY_CLEAR:
        return true;
    case WIDGET_KEY_BACK:
        // Back returns to the feet results when that was the previous window, otherwise to the
        // enhanced overview.
        if (FlangeCorrectionsCanStepCouplings())
            SwitchTo(CJXWindowManager::GetPreviousWindowId() == WINDOW_FEET_RESULTS ? int(WINDOW_FEET_RESULTS)
                                                                                    : int(WINDOW_ENHANCED_OVERVIEW),
                0);
        else
            SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
        return true;
    case WIDGET_KEY_THIRD_SCREEN:
        GoToCouplingResults();
        return true;
    default:
        return CSHBaseResultsWindow::OnHardKey(key);
    }
}

// ---- Coupling checks -----------------------------------------------------

bool CSHFlangeCorrections::FlangeCouplingMeasurement(CBFlange* flange, int& coupling)
{
    // Returns true with coupling -1, meaning nothing to warn about, when there is no flange
    // machine or train, when the static machine is unknown or is this machine, or when the
    // neighbour looked at is not a coupling.
    coupling = -1;
    CBMachine* machine = flange ? flange->GetMachine() : nullptr;
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    if (!machine || !train)
        return true;
    const long position = train->GetPosition(machine);
    const long last = train->GetNumberOfElements() - 1;
    long examined = -1;
    // End machines look at their only neighbour; a middle machine looks toward the static machine.
    // E.g. at position 2 with static at 0 position 1 is checked, with static at 4 position 3.
    if (position == 0) {
        examined = 1;
    } else if (position == last) {
        examined = last - 1;
    } else {
        long staticPosition = -1;
        train->GetMachineStatic(staticPosition);
        if (staticPosition < 0 || staticPosition == position)
            return true;
        examined = staticPosition < position ? position - 1 : position + 1;
    }
    CBCoupling* element = FlangeCorrectionsCouplingAt(int(examined));
    if (!element)
        return true;
    coupling = int(examined);
    // Only here does the result depend on measurements: true when the coupling holds at least one.
    return element->GetNumberOfMeasurements() > 0;
}

bool CSHFlangeCorrections::HasFlangeCouplingMeasurement(int& coupling)
{
    // Checks this window's flange; m_pFlange is only set in WindowOpen.
    return FlangeCouplingMeasurement(m_pFlange, coupling);
}

bool CSHFlangeCorrections::HasFlangeCouplingMeasurementUsedToAverage(int& coupling)
{
    int examined = -1;
    coupling = -1;
    // A missing measurement or no examined coupling returns true, so only the earlier warning in
    // WindowOpen applies.
    if (!HasFlangeCouplingMeasurement(examined) || examined == -1)
        return true;
    coupling = examined;
    // The coupling is looked up again; false if it is gone or none of its measurements is used to
    // average.
    CBCoupling* element = FlangeCorrectionsCouplingAt(examined);
    if (!element)
        return false;
    for (long i = 0; i < element->GetNumberOfMeasurements(); ++i) {
        CBBaseMeasurement* measurement = element->GetMeasurementAt(i);
        if (measurement && measurement->GetUsedToAverage())
            return true;
    }
    return false;
}
