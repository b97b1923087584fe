// Identities of the graph control that hosts bind to: class, interface and
// library ids, ProgIDs, the dispatch ids of its methods and events, and the
// results of its methods.
#pragma once

#include <cstdint>

namespace grafel {

inline constexpr const char* kTypeLibId = "{5A475057-1B7B-4F8C-8400-23A96DB6BA7F}";
inline constexpr uint16_t kTypeLibMajor = 1;
inline constexpr uint16_t kTypeLibMinor = 0;
inline constexpr uint32_t kTypeLibLocale = 1033;
inline constexpr const char* kTypeLibHelpString = "Grafel ActiveX Control module";
inline constexpr const char* kTypeLibHelpFile = "Grafel.hlp";

inline constexpr const char* kDispatchIid = "{7D359384-2AC4-4092-8B84-AF3BCBC07CAC}";
inline constexpr const char* kDispatchName = "_DGrafel";
inline constexpr const char* kEventsIid = "{8BD4F176-C353-4361-AAD5-4E216E43EC24}";
inline constexpr const char* kEventsName = "_DGrafelEvents";

inline constexpr const char* kControlClsid = "{C4313922-9702-4475-98B8-599ECD42DCFD}";
inline constexpr const char* kControlProgId = "GRAFEL.GrafelCtrl.1";
inline constexpr const char* kPropPageClsid = "{D938A207-C70C-11D5-8B01-00D059136782}";
inline constexpr const char* kPropPageProgId = "GRAFEL.GrafelPropPage.1";

// Recompose on resize, can't link inside, inside-out, activate when visible,
// set client site first.
inline constexpr uint32_t kMiscStatus = 0x20191;

// The module's own texts and pictures (not the language module's).
inline constexpr int32_t kIdsControlName = 1;       // "Grafel Control"
inline constexpr int32_t kIdsPropPageName = 2;      // "Grafel Property Page"
inline constexpr int32_t kIdsPropPageCaption = 200; // "General"
inline constexpr int32_t kIdbToolbox = 1;
inline constexpr int32_t kIdbDigitalPattern = 202;
inline constexpr const char* kControlName = "Grafel Control";
inline constexpr const char* kPropPageName = "Grafel Property Page";
inline constexpr const char* kPropPageCaption = "General";
inline constexpr const char* kVersionText = "1.0";

// Dispatch ids of the methods and of the stock members.
enum Dispid : int32_t {
  DISPID_Zoom = 366,
  DISPID_MinZoomWidth = 367,
  DISPID_FuncGrpRsize = 368,
  DISPID_FuncGrpMakeBM = 369,
  DISPID_FuncGrpPrint = 370,
  DISPID_FuncGrpDraw = 371,
  DISPID_FuncGrpRealRflash = 372,
  DISPID_FuncGrpCurMove = 373,
  DISPID_FuncGrpErase = 374,
  DISPID_FuncGrpXMove = 375,
  DISPID_FuncGrpYGraphAdjust = 376,
  DISPID_FuncGrpGraphIchiReset = 377,
  DISPID_FuncGrpCurMoveB = 378,
  DISPID_FuncGrpYkCurMove = 379,
  DISPID_FuncGrpYkCurMoveB = 380,
  DISPID_BackColor = -501,
  DISPID_AboutBox = -552,
};

// Stock events of the event interface.
enum EventDispid : int32_t {
  DISPID_DblClick = -601,
  DISPID_MouseDown = -605,
  DISPID_MouseMove = -606,
  DISPID_MouseUp = -607,
};

// Button mask and shift state of the mouse events.
inline constexpr int16_t kLeftButton = 1;
inline constexpr int16_t kRightButton = 2;
inline constexpr int16_t kMiddleButton = 4;
inline constexpr int16_t kShiftMask = 1;
inline constexpr int16_t kCtrlMask = 2;
inline constexpr int16_t kAltMask = 4;

// Results of the methods.
inline constexpr int32_t kResultOk = 0;
inline constexpr int32_t kResultError = 1;
inline constexpr int32_t kResultNothingToDo = 2;

// Dispatch id of every member property, named after it (DISPID_SampleTime).
enum PropertyDispid : int32_t {
#define GRAFEL_PROPERTY(Type, Name, DispId, Default, Family, Number) DISPID_##Name = DispId,
#include "grafel/grafel_properties.def"
};

}  // namespace grafel
