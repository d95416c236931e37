/*
 * Sets up the shared fixture for the extended-range popup tests. WideroamTestDevice answers value
 * reads from maps keyed by measurement id, value id and axis. A test fills these maps with
 * SetDouble, SetInt or SetStatus and then calls Event, which posts the sensor event that makes a
 * popup read them. The device counts value requests and logs every write for later checks.
 * WideroamOnTestDevice hands that device to a real popup through GetDeviceInterface. WideroamTest
 * installs the numbered texts, clears the shared steadiness state, and routes every pause of the
 * measurement code through PauseWithHint, which records the hint shown and then runs s_onPause so
 * a test can answer while the popup waits.
 */
#pragma once

// The extended-range popups over the real measurement screen: a sensor whose
// values per measurement id the test writes before it posts the sensor event,
// popups that see that sensor, the closing hints captured during their pause,
// and texts that read "text n".

#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementOvalController.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHWideroamGyrentaPopUp.h"
#include "apps/shaft/measure/CSHWideroamPopUp.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "frame/app/CJXApplication.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "frame/tests/ModalTestSupport.h"

#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>
#include <map>
#include <tuple>

// A sensor whose values the test writes per measurement id; requests and
// writes are recorded and answered with scripted ids.
class WideroamTestDevice : public devtest::TestDevice {
public:
    explicit WideroamTestDevice(CMDCommon::EDeviceType type)
        : devtest::TestDevice(Script(type))
        , deviceType(type)
    {
    }
    // The script sets only the reported type; everything else the popups read comes from the maps
    // below.
    static devtest::TestDeviceScript Script(CMDCommon::EDeviceType type)
    {
        devtest::TestDeviceScript script;
        script.reportedType = type;
        return script;
    }

    // Event posts with this same id, so only events carrying 7 are this sensor's own.
    int GetId() const override { return 7; }
    CMDCommon::EDeviceType GetDeviceType() const override { return deviceType; }
    // Half the end area is 5.0, the centre zone is 0.2 wide each way.
    double GetAreaWidth(CMDCommon::ELaserPosition position) const override
    {
        return position == CMDCommon::LASER_POSITION_CENTERED ? 0.4 : 10.0;
    }
    double GetAreaHeight(CMDCommon::ELaserPosition position) const override { return GetAreaWidth(position); }

    using devtest::TestDevice::GetValue;
    using devtest::TestDevice::SetValue;
    using devtest::TestDevice::TakeValue;
    // Each GetValue overload looks in its own map under the key (measurement id, value id, axis).
    // A value never set answers MDERROR_NOT_SUPPORTED and leaves the out-parameter as it was, so
    // the popup sees it as missing. The last parameter is ignored.
    int GetValue(double& value, int measurementId, EMDValue id, int axis, int) override
    {
        const auto it = doubles.find(std::make_tuple(measurementId, int(id), axis));
        if (it == doubles.end())
            return CMDCommon::MDERROR_NOT_SUPPORTED;
        value = it->second;
        return 0;
    }
    int GetValue(int& value, int measurementId, EMDValue id, int axis, int) override
    {
        const auto it = ints.find(std::make_tuple(measurementId, int(id), axis));
        if (it == ints.end())
            return CMDCommon::MDERROR_NOT_SUPPORTED;
        value = it->second;
        return 0;
    }
    int GetValue(CMDStatusSet& value, int measurementId, EMDValue id, int axis, int) override
    {
        const auto it = statuses.find(std::make_tuple(measurementId, int(id), axis));
        if (it == statuses.end())
            return CMDCommon::MDERROR_NOT_SUPPORTED;
        value = it->second;
        return 0;
    }
    // Collects every value id stored under this measurement id, across all three maps; a
    // measurement id with nothing written gives an empty mask.
    CJXValueSet GetMeasurementMask(int measurementId, int) override
    {
        CJXValueSet mask;
        for (const auto& entry : doubles)
            if (std::get<0>(entry.first) == measurementId)
                mask << EMDValue(std::get<1>(entry.first));
        for (const auto& entry : ints)
            if (std::get<0>(entry.first) == measurementId)
                mask << EMDValue(std::get<1>(entry.first));
        for (const auto& entry : statuses)
            if (std::get<0>(entry.first) == measurementId)
                mask << EMDValue(std::get<1>(entry.first));
        return mask;
    }
    // Every call is counted, refused ones included. Scripted answers in takeAnswers are used
    // first, in order, so a test can make a request fail with a negative id. After that the ids
    // run up from nextTake: 100, 101 and so on.
    int TakeValue(const CJXValueSet&, int) override
    {
        ++takes;
        return takeAnswers.isEmpty() ? nextTake++ : takeAnswers.takeFirst();
    }
    // Logged as "value id axis", e.g. value 3 to id 64 on axis 0 gives "3 64 0". Every such write
    // returns setAnswer, and tests post Event(90) to answer it.
    int SetValue(int value, EMDValue id, int axis) override
    {
        writes << QString("%1 %2 %3").arg(value).arg(int(id)).arg(axis);
        return setAnswer;
    }
    // Keeps the X and Y extend vector that a popup sends, so tests can compare it with the stored
    // extend point.
    int SetValue(CMDParameters& parameters, int) override
    {
        vectors << QPair<double, double>(parameters.GetDouble(JXCommonValues::MD_VALUE_VECTOR_EXTEND_X),
            parameters.GetDouble(JXCommonValues::MD_VALUE_VECTOR_EXTEND_Y));
        return 0;
    }

    void SetDouble(int measurementId, EMDValue id, int axis, double value)
    {
        doubles[std::make_tuple(measurementId, int(id), axis)] = value;
    }
    void SetInt(int measurementId, EMDValue id, int axis, int value)
    {
        ints[std::make_tuple(measurementId, int(id), axis)] = value;
    }
    // Builds a status of `size` bits with the listed bits set; it is always stored on axis 1.
    void SetStatus(int measurementId, EMDValue id, const QList<int>& bits, int size)
    {
        CMDStatusSet status(size);
        for (int bit : bits)
            status.Set(bit);
        statuses[std::make_tuple(measurementId, int(id), 1)] = status;
    }

    CMDCommon::EDeviceType deviceType;
    std::map<std::tuple<int, int, int>, double> doubles;
    std::map<std::tuple<int, int, int>, int> ints;
    std::map<std::tuple<int, int, int>, CMDStatusSet> statuses;
    // Counts every TakeValue call.
    int takes = 0;
    // When no scripted answer was used, nextTake - 1 is the id the last request got.
    int nextTake = 100;
    QList<int> takeAnswers;
    int setAnswer = 90;
    QStringList writes;
    QList<QPair<double, double>> vectors;
};

// Runs a real popup class against the test device. All constructor arguments go to Base unchanged,
// and GetDeviceInterface returns the given sensor, which may be null.
template <typename Base> class WideroamOnTestDevice : public Base {
public:
    template <typename... Args>
    explicit WideroamOnTestDevice(WideroamTestDevice* sensor, Args... args)
        : Base(args...)
        , device(sensor)
    {
    }
    CMDDeviceInterface* GetDeviceInterface() const override { return device; }
    WideroamTestDevice* device;
};

// Gyrenta popups also have the non-const look-up.
class GyrentaPopupOnTestDevice : public WideroamOnTestDevice<CSHWideroamGyrentaPopUp> {
public:
    using WideroamOnTestDevice<CSHWideroamGyrentaPopUp>::WideroamOnTestDevice;
    using WideroamOnTestDevice<CSHWideroamGyrentaPopUp>::GetDeviceInterface;
    // A call through either look-up reaches the same sensor. The using lines open the const
    // look-up and the protected begin, end and state members to tests.
    CMDDeviceInterface* GetDeviceInterface() override { return device; }
    using CSHWideroamGyrentaPopUp::m_Begin;
    using CSHWideroamGyrentaPopUp::m_End;
    using CSHWideroamGyrentaPopUp::m_iState;
};

using DefaultPopupOnTestDevice = WideroamOnTestDevice<CSHWideroamPopUp>;

// Counts the key events that reach the screen.
class WideroamKeyCounter : public QObject {
public:
    // Only key releases are taken; every other event, key presses included, passes on to the
    // screen.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Counted and kept from the screen, which would open its menu or switch screens.
        if (event->type() != QEvent::KeyRelease)
            return false;
        keys << static_cast<QKeyEvent*>(event)->key();
        return true;
    }
    QList<int> keys;
};

// Opens the measurement screen and installs the texts and the pause hook for each test. Derived
// fixtures create their device after this SetUp.
class WideroamTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        // Texts the screen already has are kept. The popup ids are added so each one reads "text
        // n" and can be compared with Text(n).
        QMap<int, QString> texts = MeasureTexts();
        for (int n : { 207, 215, 1664, 1665, 1666, 1667, 1671, 1678, 1681, 1975, 2106, 2107, 2108, 2109, 2110, 2111,
                 2112, 2113, 2114, 2115, 2116, 2117, 2118, 2119, 2120, 2121, 2122, 2123, 2124, 2211, 2221, 2223,
                 2224, 2225, 2652, 2801, 3201, 3203, 3325, 3326, 3328, 3329, 3330, 3437, 3571 })
            texts.insert(n, QString("text %1").arg(n));
        // These two keep a %1, so a popup that fills in a number shows e.g. "text 3332 3".
        for (int n : { 3331, 3332 })
            texts.insert(n, QString("text %1 %2").arg(n).arg("%1"));
        k4test::UseEnglishTexts(texts);
        // The steadiness count is shared by all popups, so it is cleared here and in TearDown.
        // Otherwise a count left by another test could shorten this one.
        CSHWideroamGyrentaPopUp::ResetSteadiness();
        // PauseWithHint is static, so it reaches this test's list only through the static pointer.
        s_pHints = &hints;
        s_onPause = nullptr;
        // From here on, every sleep the measurement code asks for runs PauseWithHint.
        CSHMeasurement::s_pfnSleepMs = &WideroamTest::PauseWithHint;
        ASSERT_NE(OpenScreen(), nullptr);
    }
    void TearDown() override
    {
        CSHWideroamGyrentaPopUp::ResetSteadiness();
        // Cleared so that a later pause cannot write into this test's destroyed list or run a
        // stale action.
        s_pHints = nullptr;
        s_onPause = nullptr;
        MeasureTest::TearDown();
    }

    // The hint shown when a popup pauses is what the user reads before it closes.
    static void PauseWithHint(int ms)
    {
        if (s_pHints)
            *s_pHints << HintText();
        Pause(ms);
        // A copy: the action may remove itself.
        const std::function<void()> action = s_onPause;
        if (action)
            action();
    }

    // Posts a sensor event of the test device.
    void Event(long measurementId)
    {
        // The value set sent is empty: the values the popup is to read must already be in the
        // device maps under this measurement id.
        emit CJXApplication::GetApp()->GetHardwareEventsReceiver()->signalSensorChanged(
            7, measurementId, CJXValueSet(), true);
    }

    // Popups built with this model store their extend points in its measurement, and the tests
    // read them back from there.
    CSHMeasurementOvalModel* Model() { return screen->GetCurrentOvalController()->GetModel(); }
    static QString Text(int n) { return QString("text %1").arg(n); }
    // Only the fixture clock moves, so the test steps the steadiness timing and real time plays no
    // part.
    void AdvanceMs(qint64 ms) { clock.monotonic += ms; }

    QStringList hints;
    static inline QStringList* s_pHints = nullptr;
    // Runs in every pause of a popup, as a sensor answers while the popup waits.
    static inline std::function<void()> s_onPause;
};
