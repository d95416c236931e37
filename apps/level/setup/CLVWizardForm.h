#pragma once

#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <Qt>

// The new-document wizard's form of the straightness and flatness programs,
// as the form compiler lays it out: the program's card row over its button
// bar.
template <class CardWidget, class ButtonBar> class CLVWizardForm {
public:
    QVBoxLayout* vboxLayout = nullptr;
    CardWidget* m_pWizardView = nullptr;
    ButtonBar* m_pButtonBar = nullptr;

protected:
    // Makes the layout, the card row and the button bar on `wizard`, which
    // is named `name` unless it has a name.
    void SetUpWizardForm(QWidget* wizard, const QString& name)
    {
        if (wizard->objectName().isEmpty())
            wizard->setObjectName(name);
        vboxLayout = new QVBoxLayout(wizard);
        vboxLayout->setSpacing(0);
        vboxLayout->setContentsMargins(9, 9, 9, 9);
        vboxLayout->setObjectName(QStringLiteral("vboxLayout"));

        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        policy.setHorizontalStretch(0);
        policy.setVerticalStretch(0);

        m_pWizardView = new CardWidget(wizard);
        m_pWizardView->setObjectName(QStringLiteral("m_pWizardView"));
        policy.setHeightForWidth(m_pWizardView->sizePolicy().hasHeightForWidth());
        m_pWizardView->setSizePolicy(policy);
        m_pWizardView->setMinimumSize(QSize(16, 150));
        m_pWizardView->setMaximumSize(QSize(16777215, 16777215));
        m_pWizardView->setFocusPolicy(Qt::StrongFocus);
        vboxLayout->addWidget(m_pWizardView, 0);

        m_pButtonBar = new ButtonBar(wizard);
        m_pButtonBar->setObjectName(QStringLiteral("m_pButtonBar"));
        policy.setHeightForWidth(m_pButtonBar->sizePolicy().hasHeightForWidth());
        m_pButtonBar->setSizePolicy(policy);
        m_pButtonBar->setMinimumSize(QSize(16, 8));
        m_pButtonBar->setMaximumSize(QSize(16777215, 20));
        m_pButtonBar->setFocusPolicy(Qt::StrongFocus);
        vboxLayout->addWidget(m_pButtonBar, 0);
    }
};
