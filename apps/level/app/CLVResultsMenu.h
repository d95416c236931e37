#pragma once

class CJXMenu;

// Menu items the levelling programs' results and statistics screens share.
class CLVResultsMenu {
public:
    // A sub-item whose picture is also its value.
    static void AddSubItem(CJXMenu& menu, int id, int parent, int text, int hint, long picture, int shortcut);
    // The reference item with the choice of the other reference: reference
    // 2 while the fixed points are the reference, else reference 1.
    static void AddReferenceItems(
        CJXMenu& menu, int reference, int referenceOne, int referenceTwo, bool pointsReference);
};
