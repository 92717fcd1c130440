/*
 * Turns JSON into field values and field values back into JSON, switching on the field's kind and
 * working through its type-erased pointer. Lists, optionals and records recurse into their parts,
 * and `where` grows along the way so that a message can name the exact place. Reading reports a
 * wrong shape to the context instead of failing, and leaves references, listeners, assets and
 * templates for the context to find. Writing uses shapes that reading accepts.
 */
#include "host/core/FieldJson.h"

#include <cmath>

#include "host/core/Asset.h"
#include "host/core/Event.h"
#include "host/core/Object.h"
#include "host/core/Template.h"

namespace host {

using nlohmann::json;

std::string DescribeJson(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return std::string("boolean ") + (v.get<bool>() ? "true" : "false");
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "number " + v.dump();
        case json::value_t::string: {
            std::string s = v.dump();
            // The length counts the quotes. A longer text is cut to its first 37 characters, and
            // the closing quote is put back after the dots.
            if (s.size() > 40) s = s.substr(0, 37) + "...\"";
            return "text " + s;
        }
        case json::value_t::array: return "an array of " + std::to_string(v.size()) + " elements";
        case json::value_t::object: return "an object";
        default: return "a value";
    }
}

namespace {

// Takes a list of exactly n numbers, or an object with the first n of x, y, z, w, where further
// members are ignored. On false `out` may be partly filled, so callers read into a temporary and
// assign only on success.
bool ReadFloats(const json& v, float* out, std::size_t n) {
    if (v.is_array() && v.size() == n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!v[i].is_number()) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }
    if (v.is_object()) {
        static const char* names[] = {"x", "y", "z", "w"};
        for (std::size_t i = 0; i < n; ++i) {
            auto it = v.find(names[i]);
            if (it == v.end() || !it->is_number()) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}

bool ReadColor(const json& v, Color& c) {
    if (v.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned value = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            const char ch = s[i];
            int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10 : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
            if (d < 0) return false;
            value = value * 16 + static_cast<unsigned>(d);
        }
        // Six digits get a full alpha, so both forms unpack alike: "#ff8000" becomes ff8000ff,
        // which gives 1, 128/255 = 0.502, 0 and 1.
        if (s.size() == 7) value = (value << 8) | 0xFF;
        c = {((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
        return true;
    }
    // The fourth value stays 1 when the list has three numbers. List values are taken as written,
    // with no clamping to 0..1.
    float f[4] = {1, 1, 1, 1};
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            f[i] = v[i].get<float>();
        }
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return false;
}

}  // namespace

// A single value of the wrong type leaves the field as it was. Lists, optionals and records may
// already be partly changed when a part inside them is reported.
void ReadField(const json& v, const FieldRef& f, FieldReadContext& ctx, const std::string& where) {
    auto mismatch = [&](const char* expected) { ctx.Mismatch(where, expected, v); };
    switch (f.kind) {
        case FieldKind::Bool:
            if (v.is_boolean()) *static_cast<bool*>(f.ptr) = v.get<bool>();
            else mismatch("true or false");
            return;
        case FieldKind::Int:
            // The range is tested in 64 bits before narrowing, so 3000000000 is a mismatch and
            // does not wrap to a negative number.
            if (v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX)
                *static_cast<int*>(f.ptr) = v.get<int>();
            else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>() && std::abs(v.get<double>()) < 2147483648.0)
                *static_cast<int*>(f.ptr) = static_cast<int>(v.get<double>());
            else mismatch("a whole number (32-bit)");
            return;
        case FieldKind::Float:
            if (v.is_number()) *static_cast<float*>(f.ptr) = v.get<float>();
            else mismatch("a number");
            return;
        case FieldKind::Double:
            if (v.is_number()) *static_cast<double*>(f.ptr) = v.get<double>();
            else mismatch("a number");
            return;
        case FieldKind::String:
            if (v.is_string()) *static_cast<std::string*>(f.ptr) = v.get<std::string>();
            else mismatch("a text");
            return;
        case FieldKind::Vector2: {
            float t[2];
            if (ReadFloats(v, t, 2)) *static_cast<Vector2*>(f.ptr) = {t[0], t[1]};
            else mismatch("[x, y]");
            return;
        }
        case FieldKind::Vector3: {
            float t[3];
            if (ReadFloats(v, t, 3)) *static_cast<Vector3*>(f.ptr) = {t[0], t[1], t[2]};
            else mismatch("[x, y, z]");
            return;
        }
        case FieldKind::Vector4: {
            float t[4];
            if (ReadFloats(v, t, 4)) *static_cast<Vector4*>(f.ptr) = {t[0], t[1], t[2], t[3]};
            else mismatch("[x, y, z, w]");
            return;
        }
        case FieldKind::Rotation: {
            // Euler degrees [x, y, z] (the usual way to write it) or a quaternion {x, y, z, w}.
            float t[4];
            // The count of numbers decides: a list of three is Euler degrees, a list of four or an
            // object with x to w is a quaternion. The constructor takes w first, hence t[3] in
            // front, and normalizing makes hand-typed values a valid rotation.
            if (v.is_array() && v.size() == 3 && ReadFloats(v, t, 3)) *static_cast<Quaternion*>(f.ptr) = math::Euler(t[0], t[1], t[2]);
            else if (ReadFloats(v, t, 4)) *static_cast<Quaternion*>(f.ptr) = glm::normalize(Quaternion(t[3], t[0], t[1], t[2]));
            else mismatch("Euler degrees [x, y, z] or a quaternion {x, y, z, w}");
            return;
        }
        case FieldKind::Color: {
            Color c;
            if (ReadColor(v, c)) *static_cast<Color*>(f.ptr) = c;
            else mismatch("a colour [r, g, b(, a)] or \"#rrggbb(aa)\"");
            return;
        }
        case FieldKind::Enum: {
            const auto& ops = f.As<EnumOps>();
            // A number goes to `set` without being compared with the names.
            if (v.is_number_integer()) { ops.set(f.ptr, v.get<int>()); return; }
            if (v.is_string() && ops.names) {
                const std::string s = v.get<std::string>();
                // A name's position in the list is its value, so with names Idle, Run the text
                // "Run" stores 1. Reordering the names therefore changes what content means.
                for (std::size_t i = 0; i < ops.names->size(); ++i)
                    if ((*ops.names)[i] == s) { ops.set(f.ptr, static_cast<int>(i)); return; }
                std::string list;
                for (auto n : *ops.names) list += (list.empty() ? "" : ", ") + std::string(n);
                ctx.Mismatch(where, "one of " + list, v);
                return;
            }
            mismatch(ops.names ? "a value name or its number" : "a whole number");
            return;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            // An explicit null clears the reference, unlike a mismatch, which keeps it.
            if (v.is_null()) {
                if (f.kind == FieldKind::ObjectRef) *static_cast<Ref<Object>*>(f.ptr) = nullptr;
                else f.As<ComponentRefOps>().set(f.ptr, nullptr);
                return;
            }
            if (v.is_object() && v.contains("ref") && v["ref"].is_string()) {
                const std::string comp = v.contains("component") && v["component"].is_string() ? v["component"].get<std::string>() : "";
                // The target may not exist yet while content is being read, so the context decides
                // when to look it up; until then the field keeps its present value.
                ctx.Reference(f, v["ref"].get<std::string>(), comp);
                return;
            }
            mismatch("a reference {\"ref\": \"Object/Path\"} or null");
            return;
        }
        case FieldKind::AssetRef: {
            const auto& ops = f.As<AssetRefOps>();
            if (v.is_null()) { ops.set(f.ptr, nullptr); return; }
            if (v.is_object() && v.contains("asset") && v["asset"].is_string()) {
                std::string error;
                auto asset = ctx.LoadAsset(v["asset"].get<std::string>(), error);
                // A failed load is a problem and not a mismatch, as the JSON had the right shape;
                // the field keeps the asset it had.
                if (!asset) { ctx.Problem(where, error); return; }
                // `set` refuses an asset of another type, and the message then names both types.
                if (!ops.set(f.ptr, asset))
                    ctx.Problem(where, std::string("expected an asset of type ") + ops.typeName + ", found " + asset->TypeName() + " in " + v["asset"].get<std::string>());
                return;
            }
            mismatch("an asset {\"asset\": \"data/Name\"} or null");
            return;
        }
        case FieldKind::TemplateRef: {
            auto* t = static_cast<TemplateRef*>(f.ptr);
            if (v.is_null()) { t->reset(); return; }
            if (v.is_object() && v.contains("template") && v["template"].is_string()) {
                std::string error;
                auto loaded = ctx.LoadTemplate(v["template"].get<std::string>(), error);
                if (!loaded) { ctx.Problem(where, error); return; }
                *t = std::move(loaded);
                return;
            }
            mismatch("a template {\"template\": \"templates/Name\"} or null");
            return;
        }
        case FieldKind::Event: {
            if (!v.is_array()) { mismatch("a list of listeners [{\"ref\", \"component\", \"op\", \"arg\"}]"); return; }
            auto& ev = *static_cast<Event*>(f.ptr);
            // Listeners are handed over one by one in list order and nothing is removed from the
            // event first. A malformed entry is reported under its own index and skipped, and the
            // others are still wired.
            for (std::size_t i = 0; i < v.size(); ++i) {
                const json& l = v[i];
                const std::string at = where + "[" + std::to_string(i) + "]";
                if (!l.is_object() || !l.contains("ref") || !l["ref"].is_string() || !l.contains("op") || !l["op"].is_string()) {
                    ctx.Mismatch(at, "a listener {\"ref\": \"Object/Path\", \"op\": \"Operation\"}", l);
                    continue;
                }
                const std::string comp = l.contains("component") && l["component"].is_string() ? l["component"].get<std::string>() : "";
                // A missing "arg" is passed on as JSON null, which BuildContext turns into a
                // listener without an argument.
                ctx.Listener(ev, l["ref"].get<std::string>(), comp, l["op"].get<std::string>(), l.contains("arg") ? l["arg"] : json());
            }
            return;
        }
        case FieldKind::Array: {
            if (!v.is_array()) { mismatch("a list"); return; }
            const auto& ops = f.As<ArrayOps>();
            // Resized before any element is read, because growing a list may move its elements and
            // `at` must give addresses that stay valid through the loop. An element that fails to
            // read is reported, and its slot remains.
            ops.resize(f.ptr, v.size());
            for (std::size_t i = 0; i < v.size(); ++i) ReadField(v[i], ops.at(f.ptr, i), ctx, where + "[" + std::to_string(i) + "]");
            return;
        }
        case FieldKind::Optional: {
            const auto& ops = f.As<OptionalOps>();
            if (v.is_null()) { ops.reset(f.ptr); return; }
            // The value has to exist before ReadField can write into it. If the read then fails,
            // the optional keeps the value made here and does not go back to empty.
            ops.emplace(f.ptr);
            ReadField(v, ops.value(f.ptr), ctx, where);
            return;
        }
        case FieldKind::Record: {
            if (!v.is_object()) { mismatch("an object"); return; }
            FieldCollector fields;
            f.As<RecordOps>().fields(f.ptr, fields);
            // The type's fields lead and not the JSON, so a member left out keeps its present
            // value. Names are extended for messages, such as "[2].Member" for a record in a list.
            for (auto& nf : fields.fields) {
                auto it = v.find(std::string(nf.name));
                if (it != v.end()) ReadField(*it, nf.field, ctx, where + "." + std::string(nf.name));
            }
            // Members that match no field are handed to the context, so a misspelled name can be
            // noticed; the known ones have been read by then.
            for (auto& [key, _] : v.items()) {
                bool known = false;
                for (auto& nf : fields.fields) known = known || nf.name == key;
                if (!known) ctx.UnknownMember(where + "." + key, key);
            }
            return;
        }
    }
}

// Gives the JSON form of a field's current value. References, assets and templates are written as
// paths in the small objects ReadField looks for, and whatever is unset becomes null, which reads
// back as unset.
json WriteField(const FieldRef& f) {
    switch (f.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(f.ptr);
        case FieldKind::Int: return *static_cast<const int*>(f.ptr);
        case FieldKind::Float: return *static_cast<const float*>(f.ptr);
        case FieldKind::Double: return *static_cast<const double*>(f.ptr);
        case FieldKind::String: return *static_cast<const std::string*>(f.ptr);
        case FieldKind::Vector2: { auto& v = *static_cast<const Vector2*>(f.ptr); return json::array({v.x, v.y}); }
        case FieldKind::Vector3: { auto& v = *static_cast<const Vector3*>(f.ptr); return json::array({v.x, v.y, v.z}); }
        case FieldKind::Vector4: { auto& v = *static_cast<const Vector4*>(f.ptr); return json::array({v.x, v.y, v.z, v.w}); }
        // Written as three Euler degrees, the list form that reading takes for angles. The numbers
        // may differ from those in content, since several sets of angles describe one rotation.
        case FieldKind::Rotation: { auto e = math::EulerAngles(*static_cast<const Quaternion*>(f.ptr)); return json::array({e.x, e.y, e.z}); }
        // Four plain numbers and not hex text, so no value is rounded to steps of 1/255.
        case FieldKind::Color: { auto& c = *static_cast<const Color*>(f.ptr); return json::array({c.r, c.g, c.b, c.a}); }
        case FieldKind::Enum: {
            const auto& ops = f.As<EnumOps>();
            const int value = ops.get(f.ptr);
            // A value outside the names is written as its number, which reading accepts too. The
            // test for >= 0 must come before the cast, as a negative value would turn into a huge
            // index.
            if (ops.names && value >= 0 && static_cast<std::size_t>(value) < ops.names->size()) return std::string((*ops.names)[static_cast<std::size_t>(value)]);
            return value;
        }
        case FieldKind::ObjectRef: {
            // Get() can give null, and the field is then written as null and not as an empty path.
            Object* o = static_cast<const Ref<Object>*>(f.ptr)->Get();
            return o ? json{{"ref", o->Path()}} : json();
        }
        case FieldKind::ComponentRef: {
            Component* c = f.As<ComponentRefOps>().get(f.ptr);
            return c ? json{{"ref", c->gameObject().Path()}, {"component", c->TypeName()}} : json();
        }
        case FieldKind::AssetRef: {
            const Asset* a = f.As<AssetRefOps>().get(f.ptr);
            return a ? json{{"asset", a->AssetPath()}} : json();
        }
        case FieldKind::TemplateRef: {
            auto& t = *static_cast<const TemplateRef*>(f.ptr);
            return t ? json{{"template", t->Path()}} : json();
        }
        case FieldKind::Event: {
            json out = json::array();
            // Only wired listeners are written; callbacks added from code are functions and have
            // no JSON form. A target that is gone leaves an empty path, and "component" is left
            // out for operations of the object itself.
            for (auto& l : static_cast<const Event*>(f.ptr)->Persistent()) {
                json j{{"ref", l.target ? l.target->Path() : std::string()}, {"op", l.operation}};
                if (!l.component.empty()) j["component"] = l.component;
                out.push_back(std::move(j));
            }
            return out;
        }
        case FieldKind::Array: {
            const auto& ops = f.As<ArrayOps>();
            json out = json::array();
            for (std::size_t i = 0, n = ops.size(f.ptr); i < n; ++i) out.push_back(WriteField(ops.at(f.ptr, i)));
            return out;
        }
        case FieldKind::Optional: {
            const auto& ops = f.As<OptionalOps>();
            // An empty optional is null, which reading turns back into empty.
            return ops.has(f.ptr) ? WriteField(ops.value(f.ptr)) : json();
        }
        case FieldKind::Record: {
            FieldCollector fields;
            f.As<RecordOps>().fields(f.ptr, fields);
            json out = json::object();
            // All fields are written, including those that still hold their defaults.
            for (auto& nf : fields.fields) out[std::string(nf.name)] = WriteField(nf.field);
            return out;
        }
    }
    return json();
}

}  // namespace host
