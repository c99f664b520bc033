#include "sim/nivoractl/CommandGroup.h"

namespace nivoractl {

void expectArguments(const std::vector<std::string>& arguments, size_t count, std::string_view usage)
{
    if (arguments.size() != count + 1)
        throw CommandError("usage: nivoractl --root DIR " + std::string(usage));
}

std::string printable(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

} // namespace nivoractl
