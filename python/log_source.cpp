#include "log_source.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace py = pybind11;

namespace skytrawl {

namespace {

constexpr size_t kFeedPiece = 64 * 1024;

bool is_path_like(py::handle source) {
    return py::isinstance<py::str>(source) || py::hasattr(source, "__fspath__");
}

}  // namespace

LogSource::LogSource(py::handle source) {
    if (is_path_like(source)) {
        path_ = py::str(py::module_::import("os").attr("fsdecode")(source));
        if (path_.empty()) throw py::value_error("the path of the log is empty");
        return;
    }
    if (PyObject_CheckBuffer(source.ptr()) != 0) {
        if (PyObject_GetBuffer(source.ptr(), &buffer_, PyBUF_CONTIG_RO) != 0) throw py::error_already_set();
        has_buffer_ = true;
        file_ = py::reinterpret_borrow<py::object>(source);
        return;
    }
    if (py::hasattr(source, "read")) {
        file_ = py::reinterpret_borrow<py::object>(source);
        return;
    }
    throw py::type_error("a log is a path, a bytes-like object or a binary file object");
}

LogSource::~LogSource() {
    close_reading_end();
    if (feeder_.joinable()) {
        py::gil_scoped_release unlocked;  // the thread may wait for the GIL to read the file
        feeder_.join();
    }
    if (writing_end_ >= 0) ::close(writing_end_);
    if (has_buffer_) PyBuffer_Release(&buffer_);
}

int LogSource::start_feeding() {
    int ends[2];
    // A socket pair, not a pipe: a write after the reader is gone fails (MSG_NOSIGNAL)
    // without a SIGPIPE, whatever the interpreter does with that signal.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
    reading_end_ = ends[0];
    writing_end_ = ends[1];
    shutdown(reading_end_, SHUT_WR);
    if (has_buffer_) {
        feeder_ = std::thread([this] { feed_bytes(); });
    } else {
        feeder_ = std::thread([this] { feed_file(); });
    }
    return reading_end_;
}

void LogSource::close_reading_end() {
    stop_ = true;
    if (writing_end_ >= 0) shutdown(writing_end_, SHUT_RDWR);
}

bool LogSource::send_all(const char* data, size_t size) {
    while (size > 0 && !stop_) {
        const ssize_t sent = send(writing_end_, data, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return !stop_;
}

void LogSource::feed_bytes() {
    const char* data = static_cast<const char*>(buffer_.buf);
    size_t left = static_cast<size_t>(buffer_.len);
    while (left > 0) {
        const size_t piece = left < kFeedPiece ? left : kFeedPiece;
        if (!send_all(data, piece)) break;
        data += piece;
        left -= piece;
    }
    shutdown(writing_end_, SHUT_WR);
}

void LogSource::feed_file() {
    for (;;) {
        if (stop_) break;
        py::gil_scoped_acquire locked;
        py::object piece;
        try {
            piece = file_.attr("read")(kFeedPiece);
        } catch (py::error_already_set& e) {
            error_ = std::make_unique<py::error_already_set>(std::move(e));
            break;
        }
        if (piece.is_none()) break;
        Py_buffer view;
        if (PyObject_GetBuffer(piece.ptr(), &view, PyBUF_CONTIG_RO) != 0) {
            error_ = std::make_unique<py::error_already_set>();
            break;
        }
        bool sent = true;
        if (view.len > 0) {
            py::gil_scoped_release unlocked;
            sent = send_all(static_cast<const char*>(view.buf), static_cast<size_t>(view.len));
        }
        const bool ended = view.len == 0;
        PyBuffer_Release(&view);
        if (!sent || ended) break;
    }
    shutdown(writing_end_, SHUT_WR);
}

void LogSource::raise_feeding_error() {
    if (error_) throw *error_;
}

}  // namespace skytrawl
