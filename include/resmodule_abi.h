// The one call that a language module ("res%03d.DLL") exports. The module is
// a table of resources: "strings" (lines "id=text"), "xrc" (dialogs and menus
// whose object names are numeric resource ids), "bitmap" and "icon" (PNG).
#pragma once

extern "C" {

struct TavrelResourceEntry {
  const char* kind;
  const char* name;
  const unsigned char* data;  // followed by a NUL byte that size leaves out
  unsigned long size;
};

// Returns the table, ended by an entry whose kind is null.
typedef const TavrelResourceEntry* (*TavrelResourceTableFn)();
}

#define TAVREL_RESOURCE_TABLE_SYMBOL "TavrelResourceTable"
