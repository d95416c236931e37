// Starts an application object as a measuring program would and, when the
// last argument asks for it, raises a signal after start-up. Exit codes:
// 0 from "-quit", 1 from the fatal-signal handler, 2 when start-up failed,
// 3 when the event loop returned.

#include "frame/app/CJXApplication.h"

#include <QString>

#include <csignal>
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
};

} // namespace

int main(int argc, char** argv)
{
    const bool raiseTerm = argc > 1 && std::strcmp(argv[argc - 1], "term") == 0;
    FrameAppHelperApplication app(argc, argv);
    if (!app.Initialize())
        return 2;
    if (raiseTerm)
        std::raise(SIGTERM);
    app.Execute();
    return 3;
}
