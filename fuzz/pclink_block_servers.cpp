// Telegrams of the two block servers with any code and request body, several
// per input so that continues, pieces and lists under way are reached: each
// record is a server byte (even: 0x16xx, odd: 0x18xx), the code's low byte,
// a 16-bit body length and the body. The data directory holds files, a user
// file and links that lead out; nothing outside it may be created, changed
// or removed. Settings blocks are left to the configuration target: their
// sections act on the application.

#include "common/CJXSingleton.h"
#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCFileListBlock.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCNewPcCommunicationSplitServer.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/CPCSuperBlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cups/cups.h>

namespace {

// The data directory that DBDIR points to. It is rebuilt for every input.
QString ServersData()
{
    return k4fuzz::Sysroot() + "/data";
}

// A directory next to the data directory that must stay exactly as it is.
QString ServersOutside()
{
    return k4fuzz::Sysroot() + "/outside";
}

// Little-endian 16 bits: 300 gives 0x2C, 0x01.
QByteArray ServersLe16(int value)
{
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF);
}

QByteArray ServersLe32(uint32_t value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

// UTF-8 text preceded by its 16-bit byte length.
QByteArray ServersText(const QByteArray& utf8)
{
    return ServersLe16(utf8.size()) + utf8;
}

// A block: a type byte, the payload length as 32 bits little-endian, then the payload.
QByteArray ServersBlock(char type, const QByteArray& payload)
{
    return QByteArray(1, type) + ServersLe32(uint32_t(payload.size())) + payload;
}

// A block set: a 16-bit count followed by the blocks back to back.
QByteArray ServersSet(const QList<QByteArray>& blocks)
{
    return ServersLe16(blocks.size()) + blocks.join();
}

QByteArray ServersPiece(const QByteArray& name, int units, uint32_t rest, const QByteArray& data)
{
    return ServersText(name) + QByteArray("\x01\x02\xD9\x07\x03\x04", 6) + QByteArray(6, '\0') + ServersLe16(units)
        + ServersLe32(rest) + ServersLe32(uint32_t(data.size())) + data;
}

// A command: a code byte, a 16-bit argument length, then the argument.
QByteArray ServersCommand(int code, const QByteArray& argument)
{
    return QByteArray(1, char(code)) + ServersLe16(argument.size()) + argument;
}

// One input record in the layout that LLVMFuzzerTestOneInput reads: the server byte, the low byte
// of the code, a 16-bit body length and the body.
QByteArray ServersRecord(bool split, int code, const QByteArray& body)
{
    return QByteArray(1, char(split ? 1 : 0)) + char(code & 0xFF) + ServersLe16(body.size()) + body;
}

// The state of the outside folder: names with sizes.
QStringList ServersOutsideState()
{
    QStringList state;
    // Hidden and system entries are included and the list is sorted by name, so two states compare
    // equal only if the same names with the same sizes are present.
    const QFileInfoList entries = QDir(ServersOutside()).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries)
        state << entry.fileName() + ":" + QString::number(entry.size());
    return state;
}

// Rebuilds the tree for every input: files, a user file, and two links, escape and secret, that
// lead into the outside directory. It points CUPS at a socket path in the sysroot, and clears the
// server singletons and the static split and list state, so that no input sees what an earlier one
// left.
void ServersSetUp()
{
    k4fuzz::RemoveTree("data");
    k4fuzz::RemoveTree("outside");
    QDir().mkpath(ServersData() + "/projects/sub");
    QDir().mkpath(ServersData() + "/userfiles");
    QDir().mkpath(ServersOutside() + "/folder");
    k4fuzz::WriteFile("outside/secret", "secret");
    k4fuzz::WriteFile("data/projects/a.txt", "alpha");
    k4fuzz::WriteFile("data/projects/sub/b.bin", QByteArray(3000, 'b'));
    k4fuzz::WriteFile("data/userfiles/u.6sd", "not a document");
    QFile::link(ServersOutside(), ServersData() + "/escape");
    QFile::link(ServersOutside() + "/secret", ServersData() + "/secret");
    qputenv("DBDIR", ServersData().toLocal8Bit());
    qputenv("CUPS_SERVER", QFile::encodeName(k4fuzz::Sysroot() + "/no-cups.sock"));
    // cupsSetServer with a null name goes back to the default server, which reads the CUPS_SERVER
    // value set just before.
    cupsSetServer(nullptr);
    CPCNewPcCommunicationServer::s_strDBDir.clear();
    CPCNewPcCommunicationServer::DestroyInstance();
    CPCNewPcCommunicationSplitServer::DestroyInstance();
    CPCNewPcCommunicationSplitServer::ResetTransferState();
    CPCSplitRawBlock::s_bFileSplit = false;
    CPCSplitRawBlock::s_iSplitBeginIndex = -1;
    CPCSplitRawBlock::s_strFileName.clear();
    CPCFileListBlock::s_aListOfElements.clear();
    // Relative names in commands resolve from data/projects: ../escape is data/escape, a link that
    // leads outside, and ../../outside/b lands directly in the outside directory.
    QDir::setCurrent(ServersData() + "/projects");
}

// Set requests without their settings blocks; anything that is not a whole
// super block goes as it came.
QByteArray ServersWithoutSettings(const QByteArray& body)
{
    // The body is parsed as a super block. If it has no blocks, or one of them reads back with
    // type 0, the body is returned unchanged. Otherwise the set is rebuilt without its 0x70
    // blocks, and any bytes after the parsed blocks are not carried over.
    CPCByteBuffer buffer;
    buffer.Append(body.constData(), static_cast<unsigned long>(body.size()));
    CPCSuperBlock super;
    super.CreateFromStream(&buffer);
    const int count = super.GetNumberOfBlocks();
    if (count <= 0)
        return body;
    QList<QByteArray> kept;
    for (int i = 0; i < count; ++i) {
        CPCByteBuffer payload;
        const int type = super.GetBlock(i, &payload);
        if (type == 0)
            return body;
        if (type != 0x70)
            kept << ServersBlock(char(type), QByteArray(payload.GetBuffer(), int(payload.GetLength())));
    }
    return ServersSet(kept);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const QByteArray data = ServersData().toUtf8();
    const QByteArray dir = ServersText(data + "/projects");
    seeds.Add("get-and-continue", ServersRecord(true, 0x20, dir) + ServersRecord(true, 0x01, {})
        + ServersRecord(true, 0x02, {}) + ServersRecord(true, 0x01, {}));
    seeds.Add("block-get", ServersRecord(false, 0x20, dir) + ServersRecord(false, 0x01, {}));
    seeds.Add("lists", ServersRecord(false, 0x10, {}) + ServersRecord(true, 0x10, ServersText("/companion"))
        + ServersRecord(true, 0x01, {}));
    seeds.Add("refused", ServersRecord(true, 0x20, ServersText(data + "/../outside"))
        + ServersRecord(false, 0x10, ServersText(data + "/escape")));
    seeds.Add("pieces", ServersRecord(true, 0x30, ServersSet({ ServersBlock(0x71, ServersPiece(data + "/n.bin", 0, 3, "ab")) }))
        + ServersRecord(true, 0x01, ServersSet({ ServersBlock(0x71, ServersPiece(data + "/n.bin", 0, 0, "cde")) })));
    seeds.Add("piece-out", ServersRecord(true, 0x00, ServersSet({ ServersBlock(0x71, ServersPiece("../../outside/x", 0, 0, "x")) })));
    seeds.Add("raw", ServersRecord(false, 0x30,
        ServersSet({ ServersBlock(0x71, ServersText("c.txt") + QByteArray("\x01\x02\xD9\x07\x03\x04", 6) + ServersLe32(2) + "cc") })));
    seeds.Add("commands", ServersRecord(false, 0x00, ServersSet({
        ServersBlock(0x72, ServersCommand(0x42, "newdir")),
        ServersBlock(0x72, ServersCommand(0x43, "a.txt newdir/a.txt")),
        ServersBlock(0x72, ServersCommand(0x40, "'../escape/secret'")),
        ServersBlock(0x72, ServersCommand(0x41, "../escape/folder")),
        ServersBlock(0x72, ServersCommand(0x44, "'sub/b.bin' '../../outside/b'")),
        ServersBlock(0x72, ServersCommand(0x45, "1000")),
    })) + ServersRecord(true, 0x20, dir));
    // A set that claims 300 blocks but holds one, and a 0x72 block whose stated length is
    // 0xFFFFFF00 with no payload after it.
    seeds.Add("lying-counts", ServersRecord(true, 0x30, ServersLe16(300) + ServersBlock(0x71, "x"))
        + ServersRecord(false, 0x00, ServersLe16(2) + QByteArray(1, char(0x72)) + ServersLe32(0xFFFFFF00)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer names its files relative to the directory it started in.
    static const QString started = QDir::currentPath();
    ServersSetUp();
    const QStringList outsideBefore = ServersOutsideState();
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    int at = 0;
    // At most 8 records are taken, and each needs its 4 header bytes. mid clips the body to what
    // is left of the input, so at moves on by the real body size, not by the stated length.
    for (int record = 0; record < 8 && at + 4 <= input.size(); ++record) {
        const bool split = (uint8_t(input[at]) & 1) != 0;
        // The server byte's low bit picks the server, and the second byte becomes the low byte of
        // the code: 01 20 gives the split server with code 0x1820.
        const int code = (split ? 0x1800 : 0x1600) | uint8_t(input[at + 1]);
        const int length = uint8_t(input[at + 2]) | uint8_t(input[at + 3]) << 8;
        QByteArray body = input.mid(at + 4, length);
        at += 4 + body.size();
        // Only bodies for the codes with low byte 0x00, 0x30 or 0x01 have their settings blocks
        // taken out.
        if ((code & 0xFF) == 0x00 || (code & 0xFF) == 0x30 || (code & 0xFF) == 0x01)
            body = ServersWithoutSettings(body);
        CPCByteBuffer request;
        request.Append(body.constData(), static_cast<unsigned long>(body.size()));
        CPCByteBuffer answer;
        int answerCode = code;
        if (split)
            answerCode = CPCNewPcCommunicationSplitServer::GetInstance()->HandleTelegram(code, &request, &answer);
        else
            answerCode = CPCNewPcCommunicationServer::GetInstance()->HandleTelegram(answerCode, &request, &answer);
        // A refused request carries no data.
        if (answerCode == 2)
            K4_FUZZ_CHECK(answer.GetLength() == 0);
        // The split size is never set below what a piece needs.
        K4_FUZZ_CHECK(CPCNewPcCommunicationSplitServer::s_lSuperBlockSize >= CPCNewPcCommunicationSplitServer::MIN_SUPER_BLOCK_SIZE);
    }
    // Nothing outside the data directory was created, changed or removed.
    K4_FUZZ_CHECK(ServersOutsideState() == outsideBefore);
    // At the top of the sysroot only the data and outside directories and the two input files may
    // exist after the run.
    const QStringList top = QDir(k4fuzz::Sysroot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& entry : top)
        K4_FUZZ_CHECK(entry == "data" || entry == "outside" || entry == "input" || entry == "seed.txt");
    // The working directory goes back to where the fuzzer started, since the fuzzer names its
    // files relative to it.
    QDir::setCurrent(started);
    return 0;
}
