#include "hardware/CJXHardwareSettings.h"

#include <atomic>

namespace {

// The hardware thread reads it while the GUI thread installs it.
std::atomic<CJXHardwareSettings*> s_pInstalledHardwareSettings { nullptr };

} // namespace

CJXHardwareSettings::~CJXHardwareSettings() = default;

CJXHardwareSettings* CJXHardwareSettings::GetInstalled()
{
    return s_pInstalledHardwareSettings.load();
}

void CJXHardwareSettings::Install(CJXHardwareSettings* settings)
{
    s_pInstalledHardwareSettings.store(settings);
}
