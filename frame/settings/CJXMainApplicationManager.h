#pragma once

#include "frame/app/CJXWindow.h"

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>

class CJXListPopup;
class CJXSelectionTable;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QSpacerItem;

// The application manager's form, as the form compiler writes it.
class Ui_CJXMainApplicationManager {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QLabel* m_pLArrowUp = nullptr;
    QSpacerItem* spacerItem1 = nullptr;
    CJXSelectionTable* tableWidget = nullptr;
    QLabel* m_pLArrowDown = nullptr;

    void setupUi(CJXWindow* CJXMainApplicationManager);
    void retranslateUi(CJXWindow* CJXMainApplicationManager);
};

namespace Ui {
class CJXMainApplicationManager : public Ui_CJXMainApplicationManager { };
} // namespace Ui

// The screen from which another measuring program is started: one row per
// program and one for the configuration, with the highlighted row's picture
// behind the list.
class CJXMainApplicationManager : public CJXWindow, public Ui::CJXMainApplicationManager {
    Q_OBJECT
public:
    explicit CJXMainApplicationManager(QWidget* parent = nullptr);
    ~CJXMainApplicationManager() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void OnBattery(int status) override;
    void InitializeMenu(CJXMenu& menu) override;

    void ReadSettings();
    void DisplayMenu();
    void RunShaftalignment();
    void RunStraightness();
    void RunFlatness();
    void RunDrovak();

    static const QString SHAFTALIGNMENT;
    static const QString STRAIGHTNESS;
    static const QString FLATNESS;
    static const QString DROVAK;
    static const QString CONFIGURATION_APP;

    // Pictures of the display scheme.
    static constexpr long ARROW_UP_PICTURE = 0x3000066;
    static constexpr long ARROW_DOWN_PICTURE = 0x3000064;
    static constexpr long ARROW_UP_SELECTED_PICTURE = 0x3000067;
    static constexpr long ARROW_DOWN_SELECTED_PICTURE = 0x3000065;
    // Where the screen menu opens.
    static constexpr int MENU_X = 80;
    static constexpr int MENU_Y = 120;
    static constexpr int HINT_SECONDS = 10;

    CJXListPopup* GetMenuPopup() const { return m_pMenuPopup; }

public slots:
    void slotUserChoose(int row);
    void slotUpdateScreen(int, int, int, int);
    void slotGoApplicationFirstScreen();
    void slotUpdateArrows();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Init();
    void Run(const QString& name);
    // The run operation of a measuring program's name; false for any other.
    bool RunByName(const QString& name);

    QList<QString> m_lApplications;
    QMap<int, QString> m_mapRowApplication;
    QMap<QString, QPixmap> m_mapIcons;
    QMap<QString, QPixmap> m_mapBackgrounds;
    CJXListPopup* m_pMenuPopup = nullptr;
    bool m_bConfigurationRowAdded = false;
    QPixmap m_pixArrowUp;
    QPixmap m_pixArrowDown;
    QPixmap m_pixArrowUpSelected;
    QPixmap m_pixArrowDownSelected;
};
