#include "updater/minisign.h"

#include <sodium.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace corvanta::updater {

namespace {

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty()) out.push_back(line);
        if (eol == std::string_view::npos) break;
        text.remove_prefix(eol + 1);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64(std::string_view text)
{
    std::vector<std::uint8_t> bin(text.size());
    std::size_t len = 0;
    if (sodium_base642bin(bin.data(), bin.size(), text.data(), text.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bin.resize(len);
    return bin;
}

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The BLAKE2b-512 hash of the file, read in pieces.
std::optional<std::vector<std::uint8_t>> signedMessage(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<std::uint8_t> buf(1 << 16);
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), f.get())) > 0)
        crypto_generichash_update(&state, buf.data(), n);
    if (std::ferror(f.get())) return std::nullopt;
    std::vector<std::uint8_t> hash(crypto_generichash_BYTES_MAX);
    crypto_generichash_final(&state, hash.data(), hash.size());
    return hash;
}

} // namespace

std::optional<PublicKey> parsePublicKey(std::string_view text)
{
    if (!ready()) return std::nullopt;
    for (const std::string_view line : lines(text)) {
        if (line.starts_with("untrusted comment:")) continue;
        const auto bin = base64(line);
        if (!bin || bin->size() != 42 || (*bin)[0] != 'E' || (*bin)[1] != 'd') return std::nullopt;
        PublicKey k;
        std::copy(bin->begin() + 2, bin->begin() + 10, k.keyId.begin());
        std::copy(bin->begin() + 10, bin->end(), k.key.begin());
        return k;
    }
    return std::nullopt;
}

Verified verifyFile(const std::string& filePath, std::string_view signatureText, const PublicKey& key)
{
    Verified v;
    if (!ready()) return v.problem = "libsodium could not be initialised", v;
    const auto l = lines(signatureText);
    constexpr std::string_view trustedPrefix = "trusted comment: ";
    if (l.size() < 4 || !l[0].starts_with("untrusted comment:") || !l[2].starts_with(trustedPrefix))
        return v.problem = "malformed signature file", v;
    const auto sig = base64(l[1]);
    const auto global = base64(l[3]);
    if (!sig || sig->size() != 74 || !global || global->size() != 64)
        return v.problem = "malformed signature", v;
    // Only pre-hashed signatures, which the release script makes: a legacy
    // one would need the whole package in memory to verify.
    if ((*sig)[0] == 'E' && (*sig)[1] == 'd') return v.problem = "legacy (not pre-hashed) signature", v;
    if (!((*sig)[0] == 'E' && (*sig)[1] == 'D')) return v.problem = "unknown signature algorithm", v;
    if (!std::equal(key.keyId.begin(), key.keyId.end(), sig->begin() + 2))
        return v.problem = "signed with another key", v;
    const auto message = signedMessage(filePath);
    if (!message) return v.problem = "the package cannot be read", v;
    if (crypto_sign_verify_detached(sig->data() + 10, message->data(), message->size(), key.key.data()) != 0)
        return v.problem = "signature does not match the package", v;
    const std::string_view comment = l[2].substr(trustedPrefix.size());
    std::vector<std::uint8_t> globalMessage(sig->begin() + 10, sig->end());
    globalMessage.insert(globalMessage.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global->data(), globalMessage.data(), globalMessage.size(),
                                    key.key.data()) != 0)
        return v.problem = "trusted comment signature does not match", v;
    v.ok = true;
    v.trustedComment = std::string(comment);
    return v;
}

std::string trustedVersion(std::string_view comment)
{
    constexpr std::string_view tag = "corvanta-version:";
    const std::size_t at = comment.find(tag);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = comment.substr(at + tag.size());
    return std::string(rest.substr(0, rest.find_first_of(" \t")));
}

} // namespace corvanta::updater
