// The platform's standard command ids (57600 and up) and the wxWidgets stock
// ids that the framework itself handles. Menus, tool bars and handlers use
// the stock id wherever the framework must see its own; code that has a
// platform number (a launcher entry, a posted command) maps it here.
#pragma once

#include <wx/defs.h>

namespace platform::ui {

struct StockIdPair {
  int platformId;
  int wxId;
};

inline constexpr StockIdPair kStockIds[] = {
    {57600, wxID_NEW},          // file new
    {57601, wxID_OPEN},         // file open
    {57602, wxID_CLOSE},        // file close
    {57603, wxID_SAVE},         // file save
    {57604, wxID_SAVEAS},       // file save as
    {57605, wxID_PAGE_SETUP},   // page setup
    {57606, wxID_PRINT_SETUP},  // print setup
    {57607, wxID_PRINT},        // print
    {57609, wxID_PREVIEW},      // print preview
    {57616, wxID_FILE1},        // recent files 1 to 9
    {57617, wxID_FILE2},
    {57618, wxID_FILE3},
    {57619, wxID_FILE4},
    {57620, wxID_FILE5},
    {57621, wxID_FILE6},
    {57622, wxID_FILE7},
    {57623, wxID_FILE8},
    {57624, wxID_FILE9},
    {57632, wxID_CLEAR},      // edit clear
    {57634, wxID_COPY},       // edit copy
    {57635, wxID_CUT},        // edit cut
    {57636, wxID_FIND},       // edit find
    {57637, wxID_PASTE},      // edit paste
    {57642, wxID_SELECTALL},  // edit select all
    {57643, wxID_UNDO},       // edit undo
    {57644, wxID_REDO},       // edit redo
    {57649, wxID_MDI_WINDOW_ARRANGE_ICONS},
    {57650, wxID_MDI_WINDOW_CASCADE},
    {57651, wxID_MDI_WINDOW_TILE_HORZ},
    {57652, wxID_MDI_WINDOW_TILE_VERT},
    {57664, wxID_ABOUT},          // about box
    {57665, wxID_EXIT},           // exit the application
    {57670, wxID_HELP},           // help
    {57671, wxID_HELP_CONTENTS},  // default help
};

// wx menu and tool ids must stay below 0x7FFF. Commands of the system from
// 32768 to 33023 are therefore carried 4096 lower (28672 to 28927, where the
// system has no ids of its own); menus and tool bars in the language module
// name them by the carried id.
inline constexpr int kHighCommandFirst = 0x8000;
inline constexpr int kHighCommandEnd = 0x8100;
inline constexpr int kHighCommandShift = 0x1000;

// The wx id of a platform command: its stock id, its carried id, or the id
// itself.
constexpr int ToWxId(int platformId) {
  for (const StockIdPair& p : kStockIds)
    if (p.platformId == platformId) return p.wxId;
  if (platformId >= kHighCommandFirst && platformId < kHighCommandEnd) return platformId - kHighCommandShift;
  return platformId;
}

// The platform command of a wx id, or the id itself when it maps to none.
constexpr int FromWxId(int wxId) {
  for (const StockIdPair& p : kStockIds)
    if (p.wxId == wxId) return p.platformId;
  if (wxId >= kHighCommandFirst - kHighCommandShift && wxId < kHighCommandEnd - kHighCommandShift)
    return wxId + kHighCommandShift;
  return wxId;
}

}  // namespace platform::ui
