/*
 * Keeps a train as an ordered list of machines and couplings that it owns, and keeps its
 * train-wide alignment and vibration settings. InsertMachine builds the alternating machine,
 * coupling, machine layout by adding a coupling wherever two machines would meet, and
 * DeleteMachineAt removes a machine together with one neighbouring coupling. Every insertion or
 * deletion moves the keys of the vibration parameters so that they follow their machine's new
 * position. Most changes emit signalModified, which slotTrainModified turns into the autosave
 * flag. Copies are deep: elements, measurement sets and vibration parameters are rebuilt as new
 * objects, and state and error calls can recurse into the properties and every element.
 */
#include "shaftmodel/train/CBTrain.h"

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBPolygon.h"

#include <QSignalBlocker>

#include <new>

namespace {

// Each error code also serves as the translator key for its message text, as the calls to
// g_Translator.GetString with these codes show.
const long kTrainBadDeletePosition = 325004;
const long kTrainBadAddPosition = 325005;
const long kTrainMachineLimit = 325006;
const long kTrainElementBound = 325007;
const long kTrainElementNotInserted = 325008;
const long kTrainBadElementType = 325009;
const long kTrainElementNotCreated = 325010;
const long kTrainNotAMachine = 325011;
const long kTrainPolygonNotCreated = 325012;
const long kTrainVerticalDirection0 = 325013;
const long kTrainVerticalDirection1 = 325014;
const long kTrainHorizontalDirection0 = 325015;
const long kTrainHorizontalDirection1 = 325016;

// Key of the business setting that caps how many machines InsertMachine accepts.
const long kTrainSettingMachines = 6;

// Change codes sent with signalChangeHappen beside the element ID of the element that was added or
// removed.
const long kTrainChangeElementRemoved = 1;
const long kTrainChangeElementAdded = 2;

// What a coupling takes when no coupling stands where it would copy from.
const double kTrainDefaultSpeed = 1500.0;
// Used only when AddElementAt finds no coupling to copy the sensor type from.
const CJXKorvathenSensor::ESensorType kTrainDefaultSensorType = CJXKorvathenSensor::SENSOR_TYPE_GYRENTA;

// Bounds in degrees, shared by GetTrainAngleLimits and ValidateAngle so that both report the same
// range.
const int kTrainAngleMinimum = 0;
const int kTrainAngleMaximum = 90;

} // namespace

CBTrain::CBTrain(CBObject* parent, const char* name)
    : CBMeasurementWork(parent, name)
    , m_Properties(this)
{
    // Init also sets up the signal connections, so both constructors must call it before copying
    // anything.
    Init();
}

CBTrain::CBTrain(const CBTrain* source, CBObject* parent, const char* name, bool withMeasurements)
    : CBMeasurementWork(source, parent, name)
    , m_Properties(this)
{
    // Init runs first so that a null source still yields a default train, and so the copies below
    // overwrite the defaults.
    Init();
    if (!source)
        return;
    m_bFlipped = source->m_bFlipped;
    m_eTrainType = source->m_eTrainType;
    m_eShimRepresentation = source->m_eShimRepresentation;
    m_Angle = source->m_Angle;
    m_Properties = source->m_Properties;
    m_HistoryLabels = source->m_HistoryLabels;
    // withMeasurements is handed to each copied coupling. Measurement sets and vibration
    // parameters are copied below in any case.
    CopyListOfElements(*source, withMeasurements);
    m_dSoftFootAveraging = source->m_dSoftFootAveraging;
    m_dMoveAveraging = source->m_dMoveAveraging;
    m_bSensorTypeInheritanceBlock = source->m_bSensorTypeInheritanceBlock;
    m_eIsoGroup = source->m_eIsoGroup;
    m_bFoundationFlexible = source->m_bFoundationFlexible;
    m_eVibroStandard = source->m_eVibroStandard;
    m_eVibroToleranceType = source->m_eVibroToleranceType;
    m_eVibroDeviceType = source->m_eVibroDeviceType;
    CopyListOfMeasurementSets(*source);
    CopyListOfVibroParameters(*source);
}

CBTrain::~CBTrain()
{
    // The polygon is created lazily by GetPolygon and owned here, so it is freed before the
    // elements it was built from.
    delete m_pPolygon;
    m_pPolygon = nullptr;
    RemoveAllTrainElements();
    m_VibroParameters.clear();
    m_MeasurementSets.clear();
    // Only the connections made in Init from the angle and measuring unit to this train are cut.
    disconnect(&m_Angle, nullptr, this, nullptr);
    disconnect(&m_MeasuringUnit, nullptr, this, nullptr);
}

void CBTrain::Init()
{
    // With auto-delete on, the lists delete their items on clear and remove, so the train owns
    // every element and parameter.
    m_Elements.setAutoDelete(true);
    m_VibroParameters.setAutoDelete(true);
    m_MeasurementSets.setAutoDelete(true);
    m_eTrainType = TRAIN_TYPE_HORIZONTAL;
    m_eShimRepresentation = SHIM_REPRESENTATION_UNCHANGED;
    m_Angle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    // The angle starts at zero, which lies inside the 0 to 90 range checked by ValidateAngle.
    m_Angle.SetValueAndStringIfNeeded(0.0, QStringLiteral(""));
    m_dSoftFootAveraging = CJXUnit::UNDEFINED_VALUE;
    m_dMoveAveraging = CJXUnit::UNDEFINED_VALUE;
    m_bSensorTypeInheritanceBlock = false;
    m_eIsoGroup = ISO_GROUP_1;
    m_bFoundationFlexible = false;
    m_eVibroStandard = VIBRO_STANDARD_NONE;
    m_eVibroToleranceType = VIBRO_TOLERANCE_STANDARD;
    m_eVibroDeviceType = VIBRO_SENSOR_NONE;
    m_bFlipped = false;
    m_HistoryLabels.ClearHistory();
    m_MeasuringUnit.AddSensor();
    m_MeasurementSets.clear();
    m_bModifiedForAutosave = true;
    // Changes to the angle or measuring unit are reported as changes of the train, and any own or
    // child change marks the train for autosave.
    connect(&m_Angle, &CBBaseValue::signalModified, this, &CBObject::signalModified);
    connect(&m_MeasuringUnit, &CBObject::signalModified, this, &CBObject::signalModified);
    connect(this, &CBObject::signalModified, this, &CBTrain::slotTrainModified);
    connect(this, &CBObject::signalChildModified, this, &CBTrain::slotTrainModified);
    ClearState(false);
}

CBTrain& CBTrain::operator=(const CBTrain& other)
{
    // Self-assignment is skipped because CopyListOfElements first clears this train's list, which
    // would also empty the source.
    if (this == &other)
        return *this;
    m_bFlipped = other.m_bFlipped;
    m_eTrainType = other.m_eTrainType;
    m_eShimRepresentation = other.m_eShimRepresentation;
    m_Angle = other.m_Angle;
    m_Properties = other.m_Properties;
    m_HistoryLabels = other.m_HistoryLabels;
    CopyListOfElements(other, true);
    // The base part is assigned after the elements have been rebuilt.
    CBMeasurementWork::operator=(other);
    m_MeasuringUnit = other.m_MeasuringUnit;
    m_bSensorTypeInheritanceBlock = other.m_bSensorTypeInheritanceBlock;
    m_bFoundationFlexible = other.m_bFoundationFlexible;
    m_dSoftFootAveraging = other.m_dSoftFootAveraging;
    m_dMoveAveraging = other.m_dMoveAveraging;
    m_eVibroDeviceType = other.m_eVibroDeviceType;
    m_eIsoGroup = other.m_eIsoGroup;
    m_eVibroStandard = other.m_eVibroStandard;
    m_eVibroToleranceType = other.m_eVibroToleranceType;
    CopyListOfMeasurementSets(other);
    CopyListOfVibroParameters(other);
    // Assignment always counts as a change, even when every value was already equal.
    m_bModifiedForAutosave = true;
    emit signalModified();
    return *this;
}

// ---- element list ----

long CBTrain::GetNumberOfElements(CBTrainElement::EElementType type) const
{
    // Counts by element type. The typed machine and coupling counts below check the concrete class
    // through qobject_cast instead.
    long count = 0;
    for (uint i = 0; i < m_Elements.count(); ++i) {
        if (m_Elements[i]->GetElementType() == type)
            ++count;
    }
    return count;
}

long CBTrain::GetNumberOfTypedMachines(CBMachine::EMachineType type) const
{
    long count = 0;
    for (uint i = 0; i < m_Elements.count(); ++i) {
        const CBMachine* machine = qobject_cast<const CBMachine*>(m_Elements[i]);
        if (machine && machine->GetMachineType() == type)
            ++count;
    }
    return count;
}

long CBTrain::GetNumberOfTypedCouplings(CBBaseCoupling::ECouplingType type) const
{
    long count = 0;
    for (uint i = 0; i < m_Elements.count(); ++i) {
        const CBCoupling* coupling = qobject_cast<const CBCoupling*>(m_Elements[i]);
        if (coupling && coupling->GetCouplingType() == type)
            ++count;
    }
    return count;
}

CBTrainElement* CBTrain::GetElementAt(long position) const
{
    // A negative position gives null, so callers such as GetElementType can safely ask for
    // position - 1.
    if (position < 0)
        return nullptr;
    return m_Elements[uint(position)];
}

CBTrainElement::EElementType CBTrain::GetElementType(long position) const
{
    const CBTrainElement* element = GetElementAt(position);
    return element ? element->GetElementType() : CBTrainElement::ELEMENT_TYPE_NONE;
}

long CBTrain::GetPosition(const CBTrainElement* element) const
{
    // Linear scan by pointer identity; returns -1 when the element is not in this train.
    for (uint i = 0; i < m_Elements.count(); ++i) {
        if (m_Elements[i] == element)
            return long(i);
    }
    return -1;
}

long CBTrain::GetElementPosByID(long elementID) const
{
    // Same scan by element ID; -1 when no element has that ID.
    for (uint i = 0; i < m_Elements.count(); ++i) {
        if (m_Elements[i]->GetElementID() == elementID)
            return long(i);
    }
    return -1;
}

void CBTrain::ConnectMachineToTrain(CBMachine* machine)
{
    // nothrow allocation in AddElementAt and CopyListOfElements can yield null, so this guard lets
    // callers pass the result unchecked.
    if (!machine)
        return;
    // A machine connected again, as after a flip, keeps one connection.
    connect(machine, &CBMachine::signalStaticMachineChanged, this, &CBTrain::slotStaticMachineChanged,
        Qt::UniqueConnection);
    connect(machine, &CBMachine::signalFixationFixed, this, &CBTrain::slotFixationFixed, Qt::UniqueConnection);
}

CBTrainElement* CBTrain::AddElementAt(CBTrainElement::EElementType type, long position)
{
    const char* method = "AddElementAt";
    const long count = GetNumberOfElements();
    // MAXIMUM_NUMBER_OF_ELEMENTS is the hard cap on elements; the machine limit from the business
    // settings is checked separately in InsertMachine.
    if (count > MAXIMUM_NUMBER_OF_ELEMENTS - 1) {
        SetError(CBErrorHandler::KIND_NOT_ALLOWED, kTrainElementBound, method, "");
        return nullptr;
    }
    // The insert index is clamped into 0 to count; a position past the end appends.
    const long index = qBound(0L, position, count);

    CBTrainElement* element = nullptr;
    switch (type) {
    case CBTrainElement::ELEMENT_TYPE_MACHINE: {
        // The train is passed both as train and as QObject parent.
        CBMachine* machine = new (std::nothrow) CBMachine(this, this, nullptr);
        ConnectMachineToTrain(machine);
        element = machine;
        break;
    }
    case CBTrainElement::ELEMENT_TYPE_COUPLING: {
        // At position 1 the new machine already stands there, so the old
        // first coupling is at 2.
        const CBCoupling* reference
            = qobject_cast<const CBCoupling*>(GetElementAt(position == 1 ? 2 : position - 2));
        // A new coupling copies speed and sensor type from the coupling two places ahead of it,
        // that is, in front of the preceding machine. Inserting at 3 in M C M M reads position 1.
        const double speed = reference ? reference->GetRPM().GetValue() : kTrainDefaultSpeed;
        const CJXKorvathenSensor::ESensorType sensorType
            = reference ? reference->GetSensorType() : kTrainDefaultSensorType;
        CBCoupling* coupling = new (std::nothrow) CBCoupling(this, speed, this, nullptr);
        // When inheritance is blocked the coupling keeps the sensor type its constructor gave it.
        if (coupling && !m_bSensorTypeInheritanceBlock)
            coupling->SetSensorType(sensorType);
        element = coupling;
        break;
    }
    default:
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kTrainBadElementType, method, "");
        return nullptr;
    }
    if (!element) {
        SetError(CBErrorHandler::KIND_NO_MEMORY, kTrainElementNotCreated, method, "");
        return nullptr;
    }
    // If the list refuses the element, it is not yet owned by the list, so it is deleted here to
    // avoid a leak.
    if (!m_Elements.insert(uint(index), element)) {
        delete element;
        SetError(CBErrorHandler::KIND_NO_MEMORY, kTrainElementNotInserted, method, "");
        return nullptr;
    }
    // The machines behind the new element moved one position on.
    const long newCount = GetNumberOfElements();
    // Each machine behind the insertion gets its vibration keys moved from i - 1 to i. Because
    // machines and couplings alternate, the target key belongs to a former coupling slot and holds
    // no parameters.
    for (long i = position + 1; i < newCount; ++i) {
        if (GetElementType(i) == CBTrainElement::ELEMENT_TYPE_MACHINE)
            RekeyVibroParameters(i - 1, i);
    }
    // The ID is read while the element is alive; the generic modified signal follows the specific
    // one.
    emit signalChangeHappen(element->GetElementID(), kTrainChangeElementAdded);
    emit signalModified();
    return element;
}

CBMachine* CBTrain::InsertMachine(long position, const char* method)
{
    // The machine limit comes from the business settings at each call, so a changed setting takes
    // effect immediately.
    const long limit = CBBusinessSettings::GetInstance()->GetSettingLong(kTrainSettingMachines);
    if (GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE) >= limit) {
        SetError(CBErrorHandler::KIND_LIMIT, kTrainMachineLimit, method,
            g_Translator.GetString(kTrainMachineLimit).arg(limit));
        return nullptr;
    }
    // Unlike AddElementAt, this rejects out-of-range positions instead of clamping them.
    if (position < 0 || position > GetNumberOfElements()) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kTrainBadAddPosition, method,
            g_Translator.GetString(kTrainBadAddPosition).arg(position));
        return nullptr;
    }
    CBMachine* machine
        = qobject_cast<CBMachine*>(AddElementAt(CBTrainElement::ELEMENT_TYPE_MACHINE, position));
    if (!machine)
        return nullptr;
    // A machine directly in front gets a coupling at position, which pushes the new machine to
    // position + 1. Example: in M C M, inserting at 3 gives M C M M, then M C M C M.
    if (position > 0 && GetElementType(position - 1) == CBTrainElement::ELEMENT_TYPE_MACHINE) {
        if (!AddElementAt(CBTrainElement::ELEMENT_TYPE_COUPLING, position)) {
            DeleteElementAt(GetPosition(machine));
            return nullptr;
        }
    }
    // The position is read again because the first coupling may have moved the machine. Example:
    // inserting at 0 in M C M gives M M C M, and a coupling at 1 makes M C M C M.
    const long machinePosition = GetPosition(machine);
    if (machinePosition < GetNumberOfElements() - 1
        && GetElementType(machinePosition + 1) == CBTrainElement::ELEMENT_TYPE_MACHINE) {
        if (!AddElementAt(CBTrainElement::ELEMENT_TYPE_COUPLING, machinePosition + 1)) {
            // On a failed coupling insert the machine is removed again, so no two machines are
            // left side by side. A coupling already added in front stays.
            DeleteElementAt(GetPosition(machine));
            return nullptr;
        }
    }
    return machine;
}

CBMachine* CBTrain::AddMachineAt(long position)
{
    return InsertMachine(position, "AddMachineAt");
}

CBMachine* CBTrain::AddDefaultMachineAt(long position)
{
    // Errors are reported under the name AddMachineAt, the same as for the plain variant.
    CBMachine* machine = InsertMachine(position, "AddMachineAt");
    if (machine) {
        // Both feet are inserted at index 0, so the second one lands in front of the first.
        machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    }
    return machine;
}

bool CBTrain::DeleteElementAt(long position)
{
    if (position < 0 || position > GetNumberOfElements() - 1) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kTrainBadDeletePosition, "DeleteElementAt",
            g_Translator.GetString(kTrainBadDeletePosition).arg(position));
        return false;
    }
    // take removes the element without the list's auto-delete, so it can still be inspected and
    // then deleted below.
    CBTrainElement* element = m_Elements.take(uint(position));
    if (!element)
        return false;
    if (element->GetElementType() == CBTrainElement::ELEMENT_TYPE_MACHINE)
        RemoveVibroParameters(position);
    // The machines behind it moved one position back.
    const long newCount = GetNumberOfElements();
    // Machines behind the removed element move from key position i + 1 to i, the reverse of the
    // shift in AddElementAt.
    for (long i = position; i < newCount; ++i) {
        if (GetElementType(i) == CBTrainElement::ELEMENT_TYPE_MACHINE)
            RekeyVibroParameters(i + 1, i);
    }
    // The ID is saved before deletion because the signal is emitted after the object is gone.
    const long elementID = element->GetElementID();
    delete element;
    emit signalChangeHappen(elementID, kTrainChangeElementRemoved);
    emit signalModified();
    return true;
}

bool CBTrain::DeleteMachineAt(long position)
{
    const char* method = "DeleteMachineAt";
    // Position 0 passes this check even in an empty train. In that case element is null, and the
    // cleanup below finds nothing to delete.
    if (position < 0 || position > qMax(GetNumberOfElements() - 1, 0L)) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kTrainBadDeletePosition, method,
            g_Translator.GetString(kTrainBadDeletePosition).arg(position));
        return false;
    }
    const CBTrainElement* element = GetElementAt(position);
    if (element && element->GetElementType() != CBTrainElement::ELEMENT_TYPE_MACHINE) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kTrainNotAMachine, method,
            g_Translator.GetString(kTrainNotAMachine).arg(position));
        return false;
    }
    // When no element stands at the position, only the coupling cleanup below runs.
    if (element && !DeleteElementAt(position))
        return false;
    // The coupling behind the machine goes with it, or the one in front of
    // the last machine.
    if (GetElementAt(position)) {
        if (GetElementType(position) == CBTrainElement::ELEMENT_TYPE_COUPLING && !DeleteElementAt(position))
            return false;
    } else if (GetElementType(position - 1) == CBTrainElement::ELEMENT_TYPE_COUPLING) {
        if (!DeleteElementAt(position - 1))
            return false;
    }
    // With no couplings left, no measurements can remain, so the history labels are cleared.
    if (GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING) == 0)
        m_HistoryLabels.ClearHistory();
    emit signalModified();
    return true;
}

void CBTrain::RemoveAllTrainElements()
{
    // clear deletes every element through auto-delete.
    m_Elements.clear();
    emit signalModified();
}

void CBTrain::RemoveAllMeasurements()
{
    m_HistoryLabels.ClearHistory();
    // Every element drops its measurements, and the vibration parameters and the sensor-type
    // inheritance block are reset with them.
    for (uint i = 0; i < m_Elements.count(); ++i)
        m_Elements[i]->RemoveAllMeasurements();
    m_VibroParameters.clear();
    m_bSensorTypeInheritanceBlock = false;
    emit signalModified();
}

bool CBTrain::CopyListOfElements(const CBTrain& source, bool withMeasurements)
{
    const char* method = "CopyListOfElements";
    // The target list is emptied first; on any failure below it is emptied again, so a partial
    // copy is never left behind.
    RemoveAllTrainElements();
    for (uint i = 0; i < source.m_Elements.count(); ++i) {
        const CBTrainElement* element = source.m_Elements[i];
        CBTrainElement* copy = nullptr;
        switch (element->GetElementType()) {
        case CBTrainElement::ELEMENT_TYPE_MACHINE: {
            CBMachine* machine
                = new (std::nothrow) CBMachine(static_cast<const CBMachine*>(element), this, nullptr);
            ConnectMachineToTrain(machine);
            copy = machine;
            break;
        }
        case CBTrainElement::ELEMENT_TYPE_COUPLING:
            copy = new (std::nothrow)
                CBCoupling(static_cast<const CBCoupling*>(element), this, "", withMeasurements);
            break;
        default:
            SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kTrainBadElementType, method, "");
            return false;
        }
        if (!copy) {
            SetError(CBErrorHandler::KIND_NO_MEMORY, kTrainElementNotCreated, method, "");
            RemoveAllTrainElements();
            return false;
        }
        // A copied element names the source's train; it belongs to this one.
        copy->SetTrain(this);
        m_Elements.append(copy);
        // Emitted once for each copied element, not once for the whole copy.
        emit signalModified();
    }
    return true;
}

bool CBTrain::CopyListOfMeasurementSets(const CBTrain& source)
{
    m_MeasurementSets.clear();
    for (uint i = 0; i < source.m_MeasurementSets.count(); ++i) {
        // Each set is copied by value into a new object owned by this train's list.
        SMeasurementSet* copy = new (std::nothrow) SMeasurementSet(*source.m_MeasurementSets[i]);
        if (!copy)
            return false;
        m_MeasurementSets.append(copy);
    }
    return true;
}

bool CBTrain::CopyListOfVibroParameters(const CBTrain& source)
{
    m_VibroParameters.clear();
    for (uint i = 0; i < source.m_VibroParameters.count(); ++i) {
        // A parameter whose copy cannot be allocated is left out, and the copy still returns true.
        if (SVibroParameter* copy = new (std::nothrow) SVibroParameter(*source.m_VibroParameters[i]))
            m_VibroParameters.append(copy);
    }
    return true;
}

// ---- train-wide settings ----

void CBTrain::SetTrainType(ETrainType type)
{
    if (type == m_eTrainType)
        return;
    m_eTrainType = type;
    emit signalModified();
}

QString CBTrain::GetTrainDirectionName(EDirection direction, ETrainType type)
{
    long message = 0;
    // The name depends on the train type and on whether the direction is DIRECTION_X, and picks
    // one of four translated messages.
    if (type == TRAIN_TYPE_VERTICAL)
        message = direction == DIRECTION_X ? kTrainVerticalDirection0 : kTrainVerticalDirection1;
    else
        message = direction == DIRECTION_X ? kTrainHorizontalDirection0 : kTrainHorizontalDirection1;
    return g_Translator.GetString(int(message));
}

void CBTrain::GetTrainAngleLimits(int& minimum, int& maximum)
{
    minimum = kTrainAngleMinimum;
    maximum = kTrainAngleMaximum;
}

bool CBTrain::ValidateAngle(void* value, void*, QString& message)
{
    // A missing value gives the validator's no-value message instead of a range message.
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(*static_cast<double*>(value), kTrainAngleMinimum, kTrainAngleMaximum,
        message, true, true, CBBaseValue::REPRESENTATION_ANGLE);
}

void CBTrain::SetShimRepresentation(EShimRepresentation representation)
{
    if (representation == m_eShimRepresentation)
        return;
    m_eShimRepresentation = representation;
    // Only TOTAL and INDIVIDUAL are pushed down to the machines, which keep their foot shims only
    // for INDIVIDUAL. Other representations leave the machines' setting as it is.
    if (representation == SHIM_REPRESENTATION_TOTAL || representation == SHIM_REPRESENTATION_INDIVIDUAL) {
        for (uint i = 0; i < m_Elements.count(); ++i) {
            if (CBMachine* machine = qobject_cast<CBMachine*>(m_Elements[i]))
                machine->SetFootKeepShims(representation == SHIM_REPRESENTATION_INDIVIDUAL);
        }
    }
    emit signalModified();
}

void CBTrain::SetSoftFootAveraging(double averaging)
{
    if (averaging == m_dSoftFootAveraging)
        return;
    m_dSoftFootAveraging = averaging;
    emit signalModified();
}

void CBTrain::SetMoveAveraging(double averaging)
{
    if (averaging == m_dMoveAveraging)
        return;
    m_dMoveAveraging = averaging;
    emit signalModified();
}

void CBTrain::SetSensorTypeOnAllCouplings(CJXKorvathenSensor::ESensorType type)
{
    // Steps over the odd positions 1, 3, 5 where couplings sit in the alternating layout.
    // qobject_cast skips any position that holds something else.
    for (long i = 1; i < GetNumberOfElements(); i += 2) {
        if (CBCoupling* coupling = qobject_cast<CBCoupling*>(GetElementAt(i)))
            coupling->SetSensorType(type);
    }
}

void CBTrain::RemoveCoupling2SensorDistances()
{
    bool removed = false;
    for (uint i = 0; i < m_Elements.count(); ++i) {
        CBCoupling* coupling = qobject_cast<CBCoupling*>(m_Elements[i]);
        // Only couplings with a defined distance count, so the modified signal fires at most once,
        // and only if something changed.
        if (!coupling || !coupling->GetDistFromSensorToCoupling().IsDefined())
            continue;
        coupling->GetDistFromSensorToCoupling() = CJXUnit::UNDEFINED_VALUE;
        removed = true;
    }
    if (removed)
        emit signalModified();
}

CBMachine* CBTrain::GetMachineStatic(long& position) const
{
    // Returns the first static machine in train order; position is set to -1 and null is returned
    // when there is none.
    for (uint i = 0; i < m_Elements.count(); ++i) {
        CBMachine* machine = qobject_cast<CBMachine*>(m_Elements[i]);
        if (machine && machine->IsStatic()) {
            position = long(i);
            return machine;
        }
    }
    position = -1;
    return nullptr;
}

CBMachine* CBTrain::GetMachineStatic() const
{
    long position = -1;
    return GetMachineStatic(position);
}

void CBTrain::slotStaticMachineChanged(bool a_bChange, long a_lMachineId)
{
    // Only a machine turning static is handled; a_bChange false returns at once.
    if (!a_bChange)
        return;
    for (uint i = 0; i < m_Elements.count(); ++i) {
        CBMachine* machine = qobject_cast<CBMachine*>(m_Elements[i]);
        if (!machine)
            continue;
        // Every machine, including the new static one, has its fixations unfixed.
        machine->SetFixationsFixed(false);
        if (machine->GetElementID() != a_lMachineId) {
            // The blocker keeps the other machines from emitting while they are cleared, so this
            // slot is not entered again for each of them.
            const QSignalBlocker blocker(machine);
            machine->SetStatic(false);
        }
    }
}

void CBTrain::slotFixationFixed()
{
    // Fixing a fixation clears the static flag on every machine that has it.
    for (uint i = 0; i < m_Elements.count(); ++i) {
        CBMachine* machine = qobject_cast<CBMachine*>(m_Elements[i]);
        if (machine && machine->IsStatic())
            machine->SetStatic(false);
    }
}

void CBTrain::slotTrainModified()
{
    // Connected in Init to this train's own modified and child-modified signals.
    m_bModifiedForAutosave = true;
}

void CBTrain::slotClearMovePointsCacheFlag() { }

void CBTrain::OnMoveMeasurementRemoved(int) { }

// ---- vibration ----

void CBTrain::SetIsoGroup(EIsoGroup group)
{
    if (group == m_eIsoGroup)
        return;
    m_eIsoGroup = group;
    emit signalModified();
}

void CBTrain::SetFoundationFlexible(bool flexible)
{
    if (flexible == m_bFoundationFlexible)
        return;
    m_bFoundationFlexible = flexible;
    emit signalModified();
}

void CBTrain::SetVibroStandard(EVibroStandard standard)
{
    if (standard == m_eVibroStandard)
        return;
    m_eVibroStandard = standard;
    emit signalModified();
}

void CBTrain::SetVibroToleranceType(EVibroToleranceType type)
{
    if (type == m_eVibroToleranceType)
        return;
    m_eVibroToleranceType = type;
    emit signalModified();
}

void CBTrain::SetVibroDeviceType(EVibroSensor type)
{
    if (type == m_eVibroDeviceType)
        return;
    m_eVibroDeviceType = type;
    emit signalModified();
}

bool CBTrain::InsertVibroParameter(unsigned int index, const SVibroParameter* parameter)
{
    if (!parameter)
        return false;
    // On success the list owns the parameter; on failure it is deleted, and the modified signal is
    // emitted either way.
    const bool inserted = m_VibroParameters.insert(index, parameter);
    // A parameter the list refuses is still the train's.
    if (!inserted)
        delete parameter;
    emit signalModified();
    return inserted;
}

CBTrain::SVibroParameter* CBTrain::TakeVibroParameterAt(unsigned int index)
{
    // take removes the item without auto-delete, so the caller owns the returned parameter and
    // must delete it.
    emit signalModified();
    return m_VibroParameters.take(index);
}

void CBTrain::SetVibroParameter(unsigned int index, const SVibroParameter& parameter)
{
    SVibroParameter* stored = m_VibroParameters[index];
    // A null entry or an equal value changes nothing and emits nothing.
    if (!stored || *stored == parameter)
        return;
    *stored = parameter;
    emit signalModified();
}

long CBTrain::GetVibroParameterId(long position, CBMachine::EMeasurements kind)
{
    // Key = position shifted left 8 bits, with kind + 1 in the low byte. Position 3, kind 0 gives
    // 768 | 1 = 769, and position 0, kind 0 gives 1, so no key is zero.
    return (position << 8) | (long(kind) + 1);
}

void CBTrain::RekeyVibroParameters(long fromPosition, long toPosition)
{
    // All vibration point kinds of the machine at fromPosition are moved, one kind per pass.
    for (int kind = 0; kind < CBMachine::NUMBER_OF_VIBRO_POINTS; ++kind) {
        const long from = GetVibroParameterId(fromPosition, CBMachine::EMeasurements(kind));
        const long to = GetVibroParameterId(toPosition, CBMachine::EMeasurements(kind));
        for (uint i = 0; i < m_VibroParameters.count(); ++i) {
            if (m_VibroParameters[i]->iKey == from)
                m_VibroParameters[i]->iKey = int(to);
        }
    }
}

void CBTrain::RemoveVibroParameters(long position)
{
    for (int kind = 0; kind < CBMachine::NUMBER_OF_VIBRO_POINTS; ++kind) {
        const long key = GetVibroParameterId(position, CBMachine::EMeasurements(kind));
        // Walks backwards so that removing an entry does not move the entries still to be checked.
        for (uint i = m_VibroParameters.count(); i > 0; --i) {
            if (m_VibroParameters[i - 1]->iKey == key)
                m_VibroParameters.remove(i - 1);
        }
    }
}

// ---- state and errors ----

void CBTrain::SetState(int bits, bool recursive)
{
    CBMeasurementWork::SetState(bits, recursive);
    // A non-recursive call affects only this object; a recursive one also reaches the properties
    // and every element.
    if (!recursive)
        return;
    m_Properties.SetState(bits, true);
    for (uint i = 0; i < m_Elements.count(); ++i)
        m_Elements[i]->SetState(bits, true);
}

void CBTrain::ClearState(bool recursive)
{
    CBMeasurementWork::ClearState(recursive);
    if (!recursive)
        return;
    m_Properties.ClearState(true);
    for (uint i = 0; i < m_Elements.count(); ++i)
        m_Elements[i]->ClearState(true);
}

void CBTrain::ClearError(bool recursive)
{
    CBMeasurementWork::ClearError(recursive);
    if (!recursive)
        return;
    m_Properties.ClearError(true);
    for (uint i = 0; i < m_Elements.count(); ++i)
        m_Elements[i]->ClearError(true);
}

long CBTrain::GetRecursiveError(bool clear)
{
    // Returns the first non-zero error in the order own, properties, then elements in train order.
    // Objects after the first one found are not read, so with clear set they keep their errors.
    if (const long own = GetLastError(clear))
        return own;
    if (const long properties = m_Properties.GetRecursiveError(clear))
        return properties;
    for (uint i = 0; i < m_Elements.count(); ++i) {
        if (const long error = m_Elements[i]->GetRecursiveError(clear))
            return error;
    }
    return 0;
}

CBPolygon* CBTrain::GetPolygon()
{
    // Created on first use and cached until the destructor. After a failed allocation the error is
    // set, null is returned, and the next call tries again.
    if (!m_pPolygon) {
        m_pPolygon = new (std::nothrow) CBPolygon(*this);
        if (!m_pPolygon)
            SetError(CBErrorHandler::KIND_NO_MEMORY, kTrainPolygonNotCreated, QStringLiteral("GetPolygon"),
                QString());
    }
    return m_pPolygon;
}
