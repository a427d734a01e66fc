#pragma once
// Read-only application resources, looked up by a path of name parts joined with "/" and
// without extension ("myBackgrounds/tiles/<guid>"). A resource is the file at that path, or
// the first file in the same folder whose name is the last part plus an extension.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

namespace Resources {

// The resources root folder (the build's generated resources unless overridden).
std::string Root();
void SetRoot(const std::string& path);

std::optional<std::string> LoadText(const std::string& resourcePath);
std::optional<std::vector<uint8_t>> LoadBytes(const std::string& resourcePath);
// Full file path of a resource, or empty when it does not exist.
std::string Find(const std::string& resourcePath);
// Full paths of every file in a resource folder, sorted by name.
std::vector<std::string> ListFolder(const std::string& resourceFolder);

}  // namespace Resources

}  // namespace engine
