/*
 * Keeps the list of enabled renderers and each renderer's materials. Enabling and disabling edit
 * the shared list, so an override must call the base version to be drawn and later removed.
 * Material copies are made on first request and remembered by address.
 */
#include "host/render/Renderer.h"

#include <algorithm>

#include "host/core/Host.h"

namespace host {

namespace {
std::vector<Renderer*> enabledRenderers;
HOST_RESET_AT_RUN_END([] { enabledRenderers.clear(); });
}  // namespace

const std::vector<Renderer*>& Renderer::Enabled() { return enabledRenderers; }

void Renderer::OnEnable() { enabledRenderers.push_back(this); }

void Renderer::OnDisable() { std::erase(enabledRenderers, this); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materialList = std::move(list);
    // Copies no longer listed are no longer this renderer's.
    std::erase_if(ownCopies, [&](const Material* m) {
        return std::none_of(materialList.begin(), materialList.end(), [m](const auto& s) { return s.get() == m; });
    });
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materialList.empty() ? nullptr : materialList.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    // Works on a copy of the list so that the change goes through SetSharedMaterials() and its
    // pruning.
    auto list = materialList;
    if (list.empty()) list.push_back(std::move(m));
    else list.front() = std::move(m);
    SetSharedMaterials(std::move(list));
}

bool Renderer::OwnsMaterial(std::size_t i) const {
    return i < materialList.size() && materialList[i] &&
           std::find(ownCopies.begin(), ownCopies.end(), materialList[i].get()) != ownCopies.end();
}

std::shared_ptr<Material> Renderer::OwnAt(std::size_t i) {
    if (i >= materialList.size() || !materialList[i]) return nullptr;
    if (!OwnsMaterial(i)) {
        // The copy takes the slot, so the next call finds it owned and returns it again. An asset
        // listed in two slots yields two separate copies.
        materialList[i] = materialList[i]->Clone();
        ownCopies.push_back(materialList[i].get());
    }
    return materialList[i];
}

std::shared_ptr<Material> Renderer::material() { return OwnAt(0); }

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < materialList.size(); ++i) OwnAt(i);
    return materialList;
}

}  // namespace host
