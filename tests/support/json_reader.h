// A small JSON reader for tests that read a program's JSON back: objects, arrays, strings,
// numbers, true, false and null, with nothing after the document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sm::testing {

struct JsonValue {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;   // an array's, or an object's values in order
    std::vector<std::string> keys;  // an object's, one for each of its values

    // The member named `key`; throws when this is not an object or has no such member.
    const JsonValue& operator[](std::string_view key) const;
    const JsonValue& operator[](std::size_t index) const;
    bool isNull() const { return type == Type::Null; }
};

// The document, or std::runtime_error naming where it stops being JSON.
JsonValue readJson(std::string_view text);

}  // namespace sm::testing
