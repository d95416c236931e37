/*
 * Maps Bluetooth device names to a family short name and a pairing PIN by searching the name for
 * each family's text anywhere in it. The PINs handed out are pointers into one static table whose
 * rows start equal to the factory PINs. ReadPinSettings overwrites those rows in place from the
 * settings, so a pointer taken earlier shows the new PIN afterwards. CJXBluetoothItem is a plain
 * value holder for one scan result.
 */
#include "common/CJXBluetoothName.h"

#include <QSettings>

#include <cstring>

const char* const CJXBluetoothName::KOBBEL_NAME = "KORVATHEN RF-module";
const char* const CJXBluetoothName::KOBBEL_SHORT_NAME = "RF";
const char* const CJXBluetoothName::TARVIX_NAME = "Tarvix Wireless";
const char* const CJXBluetoothName::TARVIX_SHORT_NAME = "WID";
const char* const CJXBluetoothName::EX_KOBBEL_NAME = "KORVATHEN EX RF";
const char* const CJXBluetoothName::EX_KOBBEL_SHORT_NAME = "EXRF";
const char* const CJXBluetoothName::SLOPIRA_NAME = "SLOPIRA";
const char* const CJXBluetoothName::SLOPIRA_SHORT_NAME = "SLP";
const char* const CJXBluetoothName::BD_MODULE_NAME = "BD-module";
const char* const CJXBluetoothName::BD_MODULE_SHORT_NAME = "BD";
const char* const CJXBluetoothName::TREMBIT_NAME = "TREMBIT";
const char* const CJXBluetoothName::TREMBIT_SHORT_NAME = "TMB";
const char* const CJXBluetoothName::GEO_NAME = "WKT3518";
const char* const CJXBluetoothName::GEO_SHORT_NAME = "GEO";
const char* const CJXBluetoothName::VESK_NAME = "KORVATHEN Zymbrawel";
const char* const CJXBluetoothName::VESK_SHORT_NAME = "VAVO";
const char* const CJXBluetoothName::DUAL_RUNNERS_NAME = "KORVATHEN RFID";
const char* const CJXBluetoothName::DUAL_RUNNERS_SHORT_NAME = "RFID";

const char* const CJXBluetoothName::PIN_KOBBEL = "qamz";
const char* const CJXBluetoothName::PIN_VESK = "qamz";
const char* const CJXBluetoothName::PIN_BD_MODULE = "9052";
const char* const CJXBluetoothName::PIN_TREMBIT = "718B";
const char* const CJXBluetoothName::PIN_GEO = "4728";
const char* const CJXBluetoothName::PIN_DUAL_RUNNERS = "6093";
const char* const CJXBluetoothName::PIN_DROVAK = "5829";

const char* const CJXBluetoothName::PIN_SETTINGS_GROUP = "BluetoothPins";
const char* const CJXBluetoothName::PIN_KEY_KOBBEL = "Kobbel";
const char* const CJXBluetoothName::PIN_KEY_VESK = "Vesk";
const char* const CJXBluetoothName::PIN_KEY_BD_MODULE = "BDModule";
const char* const CJXBluetoothName::PIN_KEY_TREMBIT = "Trembit";
const char* const CJXBluetoothName::PIN_KEY_GEO = "Geo";
const char* const CJXBluetoothName::PIN_KEY_DUAL_RUNNERS = "DualRunners";
const char* const CJXBluetoothName::PIN_KEY_DROVAK = "Drovak";

namespace {

// The PINs in use. Fixed buffers, so a pointer handed out stays valid when
// the settings are read again.
struct Pin {
    const char* key;
    const char* factory;
    // Four characters and the terminator; ReadPinSettings always writes exactly four bytes
    // followed by the NUL.
    char value[5];
};

// Row order of s_Pins; GetDefaultPin and GetDrovakPin index the table by these names.
enum { KOBBEL, VESK, BD_MODULE, TREMBIT, GEO, DUAL_RUNNERS, DROVAK, PIN_COUNT };

Pin s_Pins[PIN_COUNT] = {
    { CJXBluetoothName::PIN_KEY_KOBBEL, CJXBluetoothName::PIN_KOBBEL, "qamz" },
    { CJXBluetoothName::PIN_KEY_VESK, CJXBluetoothName::PIN_VESK, "qamz" },
    { CJXBluetoothName::PIN_KEY_BD_MODULE, CJXBluetoothName::PIN_BD_MODULE, "9052" },
    { CJXBluetoothName::PIN_KEY_TREMBIT, CJXBluetoothName::PIN_TREMBIT, "718B" },
    { CJXBluetoothName::PIN_KEY_GEO, CJXBluetoothName::PIN_GEO, "4728" },
    { CJXBluetoothName::PIN_KEY_DUAL_RUNNERS, CJXBluetoothName::PIN_DUAL_RUNNERS, "6093" },
    { CJXBluetoothName::PIN_KEY_DROVAK, CJXBluetoothName::PIN_DROVAK, "5829" },
};

// The PIN file takes only four letters or digits.
bool IsValidPin(const QString& pin)
{
    if (pin.size() != 4)
        return false;
    for (QChar c : pin) {
        // ASCII only, so toLatin1 in ReadPinSettings yields exactly four bytes; an accented letter
        // passes isLetterOrNumber but fails here.
        if (c.unicode() > 0x7f || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

bool Contains(const QString& name, const char* prefix)
{
    // A substring test, not a prefix test: the family text may sit anywhere in the name.
    return name.contains(QLatin1String(prefix), Qt::CaseSensitive);
}

} // namespace

CJXBluetoothName::~CJXBluetoothName() = default;

void CJXBluetoothName::ReadPinSettings(QSettings& settings)
{
    settings.beginGroup(PIN_SETTINGS_GROUP);
    for (Pin& pin : s_Pins) {
        const QString value = settings.value(pin.key, QString::fromLatin1(pin.factory)).toString();
        // A rejected value, such as three or five characters, falls back to the factory text,
        // which is four bytes like each factory PIN above, matching the four bytes memcpy copies.
        const QByteArray text = (IsValidPin(value) ? value.toLatin1() : QByteArray(pin.factory));
        std::memcpy(pin.value, text.constData(), 4);
        pin.value[4] = '\0';
    }
    settings.endGroup();
}

QString CJXBluetoothName::GetShortBluetoothName(const QString& name)
{
    static const struct {
        const char* prefix;
        const char* shortName;
    } families[] = {
        { KOBBEL_NAME, KOBBEL_SHORT_NAME },
        { TARVIX_NAME, TARVIX_SHORT_NAME },
        { EX_KOBBEL_NAME, EX_KOBBEL_SHORT_NAME },
        { SLOPIRA_NAME, SLOPIRA_SHORT_NAME },
        { BD_MODULE_NAME, BD_MODULE_SHORT_NAME },
        { TREMBIT_NAME, TREMBIT_SHORT_NAME },
        { GEO_NAME, GEO_SHORT_NAME },
        { VESK_NAME, VESK_SHORT_NAME },
        { DUAL_RUNNERS_NAME, DUAL_RUNNERS_SHORT_NAME },
    };
    // The first family in table order whose text occurs in the name wins, and every occurrence of
    // that text is replaced; for example "KORVATHEN RF-module 12" becomes "RF 12". Names matching
    // no family come back unchanged.
    QString result = name;
    for (const auto& family : families) {
        if (Contains(result, family.prefix))
            return result.replace(
                QLatin1String(family.prefix), QLatin1String(family.shortName), Qt::CaseSensitive);
    }
    return result;
}

const char* CJXBluetoothName::GetDefaultPin(const QString& name)
{
    // A name holding the dual-runners text skips this branch even if it also holds one of the
    // three texts. The later checks then decide, in this order, for names that hold several family
    // texts.
    if (!Contains(name, DUAL_RUNNERS_NAME)
        && (Contains(name, KOBBEL_NAME) || Contains(name, EX_KOBBEL_NAME) || Contains(name, SLOPIRA_NAME)))
        return s_Pins[KOBBEL].value;
    if (Contains(name, BD_MODULE_NAME))
        return s_Pins[BD_MODULE].value;
    if (Contains(name, TREMBIT_NAME))
        return s_Pins[TREMBIT].value;
    if (Contains(name, GEO_NAME))
        return s_Pins[GEO].value;
    if (Contains(name, VESK_NAME))
        return s_Pins[VESK].value;
    if (Contains(name, DUAL_RUNNERS_NAME))
        return s_Pins[DUAL_RUNNERS].value;
    // Any other name, including one with the Tarvix text, gets the KOBBEL PIN.
    return s_Pins[KOBBEL].value;
}

const char* CJXBluetoothName::GetDrovakPin(const QString& name)
{
    // Only names containing the KOBBEL text get the DROVAK PIN; all others get the KOBBEL PIN.
    return Contains(name, KOBBEL_NAME) ? s_Pins[DROVAK].value : s_Pins[KOBBEL].value;
}

// Default item: port PORT_RS232_1, address 0, an empty name and a null scan time.
CJXBluetoothItem::CJXBluetoothItem()
    : m_eSensorPort(CJXPort::PORT_RS232_1)
    , m_llAddress(0)
{
}

CJXBluetoothItem::CJXBluetoothItem(
    CJXPort::EPort port, long long address, const QString& name, const QDateTime& scanTime)
    : m_eSensorPort(port)
    , m_llAddress(address)
    , m_strDeviceName(name)
    , m_ScanTime(scanTime)
{
}

CJXBluetoothItem::CJXBluetoothItem(const CJXBluetoothItem& other) = default;

CJXBluetoothItem& CJXBluetoothItem::operator=(const CJXBluetoothItem& other) = default;

CJXBluetoothItem::~CJXBluetoothItem() = default;
