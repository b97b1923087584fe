/*
 * Path, ini and field services for Parvio's text formats. Short fields are read by
 * srvPrd_YukouChar_Get and long fields by ReadLongField; both return the position after the
 * field's comma, so a caller can chain them along one line. srvPrd_File_Chk picks a file kind from
 * the extension and hands it to CheckFileAs. That checks the header line's fields in order and
 * derives the definition-file path inside the program folder. Folders and ini values come from the
 * platform layer.
 */
#include "parvio/fileservices.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fieldreaders.h"
#include "paths.h"
#include "profile.h"
#include "registry.h"
#include "textlines.h"

namespace parvio {
namespace {

// Short fields compare characters as signed bytes: bytes from 0x80 up count
// as control characters.
bool IsControl(char c) { return static_cast<signed char>(c) < ' '; }

// out must hold MAX_PATH bytes.
void CopyPath(const std::string& path, char* out) { CopyField(out, MAX_PATH, path); }

int KindOfExtension(const std::string& path) {
  static const struct {
    const char* ext;
    int kind;
  } kKinds[] = {{".FNC", kFileKindFnc}, {".FNC2", kFileKindFnc2}, {".SET", kFileKindSet},
                {".CON", kFileKindCon}, {".CSV", kFileKindCsv}};
  size_t dot = path.find_last_of('.');
  // The extension is the text from the last dot, and it counts only if no separator follows it;
  // "dir.v1/file" has none and gives -1.
  if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos) return -1;
  for (const auto& k : kKinds)
    if (strcasecmp(path.c_str() + dot, k.ext) == 0) return k.kind;
  return -1;
}

// Reads the next short field; a line that holds no further field reads as
// an empty field and stays at its end.
const char* NextShortField(const char* text, char* out) {
  out[0] = '\0';
  if (!text) return nullptr;
  return srvPrd_YukouChar_Get(text, out);
}

}  // namespace

const char* ReadLongField(const char* text, char* out) {
  out[0] = '\0';
  // A leading comma is an empty field; the position moves just past it.
  if (*text == ',') return text + 1;
  const char* comma = std::strchr(text, ',');
  const char* end = comma ? comma : text + std::strlen(text);
  // At most kLongFieldChars characters are kept. A 3000-character field keeps its first 2500, and
  // the return position still moves past its comma.
  size_t length = std::min<size_t>(static_cast<size_t>(end - text), kLongFieldChars);
  std::memcpy(out, text, length);
  out[length] = '\0';
  size_t n = std::strlen(out);
  // One "\n" is removed and then one "\r", so "ab\r\n" gives "ab".
  if (n > 0 && out[n - 1] == '\n') out[--n] = '\0';
  if (n > 0 && out[n - 1] == '\r') out[--n] = '\0';
  if (comma) return comma + 1;
  // The line break that ends the text, if any.
  if (end > text && end[-1] == '\n') {
    --end;
    if (end > text && end[-1] == '\r') --end;
  }
  return end;
}

int ReadProgramIni(char* out, const char* section, const char* key, const char* fileName) {
  // Null arguments are read as empty strings.
  std::string value = ReadProgramIni(section ? section : "", key ? key : "", fileName ? fileName : "");
  // out needs kProgramIniChars + 1 bytes, because the value is cut to kProgramIniChars.
  std::memcpy(out, value.c_str(), value.size() + 1);
  return static_cast<int>(value.size()) + 1;
}

std::string ReadProgramIni(const std::string& section, const std::string& key, const std::string& fileName) {
  return CutText(platform::Profile::GetString(platform::JoinPath(ProgramFolder(), fileName), section, key, ""),
                 kProgramIniChars);
}

std::string ProgramFolder() { return platform::ProgramFolder(); }

// The library folder is the folder of the module that holds this code.
std::string LibraryFolder() { return platform::ModuleFolder(reinterpret_cast<const void*>(&srvPrd_FullPath_Get)); }

}  // namespace parvio

using parvio::LibraryFolder;
using parvio::ProgramFolder;

extern "C" int srvPrd_GetSettingFilePath(char* out) {
  std::string folder;
  // Without the registry value, out is left untouched and 0 is returned.
  if (!platform::Registry::ReadString(platform::kProgramKey, "SettingPath", folder)) return 0;
  parvio::CopyField(out, MAX_PATH, folder);
  return 1;
}

extern "C" int srvPrd_FullPath_Get(int kind, char* out) {
  switch (kind) {
    case kPathSerialSettings:
      parvio::CopyPath(LibraryFolder() + "INV.SET", out);
      return 0;
    case kPathTraceLock:
      parvio::CopyPath(LibraryFolder() + "WENDX_TR.IL", out);
      return 0;
    case kPathGroupTable:
      parvio::CopyPath(ProgramFolder() + "FNC_PARM.INI", out);
      return 0;
    case kPathProgramFolder:
      parvio::CopyPath(ProgramFolder(), out);
      return 0;
    default:
      // An unknown kind still gets a folder: the library folder for 100 to 102 and the program
      // folder otherwise. It returns -1.
      parvio::CopyPath((kind >= 100 && kind <= 102) ? LibraryFolder() : ProgramFolder(), out);
      return -1;
  }
}

extern "C" char* srvPrd_YukouChar_Get(const char* text, char* out) {
  out[0] = '\0';
  if (*text == ',') return const_cast<char*>(text + 1);
  while (*text == ' ') ++text;
  // After the blanks, a comma gives nullptr, and so does a control character, which includes the
  // terminating NUL and bytes from 0x80 up. So " ,x" gives nullptr, while ",x" gives "x".
  if (parvio::IsControl(*text) || *text == ',') return nullptr;
  int stored = 0;
  while (*text != ',' && !parvio::IsControl(*text)) {
    // Characters past 255 are dropped, but scanning goes on to the comma.
    if (stored < parvio::kShortFieldChars) out[stored++] = *text;
    ++text;
  }
  out[stored] = '\0';
  // A field ended by a line break or the text's end returns the position of that character, not a
  // position past it.
  return const_cast<char*>(*text == ',' ? text + 1 : text);
}

namespace parvio {
namespace {

constexpr size_t kHeaderLineChars = 500;

// The first line of the file (at most kHeaderLineChars characters); false
// when the file cannot be opened.
bool ReadHeaderLine(const char* path, char (&line)[kHeaderLineChars + 1]) {
  FILE* file = platform::OpenFile(path, "r");
  if (!file) return false;
  line[0] = '\0';
  // An empty file gives an empty line and still returns true.
  if (!std::fgets(line, sizeof line, file)) line[0] = '\0';
  std::fclose(file);
  return true;
}

}  // namespace

int HeaderLayout(const char* path) {
  char line[kHeaderLineChars + 1];
  if (!ReadHeaderLine(path, line)) return -1;
  // A ".FNC2" header has 8 fields, a ".FNC" header 25.
  constexpr int kFnc2Fields = 8, kFncFields = 25;
  int fields = 1;
  // The field count is the number of commas before the line break plus 1; 7 commas give 8 fields
  // and so ".FNC2".
  for (const char* p = line; *p && *p != '\n' && *p != '\r'; ++p) fields += *p == ',' ? 1 : 0;
  if (fields == kFnc2Fields) return kFileKindFnc2;
  if (fields == kFncFields) return kFileKindFnc;
  return -1;
}

int CheckFileAs(const char* path, int kind, int* typeOut, char* nameOut, char* definitionOut) {
  *typeOut = 0;
  char line[kHeaderLineChars + 1];
  // -3 means the file could not be opened.
  if (!ReadHeaderLine(path, line)) return -3;
  if (line[0] == '\0') {
    *typeOut = 4;
    return 0;
  }

  char field[kShortFieldChars + 1];
  const char* p = NextShortField(line, field);
  if (std::strcmp(field, "INVERTER") != 0) return -5;
  // These kinds only need the first field to be "INVERTER".
  if (kind == kFileKindSet || kind == kFileKindCon || kind == kFileKindCsv) return 0;

  int result = 0;
  p = NextShortField(p, field);
  // A second field other than "RAVO" gives -5, but the name and definition are still read.
  if (std::strcmp(field, "RAVO") == 0) *typeOut = 4;
  else result = -5;

  p = NextShortField(p, field);
  if (nameOut) std::strcpy(nameOut, field);

  if (definitionOut) {
    char longField[kLongFieldChars + 1];
    // The name is field 3, so skipping 4 long fields puts the definition at field 8, the last
    // field of an 8-field ".FNC2" header. For ".FNC", 3 + 21 + 1 gives field 25.
    int skip = kind == kFileKindFnc2 ? 4 : 21;
    for (int i = 0; i < skip && p && *p; ++i) p = ReadLongField(p, longField);
    // When the line runs out, the field is empty and definitionOut gets the program folder alone.
    p = NextShortField(p && *p ? p : nullptr, field);
    // The definition file lies in the program folder: a name from the file
    // may not lead out of it.
    std::string name = field;
    size_t folder = name.find_last_of("/\\:");
    // For example, "..\sub\DEF.INI" becomes "DEF.INI".
    if (folder != std::string::npos) name.erase(0, folder + 1);
    if (name == "." || name == "..") name.clear();
    CopyPath(ProgramFolder() + name, definitionOut);
  }
  return result;
}

}  // namespace parvio

extern "C" int srvPrd_File_Chk(const char* path, int* kindOut, int* typeOut, char* nameOut, char* definitionOut) {
  // Paths under 5 characters are rejected before kindOut is written.
  if (!path || std::strlen(path) < 5) return -5;
  *kindOut = -1;
  *typeOut = 0;
  int kind = parvio::KindOfExtension(path);
  // An unknown extension gives -5 and leaves kindOut at -1.
  if (kind < 0) return -5;
  *kindOut = kind;
  return parvio::CheckFileAs(path, kind, typeOut, nameOut, definitionOut);
}
