#pragma once
// Verification of minisign signatures (Ed25519 over the BLAKE2b-512 hash of
// the file; legacy signatures over the whole file are refused) with libsodium. Only verification: signing is
// the release script's business.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::updater {

struct PublicKey {
    std::array<std::uint8_t, 8> keyId{};
    std::array<std::uint8_t, 32> key{};
};

// The base64 line of a minisign public key (or the whole .pub file).
std::optional<PublicKey> parsePublicKey(std::string_view text);

struct Verified {
    bool ok = false;
    std::string trustedComment; // set when ok
    std::string problem;        // set when not ok (English, for the log)
};

// Checks `file` against the .minisig text: the key id, the signature over the
// file's BLAKE2b-512 hash and the global signature over the trusted
// comment. The file is read in pieces.
Verified verifyFile(const std::string& filePath, std::string_view signatureText, const PublicKey& key);

// The value of "corvanta-version:" in a trusted comment, empty when absent.
std::string trustedVersion(std::string_view trustedComment);

} // namespace corvanta::updater
