#include "support/ScriptedProgram.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "platform/dos/DosFileSystem.h"

ScriptedProgram::ScriptedProgram() : program(std::make_unique<Program>(machine)) {
  machine.files().setDriveRoot('C', driveC.path().string());
  machine.files().setDriveRoot('D', driveD.path().string());
  machine.files().selectDrive('C');
}

ScriptedProgram::~ScriptedProgram() {
  // Stopping comes before joining: a body still waiting for a key would otherwise keep the join
  // from returning.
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

// Builds a fixed 42-byte record: text in bytes 0 to 37, cut if longer and zero-filled if shorter,
// and the category in byte 41.
std::string wordBaseRecord(const std::string& text, uint8_t categoryCode) {
  std::string record(42, '\0');
  record.replace(0, std::min<std::size_t>(text.size(), 38), text.substr(0, 38));
  record[41] = static_cast<char>(categoryCode);
  return record;
}

std::string completeWordBase() {
  return wordBaseRecord("the boy", 0x00) + wordBaseRecord("the girls", 0x02) + wordBaseRecord("is", 0x10) +
         wordBaseRecord("are", 0x12) + wordBaseRecord("eats", 0x20) + wordBaseRecord("eat", 0x22) +
         wordBaseRecord("sleeps", 0x30) + wordBaseRecord("sleep", 0x32) + wordBaseRecord("happy", 0x40) +
         wordBaseRecord("an apple", 0x50) + wordBaseRecord("at home", 0x60) + wordBaseRecord("what a life", 0x70);
}
