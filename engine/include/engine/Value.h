// A loosely typed value as property lists and map files carry them. Reads are
// forgiving on purpose: the content files store numbers as text and flags as
// numbers, so every scalar converts to every other scalar (text "5" reads as 5,
// a real read as an integer is truncated, "true"/"1" read as true), and a
// missing value reads as 0, false or empty text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Value;
using ValueVector = std::vector<Value>;
// Ordered, so walking a dictionary gives the same order on every run.
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(int v) : m_type(Type::INTEGER) { m_scalar.i = v; }
    explicit Value(float v) : m_type(Type::FLOAT) { m_scalar.f = v; }
    explicit Value(double v) : m_type(Type::DOUBLE) { m_scalar.d = v; }
    explicit Value(bool v) : m_type(Type::BOOLEAN) { m_scalar.b = v; }
    explicit Value(const char* v) : m_type(Type::STRING), m_string(v ? v : "") {}
    explicit Value(std::string v) : m_type(Type::STRING), m_string(std::move(v)) {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::NONE; }
    // Integer, float, double, or text that reads entirely as a number.
    bool isNumber() const;

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // The contents, or an empty container for any other type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    // Dictionary lookup that never inserts: answers a NONE value when this is
    // not a dictionary or the key is absent, so lookups chain safely:
    // root["cfg"]["LifeSystem"]["active"].asBool().
    const Value& operator[](const std::string& key) const;
    // Array element, or a NONE value when out of range.
    const Value& operator[](size_t index) const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    Type m_type = Type::NONE;
    union {
        int i;
        float f;
        double d;
        bool b;
    } m_scalar{};
    std::string m_string;
    // Boxed so the containers can hold Value before it is complete.
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
};

// ValueMap lookup without the insert-on-miss of map::operator[].
const Value& valueForKey(const ValueMap& map, const std::string& key);

}  // namespace eng
