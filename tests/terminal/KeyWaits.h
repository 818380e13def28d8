#pragma once
// The test's side of the program's key-wait log (VARILEXE_KEY_WAIT_LOG): a file of the
// test's own to which the terminal machine appends a line each time it is about to block
// for a key with nothing left to decode, its screen sent; the line holds the number of
// bytes the program had read from its terminal. A test that counts the bytes it typed
// knows the program has acted on all of them once a line covers them: no guess from a
// time of silence.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace key_wait {

inline constexpr const char* Variable = "VARILEXE_KEY_WAIT_LOG";
// How long a test waits for what must come. Generous: a failure costs this time, a
// loaded machine must never fail a test.
inline constexpr std::chrono::seconds Patience{60};

class KeyWaits {
 public:
  // Creates the empty log (the program writes only to a file that exists).
  explicit KeyWaits(std::filesystem::path file) : file_(std::move(file)) { std::ofstream{file_}; }

  const std::filesystem::path& file() const { return file_; }

  // The waits so far, each as the bytes read by then; a line still being written is
  // left out.
  std::vector<std::uint64_t> waits() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<std::uint64_t> counts;
    std::size_t start = 0;
    for (std::size_t end = all.find('\n'); end != std::string::npos; end = all.find('\n', start)) {
      counts.push_back(std::strtoull(all.substr(start, end - start).c_str(), nullptr, 10));
      start = end + 1;
    }
    return counts;
  }

  // Whether one of the waits after the first `earlierWaits` came once `bytes` were read.
  bool waitedAfter(std::uint64_t bytes, std::size_t earlierWaits) const {
    const auto counts = waits();
    for (std::size_t i = earlierWaits; i < counts.size(); ++i)
      if (counts[i] >= bytes) return true;
    return false;
  }

 private:
  std::filesystem::path file_;
};

}  // namespace key_wait
