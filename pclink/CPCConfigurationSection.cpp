/*
 * Base of a configuration section, holding its keys and values as two parallel lists. Subclasses
 * fill the lists with AppendData inside GenerateConfiguration and clear them with RemoveAllKeys.
 * They use RunningProfile and HandToApplication to reach the application from the link's thread.
 */
#include "pclink/CPCConfigurationSection.h"

#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

CPCConfigurationSection::CPCConfigurationSection() = default;

CPCConfigurationSection::~CPCConfigurationSection() = default;

void CPCConfigurationSection::RereadInformation() { }

QString CPCConfigurationSection::GetKey(int index) const
{
    if (index < 0 || index >= m_lstKeys.size())
        return QString();
    return m_lstKeys.at(index);
}

QString CPCConfigurationSection::GetValue(int index) const
{
    if (index < 0 || index >= m_lstValues.size())
        return QString();
    return m_lstValues.at(index);
}

int CPCConfigurationSection::AppendData(const QString& key, const QString& value)
{
    m_lstKeys.append(key);
    m_lstValues.append(value);
    return m_lstValues.size();
}

int CPCConfigurationSection::GetNumberOfPairs() const
{
    // Guards readers that index both lists: if the lists ever differ, no pair is reported.
    return m_lstKeys.size() == m_lstValues.size() ? m_lstValues.size() : 0;
}

void CPCConfigurationSection::RemoveAllKeys()
{
    m_lstKeys.clear();
    m_lstValues.clear();
}

CSAApplicationProfile* CPCConfigurationSection::RunningProfile()
{
    // Checks for the instance before asking for it, so the profile is never created from here.
    if (!CJXSingleton<CSAApplicationProfile>::CheckInstance())
        return nullptr;
    return CJXSingleton<CSAApplicationProfile>::GetInstance();
}

void CPCConfigurationSection::HandToApplication(std::function<void()> change)
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object nothing can be queued, so the change runs at once in the
    // caller's thread.
    if (!application) {
        change();
        return;
    }
    // Never waits: a program that stops the link from its GUI thread must
    // not find the link waiting for that thread.
    QMetaObject::invokeMethod(application, std::move(change), Qt::QueuedConnection);
}
