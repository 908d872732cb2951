#include "cli/cli.h"

#include "app/program_info.h"
#include "charbase/gbk.h"

#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

namespace corvanta::cli {

namespace {

std::string toOutput(std::string_view gbk, bool gbkOutput)
{
    if (gbkOutput) return std::string(gbk);
    std::string utf8 = toUtf8(gbk);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        out.push_back(utf8[i]);
    }
    return out;
}

void printUsage(std::ostream& os)
{
    os << "usage: corvanta-cli [--encoding utf-8|gbk] COMMAND [ARGS]\ncommands:\n";
    for (const auto& [name, cmd] : registry())
        os << "  " << cmd.usage << "\n";
}

void printHelp(std::ostream& os)
{
    os << "Usage: corvanta-cli [--encoding utf-8|gbk] COMMAND [ARGS]\n"
          "Invents and judges Chinese company names on the command line: the generators,\n"
          "the filter, the evaluation, the character lookups and the exports of the\n"
          "Corvanta desktop application, over UTF-8 (or GBK) text.\n"
          "\nOptions:\n"
          "  --encoding utf-8|gbk  encoding of standard input and output (default utf-8)\n"
          "  -h, --help            show this help and exit\n"
          "  -V, --version         show the version and exit\n"
          "\nCommands:\n";
    for (const auto& [name, cmd] : registry())
        os << "  " << cmd.usage << "\n";
    os << "\nExit status: 0 on success, 1 when the work failed (or a name check failed),\n"
          "2 for a usage error.\n"
       << app::helpFooter();
}

} // namespace

void Context::print(std::string_view gbk)
{
    out_ << toOutput(gbk, gbkOutput_);
}

void Context::println(std::string_view gbk)
{
    print(gbk);
    out_ << (gbkOutput_ ? "\r\n" : "\n");
}

void Context::printUtf8(std::string_view utf8)
{
    if (!gbkOutput_) {
        out_ << utf8;
        return;
    }
    if (auto gbk = toGbk(utf8)) {
        out_ << *gbk;
        return;
    }
    // Only the replacement marks of bytes that were no GBK to begin with
    // cannot go back; they become "?".
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string marked;
    std::size_t from = 0;
    for (std::size_t at = utf8.find(kReplacement); at != std::string_view::npos;
         from = at + kReplacement.size(), at = utf8.find(kReplacement, from)) {
        marked.append(utf8.substr(from, at - from));
        marked.push_back('?');
    }
    marked.append(utf8.substr(from));
    out_ << toGbk(marked).value_or(std::string());
}

void Context::write(std::string_view bytes)
{
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Context::error(std::string_view gbk)
{
    err_ << toOutput(gbk, gbkOutput_) << "\n";
}

void Context::errorUtf8(std::string_view utf8)
{
    err_ << utf8 << "\n";
}

std::optional<std::string> Context::readInput()
{
    // In blocks: a character at a time through a synced stream costs a
    // call per byte.
    std::string raw;
    if (std::streambuf* buf = in_.rdbuf()) {
        // Appended from a block of its own: growing the text first would
        // clear every byte before it is read over.
        constexpr std::size_t kBlock = 64 * 1024;
        const auto block = std::make_unique<char[]>(kBlock);
        for (;;) {
            const std::streamsize got = buf->sgetn(block.get(), static_cast<std::streamsize>(kBlock));
            if (got <= 0) break;
            raw.append(block.get(), static_cast<std::size_t>(got));
        }
    }
    if (raw.find('\0') != std::string::npos) {
        err_ << "corvanta-cli: standard input holds a NUL byte; it must be text\n";
        return std::nullopt;
    }
    if (gbkOutput_) return raw;
    auto gbk = toGbk(raw);
    if (!gbk) err_ << "corvanta-cli: standard input is not UTF-8 text that GBK can represent\n";
    return gbk;
}

std::map<std::string, Command>& registry()
{
    static std::map<std::string, Command> commands;
    return commands;
}

Registrar::Registrar(std::string name, std::string usage, Handler run, bool rawArguments)
{
    auto key = name;
    registry().emplace(std::move(key),
                       Command{std::move(name), std::move(usage), std::move(run), rawArguments});
}

std::optional<Options> Options::parse(Context& ctx, const Args& args, const std::vector<std::string>& valued,
                                      const std::vector<std::string>& flags)
{
    Options opts;
    auto isIn = [](const std::vector<std::string>& list, const std::string& s) {
        for (const auto& x : list)
            if (x == s) return true;
        return false;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            std::string name = a.substr(2);
            std::optional<std::string> inlineValue;
            if (const auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
            if (isIn(flags, name)) {
                opts.values_[name] = inlineValue.value_or("yes");
            } else if (isIn(valued, name)) {
                if (inlineValue) {
                    opts.values_[name] = *inlineValue;
                } else if (i + 1 < args.size()) {
                    opts.values_[name] = args[++i];
                } else {
                    usageError(ctx, "option --" + name + " needs a value");
                    return std::nullopt;
                }
            } else {
                usageError(ctx, "unknown option --" + name);
                return std::nullopt;
            }
        } else {
            opts.positional_.push_back(a);
        }
    }
    return opts;
}

std::string Options::value(const std::string& name, const std::string& fallback) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

int usageError(Context& ctx, std::string_view utf8Message)
{
    // Messages are UTF-8; route them through GBK so --encoding applies to them too.
    // A message naming text GBK lacks (a file name, refused input) stays UTF-8.
    if (const auto gbk = toGbk(utf8Message))
        ctx.error("corvanta-cli: " + *gbk);
    else
        ctx.errorUtf8("corvanta-cli: " + std::string(utf8Message));
    return kExitUsage;
}

bool isPathOption(std::string_view arg)
{
    for (const std::string_view name : kPathOptions)
        if (arg.size() == name.size() + 2 && arg.starts_with("--") && arg.substr(2) == name) return true;
    return false;
}

bool isInlinePathOption(std::string_view arg)
{
    const std::size_t eq = arg.find('=');
    return eq != std::string_view::npos && isPathOption(arg.substr(0, eq));
}

int run(const std::vector<std::string>& utf8Args, std::istream& in, std::ostream& out, std::ostream& err)
{
    bool gbkOutput = false;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < utf8Args.size(); ++i) {
        const std::string& a = utf8Args[i];
        if (a == "--encoding" || a.rfind("--encoding=", 0) == 0) {
            std::string value;
            if (a == "--encoding") {
                if (i + 1 >= utf8Args.size()) {
                    err << "corvanta-cli: option --encoding needs a value\n";
                    return kExitUsage;
                }
                value = utf8Args[++i];
            } else {
                value = a.substr(std::string("--encoding=").size());
            }
            if (value == "gbk" || value == "GBK") {
                gbkOutput = true;
            } else if (value == "utf-8" || value == "UTF-8" || value == "utf8") {
                gbkOutput = false;
            } else {
                err << "corvanta-cli: unknown encoding '" << value << "' (use utf-8 or gbk)\n";
                return kExitUsage;
            }
            continue;
        }
        rest.push_back(a);
    }
    if (rest.empty()) {
        printUsage(err);
        return kExitUsage;
    }
    if (rest[0] == "--help" || rest[0] == "-h" || rest[0] == "help") {
        printHelp(out);
        return kExitOk;
    }
    if (rest[0] == "--version" || rest[0] == "-V") {
        out << app::versionText("corvanta-cli");
        return kExitOk;
    }
    const auto it = registry().find(rest[0]);
    if (it == registry().end()) {
        err << "corvanta-cli: unknown command '" << rest[0] << "'\n";
        printUsage(err);
        return kExitUsage;
    }
    Args args;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (it->second.rawArguments) {
            args.push_back(rest[i]);
            continue;
        }
        // A file name is bytes for the file system, not text: it keeps
        // whatever the user typed, characters GBK lacks included.
        if (isPathOption(rest[i]) && i + 1 < rest.size()) {
            args.push_back(rest[i]);
            args.push_back(rest[++i]);
            continue;
        }
        if (isInlinePathOption(rest[i])) {
            args.push_back(rest[i]);
            continue;
        }
        auto gbk = toGbk(rest[i]);
        if (!gbk) {
            err << "corvanta-cli: argument '" << rest[i] << "' is not text that GBK can represent\n";
            return kExitUsage;
        }
        args.push_back(std::move(*gbk));
    }
    Context ctx(in, out, err, gbkOutput);
    return it->second.run(ctx, args);
}

} // namespace corvanta::cli
