#include "support/ScriptedProgram.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varilexe-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryDirectory::write(const std::string& relative, const std::string& contents) const {
  std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << contents;
  return file;
}

ScriptedProgram::ScriptedProgram() : program(std::make_unique<Program>(machine)) {
  machine.files().setDriveRoot('C', driveC.path().string());
  machine.files().setDriveRoot('D', driveD.path().string());
  machine.files().selectDrive('C');
}

ScriptedProgram::~ScriptedProgram() {
  machine.stop();
  if (thread_.joinable()) thread_.join();
}

void ScriptedProgram::start(std::function<void(Program&)> body) {
  thread_ = std::thread([this, body] {
    try {
      body(*program);
    } catch (const MachineStopped&) {
    }
    machine.programEnded();
  });
  wait();
}

void ScriptedProgram::type(const std::string& bytes) {
  machine.type(bytes);
  wait();
}

void ScriptedProgram::wait() {
  ASSERT_TRUE(machine.waitUntilIdle()) << "the program did not come back to a key wait\n" << screen();
}

std::string ScriptedProgram::screen() const {
  std::string out;
  for (int r = 1; r <= ScreenRows; ++r) out += row(r) + "\n";
  return out;
}

std::string wordBaseRecord(const std::string& text, uint8_t categoryCode) {
  std::string record(42, '\0');
  record.replace(0, std::min<std::size_t>(text.size(), 38), text.substr(0, 38));
  record[41] = static_cast<char>(categoryCode);
  return record;
}
