#pragma once

#include "apps/level/setup/CLVNewGridWizard.h"
#include "apps/level/setup/CLVWizardForm.h"
#include "apps/straight/app/CSTWindow.h"
#include "apps/straight/setup/CSTButtonBar.h"
#include "apps/straight/setup/CSTCardWidget.h"
#include "basemodel/CBValue.h"

#include <QPoint>
#include <QString>

class CJXMenu;
class QWidget;

// The new line wizard's form, as the form compiler writes it.
class Ui_CSTNewLineWizard : public CLVWizardForm<CSTCardWidget, CSTButtonBar> {
public:
    void setupUi(CSTWindow* CSTNewLineWizard);
    void retranslateUi(CSTWindow* CSTNewLineWizard);
};

namespace Ui {
class CSTNewLineWizard : public Ui_CSTNewLineWizard { };
} // namespace Ui

// Window 0, the first screen: the total length, the interval and the number
// of points of a new line, each on a card and kept consistent with one
// another; proceed creates the line of evenly spaced points.
class CSTNewLineWizard : public CLVNewGridWizard<CSTWindow, CSTCardWidget, CSTButtonBar>,
                         public Ui::CSTNewLineWizard {
    Q_OBJECT
public:
    explicit CSTNewLineWizard(QWidget* pParent = nullptr);
    ~CSTNewLineWizard() override;

    void WindowOpen() override;
    bool CanOpen() override;
    void OnLanguageChange() override;
    void OnMenu(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    // Validators in the form of CBBaseValue::ValidateMethod; the context is
    // the wizard.
    static bool ValidatorOfNumberOfPoints(void* value, void* context, QString& message);
    static bool ValidatorOfPointsInterval(void* value, void* context, QString& message);

    // Creates the line and switches to the target (-1: back).
    void CreateLine(int targetWindow);
    // Leaves the wizard without a new line; asks first when values were
    // entered, and stays on No.
    void CancelWizard(int targetWindow);
    static bool HasLine() { return HasGrid(); }
    bool AreAllValuesDefined() const override;
    // Whether any of the three values is there.
    bool HasEnteredValues() const;

    // Derivations after an accepted entry; false when the card must not advance.
    bool OnLengthEdited();
    bool OnPointsIntervalEdited();
    bool OnNumberOfPointsEdited();

    const CBValue& GetLength() const { return m_Length; }
    const CBValue& GetNumberOfPoints() const { return m_NumberOfPoints; }
    const CBValue& GetPointsInterval() const { return m_PointsInterval; }

    // Cards and buttons.
    enum : int { CARD_LENGTH = 0, CARD_INTERVAL = 1, CARD_POINTS = 2, BUTTON_CANCEL = 3, BUTTON_PROCEED = 4 };
    // Menu commands.
    enum : int { MENU_PROCEED = 1, MENU_CANCEL = 2, MENU_CLEAR = 3, MENU_RESTORE_AUTOSAVE = 5 };
    static constexpr int BACK_MESSAGE_SECONDS = 5;

public slots:
    void slotEditRequest(int, int);
    void slotTabChange(QWidget* m_pSender) { ShowCardHint(m_pSender); }

protected:
    Form& WizardForm() override { return *this; }
    int CancelButton() const override { return BUTTON_CANCEL; }
    int ProceedButton() const override { return BUTTON_PROCEED; }
    void AddButtons(bool cancel) override;
    void SetCurrentCardPosition(int position) override { m_pWizardView->SetCurrentPosition(position); }
    void LeaveWithNewGrid(int key, int window) override;
    void LeaveWithoutNewGrid(int window) override { CancelWizard(window); }

private:
    void Init();
    void UpdateCardLabels();
    void SetAllUndefined();
    // The label of a value: its text, with the unit for a length.
    static QString FormatValue(const CBValue& value) { return CardValueText(value); }
    void EditCard(int card, int key, const QPoint& position);

    CBValue m_Length;
    CBValue m_NumberOfPoints;
    CBValue m_PointsInterval;
};
