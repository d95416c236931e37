#pragma once

#include "apps/flat/app/CFLWindow.h"
#include "apps/flat/setup/CFLButtonBar.h"
#include "apps/flat/setup/CFLCardWidget.h"
#include "apps/level/setup/CLVNewGridWizard.h"
#include "apps/level/setup/CLVWizardForm.h"
#include "basemodel/CBValue.h"

#include <QPoint>
#include <QString>

class CJXMenu;
class QWidget;

// The new surface wizard's form, as the form compiler writes it.
class Ui_CFLNewSurfaceWizard : public CLVWizardForm<CFLCardWidget, CFLButtonBar> {
public:
    void setupUi(CFLWindow* CFLNewSurfaceWizard);
    void retranslateUi(CFLWindow* CFLNewSurfaceWizard);
};

namespace Ui {
class CFLNewSurfaceWizard : public Ui_CFLNewSurfaceWizard { };
} // namespace Ui

// Window 0: the length and width of a new rectangular surface, the interval
// and the number of points along each, on six cards; the three values of a
// direction are kept consistent with one another. Proceed offers to save the
// current document, then replaces its grid by the new surface.
class CFLNewSurfaceWizard : public CLVNewGridWizard<CFLWindow, CFLCardWidget, CFLButtonBar>,
                            public Ui::CFLNewSurfaceWizard {
    Q_OBJECT
public:
    explicit CFLNewSurfaceWizard(QWidget* pParent = nullptr);
    ~CFLNewSurfaceWizard() override;

    bool CanOpen() override;
    void OnLanguageChange() override;
    void InitializeMenu(CJXMenu& menu) override;
    void OnMenu(int id) override;

    // The second half of the construction.
    void Initialize();
    // The card text of a value: its display text, with the unit for a
    // distance.
    static QString GetValueText(const CBValue& value) { return CardValueText(value); }
    static bool HasSurface() { return HasGrid(); }
    bool AreAllValuesDefined() const override;
    // Creates the grid and switches to the window; quiet: no checks, no
    // question, no save.
    void CreateSurface(int window, bool quiet);
    // Asks and, on Yes, forgets the values and returns to the window of the
    // existing surface.
    void CancelSurface(int window);

    // Validators in the form of CBBaseValue::ValidateMethod; the context is
    // the wizard.
    static bool LengthValidatorOfNumberOfPoints(void* value, void* context, QString& message);
    static bool WidthValidatorOfNumberOfPoints(void* value, void* context, QString& message);
    static bool LengthValidatorOfPointsInterval(void* value, void* context, QString& message);
    static bool WidthValidatorOfPointsInterval(void* value, void* context, QString& message);

    // Consistency after an accepted entry; false when the entry was refused
    // or undone and its card stays current.
    bool AdjustAfterLengthChange();
    bool AdjustAfterLengthIntervalChange();
    bool AdjustAfterLengthNumberOfPointsChange();
    bool AdjustAfterWidthChange();
    bool AdjustAfterWidthIntervalChange();
    bool AdjustAfterWidthNumberOfPointsChange();

    const CBValue& GetLength() const { return m_Length; }
    const CBValue& GetLengthInterval() const { return m_LengthInterval; }
    const CBValue& GetLengthNumberOfPoints() const { return m_LengthNumberOfPoints; }
    const CBValue& GetWidth() const { return m_Width; }
    const CBValue& GetWidthInterval() const { return m_WidthInterval; }
    const CBValue& GetWidthNumberOfPoints() const { return m_WidthNumberOfPoints; }
    bool IsCreationPending() const { return m_bCreationPending; }

    // Cards and buttons.
    enum : int {
        CARD_LENGTH = 0,
        CARD_LENGTH_INTERVAL = 1,
        CARD_LENGTH_POINTS = 2,
        CARD_WIDTH = 3,
        CARD_WIDTH_INTERVAL = 4,
        CARD_WIDTH_POINTS = 5,
        BUTTON_CANCEL = 6,
        BUTTON_PROCEED = 7,
    };
    // Menu commands.
    enum : int { MENU_PROCEED = 1, MENU_CANCEL = 2, MENU_CLEAR = 3 };

protected slots:
    void slotEditRequest(int, int);
    void slotTabChange(QWidget* m_pSender) { ShowCardHint(m_pSender); }

protected:
    Form& WizardForm() override { return *this; }
    int CancelButton() const override { return BUTTON_CANCEL; }
    int ProceedButton() const override { return BUTTON_PROCEED; }
    void AddButtons(bool cancel) override;
    void SetCurrentCardPosition(int position) override { m_pWizardView->SetCurrentIndex(position); }
    void LeaveWithNewGrid(int key, int window) override;
    void LeaveWithoutNewGrid(int window) override { CancelSurface(window); }

private:
    // The three values of one direction and what differs between the two.
    struct SDirection;
    SDirection Length();
    SDirection Width();
    static bool ValidatorOfNumberOfPoints(bool rows, void* value, void* context, QString& message);
    static bool ValidatorOfPointsInterval(bool rows, void* value, void* context, QString& message);
    bool AdjustAfterExtentChange(const SDirection& direction);
    bool AdjustAfterIntervalChange(const SDirection& direction);
    bool AdjustAfterNumberOfPointsChange(const SDirection& direction);
    // The model's message, or text 5337, in an information box.
    void Inform(const QString& message);
    // True when the two counts make no more points than the surface may have;
    // text 5337 otherwise.
    bool CheckPointsCount(double count, double otherCount);
    void EditCard(int card, int key, const QPoint& center);
    void SetAllUndefined();
    void RefreshCardTexts(const int (&order)[6]);
    void SwitchAfterwards(int window);

    CBValue m_Length;
    CBValue m_LengthInterval;
    CBValue m_LengthIntervalBackup;
    CBValue m_LengthNumberOfPoints;
    CBValue m_LengthNumberOfPointsBackup;
    CBValue m_Width;
    CBValue m_WidthInterval;
    CBValue m_WidthIntervalBackup;
    CBValue m_WidthNumberOfPoints;
    CBValue m_WidthNumberOfPointsBackup;
    bool m_bCreationPending = false;
    int m_iPendingWindow = 0;
};
