/*
 * Turns the program's message calls (ready texts, language text ids and status codes) into
 * MessageRequest values and hands each to the installed message service, so a scripted service in
 * tests sees the same requests. Info boxes beep first and are owned by the focused window, falling
 * back to the main window. Error boxes first refresh the main window's station pane and show
 * nothing for code 0 or a user stop. Their text comes from the status-code lookup or a formatted
 * code, cut to the 600-char buffer.
 */
#include "messages.h"

#include <wx/app.h>
#include <wx/window.h>

#include "appsettings.h"
#include "mainframe.h"
#include "parvio.h"
#include "shellids.h"
#include "textformat.h"
#include "wxresources.h"

namespace {

constexpr size_t kErrorTextChars = 600;  // buffer of an error message, NUL included

// Keeps at most 599 bytes so the text and its NUL fit the buffer; a 700-byte text comes back as
// its first 599 bytes.
std::string CutToBuffer(std::string text) {
  if (text.size() >= kErrorTextChars) text.resize(kErrorTextChars - 1);
  return text;
}

int Show(MessageRequest request) { return GetMessageService().ShowMessage(request); }

wxWindow* MainWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

// Every info box gets one OK button and the information icon, whatever type its caller passed.
int ShowInfo(const std::string& text, uint32_t textId) {
  GetMessageService().Beep();
  MessageRequest request;
  request.text = text;
  request.textId = textId;
  request.type = MB_OK | MB_ICONINFORMATION;
  wxWindow* focus = GetFocusWnd();
  request.owner = focus ? focus : MainWindow();
  return Show(request);
}

// Carries the status code in the request beside its text; the icon is information, not error.
int ShowError(int code, const std::string& text, UINT helpId) {
  MessageRequest request;
  request.text = text;
  request.statusCode = code;
  request.type = MB_OK | MB_ICONINFORMATION;
  request.helpId = helpId;
  request.owner = MainWindow();
  return Show(request);
}

// Does nothing while there is no main frame.
void RefreshStationPane() {
  if (CMainFrame* frame = GetMainFrame()) frame->UpdateStationPane();
}

}  // namespace

std::string LangText(uint32_t textId) { return platform::ui::LoadText(textId).utf8_string(); }

int MsgBox(const std::string& text, UINT type, UINT helpId) {
  MessageRequest request;
  request.text = text;
  request.type = type;
  request.helpId = helpId;
  request.owner = MainWindow();
  return Show(request);
}

int InfoBox(const std::string& text) { return ShowInfo(text, 0); }
// The type argument is not used; the text id stays in the request so a scripted service can find
// the message by id.
int InfoBoxId(uint32_t textId, UINT) { return ShowInfo(LangText(textId), textId); }
int InfoBoxType(const std::string& text, UINT) { return InfoBox(text); }
int InfoBoxIdType(uint32_t textId, UINT type) { return InfoBoxId(textId, type); }

int MsgBoxId(uint32_t textId, UINT type) { return MsgBoxIdText(textId, LangText(textId), type); }

int MsgBoxIdText(uint32_t textId, const std::string& text, UINT type) {
  MessageRequest request;
  request.text = text;
  request.textId = textId;
  request.type = type;
  request.owner = MainWindow();
  return Show(request);
}

// Both the text and the caption are loaded from the language module; only the text's id is
// recorded.
int MsgBoxIdCaption(uint32_t textId, uint32_t captionId, UINT type) {
  MessageRequest request;
  request.text = LangText(textId);
  request.caption = LangText(captionId);
  request.textId = textId;
  request.type = type;
  request.owner = MainWindow();
  return Show(request);
}

namespace shell {

std::string ErrorText(int code) {
  // The application's own codes of -9900 and below have no texts (no part
  // of the program produces them); they show as a plain code.
  constexpr int kOwnCodesFrom = -9900;
  char text[kErrorTextChars] = "";
  // Codes of -9900 and below skip the lookup by short-circuit. Other codes use the lookup's text
  // only when it returns 0 after filling the 600-char buffer. Otherwise the code is formatted into
  // the language module's error-code text, and the call also receives "Error %d" and the argument
  // kinds "d".
  if (code > kOwnCodesFrom && srvPrd_ErrString_Get(code, sizeof text, text) == 0) return text;
  return platform::CheckedFormat(LangText(kTxtErrorCode), "Error %d", "d", code);
}

std::string ErrorDetailMessage(const std::string& errorText, const std::string& detail) {
  std::string text = errorText;
  // A detail is set off by a blank line and brackets: "Timeout" with "port 3" gives
  // "Timeout\n\n(port 3)", and an empty detail gives "Timeout\n".
  text += detail.empty() ? "\n" : "\n\n(" + detail + ")";
  return CutToBuffer(text);
}

}  // namespace shell

// The station pane is refreshed even when no box follows; the unnamed int is not used.
int ErrorBox(int code, int, UINT helpId) {
  RefreshStationPane();
  if (code == 0 || code == shell::kStatusStoppedByUser) return 0;
  // The cut matters for the formatted fallback, whose length is not bounded by the lookup buffer.
  return ShowError(code, CutToBuffer(shell::ErrorText(code)), helpId);
}

int ErrorBoxDetail(int code, const std::string& detail, int, UINT helpId) {
  RefreshStationPane();
  if (code == 0 || code == shell::kStatusStoppedByUser) return 0;
  // The detail message is cut inside ErrorDetailMessage, so a long detail loses its tail and
  // closing bracket.
  return ShowError(code, shell::ErrorDetailMessage(shell::ErrorText(code), detail), helpId);
}

int ErrInternal() { return shell::kErrInternal; }
int ErrNoMemory() { return shell::kErrNoMemory; }
