/*
 * Shows the current coupling's target as dial gauge readings and turns the entered readings back
 * into the target. Opening loads the readings from the target's angles and offsets through a
 * working gauge setup taken from the train, with its sags cleared. A true window parameter instead
 * keeps the readings already in the measurement. Closing rebuilds that setup and, when every
 * reading is present, writes the computed angles and offsets into the target. m_bCancelled stops
 * that write; it is set by the cancel command and cleared on each opening, by the enable button
 * and by the setup, accept and fallback commands.
 */
#include "apps/shaft/setup/CSHTargetsAsDialGauge.h"

#include "apps/shaft/results/CSHTargetsAsDialGaugeControl.h"
#include "apps/shaft/setup/CSHTargetsAsDialGaugeSetup.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXButton.h"
#include "frame/widgets/CJXEnableDisableButton.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBDialGaugeBase.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QChar>
#include <QGridLayout>
#include <QIcon>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVariant>

namespace {

const long kDialGaugeScreenSetupIcon = 0x800902A;
const long kDialGaugeScreenSetupValue = 0x800900F;
const long kDialGaugeScreenYes = 0x4003004;
const long kDialGaugeScreenCancel = 0x4003006;
const long kDialGaugeScreenNextCoupling = 0x800901A;
// The framework's default time-out.
const int kDialGaugeScreenDefaultTimeout = -1;

CSHTrainController* DialGaugeScreenTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

bool DialGaugeScreenSelectionAvailable()
{
    CSHTrainController* trains = DialGaugeScreenTrains();
    return trains && trains->IsSelectionTypeAvailable();
}

// The document view's current coupling, or null without a train controller.
CBCoupling* DialGaugeScreenCoupling()
{
    return DialGaugeScreenTrains() ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT)
                                   : nullptr;
}

// Angle and offset of one direction of the coupling as a whole; the
// undefined value where the target has none.
void DialGaugeScreenRead(CBTarget& target, EDirection direction, double& angle, double& offset)
{
    // Both start undefined and go back to undefined when a read fails. A failed read therefore
    // yields the undefined value, whatever the call left in the variable.
    angle = CJXUnit::UNDEFINED_VALUE;
    offset = CJXUnit::UNDEFINED_VALUE;
    if (!target.GetAngle(angle, direction, CBTarget::SIDE_WHOLE))
        angle = CJXUnit::UNDEFINED_VALUE;
    if (!target.GetOffset(offset, direction, CBTarget::SIDE_WHOLE))
        offset = CJXUnit::UNDEFINED_VALUE;
}

// False at the first position whose axial or radial reading is undefined. True only when both are
// defined at every position from 0 to NUMBER_OF_READINGS - 1.
bool DialGaugeScreenAllReadingsEntered(CBDialGaugeMeasurement& measurement)
{
    for (int k = 0; k < CBDialGaugeBase::NUMBER_OF_READINGS; ++k) {
        const CBDialGaugeBase::EReadingPosition position = CBDialGaugeBase::EReadingPosition(k);
        if (!measurement.GetReadingAxial(position).IsDefined()
            || !measurement.GetReadingRadial(position).IsDefined())
            return false;
    }
    return true;
}

} // namespace

void Ui_CSHTargetsAsDialGauge::setupUi(CJXWindow* CSHTargetsAsDialGauge)
{
    if (CSHTargetsAsDialGauge->objectName().isEmpty())
        CSHTargetsAsDialGauge->setObjectName(QStringLiteral("CSHTargetsAsDialGauge"));
    CSHTargetsAsDialGauge->resize(167, 113);
    gridLayout = new QGridLayout(CSHTargetsAsDialGauge);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pTargetsAsDialGaugeControl = new CSHTargetsAsDialGaugeControl(CSHTargetsAsDialGauge, {});
    m_pTargetsAsDialGaugeControl->setObjectName(QStringLiteral("m_pTargetsAsDialGaugeControl"));
    // The enable button is a child of the control, not of the grid, so it is placed over the
    // control.
    m_pPBEnableButton = new CJXEnableDisableButton(m_pTargetsAsDialGaugeControl, "m_pPBEnableButton");
    m_pPBEnableButton->setObjectName(QStringLiteral("m_pPBEnableButton"));
    m_pPBEnableButton->setGeometry(QRect(QPoint(20, 10), QPoint(106, 38)));
    gridLayout->addWidget(m_pTargetsAsDialGaugeControl, 0, 0, 1, 1);
    retranslateUi(CSHTargetsAsDialGauge);
    // The form is sized to at least 167 by 113, and grows to the minimum size hint when that is
    // larger.
    const QSize size = QSize(167, 113).expandedTo(CSHTargetsAsDialGauge->minimumSizeHint());
    CSHTargetsAsDialGauge->resize(size);
    QMetaObject::connectSlotsByName(CSHTargetsAsDialGauge);
}

void Ui_CSHTargetsAsDialGauge::retranslateUi(CJXWindow* CSHTargetsAsDialGauge)
{
    CSHTargetsAsDialGauge->setWindowTitle(QApplication::translate("CSHTargetsAsDialGauge", "MyWindow"));
}

CSHTargetsAsDialGauge::CSHTargetsAsDialGauge(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
{
    setupUi(this);
    // The form is smaller than the display; the screen keeps the display's size.
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
}

CSHTargetsAsDialGauge::~CSHTargetsAsDialGauge() = default;

bool CSHTargetsAsDialGauge::OnHardKey(int key)
{
    if (key == WIDGET_KEY_HARD_FIRST + 1) {
        SwitchTo(WINDOW_COUPLING_TARGETS, QVariant());
        return true;
    }
    return CSHWindow::OnHardKey(key);
}

void CSHTargetsAsDialGauge::WindowCreated()
{
    CJXWindow::WindowCreated();
    if (m_pTargetsAsDialGaugeControl)
        m_pTargetsAsDialGaugeControl->show();
}

void CSHTargetsAsDialGauge::PrepareWorkingSetup(CBCoupling* coupling)
{
    // Cleared first, so without a document train the measurement gets a cleared setup.
    m_WorkingSetup.ClearSetup();
    if (CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT))
        m_WorkingSetup = train->GetTrainProperties().GetGaugeSetup();
    // Targets are readings without sag; an undefined sag counts 0.
    m_WorkingSetup.GetSag(CBDialGaugeSetup::SAG_AXIAL) = CJXUnit::UNDEFINED_VALUE;
    m_WorkingSetup.GetSag(CBDialGaugeSetup::SAG_RADIAL) = CJXUnit::UNDEFINED_VALUE;
    if (!m_pTargetsAsDialGaugeControl)
        return;
    // The measurement receives the working setup and the coupling, or no coupling when null is
    // passed.
    CBDialGaugeMeasurement* measurement = m_pTargetsAsDialGaugeControl->GetMeasurement();
    measurement->SetGaugeSetup(m_WorkingSetup);
    if (coupling)
        measurement->SetCoupling(coupling);
    else
        measurement->SetCoupling(nullptr);
}

void CSHTargetsAsDialGauge::LoadReadings(bool fromTargets)
{
    SelectCouplingNavigation();
    // m_pTarget stays null unless a coupling is found, and WindowClose writes back only when it is
    // set.
    m_pTarget = nullptr;
    CBCoupling* coupling = DialGaugeScreenCoupling();
    if (!m_pTargetsAsDialGaugeControl || !coupling)
        return;
    CBTarget& target = coupling->GetTarget();
    m_pTarget = &target;
    PrepareWorkingSetup(coupling);
    CBDialGaugeMeasurement* measurement = m_pTargetsAsDialGaugeControl->GetMeasurement();

    // With fromTargets false, the readings already in the measurement stay; only the setup and
    // coupling are renewed.
    if (fromTargets) {
        double angleX = CJXUnit::UNDEFINED_VALUE;
        double offsetX = CJXUnit::UNDEFINED_VALUE;
        double angleY = CJXUnit::UNDEFINED_VALUE;
        double offsetY = CJXUnit::UNDEFINED_VALUE;
        const CBBaseCoupling::ECouplingType type = coupling->GetCouplingType();
        const CBTarget::ECouplingSide side = target.GetSide();
        // For a short flexible coupling whose target belongs to one side, the other side is zeroed
        // on a copy. The whole-coupling values then come from this side alone, and the target
        // itself is left untouched.
        if (type == CBBaseCoupling::CT_SHORT_FLEX && (side == CBTarget::SIDE_0 || side == CBTarget::SIDE_1)) {
            // The readings show this side's target alone.
            CBTarget copy(&target, nullptr, nullptr);
            const CBTarget::ECouplingSide other
                = side == CBTarget::SIDE_0 ? CBTarget::SIDE_1 : CBTarget::SIDE_0;
            copy.SetValues(0.0, 0.0, DIRECTION_X, other);
            copy.SetValues(0.0, 0.0, DIRECTION_Y, other);
            DialGaugeScreenRead(copy, DIRECTION_X, angleX, offsetX);
            DialGaugeScreenRead(copy, DIRECTION_Y, angleY, offsetY);
        } else {
            DialGaugeScreenRead(target, DIRECTION_X, angleX, offsetX);
            DialGaugeScreenRead(target, DIRECTION_Y, angleY, offsetY);
        }
        // Offsets are forced to 0 for single plain and cardan couplings before the readings are
        // computed.
        if (type == CBBaseCoupling::CT_SINGLE_PLAIN || type == CBBaseCoupling::CT_CARDAN) {
            offsetX = 0.0;
            offsetY = 0.0;
        }
        // Readings are computed only with a document train and a defined setup. A failed
        // computation returns before the control is refreshed.
        if (CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT)
            && m_WorkingSetup.IsDialGaugeSetupDefined()
            && !measurement->CalculateValuesFromCouplingResults(angleX, angleY, offsetX, offsetY))
            return;
    }
    double scratch = 0.0;
    measurement->GetAngle(scratch, DIRECTION_X);
    measurement->GetOffset(scratch, DIRECTION_X);
    measurement->GetAngle(scratch, DIRECTION_Y);
    measurement->GetOffset(scratch, DIRECTION_Y);
    m_pTargetsAsDialGaugeControl->UpdateControl();
}

void CSHTargetsAsDialGauge::WindowOpen()
{
    // Each visit starts uncancelled: an earlier cancel must not drop this one.
    m_bCancelled = false;
    CJXWindow::WindowOpen();
    OnLanguageChange();
    // A true parameter keeps the readings; an absent or false one loads them from the target.
    LoadReadings(!GetParameter().toBool());
    if (m_pPBEnableButton) {
        m_pPBEnableButton->move(0, 0);
        m_pPBEnableButton->SetTextRect(QRect(QPoint(35, 0), QPoint(304, 43)));
        m_pPBEnableButton->SetHintText(CITranslator::Str(2040));
        m_pPBEnableButton->setEnabled(true);
        m_pPBEnableButton->ShowTextAlways(true);
        // Connected on each opening and disconnected in WindowClose, so repeated visits do not
        // stack connections.
        connect(m_pPBEnableButton, &CJXButton::signalFocusedNextPrevChild, this,
            &CSHTargetsAsDialGauge::slotFocusedNextPrevChild);
        connect(m_pPBEnableButton, &QAbstractButton::clicked, this,
            &CSHTargetsAsDialGauge::slotEnableButtonClicked);
        m_pPBEnableButton->setFocus(Qt::OtherFocusReason);
    }
    // Focus ends on the control, because it is given after the button's.
    if (m_pTargetsAsDialGaugeControl) {
        m_pTargetsAsDialGaugeControl->SetFocusInLoop(false);
        m_pTargetsAsDialGaugeControl->setFocus(Qt::OtherFocusReason);
    }
    RenewButton();
}

void CSHTargetsAsDialGauge::WindowClose()
{
    if (m_pPBEnableButton) {
        disconnect(m_pPBEnableButton, &CJXButton::signalFocusedNextPrevChild, this,
            &CSHTargetsAsDialGauge::slotFocusedNextPrevChild);
        disconnect(m_pPBEnableButton, &QAbstractButton::clicked, this,
            &CSHTargetsAsDialGauge::slotEnableButtonClicked);
    }
    // Nothing is written when cancelled, when no target was loaded or when there is no control.
    if (!m_bCancelled && m_pTarget && m_pTargetsAsDialGaugeControl) {
        // Rebuilt from the train's gauge setup and the current coupling at closing, so the setup
        // in force at that moment is used.
        PrepareWorkingSetup(DialGaugeScreenCoupling());
        CBDialGaugeMeasurement* measurement = m_pTargetsAsDialGaugeControl->GetMeasurement();
        double angleX = 0.0;
        double offsetX = 0.0;
        double angleY = 0.0;
        double offsetY = 0.0;
        // Every reading must be there: one left empty would count as 0.
        const bool computed = measurement->IsDialGaugeSetupDefined()
            && DialGaugeScreenAllReadingsEntered(*measurement) && measurement->GetAngle(angleX, DIRECTION_X)
            && measurement->GetOffset(offsetX, DIRECTION_X) && measurement->GetAngle(angleY, DIRECTION_Y)
            && measurement->GetOffset(offsetY, DIRECTION_Y);
        // The && chain stops at the first step that fails. The warning is then shown, and the
        // target keeps its old angles and offsets.
        if (computed) {
            // The measurement is stopped before its values go into the target.
            measurement->StopMeasurement();
            m_pTarget->SetAngleAndOffset(*measurement);
        } else {
            CJXMessageBox::Warn(
                QApplication::activeWindow(), CITranslator::Str(2249), kDialGaugeScreenDefaultTimeout, false);
        }
    }
    CJXWindow::WindowClose();
}

void CSHTargetsAsDialGauge::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    const int index = DialGaugeScreenTrains()
        ? CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT)
        : -1;
    // The title names the coupling only for an index above 0 with selection available. '1' + index
    // / 2 gives '1' for index 1 and '2' for index 3.
    if (DialGaugeScreenSelectionAvailable() && index > 0)
        SetTitle(CITranslator::Str(2251).arg(QChar('1' + index / 2), 0, QChar(' ')));
    else
        SetTitle(CITranslator::Str(2131));
    RenewButton();
}

void CSHTargetsAsDialGauge::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(MENU_SETUP, CITranslator::Str(2125), CITranslator::Str(2126),
        QIcon(CDSDisplayScheme::GetPixmap(kDialGaugeScreenSetupIcon)), kDialGaugeScreenSetupValue, -1);
    menu.AddItem(MENU_ACCEPT, CITranslator::Str(2127), CITranslator::Str(2128),
        QIcon(CDSDisplayScheme::GetPixmap(kDialGaugeScreenYes)), kDialGaugeScreenYes, -1);
    menu.AddItem(MENU_CANCEL, CITranslator::Str(2129), CITranslator::Str(2130),
        QIcon(CDSDisplayScheme::GetPixmap(kDialGaugeScreenCancel)), kDialGaugeScreenCancel, -1);
    if (DialGaugeScreenSelectionAvailable())
        menu.AddItem(MENU_NEXT_COUPLING, CITranslator::Str(1824), CITranslator::Str(1825),
            QIcon(CDSDisplayScheme::GetPixmap(kDialGaugeScreenNextCoupling)), kDialGaugeScreenNextCoupling,
            -1);
    // Setup is the default entry, and next coupling appears only when selection is available.
    menu.SetDefaultItem(MENU_SETUP);
}

void CSHTargetsAsDialGauge::OnMenu(int command)
{
    // Every command except cancel and next coupling clears the cancel mark, so only a cancel just
    // before leaving suppresses the write in WindowClose.
    switch (command) {
    case MENU_SETUP:
        m_bCancelled = false;
        SwitchTo(WINDOW_DIAL_GAUGE_SETUP, QVariant());
        return;
    case MENU_ACCEPT:
        m_bCancelled = false;
        SwitchTo(WINDOW_COUPLING_TARGETS, QVariant());
        return;
    case MENU_CANCEL:
        m_bCancelled = true;
        SwitchTo(WINDOW_COUPLING_TARGETS, QVariant());
        return;
    case MENU_NEXT_COUPLING:
        SwitchToNextElement();
        return;
    default:
        m_bCancelled = false;
        CSHWindow::OnMenu(command);
    }
}

// Does nothing without selection available. Otherwise it moves on, reloads the readings from the
// new coupling's target and renews the title.
void CSHTargetsAsDialGauge::SwitchToNextElement()
{
    if (!DialGaugeScreenSelectionAvailable())
        return;
    CSHWindow::SwitchToNextElement();
    LoadReadings(true);
    OnLanguageChange();
}

void CSHTargetsAsDialGauge::RenewButton()
{
    // Shows the train's gauge setup type on the enable button; nothing happens without the button
    // or a document train.
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (!m_pPBEnableButton || !train)
        return;
    CSHTargetsAsDialGaugeSetup::ShowSetupType(
        m_pPBEnableButton, int(train->GetTrainProperties().GetGaugeSetup().GetGaugeSetupType()));
}

void CSHTargetsAsDialGauge::slotFocusedNextPrevChild(bool a_bNext)
{
    CSHTargetsAsDialGaugeControl* control = m_pTargetsAsDialGaugeControl;
    if (!control)
        return;
    // Leaving the button forward focuses the control's first element, and leaving it backward
    // focuses the last. qMax keeps 0 when the control has no elements.
    control->SetFocusedElement(a_bNext ? 0 : qMax(0, control->GetNumberOfElements() - 1));
}

void CSHTargetsAsDialGauge::slotEnableButtonClicked()
{
    // Acts like the setup command.
    m_bCancelled = false;
    SwitchTo(WINDOW_DIAL_GAUGE_SETUP, QVariant());
}
