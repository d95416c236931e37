#pragma once

// The command line of the project's own tools and simulators (not of the
// instrument's programs, whose command lines are fixed): --help and -h print
// the usage on standard output and end with 0; an unknown option, an option
// without its value or one given twice print what is wrong and the usage on
// standard error and end with 2. Every argument that starts with '-' is an
// option, so that a mistyped option never becomes a file or folder name; a
// program that takes negative numbers says so, and then checks that no file
// or folder argument is one (NamesPath).
//
// Header only and plain C++: the tools link nothing in common.
//
//     k4cli::CommandLine line(argc, argv, kUsage, { { "--keys", k4cli::VALUE }, { "--mains" } });
//     if (line.Done())
//         return line.Status();

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace k4cli {

enum OptionKind { FLAG, VALUE };

struct Option {
    Option(const char* optionName, OptionKind optionKind = FLAG)
        : name(optionName)
        , kind(optionKind)
    {
    }
    const char* name; // with its dashes: "--keys", "-qws"
    OptionKind kind; // VALUE: as the next argument or after '='
};

enum Numbers { NO_NEGATIVE_NUMBERS, NEGATIVE_NUMBERS };

class CommandLine {
public:
    // Exit status of a call the program refuses.
    static constexpr int REFUSED = 2;

    CommandLine(int argc, char** argv, std::string usage, std::initializer_list<Option> options,
        Numbers numbers = NO_NEGATIVE_NUMBERS)
        : m_usage(std::move(usage))
        , m_options(options)
        , m_numbers(numbers)
    {
        const char* slash = argc > 0 && argv[0] ? std::strrchr(argv[0], '/') : nullptr;
        m_program = slash ? slash + 1 : (argc > 0 && argv[0] ? argv[0] : "");
        for (int i = 1; i < argc && !m_done; ++i) {
            const std::string arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                std::fputs(m_usage.c_str(), stdout);
                std::fflush(stdout);
                m_done = true;
                m_status = 0;
            } else if (!IsOption(arg)) {
                m_positional.push_back(argv[i]);
            } else {
                const std::string::size_type equals = arg.find('=');
                const std::string name = arg.substr(0, equals);
                const Option* option = Find(name);
                if (!option) {
                    Refuse("unknown option " + arg);
                } else if (Has(name.c_str())) {
                    Refuse(name + " given twice");
                } else if (option->kind == FLAG) {
                    if (equals != std::string::npos)
                        Refuse(name + " takes no value");
                    else
                        m_given.push_back({ name, std::string() });
                } else if (equals != std::string::npos) {
                    m_given.push_back({ name, arg.substr(equals + 1) });
                } else if (i + 1 < argc && !IsOption(argv[i + 1])) {
                    m_given.push_back({ name, argv[++i] });
                } else {
                    Refuse(name + " needs a value");
                }
            }
        }
    }

    // The program ends now with Status(): help given or the call refused.
    bool Done() const { return m_done; }
    int Status() const { return m_status; }

    bool Has(const char* name) const { return FindGiven(name) != nullptr; }
    // The option's value; empty when it is not given.
    std::string Value(const char* name) const
    {
        const Given* given = FindGiven(name);
        return given ? given->value : std::string();
    }
    const std::vector<const char*>& Positional() const { return m_positional; }

    // The program's own refusal of a call (a wrong count, a bad value): what
    // is wrong and the usage on standard error; returns the status to end with.
    int Refuse(const std::string& why)
    {
        std::fprintf(stderr, "%s: %s\n%s", m_program.c_str(), why.c_str(), m_usage.c_str());
        std::fflush(stderr);
        m_done = true;
        m_status = REFUSED;
        return REFUSED;
    }

    // Whether an argument may name a file or folder: never one that starts
    // with '-' (a program that takes negative numbers checks its paths).
    static bool NamesPath(const char* arg) { return arg && *arg && *arg != '-'; }

private:
    struct Given {
        std::string name;
        std::string value;
    };

    bool IsOption(const std::string& arg) const
    {
        if (arg.empty() || arg[0] != '-')
            return false;
        if (m_numbers == NEGATIVE_NUMBERS && arg.size() > 1
            && arg.find_first_not_of("0123456789", 1) == std::string::npos)
            return false;
        return true;
    }

    const Option* Find(const std::string& name) const
    {
        for (const Option& option : m_options)
            if (name == option.name)
                return &option;
        return nullptr;
    }

    const Given* FindGiven(const char* name) const
    {
        for (const Given& given : m_given)
            if (given.name == name)
                return &given;
        return nullptr;
    }

    std::string m_usage;
    std::string m_program;
    std::vector<Option> m_options;
    Numbers m_numbers;
    std::vector<Given> m_given;
    std::vector<const char*> m_positional;
    bool m_done = false;
    int m_status = 0;
};

} // namespace k4cli
