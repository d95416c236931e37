#include "pclink/CPCRawBlock.h"

#include "pclink/CPCDataPath.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/CPCSuperBlock.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <new>

CPCRawBlock::CPCRawBlock() = default;

void CPCRawBlock::Create(const QString& path)
{
    Clear();
    const QFileInfo info(path);
    if (!info.exists())
        return;
    if (!CPCBlockText::Append(*this, path))
        return;
    CPCBlockText::AppendTime(*this, info.lastModified());
    long read = 0;
    char* data = ReadFileToStream(path, long(info.size()), read);
    if (!data)
        return;
    Append(read);
    Append(data, static_cast<unsigned long>(read));
    delete[] data;
}

void CPCRawBlock::CreateFromStream(QString& text, QFileInfo& info, QString& name)
{
    Clear();
    if (!info.isFile())
        return;
    const QByteArray bytes = text.toUtf8();
    if (!CPCBlockText::Append(*this, name))
        return;
    CPCBlockText::AppendTime(*this, info.lastModified());
    Append(long(bytes.size()));
    Append(bytes.constData(), static_cast<unsigned long>(bytes.size()));
}

void CPCRawBlock::SaveToBlock(CPCByteBuffer* out)
{
    if (!out)
        return;
    out->Append(CPCSuperBlock::TYPE_RAW);
    out->Append(long(GetLength()));
    out->Append(static_cast<const CPCByteBuffer*>(this));
}

char* CPCRawBlock::ReadFileToStream(const QString& path, long size, long& read)
{
    if (size < 0)
        return nullptr;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return nullptr;
    char* data = new (std::nothrow) char[static_cast<unsigned long>(size) + 1];
    if (!data) {
        std::fclose(file);
        return nullptr;
    }
    read = long(std::fread(data, 1, static_cast<size_t>(size), file));
    data[read] = 0;
    std::fclose(file);
    return data;
}

bool CPCRawBlock::RestoreFileFromBlock(CPCByteBuffer* payload)
{
    if (!payload)
        return false;
    unsigned long offset = 0;
    QString name;
    if (!CPCBlockText::Read(*payload, offset, name) || name.isEmpty())
        return false;
    // Day, month, year, hour and minute: the file gets the time of writing.
    offset += 6;
    if (offset > payload->GetLength())
        return false;
    unsigned long length = 0;
    const char* content = nullptr;
    if (payload->GetLength() - offset >= 4) {
        if (!CPCBlockText::ReadLength(*payload, offset, length))
            return false;
        content = payload->GetBuffer() + offset + 4;
    }
    QString path;
    if (!CPCDataPath::Resolve(name, path))
        return false;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || !CPCDataPath::HasRoomFor(path.left(slash), length))
        return false;
    QDir().mkpath(path.left(slash));
    // In one step, so that a failed write keeps the older file.
    return CPCSplitRawBlock::ReplaceFile(path, content, length);
}
