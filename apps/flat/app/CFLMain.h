#pragma once

class CFLApplication;

// The program's steps after the application object was made: background,
// initialisation, first screen and event loop. Takes the object over and
// deletes it; -2 without an object, -3 when it cannot be initialised,
// otherwise the event loop's result.
int CFLMain(CFLApplication* application);
