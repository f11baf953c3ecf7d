#include "platform/vb/variant.h"

#include "platform/vb/convert.h"
#include "platform/vb/vb_error.h"

namespace kv::vb {

double Variant::toDouble() const {
    return CDbl(*this);
}

std::string Variant::toString() const {
    return CStr(*this);
}

double Variant::toDoubleOr(double fallback) const {
    switch (type()) {
        case Type::Empty:
        case Type::Null:
            return fallback;
        case Type::Boolean:
            // True converts to -1, as in the first version's runtime.
            return boolean() ? -1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(integer());
        case Type::Double:
            return dbl();
        case Type::Text:
            break;
    }
    return ParseNumber(text()).value_or(fallback);
}

bool Variant::isNumeric() const {
    switch (type()) {
        case Type::Empty:
        case Type::Boolean:
        case Type::Integer:
        case Type::Double:
            return true;
        case Type::Null:
            return false;
        case Type::Text:
            break;
    }
    return ParseNumber(text()).has_value();
}

bool Variant::operator==(const Variant& other) const {
    // Booleans are left out, so True and Integer -1 compare by type below and are unequal.
    const bool lhsNum = isInteger() || isDouble();
    const bool rhsNum = other.isInteger() || other.isDouble();
    if (lhsNum && rhsNum) {
        // Two integers compare exactly, without the precision lost in converting large int64
        // values to double.
        if (isInteger() && other.isInteger()) return integer() == other.integer();
        const double a = isInteger() ? static_cast<double>(integer()) : dbl();
        const double b = other.isInteger() ? static_cast<double>(other.integer()) : other.dbl();
        return a == b;
    }
    // Different types are unequal; same types compare by value, so a NaN Double is unequal to
    // itself.
    return v_ == other.v_;
}

}  // namespace kv::vb
