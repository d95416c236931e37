// The train controller's sensor and device types, the device chosen for the
// current coupling, and the machines' default names and letters.

#include "apps/shaft/train/CSHTrainController.h"

#include "apps/shaft/train/CSHTrainControllerSupport.h"
#include "basemodel/CBBaseMeasurement.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "translate/CITranslator.h"

using namespace shtrain;

namespace {

const char* const kDefaultSensorKey = "SYS_DETAILS_DEFAULT_SENSOR";

// Sensor and device codes differ. They pair up as sensor 3↔device 1, 1↔2 and 6↔14 in the mappings
// below.
constexpr int kSensorTypeGyrenta = 1;
constexpr int kSensorTypeBrixel = 3;
constexpr int kSensorTypeVeskGyr = 6;
constexpr int kDeviceTypeBrixel = 1;
constexpr int kDeviceTypeGyrenta = 2;
constexpr int kDeviceTypeVeskGyr = 14;

// Sensor type 6 is not sold with edition 1: it measures as type 1 there.
int SensorTypeForEdition(int sensorType)
{
    return sensorType == kSensorTypeVeskGyr && CJXHardware::GetDeviceType() == 1 ? kSensorTypeGyrenta
                                                                                 : sensorType;
}

void StoreDefaultSensor(int sensorType)
{
    if (!CSAApplicationProfile::CheckInstance())
        return;
    CSAApplicationProfile* profile = CSAApplicationProfile::GetInstance();
    // Gyrenta is stored as 1 and VeskGyr as 2; any other type, Brixel included, is stored as 0.
    // Callers pass the edition-adjusted type.
    const int value = sensorType == kSensorTypeGyrenta ? 1 : sensorType == kSensorTypeVeskGyr ? 2 : 0;
    profile->SetParam(kDefaultSensorKey, value);
    profile->StoreAllChangedParams();
}

} // namespace

int CSHTrainController::GetCurrentDeviceType()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    CMDDeviceInterface* device = model
        ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel())
        : nullptr;
    // Returns 0 when there is no sensor model or no device on the current measurement channel.
    return device ? int(device->GetDeviceType()) : 0;
}

// Maps the coupling's sensor type to a device type. It returns 0 for a null coupling, or when
// there is no sensor type and the newest measurement is not of Brixel type.
int CSHTrainController::GetCouplingSensorDeviceType(CBCoupling* coupling)
{
    if (!coupling)
        return 0;
    switch (int(coupling->GetCouplingSensorType())) {
    case kSensorTypeBrixel:
        return kDeviceTypeBrixel;
    case kSensorTypeGyrenta:
        return kDeviceTypeGyrenta;
    case kSensorTypeVeskGyr:
        return kDeviceTypeVeskGyr;
    default:
        break;
    }
    // Older documents name no family: the newest Brixel measurement tells.
    const CBBaseMeasurement* newest = coupling->GetLastMeasurement();
    if (!newest || newest->GetMeasurementType() != CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL)
        return 0;
    switch (int(static_cast<const CBSensorBaseMeasurement*>(newest)->GetSensorType())) {
    case kSensorTypeGyrenta:
        return kDeviceTypeGyrenta;
    case kSensorTypeVeskGyr:
        return kDeviceTypeVeskGyr;
    default:
        // Any sensor type other than the two listed counts as the Brixel device.
        return kDeviceTypeBrixel;
    }
}

int CSHTrainController::GetCouplingDeviceType(CBCoupling* coupling)
{
    const int type = GetCouplingSensorDeviceType(coupling);
    // A coupling that gives 0 falls back to the device on the current channel.
    return type != 0 ? type : GetCurrentDeviceType();
}

int CSHTrainController::GetCurrentCouplingDeviceType()
{
    CBCoupling* coupling = GetCurrentCoupling(VIEW_DOCUMENT);
    return coupling ? GetCouplingDeviceType(coupling) : GetCurrentDeviceType();
}

void CSHTrainController::SetCouplingSensorType(CBCoupling* coupling, int sensorType)
{
    // The check compares the requested type, not the edition-adjusted one. So on edition 1, a
    // repeated request for 6 still differs from the stored 1 and rewrites it.
    if (!coupling || int(coupling->GetCouplingSensorType()) == sensorType)
        return;
    const int stored = SensorTypeForEdition(sensorType);
    coupling->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(stored));
    StoreDefaultSensor(stored);
}

void CSHTrainController::SetCouplingsSensorType(int sensorType)
{
    // The edition-adjusted type goes to every coupling at odd positions. The profile is written
    // even when there is no train.
    const int stored = SensorTypeForEdition(sensorType);
    if (CBTrain* train = GetTrain(VIEW_DOCUMENT)) {
        for (long i = 1; i < train->GetNumberOfElements(); i += 2)
            if (CBCoupling* coupling = CouplingAt(train, int(i)))
                coupling->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(stored));
    }
    StoreDefaultSensor(stored);
}

void CSHTrainController::SetSensorTypeFromDeviceType(int deviceType)
{
    // Any device type other than Gyrenta or VeskGyr selects the Brixel sensor.
    SetCouplingsSensorType(deviceType == kDeviceTypeGyrenta ? kSensorTypeGyrenta
            : deviceType == kDeviceTypeVeskGyr              ? kSensorTypeVeskGyr
                                                            : kSensorTypeBrixel);
}

void CSHTrainController::SelectDeviceForCurrentCoupling()
{
    CBCoupling* coupling = GetCurrentCoupling(VIEW_DOCUMENT);
    if (!coupling)
        return;
    const int sensorType = int(coupling->GetCouplingSensorType());
    // The mapping is the reverse of SetSensorTypeFromDeviceType: any sensor type other than the
    // two listed selects the Brixel device.
    CJXSensorApplication::SelectDeviceOnPort(sensorType == kSensorTypeGyrenta ? kDeviceTypeGyrenta
            : sensorType == kSensorTypeVeskGyr                                ? kDeviceTypeVeskGyr
                                                                              : kDeviceTypeBrixel,
        true);
}

// Uses the translated table entry only when the index is within 0–26, the entry is non-zero and
// the translation is exactly one character. Otherwise it returns 'A' + index, so index 2 gives
// "C".
QString CSHTrainController::GetMachineNameLetter(int index)
{
    if (index >= 0 && index < 27 && s_aMachineNameLettersStringIds[index] != 0) {
        const QString& text = CITranslator::Str(s_aMachineNameLettersStringIds[index]);
        if (text.length() == 1)
            return text;
    }
    return QString(QChar(ushort('A' + index)));
}

QString CSHTrainController::GetMachineLetter(int index)
{
    // Shifts by one, so machine index 0 reads table entry 1.
    return GetMachineNameLetter(index + 1);
}

QString CSHTrainController::MachineLetterText(int ordinal)
{
    // The letter table ends at its first empty entry.
    for (int k = 0; k <= ordinal; ++k)
        if (k >= 27 || s_aMachineNameLettersStringIds[k] == 0)
            return QString();
    // Only reached when entries 0 through ordinal are all non-zero and ordinal is below 27. For
    // example, ordinal 3 gives an empty string if entry 2 is 0.
    return CITranslator::Str(s_aMachineNameLettersStringIds[ordinal]);
}

// The ordinal counts machines only, not couplings. It is -1 when the machine is not in the train.
// The train must be non-null.
int CSHTrainController::MachineOrdinal(CBTrain* train, CBMachine* machine)
{
    int ordinal = 0;
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBTrainElement* element = train->GetElementAt(i);
        if (element == machine)
            return ordinal;
        if (IsMachine(element))
            ++ordinal;
    }
    return -1;
}

QString CSHTrainController::GenericDefaultName(const QString& letter)
{
    // The letter fills the placeholder in translated text 1434.
    return CITranslator::Str(1434).arg(letter, 0, QChar(' '));
}

QString CSHTrainController::TypeDefaultName(const CBMachine* machine, const QString& letter)
{
    return CBMachine::GetMachineTypeName(machine->GetMachineType()) + " " + letter;
}

void CSHTrainController::SetDefaultMachineName(CBTrain* train, CBMachine* machine, bool byUser)
{
    if (!train || !machine)
        return;
    const int ordinal = MachineOrdinal(train, machine);
    if (ordinal < 0)
        return;
    const QString letter = MachineLetterText(ordinal);
    // Machine type 0 gets the generic pattern; any other type gets its type name followed by the
    // letter.
    const QString name
        = machine->GetMachineType() == 0 ? GenericDefaultName(letter) : TypeDefaultName(machine, letter);
    machine->SetName(name, byUser);
}

bool CSHTrainController::IsDefaultMachineName(CBTrain* train, CBMachine* machine)
{
    if (!train || !machine)
        return false;
    const int ordinal = MachineOrdinal(train, machine);
    if (ordinal < 0)
        return false;
    const QString letter = MachineLetterText(ordinal);
    const QString& name = machine->GetName();
    // True only for the default name of the machine's current ordinal. A default name with another
    // letter gives false.
    return name == GenericDefaultName(letter) || name == TypeDefaultName(machine, letter);
}

void CSHTrainController::RenameMachinesWithDefaultNames(CBTrain* train, bool byUser)
{
    if (!train)
        return;
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBMachine* machine = MachineAt(train, int(i));
        if (!machine)
            continue;
        const QString& name = machine->GetName();
        bool isDefault = false;
        // A name counts as default if it matches the generic or the type form for any letter up to
        // the first empty table entry. After a reorder, such a name is replaced by the one for the
        // machine's current ordinal.
        for (int k = 0; k < 27 && s_aMachineNameLettersStringIds[k] != 0 && !isDefault; ++k) {
            const QString letter = CITranslator::Str(s_aMachineNameLettersStringIds[k]);
            isDefault = name == GenericDefaultName(letter) || name == TypeDefaultName(machine, letter);
        }
        if (isDefault)
            SetDefaultMachineName(train, machine, byUser);
    }
}

bool CSHTrainController::HasUserMachineName(CBMachine* machine)
{
    if (!machine || !machine->IsNamedByUser())
        return false;
    const QString& name = machine->GetName();
    // The generic pattern filled with an empty letter and trimmed gives its prefix. Its length
    // filled with entry 0's letter is the length a one-letter generic name has.
    const QString generic = GenericDefaultName(QString()).trimmed();
    const int genericLength
        = GenericDefaultName(CITranslator::Str(s_aMachineNameLettersStringIds[0])).length();
    if (name.startsWith(generic, Qt::CaseSensitive) && name.length() == genericLength)
        return false;
    const QString typePrefix = machine->GetMachineTypeName() + " ";
    // "type name, space, one character" also counts as a default, not a user name.
    if (name.startsWith(typePrefix, Qt::CaseSensitive) && name.length() == typePrefix.length() + 1)
        return false;
    return true;
}

bool CSHTrainController::IsMachineTypeDefaultName(CBMachine* machine)
{
    if (!machine || machine->GetName().isEmpty())
        return false;
    const QString& name = machine->GetName();
    const QString typePrefix = machine->GetMachineTypeName() + " ";
    if (!name.startsWith(typePrefix, Qt::CaseSensitive) || name.length() != typePrefix.length() + 1)
        return false;
    // The name must have the type-name form and must not also equal the generic pattern filled
    // with its last character.
    return name != GenericDefaultName(name.right(1));
}

QString CSHTrainController::GetShortLabel(const QString& text)
{
    // Two pairs of translated texts are shortened to their own short labels. Any other text is
    // returned unchanged.
    if (text == CITranslator::Str(2477) || text == CITranslator::Str(3488))
        return CITranslator::Str(3531);
    if (text == CITranslator::Str(2476) || text == CITranslator::Str(3487))
        return CITranslator::Str(3532);
    return text;
}
