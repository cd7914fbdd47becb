/*
 * Parses command-line arguments against a list of registered options. Each registering method
 * wraps its checks and its target in an apply function that answers an empty string on success or
 * the message to report. parse finds the option for an argument, works out its value and calls
 * apply, stopping at the first failure with the text in m_error. All options must therefore be
 * registered before parse runs.
 */
#include "engine/OptionParser.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace eng {

namespace {

// The whole text, digits with an optional sign.
bool wholeNumber(const char* text, long& out) {
    if (!text || !*text) return false;
    std::string_view digits = text;
    // from_chars accepts a minus sign but no plus, so the plus is taken off first.
    if (digits.front() == '+') digits.remove_prefix(1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    // Text left over, as in "12x", or a number too large for long is refused.
    return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
}

bool realNumber(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old value would look like a
    // failure.
    errno = 0;
    const double v = std::strtod(text, &end);
    // strtod also reads "inf" and "nan", which isfinite turns away.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

void OptionParser::flag(std::initializer_list<const char*> names, bool& target, Help help) {
    Option o;
    o.names.assign(names.begin(), names.end());
    o.takesValue = false;
    // The target is held by reference and written during parse, so it must still exist then.
    o.apply = [&target](const char*) {
        target = true;
        return std::string();
    };
    o.help = std::move(help);
    m_options.push_back(std::move(o));
}

void OptionParser::path(const char* name, std::string& target, std::string message, Help help) {
    Option o;
    o.names = {name};
    o.apply = [&target, message = std::move(message)](const char* value) {
        if (!value || !*value) return message;
        target = value;
        return std::string();
    };
    o.help = std::move(help);
    m_options.push_back(std::move(o));
}

void OptionParser::whole(const char* name, long low, long high, std::function<void(long)> store, std::string message,
                         Help help) {
    Option o;
    o.names = {name};
    o.apply = [low, high, store = std::move(store), message = std::move(message)](const char* value) {
        long v = 0;
        // Both bounds are allowed values, and store runs only once the number has passed.
        if (!wholeNumber(value, v) || v < low || v > high) return message;
        store(v);
        return std::string();
    };
    o.help = std::move(help);
    m_options.push_back(std::move(o));
}

void OptionParser::real(const char* name, double low, std::function<void(double)> store, std::string message,
                        Help help) {
    Option o;
    o.names = {name};
    o.apply = [low, store = std::move(store), message = std::move(message)](const char* value) {
        double v = 0;
        if (!realNumber(value, v) || v < low) return message;
        store(v);
        return std::string();
    };
    o.help = std::move(help);
    m_options.push_back(std::move(o));
}

void OptionParser::text(const char* name, TextStore store, std::string missing, Help help) {
    Option o;
    o.names = {name};
    o.apply = [store = std::move(store), missing = std::move(missing)](const char* value) {
        // Only an absent value is refused here; an empty one, as in "--name=", goes on to store,
        // whose answer becomes the result.
        if (!value) return missing;
        return store(value);
    };
    o.help = std::move(help);
    m_options.push_back(std::move(o));
}

const OptionParser::Option* OptionParser::find(const std::string& name) const {
    // If a name was registered twice, the first option wins.
    for (const Option& o : m_options)
        for (const std::string& n : o.names)
            if (n == name) return &o;
    return nullptr;
}

bool OptionParser::parse(int argc, const char* const* argv) {
    m_error.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string name = arg;
        std::string inlineValue;
        const size_t eq = arg.find('=');
        // Only names with two dashes are split, at the first equals sign: "--a=b=c" gives "--a"
        // and "b=c".
        const bool hasInline = arg.starts_with("--") && eq != std::string::npos;
        if (hasInline) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const Option* option = find(name);
        // A flag given a value, as in "--flag=1", is reported like an unknown option.
        if (!option || (!option->takesValue && hasInline)) {
            m_error = failure(m_unknown(arg));
            return false;
        }
        const char* value = nullptr;
        // The next argument is taken as the value even if it starts with a dash, and is skipped by
        // the loop; at the end of the line the value is null.
        if (option->takesValue) value = hasInline ? inlineValue.c_str() : i + 1 < argc ? argv[++i] : nullptr;
        // Options before the failing one have already been stored and stay so.
        if (std::string why = option->apply(value); !why.empty()) {
            m_error = failure(why);
            return false;
        }
    }
    return true;
}

std::string OptionParser::helpLines(size_t width) const {
    std::string out;
    for (const Option& o : m_options) {
        // An option without help text still parses but is not listed; the others show only their
        // first name.
        if (o.help.text.empty()) continue;
        std::string head = o.names.front() + (o.help.arg.empty() ? "" : " " + o.help.arg);
        if (head.size() < width) head.resize(width, ' ');
        out += "  " + head + o.help.text + "\n";
    }
    return out;
}

}  // namespace eng
