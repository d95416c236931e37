/*
 * Declares the result telegram. ParseAnsMDB fills the mask, the system status and the paired
 * actual and average members, which the getters and DebugResultData read afterwards.
 * ExpectedAnswerLength is static, so the length for a mask can be computed without an answer.
 * CopyReading writes through SReadingBlocks reference bundles, so one copy routine serves both
 * readings.
 */
#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDVeskTelegram.h"

// The latest measurement of a Vesk sensor: the actual and the average
// reading, each a result header and the blocks the answer's result request
// mask announces (bit 0 coordinates to bit 6 LED data).
class CMDVeskTelegramResult0 : public CMDVeskTelegram {
public:
    // The answer must carry ANSWER_ID; ParseAnsMDB treats any other ID as invalid unless the
    // answer is a NACK.
    static constexpr unsigned short REQUEST_ID = 0x0303;
    static constexpr unsigned short ANSWER_ID = 0x0304;
    // Received bytes, stuffing included.
    static constexpr int ANSWER_MAX_LENGTH = 552;

    CMDVeskTelegramResult0(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramResult0() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
    static CJXValueSet GetSupportedValuesSet();

    // The raw answer length a mask announces.
    static int ExpectedAnswerLength(unsigned int mask);

    // Raw mask from the last parsed answer; bits 0 to 6 select blocks, and higher bits are kept
    // but ignored.
    unsigned int GetResultRequestMask() const { return m_uiResultRequestMask; }
    // Only the low 16 bits of the stored 32-bit status word are returned.
    unsigned short GetSystemStatus() const { return static_cast<unsigned short>(m_uiSystemStatus & 0xFFFF); }
    // Status and timestamp come from the actual reading's header; the Avg variants read the
    // average header.
    unsigned int GetResultStatus() const { return m_ActualHeader.ResultStatus; }
    unsigned int GetTimestamp() const { return m_ActualHeader.TimeStamp; }
    unsigned int GetAvgResultStatus() const { return m_AvgHeader.ResultStatus; }
    unsigned int GetAvgTimestamp() const { return m_AvgHeader.TimeStamp; }

    // Actual-reading getters; a value is current only if its block's mask bit was set in the last
    // answer. The virtual ones can be replaced by subclasses, and the others always read these
    // members.
    double GetCoordinateX1() const;
    double GetCoordinateY1() const;
    virtual double GetCoordinateX2() const;
    virtual double GetCoordinateY2() const;
    double GetAngleW() const;
    virtual double GetAngleV() const;
    virtual double GetAngleLaser() const;
    double GetTemperature() const;
    int GetLaserPower1() const;
    virtual int GetLaserPower2() const;
    double GetXDirAcceleration() const;
    double GetYDirAcceleration() const;
    virtual double GetZDirAcceleration() const;
    double GetXDirLaserAcc() const;
    double GetYDirLaserAcc() const;
    double GetLaserTemperature() const;
    unsigned short GetDistrustAngle() const;
    unsigned short GetDistrustAngleV() const;
    virtual unsigned short GetDistrustLaserAngle() const;
    double GetVarianceX1() const;
    double GetVarianceY1() const;
    virtual double GetVarianceX2() const;
    virtual double GetVarianceY2() const;
    virtual double GetVibRMSVelocity() const;
    virtual double GetVibZeroPeak() const;
    CMDStatusSet GetVibStatus() const;
    virtual unsigned char GetLedPositionStatus() const;

    // Average-reading getters mirror the actual ones on the Avg members, plus GetAvgMeasDuration,
    // which has no actual counterpart.
    double GetAvgCoordinateX1() const;
    double GetAvgCoordinateY1() const;
    double GetAvgCoordinateX2() const;
    double GetAvgCoordinateY2() const;
    double GetAvgAngleW() const;
    virtual double GetAvgAngleV() const;
    virtual double GetAvgAngleLaser() const;
    double GetAvgTemperature() const;
    int GetAvgLaserPower1() const;
    int GetAvgLaserPower2() const;
    double GetAvgXDirAcceleration() const;
    double GetAvgYDirAcceleration() const;
    virtual double GetAvgZDirAcceleration() const;
    double GetAvgXDirLaserAcc() const;
    double GetAvgYDirLaserAcc() const;
    double GetAvgLaserTemperature() const;
    double GetAvgMeasDuration() const;
    unsigned short GetAvgDistrustAngle() const;
    unsigned short GetAvgDistrustAngleV() const;
    virtual unsigned short GetAvgDistrustLaserAngle() const;
    double GetAvgVarianceX1() const;
    double GetAvgVarianceY1() const;
    double GetAvgVarianceX2() const;
    double GetAvgVarianceY2() const;
    virtual double GetAvgVibRMSVelocity() const;
    virtual double GetAvgVibZeroPeak() const;
    CMDStatusSet GetAvgVibStatus() const;
    virtual unsigned char GetAvgLedPositionStatus() const;

    // Virtual, so a subclass may replace the whole printout.
    virtual void DebugResultData() const;

protected:
    // The blocks of one reading, in the order of the mask's bits.
    struct SReadingBlocks {
        // References, so copying into the bundle writes the telegram's own members; a bundle is
        // valid only while that telegram exists.
        sCoordinate& coordinate;
        sAcceleration& acceleration;
        sLaserData& laser;
        sAdaptData& adapt;
        sVibrationData& vibration;
        sDistanceData& distance;
        sLedData& led;
    };
    // reading labels most lines and vibration labels the vibration-data line; each block is
    // printed only when its mask bit is set.
    void DebugReading(const char* reading, const char* vibration, const sResultHeader& header,
        const sCoordinate& coordinate, const sAcceleration& acceleration, const sLaserData& laser,
        const sAdaptData& adapt, const sVibrationData& vibrationData, const sDistanceData& distance,
        const sLedData& led) const;

    // Holds the mask of the last answer whose header parsed, even if the length check then failed.
    unsigned int m_uiResultRequestMask;
    // Kept at its full 32 bits; getters and debug output use only the low 16.
    unsigned int m_uiSystemStatus;
    // Each reading's header is copied for every accepted answer, whatever the mask.
    sResultHeader m_ActualHeader;
    sResultHeader m_AvgHeader;
    // Block pairs: the actual copy is filled first and the average copy second, from the same
    // mask; a block whose bit is clear keeps its earlier content.
    sCoordinate m_ActualCoordinate;
    sCoordinate m_AvgCoordinate;
    sAcceleration m_ActualAcceleration;
    sAcceleration m_AvgAcceleration;
    sLaserData m_ActualLaserData;
    sLaserData m_AvgLaserData;
    sAdaptData m_ActualAdaptData;
    sAdaptData m_AvgAdaptData;
    sVibrationData m_ActualVibrationData;
    sVibrationData m_AvgVibrationData;
    sDistanceData m_ActualDistanceData;
    sDistanceData m_AvgDistanceData;
    sLedData m_ActualLedData;
    sLedData m_AvgLedData;

private:
    // Copies a header and the selected blocks from the data; returns the
    // bytes read.
    static int CopyReading(
        const unsigned char* data, unsigned int mask, sResultHeader& header, const SReadingBlocks& blocks);
    // Non-const because the bundles hand out writable references to the members.
    SReadingBlocks ActualBlocks();
    SReadingBlocks AverageBlocks();
};
