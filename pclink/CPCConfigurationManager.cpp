/*
 * Presents each configuration section as a virtual ini file under "/configuration" and applies
 * received ini blocks to the section they name. The constructor builds the six sections once, in a
 * fixed order, and they are owned until destruction. A caller sets the source directory and then
 * calls GetBlocks: an exact section path yields that section's block, and "/" or a path under the
 * root yields every section's block. m_bSomethingLeft tells the caller whether a GetBlocks call
 * still has anything to give, and each GetBlocks call clears it.
 */
#include "pclink/CPCConfigurationManager.h"

#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCConfigurationSection.h"
#include "pclink/CPCConfigurationSectionApplicationInformation.h"
#include "pclink/CPCConfigurationSectionDeviceInformation.h"
#include "pclink/CPCConfigurationSectionHardwareInformation.h"
#include "pclink/CPCConfigurationSectionLanguageInformation.h"
#include "pclink/CPCConfigurationSectionPrinterInformation.h"
#include "pclink/CPCConfigurationSectionUserInformation.h"
#include "pclink/CPCIniBlock.h"

#include <QLatin1String>

const char* const CPCConfigurationManager::CONFIGURATION_ROOT = "/configuration";

CPCConfigurationManager::CPCConfigurationManager()
{
    m_lstSections.append(new CPCConfigurationSectionDeviceInformation);
    m_lstSections.append(new CPCConfigurationSectionHardwareInformation);
    m_lstSections.append(new CPCConfigurationSectionApplicationInformation);
    m_lstSections.append(new CPCConfigurationSectionLanguageInformation);
    m_lstSections.append(new CPCConfigurationSectionPrinterInformation);
    m_lstSections.append(new CPCConfigurationSectionUserInformation);
}

CPCConfigurationManager::~CPCConfigurationManager()
{
    qDeleteAll(m_lstSections);
    m_lstSections.clear();
}

QString CPCConfigurationManager::SectionPath(CPCConfigurationSection* section)
{
    // A path is the root, a slash and the section's name. Nothing checks for two sections sharing
    // a name.
    return QLatin1String(CONFIGURATION_ROOT) + "/" + section->GetConfigurationName();
}

QStringList CPCConfigurationManager::GetFileList(const QString& directory)
{
    QStringList paths;
    // Lists only for "/" or the root exactly. Any other path, a section path included, gives an
    // empty list.
    if (directory != QLatin1String("/") && directory != QLatin1String(CONFIGURATION_ROOT))
        return paths;
    for (CPCConfigurationSection* section : m_lstSections)
        paths.append(SectionPath(section));
    return paths;
}

void CPCConfigurationManager::SetSourceDirectory(const QString& directory)
{
    CPCBaseFileManger::SetSourceDirectory(directory);
    // Something is left when the directory lists the sections or names a single section.
    bool something = !GetFileList(directory).isEmpty();
    for (CPCConfigurationSection* section : m_lstSections)
        if (SectionPath(section) == directory)
            something = true;
    m_bSomethingLeft = something;
}

void CPCConfigurationManager::AppendSectionBlock(CPCConfigurationSection* section, CPCByteBuffer* out)
{
    // The pairs are regenerated on every call, so the block carries current values.
    section->GenerateConfiguration();
    CPCIniBlock block;
    block.SetFileName(SectionPath(section));
    const int pairs = section->GetNumberOfPairs();
    // Pairs are copied in order, repeated keys included.
    for (int j = 0; j < pairs; ++j)
        block.Append(section->GetKey(j), section->GetValue(j));
    CPCByteBuffer work;
    block.SaveToBlock(&work);
    out->Append(static_cast<const CPCByteBuffer*>(&work));
}

int CPCConfigurationManager::GetBlocks(CPCByteBuffer* out)
{
    if (!out)
        return 0;
    const QString& directory = m_strSourceDirectory;
    for (CPCConfigurationSection* section : m_lstSections) {
        // The first section whose path matches exactly gives one block, and the result is 1.
        if (SectionPath(section) == directory) {
            AppendSectionBlock(section, out);
            m_bSomethingLeft = false;
            return 1;
        }
    }
    m_bSomethingLeft = false;
    // Other paths give nothing and 0. "/" and paths beginning with the root give all six blocks in
    // list order, and the result is their count.
    if (directory != QLatin1String("/") && !directory.startsWith(QLatin1String(CONFIGURATION_ROOT)))
        return 0;
    for (CPCConfigurationSection* section : m_lstSections)
        AppendSectionBlock(section, out);
    return m_lstSections.size();
}

void CPCConfigurationManager::SetBlock(CPCByteBuffer* block)
{
    if (!block)
        return;
    const QString name = CPCIniBlock::GetFileNameFormBlock(block);
    // Every section whose path matches receives the block. A name matching no section is dropped
    // silently.
    for (CPCConfigurationSection* section : m_lstSections)
        if (SectionPath(section) == name)
            section->SetConfiguration(block);
}

void CPCConfigurationManager::RereadInformation()
{
    for (CPCConfigurationSection* section : m_lstSections)
        section->RereadInformation();
}
