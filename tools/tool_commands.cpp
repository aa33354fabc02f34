/*
 * Runs one command of the tool and returns its exit code. Run passes "validate" and "solve" on
 * with their remaining arguments; other commands go through Parse into an Options, which is
 * checked against the command before the work starts. encrypt and decrypt turn the input stream
 * into the output stream, while the save commands apply the same cipher to a file. Usage faults
 * print the usage and give kUsage; bad data or files give kBadInput through Fail.
 */
#include "tools/tool_commands.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/run.h"
#include "engine/json/json_mapper.h"
#include "game/data/base64.h"
#include "game/data/rz_encrypt.h"
#include "game/data/save_file_store.h"
#include "game/data/user_data.h"
#include "app/solver/solve_command.h"
#include "tools/validate_command.h"

namespace escape::tool {

namespace {

struct Options {
    std::string command;
    std::vector<std::string> positional;
    // Optional so that an absent key differs from an empty one: encrypt and decrypt insist on a
    // key, the save commands fall back on the default, and "--key=" counts as given.
    std::optional<std::string> key;
    bool base64 = false;
};

// Fills `opts`; on a usage fault returns the message.
std::optional<std::string> Parse(std::span<const std::string> args, Options& opts) {
    if (args.empty()) return "no command given";
    // The first argument is the command whatever it looks like, so options have to follow it.
    opts.command = args[0];
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--key") {
            if (i + 1 >= args.size()) return "--key needs a value";
            // Takes the next argument as it stands, even one with a dash: "--key --base64" makes
            // "--base64" the key.
            opts.key = args[++i];
        } else if (a.rfind("--key=", 0) == 0) {
            // Drops the six characters of "--key=", so "--key=a=b" gives "a=b".
            opts.key = a.substr(6);
        } else if (a == "--base64") {
            opts.base64 = true;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            // A lone "-" counts as positional instead. A file whose name begins with a dash can be
            // given as "./-name".
            return "unknown option " + a;
        } else {
            opts.positional.push_back(a);
        }
    }
    return std::nullopt;
}

// Stream buffer iterators keep whitespace, which formatted reading would skip; cipher bytes need
// that.
std::string ReadAll(std::istream& in) { return std::string(std::istreambuf_iterator<char>(in), {}); }

// The result is a view into `s`, so the caller's string has to outlive it.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    // Text of whitespace alone ends here; substr at npos would throw.
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// The key a save file is written with unless one is given: the game's application identifier.
std::string DefaultSaveKey() { return RunOptions{}.identifier; }

// Returns the exit code so that callers can report and leave in one statement.
int Fail(std::ostream& err, const std::string& command, const std::string& message) {
    err << "escape-tool " << command << ": " << message << "\n";
    return kBadInput;
}

int Encrypt(const Options& o, std::istream& in, std::ostream& out) {
    std::string data = ReadAll(in);
    Bytes cipher = RZEncrypt::Encrypt(data, *o.key);
    // The Base64 form ends in a newline, which Decrypt trims off again. Raw output gets nothing
    // added, since an extra byte would become part of the cipher data.
    if (o.base64)
        out << base64::Encode(cipher) << "\n";
    else
        out.write(reinterpret_cast<const char*>(cipher.data()), static_cast<std::streamsize>(cipher.size()));
    return kOk;
}

int Decrypt(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string data = ReadAll(in);
    Bytes cipher;
    if (o.base64) {
        auto raw = base64::Decode(Trim(data));
        if (!raw) return Fail(err, o.command, "standard input is not Base64 text");
        cipher = std::move(*raw);
    } else {
        cipher = ToBytes(data);
    }
    auto plain = RZEncrypt::Decrypt(cipher, *o.key);
    // Nothing has been written to `out` by this point, so a wrong key leaves the output empty.
    if (!plain) return Fail(err, o.command, "the data does not decipher under this key (the length check failed)");
    out.write(reinterpret_cast<const char*>(plain->data()), static_cast<std::streamsize>(plain->size()));
    return kOk;
}

// What stands at a path, as a fault message ("is a FIFO"); null for a regular
// file. Links are not followed: writing would replace the link itself, and
// reading through one could reach a FIFO or a device.
std::optional<std::string> NotARegularFile(const std::filesystem::path& file, bool mayBeMissing) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    // A missing path can come with an error code too, so it is let through to the switch, where
    // mayBeMissing decides.
    if (ec && status.type() != fs::file_type::not_found) return "cannot be examined: " + ec.message();
    switch (status.type()) {
        case fs::file_type::regular: return std::nullopt;
        case fs::file_type::not_found:
            if (mayBeMissing) return std::nullopt;
            return "no such file";
        case fs::file_type::directory: return "is a directory";
        case fs::file_type::symlink: return "is a symbolic link (not followed; give the file it points to)";
        case fs::file_type::fifo: return "is a FIFO";
        case fs::file_type::socket: return "is a socket";
        case fs::file_type::block: return "is a block device";
        case fs::file_type::character: return "is a character device";
        default: return "is not a regular file";
    }
}

int SaveDump(const Options& o, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = o.positional[0];
    SaveFileStore store;
    // Opening a FIFO can block until something writes to it, so the kind of file is settled before
    // Read.
    if (auto fault = NotARegularFile(file, false)) return Fail(err, o.command, file.string() + ": " + *fault);
    Bytes bytes;
    if (!store.Read(file, bytes)) return Fail(err, o.command, file.string() + ": cannot be read");
    auto text = RZEncrypt::DecryptToString(bytes, o.key.value_or(DefaultSaveKey()));
    if (!text)
        return Fail(err, o.command,
                    file.string() + ": does not decipher under this key (damaged, or written with another key)");
    out << *text << "\n";
    return kOk;
}

// FILE is examined before standard input is read, so a bad path is reported without waiting for
// input, and the text is parsed before the write, so malformed JSON leaves FILE as it was.
int SaveMake(const Options& o, std::istream& in, std::ostream& err) {
    const std::filesystem::path file = o.positional[0];
    // The save is renamed into place, which would turn anything at FILE into a regular file.
    if (auto fault = NotARegularFile(file, true))
        return Fail(err, o.command, file.string() + ": " + *fault + "; only a regular file is replaced");
    std::string text = ReadAll(in);
    // Only a document the game can read goes into a save file, written in the
    // game's own form (compact, members in the save's order).
    auto doc = json::JsonMapper::ToObject<UserData>(text, "standard input");
    if (!doc) return Fail(err, o.command, doc.error.Message());
    // Unknown members only cause warnings; the exit code can still be kOk.
    for (const auto& member : doc.unknownMembers)
        err << "escape-tool " << o.command << ": warning: " << member << " is not part of a save; dropped\n";
    const std::string key = o.key.value_or(DefaultSaveKey());
    SaveFileStore store;
    // The callback tells Write whether the bytes it is handed decipher under the key in use. It
    // holds `key` by reference, so it is valid only while this function runs.
    bool ok = store.Write(file, RZEncrypt::Encrypt(json::JsonMapper::ToJson(*doc), key),
                          [&key](const Bytes& old) { return RZEncrypt::Decrypt(old, key).has_value(); });
    if (!ok) return Fail(err, o.command, file.string() + ": could not be written");
    return kOk;
}

}  // namespace

std::string Usage() {
    return "usage:\n"
           "  escape-tool encrypt --key TEXT [--base64]   encipher standard input to standard output\n"
           "  escape-tool decrypt --key TEXT [--base64]   decipher standard input to standard output\n"
           "  escape-tool save-dump FILE [--key TEXT]     print a save file's JSON text\n"
           "  escape-tool save-make FILE [--key TEXT]     write JSON from standard input as a save file\n" +
           ValidateUsage() + "  " + solver::SolveUsage() +
           "The cipher is XXTEA with the key's UTF-8 bytes; --base64 reads or writes Base64 text instead of raw bytes.\n"
           "Save files use the application identifier as the key unless --key is given.\n"
           "FILE must be a regular file (save-make: or not there yet); symbolic links are not followed.\n";
}

int Run(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
    Options o;
    // Help is recognised only as the first argument, and goes to `out` with kOk, whereas a usage
    // fault prints the same text to `err`.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        out << Usage();
        return kOk;
    }
    auto usageFault = [&err](const std::string& message) {
        err << "escape-tool: " << message << "\n" << Usage();
        return kUsage;
    };
    // Has to come before Parse, which would refuse validate's own --skip and --exclude as unknown
    // options.
    if (!args.empty() && args[0] == "validate") return RunValidate(args.subspan(1), out, err);
    if (!args.empty() && args[0] == "solve") return solver::SolveCommand(args.subspan(1), out, err, ESCAPE_DEFAULT_ASSETS_DIR);
    if (auto fault = Parse(args, o)) return usageFault(*fault);

    if (o.command == "encrypt" || o.command == "decrypt") {
        // Encrypt and Decrypt dereference the key without a test, so this check must stay ahead of
        // them.
        if (!o.key) return usageFault(o.command + " needs --key TEXT");
        if (!o.positional.empty()) return usageFault(o.command + " reads standard input; unexpected " + o.positional[0]);
        return o.command == "encrypt" ? Encrypt(o, in, out) : Decrypt(o, in, out, err);
    }
    if (o.command == "save-dump" || o.command == "save-make") {
        // SaveDump and SaveMake read positional[0] unchecked and rely on this count.
        if (o.positional.size() != 1) return usageFault(o.command + " needs exactly one FILE");
        if (o.base64) return usageFault(o.command + " does not take --base64");
        return o.command == "save-dump" ? SaveDump(o, out, err) : SaveMake(o, in, err);
    }
    // Parse has run by now, so an unknown command with an unknown option is reported for the
    // option.
    return usageFault("unknown command " + o.command);
}

}  // namespace escape::tool
