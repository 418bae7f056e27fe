// A log as Python hands it over: a path, a bytes-like object or a binary file object.
// A path is named to the run as -f names it; the others reach the run through a
// descriptor that a thread of their own fills, piece by piece, while the run reads:
// one pass, never the whole log in memory at once (beyond a bytes object itself).
#pragma once
#include <pybind11/pybind11.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace skytrawl {

class LogSource {
  public:
    // Takes `source` as it is; raises TypeError for anything else.
    explicit LogSource(pybind11::handle source);
    ~LogSource();  // with the GIL held: stops and joins the feeding thread
    LogSource(const LogSource&) = delete;
    LogSource& operator=(const LogSource&) = delete;

    bool is_path() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The bytes of a bytes-like source; 0 for the others.
    uint64_t buffer_size() const { return has_buffer_ ? static_cast<uint64_t>(buffer_.len) : 0; }
    // Starts the feeding thread and returns the descriptor the run reads (its to close,
    // by run_context_release or close_reading_end). -1 with errno set on a failure.
    int start_feeding();
    // Stops the feeding (the reading side closed: the thread's next write fails).
    void close_reading_end();
    // With the GIL held after the run: raises what the file object's read raised.
    void raise_feeding_error();

  private:
    void feed_bytes();
    void feed_file();
    bool send_all(const char* data, size_t size);

    std::string path_;
    pybind11::object file_;  // a file object, or the object whose buffer is held
    Py_buffer buffer_{};     // a bytes-like object's bytes
    bool has_buffer_ = false;
    int reading_end_ = -1;
    int writing_end_ = -1;
    std::thread feeder_;
    std::atomic<bool> stop_{false};
    std::unique_ptr<pybind11::error_already_set> error_;  // what the file object's read raised
};

}  // namespace skytrawl
