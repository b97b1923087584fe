// The document of the parameter-editing window and of ".FNC" and ".FNC2"
// files. It owns one CPrmDataSet: a new document builds the default set or
// reads a drive, opening reads a parameter file, saving writes one, and
// closing with unsaved changes asks whether to write the set to the drive,
// save it to a file, both or neither.
#pragma once

#include "shell/tavreldoc.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "paramedit/core/prmdataset.h"

// The hint with which views are told of a change: kHintEntryBase + i after
// entry i changed, 0 after the whole set changed.
class CPrmUpdateHint : public wxObject {
 public:
  explicit CPrmUpdateHint(int32_t code) : m_code(code) {}
  int32_t GetCode() const { return m_code; }

 private:
  int32_t m_code;
};

// What the document asks of its view before the close writes to a drive.
class CPrmDriveMatchCheck {
 public:
  virtual ~CPrmDriveMatchCheck() = default;
  // True when the drive of the current connection takes the set; the check
  // has shown its own message when it refuses, with stopped (what the
  // refusal left undone) after it when that is not empty.
  virtual bool CheckDriveMatch(int* voltageMode, const std::string& stopped) = 0;
};

// What the document asks of its view before a close, or a save, takes the
// set: an edit still open in the window is ended first, so that what is
// asked and saved is what the window shows.
class CPrmOpenEdit {
 public:
  virtual ~CPrmOpenEdit() = default;
  // True when no edit is open or its value was taken; false when it was
  // refused and the command is not to go on. The view tells the refusal,
  // or with refusal set says it there (see CPrmChartEditPage).
  virtual bool TakeOpenEdit(std::string* refusal) = 0;
};

class CPrmEditDoc : public CTavrelDoc {
 public:
  static constexpr int32_t kHintEntryBase = 1000;
  // The hint after the set's values came from a drive.
  static constexpr int32_t kHintDriveValues = 1;

  explicit CPrmEditDoc(int value = 0);
  ~CPrmEditDoc() override;

  paramedit::CPrmDataSet* GetPrmDataSet() { return m_pDataSet.get(); }
  stParaEntry* GetEntry(int i) { return m_pDataSet->GetEntry(i); }
  // Changes entry i; on success marks the document modified and tells the
  // views which entry changed.
  int ChangeValue(int i, double value);
  void RefreshFileType();
  int GetFileType() const { return m_fileType; }
  int GetNewDataCount() const { return m_newDataCount; }

  bool OnNewDocument() override;
  bool OnOpenDocument(const wxString& path) override;
  bool OnSaveDocument(const wxString& path) override;
  bool OnSaveModified() override;
  // Every view's open edit ended (see CPrmOpenEdit); false when one refused.
  bool TakeOpenEdits(std::string* refusal = nullptr);
  // A value typed and refused keeps the window, whatever else is open: the
  // program's end names it with the other windows that keep it.
  std::optional<std::string> WhatKeepsItOpen() override;
  // Nor does another window come to the front over it.
  bool RefusesLeavingFront() override { return !TakeOpenEdits(); }
  bool OnCloseDocument() override;
  // Every route that changed the set ends by telling the views (a value
  // typed or undone, a factory setting, a re-target or rebuild on the
  // information page, a new set, a file or drive read): before they show
  // it, the codes whose display follows F03, u97 and u98 take it from the
  // set's own, so that the table, Save and a file opened again agree.
  void UpdateAllViews(wxView* sender = nullptr, wxObject* hint = nullptr) override;

  // The name a save dialog offers for a file of this name: a ".FNC" name
  // gets ".FNC2", the layout every save writes, its stem cut where the name
  // would grow past what the file system takes.
  static wxString SaveName(const wxString& name);
  // A ".FNC" name (any case): the older layout, which no save writes.
  static bool IsOldName(const wxString& name);
  wxString SaveAsProposal() const override;
  // The file Save writes without asking for a name: the document's own,
  // unless it has none, holds the older ".FNC" layout, or was opened cut
  // short or damaged (empty then: Save asks). The close's save saves alike.
  wxString OwnSaveTarget() const;

  // The name the save-modified dialog shows: the file name, or the title up
  // to its first blank.
  wxString NameForQuestion() const;
  // The title up to its first blank (the whole title when it has none).
  static wxString TitleStem(const wxString& title);
  // The set's own name (its path field): what the information page, the
  // comparisons and their reports call the document.
  void NameSet(const wxString& name);
  // The set takes the document's name: its file's, or without a file the
  // title up to its first blank.
  void NameSetAfterDocument();

  // The whole-set transfers between the set and the drive of a connection,
  // on every route (the view's commands, the close, a new document). One
  // that replaced the set's values from the drive (a read, a write that
  // reads the codes back) ends alike: the set keeps the document's name,
  // the document is marked where its values changed, and the views show
  // the set at once.
  int ReadFromDrive(int connection, int readMode);
  int WriteToDrive(int connection, int writeMode, int writeOption);
  // Tells how the last WriteToDrive ended, as every route that writes
  // tells it: the first code the drive refused; after a read-back, every
  // code whose typed value the drive did not take, with what was typed;
  // codes written whose read-back failed; a write stopped or broken off
  // part-way, with the codes refused until then. Nothing for a success.
  // notSaved: the close's save, which the failure stops, is said undone.
  // atClose: the write was a close's, which stops with it.
  void TellWriteOutcome(int writeMode, int result, bool notSaved = false, bool atClose = false) const;
  // The folder every save dialog of the document starts in: the open
  // file's, or for a set with no file the folder last used for parameter
  // files (empty before any).
  std::string SaveFolder() const;
  // Printed to a file, the set goes where its save would: its own name in
  // SaveFolder, or its title's stem while it has no file.
  controls::PrintFile PrintFileOffered() const override;
  // Names the document's file (as the base does) and keeps its folder as
  // the last used for parameter files. Opening, saving and Save As name the
  // file through the document's own type, so each passes here.
  void SetFilename(const wxString& filename, bool notifyViews = false);

 protected:
  // The connection a close writes to; -1 or 0 when there is none.
  virtual int CurrentConnection() const;

 private:
  // Writes the set to the drive of the current connection as part of a
  // close; false when the close must stop.
  bool WriteOnClose(bool readBack);
  bool SaveOnClose(const wxString& name);
  void ShowStatus(int status) const;
  // Tells a file read cut short or damaged, naming where its codes end.
  void TellWhereTheListBreaksOff(const std::string& lackingBefore);
  void TookDriveValues(const std::vector<double>& before);

  std::unique_ptr<paramedit::CPrmDataSet> m_pDataSet;
  int32_t m_newDataCount = 0;
  int32_t m_createValue;
  int32_t m_fileType;
  // The last write's read-back choice, and the value texts the table
  // showed before it, by code.
  bool m_lastWriteReadBack = false;
  std::map<std::string, std::string> m_typedBeforeWrite;
  bool m_closeAgreed = false;  // the question was answered; the views go without asking again

  wxDECLARE_DYNAMIC_CLASS(CPrmEditDoc);
};
