/*
 * Runs the dimensions screen of the machine train around a full-machine train control. It leads
 * the user through undefined dimensions coupling by coupling, and may then jump to a window held
 * in m_nNextWindow. That window comes from the opening parameter, from a results request or from
 * the pipe-strain entry, and slotAllDimensionsDefined and slotDimensionModified use it up. Before
 * the selected coupling changes or the screen closes, CommitShownElements copies distances to the
 * measurements and rescales soft-foot values when a machine's recorded foot span has changed. The
 * menu adds, deletes, flips and orients machines and picks the sensor family. A detected sensor of
 * another family prompts a question. A serial cable is probed by a one-shot timer and a periodic
 * timer, kept PROBE_SPACING_MS apart.
 */
#include "apps/shaft/setup/CSHDimensions.h"

#include "apps/shaft/shell/CSHProfileValues.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "apps/shaft/traincontrol/CSHFullMachineTrainControl.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/popups/CJXMovieMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QIcon>
#include <QMutexLocker>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimerEvent>
#include <QVariantList>

#include <cmath>
#include <utility>

namespace {

// Sentinel for undefined values; spans and fixation distances are compared with it using ==.
constexpr double kDimUndefined = CJXUnit::UNDEFINED_VALUE;
// Seconds of the hints and questions.
constexpr int kDimHintSeconds = 10;
constexpr int kDimCompleteHintSeconds = 4;
constexpr int kDimEditingHintSeconds = 180;
constexpr int kDimQuestionSeconds = 30;
constexpr int kDimDetectionQuestionSeconds = 10;
constexpr int kDimDefaultTimeout = -1;
// Sensor families: coupling sensor types and device types.
constexpr int kDimSensorGyrenta = 1;
// Coupling sensor types are compared with these, and the device types below with detected devices.
// AskAboutDetectedSensor maps each family to its device type and back.
constexpr int kDimSensorLumovex = 3;
constexpr int kDimSensorNewGyrenta = 6;
constexpr int kDimDeviceBrixel = 1;
constexpr int kDimDeviceGyrenta = 2;
constexpr int kDimDeviceVeskGyr = 14;
// The detection has finished.
constexpr int kDimDetectionFinished = 3;
// Train sizes of the add-machine entry.
constexpr int kDimMostElementsToAdd = 10;
// Below 8 elements the add-machine entry uses one text and from 8 on the other; at 10 or more no
// add entry is offered.
constexpr int kDimElementsForShortText = 8;
constexpr int kDimFontCode = 12;

// Null when CheckInstance reports no controller, so every helper below can return null.
CSHTrainController* DimTrains()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

CBTrain* DimTrain()
{
    return DimTrains() ? CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT) : nullptr;
}

CBCoupling* DimCurrentCoupling()
{
    return DimTrains() ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT) : nullptr;
}

// Null for an index outside the train, for an element that is not a machine, or when the cast
// fails.
CBMachine* DimMachineAt(CBTrain* train, int index)
{
    if (!train || index < 0 || index >= train->GetNumberOfElements())
        return nullptr;
    CBTrainElement* element = train->GetElementAt(index);
    if (!element || element->GetElementType() != CBTrainElement::ELEMENT_TYPE_MACHINE)
        return nullptr;
    return qobject_cast<CBMachine*>(element);
}

CSAApplicationProfile* DimProfile()
{
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance() : nullptr;
}

// 0 without a profile, so callers treat that case like the lowest level: a short hint instead of a
// yes/no question.
int DimWorkflowLevel()
{
    CSAApplicationProfile* profile = DimProfile();
    return profile ? profile->GetWorkflowAssistantLevel() : 0;
}

// The sensor model when one exists; a screen never makes one.
CMDSensorModel* DimSensorModel()
{
    // Reads the shared pointer under its own lock; the result may be null.
    QMutexLocker lock(&CMDSensorModel::s_LockPrivate);
    return CMDSensorModel::s_pInstancePrivate;
}

// The coupling must not be null; DimNeedsCouplingLength tests that before calling it.
bool DimIsSpacerOrCardan(const CBCoupling* coupling)
{
    const int type = coupling->GetCouplingType();
    return type == CBBaseCoupling::CT_SPACER || type == CBBaseCoupling::CT_CARDAN;
}

bool DimNeedsCouplingLength(CBCoupling* coupling)
{
    return coupling && DimIsSpacerOrCardan(coupling) && !coupling->GetCouplingLength().IsDefined();
}

// The windows that need a coupling length before they can be opened from here.
bool DimAsksCouplingLength(int window)
{
    return window == CSHDimensions::WINDOW_COUPLING_TARGETS || window == CSHDimensions::WINDOW_TOLERANCE_TABLE
        || window == CSHDimensions::WINDOW_COUPLING_TOLERANCES;
}

// Foot span of a machine: last fixation distance minus the first, or
// undefined when the element is no machine or a distance is missing.
double DimMachineSpan(CBTrain* train, int index)
{
    // For example, feet at 100 and 450 give 350. A machine with one fixation gives 0, since first
    // and last are the same.
    CBMachine* machine = DimMachineAt(train, index);
    if (!machine || machine->GetNumberOfFixations() < 1)
        return kDimUndefined;
    const double first = machine->GetFixationDistance(0, true);
    const double last = machine->GetFixationDistance(machine->GetNumberOfFixations() - 1, true);
    if (first == kDimUndefined || last == kDimUndefined)
        return kDimUndefined;
    return last - first;
}

int DimCouplingCount(CBTrain* train)
{
    // With no train the walk assumes 2 couplings.
    return train ? int(train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING)) : 2;
}

QIcon DimIcon(long id)
{
    return QIcon(CDSDisplayScheme::GetPixmap(id));
}

// An integer of the window parameter; false for any other type.
bool DimIntegerOf(const QVariant& value, int& number)
{
    // Only integer meta-types pass. A string such as "5" is rejected even though toInt would
    // convert it.
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        break;
    default:
        return false;
    }
    bool ok = false;
    number = value.toInt(&ok);
    return ok;
}

} // namespace

// One grid cell with no margins, holding the train control.
void Ui_CSHDimensions::setupUi(QWidget* CSHDimensions)
{
    if (CSHDimensions->objectName().isEmpty())
        CSHDimensions->setObjectName(QStringLiteral("CSHDimensions"));
    CSHDimensions->resize(167, 113);
    gridLayout = new QGridLayout(CSHDimensions);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pTrainControl = new CSHFullMachineTrainControl(CSHDimensions);
    m_pTrainControl->setObjectName(QStringLiteral("m_pTrainControl"));
    gridLayout->addWidget(m_pTrainControl, 0, 0, 1, 1);
    retranslateUi(CSHDimensions);
    CSHDimensions->resize(QSize(167, 113).expandedTo(CSHDimensions->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CSHDimensions);
}

void Ui_CSHDimensions::retranslateUi(QWidget* CSHDimensions)
{
    CSHDimensions->setWindowTitle(QCoreApplication::translate("CSHDimensions", "MyWindow"));
}

CSHDimensions::CSHDimensions(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
    , m_nNextWindow(-1)
    , m_bAnnounceCompletion(false)
    , m_bCouplingDistancesDefined(false)
    , m_bCableProbing(false)
    , m_nProbeTimerId(0)
    , m_tLastCableProbe(-1)
    , m_dLeftMachineSpan(kDimUndefined)
    , m_dRightMachineSpan(kDimUndefined)
{
    // The first probe is a single shot after PROBE_FIRST_DELAY_MS. m_tLastCableProbe at -1 means
    // no probe has run yet.
    m_FirstProbe.setSingleShot(true);
    m_FirstProbe.setInterval(PROBE_FIRST_DELAY_MS);
    connect(&m_FirstProbe, &QTimer::timeout, this, &CSHDimensions::slotProbeCable);
    setupUi(this);
}

CSHDimensions::~CSHDimensions() = default;

// Keys

bool CSHDimensions::OnHardKey(int key)
{
    switch (key) {
    // These keys are consumed and do nothing on this screen.
    case WIDGET_KEY_BACK:
    case WIDGET_KEY_FIRST_SCREEN:
        return true;
    case WIDGET_KEY_SECOND_SCREEN:
        // The coupling shown is made the selected one before moving to the measurement screen.
        if (m_pTrainControl)
            m_pTrainControl->SelectShownCoupling();
        SwitchTo(WINDOW_MEASUREMENT, QVariant());
        return true;
    case WIDGET_KEY_THIRD_SCREEN:
        RequestResults();
        return true;
    case WIDGET_KEY_CLEAR:
        DeleteFocusedMachine();
        return true;
    default:
        return CSHWindow::OnHardKey(key);
    }
}

bool CSHDimensions::OnJoystickLong(int key)
{
    // Commits first, even on the early returns below, and consumes every key.
    CommitShownElements();
    CSHTrainController* trains = DimTrains();
    if (!trains || !trains->IsSelectionTypeAvailable())
        return true;
    if (key != WIDGET_KEY_LONG_LEFT && key != WIDGET_KEY_LONG_RIGHT)
        return true;
    // Stepping cancels any pending jump.
    m_nNextWindow = -1;
    trains->SetSelectionType(CSHTrainController::SELECTION_COUPLINGS);
    if (m_pTrainControl)
        m_pTrainControl->SelectShownCoupling();
    if (key == WIDGET_KEY_LONG_LEFT)
        trains->SelectPreviousElementCyclic();
    else
        trains->SelectNextElementCyclic();
    if (m_pTrainControl)
        m_pTrainControl->RefreshFocusingCoupling();
    OnLanguageChange();
    // The shown machines change with the coupling, so their spans are recorded again for the next
    // commit.
    RecordMachineSpans();
    return true;
}

bool CSHDimensions::SwitchTo(int id, QVariant parameter)
{
    // Clearing the flag stops slotShowEditingHint, which needs it, from showing after the user
    // leaves. The base result tells callers whether the switch was refused.
    CJXFileController::SetJustInitialised(false);
    return CJXWindow::SwitchTo(id, parameter);
}

// Opening and closing

void CSHDimensions::WindowCreated()
{
    CJXWindow::WindowCreated();
    if (m_pTrainControl)
        m_pTrainControl->show();
}

void CSHDimensions::WindowOpen()
{
    CSHWindow::WindowOpen();
    if (CSHTrainController* trains = DimTrains())
        trains->SelectElementType(CSHTrainController::SELECTION_ANY);
    if (!m_pTrainControl)
        return;

    // When just initialised, the control is refreshed while hidden and only then shown.
    if (CJXFileController::GetJustInitialised())
        m_pTrainControl->hide();
    m_pTrainControl->MarkSensorDistancesRed(false);
    m_pTrainControl->Refresh();
    m_pTrainControl->show();
    m_pTrainControl->setFocus(Qt::OtherFocusReason);
    // ConnectControl disconnects first, so opening again does not double the connections.
    ConnectControl();
    // Cleared before the parameter may set it again.
    m_nNextWindow = -1;

    bool walk = false;
    bool hintShown = false;
    const QVariant parameter = GetParameter();
    int number = 0;
    // A bare integer names the next window and may start the walk. A list holds an integer and a
    // word; its integer never starts the walk.
    if (DimIntegerOf(parameter, number)) {
        TakeIntegerParameter(number, true, walk);
    } else if (parameter.userType() == QMetaType::QVariantList) {
        const QVariantList list = parameter.toList();
        const QString word = list.size() >= 2 ? list.at(1).toString() : QString();
        // "sensorchanged" refreshes the whole control with an info hint; "changesensor" refreshes
        // around the coupling with a warning. Both mark the sensor distances red.
        const bool changed = word == QLatin1String("sensorchanged");
        const bool change = word == QLatin1String("changesensor");
        // A list needs its word; anything else counts as no parameter.
        if (changed || change) {
            if (DimIntegerOf(list.at(0), number))
                TakeIntegerParameter(number, false, walk);
            m_pTrainControl->MarkSensorDistancesRed(true);
            if (changed) {
                m_pTrainControl->Refresh();
                ShowHintMessage(CITranslator::Str(3430), kDimHintSeconds);
            } else {
                m_pTrainControl->RefreshFocusingCoupling();
                ShowHintWarning(CITranslator::Str(3444), kDimHintSeconds);
            }
            hintShown = true;
        }
    }

    bool undefined;
    // The walk steps through the couplings to the first one with an undefined dimension; the true
    // flag passed to editing follows the walk.
    if (walk) {
        WalkToUndefinedDimension();
        m_pTrainControl->EditUndefinedDimension(true);
        undefined = m_pTrainControl->IsAnyDimensionUndefined();
    } else {
        m_pTrainControl->EditUndefinedDimension(false);
        undefined = m_pTrainControl->IsAnyDimensionUndefined();
    }

    OnLanguageChange();
    // Baseline for slotDimensionModified, which reacts only when the distances turn from undefined
    // to defined.
    m_bCouplingDistancesDefined = CSHTrainController::AreCurrentCouplingDistancesDefined();

    // The editing hint; "SYS_ASKSENSORFIRMWARE" other than 1 keeps it away.
    const int askFirmware = CSHProfileInt("SYS_ASKSENSORFIRMWARE", -1);
    // A missing key (-1) or 1 lets the hint show; any other value, for example 0, suppresses it.
    const bool suppressed = askFirmware != -1 && askFirmware != 1;
    // The editing hint is delayed by STEP_DELAY_MS and completion is announced later. Otherwise
    // the announcement is armed only while something is still undefined, and an existing hint is
    // hidden unless a parameter hint was just shown.
    if (!hintShown && undefined && !suppressed) {
        m_bAnnounceCompletion = true;
        QTimer::singleShot(STEP_DELAY_MS, this, &CSHDimensions::slotShowEditingHint);
    } else {
        m_bAnnounceCompletion = m_pTrainControl->IsAnyDimensionUndefined();
        if (!hintShown)
            HideHint();
    }

    RecordMachineSpans();
    StartCableProbing();
}

void CSHDimensions::TakeIntegerParameter(int value, bool chooseWalk, bool& walk)
{
    // Zero and negative values are ignored and leave m_nNextWindow at -1.
    if (value <= 0)
        return;
    m_nNextWindow = value;
    // For windows that need a coupling length, the length field is put up for editing only when it
    // is missing. The walk is never started from here.
    if (DimAsksCouplingLength(value)) {
        CBCoupling* coupling = DimCurrentCoupling();
        if (DimNeedsCouplingLength(coupling)) {
            m_pTrainControl->SetFocusedElement(
                int(coupling->GetCouplingSensorType()) == kDimSensorGyrenta ? 1 : 2);
            m_pTrainControl->Refresh();
            m_pTrainControl->EditDimension();
        }
        return;
    }
    m_pTrainControl->FocusFirstDimension();
    m_pTrainControl->Refresh();
    // The walk starts only if the caller chose it; list parameters pass false.
    walk = chooseWalk;
}

bool CSHDimensions::WalkToUndefinedDimension()
{
    const int couplings = DimCouplingCount(DimTrain());
    // At most one step per coupling, so the loop ends even when no coupling has an undefined
    // dimension. The result says whether one was found.
    for (int i = 0; i < couplings && !m_pTrainControl->IsAnyDimensionUndefined(); ++i)
        SwitchToNextElement();
    return m_pTrainControl->IsAnyDimensionUndefined();
}

void CSHDimensions::WindowClose()
{
    // Both timers stop before the commit. The periodic id is reset to 0 so StartCableProbing
    // starts it again on the next open.
    m_FirstProbe.stop();
    if (m_nProbeTimerId != 0) {
        killTimer(m_nProbeTimerId);
        m_nProbeTimerId = 0;
    }
    CommitShownElements();
    DisconnectControl();
    CJXWindow::WindowClose();
}

bool CSHDimensions::CanClose()
{
    // Commits the shown elements and never refuses to close.
    CommitShownElements();
    return true;
}

void CSHDimensions::ConnectControl()
{
    DisconnectControl();
    CSHFullMachineTrainControl* control = m_pTrainControl;
    // Each connection is kept in m_Connections, so DisconnectControl removes exactly these and no
    // other connection.
    m_Connections << connect(control, &CJXBDimensionsControl::signalAllDimensionsDefined, this,
        &CSHDimensions::slotAllDimensionsDefined);
    m_Connections << connect(control, &CJXBDimensionsControl::signalDimensionModified, this,
        &CSHDimensions::slotDimensionModified);
    m_Connections << connect(control, &CSHFullMachineTrainControl::signalSwitchToFlangeEdit, this,
        &CSHDimensions::slotSwitchToFlangeEdit);
    m_Connections << connect(control, &CSHFullMachineTrainControl::signalSwitchToThermalGrowth, this,
        &CSHDimensions::slotSwitchToThermalGrowth);
    m_Connections << connect(control, &CSHFullMachineTrainControl::signalSwitchToCouplingTargets, this,
        &CSHDimensions::slotSwitchToCouplingTargets);
    m_Connections << connect(control, &CSHFullMachineTrainControl::signalSwitchSensorToLUMOVEX, this,
        &CSHDimensions::slotSwitchSensorToLUMOVEX);
    m_Connections << connect(control, &CSHFullMachineTrainControl::signalSwitchSensorToGYRENTA, this,
        &CSHDimensions::slotSwitchSensorToGYRENTA);
    m_Connections << connect(control, &CSHFullMachineTrainControl::signalSwitchSensorToNewGYRENTA, this,
        &CSHDimensions::slotSwitchSensorToNewGYRENTA);
    m_Connections << connect(control, &CSHFullMachineTrainControl::signalSwitchToToleranceTable, this,
        &CSHDimensions::slotSwitchToCouplingToleranceTable);
    m_Connections << connect(control, &CSHFullMachineTrainControl::signalSwitchToSoftFoot, this,
        &CSHDimensions::slotSwitchToSoftFoot);
    // The file-load connection is made only when a file controller exists.
    if (CJXFileController* files = CJXFileController::GetInstance())
        m_Connections << connect(files, &CJXFileController::signalLoadedBusinessObject, this,
            &CSHDimensions::slotLoadedBusinessObject);
}

void CSHDimensions::DisconnectControl()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections))
        disconnect(connection);
    m_Connections.clear();
}

// The editing walk

void CSHDimensions::slotShowEditingHint()
{
    if (!m_pTrainControl)
        return;
    // A delayed call may find another window active, so this one is activated and the control
    // focused first.
    if (QApplication::activeWindow() != this) {
        activateWindow();
        QApplication::setActiveWindow(this);
        m_pTrainControl->setFocus(Qt::OtherFocusReason);
    }
    // Shown only while the just-initialised flag is still set, so a switch made in the meantime
    // cancels the hint.
    if (CJXFileController::GetJustInitialised() && m_pTrainControl->IsAnyDimensionUndefined())
        ShowHintMessage(CITranslator::Str(1885), kDimEditingHintSeconds);
}

void CSHDimensions::slotAllDimensionsDefined()
{
    if (!m_pTrainControl)
        return;
    // Something is still undefined on the shown coupling, so editing continues there without the
    // walk.
    if (m_pTrainControl->IsAnyDimensionUndefined()) {
        m_pTrainControl->EditUndefinedDimension(false);
        return;
    }
    // The next coupling is checked before any jump, so every coupling is completed first.
    SwitchToNextElement();
    if (m_pTrainControl->IsAnyDimensionUndefined()) {
        m_pTrainControl->EditUndefinedDimension(true);
        return;
    }
    const int next = m_nNextWindow;
    // No pending window: completion is announced.
    if (next < 1) {
        m_nNextWindow = -1;
        AnnounceCompletion();
        return;
    }
    // For soft foot, the selection moves on once more and the soft-foot menu command runs;
    // m_nNextWindow stays set.
    if (next == WINDOW_SOFT_FOOT) {
        SwitchToNextElement();
        OnMenu(MENU_SOFT_FOOT);
        return;
    }
    // Cleared before switching. The dimensions window itself means stay, and the results request
    // is sent to the coupling results.
    m_nNextWindow = -1;
    if (next == WINDOW_DIMENSIONS)
        return;
    SwitchTo(next == WINDOW_RESULTS_REQUEST ? int(WINDOW_COUPLING_RESULTS) : next, QVariant());
}

void CSHDimensions::AnnounceCompletion()
{
    // Below level 2 only a short hint; otherwise a question with yes as the default, and yes goes
    // to measuring.
    if (DimWorkflowLevel() < 2) {
        ShowHintMessage(CITranslator::Str(2691), kDimCompleteHintSeconds);
        return;
    }
    if (CJXMessageBox::WorkflowAssistantYesNo(
            this, CITranslator::Str(2690), CJXMessageBox::BUTTON_YES, kDimQuestionSeconds)
        == CJXMessageBox::BUTTON_YES)
        SwitchTo(WINDOW_MEASUREMENT, QVariant());
}

void CSHDimensions::slotDimensionModified(int)
{
    CJXFileController::SetJustInitialised(false);
    // Edits made during the undefined-dimension walk are left to slotAllDimensionsDefined.
    if (!m_pTrainControl || m_pTrainControl->IsEditingUndefinedDimensions())
        return;

    // Once the length is entered on a spacer or cardan coupling, the jump to the waiting window
    // happens at once.
    if (DimAsksCouplingLength(m_nNextWindow)) {
        CBCoupling* coupling = DimCurrentCoupling();
        if (coupling && DimIsSpacerOrCardan(coupling) && coupling->GetCouplingLength().IsDefined()) {
            const int next = m_nNextWindow;
            m_nNextWindow = -1;
            SwitchTo(next, QVariant());
            return;
        }
    }

    // Reacts only when the coupling distances have just become defined. This branch returns
    // without the completion check below, whatever the level.
    if (!m_bCouplingDistancesDefined && CSHTrainController::AreCurrentCouplingDistancesDefined()) {
        if (DimWorkflowLevel() >= 2 && m_nNextWindow != WINDOW_SOFT_FOOT) {
            if (CJXMessageBox::WorkflowAssistantYesNo(
                    this, CITranslator::Str(2692), CJXMessageBox::BUTTON_YES, kDimQuestionSeconds)
                == CJXMessageBox::BUTTON_YES)
                SwitchTo(WINDOW_MEASUREMENT, QVariant());
            else
                m_bCouplingDistancesDefined = true;
        }
        return;
    }

    // The completion announcement runs once when it is armed and nothing is undefined. A no at
    // level 2 or above disarms it.
    if (m_bAnnounceCompletion && !m_pTrainControl->IsAnyDimensionUndefined()) {
        if (DimWorkflowLevel() < 2) {
            m_bAnnounceCompletion = false;
            m_bCouplingDistancesDefined = true;
            ShowHintMessage(CITranslator::Str(2691), kDimCompleteHintSeconds);
        } else if (CJXMessageBox::WorkflowAssistantYesNo(
                       this, CITranslator::Str(2690), CJXMessageBox::BUTTON_YES, kDimQuestionSeconds)
            == CJXMessageBox::BUTTON_YES) {
            SwitchTo(WINDOW_MEASUREMENT, QVariant());
        } else {
            m_bCouplingDistancesDefined = true;
            m_bAnnounceCompletion = false;
        }
    }
}

void CSHDimensions::RequestResults()
{
    if (m_pTrainControl)
        m_pTrainControl->SelectShownCoupling();
    // A successful switch ends here. A refused one leads through the missing dimensions, and
    // slotAllDimensionsDefined later maps WINDOW_RESULTS_REQUEST to the coupling results.
    if (SwitchTo(WINDOW_COUPLING_RESULTS, QVariant()) || !m_pTrainControl)
        return;
    // Refused while dimensions are missing: lead to them, then to the results.
    WalkToUndefinedDimension();
    m_nNextWindow = WINDOW_RESULTS_REQUEST;
    m_pTrainControl->FocusFirstDimension();
    m_pTrainControl->Refresh();
    m_pTrainControl->EditUndefinedDimension(true);
}

void CSHDimensions::slotLoadedBusinessObject()
{
    if (!m_pTrainControl)
        return;
    m_pTrainControl->FocusFirstDimension();
    m_pTrainControl->Refresh();
    // The editing hint comes after STEP_DELAY_MS, so the refresh settles first.
    QTimer::singleShot(STEP_DELAY_MS, this, &CSHDimensions::slotShowEditingHint);
}

// Coupling stepping and the commit of the shown elements

void CSHDimensions::SwitchToNextElement()
{
    // The commit uses the current coupling, so it has to run before the selection moves.
    CommitShownElements();
    if (CSHTrainController* trains = DimTrains()) {
        trains->SelectNextElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
        // Steps among couplings only, then widens the selection type again.
        trains->SelectElementType(CSHTrainController::SELECTION_ANY);
    }
    if (m_pTrainControl) {
        m_pTrainControl->ShowCurrentElement();
        m_pTrainControl->RefreshFocusingCoupling();
    }
    OnLanguageChange();
}

void CSHDimensions::CommitShownElements()
{
    // All three steps read the current coupling and the recorded spans; any caller must run them
    // before changing the selection.
    UpdateMeasurementDistances();
    ApplyMachineSpanChanges();
    UpdatePipeStrainDistances();
}

void CSHDimensions::UpdateMeasurementDistances()
{
    CBCoupling* coupling = DimCurrentCoupling();
    if (coupling && CSHTrainController::AreMeasurementDistancesDifferent(coupling))
        CSHTrainController::CopyDistancesToMeasurements(coupling);
}

void CSHDimensions::ApplyMachineSpanChanges()
{
    CBCoupling* coupling = DimCurrentCoupling();
    CBTrain* train = DimTrain();
    // Spans are rescaled only for the LUMOVEX sensor type.
    if (!coupling || !train || !m_pTrainControl
        || int(coupling->GetCouplingSensorType()) != kDimSensorLumovex)
        return;
    const int first = m_pTrainControl->m_nFirstShownElement;
    double* recorded[2] = { &m_dLeftMachineSpan, &m_dRightMachineSpan };
    // Side 0 is the machine at the first shown index and side 1 the one two past it. Sides without
    // a recorded span are skipped.
    for (int side = 0; side < 2; ++side) {
        if (*recorded[side] == kDimUndefined)
            continue;
        CBMachine* machine = DimMachineAt(train, first + 2 * side);
        const double span = DimMachineSpan(train, first + 2 * side);
        if (!machine || span == kDimUndefined)
            continue;
        // For example, recorded 350 and now 400 scales the soft-foot values from 350 to 400. The
        // record is then cleared, so the scaling happens once; unchanged spans stay recorded.
        if (std::fabs(span - *recorded[side]) > 1e-9) {
            CSHTrainController::ScaleSoftFootValues(machine, *recorded[side], span);
            *recorded[side] = kDimUndefined;
        }
    }
}

void CSHDimensions::UpdatePipeStrainDistances()
{
    CBCoupling* coupling = DimCurrentCoupling();
    if (coupling && CSHTrainController::ArePipeStrainDistancesDifferent(coupling))
        CSHTrainController::CopyDistancesToPipeStrainMeasurements(coupling);
}

void CSHDimensions::RecordMachineSpans()
{
    // Both are cleared first, so a missing train or control leaves nothing to rescale.
    m_dLeftMachineSpan = kDimUndefined;
    m_dRightMachineSpan = kDimUndefined;
    CBTrain* train = DimTrain();
    if (!train || !m_pTrainControl)
        return;
    const int first = m_pTrainControl->m_nFirstShownElement;
    m_dLeftMachineSpan = DimMachineSpan(train, first);
    m_dRightMachineSpan = DimMachineSpan(train, first + 2);
}

// Title

void CSHDimensions::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    if (!m_pTrainControl) {
        SetTitle(CITranslator::Str(1884));
        return;
    }
    // Two shown elements per machine step. For example, first shown 2 gives k 1, and both letters
    // of that machine fill the title.
    const int k = m_pTrainControl->m_nFirstShownElement / 2;
    SetTitle(CITranslator::Str(1883)
                 .arg(CSHTrainController::GetMachineNameLetter(k), 0, QLatin1Char(' '))
                 .arg(CSHTrainController::GetMachineLetter(k), 0, QLatin1Char(' ')));
}

// Documents

void CSHDimensions::NewFile()
{
    CSHWindow::NewFile();
    if (m_pTrainControl) {
        m_pTrainControl->FocusFirstDimension();
        m_pTrainControl->Refresh();
    }
    OnLanguageChange();
    // The editing hint comes after STEP_DELAY_MS, as after loading.
    QTimer::singleShot(STEP_DELAY_MS, this, &CSHDimensions::slotShowEditingHint);
}

void CSHDimensions::ResumeFile()
{
    CJXWindow::ResumeFile();
    if (!m_pTrainControl)
        return;
    m_pTrainControl->FocusFirstDimension();
    m_pTrainControl->Refresh();
    m_pTrainControl->show();
    m_pTrainControl->setFocus(Qt::OtherFocusReason);
}

// Jumps of the control's menus

void CSHDimensions::slotSwitchToCouplingTargets()
{
    SwitchTo(WINDOW_COUPLING_TARGETS, QVariant());
}

void CSHDimensions::slotSwitchToFlangeEdit()
{
    SwitchTo(WINDOW_FLANGE_EDIT, QVariant());
}

void CSHDimensions::slotSwitchToThermalGrowth()
{
    SwitchTo(WINDOW_THERMAL_GROWTH, QVariant());
}

void CSHDimensions::slotSwitchToSoftFoot()
{
    SwitchTo(WINDOW_SOFT_FOOT, QVariant());
}

void CSHDimensions::slotSwitchToCouplingToleranceTable()
{
    // Passes the dimensions window as the tolerance screen's parameter.
    SwitchTo(WINDOW_COUPLING_TOLERANCES, QVariant(int(WINDOW_DIMENSIONS)));
}

// Menu

void CSHDimensions::InitializeMenu(CJXMenu& menu)
{
    CBTrain* train = DimTrain();
    // Without a train the menu assumes 3 elements.
    const int n = train ? int(train->GetNumberOfElements()) : 3;
    CJXFileController* files = CJXFileController::GetInstance();
    const bool justInitialised = CJXFileController::GetJustInitialised();

    // Resume needs the just-initialised flag or a modified file, and an autosave to resume from.
    const bool resumable = justInitialised || (files && files->IsModified());
    if (resumable && files && files->IsAutosaveAvailable())
        menu.AddItem(
            MENU_RESUME, CITranslator::Str(1879), CITranslator::Str(1880), DimIcon(0x8009010), 0x8009010, 1);
    if (!justInitialised)
        menu.AddItem(
            MENU_NEW, CITranslator::Str(2189), CITranslator::Str(2190), DimIcon(0x400200A), 0x400200A, 2);
    menu.AddItem(MENU_SOFT_FOOT_OF_MACHINE, CITranslator::Str(2041), CITranslator::Str(2042),
        DimIcon(0x4000023), 3, 3);
    if (CSHTrainController::IsLastMeasurementNotMove())
        menu.AddItem(MENU_PIPE_STRAIN, CITranslator::Str(3139), CITranslator::Str(3140), DimIcon(0x8013009),
            0x8013009, 4);
    // Offered below 10 elements, with a shorter text below 8.
    if (n < kDimMostElementsToAdd)
        menu.AddItem(MENU_ADD_MACHINE,
            n < kDimElementsForShortText ? CITranslator::Str(3440) : CITranslator::Str(1904),
            CITranslator::Str(1905), DimIcon(0x8009004), 0x8009004, 5);
    const QString prefix = FocusedPrefix();
    // Matches DeleteFocusedMachine: more than 3 elements, with the left or right shown machine
    // focused.
    if (n > 3 && (prefix == QLatin1String("A") || prefix == QLatin1String("B")))
        menu.AddItem(MENU_DELETE_MACHINE, CITranslator::Str(3281), CITranslator::Str(3282),
            DimIcon(0x8009005), 0x8009005, 6);
    if (train) {
        menu.AddItem(MENU_ORIENTATION, CITranslator::Str(1908), CITranslator::Str(1909), DimIcon(0x8009008),
            0x8009008, 7);
        int shortcut = 1;
        // Flip needs more than one machine, no last measurement date and a horizontal train. The
        // sub-item numbers count up from 1, so they shift when flip is absent.
        if (train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE) > 1
            && !train->GetLastMeasurementDate().isValid()
            && train->GetTrainType() == CBTrain::TRAIN_TYPE_HORIZONTAL)
            menu.AddSubItem(MENU_FLIP, MENU_ORIENTATION, CITranslator::Str(3536), CITranslator::Str(3537),
                DimIcon(0x8009001), 0x8009001, shortcut++);
        const bool vertical = train->GetTrainType() == CBTrain::TRAIN_TYPE_VERTICAL;
        menu.AddCheckableSubItem(MENU_HORIZONTAL, MENU_ORIENTATION, CITranslator::Str(1910),
            CITranslator::Str(1911), DimIcon(0x8009009), vertical ? Qt::Unchecked : Qt::Checked, 0x8009009,
            shortcut++);
        menu.AddCheckableSubItem(MENU_VERTICAL, MENU_ORIENTATION, CITranslator::Str(1912),
            CITranslator::Str(1913), DimIcon(0x800900A), vertical ? Qt::Checked : Qt::Unchecked, 0x800900A,
            shortcut++);
    }
    // Next coupling and the sensor entries are added only while the menu is still short.
    if (menu.GetItemCount() <= 5 && n > 3)
        menu.AddItem(MENU_NEXT_COUPLING, CITranslator::Str(1795), CITranslator::Str(1796), DimIcon(0x8009007),
            0x8009007, 8);
    if (menu.GetItemCount() <= 6) {
        // Device type 1 gets a direct switch to the other family; other devices get the full
        // sensor list.
        if (CJXHardware::GetDeviceType() == 1) {
            if (CBCoupling* coupling = DimCurrentCoupling()) {
                const int sensor = int(coupling->GetCouplingSensorType());
                if (sensor == kDimSensorLumovex || sensor == kDimSensorNewGyrenta)
                    menu.AddItem(MENU_GYRENTA, CITranslator::Str(3354), CITranslator::Str(3355),
                        DimIcon(0x4005009), 0x4005009, 9);
                else
                    menu.AddItem(MENU_LUMOVEX, CITranslator::Str(3356), CITranslator::Str(3357),
                        DimIcon(0x4005000), 0x4005000, 9);
            }
        } else {
            menu.AddItem(MENU_SENSOR_LIST, CITranslator::Str(3569), CITranslator::Str(3570),
                DimIcon(0x4005009), 0x4005009, 9);
        }
    }
    if (resumable)
        menu.SetDefaultItem(MENU_RESUME);
}

void CSHDimensions::OnMenu(int command)
{
    // Without its control the screen is inert; the common commands remain.
    const bool own = (command >= MENU_RESUME && command <= MENU_SENSOR_LIST) || command == MENU_RESUME_FILE
        || command == MENU_NEW_FILE || command == MENU_SOFT_FOOT || command == MENU_THIRD_SCREEN;
    if (own && !m_pTrainControl)
        return;
    switch (command) {
    case MENU_RESUME:
    case MENU_RESUME_FILE:
        ResumeFile();
        break;
    case MENU_NEW:
    case MENU_NEW_FILE:
        m_bAnnounceCompletion = true;
        m_bCouplingDistancesDefined = false;
        NewFile();
        break;
    case MENU_SOFT_FOOT_OF_MACHINE:
    case MENU_SOFT_FOOT:
        SoftFootOfMachineInView();
        break;
    case MENU_ADD_MACHINE:
        AddMachine();
        // Changing the train lets the periodic cable probe run again.
        m_bCableProbing = true;
        break;
    case MENU_DELETE_MACHINE:
        DeleteFocusedMachine();
        m_bCableProbing = true;
        break;
    case MENU_FLIP:
        FlipMachineTrain();
        break;
    case MENU_HORIZONTAL:
        SetTrainOrientation(false);
        break;
    case MENU_VERTICAL:
        SetTrainOrientation(true);
        break;
    case MENU_PIPE_STRAIN:
        if (m_pTrainControl)
            m_pTrainControl->SelectShownCoupling();
        StartPipeStrainMeasurement();
        break;
    case MENU_NEXT_COUPLING:
        m_nNextWindow = -1;
        OnJoystickLong(WIDGET_KEY_LONG_RIGHT);
        m_bCableProbing = true;
        break;
    case MENU_LUMOVEX:
        slotSwitchSensorToLUMOVEX();
        break;
    case MENU_GYRENTA:
        slotSwitchSensorToGYRENTA();
        break;
    case MENU_NEW_GYRENTA:
        slotSwitchSensorToNewGYRENTA();
        break;
    case MENU_SENSOR_LIST:
        SelectSensorType();
        break;
    case MENU_THIRD_SCREEN:
        RequestResults();
        break;
    default:
        CSHWindow::OnMenu(command);
        break;
    }
}

QString CSHDimensions::FocusedPrefix() const
{
    if (!m_pTrainControl)
        return QString();
    // Empty when no element index is valid for the control.
    const int focused = m_pTrainControl->GetLastFocusedElement();
    if (focused < 0 || focused >= m_pTrainControl->GetNumberOfElements())
        return QString();
    return m_pTrainControl->GetFocusedElementPrefix();
}

void CSHDimensions::SoftFootOfMachineInView()
{
    CSHTrainController* trains = DimTrains();
    if (trains && m_pTrainControl) {
        int index = m_pTrainControl->m_nFirstShownElement;
        const int focused = m_pTrainControl->GetLastFocusedElement();
        // The right machine (two past the first shown) is chosen when the focus centre lies past x
        // 160; at x 0 the prefix 'B' decides. For example, a centre at x 200 picks the right one.
        if (focused >= 0 && focused < m_pTrainControl->GetNumberOfElements()) {
            const QPoint centre = m_pTrainControl->GetFocusedElementCenterPoint();
            if (centre.x() == 0) {
                if (FocusedPrefix().startsWith(QLatin1Char('B')))
                    index += 2;
            } else if (centre.x() > 160) {
                index += 2;
            }
        }
        trains->SetCurrentElementIndex(index);
    }
    // Switches even when no controller or control is there to pick the machine.
    SwitchTo(WINDOW_SOFT_FOOT, QVariant());
}

void CSHDimensions::AddMachine()
{
    CBTrain* train = DimTrain();
    if (!train)
        return;
    // Appended at the end, with two foot fixations and default settings.
    CBMachine* machine = train->AddMachineAt(train->GetNumberOfElements());
    if (!machine)
        return;
    machine->SetMachineType(CBMachine::MACHINE_TYPE_DEFAULT);
    machine->SetStatic(false);
    machine->SetThermalGrowth(false);
    CSHTrainController::SetDefaultMachineName(train, machine, false);
    machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);

    const int n = int(train->GetNumberOfElements());
    // After the append, the element before the new machine is checked; only a coupling there
    // receives the defaults below.
    CBTrainElement* before = train->GetElementAt(n - 2);
    CBCoupling* coupling = before && before->GetElementType() == CBTrainElement::ELEMENT_TYPE_COUPLING
        ? qobject_cast<CBCoupling*>(before)
        : nullptr;
    if (coupling) {
        int speed = 1500;
        // Without a diameter of the user's, the model's own default in the
        // current unit (100 mm or 10 inch), not the number 100 in that unit.
        double diameter = coupling->GetTarget().GetDefaultDiameterInCurrentUnits();
        int choice = 0;
        int mode = 1;
        if (DimProfile()) {
            CSHReadProfileInt("SH_DEFAULT_RPM_VALUE", speed);
            double millimetres = kDimUndefined;
            if (CSHReadProfileDouble("SH_DEFAULT_DIAMETER_VALUE", millimetres)) {
                CBValue value;
                // The raw millimetre number is set with no representation, then the value is
                // switched to a distance so GetUnitValue reports it in the current unit.
                value.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
                value.SetValueAndString(millimetres, QString());
                value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
                diameter = value.GetUnitValue();
            }
            CSHReadProfileInt("SYS_DETAILS_DEFAULT_SENSOR", choice);
        }
        coupling->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
        if (DimProfile()) {
            // Profile mode 2 maps to 3, 3 to 2, 4 to 4, and anything else to 1.
            switch (CSHProfileInt("SH_DEFAULT_MEASUREMENT_MODE", 0)) {
            case 2:
                mode = 3;
                break;
            case 3:
                mode = 2;
                break;
            case 4:
                mode = 4;
                break;
            default:
                mode = 1;
                break;
            }
            coupling->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
        }
        coupling->SetDiameter(diameter, QString());
        coupling->SetLeftDiameter(diameter, QString());
        coupling->SetRPM(speed, QString());
        // Profile choice 1 gives GYRENTA, 2 the new GYRENTA, and anything else LUMOVEX.
        const int sensorType = choice == 1 ? kDimSensorGyrenta
            : choice == 2                  ? kDimSensorNewGyrenta
                                           : kDimSensorLumovex;
        CSHTrainController::SetCouplingSensorType(coupling, sensorType);
        CSHTrainController::ApplyCouplingFormatDefaults(coupling);
        CSHTrainController::ApplyStoredTargetsSide(train);
    }

    if (CSHTrainController* trains = DimTrains())
        trains->SetCurrentElementIndex(n - 1);
    if (m_pTrainControl)
        m_pTrainControl->RefreshFocusingRightMachine();
    OnLanguageChange();
}

void CSHDimensions::DeleteFocusedMachine()
{
    CBTrain* train = DimTrain();
    if (!train || !m_pTrainControl || train->GetNumberOfElements() <= 3)
        return;
    const QString prefix = FocusedPrefix();
    const int first = m_pTrainControl->m_nFirstShownElement;
    int index;
    // The 'A' prefix deletes the left shown machine and 'B' the right one; any other focus deletes
    // nothing.
    if (prefix.startsWith(QLatin1Char('A')))
        index = first;
    else if (prefix.startsWith(QLatin1Char('B')))
        index = first + 2;
    else
        return;
    CBMachine* machine = DimMachineAt(train, index);
    if (!machine)
        return;
    if (CJXMessageBox::YesNo(this, CITranslator::Str(2746), CJXMessageBox::BUTTON_YES, kDimDefaultTimeout)
        != CJXMessageBox::BUTTON_YES)
        return;

    CSHTrainController* trains = DimTrains();
    // Decided before deleting, while the indices still refer to the old train.
    const bool moveSelection = trains
        && (CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT) > 2
            || CSHTrainController::GetCurrentMachineIndex(CSHTrainController::VIEW_DOCUMENT) > 2);
    // A machine that is static or has either of its first two fixations fixed counts as fixed; the
    // first machine's static state is then toggled after deletion.
    bool fixed = machine->IsStatic();
    for (int i = 0; i < 2 && !fixed; ++i) {
        const CBFixation* fixation = machine->GetFixationAt(i);
        fixed = fixation && fixation->GetFixed();
    }

    if (!train->DeleteMachineAt(index))
        return;

    // The selection is reset to index 2, then 1, when it lay beyond the start.
    if (moveSelection) {
        trains->SetCurrentElementIndex(2);
        trains->SetCurrentElementIndex(1);
    } else {
        SelectMachineNavigation();
    }
    SelectElementNavigation();
    if (fixed) {
        if (CBMachine* firstMachine = DimMachineAt(train, 0))
            m_pTrainControl->ToggleMachineStatic(firstMachine);
    }
    CSHTrainController::RenameMachinesWithDefaultNames(train, false);
    if (prefix.startsWith(QLatin1Char('A')))
        m_pTrainControl->RefreshFocusingLeftMachine();
    else
        m_pTrainControl->RefreshFocusingRightMachine();
    OnLanguageChange();
}

void CSHDimensions::SetTrainOrientation(bool vertical)
{
    CBTrain* train = DimTrain();
    const CBTrain::ETrainType type = vertical ? CBTrain::TRAIN_TYPE_VERTICAL : CBTrain::TRAIN_TYPE_HORIZONTAL;
    if (!train || train->GetTrainType() == type)
        return;
    // The question defaults to no; nothing changes unless yes is chosen.
    if (CJXMessageBox::YesNo(this, vertical ? CITranslator::Str(1915) : CITranslator::Str(1914),
            CJXMessageBox::BUTTON_NO, kDimDefaultTimeout)
        != CJXMessageBox::BUTTON_YES)
        return;
    train->SetTrainType(type);
    OnLanguageChange();
    ShowHintMessage(vertical ? CITranslator::Str(3284) : CITranslator::Str(3283), kDimHintSeconds);
}

void CSHDimensions::FlipMachineTrain()
{
    CSHTrainController* trains = DimTrains();
    if (!trains)
        return;
    CBCoupling* coupling = DimCurrentCoupling();
    const int device = coupling ? CSHTrainController::GetCouplingDeviceType(coupling)
                                : CSHTrainController::GetCurrentCouplingDeviceType();
    // The device type chooses which of two pictures the animation shows.
    const long picture = device == kDimDeviceVeskGyr || device == kDimDeviceGyrenta ? 0x800003C : 0x800003B;
    CJXMovieMessageBox::Show(this, CDSDisplayScheme::GetPixmap(picture), CITranslator::Str(3538), true);

    trains->FlipTrain();
    // The train reverses, so the left and right recorded spans swap.
    std::swap(m_dLeftMachineSpan, m_dRightMachineSpan);

    if (CBTrain* train = DimTrain()) {
        const int n = int(train->GetNumberOfElements());
        const int machine = CSHTrainController::GetCurrentMachineIndex(CSHTrainController::VIEW_DOCUMENT);
        const int current = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT);
        // Indices mirror as n - 1 - i. For example, with n 5, machine 4 becomes 0 and coupling 3
        // becomes 1; the coupling is set last.
        trains->SetCurrentElementIndex(n - 1 - machine);
        trains->SetCurrentElementIndex(n - 1 - current);
        if (m_pTrainControl)
            m_pTrainControl->m_nFirstShownElement = n - 3 - m_pTrainControl->m_nFirstShownElement;
    }
    if (m_pTrainControl) {
        m_pTrainControl->MarkSensorDistancesRed(true);
        m_pTrainControl->RefreshFocusingCoupling();
        m_pTrainControl->FocusFirstDimension();
        m_pTrainControl->MarkMachineReferencesRed();
    }
    OnLanguageChange();
}

void CSHDimensions::StartPipeStrainMeasurement()
{
    // Only offered after a measurement that was not a move.
    if (!CSHTrainController::IsLastMeasurementNotMove())
        return;
    if (CSHTrainController::AreCurrentCouplingDistancesDefined()) {
        SwitchTo(WINDOW_PIPE_STRAIN, QVariant());
        return;
    }
    CJXMessageBox::Warn(this, CITranslator::Str(2623), kDimDefaultTimeout, false);
    // This screen is already the dimensions window, so the switch is refused and the walk runs
    // here with pipe strain as the next window.
    if (SwitchTo(WINDOW_DIMENSIONS, QVariant(int(WINDOW_PIPE_STRAIN))) || !m_pTrainControl)
        return;
    // This screen is the dimensions screen already, so the switch is
    // refused: lead to the missing distances here, then to the wizard.
    bool walk = false;
    TakeIntegerParameter(WINDOW_PIPE_STRAIN, true, walk);
    WalkToUndefinedDimension();
    m_pTrainControl->EditUndefinedDimension(true);
    OnLanguageChange();
}

// Sensor family

void CSHDimensions::SelectSensorType()
{
    const int current = CSHProfileInt("SYS_DETAILS_DEFAULT_SENSOR", 0);
    CJXOptionList list;
    struct SDimOption {
        int id;
        int text;
        int hint;
        bool marked;
    };
    // Options 0 and 1 are always listed and 2 only on devices other than type 1. A current value
    // other than 1 or 2 marks option 0.
    QList<SDimOption> options { { 0, K4_TEXT(3252), K4_TEXT(3254), current != 1 && current != 2 },
        { 1, K4_TEXT(3251), K4_TEXT(3255), current == 1 } };
    if (CJXHardware::GetDeviceType() != 1)
        options.append({ 2, K4_TEXT(3558), K4_TEXT(3559), current == 2 });
    for (const SDimOption& option : options) {
        CJXOptionListItem& item
            = list.AddItem(option.id, CITranslator::Str(option.text), QIcon(), nullptr, -1, -101);
        item.m_strHint = CITranslator::Str(option.hint);
        item.m_bCheckable = true;
        item.m_eCheckState = option.marked ? Qt::Checked : Qt::Unchecked;
    }
    int chosen;
    {
        QPointer<CJXListPopup> popup = new CJXListPopup(this);
        popup->SetCenterPoint(QPoint((width() - 1) / 2, (height() - 1) / 2));
        popup->setFont(CDSDisplayScheme::GetFont(kDimFontCode));
        // A negative current value starts the popup at 0. The QPointer lets the popup be deleted
        // after the selection returns.
        chosen = popup->SelectOption(list, qMax(current, 0));
        delete popup.data();
    }
    // Cancelling or picking the current family changes nothing.
    if (chosen < 0 || chosen == current)
        return;
    if (chosen == 0)
        slotSwitchSensorToLUMOVEX();
    else if (chosen == 1)
        slotSwitchSensorToGYRENTA();
    else if (chosen == 2)
        slotSwitchSensorToNewGYRENTA();
}

void CSHDimensions::slotSwitchSensorToLUMOVEX()
{
    SwitchSensorFamily(kDimSensorLumovex);
}

void CSHDimensions::slotSwitchSensorToGYRENTA()
{
    SwitchSensorFamily(kDimSensorGyrenta);
}

void CSHDimensions::slotSwitchSensorToNewGYRENTA()
{
    SwitchSensorFamily(kDimSensorNewGyrenta);
}

void CSHDimensions::SwitchSensorFamily(int sensorType)
{
    if (!m_pTrainControl)
        return;
    if (CMDSensorModel* model = DimSensorModel()) {
        CMDDeviceInterface* iface
            = model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel());
        const int status = model->GetAutodetectionStatus();
        // A running task on the current channel is aborted, with a warning, unless the detection
        // status is 1 or 2.
        if (iface && status != 1 && status != 2) {
            CJXHintWidget::ShowWarning(
                QApplication::activeWindow(), CITranslator::Str(2507), false, kDimHintSeconds, false);
            CJXHintWidget::RepaintMessage();
            iface->Abort();
        }
    }
    // Sets the sensor type of every coupling, not only the shown one.
    CSHTrainController::SetCouplingsSensorType(sensorType);
    m_pTrainControl->MarkSensorDistancesRed(true);
    m_pTrainControl->RefreshFocusingCoupling();
    ShowHintMessage(CITranslator::Str(3430), kDimHintSeconds);
}

void CSHDimensions::OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done)
{
    CSHWindow::OnSensor(interfaceId, taskId, values, done);
    // Only the pending detection's own event, once.
    if (taskId != CJXSensorApplication::AutodetectionEventId()
        || taskId == CJXSensorApplication::NO_AUTODETECTION)
        return;
    CMDSensorModel* model = DimSensorModel();
    if (!model || model->GetAutodetectionStatus() != kDimDetectionFinished)
        return;
    AskAboutDetectedSensor();
    // One question per detection.
    CJXSensorApplication::AutodetectionEventId(CJXSensorApplication::NO_AUTODETECTION);
}

void CSHDimensions::AskAboutDetectedSensor()
{
    // No question while another box or modal window is up or this screen is not active; the event
    // is still used up by OnSensor.
    if (CJXMessageBox::IsVisible() || CJXModalWindow::IsModalWindowInUse() || !IsActiveScreen())
        return;
    CMDSensorModel* model = DimSensorModel();
    if (!model)
        return;
    const Q3ValueList<CMDDeviceDescription> detected = model->GetAutodetectedDevices();
    if (detected.isEmpty())
        return;
    const CMDDeviceDescription* description = model->GetDeviceDescription(detected.first().GetId());
    // Only the first detected device counts, and only on the first RS232 port.
    if (!description || description->GetCommunicationPort() != CJXPort::PORT_RS232_1)
        return;
    const int detectedType = int(description->m_eDeviceType);
    CBCoupling* coupling = DimCurrentCoupling();
    if (!coupling)
        return;
    const int sensor = int(coupling->GetCouplingSensorType());
    const int expected = sensor == kDimSensorLumovex ? kDimDeviceBrixel
        : sensor == kDimSensorGyrenta                ? kDimDeviceGyrenta
        : sensor == kDimSensorNewGyrenta             ? kDimDeviceVeskGyr
                                                     : 0;
    // A device that matches the coupling's family is not asked about.
    if (detectedType == expected)
        return;
    QString name;
    int newType = 0;
    // An unlisted device type leaves the name empty and the new type 0.
    if (detectedType == kDimDeviceGyrenta) {
        name = CITranslator::Str(3251);
        newType = kDimSensorGyrenta;
    } else if (detectedType == kDimDeviceBrixel) {
        name = CITranslator::Str(3252);
        newType = kDimSensorLumovex;
    } else if (detectedType == kDimDeviceVeskGyr) {
        name = CITranslator::Str(3558);
        newType = kDimSensorNewGyrenta;
    }
    if (CJXMessageBox::YesNo(this, CITranslator::Str(3431).arg(name, 0, QLatin1Char(' ')),
            CJXMessageBox::BUTTON_YES, kDimDetectionQuestionSeconds)
        != CJXMessageBox::BUTTON_YES) {
        // Declining stops the periodic cable probe until the train changes.
        m_bCableProbing = false;
        return;
    }
    CSHTrainController::SetCouplingsSensorType(newType);
    if (m_pTrainControl) {
        m_pTrainControl->MarkSensorDistancesRed(true);
        m_pTrainControl->RefreshFocusingCoupling();
    }
    int stored = 0;
    // The default sensor is stored only when the profile holds -1, mapped back as 1 GYRENTA, 2 new
    // GYRENTA, 0 otherwise.
    if (CSHReadProfileInt("SYS_DETAILS_DEFAULT_SENSOR", stored) && stored == -1) {
        if (CSAApplicationProfile* profile = DimProfile()) {
            profile->SetParam(QStringLiteral("SYS_DETAILS_DEFAULT_SENSOR"),
                newType == kDimSensorGyrenta          ? 1
                    : newType == kDimSensorNewGyrenta ? 2
                                                      : 0);
            profile->StoreAllChangedParams();
        }
    }
    ShowHintMessage(CITranslator::Str(3430), kDimHintSeconds);
}

// Cable probing

bool CSHDimensions::IsActiveScreen() const
{
    return isVisible() && QApplication::activeWindow() == this;
}

bool CSHDimensions::MayProbeNow() const
{
    // Never probed, or more than PROBE_SPACING_MS since the last probe by the monotonic clock.
    return m_tLastCableProbe < 0
        || CJXSystemClock::Instance()->MonotonicMs() - m_tLastCableProbe > PROBE_SPACING_MS;
}

void CSHDimensions::StartCableProbing()
{
    // On the first start the sensors come after their wait, the probing with them.
    if (CJXSensorApplication::DevicesPending()) {
        // While devices are pending, the call repeats once they are ready, but only if the screen
        // is still active.
        CJXSensorApplication::WhenDevicesReady(this, [this]() {
            if (IsActiveScreen())
                StartCableProbing();
        });
        return;
    }
    // Probing only on a serial port and not on device type 1.
    if (!CJXPort::IsSerialPort(CJXSensorApplication::GetCurrentMdDevicePortType())
        || CJXHardware::GetDeviceType() == 1)
        return;
    m_bCableProbing = true;
    // The immediate first probe waits for the spacing; the periodic timer starts only once.
    if (MayProbeNow())
        m_FirstProbe.start();
    if (m_nProbeTimerId == 0)
        m_nProbeTimerId = startTimer(PROBE_TICK_MS);
}

void CSHDimensions::timerEvent(QTimerEvent* event)
{
    // Timers other than the probe timer go to the base class.
    if (m_nProbeTimerId == 0 || event->timerId() != m_nProbeTimerId) {
        CSHWindow::timerEvent(event);
        return;
    }
    // Each tick probes only when probing is on, the port is serial, no box or modal window is up,
    // the screen is active and the spacing has passed.
    if (m_bCableProbing && CJXPort::IsSerialPort(CJXSensorApplication::GetCurrentMdDevicePortType())
        && !CJXMessageBox::IsVisible() && !CJXModalWindow::IsModalWindowInUse() && IsActiveScreen()
        && MayProbeNow())
        slotProbeCable();
}

void CSHDimensions::slotProbeCable()
{
    // The time is stamped before probing, so the spacing counts from the start of each probe.
    m_tLastCableProbe = CJXSystemClock::Instance()->MonotonicMs();
    CJXSensorApplication::ProbeCableDevice();
}
