#pragma once

#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXFileInfoWindow.h"

#include <QStringList>
#include <Qt>

class QWidget;

// The framework's file information window on the shaft document: the header
// lines come from and go to the train controller, and the title names the
// current file.
class CSHFileInfo : public CJXFileInfoWindow {
    Q_OBJECT
public:
    enum : int { WINDOW_ID = CJXWindowManager::WINDOW_FILE_INFO, TEXT_TITLE = 3371 };

    explicit CSHFileInfo(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHFileInfo() override;

    void OnLanguageChange() override;
    QStringList ReadHeader() override;
    void SaveHeader(QStringList entries) override;
};
