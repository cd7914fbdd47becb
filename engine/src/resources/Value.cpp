/*
 * Holds one value whose type is known only at run time and converts it on demand to numbers,
 * booleans, text or containers. m_type says which member counts: numbers and the boolean sit in
 * m_scalar, text in m_string, and the vector and map are each owned through a unique_ptr.
 * Conversions that make no sense yield 0, false, an empty text or a shared empty container, and
 * lookups that miss yield Value::Null, so callers can read without checking first. Text becomes a
 * number through leadingNumber, and wider numbers come down to int through truncateToInt.
 */
#include "engine/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <strings.h>

namespace eng {

// Handed out by reference when a lookup misses, so chained lookups such as root["a"]["b"] stay
// valid past a missing key.
const Value Value::Null;

namespace {

// These live as long as the program because asValueVector and asValueMap return references to
// them; a local would dangle.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Reads the leading number of a text ("12", " -3.5", "7 apples"); 0 when none.
double leadingNumber(const std::string& text, bool* whole = nullptr) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (whole) {
        // strtod skips leading blanks, so trailing ones are skipped here: " 12 " is whole, "7
        // apples" is not, and an empty text is not because nothing was read.
        const char* rest = end;
        while (*rest == ' ' || *rest == '\t' || *rest == '\n' || *rest == '\r') ++rest;
        *whole = end != begin && *rest == '\0';
    }
    // strtod accepts the text "nan", which is turned into 0 here.
    return (end == begin || std::isnan(v)) ? 0.0 : v;
}

// Casting a double outside the range of int is undefined, so the ends are clamped first: 3e9 gives
// 2147483647, while -3.7 is cut to -3.
int truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(v);
}

// to_chars without a precision writes the shortest text that reads back as the same F. Keeping F a
// float matters: 0.1f gives "0.1", but widened to double it would give "0.10000000149011612". The
// longest result fits well within 64 characters.
template <class F>
std::string shortestText(F v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

// A VECTOR or MAP value has its pointer set; the getters and operator== dereference it on the
// strength of the type alone.
Value::Value(ValueVector v) : m_type(Type::VECTOR), m_vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : m_type(Type::MAP), m_map(std::make_unique<ValueMap>(std::move(v))) {}

// A deep copy: the containers are duplicated, and their elements copy themselves in turn through
// this constructor.
Value::Value(const Value& other)
    : m_type(other.m_type), m_scalar(other.m_scalar), m_string(other.m_string) {
    if (other.m_vector) m_vector = std::make_unique<ValueVector>(*other.m_vector);
    if (other.m_map) m_map = std::make_unique<ValueMap>(*other.m_map);
}

Value::Value(Value&& other) noexcept
    : m_type(other.m_type),
      m_scalar(other.m_scalar),
      m_string(std::move(other.m_string)),
      m_vector(std::move(other.m_vector)),
      m_map(std::move(other.m_map)) {
    // The move left null pointers behind, so the source must stop claiming to be a container.
    other.m_type = Type::NONE;
}

Value& Value::operator=(const Value& other) {
    // The copy is complete before this value changes, so a failed allocation leaves the old
    // content, and `other` may be an element inside this value's own container.
    if (this != &other) *this = Value(other);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    // Without this test a self-move would end with the type set to NONE.
    if (this == &other) return *this;
    m_type = other.m_type;
    m_scalar = other.m_scalar;
    m_string = std::move(other.m_string);
    m_vector = std::move(other.m_vector);
    m_map = std::move(other.m_map);
    other.m_type = Type::NONE;
    return *this;
}

Value::~Value() = default;

bool Value::isNumber() const {
    switch (m_type) {
        case Type::INTEGER:
        case Type::FLOAT:
        case Type::DOUBLE:
            return true;
        case Type::STRING: {
            bool whole = false;
            // Stricter than the numeric getters: "7 apples" is no number here, although asInt
            // reads it as 7.
            leadingNumber(m_string, &whole);
            return whole;
        }
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (m_type) {
        case Type::INTEGER: return m_scalar.i;
        case Type::FLOAT: return truncateToInt(m_scalar.f);
        case Type::DOUBLE: return truncateToInt(m_scalar.d);
        case Type::BOOLEAN: return m_scalar.b ? 1 : 0;
        case Type::STRING: return truncateToInt(leadingNumber(m_string));
        default: return 0;
    }
}

double Value::asDouble() const {
    switch (m_type) {
        case Type::INTEGER: return m_scalar.i;
        case Type::FLOAT: return m_scalar.f;
        case Type::DOUBLE: return m_scalar.d;
        case Type::BOOLEAN: return m_scalar.b ? 1.0 : 0.0;
        case Type::STRING: return leadingNumber(m_string);
        default: return 0.0;
    }
}

float Value::asFloat() const {
    return m_type == Type::FLOAT ? m_scalar.f : float(asDouble());
}

bool Value::asBool() const {
    switch (m_type) {
        case Type::INTEGER: return m_scalar.i != 0;
        case Type::FLOAT: return m_scalar.f != 0.f;
        case Type::DOUBLE: return m_scalar.d != 0.0;
        case Type::BOOLEAN: return m_scalar.b;
        case Type::STRING: {
            const char* s = m_string.c_str();
            // Only the entire word matches, in either case. Other text counts by its leading
            // number: "0.5" is true, "on" is false.
            if (strcasecmp(s, "true") == 0 || strcasecmp(s, "yes") == 0) return true;
            return leadingNumber(m_string) != 0.0;
        }
        default: return false;
    }
}

std::string Value::asString() const {
    switch (m_type) {
        case Type::INTEGER: return std::to_string(m_scalar.i);
        case Type::FLOAT: return shortestText(m_scalar.f);
        case Type::DOUBLE: return shortestText(m_scalar.d);
        case Type::BOOLEAN: return m_scalar.b ? "true" : "false";
        case Type::STRING: return m_string;
        // A null or a container gives the same empty text as an empty string; isNull tells a
        // missing entry apart.
        default: return std::string();
    }
}

// The reference points into this value, so it must not be kept after the value is changed or
// destroyed.
const ValueVector& Value::asValueVector() const {
    return m_type == Type::VECTOR ? *m_vector : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return m_type == Type::MAP ? *m_map : kEmptyMap;
}

const Value& Value::operator[](const std::string& key) const {
    return valueForKey(asValueMap(), key);
}

const Value& Value::operator[](size_t index) const {
    const ValueVector& v = asValueVector();
    // A value that is not a vector has size 0 here, so it takes the same path as an index out of
    // range.
    return index < v.size() ? v[index] : Null;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: INTEGER 1 equals neither DOUBLE 1.0 nor STRING "1". Containers
    // compare by content.
    if (m_type != other.m_type) return false;
    switch (m_type) {
        case Type::NONE: return true;
        case Type::INTEGER: return m_scalar.i == other.m_scalar.i;
        case Type::FLOAT: return m_scalar.f == other.m_scalar.f;
        case Type::DOUBLE: return m_scalar.d == other.m_scalar.d;
        case Type::BOOLEAN: return m_scalar.b == other.m_scalar.b;
        case Type::STRING: return m_string == other.m_string;
        case Type::VECTOR: return *m_vector == *other.m_vector;
        case Type::MAP: return *m_map == *other.m_map;
    }
    return false;
}

const Value& valueForKey(const ValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

}  // namespace eng
