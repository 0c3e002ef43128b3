// The formatter and the number, date and stored-list readers. The first line of the input is a format
// string, the rest its arguments separated by '|' (an argument "f:..." is a float); the whole input and
// each part also go through every reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/format.h"
#include "engine/text/number_format.h"
#include "foundation/profile/StoredValues.h"
#include "foundation/progress/LocalData.h"

namespace {

void ReadEveryWay(const std::string& text) {
    int i = 0;
    float f = 0;
    double d = 0;
    engine::DateTime date;
    if (engine::TryParseInt(text, i)) engine::Format("{0:D3}{0:N0}{0:0,00}", i);
    if (engine::TryParseFloat(text, f)) engine::FloatToString(f);
    if (engine::TryParseDouble(text, d)) engine::DoubleToString(d);
    if (engine::ParseDate(text, date)) engine::FormatDate(date.AddDays(1));
    std::vector<int> list;
    if (StoredValues::ParseIntList(text, list)) StoredValues::JoinInts(list, 3);
    LocalData record;
    LocalData::Parse(text, record);
}

engine::FormatArg ArgOf(const std::string& text) {
    float f = 0;
    if (text.rfind("f:", 0) == 0 && engine::TryParseFloat(text.substr(2), f)) return f;
    int i = 0;
    if (engine::TryParseInt(text, i)) return static_cast<long long>(i);
    double d = 0;
    if (engine::TryParseDouble(text, d)) return d;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    ReadEveryWay(input);
    const size_t newline = input.find('\n');
    const std::string format = input.substr(0, newline);
    std::vector<engine::FormatArg> args;
    if (newline != std::string::npos) {
        for (const std::string& part : engine::Split(input.substr(newline + 1), '|')) {
            ReadEveryWay(part);
            args.push_back(ArgOf(part));
            engine::text::FormatNumber(args.back(), format);
        }
    }
    engine::FormatArgs(format, args);
    return 0;
}
