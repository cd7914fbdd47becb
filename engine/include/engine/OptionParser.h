// Command-line options declared once, each with its kind of value, its range,
// the message a bad value gets and its line of help; one loop parses them for
// every program. Options that take a value accept "--name value" and
// "--name=value"; flags take no "=value". Every error ends in " (try --help)".
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace eng {

class OptionParser {
public:
    // The error for an argument nobody declared, from the argument.
    using UnknownMessage = std::function<std::string(const std::string& arg)>;
    // Stores a value; answers why it is refused, or nothing.
    using TextStore = std::function<std::string(const std::string& value)>;

    // An option's line of help: its argument ("DIR", "N") and what it does.
    // Without text the help leaves the option out.
    struct Help {
        std::string arg;
        std::string text;
    };

    explicit OptionParser(UnknownMessage unknown) : m_unknown(std::move(unknown)) {}

    void flag(std::initializer_list<const char*> names, bool& target, Help help = {});
    // A value that may not be empty; a missing or empty one gets `message`.
    void path(const char* name, std::string& target, std::string message, Help help = {});
    // A whole number from `low` to `high`.
    void whole(const char* name, long low, long high, std::function<void(long)> store, std::string message,
               Help help = {});
    // A finite real number from `low` up.
    void real(const char* name, double low, std::function<void(double)> store, std::string message,
              Help help = {});
    // Any text: a missing value gets `missing`, and `store` judges the rest.
    void text(const char* name, TextStore store, std::string missing, Help help = {});

    // Parses argv[1] onwards; false with error() set at the first bad argument.
    bool parse(int argc, const char* const* argv);
    const std::string& error() const { return m_error; }
    // A message about options taken together, worded like every other error.
    static std::string failure(const std::string& message) { return message + " (try --help)"; }

    // The help of the declared options, in declaration order: two spaces, the
    // name and its argument padded to `width`, then the text.
    std::string helpLines(size_t width) const;

private:
    struct Option {
        std::vector<std::string> names;
        bool takesValue = true;
        // For a flag: sets it. For the others: stores the value, or answers why not.
        std::function<std::string(const char* value)> apply;
        Help help;
    };
    const Option* find(const std::string& name) const;

    UnknownMessage m_unknown;
    std::vector<Option> m_options;
    std::string m_error;
};

}  // namespace eng
