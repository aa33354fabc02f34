/*
 * Turns JSON text into a document for the codecs, words what they reject, and dumps the documents
 * they write. A codec that meets a wrong value calls Fail, which describes it and passes the
 * message to FailWith. The path is spelt from steps on the reader's stack, so it must be built
 * before those scopes unwind.
 */
#include "engine/json/json_mapper.h"
#include "engine/json/json_failure.h"

namespace escape::json {

// With no resource and no member this reads "(text): " and the problem.
std::string MapError::Message() const {
    std::string out = resource.empty() ? std::string("(text)") : resource;
    if (!member.empty()) out += ": " + member;
    out += ": " + problem;
    return out;
}

namespace detail {

namespace {
std::string Quote(const std::string& s) {
    constexpr size_t kMax = 40;
    std::string shown = s.size() > kMax ? s.substr(0, kMax) + "..." : s;
    return "\"" + shown + "\"";
}
}  // namespace

std::string Describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return std::string("a boolean (") + (j.get<bool>() ? "true" : "false") + ")";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer (" + j.dump() + ")";
        case Json::value_t::number_float: return "a number (" + j.dump() + ")";
        case Json::value_t::string: return "a string (" + Quote(j.get<std::string>()) + ")";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unreadable value";
    }
}

bool ReadContext::Fail(const Json& found, std::string_view expected) {
    return FailWith("expected " + std::string(expected) + ", found " + Describe(found));
}

// The result is false even without an error to fill, so codecs can return the call directly. The
// resource is left as the caller set it.
bool ReadContext::FailWith(std::string problem) {
    if (error) {
        error->member = Path();
        error->problem = std::move(problem);
    }
    return false;
}

// Steps link inwards to outwards, hence the reversal: key LangTxt under index 12 gives
// "[12].LangTxt".
std::string ReadContext::Path() const {
    std::vector<const PathStep*> way;
    for (const PathStep* s = step; s; s = s->parent) way.push_back(s);
    std::string path;
    for (auto it = way.rbegin(); it != way.rend(); ++it) {
        const PathStep& s = **it;
        if (s.isIndex) {
            path += '[';
            path += std::to_string(s.index);
            path += ']';
        } else {
            if (!path.empty()) path += '.';
            path += s.key;
        }
    }
    return path;
}

// Names a member that has no step of its own, as when a record lists an unknown key.
std::string ReadContext::Child(std::string_view member) const {
    std::string path = Path();
    return path.empty() ? std::string(member) : path + "." + std::string(member);
}

bool ParseText(std::string_view text, std::string_view resource, Json& out, MapError& error) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        // The member stays empty because the text as a whole failed.
        error = {std::string(resource), {}, JsonFailureText(e)};
        return false;
    }
}

// Indent -1 keeps the output on one line; false leaves non-ASCII characters unescaped.
std::string DumpCompact(const OrderedJson& j) {
    // Invalid UTF-8 in a string is replaced rather than thrown on.
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace detail
}  // namespace escape::json
