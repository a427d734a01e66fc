/*
 * Turns a slash-separated resource path into a file under one root folder and reads it as text or
 * bytes. Both loaders go through Find, which splits the path, checks the parts, joins all but the
 * last onto the root and looks the last up in that folder's index. The root and the indexes sit in
 * one shared State and are filled on first use. A file added to a folder already listed therefore
 * stays unseen until SetRoot clears the indexes.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_map>

#include <SDL.h>

#include "engine/Files.h"

namespace engine {
namespace Resources {

namespace {

struct State {
  std::string root;
  bool rootSet = false;
  // Resources are read-only: each folder is listed once, stem -> file name (first by name).
  std::unordered_map<std::string, std::map<std::string, std::string>> folders;
};

State& S() {
  static State s;
  return s;
}

// Empty parts are kept: "a/" gives "a" and "", and an empty path gives one empty part, so
// SafeParts gets to judge them too.
std::vector<std::string> SplitParts(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// Resource paths never leave the root.
bool SafeParts(const std::vector<std::string>& parts) {
  for (const std::string& p : parts)
    if (!Files::IsPlainFileName(p)) return false;
  return !parts.empty();
}

// The returned reference survives the adding of other folders, but not SetRoot. A folder that
// cannot be read is remembered as empty.
const std::map<std::string, std::string>& FolderIndex(const std::string& folder) {
  State& s = S();
  auto it = s.folders.find(folder);
  if (it != s.folders.end()) return it->second;
  std::map<std::string, std::string> index;
  std::error_code ec;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
    std::error_code ec2;
    if (d->is_regular_file(ec2)) names.push_back(d->path().filename().string());
  }
  // Directory order is unspecified, so sorting is what makes "first by name" repeatable. It also
  // puts a file "a" before "a.png", so an exact name beats a stem.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    index.emplace(name, name);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) index.emplace(name.substr(0, dot), name);  // first by name wins
  }
  return s.folders.emplace(folder, std::move(index)).first->second;
}

// The build puts the resources beside the program; a copied or installed program takes the
// folder beside it, and falls back to the build's own folder.
std::string DefaultRoot() {
  if (char* base = SDL_GetBasePath()) {
    // SDL's base path ends with a separator, so none is added here.
    std::string beside = std::string(base) + "resources";
    SDL_free(base);
    std::error_code ec;
    if (std::filesystem::is_directory(beside, ec)) return beside;
  }
  return STORYSTAGE_RESOURCES_DIR;
}

}  // namespace

std::string Root() {
  State& s = S();
  if (!s.rootSet) {
    s.root = DefaultRoot();
    s.rootSet = true;
  }
  return s.root;
}

void SetRoot(const std::string& path) {
  State& s = S();
  s.root = path;
  s.rootSet = true;
  s.folders.clear();
}

std::string Find(const std::string& resourcePath) {
  std::vector<std::string> parts = SplitParts(resourcePath);
  if (!SafeParts(parts)) return {};
  std::string folder = Root();
  for (size_t i = 0; i + 1 < parts.size(); ++i) folder = Files::Join(folder, parts[i]);
  const auto& index = FolderIndex(folder);
  auto it = index.find(parts.back());
  if (it == index.end()) return {};
  return Files::Join(folder, it->second);
}

std::optional<std::string> LoadText(const std::string& resourcePath) {
  std::string path = Find(resourcePath);
  if (path.empty()) return std::nullopt;
  return Files::ReadText(path);
}

std::optional<std::vector<uint8_t>> LoadBytes(const std::string& resourcePath) {
  std::string path = Find(resourcePath);
  if (path.empty()) return std::nullopt;
  return Files::ReadBytes(path);
}

std::vector<std::string> ListFolder(const std::string& resourceFolder) {
  std::vector<std::string> parts = SplitParts(resourceFolder);
  if (!SafeParts(parts)) return {};
  std::string folder = Root();
  for (const std::string& p : parts) folder = Files::Join(folder, p);
  std::vector<std::string> paths;
  // The index holds full names and stems alike; only a file's full name maps to itself, so each
  // file is listed once.
  for (const auto& [stem, name] : FolderIndex(folder))
    if (stem == name) paths.push_back(Files::Join(folder, name));
  return paths;
}

}  // namespace Resources
}  // namespace engine
