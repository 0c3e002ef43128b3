/*
 * Turns a contract function's ABI entry and a list of argument texts into call data, reads call
 * data back, and sends such calls through a wallet. Both directions rebuild the signature text
 * from the entry, hash it to a 4-byte selector and treat each argument as one 32-byte word, with
 * Speaks and Fits deciding which types and values pass. Encoding looks its entry up by name, so an
 * overloaded name is refused, while decoding goes by selector and can tell overloads apart.
 * ExecuteContractFunction checks the instance and the chain, encodes, and only then hands a
 * transaction to the client.
 */
#include "services/web3/contract_call.h"

#include <charconv>

#include "engine/core/main_thread.h"
#include "services/web3/protocol.h"

namespace web3 {

using nlohmann::json;
using services::eth::Uint256;

namespace {

// The bits of "uintN" (8 to 256 in steps of 8); 0 for any other type.
int UintBits(const std::string& type) {
    if (type == "uint") return 256;
    if (type.rfind("uint", 0) != 0) return 0;
    int bits = 0;
    // The number must reach to the end of the type, so "uint8[]" stops at the bracket and gives 0
    // instead of passing as uint8.
    auto [end, ec] = std::from_chars(type.data() + 4, type.data() + type.size(), bits);
    if (ec != std::errc() || end != type.data() + type.size() || bits < 8 || bits > 256 || bits % 8) return 0;
    return bits;
}

bool Speaks(const std::string& type) { return UintBits(type) > 0 || type == "address" || type == "bool"; }

// The one function entry named `name`; nullptr when there is none or more than one.
const json* FindFunction(const json& abi, const std::string& name) {
    if (!abi.is_array()) return nullptr;
    const json* found = nullptr;
    for (const json& entry : abi) {
        if (!entry.is_object() || entry.value("type", "") != "function" || entry.value("name", "") != name) continue;
        // Overloads share a name, and the name alone cannot tell which one is meant, so a second
        // match gives up.
        if (found) return nullptr;
        found = &entry;
    }
    return found;
}

// Keeps one element per input even for a malformed one, whose type becomes "". Speaks rejects
// that, and positions still line up with the arguments.
std::vector<std::string> InputTypes(const json& function) {
    std::vector<std::string> types;
    for (const json& input : function.value("inputs", json::array()))
        types.push_back(input.is_object() ? input.value("type", "") : "");
    return types;
}

std::string SignatureOf(const json& function) {
    std::string text = function.value("name", "") + "(";
    std::vector<std::string> types = InputTypes(function);
    for (size_t i = 0; i < types.size(); ++i) text += (i ? "," : "") + types[i];
    return text + ")";
}

// Raw bytes, not hex. They may include zero bytes, so the length is given explicitly.
std::string Selector(const std::string& signature) {
    services::eth::Bytes32 hash = services::eth::Keccak256(signature);
    return std::string(reinterpret_cast<const char*>(hash.data()), 4);
}

std::string Word(const Uint256& value) {
    std::string word(32, '\0');
    Uint256 v = value;
    // Fills from the last byte backwards and may stop early because the word starts as zeros:
    // 0x1234 puts 0x34 in byte 31 and 0x12 in byte 30.
    for (int i = 31; i >= 0 && v != 0; --i, v >>= 8) word[i] = static_cast<char>(static_cast<unsigned>(v & 0xff));
    return word;
}

Uint256 FromWord(std::string_view word) {
    Uint256 value = 0;
    // The bytes are read as unsigned char; a signed char from 0x80 up would be negative and spoil
    // the sum.
    for (unsigned char b : word) value = (value << 8) | b;
    return value;
}

// Expects a type that Speaks accepts. For uint256 the bound is 2^256 itself, so the comparison
// relies on Uint256 holding more than 256 bits.
bool Fits(const std::string& type, const Uint256& value) {
    if (type == "bool") return value <= 1;
    if (type == "address") return value < (Uint256(1) << 160);
    return value < (Uint256(1) << UintBits(type));
}

std::optional<Uint256> ParseArgument(const std::string& type, const std::string& text) {
    if (type == "bool") {
        if (text == "true") return Uint256(1);
        if (text == "false") return Uint256(0);
        return std::nullopt;
    }
    if (type == "address") {
        if (!services::eth::IsAddress(text)) return std::nullopt;
        // 40 hex digits are exactly 160 bits, so an address needs no Fits check.
        return services::eth::ParseQuantity(text);
    }
    std::optional<Uint256> value = text.empty() ? std::nullopt : services::eth::ParseQuantity("0x" + text);
    if (!value || !Fits(type, *value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> FunctionSignature(const json& abi, const std::string& name) {
    const json* function = FindFunction(abi, name);
    if (!function) return std::nullopt;
    return SignatureOf(*function);
}

std::optional<std::string> EncodeCall(const json& abi, const std::string& function,
                                      const std::vector<std::string>& arguments, std::string& error) {
    const json* entry = FindFunction(abi, function);
    if (!entry) {
        error = "the contract has no function " + function;
        return std::nullopt;
    }
    std::vector<std::string> types = InputTypes(*entry);
    if (types.size() != arguments.size()) {
        error = function + " takes " + std::to_string(types.size()) + " arguments";
        return std::nullopt;
    }
    std::string data = Selector(SignatureOf(*entry));
    for (size_t i = 0; i < types.size(); ++i) {
        // An unsupported type and an unreadable value both end as nullopt here and share one error
        // message. Nothing encoded so far is returned.
        std::optional<Uint256> value = Speaks(types[i]) ? ParseArgument(types[i], arguments[i]) : std::nullopt;
        if (!value) {
            error = "argument " + std::to_string(i + 1) + " of " + function + " is not a " + types[i];
            return std::nullopt;
        }
        // For one uint256 argument "0a" the data ends up 4 + 32 = 36 bytes long, with 0x0a as its
        // last byte.
        data += Word(*value);
    }
    return data;
}

std::optional<DecodedCall> DecodeCall(const json& abi, std::string_view data, std::string& error) {
    if (data.size() < 4 || !abi.is_array()) {
        error = "the call data names no function";
        return std::nullopt;
    }
    for (const json& entry : abi) {
        if (!entry.is_object() || entry.value("type", "") != "function") continue;
        std::string signature = SignatureOf(entry);
        if (Selector(signature) != data.substr(0, 4)) continue;
        std::vector<std::string> types = InputTypes(entry);
        // The length must match exactly, for example 68 bytes for two arguments. This also
        // guarantees that the substr calls below get full words. The first entry with the selector
        // decides; later ones are not tried after a mismatch.
        if (data.size() != 4 + 32 * types.size()) {
            error = "the call data does not fit " + signature;
            return std::nullopt;
        }
        DecodedCall call{entry.value("name", ""), {}};
        for (size_t i = 0; i < types.size(); ++i) {
            Uint256 word = FromWord(data.substr(4 + 32 * i, 32));
            if (!Speaks(types[i]) || !Fits(types[i], word)) {
                error = "argument " + std::to_string(i + 1) + " of " + signature + " is not a " + types[i];
                return std::nullopt;
            }
            call.words.push_back(word);
        }
        return call;
    }
    error = "the contract has no function with that selector";
    return std::nullopt;
}

std::optional<Uint256> ParseTokenId(std::string_view decimal) {
    if (!decimal.empty() && decimal[0] == '+') decimal.remove_prefix(1);
    // 2^256 - 1 has 78 digits, so longer texts are out of range, leading zeros or not. The limit
    // also bounds how far value can grow before the range check after the loop.
    if (decimal.empty() || decimal.size() > 78) return std::nullopt;
    Uint256 value = 0;
    for (char c : decimal) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > services::eth::MaxUint256()) return std::nullopt;
    return value;
}

std::string TokenIdArgument(const Uint256& id) {
    std::string hex = services::eth::ToQuantity(id).substr(2);
    // In ASCII the letters a to f sort after '8' and '9', so one comparison covers 8 to f.
    // ParseArgument reads "0ff" and "ff" as the same number.
    return hex[0] >= '8' ? "0" + hex : hex;
}

void ExecuteContractFunction(Client& client, const std::string& instance, const std::string& chain,
                             const std::string& function, const std::string& from, const Uint256& gas, const Uint256& value,
                             const std::vector<std::string>& inputs, Client::Done<std::string> done, Client::Fail fail) {
    // Reports through a posted task, so the caller never sees fail run inside its own call. The
    // task copies fail and the text because both are gone by the time it runs.
    auto refuse = [&fail](std::string why) {
        engine::MainThread::Post([fail, why] {
            if (fail) fail({0, 0, why});
        });
    };
    const ContractInstance* contract = client.Contract(instance);
    if (!contract) return refuse("no contract instance " + instance);
    int chainId = ParseChain(chain);
    // Both names are parsed before comparing, so "bsc", "56" and "0x38" agree. The test for <= 0
    // comes first because two unknown chains would both be -1 and look equal.
    if (chainId <= 0 || chainId != ParseChain(contract->chain)) return refuse(instance + " is not on " + chain);
    std::string error;
    // Parsing without exceptions turns a broken ABI text into a discarded value, which is no
    // array, so EncodeCall reports the function as missing.
    std::optional<std::string> data = EncodeCall(json::parse(contract->abi, nullptr, false), function, inputs, error);
    if (!data) return refuse(error);
    json transaction = {{"from", from},
                        {"to", contract->address},
                        {"gas", services::eth::ToQuantity(gas)},
                        {"value", services::eth::ToQuantity(value)},
                        {"data", "0x" + services::eth::ToHex(*data)},
                        {"chainId", ChainHex(chainId)}};
    client.SendTransaction(transaction, std::move(done), std::move(fail));
}

}  // namespace web3
