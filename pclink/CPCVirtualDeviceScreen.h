#pragma once

#include "pclink/CPCBaseFileManger.h"

// The instrument's screen as the read-only virtual file "/device/fb0": one
// compressed snapshot per transfer, handed out in pieces no larger than the
// budget, each as a split raw block.
class CPCVirtualDeviceScreen : public CPCBaseFileManger {
public:
    static const QString s_strVirtualFileName;
    static const QString s_strParentDirectory;

    CPCVirtualDeviceScreen();
    ~CPCVirtualDeviceScreen() override;

    int GetBlocks(CPCByteBuffer* out) override;
    bool IsSomethingLeft() override;
    void SetSourceDirectory(const QString& directory) override;
    QStringList GetFileList(const QString& directory) override;

    void CleanUp();

private:
    CPCByteBuffer* m_pScreenBuffer = nullptr;
    int m_nReadPosition = 0;
};
