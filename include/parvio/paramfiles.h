// Definition files (which function codes a drive model has, with titles,
// texts, attributes, limits and factory settings), the group table file
// "FNC_PARM.INI", and the parameter files ".FNC2" (read and written) and
// ".FNC" (read only).
#pragma once

#include "parvio/paraset.h"
#include "wintypes.h"

constexpr int kLanguageFirstColumn = 81;  // the country that reads the first title and text columns
constexpr int kTextFncHeading = 27000;    // heading line of a parameter file
constexpr int kFncHeadingChars = 200;
constexpr char kFncEndMarker[] = "[FNC_END]";
constexpr char kGroupStartMarker[] = "[GRP_START]";
constexpr char kGroupEndMarker[] = "[GRP_END]";
constexpr char kUnknownCodeTitle[] = "Function";

extern "C" {

// Builds the set from a definition file, every value at its factory
// setting. convertFlags 1 converts each record's cancel flags, 0 clears
// them. 0, or -3 when the definition file or "FNC_PARM.INI" cannot be
// opened (the set is untouched when the definition file cannot).
TAVREL_EXPORT int srvPrd_ParaIni_XRd(int setType, stParaSet* set, int convertFlags, const char* definitionPath);

// Cancel flags of a definition record: 1 -> 129, 2 -> 3, 3 -> 131, others unchanged.
TAVREL_EXPORT int srvPrd_Para_CancelFlgConvert(int value);

// Reads a parameter file into the set after rebuilding it from the
// definition file the parameter file names; with useKept 1 only rebuilds
// the set from its kept definition (definitionFilePath). 0 or the status of
// the first step that fails (-3 for an empty file, which passes the file
// check and names no definition).
TAVREL_EXPORT int srvPrd_Para_Rd(const char* path, int setType, stParaSet* set, int useKept);

// Whether the parameter file at path holds its whole code list: 1 when a
// ".FNC2" list ends with the line "[FNC_END]" and when a ".FNC" file's code
// lines end before its group block or, in a file without one, with the line
// of the last code of the definition it names (old files have no end line;
// their lines are placed by the codes they name, so a file may lack codes
// of its definition and still be whole); 0 when the file ends before that,
// a ".FNC" code line has no value field or a code line holds binary bytes
// (control bytes but tab, CR and LF), as a file cut short, damaged or with
// nothing but its header does. srvPrd_Para_Rd reads
// such a file as far as it goes and takes the codes it did not reach from
// the definition; a save over it would lose the rest. Otherwise the status
// of the file check as srvPrd_Para_Rd takes it, -5 for a file of another
// kind or without a parameter header (an empty one too), or -3 (also when
// the definition it names cannot be read).
TAVREL_EXPORT int ParaFileComplete(const char* path);

// The codes whose values the last parameter file read on this thread could
// not take (a value field that is no finite number, or a value outside the
// code's limits, which then holds its factory setting): their names, ", "
// between them, into out (outSize bytes with the NUL). Returns their count.
TAVREL_EXPORT int ParaFileOddValues(char* out, int outSize);

// The codes of its definition that the last old ".FNC" file read on this
// thread has no line for (where its list breaks off, those before the
// break): they hold the definition's settings for the file. Their names, ", " between them, into
// out (outSize bytes with the NUL); returns their count. (A ".FNC2" set
// holds the codes its file has.)
TAVREL_EXPORT int ParaFileLackingCodes(char* out, int outSize);

// Where the code list of the last parameter file read on this thread broke
// off (see ParaFileComplete), after which its codes take the definition's
// settings: the last code taken from the file into lastCode (lastCodeSize
// bytes with the NUL; "" when the list broke off before its first code),
// and returns the number of its line in the file (the heading's, 2, when
// none was taken). A code whose line the file cuts off after its value
// counts as taken (the fields the line lost are the definition's); one cut
// off before its value does not. 0 when the list did not break off.
TAVREL_EXPORT int ParaFileBreak(char* lastCode, int lastCodeSize);

// Holds each code of the set whose value its own limits or its raw word do
// not hold (or that has a fraction where the code has no decimals) at its
// factory setting, as a file read holds such a code: its value and
// reference value. Their names, ", " between them, into names (namesSize
// bytes with the NUL); returns their count, or -1 without a set.
TAVREL_EXPORT int ParaSetHoldValuesWithinLimits(stParaSet* set, char* names, int namesSize);

// Writes the set as a ".FNC2" file to path, or to the set's path when path
// is null or empty. 0, -7 (no path), -24 (cannot create), -2 (write error),
// -31 (stopped); on a failure the file that was there stays as it was.
TAVREL_EXPORT int srvPrd_Para_Wt(const char* path, stParaSet* set);

// The file comment: copied out (0), or replaced by text (0, or -1 for a
// text of 2,048 characters or more).
TAVREL_EXPORT int srvPrd_Para_FileCmt_Rd(const stParaSet* set, char* out);
TAVREL_EXPORT int srvPrd_Para_FileCmt_Wt(stParaSet* set, const char* text);

// The file-name part of the set's path ("" when it has none). 0.
TAVREL_EXPORT int srvPrd_Para_Ctl_Inf_Rd(const stParaSet* set, char* out);
}
