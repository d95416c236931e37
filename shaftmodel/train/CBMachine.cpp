#include "shaftmodel/train/CBMachine.h"

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBFoot.h"

#include <QSignalBlocker>

#include <new>

namespace {

const long kMachineFlangeNotAlone = 312019;
const long kMachineMixedFixations = 312020;
const long kMachineFixationLimit = 312021;
const long kMachineFixationBound = 312022;
const long kMachineBadFixationIndex = 312023;
const long kMachineBadFixationType = 312024;
const long kMachineFixationNotCreated = 312025;
const long kMachineFixationNotInserted = 312026;

const long kMachineSettingFixations = 7;

const long kMachineChangeAssigned = 4;
const long kMachineChangeFixationAdded = 5;
const long kMachineChangeFixationsRemoved = 6;

} // namespace

CBMachine::CBMachine(CBObject* parent, const char* name)
    : CBTrainElement(parent, name)
{
    Init();
}

CBMachine::CBMachine(CBTrain* train, CBObject* parent, const char* name)
    : CBTrainElement(train, parent, name)
{
    Init();
}

CBMachine::CBMachine(const CBMachine* other, CBObject* parent, const char* name)
    : CBTrainElement(other, parent, name)
{
    Init();
    if (!other)
        return;
    CopyListOfFixations(*other);
    m_eMachineType = other->m_eMachineType;
    m_bStatic = other->m_bStatic;
}

CBMachine::~CBMachine()
{
    RemoveAllFixations();
}

void CBMachine::Init()
{
    m_eMachineType = MACHINE_TYPE_DEFAULT;
    m_bStatic = false;
    m_Fixations.setAutoDelete(true);
    ClearState(false);
}

CBMachine& CBMachine::operator=(const CBMachine& other)
{
    if (this == &other)
        return *this;
    CopyListOfFixations(other);
    CBTrainElement::operator=(other);
    m_eMachineType = other.m_eMachineType;
    m_bStatic = other.m_bStatic;
    emit signalModified();
    emit signalChangeHappen(0, kMachineChangeAssigned);
    return *this;
}

void CBMachine::SetStatic(bool isStatic)
{
    if (isStatic == m_bStatic)
        return;
    m_bStatic = isStatic;
    // A static machine and fixed fixations exclude each other.
    if (m_bStatic)
        SetFixationsFixed(false);
    emit signalStaticMachineChanged(m_bStatic, GetElementID());
    emit signalModified();
}

double CBMachine::GetTotalLength()
{
    // The machine holds no dimensions from which a length would follow.
    return CJXUnit::UNDEFINED_VALUE;
}

void CBMachine::PropagateError(long kind, long messageID, const QString& method, const QString& text)
{
    SetError(kind, messageID, method, text);
}

bool CBMachine::CheckBeforeResults(long& elementID)
{
    if (GetTrain())
        elementID = GetElementID();
    return true;
}

void CBMachine::RemoveAllMeasurements() { }

CBFixation* CBMachine::AddFixation(long index, CBFixation::EFixationType type)
{
    return AddFixation(index, type, true);
}

CBFixation* CBMachine::AddFixation(long index, CBFixation::EFixationType type, bool checkRules)
{
    const char* method = "AddFixation";
    const long count = GetNumberOfFixations();
    if (checkRules) {
        const long limit = CBBusinessSettings::GetInstance()->GetSettingLong(kMachineSettingFixations);
        if (type == CBFixation::FIXATION_TYPE_FLANGE && count > 0) {
            SetError(CBErrorHandler::KIND_LIMIT, kMachineFlangeNotAlone, method, "");
            return nullptr;
        }
        if (GetNumberOfTypedFixations(type) != count) {
            SetError(CBErrorHandler::KIND_LIMIT, kMachineMixedFixations, method, "");
            return nullptr;
        }
        // The count before adding: the limit itself is still accepted.
        if (count > limit) {
            SetError(CBErrorHandler::KIND_LIMIT, kMachineFixationLimit, method,
                g_Translator.GetString(kMachineFixationLimit).arg(limit));
            return nullptr;
        }
        if (count > MAXIMUM_NUMBER_OF_FIXATIONS - 1) {
            SetError(CBErrorHandler::KIND_NOT_ALLOWED, kMachineFixationBound, method, "");
            return nullptr;
        }
    }
    if (index < 0 || index > count) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kMachineBadFixationIndex, method,
            g_Translator.GetString(kMachineBadFixationIndex).arg(index));
        return nullptr;
    }
    CBFixation* fixation = nullptr;
    switch (type) {
    case CBFixation::FIXATION_TYPE_FOOT:
        fixation = new (std::nothrow) CBFoot(this);
        break;
    default:
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kMachineBadFixationType, method, "");
        return nullptr;
    }
    if (!fixation) {
        SetError(CBErrorHandler::KIND_NO_MEMORY, kMachineFixationNotCreated, method, "");
        return nullptr;
    }
    fixation->SetMachine(this);
    if (!m_Fixations.insert(uint(index), fixation)) {
        delete fixation;
        SetError(CBErrorHandler::KIND_NO_MEMORY, kMachineFixationNotInserted, method, "");
        return nullptr;
    }
    connect(fixation, &CBFixation::signalFixationFixed, this, &CBMachine::signalFixationFixed);
    emit signalModified();
    emit signalChangeHappen(index, kMachineChangeFixationAdded);
    return fixation;
}

void CBMachine::RemoveAllFixations()
{
    m_Fixations.clear();
    emit signalChangeHappen(-1, kMachineChangeFixationsRemoved);
    emit signalModified();
}

CBFixation* CBMachine::GetFixationAt(long index) const
{
    return index < 0 ? nullptr : m_Fixations[uint(index)];
}

long CBMachine::GetNumberOfTypedFixations(CBFixation::EFixationType type) const
{
    long count = 0;
    for (uint i = 0; i < m_Fixations.count(); ++i) {
        if (m_Fixations[i]->GetFixationType() == type)
            ++count;
    }
    return count;
}

void CBMachine::SetFixationsFixed(bool fixed)
{
    for (uint i = 0; i < m_Fixations.count(); ++i)
        m_Fixations[i]->SetFixed(fixed);
}

void CBMachine::SetFootKeepShims(bool keep)
{
    for (uint i = 0; i < m_Fixations.count(); ++i) {
        if (CBFoot* foot = qobject_cast<CBFoot*>(m_Fixations[i]))
            foot->SetKeepShims(keep, CBFoot::LOCATION_BOTH);
    }
}

CBFixation* CBMachine::CreateFixationCopy(const CBFixation& source)
{
    switch (source.GetFixationType()) {
    case CBFixation::FIXATION_TYPE_FOOT:
        return new (std::nothrow) CBFoot(static_cast<const CBFoot*>(&source), this);
    default:
        return nullptr;
    }
}

void CBMachine::CopyListOfFixations(const CBMachine& other)
{
    const char* method = "CopyListOfFixations";
    {
        const QSignalBlocker blocker(this);
        RemoveAllFixations();
    }
    for (uint i = 0; i < other.m_Fixations.count(); ++i) {
        const CBFixation* source = other.m_Fixations[i];
        if (source->GetFixationType() != CBFixation::FIXATION_TYPE_FOOT) {
            SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kMachineBadFixationType, method, "");
            return;
        }
        CBFixation* copy = CreateFixationCopy(*source);
        if (!copy) {
            SetError(CBErrorHandler::KIND_NO_MEMORY, kMachineFixationNotCreated, method, "");
            RemoveAllFixations();
            return;
        }
        copy->SetMachine(this);
        connect(copy, &CBFixation::signalFixationFixed, this, &CBMachine::signalFixationFixed);
        m_Fixations.append(copy);
        emit signalModified();
    }
}

void CBMachine::SetState(int bits, bool recursive)
{
    CBTrainElement::SetState(bits, recursive);
    if (recursive)
        for (uint i = 0; i < m_Fixations.count(); ++i)
            m_Fixations[i]->SetState(bits, true);
}

void CBMachine::ClearState(bool recursive)
{
    CBTrainElement::ClearState(recursive);
    if (recursive)
        for (uint i = 0; i < m_Fixations.count(); ++i)
            m_Fixations[i]->ClearState(true);
}

void CBMachine::ClearError(bool recursive)
{
    CBTrainElement::ClearError(recursive);
    if (recursive)
        for (uint i = 0; i < m_Fixations.count(); ++i)
            m_Fixations[i]->ClearError(true);
}

long CBMachine::GetRecursiveError(bool clear)
{
    if (const long own = GetLastError(clear))
        return own;
    for (uint i = 0; i < m_Fixations.count(); ++i) {
        if (const long error = m_Fixations[i]->GetRecursiveError(clear))
            return error;
    }
    return 0;
}
