// A file dropped on the window reaches the app by its path, once, through the engine's event
// handling; and the documents folder where exports go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "support/HeadlessApp.h"

using testing_support::HeadlessApp;

namespace {

TEST(EngineFileDrop, ADroppedFileIsHandedOnByItsPathOnce) {
  HeadlessApp app;
  std::vector<std::string> dropped;
  engine::Subscription heard =
      app.engine().onFileDropped.Subscribe([&](const std::string& path) { dropped.push_back(path); });
  for (const char* path : {"/home/me/Space Trip.storystage", "C:\\Users\\me\\x.storystage"}) {
    SDL_Event ev{};
    ev.type = SDL_DROPFILE;
    ev.drop.file = SDL_strdup(path);
    EXPECT_TRUE(app.engine().HandleEvent(ev));
  }
  SDL_Event none{};
  none.type = SDL_DROPFILE;  // a drop without a file (SDL's drop of text or the end of a drop)
  app.engine().HandleEvent(none);
  app.Step();
  EXPECT_EQ(dropped, (std::vector<std::string>{"/home/me/Space Trip.storystage", "C:\\Users\\me\\x.storystage"}));
}

TEST(EngineFileDrop, TheDocumentsFolderFollowsTheUsersSettings) {
  const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
  const char* home = std::getenv("HOME");
  const std::string keepXdg = xdg ? xdg : "", keepHome = home ? home : "";
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/docs", "/home/me", "/data/docs"},
      {"", "/home/me", "/home/me/Documents"},
      {nullptr, "/home/me", "/home/me/Documents"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    if (c.xdg) ::setenv("XDG_DOCUMENTS_DIR", c.xdg, 1);
    else ::unsetenv("XDG_DOCUMENTS_DIR");
    if (c.home) ::setenv("HOME", c.home, 1);
    else ::unsetenv("HOME");
#ifdef __EMSCRIPTEN__
    if (c.expected.rfind("/home/", 0) == 0) continue;  // a browser build's home is made up
#endif
    EXPECT_EQ(engine::Files::DocumentsPath(), c.expected);
  }
  if (xdg) ::setenv("XDG_DOCUMENTS_DIR", keepXdg.c_str(), 1);
  else ::unsetenv("XDG_DOCUMENTS_DIR");
  if (home) ::setenv("HOME", keepHome.c_str(), 1);
  else ::unsetenv("HOME");
}

}  // namespace
