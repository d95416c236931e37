#pragma once

#include "pclink/CPCBaseFileManger.h"

#include <QList>

class CPCConfigurationSection;

// The block source of the configuration: every section as a virtual ini
// file under "/configuration", and received ini blocks handed to the
// section whose path they carry.
class CPCConfigurationManager : public CPCBaseFileManger {
public:
    CPCConfigurationManager();
    ~CPCConfigurationManager() override;

    int GetBlocks(CPCByteBuffer* out) override;
    bool IsSomethingLeft() override { return m_bSomethingLeft; }
    void SetSourceDirectory(const QString& directory) override;
    QStringList GetFileList(const QString& directory) override;

    // Applies a received ini block payload; a name of no section is dropped.
    void SetBlock(CPCByteBuffer* block);
    void RereadInformation();

    static const char* const CONFIGURATION_ROOT;

private:
    static QString SectionPath(CPCConfigurationSection* section);
    // The section's ini block, appended to out.
    static void AppendSectionBlock(CPCConfigurationSection* section, CPCByteBuffer* out);

    QList<CPCConfigurationSection*> m_lstSections;
    bool m_bSomethingLeft = false;
};
