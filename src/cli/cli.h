// corvanta-cli: UTF-8 arguments in, UTF-8 (or GBK) text out, over the core.
// Commands register themselves with CORVANTA_CLI_COMMAND in their own file.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

class Context {
public:
    Context(std::istream& in, std::ostream& out, std::ostream& err, bool gbkOutput)
        : in_(in), out_(out), err_(err), gbkOutput_(gbkOutput)
    {
    }
    // Writes GBK text to stdout: as UTF-8 with LF line ends, or raw GBK.
    void print(std::string_view gbk);
    void println(std::string_view gbk);
    // Writes text that is already UTF-8 as it is; GBK output converts it.
    void printUtf8(std::string_view utf8);
    // Writes bytes already in the output's encoding, as one block.
    void write(std::string_view bytes);
    // Messages on stderr (GBK in, converted like stdout).
    void error(std::string_view gbk);
    // A message that is UTF-8 already (it may name a file GBK cannot spell).
    void errorUtf8(std::string_view utf8);
    // The whole of stdin as GBK; nullopt (after a message) when it cannot be
    // converted or holds a NUL byte, which no text of ours contains.
    std::optional<std::string> readInput();
    bool gbkOutput() const { return gbkOutput_; }

private:
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    bool gbkOutput_;
};

// Arguments after the command name, converted to GBK.
using Args = std::vector<std::string>;
using Handler = std::function<int(Context&, const Args&)>;

struct Command {
    std::string name;
    std::string usage; // one line, UTF-8
    Handler run;
    // The handler gets the arguments as UTF-8, unconverted (file names).
    bool rawArguments = false;
};

std::map<std::string, Command>& registry();

struct Registrar {
    Registrar(std::string name, std::string usage, Handler run, bool rawArguments = false);
};

#define CORVANTA_CLI_CONCAT2(a, b) a##b
#define CORVANTA_CLI_CONCAT(a, b) CORVANTA_CLI_CONCAT2(a, b)
#define CORVANTA_CLI_COMMAND(name, usage, fn)                                                                \
    static const ::corvanta::cli::Registrar CORVANTA_CLI_CONCAT(cliRegistrar_, __LINE__)(name, usage, fn)

#define CORVANTA_CLI_RAW_COMMAND(name, usage, fn)                                                            \
    static const ::corvanta::cli::Registrar CORVANTA_CLI_CONCAT(cliRegistrar_, __LINE__)(name, usage, fn,    \
                                                                                         true)

// Option parsing shared by the commands. Options take the form --name VALUE
// (or --name=VALUE); flags are declared so they take no value.
class Options {
public:
    // Returns nullopt after writing a usage message when an option is unknown
    // or lacks its value.
    static std::optional<Options> parse(Context& ctx, const Args& args,
                                        const std::vector<std::string>& valued,
                                        const std::vector<std::string>& flags = {});
    bool has(const std::string& name) const { return values_.count(name) != 0; }
    std::string value(const std::string& name, const std::string& fallback = {}) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
};

// Options whose value names a file or directory. Their values reach the
// handlers as the bytes given (UTF-8 file-system paths), never through GBK.
inline constexpr std::string_view kPathOptions[] = {"output", "data-dir"};
bool isPathOption(std::string_view arg);       // "--output"
bool isInlinePathOption(std::string_view arg); // "--output=FILE"

// Reports a usage error on stderr and returns kExitUsage.
int usageError(Context& ctx, std::string_view utf8Message);

// Entry point shared by main() and the tests.
int run(const std::vector<std::string>& utf8Args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace corvanta::cli
