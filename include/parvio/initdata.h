// Initial data: the initial-setting variants of a set (code u97 0 to 5),
// the initial-data files "fnc_vx3t_<version><revision>.csv" of the program
// folder and the H30 texts of "comment.csv".
#pragma once

#include "parvio/paraset.h"
#include "wintypes.h"

constexpr char kInitDataPrefix[] = "fnc_vx3t_";
constexpr char kCommentFile[] = "comment.csv";
constexpr int kVariantMax = 5;

extern "C" {

// Switches the set to an initial-setting variant: factory settings (and,
// with keepValues 0, the values too), the y21 to y33 codes and H30. 0, or
// -1 for a variant outside 0 to 5.
TAVREL_EXPORT int srvPrd_Para_ChangeInitSet(stParaSet* set, int variant, int keepValues);

// Finds the initial-data file: mode 0 the newest with a major below 50,
// mode 1 the newest from 50 up, any other mode the file of version (or the
// nearest older major). Writes the program folder and the file name (the
// folder alone when none is found) to out. 0, or -5 for a set type other
// than 4.
TAVREL_EXPORT int srvPrd_File_Search(int mode, int setType, int version, char* out);
}
