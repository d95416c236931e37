#pragma once

#include "apps/level/app/CLVWindowManager.h"
#include "apps/level/setup/CLVWizardForm.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "levelviews/CWEGridController.h"

#include <QLatin1Char>
#include <QLayout>
#include <QObject>
#include <QString>
#include <QWidget>
#include <Qt>

// The new-document wizard of a levelling program on its screen base
// `Window`: the card row over the button bar of its form, the refilled
// buttons, the joystick between the two, the screen keys that create the
// new grid or give it up, and the status bar hint of the current card.
// Each program has its cards, its buttons and what creating or giving up
// does; its slots slotEditRequest(int, int) and slotTabChange(QWidget*)
// take the cards' signals.
template <class Window, class CardWidget, class ButtonBar> class CLVNewGridWizard : public Window {
public:
    using Window::Window;
    using Form = CLVWizardForm<CardWidget, ButtonBar>;

    // The buttons afresh, the first card current and the cards' signals
    // connected.
    void WindowOpen() override
    {
        Form& form = WizardForm();
        form.m_pButtonBar->hide();
        form.m_pButtonBar->RemoveCard(CancelButton());
        form.m_pButtonBar->RemoveCard(ProceedButton());
        AddButtons(HasGrid());
        form.m_pButtonBar->show();
        Window::WindowOpen();
        form.m_pWizardView->SetCurrentCard(0);
        form.m_pButtonBar->SetCurrentCard(CancelButton());
        this->OnLanguageChange();
        this->show();
        ConnectCards(true);
        ShowCardHint(form.m_pWizardView);
        // Opening the wizard changes nothing: the document it would replace
        // stays as it was until a new one is created, and asks to be saved
        // only when it was changed.
    }
    void WindowClose() override
    {
        ConnectCards(false);
        Window::WindowClose();
    }
    void LimitWidgetSizes() override
    {
        Window::LimitWidgetSizes();
        if (QLayout* layout = this->layout())
            layout->setSpacing(0);
    }

    // Left and right on the buttons go to the last and the first card, up
    // and down back to the cards; from the cards every direction goes to
    // Proceed when all values are there, else to Cancel.
    bool OnJoystick(int key) override
    {
        switch (key) {
        case Window::WIDGET_KEY_LEFT:
        case Window::WIDGET_KEY_RIGHT:
        case Window::WIDGET_KEY_UP:
        case Window::WIDGET_KEY_DOWN:
            break;
        default:
            return Window::OnJoystick(key);
        }
        Form& form = WizardForm();
        if (form.m_pButtonBar->hasFocus()) {
            if (key == Window::WIDGET_KEY_LEFT)
                SetCurrentCardPosition(form.m_pWizardView->GetCardCount() - 1);
            else if (key == Window::WIDGET_KEY_RIGHT)
                SetCurrentCardPosition(0);
            form.m_pWizardView->setFocus(Qt::OtherFocusReason);
        } else {
            form.m_pButtonBar->SetCurrentCard(AreAllValuesDefined() ? ProceedButton() : CancelButton());
            form.m_pButtonBar->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    // The screen keys leave for their screens: with all values through the
    // new grid, else by giving it up when there is a grid to go back to.
    bool OnHardKey(int key) override
    {
        int window = 0;
        switch (key) {
        case Window::WIDGET_KEY_BACK:
        case Window::WIDGET_KEY_FIRST_SCREEN:
            window = CLVWindowManager::WINDOW_DIMENSIONS;
            break;
        case Window::WIDGET_KEY_SECOND_SCREEN:
            window = CLVWindowManager::WINDOW_MEASUREMENT;
            break;
        case Window::WIDGET_KEY_THIRD_SCREEN:
            window = CLVWindowManager::WINDOW_RESULTS;
            break;
        default:
            return Window::OnHardKey(key);
        }
        if (AreAllValuesDefined())
            LeaveWithNewGrid(key, window);
        else if (HasGrid())
            LeaveWithoutNewGrid(window);
        return true;
    }

    virtual bool AreAllValuesDefined() const = 0;

protected:
    // Whether the document has a grid to go back to.
    static bool HasGrid()
    {
        CWEGridController* grid = CJXSingleton<CWEGridController>::CheckInstance()
            ? CJXSingleton<CWEGridController>::GetInstance()
            : nullptr;
        return grid && grid->GetGridCount() > 0;
    }
    // The card text of a value: its display text, with the unit for a
    // distance.
    static QString CardValueText(const CBValue& value)
    {
        QString text = value.GetString(true);
        if (value.GetRepresenting() != CBBaseValue::REPRESENTATION_NONE)
            text += QLatin1Char(' ') + CJXUnit::GetEnglishUnit(value.SelectUnit());
        return text;
    }
    // The hint of the current card of the row or the bar that changed.
    void ShowCardHint(QWidget* sender)
    {
        Form& form = WizardForm();
        if (sender == form.m_pWizardView)
            CJXStatusBarWidget::ShowMessage(form.m_pWizardView->GetCurrentCardHint());
        else if (sender == form.m_pButtonBar)
            CJXStatusBarWidget::ShowMessage(form.m_pButtonBar->GetCurrentCardHint());
    }
    // By name: the slots are the wizard's own.
    void ConnectCards(bool connected)
    {
        Form& form = WizardForm();
        for (QObject* cards : { static_cast<QObject*>(form.m_pWizardView), static_cast<QObject*>(form.m_pButtonBar) }) {
            QObject::disconnect(cards, SIGNAL(signalEditRequest(int, int)), this, SLOT(slotEditRequest(int, int)));
            QObject::disconnect(cards, SIGNAL(signalTabChanged(QWidget*)), this, SLOT(slotTabChange(QWidget*)));
            if (connected) {
                QObject::connect(cards, SIGNAL(signalEditRequest(int, int)), this, SLOT(slotEditRequest(int, int)));
                QObject::connect(cards, SIGNAL(signalTabChanged(QWidget*)), this, SLOT(slotTabChange(QWidget*)));
            }
        }
    }

    // The program's hooks.
    virtual Form& WizardForm() = 0;
    virtual int CancelButton() const = 0;
    virtual int ProceedButton() const = 0;
    // Adds the Cancel (only with a grid to go back to) and Proceed buttons.
    virtual void AddButtons(bool cancel) = 0;
    virtual void SetCurrentCardPosition(int position) = 0;
    // The screen key `key` with all values: creates the grid and opens the
    // window.
    virtual void LeaveWithNewGrid(int key, int window) = 0;
    // Without them: returns to the grid's window, unless the program asks
    // first and No is the answer.
    virtual void LeaveWithoutNewGrid(int window) = 0;
};
