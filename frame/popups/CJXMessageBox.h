#pragma once

#include "frame/popups/CJXModalWindow.h"

#include <QList>
#include <QPixmap>
#include <QString>

class QLabel;
class QTimer;

// The modal message box: icon, text and answer options, one of them the
// default, which also answers when the optional time-out runs out.
class CJXMessageBox : public CJXModalWindow {
    Q_OBJECT
public:
    enum EIcon : int { ICON_QUESTION = 0, ICON_INFORMATION = 1, ICON_WARNING = 2, ICON_STOP = 3 };
    enum EButton : int { BUTTON_OK = 0, BUTTON_CANCEL = 1, BUTTON_YES = 2, BUTTON_NO = 3, BUTTON_NONE = 9 };
    // Bit of a button that marks it as the default.
    static constexpr int DEFAULT_BUTTON_FLAG = 0x40;
    static constexpr int DEFAULT_TIMEOUT = 30;

    explicit CJXMessageBox(QWidget* parent);
    ~CJXMessageBox() override;

    void SetText(const QString& text);
    QString GetText() const;
    void SetIcon(const QPixmap& icon);
    // A null hint gives the usual hint naming the caption.
    void AddOption(int id, const QPixmap& icon, const QString& text, const QString& hint);
    void SetDefaultOption(int id) { m_iDefaultOption = id; }
    int GetDefaultOption() const { return m_iDefaultOption; }
    // Seconds; 0 or less: none.
    void SetTimeout(int seconds) { m_iTimeout = seconds; }
    int GetTimeout() const { return m_iTimeout; }
    QList<int> GetOptionIds() const;
    // Runs the box modally; the chosen option id.
    int Execute();

    static bool IsVisible() { return s_bVisible; }
    static QPixmap IconByType(EIcon type);
    static QPixmap IconByButton(EButton button);
    static QString TextByButton(EButton button);

    // Timeouts below 0 give DEFAULT_TIMEOUT.
    static int Show(QWidget* parent, EIcon icon, const QString& text, EButton button1, EButton button2,
        EButton button3, int timeout, bool consumeFunctionKeys, bool onlyTimeoutWorks);
    static int Info(QWidget* parent, const QString& text, int timeout, bool consumeFunctionKeys);
    static int Warn(QWidget* parent, const QString& text, int timeout, bool consumeFunctionKeys);
    static int YesNo(QWidget* parent, const QString& text, EButton defaultButton, int timeout);

    // Length of one countdown step in ms; tests shorten it.
    static int s_iTimeoutStepMs;

private slots:
    void slotTimeoutTimer();

private:
    struct Option {
        int id;
        QPixmap icon;
        QString text;
        QString hint;
    };

    QList<Option> m_options;
    int m_iDefaultOption = 0;
    int m_iTimeout = 0;
    int m_iStepsDone = 0;
    QTimer* m_pTimer = nullptr;
    QLabel* m_pLIcon = nullptr;
    QLabel* m_pLText = nullptr;
    bool m_bConsumeFunctionKeys = false;
    bool m_bOnlyTimeoutWorks = false;

    static bool s_bVisible;
};
