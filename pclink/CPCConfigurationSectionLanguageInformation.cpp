/*
 * Sends the current language and every installed language to the PC and lets the PC pick one of
 * them. GenerateConfiguration reads both from the running profile; SetConfiguration checks a
 * received CurrentLanguage against the installed list, stores it and queues the language change
 * for the application thread.
 */
#include "pclink/CPCConfigurationSectionLanguageInformation.h"

#include "frame/app/CJXApplication.h"
#include "frame/app/CSAApplicationProfile.h"
#include "pclink/CPCIniBlock.h"

#include <QLatin1String>
#include <QPointer>

CPCConfigurationSectionLanguageInformation::CPCConfigurationSectionLanguageInformation() = default;

CPCConfigurationSectionLanguageInformation::~CPCConfigurationSectionLanguageInformation() = default;

QString CPCConfigurationSectionLanguageInformation::GetConfigurationName()
{
    return QStringLiteral("LanguageInformation.ini");
}

int CPCConfigurationSectionLanguageInformation::GenerateConfiguration()
{
    RemoveAllKeys();
    CSAApplicationProfile* profile = RunningProfile();
    if (!profile)
        return 0;
    QString current("");
    profile->GetParam("SYS_USELANGUAGE", current);
    AppendData("CurrentLanguage", current);
    const QStringList installed = profile->GetInstalledLanguageList();
    // One key per installed language, e.g. "languages/de" with the value "installed".
    for (const QString& language : installed)
        AppendData("languages/" + language, "installed");
    return GetNumberOfPairs();
}

void CPCConfigurationSectionLanguageInformation::SetConfiguration(CPCByteBuffer* block)
{
    if (!block)
        return;
    QStringList keys;
    QStringList values;
    const int pairs = CPCIniBlock::GetKeysAndValesFormBlock(block, keys, values);
    for (int i = 0; i < pairs; ++i) {
        if (keys.at(i) != QLatin1String("CurrentLanguage"))
            continue;
        CSAApplicationProfile* profile = RunningProfile();
        if (!profile)
            return;
        // Only a whole installed name: a part of one (or nothing) would be
        // stored as a language the translator does not have.
        const QString& language = values.at(i);
        // Case-sensitive exact match: "DE" does not select "de".
        if (!profile->GetInstalledLanguageList().contains(language, Qt::CaseSensitive))
            continue;
        profile->SetParam("SYS_USELANGUAGE", language);
        // If several CurrentLanguage pairs pass, each is stored and queued, so the last one stays
        // in effect; a destroyed application object makes the queued call do nothing.
        if (CJXApplication* application = CJXApplication::GetApp()) {
            QPointer<CJXApplication> running(application);
            HandToApplication([running] {
                if (running)
                    running->OnLanguageChange();
            });
        }
    }
}
