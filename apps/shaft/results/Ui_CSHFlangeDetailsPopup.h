#pragma once

class QHBoxLayout;
class QLabel;
class QListWidget;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The flange details form: the flange picture beside the bolt list with a
// scroll mark above and below it.
class Ui_CSHFlangeDetailsPopup {
public:
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* m_pLFlange = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QLabel* m_pLArrowUp = nullptr;
    QListWidget* m_pLWBoltList = nullptr;
    QLabel* m_pLArrowDown = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CSHFlangeDetailsPopup : public Ui_CSHFlangeDetailsPopup { };
} // namespace Ui
