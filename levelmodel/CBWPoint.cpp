/*
 * Implements a grid point that owns copies of its readings and derives a measured result and time
 * from them. AddMeasurement copies each reading by kind and links the copy's modification signal
 * to slotMeasurementChange. The result, the mean of the readings used to average, and the latest
 * reading time therefore follow any change. SetMeasurementUsedToAverage keeps the kinds from being
 * averaged together, and SetFixed keeps the grid's fixed-point count. Limits apply only when a
 * grid is present, and for readings only when it has a work.
 */
#include "levelmodel/CBWPoint.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "levelmodel/CBWBoreMeasurement.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWMoveMeasurement.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelmodel/CBWSpindleMeasurement.h"
#include "levelmodel/CBWStoredCount.h"
#include "translate/CITranslator.h"

#include <QtDebug>

namespace {

// Message numbers passed to CITranslator::Str for the errors this point sets.
const int kPointTextHidden = 10005;
const int kPointTextTooManyReadings = 10007;
const int kPointTextTooManyFixed = 10016;
const int kPointTextAfterMove = 10027;
const int kPointTextMoveAlone = 10028;
const int kPointTextManualWithMove = 3476;
const int kPointTextSensorWithBore = 3470;
const int kPointTextSensorWithSpindle = 3471;
const int kPointTextBoreWithSensor = 3472;
const int kPointTextBoreWithSpindle = 3473;
const int kPointTextSpindleWithBore = 3474;
const int kPointTextSpindleWithSensor = 3475;
// Stored reading kinds are accepted as indices below this count.
const int kPointReadingKinds = 5;

// A later time replaces an earlier one; a null time never counts.
void PointTakeLatest(QDateTime& latest, const QDateTime& time)
{
    if (time.isValid() && (!latest.isValid() || latest < time))
        latest = time;
}

// An empty reading of the kind, to read a stored one into.
CBWMeasurement* PointNewReading(int kind)
{
    switch (kind) {
    case CBWMeasurement::MEASUREMENT_TYPE_SENSOR:
        return new CBWSensorMeasurement;
    case CBWMeasurement::MEASUREMENT_TYPE_MANUAL:
        return new CBWManualMeasurement;
    case CBWMeasurement::MEASUREMENT_TYPE_MOVE:
        return new CBWMoveMeasurement;
    case CBWMeasurement::MEASUREMENT_TYPE_BORE:
        return new CBWBoreMeasurement;
    case CBWMeasurement::MEASUREMENT_TYPE_SPINDLE:
        return new CBWSpindleMeasurement;
    default:
        return nullptr;
    }
}

// The copy has no parent and belongs to the caller; a reading whose class is not Reading gives
// null.
template <class Reading> CBWMeasurement* PointCopyAs(const CBWMeasurement& reading)
{
    const Reading* source = dynamic_cast<const Reading*>(&reading);
    return source ? new Reading(source, nullptr, nullptr) : nullptr;
}

} // namespace

const CBValue CBWPoint::UNDEFINED_VALUE;

// The grid may be null; then fixing is free and readings have no limit.
CBWPoint::CBWPoint(CBWGrid* grid, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_bUserNamed(false)
    , m_bVisible(true)
    , m_bFixed(false)
    , m_MeasuredResult(CBWResultXy::UNDEFINED)
    , m_pGrid(nullptr)
{
    Init();
    m_pGrid = grid;
}

// Readings of the source are copied through operator=, so each becomes a new object connected to
// this point.
CBWPoint::CBWPoint(const CBWPoint* source, CBWGrid* grid, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_bUserNamed(false)
    , m_bVisible(true)
    , m_bFixed(false)
    , m_MeasuredResult(CBWResultXy::UNDEFINED)
    , m_pGrid(nullptr)
{
    Init();
    m_pGrid = grid;
    if (source)
        operator=(*source);
}

CBWPoint::~CBWPoint()
{
    // Blocked first, so unfixing and deleting readings emit nothing from an object being
    // destroyed.
    blockSignals(true);
    // Gives this point's place back to the grid's fixed count.
    if (m_bFixed)
        SetFixed(false);
    DeleteMeasurements();
    // The fit of the grid must not go on using this point.
    if (m_pGrid)
        m_pGrid->GetReferencePlane().slotOnGridModified();
}

void CBWPoint::Init()
{
    m_Offset = 0.0;
    // Removal never destroys readings except where DeleteMeasurements and DeleteMeasurementAt turn
    // this on for one call.
    m_Measurements.setAutoDelete(false);
    m_MeasuredResult = CBWResultXy::UNDEFINED;
}

void CBWPoint::DeleteMeasurements()
{
    // Only this clear destroys the readings; neither the result nor any signal is updated here.
    m_Measurements.setAutoDelete(true);
    m_Measurements.clear();
    m_Measurements.setAutoDelete(false);
}

// Empty; ClearName calls it after dropping the user-named flag.
void CBWPoint::OnNameCleared() { }

int CBWPoint::GetClassID() const
{
    return CLASS_ID;
}

CBWPoint& CBWPoint::operator=(const CBWPoint& other)
{
    if (&other == this)
        return *this;
    // Own readings are deleted first, which emits signalModified.
    RemoveAllMeasurements();
    m_strName = other.m_strName;
    m_bUserNamed = other.m_bUserNamed;
    m_bVisible = other.m_bVisible;
    // The flag is copied directly; the grid's fixed count is not changed.
    m_bFixed = other.m_bFixed;
    m_Offset = other.m_Offset;
    // With a_bNew false there is no limit check, and each copy keeps its own used flag and time.
    for (unsigned int i = 0; i < other.m_Measurements.count(); ++i)
        AddMeasurement(other.m_Measurements[i], false, false);
    // Overwrites the values that AddMeasurement just recomputed with the source's.
    m_MeasuredTime = other.m_MeasuredTime;
    m_MeasuredResult = other.m_MeasuredResult;
    return *this;
}

void CBWPoint::SetName(const QString& name)
{
    m_strName = name;
    m_bUserNamed = true;
    emit signalModified();
}

void CBWPoint::ClearName()
{
    // The name text is kept; only the user-named flag and the hook change.
    if (!m_bUserNamed)
        return;
    m_bUserNamed = false;
    OnNameCleared();
    emit signalModified();
}

bool CBWPoint::CanFix() const
{
    return !m_pGrid || m_pGrid->CanFixPoint();
}

bool CBWPoint::SetFixed(bool a_bFixed)
{
    // Asking for the current value succeeds with no signal.
    if (a_bFixed == m_bFixed)
        return true;
    if (!m_pGrid) {
        m_bFixed = a_bFixed;
        emit signalModified();
        return true;
    }
    if (!a_bFixed) {
        m_bFixed = false;
        m_pGrid->DecreaseFixPointCount();
        emit signalModified();
        return true;
    }
    const QString where = QStringLiteral("CBWPoint::SetFixed( bool a_bFixed )");
    // The limit is checked before visibility, so a hidden point at the limit reports the limit
    // message.
    if (!m_pGrid->CanFixPoint()) {
        SetError(0, 0, where, CITranslator::Str(kPointTextTooManyFixed).arg(m_pGrid->GetFixedPointsLimit()));
        return false;
    }
    if (!m_bVisible) {
        SetError(0, 0, where, CITranslator::Str(kPointTextHidden));
        return false;
    }
    m_bFixed = true;
    m_pGrid->IncreaseFixPointCount();
    emit signalModified();
    return true;
}

void CBWPoint::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    // Hiding unfixes first with signals blocked, so only the one signal below goes out, and the
    // earlier block state is restored. Showing again does not fix the point.
    if (!visible) {
        const bool wasBlocked = blockSignals(true);
        SetFixed(false);
        blockSignals(wasBlocked);
    }
    m_bVisible = visible;
    emit signalModified();
}

void CBWPoint::SetOffset(const CBValue& offset)
{
    // Only the numeric value is compared, so an equal number replaces nothing and emits nothing.
    if (m_Offset.GetValue() == offset.GetValue())
        return;
    m_Offset = offset;
    emit signalModified();
}

CBWMeasurement* CBWPoint::CopyMeasurement(const CBWMeasurement& reading)
{
    // The class is chosen by the reported type; an object whose class does not match that type
    // gives null.
    switch (reading.GetMeasurementType()) {
    case CBWMeasurement::MEASUREMENT_TYPE_SENSOR:
        return PointCopyAs<CBWSensorMeasurement>(reading);
    case CBWMeasurement::MEASUREMENT_TYPE_MANUAL:
        return PointCopyAs<CBWManualMeasurement>(reading);
    case CBWMeasurement::MEASUREMENT_TYPE_MOVE:
        return PointCopyAs<CBWMoveMeasurement>(reading);
    case CBWMeasurement::MEASUREMENT_TYPE_BORE:
        return PointCopyAs<CBWBoreMeasurement>(reading);
    case CBWMeasurement::MEASUREMENT_TYPE_SPINDLE:
        return PointCopyAs<CBWSpindleMeasurement>(reading);
    default:
        return nullptr;
    }
}

// Returns the point's own copy and leaves the source untouched. Gives null for a null source or an
// unknown kind. With a_bNew it also gives null when the per-point limit is reached, which sets an
// error.
CBWMeasurement* CBWPoint::AddMeasurement(
    const CBWMeasurement* a_rMeasurement, bool a_bNew, bool a_bOnlyAveraged)
{
    if (!a_rMeasurement)
        return nullptr;
    if (a_bNew && !CanAddMeasurement())
        return nullptr;
    CBWMeasurement* copy = CopyMeasurement(*a_rMeasurement);
    if (!copy)
        return nullptr;
    connect(copy, &CBObject::signalModified, this, &CBWPoint::slotMeasurementChange);
    m_Measurements.append(copy);

    // a_bOnlyAveraged has no effect on this path.
    if (!a_bNew) {
        // Loading or copying: the copy keeps its own flag and time.
        RecalculateMeasuredResult();
        UpdateMeasureTime();
        return copy;
    }

    // Blocks and unblocks only when no outer block was active, so a caller's block survives.
    const bool blockedHere = !signalsBlocked();
    if (blockedHere)
        blockSignals(true);
    copy->blockSignals(true);
    // The copy is already in the list, so it is cleared too before being set below, and it ends up
    // as the only averaged reading.
    if (a_bOnlyAveraged) {
        for (unsigned int i = 0; i < m_Measurements.count(); ++i) {
            CBWMeasurement* reading = m_Measurements[i];
            const bool wasBlocked = reading->blockSignals(true);
            reading->SetUsedToAverage(false);
            reading->blockSignals(wasBlocked);
        }
    }
    copy->SetCurrentTime();
    copy->SetUsedToAverage(true);
    // Result and time are taken from the copy directly. With a_bOnlyAveraged it is the single used
    // reading, so no mean is needed; otherwise the mean over all used readings replaces this
    // result below.
    m_MeasuredResult = copy->GetResult();
    m_MeasuredTime = copy->GetTime();
    copy->blockSignals(false);
    if (blockedHere)
        blockSignals(false);
    if (!a_bOnlyAveraged)
        RecalculateMeasuredResult();
    emit signalModified();
    return copy;
}

bool CBWPoint::DeleteMeasurementAt(unsigned long index)
{
    // An out-of-range index gives false. Otherwise the reading is destroyed, the result recomputed
    // and the measured time left as it was.
    if (index >= m_Measurements.count())
        return false;
    m_Measurements.setAutoDelete(true);
    m_Measurements.remove(uint(index));
    m_Measurements.setAutoDelete(false);
    RecalculateMeasuredResult();
    emit signalModified();
    return true;
}

void CBWPoint::RemoveAllMeasurements()
{
    // The result becomes undefined; the measured time is not cleared.
    DeleteMeasurements();
    RecalculateMeasuredResult();
    emit signalModified();
}

CBWMeasurement* CBWPoint::GetMeasurementAt(int index) const
{
    // A negative index gives null; other indices go to the list unchecked.
    return index >= 0 ? m_Measurements[uint(index)] : nullptr;
}

CBWMeasurementParameters* CBWPoint::GetMeasurementParameters() const
{
    // Parameters are reached only through the grid and its work; either missing gives null.
    if (!m_pGrid || !m_pGrid->GetWork())
        return nullptr;
    return &m_pGrid->GetWork()->GetParameters().m_MeasurementParameters;
}

bool CBWPoint::CanAddMeasurement()
{
    // Without parameters no limit applies. Example with a limit of 10: nine readings allow one
    // more, while ten set an error naming 10 and return false.
    if (!GetMeasurementParameters())
        return true;
    const int limit = CBWMeasurementParameters::GetMeasurementsPerPointLimit();
    if (m_Measurements.count() < unsigned(limit))
        return true;
    SetError(0, 0, QStringLiteral("AddMeasurement( CBWMeasurement& a_rMeasurement )"),
        CITranslator::Str(kPointTextTooManyReadings).arg(limit));
    return false;
}

int CBWPoint::GetMeasurementFreeSlots() const
{
    // Without parameters this gives 0, though adding is then unlimited.
    if (!GetMeasurementParameters())
        return 0;
    return CBWMeasurementParameters::GetMeasurementsPerPointLimit() - GetMeasurementCount();
}

bool CBWPoint::IsMeasured() const
{
    for (unsigned int i = 0; i < m_Measurements.count(); ++i) {
        if (m_Measurements[i]->IsUsedToAverage())
            return true;
    }
    return false;
}

bool CBWPoint::IsMeasurementCurrentMove() const
{
    // Only the first used reading in list order decides.
    for (unsigned int i = 0; i < m_Measurements.count(); ++i) {
        if (m_Measurements[i]->IsUsedToAverage())
            return m_Measurements[i]->GetMeasurementType() == CBWMeasurement::MEASUREMENT_TYPE_MOVE;
    }
    return false;
}

int CBWPoint::FindAveragingConflict(int index, CBWMeasurement::EMeasurementType blockerA,
    CBWMeasurement::EMeasurementType blockerB, int textA, int textB) const
{
    // Example: the target is a sensor at 2, among a used bore at 0, an unused move at 1 and a used
    // sensor at 3. Forward, 3 is no blocker and no move was met, so nothing is found. Backward, 1
    // sets the move flag and 0 is used, so the move message returns. The target's own kind blocks
    // only past a move, the flag starts anew in each direction, and 0 means no conflict.
    const int count = GetMeasurementCount();
    // Forward first, then backward; a move reading met on the way blocks
    // every used reading after it.
    for (int step : { 1, -1 }) {
        bool move = false;
        for (int i = index + step; i >= 0 && i < count; i += step) {
            const CBWMeasurement* reading = m_Measurements[uint(i)];
            const CBWMeasurement::EMeasurementType type = reading->GetMeasurementType();
            move = move || type == CBWMeasurement::MEASUREMENT_TYPE_MOVE;
            const bool a = type == blockerA;
            const bool b = type == blockerB;
            if (reading->IsUsedToAverage() && (move || a || b))
                return move ? kPointTextAfterMove : (a ? textA : textB);
        }
    }
    return 0;
}

bool CBWPoint::SetMeasurementUsedToAverage(int a_iIndex, bool a_bSetToAvg)
{
    CBWMeasurement* reading = GetMeasurementAt(a_iIndex);
    if (!reading)
        return false;
    // Taking an existing reading out of the average is never refused.
    if (!a_bSetToAvg) {
        reading->SetUsedToAverage(false);
        return true;
    }

    int text = 0;
    switch (reading->GetMeasurementType()) {
    // A manual reading is refused while any move reading anywhere in the list is used.
    case CBWMeasurement::MEASUREMENT_TYPE_MANUAL:
        for (unsigned int i = 0; i < m_Measurements.count() && !text; ++i) {
            const CBWMeasurement* other = m_Measurements[i];
            if (other->GetMeasurementType() == CBWMeasurement::MEASUREMENT_TYPE_MOVE
                && other->IsUsedToAverage())
                text = kPointTextManualWithMove;
        }
        break;
    case CBWMeasurement::MEASUREMENT_TYPE_MOVE:
        // A move reading must stand alone, so it is refused once any reading is used, itself
        // included.
        if (IsMeasured())
            text = kPointTextMoveAlone;
        break;
    // Sensor, bore and spindle readings are refused next to used readings of the other two kinds,
    // or past a move reading in either direction.
    case CBWMeasurement::MEASUREMENT_TYPE_SENSOR:
        text = FindAveragingConflict(a_iIndex, CBWMeasurement::MEASUREMENT_TYPE_BORE,
            CBWMeasurement::MEASUREMENT_TYPE_SPINDLE, kPointTextSensorWithBore, kPointTextSensorWithSpindle);
        break;
    case CBWMeasurement::MEASUREMENT_TYPE_BORE:
        text = FindAveragingConflict(a_iIndex, CBWMeasurement::MEASUREMENT_TYPE_SENSOR,
            CBWMeasurement::MEASUREMENT_TYPE_SPINDLE, kPointTextBoreWithSensor, kPointTextBoreWithSpindle);
        break;
    case CBWMeasurement::MEASUREMENT_TYPE_SPINDLE:
        text = FindAveragingConflict(a_iIndex, CBWMeasurement::MEASUREMENT_TYPE_BORE,
            CBWMeasurement::MEASUREMENT_TYPE_SENSOR, kPointTextSpindleWithBore, kPointTextSpindleWithSensor);
        break;
    default:
        // Unknown kinds are left unchanged yet reported as success.
        qWarning() << "CBWPoint::SetMeasurementUsedToAverage() - unhandled measurement type";
        return true;
    }
    if (text) {
        SetError(0, 0,
            QStringLiteral("CBWPoint::SetMeasurementUsedToAverage( int a_iIndex, bool a_bSetToAvg )"),
            CITranslator::Str(text));
        return false;
    }
    reading->SetUsedToAverage(true);
    return true;
}

bool CBWPoint::SetMeasurementUsedToAverage(const CBWMeasurement* reading, bool a_bSetToAvg)
{
    for (unsigned int i = 0; i < m_Measurements.count(); ++i) {
        if (m_Measurements[i] == reading)
            return SetMeasurementUsedToAverage(int(i), a_bSetToAvg);
    }
    return false;
}

void CBWPoint::RecalculateMeasuredResult()
{
    // Example: used results (1, 2) and (3, 4) give (2, 3); with none used the result is undefined.
    CBWResultXy sum(0.0, 0.0);
    int used = 0;
    for (unsigned int i = 0; i < m_Measurements.count(); ++i) {
        const CBWMeasurement* reading = m_Measurements[i];
        if (reading->IsUsedToAverage()) {
            sum += reading->GetResult();
            ++used;
        }
    }
    if (used > 0)
        m_MeasuredResult = sum / double(used);
    else
        m_MeasuredResult = CBWResultXy::UNDEFINED;
}

void CBWPoint::UpdateMeasureTime()
{
    QDateTime latest;
    // Every reading counts, used or not; with no valid time the result is a null time.
    for (unsigned int i = 0; i < m_Measurements.count(); ++i)
        PointTakeLatest(latest, m_Measurements[i]->GetTime());
    m_MeasuredTime = latest;
}

void CBWPoint::slotMeasurementChange()
{
    RecalculateMeasuredResult();
    UpdateMeasureTime();
    emit signalModified();
}

CBWResultXy CBWPoint::GetMeasuredResult(CBWResultsParameters::EResultType type, bool a_bWithOffset) const
{
    // Example with offset 0.5 and measured (1, 2): with a_bWithOffset the offset type gives (0,
    // 0.5) and the default gives (1, 1.5). Without it they give (0, 0) and (1, 2).
    const double offset = m_Offset.GetValue();
    switch (type) {
    case CBWResultsParameters::RESULT_TYPE_MEASURED:
        return m_MeasuredResult;
    case CBWResultsParameters::RESULT_TYPE_OFFSET:
        return a_bWithOffset ? CBWResultXy(0.0, offset) : CBWResultXy(0.0, 0.0);
    default:
        return a_bWithOffset ? m_MeasuredResult - CBWResultXy(0.0, offset) : m_MeasuredResult;
    }
}

// value must point to a double; the second pointer is not read.
bool CBWPoint::ValidateOffset(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE, message, true, true);
}

// Same checks as ValidateOffset, against the precise dimension range.
bool CBWPoint::ValidateManualMeasurement(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_DIMENSION_PRECISE, message, true, true);
}

void CBWPoint::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
    if (recursive) {
        for (unsigned int i = 0; i < m_Measurements.count(); ++i)
            m_Measurements[i]->SetState(bits, recursive);
    }
}

void CBWPoint::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
    if (recursive) {
        for (unsigned int i = 0; i < m_Measurements.count(); ++i)
            m_Measurements[i]->ClearState(recursive);
    }
}

void CBWPoint::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
    if (recursive) {
        for (unsigned int i = 0; i < m_Measurements.count(); ++i)
            m_Measurements[i]->ClearError(recursive);
    }
}

long CBWPoint::GetRecursiveError(bool clear)
{
    // The point's own error wins. Otherwise the first reading with an error is returned and later
    // readings are not visited, so with clear set their errors stay.
    if (const long own = CBErrorHandler::GetRecursiveError(clear))
        return own;
    for (unsigned int i = 0; i < m_Measurements.count(); ++i) {
        if (const long error = m_Measurements[i]->GetRecursiveError(clear))
            return error;
    }
    return 0;
}

bool CBWPoint::Serialize(CBArchive& archive)
{
    // When Begin or the base record fails, End is not called.
    if (!Begin(archive, CLASS_ID) || !CBObject::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        // A template carries no readings.
        const bool asTemplate = m_pGrid && m_pGrid->GetWork() && m_pGrid->GetWork()->IsTemplate();
        const unsigned int count = asTemplate ? 0 : m_Measurements.count();
        archive << m_strName << m_bUserNamed << m_bVisible << m_bFixed << m_Offset << count;
        for (unsigned int i = 0; i < count; ++i) {
            CBWMeasurement* reading = m_Measurements[i];
            // Each reading is written as its type number followed by its own record.
            archive << int(reading->GetMeasurementType());
            reading->Serialize(archive);
        }
    } else {
        RemoveAllMeasurements();
        unsigned int count = 0;
        // The fixed flag as stored: the grid kinds count their fixed points
        // once all are read.
        archive >> m_strName >> m_bUserNamed >> m_bVisible >> m_bFixed >> m_Offset >> count;
        // The count must pass the archive check before any reading is read; otherwise only End
        // follows.
        if (CBWStoredCount::IsPossible(archive, count, QStringLiteral("CBWPoint::Serialize( CBArchive& )"))) {
            // One scratch reading per kind is reused for every stored record of that kind.
            // AddMeasurement copies it with a_bNew false, so each copy keeps its stored used flag
            // and time, and the scratch readings are deleted afterwards.
            CBWMeasurement* readings[kPointReadingKinds] = {};
            // Reading stops at the first archive error.
            for (unsigned int i = 0; i < count && archive.GetLastError(false) == 0; ++i) {
                int kind = -1;
                archive >> kind;
                if (kind < 0 || kind >= kPointReadingKinds)
                    continue;
                if (!readings[kind])
                    readings[kind] = PointNewReading(kind);
                readings[kind]->Serialize(archive);
                AddMeasurement(readings[kind], false, true);
            }
            for (CBWMeasurement* reading : readings)
                delete reading;
            RecalculateMeasuredResult();
            UpdateMeasureTime();
        }
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
