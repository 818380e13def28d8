/*
 * Connects a test's thread with the program's thread through a queue of console bytes, and records
 * what is printed. One mutex guards the queue and the state flags, and one condition variable
 * announces changes in both directions.
 */
#include "machines/scripted/ScriptedMachine.h"

bool RecordingPrinter::open() {
  isOpen = true;
  return true;
}

void RecordingPrinter::write(uint8_t byte) {
  if (!isOpen) return;
  // A CR LF from the program is thus recorded as CR CR LF.
  if (byte == '\n') bytes += '\r';
  bytes += static_cast<char>(byte);
}

bool RecordingPrinter::close() {
  if (!isOpen) return false;
  isOpen = false;
  jobs.push_back(bytes);
  return acceptJobs;
}

ScriptedMachine::~ScriptedMachine() { stop(); }

uint8_t ScriptedMachine::readConsoleChar() {
  std::unique_lock lock(mutex_);
  waiting_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return stopped_ || !console_.empty(); });
  waiting_ = false;
  // Stopping wins over bytes still queued, which stay unread.
  if (stopped_) throw MachineStopped();
  uint8_t byte = console_.front();
  console_.pop_front();
  ++bytesRead_;
  return byte;
}

bool ScriptedMachine::keyWaiting() {
  std::lock_guard lock(mutex_);
  if (stopped_) throw MachineStopped();
  return !console_.empty();
}

void ScriptedMachine::pause(std::chrono::milliseconds length) {
  std::lock_guard lock(mutex_);
  if (stopped_) throw MachineStopped();
  paused_ += length;
}

void ScriptedMachine::type(const std::string& bytes) {
  std::lock_guard lock(mutex_);
  for (char byte : bytes) console_.push_back(static_cast<uint8_t>(byte));
  changed_.notify_all();
}

bool ScriptedMachine::waitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // waiting_ alone proves nothing: just after type() it is still true until the reader wakes, so
  // the queue must be empty too.
  return changed_.wait_for(lock, limit, [this] { return ended_ || stopped_ || (waiting_ && console_.empty()); });
}

void ScriptedMachine::programEnded() {
  std::lock_guard lock(mutex_);
  ended_ = true;
  changed_.notify_all();
}

bool ScriptedMachine::hasEnded() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

void ScriptedMachine::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

std::size_t ScriptedMachine::bytesRead() const {
  std::lock_guard lock(mutex_);
  return bytesRead_;
}
