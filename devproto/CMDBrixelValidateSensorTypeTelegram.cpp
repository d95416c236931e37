/*
 * Asks whichever sensor is on the line for its name and version with the text "v", and classifies
 * it. ParseAnswer splits the answer data into a name and a version, each a run of printable
 * non-blank characters. TakeSensorType derives m_iSensorType from the name and from the major and
 * minor parts of the version text. The device queries then read that type and the name, so they
 * are meaningful only after a parsed answer.
 */
#include "devproto/CMDBrixelValidateSensorTypeTelegram.h"

#include "devproto/CMDCommon.h"

#include <cstring>

namespace {

// The name and the version are each at most this long.
const unsigned int SENSORTYPE_MAX_TEXT = 30;
// Shorter answer data cannot hold a name, a separator and a version.
const int SENSORTYPE_MIN_DATA = 27;

int SensorTypePrintableRun(const unsigned char* data, unsigned int length)
{
    if (!data)
        return 0;
    const unsigned int limit = length < SENSORTYPE_MAX_TEXT ? length : SENSORTYPE_MAX_TEXT;
    unsigned int count = 0;
    // Counts characters from 33 to 126, printable ASCII without the blank, stopping at the first
    // other byte or after 30: "Tolvak 2.17" gives 6.
    while (count < limit && data[count] >= 33 && data[count] <= 126)
        ++count;
    return static_cast<int>(count);
}

bool SensorTypeIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

const CJXValueSet CMDBrixelValidateSensorTypeTelegram::m_ValueTypeMask;

CMDBrixelValidateSensorTypeTelegram::CMDBrixelValidateSensorTypeTelegram()
{
    Init();
}

CMDBrixelValidateSensorTypeTelegram::~CMDBrixelValidateSensorTypeTelegram() = default;

void CMDBrixelValidateSensorTypeTelegram::Init()
{
    m_RequestData = QByteArray("v", 1);
    m_SensorTypeName = QString();
    m_iSensorTypeNameLength = 0;
    m_VersionNumber = QString();
    m_iVersionNumberLength = 0;
    m_iSensorType = CMDCommon::DEVICE_TYPE_NONE;
}

CJXValueSet CMDBrixelValidateSensorTypeTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelValidateSensorTypeTelegram::GetAnswerTimeout() const
{
    return 300;
}

int CMDBrixelValidateSensorTypeTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CHECKSUM;
}

QByteArray* CMDBrixelValidateSensorTypeTelegram::CreateRequest()
{
    // The question goes to whichever sensor is on the line.
    m_ucAddress = 'X';
    m_RequestData = QByteArray("v", 1);
    // The request uses the simple checksum, matching the answer CRC type reported above.
    return BuildRequest(CRC_TYPE_CHECKSUM, 0);
}

int CMDBrixelValidateSensorTypeTelegram::GetSensorTypNameLength(
    const unsigned char* data, unsigned int length)
{
    m_iSensorTypeNameLength = SensorTypePrintableRun(data, length);
    return m_iSensorTypeNameLength;
}

int CMDBrixelValidateSensorTypeTelegram::GetSensorVersionNumberLength(
    const unsigned char* data, unsigned int length)
{
    m_iVersionNumberLength = SensorTypePrintableRun(data, length);
    return m_iVersionNumberLength;
}

int CMDBrixelValidateSensorTypeTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // At least 27 data bytes are required, and the stored data must hold all of them.
    if (length < SENSORTYPE_MIN_DATA || m_AnswerData.size() < length)
        return ANSWER_UNKNOWN;
    const auto* data = reinterpret_cast<const unsigned char*>(m_AnswerData.constData());
    const int nameLength = GetSensorTypNameLength(data, static_cast<unsigned int>(length));
    // A name or version of zero length leaves the earlier value in place.
    if (nameLength > 0)
        m_SensorTypeName = QString::fromLatin1(m_AnswerData.constData(), nameLength);
    // The version follows the name behind one separator byte; a name that
    // fills the data leaves no version.
    const int versionStart = nameLength + 1 < length ? nameLength + 1 : length;
    const int versionLength
        = GetSensorVersionNumberLength(data + versionStart, static_cast<unsigned int>(length - versionStart));
    if (versionLength > 0) {
        m_VersionNumber = QString::fromLatin1(m_AnswerData.constData() + versionStart, versionLength);
        // The type is derived only when a version was found; otherwise it stays as before.
        TakeSensorType();
    }
    // The index just past this answer, whose framing adds 8 bytes to the data.
    return start + length + 8;
}

QString CMDBrixelValidateSensorTypeTelegram::GetMajorVersion() const
{
    if (m_VersionNumber.isNull())
        return QString();
    int first = 0;
    // Leading non-digits are skipped and the major part runs to the first '/': "V2.17/1.4" gives
    // "2.17".
    while (first < m_VersionNumber.size() && !SensorTypeIsDigit(m_VersionNumber.at(first)))
        ++first;
    int end = m_VersionNumber.indexOf(QLatin1Char('/'), first);
    if (end < 0)
        end = m_VersionNumber.size();
    QString major = m_VersionNumber.mid(first, end - first);
    // An empty slice is made a non-null empty string, so TakeSensorType treats only a missing
    // version as having no major part.
    if (major.isNull())
        major = QLatin1String("");
    // A version starting with a dot gets "0." in front: ".5/1" gives "0.5".
    if (m_VersionNumber.indexOf(QLatin1Char('.')) == 0)
        major.prepend(QLatin1String("0."));
    return major;
}

QString CMDBrixelValidateSensorTypeTelegram::GetMinorVersion() const
{
    const int slash = m_VersionNumber.indexOf(QLatin1Char('/'));
    if (slash <= 0 || slash + 1 >= m_VersionNumber.size())
        return QString();
    // Digits must stand on both sides of the '/', else there is no minor part.
    if (!SensorTypeIsDigit(m_VersionNumber.at(slash - 1))
        || !SensorTypeIsDigit(m_VersionNumber.at(slash + 1)))
        return QString();
    QString minor = QLatin1String("");
    bool dotTaken = false;
    // Takes digits and at most one dot: "1.10.2" gives "1.10", "1.4a" gives "1.4".
    for (int i = slash + 1; i < m_VersionNumber.size(); ++i) {
        const QChar c = m_VersionNumber.at(i);
        if (SensorTypeIsDigit(c)) {
            minor += c;
        } else if (c == QLatin1Char('.') && !dotTaken) {
            minor += c;
            dotTaken = true;
        } else {
            break;
        }
    }
    return minor;
}

void CMDBrixelValidateSensorTypeTelegram::TakeSensorType()
{
    const QString major = GetMajorVersion();
    if (major.isNull()) {
        m_iSensorType = CMDCommon::DEVICE_TYPE_NONE;
        return;
    }
    // Substring tests: any major containing "2.10" is checked for a Gyrenta name and never reaches
    // the Tolvak rules.
    if (major.contains(QLatin1String("2.10"))) {
        m_iSensorType = m_SensorTypeName.contains(QLatin1String("GYRE_4")) ? CMDCommon::DEVICE_TYPE_GYRENTA
                                                                           : CMDCommon::DEVICE_TYPE_NONE;
        return;
    }
    const QString minor = GetMinorVersion();
    if (major.contains(QLatin1String("2.17")) && m_SensorTypeName.contains(QLatin1String("Tolvak"))
        && !minor.isNull()) {
        // Text comparison on purpose: "1.10" counts through its "1.1".
        const bool brixel = minor.contains(QLatin1String("1.3")) || minor.contains(QLatin1String("1.1"))
            || minor.compare(QLatin1String("1.4")) >= 0;
        // By text, "2.0" counts as at least "1.4", while "1.25" does not and contains neither
        // "1.3" nor "1.1".
        m_iSensorType = brixel ? CMDCommon::DEVICE_TYPE_BRIXEL : CMDCommon::DEVICE_TYPE_NONE;
        return;
    }
    m_iSensorType = CMDCommon::DEVICE_TYPE_NONE;
}

bool CMDBrixelValidateSensorTypeTelegram::IsGyrentaDevice() const
{
    return m_iSensorType == CMDCommon::DEVICE_TYPE_GYRENTA;
}

bool CMDBrixelValidateSensorTypeTelegram::IsBrixelDevice() const
{
    return m_iSensorType == CMDCommon::DEVICE_TYPE_BRIXEL;
}

bool CMDBrixelValidateSensorTypeTelegram::IsBrixelUpgradeErrorDevice() const
{
    // A name with "Tolvak_BOOT" also makes IsLumovexDevice true; the two are told apart only by
    // testing this one as well.
    return m_iSensorType == CMDCommon::DEVICE_TYPE_NONE
        && m_SensorTypeName.contains(QLatin1String("Tolvak_BOOT"));
}

bool CMDBrixelValidateSensorTypeTelegram::IsLumovexDevice() const
{
    return m_iSensorType == CMDCommon::DEVICE_TYPE_NONE && m_SensorTypeName.contains(QLatin1String("Tolvak"));
}
