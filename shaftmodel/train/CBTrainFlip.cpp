// Turning the train end for end: machines and couplings change places
// outside in, each mirrored, and the dial-gauge setup is mirrored too.

#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrain.h"

#include <memory>
#include <new>

namespace {

// The tolerance kinds whose coupling link TrainFlipAttach resets.
const CBTolerance::EToleranceType kTrainFlipToleranceTypes[] = { CBTolerance::TOLERANCE_TABLE,
    CBTolerance::TOLERANCE_MAX_VALUE, CBTolerance::TOLERANCE_SLIDING_FRICTION };

// The coupling's total length in current units at a position, undefined
// where no coupling stands.
double TrainFlipLength(const CBTrain& train, long position)
{
    auto* coupling = qobject_cast<CBCoupling*>(train.GetElementAt(position));
    // Positions holding no coupling give the undefined value.
    return coupling ? coupling->GetTotalLengthInUnits() : CJXUnit::UNDEFINED_VALUE;
}

// Target and tolerances follow the coupling that holds them.
void TrainFlipAttach(CBCoupling& coupling)
{
    // Re-points the target and every present tolerance at this coupling, so after an assignment
    // they name the coupling they sit in.
    coupling.GetTarget().SetCoupling(&coupling);
    for (CBTolerance::EToleranceType type : kTrainFlipToleranceTypes) {
        if (CBTolerance* tolerance = coupling.GetTolerance(type))
            tolerance->SetCoupling(&coupling);
    }
}

CBDialGaugeSetup::EDialGaugeSetupType TrainFlipGaugeSetup(CBDialGaugeSetup::EDialGaugeSetupType type)
{
    // Rim-face setups 1 and 3 swap, as do 2 and 4; any other type is kept.
    switch (type) {
    case CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1:
        return CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_3;
    case CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_2:
        return CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4;
    case CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_3:
        return CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1;
    case CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4:
        return CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_2;
    default:
        return type;
    }
}

} // namespace

void CBTrain::FlipTrain()
{
    // With fewer than two machines nothing moves and the flipped flag is kept.
    if (GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE) < 2)
        return;
    const long count = GetNumberOfElements();
    // More than three elements means at least two couplings, as in M C M C M; this flag goes to
    // every FlipTarget call.
    const bool force = count > 3;

    // Machines, outside in.
    long i = 0;
    long j = count - 1;
    // Count 5 pairs positions 0 and 4, then stops with i = j = 2 for the middle machine; count 3
    // pairs 0 and 2 and ends with i > j, so there is no middle.
    for (; i < j; i += 2, j -= 2) {
        auto* a = qobject_cast<CBMachine*>(GetElementAt(i));
        auto* b = qobject_cast<CBMachine*>(GetElementAt(j));
        if (!a || !b)
            continue;
        // Neighbouring coupling lengths are read before either machine changes; a machine at
        // position 0 has no coupling before it.
        const double beforeA = i > 1 ? TrainFlipLength(*this, i - 1) : CJXUnit::UNDEFINED_VALUE;
        const double afterA = i < count - 1 ? TrainFlipLength(*this, i + 1) : CJXUnit::UNDEFINED_VALUE;
        const double beforeB = j > 1 ? TrainFlipLength(*this, j - 1) : CJXUnit::UNDEFINED_VALUE;
        const double afterB = j < count - 1 ? TrainFlipLength(*this, j + 1) : CJXUnit::UNDEFINED_VALUE;
        // The copy keeps a's old data, which the first CopyAndFlipMachine overwrites; a failed
        // allocation skips this pair.
        std::unique_ptr<CBMachine> temporary(new (std::nothrow) CBMachine(nullptr, nullptr));
        if (!temporary)
            continue;
        *temporary = *a;
        a->CopyAndFlipMachine(*b, beforeB, afterB);
        b->CopyAndFlipMachine(*temporary, beforeA, afterA);
        a->SetTrain(this);
        b->SetTrain(this);
        temporary.reset();
        // SetTrain drops every connection between machine and train, so the machine's own links
        // are made again after it.
        ConnectMachineToTrain(a);
        ConnectMachineToTrain(b);
    }
    if (i == j) {
        if (auto* middle = qobject_cast<CBMachine*>(GetElementAt(i))) {
            std::unique_ptr<CBMachine> temporary(new (std::nothrow) CBMachine(nullptr, nullptr));
            if (temporary) {
                *temporary = *middle;
                middle->CopyAndFlipMachine(
                    *temporary, TrainFlipLength(*this, i - 1), TrainFlipLength(*this, i + 1));
                middle->SetTrain(this);
                ConnectMachineToTrain(middle);
            }
        }
    }

    // Couplings, outside in.
    i = 1;
    j = count - 2;
    // Count 7 pairs couplings 1 and 5, then reaches i = j = 3 for the middle coupling.
    for (; i < j; i += 2, j -= 2) {
        auto* a = qobject_cast<CBCoupling*>(GetElementAt(i));
        auto* b = qobject_cast<CBCoupling*>(GetElementAt(j));
        if (!a || !b)
            continue;
        std::unique_ptr<CBCoupling> temporary(new (std::nothrow) CBCoupling(a, nullptr, nullptr, true));
        if (!temporary)
            continue;
        TrainFlipAttach(*temporary);
        temporary->CopyToleranceTable(a);
        // The formats before either coupling changes.
        const CBBaseCoupling::ECouplingFormat formatA = a->GetTarget().GetCouplingFormat();
        const CBBaseCoupling::ECouplingFormat formatB = b->GetTarget().GetCouplingFormat();
        temporary->GetTarget().SetCoupling(temporary.get());
        temporary->CopyToleranceTable(a);

        *a = *b;
        TrainFlipAttach(*a);
        a->CopyToleranceTable(b);
        a->FlipCoupling();
        a->SetTrain(this);
        a->GetTarget().FlipTarget(formatB, force);

        *b = *temporary;
        TrainFlipAttach(*b);
        b->CopyToleranceTable(temporary.get());
        b->FlipCoupling();
        b->SetTrain(this);
        b->GetTarget().FlipTarget(formatA, force);
    }
    if (i == j) {
        if (auto* middle = qobject_cast<CBCoupling*>(GetElementAt(i))) {
            const CBBaseCoupling::ECouplingFormat format = middle->GetTarget().GetCouplingFormat();
            middle->CopyToleranceTable(middle);
            middle->FlipCoupling();
            middle->SetTrain(this);
            middle->GetTarget().FlipTarget(format, force);
        }
    }

    // Machines changed their contents in place, so each fixation is pointed back at the machine
    // that now holds it.
    for (long position = 0; position < count; position += 2) {
        CBMachine* machine = qobject_cast<CBMachine*>(GetElementAt(position));
        if (!machine)
            continue;
        for (long f = 0; f < machine->GetNumberOfFixations(); ++f) {
            if (CBFixation* fixation = machine->GetFixationAt(f))
                fixation->SetMachine(machine);
        }
    }

    CBDialGaugeSetup& gauge = m_Properties.GetGaugeSetup();
    gauge.SetGaugeSetupType(TrainFlipGaugeSetup(gauge.GetGaugeSetupType()));
    // Toggling means a second flip sets the flag back to false.
    m_bFlipped = !m_bFlipped;
    emit signalFlipMachines();
    emit signalModified();
}

void CBTrain::ClearFlipTrainFlag()
{
    // Only the flag is cleared; the elements stay as they are.
    m_bFlipped = false;
}
