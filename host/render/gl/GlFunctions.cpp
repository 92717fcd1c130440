/*
 * Asks the loader for each listed function and goes on past a null one, so a failed load names
 * everything absent, joined by commas, in one message.
 */
#include "host/render/gl/GlFunctions.h"

namespace host::gl {

bool Functions::Load(ProcLoader loader, std::string* missing) {
    std::string absent;
    auto load = [&](auto& slot, const char* name) {
        slot = loader ? reinterpret_cast<std::remove_reference_t<decltype(slot)>>(loader(name)) : nullptr;
        if (!slot) absent += (absent.empty() ? "" : ", ") + std::string(name);
    };
#define LANCER_GL_LOAD(type, name) load(name, "gl" #name);
    LANCER_GL_FUNCTIONS(LANCER_GL_LOAD)
#undef LANCER_GL_LOAD
    if (missing) *missing = absent;
    return absent.empty();
}

}  // namespace host::gl
