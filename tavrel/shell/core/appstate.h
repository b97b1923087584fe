// The process-wide values the windows share: the concealed function-code
// levels, the connection the next new parameter document reads, and the
// application's background colour. Window thread only.
#pragma once

#include "wintypes.h"

// Concealed function-code levels, switched on by an access code.
extern int g_bConcealLevel1;
extern int g_bConcealLevel2;
// The connection whose drive the next new parameter document reads; -1 for
// none (the document is built from the initial data).
extern int g_nNewDocReadStation;
// The application's background colour (0x00BBGGRR): the system menu colour,
// light grey until it is first read.
extern COLORREF g_menuColor;
