#pragma once

#include "apps/flat/app/CFLResultsWindow.h"

#include <Qt>

class CFLHeightScale;
class CFLResultNameWidget;
class CFLResultTypeIndicator;
class CFLSurfaceResultWidget;
class CJXMenu;
class QWidget;

// The graphical results screen's form, as the form compiler writes it.
class Ui_CFLResults {
public:
    CFLResultTypeIndicator* m_pResultType = nullptr;
    CFLResultNameWidget* m_pResult = nullptr;
    CFLSurfaceResultWidget* m_pSurfaceWidget = nullptr;
    CFLHeightScale* m_pHeightScale = nullptr;

    void setupUi(QWidget* CFLResults);
    void retranslateUi(QWidget* CFLResults);
};

namespace Ui {
class CFLResults : public Ui_CFLResults { };
} // namespace Ui

// Window 30002: the evaluated surface with the band colour of every point,
// the heights of the colours beside it and, below it, the name and result
// of the focused point. Enter fixes or
// releases the focused point.
class CFLResults : public CFLResultsWindow, public Ui::CFLResults {
    Q_OBJECT
public:
    explicit CFLResults(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLResults() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void UpdateResults() override;
    void AddResultsMenuItems(CJXMenu& menu) override;

    // The focused point's name and its result.
    void UpdateResultLine();

public slots:
    void slotPointSelectionChanged();
};
