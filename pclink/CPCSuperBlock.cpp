/*
 * Builds and reads the super block of block telegrams. AppendBlock and the Add methods put blocks
 * (type, 32-bit length, payload) one behind another while m_sBlockCount counts them, and
 * GetSuperBlock puts that count in front. CreateFromStream takes a received super block whole, so
 * that GetBlock can walk its blocks from offset 2. CPCBlockText writes and reads the counted UTF-8
 * texts, local times and lengths inside block payloads.
 */
#include "pclink/CPCSuperBlock.h"

#include "hardware/CJXSystemClock.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QTime>

#include <cstdint>

#include <sys/stat.h>

CPCSuperBlock::CPCSuperBlock() = default;

CPCSuperBlock::CPCSuperBlock(unsigned long size)
{
    Create(size);
}

void CPCSuperBlock::AppendBlock(CPCByteBuffer* out, char type, const CPCByteBuffer& payload)
{
    // A null out is ignored; the length is the payload's byte count, so a reader finds the next
    // block BLOCK_HEADER plus that count further on.
    if (!out)
        return;
    out->Append(type);
    out->Append(long(payload.GetLength()));
    out->Append(&payload);
}

bool CPCSuperBlock::AddSingleBlock(CPCByteBuffer* block)
{
    if (!block)
        return false;
    // block must already hold a whole block with its header: only the count is kept here, and
    // nothing is checked.
    Append(block);
    ++m_sBlockCount;
    return true;
}

bool CPCSuperBlock::AddBlocks(CPCByteBuffer* blocks, int n)
{
    if (!blocks)
        return false;
    Append(blocks);
    // The count is 16 bits: a sum past 32767 wraps.
    m_sBlockCount = short(m_sBlockCount + n);
    return true;
}

bool CPCSuperBlock::GetSuperBlock(CPCByteBuffer* out)
{
    if (!out)
        return false;
    out->Clear();
    out->Append(m_sBlockCount);
    // With no block, or a count that wrapped below one, the super block is the 2-byte count alone.
    if (m_sBlockCount >= 1)
        out->Append(static_cast<const CPCByteBuffer*>(this));
    return true;
}

void CPCSuperBlock::RemoveAllBlocks()
{
    Clear();
    m_sBlockCount = 0;
}

bool CPCSuperBlock::CreateFromStream(CPCByteBuffer* body)
{
    if (!body)
        return false;
    Clear();
    Append(static_cast<const CPCByteBuffer*>(body));
    m_sBlockCount = 0;
    // The count is read from the first two bytes of the copy; a body too short for them leaves it
    // 0, so GetBlock finds nothing.
    Extract(&m_sBlockCount, 0);
    return true;
}

int CPCSuperBlock::GetBlock(int index, CPCByteBuffer* out)
{
    if (!out || index < 0 || index >= m_sBlockCount)
        return 0;
    // With blocks of 3 and 4 payload bytes, block 0's header is at 2 and its payload at 7; block
    // 1's header is at 2+5+3=10 and its payload at 15.
    unsigned long offset = 2;
    for (int i = 0;; ++i) {
        char type = 0;
        unsigned long length = 0;
        // ReadLength checks the length against the bytes behind the header, so a damaged length
        // ends the walk with 0 instead of reading past the end.
        if (!Extract(&type, offset) || !CPCBlockText::ReadLength(*this, offset + 1, length))
            return 0;
        if (i == index) {
            out->Clear();
            out->Append(GetBuffer() + offset + BLOCK_HEADER, length);
            // Returned unsigned, so 0x71 reads as 113; a block of type 0 cannot be told apart from
            // a failure.
            return static_cast<unsigned char>(type);
        }
        offset += BLOCK_HEADER + length;
    }
}

bool CPCBlockText::Append(CPCByteBuffer& out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Nothing is appended for a refused text.
    if (bytes.size() > MAX_TEXT)
        return false;
    out.Append(short(bytes.size()));
    out.Append(bytes.constData(), static_cast<unsigned long>(bytes.size()));
    return true;
}

void CPCBlockText::AppendTime(CPCByteBuffer& out, const QDateTime& time)
{
    const QDateTime local
        = time.timeSpec() == Qt::LocalTime || !time.isValid() ? time : CJXSystemClock::ToLocalTime(time.toMSecsSinceEpoch());
    out.Append(char(local.date().day()));
    out.Append(char(local.date().month()));
    out.Append(short(local.date().year()));
    out.Append(char(local.time().hour()));
    out.Append(char(local.time().minute()));
}

QDateTime CPCBlockText::ModificationTime(const QFileInfo& info)
{
    struct stat status {};
    if (info.filePath().isEmpty() || ::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) != 0)
        return QDateTime();
    // Seconds and nanoseconds become milliseconds since the epoch: 5 s and 250,000,000 ns make
    // 5250.
    return CJXSystemClock::ToLocalTime(qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000);
}

bool CPCBlockText::Read(const CPCByteBuffer& in, unsigned long& offset, QString& text)
{
    short count = 0;
    // offset moves only on success; every failure leaves it where it was.
    if (!in.Extract(&count, offset) || count < 0)
        return false;
    const unsigned long start = offset + 2;
    if (start > in.GetLength() || static_cast<unsigned long>(count) > in.GetLength() - start)
        return false;
    text = QString::fromUtf8(in.GetBuffer() + start, count);
    offset = start + static_cast<unsigned long>(count);
    return true;
}

bool CPCBlockText::ReadFileName(const CPCByteBuffer* payload, unsigned long& offset, QString& name)
{
    return payload && Read(*payload, offset, name) && !name.isEmpty();
}

bool CPCBlockText::ReadLength(const CPCByteBuffer& in, unsigned long offset, unsigned long& length)
{
    long value = 0;
    if (!in.Extract(&value, offset))
        return false;
    // Taken through 32 bits unsigned, so a negative value becomes a large one that the check below
    // refuses for any smaller buffer.
    length = static_cast<uint32_t>(value);
    const unsigned long start = offset + 4;
    return length <= in.GetLength() - start;
}
