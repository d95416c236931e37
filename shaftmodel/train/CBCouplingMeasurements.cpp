// The measurement list of a coupling: limits, creation by type and as
// copies, the averaging rule, selection and history links.

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBCardanDeg180Measurement.h"
#include "shaftmodel/measurements/CBCardanRotatingPlaneMeasurement.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/measurements/CBKantroMeasurement.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/measurements/CBMovePoint.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "shaftmodel/measurements/CBVESKMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"

#include <new>

namespace {

// Key of the business setting that caps how many measurements a coupling holds; CheckLimits reads
// it on every add.
const long kCouplingListSettingMeasurements = 8;

// Message ids for SetError; only the limit message is also looked up in the translator and filled
// with the limit value.
const long kCouplingListMsgLimit = 307000;
const long kCouplingListMsgBound = 307001;
const long kCouplingListMsgNoMemory = 307002;
const long kCouplingListMsgBadType = 307006;
const long kCouplingListMsgUnreliable = 307012;
const long kCouplingListMsgUserLabel = 307013;

// A source measurement with this reliability is refused by the copying AddMeasurement.
const CBBaseMeasurement::EReliability kCouplingListUnreliable = CBBaseMeasurement::EReliability(1);

bool CouplingListIsKnownType(CBBaseMeasurement::EMeasurementType type)
{
    // The check relies on enum order: any value from dial gauge to cardan rotating plane passes.
    // CreateMeasurement still returns null for an in-range type that has no case.
    return type >= CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE
        && type <= CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE;
}

template <typename Measurement> Measurement* CouplingListCreate(const CBBaseMeasurement* source)
{
    // The source is cast to the concrete type without checking, so the caller must pass a source
    // whose type matches. nothrow makes an allocation failure return null, which callers report as
    // a no-memory error.
    if (source)
        return new (std::nothrow) Measurement(static_cast<const Measurement*>(source), nullptr, nullptr);
    return new (std::nothrow) Measurement();
}

// Selects which move points CouplingListCountMovePoints adds up.
enum ECouplingListMovePoints {
    COUPLING_LIST_ALL_POINTS,
    COUPLING_LIST_POINTS_WITH_ERRORS,
    COUPLING_LIST_VALID_POINTS
};

// Counts the points of every move measurement of the list.
long CouplingListCountMovePoints(const CBCoupling& coupling, ECouplingListMovePoints which)
{
    long count = 0;
    for (long i = 0; i < coupling.GetNumberOfMeasurements(); ++i) {
        const CBBaseMeasurement* measurement = coupling.GetMeasurementAt(i);
        // Only move measurements carry move points; every other class is skipped.
        if (!measurement || measurement->GetClassID() != CBMoveMeasurement::CLASS_ID)
            continue;
        const CBMovePointList& points = static_cast<const CBMoveMeasurement*>(measurement)->GetMovePoints();
        if (which == COUPLING_LIST_ALL_POINTS) {
            // The all-points mode adds the raw list size, so null entries count here but are
            // skipped by the two filtered modes.
            count += long(points.GetCount());
            continue;
        }
        for (unsigned int j = 0; j < points.GetCount(); ++j) {
            const CBMovePoint* point = points.GetAt(j);
            if (!point)
                continue;
            const bool valid = point->GetStatus() == CBMovePoint::STATUS_VALID;
            // Each non-null point lands in exactly one filtered mode: points valid, error, valid
            // give 3 in all, 1 with errors and 2 valid.
            if (valid == (which == COUPLING_LIST_VALID_POINTS))
                ++count;
        }
    }
    return count;
}

} // namespace

// Factory by type. With a source it copies, otherwise it builds a new one. Only dial gauge and
// move measurements are linked to this coupling here; the others get their coupling when
// InsertMeasurement or CopyListOfMeasurements takes them. The result is not added to the list, and
// it is null for an unhandled type or a failed allocation.
CBBaseMeasurement* CBCoupling::CreateMeasurement(
    CBBaseMeasurement::EMeasurementType type, const CBBaseMeasurement* source)
{
    switch (type) {
    case CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA:
        return CouplingListCreate<CBGyrentaMeasurement>(source);
    case CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO:
        return CouplingListCreate<CBKantroMeasurement>(source);
    case CBBaseMeasurement::MEASUREMENT_TYPE_VESK:
        return CouplingListCreate<CBVESKMeasurement>(source);
    case CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL:
        return CouplingListCreate<CBManualMeasurement>(source);
    case CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL:
        return CouplingListCreate<CBBrixelMeasurement>(source);
    case CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_180:
        return CouplingListCreate<CBCardanDeg180Measurement>(source);
    case CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE:
        return CouplingListCreate<CBCardanRotatingPlaneMeasurement>(source);
    case CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE: {
        CBDialGaugeMeasurement* gauge = CouplingListCreate<CBDialGaugeMeasurement>(source);
        if (!gauge)
            return nullptr;
        // A copy keeps its own gauge setup; only a new gauge inherits setup, from the first dial
        // gauge found in the list, if there is one.
        if (source) {
            gauge->SetCoupling(this);
            return gauge;
        }
        // A new one is mounted as the coupling's first dial gauge is.
        for (long i = 0; i < GetNumberOfMeasurements(); ++i) {
            CBBaseMeasurement* item = GetMeasurementAt(i);
            if (item && item->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE) {
                gauge->CopyGaugeSetup(*static_cast<CBDialGaugeMeasurement*>(item));
                break;
            }
        }
        return gauge;
    }
    case CBBaseMeasurement::MEASUREMENT_TYPE_MOVE: {
        CBMoveMeasurement* move = CouplingListCreate<CBMoveMeasurement>(source);
        if (move)
            move->SetMeasurementCoupling(this);
        return move;
    }
    default:
        return nullptr;
    }
}

CBBaseMeasurement* CBCoupling::GetMeasurementAt(long index) const
{
    // Any index outside the list gives null, including -1; GetLastMeasurement relies on that when
    // the list is empty.
    if (index < 0 || index >= GetNumberOfMeasurements())
        return nullptr;
    return m_Measurements[uint(index)];
}

bool CBCoupling::CheckLimits()
{
    const long limit = CBBusinessSettings::GetInstance()->GetSettingLong(kCouplingListSettingMeasurements);
    const long count = GetNumberOfMeasurements();
    // The setting is a maximum count: with a limit of 8 the ninth add, made when count is 8, is
    // refused.
    if (count >= limit) {
        SetError(CBErrorHandler::KIND_LIMIT, kCouplingListMsgLimit, QStringLiteral("CheckLimits"),
            g_Translator.GetString(int(kCouplingListMsgLimit)).arg(limit));
        return false;
    }
    // The fixed bound refuses once count reaches MAXIMUM_NUMBER_OF_MEASUREMENTS, whatever the
    // setting allows.
    if (count > MAXIMUM_NUMBER_OF_MEASUREMENTS - 1) {
        SetError(CBErrorHandler::KIND_NOT_ALLOWED, kCouplingListMsgBound, QStringLiteral("CheckLimits"),
            QString());
        return false;
    }
    return true;
}

void CBCoupling::TakeSensorSetup(CBBaseMeasurement& measurement)
{
    // Sensor-based measurements take the coupling's dimensions and sensor setup, so a new or
    // copied one matches the coupling.
    if (measurement.IsSensorBasedMeasurement())
        static_cast<CBSensorBaseMeasurement&>(measurement).CopyDimensionsAndSensorSetup(m_SensorSetup);
    // A new move measurement tells listeners to clear their cached move point data.
    if (measurement.GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE)
        emit signalClearMovePointsCacheFlag();
}

// Takes ownership of the pointer. appendOnly just appends and leaves averaging flags, selection
// and history label untouched, as the record reader needs. Otherwise the new measurement becomes
// the only averaged one and the selected one.
void CBCoupling::InsertMeasurement(CBBaseMeasurement* measurement, bool appendOnly)
{
    if (appendOnly) {
        m_Measurements.append(measurement);
    } else {
        // A new averaged measurement leaves any history label.
        if (CBTrain* train = GetTrain())
            if (train->GetSelectedHistoryLabelIndex() != 0)
                train->SetSelectedHistoryLabelIndex(0);
        ClearAllMeasurementsUsedToAverage();
        measurement->SetUsedToAverage(true);
        m_Measurements.append(measurement);
        m_lSelectedMeasurement = GetNumberOfMeasurements() - 1;
    }
    // Both paths then signal the change, link the measurement to this coupling and connect it as a
    // child.
    emit signalModified();
    measurement->SetCoupling(this);
    ConnectChild(measurement);
}

// Runs the checks in order (limits, type, creation), copies the sensor setup and inserts. It
// returns null with the error set on any failure, and the list is unchanged.
CBBaseMeasurement* CBCoupling::AddMeasurement(CBBaseMeasurement::EMeasurementType type, bool appendOnly)
{
    const QString method = QStringLiteral("AddMeasurement");
    if (!CheckLimits())
        return nullptr;
    if (!CouplingListIsKnownType(type)) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCouplingListMsgBadType, method, QString());
        return nullptr;
    }
    CBBaseMeasurement* measurement = CreateMeasurement(type, nullptr);
    if (!measurement) {
        SetError(CBErrorHandler::KIND_NO_MEMORY, kCouplingListMsgNoMemory, method, QString());
        return nullptr;
    }
    TakeSensorSetup(*measurement);
    InsertMeasurement(measurement, appendOnly);
    return measurement;
}

// Same path as the type-based overload, plus two extra checks: an unreliable source is refused,
// and the copy is rejected when it reports an error.
CBBaseMeasurement* CBCoupling::AddMeasurement(CBBaseMeasurement& source, bool appendOnly)
{
    const QString method = QStringLiteral("AddMeasurement");
    if (!CheckLimits())
        return nullptr;
    if (source.GetReliability() == kCouplingListUnreliable) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCouplingListMsgUnreliable, method, QString());
        return nullptr;
    }
    const CBBaseMeasurement::EMeasurementType type = source.GetMeasurementType();
    if (!CouplingListIsKnownType(type)) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCouplingListMsgBadType, method, QString());
        return nullptr;
    }
    CBBaseMeasurement* measurement = CreateMeasurement(type, &source);
    if (!measurement) {
        SetError(CBErrorHandler::KIND_NO_MEMORY, kCouplingListMsgNoMemory, method, QString());
        return nullptr;
    }
    TakeSensorSetup(*measurement);
    // The copy is checked after it takes the sensor setup and before insertion; on error it is
    // deleted, so the list and selection stay as they were.
    if (const long error = measurement->GetRecursiveError(false)) {
        SetLastError(error);
        delete measurement;
        return nullptr;
    }
    InsertMeasurement(measurement, appendOnly);
    return measurement;
}

bool CBCoupling::DeleteMeasurementAt(long index)
{
    CBBaseMeasurement* measurement = GetMeasurementAt(index);
    if (!measurement)
        return false;
    // A measurement linked to a user history label cannot be deleted.
    if (measurement->HasUserHistoryLinkID()) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCouplingListMsgUserLabel,
            QStringLiteral("DeleteMeasurementAt"), QString());
        return false;
    }
    // Auto-delete is on only for this removal, so the list deletes this one object; afterwards it
    // returns to not owning removals.
    m_Measurements.setAutoDelete(true);
    m_Measurements.remove(uint(index));
    m_Measurements.setAutoDelete(false);
    emit signalModified();
    // Keeps the selection in range. With 3 items and index 2 selected, deleting index 2 moves the
    // selection to 1. Deleting the only item calls SetSelectedMeasurement(-1), which resets the
    // selection to 0.
    if (m_lSelectedMeasurement >= GetNumberOfMeasurements())
        SetSelectedMeasurement(GetNumberOfMeasurements() - 1);
    return true;
}

void CBCoupling::SetSelectedMeasurement(long index)
{
    // This overload also takes the measurement's mode.
    SetSelectedMeasurement(index, true);
}

void CBCoupling::SetSelectedMeasurement(long index, bool takeMode)
{
    CBBaseMeasurement* measurement = GetMeasurementAt(index);
    // An invalid index resets the selection to 0, even on an empty list, and leaves the mode as it
    // was.
    if (!measurement) {
        m_lSelectedMeasurement = 0;
        emit signalModified();
        return;
    }
    m_lSelectedMeasurement = index;
    if (takeMode)
        m_eMeasurementMode = measurement->GetMeasurementMode();
    emit signalModified();
}

// Decides whether the measurement at index may be flagged for averaging next to the ones already
// flagged. Clearing a flag is always allowed for an existing index. Move measurements split the
// list into stretches. In [A, M, B, C, M2], B has previousMove 1 and nextMove 4: a flagged C is
// allowed, but a flagged A at 0 <= 1 refuses it.
bool CBCoupling::CheckMeasurementUsedToAverage(long index, bool set)
{
    CBBaseMeasurement* candidate = GetMeasurementAt(index);
    if (!candidate)
        return false;
    if (!set)
        return true;
    const long count = GetNumberOfMeasurements();
    const auto isMove = [this](long i) {
        return GetMeasurementAt(i)
            && GetMeasurementAt(i)->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE;
    };
    const auto isUsed
        = [this](long i) { return GetMeasurementAt(i) && GetMeasurementAt(i)->GetUsedToAverage(); };
    long previousMove = -1;
    // Both searches stop at the nearest move measurement on each side.
    for (long i = index - 1; i >= 0 && previousMove < 0; --i)
        if (isMove(i))
            previousMove = i;
    long nextMove = -1;
    for (long i = index + 1; i < count && nextMove < 0; ++i)
        if (isMove(i))
            nextMove = i;
    // A move measurement is only ever averaged alone.
    if (isMove(index)) {
        // Any flagged measurement blocks a move measurement, including the candidate itself if it
        // is already flagged.
        for (long i = 0; i < count; ++i)
            if (isUsed(i))
                return false;
        return true;
    }
    for (long i = 0; i < count; ++i) {
        if (!isUsed(i))
            continue;
        if (previousMove >= 0 && i <= previousMove)
            return false;
        if (nextMove >= 0 && i >= nextMove)
            return false;
    }
    return true;
}

void CBCoupling::ClearAllMeasurementsUsedToAverage()
{
    for (uint i = 0; i < m_Measurements.count(); ++i)
        if (CBBaseMeasurement* measurement = m_Measurements[i])
            measurement->SetUsedToAverage(false);
}

bool CBCoupling::AreResultsAvailable()
{
    // True as soon as one measurement is flagged for averaging; an empty list gives false.
    for (uint i = 0; i < m_Measurements.count(); ++i)
        if (CBBaseMeasurement* measurement = m_Measurements[i])
            if (measurement->GetUsedToAverage())
                return true;
    return false;
}

void CBCoupling::RemoveAllMeasurements()
{
    // Auto-delete is on just for the clear, so all owned measurements are destroyed.
    m_Measurements.setAutoDelete(true);
    m_Measurements.clear();
    m_Measurements.setAutoDelete(false);
    RemoveVibrationMeasurements();
    // Vibration measurements, the reserved index (-1) and the fixed move point results (all zeros)
    // go with the list.
    m_lReservedIndex = -1;
    RemoveFixedMovePointResults();
    emit signalModified();
}

bool CBCoupling::CopyListOfMeasurements(const CBCoupling& source)
{
    // The current list is destroyed before copying starts.
    RemoveAllMeasurements();
    for (long i = 0; i < source.GetNumberOfMeasurements(); ++i) {
        const CBBaseMeasurement* item = source.GetMeasurementAt(i);
        // Stops at the first null, unknown type or failed copy and returns false. The copies
        // appended so far stay in the list.
        if (!item)
            return false;
        const CBBaseMeasurement::EMeasurementType type = item->GetMeasurementType();
        if (!CouplingListIsKnownType(type))
            return false;
        CBBaseMeasurement* copy = CreateMeasurement(type, item);
        if (!copy)
            return false;
        // Owned by the list; the coupling as parent as well.
        copy->setParent(this);
        copy->SetCoupling(this);
        // Copies are appended directly, not through InsertMeasurement. So there is no averaging
        // reset, no selection change and no ConnectChild, and one modified signal goes out for
        // each copy.
        m_Measurements.append(copy);
        emit signalModified();
    }
    return true;
}

// Newest measurement

CBBaseMeasurement* CBCoupling::GetLastMeasurement() const
{
    return GetMeasurementAt(GetNumberOfMeasurements() - 1);
}

QString CBCoupling::GetLastMeasurementModifier() const
{
    const CBBaseMeasurement* last = GetLastMeasurement();
    // With no measurement the creator is an empty string.
    return last ? last->GetStrCreator() : QString();
}

QDateTime CBCoupling::GetLastMeasurementDate() const
{
    const CBBaseMeasurement* last = GetLastMeasurement();
    return last ? last->GetTime() : QDateTime();
}

QDateTime CBCoupling::GetLastMeasurementDate(long labelID) const
{
    // Stays null when no measurement carries the label, and a null QDateTime is what the caller
    // gets.
    QDateTime latest;
    for (long i = 0; i < GetNumberOfMeasurements(); ++i) {
        const CBBaseMeasurement* measurement = GetMeasurementAt(i);
        if (!measurement || !measurement->HasHistoryLinkID(int(labelID)))
            continue;
        // The first linked measurement sets the date; after that only a later time replaces it.
        if (latest.isNull() || measurement->GetTime() > latest)
            latest = measurement->GetTime();
    }
    return latest;
}

// History links

void CBCoupling::AssignHistoryLink(int labelID)
{
    // Every non-null measurement gets the link, whether or not it is averaged.
    for (uint i = 0; i < m_Measurements.count(); ++i)
        if (CBBaseMeasurement* measurement = m_Measurements[i])
            measurement->AssignHistoryLinkID(labelID);
}

void CBCoupling::SelectHistoryLink(int labelID)
{
    for (uint i = 0; i < m_Measurements.count(); ++i)
        if (CBBaseMeasurement* measurement = m_Measurements[i])
            measurement->SelectHistoryLinkID(labelID);
}

void CBCoupling::DeleteHistoryLink(int labelID)
{
    for (uint i = 0; i < m_Measurements.count(); ++i)
        if (CBBaseMeasurement* measurement = m_Measurements[i])
            measurement->DeleteHistoryLinkID(labelID);
}

// Makes the label follow the averaging flags. A flagged measurement without the link gets it
// added, with exclusive passed through. An unflagged one that has it loses it. Others stay as they
// are.
void CBCoupling::StoreCurrentHistoryLabel(int labelID, bool exclusive)
{
    for (uint i = 0; i < m_Measurements.count(); ++i) {
        CBBaseMeasurement* measurement = m_Measurements[i];
        if (!measurement)
            continue;
        const bool linked = measurement->HasHistoryLinkID(labelID);
        if (measurement->GetUsedToAverage() && !linked)
            measurement->AddHistoryLinkID(labelID, exclusive);
        else if (!measurement->GetUsedToAverage() && linked)
            measurement->DeleteHistoryLinkID(labelID);
    }
}

// Move points

long CBCoupling::GetNumberOfSingleMoveMeasurements() const
{
    // Counts every move point, valid or not, across all move measurements.
    return CouplingListCountMovePoints(*this, COUPLING_LIST_ALL_POINTS);
}

long CBCoupling::GetNumberOfSingleMoveMeasurementsWithErrors() const
{
    // Counts non-null points whose status is not STATUS_VALID.
    return CouplingListCountMovePoints(*this, COUPLING_LIST_POINTS_WITH_ERRORS);
}

long CBCoupling::GetNumberOfSingleMoveMeasurementsWithoutErrors() const
{
    return CouplingListCountMovePoints(*this, COUPLING_LIST_VALID_POINTS);
}
