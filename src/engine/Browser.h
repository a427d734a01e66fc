#pragma once
// What the browser build asks of its page (web/browser.js). Natively these do nothing.
namespace engine {
namespace Browser {

// The data folder lives in the page's memory: asks the page to copy it to lasting storage soon.
// Called after every successful write and delete.
void DataFolderChanged();

// A tablet's browser shows its keyboard only for a focused page text field: while an engine text
// field is edited, the page focuses a hidden one and hands what it receives on as typed text.
void ShowKeyboard();
void HideKeyboard();

}  // namespace Browser
}  // namespace engine
