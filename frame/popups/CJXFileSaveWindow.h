#pragma once

#include "frame/popups/CJXFileWindow.h"

#include <QFileInfo>
#include <QString>

class CJXMenu;
class QWidget;

// The screen on which the document is saved under a name: the moment it
// shows, it proposes the document's own file or asks for a new name.
class CJXFileSaveWindow : public CJXFileWindow {
    Q_OBJECT
public:
    enum : int {
        TEXT_TITLE = 1568,
        TEXT_NAME_TITLE = 1569,
        TEXT_OVERWRITE = 1570,
        TEXT_SAVE = 1571,
        TEXT_SAVE_HINT = 1572,
        TEXT_NOT_SAVED = 1972,
        TEXT_SAVED = 1973
    };
    static constexpr int HINT_SECONDS = 10;

    CJXFileSaveWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXFileSaveWindow() override;

    void WindowOpen() override;
    void OnLanguageChange() override;
    void InitializeMenu(CJXMenu& menu) override;
    void OnMenuOption(int id) override;

    // The hint naming the saved document, over the active screen; also
    // after a save under the document's own name from a screen's menu.
    static void ShowSavedHint(const QString& name);

public slots:
    void slotSaveNewFile();
    void slotSaveToSelectedFile();
    void slotItemActivated(const QFileInfo& a_fileInfo) override;

private:
    // Asks before overwriting and saves; the window is left after a save.
    void SaveUnderName(const QString& name, const QString& directory, const QString& extension);
};
