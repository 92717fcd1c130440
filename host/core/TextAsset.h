#pragma once
// A text as a shared data object: a file of content (data/..., {"type": "TextAsset", "text":
// "..."}) or a text made in code.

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
