/*
 * Runs the coupling targets screen: it shows and edits the target values of the train's current
 * coupling through a dimensions control that covers the whole window. The user can also switch
 * targets on and off, choose the targets side of a short flex coupling and move between couplings.
 * setupUi creates the widgets, and Init then places them on the display-sized window and
 * configures the target values. WindowOpen wires up the button and the dimensions control, and
 * WindowClose unwires them again; after each change, UpdateControl rebuilds the fields, pictures
 * and captions from the current coupling. The helpers in the anonymous namespace return null or
 * false when the train controller or the current coupling is missing.
 */
#include "apps/shaft/setup/CSHCouplingTargets.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBDimensionsControl.h"
#include "frame/widgets/CJXButton.h"
#include "frame/widgets/CJXEnableDisableButton.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVariant>
#include <QtGlobal>

#include <algorithm>

namespace {

// Window pictures.
const long kTargetsBackgroundOneValue = 0x08008000;
const long kTargetsBackgroundTwoValues = 0x08008001;
const long kTargetsVeil = 0x08008003;
const long kTargetsButtonDisabled = 0x08008004;
const long kTargetsButtonEnabled = 0x08008005;
const long kTargetsButtonFocus = 0x08008006;
const long kTargetsIconVertical = 0x08004002;
const long kTargetsIconHorizontal = 0x08004003;
const long kTargetsIconVerticalTrainVertical = 0x0800401D;
const long kTargetsIconVerticalTrainHorizontal = 0x0800401E;
// Menu pictures.
const long kTargetsMenuTargets = 0x08009027;
const long kTargetsMenuYes = 0x04003004;
const long kTargetsMenuNo = 0x04003005;
const long kTargetsMenuDialGauge = 0x08009029;
const long kTargetsMenuDimensions = 0x08009003;
const long kTargetsMenuSideRight = 0x08009039;
const long kTargetsMenuSideLeft = 0x08009038;
const long kTargetsMenuNextCoupling = 0x0800901A;

const int kTargetsCaptionWidth = 264;
const int kTargetsMargin = 4;
const int kTargetsInfoSeconds = 10;
const int kTargetsHalfOpacity = 128;
// The dimensions screen's parameter that asks for the coupling length.
const int kTargetsAskCouplingLength = 6;

// Returns the one train controller instance; the helpers below test it before they use it.
CSHTrainController* TargetsTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

// Null without a controller, or when the document view has no current coupling.
CBCoupling* TargetsCurrentCoupling()
{
    return TargetsTrains() ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT)
                           : nullptr;
}

bool TargetsSelectionAvailable()
{
    CSHTrainController* trains = TargetsTrains();
    return trains && trains->IsSelectionTypeAvailable();
}

// Wraps a display scheme picture in a QIcon, the type the menu entries take.
QIcon TargetsIcon(long id)
{
    return QIcon(CDSDisplayScheme::GetPixmap(id));
}

} // namespace

// The form was drawn at 446 by 316; only object names and a few sizes are set here, and Init sets
// the positions.
void Ui_CSHCouplingTargets::setupUi(CJXWindow* CSHCouplingTargets)
{
    if (CSHCouplingTargets->objectName().isEmpty())
        CSHCouplingTargets->setObjectName(QStringLiteral("CSHCouplingTargets"));
    CSHCouplingTargets->resize(446, 316);
    m_pTargetsDimensions = new CJXBDimensionsControl(CSHCouplingTargets);
    m_pTargetsDimensions->setObjectName(QStringLiteral("m_pTargetsDimensions"));
    m_pLVerticalIcon = new QLabel(CSHCouplingTargets);
    m_pLVerticalIcon->setObjectName(QStringLiteral("m_pLVerticalIcon"));
    m_pLVerticalIcon->resize(20, 18);
    m_pLVerticalTarget = new QLabel(CSHCouplingTargets);
    m_pLVerticalTarget->setObjectName(QStringLiteral("m_pLVerticalTarget"));
    m_pLHorizontalIcon = new QLabel(CSHCouplingTargets);
    m_pLHorizontalIcon->setObjectName(QStringLiteral("m_pLHorizontalIcon"));
    m_pLHorizontalIcon->resize(21, 17);
    m_pLHorizontalTarget = new QLabel(CSHCouplingTargets);
    m_pLHorizontalTarget->setObjectName(QStringLiteral("m_pLHorizontalTarget"));
    m_pLVCouplings = new QLabel(CSHCouplingTargets);
    m_pLVCouplings->setObjectName(QStringLiteral("m_pLVCouplings"));
    m_pLHCouplings = new QLabel(CSHCouplingTargets);
    m_pLHCouplings->setObjectName(QStringLiteral("m_pLHCouplings"));
    m_pLVAngleIcon = new QLabel(CSHCouplingTargets);
    m_pLVAngleIcon->setObjectName(QStringLiteral("m_pLVAngleIcon"));
    m_pLVOffsetIcon = new QLabel(CSHCouplingTargets);
    m_pLVOffsetIcon->setObjectName(QStringLiteral("m_pLVOffsetIcon"));
    m_pLHAngleIcon = new QLabel(CSHCouplingTargets);
    m_pLHAngleIcon->setObjectName(QStringLiteral("m_pLHAngleIcon"));
    m_pLHOffsetIcon = new QLabel(CSHCouplingTargets);
    m_pLHOffsetIcon->setObjectName(QStringLiteral("m_pLHOffsetIcon"));
    m_pPBEnableButton = new CJXEnableDisableButton(CSHCouplingTargets, "m_pPBEnableButton");
    m_pPBEnableButton->setObjectName(QStringLiteral("m_pPBEnableButton"));
    retranslateUi(CSHCouplingTargets);
    // Each side takes the larger of 446 by 316 and the minimum size hint.
    const QSize size = QSize(446, 316).expandedTo(CSHCouplingTargets->minimumSizeHint());
    CSHCouplingTargets->resize(size);
    QMetaObject::connectSlotsByName(CSHCouplingTargets);
}

void Ui_CSHCouplingTargets::retranslateUi(CJXWindow* CSHCouplingTargets)
{
    CSHCouplingTargets->setWindowTitle(QApplication::translate("CSHCouplingTargets", "Form"));
    // Every label gets the same "TextLabel" text; Init clears all of them again.
    for (QLabel* label :
        { m_pLVerticalIcon, m_pLVerticalTarget, m_pLHorizontalIcon, m_pLHorizontalTarget, m_pLVCouplings,
            m_pLHCouplings, m_pLVAngleIcon, m_pLVOffsetIcon, m_pLHAngleIcon, m_pLHOffsetIcon })
        label->setText(QStringLiteral("TextLabel"));
}

// Shared by all instances; it starts at CBTarget's default diameter value.
double CSHCouplingTargets::s_dTargetsCouplingDiameter = CBTarget::DEFAULT_DIAMETER_VALUE_MM;

CSHCouplingTargets::CSHCouplingTargets(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
{
    Init();
}

CSHCouplingTargets::~CSHCouplingTargets() = default;

void CSHCouplingTargets::Init()
{
    // Cleared before anything else; WindowOpen then sets it for whichever coupling is current at
    // that moment.
    m_bSideEntryOffered = false;
    setupUi(this);
    // The form was drawn larger than the display; the screen keeps the
    // display's size, and the fields lie on it.
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    // The dimensions control fills the whole window from its top-left corner, so the labels moved
    // below lie on top of its fields.
    if (m_pTargetsDimensions) {
        m_pTargetsDimensions->setFixedSize(width(), height());
        m_pTargetsDimensions->move(0, 0);
    }
    m_pLVerticalIcon->move(123, 28);
    // Each caption starts right after its icon, at x 123 plus the icon's width: 20 for the
    // vertical icon and 21 for the horizontal one.
    m_pLVerticalTarget->move(123 + 20, 26);
    m_pLHorizontalIcon->move(123, 127);
    m_pLHorizontalTarget->move(123 + 21, 125);
    m_pLVCouplings->move(24, 36);
    m_pLHCouplings->move(24, 147);
    m_pLVAngleIcon->move(124, 46);
    m_pLVOffsetIcon->move(124, 82);
    m_pLHAngleIcon->move(124, 144);
    m_pLHOffsetIcon->move(124, 180);
    // The captions reach to the screen's right margin, not past it.
    m_pLVerticalTarget->setFixedWidth(qMin(kTargetsCaptionWidth, WINDOW_WIDTH - kTargetsMargin - m_pLVerticalTarget->x()));
    m_pLHorizontalTarget->setFixedWidth(
        qMin(kTargetsCaptionWidth, WINDOW_WIDTH - kTargetsMargin - m_pLHorizontalTarget->x()));
    // The placeholder texts never show.
    for (QLabel* label :
        { m_pLVerticalIcon, m_pLVerticalTarget, m_pLHorizontalIcon, m_pLHorizontalTarget, m_pLVCouplings,
            m_pLHCouplings, m_pLVAngleIcon, m_pLVOffsetIcon, m_pLHAngleIcon, m_pLHOffsetIcon })
        label->clear();

    // Each value validates through ValidateTargetValue with itself as the context, works in milli
    // units and shows angles in milliradians.
    for (CBValue& value : m_aTargetValues) {
        value.SetValidateMethod(
            static_cast<CBBaseValue::ValidateMethod>(&CSHCouplingTargets::ValidateTargetValue), &value);
        value.SetMiliUnitMode(true);
        value.UseAngleUnit(CJXUnit::ANGLE_MRAD);
    }
}

// Always returns true, so a long joystick press is consumed even when it changes nothing here.
bool CSHCouplingTargets::OnJoystickLong(int key)
{
    CSHTrainController* trains = TargetsTrains();
    if (!trains || !trains->IsSelectionTypeAvailable())
        return true;
    // The first long key steps to the previous coupling and the next key code to the following
    // one, both wrapping round; any other key stops here.
    if (key == WIDGET_KEY_JOYSTICK_LONG_FIRST)
        trains->SelectPreviousElementCyclic();
    else if (key == WIDGET_KEY_JOYSTICK_LONG_FIRST + 1)
        trains->SelectNextElementCyclic();
    else
        return true;
    // When the newly selected coupling first needs its length, the screen has already switched to
    // dimensions, so nothing is refreshed here.
    if (CheckCouplingLength())
        return true;
    UpdateControl();
    // The field hint appears only on this joystick path; the menu path passes false.
    ShowCouplingState(true);
    return true;
}

bool CSHCouplingTargets::OnHardKey(int key)
{
    // The second hard key opens the dimensions screen; every other key goes to the base window.
    if (key == WIDGET_KEY_HARD_FIRST + 1) {
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return true;
    }
    return CSHWindow::OnHardKey(key);
}

void CSHCouplingTargets::WindowOpen()
{
    // The controller's modified state is saved before the whole opening sequence and restored
    // after it.
    CSHTrainController::SaveModifiedState();
    CJXWindow::WindowOpen();
    SelectCouplingNavigation();
    // Decided once for each opening: the side entry goes into the menu only for a short flex
    // coupling whose targets are on side one or whose train is flipped, and it stays there after
    // the side is toggled.
    m_bSideEntryOffered = IsTargetsSideOne(true);
    OnLanguageChange();
    UpdateControl();
    SetTargetsEnabledState(true);
    if (m_pPBEnableButton) {
        m_pPBEnableButton->move(3, 97);
        // The three pictures cover the enabled, disabled and focused states; the button text goes
        // in the rectangle from (33,0) to (232,43).
        m_pPBEnableButton->SetEnableDisablePixmaps(CDSDisplayScheme::GetPixmap(kTargetsButtonEnabled),
            CDSDisplayScheme::GetPixmap(kTargetsButtonDisabled),
            CDSDisplayScheme::GetPixmap(kTargetsButtonFocus));
        m_pPBEnableButton->SetTextRect(QRect(QPoint(33, 0), QPoint(232, 43)));
        // These connections are made on every opening and removed in WindowClose; without that
        // pairing, each earlier opening would add one more run of the slots.
        connect(m_pPBEnableButton, &CJXButton::signalFocusedNextPrevChild, this,
            &CSHCouplingTargets::slotFocusedNextPrevChild);
        connect(
            m_pPBEnableButton, &QAbstractButton::clicked, this, &CSHCouplingTargets::slotEnableButtonClicked);
    }
    if (m_pTargetsDimensions) {
        connect(m_pTargetsDimensions, &CJXBDimensionsControl::signalDimensionModified, this,
            &CSHCouplingTargets::slotDimensionModified);
        m_pTargetsDimensions->SetFocusInLoop(false);
        m_pTargetsDimensions->setFocus(Qt::OtherFocusReason);
    }
    CSHTrainController::RestoreModifiedState();
}

void CSHCouplingTargets::WindowClose()
{
    if (m_pPBEnableButton) {
        disconnect(m_pPBEnableButton, &CJXButton::signalFocusedNextPrevChild, this,
            &CSHCouplingTargets::slotFocusedNextPrevChild);
        disconnect(
            m_pPBEnableButton, &QAbstractButton::clicked, this, &CSHCouplingTargets::slotEnableButtonClicked);
    }
    if (m_pTargetsDimensions)
        disconnect(m_pTargetsDimensions, &CJXBDimensionsControl::signalDimensionModified, this,
            &CSHCouplingTargets::slotDimensionModified);
    CJXWindow::WindowClose();
}

void CSHCouplingTargets::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    // Only a short flex coupling with targets side 0 or 1 gets a side suffix after the title; in
    // every other case the suffix stays empty.
    QString side;
    CBCoupling* coupling = TargetsCurrentCoupling();
    if (coupling && coupling->GetCouplingType() == CBBaseCoupling::CT_SHORT_FLEX) {
        const CBTarget::ECouplingSide targetSide = coupling->GetTarget().GetSide();
        if (targetSide == CBTarget::SIDE_0)
            side = QStringLiteral(" ") + CITranslator::Str(3542);
        else if (targetSide == CBTarget::SIDE_1)
            side = QStringLiteral(" ") + CITranslator::Str(3541);
    }
    const int index = TargetsTrains()
        ? CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT)
        : -1;
    // With coupling selection available and an index above 0, the title carries the number '1' +
    // index / 2: index 1 gives 1, indexes 2 and 3 give 2, and index 4 gives 3. Index 0, or no
    // selection, uses the general title.
    if (TargetsSelectionAvailable() && index > 0)
        SetTitle(CITranslator::Str(1962).arg(QChar('1' + index / 2), 0, QChar(' ')) + side);
    else
        SetTitle(CITranslator::Str(1963) + side);
    CSHTrainController* trains = TargetsTrains();
    // A vertical train gets its own pair of direction captions.
    if (trains && trains->IsVerticalTrain()) {
        m_pLHorizontalTarget->setText(CITranslator::Str(2215));
        m_pLVerticalTarget->setText(CITranslator::Str(2216));
    } else {
        m_pLHorizontalTarget->setText(CITranslator::Str(1964));
        m_pLVerticalTarget->setText(CITranslator::Str(1965));
    }
    // The base handler runs both before and after the captions here are set.
    CJXWindow::OnLanguageChange();
}

void CSHCouplingTargets::OnUnitsChange()
{
    // A unit change rebuilds the whole screen through UpdateControl.
    UpdateControl();
}

void CSHCouplingTargets::LimitWidgetSizes()
{
    CSHWindow::LimitWidgetSizes();
}

void CSHCouplingTargets::InitializeMenu(CJXMenu& menu)
{
    // The on and off sub items are checked opposite to each other from the coupling's stored
    // targets state.
    const bool on = IsTargetsEnabled();
    menu.AddItem(MENU_TARGETS, CITranslator::Str(1346), CITranslator::Str(1989),
        TargetsIcon(kTargetsMenuTargets), 0, -1);
    menu.AddCheckableSubItem(MENU_TARGETS_ON, MENU_TARGETS, CITranslator::Str(1981), CITranslator::Str(1990),
        TargetsIcon(kTargetsMenuYes), on ? Qt::Checked : Qt::Unchecked, kTargetsMenuYes, 1);
    menu.AddCheckableSubItem(MENU_TARGETS_OFF, MENU_TARGETS, CITranslator::Str(1983), CITranslator::Str(1991),
        TargetsIcon(kTargetsMenuNo), on ? Qt::Unchecked : Qt::Checked, kTargetsMenuNo, 2);
    menu.AddItem(MENU_DIAL_GAUGE, CITranslator::Str(2213), CITranslator::Str(2214),
        TargetsIcon(kTargetsMenuDialGauge), 0, -1);
    menu.AddItem(MENU_DIMENSIONS, CITranslator::Str(1777), CITranslator::Str(1778),
        TargetsIcon(kTargetsMenuDimensions), kTargetsMenuDimensions, -1);
    // The entry text names the side it moves to: right while the targets are on side one, left
    // otherwise.
    if (m_bSideEntryOffered) {
        if (IsTargetsSideOne(false))
            menu.AddItem(MENU_TARGETS_SIDE, tr("Set targets side at right"),
                tr("Changes targets side at right"), TargetsIcon(kTargetsMenuSideRight),
                kTargetsMenuSideRight, -1);
        else
            menu.AddItem(MENU_TARGETS_SIDE, tr("Set targets side at left"),
                tr("Changes targets side at left"), TargetsIcon(kTargetsMenuSideLeft), kTargetsMenuSideLeft,
                -1);
    }
    // Next coupling is offered only when the controller allows element selection.
    if (TargetsSelectionAvailable())
        menu.AddItem(MENU_NEXT_COUPLING, CITranslator::Str(1824), CITranslator::Str(1825),
            TargetsIcon(kTargetsMenuNextCoupling), kTargetsMenuNextCoupling, -1);
}

void CSHCouplingTargets::OnMenu(int command)
{
    switch (command) {
    // Switching targets on moves focus to the fields; switching them off moves focus to the enable
    // button.
    case MENU_TARGETS_ON:
        SetTargetsEnabledState(true);
        if (m_pTargetsDimensions)
            m_pTargetsDimensions->setFocus(Qt::OtherFocusReason);
        return;
    case MENU_TARGETS_OFF:
        SetTargetsEnabledState(false);
        if (m_pPBEnableButton)
            m_pPBEnableButton->setFocus(Qt::OtherFocusReason);
        return;
    case MENU_DIAL_GAUGE:
        SwitchTo(WINDOW_DIAL_GAUGE_TARGETS, QVariant());
        return;
    case MENU_DIMENSIONS:
    // MENU_FIRST_SCREEN also leads to the dimensions screen.
    case MENU_FIRST_SCREEN:
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return;
    case MENU_TARGETS_SIDE:
        ToggleTargetsSide();
        return;
    case MENU_NEXT_COUPLING:
        SwitchToNextElement();
        return;
    default:
        CSHWindow::OnMenu(command);
    }
}

void CSHCouplingTargets::SwitchToNextElement()
{
    // Without element selection this does nothing, so the base switch never runs.
    if (!TargetsSelectionAvailable())
        return;
    CSHWindow::SwitchToNextElement();
    // Stops here when CheckCouplingLength has already left for the dimensions screen.
    if (CheckCouplingLength())
        return;
    UpdateControl();
    ShowCouplingState(false);
}

void CSHCouplingTargets::ShowCouplingState(bool withHint)
{
    // Reapplies the new coupling's stored targets state to the button, the fields and the
    // pictures.
    SetTargetsEnabledState(IsTargetsEnabled());
    if (withHint && m_pTargetsDimensions)
        m_pTargetsDimensions->ShowFocusedLabelHint();
}

bool CSHCouplingTargets::CheckCouplingLength()
{
    CBCoupling* coupling = TargetsCurrentCoupling();
    if (!coupling)
        return false;
    const CBBaseCoupling::ECouplingType type = coupling->GetCouplingType();
    // Spacer and cardan couplings need a defined length. Without one, an info box shows for
    // kTargetsInfoSeconds and the dimensions screen opens with parameter 6 to ask for it;
    // returning true tells the caller to stop.
    if ((type == CBBaseCoupling::CT_SPACER || type == CBBaseCoupling::CT_CARDAN)
        && !coupling->GetCouplingLength().IsDefined()) {
        CJXMessageBox::Info(QApplication::activeWindow(),
            tr("Please enter coupling length before switching to another coupling."), kTargetsInfoSeconds,
            false);
        SwitchTo(WINDOW_DIMENSIONS, QVariant(kTargetsAskCouplingLength));
        return true;
    }
    return false;
}

void CSHCouplingTargets::UpdateControl()
{
    CBCoupling* coupling = TargetsCurrentCoupling();
    CBTarget* target = coupling ? &coupling->GetTarget() : nullptr;
    // Stays false without a target, so the two-value background is used in that case.
    bool oneValue = false;
    if (target) {
        const CBBaseCoupling::ECouplingFormat format = target->GetCouplingFormat();
        oneValue = format == CBBaseCoupling::CF_ANGLE || format == CBBaseCoupling::CF_GAP;
        // Kind and name of the first and second value by format; the name
        // picks the limit message.
        CBBaseValue::ERepresentation first = CBBaseValue::REPRESENTATION_MILI_DISTANCE;
        CBBaseValue::ERepresentation second = CBBaseValue::REPRESENTATION_MILI_DISTANCE;
        const char* firstName = "g";
        const char* secondName = "o";
        // Formats whose numeric value is 0, 2, 9 or 10 make the first value an angle, and 6 makes
        // both values angles. Format 4 names the first value "o" and 5 names the second "g". All
        // others keep two milli distances named "g" then "o".
        switch (int(format)) {
        case 0:
        case 2:
        case 9:
        case 10:
            first = CBBaseValue::REPRESENTATION_ANGLE;
            break;
        case 4:
            firstName = "o";
            break;
        case 5:
            secondName = "g";
            break;
        case 6:
            first = CBBaseValue::REPRESENTATION_ANGLE;
            second = CBBaseValue::REPRESENTATION_ANGLE;
            break;
        default:
            break;
        }
        // Both directions share one representation and one name for each position, so the vertical
        // and horizontal values always match in kind.
        for (ETargetValue which : { VERTICAL_FIRST, HORIZONTAL_FIRST }) {
            m_aTargetValues[which].SetRepresenting(first);
            m_aTargetValues[which].setObjectName(QString::fromLatin1(firstName));
        }
        for (ETargetValue which : { VERTICAL_SECOND, HORIZONTAL_SECOND }) {
            m_aTargetValues[which].SetRepresenting(second);
            m_aTargetValues[which].setObjectName(QString::fromLatin1(secondName));
        }
    }
    // Runs after the representations are set, and also when the coupling is null.
    LoadTargetValues(coupling);
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(
        target && oneValue ? kTargetsBackgroundOneValue : kTargetsBackgroundTwoValues));
    UpdateResultIcons(coupling);
    UpdateCouplingPictures(coupling);
    if (m_pTargetsDimensions) {
        // The fields are always removed, and added back only for a coupling with a target, so
        // without one the control is left empty.
        m_pTargetsDimensions->RemoveDimensions();
        if (target) {
            AddTargetFields(target);
            m_pTargetsDimensions->SetBackgroundPixmap(
                IsTargetsEnabled() ? QPixmap() : CDSDisplayScheme::GetPixmap(kTargetsVeil));
        }
        m_pTargetsDimensions->update();
    }
    // The captions and title are rewritten last, for the coupling that is current now.
    OnLanguageChange();
}

void CSHCouplingTargets::SetTargetsEnabledState(bool on)
{
    if (m_pPBEnableButton) {
        // The button text, the hint, the field dimming and the veil picture all depend on the
        // button; without it none of them change, though the coupling and the pictures below still
        // do.
        m_pPBEnableButton->SetEnabledFlag(on);
        m_pPBEnableButton->setText(CITranslator::Str(on ? 1992 : 1994));
        m_pPBEnableButton->SetHintText(CITranslator::Str(on ? 1993 : 1995));
        m_pPBEnableButton->update();
        if (m_pTargetsDimensions) {
            m_pTargetsDimensions->SetDimMode(!on);
            m_pTargetsDimensions->SetBackgroundPixmap(
                on ? QPixmap() : CDSDisplayScheme::GetPixmap(kTargetsVeil));
            m_pTargetsDimensions->update();
        }
    }
    CBCoupling* coupling = TargetsCurrentCoupling();
    // The state is stored on the coupling and read back by IsTargetsEnabled, so each coupling
    // keeps its own state, which ShowCouplingState reads again after a switch.
    if (coupling)
        coupling->SetTargetsEnabled(on);
    if (m_pLVerticalIcon && m_pLHorizontalIcon) {
        CSHTrainController* trains = TargetsTrains();
        const bool verticalTrain = trains && trains->IsVerticalTrain();
        QPixmap vertical = CDSDisplayScheme::GetPixmap(
            verticalTrain ? kTargetsIconVerticalTrainVertical : kTargetsIconVertical);
        QPixmap horizontal = CDSDisplayScheme::GetPixmap(
            verticalTrain ? kTargetsIconVerticalTrainHorizontal : kTargetsIconHorizontal);
        // When targets are off, both direction icons are drawn at half opacity, 128.
        if (!on) {
            CJXPainter::ApplyOpacityToPixmap(vertical, kTargetsHalfOpacity);
            CJXPainter::ApplyOpacityToPixmap(horizontal, kTargetsHalfOpacity);
        }
        m_pLVerticalIcon->setPixmap(vertical);
        m_pLHorizontalIcon->setPixmap(horizontal);
    }
    m_pLHorizontalTarget->setEnabled(on);
    m_pLVerticalTarget->setEnabled(on);
    if (coupling) {
        UpdateCouplingPictures(coupling);
        UpdateResultIcons(coupling);
    }
}

bool CSHCouplingTargets::IsTargetsEnabled() const
{
    CBCoupling* coupling = TargetsCurrentCoupling();
    return coupling && coupling->IsTargetEnabled();
}

void CSHCouplingTargets::slotEnableButtonClicked()
{
    // The button toggles from the coupling's stored state, not from the button's own flag.
    if (IsTargetsEnabled()) {
        SetTargetsEnabledState(false);
        if (m_pTargetsDimensions)
            m_pTargetsDimensions->InvalidateContents();
        return;
    }
    SetTargetsEnabledState(true);
    if (m_pTargetsDimensions) {
        // Switching targets on puts focus on the first field.
        m_pTargetsDimensions->SetFocusedElement(0);
        m_pTargetsDimensions->setFocus(Qt::OtherFocusReason);
    }
}

void CSHCouplingTargets::slotFocusedNextPrevChild(bool a_bNext)
{
    if (!m_pTargetsDimensions)
        return;
    // Backwards the last field: the fourth, or the second of a one-value format.
    const int last = std::min(int(HORIZONTAL_SECOND), m_pTargetsDimensions->GetNumberOfElements() - 1);
    // With no fields, GetNumberOfElements() - 1 is -1, and max clamps it to 0.
    m_pTargetsDimensions->SetFocusedElement(a_bNext ? 0 : std::max(0, last));
}

bool CSHCouplingTargets::IsTargetsSideOne(bool withFlippedTrain) const
{
    CBCoupling* coupling = TargetsCurrentCoupling();
    // Only a short flex coupling has a targets side; every other coupling answers false.
    if (!coupling || coupling->GetCouplingType() != CBBaseCoupling::CT_SHORT_FLEX)
        return false;
    if (coupling->GetTarget().GetSide() == CBTarget::SIDE_1)
        return true;
    // With withFlippedTrain set, a flipped train also counts as side one, even when the target is
    // on side 0.
    if (withFlippedTrain) {
        CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
        return train && train->IsTrainFlipped();
    }
    return false;
}

void CSHCouplingTargets::ToggleTargetsSide()
{
    CBCoupling* coupling = TargetsCurrentCoupling();
    if (!coupling || coupling->GetCouplingType() != CBBaseCoupling::CT_SHORT_FLEX)
        return;
    // Flips both the stored side and the short flex targets, then redraws the title and the
    // fields; other coupling types are left untouched.
    CSHTrainController::FlipStoredTargetsSide();
    CSHTrainController::FlipShortFlexTargets();
    OnLanguageChange();
    UpdateControl();
}
