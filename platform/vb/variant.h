#pragma once
// A value that keeps Null, Empty, text, integer, double and Boolean apart, as database fields
// and the value helpers deliver them.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace kv::vb {

struct NullTag {
    bool operator==(const NullTag&) const = default;
};
struct EmptyTag {
    bool operator==(const EmptyTag&) const = default;
};

class Variant {
  public:
    enum class Type { Empty, Null, Boolean, Integer, Double, Text };

    Variant() = default;  // Empty
    Variant(NullTag) : v_(NullTag{}) {}
    Variant(bool b) : v_(b) {}
    Variant(int i) : v_(static_cast<int64_t>(i)) {}
    Variant(long i) : v_(static_cast<int64_t>(i)) {}
    Variant(long long i) : v_(static_cast<int64_t>(i)) {}
    Variant(double d) : v_(d) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(const char* s) : v_(std::string(s)) {}

    static Variant null() { return Variant(NullTag{}); }
    static Variant empty() { return Variant(); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isText() const { return type() == Type::Text; }
    bool isBool() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isDouble() const { return type() == Type::Double; }
    // Integer, double or Boolean (not numeric text).
    bool isNumber() const { return isInteger() || isDouble() || isBool(); }

    // Raw access; only valid for the matching type.
    const std::string& text() const { return std::get<std::string>(v_); }
    int64_t integer() const { return std::get<int64_t>(v_); }
    double dbl() const { return std::get<double>(v_); }
    bool boolean() const { return std::get<bool>(v_); }

    // Conversions as the first version's CDbl/CStr: text that reads as a number converts, Empty is
    // 0 and "", Null and non-numeric text throw VbError 13 (type mismatch) / 94 (invalid use of
    // Null).
    double toDouble() const;
    std::string toString() const;
    // Like toDouble but never throws: Null, Empty and text that is no number give fallback.
    double toDoubleOr(double fallback) const;
    // True when CDbl would succeed (a number, Empty, or a text that reads as a number).
    bool isNumeric() const;

    // Strict equality: same type and same value (Integer 1 and Double 1.0 are equal numbers).
    bool operator==(const Variant& other) const;

  private:
    std::variant<EmptyTag, NullTag, bool, int64_t, double, std::string> v_;
};

inline const Variant Null = Variant::null();

}  // namespace kv::vb
