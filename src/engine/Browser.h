#pragma once
// What the browser build asks of its page (web/browser.js). Natively these do nothing. (The page
// keeps the data folder on lasting storage by itself, writing what changed there as the frame
// ends.)
#include <string>

namespace engine {
namespace Browser {

// A tablet's browser shows its keyboard only for a focused page text field: while an engine text
// field is edited, the page focuses a hidden one and hands what it receives on as typed text.
void ShowKeyboard();
void HideKeyboard();
// After a frame that changed what it shows: where the fields a tap would edit lie, told to the
// page when that changed, so that its own touch handler gives the keyboard at once (a tablet's
// browser shows it only for a focus given within the touch).
void TellTextFields();
// The page's device pixel ratio: drawn pixels per CSS pixel, and a CSS pixel is about a dp.
// 0 natively.
float DevicePixelRatio();
// What changed in the data folder goes to the page's lasting storage now. True when the page
// answers later whether it was stored, through storystage_batch_stored(token, stored)
// (engine/BackgroundWriter.cpp); false when there is nothing to wait for (natively, under node).
bool StoreChanges(int token);

// Files that go out of the app and come in: whether the page takes a file the app wrote (to its
// share sheet where the browser has one, else as a download), handing one over (true when the
// page took it; it reads the file at once, so the caller may remove it after), and asking the
// page for its file picker (true when it has one: a picked file comes back as a dropped file,
// Engine::onFileDropped). Natively all are false.
bool CanOfferFiles();
bool OfferFile(const std::string& path, const std::string& name);
bool PickFile();

// Bubbles read aloud with the page's own voices (speechSynthesis): Speak hands a line over and
// returns its number (0 where the page cannot speak: natively, under node, a browser without
// it); SpeechEnded tells whether the page said that line has ended, or could not say it (no
// voice), as the page's storystage_speech_ended(number) reports.
bool CanSpeak();
int Speak(const std::string& text);
bool SpeechEnded(int number);

}  // namespace Browser
}  // namespace engine
