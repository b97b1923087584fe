// Folders, file kinds and the comma-field reader shared by Parvio's text
// formats.
#pragma once

#include "wintypes.h"

// File kinds by extension.
enum ParvioFileKind : int {
  kFileKindFnc = 0,
  kFileKindFnc2 = 1,
  kFileKindSet = 3,
  kFileKindCon = 4,
  kFileKindCsv = 5,
};

// Kinds of srvPrd_FullPath_Get.
enum ParvioPathKind : int {
  kPathSerialSettings = 0,  // library folder + "INV.SET"
  kPathTraceLock = 103,     // library folder + "WENDX_TR.IL"
  kPathGroupTable = 121,    // program folder + "FNC_PARM.INI"
  kPathProgramFolder = 3000,
};

extern "C" {

// The settings folder (with its trailing separator) from the registry;
// 1 on success, 0 with out untouched when it cannot be read.
TAVREL_EXPORT int srvPrd_GetSettingFilePath(char* out);

// Writes a full path into out (MAX_PATH characters); 0, or -1 for an
// unknown kind with the folder alone in out.
TAVREL_EXPORT int srvPrd_FullPath_Get(int kind, char* out);

// Classifies a file and, for parameter files, names its definition file
// (definitionOut may be null). 0, -3 for an unreadable file, -5 for a file
// it does not accept.
TAVREL_EXPORT int srvPrd_File_Chk(const char* path, int* kindOut, int* typeOut, char* nameOut, char* definitionOut);

// Reads one short field (at most 255 characters) into out. Returns the
// position after the field's comma, the position of the control character
// that ends the line, or null when the line holds no further field.
TAVREL_EXPORT char* srvPrd_YukouChar_Get(const char* text, char* out);
}
