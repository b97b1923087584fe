// Model, capacity, voltage and language texts of a drive, and the
// capacity- and voltage-dependent settings of a set, from the table files
// of the program folder ("Kemrin.INI", the base-capacity selector file it
// names, the model files and "IniFile\BasicInfoTable.ini").
#pragma once

#include "parvio/paraset.h"
#include "wintypes.h"

// Model selectors (the drive's K69).
enum ParvioModelSelect : int {
  kModelSelectDefault = 0,  // "Kemrin.INI" [DefaultCapa]
  kModelSelectRavoR = 1,    // [RavoRCapa]
  kModelSelectRavoF = 2,    // [EnableRavoF]
};

extern "C" {

// The base-capacity key (ModelName) of a model selector into out ("" for
// other selectors); returns its length plus 1.
TAVREL_EXPORT int srvPrd_searchBaseCapaIniFileName(int which, char* out);

// [CapaNameList] Item<capacityCode> of "IniFile\BasicInfoTable.ini"; 0.
TAVREL_EXPORT int srvPrd_Para_getCapacityString(int capacityCode, char* out);

// "ZVR" + capacity text + type text + "-" + voltage code + region code of
// a drive's type word (u96 or M23), capacity code (u98) and model selector
// (K69); a missing type, voltage or region text is written "?". Nothing for
// a null out. 0.
TAVREL_EXPORT int srvPrd_Para_CreateInvModel(char* out, int typeWord, int capacityCode, int modelSelect);

// The model name of a set from its u96, u98 and K69 entries. 0.
TAVREL_EXPORT int srvPrd_Para_getInvModelString(const stParaSet* set, char* out);

// The type text and the voltage text of a type word; either output may be
// null. Returns the length plus 1 of the voltage text.
TAVREL_EXPORT int srvPrd_Fnc_GetInvTypeString(int typeWord, int modelSelect, char* typeText, char* voltageText);

// [RegionSpecNameList] Item<index>: the language choices of new data.
// Returns the length plus 1.
TAVREL_EXPORT int srvPrd_Fnc_GetLangString(int index, char* out);

// Applies a voltage class and capacity code to the set's capacity- and
// voltage-dependent codes. 0, or -1 when the model file forbids the
// combination or cannot be found (the set is then unchanged).
TAVREL_EXPORT int srvPrd_Para_ChangeVoltCapa(stParaSet* set, int voltageChanged, int voltage, int capacity);

// 1 when the set's definition file is one of the Velmora edition's.
TAVREL_EXPORT int srvPrd_IsVelmora(const stParaSet* set);
}
