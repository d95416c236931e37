#pragma once

class CSHAllInOneControl;
class QFont;
class QFrame;
class QLabel;
class QWidget;

// The all-in-one results form: per direction an angle row and an offset row
// with their sign pictures, a direction picture with its caption and the
// drawing of the two machines, and the targets and thermal-growth icons.
// The screens fill texts and pictures and place some widgets themselves.
class Ui_CSHAllInOneResults {
public:
    QFrame* m_pFV1 = nullptr;
    QLabel* m_pLVAngle = nullptr;
    QLabel* m_pLVIcon1 = nullptr;
    QFrame* m_pFV2 = nullptr;
    QLabel* m_pLVIcon2 = nullptr;
    QLabel* m_pLVOffset = nullptr;
    QFrame* m_pFH2 = nullptr;
    QLabel* m_pLHIcon2 = nullptr;
    QLabel* m_pLHOffset = nullptr;
    QFrame* m_pFH1 = nullptr;
    QLabel* m_pLHIcon1 = nullptr;
    QLabel* m_pLHAngle = nullptr;
    QLabel* m_pLVerticalResult = nullptr;
    QLabel* m_pLVerticalIcon = nullptr;
    QLabel* m_pLHorizontalResult = nullptr;
    QLabel* m_pLHorizontalIcon = nullptr;
    CSHAllInOneControl* m_pAllInOneHorizontal = nullptr;
    QLabel* m_pLIconTargets = nullptr;
    QLabel* m_pLIconThermal = nullptr;
    CSHAllInOneControl* m_pAllInOneVertical = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
    // Where both all-in-one screens put the rows, captions, icons and the two
    // drawings; the captions take the given font.
    void PlaceAllInOneWidgets(QWidget* form, const QFont& captionFont);
};

namespace Ui {
class CSHAllInOneResults : public Ui_CSHAllInOneResults { };
} // namespace Ui
