/*
 * Converts the safe area from pixels to fractions of the screen and sets them as the
 * RectTransform's anchors.
 */
#include "feedback/SafeAreaScript.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/ui/Screen.h"

namespace lancer {

HOST_REGISTER_COMPONENT(SafeAreaScript);

void SafeAreaScript::Awake() {
    auto* rect = GetComponent<host::RectTransform>();
    if (!rect) return;
    rectTransform = rect;
    safeArea = host::Screen::safeArea();
    const float width = static_cast<float>(host::Screen::width());
    const float height = static_cast<float>(host::Screen::height());
    // On a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives (0, 0.05) and (1,
    // 0.95).
    minAnchor = {safeArea.x / width, safeArea.y / height};
    maxAnchor = {(safeArea.x + safeArea.width) / width, (safeArea.y + safeArea.height) / height};
    rect->SetAnchorMin(minAnchor);
    rect->SetAnchorMax(maxAnchor);
}

}  // namespace lancer
