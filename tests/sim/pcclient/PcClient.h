#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace k4test {

// The PC's side of the instrument's PC link, written from the protocol and
// not through the link's own classes: it frames requests with its own
// escaping and CRC, reads ordinary answers and display frames from the same
// byte stream and checks every answer's checksum and device id. It owns a
// pseudo-terminal whose slave is linked at the USB port's device path below
// the sysroot, so a running link opens it as its port.
class PcClient {
public:
    struct Answer {
        // A display frame ("XXXXXXXX" id, binary code, unescaped payload).
        bool display = false;
        uint32_t deviceId = 0;
        uint32_t code = 0;
        QByteArray data;
        // Every byte the answer took on the wire, fill bytes before it included.
        QByteArray raw;
    };

    PcClient();
    ~PcClient();
    PcClient(const PcClient&) = delete;
    PcClient& operator=(const PcClient&) = delete;

    // CRC-16 with polynomial 0x8005, start 0, computed bit by bit.
    static uint16_t Crc(const QByteArray& bytes);
    static QByteArray Escape(const QByteArray& data);
    static QByteArray Unescape(const QByteArray& escaped);
    // A request frame. checksum: -1 computes it, else the value sent.
    static QByteArray Frame(
        uint16_t code, const QByteArray& data, int checksum = -1, const QByteArray& deviceId = "00000000");
    // Day, month, year, hour, minute, second and zone, 16 bits each.
    static QByteArray DateTimeData(const QDateTime& when, int zone);

    // The pseudo-terminal, its slave linked at the device path.
    bool Open(const QString& devicePath = QStringLiteral("/dev/ttygs0"));
    void Close();
    bool IsOpen() const { return m_iMaster >= 0; }
    // Writes the USB controller's connection-state file below the sysroot.
    static bool SetConnectionState(int state);
    // The state in that file (0 when there is none).
    static int ConnectionState();
    // Asks for the clock until the program answers, as a PC does after it
    // was plugged in: the request again after each attempt's time-out, at
    // most attempts times. Answers to earlier copies that come late are
    // read off the line, so the next request reads its own answer.
    bool Connect(int attemptMs, int attempts);

    bool Write(const QByteArray& bytes);
    // The next answer; false on time-out or when the frame is damaged
    // (then Error() says why).
    bool ReadAnswer(Answer& answer, int timeoutMs = 5000);
    // Whatever arrives within the time (for checks of silence).
    QByteArray ReadFor(int timeoutMs);
    // The next bytes off the line, at most count, until the time is up.
    QByteArray ReadAtMost(int count, int timeoutMs);
    bool Request(uint16_t code, const QByteArray& data, Answer& answer, int timeoutMs = 5000);
    // Stops taking bytes off the line (a PC that stopped reading).
    void StopReading(bool stop) { m_bNotReading = stop; }

    // The pixel bytes of a screen frame (the frame buffer's size; the frame
    // carries no length). 320 x 240 pixels of 16 bits by default.
    void SetScreenBytes(int bytes) { m_iScreenBytes = bytes; }

    // Display services. Each sends its command and reads what belongs to it;
    // false on time-out, a damaged or unexpected frame.
    // 0x0801: the screen, turned into an image (the panel is mounted turned:
    // each line of the pixel memory is one column of the picture).
    bool Screen(QImage& image, int width = 320, int height = 240, int timeoutMs = 5000);
    // 0x080E, the combined poll: screen, last keys, on every eighth poll the
    // LEDs (ledsSent), version, up to the empty last-key frame that ends it.
    // Without a frame buffer the image stays null.
    struct Poll {
        QImage image;
        QList<QPair<int, int>> keys;
        bool ledsSent = false;
        QList<QPair<int, int>> leds;
        QByteArray version;
    };
    bool CombinedPoll(Poll& poll, int width = 320, int height = 240, int timeoutMs = 5000);
    // 0x0803: the colour map's bytes.
    bool Palette(QByteArray& bytes, int timeoutMs = 5000);
    // 0x0805: (LED number, state) pairs; empty when the state could not be read.
    bool Leds(QList<QPair<int, int>>& leds, int timeoutMs = 5000);
    // 0x0806: the version text after "HDRVER".
    bool Version(QByteArray& version, int timeoutMs = 5000);
    // 0x0804: (low byte of the key code, low byte of the status), oldest first.
    bool LastKeys(QList<QPair<int, int>>& keys, int timeoutMs = 5000);
    // The pixels of a screen payload ("HDRSCR" and RGB565 words) as an image.
    static QImage ScreenImage(const QByteArray& payload, int width, int height);
    // The key records of a last-key payload; false when it is not one.
    static bool ParseKeys(const QByteArray& payload, QList<QPair<int, int>>& keys);

    // Keys as the instrument's key device gives them: 16-byte input records
    // (time, type, code, value) written into the device below the sysroot.
    static QByteArray InputRecord(uint16_t type, uint16_t code, int32_t value);
    // Press and release of one key, each followed by a synchronisation record.
    static QByteArray KeyPress(uint16_t code);
    static bool WriteKeyRecords(const QByteArray& records, const QString& devicePath = QStringLiteral("/dev/input/event0"));

    // Block transfer. A block of a super block: type and payload.
    struct Block {
        int type = 0;
        QByteArray payload;
    };
    // A file as the instrument sent it: raw blocks whole, split pieces
    // joined and inflated, companion texts and screen snapshots alike.
    struct File {
        QString name;
        QByteArray content;
    };
    static QByteArray SuperBlock(const QList<Block>& blocks);
    // false when the count or a length does not fit the bytes.
    static bool ParseSuperBlock(const QByteArray& data, QList<Block>& blocks);
    // The paths of a file list block's payload.
    static bool ParseFileList(const QByteArray& payload, QStringList& paths);
    // A split raw block's payload: name, time, units of 1,000 bytes that the
    // inflated data take at most (0: not compressed), bytes left after it.
    static QByteArray SplitPiece(const QString& name, int units, uint32_t rest, const QByteArray& data);
    // Name, units, rest and data of a split payload; false when damaged.
    static bool ParseSplitPiece(const QByteArray& payload, QString& name, int& units, uint32_t& rest, QByteArray& data);
    static bool ParseRawBlock(const QByteArray& payload, QString& name, QByteArray& content);
    static QByteArray Deflate(const QByteArray& data);
    static bool Inflate(const QByteArray& data, int units, QByteArray& out);
    // A command block's payload.
    static QByteArray Command(int code, const QByteArray& argument);

    // 0x1610 (split: 0x1810 and continues): every path the instrument offers.
    bool List(const QString& directory, QStringList& paths, bool split, int timeoutMs = 5000);
    // 0x1620 (split: 0x1820) and continues until the last answer: the files,
    // pieces joined; answers holds every answer's code and data size.
    bool Get(const QString& directory, QList<File>& files, bool split, int timeoutMs = 5000,
        QList<Answer>* answers = nullptr);
    // Pushes a file in pieces of at most pieceSize bytes: 0x1830 first, 0x1801
    // in between, 0x1800 for the last; codes gets every answer code, and
    // answered, when given, the bytes of the file sent so far after each
    // answer (before the next piece is written).
    bool Put(const QString& name, const QByteArray& content, int pieceSize, bool compress,
        QList<uint32_t>* codes = nullptr, int timeoutMs = 5000,
        const std::function<void(int)>& answered = {});
    // The request body of a list or get.
    static QByteArray Directory(const QString& directory);

    // Legacy file commands (0x06xx). Names are relative paths, sent with
    // "#%" for '/' and a closing zero byte.
    static QByteArray LegacyName(const QString& relative);
    // 0x0600: total and free bytes, block size and the disc label.
    struct Drive {
        uint32_t total = 0;
        uint32_t free = 0;
        uint32_t blockSize = 0;
        QByteArray label;
    };
    bool DriveInfo(Drive& drive, int timeoutMs = 5000);
    // 0x0604: one page of a listing; false when the answer is not a page
    // (then answer holds what came).
    struct Entry {
        QByteArray name;
        QByteArray extension;
        uint32_t dosTime = 0;
        uint32_t size = 0;
    };
    struct Page {
        bool last = false;
        int index = -1;
        QList<Entry> entries;
    };
    static bool ParsePage(const QByteArray& data, Page& page);
    bool ListPage(const QString& directory, Page& page, Answer& answer, int timeoutMs = 5000);
    // 0x060A pieces until the file is complete: content, the first piece's
    // date and time, the length of every piece.
    struct Received {
        QByteArray content;
        uint16_t date = 0;
        uint16_t time = 0;
        QList<int> pieces;
    };
    bool ReadFile(const QString& name, Received& file, Answer& last, int timeoutMs = 5000);
    // 0x0608 request data: a first piece with its header, a later one.
    // The file size in its header is the data's, or `announced` when given.
    static QByteArray FirstPiece(
        const QString& name, uint16_t date, uint16_t time, const QByteArray& data, int64_t announced = -1);
    static QByteArray LaterPiece(int number, const QByteArray& data);
    // 0x060C request data.
    static QByteArray RenameData(const QString& from, const QString& to);
    // Little-endian fields of an answer.
    static int Field16(const QByteArray& data, int at);
    static uint32_t Field32(const QByteArray& data, int at);

    QString Error() const { return m_Error; }
    // The device id answers must carry; -1 accepts any.
    void ExpectDeviceId(int64_t id) { m_iExpectedId = id; }

private:
    // Reads more bytes into the pending buffer; false on time-out.
    bool Fill(int timeoutMs);
    bool Fail(const QString& error);
    // The payload length of the display frame at start: -1 when more bytes
    // are needed, -2 when it can only be found by its trailer.
    int DisplayPayloadLength(int start) const;
    // The next display answer with the given code.
    bool ReadDisplay(uint32_t code, Answer& answer, int timeoutMs);

    int m_iMaster = -1;
    int m_iSlave = -1;
    QString m_Link;
    QByteArray m_Pending;
    QString m_Error;
    int64_t m_iExpectedId = -1;
    bool m_bNotReading = false;
    int m_iScreenBytes = 320 * 240 * 2;
};

} // namespace k4test
