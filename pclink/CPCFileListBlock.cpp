#include "pclink/CPCFileListBlock.h"

#include "pclink/CPCSuperBlock.h"

#include <QByteArray>

#include <climits>

QStringList CPCFileListBlock::s_aListOfElements;

CPCFileListBlock::CPCFileListBlock() = default;

bool CPCFileListBlock::AddSingleElement(QString& path)
{
    if (!CPCBlockText::Append(*this, path))
        return false;
    ++m_sElementCount;
    return true;
}

void CPCFileListBlock::WriteBlock(CPCByteBuffer& out) const
{
    out.Clear();
    out.Append(CPCSuperBlock::TYPE_FILE_LIST);
    out.Append(long(GetLength() + 2));
    out.Append(m_sElementCount);
    if (m_sElementCount >= 1)
        out.Append(static_cast<const CPCByteBuffer*>(this));
}

bool CPCFileListBlock::GetFlieListBlock(CPCByteBuffer& out)
{
    WriteBlock(out);
    return true;
}

bool CPCFileListBlock::GetFlieListBlock(CPCByteBuffer& out, int limit)
{
    if (s_aListOfElements.isEmpty())
        return false;
    out.Clear();
    long total = 0;
    int counted = 0;
    while (counted < s_aListOfElements.size() && m_sElementCount < SHRT_MAX) {
        const QString& path = s_aListOfElements.at(counted);
        if (!CPCBlockText::Append(*this, path)) {
            // Too long for a block text: it can never be sent.
            s_aListOfElements.removeAt(counted);
            continue;
        }
        total += path.toUtf8().size();
        if (total >= limit) {
            // A limit not above the first path would never let the list
            // shrink: that path goes alone.
            if (counted == 0) {
                ++counted;
                ++m_sElementCount;
            }
            break;
        }
        ++counted;
        ++m_sElementCount;
    }
    s_aListOfElements.erase(s_aListOfElements.begin(), s_aListOfElements.begin() + counted);
    WriteBlock(out);
    return !s_aListOfElements.isEmpty();
}

void CPCFileListBlock::AddSingleElementToList(QString& path)
{
    // A path too long for a block text could never be sent.
    if (!path.isEmpty() && path.toUtf8().size() <= CPCBlockText::MAX_TEXT)
        s_aListOfElements.append(path);
}

void CPCFileListBlock::RemoveAllElements()
{
    Clear();
    m_sElementCount = 0;
}
