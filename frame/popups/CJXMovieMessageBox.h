#pragma once

#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXPopUp.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

class CJXListWidget;
class QHBoxLayout;
class QLabel;
class QMovie;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The movie message box's form, as the form compiler writes it.
class Ui_CJXMovieMessageBox {
public:
    QVBoxLayout* vboxLayout = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QLabel* m_pLText = nullptr;
    QLabel* m_pLMovie = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    CJXListWidget* m_pLWList = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

    void setupUi(QWidget* CJXMovieMessageBox);
    void retranslateUi(QWidget* CJXMovieMessageBox);
};

namespace Ui {
class CJXMovieMessageBox : public Ui_CJXMovieMessageBox { };
} // namespace Ui

// A message box with a picture area above its OK option: an animation
// played once, a still picture, or a start picture replaced by an end
// picture after a delay. It closes by itself when the animation has played
// through or the end picture has been shown long enough.
class CJXMovieMessageBox : public CJXPopUp, public Ui::CJXMovieMessageBox {
    Q_OBJECT
public:
    static constexpr int MAX_PICTURE_WIDTH = 290;
    static constexpr int MAX_PICTURE_HEIGHT = 100;

    explicit CJXMovieMessageBox(QWidget* parent);
    ~CJXMovieMessageBox() override;

    void SetMovie(QMovie* movie);
    void SetPixmap(const QPixmap& pixmap);
    // Delays in seconds; 0 or below: that step never comes.
    void SetEndPixmap(const QPixmap& pixmap, int endPixmapDelay, int closeDelay);
    void SetText(const QString& text);
    // A null hint gives the usual hint naming the caption.
    void AddOption(int id, const QPixmap& icon, const QString& text, const QString& hint);
    void SetCenterToParentEnabled(bool enabled) { m_bCenterToParent = enabled; }
    static bool IsVisible() { return s_bVisible; }
    // 0 for OK and for the end of the animation or close delay, -2 for a
    // function key, -1 for any other key.
    int Execute();

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    bool SetupSkin() override;
    QSize MinimumSize() const override;

    static int Show(
        QWidget* parent, QMovie* movie, const QPixmap& pixmap, const QString& text, bool consumeFunctionKeys);
    static int Show(QWidget* parent, const QPixmap& pixmap, const QString& text, bool consumeFunctionKeys);
    static int Show(QWidget* parent, const QPixmap& startPixmap, int endPixmapDelay, const QPixmap& endPixmap,
        int closeDelay, const QString& text, bool consumeFunctionKeys);

    // The newest box; timers of an older, closed box find it changed.
    static QPointer<CJXMovieMessageBox> s_pImStillStanding;

public slots:
    void slotItemActivated(int a_iIndex);
    void slotFrameCounter(int a_iFrame);
    void slotShowEndPixture();
    void slotMovieEnd();

private:
    static void AddOkOption(CJXMovieMessageBox& box);

    CJXOptionList m_options;
    bool m_bCenterToParent = false;
    bool m_bConsumeFunctionKeys = false;
    int m_iLastFrame = -1;
    QPixmap m_endPixmap;
    int m_iEndPixmapDelay = 2;
    int m_iCloseDelay = 2;

    static bool s_bVisible;
};
