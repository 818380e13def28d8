/*
 * Loads a Hunspell dictionary and answers spelling questions in UTF-8, whatever encoding the
 * dictionary uses. loadHunspellDictionary opens and checks the .aff and .dic files, hands them to
 * Hunspell by descriptor, then tries the result on two common words before giving it out. Any
 * failure returns a null speller with a French message that says why spelling goes unchecked.
 * Within the speller, each word is recoded on its way in and each stem or suggestion on its way
 * out, unless the dictionary is already in UTF-8.
 */
#include "HunspellSpeller.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <hunspell.hxx>
#include <vector>

#include "SystemErrors.h"
#include "Utf8Text.h"

namespace {

constexpr const char* kDictionaryDirectory = "/usr/share/hunspell";
// Far beyond any real dictionary (en_GB is 1.2 MB): a bigger file is not one.
constexpr off_t MaxDictionaryBytes = off_t{64} << 20;

// A dictionary file, opened and checked to be one; Hunspell then reads the very file
// that was checked, through its descriptor.
class DictionaryFile {
 public:
  explicit DictionaryFile(const std::string& path) : path_(path) {
    // O_NONBLOCK keeps a FIFO from hanging the open.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // errno is read straight after the failed open, before another call can change it. An empty
    // problem_ means that the file passed every check.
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
  // The path works only while this object keeps the descriptor open, so the object must outlive
  // whatever reads through it.
  std::string descriptorPath() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  std::string checked() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return systemErrorText(errno);
    if (!S_ISREG(status.st_mode)) return "ce n'est pas un fichier ordinaire";
    // Exactly 64 MiB still passes. The shift turns bytes into whole mebibytes for the message:
    // 104857600 >> 20 is 100.
    if (status.st_size > MaxDictionaryBytes) {
      return "fichier de " + std::to_string(status.st_size >> 20) + " Mo, trop grand pour un dictionnaire";
    }
    // Reading one byte shows that the contents can be read, which fstat does not. An empty file
    // returns 0, not an error, and passes here.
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
  // iconv_open takes the target encoding first, hence the swapped order.
  Recoder(const std::string& from, const std::string& to) : cd_(::iconv_open(to.c_str(), from.c_str())) {}
  ~Recoder() {
    if (valid()) ::iconv_close(cd_);
  }
  Recoder(const Recoder&) = delete;
  Recoder& operator=(const Recoder&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Empty when a character has no place in the other encoding.
  std::string operator()(const std::string& text) const {
    // Allows four output bytes for each input byte, plus four. Should that not be enough, iconv
    // fails and the result is empty, never a cut word.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // The call with null buffers has just put the descriptor back in its initial state, so a word
    // that failed earlier cannot affect this one.
    if (::iconv(cd_, &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1)) return {};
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

  // Without recoders the dictionary is in UTF-8 and needs no conversion; otherwise both directions
  // must have opened.
  bool usable() const { return !toDictionary_ || (toDictionary_->valid() && fromDictionary_->valid()); }

  bool knows(const std::string& word) override {
    const std::string own = inDictionary(word);
    // A word that the dictionary's encoding cannot write cannot be in it, so an empty conversion
    // counts as unknown.
    return !own.empty() && hunspell_.spell(own);
  }

  bool knowsWithCapital(const std::string& word) override {
    const std::string own = inDictionary(word);
    if (own.empty()) return false;
    // Judges by the stems Hunspell finds, not by the word's own spelling; one stem with an
    // upper-case first letter is enough. Each goes back to UTF-8 first, because nextCharacter
    // reads UTF-8.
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
  // Both stay null for a UTF-8 dictionary, and the two helpers above then pass text through
  // unchanged.
  std::unique_ptr<Recoder> toDictionary_;
  std::unique_ptr<Recoder> fromDictionary_;
};

std::string packageHint(const std::string& name) {
  if (name == "en_GB") return " ; installez le paquet hunspell-en-gb";
  if (name == "en_US") return " ; installez le paquet hunspell-en-us";
  return "";
}

}  // namespace

LoadedDictionary loadHunspellDictionary(const std::string& name) {
  const bool isPath = name.find('/') != std::string::npos;
  // "en_GB" leads to /usr/share/hunspell/en_GB.aff and .dic, while a name with a slash, such as
  // "./my/words", is used as it stands, without its extension.
  const std::string base = isPath ? name : std::string(kDictionaryDirectory) + "/" + name;
  const std::string unchecked = " : l'orthographe n'est pas vérifiée";
  // Both files are named locals so that they stay open while the Hunspell constructor below reads
  // them through their descriptors.
  const DictionaryFile aff(base + ".aff");
  const DictionaryFile dic(base + ".dic");
  // When both files fail, only the .aff problem is reported.
  const std::string& problem = aff.problem().empty() ? dic.problem() : aff.problem();
  if (!problem.empty()) {
    return {nullptr, "dictionnaire " + name + " inutilisable (" + problem + ")" + unchecked + packageHint(name)};
  }
  auto speller = std::make_unique<HunspellSpeller>(aff.descriptorPath(), dic.descriptorPath());
  // Has to come before the first knows(), which would otherwise pass an invalid descriptor to
  // iconv.
  if (!speller->usable()) return {nullptr, "dictionnaire " + name + " dans un encodage inconnu" + unchecked};
  // A damaged or empty dictionary would call every word unknown.
  if (!speller->knows("the") || !speller->knows("house")) {
    return {nullptr,
            "le dictionnaire " + name + " ne connaît pas les mots les plus courants (fichiers abîmés ?)" + unchecked};
  }
  return {std::move(speller), {}};
}
