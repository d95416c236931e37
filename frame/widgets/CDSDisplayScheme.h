#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>

// Pictures, animations and fonts of the user interface, and the expansion of
// the data paths they live under.
class CDSDisplayScheme {
public:
    virtual ~CDSDisplayScheme();

    // Prepares the scheme; false when it cannot.
    static bool InitScheme();
    static void RemoveScheme();
    static bool IsSchemeInitialized() { return s_bInitialized; }

    // The picture with the id; false and an empty picture when the scheme
    // has none for it.
    static bool GetPixmap(long id, QPixmap& out);
    static const QPixmap& GetPixmap(long id);

    // Low byte: point size (10 when 0); bit 8 bold, bit 9 italic.
    static QFont GetFont(int code);

    // "$NAME/rest" -> value of NAME followed by "/rest"; trailing slashes
    // collapse to one. Other paths are kept as they are.
    static QString ConvertPath(const char* path);

    static const char* const FONT_FAMILY;

private:
    static bool s_bInitialized;
};
