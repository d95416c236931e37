/*
 * Adds the shaft-alignment answers to the base settings model. It supplies fixed count limits for
 * some setting ids, forces certain boolean settings to false, and builds default tolerance file
 * names. Any id it does not handle is passed to CBBusinessSettingsModel.
 */
#include "shaftmodel/measurements/CBSBusinessSettingsModel.h"

#include "common/CJXUnit.h"

namespace {

// Settings ids the program's own model answers.
const long SHAFT_SETTING_60HZ_TABLES = 12;
const long SHAFT_SETTING_13 = 13;
const long SHAFT_SETTING_DEGREES = 14;

// One id and the long value the model reports for it.
struct ShaftSettingLimit {
    long id;
    long value;
};

// Searched in order, and the first matching id wins.
const ShaftSettingLimit SHAFT_SETTING_LIMITS[] = {
    { 6, 14 }, // machines of a train
    { 7, 10 }, // fixations of a machine
    { 8, 50 }, // measurements of a coupling
    { 9, 50 }, // soft-foot measurements of a machine
    { 10, 40 }, { 11, 50 }, // bolts of a flange
};

} // namespace

const QString CBSBusinessSettingsModel::DEAFULT_TOLERANCE_FILE = QStringLiteral("default_tolerance");
const QString CBSBusinessSettingsModel::DEAFULT_TOLERANCE_FILE_50Hz
    = QStringLiteral("default_tolerance_50Hz");
const QString CBSBusinessSettingsModel::DEAFULT_TOLERANCE_FILE_60Hz
    = QStringLiteral("default_tolerance_60Hz");
const QString CBSBusinessSettingsModel::EXTENSIONS_DEFAULT_TABLE = QStringLiteral("5td");

CBSBusinessSettingsModel::CBSBusinessSettingsModel()
{
    Init();
}

CBSBusinessSettingsModel::~CBSBusinessSettingsModel() = default;

void CBSBusinessSettingsModel::Init() { }

long CBSBusinessSettingsModel::GetClassID() const
{
    return CLASS_ID;
}

// Example: couplingType 2 with frequency 1 gives the tolerances directory followed by
// "default_tolerance_50Hz_cardan.5td". Frequency 0 only gives a name for coupling type 2; any
// other pairing returns an empty QString.
QString CBSBusinessSettingsModel::GetDefaultToleranceFileName(int couplingType, int frequency)
{
    QString word;
    switch (couplingType) {
    case 0:
        word = QStringLiteral("short_flex");
        break;
    case 1:
        word = QStringLiteral("single_plain");
        break;
    case 2:
        word = QStringLiteral("cardan");
        break;
    case 3:
        word = QStringLiteral("spacer");
        break;
    default:
        // An unknown coupling type leaves the word empty, but the name is still built when the
        // frequency gives a base.
        break;
    }
    QString base;
    if (frequency == 1)
        base = DEAFULT_TOLERANCE_FILE_50Hz;
    else if (frequency == 2)
        base = DEAFULT_TOLERANCE_FILE_60Hz;
    else if (frequency == 0 && couplingType == 2)
        base = DEAFULT_TOLERANCE_FILE;
    else
        return QString();
    // The directory text ends with its own separator.
    return GetTolerancesDirectory() + base + QLatin1Char('_') + word + QLatin1Char('.')
        + EXTENSIONS_DEFAULT_TABLE;
}

bool CBSBusinessSettingsModel::GetSetting(long id, long& value) const
{
    // -1 is what the caller sees when neither this table nor the base model has the id.
    value = -1;
    for (const ShaftSettingLimit& limit : SHAFT_SETTING_LIMITS) {
        if (limit.id == id) {
            value = limit.value;
            return true;
        }
    }
    // Ids that are not in the table are answered by the base model.
    return CBBusinessSettingsModel::GetSetting(id, value);
}

bool CBSBusinessSettingsModel::GetSetting(long id, double& value) const
{
    // The base model may leave value untouched, so it is preset to the undefined unit value.
    value = CJXUnit::UNDEFINED_VALUE;
    return CBBusinessSettingsModel::GetSetting(id, value);
}

bool CBSBusinessSettingsModel::GetSetting(long id, bool& value) const
{
    value = false;
    // These three ids always report false with a value of false, and the base model is never asked
    // about them.
    if (id == SHAFT_SETTING_60HZ_TABLES || id == SHAFT_SETTING_13 || id == SHAFT_SETTING_DEGREES)
        return false;
    return CBBusinessSettingsModel::GetSetting(id, value);
}
