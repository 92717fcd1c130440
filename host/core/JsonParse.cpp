#include "host/core/JsonParse.h"

namespace host {

namespace {

using nlohmann::json;

// The library's own tree builder, with the failure kept rather than thrown: its out-of-range
// exception (a number too large) carries no position, but the parser tells the handler where.
class LocatingBuilder {
public:
    explicit LocatingBuilder(json& out) : dom(out, false) {}

    bool null() { return dom.null(); }
    bool boolean(bool v) { return dom.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom.number_unsigned(v); }
    bool number_float(json::number_float_t v, const std::string& s) { return dom.number_float(v, s); }
    bool string(std::string& v) { return dom.string(v); }
    bool binary(json::binary_t& v) { return dom.binary(v); }
    bool start_object(std::size_t n) { return dom.start_object(n); }
    bool key(std::string& k) { return dom.key(k); }
    bool end_object() { return dom.end_object(); }
    bool start_array(std::size_t n) { return dom.start_array(n); }
    bool end_array() { return dom.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
        if (!failed) {
            failed = true;
            offset = position;
            std::string what = e.what();
            if (what.rfind("[json.exception.", 0) == 0)
                if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
            // "parse error at line 1, column 5: syntax error ..." repeats the place the caller prints.
            if (auto colon = what.find(": "); what.rfind("parse error", 0) == 0 && colon != std::string::npos)
                what = what.substr(colon + 2);
            message = what;
            (void)token;
        }
        return dom.parse_error(position, token, e);
    }

    bool failed = false;
    std::size_t offset = 0;
    std::string message;

private:
    nlohmann::detail::json_sax_dom_parser<json> dom;
};

}  // namespace

std::optional<JsonParseError> ParseJson(std::string_view text, nlohmann::json& out) {
    out = nullptr;
    LocatingBuilder builder(out);
    const bool ok = json::sax_parse(text.begin(), text.end(), &builder);
    if (ok && !builder.failed) return std::nullopt;
    out = nullptr;
    JsonParseError error;
    // The parser counts the offending character as read.
    error.offset = builder.offset > 0 ? builder.offset - 1 : 0;
    if (error.offset > text.size()) error.offset = text.size();
    for (std::size_t i = 0; i < error.offset; ++i) {
        if (text[i] == '\n') {
            ++error.line;
            error.column = 1;
        } else {
            ++error.column;
        }
    }
    error.message = builder.failed ? builder.message : "not a JSON text";
    return error;
}

}  // namespace host
