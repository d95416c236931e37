#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CPCByteBuffer;
class CSAApplicationProfile;

// One configuration section: key/value texts gathered afresh from the
// instrument, carried to the PC as a small ini file, and the PC's changes
// applied from a received ini block. Sections run on the PC link's thread.
class CPCConfigurationSection {
public:
    CPCConfigurationSection();
    virtual ~CPCConfigurationSection();

    CPCConfigurationSection(const CPCConfigurationSection&) = delete;
    CPCConfigurationSection& operator=(const CPCConfigurationSection&) = delete;

    // Empties the pairs and rebuilds them; the number of pairs.
    virtual int GenerateConfiguration() = 0;
    // The section's bare ini file name.
    virtual QString GetConfigurationName() = 0;
    // Applies the pairs of a received ini block payload.
    virtual void SetConfiguration(CPCByteBuffer* block) = 0;
    // Re-reads cached information; nothing is cached.
    virtual void RereadInformation();

    // Empty for an index outside the pairs.
    QString GetKey(int index) const;
    QString GetValue(int index) const;
    // A key may occur more than once; the number of values afterwards.
    int AppendData(const QString& key, const QString& value);
    // 0 when the two lists differ in length.
    int GetNumberOfPairs() const;
    void RemoveAllKeys();

protected:
    // The running profile, or null; never created from the link's thread.
    static CSAApplicationProfile* RunningProfile();
    // Runs a change that the GUI thread depends on in the application
    // object's thread, queued behind what was posted before and without
    // waiting for it; at once when there is no application object.
    static void HandToApplication(std::function<void()> change);

private:
    QStringList m_lstKeys;
    QStringList m_lstValues;
};
