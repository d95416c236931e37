/*
 * Reports a single fixed CurrentUser value to the PC and ignores whatever it sends back; the pairs
 * are cleared before it is added, so the section holds just that pair.
 */
#include "pclink/CPCConfigurationSectionUserInformation.h"

CPCConfigurationSectionUserInformation::CPCConfigurationSectionUserInformation() = default;

CPCConfigurationSectionUserInformation::~CPCConfigurationSectionUserInformation() = default;

QString CPCConfigurationSectionUserInformation::GetConfigurationName()
{
    return QStringLiteral("UserInformation.ini");
}

int CPCConfigurationSectionUserInformation::GenerateConfiguration()
{
    RemoveAllKeys();
    AppendData("CurrentUser", "LUMOVEX");
    return GetNumberOfPairs();
}

void CPCConfigurationSectionUserInformation::SetConfiguration(CPCByteBuffer*) { }
