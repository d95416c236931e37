#pragma once

#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXPopUp.h"

#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

class CJXListWidget;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QTimer;
class QVBoxLayout;
class QWidget;

// The message box's form, as the form compiler writes it.
class Ui_CJXMessageBox {
public:
    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* m_pLIcon = nullptr;
    QLabel* m_pLText = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QSpacerItem* spacerItem = nullptr;
    CJXListWidget* m_pLWList = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

    void setupUi(QWidget* CJXMessageBox);
    void retranslateUi(QWidget* CJXMessageBox);
};

namespace Ui {
class CJXMessageBox : public Ui_CJXMessageBox { };
} // namespace Ui

// The modal message box: icon, text and answer options, one of them the
// default, which also answers when the optional time-out runs out.
class CJXMessageBox : public CJXPopUp, public Ui::CJXMessageBox {
    Q_OBJECT
public:
    enum EIcon : int {
        ICON_QUESTION = 0,
        ICON_INFORMATION = 1,
        ICON_WARNING = 2,
        ICON_STOP = 3,
        ICON_WORKFLOW_ASSISTANT = 4,
        ICON_NONE = 5
    };
    enum EButton : int {
        BUTTON_OK = 0,
        BUTTON_CANCEL = 1,
        BUTTON_YES = 2,
        BUTTON_NO = 3,
        BUTTON_4 = 4,
        BUTTON_5 = 5,
        BUTTON_6 = 6,
        BUTTON_7 = 7,
        BUTTON_8 = 8,
        BUTTON_NONE = 9
    };
    // Bit of a button that marks it as the default.
    static constexpr int DEFAULT_BUTTON_FLAG = 0x40;
    static constexpr int DEFAULT_TIMEOUT = 30;
    // Room beside the options for the countdown suffix.
    static constexpr int TIMEOUT_MARGIN = 40;

    explicit CJXMessageBox(QWidget* parent);
    ~CJXMessageBox() override;

    void SetText(const QString& text);
    QString GetText() const;
    void SetIcon(const QPixmap& icon);
    // A null hint gives the usual hint naming the caption.
    void AddOption(int id, const QPixmap& icon, const QString& text, const QString& hint);
    void SetDefaultOption(int id) { m_iDefaultOption = id; }
    int GetDefaultOption() const { return m_iDefaultOption; }
    // The answer when the time runs out, where it must differ from the
    // preselected option; -1: the default option.
    void SetTimeoutOption(int id) { m_iTimeoutOption = id; }
    // What the box answers when its time runs out.
    int GetTimeoutAnswer() const { return m_iTimeoutOption >= 0 ? m_iTimeoutOption : m_iDefaultOption; }
    // Seconds; 0: none.
    void SetTimeout(int seconds) { m_iTimeout = seconds; }
    int GetTimeout() const { return m_iTimeout; }
    void SetOnlyTimeoutWorks(bool only) { m_bOnlyTimeoutWorks = only; }
    void SetCenterToParentEnabled(bool enabled) { m_bCenterToParent = enabled; }
    QList<int> GetOptionIds() const;
    const CJXOptionList& GetOptions() const { return m_options; }
    // Runs the box modally; the chosen option id, GetTimeoutAnswer when the
    // time ran out, -2 for a function key, -1 for any other key.
    int Execute();
    // Shows the seconds left in the caption of the option the time-out
    // answers; a negative count shows the plain caption.
    void UpdateTimeout(int secondsLeft);

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    // Also lays the text out in a block about three times as wide as high.
    QSize MinimumSize() const override;

    // Whether any box runs; one may run inside another.
    static bool IsVisible() { return s_iRunning > 0; }
    // Ends `box` for a hard key: -2 for a function key, -1 for any other;
    // whether the key is used up.
    static bool ExitOnHardKey(CJXModalWindow& box, int key, bool consumeFunctionKeys);

    static QPixmap IconByType(EIcon type);
    static QPixmap IconByButton(EButton button);
    static QString TextByButton(EButton button);

    // Timeouts below 0 give DEFAULT_TIMEOUT.
    static int Show(QWidget* parent, EIcon icon, const QString& text, EButton button1, EButton button2,
        EButton button3, int timeout, bool consumeFunctionKeys, bool onlyTimeoutWorks);
    static int Info(QWidget* parent, const QString& text, int timeout, bool consumeFunctionKeys);
    static int Warn(QWidget* parent, const QString& text, int timeout, bool consumeFunctionKeys);
    static int Panel(QWidget* parent, const QString& text, int timeout, bool onlyTimeoutWorks);
    static int YesNo(QWidget* parent, const QString& text, EButton defaultButton, int timeout);
    static int QuestionYesNoCancel(QWidget* parent, const QString& text, EButton defaultButton, int timeout);
    // The same, answering `timeoutButton` when the time runs out.
    static int QuestionYesNoCancel(
        QWidget* parent, const QString& text, EButton defaultButton, int timeout, EButton timeoutButton);
    static int WorkflowAssistantYesNo(
        QWidget* parent, const QString& text, EButton defaultButton, int timeout);
    static int OkCancel(QWidget* parent, const QString& text, EButton defaultButton, int timeout);
    static int QuestionYesNo(QWidget* parent, const QString& text, int yesPicture, const QString& yesText,
        int noPicture, const QString& noText, EButton defaultButton, int timeout);
    static int WarningYesNo(QWidget* parent, const QString& text, int yesPicture, const QString& yesText,
        int noPicture, const QString& noText, EButton defaultButton, int timeout);
    static int GeneralYesNoMessageBox(QWidget* parent, EIcon icon, const QString& text, int yesPicture,
        const QString& yesText, int noPicture, const QString& noText, EButton defaultButton, int timeout);

    // Length of one countdown second in ms; tests shorten it.
    static int s_iTimeoutStepMs;

private slots:
    void slotItemActivated(int a_iIndex);
    void slotSelectionChanged();
    void slotTimeoutTimer();

private:
    static int ShowWithDefault(QWidget* parent, EIcon icon, const QString& text,
        const QList<EButton>& buttons, EButton defaultButton, int timeout);

    CJXOptionList m_options;
    int m_iDefaultOption = 0;
    int m_iTimeoutOption = -1;
    int m_iTimeout = 0;
    // Monotonic, so that setting the clock neither stretches nor ends a count.
    QElapsedTimer m_startTime;
    QTimer* m_pTimer = nullptr;
    bool m_bCenterToParent = false;
    bool m_bConsumeFunctionKeys = false;
    bool m_bOnlyTimeoutWorks = false;

    static int s_iRunning;
};
