// The vibration measurements of a machine and the mirror image of a machine
// for a train seen from its other side.

#include "basemodel/CBErrorHandler.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/train/CBBearing.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBFoot.h"
#include "shaftmodel/train/CBMachine.h"

#include <QSignalBlocker>

#include <new>

namespace {

// Message number passed to SetError when a fixation of another type is met during the flip.
const long kMachineFlipBadFixationType = 312024;
// Change code sent with signalChangeHappen after a flipped copy.
const long kMachineFlipChangeAssigned = 4;
// Bit of the mirror-view option that tells a mirrored machine.
const long kMachineFlipMirrorView = 1;

// Guards every index into the five per-point lists and the disabled flags.
bool MachineFlipIsVibroPoint(int kind)
{
    return kind >= 0 && kind < CBMachine::NUMBER_OF_VIBRO_POINTS;
}

// value - operand in display units, undefined values left alone.
void MachineFlipShift(CBValue& value, double operand, double sign)
{
    if (!value.IsDefined() || operand == CJXUnit::UNDEFINED_VALUE)
        return;
    // The sign sets the direction and the entered text is cleared; e.g. 300 with operand 50 and
    // sign -1 becomes 250.
    value.SetValueAndString(value.GetUnitValue() + sign * operand, QStringLiteral(""));
}

} // namespace

// ---------------------------------------------------------------------------
// Vibration measurements

CBVVibroMeasurement* CBMachine::GetVibroMeasurementAt(EMeasurements kind, int index) const
{
    if (!MachineFlipIsVibroPoint(kind) || index < 0)
        return nullptr;
    return m_aVibroMeasurements[kind][uint(index)];
}

int CBMachine::GetVibroMeasurementCount(EMeasurements kind) const
{
    return MachineFlipIsVibroPoint(kind) ? int(m_aVibroMeasurements[kind].count()) : 0;
}

CBVVibroMeasurement* CBMachine::TakeVibroMeasurementAt(EMeasurements kind, int index)
{
    if (!MachineFlipIsVibroPoint(kind) || index < 0)
        return nullptr;
    // take hands the measurement out without deleting it; the modified signal follows only a real
    // removal.
    CBVVibroMeasurement* taken = m_aVibroMeasurements[kind].take(uint(index));
    if (taken)
        emit signalModified();
    return taken;
}

void CBMachine::AddVibroMeasurementAt(EMeasurements kind, CBVVibroMeasurement* measurement, int index)
{
    if (!measurement)
        return;
    // The machine owns what it was given, also when it cannot keep it.
    if (!MachineFlipIsVibroPoint(kind) || index < 0
        || !m_aVibroMeasurements[kind].insert(uint(index), measurement)) {
        delete measurement;
        return;
    }
    emit signalModified();
}

void CBMachine::RemoveVibroMeasurementAt(EMeasurements kind, int index)
{
    // The modified signal follows only when the list reports a removal.
    if (!MachineFlipIsVibroPoint(kind) || index < 0 || !m_aVibroMeasurements[kind].remove(uint(index)))
        return;
    emit signalModified();
}

bool CBMachine::IsVibroMeasurementDisabled(EMeasurements kind) const
{
    return MachineFlipIsVibroPoint(kind) && m_aVibroDisabled[kind];
}

void CBMachine::SetVibroMeasurementDisabled(EMeasurements kind, bool disabled)
{
    // Setting the flag it already has emits nothing.
    if (!MachineFlipIsVibroPoint(kind) || m_aVibroDisabled[kind] == disabled)
        return;
    m_aVibroDisabled[kind] = disabled;
    emit signalModified();
}

void CBMachine::RemoveAllVibroMeasurements()
{
    for (auto& list : m_aVibroMeasurements)
        list.clear();
}

QDateTime CBMachine::GetLastMeasurementDate()
{
    // Only the first measurement of each point counts, and none without one
    // at point 0.
    if (m_aVibroMeasurements[0].isEmpty())
        return QDateTime();
    // Later points replace the result only with a valid, strictly later time, so on a tie point 0
    // keeps it, and an invalid point 0 time gives way to any valid one.
    QDateTime last = m_aVibroMeasurements[0][0]->GetTime();
    for (int kind = 1; kind < NUMBER_OF_VIBRO_POINTS; ++kind) {
        if (m_aVibroMeasurements[kind].isEmpty())
            continue;
        const QDateTime& time = m_aVibroMeasurements[kind][0]->GetTime();
        if (time.isValid() && (!last.isValid() || last < time))
            last = time;
    }
    return last;
}

QString CBMachine::GetLastMeasurementModifier()
{
    if (m_aVibroMeasurements[0].isEmpty())
        return QString();
    QDateTime last = m_aVibroMeasurements[0][0]->GetTime();
    // The creator comes from the same measurement whose time wins, chosen as in
    // GetLastMeasurementDate.
    QString modifier = m_aVibroMeasurements[0][0]->GetCreator();
    for (int kind = 1; kind < NUMBER_OF_VIBRO_POINTS; ++kind) {
        if (m_aVibroMeasurements[kind].isEmpty())
            continue;
        const CBVVibroMeasurement* first = m_aVibroMeasurements[kind][0];
        if (first->GetTime().isValid() && (!last.isValid() || last < first->GetTime())) {
            last = first->GetTime();
            modifier = first->GetCreator();
        }
    }
    return modifier;
}

CBMachine::EMeasurements CBMachine::GetMirroredVibroPoint(EMeasurements kind)
{
    // Points 0 and 2 swap, as do 1 and 3; point 4 keeps its place, so mirroring twice gives the
    // point back.
    switch (kind) {
    case VIBRO_POINT_0:
        return VIBRO_POINT_2;
    case VIBRO_POINT_1:
        return VIBRO_POINT_3;
    case VIBRO_POINT_2:
        return VIBRO_POINT_0;
    case VIBRO_POINT_3:
        return VIBRO_POINT_1;
    default:
        return kind;
    }
}

bool CBMachine::CopyVibroMeasurements(const CBMachine& other, bool mirrored)
{
    // Copying onto itself changes nothing and reports success.
    if (&other == this)
        return true;
    {
        // The old lists are emptied with signals blocked; the copy then emits once per point.
        const QSignalBlocker blocker(this);
        RemoveAllVibroMeasurements();
    }
    for (int kind = 0; kind < NUMBER_OF_VIBRO_POINTS; ++kind) {
        const EMeasurements target
            = mirrored ? GetMirroredVibroPoint(EMeasurements(kind)) : EMeasurements(kind);
        const Q3PtrList<CBVVibroMeasurement>& source = other.m_aVibroMeasurements[kind];
        for (uint i = 0; i < source.count(); ++i) {
            // A new measurement is built from each source one; a failed allocation returns false
            // with the lists partly filled.
            auto* copy = new (std::nothrow) CBVVibroMeasurement(source[i], nullptr, nullptr);
            if (!copy)
                return false;
            m_aVibroMeasurements[target].append(copy);
        }
        emit signalModified();
    }
    return true;
}

bool CBMachine::CopyListOfVibroMeasurements(const CBMachine& other)
{
    return CopyVibroMeasurements(other, false);
}

bool CBMachine::CopyAndFlipListOfVibroMeasurements(const CBMachine& source)
{
    return CopyVibroMeasurements(source, true);
}

// ---------------------------------------------------------------------------
// Flip

bool CBMachine::CopyAndFlipListOfFixations(const CBMachine& source)
{
    // Unlike the vibration copy, copying onto itself is refused.
    if (&source == this)
        return false;
    {
        const QSignalBlocker blocker(this);
        RemoveAllFixations();
    }
    const long count = source.GetNumberOfFixations();
    if (count == 0)
        return true;
    // Distances in display units: the old last fixation becomes the origin.
    const double total = source.GetFixationAt(count - 1)->GetReferenceDistance().GetUnitValue();
    // Walking from the last fixation to the first reverses the order, and distances count from the
    // old last end. E.g. references 0, 150 and 400 give undefined for the new first, 400 - 150 =
    // 250 for the middle and 400 for the new last.
    for (long i = count - 1; i >= 0; --i) {
        const CBFixation* original = source.GetFixationAt(i);
        const CBFixation::EFixationType type = original->GetFixationType();
        // Any other type sets an error and stops, and the fixations already appended stay in
        // place.
        if (type != CBFixation::FIXATION_TYPE_FOOT && type != CBFixation::FIXATION_TYPE_FLANGE
            && type != CBFixation::FIXATION_TYPE_BEARING) {
            SetError(KIND_BAD_ARGUMENT, kMachineFlipBadFixationType, "CopyAndFlipListOfFixations", "");
            return false;
        }
        CBFixation* copy = CreateFixationCopy(*original);
        if (!copy)
            return false;
        copy->Flip();
        // X thermal growth is negated after Flip when the fixation offers it and it is defined; Y
        // is left as Flip made it.
        if (copy->IsThermalGrowthAvailable() && copy->GetXThermalGrowth().IsDefined())
            copy->SetXThermalGrowth(-copy->GetXThermalGrowth().GetUnitValue(), QStringLiteral(""));
        copy->SetMachine(this);
        // The copy is tied to this machine, and its fixed signal is passed on as the machine's
        // own.
        connect(copy, &CBFixation::signalFixationFixed, this, &CBMachine::signalFixationFixed);

        double distance = CJXUnit::UNDEFINED_VALUE;
        if (i == 0) {
            distance = total;
        } else if (i < count - 1) {
            const CBValue& own = original->GetReferenceDistance();
            if (own.IsDefined())
                distance
                    = total != CJXUnit::UNDEFINED_VALUE ? total - own.GetUnitValue() : own.GetUnitValue();
        }
        copy->SetReferenceDistance(distance, QStringLiteral(""));
        m_Fixations.append(copy);
        emit signalModified();
    }
    return true;
}

void CBMachine::FlipFeetInMeasurements()
{
    for (uint i = 0; i < m_SoftFootMeasurements.count(); ++i) {
        CBSFFeetState* measurement = m_SoftFootMeasurements[i];
        // Each measurement is rebuilt from a snapshot because it is both the source and the target
        // of the flip.
        const CBSFFeetState original(measurement);
        measurement->CopyAndFlipListOfFeet(original);
    }
}

// Fixations are flipped first, because the distance handling below depends on whether any were
// copied. Soft-foot measurements are then copied and flipped, and the base assignment comes before
// the machine's own fields. Front and back V-support angles swap, and a defined machine angle
// changes sign.
void CBMachine::CopyAndFlipMachine(const CBMachine& source, double d1, double d2)
{
    if (&source == this)
        return;
    CopyAndFlipListOfFixations(source);
    CopyListOfSoftFootMeasurements(source);
    FlipFeetInMeasurements();
    CBTrainElement::operator=(source);

    m_lCurrentSoftFoot = source.m_lCurrentSoftFoot;
    m_lOptions = source.m_lOptions;
    m_VSupportAngleFront = source.m_VSupportAngleBack;
    m_VSupportAngleBack = source.m_VSupportAngleFront;
    m_Angle = source.m_Angle;
    if (m_Angle.IsDefined())
        m_Angle.SetValue(-source.m_Angle.GetValue());

    // With fixations, the distances swap sides and shift by the coupling lengths: left = old right
    // - d2 and right = old left + d1. E.g. right 120, left 100, d1 40 and d2 50 give 70 and 140.
    if (GetNumberOfFixations() > 0) {
        m_DistanceToLeftReference = source.m_DistanceToRightReference;
        m_DistanceToRightReference = source.m_DistanceToLeftReference;
        MachineFlipShift(m_DistanceToLeftReference, d2, -1.0);
        MachineFlipShift(m_DistanceToRightReference, d1, 1.0);
    } else {
        // Without fixations, both distances stay on their sides and only the left one shifts, by
        // d1 - d2; e.g. 300 becomes 290 with d1 40 and d2 50.
        m_DistanceToLeftReference = source.m_DistanceToLeftReference;
        m_DistanceToRightReference = source.m_DistanceToRightReference;
        MachineFlipShift(m_DistanceToLeftReference, d2, -1.0);
        MachineFlipShift(m_DistanceToLeftReference, d1, 1.0);
    }

    m_bLastFeetAfterCardanZeroed = source.m_bLastFeetAfterCardanZeroed;
    // Placements 0 and 1 swap, while placement 2 and none stay as they are.
    switch (source.m_eFixationPlacement) {
    case FIXATION_PLACEMENT_0:
        m_eFixationPlacement = FIXATION_PLACEMENT_1;
        break;
    case FIXATION_PLACEMENT_1:
        m_eFixationPlacement = FIXATION_PLACEMENT_0;
        break;
    default:
        m_eFixationPlacement = source.m_eFixationPlacement;
        break;
    }
    m_bStatic = source.m_bStatic;
    m_eMachineType = source.m_eMachineType;
    m_SFTolerance = source.m_SFTolerance;

    CopyAndFlipListOfVibroMeasurements(source);
    for (int kind = 0; kind < NUMBER_OF_VIBRO_POINTS; ++kind)
        m_aVibroDisabled[GetMirroredVibroPoint(EMeasurements(kind))] = source.m_aVibroDisabled[kind];
    m_dCustomMachineTolerance = source.m_dCustomMachineTolerance;

    // XOR toggles the mirror bit, so flipping a flipped machine clears it again.
    SetMirrorViewOption(GetMirrorViewOption() ^ kMachineFlipMirrorView);
    emit signalModified();
    emit signalChangeHappen(0, kMachineFlipChangeAssigned);
}
