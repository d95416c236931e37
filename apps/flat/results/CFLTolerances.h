#pragma once

#include "apps/level/app/CLVTableForm.h"
#include "apps/flat/app/CFLResultsWindow.h"
#include "frame/widgets/CJXPixmapFrame.h"

#include <QString>
#include <Qt>

class CFLTolerancesTableWidget;
class CJXMenu;
class QPainter;
class QRect;
class QTableWidgetItem;
class QWidget;

// The tolerances screen's form, as the form compiler writes it.
class Ui_CFLTolerances : public CLVTableForm<CFLTolerancesTableWidget> {
public:
    void setupUi(QWidget* CFLTolerances);
    void retranslateUi(QWidget* CFLTolerances);
};

namespace Ui {
class CFLTolerances : public Ui_CFLTolerances { };
} // namespace Ui

// Window 1: the surface's flatness tolerance, automatic or entered by hand,
// over the band picture with its limits. Cancel restores the tolerance as
// it was at the opening. The straightness program keeps a twin of its own.
class CFLTolerances : public CFLResultsWindow, public Ui::CFLTolerances {
    Q_OBJECT
public:
    enum : int { MENU_ACCEPT = 1, MENU_CANCEL = 2, MENU_AUTOMATIC = 3, MENU_MANUAL = 4 };
    enum : int { ROW_MODE = 0, ROW_VALUE = 1 };
    enum : int { MODE_MANUAL = 0, MODE_AUTOMATIC = 1 };

    explicit CFLTolerances(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLTolerances() override;

    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void UpdateResults() override;
    void AddResultsMenuItems(CJXMenu& menu) override;

    void UpdateTable();
    // Band 0 to 3 (the whole tolerance, half, quarter, tenth); empty without
    // a tolerance, "---" for an undefined one.
    QString GetToleranceLimitText(int band, bool negative);
    // The results evaluate tolerance axis 1, the one the screen edits.
    void EnsureToleranceAxis();
    void SetValueRowGreyed(QTableWidgetItem* cell);
    void SetValueRowNormal(QTableWidgetItem* cell);
    void SelectToleranceMode();
    // initialKey -1: no key to start the entry with.
    void EditToleranceValue(int initialKey);
    void SaveTolerance();
    void RestoreTolerance();

    CJXPixmapFrame m_TableFrame;
    int m_iDecimals = 2;
    double m_dSavedManualValue = -999.666;
    bool m_bSavedAuto = true;
    bool m_bSavedDefined = false;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar(int a_iRow);
};
