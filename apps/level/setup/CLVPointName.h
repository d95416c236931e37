#pragma once

class CBWPoint;
class CJXEditorPopup;

// The name editor of the levelling programs' set-up screens.
class CLVPointName {
public:
    // Edits the point's name in `popup`, placed by the caller, the editor
    // starting with `key` (0: none); an emptied name drops the user's name.
    // False when the editor was cancelled.
    static bool Edit(CBWPoint& point, CJXEditorPopup& popup, int key);
};
