/*
 * Reads, writes, lists, moves and deletes files through POSIX calls, and finds the app's data and
 * documents folders. A write goes to a temporary file beside its target and is renamed over it, so
 * a reader sees the old contents or the new, never a mixture. A write killed midway leaves its
 * temporary file behind, which the listing pass recognises by name and can remove. Writes, moves,
 * deletions and new folders report a path to one shared change hook before that path changes;
 * removing leftovers does not. The data path and the hook are process-wide state without a lock of
 * their own.
 */
#include "engine/Files.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace Files {

namespace {

// Apple platforms spell the stat time fields differently.
timespec ModifiedTime(const struct stat& st) {
#ifdef __APPLE__
  return st.st_mtimespec;
#else
  return st.st_mtim;
#endif
}

timespec AccessedTime(const struct stat& st) {
#ifdef __APPLE__
  return st.st_atimespec;
#else
  return st.st_atim;
#endif
}

// A function-local static is built on first use, so a hook can be set during static
// initialisation, whatever the order of the source files.
std::function<void(const std::string&)>& ChangeHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// Runs while the path still has its old contents, so a hook can look at or copy what is about to
// go. Does nothing when no hook is set.
void BeforeChange(const std::string& path) {
  if (ChangeHook()) ChangeHook()(path);
}

// An empty string means not resolved yet; DataPath then fills it in.
std::string& DataPathOverride() {
  static std::string path;
  return path;
}

// Falls back to the working directory when SDL has no folder to give. SDL owns the allocation, so
// the text is copied before SDL_free.
std::string DefaultDataPath() {
  char* pref = SDL_GetPrefPath("StoryStage", "StoryStage");
  if (!pref) {
    Log::Error(std::string("No private data folder: ") + SDL_GetError());
    return ".";
  }
  std::string path = pref;
  SDL_free(pref);
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// True when the whole name fits the pattern, not just a part of it. Only the latest star is
// remembered, which is enough: whatever an earlier star could still give up, the later one can
// absorb.
bool Matches(const char* pattern, const char* name) {
  // Iterative glob with single-star backtracking.
  const char* starP = nullptr;
  const char* starN = nullptr;
  while (*name) {
    if (*pattern == '?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (*pattern == '*') {
      // The star first stands for nothing; its place and the name's are kept for a later retry.
      starP = pattern++;
      starN = name;
    } else if (starP) {
      // A mismatch after a star: let the star take one more character and try again. With "*.txt"
      // and "a.txt.txt", the first ".txt" matches but name is left over, so the star grows until
      // it covers "a.txt".
      pattern = starP + 1;
      name = ++starN;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

// write may take fewer bytes than asked, or be interrupted by a signal before taking any, so it is
// repeated until nothing is left. On failure errno holds the reason, which the caller logs.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      // A return of zero sets no errno, so one is supplied for the message.
      errno = EIO;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Makes a changed directory entry durable. Best effort: a folder that can't be opened or flushed
// is passed over, since the change itself has already happened.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The temporary file is in the target's folder because rename is atomic only within one file
// system. For "a.json", process 123 and counter 0 it is ".a.json.tmp123_0"; IsTemporaryName parses
// this form, so the two must change together.
bool AtomicWrite(const std::string& path, const uint8_t* data, size_t size, Flush flush) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = ParentOf(path);
  std::string tempName = ".";
  tempName += NameOf(path);
  tempName += ".tmp";
  tempName += std::to_string(::getpid());
  tempName += '_';
  tempName += std::to_string(counter++);
  const std::string temp = Join(folder, tempName);
  auto fail = [&](const char* step, int fd) {
    // Saved first, because close and unlink may overwrite errno.
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    Log::Error("Failed to write " + path + " (" + step + "): " + std::strerror(err));
    return false;
  };

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create", -1);
  if (!WriteAll(fd, data, size)) return fail("write", fd);

  // Keep the replaced file's time: listings order documents by it.
  struct stat old {};
  // The times are set after the last write, which would otherwise move the modification time
  // again. A new file has nothing to keep and gets the present time.
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    struct timespec times[2] = {AccessedTime(old), ModifiedTime(old)};
    if (::futimens(fd, times) != 0) return fail("keep time", fd);
  }
  // The data must reach the disk before the rename does; otherwise a power cut could leave the
  // final name on an incomplete file.
  if (flush == Flush::Now && ::fsync(fd) != 0) return fail("flush", fd);
  // The descriptor is given up even when close reports an error, so fail gets -1 and doesn't close
  // it twice.
  if (::close(fd) != 0) return fail("close", -1);
  BeforeChange(path);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replace", -1);
  if (flush == Flush::Now) SyncFolder(folder);
  return true;
}

template <class Buffer>
std::optional<Buffer> ReadWhole(const std::string& path, size_t maxBytes, std::string* error) {
  auto fail = [&](int fd, std::string why) -> std::optional<Buffer> {
    if (fd >= 0) ::close(fd);
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  auto tooLarge = [&](int fd, uint64_t size) {
    return fail(fd, std::to_string(size) + " bytes, more than the limit of " + std::to_string(maxBytes));
  };
  // Non-blocking, so that opening a FIFO or a device returns at once; its type is checked next.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  // A missing file gives an empty error text, so a caller can tell it from one that exists but
  // can't be read.
  if (fd < 0) return fail(-1, errno == ENOENT ? std::string() : std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(fd, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail(fd, "not a regular file");
  // Compared in 64 bits before the size is narrowed to size_t and memory is taken for it.
  if (uint64_t(st.st_size) > maxBytes) return tooLarge(fd, uint64_t(st.st_size));
  Buffer buffer;
  buffer.resize(size_t(st.st_size));
  size_t got = 0;
  for (;;) {
    if (got == buffer.size()) {  // the file grew, or its size is unknown: read on up to the limit
      if (got > maxBytes) return tooLarge(fd, got);
      // The extra byte reveals a file that passes the limit. With a limit of 10 and 4 bytes read,
      // the buffer grows to 11: end of file keeps the 4, while an 11th byte means too large.
      // Comparing the remainder avoids overflow when the limit is the largest size_t.
      buffer.resize(got + (maxBytes - got < 4096 ? maxBytes - got + 1 : 4096));
    }
    ssize_t n = ::read(fd, reinterpret_cast<char*>(buffer.data()) + got, buffer.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(fd, std::strerror(errno));
    }
    if (n == 0) break;
    got += size_t(n);
  }
  ::close(fd);
  if (got > maxBytes) return tooLarge(-1, got);
  buffer.resize(got);
  return buffer;
}

}  // namespace

// Never empty, so the result can be opened as a folder: "a/b.txt" gives "a", "b.txt" gives "." and
// "/b.txt" gives "/".
std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DataPath() {
  if (DataPathOverride().empty()) DataPathOverride() = DefaultDataPath();
  return DataPathOverride();
}

// Trailing separators go, but a lone "/" stays. An empty path brings back the default at the next
// DataPath call.
void SetDataPath(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  DataPathOverride() = p;
}

// The environment variable wins over the home folder; the result is empty when neither is known,
// so callers must check.
std::string DocumentsPath() {
  if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents) return documents;
#ifndef __EMSCRIPTEN__  // a page's home folder is made up
  if (const char* home = std::getenv("HOME"); home && *home) return Join(home, "Documents");
#endif
  return {};
}

char Separator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/' || a.back() == '\\') return a + b;
  return a + Separator() + b;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Creates missing parents first. The recursion ends at a folder that exists, or at "/" or ".",
// which are their own parents.
bool CreateDirectory(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = ParentOf(path);
  if (parent != path && !CreateDirectory(parent)) return false;
  BeforeChange(path);
  // Something else may have created the path since the check above; the last stat decides whether
  // it is a folder.
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  SyncFolder(parent);  // a new folder is lost with its files unless its parent is flushed
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> ReadText(const std::string& path, size_t maxBytes, std::string* error) {
  return ReadWhole<std::string>(path, maxBytes, error);
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, size_t maxBytes, std::string* error) {
  return ReadWhole<std::vector<uint8_t>>(path, maxBytes, error);
}

bool WriteText(const std::string& path, const std::string& text, Flush flush) {
  return AtomicWrite(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), flush);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, Flush flush) {
  return AtomicWrite(path, bytes.data(), bytes.size(), flush);
}

bool FlushAll(const std::string& folder) {
#ifdef __EMSCRIPTEN__
  (void)folder;  // the page's lasting storage takes each batch as it is written
  return true;
#else
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
#if defined(__linux__)
  // Flushes the whole file system holding the folder, so one call covers a batch of writes made
  // without Flush::Now.
  const bool flushed = ::syncfs(fd) == 0;
#else
  ::sync();
  const bool flushed = true;
#endif
  if (!flushed) Log::Error("Failed to flush " + folder + ": " + std::strerror(errno));
  ::close(fd);
  return flushed;
#endif
}

// A file that is already gone counts as deleted, though the hook is still called for it.
bool Delete(const std::string& path) {
  BeforeChange(path);
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  Log::Error("Failed to delete " + path + ": " + std::strerror(errno));
  return false;
}

namespace {

// One pass over `folder`: the regular files matching `pattern` (when one is given) and, when
// `removed` is given, the temporary files a killed write left, removed after the pass and
// counted there.
std::vector<Entry> ListPass(const std::string& folder, const char* pattern, int* removed) {
  std::vector<Entry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  // Owned by dir and closed with it, so it must not be closed separately or used after closedir.
  const int dirFd = ::dirfd(dir);
  std::vector<std::string> leftovers;
  while (dirent* de = ::readdir(dir)) {
    if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0) continue;
    struct stat st {};
    if (removed && IsTemporaryName(de->d_name) &&
        ::fstatat(dirFd, de->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      leftovers.push_back(de->d_name);
      continue;
    }
    if (!pattern || !Matches(pattern, de->d_name)) continue;
    Entry e;
    e.name = de->d_name;
    e.path = Join(folder, e.name);
    // Follows links, so a link to a regular file is listed with the target's time.
    if (::fstatat(dirFd, de->d_name, &st, 0) != 0) {
      Log::Warning("Skipping " + e.path + ": " + std::strerror(errno));
      continue;
    }
    if (!S_ISREG(st.st_mode)) {
      Log::Warning("Skipping " + e.path + ": not a regular file");
      continue;
    }
    const timespec modified = ModifiedTime(st);
    // Despite the field's name this is the modification time, in nanoseconds: 2 s and 5 ns give
    // 2000000005. Widening before the multiplication keeps it from overflowing a 32-bit time_t.
    e.createdNs = int64_t(modified.tv_sec) * 1000000000 + modified.tv_nsec;
    entries.push_back(std::move(e));
  }
  // Removed after the pass, so that the folder does not change while it is read.
  for (const std::string& name : leftovers) {
    if (::unlinkat(dirFd, name.c_str(), 0) == 0) {
      ++*removed;
      Log::Info("Removed the leftover temporary file " + Join(folder, name));
    }
  }
  ::closedir(dir);
  return entries;
}

}  // namespace

std::vector<Entry> List(const std::string& folder, const std::string& pattern) {
  return ListPass(folder, pattern.c_str(), nullptr);
}

std::vector<Entry> ListRemovingLeftovers(const std::string& folder, const std::string& pattern) {
  int removed = 0;
  // The count is dropped, but passing a place for it is what turns the removal on.
  return ListPass(folder, pattern.c_str(), &removed);
}

bool IsTemporaryName(std::string_view name) {
  // "." + name + ".tmp" + digits + "_" + digits
  if (name.size() < 2 || name[0] != '.') return false;
  // The last ".tmp" is taken, since the document's own name may contain one. In ".a.json.tmp123_0"
  // it is at 7, leaving "123" and "0" as the digit runs.
  const size_t tmp = name.rfind(".tmp");
  if (tmp == std::string_view::npos || tmp < 2) return false;
  const size_t underscore = name.find('_', tmp);
  auto digits = [&](size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
      if (name[i] < '0' || name[i] > '9') return false;
    return true;
  };
  return underscore != std::string_view::npos && digits(tmp + 4, underscore) && digits(underscore + 1, name.size());
}

int RemoveTemporaryLeftovers(const std::string& folder) {
  int removed = 0;
  ListPass(folder, nullptr, &removed);
  return removed;
}

bool Move(const std::string& from, const std::string& to) {
  struct stat st {};
  // lstat looks at the path itself, so a link is refused rather than moved.
  if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Log::Error("Failed to move " + from + ": not a regular file");
    return false;
  }
  BeforeChange(from);
  BeforeChange(to);
  CreateDirectory(ParentOf(to));
  // Replaces an existing file at the destination, and fails when the two paths are on different
  // file systems. A parent folder that couldn't be created also shows up here.
  if (::rename(from.c_str(), to.c_str()) != 0) {
    Log::Error("Failed to move " + from + " to " + to + ": " + std::strerror(errno));
    return false;
  }
  SyncFolder(ParentOf(to));
  SyncFolder(ParentOf(from));
  return true;
}

// Deletes depth first and never follows a link. A link is left in place, and so is each folder
// above it, up to the one asked for. A missing path counts as deleted.
bool DeleteFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISLNK(st.st_mode)) {
    Log::Warning("Leaving the link " + path);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) return Delete(path);
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(path.c_str())) {
    while (dirent* de = ::readdir(dir))
      if (std::strcmp(de->d_name, ".") != 0 && std::strcmp(de->d_name, "..") != 0) names.push_back(de->d_name);
    ::closedir(dir);
  }
  bool emptied = true;
  // The call comes before the && so that the remaining entries are still tried after one fails.
  for (const std::string& name : names) emptied = DeleteFolder(Join(path, name)) && emptied;
  if (!emptied) return false;
  BeforeChange(path);
  if (::rmdir(path.c_str()) == 0 || errno == ENOENT) return true;
  Log::Error("Failed to delete " + path + ": " + std::strerror(errno));
  return false;
}

// Checks one part at a time, so a link at any level below root is reported instead of followed.
// For "a/b.txt", "a" must be a real folder before "b.txt" is looked at. Root itself is not
// checked.
Node NodeBelow(const std::string& root, const std::string& relative) {
  std::string path = root;
  for (size_t start = 0;;) {
    const size_t end = relative.find_first_of("/\\", start);
    const std::string part = relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Refuses "..", which would climb out of root, and the empty parts made by a leading, doubled
    // or trailing separator.
    if (!IsPlainFileName(part)) return Node::Other;
    path = Join(path, part);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Node::Missing : Node::Other;
    if (S_ISLNK(st.st_mode)) return Node::Link;
    if (end == std::string::npos) return S_ISREG(st.st_mode) ? Node::File : S_ISDIR(st.st_mode) ? Node::Folder : Node::Other;
    if (!S_ISDIR(st.st_mode)) return Node::Other;
    start = end + 1;
  }
}

std::vector<Entry> ListFolders(const std::string& folder) {
  std::vector<Entry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  const int dirFd = ::dirfd(dir);
  while (dirent* de = ::readdir(dir)) {
    if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0) continue;
    struct stat st {};
    // Links are not followed, so a link to a folder fails the folder test below and is left out.
    if (::fstatat(dirFd, de->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    Entry e;
    e.name = de->d_name;
    e.path = Join(folder, e.name);
    if (S_ISLNK(st.st_mode)) Log::Warning("Skipping " + e.path + ": a link");
    if (!S_ISDIR(st.st_mode)) continue;
    const timespec modified = ModifiedTime(st);
    e.createdNs = int64_t(modified.tv_sec) * 1000000000 + modified.tv_nsec;
    entries.push_back(std::move(e));
  }
  ::closedir(dir);
  return entries;
}

// There is one hook: a new one replaces the last, and an empty function turns it off.
void SetChangeHook(std::function<void(const std::string& path)> hook) { ChangeHook() = std::move(hook); }

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Both separators are refused on every platform. A zero byte would cut the name short once it is
  // passed as a C string.
  return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace Files
}  // namespace engine
