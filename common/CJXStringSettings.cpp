/*
 * Keeps an ini-style file in memory as a sorted map of groups to key/value maps. BeginGroup
 * selects the current group that SetValue, Value, Remove, Count and keyed Contains work on, and
 * EndGroup clears it. ReadFile replaces all content from an open device and WriteFile writes it
 * back; SetValue turns line feeds into NEWLINE and Value turns them back, so each entry keeps one
 * line.
 */
#include "common/CJXStringSettings.h"

#include <QIODevice>
#include <QTextStream>

const QString CJXStringSettings::NEWLINE = QString("%1").arg(QChar(7));

CJXStringSettings::CJXStringSettings()
    : m_bUTF8(false)
{
}

CJXStringSettings::~CJXStringSettings() { }

QString CJXStringSettings::Normalize(const QString& name)
{
    // " port " and "Port" both become "PORT".
    return name.toUpper().trimmed();
}

void CJXStringSettings::BeginGroup(const QString& name)
{
    m_strCurrentGroup = Normalize(name);
}

void CJXStringSettings::EndGroup()
{
    m_strCurrentGroup = QString();
}

QString CJXStringSettings::GetGroup() const
{
    // Hands back an empty rather than a null string when no group is selected.
    return m_strCurrentGroup.isNull() ? QString("") : m_strCurrentGroup;
}

bool CJXStringSettings::ContainsGroup(const QString& name) const
{
    return m_aGroups.contains(Normalize(name));
}

bool CJXStringSettings::Contains(const QString& key) const
{
    // With no group selected, the key is taken as a group name.
    if (m_strCurrentGroup.isEmpty())
        return ContainsGroup(key);
    const auto group = m_aGroups.constFind(m_strCurrentGroup);
    return group != m_aGroups.constEnd() && group->contains(Normalize(key));
}

bool CJXStringSettings::SetValue(const QString& key, const QString& value)
{
    // Refused with no group selected; otherwise operator[] creates the group on first use.
    if (m_strCurrentGroup.isEmpty())
        return false;
    QString stored = value;
    stored.replace(QChar('\n'), NEWLINE);
    m_aGroups[m_strCurrentGroup].insert(Normalize(key), stored);
    return true;
}

bool CJXStringSettings::SetValue(const QString& key, int value)
{
    return SetValue(key, QString::number(value, 10));
}

QString CJXStringSettings::Value(const QString& key) const
{
    const auto group = m_aGroups.constFind(m_strCurrentGroup);
    if (group == m_aGroups.constEnd())
        return QString();
    const auto entry = group->constFind(Normalize(key));
    if (entry == group->constEnd())
        return QString();
    QString value = *entry;
    value.replace(NEWLINE, QString("\n"));
    return value;
}

bool CJXStringSettings::Remove(const QString& key)
{
    const auto group = m_aGroups.find(m_strCurrentGroup);
    if (group == m_aGroups.end())
        return false;
    // Returns true even when the key was absent.
    group->remove(Normalize(key));
    return true;
}

void CJXStringSettings::RemoveGroup(const QString& name)
{
    m_aGroups.remove(Normalize(name));
}

int CJXStringSettings::Count() const
{
    if (m_strCurrentGroup.isEmpty())
        return 0;
    const auto group = m_aGroups.constFind(m_strCurrentGroup);
    return group == m_aGroups.constEnd() ? 0 : group->count();
}

QStringList CJXStringSettings::GetGroupsList() const
{
    return m_aGroups.keys();
}

QStringList CJXStringSettings::GetKeysList(const QString& group) const
{
    return m_aGroups.value(Normalize(group)).keys();
}

void CJXStringSettings::SetCodecUTF8(bool on)
{
    m_bUTF8 = on;
}

bool CJXStringSettings::ReadFile(QIODevice& device)
{
    // Cleared before the device check, so a failed read also leaves no groups.
    m_aGroups.clear();
    if (!device.isOpen())
        return false;

    QTextStream stream(&device);
    if (m_bUTF8)
        stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString name = Normalize(line.mid(1, line.length() - 2));
            // A repeated section keeps its earlier entries and adds to them.
            if (!m_aGroups.contains(name))
                m_aGroups.insert(name, TEntries());
            BeginGroup(name);
            continue;
        }
        // Lines before the first section, or under a section with an empty name, are skipped.
        if (m_strCurrentGroup.isEmpty()) {
            qWarning("Entries without specified group in ini file.");
            continue;
        }
        const int split = line.indexOf('=');
        // A line without '=' serves as both key and value: "Flag" is stored as key "FLAG" with
        // value "Flag".
        const QString key = Normalize(split < 0 ? line : line.left(split));
        if (key.isEmpty())
            continue;
        const QString value = split < 0 ? line : line.mid(split + 1).trimmed();
        m_aGroups[m_strCurrentGroup].insert(key, value);
    }
    // Leaves no group selected after reading.
    EndGroup();
    return true;
}

bool CJXStringSettings::WriteFile(QIODevice& device) const
{
    if (!device.isOpen() || !device.isWritable())
        return false;

    QTextStream stream(&device);
    if (m_bUTF8)
        stream.setCodec("UTF-8");
    for (auto group = m_aGroups.constBegin(); group != m_aGroups.constEnd(); ++group) {
        // Groups and keys come out in QMap order, that is sorted by name, not in the order they
        // were read.
        stream << '[' << group.key() << "]\n";
        for (auto entry = group->constBegin(); entry != group->constEnd(); ++entry) {
            if (!entry.key().isEmpty())
                stream << entry.key() << '=' << entry.value() << '\n';
        }
        stream << '\n';
    }
    stream.flush();
    return true;
}
