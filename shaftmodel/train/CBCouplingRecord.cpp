// The coupling's record with its measurement list, its assignment and its
// mirror image for a train seen from the other side.

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBTranslator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBCoupling.h"

#include <QFile>
#include <QSignalBlocker>

#include <memory>
#include <vector>

namespace {

// Same setting key as the measurement list's limit, used here to trim the list on reading.
const long kCouplingRecordSettingMeasurements = 8;
const long kCouplingRecordMsgNoMemory = 307002;
const long kCouplingRecordMsgBadType = 307006;
const long kCouplingRecordMsgNotCopied = 307007;
const long kCouplingRecordMsgMissing = 307011;
// Change code sent with signalChangeHappen after a flip.
const long kCouplingRecordChangeFlip = 4;

// A stored measurement takes at least its type and its record head.
const qint64 kCouplingRecordMeasurementBytes = 4 + 12;

// Same enum-range test as the list code, taking the raw int read from the archive.
bool CouplingRecordIsKnownType(int type)
{
    return type >= CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE
        && type <= CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE;
}

// The record cannot hold what it claims: damage, not data.
void CouplingRecordRefuseLength(CBArchive& archive)
{
    // The error text gets an empty name when the archive has no file.
    const QString file = archive.GetFile() ? archive.GetFile()->fileName() : QString();
    archive.SetError(CBErrorHandler::KIND_FILE, CBArchive::ERROR_BAD_LENGTH,
        QStringLiteral("CBCoupling::SerializeBaseMeasurement()"),
        g_Translator.GetString(int(CBArchive::ERROR_BAD_LENGTH)).arg(file, 0));
}

} // namespace

bool CBCoupling::Serialize(CBArchive& archive)
{
    // When Begin or a base class stops, the result depends only on whether the archive holds an
    // error.
    if (!Begin(archive, CLASS_ID) || !CBTrainElement::Serialize(archive)
        || !CBBaseCoupling::Serialize(archive))
        return archive.GetLastError(false) == 0;

    if (archive.IsStoring()) {
        // The write order here is the read order below field for field; changing one side breaks
        // every stored record. The third slot is always written as false.
        archive << m_RPM << m_lFlags << false << m_lSelectedMeasurement << m_bUserChosenTolerance
                << int(m_eToleranceType) << int(m_eMeasurementMode);
        m_Target.Serialize(archive);
        m_ToleranceTable.Serialize(archive);
        m_ToleranceMaxValue.Serialize(archive);
        m_ToleranceSlidingFriction.Serialize(archive);
        m_SensorSetup.Serialize(archive);
        SerializeBaseMeasurement(archive);
        // The spacer distance is refreshed from the sensor setup right before it is written.
        m_SensorToSpacer = m_SensorSetup.GetDistanceFromSensorToCoupling().GetValue();
        archive << m_SensorToSpacer;
        archive << m_aFixedMovePointOffset[0] << m_aFixedMovePointOffset[1] << m_aFixedMovePointAngle[0]
                << m_aFixedMovePointAngle[1] << m_bRpmMeasured << m_aFixedMovePointSensorOffset[0]
                << m_aFixedMovePointSensorOffset[1] << int(m_eCouplingSensorType) << m_lReservedIndex
                << m_bReservedFlag;
        m_EnvironmentVibration.Serialize(archive);
        m_VibrationMeasurements.Serialize(archive);
        archive << m_dMoveInitialAngle << m_bMoveInitialAngleManual;
        m_PipeStrainMeasurements.Serialize(archive);
        archive << int(m_eCardanBracketType) << m_CardanLength << m_CardanOffset << m_CardanArticulationAngle;
        End(archive, CLASS_ID);
        return archive.GetLastError(false) == 0;
    }

    long selected = 0;
    {
        // Blocks speed signals while the value is replaced from the archive.
        const QSignalBlocker speedBlocker(&m_RPM);
        bool reserved = false;
        int toleranceType = 0;
        int mode = 0;
        archive >> m_RPM >> m_lFlags >> reserved >> selected >> m_bUserChosenTolerance >> toleranceType
            >> mode;
        m_eToleranceType = CBTolerance::EToleranceType(toleranceType);
        m_eMeasurementMode = CBBaseMeasurement::EMeasurementMode(mode);
        // The target is linked to this coupling before its data is read.
        m_Target.SetCoupling(this);
        m_Target.Serialize(archive);
        m_ToleranceTable.Serialize(archive);
        m_ToleranceMaxValue.Serialize(archive);
        m_ToleranceSlidingFriction.Serialize(archive);
        UpdateToleranceDimensions();
        // The sensor setup is read before the measurements, so measurements created while reading
        // take this setup in AddMeasurement.
        m_SensorSetup.Serialize(archive);
        SerializeBaseMeasurement(archive);

        // Reading dropped the oldest measurements beyond the limit.
        m_lSelectedMeasurement = selected;
        const long limit
            = CBBusinessSettings::GetInstance()->GetSettingLong(kCouplingRecordSettingMeasurements);
        // The selection is capped to the setting: with a limit of 8, a stored selection of 10
        // becomes 7.
        if (limit > 0 && m_lSelectedMeasurement >= limit)
            m_lSelectedMeasurement = limit - 1;

        archive >> m_SensorToSpacer;
        CBValue& sensorToCoupling = m_SensorSetup.GetDistanceFromSensorToCoupling();
        // For other coupling types, a defined distance in the sensor setup overrides the stored
        // spacer value. For a spacer, a defined, nonzero stored value that differs from the setup
        // is written into the setup.
        if (GetCouplingType() != CT_SPACER) {
            if (sensorToCoupling.IsDefined())
                m_SensorToSpacer = sensorToCoupling.GetValue();
        } else if (m_SensorToSpacer.IsDefined() && m_SensorToSpacer.GetValue() != 0.0
            && (!sensorToCoupling.IsDefined()
                || sensorToCoupling.GetValue() != m_SensorToSpacer.GetValue())) {
            // Older writers kept a spacer's distance only here.
            SetDistFromSensorToCoupling(m_SensorToSpacer.GetUnitValue(), QStringLiteral(""));
        }
    }

    int sensorType = 0;
    archive >> m_aFixedMovePointOffset[0] >> m_aFixedMovePointOffset[1] >> m_aFixedMovePointAngle[0]
        >> m_aFixedMovePointAngle[1] >> m_bRpmMeasured >> m_aFixedMovePointSensorOffset[0]
        >> m_aFixedMovePointSensorOffset[1] >> sensorType;
    m_eCouplingSensorType = CJXKorvathenSensor::ESensorType(sensorType);
    // Checked before the read: a record that ends here stored no reserved index, and -1 replaces
    // the value read as long as the archive reports no error.
    const bool withoutReservedIndex = archive.IsLastObjectEnd();
    archive >> m_lReservedIndex;
    if (withoutReservedIndex && archive.GetLastError(false) == 0)
        m_lReservedIndex = -1;
    archive >> m_bReservedFlag;
    m_EnvironmentVibration.Serialize(archive);
    m_VibrationMeasurements.Serialize(archive);
    // Records ending after the vibration measurements have no initial angle. It is taken from the
    // first valid move point and marked as not manual.
    if (archive.IsLastObjectEnd()) {
        m_dMoveInitialAngle = GetAngleFromFirstValidMovePoint();
        m_bMoveInitialAngleManual = false;
    } else {
        archive >> m_dMoveInitialAngle >> m_bMoveInitialAngleManual;
    }
    m_PipeStrainMeasurements.Serialize(archive);
    // Pipe strain measurements read from the archive are linked back to this coupling.
    for (unsigned int i = 0; i < m_PipeStrainMeasurements.GetCount(); ++i)
        if (CBPipeStrainMeasurement* item = m_PipeStrainMeasurements.GetAt(i))
            item->SetCoupling(this);
    int bracket = 0;
    archive >> bracket;
    m_eCardanBracketType = ECardanBracketType(bracket);
    {
        // The three cardan values are read with their signals blocked.
        const QSignalBlocker lengthBlocker(&m_CardanLength);
        const QSignalBlocker offsetBlocker(&m_CardanOffset);
        const QSignalBlocker angleBlocker(&m_CardanArticulationAngle);
        archive >> m_CardanLength >> m_CardanOffset >> m_CardanArticulationAngle;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

// Layout: the count, then every type, then every body in list order. Reading mirrors this, and a
// prior archive error stops it at once.
bool CBCoupling::SerializeBaseMeasurement(CBArchive& archive)
{
    const QString method = QStringLiteral("SerializeBaseMeasurement");
    if (archive.GetLastError(false) != 0)
        return false;

    if (archive.IsStoring()) {
        const long count = GetNumberOfMeasurements();
        archive << count;
        for (long i = 0; i < count; ++i) {
            const CBBaseMeasurement* measurement = GetMeasurementAt(i);
            // A null slot is written as type 0. The body loop then stops with the missing error.
            archive << int(measurement ? measurement->GetMeasurementType() : 0);
        }
        for (long i = 0; i < count; ++i) {
            CBBaseMeasurement* measurement = GetMeasurementAt(i);
            if (!measurement) {
                SetError(CBErrorHandler::KIND_NO_MEMORY, kCouplingRecordMsgMissing, method, QString());
                return false;
            }
            if (!measurement->Serialize(archive))
                return false;
        }
        return archive.GetLastError(false) == 0;
    }

    // The existing list is destroyed before reading.
    RemoveAllMeasurements();
    long count = 0;
    archive >> count;
    // Each measurement needs at least 16 bytes, so a count of 1000 with 2000 unread bytes (16000 >
    // 2000) is refused, as is a negative count.
    if (count < 0 || count * kCouplingRecordMeasurementBytes > archive.GetLastObjectUnreadBytes()) {
        CouplingRecordRefuseLength(archive);
        return false;
    }
    // A document saved under a larger limit still opens with the newest
    // measurements; the fixed bound holds as well.
    const long setting
        = CBBusinessSettings::GetInstance()->GetSettingLong(kCouplingRecordSettingMeasurements);
    // kept is the smallest of count, the fixed bound and a positive setting. With 12 stored and a
    // setting of 8, 8 are kept and the first 4 types in the stream are skipped.
    long kept = qMin(count, MAXIMUM_NUMBER_OF_MEASUREMENTS);
    if (setting > 0)
        kept = qMin(kept, setting);
    std::vector<CBBaseMeasurement::EMeasurementType> skipped;
    for (long i = 0; i < count - kept; ++i) {
        int type = 0;
        archive >> type;
        if (!CouplingRecordIsKnownType(type)) {
            SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCouplingRecordMsgBadType, method, QString());
            return false;
        }
        skipped.push_back(CBBaseMeasurement::EMeasurementType(type));
    }
    for (long i = 0; i < kept; ++i) {
        int type = 0;
        archive >> type;
        if (!CouplingRecordIsKnownType(type)) {
            SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCouplingRecordMsgBadType, method, QString());
            return false;
        }
        // Created through AddMeasurement in append-only mode, so limits and sensor setup apply but
        // averaging flags and selection stay untouched.
        if (!AddMeasurement(CBBaseMeasurement::EMeasurementType(type), true))
            return false;
    }
    for (CBBaseMeasurement::EMeasurementType type : skipped) {
        // A skipped body must still be read to advance the archive. It is read into a temporary
        // that unique_ptr destroys.
        std::unique_ptr<CBBaseMeasurement> dropped(CreateMeasurement(type, nullptr));
        if (!dropped) {
            SetError(CBErrorHandler::KIND_NO_MEMORY, kCouplingRecordMsgNoMemory, method, QString());
            return false;
        }
        if (!dropped->Serialize(archive))
            return false;
    }
    // Bodies of the kept measurements follow the skipped ones and fill the list in order.
    for (long i = 0; i < kept; ++i) {
        CBBaseMeasurement* measurement = GetMeasurementAt(i);
        if (!measurement) {
            SetError(CBErrorHandler::KIND_NO_MEMORY, kCouplingRecordMsgMissing, method, QString());
            return false;
        }
        if (!measurement->Serialize(archive))
            return false;
    }
    return archive.GetLastError(false) == 0;
}

CBCoupling& CBCoupling::operator=(const CBCoupling& other)
{
    // Self-assignment would destroy the list before copying it.
    if (&other == this)
        return *this;
    m_RPM = other.m_RPM;
    m_bRpmMeasured = other.m_bRpmMeasured;
    m_lFlags = other.m_lFlags;
    m_Target = other.m_Target;
    // Copied members still point to the other coupling, so the target and the three tolerances are
    // relinked to this one.
    m_Target.SetCoupling(this);
    m_bUserChosenTolerance = other.m_bUserChosenTolerance;
    m_bReservedFlag = other.m_bReservedFlag;
    m_lSelectedMeasurement = other.m_lSelectedMeasurement;
    m_SensorSetup = other.m_SensorSetup;
    m_SensorToSpacer = other.m_SensorToSpacer;
    m_ToleranceTable = other.m_ToleranceTable;
    m_ToleranceMaxValue = other.m_ToleranceMaxValue;
    m_ToleranceSlidingFriction = other.m_ToleranceSlidingFriction;
    m_eToleranceType = other.m_eToleranceType;
    m_ToleranceTable.SetCouplingSilent(this);
    m_ToleranceMaxValue.SetCouplingSilent(this);
    m_ToleranceSlidingFriction.SetCouplingSilent(this);
    // A failed list copy is reported, but the assignment goes on and keeps the partial list.
    if (!CopyListOfMeasurements(other))
        SetError(CBErrorHandler::KIND_NO_MEMORY, kCouplingRecordMsgNotCopied,
            QStringLiteral("operator=( const CBCoupling& )"), QString());
    CBBaseCoupling::operator=(other);
    CBTrainElement::operator=(other);
    for (int d = 0; d < 2; ++d) {
        m_aFixedMovePointAngle[d] = other.m_aFixedMovePointAngle[d];
        m_aFixedMovePointOffset[d] = other.m_aFixedMovePointOffset[d];
        m_aFixedMovePointSensorOffset[d] = other.m_aFixedMovePointSensorOffset[d];
        m_aInitShaftAngle[d] = other.m_aInitShaftAngle[d];
        m_aInitShaftOffset[d] = other.m_aInitShaftOffset[d];
    }
    m_eCouplingSensorType = other.m_eCouplingSensorType;
    m_lReservedIndex = other.m_lReservedIndex;
    m_EnvironmentVibration = other.m_EnvironmentVibration;
    m_VibrationMeasurements = other.m_VibrationMeasurements;
    m_PipeStrainMeasurements = other.m_PipeStrainMeasurements;
    m_dMoveInitialAngle = other.m_dMoveInitialAngle;
    m_bMoveInitialAngleManual = other.m_bMoveInitialAngleManual;
    m_eMeasurementMode = other.m_eMeasurementMode;
    m_eCardanBracketType = other.m_eCardanBracketType;
    m_CardanLength = other.m_CardanLength;
    m_CardanOffset = other.m_CardanOffset;
    m_CardanArticulationAngle = other.m_CardanArticulationAngle;
    // Both signals go out once, after every member is assigned.
    emit signalModified();
    emit signalClearMovePointsCacheFlag();
    return *this;
}

// Mirrors the coupling for a train seen from the other side. For spacers it swaps the diameters
// and turns left formats into right ones and back. For every coupling the tolerances are relinked
// and flipped, then the change is signalled.
void CBCoupling::FlipCoupling()
{
    m_Target.SetCoupling(this);
    if (GetCouplingType() == CT_SPACER) {
        CBValue& diameter = CBBaseCoupling::GetDiameter();
        CBValue& leftDiameter = CBBaseCoupling::GetLeftDiameter();
        // Both values are saved first because the assignments below overwrite the slots.
        CBValue left;
        left = leftDiameter;
        CBValue right;
        right = diameter;
        // The diameter slots fill an undefined partner in between; the
        // repeated assignments undo that, so the two change places exactly.
        leftDiameter = right;
        diameter = left;
        if (!left.IsDefined())
            diameter = left;
        if (!right.IsDefined())
            leftDiameter = right;
        switch (GetCouplingFormat()) {
        case CF_GAP_OFFSET_LEFT:
            SetCouplingFormat(CF_GAP_OFFSET_RIGHT);
            break;
        case CF_GAP_OFFSET_RIGHT:
            SetCouplingFormat(CF_GAP_OFFSET_LEFT);
            break;
        case CF_ANGLE_OFFSET_LEFT:
            SetCouplingFormat(CF_ANGLE_OFFSET_RIGHT);
            break;
        case CF_ANGLE_OFFSET_RIGHT:
            SetCouplingFormat(CF_ANGLE_OFFSET_LEFT);
            break;
        default:
            break;
        }
    }
    m_ToleranceMaxValue.SetCouplingSilent(this);
    m_ToleranceSlidingFriction.SetCouplingSilent(this);
    m_ToleranceTable.Flip();
    m_ToleranceMaxValue.Flip();
    m_ToleranceSlidingFriction.Flip();
    emit signalModified();
    emit signalChangeHappen(0, kCouplingRecordChangeFlip);
}

void CBCoupling::CopyToleranceTable(CBCoupling* other)
{
    // A null coupling is ignored.
    if (!other)
        return;
    // Only the tolerance table is copied; no signal is emitted.
    m_ToleranceTable = other->m_ToleranceTable;
    m_ToleranceTable.SetCouplingSilent(this);
}
