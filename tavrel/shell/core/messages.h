// The message functions: every window shows its messages in one form, with
// the application title as caption, through the installed message service.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/core/messageservice.h"
#include "wintypes.h"

// The framework's message box: application title as caption; the button.
int MsgBox(const std::string& text, UINT type = MB_OK, UINT helpId = 0);
// A beep, then the text with the information icon and OK.
int InfoBox(const std::string& text);
int InfoBoxId(uint32_t textId, UINT type = 0);  // the type is not used
int InfoBoxType(const std::string& text, UINT type);
int InfoBoxIdType(uint32_t textId, UINT type);
// The text of a status code with the information icon; 0 without a message
// (codes 0 and -31).
int ErrorBox(int code, int ignored = 0, UINT helpId = 0);
// As ErrorBox with "\n\n(detail)" appended, or "\n" for an empty detail.
int ErrorBoxDetail(int code, const std::string& detail, int ignored = 0, UINT helpId = 0);
// As ErrorBox with a text the caller made for the code (from language
// text textId; 0 for none), cut as ErrorBox cuts.
int ErrorBoxText(int code, uint32_t textId, const std::string& text);
int ErrInternal();
int ErrNoMemory();

// A language text in a message box with the given buttons and icon.
int MsgBoxId(uint32_t textId, UINT type);
// A text the caller formatted from language text textId.
int MsgBoxIdText(uint32_t textId, const std::string& text, UINT type);
// A language text with a language caption.
int MsgBoxIdCaption(uint32_t textId, uint32_t captionId, UINT type);

namespace shell {
// A request the graph control refused (its dispatch id and result code).
int ShowDispatchError(int dispid, int32_t result);
}  // namespace shell

// A language text as UTF-8, "" when missing.
std::string LangText(uint32_t textId);

namespace shell {
// Called before every error box; the main window refreshes its station
// pane there. Null: nothing.
void SetBeforeErrorBox(std::function<void()> call);
// The text ErrorBox and ErrorBoxDetail show for a code.
std::string ErrorText(int code);
// The message of ErrorBoxDetail, cut to 600 characters.
std::string ErrorDetailMessage(const std::string& errorText, const std::string& detail);
}  // namespace shell
