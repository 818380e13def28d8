#pragma once
// A tmux server of its own (private socket, no configuration file) with one pane that
// runs a shell command: the test sends real terminal bytes to the pane and reads its
// screen back with the colours of every cell. The socket and the program's key-wait log
// (terminal/KeyWaits.h) live in a temporary directory of the pane's, removed with it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/TemporaryDirectory.h"
#include "terminal/KeyWaits.h"

namespace tmux_test {

inline std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct CommandResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// Runs a shell command with its output and error streams caught in files of a folder of
// the test process's own, made at the first call and removed when the process ends.
inline CommandResult runCommand(const std::string& command) {
  static const TemporaryDirectory folder;
  static std::atomic<int> counter{0};
  const std::string base = (folder.path() / std::to_string(counter++)).string();
  const int raw = std::system((command + " >" + shellQuote(base + ".out") + " 2>" + shellQuote(base + ".err")).c_str());
  CommandResult result;
  if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) result.status = 128 + WTERMSIG(raw);
  result.out = readWholeFile(base + ".out");
  result.err = readWholeFile(base + ".err");
  std::filesystem::remove(base + ".out");
  std::filesystem::remove(base + ".err");
  return result;
}

inline bool haveTmux() { return runCommand("command -v tmux").status == 0; }

// Waits until the condition holds, looking every 25 ms. false after the time limit.
inline bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = key_wait::Patience) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

// One cell of the pane as tmux holds it. Colours are terminal colour numbers, -1 for
// the terminal's default.
struct Cell {
  std::u32string text;
  int foreground = -1;
  int background = -1;
  bool bold = false;
};

inline std::string utf8Of(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The pane's screen, parsed from `capture-pane -e -p -N`.
class PaneScreen {
 public:
  explicit PaneScreen(const std::string& capture) { parse(capture); }

  // count characters from (column, row), both 1-based, as UTF-8.
  std::string text(int column, int row, int count) const {
    std::u32string out;
    for (int i = 0; i < count; ++i) {
      const Cell* c = cell(column + i, row);
      out += c ? (c->text.empty() ? U" " : c->text) : U" ";
    }
    return utf8Of(out);
  }
  std::string row(int row) const { return text(1, row, rowWidth(row)); }
  const Cell* cell(int column, int row) const {
    if (row < 1 || row > static_cast<int>(rows_.size())) return nullptr;
    const auto& cells = rows_[row - 1];
    if (column < 1 || column > static_cast<int>(cells.size())) return nullptr;
    return &cells[column - 1];
  }
  bool contains(const std::string& utf8) const {
    for (int r = 1; r <= static_cast<int>(rows_.size()); ++r)
      if (row(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  std::string dump() const {
    std::string out;
    for (int r = 1; r <= static_cast<int>(rows_.size()); ++r) out += row(r) + "\n";
    return out;
  }

 private:
  int rowWidth(int row) const { return static_cast<int>(rows_[row - 1].size()); }

  // What a terminal draws for a letter of its line-drawing set.
  static char32_t lineDrawingCharacter(char32_t letter) {
    const std::u32string_view letters = U"jklmnqtuvwxa0os", drawn = U"┘┐┌└┼─├┤┴┬│▒█⎺⎽";
    const std::size_t at = letters.find(letter);
    return at == std::u32string_view::npos ? letter : drawn[at];
  }

  // What the parse carries from one byte of the capture to the next.
  struct ParseState {
    Cell style;
    bool lineDrawing = false;
  };

  void parse(const std::string& capture) {
    ParseState state;
    rows_.emplace_back();
    for (std::size_t i = 0; i < capture.size();) i = parseAt(capture, i, state);
    if (!rows_.empty() && rows_.back().empty()) rows_.pop_back();
  }

  // Reads what starts at i: a line's end, a shift of character set, a control sequence
  // or a character. Where the next one starts.
  std::size_t parseAt(const std::string& capture, std::size_t i, ParseState& state) {
    const auto byte = static_cast<unsigned char>(capture[i]);
    if (byte == '\n') {
      rows_.emplace_back();
      return i + 1;
    }
    if (byte == 0x0e || byte == 0x0f) {  // the line-drawing set in and out
      state.lineDrawing = byte == 0x0e;
      return i + 1;
    }
    if (byte == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') return parseSequence(capture, i, state.style);
    return parseCharacter(capture, i, state);
  }

  // The control sequence at i; its colours hold for the cells after it. An unfinished
  // one ends the capture.
  static std::size_t parseSequence(const std::string& capture, std::size_t i, Cell& style) {
    const std::size_t end = capture.find_first_of("ABCDEFGHJKSTfmsu", i + 2);
    if (end == std::string::npos) return capture.size();
    if (capture[end] == 'm') applySgr(capture.substr(i + 2, end - i - 2), style);
    return end + 1;
  }

  // The UTF-8 character at i, as one cell in the style at hand.
  std::size_t parseCharacter(const std::string& capture, std::size_t i, const ParseState& state) {
    const auto byte = static_cast<unsigned char>(capture[i]);
    char32_t c = byte;
    int length = 1;
    if (byte >= 0xF0)
      length = 4, c = byte & 0x07;
    else if (byte >= 0xE0)
      length = 3, c = byte & 0x0F;
    else if (byte >= 0xC0)
      length = 2, c = byte & 0x1F;
    for (int k = 1; k < length && i + k < capture.size(); ++k) c = (c << 6) | (capture[i + k] & 0x3F);
    Cell cell = state.style;
    cell.text = std::u32string(1, state.lineDrawing ? lineDrawingCharacter(c) : c);
    rows_.back().push_back(cell);
    return i + length;
  }

  static void applySgr(const std::string& parameters, Cell& style) {
    std::vector<int> codes;
    std::stringstream stream(parameters);
    std::string field;
    while (std::getline(stream, field, ';')) codes.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
    if (codes.empty()) codes.push_back(0);
    for (std::size_t k = 0; k < codes.size(); ++k) {
      const int code = codes[k];
      if (code == 0)
        style = Cell();
      else if (code == 1)
        style.bold = true;
      else if (code == 22)
        style.bold = false;
      else if (code >= 30 && code <= 37)
        style.foreground = code - 30;
      else if (code == 39)
        style.foreground = -1;
      else if (code >= 40 && code <= 47)
        style.background = code - 40;
      else if (code == 49)
        style.background = -1;
      else if (code >= 90 && code <= 97)
        style.foreground = code - 90 + 8;
      else if (code >= 100 && code <= 107)
        style.background = code - 100 + 8;
      else if ((code == 38 || code == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
        (code == 38 ? style.foreground : style.background) = codes[k + 2];
        k += 2;
      }
    }
  }

  std::vector<std::vector<Cell>> rows_;
};

// The bytes tmux sends for a key name of send-keys, for the count of bytes typed.
inline std::size_t bytesOfKey(const std::string& name) {
  if (name.size() == 1) return 1;
  if (name == "Enter" || name == "Escape" || name == "Tab" || name == "BSpace") return 1;
  if (name.size() == 3 && name.starts_with("C-")) return 1;
  if (name == "Up" || name == "Down" || name == "Left" || name == "Right") return 3;
  throw std::invalid_argument("a key name whose bytes the pane does not count: " + name);
}

class TmuxPane {
 public:
  // Starts `command` through sh in a detached session of width x height cells.
  TmuxPane(const std::string& command, int width = 80, int height = 25)
      : socket_(folder_.path() / "tmux"), keyWaits_(folder_.path() / "key-waits") {
    send("-f /dev/null new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " -s test -e " +
         shellQuote(std::string(key_wait::Variable) + "=" + keyWaits_.file().string()) + " " + shellQuote(command));
    // No status line, and no delay of tmux's own on Escape.
    send("set -g status off");
    send("set -g escape-time 0");
  }
  // The server ends and its socket goes with the folder, whatever the test's outcome.
  ~TmuxPane() { kill(); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // tmux key names (send-keys), for example "x" or "Escape", separated by spaces.
  void sendKeys(const std::string& keys) {
    std::stringstream names(keys);
    std::size_t bytes = 0;
    for (std::string name; names >> name;) bytes += bytesOfKey(name);
    beforeTyping(bytes);
    send("send-keys -t test " + keys);
  }
  // Exact bytes, as the terminal would send them for a key.
  void sendBytes(const std::string& bytes) {
    std::string hex;
    char buffer[4];
    for (unsigned char c : bytes) {
      std::snprintf(buffer, sizeof buffer, "%02x", c);
      hex += std::string(" ") + buffer;
    }
    beforeTyping(bytes.size());
    send("send-keys -t test -H" + hex);
  }
  PaneScreen screen() { return PaneScreen(tmux("capture-pane -e -p -N -t test")); }
  // A tmux format about the pane, for example "#{alternate_on}".
  std::string format(const std::string& text) {
    std::string value = tmux("display-message -p -t test " + shellQuote(text));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  void resize(int width, int height) {
    waitsBeforeAction_ = keyWaits_.waits().size();
    send("resize-window -t test -x " + std::to_string(width) + " -y " + std::to_string(height));
  }
  void kill() {
    tmux("kill-server");
    std::error_code ignored;
    std::filesystem::remove(socket_, ignored);
  }

  // Waits until some row of the screen holds the text.
  bool waitForText(const std::string& utf8, std::chrono::milliseconds limit = key_wait::Patience) {
    return eventually([&] { return screen().contains(utf8); }, limit);
  }
  // Waits until the program waits for a key, having read every byte sent so far, in a
  // wait that began after the last keys or resize, and until tmux has drawn all it
  // wrote. Call it before a resize too, so that the wait it is answered with is the one
  // after it.
  bool waitUntilWaiting(std::chrono::milliseconds limit = key_wait::Patience) {
    const auto end = std::chrono::steady_clock::now() + limit;
    if (!eventually([&] { return keyWaits_.waitedAfter(typed_, waitsBeforeAction_); }, limit)) return false;
    return drawnSoFar(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
  }

 private:
  std::string tmux(const std::string& arguments) {
    return runCommand("tmux -S " + shellQuote(socket_.string()) + " " + arguments).out;
  }
  // A command whose loss would leave the test waiting for what never comes: a failure
  // of tmux fails the test at once.
  void send(const std::string& arguments) {
    const CommandResult result = runCommand("tmux -S " + shellQuote(socket_.string()) + " " + arguments);
    if (result.status != 0) ADD_FAILURE() << "tmux " << arguments << ": " << result.err;
  }
  // Everything the program wrote to the terminal before now is drawn once tmux has
  // taken in a title written to the pane's terminal after it: tmux reads a pane's output
  // in order. The program, waiting for a key, writes nothing meanwhile.
  bool drawnSoFar(std::chrono::milliseconds limit) {
    if (paneTerminal_.empty()) paneTerminal_ = format("#{pane_tty}");
    const std::string mark = "varilexe-test-" + std::to_string(++titles_);
    const std::string title = "\x1b]2;" + mark + "\x1b\\";
    const int terminal = open(paneTerminal_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return false;
    const bool written = write(terminal, title.data(), title.size()) == static_cast<ssize_t>(title.size());
    close(terminal);
    return written && eventually([&] { return format("#{pane_title}") == mark; }, limit);
  }
  void beforeTyping(std::size_t bytes) {
    waitsBeforeAction_ = keyWaits_.waits().size();
    typed_ += bytes;
  }

  TemporaryDirectory folder_;
  std::filesystem::path socket_;
  key_wait::KeyWaits keyWaits_;
  std::uint64_t typed_ = 0;
  std::size_t waitsBeforeAction_ = 0;
  std::string paneTerminal_;
  int titles_ = 0;
};

// Processor time a process has used (utime + stime, in clock ticks); -1 once it is gone.
inline long processorTicks(pid_t pid) {
  const std::string stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
  if (stat.empty()) return -1;
  std::stringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int index = 3; fields >> field; ++index)
    if (index == 14 || index == 15) ticks += std::atol(field.c_str());
  return ticks;
}

// A process that has ended (or is a zombie waiting for its parent).
inline bool processGone(pid_t pid) {
  const std::string stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
  return stat.empty() || stat.find(") Z") != std::string::npos;
}

// The words of `stty -a` output, to see which modes are set.
inline std::set<std::string> wordsOf(const std::string& text) {
  std::set<std::string> words;
  std::stringstream stream(text);
  std::string word;
  while (stream >> word) {
    while (!word.empty() && word.back() == ';') word.pop_back();
    words.insert(word);
  }
  return words;
}

}  // namespace tmux_test
