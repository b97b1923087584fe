/*
 * Defines the shared globals: no concealed level and no station to start with.
 */
#include "shell/core/appstate.h"

int g_bConcealLevel1 = 0;
int g_bConcealLevel2 = 0;
int g_nNewDocReadStation = -1;
COLORREF g_menuColor = 0xC0C0C0;
