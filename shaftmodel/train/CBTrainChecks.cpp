// Train-wide questions asked before results are shown: whether every
// element has what results need, whether entered targets are valid and
// whether flanges are ready.

#include "basemodel/CBErrorHandler.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrain.h"

namespace {

// Message numbers handed to SetError: the first when a position yields no element, the second for
// an invalid target, the third for an unconfirmed flange.
const long kTrainChecksNoElement = 325017;
const long kTrainChecksTargetNotValid = 336002;
const long kTrainChecksFlangeNotReady = 312035;

// The four target values of both directions in current units; false when
// either direction cannot be read.
bool TrainChecksReadTargets(CBTarget& target, double values[4])
{
    // Each slot starts undefined, so a slot the target call does not fill reads as undefined and
    // never as a stray number. CheckTargetsEnabledOrEntered relies on this.
    for (int i = 0; i < 4; ++i)
        values[i] = CJXUnit::UNDEFINED_VALUE;
    // Both directions are always read, even when the first read fails. X fills slots 0 and 1, and
    // Y fills slots 2 and 3.
    const bool first
        = target.GetTargetInCurrentUnitsValues(DIRECTION_X, values[0], values[1], CBTarget::SIDE_WHOLE);
    const bool second
        = target.GetTargetInCurrentUnitsValues(DIRECTION_Y, values[2], values[3], CBTarget::SIDE_WHOLE);
    return first && second;
}

} // namespace

// Stops at the first element that fails, so elementID and the recorded error concern that element
// alone. A train with no elements passes.
bool CBTrain::CheckBeforeResults(long& elementID)
{
    for (long position = 0; position < GetNumberOfElements(); ++position) {
        CBTrainElement* element = GetElementAt(position);
        if (!element) {
            // elementID is left untouched here, because there is no element whose ID it could
            // take.
            SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kTrainChecksNoElement,
                QStringLiteral("CheckBeforeResults"), QString());
            return false;
        }
        if (!element->CheckBeforeResults(elementID)) {
            // The element's message becomes the train's.
            SetLastError(element->GetLastError(true));
            return false;
        }
    }
    return true;
}

bool CBTrain::CheckTargetsBeforeResults(long& elementID)
{
    // Only couplings with an enabled target are judged. Machines and couplings with a disabled
    // target pass without a check.
    for (long position = 0; position < GetNumberOfElements(); ++position) {
        CBCoupling* coupling = qobject_cast<CBCoupling*>(GetElementAt(position));
        if (!coupling || !coupling->IsTargetEnabled())
            continue;
        CBTarget& target = coupling->GetTarget();
        double values[4];
        bool valid = TrainChecksReadTargets(target, values);
        QString message;
        // The validators receive the target, seen as its CBBaseCoupling base, as their context.
        void* context = static_cast<CBBaseCoupling*>(&target);
        // Direction 0 checks slots 0 and 1, and direction 1 checks slots 2 and 3. Because valid is
        // part of the loop condition, checking stops at the first failing value. The validators'
        // message is not used; the train records its own.
        for (int direction = 0; valid && direction < 2; ++direction) {
            valid = CBBaseCoupling::ValidateFirstValue(&values[2 * direction], context, message)
                && CBBaseCoupling::ValidateSecondValue(&values[2 * direction + 1], context, message);
        }
        if (!valid) {
            // elementID is written only on failure, so after a pass it still holds the caller's
            // value.
            elementID = coupling->GetElementID();
            SetError(CBErrorHandler::KIND_CHECK, kTrainChecksTargetNotValid,
                QStringLiteral("CheckTargetsBeforeResults"), QString());
            return false;
        }
    }
    return true;
}

bool CBTrain::CheckFlangesBeforeResults(long& elementID)
{
    for (long position = 0; position < GetNumberOfElements(); ++position) {
        const CBMachine* machine = qobject_cast<const CBMachine*>(GetElementAt(position));
        if (!machine)
            continue;
        const CBFixation* first = machine->GetFixationAt(0);
        // Only a flange as the machine's first fixation is judged. Machines with another first
        // fixation, or with none, pass.
        if (!first || first->GetFixationType() != CBFixation::FIXATION_TYPE_FLANGE)
            continue;
        // The static_cast relies on the fixation-type check just above.
        if (static_cast<const CBFlange*>(first)->GetManualInputFlag() != CBFlange::MANUAL_INPUT_CONFIRMED) {
            elementID = machine->GetElementID();
            SetError(CBErrorHandler::KIND_CHECK, kTrainChecksFlangeNotReady,
                QStringLiteral("CheckFlangesBeforeResults"), QString());
            return false;
        }
    }
    return true;
}

bool CBTrain::CheckTargetsEnabledOrEntered()
{
    // True as soon as one coupling has an enabled target or holds a defined, nonzero value.
    // Couplings whose targets cannot be read are skipped. Example: values {0, 0, 0.05, undefined}
    // give true at 0.05.
    for (long position = 0; position < GetNumberOfElements(); ++position) {
        CBCoupling* coupling = qobject_cast<CBCoupling*>(GetElementAt(position));
        if (!coupling)
            continue;
        if (coupling->IsTargetEnabled())
            return true;
        double values[4];
        if (!TrainChecksReadTargets(coupling->GetTarget(), values))
            continue;
        // The second value of a one-value format stays undefined: not an entry.
        for (double value : values) {
            if (value != 0.0 && value != CJXUnit::UNDEFINED_VALUE)
                return true;
        }
    }
    return false;
}

// ---- newest measurement ----

namespace {

// Walks the elements in train order and gives each coupling's or machine's
// newest date to visit.
template <typename Visit> void TrainChecksForEachDate(const CBTrain& train, Visit visit)
{
    // Elements that are neither a coupling nor a machine add nothing. The modifier is passed as a
    // callable, so it is fetched only when the caller asks for it.
    for (long position = 0; position < train.GetNumberOfElements(); ++position) {
        CBTrainElement* element = train.GetElementAt(position);
        if (auto* coupling = qobject_cast<CBCoupling*>(element))
            visit(coupling->GetLastMeasurementDate(),
                [coupling] { return coupling->GetLastMeasurementModifier(); });
        else if (auto* machine = qobject_cast<CBMachine*>(element))
            visit(machine->GetLastMeasurementDate(),
                [machine] { return machine->GetLastMeasurementModifier(); });
    }
}

// A later date wins; of equal dates the one met first stays.
bool TrainChecksIsNewer(const QDateTime& date, const QDateTime& newest)
{
    // An invalid date never wins, and the strict comparison keeps the first of equal dates.
    // Example: 10:00, 12:00, 12:00 at positions 0, 2 and 4 leave position 2 as the newest.
    return date.isValid() && (!newest.isValid() || newest < date);
}

} // namespace

QDateTime CBTrain::GetLastMeasurementDate()
{
    // With no valid date anywhere, the result stays an invalid QDateTime.
    QDateTime newest;
    TrainChecksForEachDate(*this, [&newest](const QDateTime& date, auto) {
        if (TrainChecksIsNewer(date, newest))
            newest = date;
    });
    return newest;
}

QString CBTrain::GetLastMeasurementModifier()
{
    QDateTime newest;
    QString modifier;
    TrainChecksForEachDate(*this, [&newest, &modifier](const QDateTime& date, auto modifierOf) {
        if (!TrainChecksIsNewer(date, newest))
            return;
        newest = date;
        // The modifier is fetched only for a winning date, and it stays empty when no date is
        // valid.
        modifier = modifierOf();
    });
    return modifier;
}

long CBTrain::GetCouplingIndexWithLastestMeasurement()
{
    QDateTime newest;
    const CBCoupling* winner = nullptr;
    for (long position = 0; position < GetNumberOfElements(); ++position) {
        const CBCoupling* coupling = qobject_cast<const CBCoupling*>(GetElementAt(position));
        if (!coupling || !coupling->GetLastMeasurement())
            continue;
        const QDateTime date = coupling->GetLastMeasurementDate();
        // The first coupling with a measurement wins even when its date is invalid. Since newest
        // then stays invalid, any later valid date still replaces it.
        if (TrainChecksIsNewer(date, newest) || !winner) {
            newest = date;
            winner = coupling;
        }
    }
    // The winner is found again by its ID, and its position in the element list is returned.
    return winner ? GetElementPosByID(winner->GetElementID()) : 1;
}
