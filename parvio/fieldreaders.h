// Readers that Parvio's own text formats share.
#pragma once

#include <string>

namespace parvio {

constexpr int kShortFieldChars = 255;
constexpr int kLongFieldChars = 2500;
constexpr int kProgramIniChars = 259;

// Reads one long field into out (kLongFieldChars + 1 bytes): everything up
// to the next ',' with line breaks kept and one final line break removed.
// Returns the position after the comma or, without one, the position of the
// line break that ends the text (its end when there is none).
const char* ReadLongField(const char* text, char* out);

// The value of key in section of fileName in the program folder (at most
// kProgramIniChars characters, "" when missing); returns its length plus 1.
int ReadProgramIni(char* out, const char* section, const char* key, const char* fileName);
std::string ReadProgramIni(const std::string& section, const std::string& key, const std::string& fileName);

// The parameter-file layout a file's header line has (kFileKindFnc2 or
// kFileKindFnc by its number of fields), or -1 when it has neither.
int HeaderLayout(const char* path);
// srvPrd_File_Chk of a file taken as of the given kind, whatever its
// extension says.
int CheckFileAs(const char* path, int kind, int* typeOut, char* nameOut, char* definitionOut);

// Folders with their trailing separator.
std::string ProgramFolder();
std::string LibraryFolder();

}  // namespace parvio
