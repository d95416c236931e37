/*
 * Declares the sensor catalogue as static members only: the type numbers, the averaging level
 * counts and default, the getters built on them, and the public enable flags with the cached list
 * of offered types. QLinkedList is included between a warning push and pop, so its warnings are
 * held back in every file that includes this header.
 */
#pragma once

#include "common/CJXPort.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// QLinkedList is deprecated in Qt 5.15 but is the type these lists have
// always had; keep the deprecation notice out of every build. GCC 12 also
// misreads the list's shared empty node as a heap block.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")
#include <QLinkedList>

// What the system knows of the sensor types: names, addresses, averaging
// levels and times, plane size and ports. All static.
class CJXKorvathenSensor {
public:
    // The numbers are set explicitly and skip 3; the implementation's switches and comparisons go
    // by these values.
    enum ESensorType : int {
        SENSOR_TYPE_GYRENTA = 1,
        SENSOR_TYPE_HALVORIN = 2,
        SENSOR_TYPE_VESK = 4,
        SENSOR_TYPE_GEO = 5,
        SENSOR_TYPE_GYRENTA_VESK = 6,
        SENSOR_TYPE_BRIXEL_VESK = 7
    };

    // These are counts of levels, so valid levels run from 0 to the count minus one.
    // AVERAGING_DEFAULT is a level index, not a count, and stands for 64 samples.
    static const long AVERAGING_LEVEL_GYRENTA = 9;
    static const long AVERAGING_LEVEL_HALVORIN = 9;
    static const long AVERAGING_LEVEL_VESK = 12;
    static const long AVERAGING_DEFAULT = 3;

    virtual ~CJXKorvathenSensor();

    // Returns the shared cache itself; a change made through the reference is what every later
    // caller sees until an Enable call clears the list.
    static QLinkedList<ESensorType>& GetAvailableSensorTypesEnum();
    static QStringList GetAvailableSensorTypesString();
    static QString GetSensorTypeName(const ESensorType& type);

    static void EnableHalvorinSensor(bool enable);
    static void EnableVESKSensor(bool enable);
    static void EnableGEOSensor(bool enable);
    static void EnableGYRENTAVESKSensor(bool enable);
    static void EnableBRIXELVESKSensor(bool enable);
    static void EnableAdditionalPorts(bool enable);

    static long GetAddressUniversal(ESensorType type);
    static void GetAddressRange(ESensorType type, long& first, long& last);
    static QLinkedList<long> GetAvailableAddresses(ESensorType type);
    static QString GetAddressString(ESensorType type, long address);
    static QStringList GetAvailableAddressesString(ESensorType type);

    static long GetAveragingLevelsCount(ESensorType type);
    static QLinkedList<long> GetAvailableAveraging(ESensorType type);
    static long GetAveraging(ESensorType type, long level);
    static long GetLevelForAveraging(ESensorType type, long count);
    static long GetAveragingLevelValidated(ESensorType type, long level);
    static long GetAveragingDefault();
    static long GetAveragingLevelGyrenta();
    static long GetAveragingLevelHalvorin();
    static double GetAveragingTime(ESensorType type, long level);
    static double GetGyrentaAveragingTime(long level);
    static double GetHalvorinAveragingTime(long level);
    static double GetVeskAveragingTime(long level);
    static QString GetAveragingTimeString(ESensorType type, long level, bool withUnit);
    static QString GetAveragingLevelString(ESensorType type, long level, bool withTime);
    static QStringList GetAvailableAveragingList(ESensorType type, bool withTime);

    static double GetPlaneSize(ESensorType type, bool flag);
    static CJXPort::EPort GetPreferedPort(ESensorType type);
    static QLinkedList<CJXPort::EPort> GetAvailablePorts(ESensorType type);

    // Read only when the cached list is rebuilt; assigning a flag directly, without its Enable
    // method, leaves an already built list unchanged.
    static bool s_bHalvorinSensor;
    static bool s_bVESKSensor;
    static bool s_bGEOSensor;
    static bool s_bGYRENTAVESKSensor;
    static bool s_bBRIXELVESKSensor;
    static bool s_bAdditionalPorts;
    // An empty list means it has not been built since the last Enable call.
    static QLinkedList<ESensorType> s_aSensorTypes;
};

QT_WARNING_POP
