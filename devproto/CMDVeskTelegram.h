#pragma once

#include "devproto/CMDBuffer.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDTelegram.h"

#include <QString>
#include <QtGlobal>

#include <cstring>
#include <initializer_list>

// The base of every request of the newer sensors' binary protocol. A raw
// telegram is a 12-byte header, the data and a CRC-16 (little-endian); on the
// line it stands between the start byte 0x10 and the end byte 0x14, with the
// bytes 0x10..0x14 escaped as 0x12, byte + 0x40. The rotating-shaft variant
// also escapes every third byte of a zero run.
//
// The telegram works in two buffers that its controller owns and lends for
// each exchange: the wire buffer takes the frame to send, the work buffer the
// raw request while it is built and then the unstuffed answer, from which the
// request classes decode their values.
class CMDVeskTelegram : public CMDTelegram {
public:
    // Device classes of the header; an answer must carry the telegram's own.
    enum EDeviceClass : unsigned int {
        DEVICE_CLASS_VESK = 0x4805,
        DEVICE_CLASS_LASER = 0x4810,
        DEVICE_CLASS_VESKGYR = 0x4815
    };

    // Answer ids with a fixed meaning.
    enum EAnswerId : unsigned short { ANSWER_ID_ACK = 1, ANSWER_ID_NACK = 2 };

    // The header of requests and answers.
    struct sHeader {
        unsigned int Serial; // 0 in a request: any sensor
        unsigned short DeviceClassID;
        unsigned short TelegramId;
        unsigned char TCN; // transaction counter
        unsigned char Res1;
        unsigned char Res2;
        unsigned char Res3;
    };

    // Result blocks as they stand in an answer (little-endian, no gaps), so
    // a block is copied from the answer in one piece.
#pragma pack(push, 1)
    struct sResultHeader {
        unsigned int ResultStatus;
        unsigned int TimeStamp;
    };
    struct sCoordinate {
        int X1;
        int Y1;
        int X2;
        int Y2;
        unsigned short InclinationAngleW;
        unsigned short InclinationAngleV;
        unsigned short LaserAngleW; // 0xFFFF: no value
        short Temperature;
        unsigned char LaserPower1;
        unsigned char LaserPower2;
        unsigned char AmbientPower1;
        unsigned char AmbientPower2;
    };
    struct sAcceleration {
        short X;
        short Y;
        short Z;
        unsigned char Reserved[2];
    };
    struct sLaserData {
        unsigned short InclinationAngleW;
        short AccelerationX; // 0x7FFF: no value
        short AccelerationY; // 0x7FFF: no value
        short Temperature; // 0x7FFF: no value
        unsigned char Reserved[8];
    };
    struct sAdaptData {
        unsigned int MeasurementDuration;
        unsigned short DistrustAngleW;
        unsigned short DistrustAngleV;
        unsigned short DistrustLaserAngle;
        unsigned char Reserved[2];
        short VarianceX1; // compressed, see DecodeVariance
        short VarianceY1;
        short VarianceX2;
        short VarianceY2;
    };
    struct sVibrationData {
        int RmsVelocity;
        int ZeroPeakVelocity;
        unsigned short StatusCode;
        unsigned char Reserved[6];
    };
    struct sDistanceData {
        unsigned int LaserSensorDistance;
        unsigned short AngularPosition;
        unsigned short RotatingLaserSpeed;
        unsigned char Reserved[8];
    };
    struct sLedData {
        unsigned char PositionStatus;
        unsigned char Reserved[15];
    };
#pragma pack(pop)

    // The flash requests give the sensor this long to answer.
    static constexpr int FLASH_ANSWER_TIMEOUT_MS = 10000;
    static constexpr int HEADER_SIZE = 12;
    static constexpr int CRC_SIZE = 2;
    // Header and CRC: the shortest raw telegram.
    static constexpr int FRAME_OVERHEAD = HEADER_SIZE + CRC_SIZE;
    static constexpr unsigned char START_BYTE = 0x10;
    static constexpr unsigned char END_BYTE = 0x14;
    static constexpr unsigned char ESCAPE_BYTE = 0x12;
    // Longest basic answer on the line: a NACK (6 data bytes) fully stuffed
    // apart from start and end byte.
    static constexpr int BASIC_ANSWER_MAX_LENGTH = 2 * (FRAME_OVERHEAD + 6) - 4;

    CMDVeskTelegram(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegram() override;

    int GetAnswerTimeout() const override;
    // Builds the frame of a request without data and returns the wire buffer.
    virtual CMDBuffer* CreateBasicReq(unsigned short telegramId);
    // Checks an ACK or NACK answer: the header's status, or -5 for any other
    // answer id.
    virtual int ParseBasicAns(const CMDBuffer& received);
    virtual QString GetClassName() const;

    void SetRequestSerialNum(unsigned int serial);
    void SetRequestTcnNum(unsigned char tcn);
    // Addresses the request to the laser; its answer must come from the laser.
    void SetCommunicationTypeToLaser();

    unsigned int GetAnswerSerialNum() const;
    // The device class of the last answer's header.
    unsigned short GetAnswerDeviceClass() const { return m_AnswerHeader.DeviceClassID; }
    bool IsAnswerAck() const;
    bool IsAnswerNack() const;
    // What the last NACK said; 0 until one was parsed.
    short GetNackCode() const;
    short GetNackDetail() const;

    // The line frame of a raw telegram: start byte, stuffed bytes, end byte.
    void Encode(const CMDBuffer& raw, CMDBuffer& frame) const;
    // Unstuffs the bytes between the first and the last of the given frame
    // into raw (resized to fit). Returns the raw length, or -1 when the
    // frame is shorter than its two bounds or ends in a lone escape byte
    // (raw then holds nothing).
    int Decode(const char* frame, int length, CMDBuffer& raw) const;
    // Finds the first frame in the received bytes, unstuffs it into the work
    // buffer and checks it against the request. dataLength is the answer's
    // data length, or negative for any; an ACK or NACK brings its own.
    // Returns the index just behind the end byte, or a negative answer status.
    int ParseHeader(const CMDBuffer& received, int maxLength, int dataLength);

    // raw / divisor; NaN for a divisor of 0 or a raw value equal to invalid.
    double GetCoordinateValue(int raw, int divisor) const;
    double GetCoordinateValue(int raw, int divisor, int invalid) const;
    // A value for a request field: value times factor, rounded half away from
    // zero and clamped to the signed 32-bit range. NaN and infinity give 0
    // with a warning.
    double GetCoordinateValueForSensor(double value, int factor) const;
    // Variances with bit 15 set count in steps of 256.
    int DecodeVariance(short encoded) const;
    // The 8-bit vibration status with the bit of a severity code.
    CMDStatusSet GetVibrationStatus(int code) const;
    // "yyyy-MM-dd" from a year and day * 100 + month; a null text for a year
    // up to 2000 or a dayMonth outside 101..3112, an empty one for a day the
    // calendar has not.
    QString GetDate(unsigned short year, unsigned short dayMonth) const;

    void DebugRequestHeaderData() const;
    void DebugAnswerHeaderData() const;
    void DebugSystemStatus(int status) const;
    void DebugResultStatus(int status) const;
    void DebugPositionLedStatus(int status) const;

protected:
    // The raw request of a telegram id: the header, dataLength bytes for the
    // caller to fill from offset HEADER_SIZE on, room for the CRC. Returns
    // the data, or null when the buffer could not grow.
    unsigned char* BeginRequest(unsigned short telegramId, int dataLength);
    // Puts the CRC behind the data of BeginRequest and frames the request
    // into the wire buffer, which it returns.
    CMDBuffer* FinishRequest();
    // A request whose data are 32-bit words (little-endian) followed by the
    // given bytes; returns the wire buffer.
    CMDBuffer* CreateWordsReq(unsigned short telegramId, std::initializer_list<unsigned int> words,
        const CMDBuffer* tail = nullptr);

    // Checks an answer that carries data: the header's status with data
    // pointing at the answer's data, or with data null for a NACK (the
    // telegram keeps its values); -5 for any other answer id. A negative
    // dataLength accepts any length.
    int ParseDataAns(const CMDBuffer& answer, unsigned short answerId, int maxLength, int dataLength,
        const unsigned char*& data);

    // The rotating-shaft form of a request: device class 0x4815 in both
    // directions, zero runs escaped, the class name given.
    void SetVeskGyrForm(const QString& className);

    // Copies a result block from the answer at the offset and moves past it.
    template <class T> static void CopyBlock(T& block, const unsigned char* data, int& offset)
    {
        std::memcpy(&block, data + offset, sizeof block);
        offset += int(sizeof block);
    }
    // A value scaled for the sensor into a 32-bit slot (millionths and the
    // like), rounded and clamped as every request field is.
    void WriteScaledU32(double value, int factor, unsigned char* destination) const;

    static void WriteHeader(const sHeader& header, unsigned char* destination);
    static void ReadHeader(const unsigned char* source, sHeader& header);
    static unsigned short ReadU16(const unsigned char* source);
    static unsigned int ReadU32(const unsigned char* source);
    static void WriteU16(unsigned short value, unsigned char* destination);
    static void WriteU32(unsigned int value, unsigned char* destination);

    CMDBuffer& m_rWireBuffer;
    CMDBuffer& m_rWorkBuffer;
    sHeader m_RequestHeader;
    sHeader m_AnswerHeader;
    short m_sNackCode;
    short m_sNackDetail;
    unsigned int m_eDeviceType;
    QString m_strClassName;
    // Set by the rotating-shaft variant: requests escape zero runs.
    bool m_bZeroRunEscaping;
};

// The blocks are copied from the answer as they are: their layout must be the
// wire layout, on a little-endian host.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "result blocks are decoded in place");
static_assert(sizeof(CMDVeskTelegram::sResultHeader) == 8, "result header");
static_assert(sizeof(CMDVeskTelegram::sCoordinate) == 28, "coordinate block");
static_assert(sizeof(CMDVeskTelegram::sAcceleration) == 8, "acceleration block");
static_assert(sizeof(CMDVeskTelegram::sLaserData) == 16, "laser block");
static_assert(sizeof(CMDVeskTelegram::sAdaptData) == 20, "adapt block");
static_assert(sizeof(CMDVeskTelegram::sVibrationData) == 16, "vibration block");
static_assert(sizeof(CMDVeskTelegram::sDistanceData) == 16, "distance block");
static_assert(sizeof(CMDVeskTelegram::sLedData) == 16, "LED block");
