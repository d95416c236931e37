#pragma once

#include "apps/level/app/CLVTableForm.h"
#include "apps/straight/app/CSTWindow.h"
#include "frame/widgets/CJXPixmapFrame.h"

#include <QString>

class CJXMenu;
class CSTTolerancesTableWidget;
class QPainter;
class QRect;
class QTableWidgetItem;

// The tolerances screen's form, as the form compiler writes it.
class Ui_CSTTolerances : public CLVTableForm<CSTTolerancesTableWidget> {
public:
    void setupUi(CSTWindow* CSTTolerances);
    void retranslateUi(CSTWindow* CSTTolerances);
};

namespace Ui {
class CSTTolerances : public Ui_CSTTolerances { };
} // namespace Ui

// Window 1: the line's tolerance, automatic or entered by hand, over the
// tolerance diagram with its band limits. Leaving with cancel restores the
// tolerance as it was at the opening.
class CSTTolerances : public CSTWindow, public Ui::CSTTolerances {
    Q_OBJECT
public:
    enum : int { MENU_ACCEPT = 1, MENU_CANCEL = 2, MENU_AUTOMATIC = 3, MENU_MANUAL = 4 };
    enum : int { ROW_MODE = 0, ROW_VALUE = 1 };
    enum : int { MODE_MANUAL = 0, MODE_AUTOMATIC = 1 };

    explicit CSTTolerances(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTTolerances() override;

    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int option) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void Init();
    void UpdateTable();
    void UpdateToleranceAxis();
    void SetValueRowAutomatic(QTableWidgetItem* cell);
    void SetValueRowManual(QTableWidgetItem* cell);
    void SelectToleranceMode();
    // -1: no key to start the entry with.
    void EditToleranceValue(int initialKey);
    void SaveToleranceState();
    void RestoreToleranceState();
    // Level 0 to 3: the tolerance, its half, quarter and tenth.
    QString GetThresholdText(int level, bool negative);

    double m_dSavedManualValue = -999.666;
    bool m_bSavedAuto = true;
    int m_iPrecision = 2;
    CJXPixmapFrame m_TableFrame;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar(int a_iRow);
};
