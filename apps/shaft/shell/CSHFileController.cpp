/*
 * Manages the program's document, which is the document train of the train controller singleton.
 * New and SetNewFileDefaults build a two-machine default train. LoadBusinessObject reads a file
 * into a separate train, copies it over the open one, then normalises its couplings and machines.
 * SaveBusinessObject copies coupling distances into the measurements before the train saves
 * itself. Each path that replaces the document first clears the train controller's per-document
 * state and ends by clearing the train's changed state, so a fresh or loaded document does not
 * count as modified.
 */
#include "apps/shaft/shell/CSHFileController.h"

#include "apps/shaft/shell/CSHBusinessSettingsModel.h"
#include "apps/shaft/shell/CSHProfileValues.h"
#include "apps/shaft/shell/CSHWindowManager.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBMeasurementWork.h"
#include "basemodel/CBValue.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "shaftmodel/measurements/CBToleranceTableList.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <QFileInfo>
#include <QMap>
#include <QMutexLocker>
#include <QVariant>

#include <memory>

const char* const CSHFileController::FILE_EXTENSION = "7sd";

namespace {

// Every new or loaded document opens on the dimensions screen.
// A document keeps at most this many machines: the screens draw no more.
const long kFileControllerMostMachines = 6;
// Coupling sensor types: the Gyrenta family, the Lumovex family (the Brixel
// sensor) and the new Gyrenta family.
const int kFileControllerGyrenta = 1;
const int kFileControllerLumovex = 3;
const int kFileControllerNewGyrenta = 6;

CSHTrainController* FileControllerTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

// The document train; the train controller is made by its first user.
CBTrain* FileControllerTrain()
{
    return FileControllerTrains() ? CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT) : nullptr;
}

CSAApplicationProfile* FileControllerProfile()
{
    // Null when no application profile exists, so callers can test whether profile settings can be
    // read.
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance() : nullptr;
}

// Sensor type of a coupling by "SYS_DETAILS_DEFAULT_SENSOR" for a new document.
int FileControllerNewSensorType(int profileValue)
{
    // Profile 1 gives kFileControllerGyrenta and 0 gives kFileControllerLumovex. Any other value,
    // 2 included, gives kFileControllerNewGyrenta, whereas FileControllerLoadedSensorType maps an
    // unknown profile value to kFileControllerLumovex.
    if (profileValue == 1)
        return kFileControllerGyrenta;
    if (profileValue == 0)
        return kFileControllerLumovex;
    return kFileControllerNewGyrenta;
}

// Sensor type of every coupling by the device type a loaded coupling was
// measured with.
int FileControllerLoadedSensorType(int deviceType)
{
    // Device types 2, 14 and 1 decide directly. Any other device type falls back to the profile
    // setting, where 1 and 2 choose, and anything else, including the default 0, gives
    // kFileControllerLumovex.
    switch (deviceType) {
    case 2:
        return kFileControllerGyrenta;
    case 14:
        return kFileControllerNewGyrenta;
    case 1:
        return kFileControllerLumovex;
    default:
        break;
    }
    switch (CSHProfileInt("SYS_DETAILS_DEFAULT_SENSOR", 0)) {
    case 1:
        return kFileControllerGyrenta;
    case 2:
        return kFileControllerNewGyrenta;
    default:
        return kFileControllerLumovex;
    }
}

// Measurement mode of a new coupling by "SH_DEFAULT_MEASUREMENT_MODE".
int FileControllerMeasurementMode(int profileValue)
{
    // Profile values 2 and 3 swap, giving modes 3 and 2. Values 1 and 4 pass through, and 0 or any
    // unknown value gives mode 1.
    switch (profileValue) {
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 2;
    case 4:
        return 4;
    default:
        return 1;
    }
}

} // namespace

CSHFileController::CSHFileController() = default;

CSHFileController::~CSHFileController() = default;

void CSHFileController::CreateInstance()
{
    if (!s_pInstance)
        s_pInstance = new CSHFileController;
}

CSHFileController* CSHFileController::GetInstance()
{
    CreateInstance();
    return qobject_cast<CSHFileController*>(s_pInstance);
}

QString CSHFileController::GetDataFileExtension() const
{
    return QString::fromLatin1(FILE_EXTENSION);
}

bool CSHFileController::IsModified()
{
    CBTrain* train = FileControllerTrain();
    // Without a train the document counts as modified, so callers treat it as unsaved.
    return train ? train->IsModified() : true;
}

void CSHFileController::SetModified()
{
    if (CBTrain* train = FileControllerTrain())
        train->SetState(CBObject::STATE_MODIFIED, false);
}

void CSHFileController::SetCretionDateToNow()
{
    if (CBTrain* train = FileControllerTrain())
        train->SetCretionDateToNow();
}

void CSHFileController::ForgetDocumentState()
{
    // Clears what belongs to one document: remembered fixations and the rotated train, and the
    // view returns to unrotated.
    if (CSHTrainController* trains = FileControllerTrains()) {
        trains->ClearFixationMemory();
        trains->DeleteRotatedTrain();
        trains->SetViewRotated(false);
    }
}

void CSHFileController::ReloadToleranceTables()
{
    // Any stored table other than 50 marks the 60-Hz tables in use. For example, 60 gives true,
    // and an unset value reads as 50 and gives false.
    CSHBusinessSettingsModel::SetIs60HzToleranceTableInUse(
        CSHProfileInt("SH_DEFAULT_TOLERANCE_TABLE", 50) != 50);
    // The flag is updated before the list is rebuilt, and the rebuild happens under the list's
    // lock. Because the pointer is nulled between delete and new, it does not dangle if
    // construction throws.
    QMutexLocker lock(&CBToleranceTableList::s_LockPrivate);
    delete CBToleranceTableList::s_pInstancePrivate;
    CBToleranceTableList::s_pInstancePrivate = nullptr;
    CBToleranceTableList::s_pInstancePrivate = new CBToleranceTableList;
}

bool CSHFileController::Save(const QString& name)
{
    CBTrain* train = FileControllerTrain();
    // Without a train there is no stamp to restore, so the base save runs alone.
    if (!train)
        return CJXFileController::Save(name);
    // A save that failed leaves the document's name, dates and changed
    // state as they were: the work is still unsaved.
    const CBMeasurementWork::SSaveStamp stamp = train->GetSaveStamp();
    if (CJXFileController::Save(name))
        return true;
    train->RestoreSaveStamp(stamp);
    return false;
}

bool CSHFileController::New()
{
    SetJustInitialised(true);
    // The replaced document goes to the autosave file as it stands, before
    // its dial-gauge set-up and its changed state are cleared below.
    AutosaveReplacedDocument();
    CBTrain* train = FileControllerTrain();
    // The dial-gauge set-up is cleared only on the train that existed before the new document was
    // started.
    if (train)
        train->GetTrainProperties().GetGaugeSetup().ClearSetup();
    ForgetDocumentState();
    ReloadToleranceTables();
    if (train)
        train->ClearState(true);
    // The train is fetched again after the sample document is started, and its state is cleared
    // once more so the fresh document does not start out modified.
    const bool made = StartSampleDocument();
    if ((train = FileControllerTrain()))
        train->ClearState(true);
    if (CSHTrainController* trains = FileControllerTrains())
        trains->UpdateResultsResolution();
    return made;
}

bool CSHFileController::SetNewFileDefaults()
{
    CBTrain* train = FileControllerTrain();
    // The just-initialised flag is set even when there is no train and the call returns false.
    SetJustInitialised(true);
    if (!train)
        return false;
    ForgetDocumentState();

    // The old content and its flags are removed, and the tolerance tables are rebuilt, before any
    // machine is added. The train type is set before the machines are added.
    train->RemoveAllTrainElements();
    train->ClearFlipTrainFlag();
    train->ResetMeasurementWork();
    CSHTrainController::ResetTargetsSide();
    ReloadToleranceTables();
    train->SetTrainType(CBTrain::TRAIN_TYPE_HORIZONTAL);

    // Each machine is appended at the current end of the train. The first machine is made static;
    // the second gets the fixations.
    CBMachine* first = train->AddMachineAt(train->GetNumberOfElements());
    if (!first)
        return false;
    first->SetMachineType(CBMachine::MACHINE_TYPE_1);
    first->SetStatic(true);
    first->SetThermalGrowth(false);
    CSHTrainController::SetDefaultMachineName(train, first, false);

    CBMachine* second = train->AddMachineAt(train->GetNumberOfElements());
    if (!second)
        return false;
    second->SetMachineType(CBMachine::MACHINE_TYPE_3);
    second->SetThermalGrowth(false);
    CSHTrainController::SetDefaultMachineName(train, second, false);
    // Two foot fixations go to the second machine. Any failed add returns false and leaves the
    // train partly built.
    for (int i = 0; i < 2; ++i) {
        if (!second->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT))
            return false;
    }

    // Only if element 1 is a coupling does it get the default coupling set-up below; otherwise
    // that whole set-up is skipped.
    CBTrainElement* element = train->GetElementAt(1);
    CBCoupling* coupling = element && element->GetElementType() == CBTrainElement::ELEMENT_TYPE_COUPLING
        ? qobject_cast<CBCoupling*>(element)
        : nullptr;
    if (coupling) {
        CSHTrainController::StoreShortFlexFormat(coupling);
        CSHTrainController::ApplyCouplingFormatDefaults(coupling);
        CSHTrainController::ApplyToleranceSymmetry(coupling);

        // The speed stays 1500 and the sensor stays kFileControllerLumovex unless a profile exists
        // and supplies other values.
        int speed = 1500;
        // Without a diameter of the user's, the model's own default in the
        // current units (100 mm or 10 inch).
        double diameter = coupling->GetTarget().GetDefaultDiameterInCurrentUnits();
        int sensorType = kFileControllerLumovex;
        int mode = 1;
        if (FileControllerProfile()) {
            CSHReadProfileInt("SH_DEFAULT_RPM_VALUE", speed);
            double millimetres = 0.0;
            if (CSHReadProfileDouble("SH_DEFAULT_DIAMETER_VALUE", millimetres)) {
                // The stored number enters as a plain number, and the value is then marked as a
                // distance, so GetUnitValue returns it in the current distance unit.
                CBValue value;
                value.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
                value.SetValueAndString(millimetres, QString());
                value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
                diameter = value.GetUnitValue();
            }
            sensorType = FileControllerNewSensorType(CSHProfileInt("SYS_DETAILS_DEFAULT_SENSOR", 0));
        }
        CSHTrainController::SetCouplingSensorType(coupling, sensorType);
        // Mode 1 is set first and kept when there is no profile. With a profile, the mapped
        // default mode replaces it.
        coupling->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
        if (FileControllerProfile()) {
            mode = FileControllerMeasurementMode(CSHProfileInt("SH_DEFAULT_MEASUREMENT_MODE", 0));
            coupling->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
        }
        // Both sides of the coupling get the same diameter.
        coupling->SetDiameter(diameter, QString());
        coupling->SetLeftDiameter(diameter, QString());
        coupling->SetRPM(speed, QString());
        // The format defaults are applied again after diameter, speed and mode are set.
        CSHTrainController::ApplyCouplingFormatDefaults(coupling);
    }

    CSHTrainController::ApplyStoredTargetsSide(train);
    CSHTrainController::ResetSelection();
    // Clearing the state last keeps the defaults just written from marking the new document as
    // modified.
    train->ClearState(true);
    return true;
}

bool CSHFileController::LoadBusinessObject(const QString& file)
{
    CBTrain* train = FileControllerTrain();
    if (!train)
        return false;
    // Loaded aside: a damaged file leaves the open document as it was.
    const std::unique_ptr<CBTrain> loaded(new CBTrain(nullptr, nullptr));
    if (!loaded->Load(file))
        return false;
    *train = *loaded;

    ForgetDocumentState();
    CSHTrainController* trains = FileControllerTrains();

    // Machines are deleted from the end until at most six remain; for example, eight machines take
    // two deletions. A failed delete ends the loop so it cannot spin forever.
    while (train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE) > kFileControllerMostMachines) {
        if (!train->DeleteMachineAt(train->GetNumberOfElements() - 1))
            break;
    }

    // Each coupling sets the sensor type of all: read every coupling's own
    // family first, so that the last coupling decides, not the first.
    QMap<long, int> deviceTypes;
    for (long i = 1; i < train->GetNumberOfElements(); i += 2) {
        if (auto* coupling = qobject_cast<CBCoupling*>(train->GetElementAt(i)))
            deviceTypes.insert(i, CSHTrainController::GetCouplingSensorDeviceType(coupling));
    }

    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBTrainElement* element = train->GetElementAt(i);
        if (!element)
            continue;
        if (element->GetElementType() == CBTrainElement::ELEMENT_TYPE_COUPLING) {
            auto* coupling = qobject_cast<CBCoupling*>(element);
            if (!coupling)
                continue;
            CSHTrainController::StoreShortFlexFormat(coupling);
            CSHTrainController::StoreTargetsSide(coupling);
            CSHTrainController::ApplyCouplingFormatDefaults(coupling);
            CSHTrainController::ApplyToleranceSymmetry(coupling);
            CSHTrainController::CopyDistancesToMeasurements(coupling);
            // An index that was not recorded above falls back to asking the coupling directly.
            const int deviceType = deviceTypes.contains(i) ? deviceTypes.value(i)
                                                           : CSHTrainController::GetCouplingSensorDeviceType(coupling);
            CSHTrainController::SetCouplingsSensorType(FileControllerLoadedSensorType(deviceType));
        } else if (auto* machine = qobject_cast<CBMachine*>(element)) {
            if (trains)
                trains->RememberFixation(machine);
            // Only a machine with exactly one fixation that is a fixed flange is made static; a
            // machine with two fixations is left as it was.
            CBFixation* fixation = machine->GetNumberOfFixations() == 1 ? machine->GetFixationAt(0) : nullptr;
            if (fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE && fixation->GetFixed())
                machine->SetStatic(true);
        }
    }

    // These train-wide steps run after every element has been handled. The changed state is
    // cleared last so the normalising steps do not mark the loaded document as modified.
    CSHTrainController::ApplyCouplingFormatDefaultsToTrain();
    CSHTrainController::ApplyStoredTargetsSide(train);
    CSHTrainController::ResetSelection();
    if (trains)
        trains->UpdateResultsResolution();
    train->ClearState(true);
    CJXWindowManager::SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant());
    return true;
}

bool CSHFileController::SaveBusinessObject(const QString& file)
{
    CBTrain* train = FileControllerTrain();
    if (!train)
        return false;
    // The header name is the file name without path and last extension: "pump.7sd" gives "pump",
    // and "a.b.7sd" gives "a.b".
    train->SetFileHeaderLongFileName(QFileInfo(file).completeBaseName());
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBTrainElement* element = train->GetElementAt(i);
        if (element && element->GetElementType() == CBTrainElement::ELEMENT_TYPE_COUPLING)
            CSHTrainController::CopyDistancesToMeasurements(qobject_cast<CBCoupling*>(element));
    }
    return train->Save(file);
}

bool CSHFileController::LoadSampleBusinessObject()
{
    // The sample document is the default new document. The results resolution is updated and the
    // screen switches even when building the document fails.
    const bool made = SetNewFileDefaults();
    if (CSHTrainController* trains = FileControllerTrains())
        trains->UpdateResultsResolution();
    CJXWindowManager::SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant());
    return made;
}
