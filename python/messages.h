// skytrawl.messages: an iterator of the log's messages, decoded a batch at a time
// without the GIL, each handed to Python with its catalogue names.
#pragma once
#include <pybind11/pybind11.h>

namespace skytrawl {

// Defines skytrawl.Message and the iterator class in `module`.
void define_messages(pybind11::module_& module);

// The iterator over the messages of `source`.
pybind11::object message_iterator(pybind11::handle source, bool gsw230);

}  // namespace skytrawl
