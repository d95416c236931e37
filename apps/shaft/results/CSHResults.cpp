/*
 * Shows the results screen for one coupling: a vertical and a horizontal coupling picture, angle
 * and offset values, smileys, sign icons, and thermal and target icons. UpdateResults rebuilds all
 * of these from the current coupling of the drawn view, and calls OnLanguageChange last so the
 * title and status message follow each refresh. WindowOpen sets the direction icons and navigation
 * before the first refresh. Menu commands and keys switch to other windows or step couplings.
 * After a step, AfterCouplingStep either refreshes the screen or jumps to the overview window.
 */
#include "apps/shaft/results/CSHResults.h"

#include "apps/shaft/results/CSHFlangeDetailsPopup.h"

#include "apps/shaft/shell/CSHProfileValues.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QChar>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QVariant>

namespace {

const long kResultsBackground = 0x08004000;
const long kResultsCardanBackground = 0x0800407E;
const long kResultsVerticalIcon = 0x080050B6;
const long kResultsHorizontalIcon = 0x080050B7;
const long kResultsVerticalTrainVerticalIcon = 0x080050B8;
const long kResultsVerticalTrainHorizontalIcon = 0x080050B9;
const long kResultsThermalIcon = 0x08004020;
const long kResultsThermalOffIcon = 0x08004021;
const long kResultsTargetsIcon = 0x08004022;
const long kResultsTargetsOffIcon = 0x08004023;
const long kResultsSmileyOff = 0x08004058;
// Shaft pictures of the standard coupling.
const long kResultsShaftLeft = 0x08004010;
const long kResultsShaftRight = 0x08004011;
const long kResultsShaftAnglePositive = 0x08004012;
const long kResultsShaftAngleNegative = 0x08004013;
// Cardan pictures.
const long kResultsCardanZero = 0x08004024;
const long kResultsCardanPositive = 0x08004025;
const long kResultsCardanNegative = 0x08004026;
const long kResultsSpacerZeroZero = 0x08004033;
const int kResultsValueFont = 266;
// Values closer to zero than this draw a straight standard coupling.
const double kResultsDeadBand = 0.00009;
const int kResultsShift = 10;
const int kResultsMenuThirdScreen = 1347;
const int kResultsMenuFourthScreen = 1348;

// Id 0 gives a null pixmap instead of a lookup. The sign and spacer code passes 0 to clear a
// label.
QPixmap ResultsPicture(long id)
{
    return id ? CDSDisplayScheme::GetPixmap(id) : QPixmap();
}

// Gives null while the controller singleton does not exist. Every caller then treats the train as
// absent, for example as not vertical.
CSHTrainController* ResultsTrains()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

// Fetched only when the hardware singleton exists, so WindowClose can skip the LEDs otherwise.
CJXHardwareUnit* ResultsHardwareUnit()
{
    return CJXSingleton<CJXHardware>::CheckInstance() ? CJXHardware::GetHardwareUnit() : nullptr;
}

// The spacer picture of a format; the letters are the signs of the first
// and second value, z within the tighter limit.
long ResultsSpacerPicture(int format, char first, char second)
{
    // Both values inside the tighter limit share one picture across all formats.
    if (first == 'z' && second == 'z')
        return kResultsSpacerZeroZero;
    // Columns: pp, pn, np, nn, pz, nz, zp, zn.
    static const long sets[4][8] = {
        { 0x08004037, 0x08004035, 0x08004031, 0x0800402F, 0x08004036, 0x08004030, 0x08004034, 0x08004032 },
        { 0x0800403F, 0x0800403D, 0x0800403A, 0x08004038, 0x0800403E, 0x08004039, 0x0800403C, 0x0800403B },
        { 0x08004040, 0x08004041, 0x08004042, 0x08004043, 0x08004044, 0x08004045, 0x08004046, 0x08004047 },
        { 0x08004048, 0x08004049, 0x0800404A, 0x0800404B, 0x0800404C, 0x0800404D, 0x0800404E, 0x0800404F },
    };
    // Each pair of formats maps to one row of sets. Any other format returns 0, which
    // ResultsPicture turns into an empty pixmap.
    int set = -1;
    switch (format) {
    case CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT:
        set = 0;
        break;
    case CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT:
    case CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT:
        set = 1;
        break;
    case CBBaseCoupling::CF_GAP_OFFSET_LEFT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_LEFT:
        set = 2;
        break;
    case CBBaseCoupling::CF_GAP_OFFSET_RIGHT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT:
        set = 3;
        break;
    default:
        return 0;
    }
    // Column trace: first 'n', second 'p' gives 2 + 0 = 2 (np). First 'p', second 'z' gives 4
    // (pz). First 'z', second 'n' gives 7 (zn).
    int column = 0;
    if (first == 'z')
        column = second == 'p' ? 6 : 7;
    else if (second == 'z')
        column = first == 'p' ? 4 : 5;
    else
        column = (first == 'p' ? 0 : 2) + (second == 'p' ? 0 : 1);
    return sets[set][column];
}

} // namespace

// The false flag matches the standard background set just below, so UpdateResults swaps the
// background only on a real change to or from cardan.
CSHResults::CSHResults(QWidget* parent, Qt::WindowFlags flags)
    : CSHCouplingResultsWindow(parent, flags)
    , m_bCardanBackground(false)
{
    setupUi(this);
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(kResultsBackground));
    const QFont valueFont = CDSDisplayScheme::GetFont(kResultsValueFont);
    for (QLabel* label : { m_pLVAngle, m_pLVOffset, m_pLHAngle, m_pLHOffset })
        label->setFont(valueFont);
    m_pLVerticalIcon->setFixedSize(25, 25);
    m_pLHorizontalIcon->setFixedSize(25, 25);
    m_pLVerticalIcon->move(7, 25);
    m_pLHorizontalIcon->move(7, 123);
    // The result labels start right after their 25-pixel icons: 25 + 7 = x 32.
    m_pLVerticalResult->move(m_pLVerticalIcon->width() + 7, 25);
    m_pLHorizontalResult->move(m_pLHorizontalIcon->width() + 7, 125);
    m_pLVerticalResult->setFixedWidth(238);
    m_pLHorizontalResult->setFixedWidth(274);
    m_pLIconThermal->setFixedSize(18, 18);
    m_pLIconTargets->setFixedSize(18, 18);
    // Depends on the width fixed above. The thermal icon sits at 32 + 238 = x 270 on the vertical
    // title row, and the targets icon 18 pixels further, at 288. The vertical label is 36 pixels
    // narrower than the horizontal one to leave room for both icons.
    m_pLIconThermal->move(m_pLVerticalResult->x() + m_pLVerticalResult->width(), m_pLVerticalResult->y());
    m_pLIconTargets->move(m_pLIconThermal->x() + 18, m_pLIconThermal->y());
    m_pLVSmiley->move(119, 64);
    m_pLHSmiley->move(119, 162);
    m_pLHAngle->move(198, 146);
    m_pLHOffset->move(198, 182);
    m_pLVAngle->move(198, 48);
    m_pLVOffset->move(198, 84);
    for (QLabel* label : { m_pLVAngle, m_pLVOffset, m_pLHAngle, m_pLHOffset })
        label->setFixedSize(108, 26);
    m_pLHCouplings->move(24, 151);
    m_pLVCouplings->move(24, 53);
    m_pLHAngleIcon->move(156, 144);
    m_pLHOffsetIcon->move(156, 180);
    m_pLVAngleIcon->move(156, 46);
    m_pLVOffsetIcon->move(156, 82);
}

CSHResults::~CSHResults() = default;

// ---- Window --------------------------------------------------------------

bool CSHResults::CanOpen()
{
    return CJXWindow::CanOpen();
}

void CSHResults::WindowOpen()
{
    // The icon pair depends on whether the train is vertical. Without a controller the standard
    // icons are used.
    CJXWindow::WindowOpen();
    CSHTrainController* trains = ResultsTrains();
    const bool vertical = trains && trains->IsVerticalTrain();
    m_pLVerticalIcon->setPixmap(
        CDSDisplayScheme::GetPixmap(vertical ? kResultsVerticalTrainVerticalIcon : kResultsVerticalIcon));
    m_pLHorizontalIcon->setPixmap(
        CDSDisplayScheme::GetPixmap(vertical ? kResultsVerticalTrainHorizontalIcon : kResultsHorizontalIcon));
    // Navigation, resolution, title and focus are all set before UpdateResults draws pictures and
    // values. Coupling warnings are shown last, over the filled screen.
    SelectCouplingNavigation();
    if (trains)
        trains->UpdateResultsResolution();
    OnLanguageChange();
    setFocus(Qt::OtherFocusReason);
    UpdateResults();
    ShowCouplingWarnings();
}

void CSHResults::WindowClose()
{
    // The hardware unit is fetched before the base close runs. The tolerance LEDs are switched off
    // after it.
    CJXHardwareUnit* unit = ResultsHardwareUnit();
    CJXWindow::WindowClose();
    if (unit)
        unit->SetLedsOff(LED_TOLERANCES);
}

void CSHResults::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    CSHTrainController* trains = ResultsTrains();
    // The coupling number appears in the title only when couplings can be stepped and the index is
    // above 0. It is the single character '1' + index / 2, so index 2 gives "2" and index 4 gives
    // "3".
    const int index = trains ? CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT) : -1;
    if (trains && CanStepCouplings() && index > 0) {
        const QString number(QChar(ushort('1' + index / 2)));
        SetTitle(CITranslator::Str(IsLastMeasurementMove() ? 2398 : 1782).arg(number));
    } else {
        SetTitle(CITranslator::Str(IsLastMeasurementMove() ? 2399 : 1783));
    }
    const bool vertical = trains && trains->IsVerticalTrain();
    m_pLHorizontalResult->setText(CITranslator::Str(vertical ? 2220 : 1807));
    m_pLVerticalResult->setText(CITranslator::Str(vertical ? 2219 : 1804));
    // The status line depends on whether the train passes the check before results.
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(CSHTrainController::CheckTrainBeforeResults() ? 1787 : 1788));
    CJXWindow::OnLanguageChange();
}

void CSHResults::OnUnitsChange()
{
    // A unit change only needs the values, pictures and icons rebuilt.
    UpdateResults();
}

void CSHResults::LimitWidgetSizes()
{
    CSHWindow::LimitWidgetSizes();
}

// ---- Refresh -------------------------------------------------------------

void CSHResults::UpdateResults()
{
    // The drawn view decides the coupling. A null coupling empties both pictures and leaves
    // values, smileys and icons as they were, because those methods return early.
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    const bool cardan = coupling && coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
    // The background is reloaded only when the cardan state changes, not on every refresh.
    if (cardan != m_bCardanBackground) {
        m_bCardanBackground = cardan;
        SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(cardan ? kResultsCardanBackground : kResultsBackground));
    }
    UpdateCouplingPictures(coupling);
    UpdateCouplingValues(coupling);
    UpdateSmileys(coupling);
    UpdateResultIcons(coupling);
    UpdateTargetAndThermalIcons();
    UpdateToleranceLeds(coupling);
    OnLanguageChange();
}

void CSHResults::UpdateCouplingValues(CBCoupling* coupling)
{
    if (!coupling)
        return;
    ShowCouplingValues(coupling, HasMeasurements(), m_pLHAngle, m_pLHOffset, m_pLVAngle, m_pLVOffset,
        [](const QString& text, const QString& unitName) {
            // Each value label reads as the value text, a space, then the unit name.
            return QStringLiteral("%1 %2").arg(text, unitName);
        });
}

void CSHResults::UpdateSmileys(CBCoupling* coupling)
{
    if (!coupling)
        return;
    QPixmap horizontal;
    QPixmap vertical;
    // With tolerance evaluation off, both rows show the same off picture. Otherwise each direction
    // gets the picture for its in-tolerance level, taken from its own smiley set.
    if (IsToleranceEvaluationOn(coupling)) {
        const int h = coupling->IsInTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET);
        const int v = coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
        horizontal = CDSDisplayScheme::GetPixmap(SmileyPicture(h, SmileySet(coupling, DIRECTION_X)));
        vertical = CDSDisplayScheme::GetPixmap(SmileyPicture(v, SmileySet(coupling, DIRECTION_Y)));
    } else {
        horizontal = vertical = CDSDisplayScheme::GetPixmap(kResultsSmileyOff);
    }
    // Each label is resized to its picture, so an empty pixmap shrinks it to nothing.
    m_pLVSmiley->setFixedSize(vertical.size());
    m_pLVSmiley->setPixmap(vertical);
    m_pLHSmiley->setFixedSize(horizontal.size());
    m_pLHSmiley->setPixmap(horizontal);
}

void CSHResults::UpdateResultIcons(CBCoupling* coupling)
{
    if (!coupling)
        return;
    // Angle-only and gap-only formats pass 0 for the second pair, which clears the second icon.
    // Formats not listed leave the icons unchanged.
    switch (coupling->GetCouplingFormat()) {
    case CBBaseCoupling::CF_ANGLE:
    case CBBaseCoupling::CF_GAP:
        UpdateSignIcons(coupling, 0x0800400D, 0x0800400E, 0, 0);
        break;
    case CBBaseCoupling::CF_ANGLE_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET_LEFT:
    case CBBaseCoupling::CF_GAP_OFFSET_RIGHT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_LEFT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT:
        UpdateSignIcons(coupling, 0x0800400D, 0x0800400E, 0x0800400B, 0x0800400C);
        break;
    case CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT:
        UpdateSignIcons(coupling, 0x08004029, 0x0800402A, 0x08004027, 0x08004028);
        break;
    case CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT:
        UpdateSignIcons(coupling, 0x0800402B, 0x0800402C, 0x0800402D, 0x0800402E);
        break;
    case CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT:
        UpdateSignIcons(coupling, 0x08004088, 0x08004089, 0x0800408A, 0x0800408B);
        break;
    default:
        break;
    }
}

void CSHResults::UpdateSignIcons(
    CBCoupling* coupling, long firstPositive, long firstNegative, long secondPositive, long secondNegative)
{
    if (!coupling)
        return;
    struct Row {
        EDirection direction;
        QLabel* first;
        QLabel* second;
    };
    // X fills the horizontal row and Y the vertical row. The first icon is the angle-side label
    // and the second the offset-side label.
    const Row rows[2] = { { DIRECTION_X, m_pLHAngleIcon, m_pLHOffsetIcon },
        { DIRECTION_Y, m_pLVAngleIcon, m_pLVOffsetIcon } };
    const bool measured = HasMeasurements();
    for (const Row& row : rows) {
        // Before any measurement, both icons show their positive pictures.
        if (!measured) {
            row.first->setPixmap(ResultsPicture(firstPositive));
            row.second->setPixmap(ResultsPicture(secondPositive));
            continue;
        }
        QString firstText;
        QString secondText;
        double first = 0.0;
        double second = 0.0;
        // When no result can be read, the icons keep their previous pictures. The only exception
        // is the second icon, which is cleared when the format has no second sign.
        if (!coupling->GetResultInCurrentUnits(
                row.direction, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET)) {
            // Angle-only formats never show a second sign.
            if (!secondPositive)
                row.second->setPixmap(QPixmap());
            continue;
        }
        // Zero counts as positive, so only a value strictly below 0 selects a negative picture.
        row.first->setPixmap(ResultsPicture(first < 0 ? firstNegative : firstPositive));
        row.second->setPixmap(ResultsPicture(second < 0 ? secondNegative : secondPositive));
    }
}

void CSHResults::UpdateCouplingPictures(CBCoupling* coupling)
{
    const QPixmap vertical = CreateCouplingPicture(coupling, DIRECTION_Y);
    const QPixmap horizontal = CreateCouplingPicture(coupling, DIRECTION_X);
    // A null coupling yields empty pixmaps, which shrink both labels to zero size.
    m_pLVCouplings->setFixedSize(vertical.size());
    m_pLVCouplings->setPixmap(vertical);
    m_pLHCouplings->setFixedSize(horizontal.size());
    m_pLHCouplings->setPixmap(horizontal);
}

QPixmap CSHResults::CreateCouplingPicture(CBCoupling* coupling, EDirection direction)
{
    if (!coupling)
        return QPixmap();
    switch (coupling->GetCouplingType()) {
    case CBBaseCoupling::CT_CARDAN:
        return CreateCardanCouplingPicture(coupling, direction);
    case CBBaseCoupling::CT_SPACER:
        return CreateSpacerCouplingPicture(coupling, direction);
    default:
        return CreateStandardCouplingPicture(coupling, direction);
    }
}

QPixmap CSHResults::CreateStandardCouplingPicture(CBCoupling* coupling, EDirection direction)
{
    // The picture is built on an 86 by 60 transparent canvas. The left shaft sits at x 11 and is
    // centred vertically.
    QPixmap picture(86, 60);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QPixmap left = CDSDisplayScheme::GetPixmap(kResultsShaftLeft);
    painter.drawPixmap(11, (60 - left.height()) / 2, left);
    int dy = 0;
    long rightId = kResultsShaftRight;
    QString firstText;
    QString secondText;
    double first = 0.0;
    double second = 0.0;
    // The right shaft stays straight and centred unless a measured result exists, has a nonzero
    // tolerance level and has a defined value.
    if (coupling
        && coupling->GetResultInCurrentUnits(direction, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET)
        && HasMeasurements()) {
        if (GetSecondValueToleranceLevel(coupling, direction) != 0 && second != CJXUnit::UNDEFINED_VALUE) {
            // Outside the dead band, a positive second value raises the right shaft 10 pixels and
            // a negative one lowers it. For example, 0.00005 stays centred, while 0.0002 gives dy
            // = -10.
            if (second > kResultsDeadBand)
                dy = -kResultsShift;
            else if (second < -kResultsDeadBand)
                dy = kResultsShift;
        }
        if (GetFirstValueToleranceLevel(coupling, direction) != 0 && first != CJXUnit::UNDEFINED_VALUE) {
            if (first > kResultsDeadBand)
                rightId = kResultsShaftAnglePositive;
            else if (first < -kResultsDeadBand)
                rightId = kResultsShaftAngleNegative;
        }
    }
    const QPixmap right = CDSDisplayScheme::GetPixmap(rightId);
    // The right shaft's right edge stays at x 75 whatever its width. For example, a 30-pixel-wide
    // picture is drawn at x 45.
    painter.drawPixmap(75 - right.width(), dy + (60 - right.height()) / 2, right);
    painter.end();
    return picture;
}

QPixmap CSHResults::CreateCardanCouplingPicture(CBCoupling* coupling, EDirection direction)
{
    QString firstText;
    QString secondText;
    double first = 0.0;
    double second = 0.0;
    long id = kResultsCardanZero;
    // Only the first value matters. A value of zero counts as positive, so a defined 0 outside the
    // zero level shows the positive cardan.
    if (coupling
        && coupling->GetResultInCurrentUnits(direction, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET)
        && HasMeasurements() && GetFirstValueToleranceLevel(coupling, direction) != 0
        && first != CJXUnit::UNDEFINED_VALUE)
        id = first >= 0 ? kResultsCardanPositive : kResultsCardanNegative;
    return CDSDisplayScheme::GetPixmap(id);
}

QPixmap CSHResults::CreateSpacerCouplingPicture(CBCoupling* coupling, EDirection direction)
{
    if (!coupling)
        return QPixmap();
    QString firstText;
    QString secondText;
    double first = 0.0;
    double second = 0.0;
    char firstSign = 'z';
    char secondSign = 'z';
    if (coupling->GetResultInCurrentUnits(direction, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET)
        && HasMeasurements()) {
        // Undefined values become 0, so with a nonzero tolerance level they read as positive 'p'.
        if (first == CJXUnit::UNDEFINED_VALUE)
            first = 0.0;
        if (second == CJXUnit::UNDEFINED_VALUE)
            second = 0.0;
        // A zero tolerance level keeps a sign at 'z'. Two 'z' signs select the straight spacer.
        if (GetFirstValueToleranceLevel(coupling, direction) != 0)
            firstSign = first >= 0 ? 'p' : 'n';
        if (GetSecondValueToleranceLevel(coupling, direction) != 0)
            secondSign = second >= 0 ? 'p' : 'n';
    }
    // Formats without a spacer set give an empty pixmap through ResultsPicture.
    return ResultsPicture(ResultsSpacerPicture(coupling->GetCouplingFormat(), firstSign, secondSign));
}

void CSHResults::UpdateTargetAndThermalIcons()
{
    CSHTrainController* trains = ResultsTrains();
    // Both icons are hidden without a train controller and shown again once one exists.
    if (!trains) {
        m_pLIconThermal->hide();
        m_pLIconTargets->hide();
        return;
    }
    m_pLIconThermal->show();
    m_pLIconTargets->show();
    m_pLIconThermal->setPixmap(CDSDisplayScheme::GetPixmap(
        trains->HasThermalGrowthAtCurrentElement() ? kResultsThermalIcon : kResultsThermalOffIcon));
    m_pLIconTargets->setPixmap(CDSDisplayScheme::GetPixmap(
        trains->HasTargetsAtCurrentElement() ? kResultsTargetsIcon : kResultsTargetsOffIcon));
}

// ---- Menu ----------------------------------------------------------------

void CSHResults::InitializeMenu(CJXMenu& menu)
{
    CSHTrainController* trains = ResultsTrains();
    const bool trainChecked = CSHTrainController::CheckTrainBeforeResults();
    const bool measured = HasMeasurements();
    const bool flange = IsFlangeDetailsAvailable();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // Adds an item from a text id, a hint id, a picture id, a user value and a shortcut.
    auto add = [&menu](int id, int text, int hint, long picture, int user, int shortcut) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint), QIcon(CDSDisplayScheme::GetPixmap(picture)),
            user, shortcut);
    };
    // Soft foot is offered only for trains with fewer than 4 elements, and only when flange
    // details are not available.
    if (train && train->GetNumberOfElements() < 4 && !flange)
        add(MENU_SOFT_FOOT_SCREEN, 2041, 2042, 0x04000023, 1, -1);
    // Pipe strain is offered only after a passed train check, before any measurement, and when the
    // last measurement is not a move.
    if (trainChecked && !measured && CSHTrainController::IsLastMeasurementNotMove())
        add(MENU_PIPE_STRAIN, 3139, 3140, 0x08013009, 0x08013009, 3);
    if (trainChecked && measured)
        add(MENU_MOVE, 1793, 1794, 0x08009024, 0x08009024, 2);
    if (trainChecked)
        add(MENU_FEET_RESULTS, 1791, 1792, 0x08009023, 0x08009023, 4);
    // The results table and coupling tolerances are always offered. The other items depend on the
    // train state.
    add(MENU_RESULTS_TABLE, 1789, 1790, 0x08009026, 0x08009026, 5);
    if (CanStepCouplings())
        add(MENU_NEXT_COUPLING, 1824, 1825, 0x08009007, 0x08009007, 6);
    add(MENU_COUPLING_TOLERANCES, 2539, 2540, 0x08012004, 0x08012004, 7);
    if (flange)
        add(MENU_FLANGE_CORRECTIONS, 3092, 3093, 0x08014008, 0x08014008, 8);
    if (trains && !trains->IsVerticalTrain())
        add(MENU_ROTATE_VIEW, 3543, 3544, 0x08009001, 0x08009001, 9);
    // The move item is marked as default.
    menu.SetDefaultItem(MENU_MOVE);
}

void CSHResults::OnMenu(int command)
{
    switch (command) {
    case MENU_SOFT_FOOT_SCREEN:
    // This command number also opens the soft foot screen, and the one for the feet results below
    // also opens the feet results.
    case kResultsMenuFourthScreen:
        SwitchTo(WINDOW_SOFT_FOOT, QVariant());
        break;
    case MENU_MOVE:
        slotJumpToMoveScreen();
        break;
    case MENU_FEET_RESULTS:
    case kResultsMenuThirdScreen:
        ShowFeetResults(0);
        break;
    case MENU_RESULTS_TABLE:
        SwitchTo(WINDOW_RESULTS_TABLE, QVariant());
        break;
    case MENU_NEXT_COUPLING:
        StepCouplingAsDrawn(true);
        break;
    case MENU_COUPLING_TOLERANCES:
        // The tolerances window is passed this window's id as its argument.
        SwitchTo(WINDOW_COUPLING_TOLERANCES, QVariant(int(WINDOW_COUPLING_RESULTS)));
        break;
    case MENU_PIPE_STRAIN:
        SwitchTo(WINDOW_PIPE_STRAIN_WIZARD, QVariant());
        break;
    case MENU_FLANGE_CORRECTIONS:
        SwitchToFlangeCorrections();
        break;
    case MENU_ROTATE_VIEW:
        RotateView();
        break;
    default:
        // Commands not handled here go to CSHWindow.
        CSHWindow::OnMenu(command);
        break;
    }
}

// ---- Keys ----------------------------------------------------------------

bool CSHResults::OnJoystickLong(int key)
{
    // The long key is always consumed. The screen is refreshed or left only when a step actually
    // happened.
    if (StepElementByLongKey(key))
        AfterCouplingStep();
    return true;
}

bool CSHResults::OnHardKey(int key)
{
    // The second hard key and the third-screen key both open the feet results at index 0. Other
    // keys go to the base window.
    if (key == WIDGET_KEY_HARD_FIRST + 1 || key == WIDGET_KEY_THIRD_SCREEN) {
        ShowFeetResults(0);
        return true;
    }
    return CSHWindow::OnHardKey(key);
}

// ---- Stepping and jumps --------------------------------------------------

void CSHResults::AfterCouplingStep()
{
    // When CheckCouplingResults reports true, nothing else happens here.
    if (CheckCouplingResults())
        return;
    // With the profile setting on and a passed train check, a step opens the overview window
    // instead of refreshing this one.
    if (CSHProfileInt("SH_DETAILS_RESULTS_OVERVIEW", 0) != 0 && CSHTrainController::CheckTrainBeforeResults()) {
        SwitchTo(WINDOW_ALL_IN_ONE_RESULTS, QVariant());
        return;
    }
    UpdateResults();
    ShowCouplingWarnings();
}

void CSHResults::ShowFlangeDetails()
{
    CBMachine* machine = GetFlangeMachine(true);
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    // The flange machine comes from GetFlangeMachine(true). The method continues only when it
    // stands on a flange and its first fixation is a CBFlange.
    if (!machine || !train || !StandsOnFlange(machine))
        return;
    auto* flange = qobject_cast<CBFlange*>(machine->GetFixationAt(0));
    if (!flange)
        return;
    CSHFlangeDetailsPopup popup(this);
    const long couplingPosition = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN);
    // The popup opens on the left when the machine sits before the current coupling index in the
    // drawn train, otherwise on the right.
    popup.move(train->GetPosition(machine) < couplingPosition ? FLANGEDETAILS_POPUP_POS_LEFT
                                                                : FLANGEDETAILS_POPUP_POS_RIGHT);
    // The polygon is regenerated with measured-to-target results before the popup is given the
    // flange. The popup lives only until this method returns.
    if (CBPolygon* polygon = train->GetPolygon())
        polygon->GeneratePolygon(RESULT_MEASURED_TO_TARGET);
    popup.ShowFlangeDetails(flange);
}
