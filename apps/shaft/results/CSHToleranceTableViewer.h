#pragma once

#include "apps/shaft/results/Ui_CSHToleranceTableViewer.h"
#include "apps/shaft/shell/CSHWindow.h"

#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <Qt>

class CBCoupling;
class CJXMenu;
class QWidget;

// The tolerance table of the current coupling: one row per speed of its
// table with the wider and the tighter limits. The user takes a speed of the
// table as the coupling's speed, switches evaluation by the table on or off,
// steps through the couplings and prints the tables of the train.
class CSHToleranceTableViewer : public CSHWindow, public Ui::CSHToleranceTableViewer {
    Q_OBJECT
public:
    enum : int {
        WINDOW_ID = CSHWindowManager::WINDOW_TOLERANCE_TABLE,
        WINDOW_APPLICATION_SETTINGS = CSHWindowManager::WINDOW_APPLICATION_SETTINGS
    };
    enum : int {
        MENU_CHANGE_RPM = 1,
        MENU_NEXT_COUPLING = 2,
        MENU_PRINT = 3,
        MENU_TABLE_TOLERANCE = 4,
        MENU_SETTINGS = 5,
    };
    static constexpr long PICTURE_TABLE_ACTIVE = 0x04003004;
    static constexpr long PICTURE_TABLE_INACTIVE = 0x04003005;
    static constexpr int TABLE_HEIGHT = 170;
    static constexpr int FIRST_COLUMN_WIDTH = 90;

    explicit CSHToleranceTableViewer(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHToleranceTableViewer() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void SwitchToNextElement() override;
    virtual void SwitchToPreviousElement();

    void UpdateView();
    bool UpdateTable(CBCoupling* coupling);
    void SetTableGeometry();
    int TableWidth() const;
    void CreateBackgroundPixmap(CBCoupling* coupling);
    void ChangeRPM(double speed);
    int GetSelectedRPM() const;
    bool IsTableToleranceActive() const;
    void ActivateTableTolerance();
    void DeactivateTableTolerance();
    // True when it sent the user to the dimensions screen.
    bool CheckCouplingLength();
    void Print();

    const QList<int>& GetRowSpeeds() const { return m_RowSpeeds; }
    const QPixmap& GetBackgroundPixmap() const { return m_BackgroundPixmap; }

public slots:
    void slotUpdateToolbar(int, int, int, int);
    void slotChangeRPM(int row);
    void ShowFinishedPrintMessage();
    void slotShowFinishedMessage();

private:
    void SteppedToCoupling();
    void ShowTolerancePicture(bool active);

    QList<int> m_RowSpeeds;
    CBCoupling* m_pCoupling;
    QList<int> m_TableSpeeds;
    QPixmap m_BackgroundPixmap;
    QList<QMetaObject::Connection> m_Connections;
};
