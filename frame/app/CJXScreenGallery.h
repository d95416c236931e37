#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CJXWindow;

// The program's screens as pictures, for looking at the artwork: started
// with "-screens FOLDER" (and "-document FILE" to load a document first;
// "-window-document ID=FILE" loads another one for that window alone), the
// program opens every window its factory knows, one after the other, writes
// each as FOLDER/window-<id>.png and one line per window into
// FOLDER/windows.tsv (id, title, file, the names of the placeholder pictures
// it drew), then quits. A document it cannot load ends the program with
// status 1 before any window is drawn. While it opens a window, FOLDER/opening holds the
// window's id. The layout check's findings go to FOLDER/findings.tsv (window
// id, finding), the windows that do not open to FOLDER/refused.tsv (window
// id, reason). A window with views (the later steps of a wizard) is taken
// once more for each, as FOLDER/window-<id>-<view>.png, listed and judged
// as "<id>-<view>".
class CJXScreenGallery : public QObject {
    Q_OBJECT
public:
    CJXScreenGallery(
        const QString& folder, const QString& document, const QVector<int>& ids, QObject* parent = nullptr);

    // The folder given by "-screens" in the arguments, or empty.
    static QString FolderFromArguments(const QStringList& arguments);
    static QString DocumentFromArguments(const QStringList& arguments);
    // Window id -> document of every "-window-document ID=FILE".
    static QMap<int, QString> WindowDocumentsFromArguments(const QStringList& arguments);
    void SetWindowDocuments(const QMap<int, QString>& documents) { m_WindowDocuments = documents; }
    // A program's step that puts its state where a user meets the window
    // (a wizard's step), run before the window opens; null removes it.
    static void SetWindowPreparation(int id, std::function<void()> prepare);
    // A further picture of the open window: `show` puts it where a user
    // meets it later (another step of a wizard); the views are taken in the
    // order they were added, each after the one before. A view added again
    // under its name replaces the one before.
    static void AddWindowView(int id, const QString& view, std::function<void(CJXWindow*)> show);
    // "-windows ID,ID,...": only these windows (every candidate without it);
    // "-after ID": only those with a greater id.
    static QVector<int> WindowsFromArguments(const QStringList& arguments);

    // Window ids tried: every id the programs' factories use.
    static QVector<int> CandidateIds();

public slots:
    void Start();

private slots:
    void Next();
    void Shoot();
    // Puts the window into its next view; false when it has none left.
    bool ShowNextView();

private:
    // Opens the window through the framework's own switch when the
    // program's navigation did not; a window that still does not open is
    // listed in FOLDER/refused.tsv with the reason.
    bool OpenPast(int id);
    // True when a popup was closed.
    static bool CloseModals();

    QString m_strFolder;
    QString m_strDocument;
    QMap<int, QString> m_WindowDocuments;
    // A window's own document is loaded in place of m_strDocument.
    bool m_bOwnDocumentLoaded = false;
    QVector<int> m_Ids;
    int m_iAt = -1;
    int m_iWindowId = -1;
    // The view taken now; -1 for the window as it opens.
    int m_iView = -1;
    bool m_bUnwinding = false;
};
