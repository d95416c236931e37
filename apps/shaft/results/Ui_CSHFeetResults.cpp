/*
 * Builds the feet results form in code. setupUi creates the CSHFeetResultsControl, the icon and
 * value labels on the form, and two QStackedWidget objects. Each stack is filled with pages that
 * are created without a parent and handed over by addWidget. Then setupUi sets the design texts
 * through retranslateUi and picks the page each stack shows. Three helpers do the repeated work:
 * one creates a named widget of any type, one sets a size policy while keeping the widget's
 * height-for-width flag, and one builds the palette that the two headline values use with
 * different text colours.
 */
#include "apps/shaft/results/Ui_CSHFeetResults.h"

#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "frame/widgets/CJXLabelWithBackground.h"
#include "frame/widgets/CJXMiniLaserStatusWidget.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QRect>
#include <QSizePolicy>
#include <QStackedWidget>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The designer's palette of the coupling value labels; the screen replaces
// it on every refresh.
QPalette FeetFormValuePalette(const QColor& text)
{
    QPalette palette;
    struct Role {
        QPalette::ColorRole role;
        QColor active;
        QColor disabled;
        QColor inactive;
    };
    // Grey is the disabled colour of the three text roles. Midlight differs only in its active
    // shade, and every other role has one colour in all groups.
    const QColor grey(128, 128, 128);
    // Each row gives one role its colours for the Active, Disabled and Inactive groups, in the
    // field order the loop below reads.
    const Role roles[] = {
        { QPalette::WindowText, text, grey, text },
        { QPalette::Button, QColor(200, 196, 174), QColor(200, 196, 174), QColor(200, 196, 174) },
        { QPalette::Light, QColor(255, 255, 255), QColor(255, 255, 255), QColor(255, 255, 255) },
        { QPalette::Midlight, QColor(227, 225, 214), QColor(230, 226, 200), QColor(230, 226, 200) },
        { QPalette::Dark, QColor(100, 98, 87), QColor(100, 98, 87), QColor(100, 98, 87) },
        { QPalette::Mid, QColor(133, 131, 116), QColor(133, 131, 116), QColor(133, 131, 116) },
        { QPalette::Text, QColor(0, 0, 0), grey, QColor(0, 0, 0) },
        { QPalette::BrightText, QColor(255, 255, 255), QColor(255, 255, 255), QColor(255, 255, 255) },
        { QPalette::ButtonText, QColor(0, 0, 0), grey, QColor(0, 0, 0) },
        { QPalette::Base, QColor(255, 255, 255), QColor(255, 255, 255), QColor(255, 255, 255) },
        { QPalette::Window, QColor(207, 207, 176), QColor(207, 207, 176), QColor(207, 207, 176) },
        { QPalette::Shadow, QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0) },
        { QPalette::Highlight, QColor(0, 0, 128), QColor(0, 0, 128), QColor(0, 0, 128) },
        { QPalette::HighlightedText, QColor(255, 255, 255), QColor(255, 255, 255), QColor(255, 255, 255) },
        { QPalette::Link, QColor(0, 0, 238), QColor(0, 0, 238), QColor(0, 0, 238) },
        { QPalette::LinkVisited, QColor(82, 24, 139), QColor(82, 24, 139), QColor(82, 24, 139) },
        { QPalette::AlternateBase, QColor(232, 232, 232), QColor(232, 232, 232), QColor(232, 232, 232) },
    };
    // Every listed role is set in all three groups; roles missing from the table keep what the
    // default-constructed QPalette holds.
    for (const Role& role : roles) {
        palette.setBrush(QPalette::Active, role.role, QBrush(role.active, Qt::SolidPattern));
        palette.setBrush(QPalette::Disabled, role.role, QBrush(role.disabled, Qt::SolidPattern));
        palette.setBrush(QPalette::Inactive, role.role, QBrush(role.inactive, Qt::SolidPattern));
    }
    return palette;
}

// Only the horizontal stretch can be chosen; the vertical stretch is always 0. The widget's
// current height-for-width flag is copied into the new policy, so replacing the policy leaves that
// flag as it was.
void FeetFormPolicy(QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical, int stretch = 0)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(stretch);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// T must be a QWidget type whose constructor takes the parent pointer. An empty QRect() is not
// valid, so widgets created with it keep their default geometry; this is how pages and widgets
// that go into layouts are made.
template <class T> T* FeetFormWidget(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    if (geometry.isValid())
        widget->setGeometry(geometry);
    return widget;
}

} // namespace

void Ui_CSHFeetResults::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1("CSHFeetResults"));
    const Qt::Alignment leftTop = Qt::AlignLeft | Qt::AlignTop;

    // A horizontal stretch of 5 gives the drawing the largest share of extra width when it is
    // placed in a layout.
    m_pFeetResults = FeetFormWidget<CSHFeetResultsControl>(form, "m_pFeetResults", QRect(20, 80, 351, 111));
    FeetFormPolicy(m_pFeetResults, QSizePolicy::Expanding, QSizePolicy::Expanding, 5);
    m_pModeWidgets = FeetFormWidget<QStackedWidget>(form, "m_pModeWidgets", QRect(360, 40, 51, 61));
    FeetFormPolicy(m_pModeWidgets, QSizePolicy::Minimum, QSizePolicy::Preferred);
    // The two mode pages start without a parent and are added in stack order: index 0 holds the
    // status widget and index 1 the targets icon.
    laserstatus = FeetFormWidget<QWidget>(nullptr, "laserstatus", QRect());
    vboxLayout = new QVBoxLayout(laserstatus);
    // Zero spacing and margins let the page's single child fill the whole page.
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QString::fromLatin1("vboxLayout"));
    m_pLaserStatus = FeetFormWidget<CJXMiniLaserStatusWidget>(laserstatus, "m_pLaserStatus", QRect());
    FeetFormPolicy(m_pLaserStatus, QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pLaserStatus->setAlignment(leftTop);
    vboxLayout->addWidget(m_pLaserStatus);
    // addWidget reparents the page to the stack, which then owns it and deletes it with itself.
    m_pModeWidgets->addWidget(laserstatus);
    targeticon = FeetFormWidget<QWidget>(nullptr, "targeticon", QRect());
    vboxLayout1 = new QVBoxLayout(targeticon);
    vboxLayout1->setSpacing(0);
    vboxLayout1->setContentsMargins(0, 0, 0, 0);
    vboxLayout1->setObjectName(QString::fromLatin1("vboxLayout1"));
    m_pLTargetsIcon = FeetFormWidget<QLabel>(targeticon, "m_pLTargetsIcon", QRect());
    m_pLTargetsIcon->setAlignment(leftTop);
    vboxLayout1->addWidget(m_pLTargetsIcon);
    m_pModeWidgets->addWidget(targeticon);

    m_pLAngleIcon = FeetFormWidget<QLabel>(form, "m_pLAngleIcon", QRect(10, 10, 28, 31));
    FeetFormPolicy(m_pLAngleIcon, QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_pLAngleIcon->setAlignment(leftTop);
    m_pLOrientation = FeetFormWidget<QLabel>(form, "m_pLOrientation", QRect(10, 40, 28, 31));
    m_pLOrientation->setAlignment(leftTop);
    m_pLSmiley = FeetFormWidget<QLabel>(form, "m_pLSmiley", QRect(170, 10, 51, 51));
    m_pLSmiley->setAlignment(leftTop);
    m_pLOffsetIcon = FeetFormWidget<QLabel>(form, "m_pLOffsetIcon", QRect(214, 10, 31, 31));
    FeetFormPolicy(m_pLOffsetIcon, QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_pLOffsetIcon->setAlignment(leftTop);
    m_pLAngleValue = FeetFormWidget<QLabel>(form, "m_pLAngleValue", QRect(44, 10, 118, 31));
    FeetFormPolicy(m_pLAngleValue, QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    // The angle value gets dark green text (0, 85, 0) and the offset value gets dark red (170, 0,
    // 0); each call builds a fresh palette.
    m_pLAngleValue->setPalette(FeetFormValuePalette(QColor(0, 85, 0)));
    m_pLAngleValue->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pLTargetIconLarge = FeetFormWidget<QLabel>(form, "m_pLTargetIconLarge", QRect(170, 50, 54, 41));
    m_pLTargetIconLarge->setAlignment(leftTop);

    // In the results stack, index 0 (page) holds four values and index 1 (page_2) holds the two
    // arrow and value pairs.
    m_pSWResults = FeetFormWidget<QStackedWidget>(form, "m_pSWResults", QRect(-1, 209, 411, 71));
    page = FeetFormWidget<QWidget>(nullptr, "page", QRect());
    m_pLLeft1Value = FeetFormWidget<CJXLabelWithBackground>(page, "m_pLLeft1Value", QRect(20, 0, 640, 480));
    m_pLLeft2Value = FeetFormWidget<CJXLabelWithBackground>(page, "m_pLLeft2Value", QRect(100, 0, 640, 480));
    m_pLRight1Value = FeetFormWidget<CJXLabelWithBackground>(page, "m_pLRight1Value", QRect(180, 0, 640, 480));
    m_pLRight2Value = FeetFormWidget<CJXLabelWithBackground>(page, "m_pLRight2Value", QRect(290, 10, 640, 480));
    // The CJXLabelWithBackground pointers are cast to QLabel* so that the braced list has a single
    // element type. All four values get the Ignored policy and centred text.
    for (QLabel* label : { static_cast<QLabel*>(m_pLLeft1Value), static_cast<QLabel*>(m_pLLeft2Value),
             static_cast<QLabel*>(m_pLRight1Value), static_cast<QLabel*>(m_pLRight2Value) }) {
        FeetFormPolicy(label, QSizePolicy::Ignored, QSizePolicy::Ignored);
        label->setAlignment(Qt::AlignCenter);
    }
    m_pSWResults->addWidget(page);
    page_2 = FeetFormWidget<QWidget>(nullptr, "page_2", QRect());
    m_pLLeftArrow = FeetFormWidget<CJXLabelWithBackground>(page_2, "m_pLLeftArrow", QRect(0, 0, 61, 31));
    m_pLLeftArrow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pLLeftValue = FeetFormWidget<CJXLabelWithBackground>(page_2, "m_pLLeftValue", QRect(50, 0, 111, 41));
    m_pLLeftValue->setAlignment(Qt::AlignCenter);
    m_pLRightArrow = FeetFormWidget<CJXLabelWithBackground>(page_2, "m_pLRightArrow", QRect(190, 0, 71, 41));
    m_pLRightArrow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pLRightValue = FeetFormWidget<CJXLabelWithBackground>(page_2, "m_pLRightValue", QRect(273, 10, 111, 31));
    m_pLRightValue->setAlignment(Qt::AlignCenter);
    m_pSWResults->addWidget(page_2);

    m_pLArrowUp = FeetFormWidget<QLabel>(form, "m_pLArrowUp", QRect(240, 50, 57, 17));
    // MinimumExpanding treats the size hint as the least width in a layout while letting the
    // offset value take extra space.
    m_pLOffsetValue = FeetFormWidget<QLabel>(form, "m_pLOffsetValue", QRect(241, 10, 173, 31));
    FeetFormPolicy(m_pLOffsetValue, QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    m_pLOffsetValue->setPalette(FeetFormValuePalette(QColor(170, 0, 0)));
    m_pLOffsetValue->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The four tolerance labels stand in one column at x 380, 20 pixels apart from y 80 to 140.
    m_pLTolerance1 = FeetFormWidget<QLabel>(form, "m_pLTolerance1", QRect(380, 80, 41, 41));
    m_pLTolerance2 = FeetFormWidget<QLabel>(form, "m_pLTolerance2", QRect(380, 100, 41, 41));
    m_pLTolerance3 = FeetFormWidget<QLabel>(form, "m_pLTolerance3", QRect(380, 120, 41, 41));
    m_pLTolerance4 = FeetFormWidget<QLabel>(form, "m_pLTolerance4", QRect(380, 140, 41, 41));
    for (QLabel* label : { m_pLTolerance1, m_pLTolerance2, m_pLTolerance3, m_pLTolerance4 })
        label->setAlignment(leftTop);
    m_pLThermalGrowth = FeetFormWidget<QLabel>(form, "m_pLThermalGrowth", QRect(190, 20, 28, 31));
    FeetFormPolicy(m_pLThermalGrowth, QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_pLThermalGrowth->setAlignment(leftTop);
    m_pLCouplingSelection = FeetFormWidget<QLabel>(form, "m_pLCouplingSelection", QRect(20, 110, 221, 101));

    // retranslateUi needs every label to exist. The resize then makes the form at least 419 by 250
    // pixels, or larger if its minimum size hint asks for more.
    retranslateUi(form);
    form->resize(QSize(419, 250).expandedTo(form->minimumSizeHint()));
    // Both stacks start on index 1, which is the targets icon page and page_2. These indexes exist
    // only because both pages of each stack were added above; a QStackedWidget ignores an index
    // that is out of range.
    m_pModeWidgets->setCurrentIndex(1);
    m_pSWResults->setCurrentIndex(1);
    // Runs after every object name is set, so slots named on_<object>_<signal> can find their
    // senders.
    QMetaObject::connectSlotsByName(form);
}

// Each text is looked up under the context CSHFeetResults, so this form's translations are keyed
// by that string together with the source text.
void Ui_CSHFeetResults::retranslateUi(QWidget* form)
{
    const char* const context = "CSHFeetResults";
    form->setWindowTitle(QApplication::translate(context, "Feet results", nullptr));
    // The status widget starts with no text.
    m_pLaserStatus->setText(QString());
    m_pLTargetsIcon->setText(QApplication::translate(context, "(+)", nullptr));
    m_pLAngleIcon->setText(QApplication::translate(context, "(+)", nullptr));
    m_pLOrientation->setText(QApplication::translate(context, "(V/H)", nullptr));
    m_pLSmiley->setText(QApplication::translate(context, ":-)", nullptr));
    m_pLOffsetIcon->setText(QApplication::translate(context, "(-)", nullptr));
    m_pLAngleValue->setText(QApplication::translate(context, "(0,02)", nullptr));
    m_pLTargetIconLarge->setText(QApplication::translate(context, "(+)", nullptr));
    // The four values on page share one translated sample text, so a single translation entry
    // serves all four.
    for (QLabel* label : { static_cast<QLabel*>(m_pLLeft1Value), static_cast<QLabel*>(m_pLLeft2Value),
             static_cast<QLabel*>(m_pLRight1Value), static_cast<QLabel*>(m_pLRight2Value) })
        label->setText(QApplication::translate(context, "(0.01)", nullptr));
    m_pLLeftArrow->setText(QApplication::translate(context, "(^)", nullptr));
    m_pLLeftValue->setText(QApplication::translate(context, "TextLabel", nullptr));
    m_pLRightArrow->setText(QApplication::translate(context, "(^)", nullptr));
    m_pLRightValue->setText(QApplication::translate(context, "TextLabel", nullptr));
    m_pLArrowUp->setText(QApplication::translate(context, "ArrowUp", nullptr));
    m_pLOffsetValue->setText(QApplication::translate(context, "(-0,08)", nullptr));
    for (QLabel* label : { m_pLTolerance1, m_pLTolerance2, m_pLTolerance3, m_pLTolerance4 })
        label->setText(QApplication::translate(context, ":)", nullptr));
    m_pLThermalGrowth->setText(QApplication::translate(context, "(+)", nullptr));
    m_pLCouplingSelection->setText(QApplication::translate(context, "(cpl)", nullptr));
}
