// Starts an application object as a measuring program would and, when the
// last argument asks for it, raises a signal after start-up. Exit codes:
// 0 from "-quit", 1 from the fatal-signal handler, 2 when start-up failed,
// 3 when the event loop returned.
// "switch <name>" switches to that program (4 when it returned);
// "noapp" asks the sensor layer before any application object exists (0 when
// only the Brixel is allowed);
// "manager <row>" chooses that row of the application manager without a
// modified document (8 when the screen stayed);
// "exit <0|1>" exits with PowerDown() answering as given (5 when it returned
// with the hardware disabled, 6 otherwise); the PC link it closes writes
// "link close" to the stub log.

#include "frame/app/CJXApplication.h"
#include "frame/app/CJXSensorApplication.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXFileController.h"
#include "frame/settings/CJXMainApplicationManager.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "pclink/CPCApplicationLink.h"
#include "pclink/CPCCommunicationManager.h"

#include <QString>
#include <QStringList>

#include <QFile>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

class FrameAppHelperApplication : public CJXApplication {
public:
    FrameAppHelperApplication(int& argc, char** argv)
        : CJXApplication(argc, argv)
    {
    }
    const char* GetInternalName() override { return "helper"; }
    QString GetDisplayName() override { return QStringLiteral("Helper"); }
    const char* GetVersion() override { return "1.0"; }
    int GetVersionNumber() override { return 1; }
    const char* GetBuildDate() override { return "2026-12-14"; }
    const char* GetReleaseState() override { return "test"; }
    void DisplayDateTimeWarning() override { }
    void OfferSensorFirmwareUpdate() override { }
    void RestartAfterFlashing() override { }
    void FirmwareUpgradeHandler(int, int) override { }
    CJXWindowManager* GetWindowManager() override { return nullptr; }
    bool PowerDown() override { return powerDown; }

    bool powerDown = true;
};

// A document controller whose document has no unsaved changes.
class FrameAppHelperFiles : public CJXFileController {
public:
    FrameAppHelperFiles() { s_pInstance = this; }
    ~FrameAppHelperFiles() override { s_pInstance = nullptr; }
    bool CanOpenSave() override { return true; }
    int GetMaxFiles() override { return 1; }
    QString GetDataFileExtension() const override { return QStringLiteral("doc"); }
    bool IsModified() override { return false; }
    bool LoadBusinessObject(const QString&) override { return false; }
    bool SaveBusinessObject(const QString&) override { return false; }
    bool LoadSampleBusinessObject() override { return false; }
    void SetCretionDateToNow() override { }
};

// What a program does before it ends: the PC link's thread must not outlive
// the application object.
struct FrameAppHelperLinkStop {
    ~FrameAppHelperLinkStop()
    {
        if (!CPCCommunicationManager::CheckInstance())
            return;
        CPCCommunicationManager::GetInstance()->Stop();
        CJXSingleton<CPCCommunicationManager>::DestroyInstance();
    }
};

// The PC link of "exit": its closing is noted in the stub log, in order with
// the commands the exit runs.
class FrameAppHelperRecordingLink : public CPCApplicationLink {
public:
    void Close() override
    {
        QFile log(QFile::decodeName(std::getenv("K4_STUB_LOG")));
        if (log.open(QIODevice::Append))
            log.write("link close\n");
        CPCApplicationLink::Close();
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "noapp") == 0) {
        return CJXSensorApplication::IsSensorAllowedForMeasurement(1)
                && !CJXSensorApplication::IsSensorAllowedForMeasurement(2)
                && !CJXSensorApplication::IsSensorAllowedForMeasurement(14)
                && CJXSensorApplication::GetAvailableAveragings(1).isEmpty()
                && CJXSensorApplication::GetNearestAveragingValue(nullptr, 0.7) == 1.0
            ? 0
            : 1;
    }
    const bool raiseTerm = argc > 1 && std::strcmp(argv[argc - 1], "term") == 0;
    static FrameAppHelperRecordingLink recordingLink;
    if (argc > 1 && std::strcmp(argv[1], "exit") == 0)
        CJXApplicationLink::Install(&recordingLink);
    else
        CPCApplicationLink::Install();
    FrameAppHelperApplication app(argc, argv);
    const FrameAppHelperLinkStop linkStop;
    if (!app.Initialize())
        return 2;
    if (raiseTerm)
        std::raise(SIGTERM);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("switch")) {
        app.SwitchApplication(args.at(2));
        // Still here: the PC link and the hardware must be as they were.
        return CPCCommunicationManager::CheckInstance() ? 4 : 7;
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("manager")) {
        const FrameAppHelperFiles files;
        CJXMainApplicationManager window(nullptr);
        window.WindowCreated();
        window.WindowOpen();
        const int row = args.at(2).toInt();
        window.tableWidget->setCurrentCell(row, 0);
        window.slotUserChoose(row);
        return 8;
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("exit")) {
        app.powerDown = args.at(2) == QLatin1String("1");
        CJXHardware::GetInstance()->m_iPowerOffWaitMs = 10;
        CJXHardware::GetInstance()->Enable(true);
        const bool result = app.ExitApplication();
        return result && !CJXHardware::GetInstance()->IsEnabled() ? 5 : 6;
    }
    app.Execute();
    return 3;
}
