#pragma once

#include "frame/popups/CJXFileWindow.h"

#include <QFileInfo>
#include <QString>

class CJXMenu;
class QWidget;

// The screen on which a stored document is chosen and opened.
class CJXFileOpenWindow : public CJXFileWindow {
    Q_OBJECT
public:
    enum : int {
        TEXT_TITLE = 1576,
        TEXT_OPEN = 1578,
        TEXT_OPEN_HINT = 1579,
        TEXT_NOT_OPENED = 9190,
        TEXT_OPENED = 2674
    };
    static constexpr long OPEN_PICTURE = 0x4002000;
    static constexpr int HINT_SECONDS = 10;

    CJXFileOpenWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXFileOpenWindow() override;

    void OnLanguageChange() override;
    void InitializeMenu(CJXMenu& menu) override;
    void OnMenuOption(int id) override;

    void OpenFile(const QString& path);
    // The hint naming the opened document, over the active screen.
    void ShowMessage(const QString& name);

public slots:
    void slotItemActivated(const QFileInfo& a_fileInfo) override;
};
