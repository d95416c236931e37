#pragma once

#include "common/CJXSingleton.h"

#include <QString>

// The PC link over the USB device port, one per process.
class CPCCommunicationManager : public CJXSingleton<CPCCommunicationManager> {
public:
    CPCCommunicationManager();
    ~CPCCommunicationManager() override;

    // The directory that the file server offers to the PC.
    void SetWorkingDirectory(const QString& directory) { m_strWorkingDirectory = directory; }
    const QString& GetWorkingDirectory() const { return m_strWorkingDirectory; }

    void SetAppAboutToClose(bool closing) { m_bAppAboutToClose = closing; }
    bool IsAppAboutToClose() const { return m_bAppAboutToClose; }

    // Tells a connected PC that the device closes and ends the connections.
    void Stop();

private:
    QString m_strWorkingDirectory;
    bool m_bAppAboutToClose = false;
};
