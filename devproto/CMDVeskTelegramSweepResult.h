/*
 * Declares the sweep result telegram: its request and answer IDs, the parser with its length rule,
 * and two groups of read accessors. One group reads the current reading from single block members;
 * the other takes a point index into parallel lists. The accessors marked virtual can be
 * overridden by a derived telegram. Holds is the range check that every indexed accessor uses.
 */
#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDVeskTelegram.h"

#include <QVector>

// Fetches the sweep points a Vesk sensor recorded since the last fetch,
// with its current reading; says how many came, whether more are waiting
// and whether the sensor has ended the sweep.
class CMDVeskTelegramSweepResult : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0311;
    // An answer must carry this ID or be a NACK; any other ID is rejected by ParseAnsMDB.
    static constexpr unsigned short ANSWER_ID = 0x0312;

    CMDVeskTelegramSweepResult(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramSweepResult() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
    static CJXValueSet GetSupportedValuesSet();

    // The raw answer length a mask and a point count announce.
    static long long ExpectedAnswerLength(unsigned int mask, int points);

    // Mask from the last parsed answer; bits 0x01, 0x02, 0x04 and 0x08 say which blocks it
    // carried.
    unsigned int GetResultRequestMask() const { return m_uiResultRequestMask; }
    unsigned short GetSystemStatus() const { return m_usSystemStatus; }
    unsigned int GetActualResultStatus() const { return m_ActualHeader.ResultStatus; }
    unsigned int GetActualTimestamp() const { return m_ActualHeader.TimeStamp; }
    // Point count taken from the low 15 bits of the parts word, so at most 32767.
    int GetSweepPartsNumber() const { return m_usPartsNumber; }
    bool GetMoreDataAvailable() const { return m_bMoreData; }
    bool IsAnswerNackAndSweepStopped() const;

    double GetActualCoordinateX1() const;
    double GetActualCoordinateY1() const;
    double GetActualCoordinateX2() const;
    double GetActualCoordinateY2() const;
    double GetActualAngleW() const;
    virtual double GetActualAngleV() const;
    virtual double GetActualAngleLaser() const;
    double GetActualTemperature() const;
    double GetActualXDirAcceleration() const;
    double GetActualYDirAcceleration() const;
    virtual double GetActualZDirAcceleration() const;
    double GetActualXDirLaserAcc() const;
    double GetActualYDirLaserAcc() const;
    int GetActualLaserPower1() const;
    int GetActualLaserPower2() const;
    double GetActualVarianceX1() const;
    double GetActualVarianceY1() const;
    double GetActualVarianceX2() const;
    double GetActualVarianceY2() const;
    unsigned short GetActualDistrustAngle() const;
    unsigned short GetActualDistrustAngleV() const;
    virtual unsigned short GetActualDistrustLaserAngle() const;

    // Point i of the last answer; NaN (0 for the integer values) for an
    // index outside the points held.
    unsigned int GetSweepResultStatus(int i) const;
    unsigned int GetSweepTimestamp(int i) const;
    double GetSweepCoordinateX1(int i) const;
    double GetSweepCoordinateY1(int i) const;
    double GetSweepCoordinateX2(int i) const;
    double GetSweepCoordinateY2(int i) const;
    double GetSweepAngleW(int i) const;
    virtual double GetSweepAngleV(int i) const;
    virtual double GetSweepAngleLaser(int i) const;
    double GetSweepTemperature(int i) const;
    int GetSweepLaserPower1(int i) const;
    int GetSweepLaserPower2(int i) const;
    double GetSweepXDirAcceleration(int i) const;
    double GetSweepYDirAcceleration(int i) const;
    virtual double GetSweepZDirAcceleration(int i) const;
    double GetSweepXDirLaserAcc(int i) const;
    double GetSweepYDirLaserAcc(int i) const;
    double GetSweepMeasurementDuration(int i) const;
    double GetSweepVarianceX1(int i) const;
    double GetSweepVarianceY1(int i) const;
    double GetSweepVarianceX2(int i) const;
    double GetSweepVarianceY2(int i) const;
    unsigned short GetSweepDistrustAngle(int i) const;
    unsigned short GetSweepDistrustAngleV(int i) const;
    virtual unsigned short GetSweepDistrustLaserAngle(int i) const;

    virtual void DebugResultData() const;

protected:
    // An index counts only if it is non-negative, below the announced count and inside the given
    // list. Checking both count and size keeps the index inside the list even when the two differ.
    template <class T> bool Holds(const QVector<T>& list, int i) const
    {
        return i >= 0 && i < m_usPartsNumber && i < list.size();
    }

    // Set from the three words after the header on each answer that passes the header and ID
    // checks.
    unsigned int m_uiResultRequestMask;
    unsigned short m_usSystemStatus;
    unsigned short m_usPartsNumber;
    bool m_bMoreData;
    // Current reading: one header and one of each block type. A block whose mask bit is off is not
    // copied and keeps its earlier content.
    sResultHeader m_ActualHeader;
    sCoordinate m_ActualCoordinate;
    sAcceleration m_ActualAcceleration;
    sLaserData m_ActualLaserData;
    sAdaptData m_ActualAdaptData;
    // Index i in each of these lists belongs to the same point; all five are sized to the count by
    // ParseAnsMDB.
    QVector<sResultHeader> m_SweepHeaders;
    QVector<sCoordinate> m_SweepCoordinates;
    QVector<sAcceleration> m_SweepAccelerations;
    QVector<sLaserData> m_SweepLaserData;
    QVector<sAdaptData> m_SweepAdaptData;
};
