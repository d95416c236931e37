/*
 * Makes the shaft program's screens and decides each window switch before the framework performs
 * it. CreateWindow hands the framework and device id ranges to the bases and builds the program's
 * own screens. SwitchToMethod first ends the rotated train view unless the move is between result
 * windows. It then routes results, measurement, soft-foot, dial-gauge and sensor-dependent ids
 * through rules that may show a ten-second info box and redirect to dimensions, flange editing or
 * dial-gauge setup. The rules read the CSHTrainController singleton, its static queries and the
 * settings profile, and they use the id being left to avoid reopening the screen the user came
 * from.
 */
#include "apps/shaft/shell/CSHWindowManager.h"

#include "apps/shaft/results/CSHAllInOneResults.h"
#include "apps/shaft/results/CSHEnhancedResultsOverview.h"
#include "apps/shaft/results/CSHEnhancedResultsTable.h"
#include "apps/shaft/results/CSHFlangeCorrections.h"
#include "apps/shaft/results/CSHToleranceTableViewer.h"
#include "apps/shaft/results/CSHFeetResults.h"
#include "apps/shaft/results/CSHMove.h"
#include "apps/shaft/results/CSHResults.h"
#include "apps/shaft/results/CSHResultsTable.h"
#include "apps/shaft/reports/CSHReport.h"
#include "apps/shaft/setup/CSHCouplingTargets.h"
#include "apps/shaft/setup/CSHCouplingTolerances.h"
#include "apps/shaft/setup/CSHFileInfo.h"
#include "apps/shaft/setup/CSHFlangeEdit.h"
#include "apps/shaft/setup/CSHThermalGrowth.h"
#include "apps/shaft/setup/CSHTargetsAsDialGauge.h"
#include "apps/shaft/setup/CSHTargetsAsDialGaugeSetup.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHPipeMeasurementWizardInformation.h"
#include "apps/shaft/measure/CSHPipeMeasurementWizardSweep.h"
#include "apps/shaft/measure/CSHQuickCheckMeasurement.h"
#include "apps/shaft/measure/CSHSoftFoot.h"
#include "apps/shaft/setup/CSHDimensions.h"
#include "apps/shaft/shell/CSHMenu.h"
#include "apps/shaft/shell/CSHProfileValues.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "devscreens/CMSSensorFirmwareUpgrade.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXMessageBox.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"
#include "translate/CITranslator.h"

#include <QApplication>

// Shown by CheckSensorConfiguration after the default sensors had to be re-created; converted with
// fromUtf8 at that point.
const char* const CSHWindowManager::SENSOR_CONFIGURATION_WARNING
    = "There was an error found when reading the sensor configuration file.\n\n"
      "The sensor list has been set to the default one.";

namespace {

// Seconds of the information boxes that refuse or redirect a switch.
const int kWindowManagerInfoTimeout = 10;
// The framework's default time-out.
const int kWindowManagerDefaultTimeout = -1;
// The screens listed as result windows.
const int kWindowManagerResultWindows[] = { CSHWindowManager::WINDOW_FEET_RESULTS,
    CSHWindowManager::WINDOW_RESULTS_TABLE, CSHWindowManager::WINDOW_MOVE,
    CSHWindowManager::WINDOW_ENHANCED_RESULTS_OVERVIEW, CSHWindowManager::WINDOW_TOLERANCE_TABLE,
    CSHWindowManager::WINDOW_COUPLING_TOLERANCES, CSHWindowManager::WINDOW_FLANGE_CORRECTIONS,
    CSHWindowManager::WINDOW_ALL_IN_ONE_RESULTS, CSHWindowManager::WINDOW_ENHANCED_RESULTS_TABLE,
    CSHWindowManager::WINDOW_RESULTS_REQUEST, CSHWindowManager::WINDOW_COUPLING_RESULTS,
    CSHWindowManager::WINDOW_XY_VIEW, CSHWindowManager::WINDOW_XY_VIEW_GYRENTA };

// May be null; every caller here checks before use.
CSHTrainController* WindowManagerTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

// Every refusal or redirect tells the user through this box, placed over whichever window is
// active.
void WindowManagerInfo(const QString& text)
{
    CJXMessageBox::Info(QApplication::activeWindow(), text, kWindowManagerInfoTimeout, false);
}

// Bounds-checked lookup: a null train, an index below 0 or at or past the element count, or an
// element that is not a CBMachine all give null.
CBMachine* WindowManagerMachineAt(CBTrain* train, int index)
{
    if (!train || index < 0 || index >= train->GetNumberOfElements())
        return nullptr;
    return qobject_cast<CBMachine*>(train->GetElementAt(index));
}

// A machine can take a soft-foot measurement only if it exists, is not static and has exactly two
// fixations; a static machine, or one with three fixations, fails.
bool WindowManagerCanMeasureSoftFoot(const CBMachine* machine)
{
    return machine && !machine->IsStatic() && machine->GetNumberOfFixations() == 2;
}

} // namespace

CSHWindowManager::CSHWindowManager() = default;

CSHWindowManager::~CSHWindowManager() = default;

// The ranges are checked first: any id within the framework bounds goes to CJXWindowManager and
// any id in the device range to CMSWindowManager. The remaining ids are matched one by one, and
// each screen is created without a parent.
CJXWindow* CSHWindowManager::CreateWindow(int id)
{
    if (id >= WINDOW_FRAMEWORK_FIRST && id <= WINDOW_FRAMEWORK_LAST)
        return CJXWindowManager::CreateWindow(id);
    if (id >= WINDOW_DEVICE_FIRST && id <= WINDOW_DEVICE_LAST)
        return CMSWindowManager::CreateWindow(id);
    if (id == WINDOW_OLDER_SENSOR_FIRMWARE_UPGRADE)
        return new CMSSensorFirmwareUpgrade(nullptr);
    if (id == WINDOW_FLANGE_EDIT)
        return new CSHFlangeEdit(nullptr);
    if (id == WINDOW_THERMAL_GROWTH)
        return new CSHThermalGrowth(nullptr);
    if (id == WINDOW_TOLERANCE_TABLE)
        return new CSHToleranceTableViewer(nullptr);
    if (id == WINDOW_COUPLING_TOLERANCES)
        return new CSHCouplingTolerances(nullptr);
    if (id == WINDOW_FILE_INFORMATION)
        return new CSHFileInfo(nullptr);
    if (id == WINDOW_COUPLING_TARGETS)
        return new CSHCouplingTargets(nullptr);
    if (id == WINDOW_DIAL_GAUGE_SETUP)
        return new CSHTargetsAsDialGaugeSetup(nullptr);
    if (id == WINDOW_DIAL_GAUGE_TARGETS)
        return new CSHTargetsAsDialGauge(nullptr);
    if (id == WINDOW_MEASUREMENT)
        return new CSHMeasurement(nullptr);
    if (id == WINDOW_QUICK_CHECK)
        return new CSHQuickCheckMeasurement(nullptr);
    if (id == WINDOW_SOFT_FOOT)
        return new CSHSoftFoot(nullptr);
    if (id == WINDOW_DIMENSIONS)
        return new CSHDimensions(nullptr);
    if (id == WINDOW_ALL_IN_ONE_RESULTS)
        return new CSHAllInOneResults(nullptr);
    if (id == WINDOW_COUPLING_RESULTS)
        return new CSHResults(nullptr);
    if (id == WINDOW_FEET_RESULTS)
        return new CSHFeetResults(nullptr);
    if (id == WINDOW_MOVE)
        return new CSHMove(nullptr);
    if (id == WINDOW_ENHANCED_RESULTS_OVERVIEW)
        return new CSHEnhancedResultsOverview(nullptr);
    if (id == WINDOW_ENHANCED_RESULTS_TABLE)
        return new CSHEnhancedResultsTable(nullptr);
    if (id == WINDOW_RESULTS_TABLE)
        return new CSHResultsTable(nullptr);
    if (id == WINDOW_FLANGE_CORRECTIONS)
        return new CSHFlangeCorrections(nullptr);
    if (id == WINDOW_REPORT)
        return new CSHReport(nullptr);
    if (id == WINDOW_PIPE_STRAIN_INFORMATION)
        return new CSHPipeMeasurementWizardInformation(nullptr);
    if (id == WINDOW_PIPE_STRAIN_SWEEP)
        return new CSHPipeMeasurementWizardSweep(nullptr);
    // The screens of the program come with their own classes.
    return nullptr;
}

// Every window menu made here is a CSHMenu, so each one has the soft-foot icon and the point-key
// exit.
CJXMenu* CSHWindowManager::CreateMenuMethod(CJXWindow* window)
{
    return new CSHMenu(window);
}

void CSHWindowManager::WindowHasBeenClosed(int id)
{
    // The detailed settings may have changed the coupling formats.
    if (id == WINDOW_DETAILED_SETTINGS)
        CSHTrainController::ApplyCouplingFormatDefaultsToTrain();
    // Every close, the detailed settings included, still reaches the base.
    CJXWindowManager::WindowHasBeenClosed(id);
}

bool CSHWindowManager::IsResultsWindow(int id)
{
    // The program's result screens are matched first, and any other id falls back to the base's
    // list. SwitchToMethod also uses this answer to decide whether the rotated view survives a
    // switch.
    for (int results : kWindowManagerResultWindows) {
        if (results == id)
            return true;
    }
    return CJXWindowManager::IsResultsWindow(id);
}

bool CSHWindowManager::WindowNeedsDevices(int id)
{
    // SwitchToMethod runs CheckSensorConfiguration for each of these ids except the firmware
    // upgrade, which goes to the default switch.
    switch (id) {
    case WINDOW_MOVE:
    case WINDOW_QUICK_CHECK:
    case WINDOW_OLDER_SENSOR_FIRMWARE_UPGRADE:
    case WINDOW_PIPE_STRAIN_INFORMATION:
    case WINDOW_PIPE_STRAIN_SWEEP:
    case WINDOW_MEASUREMENT:
    case WINDOW_SOFT_FOOT:
        return true;
    default:
        return CMSWindowManager::WindowNeedsDevices(id);
    }
}

void CSHWindowManager::CheckSensorConfiguration()
{
    // Reached without SwitchTo, the first start's default devices may still
    // be on their way.
    CJXSensorApplication::WaitForDevices();
    // A current interface means sensors are in place: no re-creation and no warning.
    if (CJXSensorApplication::GetCurrentInterface())
        return;
    // The window switched to needs them: here they are made in place.
    CJXSensorApplication::AddDefaultBrixelAndGyrentaOnCable();
    // The second wait covers the devices just added, before the warning is shown.
    CJXSensorApplication::WaitForDevices();
    // The warning uses the framework's default time-out, unlike the ten-second info boxes.
    CJXMessageBox::Warn(QApplication::activeWindow(), QString::fromUtf8(SENSOR_CONFIGURATION_WARNING),
        kWindowManagerDefaultTimeout, false);
}

bool CSHWindowManager::DefaultSwitch(int id, const QVariant& parameter, int leaving)
{
    // Goes through the device manager's switch, whereas the redirects below call
    // CJXWindowManager::SwitchToMethod directly and bypass it.
    return CMSWindowManager::SwitchToMethod(id, parameter, leaving);
}

bool CSHWindowManager::SwitchToMethod(int id, QVariant parameter, int leaving)
{
    // A positive leaving id names the screen being left; otherwise the starting window's id serves
    // as the origin, for instance when leaving is -1.
    const int from = leaving > 0 ? leaving : GetStartingWindowId();

    // The rotated view lasts only while the user moves between result windows.
    if (!(IsResultsWindow(id) && (leaving == -1 || IsResultsWindow(leaving)))) {
        if (CSHTrainController* trains = WindowManagerTrains())
            trains->SetViewRotated(false);
    }

    switch (id) {
    case WINDOW_RESULTS_TABLE:
    case WINDOW_ENHANCED_RESULTS_TABLE:
        // Both the plain and the enhanced results table open the enhanced one.
        return CJXWindowManager::SwitchToMethod(WINDOW_ENHANCED_RESULTS_TABLE, parameter, leaving);
    case WINDOW_ALL_IN_ONE_RESULTS:
    case WINDOW_RESULTS_REQUEST:
    case WINDOW_COUPLING_RESULTS:
        return SwitchToResults(parameter, leaving, from);
    case WINDOW_DIAL_GAUGE_TARGETS: {
        // Without a document train, or with a defined gauge setup, the targets screen opens
        // through the default switch.
        CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
        if (train && !train->GetTrainProperties().GetGaugeSetup().IsDialGaugeSetupDefined()) {
            WindowManagerInfo(CITranslator::Str(2188));
            // Coming from the setup screen itself, the switch is refused instead of reopening that
            // screen.
            if (from == WINDOW_DIAL_GAUGE_SETUP)
                return false;
            // Otherwise the switch is redirected to the dial-gauge setup screen with the same
            // parameter and leaving id.
            return CJXWindowManager::SwitchToMethod(WINDOW_DIAL_GAUGE_SETUP, parameter, leaving);
        }
        return DefaultSwitch(id, parameter, leaving);
    }
    case WINDOW_MOVE:
    case WINDOW_QUICK_CHECK:
    case WINDOW_PIPE_STRAIN_INFORMATION:
    case WINDOW_PIPE_STRAIN_SWEEP:
        // The sensors are checked, or re-created, before any of these device screens opens.
        CheckSensorConfiguration();
        return DefaultSwitch(id, parameter, leaving);
    case WINDOW_MEASUREMENT:
        return SwitchToMeasurement(parameter, leaving, from);
    case WINDOW_SOFT_FOOT:
        return SwitchToSoftFoot(parameter, leaving, from);
    default:
        return DefaultSwitch(id, parameter, leaving);
    }
}

bool CSHWindowManager::SwitchToResults(const QVariant& parameter, int leaving, int from)
{
    // A flange whose data still wait for input comes first.
    if (CSHTrainController::SelectFlangeMachineWithManualInput()) {
        WindowManagerInfo(CITranslator::Str(3548));
        // Already on the flange screen, the switch counts as done (true) and nothing opens. From
        // anywhere else the flange editor opens with no parameter and leaving -1.
        if (from == WINDOW_FLANGE_EDIT)
            return true;
        return CJXWindowManager::SwitchToMethod(WINDOW_FLANGE_EDIT, QVariant(), -1);
    }
    // Profile key SH_DETAILS_RESULTS_OVERVIEW chooses the results screen: 0, a missing key or a
    // non-numeric value gives the coupling results, and any other number the all-in-one results.
    const int overview = CSHProfileInt("SH_DETAILS_RESULTS_OVERVIEW", 0);
    const int results = overview == 0 ? int(WINDOW_COUPLING_RESULTS) : int(WINDOW_ALL_IN_ONE_RESULTS);

    // Missing sensor distances, or missing measurement dimensions on the current document
    // coupling, send the user to dimensions with the chosen results id as parameter. For example,
    // a profile value of 1 passes WINDOW_ALL_IN_ONE_RESULTS.
    if (!CSHTrainController::AreSensorDistancesDefined()
        || CSHTrainController::AreMeasurementDimensionsMissing(
            CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT))) {
        WindowManagerInfo(CITranslator::Str(2769));
        // Refused when coming from dimensions, so dimensions does not reopen itself.
        if (from == WINDOW_DIMENSIONS)
            return false;
        return CJXWindowManager::SwitchToMethod(WINDOW_DIMENSIONS, QVariant(results), -1);
    }
    // The coupling results need only the checks above, while the all-in-one screen also needs
    // CheckTrainBeforeResults to pass.
    if (results == WINDOW_COUPLING_RESULTS)
        return CJXWindowManager::SwitchToMethod(WINDOW_COUPLING_RESULTS, parameter, leaving);
    if (CSHTrainController::CheckTrainBeforeResults())
        return CJXWindowManager::SwitchToMethod(WINDOW_ALL_IN_ONE_RESULTS, parameter, leaving);
    // A failed train check redirects the same way as missing dimensions, always passing the
    // all-in-one id as parameter.
    WindowManagerInfo(CITranslator::Str(2769));
    if (from == WINDOW_DIMENSIONS)
        return false;
    return CJXWindowManager::SwitchToMethod(WINDOW_DIMENSIONS, QVariant(int(WINDOW_ALL_IN_ONE_RESULTS)), -1);
}

bool CSHWindowManager::SwitchToMeasurement(const QVariant& parameter, int leaving, int from)
{
    // The sensor check runs before any redirect, so a quick check reached from here has already
    // had it.
    CheckSensorConfiguration();
    CSHTrainController* trains = WindowManagerTrains();
    // These branches apply only when the current coupling's distances are undefined. A vertical
    // train goes to dimensions with the measurement id, and a coupling whose device type is 1 goes
    // to quick check. In every other case, including a missing controller, the normal measurement
    // switch follows.
    if (trains && !CSHTrainController::AreCurrentCouplingDistancesDefined()) {
        if (trains->IsVerticalTrain()) {
            WindowManagerInfo(CITranslator::Str(1957));
            if (from == WINDOW_DIMENSIONS)
                return false;
            return CJXWindowManager::SwitchToMethod(
                WINDOW_DIMENSIONS, QVariant(int(WINDOW_MEASUREMENT)), leaving);
        }
        if (CSHTrainController::GetCurrentCouplingDeviceType() == 1)
            return CJXWindowManager::SwitchToMethod(WINDOW_QUICK_CHECK, QVariant(), leaving);
    }
    return DefaultSwitch(WINDOW_MEASUREMENT, parameter, leaving);
}

bool CSHWindowManager::SwitchToSoftFoot(const QVariant& parameter, int leaving, int from)
{
    // The sensor check runs first, even when the switch is then refused.
    CheckSensorConfiguration();
    CSHTrainController* trains = WindowManagerTrains();
    if (trains) {
        // Already on soft foot, the switch is refused; without a controller this refusal is
        // skipped and the framework switch runs.
        if (from == WINDOW_SOFT_FOOT)
            return false;
        if (CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT)) {
            int machineIndex = CSHTrainController::GetCurrentMachineIndex(CSHTrainController::VIEW_DOCUMENT);
            CBMachine* machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
            // With no current machine the first element is tried and counted as index 0; if it is
            // no machine, nothing is changed.
            if (!machine) {
                machineIndex = 0;
                machine = WindowManagerMachineAt(train, 0);
            }
            // A machine that cannot take soft foot is replaced by the machine two places toward
            // the current coupling. For example, machine 2 with coupling 3 tries element 4, and
            // with coupling 1 tries element 0. The neighbour becomes current only if it qualifies,
            // and the screen opens either way.
            if (machine && !WindowManagerCanMeasureSoftFoot(machine)) {
                const int couplingIndex
                    = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT);
                const int neighbourIndex = couplingIndex > machineIndex ? machineIndex + 2 : machineIndex - 2;
                if (WindowManagerCanMeasureSoftFoot(WindowManagerMachineAt(train, neighbourIndex)))
                    trains->SetCurrentElementIndex(neighbourIndex);
            }
        }
    }
    // Whatever the rule changed, the soft-foot screen opens through the framework directly.
    return CJXWindowManager::SwitchToMethod(WINDOW_SOFT_FOOT, parameter, leaving);
}
