/*
 * Builds every message as a MessageRequest and hands it to GetMessageService, so a scripted
 * service sees exactly the requests a window service would. Each error box first runs the hook set
 * by SetBeforeErrorBox, then drops code 0 and the stopped-by-user status. It then turns the code
 * into text through the error-string lookup or a formatted fallback, cut to fit the 600-byte
 * buffer.
 */
#include "shell/core/messages.h"

#include "parvio.h"
#include "resmodule.h"
#include "shell/core/shellids.h"
#include "textformat.h"

namespace {

constexpr size_t kErrorTextChars = 600;  // buffer of an error message, NUL included

// Keeps at most 599 bytes, leaving room for the NUL of the 600-byte buffer.
std::string CutToBuffer(std::string text) {
  if (text.size() >= kErrorTextChars) text.resize(kErrorTextChars - 1);
  return text;
}

int Show(MessageRequest request) { return GetMessageService().ShowMessage(request); }

std::function<void()>& BeforeErrorBox() {
  static std::function<void()> call;
  return call;
}

// Info boxes beep first and always show OK with the information icon, whatever type the caller
// passed.
int ShowInfo(const std::string& text, uint32_t textId) {
  GetMessageService().Beep();
  MessageRequest request;
  request.text = text;
  request.textId = textId;
  request.type = MB_OK | MB_ICONINFORMATION;
  return Show(request);
}

// Error boxes also use the information icon; the request carries the status code and help id
// beside the text.
int ShowError(int code, const std::string& text, UINT helpId, uint32_t textId = 0) {
  MessageRequest request;
  request.text = text;
  request.textId = textId;
  request.statusCode = code;
  request.type = MB_OK | MB_ICONINFORMATION;
  request.helpId = helpId;
  return Show(request);
}

void RefreshStationPane() {
  if (BeforeErrorBox()) BeforeErrorBox()();
}

}  // namespace

std::string LangText(uint32_t textId) { return platform::LanguageText(textId); }

int MsgBox(const std::string& text, UINT type, UINT helpId) {
  MessageRequest request;
  request.text = text;
  request.type = type;
  request.helpId = helpId;
  return Show(request);
}

int InfoBox(const std::string& text) { return ShowInfo(text, 0); }
int InfoBoxId(uint32_t textId, UINT) { return ShowInfo(LangText(textId), textId); }
int InfoBoxType(const std::string& text, UINT) { return InfoBox(text); }
int InfoBoxIdType(uint32_t textId, UINT type) { return InfoBoxId(textId, type); }

int MsgBoxId(uint32_t textId, UINT type) { return MsgBoxIdText(textId, LangText(textId), type); }

int MsgBoxIdText(uint32_t textId, const std::string& text, UINT type) {
  MessageRequest request;
  request.text = text;
  request.textId = textId;
  request.type = type;
  return Show(request);
}

int MsgBoxIdCaption(uint32_t textId, uint32_t captionId, UINT type) {
  MessageRequest request;
  request.text = LangText(textId);
  request.caption = LangText(captionId);
  request.textId = textId;
  request.type = type;
  return Show(request);
}

namespace shell {

void SetBeforeErrorBox(std::function<void()> call) { BeforeErrorBox() = std::move(call); }

std::string ErrorText(int code) {
  // The application's own codes of -9900 and below have no texts (no part
  // of the program produces them); they show as a plain code.
  constexpr int kOwnCodesFrom = -9900;
  char text[kErrorTextChars] = "";
  // Codes at or below -9900 skip the lookup; a code whose lookup returns nonzero also falls back
  // to the formatted "Error %d" text.
  if (code > kOwnCodesFrom && srvPrd_ErrString_Get(code, sizeof text, text) == 0) return text;
  return platform::CheckedFormat(LangText(kTxtErrorCode), "Error %d", "d", code);
}

std::string ErrorDetailMessage(const std::string& errorText, const std::string& detail) {
  std::string text = errorText;
  // Worked: "Timeout" with detail "port 3" becomes "Timeout\n\n(port 3)"; with an empty detail it
  // becomes "Timeout\n".
  text += detail.empty() ? "\n" : "\n\n(" + detail + ")";
  return CutToBuffer(text);
}

}  // namespace shell

int ErrorBox(int code, int, UINT helpId) {
  // The hook runs even for the codes that then show nothing.
  RefreshStationPane();
  if (code == 0 || code == shell::kStatusStoppedByUser) return 0;
  return ShowError(code, CutToBuffer(shell::ErrorText(code)), helpId);
}

int ErrorBoxDetail(int code, const std::string& detail, int, UINT helpId) {
  RefreshStationPane();
  if (code == 0 || code == shell::kStatusStoppedByUser) return 0;
  return ShowError(code, shell::ErrorDetailMessage(shell::ErrorText(code), detail), helpId);
}

int ErrorBoxText(int code, uint32_t textId, const std::string& text) {
  RefreshStationPane();
  if (code == 0 || code == shell::kStatusStoppedByUser) return 0;
  return ShowError(code, CutToBuffer(text), 0, textId);
}

namespace shell {

int ShowDispatchError(int dispid, int32_t result) {
  // The result is printed as unsigned, so a negative result shows as eight hex digits; for
  // example, -1 shows as 0xFFFFFFFF.
  std::string text = platform::CheckedFormat(LangText(kTxtDispatchFailed), "Graph control request %d failed (0x%08X).",
                                             "dd", dispid, static_cast<unsigned>(result));
  return MsgBoxIdText(kTxtDispatchFailed, text, MB_OK | MB_ICONERROR);
}

}  // namespace shell

int ErrInternal() { return shell::kErrInternal; }
int ErrNoMemory() { return shell::kErrNoMemory; }
