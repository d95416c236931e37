// The PC's side of the block transfer, from the block formats alone: super
// blocks, file lists, raw and split raw blocks, command blocks.
#include "tests/sim/pcclient/PcClient.h"

#include <zlib.h>

namespace k4test {

namespace {

// Writes the low byte first and keeps only the low 16 bits of value, so 0x1234 is written as 34
// 12.
void PutLe16(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void PutLe32(QByteArray& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Reads the two bytes at at as a signed 16-bit number, so a field above 0x7FFF comes back
// negative. Callers that refuse negative counts and lengths therefore cap them at 32767. On
// failure, value is left untouched.
bool GetLe16(const QByteArray& in, int at, int& value)
{
    if (at < 0 || at + 2 > in.size())
        return false;
    value = int(int16_t(uint16_t(uint8_t(in[at]) | uint8_t(in[at + 1]) << 8)));
    return true;
}

// Unsigned counterpart of GetLe16 over four bytes, low byte first.
bool GetLe32(const QByteArray& in, int at, uint32_t& value)
{
    if (at < 0 || at + 4 > in.size())
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(in[at + i])) << (8 * i);
    return true;
}

// A 16-bit counted UTF-8 text at at; moves past it.
bool GetText(const QByteArray& in, int& at, QString& text)
{
    int length = 0;
    // The length field takes two bytes of its own, so a text of n bytes spans 2 + n and at ends
    // just past it. On failure, at and text are left unchanged.
    if (!GetLe16(in, at, length) || length < 0 || at + 2 + length > in.size())
        return false;
    text = QString::fromUtf8(in.mid(at + 2, length));
    at += 2 + length;
    return true;
}

QByteArray BlockTime()
{
    // Day, month, year, hour, minute.
    QByteArray out;
    out.append(char(15));
    out.append(char(12));
    PutLe16(out, 2026);
    out.append(char(3));
    out.append(char(40));
    return out;
}

} // namespace

// Layout is a 16-bit block count, then for each block one type byte, a 32-bit payload length and
// the payload. One block with a 3-byte payload gives 2 + 5 + 3 = 10 bytes.
QByteArray PcClient::SuperBlock(const QList<Block>& blocks)
{
    QByteArray out;
    PutLe16(out, blocks.size());
    for (const Block& block : blocks) {
        out.append(char(block.type));
        PutLe32(out, uint32_t(block.payload.size()));
        out.append(block.payload);
    }
    return out;
}

// Appends to blocks without clearing it, so a failure can leave earlier blocks behind.
bool PcClient::ParseSuperBlock(const QByteArray& data, QList<Block>& blocks)
{
    int count = 0;
    if (!GetLe16(data, 0, count) || count < 0)
        return false;
    int at = 2;
    for (int i = 0; i < count; ++i) {
        uint32_t length = 0;
        // Each header needs five bytes, and the stated length must fit in what is left after them.
        if (at + 5 > data.size() || !GetLe32(data, at + 1, length) || length > uint32_t(data.size() - at - 5))
            return false;
        Block block;
        block.type = uint8_t(data[at]);
        block.payload = data.mid(at + 5, int(length));
        blocks.append(block);
        at += 5 + int(length);
    }
    // The whole is accepted only when the last block ends exactly at the end of data, so trailing
    // bytes make it fail.
    return at == data.size();
}

// Appends count names to paths. Bytes after the counted names are not read, which lets a list
// carrying a trailing uncounted record still parse.
bool PcClient::ParseFileList(const QByteArray& payload, QStringList& paths)
{
    int count = 0;
    if (!GetLe16(payload, 0, count) || count < 0)
        return false;
    int at = 2;
    for (int i = 0; i < count; ++i) {
        QString path;
        if (!GetText(payload, at, path))
            return false;
        paths.append(path);
    }
    // A split list carries the record at which it stopped, uncounted: it
    // comes again in the next block.
    return true;
}

// Layout is the name, the time stamp and six zero bytes, then units, rest and the data length. Put
// passes units as the piece's uncompressed size in thousands rounded up (0 when uncompressed) and
// rest as the bytes of the file still to come.
QByteArray PcClient::SplitPiece(const QString& name, int units, uint32_t rest, const QByteArray& data)
{
    QByteArray out;
    const QByteArray utf8 = name.toUtf8();
    PutLe16(out, utf8.size());
    out.append(utf8);
    out.append(BlockTime());
    out.append(QByteArray(6, '\0'));
    PutLe16(out, units);
    PutLe32(out, rest);
    PutLe32(out, uint32_t(data.size()));
    out.append(data);
    return out;
}

bool PcClient::ParseSplitPiece(const QByteArray& payload, QString& name, int& units, uint32_t& rest, QByteArray& data)
{
    int at = 0;
    if (!GetText(payload, at, name))
        return false;
    // Skips the six-byte stamp and the six zero bytes that SplitPiece writes.
    at += 6 + 6;
    uint32_t length = 0;
    if (!GetLe16(payload, at, units) || !GetLe32(payload, at + 2, rest) || !GetLe32(payload, at + 6, length))
        return false;
    // units, rest and length take 2 + 4 + 4 = 10 bytes, and the stated length must equal exactly
    // what follows.
    at += 10;
    if (length != uint32_t(payload.size() - at))
        return false;
    data = payload.mid(at);
    return true;
}

bool PcClient::ParseRawBlock(const QByteArray& payload, QString& name, QByteArray& content)
{
    int at = 0;
    if (!GetText(payload, at, name))
        return false;
    // Skips the six-byte stamp. The 32-bit length after it must match exactly the bytes that
    // follow the length.
    at += 6;
    uint32_t length = 0;
    if (!GetLe32(payload, at, length) || length != uint32_t(payload.size() - at - 4))
        return false;
    content = payload.mid(at + 4);
    return true;
}

QByteArray PcClient::Deflate(const QByteArray& data)
{
    // The buffer is sized by compressBound and then trimmed to the compressed length. An empty
    // result means compress2 did not return Z_OK.
    uLongf length = compressBound(uLong(data.size()));
    QByteArray out(int(length), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.constData()),
            uLong(data.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        return QByteArray();
    out.resize(int(length));
    return out;
}

bool PcClient::Inflate(const QByteArray& data, int units, QByteArray& out)
{
    // Units of zero or less are refused, which is why Get inflates only pieces whose units are
    // positive.
    if (units <= 0)
        return false;
    // The output may be at most units × 1000 bytes. A piece that inflates to more makes uncompress
    // fail, and the call returns false.
    uLongf length = uLongf(units) * 1000;
    out = QByteArray(int(length), '\0');
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.constData()),
            uLong(data.size()))
        != Z_OK)
        return false;
    out.resize(int(length));
    return true;
}

QByteArray PcClient::Command(int code, const QByteArray& argument)
{
    // One code byte, a 16-bit argument length, then the argument.
    QByteArray out(1, char(code));
    PutLe16(out, argument.size());
    out.append(argument);
    return out;
}

QByteArray PcClient::Directory(const QString& directory)
{
    QByteArray out;
    const QByteArray utf8 = directory.toUtf8();
    PutLe16(out, utf8.size());
    out.append(utf8);
    return out;
}

bool PcClient::List(const QString& directory, QStringList& paths, bool split, int timeoutMs)
{
    // Asks first with the directory. While the answer says more follows, it asks again with 0x1801
    // and an empty body, appending every round's names to paths. The loop gives up after 100000
    // rounds.
    uint16_t code = split ? 0x1810 : 0x1610;
    QByteArray body = Directory(directory);
    for (int round = 0; round < 100000; ++round) {
        Answer answer;
        if (!Request(code, body, answer, timeoutMs))
            return false;
        if (answer.code != (split ? 0x1800u : 0x1600u) && answer.code != (split ? 0x1801u : 0x1601u))
            return Fail(QStringLiteral("list answered %1").arg(answer.code, 4, 16, QLatin1Char('0')));
        QList<Block> blocks;
        if (!ParseSuperBlock(answer.data, blocks))
            return Fail(QStringLiteral("damaged super block"));
        for (const Block& block : blocks) {
            if (block.type != 0x73 || !ParseFileList(block.payload, paths))
                return Fail(QStringLiteral("not a file list"));
        }
        if (answer.code == (split ? 0x1800u : 0x1600u))
            return true;
        // Only the split form continues; a non-split 0x1601 answer ends here with a failure.
        if (!split || answer.code != 0x1801)
            return Fail(QStringLiteral("list answered %1").arg(answer.code, 4, 16));
        code = 0x1801;
        body.clear();
    }
    return Fail(QStringLiteral("list does not end"));
}

bool PcClient::Get(const QString& directory, QList<File>& files, bool split, int timeoutMs, QList<Answer>* answers)
{
    // joining carries across blocks and rounds. A piece with rest above zero leaves its file open,
    // and the next piece must carry the same name and is appended to it. A piece with rest zero
    // closes the file.
    const uint32_t last = split ? 0x1800 : 0x1600;
    const uint32_t more = split ? 0x1801 : 0x1601;
    uint16_t code = split ? 0x1820 : 0x1620;
    QByteArray body = Directory(directory);
    // The file whose pieces are being joined.
    bool joining = false;
    for (int round = 0; round < 100000; ++round) {
        Answer answer;
        if (!Request(code, body, answer, timeoutMs))
            return false;
        // Every answer is recorded, including one that then fails the checks below.
        if (answers)
            answers->append(answer);
        // A refusal (code 2) carries no blocks.
        if (answer.code != last && answer.code != more)
            return Fail(QStringLiteral("get answered %1").arg(answer.code, 4, 16, QLatin1Char('0')));
        QList<Block> blocks;
        if (!ParseSuperBlock(answer.data, blocks))
            return Fail(QStringLiteral("damaged super block"));
        for (const Block& block : blocks) {
            if (block.type == 0x70) {
                // A settings section: its name stands for it.
                int at = 0;
                File file;
                if (!GetText(block.payload, at, file.name))
                    return Fail(QStringLiteral("damaged settings block"));
                file.content = block.payload.mid(at);
                files.append(file);
                continue;
            }
            if (block.type != 0x71)
                return Fail(QStringLiteral("unexpected block type %1").arg(block.type));
            if (!split) {
                File file;
                if (!ParseRawBlock(block.payload, file.name, file.content))
                    return Fail(QStringLiteral("damaged raw block"));
                files.append(file);
                continue;
            }
            QString name;
            int units = 0;
            uint32_t rest = 0;
            QByteArray data;
            if (!ParseSplitPiece(block.payload, name, units, rest, data))
                return Fail(QStringLiteral("damaged piece"));
            // A positive units value marks compressed data. The inflated bytes replace it before
            // joining.
            if (units > 0) {
                QByteArray inflated;
                if (!Inflate(data, units, inflated))
                    return Fail(QStringLiteral("piece does not inflate"));
                data = inflated;
            }
            if (!joining) {
                files.append(File { name, QByteArray() });
            } else if (files.last().name != name) {
                return Fail(QStringLiteral("piece of %1 inside %2").arg(name, files.last().name));
            }
            files.last().content.append(data);
            joining = rest > 0;
        }
        // The final answer arriving while a file is still open is a failure.
        if (answer.code == last)
            return joining ? Fail(QStringLiteral("transfer ended inside a file")) : true;
        if (answer.code != more)
            return Fail(QStringLiteral("get answered %1").arg(answer.code, 4, 16));
        code = more;
        body.clear();
    }
    return Fail(QStringLiteral("get does not end"));
}

bool PcClient::Put(const QString& name, const QByteArray& content, int pieceSize, bool compress,
    QList<uint32_t>* codes, int timeoutMs, const std::function<void(int)>& answered)
{
    // Each piece goes in its own super block holding a single 0x71 block. Empty content still
    // sends one empty piece with rest 0.
    if (pieceSize < 1)
        return Fail(QStringLiteral("no piece size"));
    int at = 0;
    do {
        const QByteArray piece = content.mid(at, pieceSize);
        at += piece.size();
        const uint32_t rest = uint32_t(content.size() - at);
        QByteArray data = piece;
        int units = 0;
        if (compress && !piece.isEmpty()) {
            data = Deflate(piece);
            // An 8000-byte piece gives (7999) / 1000 + 1 = 8 units; a 4000-byte piece gives 4.
            units = (piece.size() - 1) / 1000 + 1;
        }
        // The last piece (rest 0) uses 0x1800, the first of several uses 0x1830, and any middle
        // one uses 0x1801. For example, 20000 bytes in 8000-byte pieces send 0x1830 with rest
        // 12000, then 0x1801 with rest 4000, then 0x1800 with rest 0. A file that fits in one
        // piece sends only 0x1800.
        const uint16_t code = rest == 0 ? 0x1800 : at == piece.size() ? 0x1830 : 0x1801;
        Answer answer;
        if (!Request(code, SuperBlock({ Block { 0x71, SplitPiece(name, units, rest, data) } }), answer, timeoutMs))
            return false;
        // Only a failed request stops the loop; answer codes are collected, not checked, and
        // answered receives the bytes sent so far.
        if (codes)
            codes->append(answer.code);
        if (answered)
            answered(at);
    } while (at < content.size());
    return true;
}

} // namespace k4test
