/*
 * Builds the all-in-one results form in code and then lays it out again for the screens. setupUi
 * creates two framed rows per direction, each a value label with a sign label at its right edge.
 * It then adds the captions, the direction icons, the two CSHAllInOneControl drawings and the two
 * status icons at fixed pixel positions, and gives them their design texts through retranslateUi.
 * PlaceAllInOneWidgets has to run after setupUi, because it dereferences every widget pointer; it
 * moves most widgets, sets the captions' font and sets each drawing's direction.
 */
#include "apps/shaft/results/Ui_CSHAllInOneResults.h"

#include "apps/shaft/results/CSHAllInOneControl.h"
#include "basemodel/SCouplingResult.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QWidget>

namespace {

// The design-time palette of the value labels; the screens set their own.
QPalette AllInOneFormValuePalette()
{
    QPalette palette;
    const QBrush text(QColor(0, 85, 0, 255), Qt::SolidPattern);
    const QBrush base(QColor(255, 255, 255, 255), Qt::SolidPattern);
    const QBrush window(QColor(207, 207, 176, 255), Qt::SolidPattern);
    const QBrush disabledText(QColor(122, 121, 120, 255), Qt::SolidPattern);
    // Active and Inactive get identical brushes, so a value keeps its dark green text whether or
    // not the window has focus.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        palette.setBrush(group, QPalette::WindowText, text);
        palette.setBrush(group, QPalette::Base, base);
        palette.setBrush(group, QPalette::Window, window);
    }
    // Disabled text turns grey, and Base takes the window colour instead of white, so a disabled
    // value blends into the background.
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::Base, window);
    palette.setBrush(QPalette::Disabled, QPalette::Window, window);
    return palette;
}

// The label becomes a child of parent, and Qt deletes it together with that parent. The object
// name is set here because connectSlotsByName matches slots by that name.
QLabel* AllInOneFormLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

QFrame* AllInOneFormFrame(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(geometry);
    return frame;
}

} // namespace

void Ui_CSHAllInOneResults::setupUi(QWidget* form)
{
    // A name the form already has is kept; only an unnamed form gets the default one.
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1("CSHAllInOneResults"));
    // Built once and given to the four value labels, each of which keeps its own palette value.
    const QPalette valuePalette = AllInOneFormValuePalette();
    // Value labels sit at the left of their box and sign labels at the right; both are vertically
    // centred in the 31 pixel row.
    const Qt::Alignment leftCentred = Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment rightCentred = Qt::AlignTrailing | Qt::AlignRight | Qt::AlignVCenter;

    // Each row frame is 129 pixels wide: the value label takes x 0 to 94 and the sign label x 94
    // to 129, so the two never overlap.
    m_pFV1 = AllInOneFormFrame(form, "m_pFV1", QRect(10, 26, 129, 31));
    m_pFV1->setAutoFillBackground(false);
    m_pLVAngle = AllInOneFormLabel(m_pFV1, "m_pLVAngle", QRect(0, 0, 94, 31));
    m_pLVAngle->setPalette(valuePalette);
    m_pLVAngle->setAutoFillBackground(false);
    m_pLVIcon1 = AllInOneFormLabel(m_pFV1, "m_pLVIcon1", QRect(94, 0, 35, 31));
    m_pLVIcon1->setAlignment(rightCentred);

    m_pFV2 = AllInOneFormFrame(form, "m_pFV2", QRect(10, 60, 129, 31));
    m_pFV2->setFrameShape(QFrame::NoFrame);
    m_pLVIcon2 = AllInOneFormLabel(m_pFV2, "m_pLVIcon2", QRect(94, 0, 35, 31));
    m_pLVIcon2->setAlignment(rightCentred);
    m_pLVOffset = AllInOneFormLabel(m_pFV2, "m_pLVOffset", QRect(0, 0, 94, 31));
    m_pLVOffset->setPalette(valuePalette);
    m_pLVOffset->setAlignment(leftCentred);

    m_pFH2 = AllInOneFormFrame(form, "m_pFH2", QRect(6, 173, 129, 31));
    m_pFH2->setFrameShape(QFrame::NoFrame);
    m_pLHIcon2 = AllInOneFormLabel(m_pFH2, "m_pLHIcon2", QRect(94, 0, 35, 31));
    m_pLHIcon2->setAlignment(rightCentred);
    m_pLHOffset = AllInOneFormLabel(m_pFH2, "m_pLHOffset", QRect(0, 0, 94, 31));
    m_pLHOffset->setPalette(valuePalette);
    m_pLHOffset->setAutoFillBackground(false);
    m_pLHOffset->setAlignment(leftCentred);

    m_pFH1 = AllInOneFormFrame(form, "m_pFH1", QRect(6, 144, 129, 31));
    m_pFH1->setAutoFillBackground(false);
    m_pFH1->setFrameShape(QFrame::NoFrame);
    m_pLHIcon1 = AllInOneFormLabel(m_pFH1, "m_pLHIcon1", QRect(94, 0, 35, 31));
    m_pLHIcon1->setAlignment(rightCentred);
    m_pLHAngle = AllInOneFormLabel(m_pFH1, "m_pLHAngle", QRect(0, 0, 94, 31));
    m_pLHAngle->setPalette(valuePalette);
    m_pLHAngle->setFrameShape(QFrame::NoFrame);
    m_pLHAngle->setAlignment(leftCentred);

    m_pLVerticalResult = AllInOneFormLabel(form, "m_pLVerticalResult", QRect(30, 0, 111, 17));
    m_pLVerticalResult->setAlignment(leftCentred);
    m_pLVerticalIcon = AllInOneFormLabel(form, "m_pLVerticalIcon", QRect(0, 0, 20, 18));
    // One size policy object serves both direction icons, and only its height-for-width flag is
    // refreshed from each icon before it is applied.
    QSizePolicy iconPolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    iconPolicy.setHorizontalStretch(0);
    iconPolicy.setVerticalStretch(0);
    iconPolicy.setHeightForWidth(m_pLVerticalIcon->sizePolicy().hasHeightForWidth());
    m_pLVerticalIcon->setSizePolicy(iconPolicy);
    m_pLHorizontalResult = AllInOneFormLabel(form, "m_pLHorizontalResult", QRect(30, 120, 176, 17));
    m_pLHorizontalResult->setAlignment(leftCentred);
    m_pLHorizontalIcon = AllInOneFormLabel(form, "m_pLHorizontalIcon", QRect(0, 120, 21, 17));
    iconPolicy.setHeightForWidth(m_pLHorizontalIcon->sizePolicy().hasHeightForWidth());
    m_pLHorizontalIcon->setSizePolicy(iconPolicy);

    m_pAllInOneHorizontal = new CSHAllInOneControl(form);
    m_pAllInOneHorizontal->setObjectName(QString::fromLatin1("m_pAllInOneHorizontal"));
    m_pAllInOneHorizontal->setGeometry(QRect(140, 160, 171, 41));
    m_pLIconTargets = AllInOneFormLabel(form, "m_pLIconTargets", QRect(290, 10, 21, 17));
    m_pLIconThermal = AllInOneFormLabel(form, "m_pLIconThermal", QRect(270, 10, 21, 17));
    m_pAllInOneVertical = new CSHAllInOneControl(form);
    m_pAllInOneVertical->setObjectName(QString::fromLatin1("m_pAllInOneVertical"));
    m_pAllInOneVertical->setGeometry(QRect(140, 30, 171, 61));
    m_pAllInOneVertical->setAutoFillBackground(false);

    // Must follow the creation of every widget, because retranslateUi writes text into each of
    // them.
    retranslateUi(form);
    // expandedTo takes the larger width and the larger height, so the form is at least 320 by 240
    // pixels and grows if its minimum size hint is bigger.
    form->resize(QSize(320, 240).expandedTo(form->minimumSizeHint()));
    // Runs last, so that every object name exists when slots named on_<object>_<signal> are
    // matched.
    QMetaObject::connectSlotsByName(form);
}

void Ui_CSHAllInOneResults::retranslateUi(QWidget* form)
{
    const char* const context = "CSHAllInOneResults";
    form->setWindowTitle(QApplication::translate(context, "Form", nullptr));
    // One translated sample value fills all four value labels and one direction sample fills all
    // five icon labels, so each group needs a single translation entry.
    const QString value = QApplication::translate(context, "!-0.18", nullptr);
    for (QLabel* label : { m_pLVAngle, m_pLVOffset, m_pLHOffset, m_pLHAngle })
        label->setText(value);
    const QString vertical = QApplication::translate(context, "(V)", nullptr);
    for (QLabel* label : { m_pLVIcon1, m_pLVIcon2, m_pLHIcon2, m_pLHIcon1, m_pLVerticalIcon })
        label->setText(vertical);
    m_pLHorizontalIcon->setText(QApplication::translate(context, "(H)", nullptr));
    m_pLVerticalResult->setText(QApplication::translate(context, "Vertical label", nullptr));
    m_pLHorizontalResult->setText(QApplication::translate(context, "Horizontal label", nullptr));
    m_pLIconTargets->setText(QString());
    m_pLIconThermal->setText(QString());
}

void Ui_CSHAllInOneResults::PlaceAllInOneWidgets(QWidget* form, const QFont& captionFont)
{
    m_pLVerticalResult->setFont(captionFont);
    m_pLHorizontalResult->setFont(captionFont);
    m_pLVerticalResult->move(33, 28);
    m_pLHorizontalResult->move(33, 126);
    m_pLIconThermal->setFixedSize(18, 18);
    m_pLIconTargets->setFixedSize(18, 18);
    // Both 18 pixel icons are placed from the right edge, 2 pixels above the vertical caption. On
    // a 320 pixel wide form the thermal icon spans x 276 to 294 and the targets icon x 294 to 312,
    // and with the caption at y 28 both sit at y 26.
    m_pLIconThermal->move(form->width() - 44, m_pLVerticalResult->y() - 2);
    m_pLIconTargets->move(form->width() - 26, m_pLVerticalResult->y() - 2);
    // The rows keep a 32 pixel pitch (49 to 81 and 147 to 179), so each 31 pixel frame leaves a
    // one pixel gap. The horizontal pair now shares x 10 with the vertical pair.
    m_pFV1->move(10, 49);
    m_pFV2->move(10, 81);
    m_pFH1->move(10, 147);
    m_pFH2->move(10, 179);
    // The direction icons end above the first value box, the graphs start
    // right of the boxes' last column.
    m_pLVerticalIcon->setFixedSize(25, 24);
    m_pLHorizontalIcon->setFixedSize(25, 24);
    m_pLVerticalIcon->move(6, 25);
    m_pLHorizontalIcon->move(6, 123);
    // Each drawing starts 2 pixels above its caption (y 26 against 28, and 124 against 126) and,
    // at 174 pixels wide, reaches x 313.
    m_pAllInOneVertical->move(139, 26);
    m_pAllInOneHorizontal->move(139, 124);
    m_pAllInOneVertical->setFixedSize(174, 92);
    m_pAllInOneHorizontal->setFixedSize(174, 92);
    m_pAllInOneVertical->SetDirection(DIRECTION_Y);
    m_pAllInOneHorizontal->SetDirection(DIRECTION_X);
}
