/*
 * Writes and reads the part of RLP that a flat transaction needs, and builds signing and parsing
 * on it. Signing hashes the six fields followed by the chain id and two zeros, then puts v, r and
 * s in the place of those three. Parsing goes the other way: it splits the raw bytes into nine
 * strings, takes the chain and the recovery id out of v, rebuilds the same hash and recovers the
 * sender from it. Both directions share SigningHash, so what one signs the other can check.
 */
#include "services/common/eth_transaction.h"

#include <limits>
#include <stdexcept>
#include <vector>

namespace services::eth {

namespace {

// Gives the shortest form, without leading zero bytes: 80000 (0x13880) becomes 01 38 80, and 0
// becomes the empty string. The value must not be negative, which RlpNumber checks beforehand.
std::string BigEndian(const Uint256& value) {
    std::string bytes;
    for (Uint256 v = value; v != 0; v >>= 8) bytes.insert(bytes.begin(), static_cast<char>(static_cast<unsigned>(v & 0xff)));
    return bytes;
}

Uint256 FromBigEndian(std::string_view bytes) {
    Uint256 value = 0;
    // The unsigned loop variable matters: a plain char of 0x80 or more could be negative and spoil
    // the sum. An empty string gives 0.
    for (unsigned char b : bytes) value = (value << 8) | b;
    return value;
}

// Up to 55 bytes the length fits in the prefix byte; beyond that the prefix counts the bytes of
// the length, which follows. A 20-byte address gets 94, and a 1024-byte string gets b9 04 00.
std::string LengthPrefix(size_t length, unsigned char shortBase, unsigned char longBase) {
    if (length <= 55) return std::string(1, static_cast<char>(shortBase + length));
    std::string size = BigEndian(length);
    return static_cast<char>(longBase + size.size()) + size;
}

std::string RlpString(std::string_view bytes) {
    // A single byte below 0x80 is its own encoding: 05 stays 05, while 80 becomes 81 80.
    if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) return std::string(bytes);
    return LengthPrefix(bytes.size(), 0x80, 0xb7) + std::string(bytes);
}

// The items must already be encoded; the prefix covers their joined length, not their number.
std::string RlpList(const std::vector<std::string>& encodedItems) {
    std::string payload;
    for (const std::string& item : encodedItems) payload += item;
    return LengthPrefix(payload.size(), 0xc0, 0xf7) + payload;
}

// Zero passes as the empty string and so becomes the single byte 80. The range is checked here
// because the number type itself has no upper limit.
std::string RlpNumber(const Uint256& value) {
    if (value < 0 || value > MaxUint256()) throw std::invalid_argument("quantity out of range");
    return RlpString(BigEndian(value));
}

// The strings of a flat RLP list that makes up all of `bytes`; nullopt when it is anything else.
std::optional<std::vector<std::string>> ReadFlatList(std::string_view bytes) {
    // Reads a big-endian length at `at` and moves `at` past it, or gives nullopt when the bytes
    // run out.
    auto readLength = [&](size_t& at, size_t lengthBytes) -> std::optional<size_t> {
        if (lengthBytes > 8 || at + lengthBytes > bytes.size()) return std::nullopt;
        size_t length = 0;
        for (size_t i = 0; i < lengthBytes; ++i) length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
        at += lengthBytes;
        return length;
    };
    if (bytes.empty()) return std::nullopt;
    size_t at = 1;
    unsigned char head = static_cast<unsigned char>(bytes[0]);
    size_t payload = 0;
    if (head >= 0xc0 && head <= 0xf7) payload = head - 0xc0;
    else if (head > 0xf7) {
        auto length = readLength(at, head - 0xf7);
        if (!length) return std::nullopt;
        payload = *length;
    } else return std::nullopt;
    // The list has to end exactly where the input ends, so both a cut-off transaction and one with
    // extra bytes behind it are refused.
    if (at + payload != bytes.size()) return std::nullopt;
    std::vector<std::string> items;
    while (at < bytes.size()) {
        unsigned char b = static_cast<unsigned char>(bytes[at]);
        size_t length = 0;
        if (b < 0x80) {
            items.emplace_back(1, static_cast<char>(b));
            ++at;
            continue;
        }
        ++at;
        if (b <= 0xb7) length = b - 0x80;
        else if (b < 0xc0) {
            auto l = readLength(at, b - 0xb7);
            if (!l) return std::nullopt;
            length = *l;
        } else return std::nullopt;  // a nested list: not a legacy transaction
        // Compared with what is left instead of adding to `at`, since a length read from eight
        // bytes could make that sum wrap around.
        if (length > bytes.size() - at) return std::nullopt;
        items.emplace_back(bytes.substr(at, length));
        at += length;
    }
    return items;
}

// `to` is the address as 20 raw bytes, not the hex text in the transaction. The order of the
// fields is part of the signed format.
std::vector<std::string> Fields(const Transaction& t, const std::string& to) {
    return {RlpNumber(t.nonce), RlpNumber(t.gasPrice), RlpNumber(t.gas), RlpString(to), RlpNumber(t.value), RlpString(t.data)};
}

// The chain id is part of the hash, so a signature made for one chain does not recover the same
// sender on another.
Bytes32 SigningHash(const Transaction& t, const std::string& to) {
    std::vector<std::string> items = Fields(t, to);
    items.push_back(RlpNumber(t.chainId));
    items.push_back(RlpNumber(0));
    items.push_back(RlpNumber(0));
    return Keccak256(RlpList(items));
}

std::string HexOf(const Bytes32& bytes) { return ToHex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())); }

}  // namespace

const Uint256& MaxUint256() {
    static const Uint256 max = (Uint256(1) << 256) - 1;
    return max;
}

std::string SignTransaction(const Bytes32& privateKey, const Transaction& transaction) {
    std::optional<std::string> to = IsAddress(transaction.to) ? FromHex(transaction.to) : std::nullopt;
    if (!to) throw std::invalid_argument("the transaction's recipient is not an address");
    if (transaction.chainId == 0) throw std::invalid_argument("a transaction names its chain");
    Signature signature = SignDigest(privateKey, SigningHash(transaction, *to));
    std::vector<std::string> items = Fields(transaction, *to);
    // Widened before the multiplication, so a large 64-bit chain id cannot overflow. Chain 80001
    // with recovery id 1 gives 160002 + 35 + 1 = 160038.
    items.push_back(RlpNumber(Uint256(transaction.chainId) * 2 + 35 + signature.recovery));
    // r and s go through a number to lose their leading zero bytes, as quantities must be minimal;
    // ParseSignedTransaction pads them back to 32.
    items.push_back(RlpNumber(FromBigEndian(std::string_view(reinterpret_cast<const char*>(signature.r.data()), 32))));
    items.push_back(RlpNumber(FromBigEndian(std::string_view(reinterpret_cast<const char*>(signature.s.data()), 32))));
    return "0x" + ToHex(RlpList(items));
}

std::optional<SignedTransaction> ParseSignedTransaction(std::string_view rawHex, std::string& error) {
    std::optional<std::string> raw = FromHex(rawHex);
    std::optional<std::vector<std::string>> items = raw ? ReadFlatList(*raw) : std::nullopt;
    if (!items || items->size() != 9) {
        error = "not a signed legacy transaction";
        return std::nullopt;
    }
    const std::vector<std::string>& f = *items;
    // These are the quantities; 3 is the recipient and 5 the call data, which may start with a
    // zero byte. Zero is written as an empty string, so a leading zero byte is always one too
    // many.
    for (size_t i : {0, 1, 2, 4, 6, 7, 8})
        if (f[i].size() > 32 || (!f[i].empty() && f[i][0] == '\0')) {
            error = "a quantity is not a minimal 256-bit number";
            return std::nullopt;
        }
    // An empty recipient, which in Ethereum creates a contract, is refused here too.
    if (f[3].size() != 20) {
        error = "the recipient is not an address";
        return std::nullopt;
    }
    Uint256 v = FromBigEndian(f[6]);
    // 37 is the smallest v with a chain: 1 * 2 + 35 + 0. The older values 27 and 28 carry none.
    // The check also keeps the subtraction below from going negative.
    if (v < 37) {
        error = "the signature names no chain";
        return std::nullopt;
    }
    // Undoes the sum in SignTransaction: 160038 - 35 = 160003, which halves to chain 80001 with
    // remainder 1, the recovery id.
    Uint256 chain = (v - 35) / 2;
    if (chain > std::numeric_limits<uint64_t>::max()) {
        error = "the chain id is out of range";
        return std::nullopt;
    }
    SignedTransaction out;
    Transaction& t = out.transaction;
    t.nonce = FromBigEndian(f[0]);
    t.gasPrice = FromBigEndian(f[1]);
    t.gas = FromBigEndian(f[2]);
    t.to = "0x" + ToHex(f[3]);
    t.value = FromBigEndian(f[4]);
    t.data = f[5];
    t.chainId = static_cast<uint64_t>(chain);
    Signature signature;
    signature.recovery = static_cast<int>(static_cast<unsigned>((v - 35) % 2));
    // Pads on the left to the fixed 32 bytes. The size check on the quantities above keeps these
    // subtractions from wrapping.
    std::string r(32 - f[7].size(), '\0'), s(32 - f[8].size(), '\0');
    r += f[7];
    s += f[8];
    std::copy(r.begin(), r.end(), signature.r.begin());
    std::copy(s.begin(), s.end(), signature.s.begin());
    // The hash is rebuilt from the parsed fields. A changed field usually still recovers, but to a
    // different address, so callers have to compare the sender with the one they expect.
    std::optional<std::string> sender = RecoverSigner(SigningHash(t, f[3]), signature);
    if (!sender) {
        error = "the signature does not recover";
        return std::nullopt;
    }
    out.sender = *sender;
    out.hash = "0x" + HexOf(Keccak256(*raw));
    return out;
}

// Needs at least one digit, so "0x" alone is refused, and at most 64, which keeps the value below
// 2^256. Leading zeros are accepted: "0x0a" is 10.
std::optional<Uint256> ParseQuantity(std::string_view text) {
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') || text.size() > 2 + 64) return std::nullopt;
    Uint256 value = 0;
    for (char c : text.substr(2)) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

std::string ToQuantity(const Uint256& value) {
    std::string digits = ToHex(BigEndian(value));
    // Whole bytes can leave one zero digit in front, which a quantity must not have: 80000 gives
    // "013880" and then "0x13880". For 0 there are no digits at all, hence the explicit "0".
    size_t first = digits.find_first_not_of('0');
    return "0x" + (first == std::string::npos ? std::string("0") : digits.substr(first));
}

}  // namespace services::eth
