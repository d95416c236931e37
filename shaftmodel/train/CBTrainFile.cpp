// The shaft-alignment document: the header with the user information, then
// the train record in which every machine and coupling is nested.

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBLocalTime.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/train/CBTrain.h"

#include <QFile>

#include <new>

namespace {

const long kTrainFileBadSkeleton = 325003;
const long kTrainFileNoMemory = 325008;
const long kTrainFileNoElement = 325017;

// The least a stored entry takes: an element type; a measurement set's ID
// and time; a vibration parameter's three text lengths, set and key.
const qint64 kTrainFileElementTypeBytes = 4;
const qint64 kTrainFileMeasurementSetBytes = 8;
const qint64 kTrainFileVibroParameterBytes = 3 * 4 + 8;

const int kTrainFileIsoGroupFirst = 1;
const int kTrainFileIsoGroupLast = 4;
const int kTrainFileVibroStandardLast = 2;
// A standard beyond the known ones reads as this one.
const int kTrainFileVibroStandardBeyond = 3;
const int kTrainFileVibroToleranceLast = 1;

// Seconds since 1970 in 32 bits, as a date without time zone stores them.
unsigned int TrainFileSeconds(const QDateTime& time)
{
    // An invalid time stores the all-ones value, as does any time before the epoch or too far
    // after it; 100 seconds past the epoch stores 100.
    if (!time.isValid())
        return 0xffffffffu;
    const qint64 seconds = time.toSecsSinceEpoch();
    return seconds >= 0 && seconds < 0xffffffffLL ? (unsigned int)(seconds) : 0xffffffffu;
}

void TrainFileRefuseLength(CBArchive& archive, const QString& where)
{
    // An archive without a file still reports the error, with an empty file name.
    const QString file = archive.GetFile() ? archive.GetFile()->fileName() : QString();
    archive.SetError(CBErrorHandler::KIND_FILE, CBArchive::ERROR_BAD_LENGTH, where,
        g_Translator.GetString(int(CBArchive::ERROR_BAD_LENGTH)).arg(file, 0));
}

// A count the rest of the record cannot hold is damage, not entries.
bool TrainFileCountFits(CBArchive& archive, qint64 count, qint64 entryBytes, const QString& where)
{
    if (archive.GetLastError(false) != 0)
        return false;
    // A negative count, or one needing more bytes than remain, is refused: 10 measurement sets
    // need at least 80 unread bytes, so with 50 left the bad-length error is set. An earlier
    // archive error also refuses, without adding a new one.
    if (count >= 0 && count * entryBytes <= archive.GetLastObjectUnreadBytes())
        return true;
    TrainFileRefuseLength(archive, where);
    return false;
}

} // namespace

bool CBTrain::SerializeHeader(QFile& file, bool loading)
{
    if (loading) {
        // Without a readable header the records start where the file does.
        const qint64 start = file.pos();
        // A failed header load still returns true; only the file position is restored.
        if (!m_FileHeader.Load(file, true))
            file.seek(start);
        return true;
    }
    // The header takes the current user name and the last measurement date just before it is
    // written; Save's result is not checked.
    m_FileHeader.SetFileHeaderUserName(CBBusinessSettings::GetInstance()->GetUserName());
    m_FileHeader.SetFileHeaderLastMeasurementDate(GetLastMeasurementDate());
    m_FileHeader.Save(file, true);
    return true;
}

bool CBTrain::Load(const QString& fileName)
{
    // Reading replaces the elements one by one, so a damaged file would
    // leave a partial train (one that may even end in a coupling and save
    // into a file no reader takes). The train as it was comes back instead.
    CBTrain before;
    before = *this;
    // State and autosave flag are saved separately and put back by hand after the assignment
    // restores the rest.
    const int state = m_iState;
    const bool modifiedForAutosave = m_bModifiedForAutosave;
    if (CBMeasurementWork::Load(fileName))
        return true;
    *this = before;
    ClearState(true);
    if (state != 0)
        SetState(state, false);
    m_bModifiedForAutosave = modifiedForAutosave;
    return false;
}

bool CBTrain::Serialize(CBArchive& archive)
{
    // If Begin or the base class fails, the result follows the archive's error state rather than
    // being false outright.
    if (!Begin(archive, CLASS_ID) || !CBMeasurementWork::Serialize(archive))
        return archive.GetLastError(false) == 0;
    const bool storing = archive.IsStoring();

    int trainType = int(m_eTrainType);
    int shims = int(m_eShimRepresentation);
    // A zero double is written, and read back into a discarded local, so the record layout stays
    // the same.
    double reserved = 0.0;
    if (storing) {
        archive << trainType << shims << m_Angle << reserved;
    } else {
        archive >> trainType >> shims >> m_Angle >> reserved;
        m_eTrainType = ETrainType(trainType);
        // Without the feet update of SetShimRepresentation: the feet bring
        // their own shims.
        m_eShimRepresentation = EShimRepresentation(shims);
    }
    m_Properties.Serialize(archive);
    m_HistoryLabels.Serialize(archive);

    // LoadTrain acts only when loading and SaveTrain only when storing, so exactly one of them
    // handles the element-type list; each element's own record then follows in position order.
    // Their results are not checked here; both set an archive error on each failure, and that
    // error is checked at the end.
    LoadTrain(archive);
    SaveTrain(archive);
    SerializeTrainElements(archive);

    m_MeasuringUnit.Serialize(archive);
    if (!storing)
        m_MeasuringUnit.AddSensor();

    int isoGroup = int(m_eIsoGroup);
    int standard = int(m_eVibroStandard);
    int toleranceType = int(m_eVibroToleranceType);
    if (storing) {
        archive << isoGroup << standard << toleranceType << m_bFoundationFlexible;
    } else {
        archive >> isoGroup >> standard >> toleranceType >> m_bFoundationFlexible;
        // Out-of-range values are pulled into range: ISO group 0 reads as 1 and 7 as 4, standard
        // -2 as 0 and 5 as the beyond value 3, tolerance type 3 as 1.
        m_eIsoGroup = EIsoGroup(qBound(kTrainFileIsoGroupFirst, isoGroup, kTrainFileIsoGroupLast));
        if (standard < 0)
            standard = 0;
        else if (standard > kTrainFileVibroStandardLast)
            standard = kTrainFileVibroStandardBeyond;
        m_eVibroStandard = EVibroStandard(standard);
        m_eVibroToleranceType = EVibroToleranceType(qBound(0, toleranceType, kTrainFileVibroToleranceLast));
    }

    if (!SerializeMeasurementSets(archive) || !SerializeVibroParameters(archive))
        return false;

    int reservedNumber = 0;
    int deviceType = int(m_eVibroDeviceType);
    int flipped = m_bFlipped ? 1 : 0;
    if (storing) {
        archive << reservedNumber << m_dSoftFootAveraging << m_dMoveAveraging << m_bSensorTypeInheritanceBlock
                << deviceType << flipped;
    } else {
        archive >> reservedNumber >> m_dSoftFootAveraging >> m_dMoveAveraging >> m_bSensorTypeInheritanceBlock
            >> deviceType >> flipped;
        m_eVibroDeviceType = EVibroSensor(deviceType);
        // Only a stored 1 means flipped; a stored 2 reads as not flipped.
        m_bFlipped = flipped == 1;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBTrain::LoadTrain(CBArchive& archive)
{
    if (archive.IsStoring())
        return true;
    const QString method = QStringLiteral("CBTrain::Serialize()");
    // The old elements are removed before the count is read, so any failure below leaves only the
    // elements added so far.
    RemoveAllTrainElements();
    long count = 0;
    archive >> count;
    if (!TrainFileCountFits(archive, count, kTrainFileElementTypeBytes, method))
        return false;
    for (long i = 0; i < count; ++i) {
        int type = -1;
        archive >> type;
        // Machines stand at even positions, couplings at odd ones, and a
        // train ends with a machine: any other list cannot be shown or
        // computed.
        const bool machine = type == CBTrainElement::ELEMENT_TYPE_MACHINE;
        const bool coupling = type == CBTrainElement::ELEMENT_TYPE_COUPLING;
        // Types 0,1,0 pass. The list 0,1 fails at the last entry because it ends in a coupling,
        // 1,0,1 fails at once because a coupling stands at position 0, and any type other than 0
        // or 1 fails.
        if (archive.GetLastError(false) != 0 || (!machine && !coupling) || machine != (i % 2 == 0)
            || (i == count - 1 && !machine)) {
            archive.SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kTrainFileBadSkeleton, method, QString());
            return false;
        }
        if (!AddElementAt(CBTrainElement::EElementType(type), i)) {
            // The train's own error is copied into the archive so that the caller's error check
            // sees it.
            archive.SetLastError(GetLastError(true));
            return false;
        }
    }
    return true;
}

bool CBTrain::SaveTrain(CBArchive& archive)
{
    if (archive.IsLoading())
        return true;
    const long count = GetNumberOfElements();
    // Only the count and each element's type are written here; element data follows in
    // SerializeTrainElements.
    archive << count;
    for (long i = 0; i < count; ++i) {
        const CBTrainElement* element = GetElementAt(i);
        if (!element) {
            archive.SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kTrainFileNoElement,
                QStringLiteral("CBTrain::Serialize()"), QString());
            return false;
        }
        archive << int(element->GetElementType());
    }
    return archive.GetLastError(false) == 0;
}

bool CBTrain::SerializeTrainElements(CBArchive& archive)
{
    // Runs for storing and loading alike; when loading, LoadTrain has already created the elements
    // whose records are read here.
    for (long i = 0; i < GetNumberOfElements(); ++i) {
        CBTrainElement* element = GetElementAt(i);
        if (!element) {
            archive.SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kTrainFileNoElement,
                QStringLiteral("CBTrain::SerializeTrainElements()"), QString());
            return false;
        }
        if (!element->Serialize(archive))
            return false;
    }
    return archive.GetLastError(false) == 0;
}

bool CBTrain::SerializeMeasurementSets(CBArchive& archive)
{
    if (archive.IsStoring()) {
        // Each set is stored as its ID, followed by its time as 32-bit seconds from
        // TrainFileSeconds.
        archive << int(m_MeasurementSets.count());
        for (uint i = 0; i < m_MeasurementSets.count(); ++i)
            archive << m_MeasurementSets[i]->iID << TrainFileSeconds(m_MeasurementSets[i]->dateTime);
        return archive.GetLastError(false) == 0;
    }
    m_MeasurementSets.clear();
    int count = 0;
    archive >> count;
    if (!TrainFileCountFits(archive, count, kTrainFileMeasurementSetBytes,
            QStringLiteral("CBTrain::SerializeMeasurementSets()")))
        return false;
    for (int i = 0; i < count; ++i) {
        // A failed allocation is reported on the train, not the archive, and ends the read.
        auto* set = new (std::nothrow) SMeasurementSet;
        if (!set) {
            SetError(
                CBErrorHandler::KIND_NO_MEMORY, kTrainFileNoMemory, QStringLiteral("Serialize"), QString());
            return false;
        }
        unsigned int seconds = 0;
        archive >> set->iID >> seconds;
        set->dateTime = CBLocalTime::FromStoredSeconds(seconds);
        // Inserting at index i keeps the stored order.
        m_MeasurementSets.insert(uint(i), set);
    }
    return archive.GetLastError(false) == 0;
}

bool CBTrain::SerializeVibroParameters(CBArchive& archive)
{
    if (archive.IsStoring()) {
        archive << m_VibroParameters.count();
        for (uint i = 0; i < m_VibroParameters.count(); ++i) {
            const SVibroParameter* parameter = m_VibroParameters[i];
            archive << parameter->strText1 << parameter->strText2 << parameter->strText3
                    << parameter->iSetNumber << parameter->iKey;
        }
        return archive.GetLastError(false) == 0;
    }
    m_VibroParameters.clear();
    unsigned int count = 0;
    archive >> count;
    // Read as unsigned, the count cannot be negative; 5 parameters need at least 5 * 20 = 100
    // unread bytes.
    if (!TrainFileCountFits(archive, qint64(count), kTrainFileVibroParameterBytes,
            QStringLiteral("CBTrain::SerializeVibroParameters()")))
        return false;
    for (unsigned int i = 0; i < count; ++i) {
        auto* parameter = new (std::nothrow) SVibroParameter;
        if (!parameter) {
            SetError(
                CBErrorHandler::KIND_NO_MEMORY, kTrainFileNoMemory, QStringLiteral("Serialize"), QString());
            return false;
        }
        archive >> parameter->strText1 >> parameter->strText2 >> parameter->strText3 >> parameter->iSetNumber
            >> parameter->iKey;
        m_VibroParameters.append(parameter);
    }
    return archive.GetLastError(false) == 0;
}
