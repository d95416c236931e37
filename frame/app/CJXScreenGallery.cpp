#include "frame/app/CJXScreenGallery.h"

#include "frame/app/CJXLayoutCheck.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

// The time a window gets to settle (timers of its first drawing) before it
// is taken.
const int GALLERY_SETTLE_MS = 300;

QMap<int, std::function<void()>>& GalleryPreparations()
{
    static QMap<int, std::function<void()>> preparations;
    return preparations;
}

struct GalleryView {
    QString name;
    std::function<void(CJXWindow*)> show;
};

QMap<int, QVector<GalleryView>>& GalleryViews()
{
    static QMap<int, QVector<GalleryView>> views;
    return views;
}

QString GalleryArgument(const QStringList& arguments, const QString& name)
{
    const int at = arguments.indexOf(name);
    return at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// The texts of the popups and hints shown over the screen now.
QString GalleryShownTexts()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || qobject_cast<CJXWindow*>(widget) || widget->width() > 320 || widget->height() > 240)
            continue;
        for (QLabel* label : widget->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().simplified().isEmpty())
                texts << label->text().simplified();
    }
    return texts.join(QStringLiteral(" / "));
}

} // namespace

CJXScreenGallery::CJXScreenGallery(
    const QString& folder, const QString& document, const QVector<int>& ids, QObject* parent)
    : QObject(parent)
    , m_strFolder(folder)
    , m_strDocument(document)
    , m_Ids(ids)
{
}

QString CJXScreenGallery::FolderFromArguments(const QStringList& arguments)
{
    return GalleryArgument(arguments, QStringLiteral("-screens"));
}

QString CJXScreenGallery::DocumentFromArguments(const QStringList& arguments)
{
    return GalleryArgument(arguments, QStringLiteral("-document"));
}

void CJXScreenGallery::SetWindowPreparation(int id, std::function<void()> prepare)
{
    if (prepare)
        GalleryPreparations().insert(id, prepare);
    else
        GalleryPreparations().remove(id);
}

void CJXScreenGallery::AddWindowView(int id, const QString& view, std::function<void(CJXWindow*)> show)
{
    if (!show)
        return;
    QVector<GalleryView>& views = GalleryViews()[id];
    for (GalleryView& known : views) {
        if (known.name == view) {
            known.show = std::move(show);
            return;
        }
    }
    views.append(GalleryView { view, std::move(show) });
}

QMap<int, QString> CJXScreenGallery::WindowDocumentsFromArguments(const QStringList& arguments)
{
    QMap<int, QString> documents;
    for (int at = 0; at + 1 < arguments.size(); ++at) {
        if (arguments.at(at) != QLatin1String("-window-document"))
            continue;
        const QString& value = arguments.at(at + 1);
        const int equals = value.indexOf('=');
        bool ok = false;
        const int id = value.left(equals).toInt(&ok);
        if (equals > 0 && ok && equals + 1 < value.size())
            documents.insert(id, value.mid(equals + 1));
    }
    return documents;
}

QVector<int> CJXScreenGallery::WindowsFromArguments(const QStringList& arguments)
{
    QVector<int> ids;
    for (const QString& word : GalleryArgument(arguments, QStringLiteral("-windows")).split(',')) {
        bool ok = false;
        const int id = word.toInt(&ok);
        if (ok)
            ids << id;
    }
    if (ids.isEmpty())
        ids = CandidateIds();
    bool ok = false;
    const int after = GalleryArgument(arguments, QStringLiteral("-after")).toInt(&ok);
    if (ok) {
        QVector<int> later;
        for (const int id : qAsConst(ids))
            if (id > after)
                later << id;
        ids = later;
    }
    return ids;
}

QVector<int> CJXScreenGallery::CandidateIds()
{
    QVector<int> ids;
    for (int id = 0; id < 64; ++id)
        ids << id;
    for (int id = 30000; id <= 30020; ++id)
        ids << id;
    for (int id = 40000; id <= 40010; ++id)
        ids << id;
    return ids;
}

void CJXScreenGallery::Start()
{
    // Windows drawn without the document asked for would show what nobody
    // asked for: nothing is drawn, and the program ends with status 1.
    if (!m_strDocument.isEmpty()
        && !(CJXFileController::GetInstance() && CJXFileController::GetInstance()->Load(m_strDocument))) {
        std::fprintf(stderr, "%s: cannot load the document %s\n", qPrintable(QCoreApplication::applicationName()),
            qPrintable(m_strDocument));
        std::fflush(stderr);
        QApplication::exit(1);
        return;
    }
    QDir().mkpath(m_strFolder);
    m_iAt = -1;
    QTimer::singleShot(GALLERY_SETTLE_MS, this, &CJXScreenGallery::Next);
}

void CJXScreenGallery::Next()
{
    // A popup's own loop ends only when this call returns: the next window
    // opens after the code behind the popup has run, as after a user's key.
    // Once per window: a screen may open its popup again.
    if (CloseModals() && !m_bUnwinding) {
        m_bUnwinding = true;
        QTimer::singleShot(0, this, &CJXScreenGallery::Next);
        return;
    }
    m_bUnwinding = false;
    while (++m_iAt < m_Ids.size()) {
        const int id = m_Ids.at(m_iAt);
        // A window that shows only part of itself on the common document
        // gets one of its own; the next window has the common one again.
        CJXFileController* files = CJXFileController::GetInstance();
        if (files && m_WindowDocuments.contains(id)) {
            files->Load(m_WindowDocuments.value(id));
            m_bOwnDocumentLoaded = true;
        } else if (files && m_bOwnDocumentLoaded) {
            if (!m_strDocument.isEmpty())
                files->Load(m_strDocument);
            m_bOwnDocumentLoaded = false;
        }
        if (const std::function<void()> prepare = GalleryPreparations().value(id))
            prepare();
        CDSDisplayScheme::TakeShownPlaceholders();
        // Left behind when the program ends while opening the window.
        QFile opening(QDir(m_strFolder).filePath(QStringLiteral("opening")));
        if (opening.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            opening.write(QByteArray::number(id) + '\n');
            opening.close();
        }
        // The first window is open already.
        if (CJXWindowManager::GetTopWindowId() == id
            || (CJXWindowManager::SwitchTo(id, QVariant()) && CJXWindowManager::GetTopWindowId() == id)
            || OpenPast(id)) {
            m_iWindowId = id;
            QTimer::singleShot(GALLERY_SETTLE_MS, this, &CJXScreenGallery::Shoot);
            return;
        }
    }
    QFile::remove(QDir(m_strFolder).filePath(QStringLiteral("opening")));
    QApplication::exit(0);
}

bool CJXScreenGallery::OpenPast(int id)
{
    CJXWindowManager* manager = CJXWindowManager::s_pWindowManagerInstance;
    if (!manager)
        return false;
    // The program's navigation may lead elsewhere (another window first, a
    // window that shows the same in another form): the framework's own
    // switch opens the window itself.
    const int landed = CJXWindowManager::GetTopWindowId();
    const QString said = GalleryShownTexts();
    CloseModals();
    if (manager->CJXWindowManager::SwitchToMethod(id, QVariant(), -1) && CJXWindowManager::GetTopWindowId() == id)
        return true;
    // An id no factory knows is no window.
    if (!manager->GetWindowCache().Contains(id))
        return false;
    QString reason = landed != id && landed >= 0
        ? QStringLiteral("The program opens window %1 in its place; the window refuses to open on this document.").arg(landed)
        : QStringLiteral("The window refuses to open on this document.");
    const QString saidNow = GalleryShownTexts();
    if (!said.isEmpty() || !saidNow.isEmpty())
        reason += QStringLiteral(" It says: ") + (saidNow.isEmpty() ? said : saidNow);
    CloseModals();
    QFile refused(QDir(m_strFolder).filePath(QStringLiteral("refused.tsv")));
    if (refused.open(QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&refused);
        out.setCodec("UTF-8");
        out << id << '\t' << reason.simplified() << '\n';
    }
    return false;
}

bool CJXScreenGallery::CloseModals()
{
    // A window left open as a modal popup would hold the next switch.
    bool closed = false;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->close())
            break;
        closed = true;
    }
    // The framework's popups run loops of their own.
    for (QWidget* widget : QApplication::allWidgets()) {
        CJXModalWindow* popup = qobject_cast<CJXModalWindow*>(widget);
        if (popup && popup->IsModalWindowActive()) {
            popup->hide();
            popup->ModalExit(-1);
            closed = true;
        }
    }
    return closed;
}

void CJXScreenGallery::Shoot()
{
    CJXWindowManager* manager = CJXWindowManager::s_pWindowManagerInstance;
    CJXWindow* window = manager && manager->GetWindowCache().Contains(m_iWindowId)
        ? manager->GetWindowCache().Take(m_iWindowId)
        : nullptr;
    QString title;
    if (window) {
        window->repaint();
        if (window->GetTitleLabel())
            title = window->GetTitleLabel()->text();
    }
    // The screen as the display shows it.
    QStringList findings;
    QImage shot(320, 240, QImage::Format_RGB32);
    shot.fill(Qt::black);
    {
        QPainter painter(&shot);
        // Bottom to top: the screen's background, the window, then what
        // lies over it (status bar, menus, popups); other windows of the
        // cache stay below the window and are left out.
        QList<QWidget*> backgrounds;
        QList<QWidget*> overlays;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || widget == window || qobject_cast<CJXWindow*>(widget))
                continue;
            if (widget->width() > 320 || widget->height() > 240)
                backgrounds << widget;
            else
                overlays << widget;
        }
        QList<QWidget*> screen;
        if (window && window->isVisible())
            screen << window;
        screen << overlays;
        for (QWidget* widget : backgrounds + screen)
            widget->render(&painter, widget->geometry().topLeft());
        findings = CJXLayoutCheck::Check(screen);
    }
    const QString listed = m_iView < 0
        ? QString::number(m_iWindowId)
        : QStringLiteral("%1-%2").arg(m_iWindowId).arg(GalleryViews().value(m_iWindowId).at(m_iView).name);
    const QString file = QStringLiteral("window-%1.png").arg(listed);
    shot.save(QDir(m_strFolder).filePath(file), "png");
    QStringList placeholders;
    for (const unsigned long id : CDSDisplayScheme::TakeShownPlaceholders())
        placeholders << QFileInfo(CDSDisplayScheme::GetPixmapPath(long(id))).completeBaseName();
    QFile list(QDir(m_strFolder).filePath(QStringLiteral("windows.tsv")));
    if (list.open(QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&list);
        out.setCodec("UTF-8");
        out << listed << '\t' << title.simplified() << '\t' << file << '\t' << placeholders.join(',') << '\n';
    }
    // The layout check's findings, one line each.
    QFile found(QDir(m_strFolder).filePath(QStringLiteral("findings.tsv")));
    if (found.open(QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&found);
        out.setCodec("UTF-8");
        for (const QString& finding : qAsConst(findings))
            out << listed << '\t' << finding << '\n';
    }
    if (ShowNextView()) {
        QTimer::singleShot(GALLERY_SETTLE_MS, this, &CJXScreenGallery::Shoot);
        return;
    }
    m_iView = -1;
    QTimer::singleShot(0, this, &CJXScreenGallery::Next);
}

bool CJXScreenGallery::ShowNextView()
{
    const QVector<GalleryView> views = GalleryViews().value(m_iWindowId);
    if (m_iView + 1 >= views.size())
        return false;
    ++m_iView;
    CloseModals();
    CJXWindowManager* manager = CJXWindowManager::s_pWindowManagerInstance;
    CJXWindow* window = manager && manager->GetWindowCache().Contains(m_iWindowId)
        ? manager->GetWindowCache().Take(m_iWindowId)
        : nullptr;
    // A view before that left the window leaves the rest untaken: listed
    // as not opened.
    if (!window || CJXWindowManager::GetTopWindowId() != m_iWindowId) {
        QFile refused(QDir(m_strFolder).filePath(QStringLiteral("refused.tsv")));
        if (refused.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&refused);
            out.setCodec("UTF-8");
            for (int view = m_iView; view < views.size(); ++view)
                out << m_iWindowId << '-' << views.at(view).name << '\t'
                    << QStringLiteral("The window is no longer open for this view.") << '\n';
        }
        return false;
    }
    CDSDisplayScheme::TakeShownPlaceholders();
    views.at(m_iView).show(window);
    return true;
}
