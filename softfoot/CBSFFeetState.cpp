/*
 * Keeps one soft-foot measurement: its minimum soft-foot value, feet distance, sensor side and
 * time, plus a link to the measured machine. Every setter returns early when nothing changes and
 * otherwise emits signalModified. The two values also forward their own signalModified through the
 * connections made in Init, which each constructor calls first. The machine link is watched
 * through its destroyed signal, and the feet distance validator gets the linked machine as its
 * context. Serialize writes the base object, the minimum, a feet count of zero and the time, and
 * reads them back in that order.
 */
#include "softfoot/CBSFFeetState.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"

CBSFFeetState::CBSFFeetState(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBSFFeetState::CBSFFeetState(CBMachine* machine, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    // A measurement made for a machine starts with the sensor on the previous machine, and its
    // time is the moment of construction.
    m_bSensorOnPreviousMachine = true;
    CopyMachineInformation(machine);
    InitializeTime();
}

// operator= copies no machine link, so the copy starts unlinked even when other has a machine.
CBSFFeetState::CBSFFeetState(const CBSFFeetState* other)
    : CBObject(nullptr, nullptr)
{
    Init();
    if (other)
        operator=(*other);
}

CBSFFeetState::~CBSFFeetState()
{
    // The values' last signals must not reach a measurement that is half gone.
    disconnect(&m_MinSF, nullptr, this, nullptr);
    disconnect(&m_FeetDistance, nullptr, this, nullptr);
    // m_pMachine is already null once slotDestroyMachine has run, so there is then nothing to
    // disconnect.
    if (m_pMachine)
        disconnect(m_pMachine, nullptr, this, nullptr);
}

void CBSFFeetState::Init()
{
    m_MinSF.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    m_FeetDistance.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    // Until SetMachine runs, the validator has no machine context, and ValidateFeetDistance fails
    // for any value.
    m_FeetDistance.SetValidateMethod(&CBSFFeetState::ValidateFeetDistance, nullptr);
    connect(&m_MinSF, &CBBaseValue::signalModified, this, &CBObject::signalModified);
    connect(&m_FeetDistance, &CBBaseValue::signalModified, this, &CBObject::signalModified);
}

// The machine link stays as it was, and this method emits nothing itself.
CBSFFeetState& CBSFFeetState::operator=(const CBSFFeetState& other)
{
    if (this == &other)
        return *this;
    m_MinSF = other.m_MinSF;
    m_FeetDistance = other.m_FeetDistance;
    m_bSensorOnPreviousMachine = other.m_bSensorOnPreviousMachine;
    m_Time = other.m_Time;
    return *this;
}

void CBSFFeetState::SetMinSF(double value)
{
    if (m_MinSF.GetValue() == value)
        return;
    m_MinSF = value;
    emit signalModified();
}

void CBSFFeetState::SetMinSFValueAndString(double value, const QString& text)
{
    if (m_MinSF.IsEqual(value, text))
        return;
    m_MinSF.SetValueAndString(value, text);
    emit signalModified();
}

void CBSFFeetState::SetFeetDistance(double value, const QString& text)
{
    if (m_FeetDistance.IsEqual(value, text))
        return;
    m_FeetDistance.SetValueAndString(value, text);
    emit signalModified();
}

void CBSFFeetState::SetFeetDistance(const CBValue& value)
{
    if (m_FeetDistance == value)
        return;
    m_FeetDistance = value;
    emit signalModified();
}

void CBSFFeetState::SetSensorOnPreviousMachine(bool onPrevious)
{
    if (onPrevious == m_bSensorOnPreviousMachine)
        return;
    m_bSensorOnPreviousMachine = onPrevious;
    emit signalModified();
}

bool CBSFFeetState::InitializeTime()
{
    m_Time = QDateTime::currentDateTime();
    return true;
}

// The old machine's connections go first, so its destruction no longer clears the new link. The
// validator is re-bound to the new machine, null included.
void CBSFFeetState::SetMachine(CBMachine* machine)
{
    if (machine == m_pMachine)
        return;
    if (m_pMachine)
        disconnect(m_pMachine, nullptr, this, nullptr);
    m_pMachine = machine;
    if (m_pMachine)
        connect(m_pMachine, &QObject::destroyed, this, &CBSFFeetState::slotDestroyMachine);
    m_FeetDistance.SetValidateMethod(&CBSFFeetState::ValidateFeetDistance, m_pMachine);
    emit signalModified();
}

// Only the destruction of the currently linked machine clears the link. A signal from a machine
// replaced earlier is ignored, and no signalModified is emitted.
void CBSFFeetState::slotDestroyMachine(QObject* object)
{
    if (!object || object != m_pMachine)
        return;
    m_pMachine = nullptr;
    m_FeetDistance.SetValidateMethod(&CBSFFeetState::ValidateFeetDistance, nullptr);
}

// Example from the tests: a machine with fixations 0 and 1 gives count 2, so the feet distance is
// taken from fixation 1 (400). With one fixation or none, the feet distance keeps its previous
// value.
void CBSFFeetState::CopyMachineInformation(CBMachine* machine)
{
    SetMachine(machine);
    if (!machine) {
        m_FeetDistance = CJXUnit::UNDEFINED_VALUE;
        return;
    }
    const long count = machine->GetNumberOfFixations();
    if (count > 1) {
        if (const CBFixation* last = machine->GetFixationAt(count - 1))
            m_FeetDistance = last->GetReferenceDistance();
    }
}

// A null value gets the no-value message. A missing machine, fewer than two fixations or no last
// fixation fail with message left untouched.
bool CBSFFeetState::ValidateFeetDistance(void* value, void* context, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const CBMachine* machine = static_cast<const CBMachine*>(context);
    if (!machine || machine->GetNumberOfFixations() < 2)
        return false;
    CBFixation* last = machine->GetFixationAt(machine->GetNumberOfFixations() - 1);
    if (!last)
        return false;
    return CBFixation::ValidateReferenceDistance(value, last, message);
}

// End is reached even after a failed feet read, and the result rests on the archive's last error
// alone.
bool CBSFFeetState::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    CBObject::Serialize(archive);
    if (archive.IsStoring())
        archive << m_MinSF;
    else
        archive >> m_MinSF;
    // Feet that cannot be read leave the rest of the record to End, so the
    // time is not taken from their bytes.
    if (SerializeSoftFoot(archive) || archive.IsStoring()) {
        if (archive.IsStoring())
            archive << m_Time;
        else
            archive >> m_Time;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBSFFeetState::SerializeSoftFoot(CBArchive& archive)
{
    // The measurement keeps no feet yet: it stores none, and one whose
    // record holds feet cannot be read.
    if (archive.IsStoring()) {
        archive << int(0);
        return archive.GetLastError(false) == 0;
    }
    int count = 0;
    archive >> count;
    if (count > 0)
        return false;
    return archive.GetLastError(false) == 0;
}
