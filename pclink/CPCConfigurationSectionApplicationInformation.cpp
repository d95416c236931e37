/*
 * Builds the ApplicationInformation section as key/value pairs from the running profile, the
 * translator and the file controller, and applies two keys the PC sends back.
 * GenerateConfiguration clears the pairs, writes one group per application in the fixed table
 * order and then the device-wide settings. SetConfiguration parses the block with CPCIniBlock,
 * writes the profile, and queues follow-up work for the application thread through
 * HandToApplication.
 */
#include "pclink/CPCConfigurationSectionApplicationInformation.h"

#include "common/CJXUnit.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXFileController.h"
#include "pclink/CPCIniBlock.h"
#include "translate/CITranslator.h"

#include <QLatin1String>
#include <QPointer>

namespace {

// The applications in the order of the application manager.
const char* const APPLICATION_SECTION_NAMES[] = { "shaftalignment", "straightness", "flatness", "drovak" };

// Six significant digits in the shortest form: 1500.0 gives "1500", 2.5 gives "2.5", 1234567 gives
// "1.23457e+06".
QString ApplicationSectionReal(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

CPCConfigurationSectionApplicationInformation::CPCConfigurationSectionApplicationInformation() = default;

CPCConfigurationSectionApplicationInformation::~CPCConfigurationSectionApplicationInformation() = default;

QString CPCConfigurationSectionApplicationInformation::GetConfigurationName()
{
    return QStringLiteral("ApplicationInformation.ini");
}

int CPCConfigurationSectionApplicationInformation::GenerateConfiguration()
{
    // Cleared first so no key from an earlier generation stays; without a running profile the
    // section goes out empty and 0 is returned.
    RemoveAllKeys();
    CSAApplicationProfile* profile = RunningProfile();
    if (!profile)
        return 0;
    for (const char* name : APPLICATION_SECTION_NAMES) {
        const QString application = QLatin1String(name);
        // Starts at 0, so an application whose version the call leaves unset is reported as "0".
        double version = 0;
        CSAApplicationProfile::GetApplicationVersion(application, version);
        // Each application gets name, visible and version under its own prefix, e.g.
        // "flatness/version"; visible is always "true".
        AppendData(application + "/name", CITranslator::Str(CSAApplicationProfile::GetDisplayNameText(application)));
        AppendData(application + "/visible", "true");
        AppendData(application + "/version", ApplicationSectionReal(version));
        if (application == QLatin1String("drovak")) {
            QString mode("");
            profile->GetParam("DROVAK_CURRENT_VERSION_MODE", mode);
            AppendData(application + "/type", mode);
        }
        if (application == QLatin1String("shaftalignment")) {
            double rpm = 0;
            profile->GetParam("SH_DEFAULT_RPM_VALUE", rpm);
            double diameter = 0;
            profile->GetParam("SH_DEFAULT_DIAMETER_VALUE", diameter);
            int hertz = 0;
            profile->GetParam("SH_DEFAULT_TOLERANCE_TABLE", hertz);
            AppendData(application + "/defaultRPM", ApplicationSectionReal(rpm));
            AppendData(application + "/defaultDiameter", ApplicationSectionReal(diameter));
            AppendData(application + "/defaultToleranceHz", QString::number(hertz));
        }
    }

    int resolution = 0;
    profile->GetParam("JX_CURRENT_RESULTS_RESOLUTION", resolution);
    // Only the stored value 1 reads "high"; every other resolution reads "normal".
    AppendData("UnitResolution", resolution == 1 ? "high" : "normal");
    int assistant = 0;
    profile->GetParam("SYS_WORKFLOWASSISTANT", assistant);
    // 2 is "on", 1 "important", anything else "off"; SetConfiguration maps these words back the
    // same way.
    AppendData("WorkflowAssistant", assistant == 2 ? "on" : assistant == 1 ? "important" : "off");
    if (CJXFileController* files = CJXFileController::GetInstance())
        AppendData("CurrentFileName", files->m_strCurrentFile);
    int length = 0;
    profile->GetParam("JX_CURRENT_LENGTH_UNIT", length);
    // Units go out as their stored numbers, not names, and the PC writes DistanceUnit back in that
    // numeric form.
    AppendData("DistanceUnit", QString::number(length));
    int temperature = 0;
    profile->GetParam("JX_CURRENT_TEMPERATURE_UNIT", temperature);
    AppendData("TemperatureUnit", QString::number(temperature));
    return GetNumberOfPairs();
}

void CPCConfigurationSectionApplicationInformation::SetConfiguration(CPCByteBuffer* block)
{
    if (!block)
        return;
    QStringList keys;
    QStringList values;
    const int pairs = CPCIniBlock::GetKeysAndValesFormBlock(block, keys, values);
    for (int i = 0; i < pairs; ++i) {
        const QString& key = keys.at(i);
        const QString& value = values.at(i);
        CSAApplicationProfile* profile = RunningProfile();
        if (!profile)
            return;
        if (key == QLatin1String("WorkflowAssistant")) {
            // Any text other than "on" or "important", the empty value included, switches the
            // assistant off.
            const int level = value == QLatin1String("on") ? 2 : value == QLatin1String("important") ? 1 : 0;
            profile->SetParam("SYS_WORKFLOWASSISTANT", level);
        } else if (key == QLatin1String("DistanceUnit")) {
            // Anything but a unit of the table is refused: the stored unit
            // stays.
            bool number = false;
            // Base 10 with a success flag: "12abc" or "" fails here, while "0" passes on to the
            // unit check.
            const int unit = value.toInt(&number, 10);
            if (!number || !CJXUnit::IsSystemDistanceUnit(unit))
                continue;
            profile->SetParam("JX_CURRENT_LENGTH_UNIT", unit);
            // The unit is stored first, then the settings refresh is queued for the application
            // thread; the QPointer makes the queued call do nothing if the application object is
            // destroyed before it runs.
            if (CJXApplication* application = CJXApplication::GetApp()) {
                QPointer<CJXApplication> running(application);
                HandToApplication([running] {
                    if (running)
                        running->ChangeBusinessSettings();
                });
            }
        }
    }
}
