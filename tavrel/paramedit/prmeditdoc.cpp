#include "prmeditdoc.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <climits>
#include <cstring>

#include "apphost.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/valuetext.h"
#include "parvio/errors.h"
#include "parvio/initdata.h"
#include "parvio/paramfiles.h"
#include "parvio/wholeset.h"
#include "paths.h"
#include "prmsavemodifieddlg.h"
#include "shell/core/appsettings.h"
#include "shell/doctemplate.h"
#include "shell/core/shellservices.h"
#include "shell/core/messages.h"
#include "shell/tavrelapp.h"
#include "shell/wxmessageservice.h"
#include "textfile.h"
#include "textformat.h"

using namespace paramedit;

wxIMPLEMENT_DYNAMIC_CLASS(CPrmEditDoc, CTavrelDoc);

namespace {
constexpr int kReadModeWhole = 1;
// The folder of the parameter file opened or saved last in this run.
std::string& LastParameterFolder() {
  static std::string folder;
  return folder;
}

constexpr size_t kOddCodesChars = 600;  // the names the message lists
const wxString kOldExtension = ".FNC";
int AppFileType() {
  CTavrelApp* app = GetTavrelApp();
  return app ? app->GetFileType() : 0;
}
}  // namespace

CPrmEditDoc::CPrmEditDoc(int value) : m_createValue(value), m_fileType(AppFileType()) {
  InstallAppHost();
  m_pDataSet = std::make_unique<CPrmDataSet>(value);
  m_pDataSet->SetFileType(m_fileType);
}

CPrmEditDoc::~CPrmEditDoc() = default;

int CPrmEditDoc::ChangeValue(int i, double value) {
  const int status = m_pDataSet->ChangeValue(i, value);
  if (status == 0) {
    Modify(true);
    CPrmUpdateHint hint(kHintEntryBase + i);
    UpdateAllViews(nullptr, &hint);
  }
  return status;
}

void CPrmEditDoc::UpdateAllViews(wxView* sender, wxObject* hint) {
  m_pDataSet->FollowModelCodes();
  CTavrelDoc::UpdateAllViews(sender, hint);
}

void CPrmEditDoc::RefreshFileType() { m_fileType = AppFileType(); }

wxString CPrmEditDoc::TitleStem(const wxString& title) {
  const int blank = title.Find(' ');
  return blank == wxNOT_FOUND ? title : title.Left(blank);
}

void CPrmEditDoc::ShowStatus(int status) const {
  if (status != 0) MsgBox(shell::ErrorText(status), MB_OK | MB_ICONERROR);
}

bool CPrmEditDoc::OnNewDocument() {
  if (!wxDocument::OnNewDocument()) return false;
  int region = 0;
  if (shell::ShellServices* services = Services()) {
    const shell::NewDataChoice choice = services->NextNewDataChoice();
    m_newDataCount = choice.groupCount;
    m_pDataSet->SetDefinitionPath(choice.initialDataPath);
    region = choice.regionIndex;
  }
  m_pDataSet->Set().u97Value = region;
  auto buildFromInitialData = [&] {
    stParaSet& set = m_pDataSet->Set();
    CTavrelApp* app = GetTavrelApp();
    set.ownerValue = app ? app->GetWorkBuffer() : nullptr;
    const int built = m_pDataSet->BuildDefault();
    srvPrd_Para_ChangeInitSet(&set, region, 0);
    return built;
  };
  int status;
  {
    wxBusyCursor wait;
    if (g_nNewDocReadStation >= 0) status = ReadFromDrive(g_nNewDocReadStation, kReadModeWhole);
    else status = buildFromInitialData();
    Modify(true);
  }
  if (status == kStatusReadIncomplete) {
    InfoBoxId(kTxtReadIncomplete);
    // A read that did not come through leaves no set: the window shows the
    // drive's codes at their factory settings, as far as a read comes
    // before the drive's values.
    buildFromInitialData();
    UpdateAllViews();
    return true;
  }
  if (status != 0) {
    ShowStatus(status);
    // A document that did not come into being has nothing to save: its
    // window goes without the save question.
    Modify(false);
    m_closeAgreed = true;
    return false;
  }
  if (g_nNewDocReadStation < 0) {
    NameSetAfterDocument();
    UpdateAllViews();
  }
  return true;
}

bool CPrmEditDoc::OnOpenDocument(const wxString& path) {
  CTavrelApp* app = GetTavrelApp();
  m_pDataSet->Set().ownerValue = app ? app->GetWorkBuffer() : nullptr;
  const int status = m_pDataSet->ReadFile(path.utf8_string());
  if (status != 0) {
    ShowStatus(status);
    return false;
  }
  NameSet(path);
  SetFilename(path, true);
  Modify(false);
  // A file cut short or damaged opens with the codes before the break and
  // the definition's after it; a save under its own name would write those
  // over the file, so Save asks for a name.
  char oddCodes[kOddCodesChars] = "";
  const bool odd = ParaFileOddValues(oddCodes, sizeof oddCodes) > 0;
  const bool whole = ParaFileComplete(path.utf8_string().c_str()) != 0;
  // Nor does a save under its own name write other values over those the
  // file holds without the user choosing the file.
  SetDocumentSaved(whole && !odd);
  UpdateAllViews();
  // An old file written for a definition that has since gained codes.
  char lackingCodes[kOddCodesChars] = "";
  const bool lacks = ParaFileLackingCodes(lackingCodes, sizeof lackingCodes) > 0;
  if (!whole) TellWhereTheListBreaksOff(lacks ? lackingCodes : "");
  if (odd) {
    const std::string text = platform::CheckedFormat(LangText(kTxtFileOddValues), "%s", "s", oddCodes);
    MsgBoxIdText(kTxtFileOddValues, text, MB_OK | MB_ICONINFORMATION);
  }
  if (whole && lacks) {
    const std::string text = platform::CheckedFormat(LangText(kTxtFileLacksCodes), "%s", "s", lackingCodes);
    MsgBoxIdText(kTxtFileLacksCodes, text, MB_OK | MB_ICONINFORMATION);
  }
  return true;
}

void CPrmEditDoc::TellWhereTheListBreaksOff(const std::string& lackingBefore) {
  // Where the file's own codes end, so that the user knows which values
  // did not come from it.
  char last[sizeof stParaEntry{}.name] = "";
  const int line = ParaFileBreak(last, sizeof last);
  if (!last[0]) {
    MsgBoxIdText(kTxtFileCutShortAtStart,
                 platform::CheckedFormat(LangText(kTxtFileCutShortAtStart),
                                         "This file is damaged or cut short: its list of function codes breaks off "
                                         "before its first code, after line %d.",
                                         "d", line),
                 MB_OK | MB_ICONINFORMATION);
    return;
  }
  std::string text = platform::CheckedFormat(LangText(kTxtFileCutShort),
                                             "This file is damaged or cut short: its list of function codes breaks "
                                             "off after %s, on line %d.",
                                             "sd", last, line);
  // Codes the file lacks before the break took the definition's settings
  // as silently as those after it would have: one message names both.
  if (!lackingBefore.empty())
    text += " " + platform::CheckedFormat(LangText(kTxtFileLacksBeforeBreak),
                                          "Before that point the file has no line for these codes, which have the "
                                          "settings the definition gives them for the file's model: %s.",
                                          "s", lackingBefore.c_str());
  MsgBoxIdText(kTxtFileCutShort, text, MB_OK | MB_ICONINFORMATION);
}

bool CPrmEditDoc::IsOldName(const wxString& name) { return name.Right(4).Upper() == kOldExtension; }

wxString CPrmEditDoc::SaveName(const wxString& name) {
  // Saves write the ".FNC2" layout, which a ".FNC" name does not promise.
  if (!IsOldName(name)) return name;
  // An old name may already use every byte a file name may have; the
  // proposal gives up the end of its stem for the longer extension, since
  // the save dialog refuses a name the file system would not take.
  const std::string path = name.utf8_string();
  const std::string file = platform::FileNameOf(path);
  const size_t extension = kOldExtension.length();
  const std::string stem = file.substr(0, file.size() - extension);
  const std::string folder = path.substr(0, path.size() - file.size());
  const size_t room = NAME_MAX - extension - 1;
  return wxString::FromUTF8(folder + stem.substr(0, platform::Utf8CutLength(stem, room)) +
                            file.substr(stem.size()) + "2");
}

wxString CPrmEditDoc::SaveAsProposal() const { return SaveName(GetFilename()); }

wxString CPrmEditDoc::OwnSaveTarget() const {
  const wxString path = GetFilename();
  if (path.empty() || !GetDocumentSaved() || IsOldName(path)) return {};
  return path;
}

bool CPrmEditDoc::OnSaveDocument(const wxString& path) {
  if (path.empty()) return false;
  if (IsOldName(path)) {
    // A ".FNC" file holds the older layout; the set is never written in
    // one its name does not say.
    InfoBoxId(kTxtOldNameNotSaved);
    return false;
  }
  int status;
  {
    wxBusyCursor wait;
    status = m_pDataSet->WriteFile(path.utf8_string());
  }
  if (status != 0) {
    // The message names the whole path: a folder that is missing or cannot
    // be written shows in it.
    MsgBox(shell::ErrorText(status) + "\n\n(" + path.utf8_string() + ")", MB_OK | MB_ICONERROR);
    return false;
  }
  Modify(false);
  SetFilename(path);
  SetDocumentSaved(true);
  // The set is named after the file it is now: the information page, the
  // comparisons and their reports name the file the user has open.
  NameSet(path);
  return true;
}

void CPrmEditDoc::NameSet(const wxString& name) {
  stParaSet& set = m_pDataSet->Set();
  std::snprintf(set.path, sizeof set.path, "%s", name.utf8_string().c_str());
}

void CPrmEditDoc::NameSetAfterDocument() {
  const wxString path = GetFilename();
  NameSet(path.empty() ? TitleStem(GetUserReadableName()) : path);
}

int CPrmEditDoc::ReadFromDrive(int connection, int readMode) {
  const std::vector<double> before = m_pDataSet->Values();
  const int status = m_pDataSet->ReadFromDrive(connection, readMode);
  if (status == 0 || status == kPrdDriveRefused) TookDriveValues(before);
  return status;
}

int CPrmEditDoc::WriteToDrive(int connection, int writeMode, int writeOption) {
  const std::vector<double> before = m_pDataSet->Values();
  // A read-back puts the drive's values where the typed ones were: what
  // was typed is kept for the message about the codes it did not take.
  m_lastWriteReadBack = writeOption == 1;
  m_typedBeforeWrite.clear();
  const stParaSet& set = m_pDataSet->Set();
  const ScaleBasis basis = BasisOf(set);
  for (int i = 0; i < set.entryCount && i < kParaEntryMax; ++i) {
    const stParaEntry& e = set.entries[i];
    m_typedBeforeWrite[std::string(e.name, strnlen(e.name, sizeof e.name))] = FormatField(e, EntryField::kValue, basis);
  }
  const int status = m_pDataSet->WriteToDrive(connection, writeMode, writeOption);
  // The read-back follows a write that went through (refused codes aside)
  // and replaces the set as a read does.
  if (writeOption == 1 && (status == 0 || status == kPrdDriveRefused)) {
    TookDriveValues(before);
    return status;
  }
  // The codes written have lost their marks, also those of a write that
  // was stopped or failed half-way.
  CPrmUpdateHint hint(0);
  UpdateAllViews(nullptr, &hint);
  return status;
}

void CPrmEditDoc::TellWriteOutcome(int writeMode, int result, bool notSaved, bool atClose) const {
  const WriteReport& report = m_pDataSet->LastWrite();
  WriteMessage told = WriteOutcome(m_pDataSet->Set(), writeMode, result, m_lastWriteReadBack, report, m_typedBeforeWrite);
  if (told.status == 0) return;
  // A failure's own text (no answer, a link error) does not say that the
  // write it ended was one: the close that asked for it says.
  if (atClose && told.status != kPrdStopped && report.reached == 0 && !report.readBackFailed)
    told.text += "\n\n" + LangText(kTxtCloseNothingWritten);
  if (notSaved) told.text += "\n\n" + LangText(kTxtCloseNotSaved);
  // A stop is the user's own doing: told, but not as an error.
  if (told.status == kPrdStopped) MsgBoxIdText(told.textId, told.text, MB_OK | MB_ICONWARNING);
  else ErrorBoxText(told.status, told.textId, told.text);
}

void CPrmEditDoc::TookDriveValues(const std::vector<double>& before) {
  // Values the file does not hold yet: Save must offer itself. A mark the
  // document had stays, as after the same write without the read-back.
  if (m_pDataSet->Values() != before) Modify(true);
  NameSetAfterDocument();
  CPrmUpdateHint hint(kHintDriveValues);
  UpdateAllViews(nullptr, &hint);
}

void CPrmEditDoc::SetFilename(const wxString& filename, bool notifyViews) {
  CTavrelDoc::SetFilename(filename, notifyViews);
  // A new document's name is no path: it leaves the last folder as it was.
  const std::string folder = platform::FolderOf(filename.utf8_string());
  if (!folder.empty()) LastParameterFolder() = folder;
}

std::string CPrmEditDoc::SaveFolder() const {
  const std::string folder = platform::FolderOf(GetFilename().utf8_string());
  return folder.empty() ? LastParameterFolder() : folder;
}

controls::PrintFile CPrmEditDoc::PrintFileOffered() const {
  const bool hasFile = !platform::FolderOf(GetFilename().utf8_string()).empty();
  const wxString name = hasFile ? wxFileName(GetFilename()).GetName() : TitleStem(GetUserReadableName());
  return {SaveFolder(), name.utf8_string()};
}

wxString CPrmEditDoc::NameForQuestion() const {
  const wxString path = GetFilename();
  if (path.empty() || !GetDocumentSaved()) return TitleStem(GetUserReadableName());
  const int slash = path.find_last_of("/\\");
  return slash == wxNOT_FOUND ? path : path.Mid(slash + 1);
}

int CPrmEditDoc::CurrentConnection() const { return GetCurrentStationNo(); }

bool CPrmEditDoc::OnCloseDocument() {
  m_closeAgreed = true;
  return wxDocument::OnCloseDocument();
}

bool CPrmEditDoc::TakeOpenEdits(std::string* refusal) {
  for (wxView* view : GetViewsVector())
    if (auto* edit = dynamic_cast<CPrmOpenEdit*>(view); edit && !edit->TakeOpenEdit(refusal)) return false;
  return true;
}

std::optional<std::string> CPrmEditDoc::WhatKeepsItOpen() {
  std::string refusal;
  if (m_closeAgreed || TakeOpenEdits(&refusal)) return std::nullopt;
  return refusal;
}

bool CPrmEditDoc::OnSaveModified() {
  if (m_closeAgreed) return true;
  // Whatever closes the window, a value typed and not yet taken is taken
  // (or refused, and the window stays) before the question weighs changes.
  if (!TakeOpenEdits()) return false;
  const bool modified = IsModified();
  const bool changed = m_pDataSet->HasChangedEntries();
  if (!modified && !changed) return true;
  const wxString name = NameForQuestion();
  CPrmSaveModifiedDlg dialog(shell::FrontWindow());
  dialog.m_name = name;
  dialog.m_writeToDrive = changed ? 1 : 0;
  dialog.m_saveToFile = modified ? 1 : 0;
  if (dialog.ShowModal() != wxID_OK) return false;
  if (dialog.m_writeToDrive && !WriteOnClose(dialog.m_saveToFile != 0)) return false;
  if (dialog.m_saveToFile) return SaveOnClose(name);
  return true;
}

bool CPrmEditDoc::WriteOnClose(bool readBack) {
  // A close that stops before the write says so, and that the file it was
  // to save is not saved either: a drive that could not be read must not
  // pass for a write that went through.
  std::string stopped = LangText(kTxtCloseNothingWritten);
  if (readBack) stopped += "\n\n" + LangText(kTxtCloseNotSaved);
  auto refuse = [&stopped](uint32_t textId) {
    MsgBoxIdText(textId, LangText(textId) + "\n\n" + stopped, MB_OK | MB_ICONINFORMATION);
    return false;
  };
  const int connection = CurrentConnection();
  // No connection to write to: say so instead of reporting a code.
  if (connection <= 0) return refuse(kTxtNoConnectionToWrite);
  for (wxView* view : GetViewsVector()) {
    auto* check = dynamic_cast<CPrmDriveMatchCheck*>(view);
    int mode = 0;
    if (check && !check->CheckDriveMatch(&mode, stopped)) return false;
  }
  if (m_pDataSet->IsTransferRunning()) return refuse(kTxtTransferRunning);
  const int status = WriteToDrive(connection, kWriteChanged, readBack ? 1 : 0);
  if (status == 0) return true;
  // The close stops here: a save it was to make must not pass for made.
  TellWriteOutcome(kWriteChanged, status, readBack, true);
  if (ParaSetAbortCode(&m_pDataSet->Set()) == kPrdStopped) ParaSetSetAbortCode(&m_pDataSet->Set(), 0);
  return false;
}

bool CPrmEditDoc::SaveOnClose(const wxString& name) {
  // The close saves as Save does: to the document's own file where Save
  // would write it without a question, else under a name the user gives.
  if (const wxString own = OwnSaveTarget(); !own.empty()) return OnSaveDocument(own);
  auto* tmpl = dynamic_cast<CTavrelDocTemplate*>(GetDocumentTemplate());
  FileRequest request;
  request.save = true;
  request.overwritePrompt = true;
  request.fileName = SaveName(name).utf8_string();
  request.folder = SaveFolder();
  if (tmpl) {
    const std::string ext = tmpl->GetFilterExt().utf8_string();
    const std::string lower = wxString(ext).Lower().utf8_string();
    request.filter = tmpl->GetDocString(CTavrelDocTemplate::kFilterName).utf8_string() + "|*" + lower + ";*" + ext +
                     LangText(kTxtCsvFilter);
    request.defaultExt = lower.substr(lower.find_first_not_of('.'));
  }
  const std::string chosen = GetMessageService().ChooseFile(request);
  if (chosen.empty()) return false;
  return OnSaveDocument(wxString::FromUTF8(chosen));
}
