#pragma once
// A text shipped with the game (a level-order file, say), or handed over by a service at run
// time. In content: {"type": "TextAsset", "text": "..."}.

#include <memory>
#include <string>

#include "host/core/Asset.h"

namespace host {

class TextAsset final : public Asset {
    HOST_ASSET(TextAsset)
public:
    TextAsset() = default;
    explicit TextAsset(std::string value) : text(std::move(value)) {}

    std::string text;

    void Fields(FieldVisitor& v) override { v("text", text); }
};

}  // namespace host
