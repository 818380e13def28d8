#pragma once
// Runs the command-line tools the way a user does, in a scratch directory of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ToolResult {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// CTest names the build and source trees in the environment.
inline std::filesystem::path treeFromEnvironment(const char* variable) {
  const char* dir = std::getenv(variable);
  if (!dir) ADD_FAILURE() << variable << " is not set: run the test through ctest";
  return dir ? dir : "";
}

// The test executables sit in the build tree's tests/ directory, which names the build
// tree when the environment does not.
inline std::filesystem::path buildDir() {
  if (const char* dir = std::getenv("VARILEXE_BUILD_DIR")) return dir;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}
inline std::filesystem::path sourceDir() { return treeFromEnvironment("VARILEXE_SOURCE_DIR"); }

inline std::filesystem::path toolPath(const std::string& name) { return buildDir() / "tools" / name; }

// Arguments are single-quoted for the shell; the tests pass no quote of their own.
inline ToolResult runCommand(const std::string& program, const std::vector<std::string>& arguments,
                             const std::filesystem::path& directory) {
  std::string command = "cd '" + directory.string() + "' && '" + program + "'";
  for (const auto& argument : arguments) command += " '" + argument + "'";
  command += " 2>&1";
  ToolResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) result.output.append(chunk, got);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varilexe-tools-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
