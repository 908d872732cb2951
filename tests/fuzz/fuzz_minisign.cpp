// The updater's signature check. Any public key or signature text is taken
// or refused without harm, and never verifies a file it did not sign; a
// signature made here over the input's file and trusted comment (legacy or
// pre-hashed, LF or CR LF lines) verifies and yields that comment and its
// version, while a changed byte of the file or the comment fails.
#include "fuzz_support.h"
#include "updater/minisign.h"

#include <sodium.h>

#include <fstream>

using namespace corvanta;

namespace {

struct TestKey {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    unsigned char id[8] = {1, 2, 3, 4, 5, 6, 7, 8};
};

const TestKey& testKey()
{
    static const TestKey key = [] {
        TestKey k;
        if (sodium_init() < 0) std::abort();
        unsigned char seed[crypto_sign_SEEDBYTES] = {42};
        crypto_sign_seed_keypair(k.pk, k.sk, seed);
        return k;
    }();
    return key;
}

std::string base64(const std::vector<unsigned char>& bin)
{
    std::string out(sodium_base64_encoded_len(bin.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bin.data(), bin.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // the terminating NUL
    return out;
}

std::string publicKeyText(const TestKey& k)
{
    std::vector<unsigned char> bin = {'E', 'd'};
    bin.insert(bin.end(), k.id, k.id + 8);
    bin.insert(bin.end(), k.pk, k.pk + sizeof k.pk);
    return "untrusted comment: minisign public key\n" + base64(bin) + "\n";
}

std::string signatureText(const TestKey& k, const std::string& file, const std::string& comment,
                          bool prehashed, const char* eol)
{
    std::vector<unsigned char> message(file.begin(), file.end());
    if (prehashed) {
        message.assign(crypto_generichash_BYTES_MAX, 0);
        crypto_generichash(message.data(), message.size(),
                           reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, 0);
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, message.data(), message.size(), k.sk);
    std::vector<unsigned char> sigBlock = {'E', static_cast<unsigned char>(prehashed ? 'D' : 'd')};
    sigBlock.insert(sigBlock.end(), k.id, k.id + 8);
    sigBlock.insert(sigBlock.end(), sig, sig + sizeof sig);
    std::vector<unsigned char> global(sig, sig + sizeof sig);
    global.insert(global.end(), comment.begin(), comment.end());
    unsigned char globalSig[crypto_sign_BYTES];
    crypto_sign_detached(globalSig, nullptr, global.data(), global.size(), k.sk);
    return std::string("untrusted comment: signature") + eol + base64(sigBlock) + eol +
           "trusted comment: " + comment + eol +
           base64(std::vector<unsigned char>(globalSig, globalSig + sizeof globalSig)) + eol;
}

std::string writeFile(const std::string& name, const std::string& bytes)
{
    const std::string path = (fuzz::scratchDir() / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// What the updater takes as the version: the word after the tag.
std::string modelVersion(const std::string& comment)
{
    const std::string tag = "corvanta-version:";
    const std::size_t at = comment.find(tag);
    if (at == std::string::npos) return {};
    const std::size_t from = at + tag.size();
    return comment.substr(from, comment.find_first_of(" \t", from) - from);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    const auto f = fuzz::fields(data + 1, size - 1, 4);
    std::string comment = f[0];
    const std::string& rawSignature = f[1];
    const std::string& rawKey = f[2];
    const std::string& file = f[3];
    const TestKey& k = testKey();

    const auto key = updater::parsePublicKey(publicKeyText(k));
    FUZZ_CHECK(key && std::equal(key->key.begin(), key->key.end(), k.pk));
    (void)updater::parsePublicKey(rawKey);

    const std::string path = writeFile("package", file);
    // Nothing but a signature made with the key verifies.
    const updater::Verified raw = updater::verifyFile(path, rawSignature, *key);
    FUZZ_CHECK(raw.ok != !raw.problem.empty());
    if (raw.ok) FUZZ_CHECK(rawSignature.find(raw.trustedComment) != std::string::npos);

    // A trusted comment is one line.
    std::erase_if(comment, [](char c) { return c == '\r' || c == '\n'; });
    const bool prehashed = mode & 1;
    const char* eol = (mode & 2) ? "\r\n" : "\n";
    const std::string signature = signatureText(k, file, comment, prehashed, eol);
    const updater::Verified good = updater::verifyFile(path, signature, *key);
    // Legacy signatures hash nothing first and are refused, even when genuine.
    if (!prehashed) {
        FUZZ_CHECK(!good.ok);
        return 0;
    }
    FUZZ_CHECK(good.ok);
    FUZZ_CHECK(good.trustedComment == comment);
    FUZZ_CHECK(updater::trustedVersion(good.trustedComment) == modelVersion(comment));

    if (!file.empty()) {
        std::string changed = file;
        changed[(mode >> 2) % changed.size()] ^= 0x01;
        FUZZ_CHECK(!updater::verifyFile(writeFile("changed", changed), signature, *key).ok);
    }
    // The trusted comment's line, not the untrusted one that ends the same way.
    const std::string tag = std::string(eol) + "trusted comment: ";
    const std::size_t at = signature.find(tag) + tag.size();
    if (!comment.empty()) {
        std::string forged = signature;
        char& c = forged[at + (mode >> 2) % comment.size()];
        c = c == 'x' ? 'y' : 'x';
        FUZZ_CHECK(!updater::verifyFile(path, forged, *key).ok);
    }
    return 0;
}
