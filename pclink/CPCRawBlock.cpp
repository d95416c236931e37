/*
 * Packs one whole file into a buffer as its name text, modification time, a length and the bytes,
 * and unpacks such a payload back onto the storage. Reading goes through the split raw block's
 * reader from offset 0, and writing through its StoreFile, which replaces an older file in one
 * step.
 */
#include "pclink/CPCRawBlock.h"

#include "pclink/CPCDataPath.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/CPCSuperBlock.h"

#include <QByteArray>
#include <QDateTime>

CPCRawBlock::CPCRawBlock() = default;

void CPCRawBlock::Create(const QString& path)
{
    Clear();
    const QFileInfo info(path);
    if (!info.exists())
        return;
    if (!CPCBlockText::Append(*this, path))
        return;
    CPCBlockText::AppendTime(*this, CPCBlockText::ModificationTime(info));
    long read = 0;
    char* data = ReadFileToStream(path, long(info.size()), read);
    if (!data)
        return;
    // The length is the count actually read, not the size queried, so it matches the bytes that
    // follow if the file shrank.
    Append(read);
    Append(data, static_cast<unsigned long>(read));
    delete[] data;
}

void CPCRawBlock::CreateFromStream(QString& text, QFileInfo& info, QString& name)
{
    Clear();
    if (!info.isFile())
        return;
    // The block carries this text's UTF-8 bytes; info only supplies the time.
    const QByteArray bytes = text.toUtf8();
    if (!CPCBlockText::Append(*this, name))
        return;
    CPCBlockText::AppendTime(*this, CPCBlockText::ModificationTime(info));
    Append(long(bytes.size()));
    Append(bytes.constData(), static_cast<unsigned long>(bytes.size()));
}

void CPCRawBlock::SaveToBlock(CPCByteBuffer* out)
{
    CPCSuperBlock::AppendBlock(out, CPCSuperBlock::TYPE_RAW, *this);
}

char* CPCRawBlock::ReadFileToStream(const QString& path, long size, long& read)
{
    return CPCSplitRawBlock::ReadFileToStream(path, 0, size, read);
}

bool CPCRawBlock::RestoreFileFromBlock(CPCByteBuffer* payload)
{
    unsigned long offset = 0;
    QString name;
    if (!CPCBlockText::ReadFileName(payload, offset, name))
        return false;
    // Day, month, year, hour and minute: the file gets the time of writing.
    offset += 6;
    if (offset > payload->GetLength())
        return false;
    unsigned long length = 0;
    const char* content = nullptr;
    // With fewer than 4 bytes after the time, length stays 0 and content null: an empty file is
    // stored.
    if (payload->GetLength() - offset >= 4) {
        if (!CPCBlockText::ReadLength(*payload, offset, length))
            return false;
        content = payload->GetBuffer() + offset + 4;
    }
    QString path;
    if (!CPCDataPath::Resolve(name, path))
        return false;
    return CPCSplitRawBlock::StoreFile(path, content, length);
}
