/*
 * Shows a popup with text, a picture area and an OK option list, and runs it modally until an
 * option, a hard key or the picture's own timing ends it. Each static Show builds a box on the
 * stack, adds the OK option, sets the picture (an animation, a still, or a start picture later
 * swapped for an end picture) and the text, then calls Execute. Execute skins the box, sizes list,
 * picture and text, centres the box and blocks in ModalExec. Frame, finish and single-shot timer
 * slots close the box with 0, and the timer slots act only while s_pImStillStanding still names
 * their box.
 */
#include "frame/popups/CJXMovieMessageBox.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPixmapBar.h"
#include "translate/CITranslator.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QMovie>
#include <QRect>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QtGlobal>

#include <cmath>

namespace {

// The box is laid out for, and centred in, a 320 by 240 area unless it is centred to its parent.
const int MOVIE_BOX_SCREEN_WIDTH = 320;
const int MOVIE_BOX_SCREEN_HEIGHT = 240;
const int MOVIE_BOX_MARGIN = 9;
const int MOVIE_BOX_SPACING = 6;
// String ids given to CITranslator::Str: the default option hint (taking the caption as its
// argument), the status bar message while the box runs, and the OK caption.
const int MOVIE_BOX_HINT_TEXT = 3050;
const int MOVIE_BOX_STATUS_TEXT = 3051;
const int MOVIE_BOX_OK_TEXT = 3052;
const long MOVIE_BOX_OK_PICTURE = 0x4003004;
const int MOVIE_BOX_TEXT_FLAGS = Qt::AlignLeft | Qt::TextWordWrap;

// Width and height of a block three times as wide as high holding the
// label's text at its current size.
QSize MovieBoxThreeToOne(const QLabel* label)
{
    const QRect bounds = QFontMetrics(label->font())
                             .boundingRect(QRect(0, 0, label->width(), label->height()), MOVIE_BOX_TEXT_FLAGS,
                                 label->text());
    // Example: a 300 by 20 text gives area 6000, so h = ceil(sqrt(2000)) = 45 and w = 135.
    const double area = double(bounds.width()) * double(bounds.height());
    const int h = int(std::ceil(std::sqrt(area / 3.0)));
    const int w = int(std::ceil(h * 3.0));
    return QSize(w, h);
}

} // namespace

void Ui_CJXMovieMessageBox::setupUi(QWidget* CJXMovieMessageBox)
{
    if (CJXMovieMessageBox->objectName().isEmpty())
        CJXMovieMessageBox->setObjectName(QStringLiteral("CJXMovieMessageBox"));
    vboxLayout = new QVBoxLayout(CJXMovieMessageBox);
    vboxLayout->setSpacing(MOVIE_BOX_SPACING);
    vboxLayout->setContentsMargins(MOVIE_BOX_MARGIN, MOVIE_BOX_MARGIN, MOVIE_BOX_MARGIN, MOVIE_BOX_MARGIN);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout1 = new QVBoxLayout();
    vboxLayout1->setSpacing(MOVIE_BOX_SPACING);
    vboxLayout1->setContentsMargins(0, 0, 0, 0);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    m_pLText = new QLabel(CJXMovieMessageBox);
    m_pLText->setObjectName(QStringLiteral("m_pLText"));
    m_pLText->setWordWrap(true);
    vboxLayout1->addWidget(m_pLText);
    m_pLMovie = new QLabel(CJXMovieMessageBox);
    m_pLMovie->setObjectName(QStringLiteral("m_pLMovie"));
    m_pLMovie->setWordWrap(true);
    vboxLayout1->addWidget(m_pLMovie);
    vboxLayout->addLayout(vboxLayout1);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    spacerItem = new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout->addItem(spacerItem);
    m_pLWList = new CJXListWidget(CJXMovieMessageBox);
    m_pLWList->setObjectName(QStringLiteral("m_pLWList"));
    hboxLayout->addWidget(m_pLWList);
    spacerItem1 = new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout->addItem(spacerItem1);
    vboxLayout->addLayout(hboxLayout);
    retranslateUi(CJXMovieMessageBox);
}

void Ui_CJXMovieMessageBox::retranslateUi(QWidget* CJXMovieMessageBox)
{
    CJXMovieMessageBox->setWindowTitle(QStringLiteral("Form"));
    m_pLText->setText(QStringLiteral("Txt"));
}

bool CJXMovieMessageBox::s_bVisible = false;
QPointer<CJXMovieMessageBox> CJXMovieMessageBox::s_pImStillStanding;

CJXMovieMessageBox::CJXMovieMessageBox(QWidget* parent)
    : CJXPopUp(parent)
{
    // The newest box replaces any older one here, so end-picture and close timers left by a closed
    // box find another box and do nothing.
    s_pImStillStanding = this;
    setupUi(this);
    setFocusProxy(m_pLWList);
    m_bCenterToParent = false;
    m_bConsumeFunctionKeys = false;
    m_pLWList->setFont(CDSDisplayScheme::GetFont(10));
    m_pLText->setFont(CDSDisplayScheme::GetFont(10));
    setMaximumSize(MOVIE_BOX_SCREEN_WIDTH, MOVIE_BOX_SCREEN_HEIGHT);
    connect(m_pLWList, &CJXListWidget::signalItemActivated, this, &CJXMovieMessageBox::slotItemActivated);
}

CJXMovieMessageBox::~CJXMovieMessageBox()
{
    s_pImStillStanding = nullptr;
}

void CJXMovieMessageBox::SetMovie(QMovie* movie)
{
    if (!m_pLMovie || !movie)
        return;
    m_pLMovie->setMovie(movie);
    movie->start();
    m_iLastFrame = -1;
    connect(movie, &QMovie::frameChanged, this, &CJXMovieMessageBox::slotFrameCounter);
}

void CJXMovieMessageBox::SetPixmap(const QPixmap& pixmap)
{
    m_pLMovie->setPixmap(pixmap);
}

void CJXMovieMessageBox::SetEndPixmap(const QPixmap& pixmap, int endPixmapDelay, int closeDelay)
{
    m_endPixmap = pixmap;
    m_iEndPixmapDelay = endPixmapDelay;
    m_iCloseDelay = closeDelay;
    // Delays are seconds. With 0 or below no timer starts, so the end picture never shows and,
    // because the close timer starts only from slotShowEndPixture, the box never closes by itself.
    if (m_iEndPixmapDelay > 0)
        QTimer::singleShot(m_iEndPixmapDelay * 1000, this, &CJXMovieMessageBox::slotShowEndPixture);
}

void CJXMovieMessageBox::SetText(const QString& text)
{
    m_pLText->setText(text);
}

void CJXMovieMessageBox::AddOption(int id, const QPixmap& icon, const QString& text, const QString& hint)
{
    CJXOptionListItem& item = m_options.AddItem(id, text, QIcon(icon), nullptr, 0, -1);
    // Only a null hint is replaced; an empty but non-null hint stays empty.
    item.m_strHint = hint.isNull() ? CITranslator::Str(MOVIE_BOX_HINT_TEXT).arg(text) : hint;
}

int CJXMovieMessageBox::Execute()
{
    s_bVisible = true;
    // The skin sets the contents margins, which MinimumSize reads below, so it must come before
    // the size is computed.
    m_bSkinLoaded = SetupSkin();
    m_pLWList->SetContent(m_options, Qt::Vertical);
    m_pLWList->SetSelectedItem(0);
    CJXPixmapBar selection;
    selection.LoadYellowSelectionFrame();
    m_pLWList->SetSelectionFrame(selection);
    const QSize content = m_pLWList->GetContentSize();
    // The list never grows wider than the picture area; its height is the full content height.
    m_pLWList->setFixedSize(qMin(content.width(), MAX_PICTURE_WIDTH), content.height());
    m_pLWList->StretchContent();

    QSize picture;
    if (QMovie* movie = m_pLMovie->movie())
        picture = movie->currentPixmap().size();
    else if (const QPixmap* pixmap = m_pLMovie->pixmap())
        picture = pixmap->size();
    // With no movie, or with a null or empty picture, the picture label keeps the full 290 by 100
    // area.
    if (picture.isValid() && !picture.isEmpty())
        m_pLMovie->setFixedSize(
            qMin(picture.width(), MAX_PICTURE_WIDTH), qMin(picture.height(), MAX_PICTURE_HEIGHT));
    else
        m_pLMovie->setFixedSize(MAX_PICTURE_WIDTH, MAX_PICTURE_HEIGHT);
    // The text column is as wide as the wider of picture and list, so word wrap in MinimumSize
    // measures against that width.
    m_pLText->setFixedWidth(qMax(m_pLMovie->width(), m_pLWList->width()));

    setMaximumSize(MOVIE_BOX_SCREEN_WIDTH, MOVIE_BOX_SCREEN_HEIGHT);
    layout()->invalidate();
    layout()->activate();
    // The layout is settled first so the label sizes read by MinimumSize are current.
    setFixedSize(MinimumSize());
    QWidget* owner = parentWidget();
    // Example: a 200 by 150 box without parent centring moves to (60, 45) within the 320 by 240
    // area.
    if (m_bCenterToParent && owner)
        move((owner->width() - width()) / 2, (owner->height() - height()) / 2);
    else
        move((MOVIE_BOX_SCREEN_WIDTH - width()) / 2, (MOVIE_BOX_SCREEN_HEIGHT - height()) / 2);
    updateGeometry();
    setFocusProxy(m_pLWList);
    CJXStatusBarWidget::AddMessage(CITranslator::Str(MOVIE_BOX_STATUS_TEXT));
    // The status bar shows the box's message only while ModalExec runs and is restored afterwards,
    // whatever the result.
    const int result = ModalExec();
    CJXStatusBarWidget::RestoreMessage();
    s_bVisible = false;
    return result;
}

QSize CJXMovieMessageBox::MinimumSize() const
{
    const int margin = MOVIE_BOX_MARGIN;
    const int spacing = MOVIE_BOX_SPACING;
    m_pLWList->setFont(CDSDisplayScheme::GetFont(10));
    m_pLText->setFont(CDSDisplayScheme::GetFont(10));
    // The font is reset to size 10 on every call, so a previous fall back to size 9 does not
    // stick.
    QSize block = MovieBoxThreeToOne(m_pLText);
    const int available = MOVIE_BOX_SCREEN_WIDTH - 2 * margin - spacing;
    QRect text;
    // If the three-to-one block does not fit the screen width less margins and spacing, both list
    // and text drop to font size 9 and the text is measured again in a block narrowed by the same
    // margins, at least 1 pixel wide.
    if (block.width() <= available) {
        text = QFontMetrics(m_pLText->font())
                   .boundingRect(
                       QRect(0, 0, block.width(), block.height()), MOVIE_BOX_TEXT_FLAGS, m_pLText->text());
    } else {
        m_pLWList->setFont(CDSDisplayScheme::GetFont(9));
        m_pLText->setFont(CDSDisplayScheme::GetFont(9));
        block = MovieBoxThreeToOne(m_pLText);
        text = QFontMetrics(m_pLText->font())
                   .boundingRect(QRect(0, 0, qMax(1, block.width() - 2 * margin - spacing), block.height()),
                       MOVIE_BOX_TEXT_FLAGS, m_pLText->text());
    }
    // The label never shrinks here; 5 pixels are added below the measured text.
    m_pLText->setFixedHeight(qMax(m_pLText->height(), text.height() + 5));
    const QMargins frame = contentsMargins();
    // Width adds the frame margins, the box margins and one spacing to the wider of text and
    // picture; height stacks text, picture and list.
    const int width
        = frame.left() + frame.right() + 2 * margin + spacing + qMax(m_pLText->width(), m_pLMovie->width());
    const int height = frame.top() + frame.bottom() + 2 * margin + spacing + m_pLText->height()
        + m_pLMovie->height() + m_pLWList->height();
    return QSize(width, height);
}

bool CJXMovieMessageBox::SetupSkin()
{
    m_frame.LoadWhitePopupFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

void CJXMovieMessageBox::slotFrameCounter(int a_iFrame)
{
    QMovie* movie = m_pLMovie->movie();
    if (!movie)
        return;
    // Frames are counted while their number rises or repeats; a lower number means the animation
    // wrapped. Example: after frames 0 to 11 a frame 0 arrives, so the movie stops on frame 11 and
    // the box ends with 0.
    if (m_iLastFrame <= a_iFrame) {
        m_iLastFrame = a_iFrame;
        return;
    }
    // Wrapped back to the start: played once, keep the last picture.
    movie->stop();
    movie->jumpToFrame(m_iLastFrame);
    ModalExit(0);
}

void CJXMovieMessageBox::slotMovieEnd()
{
    if (s_pImStillStanding == this)
        ModalExit(0);
}

void CJXMovieMessageBox::slotShowEndPixture()
{
    // Runs only for the newest box still alive with its picture label; only then does the close
    // timer start.
    if (s_pImStillStanding != this || !m_pLMovie)
        return;
    m_pLMovie->setPixmap(m_endPixmap);
    if (m_iCloseDelay > 0)
        QTimer::singleShot(m_iCloseDelay * 1000, this, &CJXMovieMessageBox::slotMovieEnd);
}

void CJXMovieMessageBox::slotItemActivated(int a_iIndex)
{
    // Indexes outside the option list are ignored and the box keeps running.
    if (a_iIndex < 0 || a_iIndex >= m_options.m_items.size())
        return;
    ModalExit(m_options.m_items.at(a_iIndex).m_iId);
}

// Joystick keys are reported as used without acting, so only an option or a hard key ends the box.
bool CJXMovieMessageBox::OnJoystick(int)
{
    return true;
}

bool CJXMovieMessageBox::OnNumericKey(int)
{
    return true;
}

bool CJXMovieMessageBox::OnHardKey(int key)
{
    // Hard keys end the box as in CJXMessageBox: -2 for a function key, -1 for any other key.
    return CJXMessageBox::ExitOnHardKey(*this, key, m_bConsumeFunctionKeys);
}

void CJXMovieMessageBox::AddOkOption(CJXMovieMessageBox& box)
{
    // The OK option has id 0, the same result the animation end and the close delay give.
    box.AddOption(0, CDSDisplayScheme::GetPixmap(MOVIE_BOX_OK_PICTURE), CITranslator::Str(MOVIE_BOX_OK_TEXT),
        QString());
}

int CJXMovieMessageBox::Show(
    QWidget* parent, QMovie* movie, const QPixmap& pixmap, const QString& text, bool consumeFunctionKeys)
{
    CJXMovieMessageBox box(parent);
    AddOkOption(box);
    box.m_bConsumeFunctionKeys = consumeFunctionKeys;
    if (movie) {
        // Rewinding before SetMovie lets the frame counter see the animation from its start; the
        // finished signal also closes the box.
        movie->jumpToFrame(0);
        box.SetMovie(movie);
        connect(movie, &QMovie::finished, &box, &CJXMovieMessageBox::slotMovieEnd);
    } else {
        box.SetPixmap(pixmap);
    }
    box.SetText(text);
    return box.Execute();
}

int CJXMovieMessageBox::Show(
    QWidget* parent, const QPixmap& pixmap, const QString& text, bool consumeFunctionKeys)
{
    CJXMovieMessageBox box(parent);
    AddOkOption(box);
    box.m_bConsumeFunctionKeys = consumeFunctionKeys;
    box.SetPixmap(pixmap);
    box.SetText(text);
    return box.Execute();
}

// The box opens on startPixmap, shows endPixmap after endPixmapDelay seconds and closes closeDelay
// seconds after that.
int CJXMovieMessageBox::Show(QWidget* parent, const QPixmap& startPixmap, int endPixmapDelay,
    const QPixmap& endPixmap, int closeDelay, const QString& text, bool consumeFunctionKeys)
{
    CJXMovieMessageBox box(parent);
    AddOkOption(box);
    box.m_bConsumeFunctionKeys = consumeFunctionKeys;
    box.SetPixmap(startPixmap);
    box.SetEndPixmap(endPixmap, endPixmapDelay, closeDelay);
    box.SetText(text);
    return box.Execute();
}
