// The data part of a block telegram as the PC sends it: the super block with
// its count, each block read by index, ini blocks through the section
// readers; the whole input is also read as one ini block payload.

#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCFileListBlock.h"
#include "pclink/CPCIniBlock.h"
#include "pclink/CPCRawBlock.h"
#include "pclink/CPCSuperBlock.h"

#include <QFileInfo>
#include <QStringList>

namespace {

QByteArray BlocksBytes(CPCByteBuffer& buffer)
{
    return QByteArray(buffer.GetBuffer(), int(buffer.GetLength()));
}

void BlocksReadIni(CPCByteBuffer& payload, unsigned long limit)
{
    const QString name = CPCIniBlock::GetFileNameFormBlock(&payload);
    // One character at most for every byte of the payload.
    K4_FUZZ_CHECK(unsigned(name.size()) <= limit);
    QStringList keys { "kept" };
    QStringList values { "kept" };
    const int pairs = CPCIniBlock::GetKeysAndValesFormBlock(&payload, keys, values);
    K4_FUZZ_CHECK(pairs >= 0 && keys.size() == pairs + 1 && values.size() == pairs + 1);
    // Every pair took at least its two length fields.
    K4_FUZZ_CHECK(static_cast<unsigned long>(pairs) * 4 <= limit);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    CPCIniBlock ini;
    ini.SetFileName("UserInformation.ini");
    ini.Append("CurrentUser", "LUMOVEX");
    ini.Append(QString::fromUtf8("Schl\xC3\xBCssel"), "");
    CPCFileListBlock list;
    QString path = "/projects/a.shf";
    list.AddSingleElement(path);
    CPCByteBuffer listBlock;
    list.GetFlieListBlock(listBlock);
    CPCRawBlock raw;
    QString text = "content";
    QFileInfo info(k4fuzz::WriteFile("seed.txt", QByteArray("x")));
    QString name = "/data/seed.txt";
    raw.CreateFromStream(text, info, name);

    CPCSuperBlock super;
    CPCByteBuffer blocks;
    ini.SaveToBlock(&blocks);
    super.AddBlocks(&blocks, 1);
    super.AddSingleBlock(&listBlock);
    CPCByteBuffer rawBlock;
    raw.SaveToBlock(&rawBlock);
    super.AddSingleBlock(&rawBlock);
    CPCByteBuffer out;
    super.GetSuperBlock(&out);
    seeds.Add("three-blocks", BlocksBytes(out));
    CPCByteBuffer iniOnly;
    ini.SaveToBlock(&iniOnly);
    seeds.Add("ini-payload", BlocksBytes(iniOnly).mid(5));
    CPCSuperBlock empty;
    empty.GetSuperBlock(&out);
    seeds.Add("empty", BlocksBytes(out));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPCByteBuffer input;
    input.Append(reinterpret_cast<const char*>(data), static_cast<unsigned long>(size));
    CPCSuperBlock super;
    K4_FUZZ_CHECK(super.CreateFromStream(&input));
    for (int index = -1; index <= super.GetNumberOfBlocks() && index < 64; ++index) {
        CPCByteBuffer payload;
        const int type = super.GetBlock(index, &payload);
        K4_FUZZ_CHECK(type >= 0 && type <= 0xFF);
        K4_FUZZ_CHECK(payload.GetLength() + 7 <= size || (type == 0 && payload.IsEmpty()));
        if (type == 0x70)
            BlocksReadIni(payload, payload.GetLength());
    }
    BlocksReadIni(input, input.GetLength());
    return 0;
}
