/*
 * Loads a Hunspell dictionary and answers spelling questions with it from a separate process, so
 * that a slow lookup can be ended. loadHunspellDictionary opens and checks the .aff and .dic
 * files, builds a HunspellSpeller on their open descriptors and tries two common words on it. Only
 * then is it handed to SpellerWithDeadline, whose forked child inherits the loaded dictionary.
 * Each later question crosses a socket pair as a length and its bytes, and the answer returns the
 * same way. When a load fails, the caller gets a null speller and a message in French.
 */
#include "base/HunspellSpeller.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <hunspell.hxx>
#include <optional>
#include <vector>

#include "base/Utf8Text.h"
#include "files/SystemErrors.h"

namespace {

constexpr const char* DictionaryDirectory = "/usr/share/hunspell";
// Far beyond any real dictionary (en_GB is 1.2 MB): a bigger file is not one.
constexpr off_t MaxDictionaryBytes = off_t{64} << 20;

// A dictionary file, opened and checked to be one; Hunspell then reads the very file
// that was checked, through its descriptor.
class DictionaryFile {
 public:
  explicit DictionaryFile(const std::string& path) : path_(path) {
    // O_NONBLOCK keeps a FIFO from hanging the open.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    problem_ = fd_ < 0 ? systemErrorText(errno) : checked();
    if (!problem_.empty()) problem_ = path_ + " : " + problem_;
  }
  ~DictionaryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  DictionaryFile(const DictionaryFile&) = delete;
  DictionaryFile& operator=(const DictionaryFile&) = delete;

  const std::string& problem() const { return problem_; }
  // Opening this path reaches the file already open here, even if the name has since been given to
  // another file. It holds only while this object lives.
  std::string descriptorPath() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  std::string checked() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return systemErrorText(errno);
    if (!S_ISREG(status.st_mode)) return "ce n'est pas un fichier ordinaire";
    // The limit itself is accepted. The shift gives whole units of 1048576 bytes, so a file of
    // 70.9 of them is reported as 70.
    if (status.st_size > MaxDictionaryBytes) {
      return "fichier de " + std::to_string(status.st_size >> 20) + " Mo, trop grand pour un dictionnaire";
    }
    // Reading one byte brings out a read error here, where it can still be explained. An empty
    // file gives 0 and passes; pread leaves the file offset at the start.
    char probe = 0;
    if (::pread(fd_, &probe, 1, 0) < 0) return systemErrorText(errno);
    return {};
  }

  std::string path_;
  int fd_ = -1;
  std::string problem_;
};

// Converts between UTF-8 and the dictionary's own encoding when it is not UTF-8.
class Recoder {
 public:
  // iconv_open takes the target encoding first, hence the swapped arguments.
  Recoder(const std::string& from, const std::string& to) : cd_(::iconv_open(to.c_str(), from.c_str())) {}
  ~Recoder() {
    if (valid()) ::iconv_close(cd_);
  }
  Recoder(const Recoder&) = delete;
  Recoder& operator=(const Recoder&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Empty when a character has no place in the other encoding.
  std::string operator()(const std::string& text) const {
    // A UTF-8 character takes at most four bytes, so a 5-byte word gets 24 bytes of room. The
    // extra 4 keep the buffer from being empty for an empty text.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(cd_, &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1)) return {};
    // outLeft is the part iconv did not fill; without this cut the word would end in null bytes.
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

class HunspellSpeller : public Speller {
 public:
  HunspellSpeller(const std::string& aff, const std::string& dic) : hunspell_(aff.c_str(), dic.c_str()) {
    const std::string encoding = hunspell_.get_dict_encoding();
    if (encoding != "UTF-8" && encoding != "utf-8") {
      toDictionary_ = std::make_unique<Recoder>("UTF-8", encoding);
      fromDictionary_ = std::make_unique<Recoder>(encoding, "UTF-8");
    }
  }

  // No recoders means the dictionary is in UTF-8 already. Otherwise both directions must have
  // opened, since iconv cannot be called on a failed descriptor.
  bool usable() const { return !toDictionary_ || (toDictionary_->valid() && fromDictionary_->valid()); }

  bool knows(const std::string& word) override {
    // A word that cannot be written in the dictionary's encoding comes back empty and counts as
    // unknown, without asking Hunspell.
    const std::string own = inDictionary(word);
    return !own.empty() && hunspell_.spell(own);
  }

  bool knowsWithCapital(const std::string& word) override {
    const std::string own = inDictionary(word);
    if (own.empty()) return false;
    // The capital is looked for in the stems Hunspell finds, not in the word as typed. One stem
    // starting with a capital is enough; a word without stems gives false.
    for (const auto& stem : hunspell_.stem(own)) {
      const std::string utf8 = inUtf8(stem);
      char32_t first = 0;
      if (utf8.empty()) continue;
      nextCharacter(utf8, first);
      if (isUpper(first)) return true;
    }
    return false;
  }

  std::vector<std::string> suggestions(const std::string& word) override {
    std::vector<std::string> out;
    const std::string own = inDictionary(word);
    if (own.empty()) return out;
    for (const auto& suggestion : hunspell_.suggest(own)) {
      std::string utf8 = inUtf8(suggestion);
      if (!utf8.empty()) out.push_back(std::move(utf8));
    }
    return out;
  }

 private:
  std::string inDictionary(const std::string& utf8) const { return toDictionary_ ? (*toDictionary_)(utf8) : utf8; }
  std::string inUtf8(const std::string& own) const { return fromDictionary_ ? (*fromDictionary_)(own) : own; }

  Hunspell hunspell_;
  std::unique_ptr<Recoder> toDictionary_;
  std::unique_ptr<Recoder> fromDictionary_;
};

// The messages between the tool and its spelling process: a length, then the bytes.
bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL turns
    // a closed other end into an error instead of a SIGPIPE that would end the tool.
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// The length goes in the machine's own byte order, which suits two processes forked from one
// program. The question "kthe" travels as the length 4 and then 4 bytes, 8 in all.
bool sendText(int fd, std::string_view text) {
  const auto length = static_cast<uint32_t>(text.size());
  return sendAll(fd, std::string_view(reinterpret_cast<const char*>(&length), sizeof length)) && sendAll(fd, text);
}

// Reads exactly size bytes, waiting until deadline at most (none in the spelling process).
bool receiveAll(int fd, char* into, std::size_t size, const std::chrono::steady_clock::time_point* deadline) {
  while (size > 0) {
    if (deadline) {
      // The time left is worked out again on each pass, so an answer arriving in pieces cannot
      // stretch the deadline. With nothing left, polled is 0 and the read is given up.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      pollfd ready{fd, POLLIN, 0};
      const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) return false;
    }
    const ssize_t got = ::read(fd, into, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool receiveText(int fd, std::string& text, const std::chrono::steady_clock::time_point* deadline) {
  uint32_t length = 0;
  if (!receiveAll(fd, reinterpret_cast<char*>(&length), sizeof length, deadline)) return false;
  text.assign(length, '\0');
  return receiveAll(fd, text.data(), length, deadline);
}

// The value is the first byte of a question; the word follows it directly.
enum class Question : char { Knows = 'k', KnowsWithCapital = 'c', Suggestions = 's' };

// The spelling process: answers the questions it reads until the tool closes its end.
[[noreturn]] void answerQuestions(Speller& speller, int fd) {
  for (;;) {
    std::string question;
    // The tool closing its end makes the read fail, which is the normal way out. _exit skips the
    // exit handlers and the stdio flush that belong to the tool.
    if (!receiveText(fd, question, nullptr) || question.empty()) ::_exit(0);
    const std::string word = question.substr(1);
    std::string answer;
    switch (static_cast<Question>(question[0])) {
      case Question::Knows:
        answer = speller.knows(word) ? "1" : "0";
        break;
      case Question::KnowsWithCapital:
        answer = speller.knowsWithCapital(word) ? "1" : "0";
        break;
      case Question::Suggestions:
        // Each suggestion ends with a newline, the last one too, and no suggestions give an empty
        // answer. SpellerWithDeadline::suggestions relies on this to split them.
        for (const auto& suggestion : speller.suggestions(word)) answer += suggestion + '\n';
        break;
    }
    if (!sendText(fd, answer)) ::_exit(0);
  }
}

// The dictionary asked in a process of its own, within SpellingSecondsPerFile in all: a
// call into Hunspell cannot be cut short, but its process can be ended. Once the time
// is spent the process is ended and every word is taken as known.
class SpellerWithDeadline : public Speller {
 public:
  explicit SpellerWithDeadline(std::unique_ptr<Speller> speller) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    std::fflush(nullptr);  // nothing buffered is written twice
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ends[0]);
      // This never returns, so the child cannot run on into the tool's code. It has closed its
      // copy of the tool's end first; holding it open would hide the end of the stream from it.
      answerQuestions(*speller, ends[1]);
    }
    ::close(ends[1]);
    if (child_ < 0) {
      ::close(ends[0]);
      return;
    }
    // Set only once the child exists, so started() is false after a failed socketpair or fork.
    fd_ = ends[0];
  }
  ~SpellerWithDeadline() override { stop(); }
  SpellerWithDeadline(const SpellerWithDeadline&) = delete;
  SpellerWithDeadline& operator=(const SpellerWithDeadline&) = delete;

  bool started() const { return fd_ >= 0; }

  // Without an answer the word counts as known, so a spent deadline reports no false mistakes.
  bool knows(const std::string& word) override { return ask(Question::Knows, word).value_or("1") == "1"; }
  bool knowsWithCapital(const std::string& word) override {
    return ask(Question::KnowsWithCapital, word).value_or("1") == "1";
  }
  std::vector<std::string> suggestions(const std::string& word) override {
    std::vector<std::string> out;
    const std::string answer = ask(Question::Suggestions, word).value_or("");
    // For "cat\ncar\n", end is 3 and then 7; the next search starts at 8, finds nothing and stops
    // with two words.
    for (std::size_t start = 0, end = 0; (end = answer.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(answer.substr(start, end - start));
    return out;
  }
  bool outOfTime() const override { return outOfTime_; }

 private:
  std::optional<std::string> ask(Question question, const std::string& word) {
    if (fd_ < 0) return std::nullopt;
    // The clock starts at the first question and is not set again: all later questions share what
    // remains, including time spent between them.
    if (!deadline_) deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(SpellingSecondsPerFile);
    std::string answer;
    if (sendText(fd_, static_cast<char>(question) + word) && receiveText(fd_, answer, &*deadline_)) return answer;
    // After a failed exchange the process is not used again, as a late reply left in the socket
    // would be taken for the answer to the next question.
    outOfTime_ = true;
    stop();
    return std::nullopt;
  }

  void stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // The test matters because kill with -1 would signal every process it may reach. waitpid then
    // collects the ended child so that no zombie stays; resetting both fields makes a second
    // stop() harmless.
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    child_ = -1;
  }

  pid_t child_ = -1;
  int fd_ = -1;
  std::optional<std::chrono::steady_clock::time_point> deadline_;  // from the first question
  bool outOfTime_ = false;
};

std::string packageHint(const std::string& name) {
  if (name == "en_GB") return " ; installez le paquet hunspell-en-gb";
  if (name == "en_US") return " ; installez le paquet hunspell-en-us";
  return "";
}

}  // namespace

LoadedDictionary loadHunspellDictionary(const std::string& name) {
  // A name with a slash is used as a path without its extension; "en_GB" becomes
  // /usr/share/hunspell/en_GB, to which .aff and .dic are added.
  const bool isPath = name.find('/') != std::string::npos;
  const std::string base = isPath ? name : std::string(DictionaryDirectory) + "/" + name;
  const std::string unchecked = " : l'orthographe n'est pas vérifiée";
  const DictionaryFile aff(base + ".aff");
  const DictionaryFile dic(base + ".dic");
  const std::string& problem = aff.problem().empty() ? dic.problem() : aff.problem();
  if (!problem.empty()) {
    return {nullptr, "dictionnaire " + name + " inutilisable (" + problem + ")" + unchecked + packageHint(name)};
  }
  // aff and dic must still be alive here, since the paths passed on name their descriptors.
  auto speller = std::make_unique<HunspellSpeller>(aff.descriptorPath(), dic.descriptorPath());
  if (!speller->usable()) return {nullptr, "dictionnaire " + name + " dans un encodage inconnu" + unchecked};
  // A damaged or empty dictionary would call every word unknown.
  if (!speller->knows("the") || !speller->knows("house")) {
    return {nullptr,
            "le dictionnaire " + name + " ne connaît pas les mots les plus courants (fichiers abîmés ?)" + unchecked};
  }
  // The fork comes after the checks above, so the child starts with a dictionary that is loaded
  // and has answered.
  auto timed = std::make_unique<SpellerWithDeadline>(std::move(speller));
  if (!timed->started())
    return {nullptr, "dictionnaire " + name + " inutilisable (pas de processus pour lui)" + unchecked};
  return {std::move(timed), {}};
}
