/*
 * Gives tests scratch folders and environment overrides that undo themselves, a registry file
 * pointing at a scratch settings folder, a copy of the program folder, and file helpers. It can
 * also run a check in a forked child that keeps holding its result until released. It reads
 * printed output back through Ghostscript: page counts, PNG pages, drawn texts and ink boxes.
 * TempDir underlies the registry, the program copy, the text reporter and the font metrics, each
 * of which removes its folder when it goes. Every Ghostscript helper gives an empty or false
 * result when gs is not installed or fails.
 */
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "registry.h"

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "tavrel-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the buffer itself, so tmpl holds the made name and must be
  // writable.
  char* made = mkdtemp(tmpl.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  // The trailing '/' lets callers append a file name straight to the path.
  path_ = std::string(made) + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  const char* old = std::getenv(name);
  // Whether the variable existed is kept apart from its value, so the destructor restores an empty
  // value with setenv but removes one that was never set.
  hadOld_ = old != nullptr;
  if (old) old_ = old;
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (hadOld_) setenv(name_.c_str(), old_.c_str(), 1);
  else unsetenv(name_.c_str());
}

std::string InstalledProgramFolder() { return TAVREL_BUILD_PROGRAM_DIR; }
std::string SourceFolder() { return TAVREL_SOURCE_DIR; }

namespace {
std::string MakeSettingsFolder(const TempDir& dir) {
  fs::create_directories(dir.file("settings"));
  return dir.file("settings/");
}
}  // namespace

TestRegistry::TestRegistry(const std::string& installFolder)
    : file_(dir_.file("registry.ini")), settings_(MakeSettingsFolder(dir_)), env_("TAVREL_REGISTRY", file_) {
  // Trailing slashes go, so "/opt/tavrel//" is stored as "/opt/tavrel"; an empty folder stays
  // empty.
  std::string install = installFolder;
  while (!install.empty() && install.back() == '/') install.pop_back();
  using platform::Registry;
  // The body runs after every member is initialised, so these writes happen while TAVREL_REGISTRY
  // names file_.
  Registry::WriteNumber(platform::kProgramKey, "Country", 1);
  Registry::WriteNumber(platform::kProgramKey, "CountryNew", 0);
  Registry::WriteNumber(platform::kProgramKey, "CountryNum", 1);
  Registry::WriteString(platform::kProgramKey, "CountryList", "1 ");
  Registry::WriteString(platform::kProgramKey, "InstallPath", install);
  Registry::WriteString(platform::kProgramKey, "SettingPath", settings_);
}

namespace {
bool IsProgramOrLibrary(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  // Names ending ".DLL" count as data and are copied; any name containing ".so", such as
  // "libx.so.1", counts as a library, whatever its permission bits.
  if (name.ends_with(".DLL")) return false;
  if (name.find(".so") != std::string::npos) return true;
  return entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
}
}  // namespace

ProgramFolderCopy::ProgramFolderCopy() : env_("TAVREL_PROGRAM_DIR", dir_.path()) {
  for (const auto& entry : fs::directory_iterator(InstalledProgramFolder())) {
    // Programs and libraries are left out; only the data files and folders are copied.
    if (IsProgramOrLibrary(entry)) continue;
    std::error_code ec;
    // A failed entry is skipped without a report; recursive copies subfolders whole.
    fs::copy(entry.path(), fs::path(dir_.path()) / entry.path().filename(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  }
}

void WriteFile(const std::string& path, const std::string& contents) {
  // The file is truncated; a path that cannot be opened writes nothing and reports nothing.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool CopyTree(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  return !ec;
}

std::string ArtifactFolder() {
  const char* dir = std::getenv("TAVREL_TEST_ARTIFACTS");
  // An empty TAVREL_TEST_ARTIFACTS counts as unset.
  std::string folder = dir && *dir ? dir : (fs::temp_directory_path() / "tavrel-artifacts").string();
  fs::create_directories(folder);
  return folder + "/";
}

HeldByAnotherProcess::HeldByAnotherProcess(const std::function<bool()>& take) {
  int ready[2], release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  // The child runs take() and reports a single byte on ready. It then blocks on release, holding
  // whatever take() acquired, until the parent writes or closes its end.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    const char taken = take() ? 1 : 0;
    (void)!::write(ready[1], &taken, 1);
    char go = 0;
    (void)!::read(release[0], &go, 1);  // returns when the parent writes or closes
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char taken = 0;
  // taken_ is set only when the child wrote its byte. When fork failed, or the child died before
  // writing, it keeps its initial value.
  if (child > 0 && ::read(ready[0], &taken, 1) == 1) taken_ = taken == 1;
  ::close(ready[0]);
  child_ = child;
  release_ = release[1];
}

HeldByAnotherProcess::~HeldByAnotherProcess() { Release(); }

void HeldByAnotherProcess::Release() {
  // Closing release_ comes first: it is what ends the child's read, so waitpid would block forever
  // if it ran first.
  if (release_ >= 0) {
    ::close(release_);
    release_ = -1;
  }
  // Both handles are reset to -1, so a later call, including the destructor's, does nothing.
  if (child_ > 0) {
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }
}

int PostScriptPages(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  int pages = 0;
  while (std::getline(in, line))
    if (line.rfind("%%Page:", 0) == 0) ++pages;
  return pages;
}

bool PostScriptPageToPng(const std::string& path, int page, const std::string& png, int dpi) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0) return false;
  const std::string number = std::to_string(page);
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r" + std::to_string(dpi) +
                              " -dFirstPage=" + number + " -dLastPage=" + number + " -sOutputFile='" + png + "' '" +
                              path + "' >/dev/null 2>&1";
  // Success needs both a zero exit status and the PNG actually written.
  return std::system(command.c_str()) == 0 && fs::exists(png);
}

namespace {

// Reports every text that "show" draws before drawing it: page, font size,
// ink box and the text, one line each.
constexpr const char* kTextReporter = R"(
/tavrelPage 1 def
/tavrelShow /show load def
/tavrelShowpage /showpage load def
/tavrelNumber { 32 string cvs print ( ) print } bind def
/show {
  gsave
  currentpoint newpath moveto
  dup false charpath flattenpath
  { pathbbox } stopped not {
    (TEXT ) print tavrelPage tavrelNumber
    currentfont /FontMatrix get 0 get 1000 mul tavrelNumber
    4 -1 roll tavrelNumber 3 -1 roll tavrelNumber exch tavrelNumber tavrelNumber
    currentfont /FontName known { currentfont /FontName get 128 string cvs } { (-) } ifelse print ( ) print
    dup print (\n) print
  } if
  grestore
  tavrelShow
} def
/showpage { /tavrelPage tavrelPage 1 add def tavrelShowpage } def
)";

// Runs Ghostscript on a file with the shell's arguments and redirections
// given; false when it is not installed or fails.
bool RunGhostscript(const std::string& arguments, std::string& output) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0) return false;
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE " + arguments;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return false;
  char buffer[4096];
  // Everything gs prints is gathered until end of stream. On a failing exit the text stays
  // appended to output, but the result is false.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) output.append(buffer, n);
  return pclose(out) == 0;
}

}  // namespace

std::vector<PrintedText> PostScriptTexts(const std::string& path) {
  std::vector<PrintedText> texts;
  TempDir dir;
  const std::string reporter = dir.file("reporter.ps");
  std::ofstream(reporter) << kTextReporter;
  std::string all;
  // The reporter runs before the file, so its redefined show is in place when the file draws.
  if (!RunGhostscript("-dNODISPLAY '" + reporter + "' '" + path + "' 2>/dev/null", all)) return texts;
  std::istringstream lines(all);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("TEXT ", 0) != 0) continue;
    std::istringstream fields(line.substr(5));
    PrintedText t;
    // The font size is FontMatrix[0] x 1000, so a font scaled to 12 points has 0.012 there and
    // reports 12.
    if (!(fields >> t.page >> t.points >> t.left >> t.bottom >> t.right >> t.top >> t.face)) continue;
    // Texts with an empty ink box, such as spaces alone, are dropped.
    if (t.right <= t.left || t.top <= t.bottom) continue;  // blanks
    // This skips the single space after the face; getline then keeps the rest of the line, spaces
    // included.
    fields.get();
    std::getline(fields, t.text);
    texts.push_back(t);
  }
  return texts;
}

namespace {

// The value of an attribute of one element of Ghostscript's text
// extraction, its entities replaced.
std::string XmlAttribute(const std::string& line, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const size_t at = line.find(key);
  if (at == std::string::npos) return "";
  const size_t begin = at + key.size();
  const size_t end = line.find('"', begin);
  std::string value = line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  static const std::pair<const char*, const char*> entities[] = {
      {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  // &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
  for (const auto& [entity, character] : entities)
    for (size_t found; (found = value.find(entity)) != std::string::npos;)
      value.replace(found, std::string_view(entity).size(), character);
  return value;
}

}  // namespace

std::vector<PrintedText> PdfTexts(const std::string& path) {
  // The extraction tells positions in device pixels from the top of the
  // medium: at 720 dpi on a medium of a known height that the page lies on
  // from its lower left corner, they are tenths of a point.
  constexpr double kMedium = 5000;  // points, more than any sheet
  constexpr double kPerPoint = 10;
  std::string all;
  const std::string medium = std::to_string(static_cast<int>(kMedium));
  if (!RunGhostscript("-sDEVICE=txtwrite -dTextFormat=0 -r720 -dFIXEDMEDIA -dDEVICEWIDTHPOINTS=" + medium +
                          " -dDEVICEHEIGHTPOINTS=" + medium + " -sOutputFile=- '" + path + "' 2>/dev/null",
                      all))
    return {};
  std::vector<PrintedText> texts;
  std::istringstream lines(all);
  std::string line, face;
  int page = 0;
  double points = 0, baseline = 0;
  bool open = false;  // the last text may go on
  while (std::getline(lines, line)) {
    if (line.rfind("<page", 0) == 0) {
      ++page;
      open = false;
    } else if (line.rfind("<span ", 0) == 0) {
      face = XmlAttribute(line, "font");
      // An embedded subset is named "ABCDEF+Face".
      if (const size_t plus = face.find('+'); plus == 6) face.erase(0, plus + 1);
      points = std::atof(XmlAttribute(line, "size").c_str());
    } else if (line.rfind("<char ", 0) == 0) {
      std::istringstream box(XmlAttribute(line, "bbox"));
      double left = 0, top = 0, right = 0, bottom = 0;
      if (!(box >> left >> top >> right >> bottom)) continue;
      left /= kPerPoint;
      right /= kPerPoint;
      // At 720 dpi a point is 10 pixels. A top of 49000 pixels from the top of the medium is 4900
      // points down, so the text sits at y = 5000 - 4900 = 100 points above the bottom.
      const double y = kMedium - top / kPerPoint;
      PrintedText* last = open ? &texts.back() : nullptr;
      // A character extends the open text when it has the same face and size, a baseline within
      // 0.15 points, and a left edge near the last right edge. At 10 points and a right edge of
      // 100, that means a left edge from 95 to 101.
      const bool goesOn = last && last->face == face && last->points == points && std::abs(y - baseline) < 0.15 &&
                          left >= last->right - points / 2 && left <= last->right + points / 10;
      if (!goesOn) {
        // The box is estimated from the size: at 10 points on baseline 100 it spans 98 to 108.
        texts.push_back({page, points, left, y - points / 5, right, y + points * 4 / 5, "", face});
        baseline = y;
        open = true;
      }
      PrintedText& text = texts.back();
      text.right = std::max(text.right, right);
      text.text += XmlAttribute(line, "c");
    }
  }
  // Blanks leave no ink.
  std::erase_if(texts, [](const PrintedText& t) { return t.text.find_first_not_of(' ') == std::string::npos; });
  return texts;
}

bool Overlap(const PrintedText& a, const PrintedText& b) {
  // The inequalities are strict, so boxes that only touch do not overlap.
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

std::vector<InkBox> PostScriptInkBoxes(const std::string& path) {
  std::vector<InkBox> boxes;
  std::string all;
  // The device tells its boxes on the error stream.
  if (!RunGhostscript("-sDEVICE=bbox '" + path + "' 2>&1 >/dev/null", all)) return boxes;
  std::istringstream lines(all);
  std::string line;
  const std::string key = "%%HiResBoundingBox:";
  while (std::getline(lines, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::istringstream fields(line.substr(key.size()));
    InkBox box;
    // Only lines beginning with the HiResBoundingBox comment whose four numbers all parse become
    // boxes.
    if (fields >> box.left >> box.bottom >> box.right >> box.top) boxes.push_back(box);
  }
  return boxes;
}

PostScriptFontMetrics::PostScriptFontMetrics() {
  const fs::path fonts = "/usr/share/fonts/type1/urw-base35";
  const fs::path folder = fs::path(prefix_.path()) / "share" / "wx" / "gs_afm";
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Either failed copy returns before env_ is made, leaving WXPREFIX untouched.
  if (ec || !fs::copy_file(fonts / "NimbusSans-Regular.afm", folder / "Helv.afm", ec) || ec) return;
  if (!fs::copy_file(fonts / "NimbusMonoPS-Regular.afm", folder / "Cour.afm", ec) || ec) return;
  // WXPREFIX points at the prefix only once both AFM files sit under share/wx/gs_afm as Helv.afm
  // and Cour.afm.
  env_ = std::make_unique<ScopedEnv>("WXPREFIX", prefix_.path());
}

int EndedProcessId() {
  pid_t pid = -1;
  char program[] = "/bin/true";
  char* argv[] = {program, nullptr};
  char* envp[] = {nullptr};
  // /bin/true runs with an empty environment and is reaped at once, so the pid returned names a
  // process that has already ended; -1 when it could not be spawned.
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

}  // namespace testsupport
