#include "messages.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "codec/catalogue.h"
#include "codec/status.h"
#include "command_words.h"
#include "dump/field_value.h"
#include "reading_run.h"

namespace py = pybind11;

namespace skytrawl {

namespace {

// A decoded message as Python sees it; its fields also as attributes.
struct Message {
    uint32_t mid;
    py::object sid;   // None for a MID without sub-IDs
    py::object name;  // the catalogue's record name; None for a message it has no layout for
    uint32_t status;  // 0, or the decoder's status for a message that did not decode
    py::dict fields;
    py::object payload;  // the payload's bytes of a message that did not decode; else None
};

// How one field is read from the record: its row and the transform its dump line
// gives it (none for a field the line does not print, or a line written by a function).
struct FieldPlan {
    py::str name;
    const FieldRow* row;
    ArgTransform transform;
    double factor;
};

struct EntryPlan {
    py::str name;
    std::vector<FieldPlan> fields;
};

void find_transform(const DumpLine& line, uint16_t image_offset, FieldPlan* plan) {
    auto look = [&](const LinePiece& piece) {
        for (const LineArg& arg : piece.args) {
            if (arg.image_offset == image_offset) {
                plan->transform = arg.transform;
                plan->factor = arg.factor;
                return true;
            }
        }
        return false;
    };
    if (line.kind != LineKind::Own) return;
    if (line.head.format != nullptr && look(line.head)) return;
    for (const LineBlock& block : line.parts)
        for (const LinePiece& piece : block.pieces)
            if (look(piece)) return;
}

const EntryPlan& plan_of(const CatalogueEntry* entry) {
    // Kept until the process ends, never destroyed: its Python texts must not be released
    // after the interpreter is gone.
    static auto& plans = *new std::unordered_map<const CatalogueEntry*, std::unique_ptr<EntryPlan>>;
    auto found = plans.find(entry);
    if (found != plans.end()) return *found->second;
    auto plan = std::make_unique<EntryPlan>();
    plan->name = py::str(entry->record_name);
    for (const FieldRow& row : entry->fields) {
        FieldPlan field{py::str(row.name), &row, ArgTransform::None, 0};
        find_transform(entry->line, row.image_offset, &field);
        plan->fields.push_back(field);
    }
    return *plans.emplace(entry, std::move(plan)).first->second;
}

py::object scalar(const FieldPlan& plan, const uint8_t* at) {
    const FieldValue v = load_field_value(plan.row->type, plan.transform, plan.factor, at);
    if (v.floating) return py::float_(v.real);
    return py::int_(v.integer);
}

// A text field: its bytes up to the first NUL, as Latin-1.
py::object text(const uint8_t* at, uint32_t width, const uint8_t* end) {
    const uint8_t* stop = at + width < end ? at + width : end;
    const void* nul = std::memchr(at, 0, static_cast<size_t>(stop - at));
    if (nul != nullptr) stop = static_cast<const uint8_t*>(nul);
    return py::reinterpret_steal<py::object>(
        PyUnicode_DecodeLatin1(reinterpret_cast<const char*>(at), stop - at, nullptr));
}

// The value of one row: a scalar, a list for an array, a list per block.
py::object field_value(const FieldPlan& plan, const uint8_t* record, int32_t record_length) {
    const FieldRow& row = *plan.row;
    const uint8_t* end = record + record_length;
    const uint32_t size = storage_size(row.type);
    auto one_block = [&](const uint8_t* at) -> py::object {
        if (row.type == WireType::TEXT) return text(at, row.count, end);
        if (row.count == 1) return scalar(plan, at);
        py::list values;
        for (uint32_t i = 0; i < row.count && at + (i + 1) * size <= end; ++i)
            values.append(scalar(plan, at + i * size));
        return values;
    };
    const uint8_t* first = record + row.image_offset;
    if (row.blocks == 1) return first + size <= end ? one_block(first) : py::none();
    py::list blocks;
    for (uint32_t b = 0; b < row.blocks; ++b) {
        const uint8_t* at = first + b * row.block_image_stride;
        if (at + size > end) break;
        blocks.append(one_block(at));
    }
    return blocks;
}

// One frame as the batch keeps it: its key, status and record (or payload) bytes.
struct BatchItem {
    MessageKey key;
    uint32_t status;
    uint32_t payload_length;
    int32_t record_length;
    size_t offset;  // of its bytes in the batch's store
};

constexpr size_t kBatchMessages = 1024;

struct MessageReading {
    std::unique_ptr<ReadingRun> run;
    uint32_t decode_options;
    DecodedMessage message;
    std::vector<BatchItem> items;
    std::vector<uint8_t> bytes;
    size_t next = 0;
    bool ended = false;
};

bool take_message_frame(void* state, const Packet& packet) {
    MessageReading& r = *static_cast<MessageReading*>(state);
    const uint32_t status = decode_packet(packet.payload, packet.length, r.decode_options, true, &r.message);
    BatchItem item{r.message.key, status, packet.length, r.message.record_length, r.bytes.size()};
    if (status == kStatusOk) {
        const uint8_t* record = r.message.record.bytes;
        r.bytes.insert(r.bytes.end(), record, record + r.message.record_length);
    } else {
        MessageKey key = 0;
        payload_key(packet.payload, packet.length, &key);
        item.key = key;
        r.bytes.insert(r.bytes.end(), packet.payload, packet.payload + packet.length);
    }
    r.items.push_back(item);
    return r.items.size() < kBatchMessages;
}

Message make_message(const MessageReading& r, const BatchItem& item, uint32_t payload_mid) {
    Message m;
    m.mid = payload_mid;
    m.sid =
        mid_carries_sid(payload_mid) && item.key != 0 ? py::object(py::int_(key_sid(item.key))) : py::none();
    m.status = item.status;
    m.payload = py::none();
    const uint8_t* bytes = r.bytes.data() + item.offset;
    if (item.status != kStatusOk) {
        m.payload = py::bytes(reinterpret_cast<const char*>(bytes), item.payload_length);
        const CatalogueEntry* entry = item.key != 0 ? catalogue_find(item.key) : nullptr;
        m.name = entry != nullptr ? py::object(plan_of(entry).name) : py::none();
        return m;
    }
    const CatalogueEntry* entry = catalogue_find_form(item.key, item.payload_length);
    if (entry == nullptr) {
        m.name = py::none();
        return m;
    }
    const EntryPlan& plan = plan_of(entry);
    m.name = plan.name;
    for (const FieldPlan& field : plan.fields)
        m.fields[field.name] = field_value(field, bytes, item.record_length);
    return m;
}

class MessageIterator {
  public:
    MessageIterator(py::handle source, bool gsw230) {
        std::vector<std::string> words;
        if (gsw230) words.emplace_back("-2");
        reading_ = std::make_unique<MessageReading>();
        reading_->run = std::make_unique<ReadingRun>(source, "dump", words);
        reading_->decode_options = reading_->run->setup().decode_options;
        reading_->items.reserve(kBatchMessages);
    }
    ~MessageIterator() {
        reading_->run.reset();  // with the GIL, as the reading's source wants it
    }

    Message next() {
        MessageReading& r = *reading_;
        if (r.next == r.items.size()) {
            if (r.ended) throw py::stop_iteration();
            r.items.clear();
            r.bytes.clear();
            r.next = 0;
            {
                py::gil_scoped_release unlocked;
                r.ended = r.run->read_on(take_message_frame, &r);
            }
            if (r.ended) r.run->raise_read_failure();
            if (r.items.empty()) throw py::stop_iteration();
        }
        const BatchItem& item = r.items[r.next++];
        const uint8_t mid = item.status == kStatusOk ? static_cast<uint8_t>(key_mid(item.key))
                                                     : (item.payload_length > 0 ? r.bytes[item.offset] : 0);
        return make_message(r, item, mid);
    }

  private:
    std::unique_ptr<MessageReading> reading_;
};

constexpr const char kMessageDoc[] =
    "A message of the log: `mid`, `sid` (None for a MID without sub-IDs), `name` (the catalogue's "
    "record name, None for a message it has no layout for), `status` (0, or the decoder's status "
    "for one that did not decode: 0x4101 too short, 0x4102 a count too large, 0x4201 no layout, "
    "0x4202 bytes left over), `fields` (a dict by the catalogue's field names, the values scaled "
    "as the dump kind prints them, arrays and repeated blocks as lists) and `payload` (the bytes "
    "of a message that did not decode, else None). Every field is also an attribute.";

}  // namespace

void define_messages(py::module_& module) {
    py::class_<Message>(module, "Message", kMessageDoc)
        .def_readonly("mid", &Message::mid, "The message ID.")
        .def_readonly("sid", &Message::sid, "The sub-ID, or None.")
        .def_readonly("name", &Message::name, "The catalogue's record name, or None.")
        .def_readonly("status", &Message::status, "0, or the decoder's status.")
        .def_readonly("fields", &Message::fields, "The fields by name.")
        .def_readonly("payload", &Message::payload, "The bytes of a message that did not decode.")
        .def(
            "__getattr__",
            [](const Message& m, const std::string& name) -> py::object {
                if (m.fields.contains(name)) return m.fields[py::str(name)];
                throw py::attribute_error("message " + std::to_string(m.mid) + " has no field '" + name +
                                          "'");
            },
            "A field by its catalogue name.")
        .def(
            "__repr__",
            [](const Message& m) {
                std::string text = "<Message " + std::to_string(m.mid);
                if (!m.sid.is_none()) text += "/" + std::string(py::str(m.sid));
                if (!m.name.is_none()) text += " " + std::string(py::str(m.name));
                if (m.status != 0) text += " status " + std::to_string(m.status);
                return text + " " + std::string(py::repr(m.fields)) + ">";
            },
            "The message with its fields.");
    py::class_<MessageIterator>(module, "MessageIterator",
                                "The messages of a log, in order, read as they are taken.")
        .def(
            "__iter__", [](MessageIterator& self) -> MessageIterator& { return self; },
            "The iterator itself.")
        .def("__next__", &MessageIterator::next, "The next message.");
}

py::object message_iterator(py::handle source, bool gsw230) {
    return py::cast(std::make_unique<MessageIterator>(source, gsw230));
}

}  // namespace skytrawl
