// Shared fixtures of the test suites: temporary folders, environment
// overrides, a registry store of the test's own and a private copy of the
// installed program folder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }  // with a trailing '/'
  std::string file(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// Sets an environment variable for the object's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();

 private:
  std::string name_;
  std::string old_;
  bool hadOld_;
};

// The build's installation (programs, libraries, language module, data).
std::string InstalledProgramFolder();
std::string SourceFolder();

// A registry store of the test's own, with the install values a fresh
// installation writes: country 1, the install and settings folders.
class TestRegistry {
 public:
  explicit TestRegistry(const std::string& installFolder = InstalledProgramFolder());
  const std::string& file() const { return file_; }
  const std::string& settingsFolder() const { return settings_; }  // with a trailing '/'

 private:
  TempDir dir_;
  std::string file_;
  std::string settings_;
  ScopedEnv env_;
};

// A private copy of the installed program folder's data files and language
// module (not its programs and libraries) that the test may change;
// TAVREL_PROGRAM_DIR points at it while the object lives.
class ProgramFolderCopy {
 public:
  ProgramFolderCopy();
  const std::string& path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  ScopedEnv env_;
};

void WriteFile(const std::string& path, const std::string& contents);
std::string ReadFile(const std::string& path);
bool CopyTree(const std::string& from, const std::string& to);

// The id of a process of ours that has ended (a short-lived child, reaped):
// what a save that was killed leaves in the names of its temporaries.
int EndedProcessId();

// Folder for artefacts a person may want to look at (screenshots).
std::string ArtifactFolder();

// Another program that holds something: take() runs in a child process,
// which then keeps what it took until Release() or until the object goes.
class HeldByAnotherProcess {
 public:
  explicit HeldByAnotherProcess(const std::function<bool()>& take);
  ~HeldByAnotherProcess();
  HeldByAnotherProcess(const HeldByAnotherProcess&) = delete;
  HeldByAnotherProcess& operator=(const HeldByAnotherProcess&) = delete;
  bool Taken() const { return taken_; }
  // Ends the child and waits for it.
  void Release();

 private:
  int child_ = -1;
  int release_ = -1;
  bool taken_ = false;
};

// Pages of a PostScript file ("%%Page:" lines).
int PostScriptPages(const std::string& path);
// Turns one page of a PostScript file into a PNG with Ghostscript; false
// when Ghostscript is not installed or fails.
bool PostScriptPageToPng(const std::string& path, int page, const std::string& png, int dpi = 60);

// A text a PostScript file shows, as Ghostscript draws it: the page (from
// 1), the font's size and the box its ink covers, in points from the
// page's lower left corner, and the name of the face it prints in.
struct PrintedText {
  int page = 0;
  double points = 0;
  double left = 0, bottom = 0, right = 0, top = 0;
  std::string text;
  std::string face;
};
// Every text of the file that leaves ink, in the order shown; empty when
// Ghostscript is not installed or fails.
std::vector<PrintedText> PostScriptTexts(const std::string& path);
// The texts of a PDF file, as Ghostscript's text extraction reads them. A
// PDF places characters, not texts: characters that follow one another on
// a line, each where the one before ends (give or take its kerning), are
// one text, so that two texts printed into each other read as one. The
// box of a text runs from where its first character begins to where its
// last one ends, and from a fifth of its size below the baseline to four
// fifths above (the extraction gives no ink). Faces are named without the
// prefix of an embedded subset.
std::vector<PrintedText> PdfTexts(const std::string& path);
// Their boxes share some area.
bool Overlap(const PrintedText& a, const PrintedText& b);

// The box around everything a page of a PostScript or PDF file marks
// (white leaves no mark), in points from the page's lower left corner, as
// Ghostscript's bounding box device finds it; one per page, empty when
// Ghostscript is not installed or fails.
struct InkBox {
  double left = 0, bottom = 0, right = 0, top = 0;
};
std::vector<InkBox> PostScriptInkBoxes(const std::string& path);
// A box (an InkBox or a PrintedText) lies inside area, give or take the
// rounding of a context's device units.
template <class Box>
bool Inside(const Box& box, const InkBox& area) {
  constexpr double kSlack = 0.25;  // points
  return box.left >= area.left - kSlack && box.right <= area.right + kSlack && box.bottom >= area.bottom - kSlack &&
         box.top <= area.top + kSlack;
}

// wx's PostScript context measures texts by the font metrics files it finds
// under $WXPREFIX/share/wx/gs_afm, and without them takes every character
// as half an em wide: narrower than Ghostscript draws digits or an "m", so
// that texts placed by their measure run into one another on the drawn
// page. For the object's lifetime the context measures Helvetica and
// Courier by the metrics of the faces Ghostscript draws for them (URW's
// Nimbus Sans and Nimbus Mono PS, which Ghostscript's fonts bring).
class PostScriptFontMetrics {
 public:
  PostScriptFontMetrics();
  bool ok() const { return env_ != nullptr; }

 private:
  TempDir prefix_;
  std::unique_ptr<ScopedEnv> env_;
};

}  // namespace testsupport
